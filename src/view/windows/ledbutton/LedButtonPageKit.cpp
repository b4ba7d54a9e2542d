/*
 * Turns tables of ControlRow into toolkit controls, and lists what a table would make without
 * making it. It also binds register fields to choices and check boxes. BuildPage and IndexRows
 * walk the rows with the same nesting: BOX and LINE open a level and END_BOX closes one. They name
 * boxes through the same BoxKey counting, so an IndexRows entry matches the window BuildPage makes
 * for that identifier. RegisterBindings::Fill must run before Collect, because Collect falls back
 * to the register set Fill stored.
 */
#include "LedButtonPageKit.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/spinbutt.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "DrawnList.h"

namespace ledbutton {

namespace {

wxString Text(const char* s) { return s ? wxString::FromUTF8(s) : wxString(); }
// A row without an identifier lets the toolkit pick one.
long Id(const long* id) { return id ? *id : static_cast<long>(wxID_ANY); }

wxArrayString Items(const std::vector<const char*>& items) {
  wxArrayString out;
  for (const char* s : items) out.Add(Text(s));
  return out;
}

}  // namespace

// The counter advances only for unlabelled boxes, so keys depend on table order. For example,
// boxes "", "LED", "" become "#0", "LED", "#1". Each caller keeps its own counter from 0. A label
// used twice keeps only the later box under that key.
wxString BoxKey(const ControlRow& r, int& unlabelled) {
  return r.label && *r.label ? Text(r.label) : wxString::Format("#%d", unlabelled++);
}

PageControls BuildPage(wxWindow* parent, const std::vector<ControlRow>& rows, const ItemsFor& itemsFor) {
  PageControls made;
  auto* top = new wxBoxSizer(wxVERTICAL);
  // Controls inside a BOX are made as children of its static box. A LINE keeps the enclosing
  // parent and only adds a horizontal sizer.
  std::vector<std::pair<wxSizer*, wxWindow*>> stack = {{top, parent}};  // sizer and the parent of its controls
  wxSizer* lastRow = nullptr;
  // This is the slot right after the last row's control and before its unit. For label, choice,
  // unit it is 2, so a spin lands between the choice and the unit.
  size_t behindLastControl = 0;  // where a spin button goes in the last row
  int unlabelled = 0;
  for (const ControlRow& r : rows) {
    wxSizer* into = stack.back().first;
    wxWindow* owner = stack.back().second;
    if (r.kind == ControlRow::BOX) {
      auto* box = new wxStaticBoxSizer(wxVERTICAL, owner, Text(r.label));
      into->Add(box, 0, wxALL | wxEXPAND, 5);
      made.boxes[BoxKey(r, unlabelled)] = box;
      stack.push_back({box, box->GetStaticBox()});
      continue;
    }
    if (r.kind == ControlRow::LINE) {
      auto* line = new wxBoxSizer(wxHORIZONTAL);
      into->Add(line, 0, wxEXPAND);
      stack.push_back({line, owner});
      continue;
    }
    if (r.kind == ControlRow::END_BOX) {
      // The bottom entry is never popped, so a surplus END_BOX is ignored.
      if (stack.size() > 1) stack.pop_back();
      continue;
    }
    if (r.kind == ControlRow::SPIN) {
      auto* spin = new wxSpinButton(owner, Id(r.id), wxDefaultPosition, wxDefaultSize, wxSP_VERTICAL | wxSP_ARROW_KEYS);
      spin->SetRange(r.min, r.max);
      if (r.tip) spin->SetToolTip(Text(r.tip));
      if (lastRow)
        lastRow->Insert(behindLastControl, spin, 0, wxALL | wxALIGN_CENTER_VERTICAL, 2);
      else
        into->Add(spin, 0, wxALL, 2);
      if (r.id) made.byId[*r.id] = spin;
      continue;
    }
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    wxWindow* control = nullptr;
    // Only these kinds get a separate label in front. Check boxes, labels and radio buttons show
    // the label as their own text.
    const bool labelInFront = r.kind == ControlRow::CHOICE || r.kind == ControlRow::COMBOBOX || r.kind == ControlRow::TEXT;
    if (labelInFront && r.label) {
      auto* label = new wxStaticText(owner, Id(r.labelId), Text(r.label));
      row->Add(label, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
      if (r.labelId) made.byId[*r.labelId] = label;
    }
    // An itemsFor that gives null, or no itemsFor at all, falls back to the row's own items.
    const std::vector<wxString>* given = itemsFor && r.id ? itemsFor(*r.id) : nullptr;
    wxArrayString items;
    if (given)
      for (const wxString& item : *given) items.Add(item);
    else
      items = Items(r.items);
    switch (r.kind) {
      case ControlRow::CHOICE:
        if (r.drawn)
          control = new DrawnChoice(owner, Id(r.id), items);
        else
          control = new wxChoice(owner, Id(r.id), wxDefaultPosition, wxDefaultSize, items);
        break;
      case ControlRow::CHECKBOX:
        control = new wxCheckBox(owner, Id(r.id), Text(r.label));
        break;
      case ControlRow::COMBOBOX:
        if (r.drawn)
          control = new DrawnComboBox(owner, Id(r.id), items);
        else
          control = new wxComboBox(owner, Id(r.id), wxString(), wxDefaultPosition, wxDefaultSize, items);
        break;
      case ControlRow::TEXT:
        control = new wxTextCtrl(owner, Id(r.id), r.items.empty() ? wxString() : Text(r.items[0]));
        break;
      case ControlRow::LABEL:
        control = new wxStaticText(owner, Id(r.id), Text(r.label));
        break;
      case ControlRow::RADIO:
        control = new wxRadioButton(owner, Id(r.id), Text(r.label), wxDefaultPosition, wxDefaultSize,
                                    r.min == 1 ? wxRB_GROUP : 0);
        break;
      default:
        break;
    }
    // SPIN is handled above, so a kind with no case here makes nothing. Its row sizer was never
    // added, so it is deleted here.
    if (!control) {
      delete row;
      continue;
    }
    if (r.tip) control->SetToolTip(Text(r.tip));
    row->Add(control, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    // This count is taken before any unit is added, so SPIN rows insert at the control's side.
    behindLastControl = row->GetItemCount();
    if (r.unit) {
      auto* unit = new wxStaticText(owner, Id(r.unitId), Text(r.unit));
      row->Add(unit, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
      if (r.unitId) made.byId[*r.unitId] = unit;
    }
    into->Add(row, 0, wxEXPAND);
    lastRow = row;
    // When two rows share an identifier, the later control wins.
    if (r.id) made.byId[*r.id] = control;
  }
  parent->SetSizer(top);
  return made;
}

RowIndex IndexRows(const std::vector<ControlRow>& rows) {
  RowIndex index;
  // A LINE pushes an empty marker, so its END_BOX pops that marker and not the enclosing box.
  // boxesHere skips the markers.
  std::vector<wxString> open;  // the boxes around the current row; a LINE counts as an unnamed level
  std::vector<bool> isBox;
  int unlabelled = 0;
  // Starting at -1 lets a radio before any min-1 row open group 0.
  int groups = -1;
  auto boxesHere = [&] {
    std::vector<wxString> out;
    for (size_t i = 0; i < open.size(); ++i)
      if (isBox[i]) out.push_back(open[i]);
    return out;
  };
  for (const ControlRow& r : rows) {
    if (r.kind == ControlRow::BOX) {
      const wxString key = BoxKey(r, unlabelled);
      // The boxes around a box are recorded when it opens, outermost first.
      index.boxParents[key] = boxesHere();
      open.push_back(key);
      isBox.push_back(true);
      continue;
    }
    if (r.kind == ControlRow::LINE) {
      open.push_back(wxString());
      isBox.push_back(false);
      continue;
    }
    if (r.kind == ControlRow::END_BOX) {
      if (!open.empty()) {
        open.pop_back();
        isBox.pop_back();
      }
      continue;
    }
    // Each non-structural row gets an entry, SPIN included.
    RowIndex::Entry e;
    e.row = &r;
    e.boxes = boxesHere();
    if (r.kind == ControlRow::RADIO) {
      // A button that does not start a group joins the last one; the first of a group starts set.
      e.groupLeader = r.min == 1 || groups < 0;
      if (e.groupLeader) ++groups;
      e.radioGroup = groups;
    }
    if (r.id) index.byId[*r.id] = e;
    const bool labelInFront = r.kind == ControlRow::CHOICE || r.kind == ControlRow::COMBOBOX || r.kind == ControlRow::TEXT;
    // This is the same label rule BuildPage uses. The label entry copies the control's boxes and
    // group and changes only its role.
    if (labelInFront && r.label && r.labelId) {
      RowIndex::Entry label = e;
      label.role = RowIndex::LABEL;
      index.byId[*r.labelId] = label;
    }
    // BuildPage never makes a SPIN's unit, so none is indexed for it.
    if (r.unit && r.unitId && r.kind != ControlRow::SPIN) {
      RowIndex::Entry unit = e;
      unit.role = RowIndex::UNIT;
      index.byId[*r.unitId] = unit;
    }
  }
  return index;
}

wxString RowIndex::InitialText(const Entry& e) {
  if (!e.row) return wxString();
  switch (e.role) {
    case LABEL:
      return Text(e.row->label);
    case UNIT:
      return Text(e.row->unit);
    default:
      // Among controls, only LABEL and TEXT rows start with text.
      if (e.row->kind == ControlRow::LABEL) return Text(e.row->label);
      if (e.row->kind == ControlRow::TEXT) return e.row->items.empty() ? wxString() : Text(e.row->items[0]);
      return wxString();
  }
}

// These are the row's own items; itemsFor overrides are not seen here.
std::vector<wxString> RowIndex::InitialItems(const Entry& e) {
  std::vector<wxString> out;
  if (e.row)
    for (const char* s : e.row->items) out.push_back(Text(s));
  return out;
}

void RegisterBindings::Fill(const ButtonsHelper::tS_Regs& regs) {
  m_stored = regs;
  for (const ChoiceBinding& b : m_choices)
    if (b.choice) b.choice->SetSelection(ChoiceIndexOf((regs.*b.reg).value, b.field, b.choice->GetCount()));
  for (const CheckBinding& b : m_checks)
    if (b.box) b.box->SetValue((((regs.*b.reg).value >> b.bit) & 1u) != (b.inverted ? 1u : 0u));
}

// Only bindings on `reg` touch the running value, in the order they were added, so a later binding
// on the same field decides it. A choice gets the value Fill stored, to use when it has no
// selection.
uint32_t RegisterBindings::Collect(ButtonsHelper::tS_Param ButtonsHelper::tS_Regs::*reg, uint32_t running) const {
  for (const ChoiceBinding& b : m_choices)
    if (b.reg == reg && b.choice)
      running = CollectChoiceField(running, b.field, b.choice->GetSelection(), (m_stored.*reg).value);
  for (const CheckBinding& b : m_checks)
    if (b.reg == reg && b.box) running = WithField(running, {b.bit, 1}, (b.box->IsChecked() != b.inverted) ? 1u : 0u);
  return running;
}

}  // namespace ledbutton
