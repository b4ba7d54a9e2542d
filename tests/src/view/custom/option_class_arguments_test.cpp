// The accessors of the LED and button option classes that take a LED, level, button, event or option
// number, over every argument value 0 to 255: none raises (every bit position they reach lies within
// the value), an argument the class does not hold leaves the value as it was and reads the class's
// "absent" value, and a held one changes the value.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <stdexcept>

#include "ButtonControl.h"
#include "ButtonInputSel.h"
#include "ButtonOptions.h"
#include "ButtonTrigTimeSet.h"
#include "LedIndConfigured.h"
#include "LedLinkToGpio.h"
#include "LedQtyOutputSel.h"
#include "LedQtyThreshold.h"
#include "LedTiming.h"

namespace {

struct IndexedRow {
  const char* what;
  int width;
  std::set<int> held;
  uint32_t absent;                                      // what the getter reads for an argument not held
  uint32_t (*setAllOnes)(uint32_t, int);  // the value left by the setter writing all ones
  uint32_t (*setZero)(uint32_t, int);     // the value left by the setter writing zero
  uint32_t (*get)(uint32_t, int);         // the getter over a value
};

// Rows for a class over Type whose setter is setter(arg, field) and getter getter(arg); ArgT and FieldT are
// the argument and field types.
#define INDEXED(Class, Type, getter, setter, ArgT, FieldT, absentValue, ...)                                 \
  IndexedRow {                                                                                         \
    #Class "::" #setter, static_cast<int>(sizeof(Type) * 8), std::set<int>{__VA_ARGS__}, absentValue,     \
        [](uint32_t v, int a) {                                                                        \
          Class w(static_cast<Type>(v));                                                               \
          w.setter(static_cast<ArgT>(a), static_cast<FieldT>(0xFF));                                      \
          return static_cast<uint32_t>(w.getParam());                                                  \
        },                                                                                             \
        [](uint32_t v, int a) {                                                                        \
          Class w(static_cast<Type>(v));                                                               \
          w.setter(static_cast<ArgT>(a), static_cast<FieldT>(0));                                         \
          return static_cast<uint32_t>(w.getParam());                                                  \
        },                                                                                             \
        [](uint32_t v, int a) { return static_cast<uint32_t>(Class(static_cast<Type>(v)).getter(static_cast<ArgT>(a))); } \
  }

class IndexedAccessors : public ::testing::TestWithParam<IndexedRow> {};

TEST_P(IndexedAccessors, EveryArgumentIsSafeAndOnlyHeldOnesWrite) {
  const IndexedRow& r = GetParam();
  const uint32_t all = r.width == 32 ? 0xFFFFFFFFu : 0xFFFFu;
  for (int arg = 0; arg < 256; ++arg) {
    uint32_t up = 0, down = 0, read = 0;
    ASSERT_NO_THROW(up = r.setAllOnes(0, arg)) << r.what << " " << arg;
    ASSERT_NO_THROW(down = r.setZero(all, arg)) << r.what << " " << arg;
    ASSERT_NO_THROW(read = r.get(all, arg)) << r.what << " " << arg;
    if (r.held.count(arg)) {
      EXPECT_NE(up, 0u) << r.what << " " << arg;
      EXPECT_NE(down, all) << r.what << " " << arg;
      // What the setter wrote reads back whole, and clearing it clears exactly those bits.
      EXPECT_EQ(down, all & ~up) << r.what << " " << arg;
    } else {
      EXPECT_EQ(up, 0u) << r.what << " " << arg;
      EXPECT_EQ(down, all) << r.what << " " << arg;
      EXPECT_EQ(read, r.absent) << r.what << " " << arg;
    }
  }
}

using Level = threshold_level_t;

INSTANTIATE_TEST_SUITE_P(
    Classes, IndexedAccessors,
    ::testing::Values(
        INDEXED(LedLinkToGpio, uint32_t, getLinkLed, setLinkLed, led_t, gpio_t, 0, 1, 2, 3, 4, 5, 6, 7),
        INDEXED(LedFRIndConfigured, uint32_t, GetLedIsSelected, SetLedSelected, led_t, bool, 0, 1, 2, 3, 4, 5, 8),
        INDEXED(LedFRIndConfigured, uint32_t, GetBehavior, SetBehavior, led_t, LedFRIndConfigured::behavior_t, 3, 1, 2, 3, 4, 5, 8),
        INDEXED(LedNMKIndConfigured, uint32_t, GetLedIsSelected, SetLedSelected, led_t, bool, 0, 1, 2, 3, 4, 5, 8),
        INDEXED(LedNMKIndConfigured, uint32_t, GetBehavior, SetBehavior, led_t, LedNMKIndConfigured::behavior_t, 3, 1, 2, 3, 4, 5, 8),
        INDEXED(LedTiming2, uint32_t, getPLCActBlinkPeriodForQtyThreshold, setPLCActBlinkPeriodForQtyThreshold, Level, uint8_t, 0, 0, 1, 2),
        INDEXED(LedTiming2_K7, uint32_t, getPLCActBlinkPeriodForQtyThreshold, setPLCActBlinkPeriodForQtyThreshold, Level, uint8_t, 0, 0, 1, 2),
        INDEXED(LedTiming3, uint16_t, getPLCActBlinkPeriodForQtyThreshold, setPLCActBlinkPeriodForQtyThreshold, Level, uint8_t, 0, 3, 4),
        INDEXED(LedTiming4, uint32_t, getPLCLinkBlinkPeriodForQtyThreshold, setPLCLinkBlinkPeriodForQtyThreshold, Level, uint8_t, 0, 0, 1, 2, 3, 4),
        INDEXED(LedQtyThreshold, uint32_t, getLevel, setLevel, Level, LedQtyThreshold::qty_threshold_t, 0, 0, 1, 2, 3, 4),
        INDEXED(LedQtyThreshold2, uint32_t, getLevelQtyThreshold, setLevelQtyThreshold, Level, uint8_t, 0, 0, 1, 2, 3),
        INDEXED(LedQtyThreshold3, uint32_t, getLevelQtyThreshold, setLevelQtyThreshold, Level, uint8_t, 0, 4),
        INDEXED(LedNewQtyThreshold1, uint32_t, getLevelQtyThreshold, setLevelQtyThreshold, Level, uint8_t, 0, 0, 1, 2, 3, 4),
        INDEXED(LedNewQtyThreshold2, uint32_t, getLevelQtyThreshold, setLevelQtyThreshold, Level, uint8_t, 0, 0, 1, 2, 3, 4),
        INDEXED(LedQtyOutputSel, uint32_t, getPLCLinkQtyLed, setPLCLinkQtyLed, Level, led_t, 0, 0, 1, 2),
        INDEXED(LedQtyOutputSel, uint32_t, getCombinedPLCLinkQtyLed, setCombinedPLCLinkQtyLed, Level, led_t, 0, 0, 1, 2),
        INDEXED(LedQtyOutputSel2, uint32_t, getPLCLinkQtyLed, setPLCLinkQtyLed, Level, led_t, 0, 3, 4),
        INDEXED(LedQtyOutputSel2, uint32_t, getCombinedPLCLinkQtyLed, setCombinedPLCLinkQtyLed, Level, led_t, 0, 3, 4),
        INDEXED(ButtonControl, uint16_t, getBtnPressActive, setBtnPressActive, button_t, ButtonControl::active_level_t, 0, 0, 1, 2, 3),
        INDEXED(ButtonOptions, uint16_t, getOption, setOption, ButtonOptions::options_t, bool, 0, 0, 1, 2, 3, 4, 5, 6, 7),
        INDEXED(ButtonInputSel, uint16_t, getInputPin, setInputPin, button_t, uint8_t, 0, 0, 1, 2, 3),
        INDEXED(ButtonSCTrigTimeSet, uint16_t, getPressMinimumTime, setPressMinimumTime, button_event_t, uint8_t, 0, 2, 3),
        INDEXED(ButtonSCTrigTimeSet, uint16_t, getPressPeriod, setPressPeriod, button_event_t, uint8_t, 0, 2, 3),
        INDEXED(ButtonGenEncrypKeyFRTrigTimeSet, uint16_t, getPressMinimumTime, setPressMinimumTime, button_event_t, uint8_t, 0, 0, 1),
        INDEXED(ButtonGenEncrypKeyFRTrigTimeSet, uint16_t, getPressPeriod, setPressPeriod, button_event_t, uint8_t, 0, 0, 1),
        INDEXED(ButtonStdbyTrigTimeSet, uint16_t, getPressMinimumTime, setPressMinimumTime, button_event_t, uint8_t, 0, 4, 5),
        INDEXED(ButtonStdbyTrigTimeSet, uint16_t, getPressPeriod, setPressPeriod, button_event_t, uint8_t, 0, 4, 5)),
    [](const ::testing::TestParamInfo<IndexedRow>& info) { return "case" + std::to_string(info.index); });

#undef INDEXED

// The reader of the three trigger-time values: events 0 to 5 read their fields, any other reads 0.
TEST(ButtonTrigTimeSetArguments, EveryEventIsSafe) {
  const ButtonTrigTimeSet t(0xFFFF, 0xFFFF, 0xFFFF);
  for (int e = 0; e < 256; ++e) {
    const button_event_t event = static_cast<button_event_t>(e);
    EXPECT_EQ(t.getPressPeriod(event), e <= 5 ? 7 : 0) << e;
    EXPECT_EQ(t.getPressMinimumTime(event), e == 0 ? 0x3F : e <= 5 ? 0x0F : 0) << e;
  }
}

}  // namespace
