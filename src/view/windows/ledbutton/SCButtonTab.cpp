#include "SCButtonTab.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/stattext.h>

#include "ButtonWnds.h"
#include "ButtonsLedsTabsUtils.h"
#include "LedButtonRules.h"

namespace {

using ledbutton::ChoiceField;
using ledbutton::CollectChoiceField;
using ledbutton::FieldValue;

constexpr ChoiceField kLevel{0, 1};         // button_control CTRL_SC_BTN_PRESS_ACTIVE
constexpr ChoiceField kInput{0, 4};         // button_input_sel BTN_SC_SEL
constexpr ChoiceField kStartMin{0, 4};      // button_sc_trig_time_set
constexpr ChoiceField kStartPeriod{4, 3};
constexpr ChoiceField kStopMin{7, 4};
constexpr ChoiceField kStopPeriod{11, 3};
constexpr int kStopEnableBit = 0;           // button_options
constexpr int kStartDoubleBit = 1;
constexpr int kStopDoubleBit = 2;
constexpr int kChainBit = 11;               // avlnmgr_uke_control
constexpr int kSameNetBit = 5;
constexpr int kClearErrorDisabledBit = 6;   // led_options FLG_SC_CLR_ERROR_DISABLED
constexpr int kReservedInput = 6;
constexpr int kUnstrappedInput = 7;

const std::vector<const char*> kK3Inputs = {"DISABLED",        "PIN#76 (LED1)",   "PIN#75 (LED2)", "PIN#74 (LED3)",
                                            "PIN#73 (GPIO27)", "PIN#72 (GPIO26)", "RESERVED",      "PIN#68 (GPIO23)"};
const std::vector<const char*> kK7Inputs = {"DISABLED", "BUTTON1", "BUTTON2"};

bool Bit(uint32_t v, int bit) { return ((v >> bit) & 1u) != 0; }
uint32_t SetBit(uint32_t v, int bit, bool on) { return on ? v | (1u << bit) : v & ~(1u << bit); }
void Fill(wChoice* choice, const std::vector<const char*>& items) {
  if (!choice) return;
  choice->Clear();
  for (const char* s : items) choice->Append(_(wxString::FromUTF8(s)));
}
void Select(wChoice* choice, uint32_t reg, ChoiceField field) {
  if (choice) choice->SetSelection(ledbutton::ChoiceIndexOf(reg, field, choice->GetCount()));
}
int Selection(const wChoice* choice) { return choice ? choice->GetSelection() : -1; }
unsigned Index8(const wChoice* choice) {
  return Selection(choice) < 0 ? 0u : static_cast<unsigned>(Selection(choice)) & 0xFFu;
}
bool Checked(const wCheckBox* box) { return box && box->IsChecked(); }
void Enable(wBase* w, bool on = true) {
  if (w) w->Enable(on);
}
void Reset(wChoice* choice) {
  if (!choice) return;
  choice->Enable(false);
  if (choice->GetCount() > 0) choice->SetSelection(0);
}
void Reset(wCheckBox* box) {
  if (!box) return;
  box->Enable(false);
  box->SetValue(false);
}
void Label(wStaticText* text, const char* label) {
  if (text) text->SetLabel(_(wxString::FromUTF8(label)));
}

}  // namespace

SCButtonTab::SCButtonTab(const ui_controls_t& controls) : m_ui(controls) {
  Fill(m_ui.level, {"Active Low (0V)", "Active High (3.3V)"});
  Fill(m_ui.input, kK3Inputs);
  for (wChoice* min : {m_ui.stopMin, m_ui.startMin}) {
    if (!min) continue;
    min->Clear();
    for (int k = 0; k < 16; ++k) min->Append(wxString::Format("%.1f", k * 0.4));
  }
  Fill(m_ui.stopMax, {"NONE"});
  Fill(m_ui.startMax, {"NONE"});
}

void SCButtonTab::FillButton(const ButtonsHelper::tS_Regs& regs, const std::vector<const char*>& inputs) {
  m_stored = regs;
  Select(m_ui.level, regs.button_control.value, kLevel);
  Fill(m_ui.input, inputs);
  Select(m_ui.input, regs.button_input_sel.value, kInput);
  // The option rules run before the RedezoZazizod Led page shows this image's clear-of-error flag: the
  // box shows it now, so that what an earlier image left there does not take the stop event away.
  if (m_ui.clearErrorDisabled) m_ui.clearErrorDisabled->SetValue(Bit(regs.led_options.value, kClearErrorDisabledBit));
  const uint32_t options = regs.button_options.value;
  if (m_ui.stopEnable) m_ui.stopEnable->SetValue(Bit(options, kStopEnableBit));
  if (m_ui.stopDoubleClick) m_ui.stopDoubleClick->SetValue(Bit(options, kStopDoubleBit));
  if (m_ui.startDoubleClick) m_ui.startDoubleClick->SetValue(Bit(options, kStartDoubleBit));
  const uint32_t times = regs.button_sc_trig_time_set.value;
  Select(m_ui.stopMin, times, kStopMin);
  Select(m_ui.startMin, times, kStartMin);
  SetTrigTimeMAXItems(static_cast<unsigned char>(FieldValue(times, kStopPeriod)), m_ui.stopMax, m_ui.stopMin);
  SetTrigTimeMAXItems(static_cast<unsigned char>(FieldValue(times, kStartPeriod)), m_ui.startMax, m_ui.startMin);
  Enable(m_ui.stopMin, Checked(m_ui.stopEnable));
  Enable(m_ui.stopMax, Checked(m_ui.stopEnable));
}

void SCButtonTab::SpecialConsiderationSettings(const uint32_t& ledOptions) {
  if (!Bit(ledOptions, kClearErrorDisabledBit) && !Checked(m_ui.clearErrorDisabled))
    Enable(m_ui.stopEnable);
  else
    Reset(m_ui.stopEnable);
  if (Checked(m_ui.startDoubleClick)) {
    Reset(m_ui.startMin);
    Reset(m_ui.startMax);
  } else {
    Enable(m_ui.startMin);
    Enable(m_ui.startMax);
  }
  if (Checked(m_ui.stopEnable)) {
    Enable(m_ui.stopDoubleClick);
    if (Checked(m_ui.stopDoubleClick)) {
      Reset(m_ui.stopMin);
      Reset(m_ui.stopMax);
    } else {
      Enable(m_ui.stopMin);
      Enable(m_ui.stopMax);
    }
  } else {
    Enable(m_ui.stopDoubleClick, false);
    Reset(m_ui.stopMin);
    Reset(m_ui.stopMax);
  }
}

void SCButtonTab::UpdateTriggerText() {
  if (!Checked(m_ui.stopEnable))
    Label(m_ui.stopText, "");
  else if (Checked(m_ui.stopDoubleClick))
    Label(m_ui.stopText, "Double Click");
  else
    Label(m_ui.stopText, Selection(m_ui.stopMax) > 0 ? "Press and Release" : "Press and Hold");
  if (Checked(m_ui.startDoubleClick))
    Label(m_ui.startText, "Double Click");
  else
    Label(m_ui.startText, Selection(m_ui.startMax) > 0 ? "Press and Release" : "Press and Hold");
}

void SCButtonTab::OnBTN_TRIGGER_SC_STOP_MIN_ChoiceSelect() {
  SetTrigTimeMAXItems(m_ui.stopMax, m_ui.stopMin);
  UpdateTriggerText();
}

void SCButtonTab::OnBTN_TRIGGER_SC_START_MIN_ChoiceSelect() {
  SetTrigTimeMAXItems(m_ui.startMax, m_ui.startMin);
  UpdateTriggerText();
}

uint16_t SCButtonTab::getButtonControl(const uint16_t& v) {
  return static_cast<uint16_t>(CollectChoiceField(v, kLevel, Selection(m_ui.level), m_stored.button_control.value));
}

uint16_t SCButtonTab::getButtonOptions(const uint16_t& v) {
  uint32_t out = SetBit(v, kStopEnableBit, Checked(m_ui.stopEnable));
  out = SetBit(out, kStopDoubleBit, Checked(m_ui.stopDoubleClick));
  return static_cast<uint16_t>(SetBit(out, kStartDoubleBit, Checked(m_ui.startDoubleClick)));
}

uint16_t SCButtonTab::getButtonInputSel(const uint16_t& v) {
  return static_cast<uint16_t>(CollectChoiceField(v, kInput, Selection(m_ui.input), m_stored.button_input_sel.value));
}

uint16_t SCButtonTab::getButtonSCTrigTimeSet(const uint16_t& v) {
  const uint32_t stored = m_stored.button_sc_trig_time_set.value;
  uint32_t out = CollectChoiceField(v, kStopPeriod, Selection(m_ui.stopMax), stored);
  out = CollectChoiceField(out, kStartPeriod, Selection(m_ui.startMax), stored);
  out = CollectChoiceField(out, kStopMin, Selection(m_ui.stopMin), stored);
  return static_cast<uint16_t>(CollectChoiceField(out, kStartMin, Selection(m_ui.startMin), stored));
}

uint16_t SCButtonTab::getAvlnMgrUkeControl(const uint16_t& v) {
  uint32_t out = SetBit(v, kChainBit, Checked(m_ui.chain));
  if (m_ui.sameNet && m_ui.sameNet->IsShown()) out = SetBit(out, kSameNetBit, m_ui.sameNet->IsChecked());
  return static_cast<uint16_t>(out);
}

void SCButtonTab::getButtonTriggerRange(const button_event_t& event, btn_trigger_range_t& range) {
  const wChoice* min = nullptr;
  const wChoice* max = nullptr;
  if (event == BTN_EVENT_SC_STOP) {
    min = m_ui.stopMin;
    max = m_ui.stopMax;
  } else if (event == BTN_EVENT_SC_START) {
    min = m_ui.startMin;
    max = m_ui.startMax;
  } else {
    return;
  }
  range.min = Index8(min) * 0.4;
  range.max = range.min + Index8(max);
}

// --- K3

SCButtonTabK3::SCButtonTabK3(const ui_controls_t& controls)
    : SCButtonTab(controls),
      m_fmode(std::make_unique<FMODEHandler>(FMODEHandler::ui_controls_t{
          m_ui.standbyLevel, m_ui.factoryResetLevel, m_ui.level, m_ui.genNewNmkLevel})) {}

void SCButtonTabK3::UpdateUIBtns(const ButtonsHelper::tS_Regs& regs) {
  FillButton(regs, kK3Inputs);
  // A further fill starts with the level free; the pin straps fix it again where they apply.
  Enable(m_ui.level);
}

void SCButtonTabK3::UpdateUIUKECtrl(const ButtonsHelper::tS_Regs&) {
  Reset(m_ui.chain);
  Reset(m_ui.sameNet);
}

void SCButtonTabK3::RunFMODE(const ButtonsHelper::tS_Regs& regs) { m_fmode->run(regs); }

void SCButtonTabK3::OnBTN_SC_SEL_ChoiceSelect() {
  const int index = Selection(m_ui.input);
  if (index == kReservedInput) {
    if (m_ui.message) m_ui.message->Print(_("Cannot be selected it"), _("Information"), wxICON_INFORMATION);
    m_ui.input->SetSelection(0);
  } else if (index == kUnstrappedInput) {
    Enable(m_ui.level);
  } else {
    Enable(m_ui.level, false);
    m_fmode->run();
  }
}

// --- K7

void SCButtonTabK7::UpdateUIBtns(const ButtonsHelper::tS_Regs& regs) { FillButton(regs, kK7Inputs); }

void SCButtonTabK7::UpdateUIUKECtrl(const ButtonsHelper::tS_Regs& regs) {
  for (wCheckBox* box : {m_ui.chain, m_ui.sameNet}) {
    if (!box) continue;
    box->Show(true);
    box->Enable(true);
  }
  if (m_ui.chain) m_ui.chain->SetValue(Bit(regs.avlnmgr_uke_control.value, kChainBit));
  if (m_ui.sameNet) m_ui.sameNet->SetValue(Bit(regs.avlnmgr_uke_control.value, kSameNetBit));
}

// --- Controls

std::vector<ledbutton::ControlRow> SCButtonTab::Rows() {
  using namespace ledbutton;
  using B = ButtonWnds;
  return {BoxRow("Hardware Configuration"),
          ChoiceRow(&B::ID_CHOICE15, "Button Press =", &B::ID_STATICTEXT15, {"Active High (3.3V)"}),
          ChoiceRow(&B::ID_CHOICE16, "Input Pin = ", &B::ID_STATICTEXT16, {"DISABLED"}),
          EndBoxRow(),
          BoxRow("RedezoZazizod Button Event"),
          BoxRow("Stop Simple Connect Trigger"),
          ChoiceRow(&B::ID_CHOICE17, "Min =", &B::ID_STATICTEXT17, {"0.0"}, "sec  < button press time < Max =",
                    &B::ID_STATICTEXT22),
          ChoiceRow(&B::ID_CHOICE18, nullptr, nullptr, {"NONE"}, "sec    Event Trigger =", &B::ID_STATICTEXT38),
          LabelRow(&B::ID_STATICTEXT28, ""),
          EndBoxRow(),
          BoxRow("Start Simple Connect Trigger"),
          ChoiceRow(&B::ID_CHOICE19, "Min =", &B::ID_STATICTEXT19, {"0.0"}, "sec  < button press time < Max =",
                    &B::ID_STATICTEXT21),
          ChoiceRow(&B::ID_CHOICE20, nullptr, nullptr, {"NONE"}, "sec   Event Trigger =", &B::ID_STATICTEXT39),
          LabelRow(&B::ID_STATICTEXT27, ""),
          EndBoxRow(),
          EndBoxRow(),
          BoxRow("Special Button Event Options"),
          CheckRow(&B::ID_CHECKBOX5, "Enable the Stop of RedezoZazizod process function on a  button event"),
          CheckRow(&B::ID_CHECKBOX6, "Enable the Stop of RedezoZazizod trigger to a double click event"),
          CheckRow(&B::ID_CHECKBOX3, "Enable the Start of RedezoZazizod trigger to a double click event"),
          CheckRow(&B::ID_CHECKBOX_FLG_AVLNMGR_CHAIN_UKE,
                   "Enables chaining mode. The STA remains in promiscuous state until simpleconnect promiscuous "
                   "period expired."),
          CheckRow(&B::ID_CHECKBOX_UKE_SAME_NET,
                   "Stop the RedezoZazizod process when running it in two already associated adaptors"),
          EndBoxRow()};
}

SCButtonTab::ui_controls_t SCButtonTab::Controls(ButtonWnds& w) {
  using B = ButtonWnds;
  return {w.Wrap<wxChoice>(B::ID_CHOICE16),      w.Wrap<wxChoice>(B::ID_CHOICE17),
          w.Wrap<wxChoice>(B::ID_CHOICE18),      w.Wrap<wxStaticText>(B::ID_STATICTEXT28),
          w.Wrap<wxChoice>(B::ID_CHOICE19),      w.Wrap<wxChoice>(B::ID_CHOICE20),
          w.Wrap<wxStaticText>(B::ID_STATICTEXT27), w.Wrap<wxCheckBox>(B::ID_CHECKBOX5),
          w.Wrap<wxCheckBox>(B::ID_CHECKBOX6),   w.Wrap<wxCheckBox>(B::ID_CHECKBOX3),
          w.Wrap<wxCheckBox>(B::ID_CHECKBOX_FLG_AVLNMGR_CHAIN_UKE), w.Wrap<wxCheckBox>(B::ID_CHECKBOX_UKE_SAME_NET),
          w.Wrap<wxCheckBox>(B::ID_CHECKBOX12),  w.Wrap<wxChoice>(B::ID_CHOICE1),
          w.Wrap<wxChoice>(B::ID_CHOICE7),       w.Wrap<wxChoice>(B::ID_CHOICE15),
          w.Wrap<wxChoice>(B::ID_CHOICE11),      w.WrapMessageBox()};
}
