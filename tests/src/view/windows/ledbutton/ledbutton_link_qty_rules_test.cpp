// The rules of the two PLC link quality pages without a display: the threshold lists and codes, the
// K3 typed thresholds (shown, stored, limited while typing, checked before saving), the period lists
// built on a global period and which global period a level's LEDs take, and the blink-period labels.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "LedButtonRules.h"

namespace {

using namespace ledbutton;

// Each list runs from "0" in steps of 10 up to the maximum and then adds "DISABLED". So 140 gives
// 15 numbers plus one, 16 items; 1000 gives 101 plus one, 102; and 1800 gives 181 plus one, 182.
// The step of 10 is also why index 7 is "70" in every list.
TEST(LinkQtyRules, ThresholdListsEndWithDisabledAndMaximaFollowTheHpavVersion) {
  struct Case {
    unsigned max;
    size_t count;
    const char* last;  // the item before "DISABLED"
  };
  for (const Case& k : {Case{140, 16, "140"}, Case{1000, 102, "1000"}, Case{1800, 182, "1800"}}) {
    const std::vector<std::string> items = QtyThresholdItems(k.max);
    ASSERT_EQ(items.size(), k.count) << k.max;
    EXPECT_EQ(items.front(), "0");
    EXPECT_EQ(items[items.size() - 2], k.last);
    EXPECT_EQ(items.back(), "DISABLED");
    EXPECT_EQ(items[7], "70");
  }
  // The maximum is chosen by index 0, 1 or 2. Any other index, such as 3, gives 0.
  EXPECT_EQ(QtyThresholdMax(0), 140u);
  EXPECT_EQ(QtyThresholdMax(1), 1000u);
  EXPECT_EQ(QtyThresholdMax(2), 1800u);
  EXPECT_EQ(QtyThresholdMax(3), 0u);
  // The byte code of a box: 181 for "DISABLED" whatever its index, the index otherwise.
  EXPECT_EQ(QtyThresholdCode(101, "DISABLED"), 181);
  EXPECT_EQ(QtyThresholdCode(181, "DISABLED"), 181);
  EXPECT_EQ(QtyThresholdCode(150, "1500"), 150);
  // An index of -1 with an empty text gives 255, outside the codes 0 to 181 that the longest list
  // can produce.
  EXPECT_EQ(QtyThresholdCode(-1, ""), 255);
}

TEST(LinkQtyRules, TypedThresholdsShownStoredLimitedAndChecked) {
  struct Shown {
    uint8_t stored;
    const char* text;
  };
  // Stored bytes show in decimal, so 0x50 shows as "80". Any byte above 140 shows as "DISABLED":
  // 0x8D is 141, and 0xFF behaves the same.
  for (const Shown& k : {Shown{0, "0"}, Shown{0x50, "80"}, Shown{0x8C, "140"}, Shown{0x8D, "DISABLED"},
                         Shown{0xFF, "DISABLED"}})
    EXPECT_EQ(NewQtyThresholdText(k.stored), k.text) << int(k.stored);

  struct Typed {
    const char* text;
    uint8_t stored;
    bool aboveK3;  // becomes "DISABLED" while typed on K3 (maximum 140)
    bool valid;
  };
  // A typed number is cut to one byte: "256" stores 0, and "-1" and "-5" store 255 and 251, and
  // these still count as valid. Numbers above 140 and negative numbers count as above the K3
  // maximum; "DISABLED" does not. Any text that is not a plain number or the exact upper-case
  // "DISABLED" is invalid and stores 255, as does the twenty-digit number.
  const Typed cases[] = {
      {"80", 80, false, true},        {"140", 140, false, true},      {"141", 141, true, true},
      {"150", 150, true, true},       {"256", 0, true, true},         {"-1", 255, true, true},
      {"-5", 251, true, true},        {"0", 0, false, true},          {"DISABLED", 255, false, true},
      {"disabled", 255, false, false}, {"abc", 255, false, false},    {"", 255, false, false},
      {"12x", 255, false, false},     {"1 2", 255, false, false},     {"99999999999999999999", 255, false, false},
  };
  for (const Typed& k : cases) {
    SCOPED_TRACE(std::string("'") + k.text + "'");
    EXPECT_EQ(NewQtyThresholdByte(k.text), k.stored);
    EXPECT_EQ(QtyThresholdTextAboveMax(k.text, QtyThresholdMax(0)), k.aboveK3);
    EXPECT_EQ(QtyThresholdTextValid(k.text), k.valid);
  }
  // The K7 maxima.
  EXPECT_FALSE(QtyThresholdTextAboveMax("1000", 1000));
  // The limit is inclusive: "1000" passes a maximum of 1000 and "1010" does not. With a maximum of
  // 0, "0" passes and "1" does not.
  EXPECT_TRUE(QtyThresholdTextAboveMax("1010", 1000));
  EXPECT_FALSE(QtyThresholdTextAboveMax("1800", 1800));
  EXPECT_TRUE(QtyThresholdTextAboveMax("0", 0) == false);
  EXPECT_TRUE(QtyThresholdTextAboveMax("1", 0));
}

// Each list holds the base times 1 to 31 at indices 0 to 30, then "DISABLED" at
// kPeriodIndexDisabled, 32 items in all. Base 50 puts 1550 (31 × 50) at index 30, and base 0 gives
// a list of zeros before "DISABLED".
TEST(LinkQtyRules, PeriodListsAreThirtyOneMultiplesAndDisabled) {
  for (const auto& k : {std::make_pair("50", 50ul), std::make_pair("350", 350ul), std::make_pair("0", 0ul)}) {
    const std::optional<unsigned long> base = PeriodBase(k.first);
    ASSERT_TRUE(base) << k.first;
    EXPECT_EQ(*base, k.second);
    const std::vector<std::string> items = MultiplePeriodItems(*base);
    ASSERT_EQ(items.size(), 32u);
    EXPECT_EQ(items[0], std::to_string(k.second));
    EXPECT_EQ(items[3], std::to_string(4 * k.second));
    EXPECT_EQ(items[30], std::to_string(31 * k.second));
    EXPECT_EQ(items[kPeriodIndexDisabled], "DISABLED");
  }
  // PeriodBase refuses "DISABLED", an empty text, a minus sign, an inner space, a trailing letter
  // and an eleven-digit number.
  for (const char* text : {"DISABLED", "", "-50", "5 0", "0000x", "12345678901"}) EXPECT_FALSE(PeriodBase(text)) << text;
  EXPECT_EQ(MultiplePeriodItems(50)[30], "1550");
}

// The cases show that a first LED of 2 takes LEDS_1_TO_3 and one of 4 takes LEDS_4_TO_6, whatever
// the second LED holds. Only a first LED of 0 lets the second decide: 5 gives LEDS_4_TO_6, 3 gives
// LEDS_1_TO_3, and 0 gives NONE. A first LED of 7 or 65535 gives NONE even when the second is 1.
TEST(LinkQtyRules, ALevelTakesTheGlobalPeriodOfItsFirstLed) {
  struct Case {
    unsigned long led1, led2;
    ActivityPeriodSource source;
  };
  const Case cases[] = {
      {2, 0, ActivityPeriodSource::LEDS_1_TO_3}, {2, 5, ActivityPeriodSource::LEDS_1_TO_3},
      {0, 5, ActivityPeriodSource::LEDS_4_TO_6}, {4, 1, ActivityPeriodSource::LEDS_4_TO_6},
      {0, 3, ActivityPeriodSource::LEDS_1_TO_3}, {0, 0, ActivityPeriodSource::NONE},
      {7, 1, ActivityPeriodSource::NONE},        {65535, 0, ActivityPeriodSource::NONE},
  };
  for (const Case& k : cases) EXPECT_EQ(ActivityPeriodSourceOf(k.led1, k.led2), k.source) << k.led1 << "," << k.led2;
}

// LED4 joins the first label only when both flags are true, and leaves the second label when its
// flag is true. The no-link periods are the index times 100: 256 items from 0 to 25500.
TEST(LinkQtyRules, BlinkPeriodLabelsAndNoLinkPeriods) {
  EXPECT_EQ(FirstBlinkPeriodTag(false, true), "LED1, LED2, LED3 = ");
  EXPECT_EQ(FirstBlinkPeriodTag(true, false), "LED1, LED2, LED3 = ");
  EXPECT_EQ(FirstBlinkPeriodTag(true, true), "LED1, LED2, LED3, LED4 = ");
  EXPECT_EQ(SecondBlinkPeriodTag(false), "LED4, LED5, LED6 = ");
  EXPECT_EQ(SecondBlinkPeriodTag(true), "LED5, LED6 = ");
  const std::vector<std::string> periods = NoConnectPeriodItems();
  ASSERT_EQ(periods.size(), 256u);
  EXPECT_EQ(periods[0], "0");
  EXPECT_EQ(periods[25], "2500");
  EXPECT_EQ(periods[255], "25500");
}

}  // namespace
