// wxChartCtrlFrameFLR: the viewer of the loss statistics of a link per slot: start-of-frame delimiters
// the remote adapter reports lost, all selective acknowledgements lost, and the estimated share of those
// the remote sent that were lost. Each record shown rebuilds three bar charts, each in a docked pane, and
// the "Info" pane, which counts the records shown. The rules live in FlrViewLogic.
#pragma once

#include "FlrViewLogic.h"
#include "wxChartCtrlFrameStats.h"

class wxChartCtrlFrameFLR : public wxChartCtrlFrameStats<statsview::kFlrCharts> {
 public:
  wxChartCtrlFrameFLR(MeasHandlerVyra::tS_MeasVyraRegistered registration, const std::string& targetMac, bool offline);
  ~wxChartCtrlFrameFLR() override;

  // Shows one record (GUI thread): refused when another remote's, on hold, or its three lists are empty,
  // of different lengths or longer than 65,535 slots.
  void SetMeas(const chmon::tS_MeasData& record) override;
  // Saves the last record shown ("Save FLR measurement"); before the first one no dialog opens.
  void SaveAllMeasurements() override;

  // GetChartPanel takes a statsview::FlrChart.

  const statsview::FlrViewLogic& GetLogic() const { return logic; }
  int32_t GetMeasCount() const { return measCount; }

 private:
  statsview::FlrViewLogic logic;
};
