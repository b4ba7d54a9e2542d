// wxPlotCtrlFrameCFR: the viewer of the channel frequency response (module in dB or phase) that the
// target adapter measures on its link from the remote adapter, one cell per MIMO path (path 11 alone,
// or 11, 12, 21 and 22 with alternate paths): a plot of the last record with its minimum and maximum,
// an info text and a bar chart of the records per AGC step. The rules live in CfrViewLogic.
#pragma once

#include <array>
#include <memory>

#include <wx/string.h>

#include "CarrierPlotAdapter.h"
#include "CfrViewLogic.h"
#include "ViewerPlotLock.h"
#include "wxPlotCtrlFrameBase.h"

class wxChartPanel;
class wxTextCtrl;

class wxPlotCtrlFrameCFR : public wxPlotCtrlFrameBaseIntFilt {
 public:
  wxPlotCtrlFrameCFR(MeasHandlerVyra::tS_MeasVyraRegistered registration, const std::string& targetMac, bool offline);
  ~wxPlotCtrlFrameCFR() override;

  // Draws one record on the cell of its path (GUI thread).
  void SetMeas(const chmon::tS_MeasData& meas) override;
  // Hides the frame; the next record after it reappears is fitted whole.
  void OnClose(wxCloseEvent& event) override;
  // Forgets minima, maxima, gain extremes and AGC counts (under the plot lock, from any thread) and
  // draws the stored records again on the GUI thread.
  void ResetMinMax() override;
  // One save dialog per path that has shown a record, paths 11, 22, 12, 21.
  void SaveAllMeasurements() override;
  // Names the plots again (which fits the next record whole) and lets the default layout run.
  void OnResize(wxSizeEvent& event) override;

  void SetIntervalMask(unsigned char mask) { intervalMask = mask; }

  // The panes of a path (index 0 to 3: paths 11, 12, 21, 22); null for a path not shown.
  wxPlotCtrl* GetPlot(int path) const { return plot[path & 3]; }
  wxTextCtrl* GetInfoText(int path) const { return infoText[path & 3]; }
  wxChartPanel* GetAgcChart(int path) const { return agcChart[path & 3]; }
  // What the viewer keeps; read it on the GUI thread or under the plot lock.
  const carrierview::CfrViewLogic& GetLogic() const { return logic; }

 private:
  void BuildOnePath();
  void BuildFourPaths();
  void NamePlots();

  std::array<wxPlotCtrl*, 4> plot{};
  std::array<wxTextCtrl*, 4> infoText{};
  std::array<wxChartPanel*, 4> agcChart{};
  std::array<std::unique_ptr<BatchedCurvePlot>, 4> curves;
  carrierview::CfrViewLogic logic;
  ViewerPlotLock lock;
  wxString frameTitle;
  wxString plotName;
  wxString baseName;
};
