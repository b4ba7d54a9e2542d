// wxChartCtrlFrameBLER: the viewer of block error rates of a link per beacon interval and per slot
// (50 Hz or 60 Hz mains). Each record shown rebuilds seven bar charts, each in a docked pane, and the
// "Info" pane; the average per interval is charted beside its lowest and highest value since the viewer
// was made. The rules live in BlerViewLogic.
#pragma once

#include "BlerViewLogic.h"
#include "wxChartCtrlFrameStats.h"

class wxChartCtrlFrameBLER : public wxChartCtrlFrameStats<statsview::kBlerCharts> {
 public:
  wxChartCtrlFrameBLER(MeasHandlerVyra::tS_MeasVyraRegistered registration, const std::string& targetMac, bool offline);
  ~wxChartCtrlFrameBLER() override;

  // Shows one record (GUI thread): refused when another remote's, on hold, or a list of the wrong size.
  void SetMeas(const chmon::tS_MeasData& meas) override;
  // Saves the last record shown ("Save BLER measurement"); nothing before the first one.
  void SaveAllMeasurements() override;

  // GetChartPanel takes a statsview::BlerChart.

  const statsview::BlerViewLogic& GetLogic() const { return logic; }

 private:
  statsview::BlerViewLogic logic;
};
