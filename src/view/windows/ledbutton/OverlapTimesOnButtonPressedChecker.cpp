/*
 * Decides, before a save, whether two button events that share one input pin have overlapping
 * press-time windows. AreButtonPressedTimesOverlapped passes button_input_sel through every page
 * and collects each event's window into a map. Check then groups the four buttons by pin and
 * compares every pair of windows on a pin. Windows are compared as whole tenths, built by
 * ToTenths.
 */
#include "OverlapTimesOnButtonPressedChecker.h"

#include <cmath>
#include <vector>

#include "ButtonInputSel.h"

namespace {

// A window's bounds in whole tenths of a second.
struct Tenths {
  int64_t min;
  int64_t max;
};

// {0, 0} marks an unused window, as RangeOf returns for an event missing from the map.
bool NotInUse(const Tenths& t) { return t.min == 0 && t.max == 0; }

Tenths ToTenthsRange(const BtnLedTabBase::btn_trigger_range_t& r) { return {ToTenths(r.min), ToTenths(r.max)}; }

// An event missing from the map yields a default-constructed range.
BtnLedTabBase::btn_trigger_range_t RangeOf(ButtonTriggerRanges& ranges, button_event_t event) {
  const auto it = ranges.find(event);
  return it == ranges.end() ? BtnLedTabBase::btn_trigger_range_t{} : it->second;
}

}  // namespace

int64_t ToTenths(double seconds) {
  // NaN has no ordering, so it becomes 0.
  if (std::isnan(seconds)) return 0;
  constexpr double kBound = 1e10;  // tenths of 10^9 s
  const double t = seconds * 10.0;
  // Clamping keeps the value inside int64_t before llround. For example, 0.4 + 0.8 seconds gives
  // 12.000000000000002 tenths, which rounds to 12.
  if (t > kBound) return static_cast<int64_t>(kBound);
  if (t < -kBound) return -static_cast<int64_t>(kBound);
  return std::llround(t);
}

bool OverlapTimesOnButtonPressedChecker::IsOverlapping(const BtnLedTabBase::btn_trigger_range_t& a,
                                                       const BtnLedTabBase::btn_trigger_range_t& b) const {
  const Tenths x = ToTenthsRange(a), y = ToTenthsRange(b);
  // A window marked unused never overlaps anything, even one that contains 0.
  if (NotInUse(x) || NotInUse(y)) return false;
  // Closed bounds: [4, 12] and [12, 20] overlap, because 4 <= 20 and 12 >= 12.
  return x.min <= y.max && x.max >= y.min;
}

bool OverlapTimesOnButtonPressedChecker::Check(uint16_t buttonInputSel, ButtonTriggerRanges& ranges) const {
  const ButtonInputSel sel(buttonInputSel);
  // Pin 0 means the button is not wired, so it joins no group.
  std::map<uint8_t, std::vector<button_t>> byPin;
  for (button_t b : {BUTTON_STANDBY, BUTTON_FACTORY_RESET, BUTTON_GEN_ENCRYP_KEY, BUTTON_SIMPLE_CONNECT}) {
    const uint8_t pin = sel.getInputPin(b);
    if (pin != 0) byPin[pin].push_back(b);
  }
  for (const auto& pin : byPin) {
    std::vector<BtnLedTabBase::btn_trigger_range_t> windows;
    for (button_t b : pin.second) {
      // The standby and simple-connect buttons each add two windows, so one button can conflict
      // with itself.
      switch (b) {
        case BUTTON_STANDBY:
          windows.push_back(RangeOf(ranges, BTN_EVENT_EXIT_STANDBY));
          windows.push_back(RangeOf(ranges, BTN_EVENT_ENTER_STANDBY));
          break;
        case BUTTON_FACTORY_RESET:
          windows.push_back(RangeOf(ranges, BTN_EVENT_FACTORY_RESET));
          break;
        case BUTTON_GEN_ENCRYP_KEY:
          windows.push_back(RangeOf(ranges, BTN_EVENT_GEN_ENCRYP_KEY));
          break;
        case BUTTON_SIMPLE_CONNECT:
          windows.push_back(RangeOf(ranges, BTN_EVENT_SC_START));
          windows.push_back(RangeOf(ranges, BTN_EVENT_SC_STOP));
          break;
      }
    }
    // Every pair on the pin is compared, and the first overlap found ends the check.
    for (size_t i = 0; i < windows.size(); ++i)
      for (size_t j = i + 1; j < windows.size(); ++j)
        if (IsOverlapping(windows[i], windows[j])) return true;
  }
  return false;
}

BtnLedTabBase::btn_trigger_range_t ButtonTriggerRange(button_event_t event, uint8_t minIndex, uint8_t maxIndex) {
  const bool shortSteps =
      event == BTN_EVENT_FACTORY_RESET || event == BTN_EVENT_SC_STOP || event == BTN_EVENT_SC_START;
  // Integer arithmetic keeps both bounds exact. For example, BTN_EVENT_SC_STOP with minIndex 3 and
  // maxIndex 2 gives 3 * 4 = 12 and 12 + 20 = 32 tenths, so the window is {1.2, 3.2}.
  const int64_t minTenths = static_cast<int64_t>(minIndex) * (shortSteps ? 4 : 10);
  const int64_t maxTenths = minTenths + static_cast<int64_t>(maxIndex) * 10;
  return {static_cast<double>(minTenths) / 10.0, static_cast<double>(maxTenths) / 10.0};
}

bool AreButtonPressedTimesOverlapped(const BtnLedTabs& tabs) {
  ButtonTriggerRanges ranges;
  // Every event from factory reset to enter standby starts with a default range, so an event no
  // page fills stays unused.
  for (int e = BTN_EVENT_FACTORY_RESET; e <= BTN_EVENT_ENTER_STANDBY; ++e)
    ranges[static_cast<button_event_t>(e)] = BtnLedTabBase::btn_trigger_range_t{};
  uint16_t inputSel = 0;
  for (const auto& tab : tabs) {
    // Each page updates its own field of the running button_input_sel, which starts at 0.
    inputSel = tab.second->getButtonInputSel(inputSel);
    for (button_event_t e : {BTN_EVENT_FACTORY_RESET, BTN_EVENT_GEN_ENCRYP_KEY, BTN_EVENT_EXIT_STANDBY,
                             BTN_EVENT_ENTER_STANDBY, BTN_EVENT_SC_STOP, BTN_EVENT_SC_START})
      tab.second->getButtonTriggerRange(e, ranges[e]);
  }
  return OverlapTimesOnButtonPressedChecker().Check(inputSel, ranges);
}
