// The "Standby Button" page of the "Leds and Buttons" window on a display, its K3 and K7 helpers driven
// through the entry points the window's handlers call, on real controls filled from sealed images: the
// press-time lists, texts and windows, the option rules as click sequences with the questions answered
// Yes and No, the K3 input refusal and active level, the K7 input and the exit flags it passes through,
// what a save writes, and the overlap question of OK. A picture of the filled page is kept.
#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/msgdlg.h>
#include <wx/notebook.h>
#include <wx/stattext.h>

#include <functional>
#include <string>
#include <vector>

#include "ButtonRegisterSet.h"
#include "ButtonWnds.h"
#include "StandbyButtonTab.h"
#include "src/view/windows/settings/param_window_driver.h"
#include "support/wx_test_support.h"
#include "ledbutton_pages_rig.h"

namespace {

using B = ButtonWnds;
using Tab = LedButtonPages;
using namespace ledbuttontest;

// button_options bits
constexpr uint32_t kEnterEnable = 1u << 3, kExitEnable = 1u << 4, kEnterDouble = 1u << 5, kExitDouble = 1u << 6,
                   kExitRelease = 1u << 7;
// Bit 10 of led_options, set by Preset only when exitInd is true.
constexpr uint32_t kExitIndication = 1u << 10;  // led_options

enum Family { K3, K7 };

// These six tabs get their real pages, and any other tab gets a NeutralPage from the factory
// installed in SetUp.
bool IsPageUnderTest(LedButtonPages::tE_Tab tab) {
  return tab == Tab::TAB_GPIO_MAPPING || tab == Tab::TAB_GENERAL || tab == Tab::TAB_STANDBY_LED ||
         tab == Tab::TAB_STANDBY_BUTTON || tab == Tab::TAB_SC_LED || tab == Tab::TAB_SPECIAL_OPTIONS;
}

class StandbyButton : public ::testing::Test {
 protected:
  void SetUp() override {
    // The factory is static, so it is installed before each window is built and cleared in
    // TearDown. K7HidesTheExitEventAndPassesItsFlagsThrough clears it itself to build every real
    // page.
    ButtonWnds::SetPageFactoryForTesting([](ButtonWnds::tE_Tab tab, bool isK7, ButtonWnds& w) -> BtnLedTabBase* {
      if (IsPageUnderTest(tab)) return ButtonWnds::DefaultPage(tab, isK7, w);
      return new NeutralPage();
    });
  }
  void TearDown() override { ButtonWnds::SetPageFactoryForTesting(nullptr); }

  // A window on an image of the family with the standby button's registers preset: button_options
  // bits 3-7, the exit and enter press-time fields, the input pin, and the exit-standby indication.
  static std::function<void(CustomParamContainer&)> Preset(uint32_t options, uint32_t exitMin, uint32_t exitPer,
                                                           uint32_t enterMin = 0, uint32_t enterPer = 0,
                                                           uint32_t input = 7, bool exitInd = false) {
    // Times pack as enter minimum in bits 0-3, enter period in 4-6, exit minimum in 7-10 and exit
    // period in 11-13, so Preset(kExitEnable, 3, 2) gives 3<<7 | 2<<11 = 4480. The input goes in
    // the top nibble of button_input_sel, and button_options changes only under 0xF8, bits 3-7.
    return [=](CustomParamContainer& c) {
      SetBits(c, button_options, 0xF8u, options);
      SetBits(c, button_stdby_trig_time_set, 0x3FFFu, enterMin | (enterPer << 4) | (exitMin << 7) | (exitPer << 11));
      SetBits(c, button_input_sel, 0xF000u, input << 12);
      SetBits(c, led_options, kExitIndication, exitInd ? kExitIndication : 0u);
    };
  }
  static uint32_t Revision(Family f) { return f == K3 ? settingstest::kK3Rev : K7Revision({}); }
  static t_flash_type Kind(Family f) { return f == K3 ? FLASH_TYPE_K3_PARAMCONFIG : FLASH_TYPE_K7_PARAMCONFIG; }
  static StandbyButtonTab* Page(Opened& rig) { return rig.page<StandbyButtonTab>(Tab::TAB_STANDBY_BUTTON); }
  // This is led_options as the controls of all tab helpers give it now. The option handlers take
  // it as an argument, so it is computed right before each handler call.
  static unsigned LedOptions(Opened& rig) { return ButtonRegisterSet::LedOptionsFromControls(rig.window->GetTabHelpers()); }
  static std::string Text(Opened& rig, long id) { return std::string(rig.ctl<wxStaticText>(id)->GetLabel().utf8_str()); }
  static std::string Sel(Opened& rig, long id) { return std::string(rig.ctl<wxChoice>(id)->GetStringSelection().utf8_str()); }
  // Returns the window getButtonTriggerRange reports for one event, read from the current
  // controls.
  static BtnLedTabBase::btn_trigger_range_t Range(Opened& rig, button_event_t event) {
    BtnLedTabBase::btn_trigger_range_t r;
    Page(rig)->getButtonTriggerRange(event, r);
    return r;
  }

  // Records every message box and returns answer to any question asked while a test runs.
  testsupport::DialogRecorder boxes;
};

TEST_F(StandbyButton, PressTimesListsTextsAndWindowsFromTheImage) {
  struct Case {
    Family family;
    uint32_t exitMin, exitPer, enterMin, enterPer;
    const char* exitMinText;
    const char* exitMaxText;
    const char* exitText;
    const char* enterText;
    double exitLo, exitHi, enterLo, enterHi;
  };
  // Minimum index n reads n.0 and the maximum is the minimum plus the period, so exit 3/2 gives
  // 3..5 and enter 4/1 gives 4..5. A period of 0 shows None, Press and Hold, and a one-point
  // window. A minimum and period of 0 leave the text empty and the window 0..0. The 15/7 case
  // fills both fields to give 15..22.
  const Case cases[] = {
      {K3, 3, 2, 4, 1, "3.0", "5.0", "Press and Release", "Press and Release", 3, 5, 4, 5},
      {K3, 2, 0, 0, 0, "2.0", "None", "Press and Hold", "", 2, 2, 0, 0},
      {K3, 0, 0, 6, 0, "0.0", "None", "", "Press and Hold", 0, 0, 6, 6},
      {K3, 15, 7, 0, 3, "15.0", "22.0", "Press and Release", "Press and Release", 15, 22, 0, 3},
      {K7, 3, 2, 4, 1, "3.0", "5.0", "Press and Release", "Press and Release", 3, 5, 4, 5},
      {K7, 2, 0, 0, 0, "2.0", "None", "Press and Hold", "", 2, 2, 0, 0},
      {K7, 0, 0, 6, 0, "0.0", "None", "", "Press and Hold", 0, 0, 6, 6},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << (k.family == K3 ? "K3" : "K7") << " exit " << k.exitMin << "/" << k.exitPer);
    Opened rig(Kind(k.family), Revision(k.family),
               Preset(kExitEnable | kEnterEnable, k.exitMin, k.exitPer, k.enterMin, k.enterPer, k.family == K3 ? 7 : 2));
    ASSERT_TRUE(rig.loaded && rig.filled);
    EXPECT_EQ(Sel(rig, B::ID_CHOICE3), k.exitMinText);
    EXPECT_EQ(Sel(rig, B::ID_CHOICE4), k.exitMaxText);
    EXPECT_EQ(Text(rig, B::ID_STATICTEXT31), k.exitText);
    EXPECT_EQ(Text(rig, B::ID_STATICTEXT32), k.enterText);
    const auto exit = Range(rig, BTN_EVENT_EXIT_STANDBY), enter = Range(rig, BTN_EVENT_ENTER_STANDBY);
    EXPECT_DOUBLE_EQ(exit.min, k.exitLo);
    EXPECT_DOUBLE_EQ(exit.max, k.exitHi);
    EXPECT_DOUBLE_EQ(enter.min, k.enterLo);
    EXPECT_DOUBLE_EQ(enter.max, k.enterHi);
    // Another event's window is left as it was.
    BtnLedTabBase::btn_trigger_range_t other{1.5, 2.5};
    Page(rig)->getButtonTriggerRange(BTN_EVENT_FACTORY_RESET, other);
    EXPECT_DOUBLE_EQ(other.min, 1.5);
    EXPECT_DOUBLE_EQ(other.max, 2.5);
    // Saved as shown.
    ASSERT_TRUE(rig.Save());
    // The saved field equals the preset packing, so every case round-trips through the controls.
    EXPECT_EQ(Field(rig.Value(button_stdby_trig_time_set), 0, 14),
              k.enterMin | (k.enterPer << 4) | (k.exitMin << 7) | (k.exitPer << 11));
  }
}

TEST_F(StandbyButton, MaximumListFollowsTheMinimumKeepingItsIndex) {
  Opened rig(FLASH_TYPE_K3_PARAMCONFIG, settingstest::kK3Rev, Preset(kExitEnable, 3, 2));
  ASSERT_TRUE(rig.loaded && rig.filled);
  auto* min = rig.ctl<wxChoice>(B::ID_CHOICE3);
  auto* max = rig.ctl<wxChoice>(B::ID_CHOICE4);
  // Sixteen minimum items cover the 4-bit field. The maximum list holds None and then seven
  // one-second steps above the minimum, one per value of the 3-bit period.
  EXPECT_EQ(Opened::Items(min).size(), 16u);
  EXPECT_EQ(Opened::Items(max),
            (std::vector<std::string>{"None", "4.0", "5.0", "6.0", "7.0", "8.0", "9.0", "10.0"}));
  min->SetStringSelection("6.0");
  // The handler rebuilds the maximum list from 7.0 and keeps index 2, so the maximum reads 8.0 and
  // the saved period stays 2.
  Page(rig)->OnBTN_TRIGGER_EXIT_STDBY_MIN_ChoiceSelect();
  EXPECT_EQ(Opened::Items(max),
            (std::vector<std::string>{"None", "7.0", "8.0", "9.0", "10.0", "11.0", "12.0", "13.0"}));
  EXPECT_EQ(max->GetStringSelection(), "8.0");
  EXPECT_EQ(Text(rig, B::ID_STATICTEXT31), "Press and Release");
  ASSERT_TRUE(rig.Save());
  EXPECT_EQ(Field(rig.Value(button_stdby_trig_time_set), 7, 4), 6u);
  EXPECT_EQ(Field(rig.Value(button_stdby_trig_time_set), 11, 3), 2u);
  // RunModal runs the block while the window is shown modally. The picture is taken with the
  // standby button tab selected, and the window ends with Cancel so nothing more is saved.
  settingstest::RunModal(*rig.window, [&] {
    rig.window->GetNotebook()->SetSelection(Tab::TAB_STANDBY_BUTTON);
    settingstest::KeepScreenshot(rig.window.get(), "ledbutton_standby_button_k3");
    rig.window->EndModal(wxID_CANCEL);
  });
}

// The option rules as click sequences: what the user clicks, how the question is answered, and the
// state of the page (and of the Standby Led page's exit indication) afterwards.
TEST_F(StandbyButton, OptionRulesAsClickSequences) {
  using Step = std::function<void(Opened&, StandbyButtonTab&)>;
  // For a choice, selection nullptr skips the selection check.
  struct State {
    long id;
    int checked;  // -1: a choice, whose selection is `selection`
    bool enabled;
    const char* selection = nullptr;
  };
  // answer is what the recorder returns to the question, and questionStyle is compared only on the
  // Yes/No and icon bits.
  struct Case {
    const char* name;
    Family family;
    uint32_t options;
    int answer;
    Step click;
    const char* question;  // nullptr: no question
    long questionStyle;
    std::vector<State> after;
    const char* exitText;
    const char* enterText;
  };
  const std::string exitIndQuestion =
      "NOTE: The Exit Standby indication will only take place while the Exit Standby button\n"
      "is kept in its pressed state\n\nApply Setting?";
  // Only sets the box. The steps below add the handler call the window would make.
  auto check = [](long id, bool on) {
    return [=](Opened& rig, StandbyButtonTab&) { rig.ctl<wxCheckBox>(id)->SetValue(on); };
  };
  // The exit double click goes through the window's SpecialConsiderationSettings and calls no page
  // handler.
  const Step exitDouble = [&](Opened& rig, StandbyButtonTab&) {
    rig.ctl<wxCheckBox>(B::ID_CHECKBOX2)->SetValue(true);
    rig.window->SpecialConsiderationSettings();
  };
  // The release handler gets led_options from the controls. UpdateTriggerText is called after it
  // so both texts show the result.
  const Step exitRelease = [&](Opened& rig, StandbyButtonTab& p) {
    check(B::ID_CHECKBOX8, true)(rig, p);
    p.OnFLG_STDBY_EXIT_BTN_RELEASE_CheckBoxClick(LedOptions(rig));
    rig.window->UpdateTriggerText();
  };
  const Step exitIndication = [&](Opened& rig, StandbyButtonTab& p) {
    check(B::ID_CHECKBOX4, true)(rig, p);
    p.OnStdbyExitBlinkCheckBoxClick(LedOptions(rig));
  };
  const Step exitOff = [&](Opened& rig, StandbyButtonTab& p) {
    check(B::ID_CHECKBOX16, false)(rig, p);
    p.Onm_FLG_STDBY_BUTTON_EXIT_ENABLE_CheckBoxClick(LedOptions(rig));
  };
  const Step enterDouble = [&](Opened& rig, StandbyButtonTab& p) {
    check(B::ID_CHECKBOX1, true)(rig, p);
    p.OnFLG_STDBY_ENTER_TRIG_DOUBLE_CLICK_CheckBoxClick(LedOptions(rig));
    rig.window->UpdateTriggerText();
  };
  // Only the first half refreshes the texts, so the enter text still reads Double Click after the
  // box is cleared, while the enter controls are enabled again.
  const Step enterDoubleOnOff = [&](Opened& rig, StandbyButtonTab& p) {
    enterDouble(rig, p);
    check(B::ID_CHECKBOX1, false)(rig, p);
    p.OnFLG_STDBY_ENTER_TRIG_DOUBLE_CLICK_CheckBoxClick(LedOptions(rig));
  };
  // The release question is the page's own constant, while the indication question is spelled out
  // in full.
  const char* release = StandbyButtonTab::kExitReleaseQuestion;
  // K3 asks with an information icon and K7 with an exclamation icon, both as Yes/No.
  const long k3Style = wxYES_NO | wxICON_INFORMATION, k7Style = wxYES_NO | wxICON_EXCLAMATION;
  // Every case starts from exit 3..5 and enter 4..5, so an untouched enter maximum reads 5.0. Yes
  // to exit on release checks and greys exit enable, greys the enter maximum and enter double
  // click, and changes the texts to Release and Press and continuous Hold. No leaves the listed
  // boxes unchecked and enabled. The stored-enter-double case shows the fill applies the same rule
  // as the click.
  const Case cases[] = {
      {"K3 exit double click", K3, kExitEnable | kEnterEnable, wxID_YES, exitDouble, nullptr, 0,
       {{B::ID_CHECKBOX16, 1, false}, {B::ID_CHOICE3, -1, false, "0.0"}, {B::ID_CHOICE4, -1, false, "None"},
        {B::ID_CHECKBOX8, 0, false}, {B::ID_CHECKBOX4, 0, false}, {B::ID_CHOICE24, -1, false, "OFF"}},
       "Double Click", "Press and Release"},
      {"K3 exit on release, No", K3, kExitEnable | kEnterEnable, wxID_NO, exitRelease, release, k3Style,
       {{B::ID_CHECKBOX8, 0, true}, {B::ID_CHECKBOX4, 0, true}, {B::ID_CHOICE6, -1, true, "5.0"},
        {B::ID_CHECKBOX1, 0, true}},
       "Press and Release", "Press and Release"},
      {"K3 exit on release, Yes", K3, kExitEnable | kEnterEnable, wxID_YES, exitRelease, release, k3Style,
       {{B::ID_CHECKBOX8, 1, true}, {B::ID_CHECKBOX16, 1, false}, {B::ID_CHOICE6, -1, false, "5.0"},
        {B::ID_CHECKBOX1, 0, false}, {B::ID_CHECKBOX2, 0, false}, {B::ID_CHECKBOX4, 0, false}},
       "Release", "Press and continuous Hold"},
      {"K3 exit indication, No", K3, kExitEnable | kEnterEnable, wxID_NO, exitIndication, exitIndQuestion.c_str(),
       k3Style,
       {{B::ID_CHECKBOX4, 0, true}, {B::ID_CHOICE24, -1, false}, {B::ID_CHOICE4, -1, true, "5.0"},
        {B::ID_CHECKBOX8, 0, true}},
       "Press and Release", "Press and Release"},
      {"K3 exit indication, Yes", K3, kExitEnable | kEnterEnable, wxID_YES, exitIndication, exitIndQuestion.c_str(),
       k3Style,
       {{B::ID_CHECKBOX4, 1, true}, {B::ID_CHOICE24, -1, true}, {B::ID_CHECKBOX16, 1, false},
        {B::ID_CHOICE4, -1, false, "5.0"}, {B::ID_CHECKBOX2, 0, false}, {B::ID_CHECKBOX8, 0, false},
        {B::ID_CHECKBOX1, 0, true}},
       "Press and Hold", "Press and Release"},
      {"K3 exit event off", K3, kExitEnable | kEnterEnable, wxID_YES, exitOff, nullptr, 0,
       {{B::ID_CHOICE3, -1, false, "0.0"}, {B::ID_CHOICE4, -1, false, "None"}, {B::ID_CHECKBOX2, 0, false},
        {B::ID_CHECKBOX8, 0, false}, {B::ID_CHECKBOX4, 0, false}},
       "", "Press and Release"},
      {"K3 enter double click", K3, kExitEnable | kEnterEnable, wxID_YES, enterDouble, nullptr, 0,
       {{B::ID_CHECKBOX17, 1, false}, {B::ID_CHOICE5, -1, false, "0.0"}, {B::ID_CHOICE6, -1, false, "None"},
        {B::ID_CHECKBOX8, 0, false}, {B::ID_CHECKBOX1, 1, true}},
       "Press and Release", "Double Click"},
      {"K3 enter double click stored", K3, kExitEnable | kEnterEnable | kEnterDouble, wxID_YES,
       [](Opened&, StandbyButtonTab&) {}, nullptr, 0,
       {{B::ID_CHECKBOX17, 1, false}, {B::ID_CHOICE5, -1, false, "0.0"}, {B::ID_CHOICE6, -1, false, "None"},
        {B::ID_CHECKBOX8, 0, false}, {B::ID_CHECKBOX1, 1, true}, {B::ID_CHECKBOX2, 0, true}},
       "Press and Release", "Double Click"},
      {"K7 exit on release, No", K7, kEnterEnable, wxID_NO, exitRelease, release, k7Style,
       {{B::ID_CHECKBOX8, 0, true}, {B::ID_CHOICE6, -1, true, "5.0"}, {B::ID_CHECKBOX1, 0, true}},
       "Press and Release", "Press and Release"},
      {"K7 exit on release, Yes", K7, kEnterEnable, wxID_YES, exitRelease, release, k7Style,
       {{B::ID_CHECKBOX8, 1, true}, {B::ID_CHOICE6, -1, false, "5.0"}, {B::ID_CHECKBOX1, 0, false}},
       "Release", "Press and continuous Hold"},
      {"K7 enter double click", K7, kEnterEnable, wxID_YES, enterDouble, nullptr, 0,
       {{B::ID_CHECKBOX17, 1, false}, {B::ID_CHOICE5, -1, false, "0.0"}, {B::ID_CHOICE6, -1, false, "None"},
        {B::ID_CHECKBOX8, 0, false}, {B::ID_CHECKBOX1, 1, true}},
       "Press and Release", "Double Click"},
      {"K7 enter double click on and off", K7, kEnterEnable, wxID_YES, enterDoubleOnOff, nullptr, 0,
       {{B::ID_CHECKBOX17, 1, true}, {B::ID_CHOICE5, -1, true, "0.0"}, {B::ID_CHOICE6, -1, true, "None"},
        {B::ID_CHECKBOX8, 0, true}, {B::ID_CHECKBOX1, 0, true}},
       "Press and Release", "Double Click"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    // Exit 3/2 and enter 4/1 give the windows 3..5 and 4..5.
    Opened rig(Kind(k.family), Revision(k.family), Preset(k.options, 3, 2, 4, 1, k.family == K3 ? 7 : 2));
    ASSERT_TRUE(rig.loaded && rig.filled);
    ASSERT_NE(Page(rig), nullptr);
    // The fill may already have shown boxes, so they are cleared and only the click's boxes are
    // counted.
    boxes.shown.clear();
    boxes.answer = k.answer;
    k.click(rig, *Page(rig));
    if (k.question) {
      ASSERT_EQ(boxes.shown.size(), 1u);
      EXPECT_EQ(boxes.shown[0].message, wxString::FromUTF8(k.question));
      EXPECT_EQ(boxes.shown[0].caption, "IMPORTANT INFORMATION!!");
      // Only the Yes/No and icon bits are compared, and other style bits are ignored.
      EXPECT_EQ(boxes.shown[0].style & (wxYES_NO | wxICON_INFORMATION | wxICON_EXCLAMATION), k.questionStyle);
    } else {
      EXPECT_TRUE(boxes.shown.empty());
    }
    for (const State& s : k.after) {
      SCOPED_TRACE(testing::Message() << "control " << s.id);
      // FindPageControl looks the id up across the window's pages, and a null result stops that
      // case.
      wxWindow* w = rig.window->FindPageControl(s.id);
      ASSERT_NE(w, nullptr);
      EXPECT_EQ(w->IsEnabled(), s.enabled);
      if (s.checked >= 0) { EXPECT_EQ(rig.ctl<wxCheckBox>(s.id)->GetValue(), s.checked == 1); }
      if (s.selection) { EXPECT_EQ(Sel(rig, s.id), s.selection); }
    }
    // The texts as the handlers leave them (an event switched off empties its text).
    EXPECT_EQ(Text(rig, B::ID_STATICTEXT31), k.exitText);
    EXPECT_EQ(Text(rig, B::ID_STATICTEXT32), k.enterText);
  }
}

TEST_F(StandbyButton, K3InputRefusesReservedAndFreesTheLevelOnlyOnTheUnstrappedPin) {
  Opened rig(FLASH_TYPE_K3_PARAMCONFIG, settingstest::kK3Rev, Preset(kExitEnable, 3, 2, 0, 0, 3));
  ASSERT_TRUE(rig.loaded && rig.filled);
  auto* input = rig.ctl<wxChoice>(B::ID_CHOICE2);
  auto* level = rig.ctl<wxChoice>(B::ID_CHOICE1);
  // The K3 list has eight items whose index is the stored value, with RESERVED at 6, so the stored
  // 3 shows PIN#74 (LED3).
  EXPECT_EQ(Opened::Items(input),
            (std::vector<std::string>{"DISABLED", "PIN#76 (LED1)", "PIN#75 (LED2)", "PIN#74 (LED3)", "PIN#73 (GPIO27)",
                                      "PIN#72 (GPIO26)", "RESERVED", "PIN#68 (GPIO23)"}));
  EXPECT_EQ(input->GetStringSelection(), "PIN#74 (LED3)");
  input->SetStringSelection("RESERVED");
  // The handler refuses RESERVED with one information box and sets the choice back to index 0.
  Page(rig)->OnBTN_STDBY_SEL_ChoiceSelect();
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].message, "Cannot be selected it");
  EXPECT_EQ(boxes.shown[0].caption, "Information");
  EXPECT_TRUE(boxes.shown[0].style & wxICON_INFORMATION);
  EXPECT_EQ(input->GetSelection(), 0);
  input->SetStringSelection("PIN#76 (LED1)");
  Page(rig)->OnBTN_STDBY_SEL_ChoiceSelect();
  // The active level choice is greyed for an LED pin and enabled again for PIN#68 (GPIO23).
  EXPECT_FALSE(level->IsEnabled());
  input->SetStringSelection("PIN#68 (GPIO23)");
  Page(rig)->OnBTN_STDBY_SEL_ChoiceSelect();
  EXPECT_TRUE(level->IsEnabled());
  level->SetSelection(0);
  // Saves input 7, and level index 0 as bit 3 of button_control cleared. The box count stays at 1,
  // so the save asks nothing.
  ASSERT_TRUE(rig.Save());
  EXPECT_EQ(Field(rig.Value(button_input_sel), 12, 4), 7u);
  EXPECT_EQ(Field(rig.Value(button_control), 3, 1), 0u);
  EXPECT_EQ(boxes.shown.size(), 1u);
}

TEST_F(StandbyButton, StoredInputsWithoutAnItemAreKept) {
  struct Case {
    Family family;
    uint32_t stored;
    const char* shown;  // "": no selection
    bool enabled;
  };
  // A stored value with no list item shows no selection. On K3 the choice stays enabled, on K7 it
  // is greyed, and the save writes the stored value back either way. K7 shows 0 as DISABLED and 2
  // as BUTTON2, but 1 has no item.
  const Case cases[] = {
      {K3, 7, "PIN#68 (GPIO23)", true}, {K3, 9, "", true}, {K3, 15, "", true},
      {K7, 2, "BUTTON2", true},         {K7, 0, "DISABLED", true}, {K7, 1, "", false}, {K7, 5, "", false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << (k.family == K3 ? "K3 " : "K7 ") << k.stored);
    Opened rig(Kind(k.family), Revision(k.family), Preset(kEnterEnable, 0, 0, 2, 1, k.stored));
    ASSERT_TRUE(rig.loaded && rig.filled);
    auto* input = rig.ctl<wxChoice>(B::ID_CHOICE2);
    EXPECT_EQ(std::string(input->GetStringSelection().utf8_str()), k.shown);
    EXPECT_EQ(input->IsEnabled(), k.enabled);
    ASSERT_TRUE(rig.Save());
    EXPECT_EQ(Field(rig.Value(button_input_sel), 12, 4), k.stored);
  }
  // K7: choosing "DISABLED" for "BUTTON2" saves 0.
  Opened rig(FLASH_TYPE_K7_PARAMCONFIG, K7Revision({}), Preset(kEnterEnable, 0, 0, 2, 1, 2));
  ASSERT_TRUE(rig.loaded && rig.filled);
  // Index 0 is DISABLED, which is saved as 0.
  rig.ctl<wxChoice>(B::ID_CHOICE2)->SetSelection(0);
  ASSERT_TRUE(rig.Save());
  EXPECT_EQ(Field(rig.Value(button_input_sel), 12, 4), 0u);
}

TEST_F(StandbyButton, K7HidesTheExitEventAndPassesItsFlagsThrough) {
  // The window as it is built, every page with its helper: the exit flags K7 hides (bits 4 and 6) are
  // set by no page, so a save keeps them as stored.
  ButtonWnds::SetPageFactoryForTesting(nullptr);
  // Runs once with the hidden exit bits set and once with them cleared, so a save that forced them
  // either way would be caught.
  for (uint32_t stored : {kExitEnable | kExitDouble, 0u}) {
    SCOPED_TRACE(stored);
    Opened rig(FLASH_TYPE_K7_PARAMCONFIG, K7Revision({}), Preset(stored | kEnterEnable, 3, 2, 4, 1, 2));
    ASSERT_TRUE(rig.loaded && rig.filled);
    EXPECT_FALSE(rig.ctl<wxCheckBox>(B::ID_CHECKBOX16)->IsShown());
    EXPECT_FALSE(rig.ctl<wxCheckBox>(B::ID_CHECKBOX2)->IsShown());
    EXPECT_FALSE(rig.ctl<wxChoice>(B::ID_CHOICE3)->IsShown());
    EXPECT_TRUE(rig.ctl<wxChoice>(B::ID_CHOICE5)->IsShown());
    rig.ctl<wxCheckBox>(B::ID_CHECKBOX17)->SetValue(false);
    // Clearing enter enable and calling its handler greys the enter minimum and empties the enter
    // text.
    Page(rig)->Onm_FLG_STDBY_BUTTON_ENTER_ENABLE_CheckBoxClick(LedOptions(rig));
    EXPECT_FALSE(rig.ctl<wxChoice>(B::ID_CHOICE5)->IsEnabled());
    EXPECT_EQ(Text(rig, B::ID_STATICTEXT32), "");
    // Captured before Save so that bits 4 and 6 can be compared with what the image held.
    const uint32_t before = rig.Value(button_options);
    ASSERT_TRUE(rig.Save());
    // Enter off; the hidden exit bits as stored.
    EXPECT_EQ(Field(rig.Value(button_options), 3, 1), 0u);
    EXPECT_EQ(Field(rig.Value(button_options), 4, 1), Field(before, 4, 1));
    EXPECT_EQ(Field(rig.Value(button_options), 6, 1), Field(before, 6, 1));
  }
}

TEST_F(StandbyButton, K3SaveWritesEveryFieldThePageOwns) {
  Opened rig(FLASH_TYPE_K3_PARAMCONFIG, settingstest::kK3Rev, Preset(kExitEnable | kEnterEnable, 1, 1, 1, 1, 0));
  ASSERT_TRUE(rig.loaded && rig.filled);
  rig.ctl<wxChoice>(B::ID_CHOICE2)->SetStringSelection("PIN#68 (GPIO23)");
  // Choosing PIN#68 (GPIO23) through the handler enables the level choice, so index 1 is taken and
  // saved as bit 3 of button_control set.
  Page(rig)->OnBTN_STDBY_SEL_ChoiceSelect();
  rig.ctl<wxChoice>(B::ID_CHOICE1)->SetSelection(1);
  rig.ctl<wxChoice>(B::ID_CHOICE5)->SetStringSelection("9.0");
  // The handler rebuilds the enter maximum list from 10.0, where 16.0 is the seventh step, so the
  // saved enter period is 7.
  Page(rig)->OnBTN_TRIGGER_ENTER_STDBY_MIN_ChoiceSelect();
  rig.ctl<wxChoice>(B::ID_CHOICE6)->SetStringSelection("16.0");
  // This exit minimum is undone when exit on release is answered Yes below.
  rig.ctl<wxChoice>(B::ID_CHOICE3)->SetStringSelection("2.0");
  Page(rig)->OnBTN_TRIGGER_EXIT_STDBY_MIN_ChoiceSelect();
  boxes.answer = wxID_YES;
  rig.ctl<wxCheckBox>(B::ID_CHECKBOX8)->SetValue(true);
  Page(rig)->OnFLG_STDBY_EXIT_BTN_RELEASE_CheckBoxClick(LedOptions(rig));
  ASSERT_TRUE(rig.Save());
  EXPECT_EQ(Field(rig.Value(button_input_sel), 12, 4), 7u);
  EXPECT_EQ(Field(rig.Value(button_control), 3, 1), 1u);
  // Exit on release forces the exit event on and clears the double clicks; the exit times go back to
  // their first items.
  EXPECT_EQ(Field(rig.Value(button_options), 3, 5), (kExitRelease | kExitEnable | kEnterEnable) >> 3);
  const uint32_t times = rig.Value(button_stdby_trig_time_set);
  EXPECT_EQ(Field(times, 0, 4), 9u);
  EXPECT_EQ(Field(times, 4, 3), 7u);
  EXPECT_EQ(Field(times, 7, 4), 0u);
  EXPECT_EQ(Field(times, 11, 3), 0u);
  // Filled again from what was saved, a second save changes nothing.
  const int modified = rig.container.GetNumParamsModified();
  ASSERT_TRUE(rig.helper.UpdateView());
  ASSERT_TRUE(rig.Save());
  EXPECT_EQ(rig.Value(button_stdby_trig_time_set), times);
  EXPECT_EQ(rig.container.GetNumParamsModified(), modified);
}

TEST_F(StandbyButton, OkAsksAboutOverlapOnlyWhenTheWindowsOfOnePinTouch) {
  struct Case {
    uint32_t exitMin, exitPer, enterMin, enterPer, input;
    bool overlap;
  };
  // Windows are closed ranges, so ends that touch count as an overlap. An input of 0 means no
  // overlap is reported.
  const Case cases[] = {
      {3, 2, 5, 2, 7, true},   // 3..5 and 5..7 touch
      {3, 2, 4, 0, 7, true},   // 4..4 inside 3..5
      {3, 2, 6, 2, 7, false},  // 3..5 and 6..8
      {3, 2, 5, 2, 0, false},  // the button is not wired
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << k.exitMin << "+" << k.exitPer << " " << k.enterMin << "+" << k.enterPer);
    Opened rig(FLASH_TYPE_K3_PARAMCONFIG, settingstest::kK3Rev,
               Preset(kExitEnable | kEnterEnable, k.exitMin, k.exitPer, k.enterMin, k.enterPer, k.input));
    ASSERT_TRUE(rig.loaded && rig.filled);
    EXPECT_EQ(rig.window->AreButtonPressedTimesOverlapped(), k.overlap);
    // OK: answered No, nothing is written and the window stays; without an overlap there is no question
    // and the save goes on.
    const uint32_t before = rig.Value(button_control);
    // The level choice is flipped so that a completed save would change bit 3 of button_control,
    // which shows whether OK saved.
    rig.ctl<wxChoice>(B::ID_CHOICE1)->SetSelection(before & (1u << 3) ? 0 : 1);
    boxes.shown.clear();
    boxes.answer = wxID_NO;
    settingstest::RunModal(*rig.window, [&] {
      settingstest::Click(dynamic_cast<wxButton*>(wxWindow::FindWindowById(B::ID_BUTTON_OK, rig.window.get())));
      // After a No answer the window is still modal, so it is ended with Cancel to let RunModal
      // return.
      if (rig.window->IsModal()) rig.window->EndModal(wxID_CANCEL);
    });
    if (k.overlap) {
      ASSERT_EQ(boxes.shown.size(), 1u);
      EXPECT_EQ(boxes.shown[0].message, "Button action times are overlapped. Do you want to continue?");
      // Answered No, so button_control keeps its value from before OK.
      EXPECT_EQ(rig.Value(button_control), before);
    } else {
      EXPECT_TRUE(boxes.shown.empty());
      EXPECT_NE(Field(rig.Value(button_control), 3, 1), Field(before, 3, 1));
    }
  }
}

}  // namespace
