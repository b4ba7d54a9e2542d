// The LED and button window's register set against fake pages and containers loaded from fixture
// images of both families: what is read (presence, values, the derived values, the 144 and 214/360
// rules), the order in which the pages are driven, the bits no page sets kept on save, write-back by
// element size, the LED4-mounted bit, a refusing page, and the integrity check.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ButtonRegisterSet.h"
#include "IMyCustomHelper.h"
#include "ParamDescriptorLib.h"
#include "ledbutton_pages_fake.h"
#include "src/view/custom/custom_container_support.h"

namespace {

using ledbuttontest::FakePages;
using Regs = ButtonsHelper::tS_Regs;
using Entry = ButtonsHelper::tS_Param;

// Every register: its parameter, its entry, the getter that rebuilds it, and whether that getter
// works on 16 bits.
struct RegisterRow {
  t_param param;
  Entry Regs::*entry;
  const char* getter;
  // True for getters on uint16_t, which lose any bits above the low 16.
  bool narrow;
};
// led_qty_output_sel_2, which the K3 image holds, and led_qty_output_sel2 fill the same entry
// through the same getter. A loop over the rows therefore visits that entry twice.
const std::vector<RegisterRow> kRows = {
    {led_control, &Regs::led_control, "getLedControl", false},
    {led_options, &Regs::led_options, "getLedOptions", false},
    {led_timing, &Regs::led_timing, "getLedTiming", false},
    {led_output_sel, &Regs::led_output_sel, "getLedOutputSel", false},
    {led_qty_threshold, &Regs::led_qty_threshold, "getLedQtyThreshold", false},
    {led_qty_output_sel, &Regs::led_qty_output_sel, "getLedQtyOutputSel", false},
    {led_ctrl_power_aon, &Regs::led_ctrl_power_aon, "getLedCtrlPowerAon", false},
    {led_ctrl_stdby_aon, &Regs::led_ctrl_stdby_aon, "getLedCtrlStdbyAon", false},
    {led_ctrl_poweronpairing_aon, &Regs::led_ctrl_poweronpairing_aon, "getLedCtrlPowerOnPairingAon", false},
    {led_qty_threshold3, &Regs::led_qty_threshold3, "getLedQtyThreshold3", false},
    {led_timing_4, &Regs::led_timing_4, "getLedTiming4", false},
    {led_timing_2, &Regs::led_timing_2, "getLedTiming2", false},
    {led_new_qty_threshold1, &Regs::led_new_qty_threshold1, "getLedNewQtyThreshold1", false},
    {led_new_qty_threshold2, &Regs::led_new_qty_threshold2, "getLedNewQtyThreshold2", false},
    {led_qty_output_sel_2, &Regs::led_qty_output_sel2, "getLedQtyOutputSel2", false},
    {led_qty_output_sel2, &Regs::led_qty_output_sel2, "getLedQtyOutputSel2", false},
    {led_qty_threshold2, &Regs::led_qty_threshold2, "getLedQtyThreshold2", false},
    {led_timing_3, &Regs::led_timing_3, "getLedTiming3", false},
    {button_control, &Regs::button_control, "getButtonControl", true},
    {button_options, &Regs::button_options, "getButtonOptions", true},
    {button_input_sel, &Regs::button_input_sel, "getButtonInputSel", true},
    {button_sc_trig_time_set, &Regs::button_sc_trig_time_set, "getButtonSCTrigTimeSet", true},
    {button_gen_encryp_key_fr_trig_time_set, &Regs::button_gen_encryp_key_fr_trig_time_set,
     "getButtonGenEncrypKeyFRTrigTimeSet", true},
    {button_stdby_trig_time_set, &Regs::button_stdby_trig_time_set, "getButtonStdbyTrigTimeSet", true},
    {avlnmgr_uke_control, &Regs::avlnmgr_uke_control, "getAvlnMgrUkeControl", true},
    {led_fr_ind_configured, &Regs::led_fr_ind_configured, "getLedFRIndConfigured", false},
    {led_nmk_ind_configured, &Regs::led_nmk_ind_configured, "getLedNMKIndConfigured", false},
    {led_dimming, &Regs::led_dimming, "getLedDimming", true},
    {led_period_noconnect_ind, &Regs::led_period_noconnect_ind, "getPeriodNoConnectInd", true},
    {led_ctrl_poweronfr_aon, &Regs::led_ctrl_poweronfr_aon, "getLedctrPowerOnFrAON", false},
};

// The two gpio maps are set by a page's last collecting step, not by a getter.
const std::vector<std::pair<t_param, Entry Regs::*>> kMaps = {{led_gpio_map, &Regs::led_gpio_map},
                                                              {button_gpio_map, &Regs::button_gpio_map}};

// A one-byte element keeps the low 8 bits and a two-byte one the low 16. Any other size keeps all
// 32 bits, including the 0 that SizeOf gives for a parameter missing from the descriptor table.
uint32_t SizeMask(int size) { return size == 1 ? 0xFFu : size == 2 ? 0xFFFFu : 0xFFFFFFFFu; }

// A container loaded from a fixture image with the LED and button helper's parameters (and, unless
// told otherwise, tonemapboss_tx_mode, which another window's helper adds in the program).
struct Image {
  // loaded is declared before helper, so the container already exists when the body hands it to
  // the helper.
  explicit Image(t_flash_type kind, bool withTxMode = true) : loaded(kind) {
    helper.SetCustomParamContainer(&loaded.container);
    helper.AddParamsToContainer();
    if (withTxMode) loaded.container.AddParam(tonemapboss_tx_mode);
  }
  CustomParamContainer& c() { return loaded.container; }
  bool Holds(t_param p) { return c().IsParamSupportedInTheFlash(p); }
  // Looks the size up in the descriptor table for the container's own flash channel and revision,
  // and gives 0 if the parameter is not listed.
  int SizeOf(t_param p) {
    t_ParamDescriptorAttributes d;
    if (!ParamDescriptorLibGetParamAttribs(c().GetFlashChannel(), p, c().GetFlashSVNRev(), d)) return 0;
    return static_cast<int>(d.elementSize);
  }
  // Gives 0 when the container cannot read the parameter, since v starts at 0.
  uint32_t Value(t_param p) {
    uint32_t v = 0;
    c().GetParamValue(p, v);
    return v;
  }
  // A distinct value per parameter, cut to its element size.
  void Preset() {
    // After the mask, a one-byte parameter keeps only the low byte of its id, and the 0x5A5A
    // prefix survives only in four-byte or unknown-size ones. The maps use a different prefix,
    // 0x00A5.
    for (const RegisterRow& r : kRows)
      if (Holds(r.param)) c().SetParamValue(r.param, (0x5A5A0000u | r.param) & SizeMask(SizeOf(r.param)));
    for (const auto& m : kMaps)
      if (Holds(m.first)) c().SetParamValue(m.first, (0x00A50000u | m.first) & SizeMask(SizeOf(m.first)));
  }
  customtest::LoadedContainer loaded;
  ButtonsHelper helper;
};

// Every row the image holds must read as present with its stored value; every row it does not hold
// reads as absent with value 0.
TEST(LedButtonRegisterSet, K3ImageReadsEveryHeldRegisterAndNoK7One) {
  Image img(FLASH_TYPE_K3_PARAMCONFIG);
  ASSERT_TRUE(img.loaded.loaded);
  img.Preset();
  const Regs regs = ButtonRegisterSet::Read(&img.c());
  for (const RegisterRow& r : kRows) {
    // led_qty_output_sel2 shares its entry with led_qty_output_sel_2, which K3 holds, so that
    // entry is present although the row's own parameter is not. avlnmgr_uke_control is checked
    // after the loop.
    if (r.param == led_qty_output_sel2 || r.param == avlnmgr_uke_control) continue;
    SCOPED_TRACE(r.getter);
    EXPECT_EQ((regs.*r.entry).present, img.Holds(r.param));
    EXPECT_EQ((regs.*r.entry).value, img.Holds(r.param) ? img.Value(r.param) : 0u);
  }
  // What no K3 revision holds.
  for (Entry Regs::*e : {&Regs::led_ctrl_power_aon, &Regs::led_ctrl_stdby_aon, &Regs::led_ctrl_poweronpairing_aon,
                         &Regs::led_qty_threshold3, &Regs::led_timing_4, &Regs::led_gpio_map, &Regs::led_qty_threshold2,
                         &Regs::board_options2, &Regs::button_gpio_map, &Regs::led_fr_ind_configured,
                         &Regs::led_nmk_ind_configured, &Regs::led_dimming, &Regs::led_period_noconnect_ind,
                         &Regs::led_ctrl_poweronfr_aon}) {
    EXPECT_FALSE((regs.*e).present);
    EXPECT_EQ((regs.*e).value, 0u);
  }
  // The K3 image reads no HPAV version, even with tonemapboss_tx_mode added to the container, and
  // LED4 reads as not mounted.
  EXPECT_EQ(regs.hpav_ver, ButtonsHelper::HPAV_VER_NOT_IN_IMAGE);
  EXPECT_FALSE(regs.led4_mounted);
  ASSERT_TRUE(img.Holds(led_qty_output_sel_2));
  EXPECT_TRUE(regs.led_qty_output_sel2.present);
  // On K3 the shared entry carries led_qty_output_sel_2's value.
  EXPECT_EQ(regs.led_qty_output_sel2.value, img.Value(led_qty_output_sel_2));
  ASSERT_TRUE(img.Holds(avlnmgr_uke_control));
  EXPECT_EQ(regs.avlnmgr_uke_control.value, img.Value(avlnmgr_uke_control));
}

TEST(LedButtonRegisterSet, K7ImageDerivesHpavVersionLed4AndTheReplacementRegister) {
  Image img(FLASH_TYPE_K7_PARAMCONFIG);
  ASSERT_TRUE(img.loaded.loaded);
  ASSERT_TRUE(img.Holds(tonemapboss_tx_mode));
  ASSERT_TRUE(img.Holds(board_options2));
  img.Preset();
  // Whether this K7 revision holds the replacement decides whether the shared entry is present;
  // this image does not hold the other name.
  const bool hasReplacement = img.Holds(led_qty_output_sel2);
  EXPECT_FALSE(img.Holds(led_qty_output_sel_2));
  Regs regs = ButtonRegisterSet::Read(&img.c());
  EXPECT_EQ(regs.led_qty_output_sel2.present, hasReplacement);
  if (hasReplacement) { EXPECT_EQ(regs.led_qty_output_sel2.value, img.Value(led_qty_output_sel2)); }

  struct Case {
    uint8_t txMode;
    uint16_t board;
    ButtonsHelper::tE_hpav_ver ver;
    bool led4;
  };
  // The version follows tonemapboss_tx_mode: 0 gives VER_1, while 1 and 0x80 give VER_2. LED4
  // follows bit 2 (0x0004) of board_options2: 0x0004 and 0x0006 set it, but 0xFFFB, every bit
  // except that one, does not.
  for (const Case& k : {Case{0, 0x0000, ButtonsHelper::HPAV_VER_1, false}, Case{1, 0x0004, ButtonsHelper::HPAV_VER_2, true},
                        Case{0x80, 0xFFFB, ButtonsHelper::HPAV_VER_2, false}, Case{0, 0x0006, ButtonsHelper::HPAV_VER_1, true}}) {
    img.c().SetParamValue(tonemapboss_tx_mode, k.txMode);
    img.c().SetParamValue(board_options2, k.board);
    // Read is called again for each case, so each case sees the values just set.
    regs = ButtonRegisterSet::Read(&img.c());
    EXPECT_EQ(regs.hpav_ver, k.ver) << int(k.txMode);
    EXPECT_EQ(regs.led4_mounted, k.led4) << k.board;
  }
  // Without tonemapboss_tx_mode in the container the version is unknown.
  Image bare(FLASH_TYPE_K7_PARAMCONFIG, false);
  EXPECT_EQ(ButtonRegisterSet::Read(&bare.c()).hpav_ver, ButtonsHelper::HPAV_VER_NOT_IN_IMAGE);
}

TEST(LedButtonRegisterSet, UkeControlNotInTheImageReadsTwelveAndIsNeverWritten) {
  // A container that holds every register but avlnmgr_uke_control.
  customtest::LoadedContainer loaded(FLASH_TYPE_K7_PARAMCONFIG);
  std::vector<t_param> params;
  ButtonsHelper().GetParams(params);
  for (t_param p : params)
    if (p != avlnmgr_uke_control) loaded.container.AddParam(p);
  const Regs regs = ButtonRegisterSet::Read(&loaded.container);
  EXPECT_FALSE(regs.avlnmgr_uke_control.present);
  // An absent uke control reads as 12, whereas the other absent registers in the K3 test read 0.
  EXPECT_EQ(regs.avlnmgr_uke_control.value, 12u);

  FakePages pages;
  // Page 5 offers bits for it, yet the save must not create the parameter.
  pages[5].bits["getAvlnMgrUkeControl"] = 0x8003;
  ASSERT_TRUE(ButtonRegisterSet::Save(&loaded.container, pages.tabs));
  EXPECT_EQ(loaded.container.GetCustomParam(avlnmgr_uke_control), nullptr);
  // The image's own value stays as it was.
  EXPECT_FALSE(loaded.container.IsParamSupportedInTheFlash(avlnmgr_uke_control));
}

// Fill runs one step on every page before moving to the next step, rather than all steps for one
// page at a time. SpecialConsiderationSettings receives led_options, which is logged as 4660 for
// 0x1234.
TEST(LedButtonRegisterSet, FillDrivesEveryPageStepByStepInKeyOrder) {
  Image img(FLASH_TYPE_K7_PARAMCONFIG);
  img.c().SetParamValue(led_options, 0x1234u);
  FakePages pages;
  ButtonRegisterSet::Fill(pages.tabs, ButtonRegisterSet::Read(&img.c()));
  // Steps, each over the eleven pages in key order.
  const std::vector<std::string> steps = {"UpdateUIBtns",    "SpecialConsiderationSettings=4660",
                                          "UpdateTriggerText", "RunFMODE",
                                          "UpdateUILeds",    "UpdateUIUKECtrl",
                                          "UpdateAllUI"};
  std::vector<std::string> expected;
  for (const std::string& s : steps)
    for (int k = 0; k < 11; ++k) expected.push_back("p" + std::to_string(k) + "." + s);
  EXPECT_EQ(pages.log, expected);
  // In the fake, filled is set only by UpdateUIBtns, so this shows that page 3 was handed the
  // registers as read.
  EXPECT_EQ(pages[3].filled.led_options.value, 0x1234u);
}

// Collection runs in groups. First the six button getters run on each page, page by page, then the
// LED getters the same way, then avlnmgr_uke_control. Each page's GetUIControlValuesAllUI comes
// last.
TEST(LedButtonRegisterSet, CollectPassesEachRegisterThroughEveryPageInTheGivenOrder) {
  FakePages pages;
  Regs regs;
  regs.led_control = {true, 0xFFFFFFFF};
  ASSERT_TRUE(ButtonRegisterSet::GetUIControlValues(pages.tabs, regs));
  const std::vector<std::string> buttons = {"getButtonControl",          "getButtonOptions",
                                            "getButtonInputSel",         "getButtonStdbyTrigTimeSet",
                                            "getButtonSCTrigTimeSet",    "getButtonGenEncrypKeyFRTrigTimeSet"};
  const std::vector<std::string> leds = {
      "getLedControl",          "getLedOptions",          "getLedTiming",          "getLedQtyThreshold",
      "getLedTiming2",          "getLedTiming3",          "getLedQtyThreshold2",   "getLedQtyOutputSel2",
      "getLedQtyOutputSel",     "getLedNewQtyThreshold1", "getLedNewQtyThreshold2", "getLedCtrlPowerAon",
      "getLedCtrlStdbyAon",     "getLedCtrlPowerOnPairingAon", "getLedQtyThreshold3", "getLedTiming4",
      "getLedOutputSel",        "getLedFRIndConfigured",  "getLedNMKIndConfigured", "getLedDimming",
      "getPeriodNoConnectInd",  "getLedctrPowerOnFrAON"};
  std::vector<std::string> expected;
  for (const auto* group : {&buttons, &leds})
    for (int k = 0; k < 11; ++k)
      for (const std::string& g : *group) expected.push_back("p" + std::to_string(k) + "." + g);
  for (int k = 0; k < 11; ++k) expected.push_back("p" + std::to_string(k) + ".getAvlnMgrUkeControl");
  for (int k = 0; k < 11; ++k) expected.push_back("p" + std::to_string(k) + ".GetUIControlValuesAllUI");
  EXPECT_EQ(pages.log, expected);
  // Rebuilt from zero: what came in is gone.
  EXPECT_EQ(regs.led_control.value, 0u);
  EXPECT_FALSE(regs.led_control.present);
}

// Page 1 adds 0x00010001 and page 9 adds 0x80000100 to every register. A 32-bit register ends at
// 0x80010101, while a 16-bit getter keeps only the low halves: 0x0001 | 0x0100 = 0x0101.
TEST(LedButtonRegisterSet, EachPagesBitsAccumulateAndNarrowGettersSeeTheLowHalf) {
  FakePages pages;
  for (const RegisterRow& r : kRows) {
    pages[1].bits[r.getter] = 0x00010001;
    pages[9].bits[r.getter] = 0x80000100;
  }
  // The gpio maps have no getter, so page 10's collecting step sets the LED map directly.
  pages[10].onCollect = [](Regs& r) { r.led_gpio_map.value = 0x7654321; };
  Regs regs;
  ASSERT_TRUE(ButtonRegisterSet::GetUIControlValues(pages.tabs, regs));
  for (const RegisterRow& r : kRows) {
    SCOPED_TRACE(r.getter);
    EXPECT_EQ((regs.*r.entry).value, r.narrow ? 0x0101u : 0x80010101u);
  }
  EXPECT_EQ(regs.led_gpio_map.value, 0x7654321u);
}

// Runs on both families; rows the image does not hold are skipped below.
TEST(LedButtonRegisterSet, SaveWritesByElementSizeOnlyWhatTheImageHolds) {
  for (t_flash_type kind : {FLASH_TYPE_K3_PARAMCONFIG, FLASH_TYPE_K7_PARAMCONFIG}) {
    SCOPED_TRACE(kind);
    Image img(kind);
    FakePages pages;
    for (const RegisterRow& r : kRows) pages[2].bits[r.getter] = 0xC3A5F00Fu;
    pages[6].onCollect = [](Regs& r) {
      r.led_gpio_map.value = 0xC3A5F00Fu;
      r.button_gpio_map.value = 0xC3A5F00Fu;
    };
    const Regs stored = ButtonRegisterSet::Read(&img.c());
    ASSERT_TRUE(ButtonRegisterSet::Save(&img.c(), pages.tabs));
    for (const RegisterRow& r : kRows) {
      SCOPED_TRACE(r.getter);
      if (!img.Holds(r.param)) {
        continue;
      }
      // The page sets these bits whatever comes in; every other bit keeps its stored value.
      const uint32_t sent = r.narrow ? 0xF00Fu : 0xC3A5F00Fu;
      // Worked case: a one-byte register gets 0x0F, the low byte of 0xC3A5F00F, OR'd with its
      // stored low byte.
      EXPECT_EQ(img.Value(r.param), (sent | (stored.*r.entry).value) & SizeMask(img.SizeOf(r.param)));
    }
    // The maps are not merged with the stored value: they take the collected value, cut to their
    // element size.
    for (const auto& m : kMaps)
      if (img.Holds(m.first)) { EXPECT_EQ(img.Value(m.first), 0xC3A5F00Fu & SizeMask(img.SizeOf(m.first))); }
  }
}

TEST(LedButtonRegisterSet, SaveKeepsTheBitsNoPageSetsAndAnEchoWritesNothing) {
  Image img(FLASH_TYPE_K7_PARAMCONFIG);
  img.Preset();
  // Pages that give back exactly what they were given write nothing.
  {
    // The echo pages return exactly the read value for every register, both maps and LED4, so no
    // parameter counts as modified.
    const Regs read = ButtonRegisterSet::Read(&img.c());
    FakePages echo;
    for (const RegisterRow& r : kRows) echo[4].bits[r.getter] = (read.*r.entry).value;
    echo[4].onCollect = [&](Regs& r) {
      r.led_gpio_map.value = read.led_gpio_map.value;
      r.button_gpio_map.value = read.button_gpio_map.value;
      r.led4_mounted = read.led4_mounted;
    };
    const int before = img.c().GetNumParamsModified();
    ASSERT_TRUE(ButtonRegisterSet::Save(&img.c(), echo.tabs));
    EXPECT_EQ(img.c().GetNumParamsModified(), before);
  }
  // Pages that set no bits keep every register as stored (the maps and LED4 are a page's own, given
  // back as read).
  {
    // Here page 0 only hands back the maps and LED4. With no bits from any getter, every held
    // register keeps its preset value and the modified count stays the same.
    const Regs read = ButtonRegisterSet::Read(&img.c());
    FakePages neutral;
    neutral[0].onCollect = [&](Regs& r) {
      r.led_gpio_map.value = read.led_gpio_map.value;
      r.button_gpio_map.value = read.button_gpio_map.value;
      r.led4_mounted = read.led4_mounted;
    };
    const int before = img.c().GetNumParamsModified();
    ASSERT_TRUE(ButtonRegisterSet::Save(&img.c(), neutral.tabs));
    for (const RegisterRow& r : kRows)
      if (img.Holds(r.param) && r.param != led_qty_output_sel_2) {
        EXPECT_EQ(img.Value(r.param), (0x5A5A0000u | r.param) & SizeMask(img.SizeOf(r.param))) << r.getter;
      }
    EXPECT_EQ(img.c().GetNumParamsModified(), before);
  }
  // A page that clears bits whatever comes in clears them: they are its own.
  struct Clearing : BtnLedTabBase {
    bool IntegrityCheck() override { return true; }
    // Clears bits 4 to 7 whatever it receives.
    uint32_t getLedControl(const uint32_t& v) override { return v & ~0x000000F0u; }
    // Clears bits 8 to 11, then sets 0x0500 inside them.
    uint16_t getButtonOptions(const uint16_t& v) override { return static_cast<uint16_t>((v & ~0x0F00u) | 0x0500u); }
  } clearing;
  BtnLedTabs tabs;
  // Only the general tab has a page; no other key is filled.
  tabs[LedButtonPages::TAB_GENERAL] = &clearing;
  img.c().SetParamValue(led_control, 0xFFFFFFFFu);
  img.c().SetParamValue(button_options, uint16_t{0xFFFF});
  ASSERT_TRUE(ButtonRegisterSet::Save(&img.c(), tabs));
  // 0xFFFFFFFF with bits 4 to 7 cleared is 0xFFFFFF0F. 0xFFFF with 0x0F00 cleared and 0x0500 set
  // is 0xF5FF. Cleared bits stay cleared, unlike the bits that neutral pages leave alone.
  EXPECT_EQ(img.Value(led_control), 0xFFFFFF0Fu);
  EXPECT_EQ(img.Value(button_options), 0xF5FFu);
}

TEST(LedButtonRegisterSet, RegistersTheControlsGiveAsAfterTheFillKeepTheirStoredValues) {
  // Whatever the pages make of a stored value they cannot show, what they gave right after the fill
  // is no edit: such a register keeps its stored value; one that differs is written as collected.
  Image img(FLASH_TYPE_K7_PARAMCONFIG);
  img.Preset();
  const Regs stored = ButtonRegisterSet::Read(&img.c());
  FakePages pages;
  // Page 3 adds 0x100 to every register whatever comes in. The collected values therefore differ
  // from the stored ones, yet equal those taken right after the fill.
  for (const RegisterRow& r : kRows) pages[3].bits[r.getter] = 0x00000100u;
  pages[3].onCollect = [](Regs& r) {
    r.led_gpio_map.value = 0x21;
    r.button_gpio_map.value = 0x43;
    // Flips whatever LED4 value the page receives.
    r.led4_mounted = !r.led4_mounted;
  };
  Regs atFill;
  ASSERT_TRUE(ButtonRegisterSet::GetUIControlValues(pages.tabs, atFill));
  const int before = img.c().GetNumParamsModified();
  // With atFill given, a register collected equal to its value in atFill is kept as stored.
  ASSERT_TRUE(ButtonRegisterSet::Save(&img.c(), pages.tabs, &atFill));
  EXPECT_EQ(img.c().GetNumParamsModified(), before) << "nothing touched, nothing written";
  EXPECT_EQ(ButtonRegisterSet::Read(&img.c()).led_gpio_map.value, stored.led_gpio_map.value);
  // The user changed what led_control and the LED map give: only those are written.
  pages[3].bits["getLedControl"] = 0x00000300u;
  pages[3].onCollect = [](Regs& r) {
    r.led_gpio_map.value = 0x31;
    r.button_gpio_map.value = 0x43;
    r.led4_mounted = !r.led4_mounted;
  };
  ASSERT_TRUE(ButtonRegisterSet::Save(&img.c(), pages.tabs, &atFill));
  // led_control is written as the stored value OR the new 0x300; with the LED map, that makes two
  // modified parameters.
  EXPECT_EQ(img.Value(led_control), stored.led_control.value | 0x300u);
  EXPECT_EQ(img.Value(led_gpio_map), 0x31u);
  EXPECT_EQ(img.Value(led_options), stored.led_options.value);
  EXPECT_EQ(img.Value(button_gpio_map), stored.button_gpio_map.value);
  EXPECT_EQ(img.c().GetNumParamsModified(), before + 2);
}

TEST(LedButtonRegisterSet, AnEditRewritesTheEditedPagesShareOfARegisterAndNoOtherPages) {
  // Two pages set a four-bit field each in led_control, and show the stored 13 as 15 (no such item).
  struct FieldPage : BtnLedTabBase {
    // shift picks the field: 4 for bits 4 to 7, 12 for bits 12 to 15.
    FieldPage(int shift, uint32_t value) : shift(shift), value(value) {}
    bool IntegrityCheck() override { return true; }
    uint32_t getLedControl(const uint32_t& v) override { return (v & ~(0xFu << shift)) | (value << shift); }
    int shift;
    uint32_t value;
  } low(4, 0xF), high(12, 0xF);
  BtnLedTabs tabs;
  tabs[LedButtonPages::TAB_GENERAL] = &low;
  tabs[LedButtonPages::TAB_SPECIAL_OPTIONS] = &high;
  Image img(FLASH_TYPE_K7_PARAMCONFIG);
  img.Preset();
  // 0x8001D0D1 holds 13 (0xD) in both fields. The pages give 15 for each, so led_control collected
  // from zero at the fill is 0xF0F0.
  img.c().SetParamValue(led_control, 0x8001D0D1u);
  Regs atFill;
  ASSERT_TRUE(ButtonRegisterSet::GetUIControlValues(tabs, atFill));
  ASSERT_TRUE(ButtonRegisterSet::Save(&img.c(), tabs, &atFill));
  // Both pages give what they gave at the fill, so the stored 13s stay.
  EXPECT_EQ(img.Value(led_control), 0x8001D0D1u);
  // Each value is the edited field's whole new value, never merged bit by bit with the stored one.
  const struct {
    uint32_t low, high, saved;
  } cases[] = {
      {0x3, 0xF, 0x8001D031u},  // the other page's field keeps its stored 13
      {0xF, 0x2, 0x800120D1u},  // only the second page's field
      {0x3, 0x2, 0x80012031u},  // both edited
  };
  // Each round first restores 0x8001D0D1. With low set to 3, bits 4 to 7 become 0x3 while bits 12
  // to 15 keep 0xD, which gives 0x8001D031.
  for (const auto& c : cases) {
    img.c().SetParamValue(led_control, 0x8001D0D1u);
    low.value = c.low;
    high.value = c.high;
    ASSERT_TRUE(ButtonRegisterSet::Save(&img.c(), tabs, &atFill));
    EXPECT_EQ(img.Value(led_control), c.saved) << std::hex << c.low << " " << c.high;
  }
}

// board_options2 0x8001 with LED4 set gains bit 2 and becomes 0x8005. A later save whose pages
// leave led4_mounted false clears bit 2 again, giving 0x8001, with bits 0 and 15 kept.
TEST(LedButtonRegisterSet, Led4MountedBitIsRewrittenOnEverySaveAndTheOtherBitsKept) {
  Image img(FLASH_TYPE_K7_PARAMCONFIG);
  ASSERT_TRUE(img.Holds(board_options2));
  img.c().SetParamValue(board_options2, uint16_t{0x8001});
  FakePages pages;
  pages[0].onCollect = [](Regs& r) { r.led4_mounted = true; };
  ASSERT_TRUE(ButtonRegisterSet::Save(&img.c(), pages.tabs));
  EXPECT_EQ(img.Value(board_options2), 0x8005u);
  FakePages unset;
  ASSERT_TRUE(ButtonRegisterSet::Save(&img.c(), unset.tabs));
  EXPECT_EQ(img.Value(board_options2), 0x8001u);
}

// Page 4 refuses to collect. Pages 0 to 4 are asked and pages 5 to 10 are not, and no parameter
// changes.
TEST(LedButtonRegisterSet, RefusingPageStopsTheSaveBeforeAnyWriteAndTheLaterPagesAreNotAsked) {
  Image img(FLASH_TYPE_K3_PARAMCONFIG);
  img.Preset();
  const uint32_t control = img.Value(led_control);
  ASSERT_NE(control, 0u);
  FakePages pages;
  pages[4].collects = false;
  const int before = img.c().GetNumParamsModified();
  EXPECT_FALSE(ButtonRegisterSet::Save(&img.c(), pages.tabs));
  EXPECT_EQ(img.c().GetNumParamsModified(), before);
  EXPECT_EQ(img.Value(led_control), control);
  EXPECT_EQ(pages.Calls(".GetUIControlValuesAllUI"),
            (std::vector<std::string>{"p0.GetUIControlValuesAllUI", "p1.GetUIControlValuesAllUI",
                                      "p2.GetUIControlValuesAllUI", "p3.GetUIControlValuesAllUI",
                                      "p4.GetUIControlValuesAllUI"}));
  // A null container also makes the save return false.
  EXPECT_FALSE(ButtonRegisterSet::Save(nullptr, pages.tabs));
}

// Every page is asked even after page 2 fails, in key order from p0 to p10, and the result is
// false when any page fails.
TEST(LedButtonRegisterSet, IntegrityCheckAsksEveryPageEvenAfterAFailure) {
  FakePages pages;
  EXPECT_TRUE(ButtonRegisterSet::IntegrityCheck(pages.tabs));
  // The log is cleared so that the counts below cover only the second run.
  pages.log.clear();
  pages[2].integrity = false;
  pages[7].integrity = false;
  EXPECT_FALSE(ButtonRegisterSet::IntegrityCheck(pages.tabs));
  EXPECT_EQ(pages.Calls(".IntegrityCheck").size(), 11u);
  EXPECT_EQ(pages.log.front(), "p0.IntegrityCheck");
  EXPECT_EQ(pages.log.back(), "p10.IntegrityCheck");
  // No pages: nothing to refuse.
  EXPECT_TRUE(ButtonRegisterSet::IntegrityCheck(BtnLedTabs{}));
}

// LedOptionsFromControls runs getLedOptions on every page starting from 0, so the result is just
// the pages' bits OR'd together: 0x10 | 0x01 = 0x11.
TEST(LedButtonRegisterSet, LedOptionsFromTheControlsStartFromZero) {
  FakePages pages;
  pages[1].bits["getLedOptions"] = 0x10;
  pages[8].bits["getLedOptions"] = 0x01;
  EXPECT_EQ(ButtonRegisterSet::LedOptionsFromControls(pages.tabs), 0x11u);
}

}  // namespace
