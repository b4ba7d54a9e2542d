// wxPlotCtrlFrameSniffer: how busy the power line is, second by second, as the target adapter's frame
// sniffer sees it. Three curves (all frames, non-ROBO, ROBO, in percent of each second) over the last
// hours chosen in "&Range"; "&Tools" replays the sniffer records of a sequence file into the same
// history. The measurement has no remote adapter. The rules live in SnifferViewLogic.
#pragma once

#include <memory>

#include "CarrierPlotAdapter.h"
#include "SnifferViewLogic.h"
#include "ViewerPlotLock.h"
#include "wxPlotCtrlFrameBase.h"

class wxTextCtrl;

class wxPlotCtrlFrameSniffer : public wxPlotCtrlFrameBase {
 public:
  wxPlotCtrlFrameSniffer(MeasHandlerVyra::tS_MeasVyraRegistered registration, const std::string& targetMac,
                         bool offline);
  ~wxPlotCtrlFrameSniffer() override;

  // Counts one record into its second; at a new second (not held) draws the last range of points.
  void SetMeas(const chmon::tS_MeasData& meas) override;
  void OnClose(wxCloseEvent& event) override;
  // name + " (" + targetMac + ")", the y label, no x label, fitting on, no tick correction.
  void SetPlotConfig(const wxString& name, wxPlotCtrl* plot, const wxString& yLabel) override;
  // "Save Sniffer measurement" for the last record; nothing before the first.
  void SaveAllMeasurements() override;
  // 50 to 61 choose the range (checked alone), 62 "View Measure...".
  void OnMenuCustomIds(wxCommandEvent& event) override;
  void OnResize(wxSizeEvent& event) override;

  // "View Measure...": a sequence file chosen by the user replayed into a fresh history.
  void ViewMeasure();
  // The same for a given file (what the dialog's choice leads to). False when it cannot be opened.
  bool ReplayFile(const wxString& path);

  wxPlotCtrl* GetPlot() const { return plot; }
  wxTextCtrl* GetInfoText() const { return infoText; }
  wxMenu* GetRangeMenu() const { return rangeMenu; }
  const carrierview::SnifferViewLogic& GetLogic() const { return logic; }

 private:
  // Removes the curves (they view the lists) and starts the history anew at the present second.
  void ResetPlotData();
  bool PlotCurves();
  void TextControlPlot();

  wxPlotCtrl* plot = nullptr;
  wxTextCtrl* infoText = nullptr;
  wxMenu* rangeMenu = nullptr;
  wxMenu* toolsMenu = nullptr;
  carrierview::SnifferViewLogic logic;
  ViewerPlotLock lock;
};
