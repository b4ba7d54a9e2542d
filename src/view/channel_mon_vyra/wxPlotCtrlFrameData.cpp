// The raw-data viewers: curve with minimum and maximum, bar graph, text log.
#include "wxPlotCtrlFrameData.h"

#include <algorithm>
#include <chrono>

#include <wx/datetime.h>
#include <wx/menu.h>
#include <wx/splitter.h>
#include <wx/textctrl.h>

#include "Chart.h"
#include "HandedRecord.h"
#include "ViewerPanes.h"
#include "common_ui.h"
#include "wxChartPanel.h"
#include "wxPlotCtrl.h"

namespace {

// When the record being shown came (a record replayed or redrawn: now).
wxString CameText() { return wxDateTime(live_meas::HandedRecord::CameAt()).Format("%X"); }

// The count is passed as unsigned to RawDataStatusText together with the time the record came.
wxString StatusOf(int32_t count, const wxString& now) {
  return wxString::FromUTF8(
      carrierview::RawDataStatusText(static_cast<uint32_t>(count), std::string(now.utf8_str())).c_str());
}

}  // namespace

// ---- curve

wxPlotCtrlFrameData::wxPlotCtrlFrameData(MeasHandlerVyra::tS_MeasVyraRegistered registration,
                                         const std::string& targetMac, bool offline)
    : wxPlotCtrlFrameBase(registration, targetMac, offline), data(carrierview::EmptyStoredRecord()), lock(plotLock) {
  if (!Create(nullptr, wxID_ANY, carrierview::DataCurveLogic::FrameTitle(offline), wxDefaultPosition, wxSize(760, 560),
              wxDEFAULT_FRAME_STYLE, "frame"))
    return;
  wxSplitterWindow* top = viewerpanes::NewSplitter(this, 20, 0.9);
  plot = viewerpanes::NewPlot(top);
  statusText = viewerpanes::NewInfoText(top);
  top->SplitHorizontally(plot, statusText, -40);
  curves.reset(new BatchedCurvePlot(plot));
  wxPlotCtrlFrameBase::SetPlotConfig("Raw Data Plot", plot, wxEmptyString);
  CreateMenuStatusBars();
  auto* plotMenu = new wxMenu();
  // This id is handled in OnMenuPlotIds, which empties the minimum and maximum before redrawing.
  plotMenu->Append(carrierview::DataCurveLogic::kResetMinMaxId, "&Reset Min Max\tCtrl-R", "Reset Min and Max curves");
  menuBar->Append(plotMenu, "&PlotCtrl");
  SetMenuBar(menuBar);
  common_ui::SetWindowIcon(this);
}

wxPlotCtrlFrameData::~wxPlotCtrlFrameData() {
  // The playback thread is ended before the curves are deleted. Index -1 deletes every curve from
  // the plot, without sending an event.
  StopPlaybackThread();
  if (plot) plot->DeleteCurve(-1, false);
}

void wxPlotCtrlFrameData::SetMeas(const chmon::tS_MeasData& meas) {
  carrierview::PlotLockHolder holding(lock);
  if (!acceptMeas(meas) || !curves) return;
  // The record is kept before drawing, even when Draw refuses it, so saving and a menu redraw use
  // the latest accepted record.
  data = meas;
  // Draw gets countNext and measCount; OnMenuPlotIds clears countNext so that a redraw leaves the
  // count as it is.
  const bool drawn = logic.Draw(meas, *curves, countNext, measCount);
  // The plot is pane 0, the text with the count pane 1.
  DrawPane(0, [this] { curves->Flush(); });
  if (!drawn) return;
  // After a drawn record, the next one counts again.
  countNext = true;
  // The arrival time is formatted now and captured by value, so the text shows when this record
  // came, not when the pane draws.
  DrawPane(1, [this, came = CameText()] { statusText->SetValue(StatusOf(measCount, came)); });
}

void wxPlotCtrlFrameData::OnMenuPlotIds(wxCommandEvent& event) {
  // The holder's scope ends before SetMeas below, which takes the same lock itself.
  if (event.GetId() == carrierview::DataCurveLogic::kResetMinMaxId && curves) {
    carrierview::PlotLockHolder holding(lock);
    logic.ResetMinMax(*curves);
    curves->Flush();
  }
  countNext = false;
  // SetMeas assigns the member data from its argument, so it is given a local copy rather than a
  // reference to that member.
  const chmon::tS_MeasData kept = data;
  SetMeas(kept);
  // A redraw never counts, and one that was refused (before the first record, on hold) leaves the next
  // record counted.
  countNext = true;
}

void wxPlotCtrlFrameData::OnClose(wxCloseEvent& /*event*/) {
  Show(false);
  // The next record after the frame is shown again is fitted whole.
  if (plot) plot->SetFitPlotOnNewCurve(true);
}

void wxPlotCtrlFrameData::SaveAllMeasurements() { SaveToFile(data, "Save Curve data measurement"); }

void wxPlotCtrlFrameData::OnResize(wxSizeEvent& event) {
  wxPlotCtrlFrameBase::SetPlotConfig("Raw Data Plot", plot, wxEmptyString);
  event.Skip();
}

// ---- bar graph

wxChartCtrlFrameData::wxChartCtrlFrameData(MeasHandlerVyra::tS_MeasVyraRegistered registration,
                                           const std::string& targetMac, bool offline)
    : wxPlotCtrlFrameBase(registration, targetMac, offline), data(carrierview::EmptyStoredRecord()), lock(plotLock) {
  if (!Create(nullptr, wxID_ANY, carrierview::DataBarsLogic::FrameTitle(offline), wxDefaultPosition,
              wxSize(1200, 600), wxDEFAULT_FRAME_STYLE, "frame"))
    return;
  Centre(wxBOTH);
  wxSplitterWindow* top = viewerpanes::NewSplitter(this, 10, 0.95);
  // The chart fills the upper pane, 550 pixels high; the status line is below it.
  chartPanel = new wxChartPanel(top, wxID_ANY);
  statusText = viewerpanes::NewInfoText(top);
  top->SplitHorizontally(chartPanel, statusText, 550);
  CreateMenuStatusBars();
  common_ui::SetWindowIcon(this);
}

wxChartCtrlFrameData::~wxChartCtrlFrameData() { StopPlaybackThread(); }

std::shared_ptr<const std::vector<wxString>> wxChartCtrlFrameData::Labels() {
  // The wxString labels are rebuilt only when the number of labels changes. A record with the same
  // number of values reuses the cached vector, even if the label texts differ.
  const std::vector<std::string>& kept = logic.Labels();
  if (!labels || labels->size() != kept.size()) {
    auto made = std::make_shared<std::vector<wxString>>();
    made->reserve(kept.size());
    for (const std::string& l : kept) made->push_back(wxString::FromUTF8(l.c_str()));
    labels = std::move(made);
  }
  return labels;
}

Chart* wxChartCtrlFrameData::BuildDataChart(std::shared_ptr<const std::vector<wxString>> labels,
                                            const std::vector<double>& values) {
  const size_t n = values.size();
  // The dataset holds the shared labels; AddSerie receives a pointer to a local copy of the values
  // and its count n.
  auto* dataset = new CategorySimpleDataset(std::move(labels));
  std::vector<double> copy = values;
  dataset->AddSerie("Data", copy.data(), static_cast<unsigned int>(n));
  // Bar width comes from DataBarsLogic::BarWidth(n); the bars are filled and outlined in one slate
  // colour.
  auto* renderer = new BarRenderer(new NormalBarType(carrierview::DataBarsLogic::BarWidth(n), 0, 0.0));
  const wxColour slate(119, 136, 153);
  renderer->SetBarDraw(0, new FillAreaDraw(slate, slate));
  dataset->SetRenderer(renderer);
  auto* plot = new BarPlot();
  auto* left = new NumberAxis(AXIS_LEFT);
  left->SetMargins(5, 0);
  auto* bottom = new CategoryAxis(AXIS_BOTTOM);
  bottom->SetMargins(5, 0);
  bottom->SetVerticalLabelText(true);
  plot->AddAxis(left);
  plot->AddAxis(bottom);
  plot->AddDataset(dataset);
  // Dataset 0 is linked to horizontal axis 0 and vertical axis 0, the left number axis and the
  // bottom category axis added just above.
  plot->LinkDataHorizontalAxis(0, 0);
  plot->LinkDataVerticalAxis(0, 0);
  plot->SetDrawGrid(true, false);
  return new Chart(plot, wxEmptyString);
}

void wxChartCtrlFrameData::SetMeas(const chmon::tS_MeasData& meas) {
  carrierview::PlotLockHolder holding(lock);
  if (!acceptMeas(meas) || !chartPanel) return;
  data = meas;
  // A record without points keeps the chart shown (its bar width would divide by zero). The chart is
  // pane 0, the text with the count pane 1.
  if (logic.Store(meas)) DrawPane(0, [this] { chartPanel->SetChart(BuildDataChart(Labels(), logic.Values())); });
  // Every accepted record is counted, including one without points that leaves the chart as it is.
  ++measCount;
  DrawPane(1, [this, came = CameText()] { statusText->SetValue(StatusOf(measCount, came)); });
}

void wxChartCtrlFrameData::SaveAllMeasurements() { SaveToFile(data, "Save Chart data measurement"); }

void wxChartCtrlFrameData::OnResize(wxSizeEvent& event) { event.Skip(); }

// ---- log

wxLogCtrlFrameData::wxLogCtrlFrameData(MeasHandlerVyra::tS_MeasVyraRegistered registration,
                                       const std::string& targetMac, bool offline)
    : wxPlotCtrlFrameBase(registration, targetMac, offline), data(carrierview::EmptyStoredRecord()), lock(plotLock) {
  if (!Create(nullptr, wxID_ANY, carrierview::DataLogFrameTitle(offline), wxDefaultPosition, wxSize(1200, 600),
              wxDEFAULT_FRAME_STYLE, "frame"))
    return;
  // The log text fills the whole frame, with no splitter.
  logText = viewerpanes::NewInfoText(this);
  CreateMenuStatusBars();
  common_ui::SetWindowIcon(this);
  // The timer's handler takes the plot lock, as SetMeas does, because AppendPiece takes lines from
  // the shared window.
  pieceTimer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
    carrierview::PlotLockHolder holding(lock);
    AppendPiece();
  });
}

wxLogCtrlFrameData::~wxLogCtrlFrameData() {
  // The timer is stopped first so that no tick runs AppendPiece while the frame is being
  // destroyed.
  pieceTimer.Stop();
  StopPlaybackThread();
}

void wxLogCtrlFrameData::SetMeas(const chmon::tS_MeasData& meas) {
  carrierview::PlotLockHolder holding(lock);
  if (!acceptMeas(meas) || !logText) return;
  data = meas;
  // Each record's lines, dated when it came, wait for the pane's drawing.
  lines.Add(carrierview::DataLogText(meas, std::string(CameText().utf8_str())));
  DrawPane(0, [this, live = InLiveBatch()] { AppendWaiting(live); });
}

void wxLogCtrlFrameData::AppendWaiting(bool live) {
  if (pieceTimer.IsRunning()) return;  // the timer appends the next piece
  // Live records may come in slices closer together than the pieces go.
  using Ms = std::chrono::milliseconds;
  // lastPiece starts at the clock's epoch, so the first call finds a long gap and appends at once.
  const Ms since = std::chrono::duration_cast<Ms>(std::chrono::steady_clock::now() - lastPiece);
  if (live && since < Ms(kPieceMs)) {
    // Example: the last piece went 15 ms ago, so the timer fires in 40 - 15 = 25 ms. The max keeps
    // the delay at least 1 ms.
    pieceTimer.StartOnce(static_cast<int>(std::max<Ms::rep>((Ms(kPieceMs) - since).count(), 1)));
    return;
  }
  AppendPiece();
}

void wxLogCtrlFrameData::AppendPiece() {
  const carrierview::DataLogWindow::Piece piece = lines.Next();
  if (!piece.text.empty()) logText->AppendText(wxString::FromUTF8(piece.text.c_str()));
  // After the new text is appended, removeFront characters are cut from the start of the control.
  if (piece.removeFront) logText->Remove(0, static_cast<long>(piece.removeFront));
  lastPiece = std::chrono::steady_clock::now();
  // While lines still wait, the timer schedules the next piece kPieceMs later, so a backlog drains
  // at a fixed pace.
  if (lines.Waiting()) pieceTimer.StartOnce(kPieceMs);
}

void wxLogCtrlFrameData::SaveAllMeasurements() { SaveToFile(data, "Save Log Data measurement"); }

void wxLogCtrlFrameData::OnResize(wxSizeEvent& event) { event.Skip(); }
