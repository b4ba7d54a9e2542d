// wxPlotCtrlFrameSNR: the SNR viewer. Per receive path (path 2 only with alternate paths) a plot of the
// last SNR curve with its running minimum and maximum and the last filtered, variance and
// alternate-beamforming curves, a text panel (gain, average, interval mask, kind and time of the last
// SNR) and the bar chart of the receive gains. What it does with a record is SnrViewLogic's; this frame
// draws what the logic's plan lists.
#pragma once

#include <string>

#include "SnrViewLogic.h"
#include "wxPlotCtrlFrameBase.h"

class wxChartPanel;
class wxTextCtrl;

class wxPlotCtrlFrameSNR : public wxPlotCtrlFrameBaseIntFilt {
 public:
  // Menu items of the "&SNRCtrl" menu: 41 to 49.
  static constexpr int kFirstSnrMenuId = carrierview::SnrViewLogic::kFirstMenuId;

  wxPlotCtrlFrameSNR(MeasHandlerVyra::tS_MeasVyraRegistered registration, const std::string& targetMac,
                     bool offline);
  ~wxPlotCtrlFrameSNR() override;

  void SetMeas(const chmon::tS_MeasData& meas) override;
  void OnClose(wxCloseEvent& event) override;
  // Forgets minimum, maximum and companion curves, gain histograms and extremes (also from the
  // playback thread, under the plot lock); nothing is redrawn until the next record.
  void ResetMinMax() override;
  // "Save as": the last SNR record of path 1, then of path 2 (a path without one opens no dialog).
  void SaveAllMeasurements() override;
  void AppendCustomToMenuBar(bool replace) override;
  // Every menu event: toggles an "&SNRCtrl" item, then redraws both paths from the kept records without
  // counting their gains.
  void OnMenuCustomIds(wxCommandEvent& event) override;
  void OnResize(wxSizeEvent& event) override;

  // For tests and screenshots.
  wxPlotCtrl* GetPlot(int path) const { return path == 2 ? plotPath2 : plotPath1; }
  wxTextCtrl* GetInfo(int path) const { return path == 2 ? infoPath2 : infoPath1; }
  wxChartPanel* GetAgcPanel(int path) const { return path == 2 ? agcPanel2 : agcPanel1; }
  const carrierview::SnrViewLogic& Logic() const { return logic; }

 private:
  // One path's plot, text panel and chart under a horizontal splitter on `parent`.
  wxWindow* BuildPathSide(wxWindow* parent, double gravity, int path);

  wxPlotCtrl* plotPath1 = nullptr;
  wxPlotCtrl* plotPath2 = nullptr;
  wxTextCtrl* infoPath1 = nullptr;
  wxTextCtrl* infoPath2 = nullptr;
  wxChartPanel* agcPanel1 = nullptr;
  wxChartPanel* agcPanel2 = nullptr;
  carrierview::SnrViewLogic logic;
};
