// The kit from which the pages of the "Leds and Buttons" window are made. A page's controls come from
// a table of rows in the order the page lists them (kind, identifier, label, items, limits, tool tip,
// box); the same identifiers fill the page's record of control wrappers. Plain register bindings
// (a field shown as the index of a choice, a bit shown as a check box) are tables too, filled from and
// collected into the register set; only cascades between controls need code of their own.
#pragma once

#include <functional>
#include <map>
#include <vector>

#include <wx/string.h>

#include "BtnLedTabBase.h"
#include "LedButtonRules.h"
#include "UIWrappersFactory.h"

class wxSizer;
class wxStaticBoxSizer;
class wxWindow;

namespace ledbutton {

// One row of a page's control table.
struct ControlRow {
  enum Kind {
    CHOICE,     // label in front (optional), the choice, unit behind (optional)
    CHECKBOX,   // the check box with its label
    COMBOBOX,   // label, the combo box (editable) with its items, unit
    TEXT,       // label, the text field with its initial text (the first item), unit
    LABEL,      // a static text
    RADIO,      // a radio button with its label (the first of a group starts the group: `min` 1)
    SPIN,       // a spin button behind the previous row's control, range min to max
    BOX,        // opens a static box with the label (empty: unlabelled) around the rows up to END_BOX
    END_BOX,
    LINE,       // puts the rows up to END_BOX side by side on one line (no box)
  };
  ControlRow(Kind k, const long* i = nullptr, const char* l = nullptr, std::vector<const char*> it = {},
             const long* li = nullptr, const char* u = nullptr, const char* t = nullptr, int lo = 0, int hi = 0,
             const long* ui = nullptr)
      : kind(k), id(i), label(l), items(std::move(it)), labelId(li), unit(u), tip(t), min(lo), max(hi), unitId(ui) {}
  Kind kind;
  const long* id = nullptr;  // the control's identifier (a static member of the window); null: none
  const char* label = nullptr;
  std::vector<const char*> items;
  const long* labelId = nullptr;  // identifier of the label in front, when it has one
  const char* unit = nullptr;
  const char* tip = nullptr;
  int min = 0;
  int max = 0;
  const long* unitId = nullptr;  // identifier of the unit text behind, when it has one
  // A choice or combo box with a long list (up to a few hundred items): drawn by the program
  // (DrawnChoice, DrawnComboBox), which makes and sizes it at once, where the toolkit builds and
  // measures its list item by item whenever it lays the page out. It shows the same items and texts.
  bool drawn = false;
};

// Shorthands for the rows of the page tables.
inline ControlRow BoxRow(const char* label = "") { return ControlRow(ControlRow::BOX, nullptr, label); }
inline ControlRow EndBoxRow() { return ControlRow(ControlRow::END_BOX); }
inline ControlRow LineRow() { return ControlRow(ControlRow::LINE); }
// A radio button; `first` starts a new group.
inline ControlRow RadioRow(const long* id, const char* label, bool first) {
  return ControlRow(ControlRow::RADIO, id, label, {}, nullptr, nullptr, nullptr, first ? 1 : 0);
}
inline ControlRow ChoiceRow(const long* id, const char* label = nullptr, const long* labelId = nullptr,
                            std::vector<const char*> items = {}, const char* unit = nullptr,
                            const long* unitId = nullptr, const char* tip = nullptr) {
  return ControlRow(ControlRow::CHOICE, id, label, std::move(items), labelId, unit, tip, 0, 0, unitId);
}
inline ControlRow CheckRow(const long* id, const char* label) { return ControlRow(ControlRow::CHECKBOX, id, label); }
inline ControlRow ComboRow(const long* id, const char* label, const long* labelId, std::vector<const char*> items,
                           const char* unit = nullptr, const long* unitId = nullptr) {
  return ControlRow(ControlRow::COMBOBOX, id, label, std::move(items), labelId, unit, nullptr, 0, 0, unitId);
}
inline ControlRow TextRow(const long* id, const char* label, const long* labelId, const char* initial,
                          const char* unit = nullptr, const long* unitId = nullptr) {
  return ControlRow(ControlRow::TEXT, id, label, {initial}, labelId, unit, nullptr, 0, 0, unitId);
}
inline ControlRow LabelRow(const long* id, const char* text, const char* unit = nullptr, const long* unitId = nullptr) {
  return ControlRow(ControlRow::LABEL, id, text, {}, nullptr, unit, nullptr, 0, 0, unitId);
}
inline ControlRow SpinRow(const long* id, int lo, int hi) {
  return ControlRow(ControlRow::SPIN, id, nullptr, {}, nullptr, nullptr, nullptr, lo, hi);
}
// A choice or combo box row whose list is drawn by the program (ControlRow::drawn).
inline ControlRow Drawn(ControlRow row) {
  row.drawn = true;
  return row;
}

// The controls a table made, by identifier, and its boxes by label (in table order for unlabelled
// boxes: "#0", "#1", ...).
struct PageControls {
  std::map<long, wxWindow*> byId;
  std::map<wxString, wxStaticBoxSizer*> boxes;
  template <typename T>
  T* Get(long id) const {
    const auto it = byId.find(id);
    return it == byId.end() ? nullptr : dynamic_cast<T*>(it->second);
  }
};

// The items a choice or combo box is made with, by identifier, in place of its row's (null: the row's).
using ItemsFor = std::function<const std::vector<wxString>*(long id)>;

// Builds the rows into `parent` (a page panel or a scrolled window) with a vertical sizer of its own.
// Each list is made with all its items at once.
PageControls BuildPage(wxWindow* parent, const std::vector<ControlRow>& rows, const ItemsFor& itemsFor = {});

// What a page's table makes, without making it: every identified window (a row's control, the label in
// front of it, the unit behind it) with the state it starts in and the boxes around it, and the boxes
// inside each other. Box keys as PageControls::boxes.
struct RowIndex {
  enum Role { CONTROL, LABEL, UNIT };
  struct Entry {
    const ControlRow* row = nullptr;
    Role role = CONTROL;
    std::vector<wxString> boxes;  // the boxes around it, outermost first
    int radioGroup = -1;          // a radio button: its group on the page
    bool groupLeader = false;     // a radio button that starts its group (and starts set)
  };
  std::map<long, Entry> byId;
  std::map<wxString, std::vector<wxString>> boxParents;  // a box: the boxes around it, outermost first
  // The text a label or unit starts with, or a text field's first text.
  static wxString InitialText(const Entry& e);
  // The items a choice or combo box starts with.
  static std::vector<wxString> InitialItems(const Entry& e);
};
RowIndex IndexRows(const std::vector<ControlRow>& rows);

// A register field shown as a choice's index, or a bit shown as a check box.
struct ChoiceBinding {
  wChoice* choice;
  ButtonsHelper::tS_Param ButtonsHelper::tS_Regs::*reg;
  ChoiceField field;
};
struct CheckBinding {
  wCheckBox* box;
  ButtonsHelper::tS_Param ButtonsHelper::tS_Regs::*reg;
  uint8_t bit;
  bool inverted = false;  // checked when the bit is clear
};

// A page's plain bindings. Filling shows each field (a stored value the list has no item for leaves
// the choice without a selection) and remembers the register set; collecting a register sets the
// bound fields in the running value from the controls, a choice without a selection giving back the
// value the image held.
class RegisterBindings {
 public:
  void Add(const ChoiceBinding& b) { m_choices.push_back(b); }
  void Add(const CheckBinding& b) { m_checks.push_back(b); }
  void Fill(const ButtonsHelper::tS_Regs& regs);
  uint32_t Collect(ButtonsHelper::tS_Param ButtonsHelper::tS_Regs::*reg, uint32_t running) const;
  const ButtonsHelper::tS_Regs& Stored() const { return m_stored; }

 private:
  std::vector<ChoiceBinding> m_choices;
  std::vector<CheckBinding> m_checks;
  ButtonsHelper::tS_Regs m_stored;
};

}  // namespace ledbutton
