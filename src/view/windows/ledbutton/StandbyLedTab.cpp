/*
 * Drives the standby LED page for two device families, with K3 and K7 subclasses sharing one set
 * of wrapped controls. UpdateUILeds saves the register set in m_stored and sets m_alwaysOn from
 * whether led_ctrl_stdby_aon is present. It then fills the lists, sets the minimum-time box from
 * led_options, refills the period lists for that box and only then selects the stored indexes,
 * because a selection needs its items in place. The get… methods take the caller's current
 * register word and merge the control states into it, using m_stored where a control has no
 * selection. On K7 with always-on times, the period combo boxes instead hold typed millisecond
 * text, which IntegrityCheck and SendEvent validate and getLedCtrlStdbyAon writes back.
 */
#include "StandbyLedTab.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/msgdlg.h>
#include <wx/stattext.h>

#include "ButtonWnds.h"
#include "ButtonsLedsTabsUtils.h"
#include "LedButtonRules.h"

namespace {

using ledbutton::ChoiceField;
using ledbutton::CollectChoiceField;
using ledbutton::FieldValue;
using ledbutton::WithField;

constexpr ChoiceField kStdbyLed{9, 3};        // led_output_sel LED_STDBY_SEL
constexpr ChoiceField kOnPeriod{8, 4};        // led_timing LED_STDBY_ON_PER
constexpr ChoiceField kOffPeriod{12, 4};      // led_timing LED_STDBY_OFF_PER
constexpr ChoiceField kExitBlinkPeriod{24, 4};  // led_timing LED_EXIT_STDBY_BLINK_PER (K3)
constexpr int kMinTimeBit = 20;               // led_options FLG_STDBY_MIN_BLINK_PER
constexpr int kExitIndBit = 10;               // led_options FLG_EXIT_STDBY_IND (K3)
constexpr ChoiceField kAonOn{0, 9};           // led_ctrl_stdby_aon, units of 100 ms
constexpr ChoiceField kAonOff{16, 9};

// Sixteen items, one per value of the four-bit period fields; kK3MinTime and kExitPeriods also
// have sixteen.
const std::vector<const char*> kHalfSeconds = {"NONE", "0.5", "1.0", "1.5", "2.0", "2.5", "3.0", "3.5",
                                               "4.0",  "4.5", "5.0", "5.5", "6.0", "6.5", "7.0", "7.5"};
const std::vector<const char*> kK3MinTime = {"DISABLED", "0.160", "0.320", "0.48", "0.64", "0.80", "0.96", "1.12",
                                             "1.28",     "1.44",  "1.60",  "1.76", "1.92", "2.08", "2.24", "2.40"};
// Only eleven items, unlike the sixteen of kK7MinTime, so switching lists can drop a selection
// (see UpdateStandbyBlinkPerChoiceItems for K7).
const std::vector<const char*> kK7Percent = {"Solid", "10", "20", "30", "40", "50", "60", "70", "80", "90", "100"};
const std::vector<const char*> kK7MinTime = {"Solid", "3",  "6",  "10", "13", "16", "20", "23",
                                             "26",    "30", "33", "36", "40", "43", "46", "50"};
const std::vector<const char*> kExitPeriods = {"OFF", "0.5", "1.0", "1.5", "2.0", "2.5", "3.0", "3.5",
                                               "4.0", "4.5", "5.0", "5.5", "6.0", "6.5", "7.0", "7.5"};

// Returns a copy with one bit forced on or off and every other bit unchanged, e.g. SetBit(0x5, 0,
// false) gives 0x4.
uint32_t SetBit(uint32_t v, int bit, bool on) { return on ? v | (1u << bit) : v & ~(1u << bit); }
bool Bit(uint32_t v, int bit) { return ((v >> bit) & 1u) != 0; }
wxString W(const char* s) { return wxString::FromUTF8(s); }

template <typename C>
void Fill(C* control, const std::vector<const char*>& items) {
  // Each helper here tolerates a null wrapper, so a page built without one of its controls simply
  // skips it.
  if (!control) return;
  control->Clear();
  for (const char* s : items) control->Append(W(s));
}
template <typename C>
void Select(C* control, uint32_t reg, ChoiceField field) {
  // The control's current item count is passed in, so the list must already be filled before this
  // is called.
  if (control) control->SetSelection(ledbutton::ChoiceIndexOf(reg, field, control->GetCount()));
}
template <typename C>
int Selection(const C* control) {
  // -1 for a missing control, the same value a list without a selection reports, so both fall back
  // to the stored field when collected.
  return control ? control->GetSelection() : -1;
}
void Label(wStaticText* text, const char* label) {
  if (text) text->SetLabel(W(label));
}

}  // namespace

StandbyLedTab::StandbyLedTab(const ui_controls_t& controls) : m_ui(controls) {
  // Placeholder lists until UpdateUILeds refills the LED and period lists for the device family.
  Fill(m_ui.led, {"none", "LED1", "LED2", "LED3", "LED4", "LED5", "LED6"});
  const std::vector<const char*> minTime = {"DISABLED", "0.16", "0.32", "0.48", "0.64", "0.80", "0.96", "1.12",
                                            "1.28",     "1.44", "1.60", "1.76", "1.92", "2.08", "2.24", "2.40"};
  Fill(m_ui.onPeriod, minTime);
  Fill(m_ui.offPeriod, minTime);
  Fill(m_ui.exitBlinkPeriod, kExitPeriods);
}

void StandbyLedTab::SelectPeriods(const ButtonsHelper::tS_Regs& regs) {
  Select(m_ui.offPeriod, regs.led_timing.value, kOffPeriod);
  Select(m_ui.onPeriod, regs.led_timing.value, kOnPeriod);
}

uint32_t StandbyLedTab::CollectPeriods(uint32_t v) const {
  v = CollectChoiceField(v, kOffPeriod, Selection(m_ui.offPeriod), m_stored.led_timing.value);
  return CollectChoiceField(v, kOnPeriod, Selection(m_ui.onPeriod), m_stored.led_timing.value);
}

void StandbyLedTab::UpdateStanbyBlinkPer() {
  UpdateStandbyBlinkPerChoiceItems(m_ui.onPeriod);
  UpdateStandbyBlinkPerChoiceItems(m_ui.offPeriod);
}

void StandbyLedTab::UpdateShortBlinkPeriod(const ButtonsHelper::tS_Regs& regs) {
  if (!m_ui.minTime) return;
  // Cleared and disabled first, so an always-on image leaves this box unchecked and unusable
  // before its box is hidden.
  m_ui.minTime->Enable(false);
  m_ui.minTime->SetValue(false);
  if (m_alwaysOn) {
    if (m_ui.outerBox) m_ui.outerBox->Hide(m_ui.specialBox, true);
    return;
  }
  m_ui.minTime->SetValue(Bit(regs.led_options.value, kMinTimeBit));
  m_ui.minTime->Enable(true);
  // Refills the lists only when the box is checked, since the lists for an unchecked box are
  // already in place after UpdateUILeds.
  if (m_ui.minTime->IsChecked()) UpdateStanbyBlinkPer();
}

void StandbyLedTab::OnFLG_STDBY_SHORT_BLINK_PER_CheckBoxClick() {
  // With always-on times the combo boxes hold typed milliseconds, and a refill would clear that
  // text.
  if (!m_alwaysOn) UpdateStanbyBlinkPer();
}

// --- K3

void StandbyLedTabK3::UpdateStandbyBlinkPerChoiceItems(wComboBox* box) {
  if (!box) return;
  const int index = box->GetSelection();
  box->Clear();
  // Undoes the editable state that the K7 always-on fill sets on the same boxes.
  box->SetEditable(false);
  const bool minTime = m_ui.minTime && m_ui.minTime->IsChecked();
  for (const char* s : minTime ? kK3MinTime : kHalfSeconds) box->Append(W(s));
  // Both K3 lists have sixteen items, so any valid index survives switching between them.
  box->SetSelection(index >= 0 && static_cast<size_t>(index) < (minTime ? kK3MinTime : kHalfSeconds).size() ? index : -1);
}

void StandbyLedTabK3::UpdateUILeds(const ButtonsHelper::tS_Regs& regs) {
  m_stored = regs;
  // On K3 this flag also decides things: the ON and OFF period fields are then neither collected
  // nor given a minimum-time flag.
  m_alwaysOn = regs.led_ctrl_stdby_aon.present;
  Fill(m_ui.led, {"NONE", "LED1", "LED2", "LED3", "LED4", "LED5", "LED6"});
  Select(m_ui.led, regs.led_output_sel.value, kStdbyLed);
  Label(m_ui.afterOn, "sec   OFF Period =");
  Label(m_ui.afterOff, "sec");
  for (wBase* w : std::initializer_list<wBase*>{m_ui.exitInd, m_ui.exitBlinkPeriod, m_ui.exitLabel, m_ui.exitUnit})
    if (w) w->Show(true);
  if (m_ui.exitInd) {
    m_ui.exitInd->Enable(true);
    m_ui.exitInd->SetValue(Bit(regs.led_options.value, kExitIndBit));
  }
  Select(m_ui.exitBlinkPeriod, regs.led_timing.value, kExitBlinkPeriod);
  // Follows the indication box as loaded, so the exit period is usable only when the stored flag
  // is set.
  if (m_ui.exitBlinkPeriod) m_ui.exitBlinkPeriod->Enable(m_ui.exitInd && m_ui.exitInd->IsChecked());
  // The lists of the stored minimum-time flag, whatever state a previous fill left the box in; then
  // the stored indexes.
  if (m_ui.minTime) m_ui.minTime->SetValue(Bit(regs.led_options.value, kMinTimeBit) && !m_alwaysOn);
  UpdateStanbyBlinkPer();
  SelectPeriods(regs);
  UpdateShortBlinkPeriod(regs);
  if (m_ui.noteBox) m_ui.noteBox->Show(false);
  if (m_ui.note) m_ui.note->Show(false);
}

uint32_t StandbyLedTabK3::getLedOutputSel(const uint32_t& v) {
  return CollectChoiceField(v, kStdbyLed, Selection(m_ui.led), m_stored.led_output_sel.value);
}

uint32_t StandbyLedTabK3::getLedTiming(const uint32_t& v) {
  // With always-on times the ON and OFF fields of v pass through untouched, while the exit blink
  // period is still merged in.
  uint32_t out = m_alwaysOn ? v : CollectPeriods(v);
  return CollectChoiceField(out, kExitBlinkPeriod, Selection(m_ui.exitBlinkPeriod), m_stored.led_timing.value);
}

uint32_t StandbyLedTabK3::getLedOptions(const uint32_t& v) {
  // Both bits are written from the boxes every time; a missing box clears its bit.
  uint32_t out = SetBit(v, kMinTimeBit, m_ui.minTime && m_ui.minTime->IsChecked());
  return SetBit(out, kExitIndBit, m_ui.exitInd && m_ui.exitInd->IsChecked());
}

// --- K7

void StandbyLedTabK7::UpdateStandbyBlinkPerChoiceItems(wComboBox* box) {
  if (!box) return;
  const int index = box->GetSelection();
  box->Clear();
  box->SetEditable(false);
  const bool minTime = m_ui.minTime && m_ui.minTime->IsChecked();
  const std::vector<const char*>& items = minTime ? kK7MinTime : kK7Percent;
  for (const char* s : items) box->Append(W(s));
  // Keeps the index only if the new list reaches it, e.g. index 13 in kK7MinTime becomes no
  // selection after switching to the eleven-item kK7Percent, and collecting then keeps the stored
  // field.
  box->SetSelection(index >= 0 && static_cast<size_t>(index) < items.size() ? index : -1);
}

void StandbyLedTabK7::UpdateUILeds(const ButtonsHelper::tS_Regs& regs) {
  m_stored = regs;
  m_alwaysOn = regs.led_ctrl_stdby_aon.present;
  // Two items, so the LED field is read as index 0 for disabled and 1 for enabled.
  Fill(m_ui.led, {"Disabled", "Enabled"});
  Select(m_ui.led, regs.led_output_sel.value, kStdbyLed);
  Label(m_ui.afterOn, "%     OFF Period =");
  Label(m_ui.afterOff, "%  ");
  for (wBase* w : std::initializer_list<wBase*>{m_ui.exitInd, m_ui.exitBlinkPeriod, m_ui.exitLabel, m_ui.exitUnit})
    if (w) w->Show(false);
  // The exit controls are hidden and disabled on K7, and getLedOptions here never touches the
  // exit-indication bit.
  if (m_ui.exitInd) m_ui.exitInd->Enable(false);
  if (m_ui.exitBlinkPeriod) m_ui.exitBlinkPeriod->Enable(m_ui.exitInd && m_ui.exitInd->IsChecked());
  // Always-on images skip the list refill and index selection: the boxes become free text filled
  // from led_ctrl_stdby_aon.
  if (m_alwaysOn) {
    UpdateStanbyBlinkPerLedCtrlStdbyAON(regs);
  } else {
    // As on K3: the lists of the stored minimum-time flag, whatever state the box was left in.
    if (m_ui.minTime) m_ui.minTime->SetValue(Bit(regs.led_options.value, kMinTimeBit));
    UpdateStanbyBlinkPer();
    SelectPeriods(regs);
  }
  UpdateShortBlinkPeriod(regs);
  UpdateNoteMessage();
}

void StandbyLedTabK7::UpdateStanbyBlinkPerLedCtrlStdbyAON(const ButtonsHelper::tS_Regs& regs) {
  for (wComboBox* box : {m_ui.onPeriod, m_ui.offPeriod}) {
    if (!box) continue;
    box->Clear();
    box->SetEditable(true);
  }
  Label(m_ui.afterOn, "msec  OFF Period =");
  Label(m_ui.afterOff, "msec");
  const uint32_t aon = regs.led_ctrl_stdby_aon.value;
  // Each field counts 100 ms steps, so a field value of 12 shows "1200"; the text is kept so later
  // checks can tell whether the box still holds what the fill wrote.
  m_filledOn = wxString::Format("%d", static_cast<int>(FieldValue(aon, kAonOn) * 100));
  m_filledOff = wxString::Format("%d", static_cast<int>(FieldValue(aon, kAonOff) * 100));
  if (m_ui.onPeriod) m_ui.onPeriod->SetValue(m_filledOn);
  if (m_ui.offPeriod) m_ui.offPeriod->SetValue(m_filledOff);
}

void StandbyLedTabK7::UpdateNoteMessage() {
  if (m_ui.note) m_ui.note->SetLabel(_("Maximum value for LED on/off Period is 2.6 seconds for HVTK7A/K7C/K7B"));
}

uint32_t StandbyLedTabK7::getLedOutputSel(const uint32_t& v) {
  return CollectChoiceField(v, kStdbyLed, Selection(m_ui.led), m_stored.led_output_sel.value);
}

uint32_t StandbyLedTabK7::getLedTiming(const uint32_t& v) { return m_alwaysOn ? v : CollectPeriods(v); }

uint32_t StandbyLedTabK7::getLedOptions(const uint32_t& v) {
  // With the always-on times the minimum-time box is hidden: its bit is not this page's then.
  if (m_alwaysOn) return v;
  return SetBit(v, kMinTimeBit, m_ui.minTime && m_ui.minTime->IsChecked());
}

uint32_t StandbyLedTabK7::getLedCtrlStdbyAon(const uint32_t& v) {
  if (!m_alwaysOn) return v;
  const uint32_t stored = m_stored.led_ctrl_stdby_aon.value;
  uint32_t on = 0, off = 0;
  // If either text fails, the whole of v is returned, so neither time is written alone.
  if (!TogglingField(m_ui.onPeriod, m_filledOn, FieldValue(stored, kAonOn), on) ||
      !TogglingField(m_ui.offPeriod, m_filledOff, FieldValue(stored, kAonOff), off))
    return v;
  return WithField(WithField(v, kAonOn, on), kAonOff, off);
}

bool StandbyLedTabK7::CheckAONTogglingValue(wComboBox* box, const wxString& name) {
  // Any box other than the ON box is compared with the OFF text; unchanged text is accepted
  // without parsing or a message.
  if (TogglingAsFilled(box, box == m_ui.onPeriod ? m_filledOn : m_filledOff)) return true;
  const wxString caption = _("LED - Standby Led Tab");
  unsigned short value = 0;
  bool rounded = false;
  if (!GetAONTogglingBinaryValues(box, value, rounded)) {
    if (m_ui.message) m_ui.message->Print(name + _(" Period has incorrect format or value"), caption, wxICON_ERROR | wxCENTRE);
    return false;
  }
  if (rounded) {
    // The box is rewritten with the value the conversion produced, so the text written back
    // matches what will be saved.
    if (box) box->SetValue(wxString::Format("%d", static_cast<int>(value)));
    if (m_ui.message)
      m_ui.message->Print(name + _(" Period value has been rounded to multiple of 100ms"), caption,
                          wxICON_INFORMATION | wxCENTRE);
  }
  return true;
}

bool StandbyLedTabK7::IntegrityCheck() {
  if (!m_alwaysOn) return true;
  // Short-circuits: when the ON time is refused the OFF time is not checked, so at most one error
  // message appears.
  return CheckAONTogglingValue(m_ui.onPeriod, "ON") && CheckAONTogglingValue(m_ui.offPeriod, "OFF");
}

void StandbyLedTabK7::SendEvent(event_t event) {
  if (event != PAGE_SHOWN || !m_alwaysOn) return;
  // Both times are checked on showing the page and their results are ignored, so this only shows
  // messages and rewrites rounded text.
  CheckAONTogglingValue(m_ui.onPeriod, "ON");
  CheckAONTogglingValue(m_ui.offPeriod, "OFF");
}

std::vector<ledbutton::ControlRow> StandbyLedTab::Rows() {
  using namespace ledbutton;
  using B = ButtonWnds;
  return {BoxRow(),
          ChoiceRow(&B::ID_CHOICE21, "LED =", &B::ID_STATICTEXT40, {"NONE"}),
          ComboRow(&B::ID_COMBOBOX8, "ON Period =", &B::ID_STATICTEXT41, {"DISABLED"}, "sec   OFF Period =",
                   &B::ID_STATICTEXT42),
          ComboRow(&B::ID_COMBOBOX9, nullptr, nullptr, {"DISABLED"}, "sec", &B::ID_STATICTEXT80),
          BoxRow("Special Functionality Options"),
          CheckRow(&B::ID_CHECKBOX32, "Enable Minimum Standby ON/OFF time configuration"),
          EndBoxRow(),
          EndBoxRow(),
          CheckRow(&B::ID_CHECKBOX4, "Enable Exit Standby Indication"),
          ChoiceRow(&B::ID_CHOICE24, "ON/OFF Period =", &B::ID_STATICTEXT43, {"OFF"}, "sec", &B::ID_STATICTEXT79),
          BoxRow("Note"),
          LabelRow(&B::ID_STATICTEXTWARNMSG_STDBY_LED, ""),
          EndBoxRow()};
}

StandbyLedTab::ui_controls_t StandbyLedTab::Controls(ButtonWnds& w) {
  using B = ButtonWnds;
  const auto tab = LedButtonPages::TAB_STANDBY_LED;
  // The braces set the ui_controls_t members in declaration order, so this list must keep the
  // order of the struct's fields.
  return {w.Wrap<wxChoice>(B::ID_CHOICE21),
          w.Wrap<wxComboBox>(B::ID_COMBOBOX8),
          w.Wrap<wxComboBox>(B::ID_COMBOBOX9),
          w.Wrap<wxCheckBox>(B::ID_CHECKBOX32),
          w.Wrap<wxCheckBox>(B::ID_CHECKBOX4),
          w.Wrap<wxChoice>(B::ID_CHOICE24),
          w.Wrap<wxStaticText>(B::ID_STATICTEXT42),
          w.Wrap<wxStaticText>(B::ID_STATICTEXT80),
          w.Wrap<wxStaticText>(B::ID_STATICTEXT43),
          w.Wrap<wxStaticText>(B::ID_STATICTEXT79),
          w.WrapBox(tab, "#0"),
          w.WrapBox(tab, "Special Functionality Options"),
          w.WrapBox(tab, "Note"),
          w.Wrap<wxStaticText>(B::ID_STATICTEXTWARNMSG_STDBY_LED),
          w.WrapMessageBox()};
}
