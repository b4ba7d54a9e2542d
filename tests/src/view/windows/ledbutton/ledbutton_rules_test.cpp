// The shared rules of the LED and button pages on control wrappers without a window: the LED list,
// always-on toggling times, the maximum press-time list, the blink-period steps and rounding, the
// pin-strap outcome and choice fields bound to register bits; and the overlap check of button-press
// windows against a brute-force oracle in whole tenths of a second.
#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <vector>

#include "ButtonsLedsTabsUtils.h"
#include "LedButtonRules.h"
#include "OverlapTimesOnButtonPressedChecker.h"
#include "ledbutton_pages_fake.h"

namespace {

using Range = BtnLedTabBase::btn_trigger_range_t;

// Reads every entry of a choice back as a std::string, so a whole list can be compared in one
// EXPECT_EQ.
std::vector<std::string> Items(const wChoice& c) {
  std::vector<std::string> out;
  for (unsigned i = 0; i < c.GetCount(); ++i) out.push_back(c.GetString(i).ToStdString());
  return out;
}

// Appends the items before selecting, so the selection is an index into this list; the tests pass
// -1 for no selection.
wChoice ChoiceOf(const std::vector<std::string>& items, int selection) {
  wChoice c;
  for (const std::string& s : items) c.Append(s);
  c.SetSelection(selection);
  return c;
}

TEST(LedButtonPageUtils, LedListKeepsTheSelectionAndDropsLed4WhenNotOffered) {
  struct Case {
    std::vector<std::string> before;
    int selected;
    bool withLed4;
    int after;
  };
  const std::vector<std::string> five = {"NONE", "LED1", "LED2", "LED3", "LED4"};
  const std::vector<std::string> four = {"NONE", "LED1", "LED2", "LED3"};
  // LED4 selected while LED4 is dropped falls back to index 0 ("NONE"); any other index, and -1,
  // is kept, including when the list grows from four to five.
  for (const Case& k : {Case{five, 4, false, 0}, Case{five, 2, false, 2}, Case{four, 3, true, 3},
                        Case{five, 4, true, 4}, Case{five, -1, true, -1}, Case{five, 0, false, 0}}) {
    wChoice c = ChoiceOf(k.before, k.selected);
    updateLedChoices(k.withLed4, &c);
    EXPECT_EQ(Items(c), k.withLed4 ? five : four);
    EXPECT_EQ(c.GetSelection(), k.after) << k.selected << " " << k.withLed4;
  }
  // A selection beyond the rebuilt list (a list that held other items) selects nothing.
  wChoice other = ChoiceOf({"a", "b", "c", "d", "e", "f"}, 5);
  updateLedChoices(true, &other);
  EXPECT_EQ(other.GetSelection(), -1);
  // A null choice must be accepted; the call has nothing to check, so the test fails only if it
  // crashes.
  updateLedChoices(true, nullptr);
}

// The maximum is checked against the number as typed, not after rounding: "42901" would round down
// to 42900, which is allowed, yet it is refused; "99" rounds down to 0 with the rounded flag set.
TEST(LedButtonPageUtils, TogglingTimeIsRoundedDownToHundredsAndRefusedAboveTheMaximumAsTyped) {
  struct Case {
    const char* text;
    bool result;
    unsigned short value;  // when accepted
    bool rounded;
  };
  // The limits as typed: at the maximum, just beyond it, far beyond it, and numbers whose low 16 bits
  // would fall inside the range (65536 is 0, 70000 is 4464, 131072 is 0, -100 is 65436).
  for (const Case& k : {Case{"450", true, 400, true}, Case{"42900", true, 42900, false}, Case{"42901", false, 0, false},
                        Case{"42950", false, 0, false}, Case{"43000", false, 0, false}, Case{"65535", false, 0, false},
                        Case{"65536", false, 0, false}, Case{"70000", false, 0, false}, Case{"131072", false, 0, false},
                        Case{"4294967296", false, 0, false}, Case{"0", true, 0, false}, Case{"99", true, 0, true},
                        Case{"-100", false, 0, false}, Case{"-0", true, 0, false}, Case{"abc", false, 0, false},
                        Case{"12x", false, 0, false}, Case{"", false, 0, false},
                        Case{"99999999999999999999999", false, 0, false}}) {
    wComboBox box;
    box.SetValue(k.text);
    // Sentinels: 777 and true show whether a refused entry left both outputs as they were.
    unsigned short value = 777;
    bool rounded = true;
    const bool result = GetAONTogglingBinaryValues(&box, value, rounded);
    EXPECT_EQ(result, k.result) << k.text;
    if (k.result) {
      EXPECT_EQ(value, k.value) << k.text;
      EXPECT_EQ(rounded, k.rounded) << k.text;
    } else {
      EXPECT_EQ(value, 777) << k.text << ": outputs untouched";
      EXPECT_TRUE(rounded) << k.text;
    }
  }
}

TEST(LedButtonPageUtils, MaximumListIsTheMinimumPlusOneToSevenSecondsAndKeepsItsIndex) {
  struct Case {
    const char* minimum;
    std::vector<std::string> items;
  };
  for (const Case& k :
       {Case{"0.4", {"None", "1.4", "2.4", "3.4", "4.4", "5.4", "6.4", "7.4"}},
        Case{"15.0", {"None", "16.0", "17.0", "18.0", "19.0", "20.0", "21.0", "22.0"}},
        Case{"1.2", {"None", "2.2", "3.2", "4.2", "5.2", "6.2", "7.2", "8.2"}}, Case{"None", {"None"}}}) {
    // Selection 1 puts the case's minimum text in play; with "None" selected the maximum list is
    // reduced to "None" alone.
    wChoice minimum = ChoiceOf({"None", k.minimum}, 1);
    // Four items with index 3 selected, so a rebuilt list of eight keeps index 3 and the one-item
    // list drops to -1.
    wChoice maximum = ChoiceOf({"None", "a", "b", "c"}, 3);
    SetTrigTimeMAXItems(&maximum, &minimum);
    EXPECT_EQ(Items(maximum), k.items) << k.minimum;
    // The index is kept whatever its new text; a list too short for it selects nothing.
    EXPECT_EQ(maximum.GetSelection(), k.items.size() > 3 ? 3 : -1) << k.minimum;
    // The overload taking an explicit index sets that index on the rebuilt list: 5 survives eight
    // items but not one.
    SetTrigTimeMAXItems(5, &maximum, &minimum);
    EXPECT_EQ(maximum.GetSelection(), k.items.size() > 5 ? 5 : -1) << k.minimum;
  }
}

TEST(LedButtonWindowRules, BlinkPeriodStepsAndRounding) {
  struct Step {
    const char* text;
    const char* up;
    std::optional<std::string> down;
  };
  // Steps are multiples of 10 up to 81910: "25" goes up to 30 and down to 20, "81905" up is capped
  // at 81910, and "0" or unreadable text has no step down, while up from them gives 10.
  for (const Step& k : {Step{"0", "10", std::nullopt}, Step{"25", "30", "20"}, Step{"81905", "81910", "81900"},
                        Step{"81910", "81910", "81900"}, Step{"abc", "10", std::nullopt}, Step{"", "10", std::nullopt},
                        Step{"20", "30", "10"}, Step{"5", "10", "0"}, Step{"99999", "81910", "99990"}}) {
    EXPECT_EQ(ledbutton::IncrPeriodText(k.text), k.up) << k.text;
    EXPECT_EQ(ledbutton::DecrPeriodText(k.text), k.down) << k.text;
  }
  struct Round {
    const char* text;
    std::optional<std::string> out;
  };
  // Rounding is to the nearest 10 with exact halves going down ("125" gives 120, "15" gives 10); a
  // value already on a multiple of 10, or empty or unreadable text, gives no replacement.
  for (const Round& k : {Round{"125", "120"}, Round{"126", "130"}, Round{"7", "10"}, Round{"3", "0"},
                         Round{"120", std::nullopt}, Round{"", std::nullopt}, Round{"81909", "81910"},
                         Round{"15", "10"}, Round{"x", std::nullopt}}) {
    EXPECT_EQ(ledbutton::RoundPeriodText(k.text), k.out) << k.text;
  }
}

TEST(LedButtonWindowRules, StrapOutcomeByPinBitAndActiveLevel) {
  // Pins 1 to 5 strapped: active low whatever the register says; clear: the register's level; pin 6
  // always the register's level; pin 0 and pins above 6 are left alone.
  for (uint8_t pin = 0; pin <= 15; ++pin)
    for (uint8_t active = 0; active <= 1; ++active)
      for (bool set : {false, true}) {
        // Pins 1 to 6 map to bits 0x20 down to 0x01 (pin 1 gives 0x40 >> 1 = 0x20, pin 6 gives
        // 0x01); register 0x3F therefore straps all six.
        const uint8_t strap = set && pin >= 1 && pin <= 6 ? static_cast<uint8_t>(0x40u >> pin) : 0;
        const std::optional<int> index = ledbutton::StrapActiveIndex(set ? 0x3F : 0x00, pin, active);
        SCOPED_TRACE(std::to_string(pin) + " " + std::to_string(active) + " " + std::to_string(set));
        if (pin == 0 || pin > 6) {
          EXPECT_FALSE(index.has_value());
          continue;
        }
        EXPECT_EQ(ledbutton::StrapBit(set ? 0x3F : 0x00, pin), strap);
        ASSERT_TRUE(index.has_value());
        // Strapped pins 1 to 5 force index 0; pin 6, or a clear strap bit, takes the active level
        // from the register.
        EXPECT_EQ(*index, set && pin <= 5 ? 0 : active);
      }
  // 0x24 is 0x20 | 0x04, the bits of pins 1 and 4; pin 4 is strapped, so index 0 replaces the
  // register's 1.
  EXPECT_EQ(ledbutton::StrapActiveIndex(0x24, 4, 1), 0);  // pins 1 and 4 strapped
  // Pin 2's bit 0x10 is clear in 0x24, so the register's level 1 is kept.
  EXPECT_EQ(ledbutton::StrapActiveIndex(0x24, 2, 1), 1);
  EXPECT_EQ(ledbutton::StrapActiveIndex(0x00, 2, 1), 1);
}

TEST(LedButtonPageUtils, ChoiceFieldWithoutItemKeepsTheStoredValueOnSave) {
  const ledbutton::ChoiceField led{3, 3};  // a 3-bit LED field at bits 3-5
  struct Case {
    uint32_t stored;
    unsigned items;
    int shown;
  };
  for (const Case& k : {Case{0x08, 7, 1}, Case{0x38, 7, -1}, Case{0x38, 8, 7}, Case{0x00, 1, 0}, Case{0x10, 0, -1}}) {
    // Field value 1 from 0x08 is index 1; value 7 from 0x38 is out of range with seven items and
    // valid with eight; any value with no items shows nothing.
    EXPECT_EQ(ledbutton::ChoiceIndexOf(k.stored, led, k.items), k.shown) << k.stored;
  }
  // The user's choice replaces the field and nothing else; no selection keeps what the image held.
  EXPECT_EQ(ledbutton::CollectChoiceField(0xFFFFFFC7u, led, 2, 0x38), 0xFFFFFFD7u);
  // With no selection only the field bits (0x38) are taken from the image; its other bits are not
  // copied into the result.
  EXPECT_EQ(ledbutton::CollectChoiceField(0x0u, led, -1, 0xFFFFFF38u), 0x38u);
  // A 4-bit field at bits 28-31 keeps the top nibble of the image without losing bits at the
  // word's end.
  EXPECT_EQ(ledbutton::CollectChoiceField(0x0u, {28, 4}, -1, 0xF0000000u), 0xF0000000u);
}

// --- Overlap of button-press windows

// The oracle: every pair of windows of events on one pin, in tenths, closed intervals, {0, 0} unused.
struct TenthWindow {
  // Bounds in tenths of a second, so comparisons are exact integers rather than sums of doubles.
  int64_t min, max;
};
TenthWindow Tenths(button_event_t e, int m, int n) {
  const bool shortSteps = e == BTN_EVENT_FACTORY_RESET || e == BTN_EVENT_SC_STOP || e == BTN_EVENT_SC_START;
  const int64_t min = int64_t(m) * (shortSteps ? 4 : 10);
  return {min, min + int64_t(n) * 10};
}
// Closed intervals, so windows that only touch count as overlapping; a {0, 0} window is an unused
// event and never overlaps.
bool OracleOverlap(const TenthWindow& a, const TenthWindow& b) {
  if ((a.min == 0 && a.max == 0) || (b.min == 0 && b.max == 0)) return false;
  return a.min <= b.max && a.max >= b.min;
}
// Indexed by event value: two SC events share one button, as do the two standby events.
const button_t kButtonOf[6] = {BUTTON_FACTORY_RESET, BUTTON_GEN_ENCRYP_KEY, BUTTON_SIMPLE_CONNECT,
                               BUTTON_SIMPLE_CONNECT, BUTTON_STANDBY, BUTTON_STANDBY};
// Each button's pin number sits in its own 4-bit slot of the selection word; pin 0 means the
// button is not wired.
const int kPinShift[4] = {12, 8, 4, 0};  // by button_t

// Packs the four pins into one word, e.g. {0, 3, 3, 0} gives 0x0330.
uint16_t PinsOf(const int (&pin)[4]) {
  uint16_t sel = 0;
  for (int b = 0; b < 4; ++b) sel = static_cast<uint16_t>(sel | (pin[b] << kPinShift[b]));
  return sel;
}

TEST(LedButtonOverlap, PartCasesAndTouchingWindowsInTenths) {
  OverlapTimesOnButtonPressedChecker check;
  // Every one of the six events starts unused, so a case names only the windows it cares about.
  auto ranges = [](std::map<button_event_t, Range> set) {
    ButtonTriggerRanges r;
    for (int e = 0; e < 6; ++e) r[static_cast<button_event_t>(e)] = Range{};
    for (auto& kv : set) r[kv.first] = kv.second;
    return r;
  };
  struct Case {
    const char* what;
    int pins[4];  // standby, factory reset, new NMK, RedezoZazizod
    std::map<button_event_t, Range> windows;
    bool overlap;
  };
  const std::vector<Case> cases = {
      {"no button wired", {0, 0, 0, 0}, {{BTN_EVENT_FACTORY_RESET, {2, 4}}, {BTN_EVENT_GEN_ENCRYP_KEY, {2, 4}}}, false},
      {"touching", {0, 3, 3, 0}, {{BTN_EVENT_FACTORY_RESET, {2.0, 4.0}}, {BTN_EVENT_GEN_ENCRYP_KEY, {4, 6}}}, true},
      {"apart", {0, 3, 3, 0}, {{BTN_EVENT_FACTORY_RESET, {2.0, 4.0}}, {BTN_EVENT_GEN_ENCRYP_KEY, {5, 6}}}, false},
      {"unused skipped", {0, 3, 3, 0}, {{BTN_EVENT_GEN_ENCRYP_KEY, {0, 3}}}, false},
      {"other pins", {0, 1, 2, 0}, {{BTN_EVENT_FACTORY_RESET, {2, 4}}, {BTN_EVENT_GEN_ENCRYP_KEY, {2, 4}}}, false},
      {"start and stop", {0, 0, 0, 5}, {{BTN_EVENT_SC_START, {0.8, 2.8}}, {BTN_EVENT_SC_STOP, {2.0, 3.0}}}, true},
      {"standby alone", {4, 0, 0, 0}, {{BTN_EVENT_EXIT_STANDBY, {1, 3}}, {BTN_EVENT_ENTER_STANDBY, {3, 5}}}, true},
      // Summed in doubles, 6 x 0.4 lies above 0.4 + 2: in tenths the two windows touch.
      {"sums in doubles", {0, 0, 0, 2}, {{BTN_EVENT_SC_START, {6 * 0.4, 6 * 0.4 + 1}}, {BTN_EVENT_SC_STOP, {0.4, 0.4 + 2}}}, true},
      // The pair the third and fourth windows of a pin make (factory reset, new NMK beside standby).
      {"third and fourth", {1, 1, 1, 0},
       {{BTN_EVENT_EXIT_STANDBY, {10, 11}}, {BTN_EVENT_ENTER_STANDBY, {13, 14}}, {BTN_EVENT_FACTORY_RESET, {2, 4}},
        {BTN_EVENT_GEN_ENCRYP_KEY, {4, 6}}},
       true},
  };
  for (const Case& k : cases) {
    ButtonTriggerRanges r = ranges(k.windows);
    EXPECT_EQ(check.Check(PinsOf(k.pins), r), k.overlap) << k.what;
  }
  // The premise of "sums in doubles": 6 * 0.4 comes out just above 2.4 in doubles, so a checker
  // comparing raw doubles would call those touching windows apart.
  ASSERT_GT(6 * 0.4, 0.4 + 2);
  EXPECT_EQ(ButtonTriggerRange(BTN_EVENT_FACTORY_RESET, 5, 2).min, 2.0);
  EXPECT_EQ(ButtonTriggerRange(BTN_EVENT_FACTORY_RESET, 5, 2).max, 4.0);
  // Index 0 with width 0 gives the {0, 0} window that marks an unused event.
  EXPECT_EQ(ButtonTriggerRange(BTN_EVENT_GEN_ENCRYP_KEY, 0, 0).max, 0.0);
  // Missing events count as unused.
  ButtonTriggerRanges empty;
  // Events absent from the map are treated as unused even with all four buttons on pin 1.
  EXPECT_FALSE(check.Check(0x1111, empty));
}

// Exhaustive over all 15 event pairs and every index and width (16 x 8 each), with both buttons on
// pin 7; pairs on one button share that slot.
TEST(LedButtonOverlap, EveryIndexPairOfTwoEventsOnOnePinAgreesWithTheOracle) {
  OverlapTimesOnButtonPressedChecker check;
  for (int a = 0; a < 6; ++a)
    for (int b = a + 1; b < 6; ++b) {
      const auto ea = static_cast<button_event_t>(a), eb = static_cast<button_event_t>(b);
      int pins[4] = {0, 0, 0, 0};
      pins[kButtonOf[a]] = 7;
      pins[kButtonOf[b]] = 7;
      const uint16_t sel = PinsOf(pins);
      for (int ma = 0; ma < 16; ++ma)
        for (int na = 0; na < 8; ++na)
          for (int mb = 0; mb < 16; ++mb)
            for (int nb = 0; nb < 8; ++nb) {
              ButtonTriggerRanges r;
              for (int e = 0; e < 6; ++e) r[static_cast<button_event_t>(e)] = Range{};
              r[ea] = ButtonTriggerRange(ea, static_cast<uint8_t>(ma), static_cast<uint8_t>(na));
              r[eb] = ButtonTriggerRange(eb, static_cast<uint8_t>(mb), static_cast<uint8_t>(nb));
              const bool expected = OracleOverlap(Tenths(ea, ma, na), Tenths(eb, mb, nb));
              // ASSERT stops at the first disagreement, so the message names the one failing
              // combination.
              ASSERT_EQ(check.Check(sel, r), expected)
                  << "events " << a << "," << b << " indexes " << ma << "/" << na << " " << mb << "/" << nb;
            }
    }
}

TEST(LedButtonOverlap, RandomPinsAndIndexesOfAllSixEventsAgreeWithTheOracle) {
  // A fixed seed keeps the 20000 rounds the same on every run.
  std::mt19937 rng(50);
  OverlapTimesOnButtonPressedChecker check;
  for (int round = 0; round < 20000; ++round) {
    int pins[4];
    for (int& p : pins) p = static_cast<int>(rng() % 4);  // few pins, so that buttons share them
    int m[6], n[6];
    ButtonTriggerRanges r;
    for (int e = 0; e < 6; ++e) {
      m[e] = static_cast<int>(rng() % 16);
      n[e] = static_cast<int>(rng() % 8);
      // About one event in four is made unused, so the {0, 0} rule is exercised alongside shared
      // pins.
      if (rng() % 4 == 0) m[e] = n[e] = 0;
      r[static_cast<button_event_t>(e)] = ButtonTriggerRange(static_cast<button_event_t>(e), uint8_t(m[e]), uint8_t(n[e]));
    }
    bool expected = false;
    for (int a = 0; a < 6; ++a)
      for (int b = a + 1; b < 6; ++b) {
        const int pa = pins[kButtonOf[a]], pb = pins[kButtonOf[b]];
        // An overlap counts only between two events whose buttons share the same non-zero pin.
        if (pa != 0 && pa == pb &&
            OracleOverlap(Tenths(static_cast<button_event_t>(a), m[a], n[a]), Tenths(static_cast<button_event_t>(b), m[b], n[b])))
          expected = true;
      }
    ASSERT_EQ(check.Check(PinsOf(pins), r), expected) << "round " << round;
  }
}

TEST(LedButtonOverlap, WindowAsksEveryPageForItsPinAndEventsInOrder) {
  ledbuttontest::FakePages pages;
  // Factory reset and new NMK on pin 2, from their two pages; touching windows.
  pages[4].inputSelBits = 0x0200;
  // 2.0 to 4.0 s against the key event's 4 to 5 s: the windows touch at 4 s, which counts as
  // overlap.
  pages[4].windows[BTN_EVENT_FACTORY_RESET] = ButtonTriggerRange(BTN_EVENT_FACTORY_RESET, 5, 2);
  pages[7].inputSelBits = 0x0020;
  pages[7].windows[BTN_EVENT_GEN_ENCRYP_KEY] = ButtonTriggerRange(BTN_EVENT_GEN_ENCRYP_KEY, 4, 1);
  EXPECT_TRUE(AreButtonPressedTimesOverlapped(pages.tabs));
  std::vector<std::string> expected;
  // All 11 pages are asked for their pin selection and then the six ranges in the order 0, 1, 4,
  // 5, 2, 3, even though the overlap is already present on page 7.
  for (int k = 0; k < 11; ++k)
    for (const char* s : {"getButtonInputSel", "range0", "range1", "range4", "range5", "range2", "range3"})
      expected.push_back("p" + std::to_string(k) + "." + s);
  EXPECT_EQ(pages.log, expected);
  // Moved apart.
  pages[7].windows[BTN_EVENT_GEN_ENCRYP_KEY] = ButtonTriggerRange(BTN_EVENT_GEN_ENCRYP_KEY, 5, 1);
  EXPECT_FALSE(AreButtonPressedTimesOverlapped(pages.tabs));
  // An empty set of tabs has no windows to compare and reports no overlap.
  EXPECT_FALSE(AreButtonPressedTimesOverlapped(BtnLedTabs{}));
}

}  // namespace
