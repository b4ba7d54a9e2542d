// CHMCapInProgress: the "Channel Monitor" frame saying "Capturing channel information...". Every
// measurement registration of either path makes one, hidden, and destroys it with the registration.
#pragma once

#include <wx/frame.h>

class wxPanel;
class wxStaticText;

class CHMCapInProgress : public wxFrame {
 public:
  CHMCapInProgress(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                   const wxSize& size = wxDefaultSize);
  ~CHMCapInProgress() override = default;

  static const long ID_PANEL1;
  static const long ID_STATICTEXT1;

 private:
  // The title bar's close box does nothing: the window goes with its registration.
  void OnClose(wxCloseEvent& event);

  wxPanel* panel_ = nullptr;
  wxStaticText* text_ = nullptr;

  wxDECLARE_EVENT_TABLE();
};
