// wxChartCtrlFrameBLER: the viewer of block error rates of a link per beacon interval and per slot
// (50 Hz or 60 Hz mains). Each record shown rebuilds seven bar charts, each in a docked pane, and the
// "Info" pane; the average per interval is charted beside its lowest and highest value since the viewer
// was made. The rules live in BlerViewLogic.
#pragma once

#include <array>

#include "BlerViewLogic.h"
#include "wxPlotCtrlFrameBase.h"

class wxAuiManager;
class wxChartPanel;
class wxTextCtrl;

class wxChartCtrlFrameBLER : public wxPlotCtrlFrameBase {
 public:
  wxChartCtrlFrameBLER(MeasHandlerVyra::tS_MeasVyraRegistered registration, const std::string& targetMac, bool offline);
  ~wxChartCtrlFrameBLER() override;

  // Shows one record (GUI thread): refused when another remote's, on hold, or a list of the wrong size.
  void SetMeas(const chmon::tS_MeasData& meas) override;
  // Saves the last record shown ("Save BLER measurement"); nothing before the first one.
  void SaveAllMeasurements() override;

  // The panel of a chart, in the order of the panes (statsview::BlerChart).
  wxChartPanel* GetChartPanel(int chart) const { return panels[chart]; }
  wxTextCtrl* GetInfoText() const { return infoText; }
  wxAuiManager* GetAuiManager() const { return auiManager; }
  const statsview::BlerViewLogic& GetLogic() const { return logic; }

 private:
  wxAuiManager* auiManager = nullptr;
  std::array<wxChartPanel*, statsview::kBlerCharts> panels{};
  wxTextCtrl* infoText = nullptr;
  statsview::BlerViewLogic logic;
};
