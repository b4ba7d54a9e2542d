/*
 * Binds the standby-button page to the button_control, button_input_sel, button_options and
 * button_stdby_trig_time_set register images, and to the exit-standby indication bit of
 * led_options. Each family's UpdateUIBtns calls FillCommon first, which keeps the whole image in
 * m_stored. The getters later merge the controls into incoming values and pass m_stored to the
 * collectors for what the controls cannot show. The click handlers run
 * SpecialConsiderationSettings, in which the first matching option greys or resets the options it
 * excludes, then EnterRules for the enter side. m_button, m_exit and m_enter do the work of
 * turning choices into fields and are built once in the constructor.
 */
#include "StandbyButtonTab.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/msgdlg.h>
#include <wx/stattext.h>

#include "BoxParent.h"
#include "ButtonWnds.h"
#include "LedButtonRules.h"
#include "common_ui.h"

namespace {

using ledbutton::ChoiceField;
using ledbutton::CollectChoiceField;
using namespace ledbutton::pagectl;

constexpr ChoiceField kLevel{3, 1};         // button_control CTRL_STDBY_BTN_PRESS_ACTIVE
constexpr ChoiceField kInput{12, 4};        // button_input_sel BTN_STDBY_SEL
// All four trigger fields sit in button_stdby_trig_time_set, so one stored value feeds both
// press-time objects.
constexpr ChoiceField kEnterMin{0, 4};      // button_stdby_trig_time_set BTN_TRIGGER_ENTER_STDBY_MIN
constexpr ChoiceField kEnterPeriod{4, 3};   // BTN_TRIGGER_ENTER_STDBY_PRESS_PER
constexpr ChoiceField kExitMin{7, 4};       // BTN_TRIGGER_EXIT_STDBY_MIN
constexpr ChoiceField kExitPeriod{11, 3};   // BTN_TRIGGER_EXIT_STDBY_PRESS_PER
// button_options
constexpr int kEnterEnableBit = 3;
constexpr int kExitEnableBit = 4;
constexpr int kEnterDoubleClickBit = 5;
constexpr int kExitDoubleClickBit = 6;
constexpr int kExitReleaseBit = 7;
// This bit is in led_options, not button_options; only the K3 rule chain reads it.
constexpr int kExitIndicationBit = 10;  // led_options FLG_EXIT_STDBY_IND
// The stored BTN_STDBY_SEL value that the second item of the K7 input choice stands for; the first
// item stands for 0.
constexpr unsigned kK7Button2 = 2;

// Shown when the exit indication is ticked while exit-on-release is not.
const char* const kExitIndicationQuestion =
    "NOTE: The Exit Standby indication will only take place while the Exit Standby button\n"
    "is kept in its pressed state\n\n"
    "Apply Setting?";
const char* const kCaption = "IMPORTANT INFORMATION!!";

// Converts the UTF-8 literals for the dialogs.
wxString W(const char* s) { return wxString::FromUTF8(s); }

// A missing box is skipped.
void Check(wCheckBox* box, bool on) {
  if (box) box->SetValue(on);
}
// Checked and greyed: another option needs it.
void Force(wCheckBox* box) {
  if (!box) return;
  box->SetValue(true);
  box->Enable(false);
}

}  // namespace

// Shown by both families' exit-on-release handlers before the option is applied.
const char* const StandbyButtonTab::kExitReleaseQuestion =
    "NOTE1: The Standby button must be kept in pressed state to keep the device in Standby mode\n"
    "NOTE2: The Device will Exit the Standby mode instantly on an exit Standby button event\n\n"
    "Apply Setting?\n";

// m_ui is declared before m_button, m_exit and m_enter, so it is filled before they are built from
// its pointers; reordering the members in the header would break this.
StandbyButtonTab::StandbyButtonTab(const ui_controls_t& controls)
    : m_ui(controls),
      m_button{m_ui.level, m_ui.input, kLevel, kInput},
      m_exit{m_ui.exitMin, m_ui.exitMax, kExitMin, kExitPeriod, 1.0},
      m_enter{m_ui.enterMin, m_ui.enterMax, kEnterMin, kEnterPeriod, 1.0} {
  m_button.Build();
  m_exit.Build(16, "None");
  m_enter.Build(16, "None");
}

// Keeps the whole register image in m_stored, which the getters pass to their collectors.
void StandbyButtonTab::FillCommon(const ButtonsHelper::tS_Regs& regs) {
  m_stored = regs;
  m_button.FillLevel(regs);
  // A further fill starts with the level free; the pin straps fix it again where they apply.
  Enable(m_ui.level);
  Check(m_ui.enterDoubleClick, Bit(regs.button_options.value, kEnterDoubleClickBit));
  Check(m_ui.exitOnRelease, Bit(regs.button_options.value, kExitReleaseBit));
}

// Exit is filled before enter from the same register value. UpdateTriggerText must follow both,
// because its labels read their selections.
void StandbyButtonTab::FillTimes(const ButtonsHelper::tS_Regs& regs) {
  m_exit.Fill(regs.button_stdby_trig_time_set.value);
  m_enter.Fill(regs.button_stdby_trig_time_set.value);
  UpdateTriggerText();
}

// Example: v = 0x0008, bit 3 and a clear box give 0x0000; a missing box counts as clear.
uint16_t StandbyButtonTab::CollectOption(uint16_t v, int bit, const wCheckBox* box) const {
  return static_cast<uint16_t>(Checked(box) ? v | (1u << bit) : v & ~(1u << bit));
}

uint16_t StandbyButtonTab::getButtonControl(const uint16_t& v) { return m_button.CollectLevel(v, m_stored); }

// The exit fields are merged first and the enter fields on top of that result, each also given the
// stored value.
uint16_t StandbyButtonTab::getButtonStdbyTrigTimeSet(const uint16_t& v) {
  const uint32_t stored = m_stored.button_stdby_trig_time_set.value;
  return static_cast<uint16_t>(m_enter.Collect(m_exit.Collect(v, stored), stored));
}

// Any other event leaves range untouched.
void StandbyButtonTab::getButtonTriggerRange(const button_event_t& event, btn_trigger_range_t& range) {
  if (event == BTN_EVENT_EXIT_STANDBY)
    m_exit.Range(range);
  else if (event == BTN_EVENT_ENTER_STANDBY)
    m_enter.Range(range);
}

// The exit label follows the first rule that holds: double click, then release, then a chosen
// maximum, then an empty label when no minimum is chosen (index 0 or no selection), else press and
// hold.
void StandbyButtonTab::UpdateTriggerText() {
  if (Checked(m_ui.exitDoubleClick))
    Label(m_ui.exitText, "Double Click");
  else if (Checked(m_ui.exitOnRelease))
    Label(m_ui.exitText, "Release");
  else if (m_exit.HasMax())
    Label(m_ui.exitText, "Press and Release");
  else if (Selection(m_ui.exitMin) <= 0)
    Label(m_ui.exitText, "");
  else
    Label(m_ui.exitText, "Press and Hold");

  // The enter label also reads the exit-on-release box, which makes it press and continuous hold.
  // An empty label needs both no maximum and no minimum.
  if (Checked(m_ui.enterDoubleClick))
    Label(m_ui.enterText, "Double Click");
  else if (Checked(m_ui.exitOnRelease))
    Label(m_ui.enterText, "Press and continuous Hold");
  else if (!m_enter.HasMax() && Selection(m_ui.enterMin) <= 0)
    Label(m_ui.enterText, "");
  else if (m_enter.HasMax())
    Label(m_ui.enterText, "Press and Release");
  else
    Label(m_ui.enterText, "Press and Hold");
}

// True means the enter side was decided here and callers stop. With enter off, its times and
// double click are reset. With double click on, the enter box is forced on, its times and
// exit-on-release are reset, and double click stays usable.
bool StandbyButtonTab::EnterRules() {
  if (!Checked(m_ui.enterEnable)) {
    Reset(m_ui.enterMin);
    Reset(m_ui.enterMax);
    Reset(m_ui.enterDoubleClick);
    return true;
  }
  if (Checked(m_ui.enterDoubleClick)) {
    Force(m_ui.enterEnable);
    Reset(m_ui.enterMin);
    Reset(m_ui.enterMax);
    Reset(m_ui.exitOnRelease);
    Enable(m_ui.enterDoubleClick);
    return true;
  }
  return false;
}

void StandbyButtonTab::OnBTN_TRIGGER_EXIT_STDBY_MIN_ChoiceSelect() {
  m_exit.OnMinChosen();
  UpdateTriggerText();
}

void StandbyButtonTab::OnBTN_TRIGGER_ENTER_STDBY_MIN_ChoiceSelect() {
  m_enter.OnMinChosen();
  UpdateTriggerText();
}

// The rule chain runs before the box is read, since a rule may force it on.
void StandbyButtonTab::Onm_FLG_STDBY_BUTTON_EXIT_ENABLE_CheckBoxClick(const unsigned int& ledOptions) {
  SpecialConsiderationSettings(ledOptions);
  const bool on = Checked(m_ui.exitEnable);
  Enable(m_ui.exitMin, on);
  Enable(m_ui.exitMax, on);
  // When the box ends off, the label is emptied instead of recomputed.
  if (on)
    UpdateTriggerText();
  else
    Label(m_ui.exitText, "");
}

void StandbyButtonTab::Onm_FLG_STDBY_BUTTON_ENTER_ENABLE_CheckBoxClick(const unsigned int& ledOptions) {
  SpecialConsiderationSettings(ledOptions);
  const bool on = Checked(m_ui.enterEnable);
  Enable(m_ui.enterMin, on);
  Enable(m_ui.enterMax, on);
  if (on)
    UpdateTriggerText();
  else
    Label(m_ui.enterText, "");
}

// If the indication is ticked alone, confirmation is asked, and a refusal unticks it, greys the
// blink choice and frees the exit maximum and release box. If exit-on-release is ticked, that box
// is reset. Otherwise the exit options are freed, the rules run and the blink choice is greyed.
void StandbyButtonTab::OnStdbyExitBlinkCheckBoxClick(const unsigned int& ledOptions) {
  if (Checked(m_ui.exitIndication) && !Checked(m_ui.exitOnRelease)) {
    if (common_ui::YesNoDlg(_(W(kExitIndicationQuestion)), _(W(kCaption)))) {
      SpecialConsiderationSettings(ledOptions);
    } else {
      Check(m_ui.exitIndication, false);
      Enable(m_ui.exitBlink, false);
      Enable(m_ui.exitMax);
      Enable(m_ui.exitOnRelease);
    }
  } else if (Checked(m_ui.exitOnRelease)) {
    Reset(m_ui.exitOnRelease);
  } else {
    Enable(m_ui.exitMax);
    Enable(m_ui.exitOnRelease);
    Enable(m_ui.exitDoubleClick);
    SpecialConsiderationSettings(ledOptions);
    Enable(m_ui.exitBlink, false);
  }
}

// --- K3

StandbyButtonTabK3::StandbyButtonTabK3(const ui_controls_t& controls)
    : StandbyButtonTab(controls),
      m_fmode(std::make_unique<FMODEHandler>(FMODEHandler::ui_controls_t{
          m_ui.level, m_ui.factoryResetLevel, m_ui.simpleConnectLevel, m_ui.genNewNmkLevel})) {}

// FillCommon first sets m_stored and the level. FillTimes runs last, so its trigger texts see the
// double-click and enable boxes filled here.
void StandbyButtonTabK3::UpdateUIBtns(const ButtonsHelper::tS_Regs& regs) {
  FillCommon(regs);
  m_button.FillInput(regs, ledbutton::kK3InputItems);
  Enable(m_ui.exitDoubleClick);
  Check(m_ui.exitDoubleClick, Bit(regs.button_options.value, kExitDoubleClickBit));
  Enable(m_ui.exitEnable);
  Check(m_ui.exitEnable, Bit(regs.button_options.value, kExitEnableBit));
  Check(m_ui.enterEnable, Bit(regs.button_options.value, kEnterEnableBit));
  Enable(m_ui.enterEnable);
  FillTimes(regs);
}

// Acts only while the indication box is ticked: the exit options it excludes are reset and the
// rule chain reruns with the new led_options.
void StandbyButtonTabK3::UpdateUILeds(const ButtonsHelper::tS_Regs& regs) {
  if (!Checked(m_ui.exitIndication)) return;
  Reset(m_ui.exitMax);
  Reset(m_ui.exitOnRelease);
  Reset(m_ui.exitDoubleClick);
  SpecialConsiderationSettings(regs.led_options.value);
}

// Delegates to the handler built over the four level choices.
void StandbyButtonTabK3::RunFMODE(const ButtonsHelper::tS_Regs& regs) { m_fmode->run(regs); }

// K3 writes all five option bits; every other bit passes through from v.
uint16_t StandbyButtonTabK3::getButtonOptions(const uint16_t& v) {
  uint16_t out = CollectOption(v, kEnterEnableBit, m_ui.enterEnable);
  out = CollectOption(out, kEnterDoubleClickBit, m_ui.enterDoubleClick);
  out = CollectOption(out, kExitEnableBit, m_ui.exitEnable);
  out = CollectOption(out, kExitDoubleClickBit, m_ui.exitDoubleClick);
  return CollectOption(out, kExitReleaseBit, m_ui.exitOnRelease);
}

uint16_t StandbyButtonTabK3::getButtonInputSel(const uint16_t& v) { return m_button.CollectInput(v, m_stored); }

// On the exit side the first matching case wins, in this order: exit disabled, exit double click,
// exit on release, exit indication (from led_options bit 10 or the box), else everything free.
// Each of the middle three forces exitEnable on and resets what it excludes. Then EnterRules may
// end the call; otherwise the enter controls are freed unless exit on release holds them.
void StandbyButtonTabK3::SpecialConsiderationSettings(const uint32_t& ledOptions) {
  if (!Checked(m_ui.exitEnable)) {
    Reset(m_ui.exitMax);
    Reset(m_ui.exitMin);
    Reset(m_ui.exitDoubleClick);
    Reset(m_ui.exitOnRelease);
    Reset(m_ui.exitIndication);
    Reset(m_ui.exitBlink);
  } else if (Checked(m_ui.exitDoubleClick)) {
    Force(m_ui.exitEnable);
    Reset(m_ui.exitMax);
    Reset(m_ui.exitMin);
    Reset(m_ui.exitOnRelease);
    Reset(m_ui.exitIndication);
    Reset(m_ui.exitBlink);
  } else if (Checked(m_ui.exitOnRelease)) {
    Force(m_ui.exitEnable);
    Reset(m_ui.exitMax);
    Reset(m_ui.exitMin);
    Enable(m_ui.enterMax, false);
    Reset(m_ui.enterDoubleClick);
    Reset(m_ui.exitDoubleClick);
    Reset(m_ui.exitIndication);
    Reset(m_ui.exitBlink);
  } else if (Bit(ledOptions, kExitIndicationBit) || Checked(m_ui.exitIndication)) {
    Force(m_ui.exitEnable);
    Enable(m_ui.enterDoubleClick);
    Enable(m_ui.exitMax, false);
    Reset(m_ui.exitDoubleClick);
    Reset(m_ui.exitOnRelease);
    Enable(m_ui.exitIndication);
    Enable(m_ui.exitBlink);
    Label(m_ui.exitText, Selection(m_ui.exitMax) > 0 ? "Press and Hold" : "Press and Release");
  } else {
    // Only this default case re-enables exitEnable, which the cases above may have forced and
    // greyed.
    Enable(m_ui.exitEnable);
    if (Checked(m_ui.exitEnable)) {
      for (wBase* w : std::initializer_list<wBase*>{m_ui.exitMax, m_ui.enterDoubleClick, m_ui.exitDoubleClick,
                                                    m_ui.exitOnRelease, m_ui.exitMin, m_ui.exitIndication})
        Enable(w);
      Enable(m_ui.exitBlink, false);
    }
  }

  // When EnterRules decided the enter side, the freeing steps below must not undo it.
  if (EnterRules()) return;
  if (!Checked(m_ui.exitOnRelease)) {
    Enable(m_ui.enterEnable);
    Enable(m_ui.enterDoubleClick);
  }
  // Exit on release is freed again only when nothing that excludes it is ticked.
  if (!Checked(m_ui.exitDoubleClick) && !Checked(m_ui.exitIndication) && Checked(m_ui.exitEnable))
    Enable(m_ui.exitOnRelease);
  if (Checked(m_ui.enterEnable) && !Checked(m_ui.exitOnRelease)) {
    Enable(m_ui.enterMin);
    Enable(m_ui.enterMax);
  }
}

// m_button gets the message box and the FMODE handler for a new input choice.
void StandbyButtonTabK3::OnBTN_STDBY_SEL_ChoiceSelect() { m_button.OnK3InputChosen(m_ui.message, *m_fmode); }

void StandbyButtonTabK3::OnFLG_STDBY_ENTER_TRIG_DOUBLE_CLICK_CheckBoxClick(const unsigned int& ledOptions) {
  SpecialConsiderationSettings(ledOptions);
}

// Confirmation is asked only when release is ticked without the indication; a refusal unticks it
// and frees the indication box. With the indication ticked, exit double click is reset instead.
void StandbyButtonTabK3::OnFLG_STDBY_EXIT_BTN_RELEASE_CheckBoxClick(const unsigned int& ledOptions) {
  if (Checked(m_ui.exitOnRelease) && !Checked(m_ui.exitIndication)) {
    if (common_ui::YesNoDlg(_(W(kExitReleaseQuestion)), _(W(kCaption)))) {
      SpecialConsiderationSettings(ledOptions);
    } else {
      Check(m_ui.exitOnRelease, false);
      Enable(m_ui.exitIndication);
    }
  } else if (Checked(m_ui.exitIndication)) {
    Reset(m_ui.exitDoubleClick);
  } else {
    Enable(m_ui.enterDoubleClick);
    Enable(m_ui.exitDoubleClick);
    Enable(m_ui.exitIndication);
    SpecialConsiderationSettings(ledOptions);
  }
}

// --- K7

void StandbyButtonTabK7::UpdateUIBtns(const ButtonsHelper::tS_Regs& regs) {
  // K7 hides exit double click, exit enable and the exit box in the outer sizer, and
  // getButtonOptions leaves their bits as they arrive.
  FillCommon(regs);
  FillItems(m_ui.input, {"DISABLED", "BUTTON2"});
  const unsigned input = ledbutton::FieldValue(regs.button_input_sel.value, kInput);
  if (m_ui.input) {
    // Another stored input cannot be shown: the choice is greyed without a selection and the field kept.
    m_ui.input->Enable(input == 0 || input == kK7Button2);
    // Example: stored 2 selects item 1, stored 0 selects item 0, and stored 5 leaves no selection.
    m_ui.input->SetSelection(input == 0 ? 0 : input == kK7Button2 ? 1 : -1);
  }
  if (m_ui.exitDoubleClick) m_ui.exitDoubleClick->Hide();
  if (m_ui.exitEnable) m_ui.exitEnable->Hide();
  Check(m_ui.enterEnable, Bit(regs.button_options.value, kEnterEnableBit));
  Enable(m_ui.enterEnable);
  FillTimes(regs);
  if (m_ui.outerBox) m_ui.outerBox->Hide(m_ui.exitBox, false);
}

// Bits 4 and 6 (exit enable and exit double click) pass through from v.
uint16_t StandbyButtonTabK7::getButtonOptions(const uint16_t& v) {
  uint16_t out = CollectOption(v, kEnterEnableBit, m_ui.enterEnable);
  out = CollectOption(out, kEnterDoubleClickBit, m_ui.enterDoubleClick);
  return CollectOption(out, kExitReleaseBit, m_ui.exitOnRelease);
}

// With no selection the stored register is handed to CollectChoiceField. Otherwise item 0 writes 0
// and item 1 writes 2.
uint16_t StandbyButtonTabK7::getButtonInputSel(const uint16_t& v) {
  const int index = Selection(m_ui.input);
  if (index < 0) return static_cast<uint16_t>(CollectChoiceField(v, kInput, -1, m_stored.button_input_sel.value));
  return static_cast<uint16_t>(ledbutton::WithField(v, kInput, index != 0 ? kK7Button2 : 0u));
}

// K7 ignores led_options: with exit on release, the enter maximum is greyed and enter double click
// reset before the shared enter rules.
void StandbyButtonTabK7::SpecialConsiderationSettings(const uint32_t&) {
  if (Checked(m_ui.exitOnRelease)) {
    Enable(m_ui.enterMax, false);
    Reset(m_ui.enterDoubleClick);
  }
  if (EnterRules()) return;
  if (!Checked(m_ui.exitOnRelease)) {
    Enable(m_ui.enterEnable);
    Enable(m_ui.enterDoubleClick);
  }
  if (Checked(m_ui.enterEnable) && !Checked(m_ui.exitOnRelease)) {
    Enable(m_ui.enterMin);
    Enable(m_ui.enterMax);
  }
}

// Double click forces enter on and resets the times and release; unticking frees them. The
// double-click box stays enabled either way.
void StandbyButtonTabK7::OnFLG_STDBY_ENTER_TRIG_DOUBLE_CLICK_CheckBoxClick(const unsigned int&) {
  if (Checked(m_ui.enterDoubleClick)) {
    Force(m_ui.enterEnable);
    Reset(m_ui.enterMin);
    Reset(m_ui.enterMax);
    Reset(m_ui.exitOnRelease);
  } else {
    for (wBase* w : std::initializer_list<wBase*>{m_ui.enterEnable, m_ui.enterMin, m_ui.enterMax, m_ui.exitOnRelease})
      Enable(w);
  }
  Enable(m_ui.enterDoubleClick);
}

// A refusal only unticks the release box. Unticking it frees enter double click and the enter
// maximum.
void StandbyButtonTabK7::OnFLG_STDBY_EXIT_BTN_RELEASE_CheckBoxClick(const unsigned int&) {
  if (Checked(m_ui.exitOnRelease)) {
    wxMessageDialog dialog(box_parent::For(), _(W(kExitReleaseQuestion)), _(W(kCaption)),
                           wxYES_NO | wxICON_EXCLAMATION);
    if (dialog.ShowModal() == wxID_YES) {
      Enable(m_ui.enterMax, false);
      Reset(m_ui.enterDoubleClick);
    } else {
      Check(m_ui.exitOnRelease, false);
    }
  } else {
    Enable(m_ui.enterDoubleClick);
    Enable(m_ui.enterMax);
  }
}

// --- Controls

std::vector<ledbutton::ControlRow> StandbyButtonTab::Rows() {
  using namespace ledbutton;
  using B = ButtonWnds;
  // The unnamed outer box holds four titled boxes, and every BoxRow has its EndBoxRow.
  return {BoxRow(),
          BoxRow("Hardware Configuration"),
          ChoiceRow(&B::ID_CHOICE1, "Button Press =", &B::ID_STATICTEXT1, {"Active High (3.3V)"}),
          ChoiceRow(&B::ID_CHOICE2, "Input =", &B::ID_STATICTEXT2, {"PIN#68 (GPIO23)"}),
          EndBoxRow(),
          BoxRow("Exit Standby Mode Configuration"),
          CheckRow(&B::ID_CHECKBOX16, "Enable Exit Standby Button Event"),
          BoxRow("Trigger"),
          ChoiceRow(&B::ID_CHOICE3, "Min =", &B::ID_STATICTEXT3, {"15.0"}, "sec < Button Press Time < Max = ",
                    &B::ID_STATICTEXT25),
          ChoiceRow(&B::ID_CHOICE4, nullptr, nullptr, {"None"}, "sec   Event Trigger =", &B::ID_STATICTEXT90),
          LabelRow(&B::ID_STATICTEXT31, ""),
          EndBoxRow(),
          EndBoxRow(),
          BoxRow("Enter Standby Mode Configuration"),
          CheckRow(&B::ID_CHECKBOX17, "Enable Enter Standby Button Event"),
          BoxRow("Trigger"),
          ChoiceRow(&B::ID_CHOICE5, "Min =", &B::ID_STATICTEXT4, {"15.0"}, "sec < Button Press Time < Max =",
                    &B::ID_STATICTEXT26),
          ChoiceRow(&B::ID_CHOICE6, nullptr, nullptr, {"None"}, "sec   Event Trigger =", &B::ID_STATICTEXT5),
          LabelRow(&B::ID_STATICTEXT32, ""),
          EndBoxRow(),
          EndBoxRow(),
          BoxRow("Special Functionality Options"),
          CheckRow(&B::ID_CHECKBOX1, "Configure the Enter Standby mode trigger to a double click event"),
          CheckRow(&B::ID_CHECKBOX2, "Configure the Exit Standby mode trigger to a double click event"),
          CheckRow(&B::ID_CHECKBOX8,
                   "Configure the Exit Standby mode trigger directly on a release of the Standby button event"),
          EndBoxRow(),
          EndBoxRow()};
}

// The initializer order must match the fields of ui_controls_t. The entries after the two boxes
// bind the controls the header marks as belonging to other pages, so the rules here can change
// their state.
StandbyButtonTab::ui_controls_t StandbyButtonTab::Controls(ButtonWnds& w) {
  using B = ButtonWnds;
  const auto tab = LedButtonPages::TAB_STANDBY_BUTTON;
  return {w.Wrap<wxChoice>(B::ID_CHOICE1),
          w.Wrap<wxChoice>(B::ID_CHOICE2),
          w.Wrap<wxCheckBox>(B::ID_CHECKBOX16),
          w.Wrap<wxChoice>(B::ID_CHOICE3),
          w.Wrap<wxChoice>(B::ID_CHOICE4),
          w.Wrap<wxStaticText>(B::ID_STATICTEXT31),
          w.Wrap<wxCheckBox>(B::ID_CHECKBOX17),
          w.Wrap<wxChoice>(B::ID_CHOICE5),
          w.Wrap<wxChoice>(B::ID_CHOICE6),
          w.Wrap<wxStaticText>(B::ID_STATICTEXT32),
          w.Wrap<wxCheckBox>(B::ID_CHECKBOX1),
          w.Wrap<wxCheckBox>(B::ID_CHECKBOX2),
          w.Wrap<wxCheckBox>(B::ID_CHECKBOX8),
          w.WrapBox(tab, "Exit Standby Mode Configuration"),
          w.WrapBox(tab, "#0"),
          w.Wrap<wxChoice>(B::ID_CHOICE7),
          w.Wrap<wxChoice>(B::ID_CHOICE15),
          w.Wrap<wxChoice>(B::ID_CHOICE11),
          w.Wrap<wxCheckBox>(B::ID_CHECKBOX4),
          w.Wrap<wxChoice>(B::ID_CHOICE24),
          w.WrapMessageBox()};
}
