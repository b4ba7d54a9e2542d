// Widget wrappers: forward to the control when there is one, else keep the same state.
#include "UIWrappers.h"

#include <cstdio>
#include <string>

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/msgdlg.h>
#include <wx/panel.h>
#include <wx/radiobox.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "utils.h"

// A null control gives the wrapper without a control rather than a crash.
wBase::wBase(wxWindow* window)
    : m_window(window), m_enabled(window ? window->IsEnabled() : true), m_shown(window ? window->IsShown() : true) {}

void wBase::Enable(bool enable) {
  if (m_window)
    m_window->Enable(enable);
  else
    m_enabled = enable;
}

bool wBase::IsEnabled() const { return m_window ? m_window->IsEnabled() : m_enabled; }

void wBase::Show(bool show) {
  if (m_window)
    m_window->Show(show);
  else
    m_shown = show;
}

bool wBase::IsShown() const { return m_window ? m_window->IsShown() : m_shown; }

// --- check box

wCheckBox::wCheckBox(wxCheckBox* ctrl) : wBase(ctrl), m_ctrl(ctrl), m_value(ctrl ? ctrl->GetValue() : false) {}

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

void wChoice::SetSelection(int n) {
  if (m_ctrl)
    m_ctrl->SetSelection(n);
  else
    m_selection = n;  // no range check, as the pages expect
}

int wChoice::GetSelection() const { return m_ctrl ? m_ctrl->GetSelection() : m_selection; }

int wChoice::GetCurrentSelection() const { return m_ctrl ? m_ctrl->GetCurrentSelection() : m_selection; }

bool wChoice::SetStringSelection(const wxString& text) {
  if (m_ctrl) return m_ctrl->SetStringSelection(text);
  for (size_t i = 0; i < m_items.size(); ++i) {
    if (m_items[i] == text) {
      m_selection = static_cast<int>(i);
      return true;
    }
  }
  return false;
}

wxString wChoice::GetStringSelection() const {
  if (m_ctrl) return m_ctrl->GetStringSelection();
  if (m_selection < 0 || static_cast<size_t>(m_selection) >= m_items.size()) return wxString();
  return m_items[m_selection];
}

wxString wChoice::GetString(unsigned n) const {
  if (m_ctrl) return m_ctrl->GetString(n);
  return n < m_items.size() ? m_items[n] : wxString();
}

unsigned wChoice::GetCount() const { return m_ctrl ? m_ctrl->GetCount() : static_cast<unsigned>(m_items.size()); }

void wChoice::Clear() {
  if (m_ctrl) {
    m_ctrl->Clear();
    return;
  }
  m_items.clear();
  m_selection = -1;
}

void wChoice::Append(const wxString& text) {
  if (m_ctrl) {
    m_ctrl->Append(text);
    return;
  }
  if (m_items.empty() && m_selection == -1) m_selection = 0;
  m_items.push_back(text);
}

// --- combo box

wComboBox::wComboBox(wxComboBox* ctrl)
    : wBase(ctrl), m_ctrl(ctrl), m_selection(ctrl ? ctrl->GetSelection() : -1), m_editable(ctrl ? ctrl->IsEditable() : true) {}

void wComboBox::SetSelection(int n) {
  if (m_ctrl)
    m_ctrl->SetSelection(n);
  else
    m_selection = n;
}

int wComboBox::GetSelection() const { return m_ctrl ? m_ctrl->GetSelection() : m_selection; }

void wComboBox::SetStringSelection(const wxString& text) {
  if (m_ctrl) {
    m_ctrl->SetStringSelection(text);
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
  if (m_ctrl) return m_ctrl->GetStringSelection();
  // An index outside the list (SetSelection has no range check) reads as no selection.
  if (m_selection < 0 || static_cast<size_t>(m_selection) >= m_items.size()) return wxString();
  return m_items[m_selection];
}

wxString wComboBox::GetValue() const {
  if (m_ctrl) return m_ctrl->GetValue();
  return GetStringSelection();
}

unsigned wComboBox::GetCount() const {
  return m_ctrl ? m_ctrl->GetCount() : static_cast<unsigned>(m_items.size());
}

void wComboBox::SetEditable(bool editable) {
  if (m_ctrl)
    m_ctrl->SetEditable(editable);
  else
    m_editable = editable;
}

void wComboBox::Clear() {
  if (m_ctrl) {
    m_ctrl->Clear();
    return;
  }
  m_items.clear();
  m_selection = -1;
}

void wComboBox::Append(const wxString& text) {
  if (m_ctrl) {
    m_ctrl->Append(text);
    return;
  }
  if (m_items.empty() && m_selection == -1) m_selection = 0;
  m_items.push_back(text);
}

void wComboBox::SetValue(const wxString& text) {
  if (m_ctrl) {
    m_ctrl->SetValue(text);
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

bool wRadioButton::GetValue() const { return m_ctrl ? m_ctrl->GetValue() : m_value; }

void wRadioButton::SetValue(bool value) {
  if (m_ctrl)
    m_ctrl->SetValue(value);
  else
    m_value = value;
}

wStaticText::wStaticText(wxStaticText* ctrl) : wBase(ctrl), m_ctrl(ctrl), m_label(ctrl ? ctrl->GetLabel() : wxString()) {}

void wStaticText::SetLabel(const wxString& label) {
  if (m_ctrl)
    m_ctrl->SetLabel(label);
  else
    m_label = label;
}

wxString wStaticText::GetLabel() const { return m_ctrl ? m_ctrl->GetLabel() : m_label; }

// The stored text stays empty when made over a control: the control holds it.
wTextCtrl::wTextCtrl(wxTextCtrl* ctrl) : wBase(ctrl), m_ctrl(ctrl) {}

void wTextCtrl::SetValue(const wxString& text) {
  if (m_ctrl)
    m_ctrl->SetValue(text);
  else
    m_text = text;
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
  if (m_sizer)
    m_sizer->ShowItems(show);
  else
    m_shown = show;
}

bool wStaticBoxSizer::Hide(wStaticBoxSizer* child, bool recursive) {
  if (!child) return false;
  if (m_sizer) {
    if (!child->m_sizer) return false;
    return m_sizer->Show(child->m_sizer, false, recursive);
  }
  child->Show(false);
  return true;
}

void wMessageBox::Print(const wxString& text, const wxString& caption, int style) {
  if (m_type == MESSAGE_BOX) {
    wxMessageBox(text, caption, style);
    return;
  }
  static const char kBanner[] = "@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@";  // 36
  wxCharBuffer narrow = text.mb_str(wxConvLibc);
  std::string line = narrow.data() ? std::string(narrow.data()) : utils::tostdString(text);
  std::printf("\n%s\n%s\n%s\n%s\n%s\n", kBanner, kBanner, line.c_str(), kBanner, kBanner);
  std::fflush(stdout);
}
