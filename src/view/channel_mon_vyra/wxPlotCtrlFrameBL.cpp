// The bit-loading viewer: a plot over an info text per path, records drawn through BitLoadingViewLogic.
#include "wxPlotCtrlFrameBL.h"

#include <wx/datetime.h>
#include <wx/splitter.h>
#include <wx/textctrl.h>

#include "ViewerPanes.h"
#include "common_ui.h"
#include "utils/wxAppErrorHandler.h"
#include "wxPlotCtrl.h"

// logic gets the measurement type and whether addPath2 is nonzero; lock is built after the base,
// which creates plotLock.
wxPlotCtrlFrameBL::wxPlotCtrlFrameBL(MeasHandlerVyra::tS_MeasVyraRegistered registration,
                                     const std::string& targetMac, bool offline)
    : wxPlotCtrlFrameBaseIntFilt(registration, targetMac, offline),
      logic(registration.type, registration.addPath2 != 0),
      lock(plotLock) {
  // On failure every plot, text and curve slot stays null, and SetMeas returns on the null curves
  // check.
  if (!Create(nullptr, wxID_ANY, wxString::FromUTF8(logic.FrameTitle(offline).c_str()), wxDefaultPosition,
              wxSize(logic.FrameWidth(), carrierview::BitLoadingViewLogic::kFrameHeight), wxDEFAULT_FRAME_STYLE,
              "frame"))
    return;
  // With two paths, an outer vertical splitter holds one column per path, and each column holds a
  // plot over its text.
  if (logic.AddPath2()) {
    wxSplitterWindow* outer = viewerpanes::NewSplitter(this, 50, 0.5);
    wxSplitterWindow* columns[2] = {viewerpanes::NewSplitter(outer, 50, 0.7),
                                    viewerpanes::NewSplitter(outer, 50, 0.7)};
    outer->SplitVertically(columns[0], columns[1]);
    for (int p = 0; p < 2; ++p) {
      plot[p] = viewerpanes::NewPlot(columns[p]);
      infoText[p] = viewerpanes::NewInfoText(columns[p]);
      columns[p]->SplitHorizontally(plot[p], infoText[p], 250);
    }
  } else {
    // With one path only slot 0 is filled, so plot[1], infoText[1] and curves[1] stay null.
    wxSplitterWindow* top = viewerpanes::NewSplitter(this, 50, 0.8);
    plot[0] = viewerpanes::NewPlot(top);
    infoText[0] = viewerpanes::NewInfoText(top);
    top->SplitHorizontally(plot[0], infoText[0], 250);
  }
  // Curves exist only for built plots, so in a single-path viewer a record that PathOf maps to
  // path 1 is dropped.
  for (int p = 0; p < 2; ++p)
    if (plot[p]) curves[p].reset(new BatchedCurvePlot(plot[p]));
  // c.plot picks the array slot, and SetPlotConfig does nothing for a null plot.
  for (const carrierview::PlotConfig& c : logic.PlotConfigs(offline))
    SetPlotConfig(wxString::FromUTF8(c.name.c_str()), plot[c.plot], c.yLabel);
  intervalMask = registration.intervalMask;
  CreateMenuStatusBars();
  // Must come after CreateMenuStatusBars, because AppendToMenuBar returns at once while there is
  // no menu bar.
  AppendToMenuBar(false);
  common_ui::SetWindowIcon(this);
}

wxPlotCtrlFrameBL::~wxPlotCtrlFrameBL() {
  // The playback thread reaches the viewer through ResetMinMax: end it before the members go.
  StopPlaybackThread();
}

void wxPlotCtrlFrameBL::SetMeas(const chmon::tS_MeasData& meas) {
  carrierview::PlotLockHolder hold(lock);
  if (!acceptMeas(meas)) return;
  // A negative path means the record belongs to no shown path, for instance because the interval
  // mask filters it out, and it is dropped before anything is drawn.
  const int p = logic.PathOf(meas, intervalMask);
  if (p < 0 || !curves[p]) return;
  const wxString now = wxDateTime::Now().Format("%X");
  const carrierview::BitLoadingViewLogic::Drawn drawn =
      logic.Draw(meas, *curves[p], maxXMHz, intervalMask, std::string(now.utf8_str()));
  if (!drawn.axisMessage.empty()) wxAppErrorHandler::GetInstance()->message("%s", drawn.axisMessage.c_str());
  // A path's plot and text are panes 2p and 2p + 1.
  DrawPane(2 * p, [this, p] { curves[p]->Flush(); });
  // An undrawn record still flushes its plot, but it leaves the text and lastMeasTime unchanged.
  if (!drawn.drawn) return;
  lastMeasTime = now;
  // p and the text are captured by value, so a deferred draw fills the right path with this
  // record's text.
  DrawPane(2 * p + 1, [this, p, info = drawn.infoText] {
    infoText[p]->Clear();
    infoText[p]->AppendText(wxString::FromUTF8(info.c_str()));
  });
}

void wxPlotCtrlFrameBL::SaveAllMeasurements() {
  // SaveToFile returns without a dialog for a record it cannot save, so the dialog count can be
  // lower than the entry count.
  for (const carrierview::SaveEntry& e : logic.SaveEntries()) SaveToFile(*e.record, e.caption);
}

void wxPlotCtrlFrameBL::OnClose(wxCloseEvent& /*event*/) {
  Show(false);
  // Both slots are checked, because a single-path viewer has no plot 2.
  for (wxPlotCtrl* p : plot)
    if (p) p->SetFitPlotOnNewCurve(true);
}

void wxPlotCtrlFrameBL::OnResize(wxSizeEvent& event) {
  for (const carrierview::PlotConfig& c : logic.ResizePlotConfigs(offline))
    SetPlotConfig(wxString::FromUTF8(c.name.c_str()), plot[c.plot], c.yLabel);
  event.Skip();
}
