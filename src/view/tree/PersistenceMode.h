// PersistenceMode: the modal "DPW Settings" window: how device passwords are remembered ("pers_mode"),
// which derived passwords a login tries before asking ("guess_level"), and the saved passwords listed
// or deleted from its "Stored Information" menu. The control rules live in persistence_mode_rules.
#pragma once

#include <map>
#include <string>

#include <wx/string.h>

#include "wxModalWindow.h"

class wxCheckBox;
class wxPanel;
class wxRadioButton;

namespace persistence_mode_rules {
// The guess level of the two check boxes, and back (a level outside 0 to 3 checks neither).
int GuessLevel(bool tryDefault, bool tryMacBased);
void CheckBoxes(int guessLevel, bool& tryDefault, bool& tryMacBased);
// The "View" message: each saved password as the upper-cased MAC text, ": ", the password and a line
// feed, then one more line feed; empty when nothing is saved.
wxString StoredInformationText(const std::map<std::string, std::string>& passwords);
}  // namespace persistence_mode_rules

class PersistenceMode : public wxModalWindow {
 public:
  static const long ID_PANEL1;
  static const long ID_RADIOBUTTON1;  // High
  static const long ID_RADIOBUTTON2;  // Medium
  static const long ID_RADIOBUTTON3;  // None
  static const long ID_CHECKBOX1;     // Try default DPW
  static const long ID_CHECKBOX2;     // Try MAC based DPW
  static const long ID_BUTTON1;       // Ok
  static const long ID_BUTTON2;       // Cancel
  static const long ID_MENUITEM1;     // Clear
  static const long ID_MENUITEM2;     // View

  PersistenceMode(wxWindow* parent, int id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                  const wxSize& size = wxDefaultSize);
  ~PersistenceMode() override = default;

  void OnButtonOkClick(wxCommandEvent& event);
  void OnButtonCancelClick(wxCommandEvent& event);
  void OnClose(wxCloseEvent& event);
  void OnMenuItemViewSelected(wxCommandEvent& event);
  void OnMenuItemClearSelected(wxCommandEvent& event);

 private:
  int m_persMode = 0;    // read when the window is made
  int m_guessLevel = 0;  // read when the window is made
  wxPanel* m_panel = nullptr;
  wxRadioButton* m_high = nullptr;
  wxRadioButton* m_medium = nullptr;
  wxRadioButton* m_none = nullptr;
  wxCheckBox* m_tryDefault = nullptr;
  wxCheckBox* m_tryMacBased = nullptr;
};
