// The precoding viewer: two angle plots over one info text, records drawn through PrcdViewLogic.
#include "wxPlotCtrlFramePRCD.h"

#include <wx/datetime.h>
#include <wx/splitter.h>
#include <wx/textctrl.h>

#include "ViewerPanes.h"
#include "common_ui.h"
#include "utils/wxAppErrorHandler.h"
#include "wxPlotCtrl.h"

wxPlotCtrlFramePRCD::wxPlotCtrlFramePRCD(MeasHandlerVyra::tS_MeasVyraRegistered registration,
                                         const std::string& targetMac, bool offline)
    : wxPlotCtrlFrameBaseIntFilt(registration, targetMac, offline), logic(registration.type), lock(plotLock) {
  if (!Create(nullptr, wxID_ANY, wxString::FromUTF8(logic.FrameTitle(offline).c_str()), wxDefaultPosition,
              wxSize(960, 740), wxDEFAULT_FRAME_STYLE, "frame"))
    return;
  // The two angle plots share the upper splitter. The info text sits below, held 60 pixels high
  // from the bottom edge.
  wxSplitterWindow* outer = viewerpanes::NewSplitter(this, 20, 0.8);
  wxSplitterWindow* plots = viewerpanes::NewSplitter(outer, 20, 0.5);
  for (int a = 0; a < 2; ++a) {
    anglePlot[a] = viewerpanes::NewPlot(plots);
    curves[a].reset(new BatchedCurvePlot(anglePlot[a]));
  }
  // The plots are named before they are split into their panes; the names come from the logic's
  // plot configs.
  NamePlots();
  plots->SplitHorizontally(anglePlot[0], anglePlot[1]);
  infoText = viewerpanes::NewInfoText(outer);
  outer->SplitHorizontally(plots, infoText, -60);
  CreateMenuStatusBars();
  AppendToMenuBar(false);
  common_ui::SetWindowIcon(this);
}

wxPlotCtrlFramePRCD::~wxPlotCtrlFramePRCD() {
  // The playback thread reaches the viewer through ResetMinMax: end it before the members go.
  StopPlaybackThread();
}

void wxPlotCtrlFramePRCD::NamePlots() {
  // Each config names the plot index its name and y label go to.
  for (const carrierview::PlotConfig& c : logic.PlotConfigs())
    SetPlotConfig(wxString::FromUTF8(c.name.c_str()), anglePlot[c.plot], c.yLabel);
}

void wxPlotCtrlFramePRCD::SetMeas(const chmon::tS_MeasData& meas) {
  carrierview::PlotLockHolder hold(lock);
  if (!acceptMeas(meas)) return;
  // Accept returns the index of the angle plot for the record, or a negative value to drop it.
  const int a = logic.Accept(meas, intervalMask);
  if (a < 0 || !curves[a]) return;
  const wxString now = wxDateTime::Now().Format("%X");
  const carrierview::PrcdViewLogic::Drawn drawn =
      logic.Draw(meas, *curves[a], maxXMHz, intervalMask, showOnlyLast, std::string(now.utf8_str()));
  if (!drawn.axisMessage.empty()) wxAppErrorHandler::GetInstance()->message("%s", drawn.axisMessage.c_str());
  // The two plots are panes 0 and 1 (a filtered record leaves its plot as it is), the text pane 2.
  if (drawn.outcome != carrierview::PrcdViewLogic::Drawn::kStored) DrawPane(a, [this, a] { curves[a]->Flush(); });
  if (drawn.outcome != carrierview::PrcdViewLogic::Drawn::kDrawn) return;
  lastMeasTime = now;
  // The info text is captured by value, and lastMeasTime changes only for a drawn record.
  DrawPane(2, [this, info = drawn.infoText] {
    infoText->Clear();
    infoText->AppendText(wxString::FromUTF8(info.c_str()));
  });
}

void wxPlotCtrlFramePRCD::SaveAllMeasurements() {
  // One save dialog per entry the logic lists, each with its own record and caption.
  for (const carrierview::SaveEntry& e : logic.SaveEntries()) SaveToFile(*e.record, e.caption);
}

void wxPlotCtrlFramePRCD::OnClose(wxCloseEvent& /*event*/) {
  Show(false);
  for (wxPlotCtrl* p : anglePlot)
    if (p) p->SetFitPlotOnNewCurve(true);
}

void wxPlotCtrlFramePRCD::OnResize(wxSizeEvent& event) {
  NamePlots();
  event.Skip();
}
