#include "BridgeTable.h"

#include <algorithm>

#include <wx/grid.h>
#include <wx/panel.h>
#include <wx/sizer.h>

#include "AppEnv.h"
#include "IEngineWrapper.h"
#include "common_ui.h"

const long BridgeTable::ID_GRID1 = wxNewId();
const long BridgeTable::ID_PANEL1 = wxNewId();
const long BridgeTable::ID_TIMER = wxNewId();

namespace {
// The window never opens smaller: its title, the column's label and a few rows show in it.
const wxSize kLeastClientSize(260, 180);
}  // namespace

wxBEGIN_EVENT_TABLE(BridgeTable, wxModalWindow)
  EVT_TIMER(BridgeTable::ID_TIMER, BridgeTable::OnTimer)
  EVT_SIZE(BridgeTable::OnSize)
  EVT_CLOSE(BridgeTable::OnClose)
wxEND_EVENT_TABLE()

BridgeTable::BridgeTable(wxWindow* parent, int id, const wxPoint& pos, const wxSize& size) {
  // The main frame holds the environment for as long as the window is open.
  AppEnv* env = AppEnv::GetInstance();
  m_engine = env->GetEngineWrapper();
  AppEnv::ReleaseInstance();
  Build(parent, id, pos, size);
}

BridgeTable::BridgeTable(wxWindow* parent, IEngineWrapper* engine, int id, const wxPoint& pos, const wxSize& size)
    : m_engine(engine) {
  Build(parent, id, pos, size);
}

void BridgeTable::Build(wxWindow* parent, int id, const wxPoint& pos, const wxSize& size) {
  Create(parent, id, "Bridge Table", pos, size, wxDEFAULT_FRAME_STYLE);
  m_knownClientSize = GetClientSize();
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  m_panel = new wxPanel(this, ID_PANEL1);
  auto* panelSizer = new wxBoxSizer(wxVERTICAL);
  m_grid = new wxGrid(m_panel, ID_GRID1);
  m_grid->CreateGrid(0, 1);
  m_grid->SetSelectionMode(wxGrid::wxGridSelectCells);
  m_grid->SetColLabelValue(0, "Bridged destination");
  m_grid->AutoSizeColLabelSize(0);
  m_grid->EnableGridLines(true);
  m_grid->SetRowLabelSize(1);
  panelSizer->Add(m_grid, 1, wxALL | wxEXPAND, 5);
  m_panel->SetSizer(panelSizer);
  sizer->Add(m_panel, 1, wxEXPAND);
  SetSizer(sizer);

  // The least size first: the rows that Update lists then grow the window to show them.
  GiveClientSize(kLeastClientSize);
  m_timer.SetOwner(this, ID_TIMER);
  Update();
  CentreOnParent();
  m_timer.Start(kRefreshPeriodMs, wxTIMER_CONTINUOUS);
  common_ui::SetWindowIcon(this);
}

BridgeTable::~BridgeTable() { m_timer.Stop(); }

std::vector<std::string> BridgeTable::BridgedAddresses(IEngineWrapper* engine) {
  engine_app::StaInfo info;
  if (!engine || !engine->GetStationInfo(info)) return {};
  engine_app::StaInfo::tS_BridgeTableEntry entry;
  info.GetBridgeTable(entry);
  if (!entry.valid) return {};
  return entry.macs;
}

void BridgeTable::Update() {
  if (!m_grid) return;  // before the window is built
  if (m_grid->GetNumberRows() > 0) m_grid->DeleteRows(0, m_grid->GetNumberRows());
  for (const std::string& mac : BridgedAddresses(m_engine)) {
    m_grid->AppendRows(1);
    const int row = m_grid->GetNumberRows() - 1;
    m_grid->SetRowLabelValue(row, "");
    m_grid->SetCellValue(row, 0, wxString::FromUTF8(mac.c_str()));
    m_grid->SetReadOnly(row, 0, true);
    m_grid->SetCellAlignment(row, 0, wxALIGN_CENTRE, wxALIGN_CENTRE);
    m_grid->AutoSizeColumn(0);
  }
  m_grid->Fit();
  ShowEveryRow();
}

void BridgeTable::ShowEveryRow() {
  m_grid->InvalidateBestSize();
  m_panel->InvalidateBestSize();
  m_panel->Layout();
  // A size the user gave stays: the grid scrolls to the rows it does not show.
  if (m_userSized) return;
  const wxSize best = m_panel->GetBestSize();
  const wxSize now = GetClientSize();
  const wxSize screen = wxGetDisplaySize();
  const wxSize wanted(std::min(std::max(now.x, best.x), screen.x * 9 / 10),
                      std::min(std::max(now.y, best.y), screen.y * 9 / 10));
  if (wanted != now) GiveClientSize(wanted);
}

void BridgeTable::GiveClientSize(const wxSize& size) {
  m_sizesGiven.push_back(size);
  SetClientSize(size);
}

void BridgeTable::OnSize(wxSizeEvent& event) {
  event.Skip();  // the sizer lays the window out
  if (!m_panel) return;  // before the window is built
  const wxSize now = GetClientSize();
  const auto own = std::find(m_sizesGiven.begin(), m_sizesGiven.end(), now);
  if (own != m_sizesGiven.end())
    m_sizesGiven.erase(m_sizesGiven.begin(), own + 1);  // its own resize, and those it replaced
  else if (now != m_knownClientSize)
    m_userSized = true;
  m_knownClientSize = now;
}

void BridgeTable::OnTimer(wxTimerEvent&) { Update(); }

void BridgeTable::OnClose(wxCloseEvent& event) {
  m_timer.Stop();
  if (IsModal()) {
    EndModal(GetReturnCode());
    return;
  }
  event.Skip();
}
