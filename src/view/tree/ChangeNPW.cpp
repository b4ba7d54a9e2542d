// ChangeNPW: the network password window.
#include "ChangeNPW.h"

#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "common_ui.h"

const long ChangeNPW::ID_STATICTEXT1 = wxNewId();
const long ChangeNPW::ID_STATICTEXT2 = wxNewId();
const long ChangeNPW::ID_COMBOBOX1 = wxNewId();
const long ChangeNPW::ID_TEXTCTRL1 = wxNewId();
const long ChangeNPW::ID_PANEL1 = wxNewId();

// Both bounds are inclusive: 8 and 64 characters pass, 7 and 65 fail, counted in wxString
// characters.
bool ChangeNPW::LengthIsValid(const wxString& password) {
  return password.length() >= kMinLength && password.length() <= kMaxLength;
}

ChangeNPW::ChangeNPW(wxWindow* parent, int id, const wxPoint& pos, const wxSize& size) {
  Create(parent, id, _("Change Adapter Password"), pos, size, wxDEFAULT_FRAME_STYLE);
  // The client size is set before the panel is laid out; the later Fit and SetSizeHints act on the
  // panel, not on this window.
  SetClientSize(wxSize(400, 120));
  wxPanel* panel = new wxPanel(this, ID_PANEL1, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL);
  wxBoxSizer* box = new wxBoxSizer(wxVERTICAL);
  wxFlexGridSizer* grid = new wxFlexGridSizer(2, 2, 0, 0);
  const int cell = wxALL | wxALIGN_CENTER_HORIZONTAL | wxALIGN_CENTER_VERTICAL;
  grid->Add(new wxStaticText(panel, ID_STATICTEXT1, "Security"), 1, cell, 5);
  grid->Add(new wxStaticText(panel, ID_STATICTEXT2, "Adapter Password"), 1, cell, 5);
  m_security = new wxComboBox(panel, ID_COMBOBOX1, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0, nullptr,
                              wxCB_READONLY);
  m_security->Append("REDEZOZAZIZOD");
  m_security->Append("SECURE");
  grid->Add(m_security, 1, cell, 5);
  m_password = new wxTextCtrl(panel, ID_TEXTCTRL1, wxEmptyString);
  grid->Add(m_password, 1, cell, 5);
  box->Add(grid, 1, wxALL | wxEXPAND, 5);

  wxStdDialogButtonSizer* buttons = new wxStdDialogButtonSizer();
  buttons->AddButton(new wxButton(panel, wxID_OK));
  buttons->AddButton(new wxButton(panel, wxID_CANCEL));
  buttons->Realize();
  box->Add(buttons, 0, wxALL | wxALIGN_CENTER_HORIZONTAL, 5);
  panel->SetSizer(box);
  box->Fit(panel);
  box->SetSizeHints(panel);

  Centre();
  Bind(wxEVT_BUTTON, &ChangeNPW::OnButtonOk, this, wxID_OK);
  Bind(wxEVT_BUTTON, &ChangeNPW::OnButtonCancel, this, wxID_CANCEL);
  Bind(wxEVT_CLOSE_WINDOW, &ChangeNPW::OnClose, this);
  // The first entry is preselected, so OnButtonOk normally reads index 0 or 1.
  m_security->SetSelection(0);
  common_ui::SetWindowIcon(this);
}

// m_result starts as wxID_CANCEL and m_npw empty, so a read before any button is pressed gives
// Cancel with an empty password.
int ChangeNPW::GetNPW(wxString& password) const {
  password = m_npw;
  return m_result;
}

void ChangeNPW::OnButtonOk(wxCommandEvent&) {
  // Index 0 gives level 0; every other index, wxNOT_FOUND included, gives 1.
  m_securityLevel = m_security->GetSelection() == 0 ? 0 : 1;
  m_npw = m_password->GetValue();
  // A password of the wrong length is cleared before the error shows, so GetNPW returns an empty
  // string with wxID_CANCEL; the window still closes and the user does not get to retry in it.
  if (LengthIsValid(m_npw)) {
    m_result = wxID_OK;
  } else {
    m_npw.clear();
    common_ui::DisplayWindowErrorNPWLen();
    m_result = wxID_CANCEL;
  }
  EndModal(m_result);
}

void ChangeNPW::OnButtonCancel(wxCommandEvent&) {
  m_result = wxID_CANCEL;
  EndModal(m_result);
}

// Closing from the title bar counts as Cancel and ends the modal loop with EndModal instead of the
// default close handling.
void ChangeNPW::OnClose(wxCloseEvent&) {
  m_result = wxID_CANCEL;
  EndModal(m_result);
}
