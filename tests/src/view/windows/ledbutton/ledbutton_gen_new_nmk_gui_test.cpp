// The "Generate New NMK" page of the "Leds and Buttons" window on a display, its K3 and K7 helpers
// driven through the entry points the window's handlers call, on real controls filled from sealed
// images: the press-time window and text, the indication box and what it enables, the K7 per-LED
// indication following the GPIO links, the K7 start and pulse bits, the K3 input refusal, and what a
// save writes.
#include <gtest/gtest.h>

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/stattext.h>

#include <string>
#include <vector>

#include "ButtonWnds.h"
#include "GenerateNewEncrypKeyTab.h"
#include "support/wx_test_support.h"
#include "ledbutton_pages_rig.h"

namespace {

using B = ButtonWnds;
using Tab = LedButtonPages;
using namespace ledbuttontest;
using NMK = GenerateNewEncrypKeyTab;

constexpr uint32_t kIndication = 1u << 9;  // led_options

class GenNewNmk : public ::testing::Test {
 protected:
  void SetUp() override {
    ButtonWnds::SetPageFactoryForTesting([](ButtonWnds::tE_Tab tab, bool isK7, ButtonWnds& w) -> BtnLedTabBase* {
      if (tab == Tab::TAB_GEN_NEW_NMK || tab == Tab::TAB_GPIO_MAPPING) return ButtonWnds::DefaultPage(tab, isK7, w);
      return new NeutralPage();
    });
  }
  void TearDown() override { ButtonWnds::SetPageFactoryForTesting(nullptr); }
  static std::function<void(CustomParamContainer&)> Preset(uint32_t min, uint32_t per, uint32_t input, bool ind,
                                                           std::function<void(CustomParamContainer&)> more = nullptr) {
    return [=](CustomParamContainer& c) {
      SetBits(c, button_gen_encryp_key_fr_trig_time_set, 0xFFFFu, min | (per << 4) | (0x1FFu << 7));
      SetBits(c, button_input_sel, 0x00F0u, input << 4);
      SetBits(c, led_options, kIndication | (7u << 22), (ind ? kIndication : 0u) | (4u << 22));
      SetBits(c, led_timing, 15u << 20, 3u << 20);
      if (more) more(c);
    };
  }
  static NMK* Page(Opened& rig) { return rig.page<NMK>(Tab::TAB_GEN_NEW_NMK); }
  static std::string Sel(Opened& rig, long id) { return std::string(rig.ctl<wxChoice>(id)->GetStringSelection().utf8_str()); }

  testsupport::DialogRecorder boxes;
};

TEST_F(GenNewNmk, PressTimesTextWindowAndTheFactoryResetFieldsPassThrough) {
  struct Case {
    bool k7;
    uint32_t per;
    const char* maxText;
    const char* text;
    double hi;
  };
  for (const Case& k : {Case{false, 2, "5.0", "Press and Release", 5}, Case{false, 0, "None", "Press and Hold", 3},
                        Case{true, 2, "5.0", "Press and Release", 5}}) {
    SCOPED_TRACE(testing::Message() << k.k7 << " " << k.per);
    Opened rig(k.k7 ? FLASH_TYPE_K7_PARAMCONFIG : FLASH_TYPE_K3_PARAMCONFIG,
               k.k7 ? K7Revision({}, {led_nmk_ind_configured}) : settingstest::kK3Rev, Preset(3, k.per, 1, true));
    ASSERT_TRUE(rig.loaded && rig.filled);
    EXPECT_EQ(Sel(rig, B::ID_CHOICE13), "3.0");
    EXPECT_EQ(Sel(rig, B::ID_CHOICE14), k.maxText);
    EXPECT_EQ(std::string(rig.ctl<wxStaticText>(B::ID_STATICTEXT29)->GetLabel().utf8_str()), k.text);
    BtnLedTabBase::btn_trigger_range_t r;
    Page(rig)->getButtonTriggerRange(BTN_EVENT_GEN_ENCRYP_KEY, r);
    EXPECT_DOUBLE_EQ(r.min, 3);
    EXPECT_DOUBLE_EQ(r.max, k.hi);
    // A new minimum keeps the window's length.
    rig.ctl<wxChoice>(B::ID_CHOICE13)->SetStringSelection("6.0");
    Page(rig)->OBTN_TRIGGER_GEN_ENCRYP_KEY_MIN_ChoiceSelect();
    Page(rig)->getButtonTriggerRange(BTN_EVENT_GEN_ENCRYP_KEY, r);
    EXPECT_DOUBLE_EQ(r.max - r.min, k.hi - 3);
    ASSERT_TRUE(rig.Save());
    const uint32_t times = rig.Value(button_gen_encryp_key_fr_trig_time_set);
    EXPECT_EQ(Field(times, 0, 4), 6u);
    EXPECT_EQ(Field(times, 4, 3), k.per);
    // The factory-reset fields of the running value pass through this page's getter.
    EXPECT_EQ(Page(rig)->getButtonGenEncrypKeyFRTrigTimeSet(0xFF80u) & 0xFF80u, 0xFF80u);
    EXPECT_EQ(Page(rig)->getButtonGenEncrypKeyFRTrigTimeSet(0u) & 0xFF80u, 0u);
  }
}

TEST_F(GenNewNmk, K3IndicationBoxAndReservedInput) {
  Opened rig(FLASH_TYPE_K3_PARAMCONFIG, settingstest::kK3Rev, Preset(3, 2, 1, true));
  ASSERT_TRUE(rig.loaded && rig.filled);
  EXPECT_FALSE(rig.ctl<wxChoice>(B::ID_CHOICE56)->IsEnabled());
  EXPECT_FALSE(rig.ctl<wxChoice>(B::ID_CHOICE64)->IsEnabled());
  EXPECT_EQ(Sel(rig, B::ID_CHOICE33), "4");
  EXPECT_EQ(Sel(rig, B::ID_CHOICE31), "1.5");
  rig.ctl<wxCheckBox>(B::ID_CHECKBOX7)->SetValue(false);
  Page(rig)->EnableGenNewEncKeyControls();
  for (long id : {B::ID_CHOICE30, B::ID_CHOICE31, B::ID_CHOICE33}) EXPECT_FALSE(rig.ctl<wxChoice>(id)->IsEnabled());
  rig.ctl<wxChoice>(B::ID_CHOICE12)->SetStringSelection("RESERVED");
  Page(rig)->OnBTN_GEN_ENCRYP_SEL_ChoiceSelect();
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].message, "Cannot be selected it");
  EXPECT_EQ(boxes.shown[0].caption, "Information");
  EXPECT_EQ(rig.ctl<wxChoice>(B::ID_CHOICE12)->GetSelection(), 0);
  ASSERT_TRUE(rig.Save());
  const uint32_t options = rig.Value(led_options);
  EXPECT_EQ(Field(options, 9, 1), 0u);
  EXPECT_EQ(Field(options, 22, 3), 4u);
  EXPECT_EQ(Field(rig.Value(led_timing), 20, 4), 3u);
  EXPECT_EQ(Field(rig.Value(button_input_sel), 4, 4), 0u);
}

TEST_F(GenNewNmk, K7ListModeStartAndPulse) {
  const uint32_t rev = K7Revision({}, {led_nmk_ind_configured});
  Opened rig(FLASH_TYPE_K7_PARAMCONFIG, rev, Preset(3, 2, 2, true, [](CustomParamContainer& c) {
               SetBits(c, led_output_sel, (15u << 25) | (1u << 15) | (1u << 17), (14u << 25) | (1u << 17));
             }));
  ASSERT_TRUE(rig.loaded && rig.filled);
  EXPECT_EQ(Opened::Items(rig.ctl<wxChoice>(B::ID_CHOICE30)).size(), 15u);
  EXPECT_EQ(Sel(rig, B::ID_CHOICE30), "TEMP_DISABLED");
  EXPECT_FALSE(rig.ctl<wxCheckBox>(B::ID_CHECKBOX_NMK_OFF_BEHAVR_AT_FIRST_HALF_PERIOD)->IsShown());
  EXPECT_FALSE(rig.ctl<wxCheckBox>(B::ID_CHECKBOX_LED1_NMK_IND)->IsShown());
  EXPECT_EQ(Sel(rig, B::ID_CHOICE56), "beginning");
  EXPECT_EQ(Sel(rig, B::ID_CHOICE64), "OFF -> ON");
  rig.ctl<wxChoice>(B::ID_CHOICE56)->SetStringSelection("end");
  rig.ctl<wxChoice>(B::ID_CHOICE64)->SetStringSelection("ON -> OFF");
  ASSERT_TRUE(rig.Save());
  const uint32_t sel = rig.Value(led_output_sel);
  EXPECT_EQ(Field(sel, 15, 1), 1u);
  EXPECT_EQ(Field(sel, 17, 1), 0u);
  EXPECT_EQ(Field(sel, 25, 4), 14u);
}

TEST_F(GenNewNmk, K7PerLedIndicationFollowsTheLinksAndTheIndicationBox) {
  const uint32_t rev = K7Revision({led_nmk_ind_configured});
  if (rev == 0) GTEST_SKIP() << "no K7 revision holds the per-LED indication";
  // LED2 linked, LED3 not; LED2 selected "Blink", LED3 selected "On", bit 31 set.
  const uint32_t stored = (1u << 2) | (2u << 12) | (1u << 3) | (1u << 14) | (1u << 31);
  Opened rig(FLASH_TYPE_K7_PARAMCONFIG, rev, Preset(3, 2, 2, true, [&](CustomParamContainer& c) {
               Set(c, led_nmk_ind_configured, stored);
               Set(c, led_gpio_map, 0x20u);
             }));
  ASSERT_TRUE(rig.loaded && rig.filled);
  auto* led2 = rig.ctl<wxCheckBox>(B::ID_CHECKBOX_LED2_NMK_IND);
  auto* led2Choice = rig.ctl<wxChoice>(B::ID_CHOICE_LED2_BEHAVIOR_NMK_IND);
  auto* led3 = rig.ctl<wxCheckBox>(B::ID_CHECKBOX_LED3_NMK_IND);
  EXPECT_FALSE(rig.ctl<wxChoice>(B::ID_CHOICE30)->IsShown());
  EXPECT_TRUE(led2->IsEnabled());
  EXPECT_TRUE(led2Choice->IsEnabled());
  EXPECT_FALSE(led3->IsEnabled());
  // Unchecking LED2 greys its behaviour; saving clears its selection and keeps the behaviour.
  led2->SetValue(false);
  Page(rig)->SendEvent(NMK::LED_BOX_CLICKED, LED_2, false);
  EXPECT_FALSE(led2Choice->IsEnabled());
  EXPECT_TRUE(led2->IsEnabled());
  ASSERT_TRUE(rig.Save());
  uint32_t saved = rig.Value(led_nmk_ind_configured);
  EXPECT_EQ(Field(saved, 2, 1), 0u);
  EXPECT_EQ(Field(saved, 12, 2), 2u);
  EXPECT_EQ(Field(saved, 3, 1), 0u);   // LED3 unlinked: not written
  EXPECT_EQ(Field(saved, 14, 2), 0u);
  EXPECT_EQ(Field(saved, 31, 1), 1u);
  // Linking LED3 enables its box at once.
  Page(rig)->SendEvent(NMK::LED_LINK_CHANGED, LED_3, 4);
  EXPECT_TRUE(led3->IsEnabled());
  // The indication off: every per-LED control greyed, nothing of them written.
  rig.ctl<wxCheckBox>(B::ID_CHECKBOX7)->SetValue(false);
  Page(rig)->EnableGenNewEncKeyControls();
  EXPECT_FALSE(led2->IsEnabled());
  EXPECT_FALSE(rig.ctl<wxCheckBox>(B::ID_CHECKBOX_NMK_OFF_BEHAVR_AT_FIRST_HALF_PERIOD)->IsEnabled());
  ASSERT_TRUE(rig.Save());
  EXPECT_EQ(rig.Value(led_nmk_ind_configured), 0u);
  EXPECT_EQ(Field(rig.Value(led_options), 9, 1), 0u);
}

}  // namespace
