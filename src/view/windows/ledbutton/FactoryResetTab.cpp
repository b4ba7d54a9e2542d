/*
 * Drives the Factory Reset page. The base class fills the button, trigger and indication controls
 * from a register set and turns the user's choices back into register values. The K3 and K7
 * subclasses differ in the indication LED list, the strap handling (K3) and the per-LED indication
 * controls (K7). A button fill copies the register set into m_stored, and each get* method merges
 * a control's state into the value it is given, with the stored register passed to the shared
 * collectors. Window events arrive through SendEvent and keep the blink list, the trigger text and
 * the per-LED state in step with the checkboxes.
 */
#include "FactoryResetTab.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/stattext.h>

#include "ButtonWnds.h"
#include "LedButtonRules.h"

namespace {

using ledbutton::ChoiceField;
using ledbutton::CollectChoiceField;
using ledbutton::FieldValue;
using namespace ledbutton::pagectl;

constexpr ChoiceField kLevel{2, 1};        // button_control CTRL_FR_BTN_PRESS_ACTIVE
constexpr ChoiceField kInput{8, 4};        // button_input_sel BTN_FR_SEL
constexpr ChoiceField kMin{7, 6};          // button_gen_encryp_key_fr_trig_time_set BTN_TRIGGER_FR_MIN
constexpr ChoiceField kPeriod{13, 3};      // BTN_TRIGGER_FR_PRESS_PER
constexpr ChoiceField kLed{21, 4};         // led_output_sel LED_FR_IND_SEL(_BIT)
// The second number of each field matches its list as a bit count: 4 bits give the 16 period items
// (OFF, then 0.5 to 7.5), and kBlinks's 3 bits give its 8 blink items.
constexpr ChoiceField kBlinkPeriod{16, 4};  // led_timing LED_PRE_FR_BLINK_PER
constexpr ChoiceField kBlinks{25, 3};      // led_options LED_FR_BLINKS
constexpr int kStartBit = 18;              // K7 led_output_sel: set = "beginning"
constexpr int kPulseBit = 16;              // K7 led_output_sel: set = "ON -> OFF"
constexpr int kDirectBit = 13;             // led_options FLG_FR_DIRECT_IND
constexpr int kContDisBit = 14;            // FLG_CONT_FR_IND_FR_RESET_DIS
constexpr int kContEnBit = 8;              // FLG_CONT_FR_IND_FR_RESET_EN
constexpr int kFirstHalfBit = 31;          // led_fr_ind_configured

// Item positions matter: this list is handed to ShowGroupList together with the stored
// led_output_sel and kLed when no per-LED register is present.
const std::vector<const char*> kK7Leds = {"NONE",
                                          "LED1",
                                          "LED2",
                                          "LED3",
                                          "LED4",
                                          "LED1_LED2",
                                          "LED1_LED2_LED3",
                                          "LED2_LED3",
                                          "LED1_LED2_LED4",
                                          "ALL_LEDS_PHY_LEDS",
                                          "LED1_LED2_LED3_LED4",
                                          "LED_ALL_OF_THEM",
                                          "LED_ALL_EXCLUDE_PHY ",
                                          "LED_POW_AND_PHYS",
                                          "LED_POW_AON",
                                          "TEMP_DISABLED"};

}  // namespace

// m_button and m_press take their pointers from m_ui, so m_ui has to be declared before them;
// members are initialised in declaration order, not in the order of this list.
FactoryResetTab::FactoryResetTab(const ui_controls_t& controls)
    : m_ui(controls),
      m_button{m_ui.level, m_ui.input, kLevel, kInput},
      m_press{m_ui.min, m_ui.max, kMin, kPeriod, 0.4} {
  m_button.Build();
  m_press.Build(64, "None");
  FillItems(m_ui.led, ledbutton::kK3IndicationLeds);
  if (m_ui.period) {
    m_ui.period->Clear();
    m_ui.period->Append(_("OFF"));
    // Period items are OFF at index 0, then k * 0.5 for k from 1 to 15. So index 7 reads "3.5" and
    // the last, index 15, reads "7.5".
    for (int k = 1; k < 16; ++k) m_ui.period->Append(wxString::Format("%.1f", k * 0.5));
  }
  if (m_ui.blinks) {
    m_ui.blinks->Clear();
    m_ui.blinks->Append(_("CONTINUOUS"));
    // Blink items are CONTINUOUS at index 0, then the counts 1 to 7, each at the index equal to
    // its count.
    for (int k = 1; k <= 7; ++k) m_ui.blinks->Append(wxString::Format("%d", k));
  }
}

void FactoryResetTab::FillButton(const ButtonsHelper::tS_Regs& regs, const std::vector<const char*>& inputs) {
  // This copy is the base that every later get* call merges into, so a fill must come before
  // collecting.
  m_stored = regs;
  m_button.FillLevel(regs);
  m_button.FillInput(regs, inputs);
  m_press.Fill(regs.button_gen_encryp_key_fr_trig_time_set.value);
}

void FactoryResetTab::FillIndication(const ButtonsHelper::tS_Regs& regs) {
  Select(m_ui.period, regs.led_timing.value, kBlinkPeriod);
  // The list of the stored flags, whatever an earlier fill left; then the stored index.
  const uint32_t options = regs.led_options.value;
  // A set direct-indication flag names index 0 DISABLED, otherwise CONTINUOUS. The rebuild keeps
  // whatever index was selected, and Select below then puts the stored one.
  if (Bit(options, kDirectBit))
    Update_LED_FR_BLINKS_Values(false);
  else
    Update_LED_FR_BLINKS_Values(true);
  Select(m_ui.blinks, options, kBlinks);
  Enable(m_ui.blinks);
  if (m_ui.directInd) m_ui.directInd->SetValue(Bit(options, kDirectBit));
  if (m_ui.contResetDisabled) m_ui.contResetDisabled->SetValue(Bit(options, kContDisBit));
  if (m_ui.contResetEnabled) m_ui.contResetEnabled->SetValue(Bit(options, kContEnBit));
  // The window refreshed the trigger text before the boxes were filled: again, with the stored boxes.
  UpdateTriggerText();
}

void FactoryResetTab::Update_LED_FR_BLINKS_Values(bool continuous) {
  if (!m_ui.blinks) return;
  // Clear drops the selection, so the index is read first and set again once the eight items are
  // back. When nothing was selected (-1), nothing is restored.
  const int index = m_ui.blinks->GetSelection();
  m_ui.blinks->Clear();
  m_ui.blinks->Append(continuous ? _("CONTINUOUS") : _("DISABLED"));
  for (int k = 1; k <= 7; ++k) m_ui.blinks->Append(wxString::Format("%d", k));
  if (index >= 0) m_ui.blinks->SetSelection(index);
}

bool FactoryResetTab::MoreThanOneSpecialFuncOptsSelected() const {
  // True when two or all three of the special-option boxes are checked.
  return (Checked(m_ui.directInd) ? 1 : 0) + (Checked(m_ui.contResetEnabled) ? 1 : 0) +
             (Checked(m_ui.contResetDisabled) ? 1 : 0) >
         1;
}

void FactoryResetTab::OnSpecialFuncOptsCheckBox_Click() {
  // The warning does not undo the click. The blink list is rebuilt either way, with DISABLED at
  // index 0 while direct indication is checked.
  if (MoreThanOneSpecialFuncOptsSelected() && m_ui.message)
    m_ui.message->Print(_("Only one option must be selected!"), _("Warning"), wxICON_ERROR | wxCENTRE);
  Update_LED_FR_BLINKS_Values(!Checked(m_ui.directInd));
}

void FactoryResetTab::SendEvent(event_t event) {
  switch (event) {
    case DIRECT_IND_CLICKED:
    case CONT_RESET_ENABLED_CLICKED:
    case CONT_RESET_DISABLED_CLICKED:
      OnSpecialFuncOptsCheckBox_Click();
      break;
    case MIN_CHOSEN:
      // The press pair takes the new minimum first, so the text below is worked out from its
      // updated state.
      m_press.OnMinChosen();
      UpdateTriggerText();
      break;
    case MAX_CHOSEN:
      UpdateTriggerText();
      break;
    case PAGE_SHOWN:
      // On showing the page it only warns; the boxes stay as they are.
      if (MoreThanOneSpecialFuncOptsSelected() && m_ui.message)
        m_ui.message->Print(_("Only one option must be selected at 'Special Functionality Options'"), _("Warning"),
                            wxICON_ERROR | wxCENTRE);
      break;
    case INPUT_CHOSEN:
      On_BTN_FR_SEL_ChoiceSelect();
      break;
    default:
      break;
  }
}

void FactoryResetTab::UpdateTriggerText() {
  if (!m_ui.triggerText) return;
  // The label flips with the continuous-reset box (reboot enabled). With a maximum set, it reads
  // Press and Hold when the box is checked and Press and Release otherwise; with no maximum it is
  // the other way round.
  const bool max = m_press.HasMax();
  if (Checked(m_ui.contResetEnabled))
    m_ui.triggerText->SetLabel(max ? _("Press and Hold") : _("Press and Release"));
  else
    m_ui.triggerText->SetLabel(max ? _("Press and Release") : _("Press and Hold"));
}

void FactoryResetTab::SpecialConsiderationSettings(const uint32_t& ledOptions) {
  // Unlike UpdateTriggerText, this reads the flags from the given register value, and either
  // continuous flag gives the labels of the checked case. With neither flag set, the label is left
  // as it is.
  if (!m_ui.triggerText || !(Bit(ledOptions, kContEnBit) || Bit(ledOptions, kContDisBit))) return;
  m_ui.triggerText->SetLabel(m_press.HasMax() ? _("Press and Hold") : _("Press and Release"));
}

uint16_t FactoryResetTab::getButtonControl(const uint16_t& v) { return m_button.CollectLevel(v, m_stored); }

uint16_t FactoryResetTab::getButtonInputSel(const uint16_t& v) { return m_button.CollectInput(v, m_stored); }

uint16_t FactoryResetTab::getButtonGenEncrypKeyFRTrigTimeSet(const uint16_t& v) {
  // The cast keeps the low 16 bits of what the press pair collects, for the 16-bit trigger-time
  // value.
  return static_cast<uint16_t>(m_press.Collect(v, m_stored.button_gen_encryp_key_fr_trig_time_set.value));
}

uint32_t FactoryResetTab::getLedTiming(const uint32_t& v) {
  return CollectChoiceField(v, kBlinkPeriod, Selection(m_ui.period), m_stored.led_timing.value);
}

uint32_t FactoryResetTab::getLedOptions(const uint32_t& v) {
  // The blink count is merged first; the three SetBit calls below then overwrite their own flags
  // in that result.
  uint32_t out = CollectChoiceField(v, kBlinks, Selection(m_ui.blinks), m_stored.led_options.value);
  // Each flag as its box shows it, so that an unchecked box clears what the image held.
  out = SetBit(out, kDirectBit, Checked(m_ui.directInd));
  out = SetBit(out, kContEnBit, Checked(m_ui.contResetEnabled));
  return SetBit(out, kContDisBit, Checked(m_ui.contResetDisabled));
}

void FactoryResetTab::getButtonTriggerRange(const button_event_t& event, btn_trigger_range_t& range) {
  // For any other event, range is left untouched, so the caller's values stand.
  if (event == BTN_EVENT_FACTORY_RESET) m_press.Range(range);
}

// --- K3

FactoryResetTabK3::FactoryResetTabK3(const ui_controls_t& controls)
    : FactoryResetTab(controls),
      m_fmode(std::make_unique<FMODEHandler>(FMODEHandler::ui_controls_t{
          m_ui.standbyLevel, m_ui.level, m_ui.simpleConnectLevel, m_ui.genNewNmkLevel})) {}

void FactoryResetTabK3::UpdateUIBtns(const ButtonsHelper::tS_Regs& regs) {
  FillButton(regs, ledbutton::kK3InputItems);
  // A further fill starts with the level free; the pin straps fix it again where they apply.
  Enable(m_ui.level);
}

void FactoryResetTabK3::UpdateUILeds(const ButtonsHelper::tS_Regs& regs) {
  // K3 has neither per-LED boxes nor the first-half option, so both are hidden, and the single LED
  // list is rebuilt before its stored field is selected.
  if (m_ui.perLedBox) m_ui.perLedBox->Show(false);
  Show(m_ui.offAtFirstHalf, false);
  FillItems(m_ui.led, ledbutton::kK3IndicationLeds);
  Select(m_ui.led, regs.led_output_sel.value, kLed);
  FillIndication(regs);
  // Start and pulse train are K7 bits; on K3 both choices are disabled.
  Enable(m_ui.start, false);
  Enable(m_ui.pulseTrain, false);
}

uint32_t FactoryResetTabK3::getLedOutputSel(const uint32_t& v) {
  return CollectChoiceField(v, kLed, Selection(m_ui.led), m_stored.led_output_sel.value);
}

// This should follow UpdateUIBtns: that fill re-enables the level choice, and the handler may then
// select and disable it again.
void FactoryResetTabK3::RunFMODE(const ButtonsHelper::tS_Regs& regs) { m_fmode->run(regs); }

// The handler is passed along so the straps can be applied again for the newly chosen pin.
void FactoryResetTabK3::On_BTN_FR_SEL_ChoiceSelect() { m_button.OnK3InputChosen(m_ui.message, *m_fmode); }

// --- K7

void FactoryResetTabK7::UpdateUIBtns(const ButtonsHelper::tS_Regs& regs) { FillButton(regs, ledbutton::kK7InputItems); }

void FactoryResetTabK7::UpdateUILeds(const ButtonsHelper::tS_Regs& regs) {
  // UpdateIndication runs first, so m_perLed knows whether the per-LED register is present before
  // the first-half box is shown or hidden below.
  UpdateIndication(regs);
  FillIndication(regs);
  const uint32_t sel = regs.led_output_sel.value;
  // The two bits read in opposite senses. Start takes index 0 (beginning) when kStartBit is set
  // and 1 (end) otherwise. Pulse train takes index 1 (ON -> OFF) when kPulseBit is set.
  if (m_ui.start) m_ui.start->SetSelection(Bit(sel, kStartBit) ? 0 : 1);
  if (m_ui.pulseTrain) m_ui.pulseTrain->SetSelection(Bit(sel, kPulseBit) ? 1 : 0);
  Enable(m_ui.start);
  Enable(m_ui.pulseTrain);
  if (m_perLed.Present()) {
    Show(m_ui.offAtFirstHalf, true);
    if (m_ui.offAtFirstHalf) m_ui.offAtFirstHalf->SetValue(Bit(regs.led_fr_ind_configured.value, kFirstHalfBit));
  } else {
    Show(m_ui.offAtFirstHalf, false);
  }
}

void FactoryResetTabK7::UpdateIndication(const ButtonsHelper::tS_Regs& regs) {
  // The register's present flag picks the display. Without it, the group list from kK7Leds shows
  // the led_output_sel field; with it, the per-LED controls show led_fr_ind_configured.
  m_perLed.SetPresent(regs.led_fr_ind_configured.present);
  if (!m_perLed.Present()) {
    m_perLed.ShowGroupList(kK7Leds, regs.led_output_sel.value, kLed);
    return;
  }
  m_perLed.ShowPerLed(regs, regs.led_fr_ind_configured.value);
  m_perLed.ApplyAll(true);
}

uint32_t FactoryResetTabK7::getLedOutputSel(const uint32_t& v) {
  uint32_t out = m_perLed.CollectGroup(v, m_stored.led_output_sel.value, kLed);
  // A start or pulse choice with nothing selected leaves its bit as CollectGroup gave it.
  // Otherwise start index 0 sets kStartBit and pulse index 1 sets kPulseBit, the same mapping as
  // the fill.
  if (Selection(m_ui.start) >= 0) out = SetBit(out, kStartBit, Selection(m_ui.start) == 0);
  if (Selection(m_ui.pulseTrain) >= 0) out = SetBit(out, kPulseBit, Selection(m_ui.pulseTrain) == 1);
  return out;
}

uint32_t FactoryResetTabK7::getLedFRIndConfigured(const uint32_t& v) {
  // Without active per-LED controls, the given value passes through unchanged.
  if (!m_perLed.Active()) return v;
  uint32_t out = m_perLed.Collect(v, m_stored.led_fr_ind_configured.value);
  // The first-half bit is written only while its box is shown, and UpdateUILeds shows it only when
  // the per-LED register is present.
  if (m_ui.offAtFirstHalf && m_ui.offAtFirstHalf->IsShown())
    out = SetBit(out, kFirstHalfBit, m_ui.offAtFirstHalf->IsChecked());
  return out;
}

void FactoryResetTabK7::SendEvent(event_t event, led_t led, int gpioIndex) {
  // Any other event reaching this overload is ignored.
  if (event == LED_LINK_CHANGED) m_perLed.OnLinkChanged(led, gpioIndex, true);
}

void FactoryResetTabK7::SendEvent(event_t event, led_t led, bool checked) {
  // Box clicks change the behaviour choices only while the per-LED controls are active.
  if (event == LED_BOX_CLICKED && m_perLed.Active()) m_perLed.EnableBehaviour(led, checked);
}

// --- Controls

std::vector<ledbutton::ControlRow> FactoryResetTab::Rows() {
  using namespace ledbutton;
  using B = ButtonWnds;
  // Every LED row's behaviour choice is built from this one list, so all six offer the same four
  // entries in the same order.
  const std::vector<const char*> behaviours = {"Off", "On", "Blink", "Default"};
  // BoxRow and EndBoxRow pair up like brackets. Hardware Configuration and Trigger close before
  // Factory Reset Button Event does, and the untitled box of LED checks closes inside Factory
  // Reset Indication. Adding or removing one without its partner shifts every later box.
  return {BoxRow("Factory Reset Button Event"),
          BoxRow("Hardware Configuration"),
          ChoiceRow(&B::ID_CHOICE7, "Button Press =", &B::ID_STATICTEXT7, {"Active High (3.3V)"}),
          ChoiceRow(&B::ID_CHOICE8, "Input =", &B::ID_STATICTEXT8, {"PIN#73 (GPIO27)"}),
          EndBoxRow(),
          BoxRow("Trigger"),
          ChoiceRow(&B::ID_CHOICE9, "Min =", &B::ID_STATICTEXT9, {"24.8"}, "sec < button press time < Max =",
                    &B::ID_STATICTEXT23),
          ChoiceRow(&B::ID_CHOICE10, nullptr, nullptr, {"None"}, "sec   Event Trigger=", &B::ID_STATICTEXT37),
          LabelRow(&B::ID_STATICTEXT30, ""),
          EndBoxRow(),
          EndBoxRow(),
          BoxRow("Factory Reset Indication"),
          BoxRow(),
          CheckRow(&B::ID_CHECKBOX_POWER_LED_FR_IND, "Power Led"),
          ChoiceRow(&B::ID_CHOICE_POWERLED_BEHAVIOR_FR_IND, nullptr, nullptr, behaviours),
          CheckRow(&B::ID_CHECKBOX_LED1_FR_IND, "Led1"),
          ChoiceRow(&B::ID_CHOICE_LED1_BEHAVIOR_FR_IND, nullptr, nullptr, behaviours),
          CheckRow(&B::ID_CHECKBOX_LED2_FR_IND, "Led2"),
          ChoiceRow(&B::ID_CHOICE_LED2_BEHAVIOR_FR_IND, nullptr, nullptr, behaviours),
          CheckRow(&B::ID_CHECKBOX_LED3_FR_IND, "Led3"),
          ChoiceRow(&B::ID_CHOICE_LED3_BEHAVIOR_FR_IND, nullptr, nullptr, behaviours),
          CheckRow(&B::ID_CHECKBOX_LED4_FR_IND, "Led4"),
          ChoiceRow(&B::ID_CHOICE_LED4_BEHAVIOR_FR_IND, nullptr, nullptr, behaviours),
          CheckRow(&B::ID_CHECKBOX_LED5_FR_IND, "Led5"),
          ChoiceRow(&B::ID_CHOICE_LED5_BEHAVIOR_FR_IND, nullptr, nullptr, behaviours),
          EndBoxRow(),
          ChoiceRow(&B::ID_CHOICE25, "LED", &B::ID_STATICTEXT_FR_IND_LED, {"LED1-6,ETH LED1-2"}),
          ChoiceRow(&B::ID_CHOICE26, "Period =", &B::ID_STATICTEXT45, {"OFF"}, "sec", &B::ID_STATICTEXT116),
          ChoiceRow(&B::ID_CHOICE27, "Number of blink Indications =", &B::ID_STATICTEXT46, {"CONTINUOUS"}),
          ChoiceRow(&B::ID_CHOICE60, "Pulse train", &B::ID_STATICTEXT115, {"OFF -> ON", "ON -> OFF"}),
          ChoiceRow(&B::ID_CHOICE51, "Start indication at the", &B::ID_STATICTEXT111, {"beginning", "end"}, "of FR",
                    &B::ID_STATICTEXT112),
          CheckRow(&B::ID_CHECKBOX_FR_OFF_BEHAVR_AT_FIRST_HALF_PERIOD, "Set to OFF at the half period of the first blink"),
          EndBoxRow(),
          BoxRow("Special Functionality Options"),
          CheckRow(&B::ID_CHECKBOX_FLG_FR_DIRECT_IND,
                   "Enable the Factory Reset Indication to start directly on a Factory Reset event"),
          CheckRow(&B::ID_CHECKBOX_FLG_CONT_FR_IND_FR_RESET_EN,
                   "Enable Continuous Pre Factory Reset Indication on a Factory Reset button event  (reboot enabled)"),
          CheckRow(&B::ID_CHECKBOX_FLG_CONT_FR_IND_FR_RESET_DIS,
                   "Enable Continuous Pre Factory Reset Indication (reboot disabled)"),
          EndBoxRow()};
}

FactoryResetTab::ui_controls_t FactoryResetTab::Controls(ButtonWnds& w) {
  using B = ButtonWnds;
  // Aggregate initialisation fills ui_controls_t in member order, so each entry must stay at its
  // member's position. The two {} leave two members default-initialised, and behaviour and
  // selected are filled by the loop below.
  ui_controls_t c = {w.Wrap<wxChoice>(B::ID_CHOICE8),
                     w.Wrap<wxChoice>(B::ID_CHOICE9),
                     w.Wrap<wxChoice>(B::ID_CHOICE10),
                     w.Wrap<wxChoice>(B::ID_CHOICE25),
                     w.Wrap<wxChoice>(B::ID_CHOICE26),
                     w.Wrap<wxChoice>(B::ID_CHOICE27),
                     w.Wrap<wxChoice>(B::ID_CHOICE51),
                     w.Wrap<wxChoice>(B::ID_CHOICE60),
                     w.Wrap<wxStaticText>(B::ID_STATICTEXT30),
                     w.Wrap<wxCheckBox>(B::ID_CHECKBOX_FLG_CONT_FR_IND_FR_RESET_EN),
                     w.Wrap<wxCheckBox>(B::ID_CHECKBOX_FLG_CONT_FR_IND_FR_RESET_DIS),
                     w.Wrap<wxCheckBox>(B::ID_CHECKBOX_FLG_FR_DIRECT_IND),
                     w.Wrap<wxChoice>(B::ID_CHOICE1),
                     w.Wrap<wxChoice>(B::ID_CHOICE7),
                     w.Wrap<wxChoice>(B::ID_CHOICE15),
                     w.Wrap<wxChoice>(B::ID_CHOICE11),
                     w.WrapMessageBox(),
                     {},
                     {},
                     w.WrapBox(LedButtonPages::TAB_FACTORY_RESET, "#0"),
                     w.Wrap<wxStaticText>(B::ID_STATICTEXT_FR_IND_LED),
                     w.Wrap<wxCheckBox>(B::ID_CHECKBOX_FR_OFF_BEHAVR_AT_FIRST_HALF_PERIOD)};
  // Both tables list Power Led first and then LED1 to LED5, so index i pairs a behaviour choice
  // with its checkbox, in the same order as the rows above.
  const long* choices[6] = {&B::ID_CHOICE_POWERLED_BEHAVIOR_FR_IND, &B::ID_CHOICE_LED1_BEHAVIOR_FR_IND,
                            &B::ID_CHOICE_LED2_BEHAVIOR_FR_IND,     &B::ID_CHOICE_LED3_BEHAVIOR_FR_IND,
                            &B::ID_CHOICE_LED4_BEHAVIOR_FR_IND,     &B::ID_CHOICE_LED5_BEHAVIOR_FR_IND};
  const long* boxes[6] = {&B::ID_CHECKBOX_POWER_LED_FR_IND, &B::ID_CHECKBOX_LED1_FR_IND, &B::ID_CHECKBOX_LED2_FR_IND,
                          &B::ID_CHECKBOX_LED3_FR_IND,      &B::ID_CHECKBOX_LED4_FR_IND, &B::ID_CHECKBOX_LED5_FR_IND};
  for (int i = 0; i < 6; ++i) {
    c.behaviour[i] = w.Wrap<wxChoice>(*choices[i]);
    c.selected[i] = w.Wrap<wxCheckBox>(*boxes[i]);
  }
  return c;
}
