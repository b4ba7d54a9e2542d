// The power-saving and TR-069 master pages' bit rules without a display: what each control shows for
// a stored value, and what goes back for what the controls hold, at the boundaries of each field and
// for stored values that no item shows.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>

#include "PowerSavingRules.h"
#include "TR069MasterRules.h"

namespace {

using namespace power_saving_rules;

// ParseDecimal accepts an optional sign followed by decimal digits and nothing else. Spaces at
// either end, a hex prefix, an exponent, trailing letters and a value past the range of long are
// all refused.
TEST(PowerSavingRulesTest, DecimalTextsParseOnlyWhenWhole) {
  struct Case {
    const char* text;
    bool ok;
    long value;
  } const cases[] = {{"0", true, 0},      {"60", true, 60},   {"-5", true, -5}, {"+7", true, 7},
                     {"", false, 0},      {"-", false, 0},    {" 5", false, 0}, {"5 ", false, 0},
                     {"0x10", false, 0},  {"1e3", false, 0},  {"12a", false, 0},
                     {"99999999999999999999999", false, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Seeding the output with -12345 lets a refused text be told apart from one that still writes
    // a value.
    long v = -12345;
    EXPECT_EQ(ParseDecimal(c.text, v), c.ok);
    if (c.ok) EXPECT_EQ(v, c.value);
    else EXPECT_EQ(v, -12345) << "a refused text leaves the output alone";
  }
}

// The cases fix the layout of the standby word: bit 15 is the mode, bits 13-14 the pin item, bit
// 12 the output item and bits 0-11 the timeout. For example, 0xF0FF gives mode 1, pin 3, output 1
// and timeout "255". Without 227 the pin row is enabled only under mode 1, and the output row also
// needs a nonzero pin, so 0x8000 greys it.
TEST(PowerSavingRulesTest, StandbyShowsItsBitsAndTheGpioRowsOnlyWithout227) {
  struct Case {
    uint16_t stored;
    bool has227;
    int mode;
    const char* timeout;
    bool timeoutEnabled;
    int pin, output;
    bool pinEnabled, outputEnabled;
  } const cases[] = {
      {0x8000, false, 1, "0", true, 0, 0, true, false},      // enabled, no pin: "Output" greyed
      {0xC000, false, 1, "0", true, 2, 0, true, true},       // pin 69
      {0xF0FF, false, 1, "255", true, 3, 1, true, true},     // pin 68, active low
      {0x2FFF, false, 0, "4095", false, 1, 0, false, false}, // disabled: the rows greyed, values shown
      {0xF0FF, true, 1, "255", true, -1, -1, false, false},  // with 227 the GPIO rows are out of use
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    const StandbyView v = ShowStandby(c.stored, c.has227);
    EXPECT_EQ(v.mode, c.mode);
    EXPECT_EQ(v.timeout, c.timeout);
    EXPECT_EQ(v.timeoutEnabled, c.timeoutEnabled);
    // gpioApplies is the negation of has227 in every case, whatever the stored word holds.
    EXPECT_EQ(v.gpioApplies, !c.has227);
    EXPECT_EQ(v.pin, c.pin);
    EXPECT_EQ(v.output, c.output);
    EXPECT_EQ(v.pinEnabled, c.pinEnabled);
    EXPECT_EQ(v.outputEnabled, c.outputEnabled);
  }
}

// In the first case, mode 1 sets 0x8000, pin 1 gives 0x2000, output 1 gives 0x1000 and "60" gives
// 0x03C, so the result is 0xB03C. With 227 present, bits 12-14 come from the stored word and the
// pin and output arguments are ignored, so stored 0x7FFF with "291" (0x123) yields 0xF123. A
// refused timeout, or one above 4095, keeps the stored bits 0-11 while the mode bit still follows
// the control, so 0x0123 becomes 0x8123.
TEST(PowerSavingRulesTest, StandbyValueFromTheControls) {
  struct Case {
    const char* name;
    uint16_t stored;
    bool has227;
    int mode;
    const char* timeout;
    int pin, output;
    uint16_t expected;
  } const cases[] = {
      {"K3 enabled, pin 70 active low", 0x0000, false, 1, "60", 1, 1, 0xB03C},
      {"K3 disabled keeps the timeout typed", 0xFFFF, false, 0, "4095", 0, 0, 0x0FFF},
      {"227 present: bits 12-14 are no control's and stay", 0xF123, true, 1, "291", 3, 1, 0xF123},
      {"227 present: only bits 12-14 stay", 0x7FFF, true, 1, "291", 3, 1, 0xF123},
      {"timeout 4096 keeps the stored bits", 0x8ABC, false, 1, "4096", 0, 0, 0x8ABC},
      {"negative timeout keeps the stored bits", 0x8ABC, false, 1, "-1", 0, 0, 0x8ABC},
      {"unparsable timeout keeps the stored bits", 0x0123, false, 1, "abc", 0, 0, 0x8123},
      {"no selections keep their stored bits", 0xF123, false, -1, "291", -1, -1, 0xF123},
      {"no selections with 227 keep 12-14 as well", 0xF123, true, -1, "291", -1, -1, 0xF123},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(StandbyValue(c.stored, c.has227, c.mode, c.timeout, c.pin, c.output), c.expected);
  }
}

// Switching to mode 1 replaces a timeout of exactly "0" with "60". Other texts, even "00", are
// kept, and mode 0 leaves the text alone.
TEST(PowerSavingRulesTest, StandbyModeChangeRules) {
  EXPECT_EQ(StandbyTimeoutOnModeChange(1, "0"), "60");
  EXPECT_EQ(StandbyTimeoutOnModeChange(1, "00"), "00");
  EXPECT_EQ(StandbyTimeoutOnModeChange(1, "30"), "30");
  EXPECT_EQ(StandbyTimeoutOnModeChange(0, "0"), "0");
  EXPECT_TRUE(StandbyTimeoutEnabled(1));
  EXPECT_FALSE(StandbyTimeoutEnabled(0));
  EXPECT_FALSE(StandbyTimeoutEnabled(kNoSelection));
  EXPECT_TRUE(StandbyOutputEnabled(1, 3));
  EXPECT_FALSE(StandbyOutputEnabled(1, 0));
  EXPECT_FALSE(StandbyOutputEnabled(0, 2));
}

// The first argument gates the group: with it false the controls are disabled and no mode is
// selected. Stored 116 maps directly to the mode item, and 118 is shown as decimal text.
TEST(PowerSavingRulesTest, K3IdleShownOnlyOffK7AndK7WritesIdleAfter60) {
  K3IdleView v = ShowK3Idle(true, 1, 300);
  EXPECT_TRUE(v.enabled);
  EXPECT_EQ(v.mode, 1);
  EXPECT_EQ(v.timing, "300");
  EXPECT_EQ(ShowK3Idle(true, 2, 0).mode, kNoSelection) << "116 above 1 has no item";
  v = ShowK3Idle(false, 0, 5);
  EXPECT_FALSE(v.enabled);
  EXPECT_EQ(v.mode, kNoSelection);

  // On K7 (notK7 false) the save ignores the controls and writes idle 1 with backoff 60. Elsewhere
  // the timing text is taken from 0 to 65535, while "65536", "x" and "-3" keep the stored 118. A
  // missing mode selection keeps the stored 116, even 7.
  struct Case {
    bool notK7;
    uint16_t s116, s118;
    int mode;
    const char* timing;
    uint16_t idle, backoff;
  } const cases[] = {{false, 0, 0, 0, "5", 1, 60},         {true, 1, 300, 0, "65535", 0, 65535},
                     {true, 7, 300, -1, "65536", 7, 300},  {true, 0, 300, 1, "x", 1, 300},
                     {true, 0, 300, 1, "-3", 1, 300}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.timing);
    const K3IdleValues out = K3IdleSave(c.notK7, c.s116, c.s118, c.mode, c.timing);
    EXPECT_EQ(out.idle, c.idle);
    EXPECT_EQ(out.backoff, c.backoff);
  }
}

// The exit-standby choice is bit 2 (0x0004) of its word, so stored 0x0004 shows item 1. Saving
// item 0 over 0xFFFF clears only that bit, giving 0xFFFB. The choice is disabled when the first
// flag is true or the second is false.
TEST(PowerSavingRulesTest, ExitStandbyKeepsItsBitOnExternalMemoryBoards) {
  ChoiceView v = ShowExitStandby(false, true, 0x0004);
  EXPECT_TRUE(v.enabled);
  EXPECT_EQ(v.selection, 1);
  EXPECT_FALSE(ShowExitStandby(true, true, 0x0004).enabled);
  EXPECT_FALSE(ShowExitStandby(false, false, 0).enabled);
  EXPECT_EQ(ExitStandbyValue(0xFFFF, 0), 0xFFFB);
  EXPECT_EQ(ExitStandbyValue(0x0000, 1), 0x0004);
  EXPECT_EQ(ExitStandbyValue(0x1234, kNoSelection), 0x1234);
}

// Awake items 0-14 come straight from 242, and period items 0-10 straight from 243. A stored 243
// of 15 shows as item 11, "Station is not in Power Save", which greys the awake choice. Stored 243
// values 11, 12 and 255 have no item and grey the period choice. A 242 of 15 leaves awake
// unselected and greyed.
TEST(PowerSavingRulesTest, ScheduleChoicesFollowTheStoredPeriod) {
  struct Case {
    uint8_t s242, s243;
    bool awakeEnabled;
    int awake;
    bool periodEnabled;
    int period;
  } const cases[] = {{0, 0, true, 0, true, 0},      {14, 10, true, 14, true, 10},
                     {3, 15, false, 3, true, 11},   // "Station is not in Power Save"
                     {3, 12, true, 3, false, -1},   // no item: the pair stays as stored
                     {3, 11, true, 3, false, -1},   {3, 255, true, 3, false, -1},
                     {15, 2, false, -1, true, 2}};  // 242 above 14: no selection, greyed
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.s242) << "/" << int(c.s243));
    const ScheduleView v = ShowSchedule(true, true, c.s242, c.s243);
    EXPECT_EQ(v.awakeEnabled, c.awakeEnabled);
    EXPECT_EQ(v.awake, c.awake);
    EXPECT_EQ(v.periodEnabled, c.periodEnabled);
    EXPECT_EQ(v.period, c.period);
  }
  // The second flag gates the period choice and the first gates the awake choice.
  EXPECT_FALSE(ShowSchedule(true, false, 0, 0).periodEnabled);
  EXPECT_FALSE(ShowSchedule(false, true, 0, 0).awakeEnabled);

  EXPECT_FALSE(AwakeEnabledForPeriod(kNotInPowerSaveItem));
  EXPECT_TRUE(AwakeEnabledForPeriod(10));
  // Saving maps item 11 back to 15 in 243. A missing awake selection keeps the stored 242, even a
  // value like 200 that no item shows.
  ScheduleValues out = ScheduleSave(3, 15, 3, kNotInPowerSaveItem);
  EXPECT_EQ(out.period, 15) << "item 11 is stored as 15 in 243";
  EXPECT_EQ(out.awake, 3);
  out = ScheduleSave(200, 4, kNoSelection, 6);
  EXPECT_EQ(out.awake, 200) << "no selection keeps 242";
  EXPECT_EQ(out.period, 6);
}

// The timeout is shown as ten times 263 (3 gives "30", 255 gives "2550") and is editable only
// under policy 2. Policy 3 has no item, and a false second flag disables the group.
TEST(PowerSavingRulesTest, PolicyShowsTenTimes263AndRefusesTimeoutsThatDoNotFit) {
  PolicyView v = ShowPolicy(true, true, 1, 3);
  EXPECT_TRUE(v.enabled);
  EXPECT_EQ(v.policy, 1);
  EXPECT_FALSE(v.timeoutEnabled);
  EXPECT_EQ(v.timeout, "30");
  v = ShowPolicy(true, true, 2, 255);
  EXPECT_TRUE(v.timeoutEnabled);
  EXPECT_EQ(v.timeout, "2550");
  EXPECT_EQ(ShowPolicy(true, true, 3, 0).policy, kNoSelection);
  EXPECT_FALSE(ShowPolicy(true, false, 1, 3).enabled);

  struct Case {
    uint8_t s261;
    int policy;
    const char* text;
    uint8_t policyOut;
    TimeoutVerdict verdict;
    uint8_t timeout;
  } const cases[] = {
      {0, 2, "2550", 2, TimeoutVerdict::kAccepted, 255},  {0, 2, "0", 2, TimeoutVerdict::kAccepted, 0},
      {0, 1, "30", 1, TimeoutVerdict::kAccepted, 3},      {0, 2, "25", 2, TimeoutVerdict::kNotMultipleOf10, 0},
      {0, 2, "-5", 2, TimeoutVerdict::kOutOfRange, 0},    {0, 2, "-10", 2, TimeoutVerdict::kOutOfRange, 0},
      {0, 2, "2560", 2, TimeoutVerdict::kOutOfRange, 0},  {0, 2, "abc", 2, TimeoutVerdict::kNotANumber, 0},
      {0, 2, "", 2, TimeoutVerdict::kNotANumber, 0},      {9, -1, "20", 9, TimeoutVerdict::kAccepted, 2},
  };
  // An accepted text is divided by ten, so "2550" stores 255. Texts below 0 or above 2550 get
  // kOutOfRange, even when, like "-5", they are also not multiples of 10. "25" gets
  // kNotMultipleOf10, and empty or non-numeric text gets kNotANumber. A missing policy selection
  // keeps the stored 261, as 9 shows.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const PolicyValues out = PolicySave(c.s261, c.policy, c.text);
    EXPECT_EQ(out.policy, c.policyOut);
    EXPECT_EQ(out.verdict, c.verdict);
    // The timeout output is compared only for accepted texts; the 0 in refused rows is never
    // checked.
    if (c.verdict == TimeoutVerdict::kAccepted) { EXPECT_EQ(out.timeout, c.timeout); }
  }
  // IsMultipleOf10 also judges negative numbers by value, so -20 passes and -25 does not.
  EXPECT_TRUE(IsMultipleOf10(-20));
  EXPECT_FALSE(IsMultipleOf10(-25));
}

// Mounted is bit 0 of the first word and enables the detection choice. Detection is bit 4 of the
// second word, shown without a selection when not mounted even with bit 4 set. Wired is bits 8-10
// of the 32-bit word with items 0-4, so 0x300 shows 3 and 0x500 shows none.
TEST(PowerSavingRulesTest, ExternalPhyAndEeeBits) {
  ExtPhyView v = ShowExtPhy(true, 0x0001, 0x0010, true, 0x00000300);
  EXPECT_TRUE(v.mounted);
  EXPECT_TRUE(v.detectionEnabled);
  EXPECT_EQ(v.detection, 1);
  EXPECT_EQ(v.wired, 3);
  v = ShowExtPhy(true, 0xFFFE, 0x0010, true, 0x00000500);
  EXPECT_TRUE(v.mountedEnabled);
  EXPECT_FALSE(v.mounted);
  EXPECT_FALSE(v.detectionEnabled);
  EXPECT_EQ(v.detection, kNoSelection);
  EXPECT_EQ(v.wired, kNoSelection) << "bits 8-10 above 4 have no item";
  v = ShowExtPhy(false, 0, 0, false, 0);
  EXPECT_FALSE(v.mountedEnabled);
  EXPECT_FALSE(v.wiredEnabled);

  // Each setter changes only its own field (bit 0, bit 4 or bits 8-10), which is why wired item 0
  // written over 0xFFFFFFFF gives 0xFFFFF8FF. A missing selection keeps the stored bits.
  EXPECT_EQ(MountedValue(0xFFFE, true), 0xFFFF);
  EXPECT_EQ(MountedValue(0x0001, false), 0x0000);
  EXPECT_EQ(DetectionValue(0xFFFF, 0), 0xFFEF);
  EXPECT_EQ(DetectionValue(0x0000, 1), 0x0010);
  EXPECT_EQ(DetectionValue(0x0010, kNoSelection), 0x0010);
  EXPECT_EQ(WiredToValue(0xFFFFFFFF, 0), 0xFFFFF8FFu);
  EXPECT_EQ(WiredToValue(0x00000000, 4), 0x00000400u);
  EXPECT_EQ(WiredToValue(0x00000700, kNoSelection), 0x00000700u);

  // The EEE word holds eth0 in bit 0 and eth1 in bit 1, and EeeValue leaves bits 2-31 as stored.
  const EeeView e = ShowEee(true, 0x2);
  EXPECT_TRUE(e.eth1);
  EXPECT_FALSE(e.eth0);
  EXPECT_EQ(EeeValue(0xFFFFFFFC, true, false), 0xFFFFFFFDu);
  EXPECT_EQ(EeeValue(0x00000003, false, true), 0x00000002u);
}

// The overheat schedule byte holds the awake item in its high nibble and the period item in its
// low nibble, so 0x8B shows awake 8 and period 11. With the third flag false the schedule is
// hidden, but the thresholds stay enabled.
TEST(PowerSavingRulesTest, OverheatScheduleNibblesStayApart) {
  OverheatView v = ShowOverheat(true, true, true, 115, 105, 0x8B);
  EXPECT_EQ(v.up, "115");
  EXPECT_EQ(v.down, "105");
  EXPECT_TRUE(v.scheduleShown);
  EXPECT_EQ(v.awake, 8) << "1 Beacon Period";
  EXPECT_EQ(v.period, 11) << "Station is not in Power Save";
  EXPECT_EQ(OverheatScheduleValue(0x8B, v.awake, v.period), 0x8B);
  v = ShowOverheat(true, true, false, 1, 2, 0);
  EXPECT_FALSE(v.scheduleShown);
  EXPECT_TRUE(v.thresholdsEnabled);
  // Nibbles 15 and 12 have no item, so 0xFC leaves both choices unselected.
  v = ShowOverheat(true, true, true, 0, 0, 0xFC);
  EXPECT_EQ(v.awake, kNoSelection);
  EXPECT_EQ(v.period, kNoSelection);
  // A nibble without a selection keeps its stored value and never spreads into the other.
  EXPECT_EQ(OverheatScheduleValue(0xFC, kNoSelection, kNoSelection), 0xFC);
  // Choosing awake 1 with no period selection rewrites only the high nibble, turning 0xFC into
  // 0x1C.
  EXPECT_EQ(OverheatScheduleValue(0xFC, 1, kNoSelection), 0x1C);
  EXPECT_EQ(OverheatScheduleValue(0xFC, kNoSelection, 0), 0xF0);

  struct Case {
    const char* text;
    bool ok;
    uint8_t value;
  } const cases[] = {{"0", true, 0}, {"255", true, 255}, {"256", false, 0}, {"-1", false, 0}, {"1a", false, 0}};
  // ThresholdValue accepts whole decimals from 0 to 255 and leaves the output at its seeded 77
  // when it refuses.
  for (const Case& c : cases) {
    uint8_t out = 77;
    EXPECT_EQ(ThresholdValue(c.text, out), c.ok) << c.text;
    EXPECT_EQ(out, c.ok ? c.value : 77) << c.text;
  }
}

// Every stored value shown and saved again without a change is written back as it was (also bits 12-14
// of 85 when the image has 227, which no control shows then).
TEST(PowerSavingRulesTest, UnchangedControlsGiveTheStoredValuesBack) {
  // The fixed seed gives every round the same stored values on each run, so a failing round number
  // can be replayed.
  std::mt19937 random(60);
  for (int round = 0; round < 2000; ++round) {
    SCOPED_TRACE(round);
    const auto u8 = [&] { return static_cast<uint8_t>(random()); };
    const auto u16 = [&] { return static_cast<uint16_t>(random()); };
    const uint16_t s85 = u16(), s116 = u16(), s118 = u16(), s227 = u16(), s265 = u16();
    const uint32_t s278 = random(), s335 = random();
    const uint8_t s242 = u8(), s243 = u8(), s261 = u8(), s263 = u8(), s353 = u8(), s354 = u8(), s355 = u8();
    // Odd rounds have 227, so each standby layout gets 1000 rounds.
    const bool has227 = round % 2;

    const StandbyView st = ShowStandby(s85, has227);
    EXPECT_EQ(StandbyValue(s85, has227, st.mode, st.timeout, st.pin, st.output), s85);
    const K3IdleView k3 = ShowK3Idle(true, s116, s118);
    const K3IdleValues k3out = K3IdleSave(true, s116, s118, k3.mode, k3.timing);
    EXPECT_EQ(k3out.idle, s116);
    EXPECT_EQ(k3out.backoff, s118);
    const ChoiceView ex = ShowExitStandby(false, true, s227);
    EXPECT_EQ(ExitStandbyValue(s227, ex.selection), s227);
    const ScheduleView sc = ShowSchedule(true, true, s242, s243);
    // ScheduleSave is checked only when the period has an item; stored 243 values such as 12 grey
    // the period and are skipped.
    if (sc.periodEnabled) {
      const ScheduleValues out = ScheduleSave(s242, s243, sc.awake, sc.period);
      EXPECT_EQ(out.awake, s242);
      EXPECT_EQ(out.period, s243);
    }
    const PolicyView po = ShowPolicy(true, true, s261, s263);
    const PolicyValues pout = PolicySave(s261, po.policy, po.timeout);
    EXPECT_EQ(pout.policy, s261);
    // Every random pair must be accepted, since ten times a byte is at most 2550 and always a
    // multiple of 10.
    EXPECT_EQ(pout.verdict, TimeoutVerdict::kAccepted);
    EXPECT_EQ(pout.timeout, s263);
    const ExtPhyView ph = ShowExtPhy(true, s265, s227, true, s278);
    EXPECT_EQ(MountedValue(s265, ph.mounted), s265);
    // Detection is checked only when mounted, because otherwise it shows no selection.
    if (ph.mounted) { EXPECT_EQ(DetectionValue(s227, ph.detection), s227); }
    EXPECT_EQ(WiredToValue(s278, ph.wired), s278);
    const EeeView ee = ShowEee(true, s335);
    EXPECT_EQ(EeeValue(s335, ee.eth0, ee.eth1), s335);
    const OverheatView oh = ShowOverheat(true, true, true, s353, s354, s355);
    uint8_t up = 0, down = 0;
    // Every threshold text ShowOverheat writes for a byte must parse back to that same byte.
    ASSERT_TRUE(ThresholdValue(oh.up, up));
    ASSERT_TRUE(ThresholdValue(oh.down, down));
    EXPECT_EQ(up, s353);
    EXPECT_EQ(down, s354);
    EXPECT_EQ(OverheatScheduleValue(s355, oh.awake, oh.period), s355);

    // The round trip runs on K3, the channel on which the pins are enabled.
    const tr069_master_rules::View tr = tr069_master_rules::Show(PARAM_CHANNEL_K3, true, s118);
    EXPECT_EQ(tr069_master_rules::Compose(s118, tr.power, tr.reset), s118);
  }
}

// The power pin is the low nibble and the reset pin is bits 4-7, so 0x0052 shows power 2 and reset
// 5. The pins are enabled only for K3 with the flag set, and a false flag also leaves both
// unselected.
TEST(TR069MasterRulesTest, PinsShownFromTheirNibblesAndComposedBack) {
  using tr069_master_rules::Compose;
  using tr069_master_rules::Show;
  using tr069_master_rules::View;
  constexpr int kNoSelection = tr069_master_rules::kNoSelection;
  View v = Show(PARAM_CHANNEL_K3, true, 0x0052);
  EXPECT_TRUE(v.enabled);
  EXPECT_EQ(v.power, 2) << "PIN75 (LED2)";
  EXPECT_EQ(v.reset, 5) << "PIN72 (LED5)";
  EXPECT_EQ(Compose(0x0000, 2, 5), 0x0052);
  EXPECT_FALSE(Show(PARAM_CHANNEL_K7, true, 0x0052).enabled);
  EXPECT_FALSE(Show(PARAM_CHANNEL_NONE, true, 0x0052).enabled);
  v = Show(PARAM_CHANNEL_K3, false, 0);
  EXPECT_FALSE(v.enabled);
  EXPECT_EQ(v.power, kNoSelection);
  EXPECT_EQ(v.reset, kNoSelection);
  v = Show(PARAM_CHANNEL_K3, true, 0xAB97);
  EXPECT_EQ(v.power, kNoSelection) << "nibble 7 has no item";
  EXPECT_EQ(v.reset, kNoSelection) << "nibble 9 has no item";
  // Bits 8-15 and the nibbles without a selection stay as stored; a choice changes its nibble only.
  EXPECT_EQ(Compose(0xAB97, v.power, v.reset), 0xAB97);
  // A single choice rewrites only its own nibble: power 1 turns 0xAB97 into 0xAB91, and reset 0
  // turns it into 0xAB07.
  EXPECT_EQ(Compose(0xAB97, 1, v.reset), 0xAB91);
  EXPECT_EQ(Compose(0xAB97, v.power, 0), 0xAB07);
  EXPECT_EQ(Compose(0xFF00, 0, 0), 0xFF00);
}

}  // namespace
