// The K7 unregister window: the shared grid and its three runs.
#include "CHMUnregisterMeasVyra.h"

#include <wx/grid.h>
#include <wx/panel.h>
#include <wx/sizer.h>

#include "MeasVyraGrid.h"
#include "MeasVyraManagerServices.h"
#include "common_ui.h"
#include "wxAppErrorHandler.h"

// Identifiers come from the toolkit's allocator during static initialisation. Build's Bind calls
// route the buttons: BUTTON3 re-registers all, BUTTON4 unregisters all, BUTTON1 unregisters the
// selected rows and BUTTON2 hides the window.
const long CHMUnregisterMeasVyra::ID_PANEL1 = wxNewId();
const long CHMUnregisterMeasVyra::ID_GRID1 = wxNewId();
const long CHMUnregisterMeasVyra::ID_BUTTON1 = wxNewId();
const long CHMUnregisterMeasVyra::ID_BUTTON2 = wxNewId();
const long CHMUnregisterMeasVyra::ID_BUTTON3 = wxNewId();
const long CHMUnregisterMeasVyra::ID_BUTTON4 = wxNewId();

// Members are initialised in declaration order, so m_ownServices is built before m_services reads
// it. The services adapter is built over both the manager and this window, and it lives as long as
// the window does.
CHMUnregisterMeasVyra::CHMUnregisterMeasVyra(MeasHandlerVyra* manager, wxWindow* parent, wxWindowID id, const wxPoint& pos,
                            const wxSize& size)
    : m_ownServices(std::make_unique<MeasVyraManagerServices>(manager, this)), m_services(m_ownServices.get()) {
  // Without the manager the window has nothing to work on.
  wxAppErrorHandler::GetInstance()->assertion(__FILE__, __LINE__, manager != nullptr);
  Build(parent, id, pos, size);
}

// Here m_ownServices stays empty, so nothing is deleted with the window. The caller's services are
// used as given.
CHMUnregisterMeasVyra::CHMUnregisterMeasVyra(meas_vyra::IMeasVyraServices* services, wxWindow* parent,
                                             wxWindowID id, const wxPoint& pos, const wxSize& size)
    : m_services(services) {
  Build(parent, id, pos, size);
}

void CHMUnregisterMeasVyra::Build(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size) {
  Create(parent, id, "Unregister Channel Measures", pos, size, wxDEFAULT_FRAME_STYLE);
  auto* panel = new wxPanel(this, ID_PANEL1);
  auto* top = new wxBoxSizer(wxVERTICAL);
  const char* const columns[5] = {"Target Adaptor", "Remote Adaptor", "Measure type", "Interval mask",
                                  "Path2 added"};
  // The grid and its column titles come from the shared helper. The unregister panel builds its
  // grid with the same helper.
  m_grid = meas_vyra::NewRegistrationGrid(panel, ID_GRID1, columns);
  top->Add(m_grid, 1, wxALL | wxEXPAND, 5);
  // The four identifiers pair with the Bind calls below. The last button is labelled "Close" and
  // only hides the window.
  top->Add(meas_vyra::NewGridButtons(panel, ID_BUTTON3, ID_BUTTON4, ID_BUTTON1, ID_BUTTON2, "Close"), 0,
           wxALIGN_CENTER_HORIZONTAL);
  panel->SetSizer(top);
  // The fixed client size is set after the sizer, so the grid takes what is left above the button
  // row.
  SetClientSize(694, 450);
  Centre();
  common_ui::SetWindowIcon(this);

  Bind(wxEVT_BUTTON, &CHMUnregisterMeasVyra::OnReRegisterAllClick, this, ID_BUTTON3);
  Bind(wxEVT_BUTTON, &CHMUnregisterMeasVyra::OnUnregAllClick, this, ID_BUTTON4);
  Bind(wxEVT_BUTTON, &CHMUnregisterMeasVyra::OnButtonOkClick, this, ID_BUTTON1);
  Bind(wxEVT_BUTTON, &CHMUnregisterMeasVyra::OnButtonCancelClick, this, ID_BUTTON2);
  Bind(wxEVT_CLOSE_WINDOW, &CHMUnregisterMeasVyra::OnClose, this);
}

bool CHMUnregisterMeasVyra::Show(bool show) {
  // Only showing refills the grid and m_registrationsCopy from the services. Hiding leaves both as
  // they were, so a later Show always lists the registrations current at that moment.
  if (show) meas_vyra::UpdateGrid(m_grid, m_registrationsCopy, *m_services);
  return wxFrame::Show(show);
}

void CHMUnregisterMeasVyra::OnReRegisterAllClick(wxCommandEvent&) {
  // Each row operation gets the grid, the copy and the services together. What it does with the
  // rows is decided by the shared helper, not here.
  meas_vyra::onReRegisterAll(m_grid, m_registrationsCopy, *m_services);
}

void CHMUnregisterMeasVyra::OnUnregAllClick(wxCommandEvent&) {
  meas_vyra::onUnRegisterAll(m_grid, m_registrationsCopy, *m_services);
}

void CHMUnregisterMeasVyra::OnButtonOkClick(wxCommandEvent&) {
  meas_vyra::onUnRegisterSelected(m_grid, m_registrationsCopy, *m_services);
}

// Cancel keeps the window alive. The next Show rebuilds its grid.
void CHMUnregisterMeasVyra::OnButtonCancelClick(wxCommandEvent&) { Show(false); }

// Closing only hides the window; its owner destroys it.
void CHMUnregisterMeasVyra::OnClose(wxCloseEvent&) { Show(false); }
