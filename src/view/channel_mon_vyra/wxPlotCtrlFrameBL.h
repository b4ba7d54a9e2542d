// wxPlotCtrlFrameBL: the viewer of the bit loading of a link's receive or transmit tone map, bits per
// carrier over MHz, with an info text of the bits per symbol per interval and the requested and valid
// interval masks under the plot of each path (path 2 only with alternate paths). The rules live in
// BitLoadingViewLogic.
#pragma once

#include <array>
#include <memory>

#include "BitLoadingViewLogic.h"
#include "CarrierPlotAdapter.h"
#include "ViewerPlotLock.h"
#include "wxPlotCtrlFrameBase.h"

class wxTextCtrl;

class wxPlotCtrlFrameBL : public wxPlotCtrlFrameBaseIntFilt {
 public:
  wxPlotCtrlFrameBL(MeasHandlerVyra::tS_MeasVyraRegistered registration, const std::string& targetMac, bool offline);
  ~wxPlotCtrlFrameBL() override;

  // Draws one record on the plot of its path (GUI thread).
  void SetMeas(const chmon::tS_MeasData& meas) override;
  void OnClose(wxCloseEvent& event) override;
  // One save dialog per path that has shown a record, path 1 first.
  void SaveAllMeasurements() override;
  // Names plot 1 again; plot 2 keeps its title.
  void OnResize(wxSizeEvent& event) override;

  // Replaces the interval mask; the next record is filtered by it.
  void SetIntervalMask(unsigned char mask) { intervalMask = mask; }

  wxPlotCtrl* GetPlot(int path) const { return plot[path & 1]; }
  wxTextCtrl* GetInfoText(int path) const { return infoText[path & 1]; }
  const carrierview::BitLoadingViewLogic& GetLogic() const { return logic; }

 private:
  std::array<wxPlotCtrl*, 2> plot{};
  std::array<wxTextCtrl*, 2> infoText{};
  std::array<std::unique_ptr<BatchedCurvePlot>, 2> curves;
  carrierview::BitLoadingViewLogic logic;
  ViewerPlotLock lock;
};
