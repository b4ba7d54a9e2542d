// wxPlotCtrlFrameAMAP: the viewer of the target adapter's amplitude map (dB per carrier over MHz) and
// its disabled carriers, with the number of disabled carriers in an info text under the plot. The
// measurement has no remote adapter: records are taken whatever their MC, and the plot title names the
// target only. The rules live in AmapViewLogic.
#pragma once

#include <memory>

#include "AmapViewLogic.h"
#include "CarrierPlotAdapter.h"
#include "ViewerPlotLock.h"
#include "wxPlotCtrlFrameBase.h"

class wxTextCtrl;

class wxPlotCtrlFrameAMAP : public wxPlotCtrlFrameBase {
 public:
  wxPlotCtrlFrameAMAP(MeasHandlerVyra::tS_MeasVyraRegistered registration, const std::string& targetMac,
                      bool offline);
  ~wxPlotCtrlFrameAMAP() override;

  // Draws one record in place of the last one (GUI thread).
  void SetMeas(const chmon::tS_MeasData& meas) override;
  void OnClose(wxCloseEvent& event) override;
  // "Save AMAP measurement", once a record has been shown.
  void SaveAllMeasurements() override;
  void OnResize(wxSizeEvent& event) override;

  wxPlotCtrl* GetPlot() const { return plot; }
  wxTextCtrl* GetInfoText() const { return infoText; }
  const carrierview::AmapViewLogic& GetLogic() const { return logic; }

 private:
  void NamePlot();

  wxPlotCtrl* plot = nullptr;
  wxTextCtrl* infoText = nullptr;
  std::unique_ptr<BatchedCurvePlot> curves;
  carrierview::AmapViewLogic logic;
  ViewerPlotLock lock;
};
