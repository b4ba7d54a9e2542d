// The FLR chart viewer: three chart panes and the "Info" pane, each record drawn through FlrViewLogic.
#include "wxChartCtrlFrameFLR.h"

#include <wx/datetime.h>

#include "StatsChart.h"
#include "StatsPanes.h"
#include "common_ui.h"
#include "utils/utils.h"

wxChartCtrlFrameFLR::wxChartCtrlFrameFLR(MeasHandlerVyra::tS_MeasVyraRegistered registration,
                                         const std::string& targetMac, bool offline)
    : wxPlotCtrlFrameBase(registration, targetMac, offline) {
  const wxString title = "FLR stats for " + utils::towxString(targetMac) + (offline ? " Offline Viewer" : "");
  if (!Create(nullptr, wxID_ANY, title, wxDefaultPosition, wxSize(1000, 500), wxDEFAULT_FRAME_STYLE, "frame")) return;
  CreateMenuStatusBars();
  auiManager = new wxAuiManager(this, wxAUI_MGR_DEFAULT);
  for (int c = 0; c < statsview::kFlrCharts; ++c)
    panels[c] = statspanes::AddChartPane(this, *auiManager, statsview::kFlrPaneCaptions[c]);
  infoText = statspanes::AddInfoPane(this, *auiManager, 156);
  auiManager->Update();
  Centre(wxBOTH);
  common_ui::SetWindowIcon(this);
}

wxChartCtrlFrameFLR::~wxChartCtrlFrameFLR() {
  StopPlaybackThread();
  if (auiManager) {
    auiManager->UnInit();
    delete auiManager;
  }
  for (wxChartPanel* p : panels) delete p;
  delete infoText;
}

void wxChartCtrlFrameFLR::SetMeas(const chmon::tS_MeasData& record) {
  statspanes::LockHolder hold(plotLock);
  if (!acceptMeas(record) || !infoText) return;
  const wxDateTime now = wxDateTime::Now();
  statsview::FlrViewLogic::Shown shown;
  if (!logic.Apply(record, std::string(remoteMac.utf8_str()), std::string(now.Format("%X").utf8_str()),
                   std::string(now.Format("%x").utf8_str()), measCount, shown))
    return;
  for (int c = 0; c < statsview::kFlrCharts; ++c) panels[c]->SetChart(BuildChart(shown.charts[c]));
  infoText->Clear();
  infoText->AppendText(wxString::FromUTF8(shown.infoText.c_str()));
  lastMeasTime = wxString::FromUTF8(shown.lastMeasTime.c_str());
}

void wxChartCtrlFrameFLR::SaveAllMeasurements() {
  if (!logic.HasLastMeas()) return;  // nothing shown yet: nothing to save
  SaveToFile(logic.LastMeas(), "Save FLR measurement");
}
