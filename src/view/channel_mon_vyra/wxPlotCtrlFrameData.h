// The three viewers of a data registration's raw samples: wxPlotCtrlFrameData draws the latest record
// as a curve with the running minimum and maximum, wxChartCtrlFrameData as a bar graph, and
// wxLogCtrlFrameData appends each record's samples as a line of text. The rules live in
// RawDataViewLogic.
#pragma once

#include <chrono>
#include <memory>

#include <wx/timer.h>

#include "CarrierPlotAdapter.h"
#include "RawDataViewLogic.h"
#include "ViewerPlotLock.h"
#include "wxPlotCtrlFrameBase.h"

class wxChartPanel;
class wxTextCtrl;

class wxPlotCtrlFrameData : public wxPlotCtrlFrameBase {
 public:
  wxPlotCtrlFrameData(MeasHandlerVyra::tS_MeasVyraRegistered registration, const std::string& targetMac,
                      bool offline);
  ~wxPlotCtrlFrameData() override;

  void SetMeas(const chmon::tS_MeasData& meas) override;
  // Every menu command redraws the last record without counting it; "&Reset Min Max" empties the
  // minimum and maximum first.
  void OnMenuPlotIds(wxCommandEvent& event) override;
  void OnClose(wxCloseEvent& event) override;
  void SaveAllMeasurements() override;
  void OnResize(wxSizeEvent& event) override;

  wxPlotCtrl* GetPlot() const { return plot; }
  wxTextCtrl* GetStatusText() const { return statusText; }
  const carrierview::DataCurveLogic& GetLogic() const { return logic; }

 private:
  wxPlotCtrl* plot = nullptr;
  wxTextCtrl* statusText = nullptr;
  std::unique_ptr<BatchedCurvePlot> curves;
  carrierview::DataCurveLogic logic;
  chmon::tS_MeasData data;
  bool countNext = true;
  ViewerPlotLock lock;
};

class wxChartCtrlFrameData : public wxPlotCtrlFrameBase {
 public:
  wxChartCtrlFrameData(MeasHandlerVyra::tS_MeasVyraRegistered registration, const std::string& targetMac,
                       bool offline);
  ~wxChartCtrlFrameData() override;

  void SetMeas(const chmon::tS_MeasData& meas) override;
  void SaveAllMeasurements() override;
  void OnResize(wxSizeEvent& event) override;

  wxChartPanel* GetChartPanel() const { return chartPanel; }
  wxTextCtrl* GetStatusText() const { return statusText; }
  const carrierview::DataBarsLogic& GetLogic() const { return logic; }

  // The bar graph of `values` over `labels` (one per value): bars 1200 / n pixels wide, filled and
  // outlined in (119, 136, 153).
  static Chart* BuildDataChart(std::shared_ptr<const std::vector<wxString>> labels, const std::vector<double>& values);

 private:
  // The labels of the kept values, shared by the charts drawn since their number last changed: the largest
  // records have some 23,900.
  std::shared_ptr<const std::vector<wxString>> Labels();

  wxChartPanel* chartPanel = nullptr;
  wxTextCtrl* statusText = nullptr;
  carrierview::DataBarsLogic logic;
  std::shared_ptr<const std::vector<wxString>> labels;
  chmon::tS_MeasData data;
  ViewerPlotLock lock;
};

class wxLogCtrlFrameData : public wxPlotCtrlFrameBase {
 public:
  wxLogCtrlFrameData(MeasHandlerVyra::tS_MeasVyraRegistered registration, const std::string& targetMac,
                     bool offline);
  ~wxLogCtrlFrameData() override;

  void SetMeas(const chmon::tS_MeasData& meas) override;
  void SaveAllMeasurements() override;
  void OnResize(wxSizeEvent& event) override;

  wxTextCtrl* GetLogText() const { return logText; }
  // Lines of records taken that wait to be appended.
  bool LinesWaiting() const { return lines.Waiting(); }

  // While more lines wait, the pieces of the window go at least this far apart.
  static constexpr int kPieceMs = 40;

 private:
  // The window's drawing: appends the next piece of the lines waiting, unless the timer is to append it
  // (more waited after the last piece), or, for live records, a piece went less than kPieceMs ago (the
  // timer then appends it when that time is up).
  void AppendWaiting(bool live);
  void AppendPiece();

  wxTextCtrl* logText = nullptr;
  chmon::tS_MeasData data;
  carrierview::DataLogWindow lines;
  wxTimer pieceTimer;
  std::chrono::steady_clock::time_point lastPiece{};
  ViewerPlotLock lock;
};
