/*
 * Implements the pieces the button pages share: small helpers that tolerate missing control
 * wrappers, the shared item lists, and three helpers a page builds from its own controls and
 * register fields. ButtonHardware and PressTime select their choices from register fields when the
 * page fills. When the page saves, they write back only their own fields into the running
 * register, and the stored register is passed along for a choice with no selection.
 * PerLedIndication switches between per-LED mode and the LED-group list. Its link and enable rules
 * work only after ShowPerLed has run with the register present.
 */
#include "ButtonPageShape.h"

#include <wx/intl.h>

#include "ButtonsLedsTabsUtils.h"
#include "FMODEHandler.h"
#include "GPIOMappingTab.h"

namespace ledbutton {

namespace pagectl {

// Clears the list first so that a second fill does not duplicate items; each item is converted
// from UTF-8 before it is translated.
void FillItems(wChoice* choice, const std::vector<const char*>& items) {
  if (!choice) return;
  choice->Clear();
  for (const char* s : items) choice->Append(_(wxString::FromUTF8(s)));
}

// The item count goes to ChoiceIndexOf, so a field value with no matching item selects nothing
// instead of an out-of-range index.
void Select(wChoice* choice, uint32_t reg, ChoiceField field) {
  if (choice) choice->SetSelection(ChoiceIndexOf(reg, field, choice->GetCount()));
}

// The first item is selected only when the list has items, so an empty list is only disabled.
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

}  // namespace pagectl

using namespace pagectl;

namespace {

// Indices in kK3InputItems: 6 is "RESERVED" and 7 is the unstrapped pin; the order of that list
// must match these values.
constexpr int kReservedInput = 6;
constexpr int kUnstrappedInput = 7;

// The per-LED rows in record order, and where each keeps its bits in the per-LED register.
const led_t kRowLeds[PerLedIndication::kRows] = {LED_POWER, LED_1, LED_2, LED_3, LED_4, LED_5};
// The power LED keeps its select bit at 0; any other LED uses its led_t value as the bit number.
int SelectBit(led_t led) { return led == LED_POWER ? 0 : led; }
// Each behaviour field is 2 bits wide: the power LED at bit 8, LED n at 10 + 2(n-1). For example,
// an LED whose value is 3 starts at bit 14.
ChoiceField BehaviourField(led_t led) { return {static_cast<uint8_t>(led == LED_POWER ? 8 : 10 + 2 * (led - 1)), 2}; }

}  // namespace

const std::vector<const char*> kLevelItems = {"Active Low (0V)", "Active High (3.3V)"};
const std::vector<const char*> kK3InputItems = {"DISABLED",        "PIN#76 (LED1)",   "PIN#75 (LED2)", "PIN#74 (LED3)",
                                                "PIN#73 (GPIO27)", "PIN#72 (GPIO26)", "RESERVED",      "PIN#68 (GPIO23)"};
const std::vector<const char*> kK7InputItems = {"DISABLED", "BUTTON1", "BUTTON2"};
const std::vector<const char*> kK3IndicationLeds = {"NONE", "LED1",   "LED2",      "LED3",
                                                    "LED4", "LED5",   "LED6",      "LED1-6",
                                                    "LED1,LED2", "LED1,LED2,LED3", "LED2,LED3", "LED1-6,ETH LED1-2"};

// --- ButtonHardware

void ButtonHardware::Build() const {
  // Fills the input list with the K3 items; FillInput may replace them later with another list.
  FillItems(level, kLevelItems);
  FillItems(input, kK3InputItems);
}

void ButtonHardware::FillLevel(const ButtonsHelper::tS_Regs& regs) const {
  Select(level, regs.button_control.value, levelField);
}

// The items are refilled before the selection is made, so the count check in Select uses this
// list.
void ButtonHardware::FillInput(const ButtonsHelper::tS_Regs& regs, const std::vector<const char*>& items) const {
  FillItems(input, items);
  Select(input, regs.button_input_sel.value, inputField);
}

// Only levelField changes in `running`; every other bit is returned unchanged.
uint16_t ButtonHardware::CollectLevel(uint16_t running, const ButtonsHelper::tS_Regs& stored) const {
  return static_cast<uint16_t>(CollectChoiceField(running, levelField, Selection(level), stored.button_control.value));
}

uint16_t ButtonHardware::CollectInput(uint16_t running, const ButtonsHelper::tS_Regs& stored) const {
  return static_cast<uint16_t>(CollectChoiceField(running, inputField, Selection(input), stored.button_input_sel.value));
}

// Index 0 and no selection also take the last branch: the level is disabled and the straps are
// run.
void ButtonHardware::OnK3InputChosen(wMessageBox* message, FMODEHandler& straps) const {
  const int index = Selection(input);
  if (index == kReservedInput) {
    if (message) message->Print(_("Cannot be selected it"), _("Information"), wxICON_INFORMATION);
    input->SetSelection(0);
  } else if (index == kUnstrappedInput) {
    Enable(level);
  } else {
    Enable(level, false);
    straps.run();
  }
}

// --- PressTime

void PressTime::Build(int minCount, const char* none) const {
  // Item k reads k*step with one decimal, e.g. step 0.5 and minCount 4 give "0.0", "0.5", "1.0",
  // "1.5".
  if (min) {
    min->Clear();
    for (int k = 0; k < minCount; ++k) min->Append(wxString::Format("%.1f", k * step));
  }
  FillItems(max, {none});
}

// The maximum list is rebuilt from the period field only after the minimum is selected.
void PressTime::Fill(uint32_t reg) const {
  Select(min, reg, minField);
  SetTrigTimeMAXItems(static_cast<unsigned char>(FieldValue(reg, periodField)), max, min);
}

void PressTime::OnMinChosen() const { SetTrigTimeMAXItems(max, min); }

// Both fields go into one register: the minimum first, then the period, each from its own choice.
uint32_t PressTime::Collect(uint32_t running, uint32_t storedReg) const {
  const uint32_t out = CollectChoiceField(running, minField, Selection(min), storedReg);
  return CollectChoiceField(out, periodField, Selection(max), storedReg);
}

// Example: step 0.5, minimum index 4 and maximum index 3 give 2.0 to 5.0 s; with "None" (index 0),
// max equals min.
void PressTime::Range(BtnLedTabBase::btn_trigger_range_t& range) const {
  range.min = Index8(min) * step;
  range.max = range.min + Index8(max);
}

// --- PerLedIndication

PerLedIndication::PerLedIndication(const Layout& layout) : m_layout(layout) {
  // A layout without arrays leaves every row's controls null, so the rows take no part.
  for (int i = 0; i < kRows; ++i) {
    m_boxes[i] = layout.boxes ? layout.boxes[i] : nullptr;
    m_choices[i] = layout.choices ? layout.choices[i] : nullptr;
  }
}

// Linear search over kRowLeds; -1 for an LED that has no row.
int PerLedIndication::RowOf(led_t led) {
  for (int i = 0; i < kRows; ++i)
    if (kRowLeds[i] == led) return i;
  return -1;
}

void PerLedIndication::ShowPerLed(const ButtonsHelper::tS_Regs& regs, uint32_t conf) {
  // What is linked may differ from an earlier fill: availability is read again. A code the GPIO mapping
  // page cannot show is no link: that page saves it as "DISABLED", as it does LED4 on a board without
  // LED4 mounted.
  for (int i = 0; i < kRows; ++i)
    m_available[i] = kRowLeds[i] == LED_POWER || GPIOMappingTab::ShowsLedLinked(regs, kRowLeds[i]);
  // Only from this point can Active() become true, so OnLinkChanged does nothing before the first
  // per-LED fill.
  m_ready = true;
  if (m_layout.perLedBox) m_layout.perLedBox->Show(true);
  Show(m_layout.groupList, false);
  Show(m_layout.groupLabel, false);
  for (int i = 0; i < kRows; ++i) {
    if (m_boxes[i]) m_boxes[i]->SetValue(Bit(conf, SelectBit(kRowLeds[i])));
    if (m_choices[i]) m_choices[i]->SetSelection(static_cast<int>(FieldValue(conf, BehaviourField(kRowLeds[i]))));
  }
}

void PerLedIndication::ShowGroupList(const std::vector<const char*>& items, uint32_t reg, ChoiceField field) const {
  if (m_layout.perLedBox) m_layout.perLedBox->Show(false);
  Show(m_layout.groupList, true);
  Show(m_layout.groupLabel, true);
  FillItems(m_layout.groupList, items);
  Select(m_layout.groupList, reg, field);
}

// The behaviour choice follows the box's checked state even when the box is disabled, but it is
// enabled only when the box is too.
void PerLedIndication::Apply(led_t led, bool usable) {
  const int row = RowOf(led);
  if (row < 0) return;
  const bool on = m_available[row] && usable;
  Enable(m_boxes[row], on);
  Enable(m_choices[row], on && Checked(m_boxes[row]));
}

void PerLedIndication::ApplyAll(bool usable) {
  for (led_t led : kRowLeds) Apply(led, usable);
}

bool PerLedIndication::Available(led_t led) const {
  const int row = RowOf(led);
  return row >= 0 && m_available[row];
}

// A nonzero gpioIndex makes the row available again; 0 makes it unavailable and disables its box
// and choice.
void PerLedIndication::OnLinkChanged(led_t led, int gpioIndex, bool usable) {
  const int row = RowOf(led);
  if (!Active() || row < 0) return;
  m_available[row] = gpioIndex != 0;
  Apply(led, usable);
}

void PerLedIndication::EnableBehaviour(led_t led, bool on) {
  const int row = RowOf(led);
  if (row >= 0) Enable(m_choices[row], on);
}

// Rows that are disabled or lack a control are skipped, so their select bit and behaviour pass
// through from `running`.
uint32_t PerLedIndication::Collect(uint32_t running, uint32_t storedConf) const {
  uint32_t out = running;
  for (int i = 0; i < kRows; ++i) {
    wCheckBox* box = m_boxes[i];
    wChoice* choice = m_choices[i];
    if (!box || !choice || !box->IsEnabled()) continue;
    out = SetBit(out, SelectBit(kRowLeds[i]), box->IsChecked());
    out = CollectChoiceField(out, BehaviourField(kRowLeds[i]), choice->GetSelection(), storedConf);
  }
  return out;
}

uint32_t PerLedIndication::CollectGroup(uint32_t running, uint32_t storedSel, ChoiceField field) const {
  // Per-LED mode shows no LED-group list: its field stays as the image held it.
  if (m_present) return WithField(running, field, FieldValue(storedSel, field));
  // In group mode, only the group field is taken from the list; the other bits of `running` pass
  // through.
  return CollectChoiceField(running, field, Selection(m_layout.groupList), storedSel);
}

}  // namespace ledbutton
