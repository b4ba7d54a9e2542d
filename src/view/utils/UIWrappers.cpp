// Widget wrappers: forward to the control when there is one, else keep the same state. A pending
// wrapper (its control made later) follows what the GTK controls do, as the wrapper tests check
// against real controls: a choice given a bad index shows none; the items are found without regard to
// case; a combo box's text and selection go together (a new text drops the selection, a selection sets
// the text) and each text change raises its event, Clear's only when there was a text; a radio button
// cannot be cleared, only another of its group set.
#include "UIWrappers.h"

#include <atomic>
#include <cstdio>
#include <string>

#include <wx/arrstr.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/event.h>
#include <wx/msgdlg.h>
#include <wx/panel.h>
#include <wx/radiobox.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "BoxParent.h"
#include "DrawnList.h"
#include "utils.h"

namespace {

// The first item equal to the text without regard to case, as the controls search.
int FindItem(const std::vector<wxString>& items, const wxString& text) {
  for (size_t i = 0; i < items.size(); ++i)
    if (items[i].IsSameAs(text, false)) return static_cast<int>(i);
  return -1;
}

bool ValidIndex(int n, size_t count) { return n >= 0 && static_cast<size_t>(n) < count; }

bool SameItems(const wxItemContainerImmutable& ctrl, const std::vector<wxString>& items) {
  if (ctrl.GetCount() != items.size()) return false;
  for (unsigned i = 0; i < ctrl.GetCount(); ++i)
    if (ctrl.GetString(i) != items[i]) return false;
  return true;
}

// The selected item's text (empty without a selection): a list's own answer; the drawn lists are asked
// as item containers, since as text entries the same name gives the selected part of their text.
wxString SelectedItem(const wxItemContainerImmutable& list) { return list.GetStringSelection(); }
wxString SelectedItem(const wxChoice& choice) { return choice.GetStringSelection(); }
wxString SelectedItem(const wxComboBox& combo) { return combo.GetStringSelection(); }

wxArrayString ToArray(const std::vector<wxString>& items) {
  wxArrayString out;
  out.reserve(items.size());
  for (const wxString& s : items) out.Add(s);
  return out;
}

}  // namespace

// A null control gives the wrapper without a control rather than a crash.
wBase::wBase(wxWindow* window)
    : m_window(window), m_enabled(window ? window->IsEnabled() : true), m_shown(window ? window->IsShown() : true) {}

wBase::wBase(const wPending& pending) : m_pending(true), m_place(pending) {}

void wBase::AttachWindow(wxWindow* window) {
  m_window = window;
  m_pending = false;
  if (!window) return;
  window->Enable(m_enabled);
  window->Show(m_shown);
}

void wBase::RaiseTextEvent(const wxString& text) const {
  if (!m_place.events) return;
  wxCommandEvent event(wxEVT_TEXT, static_cast<int>(m_place.id));
  event.SetString(text);
  m_place.events->ProcessEvent(event);
}

void wBase::Enable(bool enable) {
  if (m_window)
    m_window->Enable(enable);
  else
    m_enabled = enable;
}

bool wBase::IsEnabled() const {
  if (m_window) return m_window->IsEnabled();
  // A control on a disabled page reads as disabled.
  if (m_pending && m_place.parent) return m_enabled && m_place.parent->IsEnabled();
  return m_enabled;
}

void wBase::Show(bool show) {
  if (m_window)
    m_window->Show(show);
  else
    m_shown = show;
}

bool wBase::IsShown() const { return m_window ? m_window->IsShown() : m_shown; }

// --- check box

wCheckBox::wCheckBox(wxCheckBox* ctrl) : wBase(ctrl), m_ctrl(ctrl), m_value(ctrl ? ctrl->GetValue() : false) {}

wCheckBox::wCheckBox(const wPending& pending) : wBase(pending) {}

void wCheckBox::Attach(wxCheckBox* ctrl) {
  if (!m_pending || !ctrl) return;
  ctrl->SetValue(m_value);
  m_ctrl = ctrl;
  AttachWindow(ctrl);
}

bool wCheckBox::IsChecked() const { return m_ctrl ? m_ctrl->IsChecked() : m_value; }

bool wCheckBox::GetValue() const { return m_ctrl ? m_ctrl->GetValue() : m_value; }

void wCheckBox::SetValue(bool value) {
  if (m_ctrl)
    m_ctrl->SetValue(value);
  else
    m_value = value;
}

// --- choice

wChoice::wChoice(wxChoice* ctrl) : wBase(ctrl), m_ctrl(ctrl), m_selection(ctrl ? ctrl->GetSelection() : -1) {}

wChoice::wChoice(DrawnChoice* ctrl) : wBase(ctrl), m_drawn(ctrl), m_selection(ctrl ? ctrl->GetSelection() : -1) {}

template <typename Call>
auto wChoice::Visit(Call&& call) const {
  return m_ctrl ? call(*m_ctrl) : call(*m_drawn);
}

wChoice::wChoice(const wPending& pending, std::vector<wxString> items) : wBase(pending), m_items(std::move(items)) {}

template <typename Control>
void wChoice::AttachControl(Control* ctrl) {
  if (!m_pending || !ctrl || HasControl()) return;
  if (!SameItems(*ctrl, m_items)) {
    ctrl->Clear();
    ctrl->Append(ToArray(m_items));
  }
  ctrl->SetSelection(m_selection);
  m_items.clear();
  AttachWindow(ctrl);
}

void wChoice::Attach(wxChoice* ctrl) {
  AttachControl(ctrl);
  if (m_window == ctrl) m_ctrl = ctrl;
}

void wChoice::Attach(DrawnChoice* ctrl) {
  AttachControl(ctrl);
  if (m_window == ctrl) m_drawn = ctrl;
}

void wChoice::SetSelection(int n) {
  if (HasControl())
    Visit([n](auto& c) { c.SetSelection(n); });
  else if (m_pending)
    m_selection = ValidIndex(n, m_items.size()) ? n : -1;
  else
    m_selection = n;  // no range check, as the pages expect
}

int wChoice::GetSelection() const {
  return HasControl() ? Visit([](auto& c) { return c.GetSelection(); }) : m_selection;
}

int wChoice::GetCurrentSelection() const {
  return HasControl() ? Visit([](auto& c) { return c.GetCurrentSelection(); }) : m_selection;
}

bool wChoice::SetStringSelection(const wxString& text) {
  if (HasControl()) return Visit([&text](auto& c) { return c.SetStringSelection(text); });
  if (m_pending) {
    const int at = FindItem(m_items, text);
    if (at >= 0) m_selection = at;
    return at >= 0;
  }
  for (size_t i = 0; i < m_items.size(); ++i) {
    if (m_items[i] == text) {
      m_selection = static_cast<int>(i);
      return true;
    }
  }
  return false;
}

wxString wChoice::GetStringSelection() const {
  if (HasControl()) return Visit([](auto& c) { return SelectedItem(c); });
  if (m_selection < 0 || static_cast<size_t>(m_selection) >= m_items.size()) return wxString();
  return m_items[m_selection];
}

wxString wChoice::GetString(unsigned n) const {
  if (HasControl()) return Visit([n](auto& c) { return c.GetString(n); });
  return n < m_items.size() ? m_items[n] : wxString();
}

unsigned wChoice::GetCount() const {
  return HasControl() ? Visit([](auto& c) { return c.GetCount(); }) : static_cast<unsigned>(m_items.size());
}

void wChoice::Clear() {
  if (HasControl()) {
    Visit([](auto& c) { c.Clear(); });
    return;
  }
  m_items.clear();
  m_selection = -1;
}

void wChoice::Append(const wxString& text) {
  if (HasControl()) {
    Visit([&text](auto& c) { c.Append(text); });
    return;
  }
  if (!m_pending && m_items.empty() && m_selection == -1) m_selection = 0;
  m_items.push_back(text);
}

void wChoice::Set(const std::vector<wxString>& items) {
  if (HasControl()) {
    Visit([&items](auto& c) {
      // What Clear does to a list that keeps its items: no selection.
      if (SameItems(c, items)) {
        c.SetSelection(wxNOT_FOUND);
        return;
      }
      c.Clear();
      c.Append(ToArray(items));
    });
    return;
  }
  Clear();
  for (const wxString& item : items) Append(item);
}

// --- combo box

wComboBox::wComboBox(wxComboBox* ctrl)
    : wBase(ctrl), m_ctrl(ctrl), m_selection(ctrl ? ctrl->GetSelection() : -1), m_editable(ctrl ? ctrl->IsEditable() : true) {}

wComboBox::wComboBox(DrawnComboBox* ctrl)
    : wBase(ctrl), m_drawn(ctrl), m_selection(ctrl ? ctrl->GetSelection() : -1), m_editable(ctrl ? ctrl->IsEditable() : true) {}

template <typename Call>
auto wComboBox::Visit(Call&& call) const {
  return m_ctrl ? call(*m_ctrl) : call(*m_drawn);
}

wComboBox::wComboBox(const wPending& pending, std::vector<wxString> items) : wBase(pending), m_items(std::move(items)) {}

template <typename Control>
void wComboBox::AttachControl(Control* ctrl) {
  if (!m_pending || !ctrl || HasControl()) return;
  if (!SameItems(*ctrl, m_items)) {
    ctrl->Clear();
    ctrl->Append(ToArray(m_items));
  }
  ctrl->SetEditable(m_editable);
  if (m_selection >= 0)
    ctrl->SetSelection(m_selection);  // its text with it
  else if (ctrl->GetValue() != m_text)
    ctrl->ChangeValue(m_text);
  m_items.clear();
  AttachWindow(ctrl);
}

void wComboBox::Attach(wxComboBox* ctrl) {
  AttachControl(ctrl);
  if (m_window == ctrl) m_ctrl = ctrl;
}

void wComboBox::Attach(DrawnComboBox* ctrl) {
  AttachControl(ctrl);
  if (m_window == ctrl) m_drawn = ctrl;
}

void wComboBox::SetSelection(int n) {
  if (HasControl()) {
    Visit([n](auto& c) { c.SetSelection(n); });
  } else if (m_pending) {
    if (ValidIndex(n, m_items.size())) {
      m_selection = n;
      m_text = m_items[n];
    } else {
      m_selection = -1;  // the text stays
    }
  } else {
    m_selection = n;
  }
}

int wComboBox::GetSelection() const {
  return HasControl() ? Visit([](auto& c) { return c.GetSelection(); }) : m_selection;
}

void wComboBox::SetStringSelection(const wxString& text) {
  if (HasControl()) {
    Visit([&text](auto& c) { c.SetStringSelection(text); });
    return;
  }
  if (m_pending) {
    const int at = FindItem(m_items, text);
    if (at >= 0) SetSelection(at);
    return;
  }
  for (size_t i = 0; i < m_items.size(); ++i) {
    if (m_items[i] == text) {
      m_selection = static_cast<int>(i);
      return;
    }
  }
}

wxString wComboBox::GetStringSelection() const {
  if (HasControl()) return Visit([](auto& c) { return SelectedItem(c); });
  // An index outside the list (SetSelection has no range check) reads as no selection.
  if (m_selection < 0 || static_cast<size_t>(m_selection) >= m_items.size()) return wxString();
  return m_items[m_selection];
}

wxString wComboBox::GetValue() const {
  if (HasControl()) return Visit([](auto& c) { return c.GetValue(); });
  if (m_pending) return m_text;
  return GetStringSelection();
}

unsigned wComboBox::GetCount() const {
  return HasControl() ? Visit([](auto& c) { return c.GetCount(); }) : static_cast<unsigned>(m_items.size());
}

void wComboBox::SetEditable(bool editable) {
  if (HasControl())
    Visit([editable](auto& c) { c.SetEditable(editable); });
  else
    m_editable = editable;
}

void wComboBox::Clear() {
  if (HasControl()) {
    Visit([](auto& c) { c.Clear(); });
    return;
  }
  if (m_pending) {
    // The text goes first, with its event while the items are still there.
    m_selection = -1;
    if (!m_text.empty()) {
      m_text.clear();
      RaiseTextEvent(m_text);
    }
  }
  m_items.clear();
  m_selection = -1;
}

void wComboBox::Append(const wxString& text) {
  if (HasControl()) {
    Visit([&text](auto& c) { c.Append(text); });
    return;
  }
  if (!m_pending && m_items.empty() && m_selection == -1) m_selection = 0;
  m_items.push_back(text);
}

void wComboBox::Set(const std::vector<wxString>& items) {
  if (HasControl()) {
    Visit([&items](auto& c) {
      if (SameItems(c, items)) {
        // What Clear does to a list that keeps its items: no text (with its event), no selection.
        if (!c.GetValue().empty())
          c.SetValue(wxString());
        else
          c.SetSelection(wxNOT_FOUND);
        return;
      }
      c.Clear();
      c.Append(ToArray(items));
    });
    return;
  }
  Clear();
  for (const wxString& item : items) Append(item);
}

void wComboBox::SetValue(const wxString& text) {
  if (HasControl()) {
    Visit([&text](auto& c) { c.SetValue(text); });
    return;
  }
  if (m_pending) {
    // Another text drops the selection; the event comes either way.
    if (text != m_text) {
      m_text = text;
      m_selection = -1;
    }
    RaiseTextEvent(text);
    return;
  }
  if (m_selection >= 0 && static_cast<size_t>(m_selection) < m_items.size()) {
    m_items[m_selection] = text;
  } else if (m_selection == -1 && m_items.empty()) {
    m_items.push_back(text);
    m_selection = 0;
  }
  // No valid selection while items exist: nothing changes.
}

// --- panel, radio button, static text, text control

wPanel::wPanel(wxPanel* ctrl) : wBase(ctrl), m_ctrl(ctrl) {}

wRadioButton::wRadioButton(wxRadioButton* ctrl) : wBase(ctrl), m_ctrl(ctrl), m_value(ctrl ? ctrl->GetValue() : false) {}

wRadioButton::wRadioButton(const wPending& pending, bool value, std::shared_ptr<std::vector<wRadioButton*>> group)
    : wBase(pending), m_value(value), m_group(std::move(group)) {}

void wRadioButton::Attach(wxRadioButton* ctrl) {
  if (!m_pending || !ctrl) return;
  if (m_value) ctrl->SetValue(true);  // the others of its group follow
  m_ctrl = ctrl;
  m_group.reset();
  AttachWindow(ctrl);
}

bool wRadioButton::GetValue() const { return m_ctrl ? m_ctrl->GetValue() : m_value; }

void wRadioButton::SetValue(bool value) {
  if (m_ctrl) {
    m_ctrl->SetValue(value);
  } else if (m_pending) {
    if (!value) return;
    if (m_group)
      for (wRadioButton* other : *m_group) other->m_value = false;
    m_value = true;
  } else {
    m_value = value;
  }
}

wStaticText::wStaticText(wxStaticText* ctrl) : wBase(ctrl), m_ctrl(ctrl), m_label(ctrl ? ctrl->GetLabel() : wxString()) {}

wStaticText::wStaticText(const wPending& pending, const wxString& label) : wBase(pending), m_label(label) {}

void wStaticText::Attach(wxStaticText* ctrl) {
  if (!m_pending || !ctrl) return;
  if (ctrl->GetLabel() != m_label) ctrl->SetLabel(m_label);
  m_ctrl = ctrl;
  AttachWindow(ctrl);
}

void wStaticText::SetLabel(const wxString& label) {
  if (m_ctrl)
    m_ctrl->SetLabel(label);
  else
    m_label = label;
}

wxString wStaticText::GetLabel() const { return m_ctrl ? m_ctrl->GetLabel() : m_label; }

// The stored text stays empty when made over a control: the control holds it.
wTextCtrl::wTextCtrl(wxTextCtrl* ctrl) : wBase(ctrl), m_ctrl(ctrl) {}

wTextCtrl::wTextCtrl(const wPending& pending, const wxString& text) : wBase(pending), m_text(text) {}

void wTextCtrl::Attach(wxTextCtrl* ctrl) {
  if (!m_pending || !ctrl) return;
  if (ctrl->GetValue() != m_text) ctrl->ChangeValue(m_text);
  m_ctrl = ctrl;
  AttachWindow(ctrl);
}

void wTextCtrl::SetValue(const wxString& text) {
  if (m_ctrl) {
    m_ctrl->SetValue(text);
    return;
  }
  m_text = text;
  if (m_pending) RaiseTextEvent(text);
}

wxString wTextCtrl::GetValue() const { return m_ctrl ? m_ctrl->GetValue() : m_text; }

// --- radio box, static box sizer, message box

wRadioBox::wRadioBox(wxRadioBox* box) : m_box(box), m_shown(box ? box->IsShown() : true), m_selection(box ? box->GetSelection() : 0) {}

void wRadioBox::Show(bool show) {
  if (m_box)
    m_box->Show(show);
  else
    m_shown = show;
}

int wRadioBox::GetSelection() const { return m_box ? m_box->GetSelection() : m_selection; }

void wStaticBoxSizer::Show(bool show) {
  if (m_sizer) {
    m_sizer->ShowItems(show);
    return;
  }
  m_shown = show;
  if (!m_pending) return;
  static std::atomic<uint64_t> order{0};
  m_lastShow = ++order;
  for (wBase* member : m_members) member->m_shown = show;
  for (const auto& box : m_boxes) box.first->m_shown = show;
}

bool wStaticBoxSizer::IsShown() const { return m_sizer ? m_sizer->GetStaticBox()->IsShown() : m_shown; }

bool wStaticBoxSizer::Hide(wStaticBoxSizer* child, bool recursive) {
  if (!child) return false;
  if (m_sizer) {
    if (!child->m_sizer) return false;
    return m_sizer->Show(child->m_sizer, false, recursive);
  }
  if (m_pending) {
    for (const auto& box : m_boxes)
      if (box.first == child && (box.second || recursive)) {
        child->Show(false);
        return true;
      }
    return false;
  }
  child->Show(false);
  return true;
}

void wStaticBoxSizer::AddPendingMember(wBase* member) {
  if (m_pending && member) m_members.push_back(member);
}

void wStaticBoxSizer::AddPendingBox(wStaticBoxSizer* box, bool direct) {
  if (m_pending && box) m_boxes.push_back({box, direct});
}

void wStaticBoxSizer::Attach(wxStaticBoxSizer* sizer) {
  if (!m_pending || !sizer) return;
  m_sizer = sizer;
  m_pending = false;
  if (m_lastShow) sizer->ShowItems(m_shown);
  m_members.clear();
  m_boxes.clear();
}

void wMessageBox::Print(const wxString& text, const wxString& caption, int style) {
  if (m_type == MESSAGE_BOX) {
    wxMessageBox(text, caption, style, box_parent::For());
    return;
  }
  static const char kBanner[] = "@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@";  // 36
  wxCharBuffer narrow = text.mb_str(wxConvLibc);
  std::string line = narrow.data() ? std::string(narrow.data()) : utils::tostdString(text);
  std::printf("\n%s\n%s\n%s\n%s\n%s\n", kBanner, kBanner, line.c_str(), kBanner, kBanner);
  std::fflush(stdout);
}
