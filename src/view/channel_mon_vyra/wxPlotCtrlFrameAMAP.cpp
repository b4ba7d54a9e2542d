// The amplitude-map viewer: one plot over an info text, records drawn through AmapViewLogic.
#include "wxPlotCtrlFrameAMAP.h"

#include <wx/datetime.h>
#include <wx/splitter.h>
#include <wx/textctrl.h>

#include "ViewerPanes.h"
#include "common_ui.h"
#include "utils/wxAppErrorHandler.h"
#include "wxPlotCtrl.h"

// Runs after the base constructor, so plotLock already exists when lock is built from it. If
// Create fails the constructor returns early, leaving plot, infoText and curves null; SetMeas then
// returns on the null curves check, and OnClose skips the null plot.
wxPlotCtrlFrameAMAP::wxPlotCtrlFrameAMAP(MeasHandlerVyra::tS_MeasVyraRegistered registration,
                                         const std::string& targetMac, bool offline)
    : wxPlotCtrlFrameBase(registration, targetMac, offline), lock(plotLock) {
  // No remote adapter: the plot title's remote part stays empty.
  remoteMac = wxEmptyString;
  if (!Create(nullptr, wxID_ANY, wxString::FromUTF8(carrierview::AmapViewLogic::FrameTitle(offline).c_str()),
              wxDefaultPosition, wxSize(660, 460), wxDEFAULT_FRAME_STYLE, "frame"))
    return;
  // One splitter holds the plot over the info text, and the plot starts 380 pixels tall.
  wxSplitterWindow* top = viewerpanes::NewSplitter(this, 20, 0.9);
  plot = viewerpanes::NewPlot(top);
  infoText = viewerpanes::NewInfoText(top);
  top->SplitHorizontally(plot, infoText, 380);
  // curves is made only once the plot exists, so the null check in SetMeas also covers a failed
  // Create.
  curves.reset(new BatchedCurvePlot(plot));
  NamePlot();
  CreateMenuStatusBars();
  common_ui::SetWindowIcon(this);
}

wxPlotCtrlFrameAMAP::~wxPlotCtrlFrameAMAP() { StopPlaybackThread(); }

// Called from the constructor and again on every resize, so the plot's title and y label are set
// afresh each time.
void wxPlotCtrlFrameAMAP::NamePlot() {
  const carrierview::PlotConfig c = carrierview::AmapViewLogic::PlotConfigOf();
  SetPlotConfig(wxString::FromUTF8(c.name.c_str()), plot, c.yLabel);
}

void wxPlotCtrlFrameAMAP::SetMeas(const chmon::tS_MeasData& meas) {
  // Held for the whole call, so the record test, the drawing and the pane requests never run
  // beside another holder of the base's plot lock.
  carrierview::PlotLockHolder hold(lock);
  if (!acceptMeas(meas) || !curves) return;
  // One timestamp serves both the drawn record and lastMeasTime, so the two always agree.
  const wxString now = wxDateTime::Now().Format("%X");
  const carrierview::AmapViewLogic::Drawn drawn = logic.Draw(meas, *curves, maxXMHz, std::string(now.utf8_str()));
  // The axis message is reported even for a record that is then not drawn.
  if (!drawn.axisMessage.empty()) wxAppErrorHandler::GetInstance()->message("%s", drawn.axisMessage.c_str());
  // The plot pane is flushed for every outcome, while the info text and lastMeasTime change only
  // on kDrawn.
  DrawPane(0, [this] { curves->Flush(); });
  if (drawn.outcome != carrierview::AmapViewLogic::Drawn::kDrawn) return;
  lastMeasTime = now;
  // The text is captured by value, so a draw held back until the end of a live batch still shows
  // this record's text.
  DrawPane(1, [this, info = drawn.infoText] {
    infoText->Clear();
    infoText->AppendText(wxString::FromUTF8(info.c_str()));
  });
}

void wxPlotCtrlFrameAMAP::SaveAllMeasurements() {
  const carrierview::SaveEntry e = logic.SaveEntryOf();
  SaveToFile(*e.record, e.caption);
}

void wxPlotCtrlFrameAMAP::OnClose(wxCloseEvent& /*event*/) {
  // The frame is only hidden, and the plot is set to fit again, so the next record is shown
  // refitted.
  Show(false);
  if (plot) plot->SetFitPlotOnNewCurve(true);
}

void wxPlotCtrlFrameAMAP::OnResize(wxSizeEvent& event) {
  NamePlot();
  // Skip lets the toolkit's own size handling run after the renaming.
  event.Skip();
}
