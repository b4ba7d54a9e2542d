// The grid of registered K7 measurements that the Measurements panel and the unregister window share:
// its making, its button row, rebuilding it from the manager's list, and the re-register and unregister
// runs over its rows.
#pragma once

#include <vector>

#include <wx/gdicmn.h>
#include <wx/string.h>

#include "IMeasVyraServices.h"

class wxBoxSizer;
class wxGrid;
class wxWindow;

namespace meas_vyra {

// An empty grid of five columns with the labels given (each window spells its own), each column as wide
// as its label, grid lines, and the grid's own font and foreground colour for its cells. It takes the
// height its window leaves it (two rows at least) and scrolls to the rows beyond.
wxGrid* NewRegistrationGrid(wxWindow* parent, long id, const char* const (&columns)[5]);
// The rows a registration window shows at its opening size: the registrations of a common session (a
// few measurement types on one or two peers).
constexpr int kRowsAtOpening = 8;
// The client size of a window whose panel's sizer gives `grid` the height left, such that the grid
// shows its labels and kRowsAtOpening rows; no smaller than `atLeast`.
wxSize OpeningClientSize(wxWindow* panel, wxGrid* grid, const wxSize& atLeast);
// The row of the grid's buttons, left to right: "Re-Register All", "Unregister All", "Unregister
// Selected" and the close button with the label given.
wxBoxSizer* NewGridButtons(wxWindow* parent, long reRegisterAllId, long unregisterAllId, long unregisterSelectedId,
                           long closeId, const wxString& closeLabel);

// Replaces `copy` with the manager's list and shows one read-only, centred row per registration.
void UpdateGrid(wxGrid* grid, std::vector<VyraRegistration>& copy, IMeasVyraServices& services);
// Selects every row, sends every row's registration again, deselects; the grid is not rebuilt.
void onReRegisterAll(wxGrid* grid, const std::vector<VyraRegistration>& copy, IMeasVyraServices& services);
// Selects every row, then unregisters the selected ones.
void onUnRegisterAll(wxGrid* grid, std::vector<VyraRegistration>& copy, IMeasVyraServices& services);
// Unregisters the rows selected as whole rows (cells alone do not count), then rebuilds the grid.
void onUnRegisterSelected(wxGrid* grid, std::vector<VyraRegistration>& copy, IMeasVyraServices& services);

}  // namespace meas_vyra
