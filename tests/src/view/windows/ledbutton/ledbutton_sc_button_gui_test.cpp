// The "RedezoZazizod Button" page of the "Leds and Buttons" window on a display, its K3 and K7 helpers
// driven through the entry points the window's handlers call, on real controls filled from sealed
// images: the stop and start press times, texts and windows, the double clicks and the stop event with
// the RedezoZazizod Led page's clear-of-error box, the K3 input refusal, the protocol flags per family,
// and what a save writes.
#include <gtest/gtest.h>

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/stattext.h>

#include <string>
#include <vector>

#include "ButtonWnds.h"
#include "SCButtonTab.h"
#include "support/wx_test_support.h"
#include "ledbutton_pages_rig.h"

namespace {

using B = ButtonWnds;
using Tab = LedButtonPages;
using namespace ledbuttontest;

// Bits 0 to 2 of button_options, the only bits Preset writes there through its 0x07 mask.
constexpr uint32_t kStopEnable = 1u << 0, kStartDouble = 1u << 1, kStopDouble = 1u << 2;  // button_options
// Bit 6 of led_options. Preset sets it only when clearErrorDisabled is true and clears it
// otherwise, so every image starts from a known state of that bit.
constexpr uint32_t kClearErrorDisabled = 1u << 6;                                          // led_options

enum Family { K3, K7 };

// Fixture whose windows get the real RedezoZazizod Button and RedezoZazizod Led pages, a
// NeutralPage for every other tab, and a recorder for the message boxes the handlers show.
class SCButton : public ::testing::Test {
 protected:
  void SetUp() override {
    // The factory is static on ButtonWnds, so it must be installed before each window is opened
    // and removed in TearDown, or later tests would still be given neutral pages.
    ButtonWnds::SetPageFactoryForTesting([](ButtonWnds::tE_Tab tab, bool isK7, ButtonWnds& w) -> BtnLedTabBase* {
      if (tab == Tab::TAB_SC_BUTTON || tab == Tab::TAB_SC_LED) return ButtonWnds::DefaultPage(tab, isK7, w);
      return new NeutralPage();
    });
  }
  // With nullptr the window builds all of its own pages again.
  void TearDown() override { ButtonWnds::SetPageFactoryForTesting(nullptr); }

  // Returns a step that writes the SC button's registers into the image before the window is
  // filled. Only the bits under each mask change, so the rest of each register stays as the image
  // had it.
  static std::function<void(CustomParamContainer&)> Preset(uint32_t options, uint32_t stopMin, uint32_t stopPer,
                                                           uint32_t startMin, uint32_t startPer, uint32_t input,
                                                           bool clearErrorDisabled = false) {
    return [=](CustomParamContainer& c) {
      SetBits(c, button_options, 0x07u, options);
      // Packs the 14-bit times field as start minimum in bits 0-3, start period in 4-6, stop
      // minimum in 7-10 and stop period in 11-13. For stop 3/3 and start 2/0 that is 2 | 384 |
      // 6144 = 6530.
      SetBits(c, button_sc_trig_time_set, 0x3FFFu, startMin | (startPer << 4) | (stopMin << 7) | (stopPer << 11));
      // The SC input sits in the low nibble of button_input_sel.
      SetBits(c, button_input_sel, 0x000Fu, input);
      SetBits(c, led_options, kClearErrorDisabled, clearErrorDisabled ? kClearErrorDisabled : 0u);
    };
  }
  // K3 images use the fixed settingstest revision, and K7 images use whatever K7Revision returns
  // for an empty list.
  static uint32_t Revision(Family f) { return f == K3 ? settingstest::kK3Rev : K7Revision({}); }
  static t_flash_type Kind(Family f) { return f == K3 ? FLASH_TYPE_K3_PARAMCONFIG : FLASH_TYPE_K7_PARAMCONFIG; }
  static SCButtonTab* Page(Opened& rig) { return rig.page<SCButtonTab>(Tab::TAB_SC_BUTTON); }
  // Selections and labels become UTF-8 std::string so they compare directly with the char literals
  // of the cases.
  static std::string Sel(Opened& rig, long id) { return std::string(rig.ctl<wxChoice>(id)->GetStringSelection().utf8_str()); }
  static std::string Text(Opened& rig, long id) { return std::string(rig.ctl<wxStaticText>(id)->GetLabel().utf8_str()); }

  // Catches the message boxes the handlers show. The tests read shown[...] for message, caption
  // and style, and set answer before a question.
  testsupport::DialogRecorder boxes;
};

TEST_F(SCButton, PressTimesOptionsTextsAndWindows) {
  struct Case {
    const char* name;
    Family family;
    uint32_t options, stopMin, stopPer, startMin, startPer;
    bool clearErrorDisabled;
    const char* stopMinText;
    const char* stopMaxText;
    bool stopEnabled;
    const char* stopText;
    const char* startText;
    double stopLo, stopHi, startLo, startHi;
    uint32_t savedTimes, savedOptions;
  };
  // With the stop event off, with it taken away by the clear-of-error flag, or with a double click
  // on an event, that event's choices read 0.0/None, its window is 0..0 and its time fields come
  // back as zero from the controls. In the first case, minimum index 3 reads 1.2 and period 3
  // lifts the maximum to 4.2, so the controls give 6530, the stored value.
  const Case cases[] = {
      {"stop 1.2 + 3", K3, kStopEnable, 3, 3, 2, 0, false, "1.2", "4.2", true, "Press and Release", "Press and Hold",
       1.2, 4.2, 0.8, 0.8, 3u << 7 | 3u << 11 | 2u, kStopEnable},
      {"stop event off", K3, 0, 3, 3, 2, 1, false, "0.0", "None", false, "", "Press and Release", 0, 0, 0.8, 1.8,
       2u | 1u << 4, 0},
      {"clear of error disabled", K3, kStopEnable, 3, 3, 2, 1, true, "0.0", "None", false, "", "Press and Release", 0,
       0, 0.8, 1.8, 2u | 1u << 4, 0},
      {"start double click", K7, kStopEnable | kStartDouble, 5, 0, 2, 1, false, "2.0", "None", true, "Press and Hold",
       "Double Click", 2, 2, 0, 0, 5u << 7, kStopEnable | kStartDouble},
      {"stop double click", K7, kStopEnable | kStopDouble, 5, 2, 15, 7, false, "0.0", "None", false, "Double Click",
       "Press and Release", 0, 0, 6, 13, 15u | 7u << 4, kStopEnable | kStopDouble},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Opened rig(Kind(k.family), Revision(k.family),
               Preset(k.options, k.stopMin, k.stopPer, k.startMin, k.startPer, 0, k.clearErrorDisabled));
    ASSERT_TRUE(rig.loaded && rig.filled);
    // Sixteen minimum items, one for each value of the 4-bit stop minimum field.
    EXPECT_EQ(Opened::Items(rig.ctl<wxChoice>(B::ID_CHOICE17)).size(), 16u);
    EXPECT_EQ(Sel(rig, B::ID_CHOICE17), k.stopMinText);
    EXPECT_EQ(Sel(rig, B::ID_CHOICE18), k.stopMaxText);
    EXPECT_EQ(rig.ctl<wxChoice>(B::ID_CHOICE17)->IsEnabled(), k.stopEnabled);
    EXPECT_EQ(rig.ctl<wxChoice>(B::ID_CHOICE18)->IsEnabled(), k.stopEnabled);
    EXPECT_EQ(Text(rig, B::ID_STATICTEXT28), k.stopText);
    EXPECT_EQ(Text(rig, B::ID_STATICTEXT27), k.startText);
    // getButtonTriggerRange fills the window of the asked event from the controls as they stand
    // now.
    BtnLedTabBase::btn_trigger_range_t stop, start;
    Page(rig)->getButtonTriggerRange(BTN_EVENT_SC_STOP, stop);
    Page(rig)->getButtonTriggerRange(BTN_EVENT_SC_START, start);
    EXPECT_NEAR(stop.min, k.stopLo, 1e-9);
    EXPECT_NEAR(stop.max, k.stopHi, 1e-9);
    EXPECT_NEAR(start.min, k.startLo, 1e-9);
    EXPECT_NEAR(start.max, k.startHi, 1e-9);
    // What the controls give; an OK without an edit keeps what is stored.
    EXPECT_EQ(Field(Page(rig)->getButtonSCTrigTimeSet(0), 0, 14), k.savedTimes);
    EXPECT_EQ(Field(Page(rig)->getButtonOptions(0), 0, 3), k.savedOptions);
    // In the stop event off case the image holds 2 | 16 | 384 | 6144 = 6546 while the controls
    // give 18. The value read after Save is still 6546, because a save with untouched controls
    // leaves the stored registers alone.
    const uint32_t times = rig.Value(button_sc_trig_time_set), options = rig.Value(button_options);
    ASSERT_TRUE(rig.Save());
    EXPECT_EQ(rig.Value(button_sc_trig_time_set), times);
    EXPECT_EQ(rig.Value(button_options), options);
  }
}

TEST_F(SCButton, ClearOfErrorBoxTakesTheStopEventAwayAndMinimumKeepsTheMaximumIndex) {
  Opened rig(FLASH_TYPE_K3_PARAMCONFIG, settingstest::kK3Rev, Preset(kStopEnable, 3, 2, 0, 0, 7));
  ASSERT_TRUE(rig.loaded && rig.filled);
  // Minimum index 3 reads 1.2, so period index 2 puts the maximum two seconds higher, at 3.2.
  EXPECT_EQ(Sel(rig, B::ID_CHOICE18), "3.2");
  rig.ctl<wxChoice>(B::ID_CHOICE17)->SetStringSelection("2.0");
  // The handler rebuilds the maximum list from the new minimum and keeps index 2, so 2.0 plus two
  // seconds now reads 4.0.
  Page(rig)->OnBTN_TRIGGER_SC_STOP_MIN_ChoiceSelect();
  EXPECT_EQ(Sel(rig, B::ID_CHOICE18), "4.0");
  // The box is set without its own handler. The window-level SpecialConsiderationSettings then
  // applies the rule across pages: it unchecks and greys the stop enable box and empties the stop
  // text.
  rig.ctl<wxCheckBox>(B::ID_CHECKBOX12)->SetValue(true);
  rig.window->SpecialConsiderationSettings();
  EXPECT_FALSE(rig.ctl<wxCheckBox>(B::ID_CHECKBOX5)->GetValue());
  EXPECT_FALSE(rig.ctl<wxCheckBox>(B::ID_CHECKBOX5)->IsEnabled());
  EXPECT_EQ(Text(rig, B::ID_STATICTEXT28), "");
  ASSERT_TRUE(rig.Save());
  // With the stop event off, bit 0 of the options and all seven stop time bits (7-13) are saved as
  // zero.
  EXPECT_EQ(Field(rig.Value(button_options), 0, 1), 0u);
  EXPECT_EQ(Field(rig.Value(button_sc_trig_time_set), 7, 7), 0u);
  // Filled again from an image that allows the stop event: the box the earlier fill left checked does
  // not take it away.
  SetBits(rig.container, led_options, kClearErrorDisabled, 0);
  SetBits(rig.container, button_options, kStopEnable, kStopEnable);
  ASSERT_TRUE(rig.helper.UpdateView());
  EXPECT_FALSE(rig.ctl<wxCheckBox>(B::ID_CHECKBOX12)->GetValue());
  EXPECT_TRUE(rig.ctl<wxCheckBox>(B::ID_CHECKBOX5)->GetValue());
  EXPECT_TRUE(rig.ctl<wxCheckBox>(B::ID_CHECKBOX5)->IsEnabled());
  EXPECT_TRUE(rig.ctl<wxChoice>(B::ID_CHOICE17)->IsEnabled());
}

TEST_F(SCButton, InputsAndProtocolFlagsPerFamily) {
  {
    // K3 with the SC input stored as 3, which the list shows as PIN#74 (LED3).
    Opened rig(FLASH_TYPE_K3_PARAMCONFIG, settingstest::kK3Rev, Preset(0, 0, 0, 0, 0, 3));
    ASSERT_TRUE(rig.loaded && rig.filled);
    auto* input = rig.ctl<wxChoice>(B::ID_CHOICE16);
    EXPECT_EQ(input->GetStringSelection(), "PIN#74 (LED3)");
    input->SetStringSelection("RESERVED");
    // RESERVED is refused with exactly one information box, and the choice falls back to index 0.
    Page(rig)->OnBTN_SC_SEL_ChoiceSelect();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].message, "Cannot be selected it");
    EXPECT_EQ(boxes.shown[0].caption, "Information");
    EXPECT_EQ(input->GetSelection(), 0);
    input->SetStringSelection("PIN#68 (GPIO23)");
    Page(rig)->OnBTN_SC_SEL_ChoiceSelect();
    // Once a valid pin is chosen, CHOICE15 is enabled. On K3 the two protocol flag boxes stay
    // greyed and unchecked.
    EXPECT_TRUE(rig.ctl<wxChoice>(B::ID_CHOICE15)->IsEnabled());
    for (long id : {B::ID_CHECKBOX_FLG_AVLNMGR_CHAIN_UKE, B::ID_CHECKBOX_UKE_SAME_NET}) {
      EXPECT_FALSE(rig.ctl<wxCheckBox>(id)->IsEnabled());
      EXPECT_FALSE(rig.ctl<wxCheckBox>(id)->GetValue());
    }
    // The register is read only if the K3 image has it. Otherwise uke stays 0 and the later
    // comparison is skipped.
    const uint32_t uke = rig.container.IsParamSupportedInTheFlash(avlnmgr_uke_control) ? rig.Value(avlnmgr_uke_control) : 0;
    ASSERT_TRUE(rig.Save());
    // PIN#68 (GPIO23) is written as 7.
    EXPECT_EQ(Field(rig.Value(button_input_sel), 0, 4), 7u);
    // The greyed protocol flags are not this family's: they stay as stored.
    if (rig.container.IsParamSupportedInTheFlash(avlnmgr_uke_control)) {
      EXPECT_EQ(rig.Value(avlnmgr_uke_control), uke);
    }
  }
  for (bool withUke : {true, false}) {
    SCOPED_TRACE(withUke);
    // One K7 revision with avlnmgr_uke_control and one without it. When K7Revision returns 0, that
    // pass is skipped.
    const uint32_t rev = withUke ? K7Revision({avlnmgr_uke_control}) : K7Revision({}, {avlnmgr_uke_control});
    if (rev == 0) continue;
    Opened rig(FLASH_TYPE_K7_PARAMCONFIG, rev, [&](CustomParamContainer& c) {
      Preset(0, 0, 0, 0, 0, 2)(c);
      // Bit 11 is set and bit 5 is cleared, so the chain box should read checked and the same-net
      // box unchecked.
      if (withUke) SetBits(c, avlnmgr_uke_control, (1u << 11) | (1u << 5), 1u << 11);
    });
    ASSERT_TRUE(rig.loaded && rig.filled);
    EXPECT_EQ(Opened::Items(rig.ctl<wxChoice>(B::ID_CHOICE16)),
              (std::vector<std::string>{"DISABLED", "BUTTON1", "BUTTON2"}));
    EXPECT_EQ(Sel(rig, B::ID_CHOICE16), "BUTTON2");
    EXPECT_EQ(rig.ctl<wxCheckBox>(B::ID_CHECKBOX_FLG_AVLNMGR_CHAIN_UKE)->GetValue(), withUke);
    EXPECT_FALSE(rig.ctl<wxCheckBox>(B::ID_CHECKBOX_UKE_SAME_NET)->GetValue());
    EXPECT_TRUE(rig.ctl<wxCheckBox>(B::ID_CHECKBOX_UKE_SAME_NET)->IsEnabled());
    if (withUke) {
      // Checking the same-net box and saving sets bit 5 while bit 11 stays set, and the input
      // keeps its 2.
      rig.ctl<wxCheckBox>(B::ID_CHECKBOX_UKE_SAME_NET)->SetValue(true);
      ASSERT_TRUE(rig.Save());
      EXPECT_EQ(Field(rig.Value(avlnmgr_uke_control), 11, 1), 1u);
      EXPECT_EQ(Field(rig.Value(avlnmgr_uke_control), 5, 1), 1u);
      EXPECT_EQ(Field(rig.Value(button_input_sel), 0, 4), 2u);
    }
  }
}

}  // namespace
