// The four button pages of the "Leds and Buttons" window (Standby Button, Factory Reset,
// RedezoZazizod Button, Generate New NMK) end to end: the main frame against the simulated K3 and K7
// adapters through the running engine in a private network namespace. On K3 the window's fill reads
// the adapter's strap word once per button page and fixes the active level of buttons on strapped
// pins. On K3 and K7 adapters (K7 with and without the per-LED indications 362 and 363, the LEDs
// linked to a GPIO or not) and on K3 and K7 image files, the inputs, levels, press times and
// indications of the four pages are changed, saved ("Save to Adaptor" or to a file), the fields these
// pages own read back from the simulated flash or the file, and the window opened again shows them.
// Pictures kept.
//
// This program has a main() of its own: it enters the namespace, then starts wxWidgets on the display.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/notebook.h>
#include <wx/stattext.h>

#include "ButtonWnds.h"
#include "FactoryResetTab.h"
#include "GenerateNewEncrypKeyTab.h"
#include "SCButtonTab.h"
#include "StandbyButtonTab.h"
#include "ledbutton_adapter_rig.h"
#include "src/view/custom/custom_container_support.h"
#include "src/view/windows/settings/settings_test_support.h"
#include "support/netns_wx_main.h"

namespace enginetest {
namespace {

using settingstest::Click;
using settingstest::KeepScreenshot;
using B = ButtonWnds;
using Tab = LedButtonPages;

template <typename Page>
Page* PageOf(ButtonWnds& w, Tab::tE_Tab tab) {
  auto* p = dynamic_cast<Page*>(w.GetTabHelpers().at(tab));
  EXPECT_NE(p, nullptr) << tab;
  return p;
}

// A button page: its input and active-level choices, where its button's pin and level sit in
// button_input_sel and button_control, and what the window calls when the input choice changes.
struct ButtonPage {
  const char* name;
  Tab::tE_Tab tab;
  long input, level;
  int pinShift, levelBit;
  std::function<void(ButtonWnds&)> inputChosen;
};

const std::vector<ButtonPage>& ButtonPages() {
  static const std::vector<ButtonPage> pages = {
      {"standby", Tab::TAB_STANDBY_BUTTON, B::ID_CHOICE2, B::ID_CHOICE1, 12, 3,
       [](ButtonWnds& w) { PageOf<StandbyButtonTab>(w, Tab::TAB_STANDBY_BUTTON)->OnBTN_STDBY_SEL_ChoiceSelect(); }},
      {"factory reset", Tab::TAB_FACTORY_RESET, B::ID_CHOICE8, B::ID_CHOICE7, 8, 2,
       [](ButtonWnds& w) {
         PageOf<FactoryResetTab>(w, Tab::TAB_FACTORY_RESET)->SendEvent(FactoryResetTab::INPUT_CHOSEN);
       }},
      {"RedezoZazizod", Tab::TAB_SC_BUTTON, B::ID_CHOICE16, B::ID_CHOICE15, 0, 0,
       [](ButtonWnds& w) { PageOf<SCButtonTab>(w, Tab::TAB_SC_BUTTON)->OnBTN_SC_SEL_ChoiceSelect(); }},
      {"new NMK", Tab::TAB_GEN_NEW_NMK, B::ID_CHOICE12, B::ID_CHOICE11, 4, 1,
       [](ButtonWnds& w) {
         PageOf<GenerateNewEncrypKeyTab>(w, Tab::TAB_GEN_NEW_NMK)->OnBTN_GEN_ENCRYP_SEL_ChoiceSelect();
       }},
  };
  return pages;
}

class ButtonPagesEndToEnd : public LedPagesRig {
 protected:
  void LogInToK3() {
    ASSERT_EQ(login->ConnectToDevice(Text(kK3)), 1);
    ASSERT_TRUE(WaitFor([&] { return Selected() == Text(kK3); }, 15s));
    Menu(viewFrame::ID_MENUITEM_LOADFROMADAPTOR);
    ASSERT_EQ(viewFrame::GetCustomSourceNameLoaded(), Text(kK3));
  }
};

// Straps 0x24: pins 1 and 4 strapped. Standby on pin 1 and factory reset on pin 4 show "Active Low"
// whatever button_control says; new NMK on pin 2 and RedezoZazizod on pin 3 (not strapped) show the
// stored level; all four fixed. "PIN#68 (GPIO23)" has no strap: its level is free again, and what is
// chosen there is saved and shown, still free, after the next fill.
TEST_F(ButtonPagesEndToEnd, K3FillReadsTheStrapsOncePerButtonPageAndFixesStrappedLevels) {
  servicesPtr->Configure(kK3, [](simadapter::SimStationState& s) { s.memory[FMODEHandler::kStrapAddress] = 0xFFFFFF24; });
  Preset(kK3, PARAM_CHANNEL_K3, kK3Rev, button_input_sel, 1u << 12 | 4u << 8 | 2u << 4 | 3u);
  Preset(kK3, PARAM_CHANNEL_K3, kK3Rev, button_control, 0xF);  // every button active high
  for (t_param p : {button_stdby_trig_time_set, button_gen_encryp_key_fr_trig_time_set, button_sc_trig_time_set})
    Preset(kK3, PARAM_CHANNEL_K3, kK3Rev, p, 0);
  LogInToK3();
  struct Shown {
    const char* input;
    int level;
  };
  // In page order: standby, factory reset, RedezoZazizod, new NMK.
  const Shown strapped[4] = {{"PIN#76 (LED1)", 0}, {"PIN#73 (GPIO27)", 0}, {"PIN#74 (LED3)", 1}, {"PIN#75 (LED2)", 1}};
  size_t before = StrapReads(kK3);
  const size_t k7Reads = StrapReads(kK7);
  dialogs.yesNo = wxID_NO;
  Open([&](ButtonWnds& w) {
    EXPECT_EQ(StrapReads(kK3) - before, 4u);
    for (size_t i = 0; i < ButtonPages().size(); ++i) {
      const ButtonPage& p = ButtonPages()[i];
      SCOPED_TRACE(p.name);
      EXPECT_EQ(Control<wxChoice>(w, p.input)->GetStringSelection(), strapped[i].input);
      EXPECT_EQ(Control<wxChoice>(w, p.level)->GetSelection(), strapped[i].level);
      EXPECT_FALSE(Control<wxChoice>(w, p.level)->IsEnabled());
    }
    w.GetNotebook()->SetSelection(Tab::TAB_GEN_NEW_NMK);
    KeepScreenshot(&w, "e2e_button_pages_k3_straps_fixed");
    // The pin without a strap frees the level, without another read; choose "Active High" there.
    before = StrapReads(kK3);
    for (const ButtonPage& p : ButtonPages()) {
      SCOPED_TRACE(p.name);
      Control<wxChoice>(w, p.input)->SetStringSelection("PIN#68 (GPIO23)");
      p.inputChosen(w);
      EXPECT_TRUE(Control<wxChoice>(w, p.level)->IsEnabled());
      Control<wxChoice>(w, p.level)->SetSelection(1);
    }
    EXPECT_EQ(StrapReads(kK3), before);
    KeepScreenshot(&w, "e2e_button_pages_k3_straps_freed");
    Click(w.GetOkButton());
    EXPECT_FALSE(w.IsShown());
    if (w.IsModal()) w.EndModal(wxID_CANCEL);
  });
  EXPECT_TRUE(dialogs.Boxes().empty()) << dialogs.Boxes().front();
  Menu(viewFrame::ID_MENUITEM_SAVETOADAPTOR);
  EXPECT_EQ(Stored(kK3, PARAM_CHANNEL_K3, kK3Rev, button_input_sel), 0x7777u);
  EXPECT_EQ(Field(Stored(kK3, PARAM_CHANNEL_K3, kK3Rev, button_control), 0, 4), 0xFu);
  Menu(viewFrame::ID_MENUITEM_LOADFROMADAPTOR);
  before = StrapReads(kK3);
  Open([&](ButtonWnds& w) {
    EXPECT_EQ(StrapReads(kK3) - before, 4u);
    for (const ButtonPage& p : ButtonPages()) {
      SCOPED_TRACE(p.name);
      EXPECT_EQ(Control<wxChoice>(w, p.input)->GetStringSelection(), "PIN#68 (GPIO23)");
      EXPECT_EQ(Control<wxChoice>(w, p.level)->GetStringSelection(), "Active High (3.3V)");
      EXPECT_TRUE(Control<wxChoice>(w, p.level)->IsEnabled());
    }
    Click(w.GetCancelButton());
  });
  EXPECT_EQ(StrapReads(kK7), k7Reads);
}


// What one family's pages are given, in page order (standby, factory reset, RedezoZazizod, new NMK),
// and what the registers then hold. K3: the factory-reset button alone on a pin with a strap bit (its
// level stays as the straps and the stored level fix it), the three others on "PIN#68 (GPIO23)" with
// windows apart (RedezoZazizod start 0.8-1.8 s, exit standby 3-5 s, enter standby 8 s, new NMK
// 10-12 s). K7: factory reset and RedezoZazizod on BUTTON1, standby and new NMK on BUTTON2.
struct Family {
  const char* name;
  bool k7;
  const char* inputs[4];
  uint32_t pins;    // button_input_sel
  uint32_t levels;  // button_control bits 0-3 (RedezoZazizod, new NMK, factory reset, standby)
  const char* frLed;
  uint32_t frLedCode;  // led_output_sel bits 21-24
  const char* nmkLed;
  uint32_t nmkLedCode;  // led_output_sel bits 25-28
};
const Family kK3Family = {"k3",         false, {"PIN#68 (GPIO23)", "PIN#72 (GPIO26)", "PIN#68 (GPIO23)", "PIN#68 (GPIO23)"},
                          0x7577,       0xB,   "LED2,LED3",
                          10,           "LED1,LED2",
                          8};
const Family kK7Family = {"k7", true, {"BUTTON2", "BUTTON1", "BUTTON1", "BUTTON2"}, 0x2121, 0xF, "LED2_LED3", 7, "LED1_LED2", 5};

// The K7 per-LED indication: the power LED "On" and LED2 "Blink" chosen (LED2 only when linked).
struct PerLed {
  bool on = false, linked = false;
};

void Choose(ButtonWnds& w, long id, const char* item) {
  auto* c = Control<wxChoice>(w, id);
  ASSERT_TRUE(c && c->SetStringSelection(item)) << id << " " << item;
}
void Tick(ButtonWnds& w, long id) {
  auto* box = Control<wxCheckBox>(w, id);
  ASSERT_TRUE(box && box->IsEnabled()) << id;
  box->SetValue(true);
}

// The user's edits on the four pages, through the entry points the window's handlers call.
void EditButtonPages(ButtonWnds& w, const Family& f, PerLed perLed) {
  for (size_t i = 0; i < ButtonPages().size(); ++i) {
    const ButtonPage& p = ButtonPages()[i];
    SCOPED_TRACE(p.name);
    Choose(w, p.input, f.inputs[i]);
    p.inputChosen(w);
    auto* level = Control<wxChoice>(w, p.level);
    if ((f.levels >> p.levelBit) & 1u) {
      ASSERT_TRUE(level->IsEnabled());
      level->SetSelection(1);
    } else {
      EXPECT_FALSE(level->IsEnabled());  // a pin with a strap bit
    }
  }
  auto* standby = PageOf<StandbyButtonTab>(w, Tab::TAB_STANDBY_BUTTON);
  if (!f.k7) {  // the K7 page has no exit window
    Choose(w, B::ID_CHOICE3, "3.0");
    standby->OnBTN_TRIGGER_EXIT_STDBY_MIN_ChoiceSelect();
    Choose(w, B::ID_CHOICE4, "5.0");
    w.UpdateTriggerText();  // what a maximum's choice event does
  }
  Choose(w, B::ID_CHOICE5, "8.0");
  standby->OnBTN_TRIGGER_ENTER_STDBY_MIN_ChoiceSelect();

  auto* reset = PageOf<FactoryResetTab>(w, Tab::TAB_FACTORY_RESET);
  Choose(w, B::ID_CHOICE9, "2.4");
  reset->SendEvent(FactoryResetTab::MIN_CHOSEN);
  Choose(w, B::ID_CHOICE10, "5.4");
  w.UpdateTriggerText();  // what a maximum's choice event does
  Choose(w, B::ID_CHOICE26, "1.5");

  auto* sc = PageOf<SCButtonTab>(w, Tab::TAB_SC_BUTTON);
  Choose(w, B::ID_CHOICE19, "0.8");
  sc->OnBTN_TRIGGER_SC_START_MIN_ChoiceSelect();
  Choose(w, B::ID_CHOICE20, "1.8");
  w.UpdateTriggerText();  // what a maximum's choice event does
  if (f.k7) Tick(w, B::ID_CHECKBOX_FLG_AVLNMGR_CHAIN_UKE);  // K3 has no chaining: the box stays off

  auto* nmk = PageOf<GenerateNewEncrypKeyTab>(w, Tab::TAB_GEN_NEW_NMK);
  Choose(w, B::ID_CHOICE13, "10.0");
  nmk->OBTN_TRIGGER_GEN_ENCRYP_KEY_MIN_ChoiceSelect();
  Choose(w, B::ID_CHOICE14, "12.0");
  w.UpdateTriggerText();  // what a maximum's choice event does
  Control<wxCheckBox>(w, B::ID_CHECKBOX7)->SetValue(true);
  nmk->EnableGenNewEncKeyControls();
  Choose(w, B::ID_CHOICE31, "2.0");
  Choose(w, B::ID_CHOICE33, "3");
  if (f.k7) {
    Choose(w, B::ID_CHOICE56, "end");
    Choose(w, B::ID_CHOICE64, "ON -> OFF");
  }
  if (!perLed.on) {
    Choose(w, B::ID_CHOICE25, f.frLed);
    Choose(w, B::ID_CHOICE30, f.nmkLed);
    return;
  }
  // Per LED: the power LED is always usable, LED2 only when linked to a GPIO.
  struct Row {
    long powerBox, powerChoice, led2Box, led2Choice, half;
    std::function<void(led_t, bool)> clicked;
  };
  const Row rows[] = {
      {B::ID_CHECKBOX_POWER_LED_FR_IND, B::ID_CHOICE_POWERLED_BEHAVIOR_FR_IND, B::ID_CHECKBOX_LED2_FR_IND,
       B::ID_CHOICE_LED2_BEHAVIOR_FR_IND, B::ID_CHECKBOX_FR_OFF_BEHAVR_AT_FIRST_HALF_PERIOD,
       [&](led_t led, bool on) { reset->SendEvent(FactoryResetTab::LED_BOX_CLICKED, led, on); }},
      {B::ID_CHECKBOX_POWER_LED_NMK_IND, B::ID_CHOICE_POWER_LED_BEHAVIOR_NMK_IND, B::ID_CHECKBOX_LED2_NMK_IND,
       B::ID_CHOICE_LED2_BEHAVIOR_NMK_IND, B::ID_CHECKBOX_NMK_OFF_BEHAVR_AT_FIRST_HALF_PERIOD,
       [&](led_t led, bool on) { nmk->SendEvent(GenerateNewEncrypKeyTab::LED_BOX_CLICKED, led, on); }},
  };
  for (const Row& r : rows) {
    Tick(w, r.powerBox);
    r.clicked(LED_POWER, true);
    Choose(w, r.powerChoice, "On");
    EXPECT_TRUE(Control<wxChoice>(w, r.powerChoice)->IsEnabled());
    EXPECT_EQ(Control<wxCheckBox>(w, r.led2Box)->IsEnabled(), perLed.linked);
    if (perLed.linked) {
      Tick(w, r.led2Box);
      r.clicked(LED_2, true);
      EXPECT_TRUE(Control<wxChoice>(w, r.led2Choice)->IsEnabled());
      Choose(w, r.led2Choice, "Blink");
    }
    Tick(w, r.half);
  }
}

// The fields the four pages own, as saved.
void CheckSaved(const std::function<uint32_t(t_param)>& v, const Family& f, PerLed perLed, bool held362,
                bool held363) {
  EXPECT_EQ(v(button_input_sel), f.pins);
  EXPECT_EQ(Field(v(button_control), 0, 4), f.levels);
  const uint32_t standby = v(button_stdby_trig_time_set);
  if (!f.k7) {
    EXPECT_EQ(Field(standby, 7, 4), 3u);
    EXPECT_EQ(Field(standby, 11, 3), 2u);
  }
  EXPECT_EQ(Field(standby, 0, 4), 8u);
  EXPECT_EQ(Field(standby, 4, 3), 0u);
  const uint32_t nmkAndFr = v(button_gen_encryp_key_fr_trig_time_set);
  EXPECT_EQ(Field(nmkAndFr, 0, 4), 10u);
  EXPECT_EQ(Field(nmkAndFr, 4, 3), 2u);
  EXPECT_EQ(Field(nmkAndFr, 7, 6), 6u);
  EXPECT_EQ(Field(nmkAndFr, 13, 3), 3u);
  const uint32_t sc = v(button_sc_trig_time_set);
  EXPECT_EQ(Field(sc, 0, 4), 2u);
  EXPECT_EQ(Field(sc, 4, 3), 1u);
  EXPECT_EQ(Field(v(avlnmgr_uke_control), 11, 1), f.k7 ? 1u : 0u);
  const uint32_t options = v(led_options);
  EXPECT_EQ(Field(options, 9, 1), 1u);
  EXPECT_EQ(Field(options, 22, 3), 3u);
  const uint32_t timing = v(led_timing);
  EXPECT_EQ(Field(timing, 20, 4), 4u);
  EXPECT_EQ(Field(timing, 16, 4), 3u);
  const uint32_t sel = v(led_output_sel);
  // Per LED, the LED-group fields stay as stored (0).
  EXPECT_EQ(Field(sel, 21, 4), held362 && perLed.on ? 0u : f.frLedCode);
  EXPECT_EQ(Field(sel, 25, 4), held363 && perLed.on ? 0u : f.nmkLedCode);
  if (f.k7) {
    EXPECT_EQ(Field(sel, 15, 1), 1u);
    EXPECT_EQ(Field(sel, 17, 1), 0u);
  }
  // Power LED bit 0 and "On" in bits 8-9; LED2 bit 2 and "Blink" in bits 12-13 when linked; bit 31.
  const uint32_t expected = 1u | 1u << 8 | (perLed.linked ? (1u << 2 | 2u << 12) : 0u) | 1u << 31;
  if (held362) { EXPECT_EQ(v(led_fr_ind_configured), expected); }
  if (held363) { EXPECT_EQ(v(led_nmk_ind_configured), expected); }
}

// The window opened again shows what was saved.
void CheckShown(ButtonWnds& w, const Family& f, PerLed perLed) {
  for (size_t i = 0; i < ButtonPages().size(); ++i) {
    const ButtonPage& p = ButtonPages()[i];
    SCOPED_TRACE(p.name);
    EXPECT_EQ(Control<wxChoice>(w, p.input)->GetStringSelection(), f.inputs[i]);
    EXPECT_EQ(Control<wxChoice>(w, p.level)->GetSelection(), static_cast<int>((f.levels >> p.levelBit) & 1u));
  }
  const std::pair<long, const char*> shown[] = {
      {B::ID_CHOICE5, "8.0"},  {B::ID_CHOICE9, "2.4"},  {B::ID_CHOICE10, "5.4"}, {B::ID_CHOICE19, "0.8"},
      {B::ID_CHOICE20, "1.8"}, {B::ID_CHOICE13, "10.0"}, {B::ID_CHOICE14, "12.0"}, {B::ID_CHOICE31, "2.0"},
      {B::ID_CHOICE33, "3"},   {B::ID_CHOICE26, "1.5"}};
  for (const auto& [id, text] : shown) EXPECT_EQ(Control<wxChoice>(w, id)->GetStringSelection(), text) << text;
  if (!f.k7) {
    EXPECT_EQ(Control<wxChoice>(w, B::ID_CHOICE3)->GetStringSelection(), "3.0");
    EXPECT_EQ(Control<wxChoice>(w, B::ID_CHOICE4)->GetStringSelection(), "5.0");
  }
  EXPECT_EQ(Control<wxStaticText>(w, B::ID_STATICTEXT29)->GetLabel(), "Press and Release");
  EXPECT_TRUE(Control<wxCheckBox>(w, B::ID_CHECKBOX7)->GetValue());
  EXPECT_EQ(Control<wxCheckBox>(w, B::ID_CHECKBOX_FLG_AVLNMGR_CHAIN_UKE)->GetValue(), f.k7);
  if (f.k7) {
    EXPECT_EQ(Control<wxChoice>(w, B::ID_CHOICE56)->GetStringSelection(), "end");
    EXPECT_EQ(Control<wxChoice>(w, B::ID_CHOICE64)->GetStringSelection(), "ON -> OFF");
  }
  if (!perLed.on) {
    EXPECT_EQ(Control<wxChoice>(w, B::ID_CHOICE25)->GetStringSelection(), f.frLed);
    EXPECT_EQ(Control<wxChoice>(w, B::ID_CHOICE30)->GetStringSelection(), f.nmkLed);
    return;
  }
  EXPECT_FALSE(Control<wxChoice>(w, B::ID_CHOICE30)->IsShown());
  for (long id : {B::ID_CHECKBOX_POWER_LED_FR_IND, B::ID_CHECKBOX_POWER_LED_NMK_IND,
                  B::ID_CHECKBOX_FR_OFF_BEHAVR_AT_FIRST_HALF_PERIOD, B::ID_CHECKBOX_NMK_OFF_BEHAVR_AT_FIRST_HALF_PERIOD})
    EXPECT_TRUE(Control<wxCheckBox>(w, id)->GetValue()) << id;
  for (long id : {B::ID_CHOICE_POWERLED_BEHAVIOR_FR_IND, B::ID_CHOICE_POWER_LED_BEHAVIOR_NMK_IND})
    EXPECT_EQ(Control<wxChoice>(w, id)->GetStringSelection(), "On");
  for (long id : {B::ID_CHECKBOX_LED2_FR_IND, B::ID_CHECKBOX_LED2_NMK_IND}) {
    EXPECT_EQ(Control<wxCheckBox>(w, id)->GetValue(), perLed.linked) << id;
    EXPECT_EQ(Control<wxCheckBox>(w, id)->IsEnabled(), perLed.linked) << id;
  }
  if (perLed.linked) {
    for (long id : {B::ID_CHOICE_LED2_BEHAVIOR_FR_IND, B::ID_CHOICE_LED2_BEHAVIOR_NMK_IND})
      EXPECT_EQ(Control<wxChoice>(w, id)->GetStringSelection(), "Blink");
  }
}

// What every adapter case starts from: no pin, no time, no LED group, the standby events on; the
// LEDs linked to GPIO_3 and GPIO_6 or to none, no button on a GPIO; the General page's always-on
// toggling at values it accepts.
std::vector<std::pair<t_param, uint32_t>> Presets(bool linked) {
  return {{button_input_sel, 0},
          {button_control, 0},
          {button_options, 0x18},
          {button_stdby_trig_time_set, 0},
          {button_gen_encryp_key_fr_trig_time_set, 0},
          {button_sc_trig_time_set, 0},
          {avlnmgr_uke_control, 0},
          {led_options, 0},
          {led_timing, 0},
          {led_output_sel, 0},
          {led_gpio_map, linked ? 0x43u : 0u},
          {button_gpio_map, 0},
          {led_fr_ind_configured, 0},
          {led_nmk_ind_configured, 0},
          {led_ctrl_power_aon, 0x00030005},
          {led_ctrl_stdby_aon, 0x00030005},
          {led_ctrl_poweronpairing_aon, 0x00030005}};
}

struct AdapterCase {
  const char* name;
  uint32_t revision;  // of the simulated K7 adapter
  bool k7;
  bool linked;
};

class ButtonPagesOnAdapters : public ButtonPagesEndToEnd, public ::testing::WithParamInterface<AdapterCase> {
 protected:
  ButtonPagesOnAdapters() { k7Revision = GetParam().revision; }
};

TEST_P(ButtonPagesOnAdapters, EditedSavedToTheAdapterReadBackAndShownAgain) {
  const AdapterCase k = GetParam();
  const Family& f = k.k7 ? kK7Family : kK3Family;
  const Mac mac = k.k7 ? kK7 : kK3;
  const t_param_channel channel = k.k7 ? PARAM_CHANNEL_K7 : PARAM_CHANNEL_K3;
  const uint32_t rev = k.k7 ? k.revision : kK3Rev;
  auto holds = [&](t_param p) {
    t_ParamDescriptorAttributes a;
    return ParamDescriptorLibGetParamAttribs(channel, p, rev, a);
  };
  const bool held362 = holds(led_fr_ind_configured), held363 = holds(led_nmk_ind_configured);
  const PerLed perLed{held363, k.linked};
  for (const auto& [p, value] : Presets(k.linked))
    if (holds(p)) Preset(mac, channel, rev, p, value);
  if (k.k7) {
    Menu(viewFrame::ID_MENUITEM_LOADFROMADAPTOR);
    ASSERT_EQ(viewFrame::GetCustomSourceNameLoaded(), Text(kK7));
  } else {
    LogInToK3();
  }
  const std::string shot = std::string("e2e_button_pages_") + k.name;
  dialogs.yesNo = wxID_NO;
  Open([&](ButtonWnds& w) {
    EditButtonPages(w, f, perLed);
    w.GetNotebook()->SetSelection(Tab::TAB_GEN_NEW_NMK);
    KeepScreenshot(&w, shot + "_nmk");
    w.GetNotebook()->SetSelection(Tab::TAB_FACTORY_RESET);
    KeepScreenshot(&w, shot + "_factory_reset");
    Click(w.GetOkButton());
    EXPECT_FALSE(w.IsShown()) << testing::PrintToString(dialogs.Boxes());
    if (w.IsModal()) w.EndModal(wxID_CANCEL);
  });
  for (const std::string& box : dialogs.Boxes()) EXPECT_EQ(box.find("overlapped"), std::string::npos) << box;
  const Mac other = k.k7 ? kK3 : kK7;
  const size_t otherWrites = devices_.Writes(other);
  Menu(viewFrame::ID_MENUITEM_SAVETOADAPTOR);
  EXPECT_EQ(devices_.Writes(other), otherWrites);
  CheckSaved([&](t_param p) { return Stored(mac, channel, rev, p); }, f, perLed, held362, held363);
  Menu(viewFrame::ID_MENUITEM_LOADFROMADAPTOR);
  Open([&](ButtonWnds& w) {
    CheckShown(w, f, perLed);
    w.GetNotebook()->SetSelection(Tab::TAB_GEN_NEW_NMK);
    KeepScreenshot(&w, shot + "_reopened");
    Click(w.GetCancelButton());
  });
}

INSTANTIATE_TEST_SUITE_P(Adapters, ButtonPagesOnAdapters,
                         ::testing::Values(AdapterCase{"k3", kK7Rev, false, false},
                                           AdapterCase{"k7_12538_led_groups", 12538, true, false},
                                           AdapterCase{"k7_13631_per_led_linked", 13631, true, true},
                                           AdapterCase{"k7_13631_per_led_not_linked", 13631, true, false}),
                         [](const ::testing::TestParamInfo<AdapterCase>& info) { return std::string(info.param.name); });

// Image files of both families: the same edits saved to a file and read back from it.
TEST_F(ButtonPagesEndToEnd, ImageFilesEditedSavedAndReadBack) {
  struct FileCase {
    const Family& family;
    t_flash_type kind;
  };
  dialogs.yesNo = wxID_NO;
  for (const FileCase& c : {FileCase{kK7Family, FLASH_TYPE_K7_PARAMCONFIG}, FileCase{kK3Family, FLASH_TYPE_K3_PARAMCONFIG}}) {
    const Family& f = c.family;
    SCOPED_TRACE(f.name);
    const std::string in = dir.file(std::string(f.name) + "_buttons_in.bin"), out = dir.file(std::string(f.name) + "_buttons_out.bin");
    customtest::WriteBytes(in, customtest::ImageWithErasedRuleBlocks(c.kind));
    ASSERT_TRUE(frame->LoadFromParamconfig(settingstest::Utf8(in)));
    CustomParamContainer& box = frame->GetContainer();
    const bool held362 = box.IsParamSupportedInTheFlash(led_fr_ind_configured);
    const bool held363 = box.IsParamSupportedInTheFlash(led_nmk_ind_configured);
    for (const auto& [p, value] : Presets(false))
      if (box.IsParamSupportedInTheFlash(p)) box.SetParamValue(p, value);
    const PerLed perLed{held363, false};
    Open([&](ButtonWnds& w) {
      EditButtonPages(w, f, perLed);
      w.GetNotebook()->SetSelection(Tab::TAB_GEN_NEW_NMK);
      KeepScreenshot(&w, std::string("e2e_button_pages_") + f.name + "_file");
      Click(w.GetOkButton());
      EXPECT_FALSE(w.IsShown());
      if (w.IsModal()) w.EndModal(wxID_CANCEL);
    });
    for (const std::string& b : dialogs.Boxes()) EXPECT_EQ(b.find("overlapped"), std::string::npos) << b;
    ASSERT_TRUE(frame->SaveToParamconfig(settingstest::Utf8(out)));
    CustomParamContainer back;
    ButtonsHelper leds;
    leds.SetCustomParamContainer(&back);
    ASSERT_TRUE(leds.LoadFromBin(out));
    CheckSaved(
        [&](t_param p) {
          uint32_t v = 0;
          EXPECT_TRUE(back.GetParamValue(p, v)) << p;
          return v;
        },
        f, perLed, held362, held363);
    ASSERT_TRUE(frame->LoadFromParamconfig(settingstest::Utf8(out)));
    Open([&](ButtonWnds& w) {
      CheckShown(w, f, perLed);
      Click(w.GetCancelButton());
    });
  }
}

}  // namespace
}  // namespace enginetest

int main(int argc, char** argv) { return testsupport::RunNetnsWxTests(argc, argv); }
