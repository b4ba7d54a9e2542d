// wxPlotCtrlFramePRCD: the viewer of precoding angles in degrees over MHz, THETA and PHI of a precoding
// measurement (with the filtered curve of the last filtered record of the same angles) or PSI and THETA
// of the receive or transmit tone map: two plots, one per angle, and one info text. The rules live in
// PrcdViewLogic.
#pragma once

#include <array>
#include <memory>

#include "CarrierPlotAdapter.h"
#include "PrcdViewLogic.h"
#include "ViewerPlotLock.h"
#include "wxPlotCtrlFrameBase.h"

class wxTextCtrl;

class wxPlotCtrlFramePRCD : public wxPlotCtrlFrameBaseIntFilt {
 public:
  wxPlotCtrlFramePRCD(MeasHandlerVyra::tS_MeasVyraRegistered registration, const std::string& targetMac,
                      bool offline);
  ~wxPlotCtrlFramePRCD() override;

  // Draws one record on the plot of its angle, or keeps a filtered record for that plot's next record
  // (GUI thread).
  void SetMeas(const chmon::tS_MeasData& meas) override;
  void OnClose(wxCloseEvent& event) override;
  // One save dialog per plot that has shown a record, the upper plot first.
  void SaveAllMeasurements() override;
  void OnResize(wxSizeEvent& event) override;

  void SetIntervalMask(unsigned char mask) { intervalMask = mask; }

  wxPlotCtrl* GetPlot(int index) const { return anglePlot[index & 1]; }
  wxTextCtrl* GetInfoText() const { return infoText; }
  const carrierview::PrcdViewLogic& GetLogic() const { return logic; }

 private:
  void NamePlots();

  std::array<wxPlotCtrl*, 2> anglePlot{};
  wxTextCtrl* infoText = nullptr;
  std::array<std::unique_ptr<BatchedCurvePlot>, 2> curves;
  carrierview::PrcdViewLogic logic;
  ViewerPlotLock lock;
};
