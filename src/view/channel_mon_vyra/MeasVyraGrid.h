// The grid of registered K7 measurements that the Measurements panel and the unregister window share:
// rebuilding it from the manager's list, and the re-register and unregister runs over its rows.
#pragma once

#include <vector>

#include "IMeasVyraServices.h"

class wxGrid;

namespace meas_vyra {

// Replaces `copy` with the manager's list and shows one read-only, centred row per registration.
void UpdateGrid(wxGrid* grid, std::vector<VyraRegistration>& copy, IMeasVyraServices& services);
// Selects every row, sends every row's registration again, deselects; the grid is not rebuilt.
void onReRegisterAll(wxGrid* grid, const std::vector<VyraRegistration>& copy, IMeasVyraServices& services);
// Selects every row, then unregisters the selected ones.
void onUnRegisterAll(wxGrid* grid, std::vector<VyraRegistration>& copy, IMeasVyraServices& services);
// Unregisters the rows selected as whole rows (cells alone do not count), then rebuilds the grid.
void onUnRegisterSelected(wxGrid* grid, std::vector<VyraRegistration>& copy, IMeasVyraServices& services);

}  // namespace meas_vyra
