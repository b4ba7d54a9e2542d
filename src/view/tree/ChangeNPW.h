// ChangeNPW: the modal "Change Adapter Password" window, in which the user picks the security level
// and types the new network password. It only checks the length (8 to 64 characters); the caller
// reads the result and writes.
#pragma once

#include <wx/string.h>

#include "wxModalWindow.h"

class wxComboBox;
class wxTextCtrl;

class ChangeNPW : public wxModalWindow {
 public:
  static const long ID_STATICTEXT1;
  static const long ID_STATICTEXT2;
  static const long ID_COMBOBOX1;
  static const long ID_TEXTCTRL1;
  static const long ID_PANEL1;

  static constexpr size_t kMinLength = 8;
  static constexpr size_t kMaxLength = 64;
  // A network password of an acceptable length.
  static bool LengthIsValid(const wxString& password);

  ChangeNPW(wxWindow* parent, int id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
            const wxSize& size = wxDefaultSize);
  ~ChangeNPW() override = default;

  // Copies the password (empty unless OK was accepted) and returns wxID_OK (5100) or wxID_CANCEL (5101).
  int GetNPW(wxString& password) const;
  // 0 REDEZOZAZIZOD, 1 SECURE.
  int GetSecurityLevel() const { return m_securityLevel; }

  void OnButtonOk(wxCommandEvent& event);
  void OnButtonCancel(wxCommandEvent& event);
  void OnClose(wxCloseEvent& event);

  wxComboBox* SecurityBox() { return m_security; }
  wxTextCtrl* PasswordBox() { return m_password; }

 private:
  wxString m_npw;
  int m_securityLevel = 0;
  int m_result = wxID_CANCEL;
  wxComboBox* m_security = nullptr;
  wxTextCtrl* m_password = nullptr;
};
