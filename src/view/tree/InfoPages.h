// The adapter information pages beside the network tree: "Speed Rates" and "Visible Nodes" grids and
// the "Version" text, refreshed on each tick of the main frame while an adapter is authenticated and
// reset while none is; and the two tracker labels of the static device information.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <wx/string.h>

#include "InfoPageRules.h"

class IEngineWrapper;
class wxGrid;
class wxStaticText;
class wxTextCtrl;

namespace info_pages {
// The rows a grid was last filled with (none until it was filled).
struct ShownRows {
  bool filled = false;
  std::vector<tS_InfoPageRow> rows;
};
}  // namespace info_pages

class PhyRatesTabHandler {
 public:
  // Takes the engine bridge from the application environment.
  explicit PhyRatesTabHandler(wxGrid* grid);
  PhyRatesTabHandler(wxGrid* grid, IEngineWrapper* engine);
  void Update();
  // Empties the grid and the whole TX-rate cache.
  void Reset();
  const VyraTXPhyRatesHandler& Cache() const { return m_txRates; }

 private:
  VyraTXPhyRatesHandler m_txRates;
  std::vector<engine_app::StaInfo::tS_VisibleStation> m_stations;
  wxGrid* m_grid;            // the page's, not owned
  IEngineWrapper* m_engine;  // not owned
  info_pages::ShownRows m_shown;
  // What the shown rows were made from: the records above, the chip line and the authenticated MAC.
  bool m_rowsFromStations = false;
  engine_app::tE_ChipLine m_line = engine_app::CHIP_LINE_UNKNOWN;
  std::string m_authMac;  // empty: none
};

class VisibleNodesTabHandler {
 public:
  explicit VisibleNodesTabHandler(wxGrid* grid);
  VisibleNodesTabHandler(wxGrid* grid, IEngineWrapper* engine);
  void Update();
  void Reset();

 private:
  IEngineWrapper* m_engine;
  wxGrid* m_grid;
  std::vector<engine_app::StaInfo::tS_VisibleStation> m_stations;
  info_pages::ShownRows m_shown;
};

class VersioningTabHandler {
 public:
  explicit VersioningTabHandler(wxTextCtrl* text);
  VersioningTabHandler(wxTextCtrl* text, IEngineWrapper* engine);
  // Rewrites the page only when another adapter or another build is shown.
  void Update();
  void Reset();

 private:
  void Build(const engine_app::StaInfo::tS_VersioningInfo& info);

  wxTextCtrl* m_text;  // the page's, not owned
  wxString m_buildText;
  wxString m_page;
  uint32_t m_fwRevision = 0;
  IEngineWrapper* m_engine;
  uint8_t m_mac[6] = {0, 0, 0, 0, 0, 0};
};

class TrackerInfoHandler {
 public:
  struct ui_controls_t {
    wxStaticText* trackerStatus = nullptr;  // not owned
    wxStaticText* exactPeriod = nullptr;    // not owned
  };
  explicit TrackerInfoHandler(const ui_controls_t& controls) : m_controls(controls) {}
  void ResetLabels();

 private:
  ui_controls_t m_controls;
};

namespace info_pages {
// Grid set-up shared by both grids: 0 rows, the three column labels, lines shown, thin row labels.
void SetUpGrid(wxGrid* grid, const wxString& thirdLabel);
// Makes the grid show these rows; name and MAC cells (and the third when `thirdReadOnly`) read-only,
// all centred; an empty text leaves its cell empty. Only the rows and cells that differ are written,
// and a column is widened, never narrowed, to the widest text written into it.
void FillGrid(wxGrid* grid, const std::vector<tS_InfoPageRow>& rows, bool thirdReadOnly);
// FillGrid, unless the rows are those the grid was last filled with: between two refreshes of the
// station database (nine ticks in ten) the same rows leave the grid alone without comparing it cell by
// cell.
void FillGridIfChanged(wxGrid* grid, ShownRows& shown, const std::vector<tS_InfoPageRow>& rows, bool thirdReadOnly);
}  // namespace info_pages
