// CHMUnregisterMeas: stopping K3 channel measurements on the authenticated adapter.
#include "CHMUnregisterMeas.h"

#include <wx/button.h>
#include <wx/grid.h>
#include <wx/msgdlg.h>
#include <wx/panel.h>
#include <wx/sizer.h>

#include "GridSizing.h"
#include "K3MeasChoices.h"
#include "common_ui.h"
#include "interface/Engine.h"
#include "interface/StaActions.h"
#include "utils/utils.h"

namespace {
// The rows the grid shows; it scrolls to the ones beyond.
constexpr int kRowsShown = 8;
}  // namespace

// Control IDs are drawn at static initialisation, and the two buttons are bound by them.
const long CHMUnregisterMeas::ID_PANEL1 = wxNewId();
const long CHMUnregisterMeas::ID_GRID1 = wxNewId();
const long CHMUnregisterMeas::ID_BUTTON1 = wxNewId();
const long CHMUnregisterMeas::ID_BUTTON2 = wxNewId();

wxBEGIN_EVENT_TABLE(CHMUnregisterMeas, wxFrame)
wxEND_EVENT_TABLE()

CHMUnregisterMeas::CHMUnregisterMeas(viewMeasuresManager* manager, wxWindow* parent, wxWindowID id,
                                     const wxPoint& pos, const wxSize& size)
    : manager_(manager) {
  Create(parent, id, "Unregister channel measure", pos, size, wxDEFAULT_FRAME_STYLE, "id");
  engine_app::Engine* engine = engine_app::Engine::Current();
  // Without a current engine, staActions_ stays null and every Unregister attempt ends in the
  // failure box.
  staActions_ = engine ? engine->GetAuthStationHandler() : nullptr;

  panel_ = new wxPanel(this, ID_PANEL1, wxPoint(200, 328), wxDefaultSize, wxTAB_TRAVERSAL, "ID_PANEL1");
  auto* rows = new wxBoxSizer(wxVERTICAL);
  grid_ = new wxGrid(panel_, ID_GRID1, wxDefaultPosition, wxDefaultSize, 0, "ID_GRID1");
  // The grid starts with no rows; UpdateGrid fills them each time the window is shown.
  grid_->CreateGrid(0, 3, wxGrid::wxGridSelectCells);
  // Editing is on for the grid, but UpdateGrid makes every cell it fills read-only.
  grid_->EnableEditing(true);
  grid_->EnableGridLines(true);
  grid_->SetColLabelValue(0, "Target adaptor");
  grid_->SetColLabelValue(1, "Measure type");
  grid_->SetColLabelValue(2, "Measure band");
  grid_->SetDefaultCellFont(grid_->GetFont());
  grid_->SetDefaultCellTextColour(grid_->GetForegroundColour());
  rows->Add(grid_, 1, wxALL | wxALIGN_CENTER_HORIZONTAL, 5);

  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  unregisterButton_ = new wxButton(panel_, ID_BUTTON1, "Unregister", wxDefaultPosition, wxDefaultSize, 0,
                                   wxDefaultValidator, "ID_BUTTON1");
  buttons->Add(unregisterButton_, 1, wxALL | wxALIGN_CENTER_VERTICAL, 5);
  cancelButton_ = new wxButton(panel_, ID_BUTTON2, "Cancel", wxDefaultPosition, wxDefaultSize, 0,
                               wxDefaultValidator, "ID_BUTTON2");
  buttons->Add(cancelButton_, 1, wxALL | wxALIGN_CENTER_VERTICAL, 5);
  rows->Add(buttons, 0, wxALL | wxALIGN_RIGHT, 5);
  grid_->AutoSizeColumns();
  // Before any rows exist, the minimum size comes from the auto-sized label columns, for
  // kRowsShown rows.
  grid_->SetMinSize(gridsizing::ListingSize(grid_, kRowsShown));

  panel_->SetSizer(rows);
  rows->Fit(panel_);
  rows->SetSizeHints(panel_);
  SetClientSize(panel_->GetSize());
  Centre(wxBOTH);

  Bind(wxEVT_BUTTON, &CHMUnregisterMeas::OnButtonOkClick, this, ID_BUTTON1);
  Bind(wxEVT_BUTTON, &CHMUnregisterMeas::OnButtonCancelClick, this, ID_BUTTON2);
  Bind(wxEVT_CLOSE_WINDOW, &CHMUnregisterMeas::OnClose, this);
  common_ui::SetWindowIcon(this);
}

bool CHMUnregisterMeas::Show(bool show) {
  // Every Show(true) rebuilds the grid from the manager, so it lists the registrations as they
  // stand now.
  if (show) UpdateGrid();
  return wxFrame::Show(show);
}

void CHMUnregisterMeas::UpdateGrid() {
  // All rows are removed before the refill; the guard skips the delete when the grid is already
  // empty.
  if (grid_->GetNumberRows() > 0) grid_->DeleteRows(0, grid_->GetNumberRows());
  // Row i of the grid shows registrations_[i], and OnButtonOkClick maps selected rows back through
  // this order.
  manager_->GetRegisteredMeasures(registrations_);
  for (size_t i = 0; i < registrations_.size(); ++i) {
    const viewMeasuresManager::tS_MeasRegistered& r = registrations_[i];
    grid_->AppendRows(1);
    const int row = static_cast<int>(i);
    const wxString cells[3] = {r.remoteMac, k3meas::TypeLabel(r.type), k3meas::BandLabel(r.band)};
    for (int col = 0; col < 3; ++col) {
      grid_->SetCellValue(row, col, cells[col]);
      grid_->SetReadOnly(row, col, true);
      grid_->SetCellAlignment(row, col, wxALIGN_CENTRE, wxALIGN_CENTRE);
      // Each column is auto-sized again after every row, so its widest value sets its width.
      grid_->AutoSizeColumn(col);
    }
  }
  // The listed adapters may widen the columns: the window grows to show them whole.
  grid_->SetMinSize(gridsizing::ListingSize(grid_, kRowsShown));
  panel_->SetMinSize(panel_->GetSizer()->GetMinSize());
  wxSize size = GetClientSize();
  // IncTo only raises each dimension, so the window grows to the new minimum but never shrinks.
  // E.g. a client of 400x300 with a minimum of 450x250 gives 450x300.
  size.IncTo(panel_->GetMinSize());
  SetClientSize(size);
  panel_->Layout();
}

void CHMUnregisterMeas::OnButtonOkClick(wxCommandEvent&) {
  // The rows selected whole and the registrations they show, all taken before anything goes.
  const wxArrayInt rows = grid_->GetSelectedRows();
  std::vector<viewMeasuresManager::tS_MeasRegistered> chosen;
  for (int row : rows)
    if (row >= 0 && static_cast<size_t>(row) < registrations_.size()) chosen.push_back(registrations_[row]);
  for (const viewMeasuresManager::tS_MeasRegistered& r : chosen) {
    uint8_t mac[6] = {0};
    utils::ConvertMACAddress(r.remoteMac, mac);
    const uint8_t(&peer)[6] = mac;
    // The engine passes this argument through as the request's kind: name the kind the registration
    // sent (CFR phase 1, FFT 2), not the measurement type.
    const auto kind = static_cast<chmon::ChannelMeasureType>(k3meas::KindOfType(r.type));
    // Only a return of 1 counts as success.
    if (!staActions_ || staActions_->UnregisterChannelMeasure(r.band, peer, kind) != 1) {
      wxMessageBox("Measure not unregistered.\nPlease try again.", "Unregistering measure",
                   wxOK | wxICON_EXCLAMATION, this);
      // The loop stops at the first failure: registrations removed before it stay removed, while
      // the failed one and those after it stay listed.
      break;
    }
    // A registration leaves the manager only after the adapter accepted the request, and then the
    // grid is rebuilt from the manager.
    manager_->UnRegister(r);
    UpdateGrid();
  }
  // The window is hidden after every attempt, including one with no rows selected.
  Show(false);
}

// Cancel and the title bar's close box only hide the window; the frame is kept.
void CHMUnregisterMeas::OnButtonCancelClick(wxCommandEvent&) { Show(false); }

void CHMUnregisterMeas::OnClose(wxCloseEvent&) { Show(false); }
