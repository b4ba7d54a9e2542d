// The "Generate New NMK" page of the "Leds and Buttons" window on a display, its K3 and K7 helpers
// driven through the entry points the window's handlers call, on real controls filled from sealed
// images: the press-time window and text, the indication box and what it enables, the K7 per-LED
// indication following the GPIO links, the K7 start and pulse bits, the K3 input refusal, and what a
// save writes.
#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/notebook.h>
#include <wx/scrolwin.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include <functional>
#include <string>
#include <vector>

#include "ButtonWnds.h"
#include "FactoryResetTab.h"
#include "GenerateNewEncrypKeyTab.h"
#include "SCButtonTab.h"
#include "StandbyButtonTab.h"
#include "src/view/windows/settings/param_window_driver.h"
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
  rig.ctl<wxChoice>(B::ID_CHOICE30)->SetStringSelection("LED1,LED2");
  rig.ctl<wxCheckBox>(B::ID_CHECKBOX7)->SetValue(false);
  Page(rig)->EnableGenNewEncKeyControls();
  for (long id : {B::ID_CHOICE30, B::ID_CHOICE31, B::ID_CHOICE33}) EXPECT_FALSE(rig.ctl<wxChoice>(id)->IsEnabled());
  // The K7 start and pulse choices are never written on K3, whatever they show.
  const uint32_t selBefore = rig.Value(led_output_sel);
  rig.ctl<wxChoice>(B::ID_CHOICE56)->SetSelection(1);
  rig.ctl<wxChoice>(B::ID_CHOICE64)->SetSelection(0);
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
  EXPECT_EQ(Field(rig.Value(led_output_sel), 25, 4), 8u);  // the LED field still written
  EXPECT_EQ(Field(rig.Value(led_output_sel), 15, 1), Field(selBefore, 15, 1));
  EXPECT_EQ(Field(rig.Value(led_output_sel), 17, 1), Field(selBefore, 17, 1));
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
  EXPECT_EQ(Field(saved, 3, 1), 1u);   // LED3 unlinked: greyed, its bits stay as stored
  EXPECT_EQ(Field(saved, 14, 2), 1u);
  EXPECT_EQ(Field(saved, 31, 1), 1u);
  // Linking LED3 enables its box at once; the power LED follows no link.
  Page(rig)->SendEvent(NMK::LED_LINK_CHANGED, LED_3, 4);
  EXPECT_TRUE(led3->IsEnabled());
  Page(rig)->SendEvent(NMK::LED_LINK_CHANGED, LED_POWER, 0);
  EXPECT_TRUE(rig.ctl<wxCheckBox>(B::ID_CHECKBOX_POWER_LED_NMK_IND)->IsEnabled());
  // The indication off: every per-LED control greyed, nothing of them written: the register stays.
  rig.ctl<wxCheckBox>(B::ID_CHECKBOX7)->SetValue(false);
  Page(rig)->EnableGenNewEncKeyControls();
  EXPECT_FALSE(led2->IsEnabled());
  EXPECT_FALSE(rig.ctl<wxCheckBox>(B::ID_CHECKBOX_NMK_OFF_BEHAVR_AT_FIRST_HALF_PERIOD)->IsEnabled());
  ASSERT_TRUE(rig.Save());
  EXPECT_EQ(rig.Value(led_nmk_ind_configured), saved);
  EXPECT_EQ(Field(rig.Value(led_options), 9, 1), 0u);
}

// OK with every page the window really has: two events on one input whose press-time windows touch
// raise the question (No keeps the window open and writes nothing, Yes saves); the same windows on
// different inputs, or windows with a gap, raise none.
TEST(ButtonPagesOverlap, OkAsksOnlyForTouchingWindowsOnOneInput) {
  ButtonWnds::SetPageFactoryForTesting(nullptr);
  struct Case {
    const char* what;
    bool k7;
    uint32_t pins;      // button_input_sel: standby 12-15, factory reset 8-11, new NMK 4-7, RedezoZazizod 0-3
    uint32_t nmkAndFr;  // button_gen_encryp_key_fr_trig_time_set
    uint32_t sc;        // button_sc_trig_time_set: start min 0-3, period 4-6
    bool asked;
  };
  // Factory reset minimum index 5 (2.0 s) + 2 = 4.0 s; new NMK 4 + 2 = 6 s or 5 + 1 = 6 s.
  const uint32_t fr = 5u << 7 | 2u << 13;
  const Case cases[] = {
      {"K3 factory reset 2-4 s and new NMK 4-6 s on PIN#68", false, 7u << 8 | 7u << 4, fr | 4u | 2u << 4, 0, true},
      {"K3 the same windows on two inputs", false, 7u << 8 | 5u << 4, fr | 4u | 2u << 4, 0, false},
      {"K3 factory reset 2-4 s and new NMK 5-6 s on one input", false, 7u << 8 | 7u << 4, fr | 5u | 1u << 4, 0, false},
      {"K7 factory reset 2-4 s and new NMK 4-6 s on BUTTON2", true, 2u << 8 | 2u << 4, fr | 4u | 2u << 4, 0, true},
      {"K7 RedezoZazizod start 0.8-2.8 s and new NMK 2-3 s on BUTTON1", true, 1u << 4 | 1u, 2u | 1u << 4, 2u | 2u << 4,
       true},
      {"K7 the same windows on two inputs", true, 1u << 4 | 2u, 2u | 1u << 4, 2u | 2u << 4, false},
  };
  testsupport::DialogRecorder boxes;
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    Opened rig(k.k7 ? FLASH_TYPE_K7_PARAMCONFIG : FLASH_TYPE_K3_PARAMCONFIG,
               k.k7 ? settingstest::kK7Rev : settingstest::kK3Rev, [&](CustomParamContainer& c) {
                 Set(c, button_input_sel, k.pins);
                 Set(c, button_gen_encryp_key_fr_trig_time_set, k.nmkAndFr);
                 Set(c, button_sc_trig_time_set, k.sc);
                 Set(c, button_stdby_trig_time_set, 0);
                 Set(c, button_options, 0);  // no double clicks: they would reset the press times
               });
    ASSERT_TRUE(rig.loaded && rig.filled);
    const uint32_t before = rig.Value(button_control);
    rig.ctl<wxChoice>(B::ID_CHOICE11)->SetSelection(Field(before, 1, 1) ? 0 : 1);  // the new-NMK level changed
    boxes.shown.clear();
    bool stayed = false;
    settingstest::RunModal(*rig.window, [&] {
      boxes.answer = wxID_NO;
      settingstest::Click(rig.window->GetOkButton());
      stayed = rig.window->IsModal();
      if (stayed) {
        EXPECT_EQ(rig.Value(button_control), before);
        boxes.answer = wxID_YES;
        settingstest::Click(rig.window->GetOkButton());
      }
      if (rig.window->IsModal()) {
        ADD_FAILURE() << "OK answered yes did not close the window";
        rig.window->EndModal(wxID_CANCEL);
      }
    });
    EXPECT_EQ(stayed, k.asked);
    if (k.asked) {
      ASSERT_EQ(boxes.shown.size(), 2u);
      for (const auto& s : boxes.shown) {
        EXPECT_EQ(s.message, "Button action times are overlapped. Do you want to continue?");
        EXPECT_TRUE(s.style & wxYES_NO);
      }
    } else {
      EXPECT_TRUE(boxes.shown.empty()) << boxes.shown[0].message;
    }
    EXPECT_NE(Field(rig.Value(button_control), 1, 1), Field(before, 1, 1));
  }
}

// The K4 container (either parameter block) gets the K3 button pages: K3 lists, "PIN#68 (GPIO23)"
// frees a level, and what is chosen is saved where the container can read the register back and
// shown by the next fill.
TEST_F(GenNewNmk, TheK4ContainerGetsTheK3ButtonPages) {
  ButtonWnds::SetPageFactoryForTesting(nullptr);
  for (t_flash_type kind : {FLASH_TYPE_K4_PARAMCONFIG_A, FLASH_TYPE_K4_PARAMCONFIG_B}) {
    SCOPED_TRACE(static_cast<int>(kind));
    Opened rig(kind, settingstest::kK4Rev, [](CustomParamContainer& c) {
      for (t_param p : {button_input_sel, button_control, button_options, button_stdby_trig_time_set,
                        button_gen_encryp_key_fr_trig_time_set, button_sc_trig_time_set})
        c.SetParamValue(p, 0u);
    });
    ASSERT_TRUE(rig.loaded && rig.filled);
    ASSERT_EQ(rig.container.GetFlashChannel(), PARAM_CHANNEL_K4_TR069);
    auto held = [&](t_param p) {
      uint32_t v = 0;
      return rig.container.GetParamValue(p, v);
    };
    EXPECT_NE(rig.page<StandbyButtonTabK3>(Tab::TAB_STANDBY_BUTTON), nullptr);
    EXPECT_NE(rig.page<FactoryResetTabK3>(Tab::TAB_FACTORY_RESET), nullptr);
    EXPECT_NE(rig.page<SCButtonTabK3>(Tab::TAB_SC_BUTTON), nullptr);
    auto* nmk = rig.page<GenerateNewEncrypKeyTabK3>(Tab::TAB_GEN_NEW_NMK);
    ASSERT_NE(nmk, nullptr);
    EXPECT_EQ(Opened::Items(rig.ctl<wxChoice>(B::ID_CHOICE12)).size(), 8u);
    EXPECT_EQ(Opened::Items(rig.ctl<wxChoice>(B::ID_CHOICE30)).size(), 12u);
    EXPECT_FALSE(rig.ctl<wxChoice>(B::ID_CHOICE56)->IsEnabled());
    rig.ctl<wxChoice>(B::ID_CHOICE12)->SetStringSelection("PIN#68 (GPIO23)");
    nmk->OnBTN_GEN_ENCRYP_SEL_ChoiceSelect();
    EXPECT_TRUE(rig.ctl<wxChoice>(B::ID_CHOICE11)->IsEnabled());
    rig.ctl<wxChoice>(B::ID_CHOICE11)->SetSelection(1);
    rig.ctl<wxChoice>(B::ID_CHOICE13)->SetStringSelection("10.0");
    nmk->OBTN_TRIGGER_GEN_ENCRYP_KEY_MIN_ChoiceSelect();
    rig.ctl<wxChoice>(B::ID_CHOICE14)->SetStringSelection("12.0");
    rig.ctl<wxChoice>(B::ID_CHOICE30)->SetStringSelection("LED1,LED2");
    rig.ctl<wxChoice>(B::ID_CHOICE8)->SetStringSelection("PIN#72 (GPIO26)");
    rig.page<FactoryResetTab>(Tab::TAB_FACTORY_RESET)->SendEvent(FactoryResetTab::INPUT_CHOSEN);
    if (kind == FLASH_TYPE_K4_PARAMCONFIG_A)
      settingstest::RunModal(*rig.window, [&] {
        rig.window->GetNotebook()->SetSelection(Tab::TAB_GEN_NEW_NMK);
        settingstest::KeepScreenshot(rig.window.get(), "ledbutton_button_pages_k4_block_a_nmk");
        settingstest::Click(rig.window->GetCancelButton());
      });
    ASSERT_TRUE(rig.Save());
    const bool pins = held(button_input_sel), levels = held(button_control),
               times = held(button_gen_encryp_key_fr_trig_time_set), leds = held(led_output_sel);
    if (kind == FLASH_TYPE_K4_PARAMCONFIG_A) { EXPECT_TRUE(pins && levels && times); }
    if (pins) {
      EXPECT_EQ(Field(rig.Value(button_input_sel), 4, 4), 7u);
      EXPECT_EQ(Field(rig.Value(button_input_sel), 8, 4), 5u);
    }
    if (levels) { EXPECT_EQ(Field(rig.Value(button_control), 1, 1), 1u); }
    if (times) {
      EXPECT_EQ(Field(rig.Value(button_gen_encryp_key_fr_trig_time_set), 0, 4), 10u);
      EXPECT_EQ(Field(rig.Value(button_gen_encryp_key_fr_trig_time_set), 4, 3), 2u);
    }
    if (leds) { EXPECT_EQ(Field(rig.Value(led_output_sel), 25, 4), 8u); }
    ASSERT_TRUE(rig.helper.UpdateView());
    if (pins) {
      EXPECT_EQ(Sel(rig, B::ID_CHOICE12), "PIN#68 (GPIO23)");
      EXPECT_EQ(Sel(rig, B::ID_CHOICE8), "PIN#72 (GPIO26)");
    }
    if (levels) { EXPECT_EQ(rig.ctl<wxChoice>(B::ID_CHOICE11)->GetSelection(), 1); }
    if (times) {
      EXPECT_EQ(Sel(rig, B::ID_CHOICE13), "10.0");
      EXPECT_EQ(Sel(rig, B::ID_CHOICE14), "12.0");
    }
    if (leds) { EXPECT_EQ(Sel(rig, B::ID_CHOICE30), "LED1,LED2"); }
  }
}

// After a fill that shows and hides controls, the pages with an indication per LED are laid out
// again: every shown control of the page gets its height and no two overlap (the page scrolls where
// it is taller than the window; squeezed, the sizer gave the last rows no height and GTK drew them
// over the rows above).
TEST_F(GenNewNmk, PagesWithPerLedIndicationsAreLaidOutAfterTheFill) {
  ButtonWnds::SetPageFactoryForTesting(nullptr);
  struct Case {
    const char* what;
    t_flash_type kind;
    uint32_t revision;
  };
  const Case cases[] = {
      {"K3", FLASH_TYPE_K3_PARAMCONFIG, settingstest::kK3Rev},
      {"K7 LED groups", FLASH_TYPE_K7_PARAMCONFIG, K7Revision({}, {led_nmk_ind_configured})},
      {"K7 per LED", FLASH_TYPE_K7_PARAMCONFIG, K7Revision({led_nmk_ind_configured, led_fr_ind_configured})},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    Opened rig(k.kind, k.revision);
    ASSERT_TRUE(rig.loaded && rig.filled);
    for (Tab::tE_Tab tab : {Tab::TAB_FACTORY_RESET, Tab::TAB_GEN_NEW_NMK}) {
      SCOPED_TRACE(tab);
      settingstest::RunModal(*rig.window, [&] {
        rig.window->GetNotebook()->SetSelection(tab);
        wxTheApp->Yield(true);
        std::vector<wxWindow*> shown;
        std::function<void(wxWindow*)> walk = [&](wxWindow* w) {
          for (wxWindow* child : w->GetChildren()) {
            if (!child->IsShown()) continue;
            if (dynamic_cast<wxStaticBox*>(child) || dynamic_cast<wxScrolledWindow*>(child))
              walk(child);
            else
              shown.push_back(child);
          }
        };
        walk(rig.window->GetPagePanel(tab));
        EXPECT_GT(shown.size(), 10u);
        for (wxWindow* c : shown) EXPECT_GE(c->GetSize().y, c->GetBestSize().y) << c->GetLabel();
        for (size_t i = 0; i < shown.size(); ++i)
          for (size_t j = i + 1; j < shown.size(); ++j)
            EXPECT_FALSE(shown[i]->GetScreenRect().Intersects(shown[j]->GetScreenRect()))
                << shown[i]->GetLabel() << " / " << shown[j]->GetLabel();
        if (tab == Tab::TAB_GEN_NEW_NMK)
          settingstest::KeepScreenshot(rig.window.get(), std::string("ledbutton_gen_new_nmk_layout_") +
                                                             (k.kind == FLASH_TYPE_K3_PARAMCONFIG ? "k3" : "k7") +
                                                             std::to_string(k.revision));
        settingstest::Click(rig.window->GetCancelButton());
      });
    }
  }
}

}  // namespace

