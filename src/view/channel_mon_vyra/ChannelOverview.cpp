// The channel overview: its layout of labelled value fields and the interval grid, filled from each
// accepted record.
#include "ChannelOverview.h"

#include <wx/grid.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "StatsPanes.h"
#include "ViewerFileRules.h"
#include "common_ui.h"
#include "utils/utils.h"

namespace {

std::array<long, statsview::kOverviewFields + 1> NewIds() {
  std::array<long, statsview::kOverviewFields + 1> ids{};
  for (int n = 1; n <= statsview::kOverviewFields; ++n) ids[n] = wxWindow::NewControlId();
  return ids;
}

}  // namespace

const long ChannelOverview::ID_PANEL1 = wxWindow::NewControlId();
const std::array<long, statsview::kOverviewFields + 1> ChannelOverview::ID_STATICTEXT = NewIds();
const std::array<long, statsview::kOverviewFields + 1> ChannelOverview::ID_TEXTCTRL = NewIds();
const long ChannelOverview::ID_GRID1 = wxWindow::NewControlId();

ChannelOverview::ChannelOverview(wxWindow* parent, int /*id*/, MeasHandlerVyra::tS_MeasVyraRegistered registration,
                                 const std::string& targetMac, bool offline)
    : wxPlotCtrlFrameBase(registration, targetMac, offline) {
  if (!Create(parent, wxID_ANY, "Chan Overview", wxDefaultPosition, wxDefaultSize, wxDEFAULT_FRAME_STYLE, "wxID_ANY"))
    return;
  Panel1 = new wxPanel(this, ID_PANEL1, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "ID_PANEL1");
  // Items are centred both ways; a box sizer only takes the alignment across its direction.
  const int flags = wxALL | wxALIGN_CENTER_HORIZONTAL | wxALIGN_CENTER_VERTICAL;
  const int inRow = wxALL | wxALIGN_CENTER_VERTICAL, inColumn = wxALL | wxALIGN_CENTER_HORIZONTAL;
  // A label and its value field; labels inside the two grid sizers take proportion 1.
  auto pair = [&](wxSizer* sizer, int itemFlags, int label, int field, int width, int labelProportion) {
    StaticText[label] = new wxStaticText(Panel1, ID_STATICTEXT[label],
                                         wxString::FromUTF8(statsview::kOverviewFieldLabels[field - 1]),
                                         wxDefaultPosition, wxDefaultSize, 0, wxString::Format("ID_STATICTEXT%d", label));
    sizer->Add(StaticText[label], labelProportion, itemFlags, 5);
    TextCtrl[field] = new wxTextCtrl(Panel1, ID_TEXTCTRL[field], wxEmptyString, wxDefaultPosition, wxSize(width, 21), 0,
                                     wxDefaultValidator, wxString::Format("ID_TEXTCTRL%d", field));
    sizer->Add(TextCtrl[field], 0, itemFlags, 5);
  };

  auto* outer = new wxBoxSizer(wxVERTICAL);
  auto* globalBox = new wxStaticBoxSizer(wxHORIZONTAL, Panel1, "Channel Global Info");
  auto* globalGrid = new wxGridSizer(3, 4, 0, 0);
  for (int n = 1; n <= 6; ++n) pair(globalGrid, flags, n, n, 66, 1);
  globalBox->Add(globalGrid, 0, inRow, 5);
  outer->Add(globalBox, 0, inColumn, 5);

  remoteBox = new wxStaticBoxSizer(wxVERTICAL, Panel1, "Remote MAC Info");
  // Each column as wide as its own widest label: cells all as wide as the widest label of the box
  // would not fit the window.
  auto* remoteGrid = new wxFlexGridSizer(5, 6, 0, 0);
  // The fourteen label, field pairs in order: labels ID_STATICTEXT8 to 21.
  const int remoteFields[14] = {20, 21, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19};
  for (int i = 0; i < 14; ++i) pair(remoteGrid, flags, 8 + i, remoteFields[i], 80, 1);
  remoteBox->Add(remoteGrid, 0, inColumn, 5);
  auto* backoffBox = new wxStaticBoxSizer(wxHORIZONTAL, Panel1, "Power Backoff");
  pair(backoffBox, inRow, 7, 7, 64, 0);
  pair(backoffBox, inRow, 22, 22, 64, 0);
  pair(backoffBox, inRow, 23, 23, 64, 0);
  remoteBox->Add(backoffBox, 0, inColumn, 5);

  Grid1 = new wxGrid(Panel1, ID_GRID1, wxDefaultPosition, wxDefaultSize, 0, "ID_GRID1");
  Grid1->CreateGrid(statsview::kOverviewRows, statsview::kOverviewColumns, wxGrid::wxGridSelectCells);
  Grid1->EnableEditing(true);
  Grid1->EnableGridLines(true);
  Grid1->SetColLabelSize(16);
  Grid1->SetRowLabelSize(170);
  Grid1->SetDefaultColSize(60, true);
  for (int k = 0; k < statsview::kOverviewColumns; ++k) Grid1->SetColLabelValue(k, wxString::Format("i%d", k));
  for (int r = 0; r < statsview::kOverviewRows; ++r)
    Grid1->SetRowLabelValue(r, wxString::FromUTF8(statsview::kOverviewRowLabels[r]));
  Grid1->SetDefaultCellFont(Grid1->GetFont());
  Grid1->SetDefaultCellTextColour(Grid1->GetForegroundColour());
  remoteBox->Add(Grid1, 0, inColumn, 5);
  outer->Add(remoteBox, 0, wxALL | wxEXPAND, 5);
  Panel1->SetSizer(outer);
  outer->Fit(Panel1);
  outer->SetSizeHints(Panel1);

  remoteBox->GetStaticBox()->SetLabel("Info specific to remote MAC:  " + remoteMac);
  CreateMenuStatusBars();
  // The client area, now below the menus and above the status bar, holds every field and the whole
  // grid: larger than its usual size when the toolkit's fonts need it.
  wxSize size(769, 672);
  size.IncTo(Panel1->GetMinSize());
  SetClientSize(size);
  SetTitle("Overview for " + utils::towxString(targetMac) + (offline ? " Offline Viewer" : ""));
  common_ui::SetWindowIcon(this);
}

ChannelOverview::~ChannelOverview() { StopPlaybackThread(); }

void ChannelOverview::SetMeas(const chmon::tS_MeasData& meas) {
  statspanes::LockHolder hold(plotLock);
  if (!acceptMeas(meas) || !Grid1) return;
  lastMeas = meas;
  const statsview::OverviewTexts texts = statsview::FormatOverview(meas);
  for (int n = 1; n <= statsview::kOverviewFields; ++n) TextCtrl[n]->SetValue(wxString::FromUTF8(texts.fields[n - 1].c_str()));
  for (int k = 0; k < statsview::kOverviewColumns; ++k)
    for (int r = 0; r < statsview::kOverviewRows; ++r) {
      Grid1->SetCellValue(r, k, wxString::FromUTF8(texts.grid[k][r].c_str()));
      Grid1->SetReadOnly(r, k, true);
    }
}

void ChannelOverview::SaveAllMeasurements() {
  SaveToFile(lastMeas, "Save Channel Overview measurement", vyra_view::kSaveCsvWildcard);
}
