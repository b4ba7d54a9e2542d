// The BLER chart viewer: seven chart panes and the "Info" pane, each record drawn through BlerViewLogic.
#include "wxChartCtrlFrameBLER.h"

#include <wx/datetime.h>

#include "StatsChart.h"
#include "StatsPanes.h"
#include "common_ui.h"
#include "utils/utils.h"

wxChartCtrlFrameBLER::wxChartCtrlFrameBLER(MeasHandlerVyra::tS_MeasVyraRegistered registration,
                                           const std::string& targetMac, bool offline)
    : wxPlotCtrlFrameBase(registration, targetMac, offline) {
  const wxString title = "BLER stats for " + utils::towxString(targetMac) + (offline ? " Offline Viewer" : "");
  if (!Create(nullptr, wxID_ANY, title, wxDefaultPosition, wxSize(1580, 1000), wxDEFAULT_FRAME_STYLE, "frame")) return;
  CreateMenuStatusBars();
  auiManager = new wxAuiManager(this, wxAUI_MGR_DEFAULT);
  for (int c = 0; c < statsview::kBlerCharts; ++c)
    panels[c] = statspanes::AddChartPane(this, *auiManager, statsview::kBlerPaneCaptions[c]);
  infoText = statspanes::AddInfoPane(this, *auiManager, 150);
  auiManager->Update();
  Centre(wxBOTH);
  common_ui::SetWindowIcon(this);
}

wxChartCtrlFrameBLER::~wxChartCtrlFrameBLER() {
  StopPlaybackThread();
  if (auiManager) {
    auiManager->UnInit();
    delete auiManager;
  }
  for (wxChartPanel* p : panels) delete p;
  delete infoText;
}

void wxChartCtrlFrameBLER::SetMeas(const chmon::tS_MeasData& meas) {
  statspanes::LockHolder hold(plotLock);
  if (!acceptMeas(meas) || !infoText) return;
  const wxDateTime now = wxDateTime::Now();
  statsview::BlerViewLogic::Shown shown;
  if (!logic.Apply(meas, std::string(remoteMac.utf8_str()), std::string(now.Format("%X").utf8_str()),
                   std::string(now.Format("%x").utf8_str()), shown))
    return;
  for (int c = 0; c < statsview::kBlerCharts; ++c) panels[c]->SetChart(BuildChart(shown.charts[c]));
  infoText->Clear();
  infoText->AppendText(wxString::FromUTF8(shown.infoText.c_str()));
  lastMeasTime = wxString::FromUTF8(shown.lastMeasTime.c_str());
}

void wxChartCtrlFrameBLER::SaveAllMeasurements() { SaveToFile(logic.LastMeas(), "Save BLER measurement"); }
