// CHMRegisterMeas: the "Register channel measure" window of the K3 path. The user picks a measurement
// type, a band and one of the stations the authenticated adapter sees; the adapter is asked to start
// the measurement and, when it accepts, the registration goes to the K3 registration manager. Closing
// hides it; the main frame owns it.
#pragma once

#include <wx/frame.h>

class wxButton;
class wxComboBox;
class wxPanel;
class wxRadioBox;
class viewMeasuresManager;
namespace engine_app {
class StaActions;
}

class CHMRegisterMeas : public wxFrame {
 public:
  CHMRegisterMeas(viewMeasuresManager* manager, wxWindow* parent, wxWindowID id = wxID_ANY,
                  const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize);

  // Remembers whether the window is shown; showing it refills the destination list first.
  bool Show(bool show = true) override;
  // Refills the destination list from the authenticated adapter's visible stations (only while shown).
  void RefreshContent();

  static const long ID_PANEL1;
  static const long ID_RADIOBOX1;
  static const long ID_RADIOBOX2;
  static const long ID_COMBOBOX1;
  static const long ID_BUTTON1;
  static const long ID_BUTTON2;

 private:
  void OnButtonOKClick(wxCommandEvent& event);
  void OnButtonCancelClick(wxCommandEvent& event);
  void OnClose(wxCloseEvent& event);

  wxPanel* panel_ = nullptr;
  wxRadioBox* typeBox_ = nullptr;
  wxRadioBox* bandBox_ = nullptr;
  wxComboBox* destination_ = nullptr;
  wxButton* registerButton_ = nullptr;
  wxButton* closeButton_ = nullptr;
  engine_app::StaActions* staActions_ = nullptr;
  viewMeasuresManager* manager_ = nullptr;
  bool shown_ = false;

  wxDECLARE_EVENT_TABLE();
};
