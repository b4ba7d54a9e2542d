#include "InfoPages.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <unordered_map>

#include <wx/dcclient.h>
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

namespace {

// Room a column leaves beside its widest text, as the grid's own sizing leaves it.
constexpr int kColumnMargin = 10;

// Every cell of a column centred, the name and MAC columns (and the third when asked) read-only: one
// attribute per column, so that a new row needs none of its own.
void SetColumnAttributes(wxGrid* grid, bool thirdReadOnly) {
  for (int c = 0; c < 3; ++c) {
    auto* attr = new wxGridCellAttr();
    attr->SetAlignment(wxALIGN_CENTRE, wxALIGN_CENTRE);
    attr->SetReadOnly(c < 2 || thirdReadOnly);
    grid->SetColAttr(c, attr);
  }
}

// The widths of single characters in a font, each measured once: a text's width is close to the sum
// of its characters' (kerning moves it by a pixel or so, within a column's margin), which tells
// cheaply that a text cannot widen its column. Measuring every changed text, as every rate changes
// after a refresh, would cost more than the rest of a tick.
class CharacterWidths {
 public:
  // The context's font is the one measured in from now on; widths measured in another are forgotten.
  // Asked once per fill, not per text: fonts compare cheaply, where turning one into its description
  // (what told them apart before) cost more than the estimate of a changed cell.
  void UseFontOf(wxDC& dc) {
    const wxFont& font = dc.GetFont();
    if (font == m_font) return;
    m_font = font;
    m_widths.clear();
  }
  int Estimate(const wxString& text, wxDC& dc) {
    int sum = 0;
    for (wxUniChar ch : text) {
      auto it = m_widths.find(ch.GetValue());
      if (it == m_widths.end()) {
        wxCoord w = 0, h = 0;
        dc.GetTextExtent(wxString(ch), &w, &h);
        it = m_widths.emplace(ch.GetValue(), static_cast<int>(w)).first;
      }
      sum += it->second;
    }
    return sum;
  }

 private:
  wxFont m_font;
  std::unordered_map<wxUniChar::value_type, int> m_widths;
};

bool ThirdColumnReadOnly(wxGrid* grid) {
  wxGridCellAttr* attr = grid->GetTable() ? grid->GetTable()->GetAttr(0, 2, wxGridCellAttr::Col) : nullptr;
  if (!attr) return false;
  const bool readOnly = attr->IsReadOnly();
  attr->DecRef();
  return readOnly;
}

}  // namespace

void SetUpGrid(wxGrid* grid, const wxString& thirdLabel) {
  grid->CreateGrid(0, 3);
  grid->SetColLabelValue(0, "Adapter Name");
  grid->SetColLabelValue(1, "MAC");
  grid->SetColLabelValue(2, thirdLabel);
  for (int c = 0; c < 3; ++c) grid->AutoSizeColLabelSize(c);
  grid->EnableGridLines(true);
  grid->SetRowLabelSize(1);
  SetColumnAttributes(grid, true);
}

namespace {

// As FillGrid; `showing`, when given, holds the rows the grid shows (its cells are not read back).
void FillGridFrom(wxGrid* grid, const std::vector<tS_InfoPageRow>& rows, bool thirdReadOnly,
                  const std::vector<tS_InfoPageRow>* showing) {
  // Called every 500 ms with mostly the same rows. A grid that shows them already is not touched (a
  // touched grid repaints); otherwise only what differs is written, and a column widens only for a
  // text wider than it (it never narrows, so rows do not make the columns jump).
  struct Change {
    int row, col;
    wxString text;
  };
  const int wanted = static_cast<int>(rows.size());
  const int shown = grid->GetNumberRows();
  if (showing && showing->size() != static_cast<size_t>(shown)) showing = nullptr;
  std::vector<Change> changes;
  for (int r = 0; r < wanted; ++r) {
    const std::string* texts[3] = {&rows[r].name, &rows[r].mac, &rows[r].third};
    for (int c = 0; c < 3; ++c) {
      if (showing && r < shown) {
        // Compared as they came, converted only when they differ: a tick after a refresh changes
        // every rate of a thousand rows, and their names and MACs stay.
        const tS_InfoPageRow& before = (*showing)[r];
        const std::string* was[3] = {&before.name, &before.mac, &before.third};
        if (*was[c] != *texts[c]) changes.push_back({r, c, wxString::FromUTF8(texts[c]->c_str())});
        continue;
      }
      wxString text = wxString::FromUTF8(texts[c]->c_str());
      if (r < shown ? grid->GetCellValue(r, c) != text : !text.empty()) changes.push_back({r, c, std::move(text)});
    }
  }
  const bool attributes = ThirdColumnReadOnly(grid) != thirdReadOnly;
  if (shown == wanted && changes.empty() && !attributes) return;

  // Many changes are drawn at once; a few cell by cell.
  constexpr size_t kRedrawWholeFrom = 16;
  std::unique_ptr<wxGridUpdateLocker> noRedraw;
  if (shown != wanted || changes.size() >= kRedrawWholeFrom) noRedraw = std::make_unique<wxGridUpdateLocker>(grid);
  if (attributes) SetColumnAttributes(grid, thirdReadOnly);
  if (shown > wanted) grid->DeleteRows(wanted, shown - wanted);
  if (shown < wanted) {
    grid->AppendRows(wanted - shown);
    for (int r = shown; r < wanted; ++r) grid->SetRowLabelValue(r, "");
  }
  static CharacterWidths widths;
  std::unique_ptr<wxClientDC> dc;  // made for the first text that needs measuring
  int widest[3] = {0, 0, 0};
  for (const Change& change : changes) {
    grid->SetCellValue(change.row, change.col, change.text);
    if (change.text.empty()) continue;
    if (!dc) {
      dc = std::make_unique<wxClientDC>(grid->GetGridWindow());
      dc->SetFont(grid->GetDefaultCellFont());
      widths.UseFontOf(*dc);
    }
    const int room = std::max(grid->GetColSize(change.col), widest[change.col]);
    if (widths.Estimate(change.text, *dc) + kColumnMargin <= room) continue;
    wxCoord width = 0, height = 0;
    dc->GetMultiLineTextExtent(change.text, &width, &height);
    widest[change.col] = std::max(widest[change.col], static_cast<int>(width) + kColumnMargin);
  }
  for (int c = 0; c < 3; ++c)
    if (widest[c] > grid->GetColSize(c)) grid->SetColSize(c, widest[c]);
}

}  // namespace

void FillGrid(wxGrid* grid, const std::vector<tS_InfoPageRow>& rows, bool thirdReadOnly) {
  FillGridFrom(grid, rows, thirdReadOnly, nullptr);
}

void FillGridIfChanged(wxGrid* grid, ShownRows& shown, const std::vector<tS_InfoPageRow>& rows, bool thirdReadOnly) {
  if (shown.filled && shown.rows == rows) return;
  FillGridFrom(grid, rows, thirdReadOnly, shown.filled ? &shown.rows : nullptr);
  shown.rows = rows;
  shown.filled = true;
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
    std::vector<engine_app::StaInfo::tS_VisibleStation> stations;
    info.GetVisibleStations(stations);
    std::string authMac;
    const bool haveMac = m_engine->GetAuthDevice(authMac);
    if (!haveMac) authMac.clear();
    // The records of the last tick again (nine ticks in ten, between two refreshes of the station
    // database) make the same rows, and the TX-rate cache takes them as it did: nothing to format.
    if (m_rowsFromStations && m_shown.filled && line == m_line && authMac == m_authMac && stations == m_stations)
      return;
    m_stations = std::move(stations);
    m_line = line;
    m_authMac = authMac;
    m_rowsFromStations = true;
    rows = info_pages::PhyRatesRows(m_stations, line, haveMac ? &authMac : nullptr, m_txRates);
  } else {
    m_rowsFromStations = false;
  }
  info_pages::FillGridIfChanged(m_grid, m_shown, rows, /*thirdReadOnly=*/true);
}

void PhyRatesTabHandler::Reset() {
  info_pages::FillGridIfChanged(m_grid, m_shown, {}, true);
  m_txRates.Clear();
  m_rowsFromStations = false;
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
  info_pages::FillGridIfChanged(m_grid, m_shown, rows, true);
}

void VisibleNodesTabHandler::Reset() { info_pages::FillGridIfChanged(m_grid, m_shown, {}, true); }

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
