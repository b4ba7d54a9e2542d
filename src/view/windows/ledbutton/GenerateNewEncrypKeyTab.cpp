/*
 * Drives the "Generation of New NMK" page of the Leds and Buttons window: the button that starts
 * generation of a new encryption key (press level, input pin, press-time window) and the LED
 * indication of that event. The constructor fills the fixed choice lists. FillButton and
 * FillIndication copy register values into the controls and keep the whole image in m_stored. The
 * get* methods then merge the control states into the register words they are given, passing
 * m_stored values to the collect helpers. The K3 family uses one LED choice and an FMODE handler
 * for input-pin changes; K7 adds the pulse-train and start choices, plus per-LED behaviours
 * through m_perLed when the image holds led_nmk_ind_configured.
 */
#include "GenerateNewEncrypKeyTab.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/stattext.h>

#include "ButtonWnds.h"
#include "LedButtonRules.h"

namespace {

using ledbutton::ChoiceField;
using ledbutton::CollectChoiceField;
using namespace ledbutton::pagectl;

// Each ChoiceField ties a choice to a field of the register named in its comment; the Select and
// CollectChoiceField helpers below read and write through it.
constexpr ChoiceField kLevel{1, 1};         // button_control CTRL_GEN_ENCRYP_KEY_BTN_PRESS_ACTIVE
constexpr ChoiceField kInput{4, 4};         // button_input_sel BTN_GEN_ENCRYP_SEL
constexpr ChoiceField kMin{0, 4};           // button_gen_encryp_key_fr_trig_time_set
constexpr ChoiceField kPeriod{4, 3};
constexpr ChoiceField kLed{25, 4};          // led_output_sel LED_NMK_GEN_IND_SEL
constexpr ChoiceField kBlinkPeriod{20, 4};  // led_timing LED_GNEK_BLINK_PER
constexpr ChoiceField kBlinks{22, 3};       // led_options LED_GNEK_BLINKS
constexpr int kIndicationBit = 9;           // led_options FLG_NMK_GEN_IND
constexpr int kEndBit = 15;                 // K7 led_output_sel: set = "end"
constexpr int kOffFirstBit = 17;            // K7 led_output_sel: set = "OFF -> ON"
constexpr int kFirstHalfBit = 31;           // led_nmk_ind_configured

// Index order matters: on K7 without per-LED configuration, the group list shows these entries and
// the kLed field of led_output_sel selects among them by position.
const std::vector<const char*> kK7Leds = {"NONE",           "LED1",          "LED2",          "LED3",
                                          "LED4",           "LED1_LED2",     "LED1_LED2_LED3", "LED2_LED3",
                                          "LED1_LED2_LED4", "ALL_LEDS_PHY_LEDS", "LED1_LED2_LED3_LED4", "LED_ALL_OF_THEM",
                                          "LED_POW_AND_PHYS", "LED_POW_AON", "TEMP_DISABLED"};

}  // namespace

// m_button pairs the level and input choices with their fields, and m_press pairs the Min and Max
// choices with kMin and kPeriod; both are built before any register fill.
GenerateNewEncrypKeyTab::GenerateNewEncrypKeyTab(const ui_controls_t& controls)
    : m_ui(controls),
      m_button{m_ui.level, m_ui.input, kLevel, kInput},
      m_press{m_ui.min, m_ui.max, kMin, kPeriod, 1.0} {
  m_button.Build();
  m_press.Build(16, "None");
  FillItems(m_ui.led, ledbutton::kK3IndicationLeds);
  // The period choice may be absent from the wrapped controls, so it is filled only when present.
  if (m_ui.period) {
    m_ui.period->Clear();
    m_ui.period->Append(_("OFF"));
    // Index 0 is "OFF" and index k reads k * 0.5 seconds, so index 3 shows "1.5" and index 15
    // shows "7.5".
    for (int k = 1; k < 16; ++k) m_ui.period->Append(wxString::Format("%.1f", k * 0.5));
  }
  // Index 0 disables the blink count; index n stands for n blinks, up to 7.
  FillItems(m_ui.blinks, {"DISABLED", "1", "2", "3", "4", "5", "6", "7"});
}

void GenerateNewEncrypKeyTab::FillButton(const ButtonsHelper::tS_Regs& regs, const std::vector<const char*>& inputs) {
  // The copy is taken first so that the get* methods can merge with the values last filled.
  m_stored = regs;
  m_button.FillLevel(regs);
  m_button.FillInput(regs, inputs);
  m_press.Fill(regs.button_gen_encryp_key_fr_trig_time_set.value);
}

void GenerateNewEncrypKeyTab::FillIndication(const ButtonsHelper::tS_Regs& regs) {
  if (m_ui.indication) m_ui.indication->SetValue(Bit(regs.led_options.value, kIndicationBit));
  Select(m_ui.blinks, regs.led_options.value, kBlinks);
  Select(m_ui.period, regs.led_timing.value, kBlinkPeriod);
}

void GenerateNewEncrypKeyTab::EnableGenNewEncKeyControls() {
  // The LED, period and blink-count choices follow the indication checkbox; K7 extends this with
  // its own controls.
  const bool on = Checked(m_ui.indication);
  Enable(m_ui.led, on);
  Enable(m_ui.period, on);
  Enable(m_ui.blinks, on);
}

void GenerateNewEncrypKeyTab::OBTN_TRIGGER_GEN_ENCRYP_KEY_MIN_ChoiceSelect() {
  // m_press reacts to the new Min first, so the trigger text reflects the updated press window.
  m_press.OnMinChosen();
  UpdateTriggerText();
}

void GenerateNewEncrypKeyTab::UpdateTriggerText() {
  Label(m_ui.triggerText, m_press.ReleaseOrHold());
}

// Both button getters hand the stored image to m_button so that it can merge into the incoming
// word.
uint16_t GenerateNewEncrypKeyTab::getButtonControl(const uint16_t& v) { return m_button.CollectLevel(v, m_stored); }

uint16_t GenerateNewEncrypKeyTab::getButtonInputSel(const uint16_t& v) { return m_button.CollectInput(v, m_stored); }

uint16_t GenerateNewEncrypKeyTab::getButtonGenEncrypKeyFRTrigTimeSet(const uint16_t& v) {
  // The press helper takes the stored trigger-time word as the base, and its result is narrowed
  // back to the 16-bit register.
  return static_cast<uint16_t>(m_press.Collect(v, m_stored.button_gen_encryp_key_fr_trig_time_set.value));
}

uint32_t GenerateNewEncrypKeyTab::getLedOptions(const uint32_t& v) {
  // The indication bit is written first, then the blink-count field is merged on top of that
  // result.
  const uint32_t out = SetBit(v, kIndicationBit, Checked(m_ui.indication));
  return CollectChoiceField(out, kBlinks, Selection(m_ui.blinks), m_stored.led_options.value);
}

uint32_t GenerateNewEncrypKeyTab::getLedTiming(const uint32_t& v) {
  return CollectChoiceField(v, kBlinkPeriod, Selection(m_ui.period), m_stored.led_timing.value);
}

// Other button events leave range as it came in.
void GenerateNewEncrypKeyTab::getButtonTriggerRange(const button_event_t& event, btn_trigger_range_t& range) {
  if (event == BTN_EVENT_GEN_ENCRYP_KEY) m_press.Range(range);
}

// --- K3

GenerateNewEncrypKeyTabK3::GenerateNewEncrypKeyTabK3(const ui_controls_t& controls)
    : GenerateNewEncrypKeyTab(controls),
      m_fmode(std::make_unique<FMODEHandler>(FMODEHandler::ui_controls_t{
          m_ui.standbyLevel, m_ui.factoryResetLevel, m_ui.simpleConnectLevel, m_ui.level})) {}

void GenerateNewEncrypKeyTabK3::UpdateUIBtns(const ButtonsHelper::tS_Regs& regs) {
  FillButton(regs, ledbutton::kK3InputItems);
  // A further fill starts with the level free; the pin straps fix it again where they apply.
  Enable(m_ui.level);
}

// K3 has no per-LED box or half-period option, so both are hidden and the single LED choice is
// shown and refilled before it is selected.
void GenerateNewEncrypKeyTabK3::UpdateUILeds(const ButtonsHelper::tS_Regs& regs) {
  if (m_ui.perLedBox) m_ui.perLedBox->Show(false);
  Show(m_ui.offAtFirstHalf, false);
  Show(m_ui.led, true);
  Show(m_ui.ledLabel, true);
  FillItems(m_ui.led, ledbutton::kK3IndicationLeds);
  Select(m_ui.led, regs.led_output_sel.value, kLed);
  FillIndication(regs);
  // The start and pulse-train choices stay disabled on this family; K3 getLedOutputSel never reads
  // them.
  Enable(m_ui.start, false);
  Enable(m_ui.pulseTrain, false);
  // The base step runs last, after this page's controls hold their new values.
  GenerateNewEncrypKeyTab::UpdateUILeds(regs);
}

// On K3 the LED field of led_output_sel comes only from the single LED choice.
uint32_t GenerateNewEncrypKeyTabK3::getLedOutputSel(const uint32_t& v) {
  return CollectChoiceField(v, kLed, Selection(m_ui.led), m_stored.led_output_sel.value);
}

// m_fmode is built in the constructor from the standby, factory-reset and simple-connect level
// controls plus this page's level choice.
void GenerateNewEncrypKeyTabK3::RunFMODE(const ButtonsHelper::tS_Regs& regs) { m_fmode->run(regs); }

// Choosing a K3 input pin goes through m_button, which gets the message box and the FMODE handler.
void GenerateNewEncrypKeyTabK3::OnBTN_GEN_ENCRYP_SEL_ChoiceSelect() { m_button.OnK3InputChosen(m_ui.message, *m_fmode); }

// --- K7

void GenerateNewEncrypKeyTabK7::UpdateUIBtns(const ButtonsHelper::tS_Regs& regs) { FillButton(regs, ledbutton::kK7InputItems); }

// K7 decides between per-LED controls and the group list by whether the image holds
// led_nmk_ind_configured.
void GenerateNewEncrypKeyTabK7::UpdateUILeds(const ButtonsHelper::tS_Regs& regs) {
  FillIndication(regs);
  m_perLed.SetPresent(regs.led_nmk_ind_configured.present);
  if (m_perLed.Present()) {
    const uint32_t conf = regs.led_nmk_ind_configured.value;
    m_perLed.ShowPerLed(regs, conf);
    Show(m_ui.offAtFirstHalf, true);
    // The half-period checkbox mirrors the top bit of the per-LED configuration word.
    if (m_ui.offAtFirstHalf) m_ui.offAtFirstHalf->SetValue(Bit(conf, kFirstHalfBit));
  } else {
    m_perLed.ShowGroupList(kK7Leds, regs.led_output_sel.value, kLed);
    Show(m_ui.offAtFirstHalf, false);
  }
  const uint32_t sel = regs.led_output_sel.value;
  // A set end bit selects index 1 ("end"); a clear one selects index 0 ("beginning").
  if (m_ui.start) m_ui.start->SetSelection(Bit(sel, kEndBit) ? 1 : 0);
  // A set bit 17 selects index 0 ("OFF -> ON"); a clear one selects index 1 ("ON -> OFF"),
  // matching the order given in Rows.
  if (m_ui.pulseTrain) m_ui.pulseTrain->SetSelection(Bit(sel, kOffFirstBit) ? 0 : 1);
  GenerateNewEncrypKeyTab::UpdateUILeds(regs);
}

void GenerateNewEncrypKeyTabK7::EnableGenNewEncKeyControls() {
  GenerateNewEncrypKeyTab::EnableGenNewEncKeyControls();
  const bool on = Checked(m_ui.indication);
  Enable(m_ui.start, on);
  Enable(m_ui.pulseTrain, on);
  // The half-period checkbox follows the indication only while it is shown, so the K7 image
  // without per-LED configuration leaves it untouched.
  if (m_ui.offAtFirstHalf && m_ui.offAtFirstHalf->IsShown()) m_ui.offAtFirstHalf->Enable(on);
  // Per-LED controls follow the indication only when per-LED configuration is active.
  if (m_perLed.Active()) m_perLed.ApplyAll(on);
}

uint32_t GenerateNewEncrypKeyTabK7::getLedOutputSel(const uint32_t& v) {
  // The LED field comes from m_perLed, using the stored word and kLed.
  uint32_t out = m_perLed.CollectGroup(v, m_stored.led_output_sel.value, kLed);
  // A choice with no selection returns a negative index, and then the bit keeps the value already
  // in out; otherwise index 1 sets the end bit and index 0 sets bit 17.
  if (Selection(m_ui.start) >= 0) out = SetBit(out, kEndBit, Selection(m_ui.start) != 0);
  if (Selection(m_ui.pulseTrain) >= 0) out = SetBit(out, kOffFirstBit, Selection(m_ui.pulseTrain) == 0);
  return out;
}

uint32_t GenerateNewEncrypKeyTabK7::getLedNMKIndConfigured(const uint32_t& v) {
  // Without per-LED configuration the incoming word is returned unchanged.
  if (!m_perLed.Active()) return v;
  uint32_t out = m_perLed.Collect(v, m_stored.led_nmk_ind_configured.value);
  // The half-period bit is written only while its checkbox is shown and enabled; otherwise the
  // collected value keeps it.
  if (m_ui.offAtFirstHalf && m_ui.offAtFirstHalf->IsShown() && m_ui.offAtFirstHalf->IsEnabled())
    out = SetBit(out, kFirstHalfBit, m_ui.offAtFirstHalf->IsChecked());
  return out;
}

void GenerateNewEncrypKeyTabK7::SendEvent(event_t event, led_t led, int gpioIndex) {
  // Only LED1 to LED5 follow a GPIO link; the power LED is always usable.
  if (event != LED_LINK_CHANGED || led < LED_1 || led > LED_5) return;
  // The per-LED helper gets the LED, its GPIO index and whether the indication is on.
  m_perLed.OnLinkChanged(led, gpioIndex, Checked(m_ui.indication));
}

void GenerateNewEncrypKeyTabK7::SendEvent(event_t event, led_t led, bool checked) {
  if (event != LED_BOX_CLICKED || !m_perLed.Active()) return;
  // A behaviour choice is enabled only when its LED box is checked, the LED is available and the
  // indication is on.
  m_perLed.EnableBehaviour(led, checked && m_perLed.Available(led) && Checked(m_ui.indication));
}

// --- Controls

std::vector<ledbutton::ControlRow> GenerateNewEncrypKeyTab::Rows() {
  using namespace ledbutton;
  using B = ButtonWnds;
  // The same four behaviours are listed for the power LED and for each of LED1 to LED5.
  const std::vector<const char*> behaviours = {"Off", "On", "Blink", "Default"};
  return {BoxRow("Generation of New NMK Button Event"),
          BoxRow("Hardware Configuration"),
          ChoiceRow(&B::ID_CHOICE11, "Button Press =", &B::ID_STATICTEXT11, {"Active High (3.3V)"}),
          ChoiceRow(&B::ID_CHOICE12, "Input Pin =", &B::ID_STATICTEXT12, {"DISABLED"}),
          EndBoxRow(),
          BoxRow("Trigger"),
          ChoiceRow(&B::ID_CHOICE13, "Min =", &B::ID_STATICTEXT13, {"0.0"}, "sec < button press time < Max =",
                    &B::ID_STATICTEXT24),
          ChoiceRow(&B::ID_CHOICE14, nullptr, nullptr, {"None"}, "sec   Event Trigger=", &B::ID_STATICTEXT36),
          LabelRow(&B::ID_STATICTEXT29, ""),
          EndBoxRow(),
          EndBoxRow(),
          BoxRow("Generate New NMK Indication"),
          CheckRow(&B::ID_CHECKBOX7, "Enable Generate New NMK Led indication"),
          BoxRow(),
          CheckRow(&B::ID_CHECKBOX_POWER_LED_NMK_IND, "Power Led"),
          ChoiceRow(&B::ID_CHOICE_POWER_LED_BEHAVIOR_NMK_IND, nullptr, nullptr, behaviours),
          CheckRow(&B::ID_CHECKBOX_LED1_NMK_IND, "Led1"),
          ChoiceRow(&B::ID_CHOICE_LED1_BEHAVIOR_NMK_IND, nullptr, nullptr, behaviours),
          CheckRow(&B::ID_CHECKBOX_LED2_NMK_IND, "Led2"),
          ChoiceRow(&B::ID_CHOICE_LED2_BEHAVIOR_NMK_IND, nullptr, nullptr, behaviours),
          CheckRow(&B::ID_CHECKBOX_LED3_NMK_IND, "Led3"),
          ChoiceRow(&B::ID_CHOICE_LED3_BEHAVIOR_NMK_IND, nullptr, nullptr, behaviours),
          CheckRow(&B::ID_CHECKBOX_LED4_NMK_IND, "Led4"),
          ChoiceRow(&B::ID_CHOICE_LED4_BEHAVIOR_NMK_IND, nullptr, nullptr, behaviours),
          CheckRow(&B::ID_CHECKBOX_LED5_NMK_IND, "Led5"),
          ChoiceRow(&B::ID_CHOICE_LED5_BEHAVIOR_NMK_IND, nullptr, nullptr, behaviours),
          EndBoxRow(),
          ChoiceRow(&B::ID_CHOICE30, "LED =", &B::ID_STATICTEXT_GEN_NMK_LED_CHOICE, {"NONE"}),
          ChoiceRow(&B::ID_CHOICE31, "Period =", &B::ID_STATICTEXT50, {"OFF"}, "sec", &B::ID_STATICTEXT118),
          ChoiceRow(&B::ID_CHOICE33, "Number of blink Indications =", &B::ID_STATICTEXT51, {"DISABLED"}),
          ChoiceRow(&B::ID_CHOICE64, "Pulse train", &B::ID_STATICTEXT117, {"OFF -> ON", "ON -> OFF"}),
          ChoiceRow(&B::ID_CHOICE56, "Start indication at the", &B::ID_STATICTEXT113, {"beginning", "end"},
                    "of NMK generation", &B::ID_STATICTEXT114),
          CheckRow(&B::ID_CHECKBOX_NMK_OFF_BEHAVR_AT_FIRST_HALF_PERIOD, "Set to OFF at the half period of the first blink"),
          EndBoxRow()};
}

GenerateNewEncrypKeyTab::ui_controls_t GenerateNewEncrypKeyTab::Controls(ButtonWnds& w) {
  using B = ButtonWnds;
  // Aggregate initialisation follows the declaration order of ui_controls_t, so these entries must
  // stay in that order; each {} leaves its member value-initialised.
  ui_controls_t c = {w.Wrap<wxChoice>(B::ID_CHOICE12),     w.Wrap<wxChoice>(B::ID_CHOICE13),
                     w.Wrap<wxChoice>(B::ID_CHOICE14),     w.Wrap<wxStaticText>(B::ID_STATICTEXT29),
                     w.Wrap<wxCheckBox>(B::ID_CHECKBOX7),  w.Wrap<wxChoice>(B::ID_CHOICE30),
                     w.Wrap<wxChoice>(B::ID_CHOICE31),     w.Wrap<wxChoice>(B::ID_CHOICE33),
                     w.Wrap<wxChoice>(B::ID_CHOICE56),     w.Wrap<wxChoice>(B::ID_CHOICE64),
                     w.Wrap<wxChoice>(B::ID_CHOICE1),      w.Wrap<wxChoice>(B::ID_CHOICE7),
                     w.Wrap<wxChoice>(B::ID_CHOICE15),     w.Wrap<wxChoice>(B::ID_CHOICE11),
                     w.WrapMessageBox(),                   {},
                     {},                                   w.Wrap<wxStaticText>(B::ID_STATICTEXT_GEN_NMK_LED_CHOICE),
                     w.WrapBox(LedButtonPages::TAB_GEN_NEW_NMK, "#0"),
                     w.Wrap<wxCheckBox>(B::ID_CHECKBOX_NMK_OFF_BEHAVR_AT_FIRST_HALF_PERIOD)};
  // Both arrays run power LED, then LED1 to LED5, so behaviour[i] and selected[i] refer to the
  // same LED.
  const long* choices[6] = {&B::ID_CHOICE_POWER_LED_BEHAVIOR_NMK_IND, &B::ID_CHOICE_LED1_BEHAVIOR_NMK_IND,
                            &B::ID_CHOICE_LED2_BEHAVIOR_NMK_IND,      &B::ID_CHOICE_LED3_BEHAVIOR_NMK_IND,
                            &B::ID_CHOICE_LED4_BEHAVIOR_NMK_IND,      &B::ID_CHOICE_LED5_BEHAVIOR_NMK_IND};
  const long* boxes[6] = {&B::ID_CHECKBOX_POWER_LED_NMK_IND, &B::ID_CHECKBOX_LED1_NMK_IND, &B::ID_CHECKBOX_LED2_NMK_IND,
                          &B::ID_CHECKBOX_LED3_NMK_IND,      &B::ID_CHECKBOX_LED4_NMK_IND, &B::ID_CHECKBOX_LED5_NMK_IND};
  for (int i = 0; i < 6; ++i) {
    c.behaviour[i] = w.Wrap<wxChoice>(*choices[i]);
    c.selected[i] = w.Wrap<wxCheckBox>(*boxes[i]);
  }
  return c;
}
