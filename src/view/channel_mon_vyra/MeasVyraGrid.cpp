// The shared grid of registered K7 measurements and its row runs.
#include "MeasVyraGrid.h"

#include <algorithm>

#include <wx/button.h>
#include <wx/grid.h>
#include <wx/sizer.h>

#include "GridSizing.h"
#include "MeasPanelRules.h"

namespace meas_vyra {

namespace {
// The rows the grid shows at least, whatever its window leaves it.
constexpr int kRowsAtLeast = 2;
}  // namespace

wxGrid* NewRegistrationGrid(wxWindow* parent, long id, const char* const (&columns)[5]) {
  auto* grid = new wxGrid(parent, id);
  grid->CreateGrid(0, 5);
  for (int col = 0; col < 5; ++col) {
    grid->SetColLabelValue(col, columns[col]);
    // Before any row gives it a width, the column shows its whole label.
    grid->AutoSizeColLabelSize(col);
  }
  grid->EnableGridLines(true);
  grid->SetDefaultCellFont(grid->GetFont());
  grid->SetDefaultCellTextColour(grid->GetForegroundColour());
  grid->SetMinSize(gridsizing::ListingSize(grid, kRowsAtLeast));
  return grid;
}

wxSize OpeningClientSize(wxWindow* panel, wxGrid* grid, const wxSize& atLeast) {
  const wxSize least = grid->GetMinSize();
  grid->SetMinSize(gridsizing::ListingSize(grid, kRowsAtOpening));
  const wxSize fitted = panel->GetSizer()->CalcMin();
  grid->SetMinSize(least);
  return wxSize(std::max(atLeast.x, fitted.x), std::max(atLeast.y, fitted.y));
}

wxBoxSizer* NewGridButtons(wxWindow* parent, long reRegisterAllId, long unregisterAllId, long unregisterSelectedId,
                           long closeId, const wxString& closeLabel) {
  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  buttons->Add(new wxButton(parent, reRegisterAllId, "Re-Register All"), 0, wxALL, 5);
  buttons->Add(new wxButton(parent, unregisterAllId, "Unregister All"), 0, wxALL, 5);
  buttons->Add(new wxButton(parent, unregisterSelectedId, "Unregister Selected"), 0, wxALL, 5);
  buttons->Add(new wxButton(parent, closeId, closeLabel), 0, wxALL, 5);
  return buttons;
}

void UpdateGrid(wxGrid* grid, std::vector<VyraRegistration>& copy, IMeasVyraServices& services) {
  if (grid->GetNumberRows() > 0) grid->DeleteRows(0, grid->GetNumberRows());
  copy.clear();
  services.GetRegisteredMeasures(copy);
  for (const VyraRegistration& r : copy) {
    grid->AppendRows(1);
    const int row = grid->GetNumberRows() - 1;
    const auto cells = GridRowTexts(r);
    for (int col = 0; col < 5; ++col) {
      grid->SetCellValue(row, col, wxString::FromUTF8(cells[col].c_str()));
      grid->SetReadOnly(row, col, true);
      grid->SetCellAlignment(row, col, wxALIGN_CENTRE, wxALIGN_CENTRE);
      grid->AutoSizeColumn(col);
    }
  }
  // Row numbers take no more than their width, so that the columns show whole.
  grid->SetRowLabelSize(wxGRID_AUTOSIZE);
  // The grid keeps the room its window gives it and scrolls to the rows beyond: sized to all its rows it
  // would run under the buttons below it, past the window's edge.
  grid->SetMinSize(gridsizing::ListingSize(grid, kRowsAtLeast));
  grid->GetParent()->Layout();
}

namespace {
void SelectEveryRow(wxGrid* grid) {
  grid->ClearSelection();
  for (int row = 0; row < grid->GetNumberRows(); ++row) grid->SelectRow(row, true);
}
}  // namespace

void onReRegisterAll(wxGrid* grid, const std::vector<VyraRegistration>& copy, IMeasVyraServices& services) {
  SelectEveryRow(grid);
  std::vector<int> rows;
  for (int row = 0; row < grid->GetNumberRows(); ++row) rows.push_back(row);
  ReRegisterRows(services, rows, copy);
  grid->ClearSelection();
}

void onUnRegisterAll(wxGrid* grid, std::vector<VyraRegistration>& copy, IMeasVyraServices& services) {
  SelectEveryRow(grid);
  onUnRegisterSelected(grid, copy, services);
}

void onUnRegisterSelected(wxGrid* grid, std::vector<VyraRegistration>& copy, IMeasVyraServices& services) {
  const wxArrayInt selected = grid->GetSelectedRows();
  const std::vector<int> rows(selected.begin(), selected.end());
  // The run works on its own copy: removing registrations must not move the rows it still has to do.
  const std::vector<VyraRegistration> listed = copy;
  UnregisterRows(services, rows, listed);
  UpdateGrid(grid, copy, services);
}

}  // namespace meas_vyra
