#include "InfoPages.h"

#include <algorithm>
#include <cstring>

#include <wx/grid.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "AppEnv.h"
#include "IEngineWrapper.h"

namespace {
IEngineWrapper* EnvEngine() {
  // The main frame holds the environment for as long as the pages live.
  AppEnv* env = AppEnv::GetInstance();
  IEngineWrapper* engine = env->GetEngineWrapper();
  AppEnv::ReleaseInstance();
  return engine;
}
const char* const kVersionHeading = "Versioning Information:";
}  // namespace

namespace info_pages {

void SetUpGrid(wxGrid* grid, const wxString& thirdLabel) {
  grid->CreateGrid(0, 3);
  grid->SetColLabelValue(0, "Adapter Name");
  grid->SetColLabelValue(1, "MAC");
  grid->SetColLabelValue(2, thirdLabel);
  for (int c = 0; c < 3; ++c) grid->AutoSizeColLabelSize(c);
  grid->EnableGridLines(true);
  grid->SetRowLabelSize(1);
}

void FillGrid(wxGrid* grid, const std::vector<tS_InfoPageRow>& rows, bool thirdReadOnly) {
  if (grid->GetNumberRows() > 0) grid->DeleteRows(0, grid->GetNumberRows());
  for (const tS_InfoPageRow& row : rows) {
    grid->AppendRows(1);
    const int r = grid->GetNumberRows() - 1;
    grid->SetRowLabelValue(r, "");
    const std::string* texts[3] = {&row.name, &row.mac, &row.third};
    for (int c = 0; c < 3; ++c) {
      if (!texts[c]->empty()) grid->SetCellValue(r, c, wxString::FromUTF8(texts[c]->c_str()));
      grid->SetCellAlignment(r, c, wxALIGN_CENTRE, wxALIGN_CENTRE);
      if (c < 2 || thirdReadOnly) grid->SetReadOnly(r, c, true);
    }
  }
  grid->Fit();
}

}  // namespace info_pages

PhyRatesTabHandler::PhyRatesTabHandler(wxGrid* grid) : PhyRatesTabHandler(grid, EnvEngine()) {}

PhyRatesTabHandler::PhyRatesTabHandler(wxGrid* grid, IEngineWrapper* engine) : m_grid(grid), m_engine(engine) {
  info_pages::SetUpGrid(m_grid, "Link Quailty (Tx/Rx)");
}

void PhyRatesTabHandler::Update() {
  std::vector<tS_InfoPageRow> rows;
  engine_app::StaInfo info;
  engine_app::tE_ChipLine line = engine_app::CHIP_LINE_UNKNOWN;
  if (m_engine->GetStationInfo(info) && m_engine->GetChipLine(line)) {
    m_stations.clear();
    info.GetVisibleStations(m_stations);
    std::string authMac;
    const bool haveMac = m_engine->GetAuthDevice(authMac);
    rows = info_pages::PhyRatesRows(m_stations, line, haveMac ? &authMac : nullptr, m_txRates);
  }
  info_pages::FillGrid(m_grid, rows, /*thirdReadOnly=*/true);
}

void PhyRatesTabHandler::Reset() {
  info_pages::FillGrid(m_grid, {}, true);
  m_txRates.Clear();
}

VisibleNodesTabHandler::VisibleNodesTabHandler(wxGrid* grid) : VisibleNodesTabHandler(grid, EnvEngine()) {}

VisibleNodesTabHandler::VisibleNodesTabHandler(wxGrid* grid, IEngineWrapper* engine) : m_engine(engine), m_grid(grid) {
  info_pages::SetUpGrid(m_grid, "Link type");
}

void VisibleNodesTabHandler::Update() {
  std::vector<tS_InfoPageRow> rows;
  engine_app::StaInfo info;
  if (m_engine->GetStationInfo(info)) {
    m_stations.clear();
    info.GetVisibleStations(m_stations);
    rows = info_pages::VisibleNodesRows(m_stations);
  }
  info_pages::FillGrid(m_grid, rows, true);
}

void VisibleNodesTabHandler::Reset() { info_pages::FillGrid(m_grid, {}, true); }

VersioningTabHandler::VersioningTabHandler(wxTextCtrl* text) : VersioningTabHandler(text, EnvEngine()) {}

VersioningTabHandler::VersioningTabHandler(wxTextCtrl* text, IEngineWrapper* engine)
    : m_text(text), m_page(kVersionHeading), m_engine(engine) {}

void VersioningTabHandler::Update() {
  engine_app::tE_ChipLine line = engine_app::CHIP_LINE_UNKNOWN;
  uint8_t mac[6] = {0, 0, 0, 0, 0, 0};
  engine_app::StaInfo::tS_VersioningInfo info;
  if (!m_engine->IsAuthenticated() || !m_engine->GetChipLine(line) || !m_engine->GetAuthDevice(mac) ||
      !m_engine->GetVersioningInfo(info) || line == engine_app::CHIP_LINE_UNKNOWN) {
    Reset();
    return;
  }
  const wxString build = wxString::FromUTF8(info.build_text.c_str());
  if (std::memcmp(mac, m_mac, sizeof m_mac) == 0 && build == m_buildText) return;
  Reset();
  std::memcpy(m_mac, mac, sizeof m_mac);
  Build(info);
}

void VersioningTabHandler::Build(const engine_app::StaInfo::tS_VersioningInfo& info) {
  m_page += "\n\t" + wxString::FromUTF8(info_pages::FirmwareLine(info).c_str());
  m_buildText = wxString::FromUTF8(info.build_text.c_str());
  m_fwRevision = info_pages::FirmwareRevision(info);
  m_text->SetValue(m_page);
}

void VersioningTabHandler::Reset() {
  std::memset(m_mac, 0, sizeof m_mac);
  m_buildText.clear();
  m_page = kVersionHeading;
  m_text->SetValue("");
}

void TrackerInfoHandler::ResetLabels() {
  if (m_controls.trackerStatus) m_controls.trackerStatus->SetLabel("");
  if (m_controls.exactPeriod) m_controls.exactPeriod->SetLabel("");
}
