// The BLER chart viewer: seven chart panes and the "Info" pane, each record drawn through BlerViewLogic.
#include "wxChartCtrlFrameBLER.h"

#include <wx/datetime.h>

wxChartCtrlFrameBLER::wxChartCtrlFrameBLER(MeasHandlerVyra::tS_MeasVyraRegistered registration,
                                           const std::string& targetMac, bool offline)
    : wxChartCtrlFrameStats(registration, targetMac, offline, "BLER", wxSize(1580, 1000),
                            statsview::kBlerPaneCaptions, 150) {}

wxChartCtrlFrameBLER::~wxChartCtrlFrameBLER() {
  // The playback thread calls SetMeas, which reaches the logic: end it first.
  StopPlaybackThread();
}

void wxChartCtrlFrameBLER::SetMeas(const chmon::tS_MeasData& meas) {
  statspanes::LockHolder hold(plotLock);
  if (!acceptMeas(meas) || !infoText) return;
  if (!logic.Take(meas)) return;
  // The charts and the text of the last record taken, with the lowest and highest averages so far.
  DrawPane(0, [this] {
    const wxDateTime now = wxDateTime::Now();
    statsview::BlerViewLogic::Shown shown;
    logic.Show(std::string(remoteMac.utf8_str()), std::string(now.Format("%X").utf8_str()),
               std::string(now.Format("%x").utf8_str()), shown);
    ShowRecord(shown.charts, shown.infoText, shown.lastMeasTime);
  });
}

void wxChartCtrlFrameBLER::SaveAllMeasurements() { SaveToFile(logic.LastMeas(), "Save BLER measurement"); }
