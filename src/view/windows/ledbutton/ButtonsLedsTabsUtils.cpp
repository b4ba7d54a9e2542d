/*
 * Helpers shared by the button and LED pages. They turn the string lists of LedButtonRules into
 * control items, rebuild choice lists while keeping or restoring a selection, and read the
 * always-on toggling time from a combo box. Every rebuild replaces all items at once with Set and
 * then selects through SelectIfPresent, so an index the new list lacks leaves no selection rather
 * than a bad one. TogglingField takes the stored field while the box still shows the filled text,
 * and parses the box only otherwise.
 */
#include "ButtonsLedsTabsUtils.h"

#include <string>

#include "LedButtonRules.h"

namespace {

// Goes through UTF-8 so the rule functions, which take std::string, see the text the control
// shows.
std::string Std(const wxString& text) { return std::string(text.utf8_str()); }

// Selects the index when the list has it, and nothing otherwise.
void SelectIfPresent(wChoice* choice, int index) {
  // The unsigned cast lets the index be compared with GetCount. A negative index, or one past the
  // end (for example 5 in a list of 3 items), gives -1.
  choice->SetSelection(index >= 0 && static_cast<unsigned>(index) < choice->GetCount() ? index : -1);
}

void UpdateTrigTimeMAXItems(wChoice* maxChoice, wChoice* minChoice) {
  // The maximum list is derived from the minimum's selected text, not from its index.
  maxChoice->Set(ListItems(ledbutton::TrigTimeMaxItems(Std(minChoice->GetStringSelection()))));
}

}  // namespace

std::vector<wxString> ListItems(const std::vector<std::string>& items) {
  std::vector<wxString> out;
  out.reserve(items.size());
  for (const std::string& item : items) out.push_back(wxString::FromUTF8(item.c_str()));
  return out;
}

void updateLedChoices(const bool& withLed4, wChoice* choice) {
  if (!choice) return;
  // The index and the text are both read before Set discards the items, because the rule needs the
  // old text to tell whether the selected LED is still offered after the rebuild.
  const int index = choice->GetSelection();
  const std::string text = Std(choice->GetStringSelection());
  choice->Set(ListItems(ledbutton::LedChoiceItems(withLed4)));
  SelectIfPresent(choice, ledbutton::LedChoiceIndexAfterRebuild(index, text, withLed4));
}

bool GetAONTogglingBinaryValues(wComboBox* box, unsigned short& value, bool& rounded) {
  if (!box) return false;
  const std::optional<ledbutton::TogglingTime> t = ledbutton::ParseTogglingTime(Std(box->GetValue()));
  if (!t || !t->inRange) return false;
  value = t->value;
  rounded = t->rounded;
  return true;
}

bool TogglingAsFilled(const wComboBox* box, const wxString& filled) {
  return box && !filled.empty() && box->GetValue() == filled;
}

bool TogglingField(wComboBox* box, const wxString& filled, uint32_t storedField, uint32_t& field) {
  if (TogglingAsFilled(box, filled)) {
    field = storedField;
    return true;
  }
  unsigned short value = 0;
  bool rounded = false;
  if (!GetAONTogglingBinaryValues(box, value, rounded)) return false;
  // The parsed value is already a multiple of 100 in ms, so the division is exact. For example,
  // 4250 typed gives value 4200 and field 42.
  field = value / 100u;
  return true;
}

void SetTrigTimeMAXItems(wChoice* maxChoice, wChoice* minChoice) {
  if (!maxChoice || !minChoice) return;
  const int index = maxChoice->GetSelection();
  UpdateTrigTimeMAXItems(maxChoice, minChoice);
  // The old index comes back only if the rebuilt list still has it.
  SelectIfPresent(maxChoice, index);
}

void SetTrigTimeMAXItems(unsigned char selection, wChoice* maxChoice, wChoice* minChoice) {
  if (!maxChoice || !minChoice) return;
  UpdateTrigTimeMAXItems(maxChoice, minChoice);
  SelectIfPresent(maxChoice, selection);
}
