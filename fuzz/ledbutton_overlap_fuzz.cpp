// The overlap check of button-press windows against a brute-force oracle in whole tenths: the input
// gives button_input_sel and the choice indexes of the six events; windows are built as the pages
// build them, and the check must agree with comparing every pair of windows sharing a pin.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "OverlapTimesOnButtonPressedChecker.h"

namespace {

struct Tenths {
  int64_t min, max;
};

Tenths TenthsOf(button_event_t e, uint8_t m, uint8_t n) {
  const bool shortSteps = e == BTN_EVENT_FACTORY_RESET || e == BTN_EVENT_SC_STOP || e == BTN_EVENT_SC_START;
  const int64_t min = int64_t(m) * (shortSteps ? 4 : 10);
  return {min, min + int64_t(n) * 10};
}

// The events a button carries, and the bits of its input pin in button_input_sel.
const std::vector<button_event_t> kEventsOf[4] = {
    {BTN_EVENT_EXIT_STANDBY, BTN_EVENT_ENTER_STANDBY},
    {BTN_EVENT_FACTORY_RESET},
    {BTN_EVENT_GEN_ENCRYP_KEY},
    {BTN_EVENT_SC_START, BTN_EVENT_SC_STOP},
};
const int kPinShift[4] = {12, 8, 4, 0};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 14) return 0;
  const uint16_t sel = static_cast<uint16_t>(data[0] | (data[1] << 8));
  uint8_t minIndex[6], maxIndex[6];
  for (int e = 0; e < 6; ++e) {
    minIndex[e] = data[2 + 2 * e];
    maxIndex[e] = data[3 + 2 * e];
  }
  ButtonTriggerRanges ranges;
  Tenths tenths[6];
  for (int e = 0; e < 6; ++e) {
    const auto ev = static_cast<button_event_t>(e);
    ranges[ev] = ButtonTriggerRange(ev, minIndex[e], maxIndex[e]);
    tenths[e] = TenthsOf(ev, minIndex[e], maxIndex[e]);
    if (ToTenths(ranges[ev].min) != tenths[e].min || ToTenths(ranges[ev].max) != tenths[e].max) std::abort();
  }
  bool expected = false;
  for (int a = 0; a < 4; ++a)
    for (int b = 0; b < 4; ++b) {
      const int pa = (sel >> kPinShift[a]) & 0xF, pb = (sel >> kPinShift[b]) & 0xF;
      if (pa == 0 || pa != pb) continue;
      for (button_event_t x : kEventsOf[a])
        for (button_event_t y : kEventsOf[b]) {
          if (a == b && x == y) continue;
          const Tenths& u = tenths[x];
          const Tenths& v = tenths[y];
          if ((u.min == 0 && u.max == 0) || (v.min == 0 && v.max == 0)) continue;
          if (u.min <= v.max && u.max >= v.min) expected = true;
        }
    }
  if (OverlapTimesOnButtonPressedChecker().Check(sel, ranges) != expected) std::abort();
  return 0;
}
