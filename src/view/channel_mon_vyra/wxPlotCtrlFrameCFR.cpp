// The CFR viewer: panes per MIMO path, records drawn through CfrViewLogic, reset from any thread.
#include "wxPlotCtrlFrameCFR.h"

#include <wx/datetime.h>
#include <wx/splitter.h>
#include <wx/textctrl.h>
#include <wx/thread.h>

#include "ResetHandOff.h"
#include "ViewerPanes.h"
#include "common_ui.h"
#include "utils/wxAppErrorHandler.h"
#include "wxChartPanel.h"
#include "wxPlotCtrl.h"

wxPlotCtrlFrameCFR::wxPlotCtrlFrameCFR(MeasHandlerVyra::tS_MeasVyraRegistered registration,
                                       const std::string& targetMac, bool offline)
    : wxPlotCtrlFrameBaseIntFilt(registration, targetMac, offline),
      logic(registration.type, registration.addPath2 != 0),
      lock(plotLock) {
  baseName = logic.BaseName();
  frameTitle = logic.FrameTitle(offline);
  const wxSize size = addPath2 ? wxSize(1400, 860) : wxSize(700, 450);
  // If Create fails the constructor returns before any pane exists, so every plot and curve stays
  // null and SetMeas returns at its null-curve check.
  if (!Create(nullptr, wxID_ANY, frameTitle, wxDefaultPosition, size, wxDEFAULT_FRAME_STYLE, "frame")) return;
  if (addPath2)
    BuildFourPaths();
  else
    BuildOnePath();
  // Only built plots get a batched curve. In the one-path layout entries 1 to 3 stay null, and
  // SetMeas, NamePlots and OnClose each test for that.
  for (int p = 0; p < 4; ++p)
    if (plot[p]) curves[p].reset(new BatchedCurvePlot(plot[p], kCfrCurrentColour));
  NamePlots();
  intervalMask = registration.intervalMask;
  CreateMenuStatusBars();
  AppendToMenuBar(false);
  common_ui::SetWindowIcon(this);
}

wxPlotCtrlFrameCFR::~wxPlotCtrlFrameCFR() {
  // The playback thread calls ResetMinMax, which reaches this viewer's members: end it first.
  StopPlaybackThread();
}

void wxPlotCtrlFrameCFR::BuildOnePath() {
  // One cell: the plot above a vertical split of info text and AGC chart. The negative sash
  // position keeps the lower part 125 pixels tall from the bottom edge.
  wxSplitterWindow* top = viewerpanes::NewSplitter(this, 50, 0.7);
  plot[0] = viewerpanes::NewPlot(top);
  wxSplitterWindow* bottom = viewerpanes::NewSplitter(top, 50, 0.5);
  infoText[0] = viewerpanes::NewInfoText(bottom);
  agcChart[0] = new wxChartPanel(bottom, wxID_ANY, nullptr, wxDefaultPosition, wxDefaultSize);
  bottom->SplitVertically(infoText[0], agcChart[0]);
  top->SplitHorizontally(plot[0], bottom);
  top->SetSashPosition(-125);
}

void wxPlotCtrlFrameCFR::BuildFourPaths() {
  wxSplitterWindow* outer = viewerpanes::NewSplitter(this, 50, 0.5);
  wxSplitterWindow* left = viewerpanes::NewSplitter(outer, 50, 0.45);
  wxSplitterWindow* right = viewerpanes::NewSplitter(outer, 50, 0.45);
  outer->SplitVertically(left, right);
  // Cell of each path: its column, the cell splitter's and the bottom splitter's minimum pane size.
  struct Cell {
    int path;
    wxSplitterWindow* column;
    int cellMinimum, bottomMinimum;
  };
  // Paths 0 and 2 go in the left column and 1 and 3 in the right, so the grid reads 11, 12 over
  // 21, 22; the lower cells and the right column use larger minimum pane sizes.
  const Cell cells[] = {{0, left, 50, 50}, {2, left, 270, 50}, {1, right, 50, 310}, {3, right, 270, 310}};
  // Indexed by path, not by loop order, so the column splits below pair path 0 over 2 and path 1
  // over 3.
  wxSplitterWindow* cellWindows[4] = {};
  for (const Cell& c : cells) {
    wxSplitterWindow* cell = viewerpanes::NewSplitter(c.column, c.cellMinimum, 0.7);
    plot[c.path] = viewerpanes::NewPlot(cell);
    wxSplitterWindow* bottom = viewerpanes::NewSplitter(cell, c.bottomMinimum, 0.4);
    infoText[c.path] = viewerpanes::NewInfoText(bottom);
    agcChart[c.path] = new wxChartPanel(bottom, wxID_ANY, nullptr, wxDefaultPosition, wxDefaultSize);
    bottom->SplitVertically(infoText[c.path], agcChart[c.path]);
    cell->SplitHorizontally(plot[c.path], bottom, -125);
    cellWindows[c.path] = cell;
  }
  left->SplitHorizontally(cellWindows[0], cellWindows[2]);
  right->SplitHorizontally(cellWindows[1], cellWindows[3]);
}

void wxPlotCtrlFrameCFR::NamePlots() {
  for (int p = 0; p < 4; ++p) {
    if (!plot[p]) continue;
    // plotName is overwritten for each shown plot; after the loop it holds the name of the last
    // one.
    plotName = logic.PlotName(p, offline);
    SetPlotConfig(plotName, plot[p], "dB");
  }
}

void wxPlotCtrlFrameCFR::SetMeas(const chmon::tS_MeasData& meas) {
  // Plots, texts and charts belong to the GUI thread: records from elsewhere arrive as events.
  wxASSERT_MSG(wxThread::IsMain(), "a viewer draws on the GUI thread only");
  carrierview::PlotLockHolder hold(lock);
  if (!acceptMeas(meas)) return;
  // A negative path means the logic places the record in no cell; a path whose curve was not built
  // (paths 1 to 3 in the one-path layout) is dropped too.
  const int p = logic.PathOf(meas, intervalMask);
  if (p < 0 || !curves[p]) return;
  // The time is taken once: it goes to the logic as UTF-8 for the info text and becomes
  // lastMeasTime only when the record is drawn.
  const wxString now = wxDateTime::Now().Format("%X");
  const carrierview::CfrViewLogic::Drawn drawn =
      logic.Draw(meas, *curves[p], maxXMHz, intervalMask, showOnlyLast, std::string(now.utf8_str()));
  // The message is passed as a "%s" argument so that any '%' in it is not read as a format.
  if (!drawn.axisMessage.empty()) wxAppErrorHandler::GetInstance()->message("%s", drawn.axisMessage.c_str());
  // A path's plot is pane 2p; its text and AGC chart (of every record counted so far) pane 2p + 1.
  DrawPane(2 * p, [this, p] { curves[p]->Flush(); });
  if (!drawn.drawn) return;
  lastMeasTime = now;
  // The info text is captured by value, so the lambda holds no reference to the local drawn.
  DrawPane(2 * p + 1, [this, p, info = drawn.infoText] {
    infoText[p]->Clear();
    infoText[p]->AppendText(wxString::FromUTF8(info));
    agcChart[p]->SetChart(BuildAgcChart(logic.AgcHisto(p)));
  });
}

// The helper gets the lock, the reset, whether this is the GUI thread, a redraw of each stored
// record through SetMeas, and CallAfter to post that redraw. SetMeas asserts the GUI thread, so
// off-thread callers must go through the post.
void wxPlotCtrlFrameCFR::ResetMinMax() {
  carrierview::ResetAndRedraw(
      lock, [this] { return logic.ResetMinMax(); }, wxThread::IsMain(),
      [this](const chmon::tS_MeasData& r) { SetMeas(r); },
      [this](std::function<void()> redraw) { CallAfter(std::move(redraw)); });
}

void wxPlotCtrlFrameCFR::SaveAllMeasurements() {
  for (const carrierview::SaveEntry& e : logic.SaveEntries()) SaveToFile(*e.record, e.caption);
}

void wxPlotCtrlFrameCFR::OnClose(wxCloseEvent& /*event*/) {
  // The frame is only hidden and the event is neither vetoed nor skipped. Turning fitting back on
  // fits the next record whole when the frame is shown again.
  Show(false);
  for (wxPlotCtrl* p : plot)
    if (p) p->SetFitPlotOnNewCurve(true);
}

void wxPlotCtrlFrameCFR::OnResize(wxSizeEvent& event) {
  // Naming the plots again resets their titles and turns fitting on. Skip lets the default size
  // handling lay the splitters out.
  NamePlots();
  event.Skip();
}
