/*
 * Binds the simple-connect button page's controls to register fields. The constructor builds the
 * choice lists. FillButton loads an image and keeps a copy of its registers in m_stored, which the
 * get collectors merge with. SpecialConsiderationSettings keeps the dependencies between the check
 * boxes and the time choices, and UpdateTriggerText labels each event. The K3 and K7 variants
 * differ in their input pin items, their UKE check boxes and, on K3 only, an FMODE handler.
 */
#include "SCButtonTab.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/stattext.h>

#include "ButtonWnds.h"
#include "LedButtonRules.h"

namespace {

using ledbutton::ChoiceField;
using namespace ledbutton::pagectl;

constexpr ChoiceField kLevel{0, 1};         // button_control CTRL_SC_BTN_PRESS_ACTIVE
constexpr ChoiceField kInput{0, 4};         // button_input_sel BTN_SC_SEL
constexpr ChoiceField kStartMin{0, 4};      // button_sc_trig_time_set
// The four time fields follow one another in button_sc_trig_time_set; each starts where the
// previous one ends (0 + 4 = 4, 4 + 3 = 7, 7 + 4 = 11).
constexpr ChoiceField kStartPeriod{4, 3};
constexpr ChoiceField kStopMin{7, 4};
constexpr ChoiceField kStopPeriod{11, 3};
constexpr int kStopEnableBit = 0;           // button_options
constexpr int kStartDoubleBit = 1;
constexpr int kStopDoubleBit = 2;
// The remaining constants are bit numbers within the register named beside them.
constexpr int kChainBit = 11;               // avlnmgr_uke_control
constexpr int kSameNetBit = 5;
constexpr int kClearErrorDisabledBit = 6;   // led_options FLG_SC_CLR_ERROR_DISABLED

}  // namespace

SCButtonTab::SCButtonTab(const ui_controls_t& controls)
    : m_ui(controls),
      m_button{m_ui.level, m_ui.input, kLevel, kInput},
      m_stop{m_ui.stopMin, m_ui.stopMax, kStopMin, kStopPeriod, 0.4},
      m_start{m_ui.startMin, m_ui.startMax, kStartMin, kStartPeriod, 0.4} {
  m_button.Build();
  m_stop.Build(16, "NONE");
  m_start.Build(16, "NONE");
}

void SCButtonTab::FillButton(const ButtonsHelper::tS_Regs& regs, const std::vector<const char*>& inputs) {
  // The copy is taken before any control changes; the get collectors merge into it later.
  m_stored = regs;
  m_button.FillLevel(regs);
  m_button.FillInput(regs, inputs);
  // The option rules run before the RedezoZazizod Led page shows this image's clear-of-error flag: the
  // box shows it now, so that what an earlier image left there does not take the stop event away.
  if (m_ui.clearErrorDisabled) m_ui.clearErrorDisabled->SetValue(Bit(regs.led_options.value, kClearErrorDisabledBit));
  const uint32_t options = regs.button_options.value;
  if (m_ui.stopEnable) m_ui.stopEnable->SetValue(Bit(options, kStopEnableBit));
  if (m_ui.stopDoubleClick) m_ui.stopDoubleClick->SetValue(Bit(options, kStopDoubleBit));
  if (m_ui.startDoubleClick) m_ui.startDoubleClick->SetValue(Bit(options, kStartDoubleBit));
  // Stop and start each read their own fields of the same register.
  m_stop.Fill(regs.button_sc_trig_time_set.value);
  m_start.Fill(regs.button_sc_trig_time_set.value);
  // The stop time choices are usable only while the stop event is checked.
  Enable(m_ui.stopMin, Checked(m_ui.stopEnable));
  Enable(m_ui.stopMax, Checked(m_ui.stopEnable));
}

void SCButtonTab::SpecialConsiderationSettings(const uint32_t& ledOptions) {
  // The stop check box stays usable only while neither the led_options value passed in nor the
  // clear-of-error box sets the bit.
  if (!Bit(ledOptions, kClearErrorDisabledBit) && !Checked(m_ui.clearErrorDisabled))
    Enable(m_ui.stopEnable);
  else
    Reset(m_ui.stopEnable);
  // A double-click start replaces the press-time window, so the start time choices are reset.
  if (Checked(m_ui.startDoubleClick)) {
    Reset(m_ui.startMin);
    Reset(m_ui.startMax);
  } else {
    Enable(m_ui.startMin);
    Enable(m_ui.startMax);
  }
  // Stop double-click is meaningful only when stop is enabled. When stop is off, the double-click
  // box is disabled and the stop time choices are reset.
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
  // An unchecked stop event shows no trigger text.
  if (!Checked(m_ui.stopEnable))
    Label(m_ui.stopText, "");
  else if (Checked(m_ui.stopDoubleClick))
    Label(m_ui.stopText, "Double Click");
  else
    Label(m_ui.stopText, m_stop.ReleaseOrHold());
  if (Checked(m_ui.startDoubleClick))
    Label(m_ui.startText, "Double Click");
  else
    Label(m_ui.startText, m_start.ReleaseOrHold());
}

void SCButtonTab::OnBTN_TRIGGER_SC_STOP_MIN_ChoiceSelect() {
  // The min choice is updated first, so the trigger text reflects the new value.
  m_stop.OnMinChosen();
  UpdateTriggerText();
}

void SCButtonTab::OnBTN_TRIGGER_SC_START_MIN_ChoiceSelect() {
  m_start.OnMinChosen();
  UpdateTriggerText();
}

uint16_t SCButtonTab::getButtonControl(const uint16_t& v) { return m_button.CollectLevel(v, m_stored); }

uint16_t SCButtonTab::getButtonOptions(const uint16_t& v) {
  // Only the three option bits are replaced; every other bit of v passes through.
  uint32_t out = SetBit(v, kStopEnableBit, Checked(m_ui.stopEnable));
  out = SetBit(out, kStopDoubleBit, Checked(m_ui.stopDoubleClick));
  return static_cast<uint16_t>(SetBit(out, kStartDoubleBit, Checked(m_ui.startDoubleClick)));
}

uint16_t SCButtonTab::getButtonInputSel(const uint16_t& v) { return m_button.CollectInput(v, m_stored); }

uint16_t SCButtonTab::getButtonSCTrigTimeSet(const uint16_t& v) {
  const uint32_t stored = m_stored.button_sc_trig_time_set.value;
  // The stop fields are merged first and the start fields into that result, both taken against the
  // stored value.
  return static_cast<uint16_t>(m_start.Collect(m_stop.Collect(v, stored), stored));
}

uint16_t SCButtonTab::getAvlnMgrUkeControl(const uint16_t& v) {
  uint32_t out = SetBit(v, kChainBit, Checked(m_ui.chain));
  // The same-net bit is written only while its box is shown; otherwise v's bit is kept.
  if (m_ui.sameNet && m_ui.sameNet->IsShown()) out = SetBit(out, kSameNetBit, m_ui.sameNet->IsChecked());
  return static_cast<uint16_t>(out);
}

void SCButtonTab::getButtonTriggerRange(const button_event_t& event, btn_trigger_range_t& range) {
  // Any other event leaves the range untouched, so the caller's value stands.
  if (event == BTN_EVENT_SC_STOP)
    m_stop.Range(range);
  else if (event == BTN_EVENT_SC_START)
    m_start.Range(range);
}

// --- K3

SCButtonTabK3::SCButtonTabK3(const ui_controls_t& controls)
    : SCButtonTab(controls),
      m_fmode(std::make_unique<FMODEHandler>(FMODEHandler::ui_controls_t{
          m_ui.standbyLevel, m_ui.factoryResetLevel, m_ui.level, m_ui.genNewNmkLevel})) {}

void SCButtonTabK3::UpdateUIBtns(const ButtonsHelper::tS_Regs& regs) {
  // Every fill re-enables the level choice.
  FillButton(regs, ledbutton::kK3InputItems);
  // A further fill starts with the level free; the pin straps fix it again where they apply.
  Enable(m_ui.level);
}

void SCButtonTabK3::UpdateUIUKECtrl(const ButtonsHelper::tS_Regs&) {
  // K3 does not read avlnmgr_uke_control.
  Reset(m_ui.chain);
  Reset(m_ui.sameNet);
}

void SCButtonTabK3::RunFMODE(const ButtonsHelper::tS_Regs& regs) { m_fmode->run(regs); }

void SCButtonTabK3::OnBTN_SC_SEL_ChoiceSelect() { m_button.OnK3InputChosen(m_ui.message, *m_fmode); }

// --- K7

void SCButtonTabK7::UpdateUIBtns(const ButtonsHelper::tS_Regs& regs) { FillButton(regs, ledbutton::kK7InputItems); }

// On every fill, both boxes are shown and enabled before their bits are loaded.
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
  // The "RedezoZazizod Button Event" box encloses the stop and start boxes, so its EndBoxRow
  // follows theirs.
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

// The controls are passed by position, so their order must follow the members of ui_controls_t.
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
