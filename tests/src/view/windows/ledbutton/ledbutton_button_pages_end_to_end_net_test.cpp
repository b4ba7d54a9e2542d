// The four button pages of the "Leds and Buttons" window (Standby Button, Factory Reset,
// RedezoZazizod Button, Generate New NMK) end to end: the main frame against the simulated K3 and K7
// adapters through the running engine in a private network namespace. On K3 the window's fill reads
// the adapter's strap word once per button page and fixes the active level of buttons on strapped
// pins. Pictures kept.
//
// This program has a main() of its own: it enters the namespace, then starts wxWidgets on the display.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/notebook.h>

#include "ButtonWnds.h"
#include "FactoryResetTab.h"
#include "GenerateNewEncrypKeyTab.h"
#include "SCButtonTab.h"
#include "StandbyButtonTab.h"
#include "ledbutton_adapter_rig.h"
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

}  // namespace
}  // namespace enginetest

int main(int argc, char** argv) { return testsupport::RunNetnsWxTests(argc, argv); }
