// The FFT viewer: a plot and an info text per receive path, records drawn through FftViewLogic.
#include "wxPlotCtrlFrameFFT.h"

#include <wx/datetime.h>
#include <wx/splitter.h>
#include <wx/textctrl.h>
#include <wx/thread.h>

#include "ResetHandOff.h"
#include "ViewerPanes.h"
#include "common_ui.h"
#include "utils/wxAppErrorHandler.h"
#include "wxPlotCtrl.h"

// The logic is told only whether alternate paths are on; two paths at most, one per column.
wxPlotCtrlFrameFFT::wxPlotCtrlFrameFFT(MeasHandlerVyra::tS_MeasVyraRegistered registration,
                                       const std::string& targetMac, bool offline)
    : wxPlotCtrlFrameBaseIntFilt(registration, targetMac, offline),
      logic(registration.addPath2 != 0),
      lock(plotLock) {
  // Two paths side by side double the width; the height stays the same.
  const wxSize size = addPath2 ? wxSize(1200, 450) : wxSize(600, 450);
  if (!Create(nullptr, wxID_ANY, carrierview::FftViewLogic::FrameTitle(offline), wxDefaultPosition, size,
              wxDEFAULT_FRAME_STYLE, "frame"))
    return;
  CreateMenuStatusBars();
  if (addPath2) {
    // With two paths, each column holds a plot over its info text, the sash 300 pixels from the
    // top.
    wxSplitterWindow* outer = viewerpanes::NewSplitter(this, 50, 0.5);
    wxSplitterWindow* left = viewerpanes::NewSplitter(outer, 50, 0.7);
    wxSplitterWindow* right = viewerpanes::NewSplitter(outer, 50, 0.7);
    outer->SplitVertically(left, right);
    wxSplitterWindow* columns[2] = {left, right};
    for (int q = 0; q < 2; ++q) {
      plot[q] = viewerpanes::NewPlot(columns[q]);
      infoText[q] = viewerpanes::NewInfoText(columns[q]);
      columns[q]->SplitHorizontally(plot[q], infoText[q], 300);
    }
  } else {
    wxSplitterWindow* top = viewerpanes::NewSplitter(this, 50, 0.8);
    plot[0] = viewerpanes::NewPlot(top);
    infoText[0] = viewerpanes::NewInfoText(top);
    top->SplitHorizontally(plot[0], infoText[0], 300);
  }
  // Only plots that were built get a curve; with one path, entry 1 stays null and SetMeas drops
  // records for it.
  for (int q = 0; q < 2; ++q)
    if (plot[q]) curves[q].reset(new BatchedCurvePlot(plot[q]));
  NamePlots();
  intervalMask = registration.intervalMask;
  AppendToMenuBar(false);
  common_ui::SetWindowIcon(this);
}

wxPlotCtrlFrameFFT::~wxPlotCtrlFrameFFT() {
  // The playback thread calls ResetMinMax, which reaches this viewer's members: end it first.
  StopPlaybackThread();
}

void wxPlotCtrlFrameFFT::NamePlots() {
  for (int q = 0; q < 2; ++q)
    if (plot[q]) SetPlotConfig(carrierview::FftViewLogic::PlotName(q), plot[q], "dBm/Hz");
}

// A null plot is ignored. The title is the plot name joined directly to the target MAC text; each
// call also turns fitting on and tick correction off.
void wxPlotCtrlFrameFFT::SetPlotConfig(const wxString& name, wxPlotCtrl* p, const wxString& yLabel) {
  if (!p) return;
  p->SetPlotTitle(name + wxString::FromUTF8(targetMac.c_str()));
  p->SetYAxisLabel(yLabel);
  p->SetXAxisLabel("MHz");
  p->SetFitPlotOnNewCurve(true);
  p->SetCorrectTicks(false);
}

void wxPlotCtrlFrameFFT::SetMeas(const chmon::tS_MeasData& meas) {
  // Plots, texts and charts belong to the GUI thread: records from elsewhere arrive as events.
  wxASSERT_MSG(wxThread::IsMain(), "a viewer draws on the GUI thread only");
  carrierview::PlotLockHolder hold(lock);
  if (!acceptMeas(meas)) return;
  // The path comes from the record alone, with no interval mask. A negative value, or a path with
  // no curve, drops the record.
  const int q = logic.PathOf(meas);
  if (q < 0 || !curves[q]) return;
  const wxString now = wxDateTime::Now().Format("%X");
  const carrierview::FftViewLogic::Drawn drawn =
      logic.Draw(meas, *curves[q], maxXMHz, showOnlyLast, std::string(now.utf8_str()));
  if (!drawn.axisMessage.empty()) wxAppErrorHandler::GetInstance()->message("%s", drawn.axisMessage.c_str());
  // A path's plot and text are panes 2q and 2q + 1.
  DrawPane(2 * q, [this, q] { curves[q]->Flush(); });
  if (!drawn.drawn) return;
  lastMeasTime = now;
  DrawPane(2 * q + 1, [this, q, info = drawn.infoText] {
    infoText[q]->Clear();
    infoText[q]->AppendText(wxString::FromUTF8(info));
  });
}

void wxPlotCtrlFrameFFT::ResetMinMax() {
  // Same hand-off as CFR: reset under the lock, then redraw the stored records through SetMeas,
  // posted with CallAfter when not on the GUI thread.
  carrierview::ResetAndRedraw(
      lock, [this] { return logic.ResetMinMax(); }, wxThread::IsMain(),
      [this](const chmon::tS_MeasData& r) { SetMeas(r); },
      [this](std::function<void()> redraw) { CallAfter(std::move(redraw)); });
}

void wxPlotCtrlFrameFFT::SaveAllMeasurements() {
  for (const carrierview::SaveEntry& e : logic.SaveEntries()) SaveToFile(*e.record, e.caption);
}

void wxPlotCtrlFrameFFT::OnClose(wxCloseEvent& /*event*/) {
  Show(false);
  for (wxPlotCtrl* p : plot)
    if (p) p->SetFitPlotOnNewCurve(true);
}

void wxPlotCtrlFrameFFT::OnResize(wxSizeEvent& event) {
  // Naming the plots again turns fitting on for the next record.
  NamePlots();
  event.Skip();
}
