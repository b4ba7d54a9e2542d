// The FLR chart viewer: three chart panes and the "Info" pane, each record drawn through FlrViewLogic.
#include "wxChartCtrlFrameFLR.h"

#include <memory>

#include <wx/datetime.h>

wxChartCtrlFrameFLR::wxChartCtrlFrameFLR(MeasHandlerVyra::tS_MeasVyraRegistered registration,
                                         const std::string& targetMac, bool offline)
    : wxChartCtrlFrameStats(registration, targetMac, offline, "FLR", wxSize(1000, 500),
                            statsview::kFlrPaneCaptions, 156) {}

wxChartCtrlFrameFLR::~wxChartCtrlFrameFLR() {
  // The playback thread calls SetMeas, which reaches the logic: end it first.
  StopPlaybackThread();
}

void wxChartCtrlFrameFLR::SetMeas(const chmon::tS_MeasData& record) {
  statspanes::LockHolder hold(plotLock);
  if (!acceptMeas(record) || !infoText) return;
  const wxDateTime now = wxDateTime::Now();
  statsview::FlrViewLogic::Shown shown;
  if (!logic.Apply(record, std::string(remoteMac.utf8_str()), std::string(now.Format("%X").utf8_str()),
                   std::string(now.Format("%x").utf8_str()), measCount, shown))
    return;
  auto charts = std::make_shared<statsview::FlrViewLogic::Shown>(std::move(shown));
  DrawPane(0, [this, charts] { ShowRecord(charts->charts, charts->infoText, charts->lastMeasTime); });
}

void wxChartCtrlFrameFLR::SaveAllMeasurements() {
  if (!logic.HasLastMeas()) return;  // nothing shown yet: nothing to save
  SaveToFile(logic.LastMeas(), "Save FLR measurement");
}
