// The "Factory Reset" page of the "Leds and Buttons" window on a display, its K3 and K7 helpers driven
// through the entry points the window's handlers call, on real controls filled from sealed images: the
// press-time lists, texts and window, the blink list and the special-option warnings, the K3 input
// refusal, the K7 start and pulse bits, and the K7 per-LED indication following the GPIO links. A
// picture of the filled page is kept.
#include <gtest/gtest.h>

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/msgdlg.h>
#include <wx/notebook.h>
#include <wx/stattext.h>

#include <string>
#include <vector>

#include "ButtonWnds.h"
#include "FactoryResetTab.h"
#include "src/view/windows/settings/param_window_driver.h"
#include "support/wx_test_support.h"
#include "ledbutton_pages_rig.h"

namespace {

using B = ButtonWnds;
using Tab = LedButtonPages;
using namespace ledbuttontest;
using FR = FactoryResetTab;

// Drives the real factory-reset page helpers for K3 and K7 on a live window and checks both what
// the controls show after a fill and what a save writes back. Each test builds an Opened rig from
// a parameter image adjusted by Preset. The fixture's page factory makes only the GPIO-mapping and
// factory-reset pages real, so every other page is neutral. Control changes are followed by the
// SendEvent code the matching handler would deliver, and then Save and Value/Field read back the
// stored bits.
constexpr uint32_t kDirect = 1u << 13, kContDis = 1u << 14, kContEn = 1u << 8;  // led_options

enum Family { K3, K7 };

class FactoryReset : public ::testing::Test {
 protected:
  void SetUp() override {
    // The factory is swapped before any rig is built, so every window opened in a test gets
    // neutral pages except the two real ones returned from DefaultPage.
    ButtonWnds::SetPageFactoryForTesting([](ButtonWnds::tE_Tab tab, bool isK7, ButtonWnds& w) -> BtnLedTabBase* {
      if (tab == Tab::TAB_GPIO_MAPPING || tab == Tab::TAB_FACTORY_RESET) return ButtonWnds::DefaultPage(tab, isK7, w);
      return new NeutralPage();
    });
  }
  // Restores the default factory, so later suites in the same program get every real page again.
  void TearDown() override { ButtonWnds::SetPageFactoryForTesting(nullptr); }

  // The factory-reset button's time fields and input, and led_options' special flags.
  static std::function<void(CustomParamContainer&)> Preset(uint32_t min, uint32_t per, uint32_t input = 7,
                                                           uint32_t flags = 0,
                                                           std::function<void(CustomParamContainer&)> more = nullptr) {
    // The minimum is 6 bits at 7-12 and the period 3 bits at 13-15, both inside mask 0xFF80. The
    // input is bits 8-11 of button_input_sel. Only the three special flags of led_options are
    // replaced, and `more` runs last so it can override any of these.
    return [=](CustomParamContainer& c) {
      SetBits(c, button_gen_encryp_key_fr_trig_time_set, 0xFF80u, (min << 7) | (per << 13));
      SetBits(c, button_input_sel, 0x0F00u, input << 8);
      SetBits(c, led_options, kDirect | kContDis | kContEn, flags);
      if (more) more(c);
    };
  }
  static uint32_t Revision(Family f) {
    // The K7 revision asked for here lacks led_fr_ind_configured, so the page uses the LED-group
    // list rather than per-LED controls.
    return f == K3 ? settingstest::kK3Rev : K7Revision({}, {led_fr_ind_configured});
  }
  static t_flash_type Kind(Family f) { return f == K3 ? FLASH_TYPE_K3_PARAMCONFIG : FLASH_TYPE_K7_PARAMCONFIG; }
  static FR* Page(Opened& rig) { return rig.page<FR>(Tab::TAB_FACTORY_RESET); }
  static std::string Sel(Opened& rig, long id) { return std::string(rig.ctl<wxChoice>(id)->GetStringSelection().utf8_str()); }
  static std::string Text(Opened& rig) { return std::string(rig.ctl<wxStaticText>(B::ID_STATICTEXT30)->GetLabel().utf8_str()); }

  // Records every message box the page raises instead of showing it; tests read message, caption
  // and style from `shown`, and set `answer` to choose the reply.
  testsupport::DialogRecorder boxes;
};

TEST_F(FactoryReset, PressTimesListsTextAndWindow) {
  struct Case {
    Family family;
    uint32_t min, per;
    bool contEn;
    const char* minText;
    const char* maxText;
    const char* text;
    double lo, hi;
  };
  // Minimum index × 0.4 s gives the minimum text, for example 63 → 25.2. The maximum is the
  // minimum plus the period in whole seconds, for example 63 and 7 → 32.2, and period 0 shows
  // "None" with hi equal to lo. In these rows the continuous-enable flag flips the trigger text
  // for both a zero and a non-zero period.
  const Case cases[] = {
      {K3, 25, 0, false, "10.0", "None", "Press and Hold", 10, 10},
      {K3, 6, 3, false, "2.4", "5.4", "Press and Release", 2.4, 5.4},
      {K3, 6, 3, true, "2.4", "5.4", "Press and Hold", 2.4, 5.4},
      {K3, 0, 0, true, "0.0", "None", "Press and Release", 0, 0},
      {K7, 25, 0, false, "10.0", "None", "Press and Hold", 10, 10},
      {K7, 63, 7, false, "25.2", "32.2", "Press and Release", 25.2, 32.2},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << (k.family == K3 ? "K3 " : "K7 ") << k.min << "/" << k.per);
    // Input 7 on K3 and 1 on K7 are used only to give each family a valid input.
    Opened rig(Kind(k.family), Revision(k.family), Preset(k.min, k.per, k.family == K3 ? 7 : 1, k.contEn ? kContEn : 0));
    ASSERT_TRUE(rig.loaded && rig.filled);
    EXPECT_EQ(Opened::Items(rig.ctl<wxChoice>(B::ID_CHOICE9)).size(), 64u);
    EXPECT_EQ(Sel(rig, B::ID_CHOICE9), k.minText);
    EXPECT_EQ(Sel(rig, B::ID_CHOICE10), k.maxText);
    EXPECT_EQ(Text(rig), k.text);
    BtnLedTabBase::btn_trigger_range_t r;
    Page(rig)->getButtonTriggerRange(BTN_EVENT_FACTORY_RESET, r);
    EXPECT_NEAR(r.min, k.lo, 1e-9);
    EXPECT_NEAR(r.max, k.hi, 1e-9);
    // Seeded with 1 and 2 so the checks below can prove that a different event leaves the range
    // untouched.
    BtnLedTabBase::btn_trigger_range_t other{1, 2};
    Page(rig)->getButtonTriggerRange(BTN_EVENT_EXIT_STANDBY, other);
    EXPECT_EQ(other.min, 1);
    EXPECT_EQ(other.max, 2);
    ASSERT_TRUE(rig.Save());
    // Nine bits from bit 7 read back the minimum in the low six and the period above it, so a save
    // writes back exactly what was filled.
    EXPECT_EQ(Field(rig.Value(button_gen_encryp_key_fr_trig_time_set), 7, 9), k.min | (k.per << 6));
  }
}

TEST_F(FactoryReset, MaximumListFromTheMinimumAndTheContinuousBoxFlipsTheText) {
  // Minimum 6 and period 3 start the window at 2.4 s, so the maximum list holds "None" then 3.4 to
  // 9.4 in one-second steps.
  Opened rig(FLASH_TYPE_K3_PARAMCONFIG, settingstest::kK3Rev, Preset(6, 3));
  ASSERT_TRUE(rig.loaded && rig.filled);
  EXPECT_EQ(Opened::Items(rig.ctl<wxChoice>(B::ID_CHOICE10)),
            (std::vector<std::string>{"None", "3.4", "4.4", "5.4", "6.4", "7.4", "8.4", "9.4"}));
  rig.ctl<wxChoice>(B::ID_CHOICE10)->SetSelection(0);
  Page(rig)->SendEvent(FR::MAX_CHOSEN);
  EXPECT_EQ(Text(rig), "Press and Hold");
  rig.ctl<wxCheckBox>(B::ID_CHECKBOX_FLG_CONT_FR_IND_FR_RESET_EN)->SetValue(true);
  Page(rig)->SendEvent(FR::CONT_RESET_ENABLED_CLICKED);
  // The text is refreshed through the window before it is read, since this step sends only the
  // checkbox event.
  rig.window->UpdateTriggerText();
  EXPECT_EQ(Text(rig), "Press and Release");
  rig.ctl<wxChoice>(B::ID_CHOICE9)->SetStringSelection("4.0");
  // Index 2 was "4.4" under the old minimum. After MIN_CHOSEN the same index is kept on a list
  // rebuilt from 4.0, so the maximum shows 6.0.
  rig.ctl<wxChoice>(B::ID_CHOICE10)->SetSelection(2);
  Page(rig)->SendEvent(FR::MIN_CHOSEN);
  EXPECT_EQ(Sel(rig, B::ID_CHOICE10), "6.0");
  EXPECT_EQ(Text(rig), "Press and Hold");
  // The screenshot is taken inside a modal run so the window is really shown; EndModal with cancel
  // leaves the container as the test left it.
  settingstest::RunModal(*rig.window, [&] {
    rig.window->GetNotebook()->SetSelection(Tab::TAB_FACTORY_RESET);
    settingstest::KeepScreenshot(rig.window.get(), "ledbutton_factory_reset_k3");
    rig.window->EndModal(wxID_CANCEL);
  });
}

TEST_F(FactoryReset, SpecialOptionsBlinkListAndWarnings) {
  Opened rig(FLASH_TYPE_K3_PARAMCONFIG, settingstest::kK3Rev, Preset(3, 1, 7, 0, [](CustomParamContainer& c) {
               // Bits 25-27 of led_options hold the blink count, filled as "3".
               SetBits(c, led_options, 7u << 25, 3u << 25);
             }));
  ASSERT_TRUE(rig.loaded && rig.filled);
  auto* blinks = rig.ctl<wxChoice>(B::ID_CHOICE27);
  EXPECT_EQ(blinks->GetString(0), "CONTINUOUS");
  EXPECT_EQ(blinks->GetStringSelection(), "3");
  auto* direct = rig.ctl<wxCheckBox>(B::ID_CHECKBOX_FLG_FR_DIRECT_IND);
  direct->SetValue(true);
  Page(rig)->SendEvent(FR::DIRECT_IND_CLICKED);
  // With direct indication on, entry 0 changes from "CONTINUOUS" to "DISABLED" while the selected
  // count stays the same.
  EXPECT_EQ(blinks->GetString(0), "DISABLED");
  EXPECT_EQ(blinks->GetStringSelection(), "3");
  EXPECT_TRUE(boxes.shown.empty());
  direct->SetValue(false);
  Page(rig)->SendEvent(FR::DIRECT_IND_CLICKED);
  EXPECT_EQ(blinks->GetString(0), "CONTINUOUS");
  // Index 3 holds "3", so the count sits at the index of its own value once entry 0 is restored.
  EXPECT_EQ(blinks->GetSelection(), 3);
  // Two options: a warning at the second click, the longer one when the page is shown; saved as checked.
  rig.ctl<wxCheckBox>(B::ID_CHECKBOX_FLG_CONT_FR_IND_FR_RESET_DIS)->SetValue(true);
  Page(rig)->SendEvent(FR::CONT_RESET_DISABLED_CLICKED);
  EXPECT_TRUE(boxes.shown.empty());
  direct->SetValue(true);
  Page(rig)->SendEvent(FR::DIRECT_IND_CLICKED);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].message, "Only one option must be selected!");
  EXPECT_EQ(boxes.shown[0].caption, "Warning");
  EXPECT_TRUE(boxes.shown[0].style & wxICON_ERROR);
  Page(rig)->SendEvent(FR::PAGE_SHOWN);
  ASSERT_EQ(boxes.shown.size(), 2u);
  EXPECT_EQ(boxes.shown[1].message, "Only one option must be selected at 'Special Functionality Options'");
  EXPECT_EQ(boxes.shown[1].caption, "Warning");
  ASSERT_TRUE(rig.Save());
  const uint32_t options = rig.Value(led_options);
  // Both conflicting flags are written despite the warnings; the page warns but does not undo the
  // second box.
  EXPECT_EQ(options & (kDirect | kContDis | kContEn), kDirect | kContDis);
  EXPECT_EQ(Field(options, 25, 3), 3u);
  // Unchecking a box clears its flag.
  direct->SetValue(false);
  // No event is sent after unchecking: Save reads the box itself, so only kContDis remains.
  ASSERT_TRUE(rig.Save());
  EXPECT_EQ(rig.Value(led_options) & (kDirect | kContDis | kContEn), kContDis);
}

TEST_F(FactoryReset, K3InputRefusesReservedAndTheLevelFollowsThePin) {
  Opened rig(FLASH_TYPE_K3_PARAMCONFIG, settingstest::kK3Rev, Preset(3, 1, 4));
  ASSERT_TRUE(rig.loaded && rig.filled);
  auto* input = rig.ctl<wxChoice>(B::ID_CHOICE8);
  // Input 4 is shown as this pin.
  EXPECT_EQ(input->GetStringSelection(), "PIN#73 (GPIO27)");
  input->SetStringSelection("RESERVED");
  Page(rig)->SendEvent(FR::INPUT_CHOSEN);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].message, "Cannot be selected it");
  EXPECT_EQ(boxes.shown[0].caption, "Information");
  // A refused choice falls back to index 0 after the information box.
  EXPECT_EQ(input->GetSelection(), 0);
  input->SetStringSelection("PIN#75 (LED2)");
  Page(rig)->SendEvent(FR::INPUT_CHOSEN);
  EXPECT_FALSE(rig.ctl<wxChoice>(B::ID_CHOICE7)->IsEnabled());
  input->SetStringSelection("PIN#68 (GPIO23)");
  Page(rig)->SendEvent(FR::INPUT_CHOSEN);
  EXPECT_TRUE(rig.ctl<wxChoice>(B::ID_CHOICE7)->IsEnabled());
  // The K3 indication list; the first-half-period box stays hidden on K3.
  EXPECT_EQ(Opened::Items(rig.ctl<wxChoice>(B::ID_CHOICE25)).size(), 12u);
  EXPECT_FALSE(rig.ctl<wxCheckBox>(B::ID_CHECKBOX_FR_OFF_BEHAVR_AT_FIRST_HALF_PERIOD)->IsShown());
  EXPECT_FALSE(rig.ctl<wxChoice>(B::ID_CHOICE51)->IsEnabled());
  rig.ctl<wxChoice>(B::ID_CHOICE25)->SetStringSelection("LED1-6,ETH LED1-2");
  ASSERT_TRUE(rig.Save());
  // "PIN#68 (GPIO23)" is stored as input 7; the level choice CHOICE7 is enabled for it, unlike for
  // the LED2 pin.
  EXPECT_EQ(Field(rig.Value(button_input_sel), 8, 4), 7u);
  // "LED1-6,ETH LED1-2" is stored as 11 in bits 21-24 of led_output_sel.
  EXPECT_EQ(Field(rig.Value(led_output_sel), 21, 4), 11u);
}

TEST_F(FactoryReset, K7ListModeStartAndPulseBits) {
  const uint32_t rev = K7Revision({}, {led_fr_ind_configured});
  ASSERT_NE(rev, 0u);
  Opened rig(FLASH_TYPE_K7_PARAMCONFIG, rev, Preset(3, 1, 2, 0, [](CustomParamContainer& c) {
               // Group 12 is placed in bits 21-24. Bit 18 set reads as "beginning" and bit 16
               // clear as "OFF -> ON"; the saves below show "end" clears bit 18 and "ON -> OFF"
               // sets bit 16.
               SetBits(c, led_output_sel, (15u << 21) | (1u << 18) | (1u << 16), (12u << 21) | (1u << 18));
             }));
  ASSERT_TRUE(rig.loaded && rig.filled);
  EXPECT_EQ(Opened::Items(rig.ctl<wxChoice>(B::ID_CHOICE8)),
            (std::vector<std::string>{"DISABLED", "BUTTON1", "BUTTON2"}));
  EXPECT_EQ(Sel(rig, B::ID_CHOICE8), "BUTTON2");
  EXPECT_EQ(Opened::Items(rig.ctl<wxChoice>(B::ID_CHOICE25)).size(), 16u);
  EXPECT_EQ(Sel(rig, B::ID_CHOICE25), "LED_ALL_EXCLUDE_PHY ");
  EXPECT_FALSE(rig.ctl<wxCheckBox>(B::ID_CHECKBOX_LED1_FR_IND)->IsShown());
  EXPECT_FALSE(rig.ctl<wxCheckBox>(B::ID_CHECKBOX_FR_OFF_BEHAVR_AT_FIRST_HALF_PERIOD)->IsShown());
  EXPECT_EQ(Sel(rig, B::ID_CHOICE51), "beginning");
  EXPECT_EQ(Sel(rig, B::ID_CHOICE60), "OFF -> ON");
  rig.ctl<wxChoice>(B::ID_CHOICE51)->SetStringSelection("end");
  rig.ctl<wxChoice>(B::ID_CHOICE60)->SetStringSelection("ON -> OFF");
  ASSERT_TRUE(rig.Save());
  const uint32_t sel = rig.Value(led_output_sel);
  EXPECT_EQ(Field(sel, 18, 1), 0u);
  EXPECT_EQ(Field(sel, 16, 1), 1u);
  EXPECT_EQ(Field(sel, 21, 4), 12u);
  // The revision really lacks the per-LED parameter, so list mode was chosen from the revision and
  // not from an unset value.
  EXPECT_FALSE(rig.container.IsParamSupportedInTheFlash(led_fr_ind_configured));
}

TEST_F(FactoryReset, K7PerLedIndicationFollowsTheGpioLinks) {
  const uint32_t rev = K7Revision({led_fr_ind_configured});
  // When no known K7 revision holds led_fr_ind_configured, the test skips instead of failing.
  if (rev == 0) GTEST_SKIP() << "no K7 revision holds the per-LED indication";
  // LED1 and LED2 linked, LED3 not; LED3 stored selected with "Blink", LED1 selected with "On".
  const uint32_t stored = (1u << 1) | (1u << 3) | (1u << 10) | (2u << 14) | (1u << 31) | (3u << 8) | 1u;
  Opened rig(FLASH_TYPE_K7_PARAMCONFIG, rev, Preset(3, 1, 2, 0, [&](CustomParamContainer& c) {
               Set(c, led_fr_ind_configured, stored);
               SetBits(c, led_output_sel, 15u << 21, 9u << 21);
               Set(c, led_gpio_map, 0x21u);
             }));
  ASSERT_TRUE(rig.loaded && rig.filled);
  auto* led3 = rig.ctl<wxCheckBox>(B::ID_CHECKBOX_LED3_FR_IND);
  auto* led3Choice = rig.ctl<wxChoice>(B::ID_CHOICE_LED3_BEHAVIOR_FR_IND);
  auto* led2 = rig.ctl<wxCheckBox>(B::ID_CHECKBOX_LED2_FR_IND);
  auto* led2Choice = rig.ctl<wxChoice>(B::ID_CHOICE_LED2_BEHAVIOR_FR_IND);
  EXPECT_TRUE(led3->IsShown());
  EXPECT_FALSE(rig.ctl<wxChoice>(B::ID_CHOICE25)->IsShown());
  EXPECT_TRUE(rig.ctl<wxCheckBox>(B::ID_CHECKBOX_FR_OFF_BEHAVR_AT_FIRST_HALF_PERIOD)->GetValue());
  EXPECT_TRUE(rig.ctl<wxCheckBox>(B::ID_CHECKBOX_LED1_FR_IND)->GetValue());
  EXPECT_TRUE(rig.ctl<wxChoice>(B::ID_CHOICE_LED1_BEHAVIOR_FR_IND)->IsEnabled());
  EXPECT_EQ(Sel(rig, B::ID_CHOICE_LED1_BEHAVIOR_FR_IND), "On");
  EXPECT_TRUE(rig.ctl<wxCheckBox>(B::ID_CHECKBOX_POWER_LED_FR_IND)->GetValue());
  EXPECT_EQ(Sel(rig, B::ID_CHOICE_POWERLED_BEHAVIOR_FR_IND), "Default");
  // LED2 linked but not selected: its choice waits for the box.
  EXPECT_TRUE(led2->IsEnabled());
  EXPECT_FALSE(led2Choice->IsEnabled());
  led2->SetValue(true);
  // The click event, not the box value alone, enables the behaviour choice.
  Page(rig)->SendEvent(FR::LED_BOX_CLICKED, LED_2, true);
  EXPECT_TRUE(led2Choice->IsEnabled());
  led2Choice->SetStringSelection("Blink");
  // LED3 unlinked: greyed, and its bits are not set by the page: they stay as stored.
  EXPECT_TRUE(led3->GetValue());
  EXPECT_FALSE(led3->IsEnabled());
  EXPECT_FALSE(led3Choice->IsEnabled());
  // The greyed LED3 keeps its stored selection bit and "Blink" (2). LED2 gets bit 2 and "Blink" in
  // bits 12-13, and LED1 keeps "On" in bits 10-11.
  ASSERT_TRUE(rig.Save());
  uint32_t saved = rig.Value(led_fr_ind_configured);
  EXPECT_EQ(Field(saved, 3, 1), 1u);
  EXPECT_EQ(Field(saved, 14, 2), 2u);
  EXPECT_EQ(Field(saved, 2, 1), 1u);
  EXPECT_EQ(Field(saved, 12, 2), 2u);
  EXPECT_EQ(Field(saved, 1, 1), 1u);
  EXPECT_EQ(Field(saved, 10, 2), 1u);
  EXPECT_EQ(Field(saved, 31, 1), 1u);
  // The hidden LED-group list keeps the stored field.
  EXPECT_EQ(Field(rig.Value(led_output_sel), 21, 4), 9u);
  // Linking LED3 enables its box, and its choice because the box is checked; unlinking greys both.
  Page(rig)->SendEvent(FR::LED_LINK_CHANGED, LED_3, 3);
  EXPECT_TRUE(led3->IsEnabled());
  EXPECT_TRUE(led3Choice->IsEnabled());
  led3Choice->SetStringSelection("On");
  ASSERT_TRUE(rig.Save());
  saved = rig.Value(led_fr_ind_configured);
  EXPECT_EQ(Field(saved, 3, 1), 1u);
  // LED3 is written again once linked, now "On" (1).
  EXPECT_EQ(Field(saved, 14, 2), 1u);
  Page(rig)->SendEvent(FR::LED_LINK_CHANGED, LED_3, 0);
  EXPECT_FALSE(led3->IsEnabled());
  EXPECT_FALSE(led3Choice->IsEnabled());
  settingstest::RunModal(*rig.window, [&] {
    rig.window->GetNotebook()->SetSelection(Tab::TAB_FACTORY_RESET);
    settingstest::KeepScreenshot(rig.window.get(), "ledbutton_factory_reset_k7_per_led");
    rig.window->EndModal(wxID_CANCEL);
  });
}

}  // namespace
