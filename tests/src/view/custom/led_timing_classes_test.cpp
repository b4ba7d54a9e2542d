// The LED timing and link-quality option classes: every field of their tables read and written (only
// its own bits change, levels a class lacks read 0 and write nothing), the summary texts, and their
// write back into images of each family.
#include <gtest/gtest.h>

#include <algorithm>

#include "LedQtyOutputSel.h"
#include "LedQtyThreshold.h"
#include "LedTiming.h"
#include "custom_container_support.h"
#include "option_class_cases.h"

namespace {

using optioncases::TextCase;
using optioncases::ValueCase;

// Casts a plain number to the level type, so a table row can name any level by index, including
// ones past those a class holds, such as 5, which must read 0 and write nothing.
constexpr threshold_level_t L(int n) { return static_cast<threshold_level_t>(n); }
// Casts a plain number to the LED type; the rows use 0 to 7, which fill the three-bit LED fields
// exactly.
constexpr led_t Led(int n) { return static_cast<led_t>(n); }

// --- fields: the value a setter leaves

class LedTimingSetters : public ::testing::TestWithParam<ValueCase> {};

// The case's run() gives the value to compare, and what labels a failure. One body therefore
// serves every row, and the table decides what is tested.
TEST_P(LedTimingSetters, WriteOnlyTheirField) { EXPECT_EQ(GetParam().run(), GetParam().expected) << GetParam().what; }

// Each row starts from a raw word, calls one setter and expects the resulting word. Oversized
// inputs are masked to the field width: 0x1F into a four-bit event gives 0x0F, and 0xFF into a
// five-bit LedTiming2 level gives 0x1F<<10 = 0x7C00. Rows starting from all ones with a 0 argument
// prove that only that field clears: 0xFFFFFF0F clears bits 4-7. K3 puts exit-standby and
// power-LED in bits 24-31, where K7 puts toggling off (24-27) and on (28-31). The K7 SC-failure
// time is three bits (24-26), so 0xF is stored as 7.
INSTANTIATE_TEST_SUITE_P(
    Classes, LedTimingSetters,
    ::testing::Values(
        // LedTiming: four bits per event from bit 0.
        OC_SET(LedTiming, uint32_t, 0, setBlinkPeriodSCEncrypKeyExchangeEvent(LedTiming::sc_blink_period_t(0x1F)), 0x0000000F),
        OC_SET(LedTiming, uint32_t, 0, setBlinkPeriodSCinProgressEvent(LedTiming::sc_blink_period_t(0xA)), 0x000000A0),
        OC_SET(LedTiming, uint32_t, 0xFFFFFFFF, setBlinkPeriodSCinProgressEvent(LedTiming::sc_blink_period_t(0)), 0xFFFFFF0F),
        OC_SET(LedTiming, uint32_t, 0, setOnTimePeriodStdbyModeEvent(0xF), 0x00000F00),
        OC_SET(LedTiming, uint32_t, 0, setOffTimePeriodStdbyModeEvent(0xF), 0x0000F000),
        OC_SET(LedTiming, uint32_t, 0, setBlinkPeriodFactoryResetEvent(LedTiming::blink_period_t(0xF)), 0x000F0000),
        OC_SET(LedTiming, uint32_t, 0, setBlinkPeriodGenerationOfNewEncrypKeyEvent(LedTiming::blink_period_t(0xF)), 0x00F00000),
        OC_SET(LedTimingK3, uint32_t, 0, setBlinkPeriodExitStdbyModeEvent(LedTiming::blink_period_t(0xF)), 0x0F000000),
        OC_SET(LedTimingK3, uint32_t, 0, setBlinkPeriodPowerLed(LedTiming::blink_period_t(0xF)), 0xF0000000),
        OC_SET(LedTimingK7, uint32_t, 0, setTogglingOff(3), 0x03000000),
        OC_SET(LedTimingK7, uint32_t, 0xFFFFFFFF, setTogglingOn(0), 0x0FFFFFFF),
        // LedTiming2: levels 0 to 2, five bits each.
        OC_SET(LedTiming2, uint32_t, 0, setPLCActBlinkPeriodForQtyThreshold(L(2), 0xFF), 0x00007C00),
        OC_SET(LedTiming2, uint32_t, 0, setPLCActBlinkPeriodForQtyThreshold(L(0), 0x1F), 0x0000001F),
        OC_SET(LedTiming2, uint32_t, 0, setPLCActBlinkPeriodForQtyThreshold(L(1), 0x1F), 0x000003E0),
        OC_SET(LedTiming2, uint32_t, 0xFFFFFFFF, setPLCActBlinkPeriodForQtyThreshold(L(1), 0), 0xFFFFFC1F),
        OC_SET(LedTiming2, uint32_t, 0, setPLCActBlinkPeriodForQtyThreshold(L(3), 0x1F), 0x00000000),
        OC_SET(LedTiming2_K7, uint32_t, 0, setLedPwrBlkToggOffWhenPairing(LedTiming2_K7::togg_value_t(0xF)), 0x000F0000),
        OC_SET(LedTiming2_K7, uint32_t, 0, setLedPwrBlkToggOnWhenPairing(LedTiming2_K7::togg_value_t(0xF)), 0x00F00000),
        OC_SET(LedTiming2_K7, uint32_t, 0, setTimeShowsSCOnFailure(LedTiming2_K7::timeShowingSCOnfailure_t(0xF)), 0x07000000),
        OC_SET(LedTiming2_K7, uint32_t, 0xFFFFFFFF, setTimeShowsSCOnFailure(LedTiming2_K7::timeShowingSCOnfailure_t(0)), 0xF8FFFFFF),
        // LedTiming3: levels 3 and 4 in a 16-bit word.
        OC_SET(LedTiming3, uint16_t, 0, setPLCActBlinkPeriodForQtyThreshold(L(3), 0x1F), 0x001F),
        OC_SET(LedTiming3, uint16_t, 0, setPLCActBlinkPeriodForQtyThreshold(L(4), 0xFF), 0x03E0),
        OC_SET(LedTiming3, uint16_t, 0xFFFF, setPLCActBlinkPeriodForQtyThreshold(L(4), 0), 0xFC1F),
        OC_SET(LedTiming3, uint16_t, 0, setPLCActBlinkPeriodForQtyThreshold(L(2), 0x1F), 0x0000),
        OC_SET(LedTiming3, uint16_t, 0xFFFF, setPLCActBlinkPeriodForQtyThreshold(L(0), 0), 0xFFFF),
        // LedTiming4: level n in bits 5n to 5n+4.
        OC_SET(LedTiming4, uint32_t, 0, setPLCLinkBlinkPeriodForQtyThreshold(L(4), 31), 0x01F00000),
        OC_SET(LedTiming4, uint32_t, 0, setPLCLinkBlinkPeriodForQtyThreshold(L(0), 31), 0x0000001F),
        OC_SET(LedTiming4, uint32_t, 0, setPLCLinkBlinkPeriodForQtyThreshold(L(1), 31), 0x000003E0),
        OC_SET(LedTiming4, uint32_t, 0, setPLCLinkBlinkPeriodForQtyThreshold(L(2), 31), 0x00007C00),
        OC_SET(LedTiming4, uint32_t, 0, setPLCLinkBlinkPeriodForQtyThreshold(L(3), 31), 0x000F8000),
        OC_SET(LedTiming4, uint32_t, 0, setPLCLinkBlinkPeriodForQtyThreshold(L(5), 31), 0x00000000),
        // LedQtyThreshold: level n in bits 9+4n to 12+4n.
        OC_SET(LedQtyThreshold, uint32_t, 0, setLevel(L(4), LedQtyThreshold::qty_threshold_t(15)), 0x1E000000),
        OC_SET(LedQtyThreshold, uint32_t, 0, setLevel(L(5), LedQtyThreshold::qty_threshold_t(15)), 0x00000000),
        OC_SET(LedQtyThreshold, uint32_t, 0, setLevel(L(0), LedQtyThreshold::qty_threshold_t(0x1F)), 0x00001E00),
        OC_SET(LedQtyThreshold, uint32_t, 0, setLevel(L(1), LedQtyThreshold::qty_threshold_t(15)), 0x0001E000),
        OC_SET(LedQtyThreshold, uint32_t, 0, setLevel(L(2), LedQtyThreshold::qty_threshold_t(15)), 0x001E0000),
        OC_SET(LedQtyThreshold, uint32_t, 0, setLevel(L(3), LedQtyThreshold::qty_threshold_t(15)), 0x01E00000),
        OC_SET(LedQtyThreshold, uint32_t, 0xFFFFFFFF, setLevel(L(2), LedQtyThreshold::qty_threshold_t(0)), 0xFFE1FFFF),
        // LedQtyThreshold2: levels 0 to 3 in bytes 0 to 3; LedQtyThreshold3: level 4 in byte 0.
        OC_SET(LedQtyThreshold2, uint32_t, 0, setLevelQtyThreshold(L(0), 0x12), 0x00000012),
        OC_SET(LedQtyThreshold2, uint32_t, 0, setLevelQtyThreshold(L(3), 0xAB), 0xAB000000),
        OC_SET(LedQtyThreshold2, uint32_t, 0xFFFFFFFF, setLevelQtyThreshold(L(1), 0), 0xFFFF00FF),
        OC_SET(LedQtyThreshold2, uint32_t, 0x12345678, setLevelQtyThreshold(L(4), 0xFF), 0x12345678),
        OC_SET(LedQtyThreshold3, uint32_t, 0, setLevelQtyThreshold(L(4), 0x5A), 0x0000005A),
        OC_SET(LedQtyThreshold3, uint32_t, 0xFFFFFFFF, setLevelQtyThreshold(L(4), 0), 0xFFFFFF00),
        OC_SET(LedQtyThreshold3, uint32_t, 0, setLevelQtyThreshold(L(2), 0x5A), 0x00000000),
        OC_SET(LedQtyThreshold3, uint32_t, 0, setLevelQtyThreshold(L(0), 0x5A), 0x00000000),
        // The K3 thresholds: levels 0 to 3 in bytes 0 to 3, level 4 in byte 0.
        OC_SET(LedNewQtyThreshold1, uint32_t, 0, setLevelQtyThreshold(L(3), 0xCD), 0xCD000000),
        OC_SET(LedNewQtyThreshold1, uint32_t, 0, setLevelQtyThreshold(L(2), 0xCD), 0x00CD0000),
        OC_SET(LedNewQtyThreshold1, uint32_t, 0x12345678, setLevelQtyThreshold(L(5), 1), 0x12345678),
        OC_SET(LedNewQtyThreshold2, uint32_t, 0xFFFFFF00, setLevelQtyThreshold(L(4), 0x77), 0xFFFFFF77),
        // LedQtyOutputSel: first LEDs at 0, 9, 21; second LEDs at 3, 12, 24; optional LED at 6.
        OC_SET(LedQtyOutputSel, uint32_t, 0, setPLCLinkQtyLed(L(2), Led(7)), 0x00E00000),
        OC_SET(LedQtyOutputSel, uint32_t, 0, setPLCLinkQtyLed(L(0), Led(7)), 0x00000007),
        OC_SET(LedQtyOutputSel, uint32_t, 0, setPLCLinkQtyLed(L(1), Led(7)), 0x00000E00),
        OC_SET(LedQtyOutputSel, uint32_t, 0xFFFFFFFF, setPLCLinkQtyLed(L(1), Led(0)), 0xFFFFF1FF),
        OC_SET(LedQtyOutputSel, uint32_t, 0, setCombinedPLCLinkQtyLed(L(0), Led(7)), 0x00000038),
        OC_SET(LedQtyOutputSel, uint32_t, 0, setCombinedPLCLinkQtyLed(L(1), Led(7)), 0x00007000),
        OC_SET(LedQtyOutputSel, uint32_t, 0, setCombinedPLCLinkQtyLed(L(2), Led(7)), 0x07000000),
        OC_SET(LedQtyOutputSel, uint32_t, 0, setLevel1PLCLinkQtyLedSpecialFunc(Led(7)), 0x000001C0),
        OC_SET(LedQtyOutputSel, uint32_t, 0, setPLCLinkQtyLed(L(3), Led(7)), 0x00000000),
        OC_SET(LedQtyOutputSel, uint32_t, 0, setCombinedPLCLinkQtyLed(L(4), Led(7)), 0x00000000),
        // LedQtyOutputSel2: level 3 at 0 and 3, level 4 at 6 and 9.
        OC_SET(LedQtyOutputSel2, uint32_t, 0, setPLCLinkQtyLed(L(3), Led(7)), 0x00000007),
        OC_SET(LedQtyOutputSel2, uint32_t, 0, setCombinedPLCLinkQtyLed(L(3), Led(7)), 0x00000038),
        OC_SET(LedQtyOutputSel2, uint32_t, 0, setPLCLinkQtyLed(L(4), Led(7)), 0x000001C0),
        OC_SET(LedQtyOutputSel2, uint32_t, 0xFFFFFFFF, setCombinedPLCLinkQtyLed(L(4), Led(0)), 0xFFFFF1FF),
        OC_SET(LedQtyOutputSel2, uint32_t, 0, setPLCLinkQtyLed(L(0), Led(7)), 0x00000000),
        OC_SET(LedQtyOutputSel2, uint32_t, 0, setCombinedPLCLinkQtyLed(L(2), Led(7)), 0x00000000)),
    optioncases::ByIndex());

// --- fields: what a getter reads

class LedTimingGetters : public ::testing::TestWithParam<ValueCase> {};

// As with the setters, run() yields the getter's result, so a getter that forgets to shift down or
// mask fails its row.
TEST_P(LedTimingGetters, ReadTheirFieldShiftedDown) { EXPECT_EQ(GetParam().run(), GetParam().expected) << GetParam().what; }

// 0x87654321 holds n+1 in nibble n, so each LedTiming getter's expected value names the nibble it
// reads. K3 and K7 read the same top two nibbles (7 and 8) under different names. For LedTiming2,
// 0x05A94C62 gives the five-bit fields 0x02, 0x03 and 0x13 (bits 10-14). Bits 16-23 give 0x9 and
// 0xA, and (0x05 & 7) = 5 gives the SC-failure time. An all-ones word read at a level the class
// lacks must still give 0.
INSTANTIATE_TEST_SUITE_P(
    Classes, LedTimingGetters,
    ::testing::Values(
        OC_GET(LedTiming, uint32_t, 0x87654321, getBlinkPeriodSCEncrypKeyExchangeEvent(), 1),
        OC_GET(LedTiming, uint32_t, 0x87654321, getBlinkPeriodSCinProgressEvent(), 2),
        OC_GET(LedTiming, uint32_t, 0x87654321, getOnTimePeriodStdbyModeEvent(), 3),
        OC_GET(LedTiming, uint32_t, 0x87654321, getOffTimePeriodStdbyModeEvent(), 4),
        OC_GET(LedTiming, uint32_t, 0x87654321, getBlinkPeriodFactoryResetEvent(), 5),
        OC_GET(LedTiming, uint32_t, 0x87654321, getBlinkPeriodGenerationOfNewEncrypKeyEvent(), 6),
        OC_GET(LedTimingK3, uint32_t, 0x87654321, getBlinkPeriodExitStdbyModeEvent(), 7),
        OC_GET(LedTimingK3, uint32_t, 0x87654321, getBlinkPeriodPowerLed(), 8),
        OC_GET(LedTimingK7, uint32_t, 0x87654321, getTogglingOff(), 7),
        OC_GET(LedTimingK7, uint32_t, 0x87654321, getTogglingOn(), 8),
        OC_GET(LedTiming2, uint32_t, 0x05A94C62, getPLCActBlinkPeriodForQtyThreshold(L(0)), 0x02),
        OC_GET(LedTiming2, uint32_t, 0x05A94C62, getPLCActBlinkPeriodForQtyThreshold(L(1)), 0x03),
        OC_GET(LedTiming2, uint32_t, 0x05A94C62, getPLCActBlinkPeriodForQtyThreshold(L(2)), 0x13),
        OC_GET(LedTiming2, uint32_t, 0xFFFFFFFF, getPLCActBlinkPeriodForQtyThreshold(L(3)), 0),
        OC_GET(LedTiming2_K7, uint32_t, 0x05A94C62, getLedPwrBlkToggOffWhenPairing(), 0x9),
        OC_GET(LedTiming2_K7, uint32_t, 0x05A94C62, getLedPwrBlkToggOnWhenPairing(), 0xA),
        OC_GET(LedTiming2_K7, uint32_t, 0x05A94C62, getTimeShowsSCOnFailure(), 5),
        OC_GET(LedTiming3, uint16_t, 0x0185, getPLCActBlinkPeriodForQtyThreshold(L(3)), 0x05),
        OC_GET(LedTiming3, uint16_t, 0x0185, getPLCActBlinkPeriodForQtyThreshold(L(4)), 0x0C),
        OC_GET(LedTiming3, uint16_t, 0xFFFF, getPLCActBlinkPeriodForQtyThreshold(L(0)), 0),
        OC_GET(LedTiming4, uint32_t, 0x00520C41, getPLCLinkBlinkPeriodForQtyThreshold(L(0)), 1),
        OC_GET(LedTiming4, uint32_t, 0x00520C41, getPLCLinkBlinkPeriodForQtyThreshold(L(1)), 2),
        OC_GET(LedTiming4, uint32_t, 0x00520C41, getPLCLinkBlinkPeriodForQtyThreshold(L(2)), 3),
        OC_GET(LedTiming4, uint32_t, 0x00520C41, getPLCLinkBlinkPeriodForQtyThreshold(L(3)), 4),
        OC_GET(LedTiming4, uint32_t, 0x00520C41, getPLCLinkBlinkPeriodForQtyThreshold(L(4)), 5),
        OC_GET(LedTiming4, uint32_t, 0xFFFFFFFF, getPLCLinkBlinkPeriodForQtyThreshold(L(5)), 0),
        // Levels 1 to 5 in their nibbles, with bits 0-8 and 29-31 set around them.
        OC_GET(LedQtyThreshold, uint32_t, 0xEA8643FF, getLevel(L(0)), 1),
        OC_GET(LedQtyThreshold, uint32_t, 0xEA8643FF, getLevel(L(1)), 2),
        OC_GET(LedQtyThreshold, uint32_t, 0xEA8643FF, getLevel(L(2)), 3),
        OC_GET(LedQtyThreshold, uint32_t, 0xEA8643FF, getLevel(L(3)), 4),
        OC_GET(LedQtyThreshold, uint32_t, 0xEA8643FF, getLevel(L(4)), 5),
        OC_GET(LedQtyThreshold, uint32_t, 0xFFFFFFFF, getLevel(L(5)), 0),
        OC_GET(LedQtyThreshold2, uint32_t, 0x44332211, getLevelQtyThreshold(L(0)), 0x11),
        OC_GET(LedQtyThreshold2, uint32_t, 0x44332211, getLevelQtyThreshold(L(1)), 0x22),
        OC_GET(LedQtyThreshold2, uint32_t, 0x44332211, getLevelQtyThreshold(L(2)), 0x33),
        OC_GET(LedQtyThreshold2, uint32_t, 0x44332211, getLevelQtyThreshold(L(3)), 0x44),
        OC_GET(LedQtyThreshold2, uint32_t, 0x44332211, getLevelQtyThreshold(L(4)), 0),
        OC_GET(LedQtyThreshold3, uint32_t, 0x44332211, getLevelQtyThreshold(L(2)), 0),
        OC_GET(LedQtyThreshold3, uint32_t, 0x44332211, getLevelQtyThreshold(L(4)), 0x11),
        OC_GET(LedQtyThreshold3, uint32_t, 0x44332211, getLevelQtyThreshold(L(0)), 0),
        OC_GET(LedNewQtyThreshold2, uint32_t, 0x00000012, getLevelQtyThreshold(L(4)), 0x12),
        OC_GET(LedNewQtyThreshold2, uint32_t, 0x00000012, getLevelQtyThreshold(L(0)), 0x12),
        OC_GET(LedNewQtyThreshold1, uint32_t, 0x44332211, getLevelQtyThreshold(L(2)), 0x33),
        OC_GET(LedNewQtyThreshold1, uint32_t, 0x44332211, getLevelQtyThreshold(L(3)), 0x44),
        OC_GET(LedNewQtyThreshold1, uint32_t, 0x44332211, getLevelQtyThreshold(L(5)), 0),
        // LEDs 1 to 7 in their fields, with the unused bits 15-20 and 27-31 set.
        OC_GET(LedQtyOutputSel, uint32_t, 0xFFDFD8D1, getPLCLinkQtyLed(L(0)), 1),
        OC_GET(LedQtyOutputSel, uint32_t, 0xFFDFD8D1, getCombinedPLCLinkQtyLed(L(0)), 2),
        OC_GET(LedQtyOutputSel, uint32_t, 0xFFDFD8D1, getLevel1PLCLinkQtyLedSpecialFunc(), 3),
        OC_GET(LedQtyOutputSel, uint32_t, 0xFFDFD8D1, getPLCLinkQtyLed(L(1)), 4),
        OC_GET(LedQtyOutputSel, uint32_t, 0xFFDFD8D1, getCombinedPLCLinkQtyLed(L(1)), 5),
        OC_GET(LedQtyOutputSel, uint32_t, 0xFFDFD8D1, getPLCLinkQtyLed(L(2)), 6),
        OC_GET(LedQtyOutputSel, uint32_t, 0xFFDFD8D1, getCombinedPLCLinkQtyLed(L(2)), 7),
        OC_GET(LedQtyOutputSel, uint32_t, 0xFFFFFFFF, getPLCLinkQtyLed(L(3)), 0),
        OC_GET(LedQtyOutputSel2, uint32_t, 0x000008D1, getPLCLinkQtyLed(L(3)), 1),
        OC_GET(LedQtyOutputSel2, uint32_t, 0x000008D1, getCombinedPLCLinkQtyLed(L(3)), 2),
        OC_GET(LedQtyOutputSel2, uint32_t, 0x000008D1, getPLCLinkQtyLed(L(4)), 3),
        OC_GET(LedQtyOutputSel2, uint32_t, 0x000008D1, getCombinedPLCLinkQtyLed(L(4)), 4),
        OC_GET(LedQtyOutputSel2, uint32_t, 0xFFFFFFFF, getPLCLinkQtyLed(L(0)), 0),
        OC_GET(LedQtyOutputSel2, uint32_t, 0xFFFFFFFF, getCombinedPLCLinkQtyLed(L(2)), 0)),
    optioncases::ByIndex());

// --- summaries

class LedTimingSummaries : public ::testing::TestWithParam<TextCase> {};

// Compares the whole text of GetSummary(), so line names, order, hex width and line breaks are all
// pinned at once.
TEST_P(LedTimingSummaries, PrintEveryLineInItsOrder) {
  EXPECT_EQ(GetParam().run(), GetParam().expected) << GetParam().what;
}

// The lines shared by every LedTiming variant for 0x87654321: nibbles 1 to 5, printed as 0x02 to
// 0x06. Nibble 0, which holds 0x01, has no line.
#define LED_TIMING_COMMON_87654321                                                                  \
  "\n\tLED_SC_START_BLINK_PER: 0x02\n\tLED_STDBY_ON_PER: 0x03\n\tLED_STDBY_OFF_PER: 0x04\n"          \
  "\tLED_PRE_FR_BLINK_PER: 0x05\n\tLED_GNEK_BLINK_PER: 0x06\n"
// The three LedTiming2 level lines for 0x05A94C62, the same values the getters read. Level index 0
// prints as LEV1.
#define LED_TIMING2_COMMON_05A94C62                                                                 \
  "\n\tLED_LEV1_QTY_PLC_ACT_BLINK_PER: 0x02\n\tLED_LEV2_QTY_PLC_ACT_BLINK_PER: 0x03\n"               \
  "\tLED_LEV3_QTY_PLC_ACT_BLINK_PER: 0x13\n"

// Values print as 0x followed by two lower-case hex digits, as in 0x0a and 0x0c. Texts open with a
// line break, and each line is a tab, the name, the value and a line break.
INSTANTIATE_TEST_SUITE_P(
    Classes, LedTimingSummaries,
    ::testing::Values(
        OC_SUMMARY(LedTiming, uint32_t, 0x87654321, LED_TIMING_COMMON_87654321),
        OC_SUMMARY(LedTimingK3, uint32_t, 0x87654321,
                   LED_TIMING_COMMON_87654321 "\tLED_EXIT_STDBY_BLINK_PER: 0x07\n\tLED_PWR_LED_BLINK_PER: 0x08\n"),
        // The K7 top byte (toggling times) is not printed.
        OC_SUMMARY(LedTimingK7, uint32_t, 0x87654321, LED_TIMING_COMMON_87654321),
        OC_SUMMARY(LedTiming2, uint32_t, 0x05A94C62, LED_TIMING2_COMMON_05A94C62),
        OC_SUMMARY(LedTiming2_K7, uint32_t, 0x05A94C62,
                   LED_TIMING2_COMMON_05A94C62
                   "\tLED_PWR_BLINK_TOGG_OFF_WHEN_PAIRING: 0x09\n\tLED_PWR_BLINK_TOGG_ON_WHEN_PAIRING: 0x0a\n"
                   "\tLED_SC_FAIL_TIME_ACTIVE_BIT: 0x05\n"),
        OC_SUMMARY(LedTiming3, uint16_t, 0x0185,
                   "\n\tLED_LEV4_QTY_PLC_ACT_BLINK_PER: 0x05\n\tLED_LEV5_QTY_PLC_ACT_BLINK_PER: 0x0c\n"),
        OC_SUMMARY(LedTiming4, uint32_t, 0x00520C41,
                   "\n\tLED_LEV1_QTY_PLC_LINK_BLINK_PER: 0x01\n\tLED_LEV2_QTY_PLC_LINK_BLINK_PER: 0x02\n"
                   "\tLED_LEV3_QTY_PLC_LINK_BLINK_PER: 0x03\n\tLED_LEV4_QTY_PLC_LINK_BLINK_PER: 0x04\n"
                   "\tLED_LEV5_QTY_PLC_LINK_BLINK_PER: 0x05\n"),
        OC_SUMMARY(LedQtyThreshold, uint32_t, 0xEA8643FF,
                   "\n\tLEV1_QTY_THRESHOLD: 0x01\n\tLEV2_QTY_THRESHOLD: 0x02\n\tLEV3_QTY_THRESHOLD: 0x03\n"
                   "\tLEV4_QTY_THRESHOLD: 0x04\n\tLEV5_QTY_THRESHOLD: 0x05\n"),
        OC_SUMMARY(LedQtyThreshold2, uint32_t, 0x44332211,
                   "\n\tLEV1_QTY_THRESHOLD: 0x11\n\tLEV2_QTY_THRESHOLD: 0x22\n\tLEV3_QTY_THRESHOLD: 0x33\n"
                   "\tLEV4_QTY_THRESHOLD: 0x44\n"),
        OC_SUMMARY(LedQtyThreshold3, uint32_t, 0x44332211, "\n\tLEV5_QTY_THRESHOLD: 0x11\n"),
        OC_SUMMARY(LedNewQtyThreshold1, uint32_t, 0x44332211,
                   "\n\tLEV1_QTY_THRESHOLD: 0x11\n\tLEV2_QTY_THRESHOLD: 0x22\n\tLEV3_QTY_THRESHOLD: 0x33\n"
                   "\tLEV4_QTY_THRESHOLD: 0x44\n\tLEV5_QTY_THRESHOLD: 0x11\n"),
        // Byte 0 prints in the LEV1 and the LEV5 lines.
        OC_SUMMARY(LedNewQtyThreshold2, uint32_t, 0x00000012,
                   "\n\tLEV1_QTY_THRESHOLD: 0x12\n\tLEV2_QTY_THRESHOLD: 0x00\n\tLEV3_QTY_THRESHOLD: 0x00\n"
                   "\tLEV4_QTY_THRESHOLD: 0x00\n\tLEV5_QTY_THRESHOLD: 0x12\n"),
        OC_SUMMARY(LedQtyOutputSel, uint32_t, 0xFFDFD8D1,
                   "\n\tLEV1_QTY_LED1_SEL: 0x01\n\tLEV1_QTY_LED2_SEL: 0x02\n\tLEV1_OPTIONAL_QTY_LED1_SEL: 0x03\n"
                   "\tLEV2_QTY_LED1_SEL: 0x04\n\tLEV2_QTY_LED2_SEL: 0x05\n\tLEV3_QTY_LED1_SEL: 0x06\n"
                   "\tLEV3_QTY_LED2_SEL: 0x07\n"),
        TextCase{"LedQtyOutputSel(0).setPLCLinkQtyLed(2, 7)",
                 [] {
                   // Built by hand rather than with OC_SUMMARY because a setter must run between
                   // construction and GetSummary.
                   LedQtyOutputSel s(uint32_t{0});
                   // Level index 2 with LED 7 lands at bit 21. The summary shows it only in the
                   // LEV3_QTY_LED1_SEL line and prints zeros for the other six, so the text is
                   // read from the stored word and not from a cache.
                   s.setPLCLinkQtyLed(L(2), Led(7));
                   return s.GetSummary();
                 },
                 "\n\tLEV1_QTY_LED1_SEL: 0x00\n\tLEV1_QTY_LED2_SEL: 0x00\n\tLEV1_OPTIONAL_QTY_LED1_SEL: 0x00\n"
                 "\tLEV2_QTY_LED1_SEL: 0x00\n\tLEV2_QTY_LED2_SEL: 0x00\n\tLEV3_QTY_LED1_SEL: 0x07\n"
                 "\tLEV3_QTY_LED2_SEL: 0x00\n"},
        // Every line led by a line break.
        OC_SUMMARY(LedQtyOutputSel2, uint32_t, 0x000008D1,
                   "\n\tLEV4_QTY_LED1_SEL: 0x01\n\n\tLEV4_QTY_LED2_SEL: 0x02\n\n\tLEV5_QTY_LED1_SEL: 0x03\n"
                   "\n\tLEV5_QTY_LED2_SEL: 0x04\n")),
    optioncases::ByIndex());

#undef LED_TIMING_COMMON_87654321
#undef LED_TIMING2_COMMON_05A94C62

// Lines counted apart from the golden texts: the K3 variant appends two lines, the K7 one none.
TEST(LedTimingSummaryLines, SevenForK3AndFiveForK7) {
  // Counts tabs as lines, since every summary line starts with exactly one tab.
  auto lines = [](const std::string& s) { return std::count(s.begin(), s.end(), '\t'); };
  // Zero, all ones and a mixed word are tried so that the count cannot depend on the values, for
  // example by skipping zero fields.
  for (uint32_t v : {0u, 0xFFFFFFFFu, 0x87654321u}) {
    // Five common lines plus exit-standby and power-LED give 7. K7 stays at 5 because its toggling
    // nibbles are never printed.
    EXPECT_EQ(lines(LedTimingK3(v).GetSummary()), 7) << v;
    EXPECT_EQ(lines(LedTimingK7(v).GetSummary()), 5) << v;
  }
}

// --- over the parameter container

using namespace customtest;

using optioncases::Stored;

// Loads a K3 parameter image, changes three of the added parameters through their wrappers, and
// checks that the container counts only those as modified. It then saves, reloads and checks that
// each changed word survived the round trip.
TEST(LedTimingClassesOverContainer, K3ImageChangedAndWrittenBack) {
  LoadedContainer k3(FLASH_TYPE_K3_PARAMCONFIG);
  // Everything below reads the image, so a failed load stops the test here instead of failing
  // every later check.
  ASSERT_TRUE(k3.loaded);
  CustomParamContainer& c = k3.container;
  // Each parameter must be added before a wrapper built over the container can read it. An add
  // that fails stops the test.
  for (t_param p : {led_timing, led_timing_3, led_qty_threshold, led_new_qty_threshold2, led_qty_output_sel_2})
    ASSERT_TRUE(c.AddParam(p));

  LedTimingK3 timing(&c);
  // Adding 1 and masking to four bits always changes the value, since 0xF wraps to 0. This
  // guarantees Update sees a change.
  timing.setBlinkPeriodPowerLed(LedTiming::blink_period_t((timing.getBlinkPeriodPowerLed() + 1) & 0xF));
  LedTiming3 timing3(&c);  // two bytes wide in the K3 image
  // Checks that the wrapper read the 16-bit stored value, widened into its word.
  EXPECT_EQ(timing3.getParam(), Stored<uint16_t>(c, led_timing_3));
  // The five-bit mask wraps 31 to 0, so the field always changes.
  timing3.setPLCActBlinkPeriodForQtyThreshold(QTY_LEVEL_5, (timing3.getPLCActBlinkPeriodForQtyThreshold(QTY_LEVEL_5) + 1) & 0x1F);
  LedNewQtyThreshold2 level5(&c);
  // The uint8_t cast wraps 0xFF to 0, keeping the byte in range and always different.
  level5.setLevelQtyThreshold(QTY_LEVEL_5, static_cast<uint8_t>(level5.getLevelQtyThreshold(QTY_LEVEL_5) + 1));
  // Built but never set; it is the control that Update must report as unchanged.
  LedQtyThreshold unchanged(&c);

  // Update returns true for the three wrappers whose word changed and false for the untouched one.
  // The modified count of 3 confirms the control was not written.
  EXPECT_TRUE(timing.Update(&c));
  EXPECT_TRUE(timing3.Update(&c));
  EXPECT_TRUE(level5.Update(&c));
  EXPECT_FALSE(unchanged.Update(&c));
  EXPECT_EQ(c.GetNumParamsModified(), 3);
  // The stored value after Update must equal each wrapper's word, read back at the parameter's own
  // width (16 bits for led_timing_3).
  EXPECT_EQ(Stored<uint32_t>(c, led_timing), timing.getParam());
  EXPECT_EQ(Stored<uint16_t>(c, led_timing_3), timing3.getParam());
  EXPECT_EQ(Stored<uint32_t>(c, led_new_qty_threshold2), level5.getParam());

  // The file goes in the test's own directory. The reload uses a fresh container, so the values
  // can only come from the saved bytes.
  const std::string saved = k3.dir.file("saved.bin");
  ASSERT_TRUE(c.SaveContent(DATA_SOURCE_PARAMCONFIG, saved));
  CustomParamContainer again;
  ASSERT_TRUE(again.Load(DATA_SOURCE_PARAMCONFIG, saved));
  // The fresh container also needs the parameters added before wrappers can read them.
  for (t_param p : {led_timing, led_timing_3, led_new_qty_threshold2}) ASSERT_TRUE(again.AddParam(p));
  // Fresh wrappers over the reloaded image must read exactly the words the edited wrappers held.
  EXPECT_EQ(LedTimingK3(&again).getParam(), timing.getParam());
  EXPECT_EQ(LedTiming3(&again).getParam(), timing3.getParam());
  EXPECT_EQ(LedNewQtyThreshold2(&again).getParam(), level5.getParam());
}

// Same round trip on a K7 image, where all four wrappers are changed. Here LedTiming2_K7 is a
// four-byte parameter, and the thresholds and LED selections use the K7 layouts.
TEST(LedTimingClassesOverContainer, K7ImageChangedAndWrittenBack) {
  LoadedContainer k7(FLASH_TYPE_K7_PARAMCONFIG);
  ASSERT_TRUE(k7.loaded);
  CustomParamContainer& c = k7.container;
  for (t_param p : {led_timing, led_timing_2, led_qty_threshold2, led_qty_output_sel}) ASSERT_TRUE(c.AddParam(p));

  LedTimingK7 timing(&c);
  // The four-bit mask wraps 0xF to 0 so the toggling-on nibble always changes.
  timing.setTogglingOn(static_cast<uint8_t>((timing.getTogglingOn() + 1) & 0xF));
  LedTiming2_K7 timing2(&c);  // four bytes wide in the K7 image
  // The SC-failure time is three bits wide, so the increment is masked with 7, wrapping 7 to 0.
  timing2.setTimeShowsSCOnFailure(LedTiming2_K7::timeShowingSCOnfailure_t((timing2.getTimeShowsSCOnFailure() + 1) & 7));
  LedQtyThreshold2 thresholds(&c);
  // XOR with 0xFF flips every bit of the level-4 byte, so it differs from the stored byte whatever
  // that byte is.
  thresholds.setLevelQtyThreshold(QTY_LEVEL_4, static_cast<uint8_t>(thresholds.getLevelQtyThreshold(QTY_LEVEL_4) ^ 0xFF));
  LedQtyOutputSel leds(&c);
  // The three-bit LED field wraps 7 to 0.
  leds.setPLCLinkQtyLed(QTY_LEVEL_3, Led((leds.getPLCLinkQtyLed(QTY_LEVEL_3) + 1) & 7));

  // All four are driven through the shared IParamWrapperU32 base, and GetParamId names the
  // parameter whose Update failed.
  for (IParamWrapperU32* w : std::initializer_list<IParamWrapperU32*>{&timing, &timing2, &thresholds, &leds})
    EXPECT_TRUE(w->Update(&c)) << w->GetParamId();
  // All four words were changed, so all four parameters must be counted as modified.
  EXPECT_EQ(c.GetNumParamsModified(), 4);

  const std::string saved = k7.dir.file("saved.bin");
  ASSERT_TRUE(c.SaveContent(DATA_SOURCE_PARAMCONFIG, saved));
  CustomParamContainer again;
  ASSERT_TRUE(again.Load(DATA_SOURCE_PARAMCONFIG, saved));
  // Same additions as before the save, so every edited parameter can be read back.
  for (t_param p : {led_timing, led_timing_2, led_qty_threshold2, led_qty_output_sel}) ASSERT_TRUE(again.AddParam(p));
  // Each reloaded word must match the word its wrapper wrote, including the fields the test did
  // not touch.
  EXPECT_EQ(LedTimingK7(&again).getParam(), timing.getParam());
  EXPECT_EQ(LedTiming2_K7(&again).getParam(), timing2.getParam());
  EXPECT_EQ(LedQtyThreshold2(&again).getParam(), thresholds.getParam());
  EXPECT_EQ(LedQtyOutputSel(&again).getParam(), leds.getParam());
}

}  // namespace
