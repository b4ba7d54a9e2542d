// The LED pages of the "Leds and Buttons" window end to end: the main frame against simulated K7
// adapters of revisions without and with the always-on parameters and dimming, LED4 mounted or not
// (bit 2 of board_options2 preset in the adapter's flash), and a K3 adapter, through the running
// engine in a private network namespace. The frame loads the adapter, the window is opened as the
// frame opens it and values are changed on the GPIO mapping, General, Standby Led, RedezoZazizod Led
// and Special Options pages, "Save to Adaptor" writes them, the fields these pages own are read back
// from the simulated flash and the window opened again shows them. The RedezoZazizod timeout list
// follows the logged-in adapter's firmware word. The same pages on K3 and K7 image files. The Standby
// Button and Factory Reset pages of the K3 adapter saved and shown again. Pictures kept.
//
// This program has a main() of its own: it enters the namespace, then starts wxWidgets on the display.
#include "src/view/main/frame_custom_net_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/notebook.h>
#include <wx/panel.h>

#include "ButtonWnds.h"
#include "CEngineWrapper.h"
#include "FactoryResetTab.h"
#include "GPIOMappingTab.h"
#include "IMyCustomHelper.h"
#include "SCLedTab.h"
#include "StandbyButtonTab.h"
#include "src/app_engine/src/core/transactions/txn_test_support.h"
#include "src/view/custom/custom_container_support.h"
#include "src/view/windows/settings/param_window_driver.h"
#include "src/view/windows/settings/settings_test_support.h"
#include "support/netns_wx_main.h"
#include "ledbutton_adapter_rig.h"

namespace enginetest {
namespace {

using settingstest::Click;
using settingstest::KeepScreenshot;
using settingstest::RunModal;
using B = ButtonWnds;
using Tab = LedButtonPages;

struct Case {
  const char* name;
  uint32_t revision;
  bool led4;
};

class LedPagesEndToEnd : public LedPagesRig, public ::testing::WithParamInterface<Case> {
 protected:
  LedPagesEndToEnd() { k7Revision = GetParam().revision; }
};

TEST_P(LedPagesEndToEnd, K7AdapterPagesSavedToTheAdapterAndShownAgain) {
  const Case k = GetParam();
  const uint32_t rev = k.revision;
  const bool aon = Holds(rev, led_ctrl_stdby_aon);
  const uint32_t board = Stored(kK7, PARAM_CHANNEL_K7, rev, board_options2);
  Preset(kK7, PARAM_CHANNEL_K7, rev, board_options2, k.led4 ? board | 4u : board & ~4u);
  Preset(kK7, PARAM_CHANNEL_K7, rev, led_gpio_map, 0);
  Preset(kK7, PARAM_CHANNEL_K7, rev, button_gpio_map, 0);
  Preset(kK7, PARAM_CHANNEL_K7, rev, led_output_sel, 0);
  Preset(kK7, PARAM_CHANNEL_K7, rev, led_control, 0);
  for (t_param p : {led_ctrl_power_aon, led_ctrl_stdby_aon, led_ctrl_poweronpairing_aon})
    if (Holds(rev, p)) Preset(kK7, PARAM_CHANNEL_K7, rev, p, 0x00030005);
  if (Holds(rev, led_dimming)) Preset(kK7, PARAM_CHANNEL_K7, rev, led_dimming, 0x8005);
  Menu(viewFrame::ID_MENUITEM_LOADFROMADAPTOR);
  ASSERT_EQ(viewFrame::GetCustomSourceNameLoaded(), Text(kK7));
  ASSERT_EQ(frame->GetContainer().GetFlashSVNRev(), rev);

  Open([&](ButtonWnds& w) {
    auto* gpio = dynamic_cast<GPIOMappingTab*>(w.GetTabHelpers().at(Tab::TAB_GPIO_MAPPING));
    ASSERT_NE(gpio, nullptr);
    auto* led4 = Control<wxChoice>(w, B::ID_CHOICE_LED4_LINKTOGPIO);
    EXPECT_EQ(led4->GetStringSelection(), "DISABLED");
    EXPECT_EQ(Control<wxChoice>(w, B::ID_CHOICE32)->GetCount(), k.led4 ? 5u : 4u);
    EXPECT_EQ(Control<wxCheckBox>(w, B::ID_CHECKBOX26)->IsEnabled(), k.led4);
    // GPIO mapping: LED1 on GPIO_3, LED4 on GPIO_7 (mounting it).
    Control<wxChoice>(w, B::ID_CHOICE_LED1_LINKTOGPIO)->SetStringSelection("GPIO_3");
    gpio->SendEvent(GPIOMappingTab::LED_CHOICE_CHANGED, LED_1);
    led4->SetStringSelection("GPIO_7");
    gpio->SendEvent(GPIOMappingTab::LED_CHOICE_CHANGED, LED_4);
    KeepScreenshot(&w, std::string("e2e_led_pages_") + k.name + "_gpio");
    // General: power blinking on; Standby Led: enabled; RedezoZazizod Led: LED 2 is LED2; Special:
    // LED1 inverted.
    Control<wxCheckBox>(w, B::ID_CHECKBOX11)->SetValue(true);
    Control<wxChoice>(w, B::ID_CHOICE21)->SetSelection(1);
    Control<wxChoice>(w, B::ID_CHOICE34)->SetStringSelection("LED2");
    Control<wxCheckBox>(w, B::ID_CHECKBOX23)->SetValue(true);
    if (aon) {
      EXPECT_EQ(Control<wxComboBox>(w, B::ID_COMBOBOX8)->GetValue(), "500");
      Control<wxComboBox>(w, B::ID_COMBOBOX8)->SetValue("1250");
    }
    w.GetNotebook()->SetSelection(Tab::TAB_STANDBY_LED);
    KeepScreenshot(&w, std::string("e2e_led_pages_") + k.name + "_standby");
    Click(w.GetOkButton());
    EXPECT_FALSE(w.IsShown());
  });
  if (aon) {
    ASSERT_EQ(dialogs.Boxes().size(), 1u);
    EXPECT_EQ(dialogs.Boxes()[0], "ON Period value has been rounded to multiple of 100ms");
  } else {
    EXPECT_TRUE(dialogs.Boxes().empty());
  }
  const size_t k3Writes = devices_.Writes(kK3);
  Menu(viewFrame::ID_MENUITEM_SAVETOADAPTOR);
  EXPECT_EQ(devices_.Writes(kK3), k3Writes);
  EXPECT_EQ(Field(Stored(kK7, PARAM_CHANNEL_K7, rev, led_gpio_map), 0, 4), 3u);
  EXPECT_EQ(Field(Stored(kK7, PARAM_CHANNEL_K7, rev, led_gpio_map), 12, 4), 5u);
  EXPECT_EQ(Field(Stored(kK7, PARAM_CHANNEL_K7, rev, board_options2), 2, 1), 1u);
  EXPECT_EQ(Field(Stored(kK7, PARAM_CHANNEL_K7, rev, led_options), 1, 1), 1u);
  EXPECT_EQ(Field(Stored(kK7, PARAM_CHANNEL_K7, rev, led_output_sel), 9, 3), 1u);
  EXPECT_EQ(Field(Stored(kK7, PARAM_CHANNEL_K7, rev, led_output_sel), 6, 3), 2u);
  EXPECT_EQ(Field(Stored(kK7, PARAM_CHANNEL_K7, rev, led_control), 13, 1), 1u);
  if (aon) { EXPECT_EQ(Field(Stored(kK7, PARAM_CHANNEL_K7, rev, led_ctrl_stdby_aon), 0, 9), 12u); }
  if (Holds(rev, led_dimming)) { EXPECT_EQ(Stored(kK7, PARAM_CHANNEL_K7, rev, led_dimming), 0x8005u); }

  // Read back from the adapter: the window shows what it now holds.
  Menu(viewFrame::ID_MENUITEM_LOADFROMADAPTOR);
  Open([&](ButtonWnds& w) {
    EXPECT_EQ(Control<wxChoice>(w, B::ID_CHOICE_LED1_LINKTOGPIO)->GetStringSelection(), "GPIO_3");
    EXPECT_EQ(Control<wxChoice>(w, B::ID_CHOICE_LED4_LINKTOGPIO)->GetStringSelection(), "GPIO_7");
    EXPECT_EQ(Control<wxChoice>(w, B::ID_CHOICE32)->GetCount(), 5u);  // LED4 mounted now
    EXPECT_TRUE(Control<wxCheckBox>(w, B::ID_CHECKBOX11)->GetValue());
    EXPECT_EQ(Control<wxChoice>(w, B::ID_CHOICE21)->GetStringSelection(), "Enabled");
    EXPECT_EQ(Control<wxChoice>(w, B::ID_CHOICE34)->GetStringSelection(), "LED2");
    EXPECT_TRUE(Control<wxCheckBox>(w, B::ID_CHECKBOX23)->GetValue());
    if (aon) { EXPECT_EQ(Control<wxComboBox>(w, B::ID_COMBOBOX8)->GetValue(), "1200"); }
    w.GetNotebook()->SetSelection(Tab::TAB_SC_LED);
    KeepScreenshot(&w, std::string("e2e_led_pages_") + k.name + "_reopened");
    Click(w.GetCancelButton());
  });
}

INSTANTIATE_TEST_SUITE_P(Revisions, LedPagesEndToEnd,
                         ::testing::Values(Case{"k7_9045_led4_absent", 9045, false},
                                           Case{"k7_12538_led4_mounted", 12538, true},
                                           Case{"k7_13631_led4_absent", 13631, false}),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// The timeout list asks the logged-in adapter: its firmware word as it comes, compared with 32761.
class LedPagesFirmware : public LedPagesRig {};

TEST_F(LedPagesFirmware, TimeoutListFollowsTheLoggedInAdaptersFirmwareWord) {
  Menu(viewFrame::ID_MENUITEM_LOADFROMADAPTOR);
  ASSERT_EQ(viewFrame::GetCustomSourceNameLoaded(), Text(kK7));
  struct Step {
    uint32_t word;
    size_t items;
  };
  for (const Step& s : {Step{32761, 14}, Step{32762, 7}, Step{0x00050403, 7}}) {
    SCOPED_TRACE(s.word);
    devices_.EditProfile(kK7, [&](simadapter::DeviceProfile& p) { p.firmware = s.word; });
    CEngineWrapper bridge(nullptr);
    uint32_t seen = 0;
    ASSERT_TRUE(WaitFor([&] { return bridge.GetFWSvnRevision(seen) && seen == s.word; }, 30s)) << seen;
    ButtonsHelper* helper = LedHelper(frame);
    ButtonWnds window(frame, helper);
    ASSERT_TRUE(helper->UpdateView());
    auto* timeout = Control<wxChoice>(window, B::ID_CHOICE42);
    EXPECT_EQ(timeout->GetCount(), s.items);
    EXPECT_EQ(timeout->GetString(0), s.items == 14 ? "10" : "20");
  }
}

TEST_F(LedPagesFirmware, K3AdapterPagesSavedToTheAdapterAndShownAgain) {
  Preset(kK3, PARAM_CHANNEL_K3, kK3Rev, led_output_sel, 0);
  Preset(kK3, PARAM_CHANNEL_K3, kK3Rev, led_timing, 0);
  Preset(kK3, PARAM_CHANNEL_K3, kK3Rev, led_control, 0);
  ASSERT_EQ(login->ConnectToDevice(Text(kK3)), 1);
  ASSERT_TRUE(WaitFor([&] { return Selected() == Text(kK3); }, 15s));
  Menu(viewFrame::ID_MENUITEM_LOADFROMADAPTOR);
  ASSERT_EQ(viewFrame::GetCustomSourceNameLoaded(), Text(kK3));
  Open([&](ButtonWnds& w) {
    EXPECT_FALSE(w.GetPagePanel(Tab::TAB_GPIO_MAPPING)->IsEnabled());
    Control<wxChoice>(w, B::ID_CHOICE21)->SetStringSelection("LED6");          // standby LED
    Control<wxComboBox>(w, B::ID_COMBOBOX6)->SetStringSelection("1.5");         // power blink period
    Control<wxChoice>(w, B::ID_CHOICE32)->SetStringSelection("LED5");           // RedezoZazizod LED 1
    Control<wxCheckBox>(w, B::ID_CHECKBOX21)->SetValue(true);                   // LED6 inverted
    w.GetNotebook()->SetSelection(Tab::TAB_GENERAL);
    KeepScreenshot(&w, "e2e_led_pages_k3_adapter_general");
    Click(w.GetOkButton());
    EXPECT_FALSE(w.IsShown());
  });
  const size_t k7Writes = devices_.Writes(kK7);
  Menu(viewFrame::ID_MENUITEM_SAVETOADAPTOR);
  EXPECT_EQ(devices_.Writes(kK7), k7Writes);
  EXPECT_TRUE(dialogs.Boxes().empty()) << dialogs.Boxes().front();
  const uint32_t sel = Stored(kK3, PARAM_CHANNEL_K3, kK3Rev, led_output_sel);
  EXPECT_EQ(Field(sel, 9, 3), 6u);
  EXPECT_EQ(Field(sel, 3, 3), 5u);
  EXPECT_EQ(Field(Stored(kK3, PARAM_CHANNEL_K3, kK3Rev, led_timing), 28, 4), 3u);
  EXPECT_EQ(Field(Stored(kK3, PARAM_CHANNEL_K3, kK3Rev, led_control), 18, 1), 1u);
  Menu(viewFrame::ID_MENUITEM_LOADFROMADAPTOR);
  Open([&](ButtonWnds& w) {
    EXPECT_EQ(Control<wxChoice>(w, B::ID_CHOICE21)->GetStringSelection(), "LED6");
    EXPECT_EQ(Control<wxComboBox>(w, B::ID_COMBOBOX6)->GetStringSelection(), "1.5");
    EXPECT_EQ(Control<wxChoice>(w, B::ID_CHOICE32)->GetStringSelection(), "LED5");
    EXPECT_EQ(Control<wxChoice>(w, B::ID_CHOICE35)->GetCount(), 11u);  // LED 1 beyond LED3: 100 ms steps
    EXPECT_TRUE(Control<wxCheckBox>(w, B::ID_CHECKBOX21)->GetValue());
    w.GetNotebook()->SetSelection(Tab::TAB_SC_LED);
    KeepScreenshot(&w, "e2e_led_pages_k3_adapter_reopened");
    Click(w.GetCancelButton());
  });
}

// The Standby Button and Factory Reset pages of a K3 adapter: pins, level, press times and the
// indication changed, saved to the adapter, read back from its flash and shown again.
TEST_F(LedPagesFirmware, K3AdapterButtonPagesSavedToTheAdapterAndShownAgain) {
  Preset(kK3, PARAM_CHANNEL_K3, kK3Rev, button_options, 0x18);  // exit and enter standby events on
  for (t_param p : {button_input_sel, button_control, button_stdby_trig_time_set,
                    button_gen_encryp_key_fr_trig_time_set, led_output_sel, led_timing})
    Preset(kK3, PARAM_CHANNEL_K3, kK3Rev, p, 0);
  ASSERT_EQ(login->ConnectToDevice(Text(kK3)), 1);
  ASSERT_TRUE(WaitFor([&] { return Selected() == Text(kK3); }, 15s));
  Menu(viewFrame::ID_MENUITEM_LOADFROMADAPTOR);
  ASSERT_EQ(viewFrame::GetCustomSourceNameLoaded(), Text(kK3));
  Open([&](ButtonWnds& w) {
    auto* standby = dynamic_cast<StandbyButtonTab*>(w.GetTabHelpers().at(Tab::TAB_STANDBY_BUTTON));
    auto* reset = dynamic_cast<FactoryResetTab*>(w.GetTabHelpers().at(Tab::TAB_FACTORY_RESET));
    ASSERT_TRUE(standby && reset);
    Control<wxChoice>(w, B::ID_CHOICE2)->SetStringSelection("PIN#68 (GPIO23)");
    standby->OnBTN_STDBY_SEL_ChoiceSelect();
    Control<wxChoice>(w, B::ID_CHOICE1)->SetSelection(1);
    Control<wxChoice>(w, B::ID_CHOICE3)->SetStringSelection("3.0");
    standby->OnBTN_TRIGGER_EXIT_STDBY_MIN_ChoiceSelect();
    Control<wxChoice>(w, B::ID_CHOICE4)->SetStringSelection("5.0");
    Control<wxChoice>(w, B::ID_CHOICE5)->SetStringSelection("8.0");
    standby->OnBTN_TRIGGER_ENTER_STDBY_MIN_ChoiceSelect();
    Control<wxChoice>(w, B::ID_CHOICE8)->SetStringSelection("PIN#72 (GPIO26)");
    reset->SendEvent(FactoryResetTab::INPUT_CHOSEN);
    Control<wxChoice>(w, B::ID_CHOICE9)->SetStringSelection("2.4");
    reset->SendEvent(FactoryResetTab::MIN_CHOSEN);
    Control<wxChoice>(w, B::ID_CHOICE10)->SetStringSelection("5.4");
    Control<wxChoice>(w, B::ID_CHOICE26)->SetStringSelection("1.5");
    Control<wxChoice>(w, B::ID_CHOICE25)->SetStringSelection("LED2,LED3");
    w.GetNotebook()->SetSelection(Tab::TAB_STANDBY_BUTTON);
    KeepScreenshot(&w, "e2e_button_pages_k3_adapter_standby");
    Click(w.GetOkButton());
    EXPECT_FALSE(w.IsShown());
  });
  Menu(viewFrame::ID_MENUITEM_SAVETOADAPTOR);
  EXPECT_TRUE(dialogs.Boxes().empty()) << dialogs.Boxes().front();
  const uint32_t pins = Stored(kK3, PARAM_CHANNEL_K3, kK3Rev, button_input_sel);
  EXPECT_EQ(Field(pins, 12, 4), 7u);
  EXPECT_EQ(Field(pins, 8, 4), 5u);
  EXPECT_EQ(Field(Stored(kK3, PARAM_CHANNEL_K3, kK3Rev, button_control), 3, 1), 1u);
  const uint32_t standbyTimes = Stored(kK3, PARAM_CHANNEL_K3, kK3Rev, button_stdby_trig_time_set);
  EXPECT_EQ(Field(standbyTimes, 7, 4), 3u);
  EXPECT_EQ(Field(standbyTimes, 11, 3), 2u);
  EXPECT_EQ(Field(standbyTimes, 0, 4), 8u);
  EXPECT_EQ(Field(standbyTimes, 4, 3), 0u);
  const uint32_t resetTimes = Stored(kK3, PARAM_CHANNEL_K3, kK3Rev, button_gen_encryp_key_fr_trig_time_set);
  EXPECT_EQ(Field(resetTimes, 7, 6), 6u);
  EXPECT_EQ(Field(resetTimes, 13, 3), 3u);
  EXPECT_EQ(Field(Stored(kK3, PARAM_CHANNEL_K3, kK3Rev, led_timing), 16, 4), 3u);
  EXPECT_EQ(Field(Stored(kK3, PARAM_CHANNEL_K3, kK3Rev, led_output_sel), 21, 4), 10u);
  EXPECT_EQ(Field(Stored(kK3, PARAM_CHANNEL_K3, kK3Rev, button_options), 3, 2), 3u);
  Menu(viewFrame::ID_MENUITEM_LOADFROMADAPTOR);
  Open([&](ButtonWnds& w) {
    EXPECT_EQ(Control<wxChoice>(w, B::ID_CHOICE2)->GetStringSelection(), "PIN#68 (GPIO23)");
    EXPECT_EQ(Control<wxChoice>(w, B::ID_CHOICE1)->GetSelection(), 1);
    EXPECT_EQ(Control<wxChoice>(w, B::ID_CHOICE3)->GetStringSelection(), "3.0");
    EXPECT_EQ(Control<wxChoice>(w, B::ID_CHOICE4)->GetStringSelection(), "5.0");
    EXPECT_EQ(Control<wxChoice>(w, B::ID_CHOICE5)->GetStringSelection(), "8.0");
    EXPECT_EQ(Control<wxChoice>(w, B::ID_CHOICE8)->GetStringSelection(), "PIN#72 (GPIO26)");
    EXPECT_EQ(Control<wxChoice>(w, B::ID_CHOICE9)->GetStringSelection(), "2.4");
    EXPECT_EQ(Control<wxChoice>(w, B::ID_CHOICE10)->GetStringSelection(), "5.4");
    EXPECT_EQ(Control<wxChoice>(w, B::ID_CHOICE26)->GetStringSelection(), "1.5");
    EXPECT_EQ(Control<wxChoice>(w, B::ID_CHOICE25)->GetStringSelection(), "LED2,LED3");
    w.GetNotebook()->SetSelection(Tab::TAB_FACTORY_RESET);
    KeepScreenshot(&w, "e2e_button_pages_k3_adapter_reopened");
    Click(w.GetCancelButton());
  });
}

// Image files: the K3 pages and the K7 pages edited, saved to a file and read back. The K7 fixture
// image wires the standby and new-NMK buttons to one input (7) with touching windows (exit standby
// 9 to 15 s, new NMK 15 to 16 s): OK asks about it and goes on with yes. The K3 image has no overlap.
TEST_F(LedPagesFirmware, ImageFilesEditedSavedAndReadBack) {
  struct FileCase {
    const char* name;
    t_flash_type kind;
    bool overlap;
  };
  dialogs.yesNo = wxID_YES;
  for (const FileCase& f : {FileCase{"k7", FLASH_TYPE_K7_PARAMCONFIG, true}, FileCase{"k3", FLASH_TYPE_K3_PARAMCONFIG, false}}) {
    SCOPED_TRACE(f.name);
    dialogs.shown.clear();
    const std::string in = dir.file(std::string(f.name) + "_in.bin"), out = dir.file(std::string(f.name) + "_out.bin");
    customtest::WriteBytes(in, customtest::ImageWithErasedRuleBlocks(f.kind));
    ASSERT_TRUE(frame->LoadFromParamconfig(settingstest::Utf8(in)));
    CustomParamContainer& box = frame->GetContainer();
    for (t_param map : {led_gpio_map, button_gpio_map})
      if (box.IsParamSupportedInTheFlash(map)) box.SetParamValue(map, 0u);
    for (t_param p : {led_ctrl_power_aon, led_ctrl_stdby_aon, led_ctrl_poweronpairing_aon})
      if (box.IsParamSupportedInTheFlash(p)) box.SetParamValue(p, 0x00030005u);
    Open([&](ButtonWnds& w) {
      Control<wxChoice>(w, B::ID_CHOICE34)->SetStringSelection("LED3");
      Control<wxCheckBox>(w, B::ID_CHECKBOX12)->SetValue(true);
      Control<wxCheckBox>(w, B::ID_CHECKBOX25)->SetValue(true);
      w.GetNotebook()->SetSelection(Tab::TAB_SPECIAL_OPTIONS);
      KeepScreenshot(&w, std::string("e2e_led_pages_") + f.name + "_file");
      Click(w.GetOkButton());
      EXPECT_FALSE(w.IsShown());
      if (w.IsModal()) w.EndModal(wxID_CANCEL);
    });
    const std::vector<std::string> asked = dialogs.Boxes();
    if (f.overlap) {
      ASSERT_EQ(asked.size(), 1u);
      EXPECT_EQ(asked[0], "Button action times are overlapped. Do you want to continue?");
    } else {
      EXPECT_TRUE(asked.empty()) << asked.front();
    }
    ASSERT_TRUE(frame->SaveToParamconfig(settingstest::Utf8(out)));
    CustomParamContainer back;
    ButtonsHelper leds;
    leds.SetCustomParamContainer(&back);
    ASSERT_TRUE(leds.LoadFromBin(out));
    uint32_t sel = 0, options = 0, control = 0;
    ASSERT_TRUE(back.GetParamValue(led_output_sel, sel));
    ASSERT_TRUE(back.GetParamValue(led_options, options));
    ASSERT_TRUE(back.GetParamValue(led_control, control));
    EXPECT_EQ(Field(sel, 6, 3), 3u);
    EXPECT_EQ(Field(options, 6, 1), 1u);
    EXPECT_EQ(Field(control, 15, 1), 1u);
  }
}

}  // namespace
}  // namespace enginetest

int main(int argc, char** argv) { return testsupport::RunNetnsWxTests(argc, argv); }
