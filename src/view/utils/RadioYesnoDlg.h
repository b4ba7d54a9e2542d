// RadioYesnoDlg: asks the production-test operator to place the device under test beside the base or
// link adapter and to confirm with YES (5103) or NO (5104). Option 1 warns on a red panel that the MAC
// address will not be updated, option 2 names what "./kvqt.cfg" updates it with, any other option says
// it will be scanned.
#pragma once

#include "wxModalWindow.h"

class wxButton;
class wxPanel;
class wxStaticText;

class RadioYesnoDlg : public wxModalWindow {
 public:
  static const long ID_RADIOBOX_OPTION;  // names no control
  static const long ID_STATICTEXT0;
  static const long ID_STATICTEXT1;
  static const long ID_BUTTON_YES;
  static const long ID_BUTTON_NO;
  static const long ID_PANEL1;

  // `pos` and `size` are not used: the window takes the default position and size, is centred on the
  // screen and then sized 430 x 280.
  RadioYesnoDlg(bool base, int option, wxWindow* parent, int id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize);
  ~RadioYesnoDlg() override;

  // Reads the configuration file and sets the status text from its last line; false (after an error
  // box titled "File Error") when it cannot be opened or lacks the header line.
  bool updateTextMessage();

  const wxString& GetDeviceLabel() const { return m_device; }
  const wxString& GetStatusText() const { return m_statusText; }
  const wxString& GetLastLine() const { return m_lastLine; }

 private:
  void OnButtonYesClick(wxCommandEvent& event);
  void OnButtonNoClick(wxCommandEvent& event);
  void OnClose(wxCloseEvent& event);

  wxString m_device;      // "BASE Device" or "LINK Device"
  wxString m_statusText;  // the first label's text
  wxString m_lastLine;    // the configuration file's last line
  wxPanel* m_panel = nullptr;
  wxStaticText* m_text0 = nullptr;
  wxStaticText* m_text1 = nullptr;
  wxButton* m_yes = nullptr;
  wxButton* m_no = nullptr;

  wxDECLARE_EVENT_TABLE();
};
