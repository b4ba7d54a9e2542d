// CHMUnregisterMeas: the "Unregister channel measure" window of the K3 path: a grid of the K3
// registrations; the rows selected whole are stopped on the authenticated adapter and removed from the
// registration manager. Closing hides it; the main frame owns it.
#pragma once

#include <vector>

#include <wx/frame.h>

#include "viewMeasuresManager.h"

class wxButton;
class wxGrid;
class wxPanel;
namespace engine_app {
class StaActions;
}

class CHMUnregisterMeas : public wxFrame {
 public:
  CHMUnregisterMeas(viewMeasuresManager* manager, wxWindow* parent, wxWindowID id = wxID_ANY,
                    const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize);

  // Showing it rebuilds the grid first.
  bool Show(bool show = true) override;
  // One row per registration of the manager, in its order.
  void UpdateGrid();

  wxGrid* GetGrid() const { return grid_; }

  static const long ID_PANEL1;
  static const long ID_GRID1;
  static const long ID_BUTTON1;
  static const long ID_BUTTON2;

 private:
  void OnButtonOkClick(wxCommandEvent& event);
  void OnButtonCancelClick(wxCommandEvent& event);
  void OnClose(wxCloseEvent& event);

  wxPanel* panel_ = nullptr;
  wxGrid* grid_ = nullptr;
  wxButton* unregisterButton_ = nullptr;
  wxButton* cancelButton_ = nullptr;
  engine_app::StaActions* staActions_ = nullptr;
  viewMeasuresManager* manager_ = nullptr;
  std::vector<viewMeasuresManager::tS_MeasRegistered> registrations_;  // in grid row order

  wxDECLARE_EVENT_TABLE();
};
