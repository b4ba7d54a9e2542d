// CHMUnregisterMeasVyra: the "Unregister Channel Measures" frame of the K7 path: the grid of registered
// measurements with buttons to re-register all of them, unregister all of them or the selected rows.
#pragma once

#include <memory>
#include <vector>

#include <wx/frame.h>

#include "IMeasVyraServices.h"

class MeasHandlerVyra;
class wxGrid;

class CHMUnregisterMeasVyra : public wxFrame {
 public:
  // The main frame's: the program's engine, login and message boxes over the registration manager
  // (which must not be null).
  CHMUnregisterMeasVyra(MeasHandlerVyra* manager, wxWindow* parent, wxWindowID id = -1, const wxPoint& pos = wxDefaultPosition,
                                     const wxSize& size = wxDefaultSize);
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
  void Build(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size);

  void OnReRegisterAllClick(wxCommandEvent& event);
  void OnUnregAllClick(wxCommandEvent& event);
  void OnButtonOkClick(wxCommandEvent& event);
  void OnButtonCancelClick(wxCommandEvent& event);
  void OnClose(wxCloseEvent& event);

  std::unique_ptr<meas_vyra::IMeasVyraServices> m_ownServices;  // with the manager's constructor
  meas_vyra::IMeasVyraServices* m_services;
  std::vector<meas_vyra::VyraRegistration> m_registrationsCopy;
  wxGrid* m_grid = nullptr;
};
