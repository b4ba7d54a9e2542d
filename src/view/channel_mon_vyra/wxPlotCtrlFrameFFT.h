// wxPlotCtrlFrameFFT: the viewer of the spectrum the target adapter measures on the line, in dBm/Hz
// over MHz, per receive path (path 1, and path 2 with alternate paths): a plot of the last record with
// its minimum and maximum and an info text. The measurement concerns the target alone, so the plots
// are named after it only. The rules live in FftViewLogic.
#pragma once

#include <array>
#include <memory>

#include "CarrierPlotAdapter.h"
#include "FftViewLogic.h"
#include "ViewerPlotLock.h"
#include "wxPlotCtrlFrameBase.h"

class wxTextCtrl;

class wxPlotCtrlFrameFFT : public wxPlotCtrlFrameBaseIntFilt {
 public:
  wxPlotCtrlFrameFFT(MeasHandlerVyra::tS_MeasVyraRegistered registration, const std::string& targetMac, bool offline);
  ~wxPlotCtrlFrameFFT() override;

  // Draws one record on the plot of its path (GUI thread); the interval mask is not consulted.
  void SetMeas(const chmon::tS_MeasData& meas) override;
  void OnClose(wxCloseEvent& event) override;
  // Title: name followed directly by the target MAC text (no remote part).
  void SetPlotConfig(const wxString& name, wxPlotCtrl* plot, const wxString& yLabel) override;
  // Forgets minima, maxima and gain extremes (under the plot lock, from any thread) and draws the stored
  // records again on the GUI thread.
  void ResetMinMax() override;
  // One save dialog per path that has shown a record, path 1 first.
  void SaveAllMeasurements() override;
  void OnResize(wxSizeEvent& event) override;

  // Replaces the interval mask, which this viewer itself never reads.
  void SetIntervalMask(unsigned char mask) { intervalMask = mask; }

  wxPlotCtrl* GetPlot(int path) const { return plot[path & 1]; }
  wxTextCtrl* GetInfoText(int path) const { return infoText[path & 1]; }
  const carrierview::FftViewLogic& GetLogic() const { return logic; }

 private:
  void NamePlots();

  std::array<wxPlotCtrl*, 2> plot{};
  std::array<wxTextCtrl*, 2> infoText{};
  std::array<std::unique_ptr<BatchedCurvePlot>, 2> curves;
  carrierview::FftViewLogic logic;
  ViewerPlotLock lock;
};
