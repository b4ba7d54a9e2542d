// The rules beside the user settings, external PHY LED, hardware settings, IGMP and neighbour
// isolation windows, against real containers of every family and of K7 revisions with and without
// their parameters: what the controls show and enable, what OK writes and in which order, what a
// refused OK leaves written, and the readers of leading and signed numbers they use.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ExtPhyLedRules.h"
#include "HardwareSettingsRules.h"
#include "IGMPRules.h"
#include "NetIsolationRules.h"
#include "TypedTextRules.h"
#include "UserSettingsRules.h"
#include "settings_test_support.h"

namespace {

using namespace settingstest;

// K7 revisions: 13448 holds the AFCI group, 350/351 and 278; 11444 holds 278 and the offsets but not
// 350/351; 9045 holds none of them.
constexpr uint32_t kK7RevAfci = 13448, kK7Rev11444 = 11444;

// A helper over any list, to build containers that lack one parameter of a window.
class ListHelper : public ListCustomHelper {
 public:
  // A ListCustomHelper with no container and exactly the given parameters, so a test can load an
  // image that lacks some of a window's parameters.
  explicit ListHelper(std::vector<t_param> params) : ListCustomHelper(nullptr, std::move(params)) {}
};

// Reads p from the container and fails the test, naming p, when it is absent; in that case it
// returns 0.
uint32_t Value(const CustomParamContainer& box, t_param p) {
  uint32_t v = 0;
  EXPECT_TRUE(box.GetParamValue(p, v)) << p;
  return v;
}

// --- typed numbers

TEST(DeviceSettingsNumbers, LeadingNumberGivesTheNumberModulo2To32) {
  struct Case {
    const char* text;
    bool read;
    uint32_t value;
  };
  // Leading spaces are skipped, and a sign must touch the first digit. Digits are read up to the
  // first non-digit, so "0x1F" gives its leading 0. The result wraps modulo 2^32: "4294967340" is
  // 2^32 + 44 and reads 44, and "-1" reads 0xFFFFFFFF.
  const Case cases[] = {
      {"300", true, 300},         {"12abc", true, 12},     {" 7 dB", true, 7},  {"-1", true, 0xFFFFFFFFu},
      {"+5x", true, 5},           {"", false, 0},          {"abc", false, 0},   {"-", false, 0},
      {" - 5", false, 0},         {"0x1F", true, 0},       {"4294967296", true, 0},
      {"4294967340", true, 44},   {"99999999999999999999", true, 1661992959u},
      {"\xD9\xA3", false, 0},
  };
  for (const Case& c : cases) {
    // A failed read must leave the output untouched, so it starts at a sentinel that each failing
    // case expects back.
    uint32_t value = 12345;
    EXPECT_EQ(settings_rules::ReadLeadingDecimal(c.text, value), c.read) << c.text;
    EXPECT_EQ(value, c.read ? c.value : 12345u) << c.text;
  }
}

TEST(DeviceSettingsNumbers, SignedSixteenBitReadIsStrict) {
  struct Case {
    const char* text;
    bool read;
    int16_t value;
  };
  // Leading spaces are allowed, but the rest must be a whole number within int16_t. A trailing
  // space, an exponent, 32768 or -32769 fails the read.
  const Case cases[] = {{"-32768", true, -32768}, {"32767", true, 32767}, {"32768", false, 0}, {"-32769", false, 0},
                        {" -5", true, -5},        {"5 ", false, 0},       {"", false, 0},      {"1e2", false, 0}};
  for (const Case& c : cases) {
    int16_t value = 99;
    EXPECT_EQ(settings_rules::ReadS16Decimal(c.text, value), c.read) << c.text;
    EXPECT_EQ(value, c.read ? c.value : 99) << c.text;
  }
}

// --- user settings

class UserSettingsRulesK7 : public testing::Test {
 protected:
  // Loads the K7 12538 image with the window's own helper, so both parameters are present.
  void SetUp() override { ASSERT_TRUE(LoadInto(box, helper, FLASH_TYPE_K7_PARAMCONFIG, kK7Rev)); }
  CustomParamContainer box;
  UserSettingsHelper helper;
};

TEST_F(UserSettingsRulesK7, ShowsEachBitInItsBox) {
  // 0x0101 sets bits 0 and 8 of the user level, and 0x0280 sets bits 7 and 9 of the manufacturer
  // level. Box n shows bit n.
  ASSERT_TRUE(box.SetParamValue(user_options, uint16_t{0x0101}));
  ASSERT_TRUE(box.SetParamValue(user_options_manufacturer, uint16_t{0x0280}));
  const UserSettingsRules::View view = UserSettingsRules::Show(box);
  ASSERT_TRUE(view.enabled);
  for (int bit = 0; bit < 10; ++bit) {
    EXPECT_EQ(view.user[bit], bit == 0 || bit == 8) << bit;
    EXPECT_EQ(view.manufacturer[bit], bit == 7 || bit == 9) << bit;
  }
}

TEST_F(UserSettingsRulesK7, TwoPassesKeepBits10To15AndWriteOnlyWhatChanged) {
  struct Case {
    const char* name;
    uint16_t user, manufacturer;  // stored
    std::vector<int> userBoxes, manufacturerBoxes;  // checked
    uint16_t userAfter, manufacturerAfter;
    int changes;  // one per pass that changed a parameter
  };
  // Only bits 0 to 9 follow the boxes. 0xFFFF with nothing checked becomes 0xFC00. 0x8000 with
  // boxes 1 and 9 becomes 0x8202 and counts two changes, because each of the two passes writes it.
  // "all checked" changes both parameters in both passes, so it counts four.
  const Case cases[] = {
      {"upgrade LED at manufacturer level", 0, 0, {}, {7}, 0, 0x0080, 1},
      {"nothing changed", 0xFC05, 0x0300, {0, 2}, {8, 9}, 0xFC05, 0x0300, 0},
      {"everything cleared keeps 10-15", 0xFFFF, 0xFC00, {}, {}, 0xFC00, 0xFC00, 2},
      {"LED and GMII of one level: two writes", 0x8000, 0, {1, 9}, {}, 0x8202, 0, 2},
      {"all checked", 0, 0x4000, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, 0x03FF, 0x43FF, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(box.SetParamValue(user_options, c.user));
    ASSERT_TRUE(box.SetParamValue(user_options_manufacturer, c.manufacturer));
    // Only changes made by Save are counted, not the presets above.
    const int before = box.GetNumParamsModified();
    UserSettingsRules::Level user{}, manufacturer{};
    for (int b : c.userBoxes) user[b] = true;
    for (int b : c.manufacturerBoxes) manufacturer[b] = true;
    UserSettingsRules::Save(box, user, manufacturer);
    EXPECT_EQ(Value(box, user_options), c.userAfter);
    EXPECT_EQ(Value(box, user_options_manufacturer), c.manufacturerAfter);
    EXPECT_EQ(box.GetNumParamsModified() - before, c.changes);
  }
}

// The window needs both 350 and 351. Lacking either one, or both as K3 and 11444 do, it shows as
// disabled, and Save writes nothing even with every box checked.
TEST(UserSettingsRulesImages, WithoutBothParametersNothingIsShownOrWritten) {
  struct Case {
    const char* name;
    t_flash_type kind;
    uint32_t revision;
    std::vector<t_param> params;
  };
  const Case cases[] = {
      {"K3", FLASH_TYPE_K3_PARAMCONFIG, kK3Rev, {user_options, user_options_manufacturer}},
      {"K7 11444", FLASH_TYPE_K7_PARAMCONFIG, kK7Rev11444, {user_options, user_options_manufacturer}},
      {"K7 with 351 only", FLASH_TYPE_K7_PARAMCONFIG, kK7Rev, {user_options}},
      {"K7 with 350 only", FLASH_TYPE_K7_PARAMCONFIG, kK7Rev, {user_options_manufacturer}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CustomParamContainer box;
    ListHelper helper(c.params);
    ASSERT_TRUE(LoadInto(box, helper, c.kind, c.revision));
    EXPECT_FALSE(UserSettingsRules::Show(box).enabled);
    UserSettingsRules::Level all;
    all.fill(true);
    UserSettingsRules::Save(box, all, all);
    EXPECT_EQ(box.GetNumParamsModified(), 0);
  }
}

// --- external PHY LED

class ExtPhyLedRulesK7 : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(LoadInto(box, helper, FLASH_TYPE_K7_PARAMCONFIG, kK7Rev)); }
  // Sets both parameters and then records the modified count, so later checks measure only what
  // Save writes.
  void Store(uint16_t board, uint32_t leds) {
    ASSERT_TRUE(box.SetParamValue(board_options2, board));
    ASSERT_TRUE(box.SetParamValue(led_options2, leds));
    before = box.GetNumParamsModified();
  }
  CustomParamContainer box;
  ExtPhyLedHelper helper;
  int before = 0;
};

TEST_F(ExtPhyLedRulesK7, MountedLedShowsBothFieldsAndOkChangesOnlyThem) {
  // The low byte 0xB2 holds wired-to 2 in the low bits and indication 3 in bits 4 to 6. Indication
  // 1 turns it into 0x92. Wired-to 4 with indication 5 gives 0xD4, and every bit outside the two
  // fields is kept.
  Store(0x0008, 0x7700F7B2);  // wired to 2, indication 3, bits 3 and 7 and above set
  const ExtPhyLedRules::View view = ExtPhyLedRules::Show(box);
  EXPECT_TRUE(view.enabled);
  EXPECT_EQ(view.wiredTo, 2);
  EXPECT_EQ(view.indication, 3);
  EXPECT_TRUE(ExtPhyLedRules::Save(box, 2, 3));  // unchanged
  EXPECT_EQ(box.GetNumParamsModified(), before);
  EXPECT_TRUE(ExtPhyLedRules::Save(box, 2, 1));  // "Copper link"
  EXPECT_EQ(Value(box, led_options2), 0x7700F792u);
  EXPECT_TRUE(ExtPhyLedRules::Save(box, 4, 5));
  EXPECT_EQ(Value(box, led_options2), 0x7700F7D4u);
  EXPECT_EQ(Value(box, board_options2), 0x0008u);  // never written
}

// Indication 3 in 0x32 becomes 1, giving 0x12, the same edit the end-to-end test makes on the
// adapter.
TEST_F(ExtPhyLedRulesK7, TheExampleValue0x32) {
  Store(0x0008, 0x32);
  EXPECT_TRUE(ExtPhyLedRules::Save(box, ExtPhyLedRules::Show(box).wiredTo, 1));
  EXPECT_EQ(Value(box, led_options2), 0x12u);
}

TEST_F(ExtPhyLedRulesK7, FieldValuesWithoutAnItemShowNoSelectionAndAreKept) {
  // Neither 5 nor 7 has an item, so both show -1. Saving -1 keeps a field as stored, so (1, -1)
  // changes only wired-to: 0x75 becomes 0x71.
  Store(0x0008, 0x75);  // wired to 5, indication 7
  const ExtPhyLedRules::View view = ExtPhyLedRules::Show(box);
  EXPECT_TRUE(view.enabled);
  EXPECT_EQ(view.wiredTo, -1);
  EXPECT_EQ(view.indication, -1);
  EXPECT_TRUE(ExtPhyLedRules::Save(box, -1, -1));
  EXPECT_EQ(box.GetNumParamsModified(), before);
  EXPECT_TRUE(ExtPhyLedRules::Save(box, 1, -1));
  EXPECT_EQ(Value(box, led_options2), 0x71u);
}

// Editing needs a K7 revision holding 278, with bit 3 of board_options2 set; 0xFFF7 has every bit
// but 3. Save returns false as a refusal and writes nothing.
TEST(ExtPhyLedRulesImages, NothingToEditRefusesOkAndWritesNothing) {
  struct Case {
    const char* name;
    t_flash_type kind;
    uint32_t revision;
    uint16_t board;  // bit 3: the LED is mounted
  };
  const Case cases[] = {{"K7, LED not mounted", FLASH_TYPE_K7_PARAMCONFIG, kK7Rev, 0xFFF7},
                        {"K7 9045 without 278", FLASH_TYPE_K7_PARAMCONFIG, kK7RevOld, 0x0008},
                        {"K3", FLASH_TYPE_K3_PARAMCONFIG, kK3Rev, 0x0008},
                        {"K4 block A", FLASH_TYPE_K4_PARAMCONFIG_A, kK4Rev, 0x0008}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CustomParamContainer box;
    ExtPhyLedHelper helper;
    ASSERT_TRUE(LoadInto(box, helper, c.kind, c.revision));
    // Not asserted, because K3 and K4 images may not hold board_options2.
    box.SetParamValue(board_options2, c.board);
    const int before = box.GetNumParamsModified();
    const ExtPhyLedRules::View view = ExtPhyLedRules::Show(box);
    EXPECT_FALSE(view.enabled);
    EXPECT_EQ(view.wiredTo, -1);
    EXPECT_FALSE(ExtPhyLedRules::Save(box, 1, 1));
    EXPECT_EQ(box.GetNumParamsModified(), before);
  }
}

// --- hardware settings

using HW = HardwareSettingsRules;

TEST(HardwareSettingsRulesClamp, TypedValuesAreHeldWithinTheLimits) {
  struct Case {
    const char* text;
    int32_t low, high;
    const char* clamped;  // nullptr: the field stays as typed
  };
  // Clamp returns true and rewrites the text only for a number outside [low, high]. 52084 is one
  // above kMax60Hz and becomes 52083. -40000 is held to -32768. Unreadable text such as "abc", ""
  // or "-" is left as typed.
  const Case cases[] = {{"99999", 0, HW::kMax60Hz, "52083"}, {"99999", 0, HW::kMax50Hz, "62499"},
                        {"-1", 0, HW::kMax60Hz, "0"},         {"-1", 0, HW::kMax50Hz, "0"},
                        {"52083", 0, HW::kMax60Hz, nullptr},  {"52084", 0, HW::kMax60Hz, "52083"},
                        {"abc", 0, HW::kMax60Hz, nullptr},    {"", 0, HW::kMax50Hz, nullptr},
                        {"-40000", HW::kMinZeroCross, HW::kMaxZeroCross, "-32768"},
                        {"40000", HW::kMinZeroCross, HW::kMaxZeroCross, "32767"},
                        {"-32768", HW::kMinZeroCross, HW::kMaxZeroCross, nullptr},
                        {"-", HW::kMinZeroCross, HW::kMaxZeroCross, nullptr}};
  for (const Case& c : cases) {
    std::string clamped = "untouched";
    EXPECT_EQ(HW::Clamp(c.text, c.low, c.high, clamped), c.clamped != nullptr) << c.text;
    EXPECT_EQ(clamped, c.clamped ? c.clamped : "untouched") << c.text;
  }
}

class HardwareSettingsRulesAfci : public testing::Test {
 protected:
  // Revision 13448 holds the AFCI group. Equal start and end show the mode as off. 60000 lies
  // above the 60 Hz typing limit, and the zero-cross correction is -12.
  void SetUp() override {
    ASSERT_TRUE(LoadInto(box, helper, FLASH_TYPE_K7_PARAMCONFIG, kK7RevAfci));
    ASSERT_TRUE(HW::AfciInImage(box));
    ASSERT_TRUE(box.SetParamValue(board_options, uint8_t{0x08}));
    ASSERT_TRUE(box.SetParamValue(board_options2, uint16_t{0x0048}));
    ASSERT_TRUE(box.SetParamValue(beaconmgr_default_offset_50hz, uint16_t{1000}));
    ASSERT_TRUE(box.SetParamValue(beaconmgr_default_offset_60hz, uint16_t{60000}));  // above the typing limit
    ASSERT_TRUE(box.SetParamValue(afci_start_forbidden, uint32_t{5}));
    ASSERT_TRUE(box.SetParamValue(afci_end_forbidden, uint32_t{5}));
    ASSERT_TRUE(box.SetParamValue(plc_max_burst_128, uint16_t{77}));
    ASSERT_TRUE(box.SetParamValue(afci_zc_pos_correction, int16_t{-12}));
    before = box.GetNumParamsModified();
  }
  // The controls as Show fills them from the container, starting from empty controls.
  HW::Controls Loaded() { return HW::Show(box, HW::Controls{}).controls; }
  CustomParamContainer box;
  HardwareSettingsHelper helper;
  int before = 0;
};

TEST_F(HardwareSettingsRulesAfci, ShowsTheImageUnclampedAndOkWithoutChangesWritesNothing) {
  const HW::View view = HW::Show(box, HW::Controls{});
  EXPECT_EQ(view.controls.ldo1v, 1);
  EXPECT_EQ(view.controls.dcdc, 0);
  EXPECT_EQ(view.controls.ldo2v5, 0);
  EXPECT_TRUE(view.controls.extPhyLedPresent);
  EXPECT_TRUE(view.controls.extPhyLedShared);  // both shown until one is clicked
  EXPECT_EQ(view.controls.offset50Hz, "1000");
  EXPECT_EQ(view.controls.offset60Hz, "60000");
  EXPECT_EQ(view.controls.zeroCross, "-12");
  EXPECT_FALSE(view.controls.afci);  // 364 = 365
  EXPECT_FALSE(view.enabled.zeroCross);
  EXPECT_TRUE(view.enabled.offset60Hz);
  EXPECT_TRUE(view.offsetsLoaded);
  EXPECT_TRUE(view.afciLoaded);
  // The last argument is false because the AFCI box was not clicked. Show does not clamp, so 60000
  // is saved back as it stands and nothing changes.
  EXPECT_TRUE(HW::Save(box, view.controls, false));
  EXPECT_EQ(box.GetNumParamsModified(), before);
}

TEST_F(HardwareSettingsRulesAfci, ModeOnShownWithDisplacementAndThe60HzFieldDisabled) {
  // Start 5 and end 6 differ, so the mode shows as on.
  ASSERT_TRUE(box.SetParamValue(afci_end_forbidden, uint32_t{6}));
  const HW::View view = HW::Show(box, HW::Controls{});
  EXPECT_TRUE(view.controls.afci);
  EXPECT_TRUE(view.enabled.zeroCross);
  EXPECT_FALSE(view.enabled.beaconOffsetDisabled);
  EXPECT_FALSE(view.enabled.offset60Hz);
  EXPECT_TRUE(view.enabled.offset50Hz);
}

TEST_F(HardwareSettingsRulesAfci, UntouchedAfciControlsWriteNoneOfTheBlock) {
  HW::Controls c = Loaded();
  // With no click counted, Save leaves the whole AFCI block alone. Only the 50 Hz field changes,
  // one parameter in all, and zero-cross keeps -12's bits, 0xFFF4.
  c.afci = true;  // as a click would leave it, but no click was counted
  c.zeroCross = "33";
  c.offset50Hz = "2000";
  EXPECT_TRUE(HW::Save(box, c, false));
  EXPECT_EQ(Value(box, afci_start_forbidden), 5u);
  EXPECT_EQ(Value(box, afci_end_forbidden), 5u);
  EXPECT_EQ(Value(box, plc_max_burst_128), 77u);
  EXPECT_EQ(Value(box, afci_zc_pos_correction), 0xFFF4u);
  EXPECT_EQ(Value(box, beaconmgr_default_offset_50hz), 2000u);
  EXPECT_EQ(Value(box, beaconmgr_default_offset_60hz), 60000u);
  EXPECT_EQ(box.GetNumParamsModified(), before + 1);
}

// The mode on writes its fixed block over the typed 60 Hz value and the displacement box. It also
// sets bit 14, turning 0x0048 into 0x4048.
TEST_F(HardwareSettingsRulesAfci, ModeOnWritesTheBlockAfterTheOffsetsAndBit14) {
  HW::Controls c = Loaded();
  c.afci = true;
  c.offset60Hz = "100";            // the block prevails
  c.beaconOffsetDisabled = false;  // the block prevails
  c.zeroCross = "-300";
  EXPECT_TRUE(HW::Save(box, c, true));
  EXPECT_EQ(Value(box, afci_start_forbidden), 112000u);
  EXPECT_EQ(Value(box, afci_end_forbidden), 129750u);
  EXPECT_EQ(Value(box, beaconmgr_default_offset_60hz), 33065u);
  EXPECT_EQ(Value(box, plc_max_burst_128), 1953u);
  EXPECT_EQ(Value(box, board_options2), 0x4048u);
  EXPECT_EQ(Value(box, afci_zc_pos_correction), uint32_t(uint16_t(-300)));
}

// The mode off writes its own fixed values, 0, 0, 27247 and 3906, and clears bit 14. The
// zero-cross text is not read, so -12 stays.
TEST_F(HardwareSettingsRulesAfci, ModeOffWrites27247AndClearsBit14WhateverTheFieldsSay) {
  ASSERT_TRUE(box.SetParamValue(board_options2, uint16_t{0x4048}));
  HW::Controls c = Loaded();
  c.afci = false;
  c.offset60Hz = "12345";
  c.beaconOffsetDisabled = true;
  c.zeroCross = "not a number";  // not read with the mode off
  EXPECT_TRUE(HW::Save(box, c, true));
  EXPECT_EQ(Value(box, afci_start_forbidden), 0u);
  EXPECT_EQ(Value(box, afci_end_forbidden), 0u);
  EXPECT_EQ(Value(box, beaconmgr_default_offset_60hz), 27247u);
  EXPECT_EQ(Value(box, plc_max_burst_128), 3906u);
  EXPECT_EQ(Value(box, board_options2), 0x0048u);
  EXPECT_EQ(Value(box, afci_zc_pos_correction), 0xFFF4u);
}

// Save stops with false at the first field it refuses, and what it wrote before that stays. ldo1v
// 0 with dcdc 1 turns board_options 0x08 into 0x10, and the AFCI start and 60 Hz offset are
// written as well. In the 50 Hz cases zero-cross 7 is still written, while 50 Hz stays 1000.
TEST_F(HardwareSettingsRulesAfci, ARefusalKeepsWhatWasWrittenBeforeIt) {
  struct Case {
    const char* name;
    const char* off50;
    const char* zeroCross;
    bool afciWritten;  // the block's first rows
  };
  const Case cases[] = {{"zero-cross no number", "1000", "12x", true},
                        {"50 Hz no number", "abc", "7", true},
                        {"50 Hz beyond 16 bits", "70000", "7", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(box.SetParamValue(board_options, uint8_t{0x08}));
    ASSERT_TRUE(box.SetParamValue(afci_start_forbidden, uint32_t{5}));
    ASSERT_TRUE(box.SetParamValue(afci_zc_pos_correction, int16_t{-12}));
    HW::Controls ctl = Loaded();
    ctl.ldo1v = 0;  // step 1 writes 236
    ctl.dcdc = 1;
    ctl.afci = true;
    ctl.offset50Hz = c.off50;
    ctl.zeroCross = c.zeroCross;
    EXPECT_FALSE(HW::Save(box, ctl, true));
    EXPECT_EQ(Value(box, board_options), 0x10u);
    EXPECT_EQ(Value(box, beaconmgr_default_offset_50hz), 1000u);
    EXPECT_EQ(Value(box, afci_start_forbidden), 112000u);
    EXPECT_EQ(Value(box, beaconmgr_default_offset_60hz), 33065u);
    const bool zcRead = std::string(c.zeroCross) == "7";
    EXPECT_EQ(Value(box, afci_zc_pos_correction), zcRead ? 7u : 0xFFF4u);
  }
}

// The board controls need K7, the offsets need both 333 and 334, and the AFCI controls need the
// group. The last case drops the 60 Hz offset from a 13448 image, which disables the offsets while
// AFCI stays enabled.
TEST(HardwareSettingsRulesImages, FamiliesAndRevisionsEnableWhatTheyHold) {
  struct Case {
    const char* name;
    t_flash_type kind;
    uint32_t revision;
    std::vector<t_param> params;  // empty: the window's helper
    bool board, offsets, afci;
  };
  const Case cases[] = {
      {"K3", FLASH_TYPE_K3_PARAMCONFIG, kK3Rev, {}, false, false, false},
      {"K4 block A", FLASH_TYPE_K4_PARAMCONFIG_A, kK4Rev, {}, false, false, false},
      {"K7 12538", FLASH_TYPE_K7_PARAMCONFIG, kK7Rev, {}, true, true, false},
      {"K7 13448", FLASH_TYPE_K7_PARAMCONFIG, kK7RevAfci, {}, true, true, true},
      {"K7 9045", FLASH_TYPE_K7_PARAMCONFIG, kK7RevOld, {}, true, false, false},
      {"K7 with 333 but not 334", FLASH_TYPE_K7_PARAMCONFIG, kK7RevAfci,
       {board_options, board_options2, beaconmgr_default_offset_50hz, afci_start_forbidden, afci_end_forbidden,
        plc_max_burst_128, afci_zc_pos_correction},
       true, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CustomParamContainer box;
    HardwareSettingsHelper windowHelper;
    ListHelper listHelper(c.params);
    IMyCustomHelper& helper = c.params.empty() ? static_cast<IMyCustomHelper&>(windowHelper) : listHelper;
    ASSERT_TRUE(LoadInto(box, helper, c.kind, c.revision));
    // Not asserted, because only images with the AFCI group hold these.
    box.SetParamValue(afci_start_forbidden, uint32_t{0});  // the mode off, where the image holds it
    box.SetParamValue(afci_end_forbidden, uint32_t{0});
    HW::Controls typed;
    // Text as if typed before Show. A family without the offsets keeps it, as the check below
    // shows.
    typed.offset50Hz = typed.offset60Hz = "4321";
    typed.zeroCross = "5";
    const HW::View view = HW::Show(box, typed);
    EXPECT_EQ(view.enabled.ldo1v, c.board);
    EXPECT_EQ(view.enabled.extPhyLedPresent, c.board);
    EXPECT_EQ(view.enabled.offset50Hz, c.offsets);
    EXPECT_EQ(view.enabled.offset60Hz, c.offsets);
    EXPECT_EQ(view.enabled.help, c.offsets);
    EXPECT_EQ(view.enabled.beaconOffsetDisabled, c.offsets);
    EXPECT_EQ(view.offsetsLoaded, c.offsets);
    EXPECT_EQ(view.enabled.afci, c.afci);
    EXPECT_EQ(view.afciLoaded, c.afci);
    if (!c.offsets) { EXPECT_EQ(view.controls.offset50Hz, "4321"); }  // left as it was
    // OK with the controls as shown (choices of an image without 236 have no selection): nothing
    // changes, and with the AFCI box touched only an image holding the block gets it.
    const int before = box.GetNumParamsModified();
    // Where the offsets are absent Save may return false. Either way nothing may change.
    EXPECT_TRUE(HW::Save(box, view.controls, false) || !c.offsets);
    EXPECT_EQ(box.GetNumParamsModified(), before);
    HW::Controls on = view.controls;
    on.afci = true;
    on.zeroCross = "5";
    HW::Save(box, on, true);
    uint32_t start = 0;
    // GetParamValue fails on images without the block, so the comparison is false exactly for the
    // cases without AFCI.
    EXPECT_EQ(box.GetParamValue(afci_start_forbidden, start) && start == 112000u, c.afci);
  }
}

TEST(HardwareSettingsRulesImages, WithoutTheOffsetsAnUntouchedOkKeepsTheDisplacementBit) {
  // K7 revisions without 333 and 334 never show "Disable beacon displacement": bit 14 of 265 (and its
  // other bits) stays as stored, whichever way it is set.
  for (const uint32_t revision : {10563u, kK7RevOld}) {
    // One stored value with bit 14 set, one with it clear, and one with every bit set.
    for (const uint16_t stored : {uint16_t{0x520B}, uint16_t{0x120B}, uint16_t{0xFFFF}}) {
      SCOPED_TRACE(testing::Message() << revision << " 0x" << std::hex << stored);
      CustomParamContainer box;
      HardwareSettingsHelper helper;
      ASSERT_TRUE(LoadInto(box, helper, FLASH_TYPE_K7_PARAMCONFIG, revision));
      ASSERT_FALSE(box.IsParamSupportedInTheFlash(beaconmgr_default_offset_60hz));
      box.SetParamValue(board_options2, stored);
      const HW::View view = HW::Show(box, HW::Controls{});
      EXPECT_FALSE(view.enabled.beaconOffsetDisabled);
      EXPECT_TRUE(HW::Save(box, view.controls, false));
      EXPECT_EQ(Value(box, board_options2), stored);
    }
  }
}

// --- IGMP

class IGMPRulesK3 : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(LoadInto(box, helper, FLASH_TYPE_K3_PARAMCONFIG, kK3Rev)); }
  // The setters are not asserted. The count is taken afterwards so checks see only Save's writes.
  void Store(uint8_t snooping, uint8_t dump, uint8_t gmi, uint8_t robustness) {
    box.SetParamValue(bridgefw_igmp_snooping, snooping);
    box.SetParamValue(igmpsnoop_dump_unknown, dump);
    box.SetParamValue(igmp_override_gmi, gmi);
    box.SetParamValue(igmpsnoop_robustness_variable, robustness);
    before = box.GetNumParamsModified();
  }
  IGMPRules::Controls Shown() { return IGMPRules::Show(box, IGMPRules::Controls{}); }
  CustomParamContainer box;
  IGMPHelper helper;
  int before = 0;
};

TEST_F(IGMPRulesK3, SuppressionBitsAreShownInvertedAndSavedUnchanged) {
  struct Case {
    uint8_t bits;
    int snooping, leave, join, iot;
  };
  // Bit 0 is snooping, and bit 1 is shown as is for leave. Bits 2 and 3 are shown inverted for
  // join and IoT join: 0x05 has bit 2 set and bit 3 clear, so join shows 0 and IoT join 1. Saving
  // the shown controls writes the same byte back.
  const Case cases[] = {{0x0F, 1, 1, 0, 0}, {0x01, 1, 0, 1, 1}, {0x05, 1, 0, 0, 1}, {0x09, 1, 0, 1, 0}, {0xF3, 1, 1, 1, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.bits));
    Store(c.bits, 1, 1, 2);
    const IGMPRules::Controls shown = Shown();
    EXPECT_EQ(shown.snooping.selection, c.snooping);
    EXPECT_EQ(shown.leave.selection, c.leave);
    EXPECT_EQ(shown.join.selection, c.join);
    EXPECT_EQ(shown.iotJoin.selection, c.iot);
    EXPECT_TRUE(shown.leave.enabled && shown.join.enabled && shown.iotJoin.enabled && shown.overrideGmi.enabled);
    IGMPRules::Save(box, shown);
    EXPECT_EQ(Value(box, bridgefw_igmp_snooping), c.bits);
    EXPECT_EQ(box.GetNumParamsModified(), before);
  }
}

TEST_F(IGMPRulesK3, SnoopingOffLeavesTheSuppressionBitsUntilSnoopingIsSwitchedOn) {
  Store(0x06, 0, 0, 2);  // snooping off, leave and join suppression set
  IGMPRules::Controls c = Shown();
  EXPECT_EQ(c.snooping.selection, 0);
  EXPECT_FALSE(c.leave.enabled || c.join.enabled || c.iotJoin.enabled);
  EXPECT_EQ(c.leave.selection, 0);
  EXPECT_EQ(c.join.selection, 0);
  IGMPRules::Save(box, c);
  EXPECT_EQ(Value(box, bridgefw_igmp_snooping), 0x06u);
  // "Enable" selected: the three boxes are editable at "Disable".
  c.snooping.selection = 1;
  c.leave.enabled = c.join.enabled = c.iotJoin.enabled = true;
  IGMPRules::Save(box, c);
  EXPECT_EQ(Value(box, bridgefw_igmp_snooping), 0x0Du);  // bit 1 = 0, bits 2 and 3 = 1
}

TEST_F(IGMPRulesK3, RobustnessIsTheLeadingNumberOrRefusedBeyond8Bits) {
  struct Case {
    const char* text;
    uint32_t stored;
    bool refused;
  };
  // 300, -1, " 256" and 4294967340 are refused, the last although the leading-number reader wraps
  // it to 44. Refused or unreadable text leaves the stored 9, and "-0" stores 0.
  const Case cases[] = {{"300", 9, true},          {"5", 5, false},   {"12abc", 12, false}, {"-1", 9, true},
                        {"", 9, false},            {"abc", 9, false}, {" 256", 9, true},    {"255", 255, false},
                        {"4294967340", 9, true},   {"-0", 0, false},  {"+7", 7, false}};
  for (const Case& c : cases) {
    Store(0x01, 0, 0, 9);
    IGMPRules::Controls shown = Shown();
    EXPECT_EQ(shown.robustness, "9");
    shown.robustness = c.text;
    EXPECT_EQ(IGMPRules::Refusal(shown).empty(), !c.refused) << c.text;
    IGMPRules::Save(box, shown);
    EXPECT_EQ(Value(box, igmpsnoop_robustness_variable), c.stored) << c.text;
  }
  // A disabled field (the image does not hold 109) is never the reason for a refusal.
  IGMPRules::Controls off;
  off.robustness = "300";
  off.robustnessEnabled = false;
  EXPECT_EQ(IGMPRules::Refusal(off), "");
}

// Save writes the policy and GMI radios only once touched. Stored 7 and 5 have no item, so Show
// keeps the current selection and an untouched save keeps both values.
TEST_F(IGMPRulesK3, PolicyAndGmiItemsAndStoredValuesWithoutAnItem) {
  Store(0x01, 0, 0, 2);
  IGMPRules::Controls c = Shown();
  c.dumpUnknown.selection = 3;  // "Intelligent choice B"
  c.dumpUnknown.touched = true;
  c.overrideGmi.selection = 1;
  c.overrideGmi.touched = true;
  IGMPRules::Save(box, c);
  EXPECT_EQ(Value(box, igmpsnoop_dump_unknown), 3u);
  EXPECT_EQ(Value(box, igmp_override_gmi), 1u);
  // Stored values that no item stands for stay until the user selects an item.
  Store(0x01, 7, 5, 2);
  IGMPRules::Controls current;
  current.dumpUnknown.selection = 2;
  current.overrideGmi.selection = 1;
  c = IGMPRules::Show(box, current);
  EXPECT_EQ(c.dumpUnknown.selection, 2);  // as it was
  EXPECT_EQ(c.overrideGmi.selection, 1);
  IGMPRules::Save(box, c);
  EXPECT_EQ(Value(box, igmpsnoop_dump_unknown), 7u);
  EXPECT_EQ(Value(box, igmp_override_gmi), 5u);
  EXPECT_EQ(box.GetNumParamsModified(), before);
  c.dumpUnknown.touched = c.overrideGmi.touched = true;
  IGMPRules::Save(box, c);
  EXPECT_EQ(Value(box, igmpsnoop_dump_unknown), 2u);
  EXPECT_EQ(Value(box, igmp_override_gmi), 1u);
}

TEST(IGMPRulesImages, K7HasNoGmiOverrideAndK4WritesNoneOfItsParameters) {
  struct Case {
    const char* name;
    t_flash_type kind;
    uint32_t revision;
    bool snooping, dump, gmi;
  };
  const Case cases[] = {{"K3", FLASH_TYPE_K3_PARAMCONFIG, kK3Rev, true, true, true},
                        {"K7", FLASH_TYPE_K7_PARAMCONFIG, kK7Rev, true, true, false},
                        {"K4 block A", FLASH_TYPE_K4_PARAMCONFIG_A, kK4Rev, false, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CustomParamContainer box;
    IGMPHelper helper;
    ASSERT_TRUE(LoadInto(box, helper, c.kind, c.revision));
    IGMPRules::Controls current;
    current.robustness = "typed";
    IGMPRules::Controls shown = IGMPRules::Show(box, current);
    EXPECT_EQ(shown.snooping.enabled, c.snooping);
    EXPECT_EQ(shown.dumpUnknown.enabled, c.dump);
    EXPECT_EQ(shown.robustnessEnabled, c.dump);
    EXPECT_EQ(shown.overrideGmi.enabled, c.gmi);
    if (!c.dump) { EXPECT_EQ(shown.robustness, "typed"); }  // no unset value shown
    // Everything selected otherwise: only what the image holds is written.
    for (IGMPRules::Radio* r : {&shown.snooping, &shown.leave, &shown.join, &shown.iotJoin, &shown.dumpUnknown,
                                &shown.overrideGmi}) {
      // Each radio is flipped and marked touched, so every one would be written where the image
      // holds its parameter.
      r->selection = 1 - r->selection;
      r->touched = true;
    }
    shown.overrideGmi.enabled = true;  // even a box the window would not enable
    shown.robustness = "77";
    IGMPRules::Save(box, shown);
    uint8_t v = 0;
    EXPECT_EQ(box.GetParamValue(igmp_override_gmi, v), c.gmi);
    // K3 counts four changes, with the snooping byte counted once for its four radios; K7 counts
    // three without the GMI override, and K4 none.
    EXPECT_EQ(box.GetNumParamsModified(), c.snooping ? (c.gmi ? 4 : 3) : 0);
  }
}

// --- neighbour network isolation

TEST(NetIsolationRulesImages, OnlyTheImagesFamilyPagesAreInUse) {
  struct Case {
    const char* name;
    t_flash_type kind;
    uint32_t revision;
    bool k3, k7, decision;
  };
  const Case cases[] = {{"K3", FLASH_TYPE_K3_PARAMCONFIG, kK3Rev, true, false, false},
                        {"K7 12538", FLASH_TYPE_K7_PARAMCONFIG, kK7Rev, false, true, true},
                        {"K7 9045", FLASH_TYPE_K7_PARAMCONFIG, kK7RevOld, false, false, false},
                        {"K4 block A", FLASH_TYPE_K4_PARAMCONFIG_A, kK4Rev, false, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CustomParamContainer box;
    NetIsolationHelper helper;
    ASSERT_TRUE(LoadInto(box, helper, c.kind, c.revision));
    NetIsolationRules::Controls current;
    // Every field starts enabled, so each disabled field below was disabled by Show.
    current.level.enabled = current.sinrThreshold.enabled = current.decisionEnabled = true;
    const NetIsolationRules::Controls shown = NetIsolationRules::Show(box, current);
    EXPECT_EQ(shown.level.enabled, c.k3);
    EXPECT_EQ(shown.levelManufacturer.enabled, c.k3);
    EXPECT_EQ(shown.sinrThreshold.enabled, c.k7);
    EXPECT_EQ(shown.decisionEnabled, c.decision);
    NetIsolationRules::Controls typed;
    typed.level.text = typed.levelManufacturer.text = typed.sinrThreshold.text = "33";
    typed.decision = 1;
    NetIsolationRules::Save(box, typed);
    // K3 changes both levels, K7 12538 the threshold and decision, and 9045 and K4 nothing.
    EXPECT_EQ(box.GetNumParamsModified(), (c.k3 ? 2 : 0) + (c.k7 ? 1 : 0) + (c.decision ? 1 : 0));
    for (t_param p : {isolation_level, isolation_level_manufacturer}) {
      uint8_t v = 0;
      if (box.GetParamValue(p, v)) { EXPECT_EQ(v, c.k3 ? 33 : 0) << p; }
    }
  }
}

TEST(NetIsolationRulesValues, LeadingNumbersRefusedBeyond8BitsAndTheDecisionBit) {
  CustomParamContainer k3, k7;
  NetIsolationHelper h3, h7;
  ASSERT_TRUE(LoadInto(k3, h3, FLASH_TYPE_K3_PARAMCONFIG, kK3Rev));
  ASSERT_TRUE(LoadInto(k7, h7, FLASH_TYPE_K7_PARAMCONFIG, kK7Rev));
  struct Case {
    const char* text;
    uint32_t stored;  // from a stored 9
  };
  // A number the 8-bit parameters cannot hold is refused (and left as stored), never cut to 8 bits.
  const Case cases[] = {{"300", 9}, {"12", 12}, {"7xyz", 7}, {"", 9}, {"abc", 9}, {"-2", 9}, {"255", 255}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    for (t_param p : {isolation_level, isolation_level_manufacturer}) k3.SetParamValue(p, uint8_t{9});
    k7.SetParamValue(nni_sinr_thr, uint8_t{9});
    NetIsolationRules::Controls typed;
    typed.level.text = c.text;
    typed.levelManufacturer.text = c.text;
    typed.sinrThreshold.text = c.text;
    // Only these two texts read as numbers above 255; "-2" wraps to a large value.
    const bool beyond = std::string(c.text) == "300" || std::string(c.text) == "-2";
    // The refusal names only the first field refused, so on K3 the manufacturer field is not
    // mentioned.
    EXPECT_EQ(NetIsolationRules::Refusal(k3, typed),
              beyond ? "Network Isolation Level must be a number from 0 to 255" : "");
    EXPECT_EQ(NetIsolationRules::Refusal(k7, typed),
              beyond ? "Signal vs Interfering Neighbor Network Ratio Threshold must be a number from 0 to 255" : "");
    NetIsolationRules::Save(k3, typed);
    NetIsolationRules::Save(k7, typed);
    EXPECT_EQ(Value(k3, isolation_level), c.stored);
    EXPECT_EQ(Value(k3, isolation_level_manufacturer), c.stored);
    EXPECT_EQ(Value(k7, nni_sinr_thr), c.stored);
  }
  // nni_ctrl 3 shows "Local"; saving "Local" keeps 3, "Global" clears bit 0 only.
  ASSERT_TRUE(k7.SetParamValue(nni_ctrl, uint8_t{3}));
  const int before = k7.GetNumParamsModified();
  NetIsolationRules::Controls shown = NetIsolationRules::Show(k7, NetIsolationRules::Controls{});
  // Bit 0 of 3 is set, so the decision shows item 1, "Local".
  EXPECT_EQ(shown.decision, 1);
  NetIsolationRules::Save(k7, shown);
  EXPECT_EQ(Value(k7, nni_ctrl), 3u);
  EXPECT_EQ(k7.GetNumParamsModified(), before);
  shown.decision = 0;
  NetIsolationRules::Save(k7, shown);
  EXPECT_EQ(Value(k7, nni_ctrl), 2u);
}

}  // namespace
