// CHMUnregisterMeasVyra: the "Unregister Channel Measures" frame of the K7 path: the grid of registered
// measurements with buttons to re-register all of them, unregister all of them or the selected rows.
#pragma once

#include <vector>

#include <wx/frame.h>

#include "IMeasVyraServices.h"

class wxGrid;

class CHMUnregisterMeasVyra : public wxFrame {
 public:
  // `services` is not owned and must outlive the window.
  CHMUnregisterMeasVyra(meas_vyra::IMeasVyraServices* services, wxWindow* parent, wxWindowID id = -1,
                        const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize);

  // Showing rebuilds the grid first.
  bool Show(bool show = true) override;

  static const long ID_PANEL1;
  static const long ID_GRID1;
  static const long ID_BUTTON1;
  static const long ID_BUTTON2;
  static const long ID_BUTTON3;
  static const long ID_BUTTON4;

 private:
  void OnReRegisterAllClick(wxCommandEvent& event);
  void OnUnregAllClick(wxCommandEvent& event);
  void OnButtonOkClick(wxCommandEvent& event);
  void OnButtonCancelClick(wxCommandEvent& event);
  void OnClose(wxCloseEvent& event);

  meas_vyra::IMeasVyraServices* m_services;
  std::vector<meas_vyra::VyraRegistration> m_registrationsCopy;
  wxGrid* m_grid = nullptr;
};
