// The sniffer line-use viewer: one plot over an info text, "&Range" and "&Tools" menus.
#include "wxPlotCtrlFrameSniffer.h"

#include <ctime>
#include <fstream>

#include <wx/datetime.h>
#include <wx/filedlg.h>
#include <wx/menu.h>
#include <wx/splitter.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include "ViewerPanes.h"
#include "ViewerFileRules.h"
#include "common_ui.h"
#include "wxPlotCtrl.h"

namespace {

// Wall-clock seconds cut to 32 bits; the logic's history is started from this value here and in
// ResetPlotData.
uint32_t NowSeconds() { return static_cast<uint32_t>(std::time(nullptr)); }

wxGenericPen PenOf(carrierview::CurveRole role) { return WxCurvePlot::PenOf(role); }

}  // namespace

// The logic starts its history at the present second, and lock is bound to the base's plotLock, so
// ResetMinMax-style calls from other threads and SetMeas share one lock.
wxPlotCtrlFrameSniffer::wxPlotCtrlFrameSniffer(MeasHandlerVyra::tS_MeasVyraRegistered registration,
                                               const std::string& targetMac, bool offline)
    : wxPlotCtrlFrameBase(registration, targetMac, offline), logic(NowSeconds()), lock(plotLock) {
  remoteMac = wxEmptyString;
  // When Create fails the constructor returns with plot, infoText and the menus still null;
  // SetMeas and the destructor check plot before using it.
  if (!Create(nullptr, wxID_ANY, carrierview::SnifferViewLogic::FrameTitle(offline), wxDefaultPosition,
              wxSize(660, 460), wxDEFAULT_FRAME_STYLE, "frame"))
    return;
  wxSplitterWindow* top = viewerpanes::NewSplitter(this, 20, 0.9);
  plot = viewerpanes::NewPlot(top);
  infoText = viewerpanes::NewInfoText(top);
  // The plot lies above the info text, with the split 380 pixels from the top.
  top->SplitHorizontally(plot, infoText, 380);
  SetPlotConfig("Sniffer", plot, "Line Use (data)");
  CreateMenuStatusBars();
  rangeMenu = new wxMenu();
  for (const auto& item : carrierview::SnifferViewLogic::RangeMenuItems())
    rangeMenu->AppendCheckItem(item.id, item.label, wxEmptyString);
  // Starts with the first range item checked; OnMenuCustomIds then keeps exactly one range item
  // checked.
  rangeMenu->Check(carrierview::SnifferViewLogic::kFirstRangeId, true);
  menuBar->Append(rangeMenu, "&Range");
  toolsMenu = new wxMenu();
  const auto tools = carrierview::SnifferViewLogic::ToolsMenuItem();
  toolsMenu->Append(tools.id, tools.label, wxEmptyString);
  menuBar->Append(toolsMenu, "&Tools");
  SetMenuBar(menuBar);
  common_ui::SetWindowIcon(this);
}

wxPlotCtrlFrameSniffer::~wxPlotCtrlFrameSniffer() {
  // The playback thread is stopped first, so no record reaches SetMeas while the curves and the
  // logic are torn down.
  StopPlaybackThread();
  // The plot views the logic's lists: it goes before them.
  if (plot) plot->DeleteCurve(-1, false);
}

void wxPlotCtrlFrameSniffer::SetPlotConfig(const wxString& name, wxPlotCtrl* plotCtrl, const wxString& yLabel) {
  if (!plotCtrl) return;
  plotCtrl->SetPlotTitle(name + " (" + wxString::FromUTF8(targetMac.c_str()) + ")");
  plotCtrl->SetYAxisLabel(yLabel);
  plotCtrl->SetXAxisLabel(wxEmptyString);
  plotCtrl->SetFitPlotOnNewCurve(true);
  plotCtrl->SetCorrectTicks(false);
}

void wxPlotCtrlFrameSniffer::SetMeas(const chmon::tS_MeasData& meas) {
  // The lock is held from the filter test through Receive and the DrawPane call.
  carrierview::PlotLockHolder holding(lock);
  // A held viewer goes on counting its own records while the picture stands still.
  const bool take = acceptMeas(meas) || (hold && meas.type == chmon::SNIFFER_MEASURE);
  if (!take || !plot) return;
  // Every accepted record is counted by Receive; only its true result, when not held, leads to a
  // redraw.
  if (!logic.Receive(meas) || hold) return;
  // A new second: the last range of points drawn, with the points the logic holds when it is drawn (the
  // curves view the tails of its lists, which never move).
  DrawPane(0, [this] {
    // Every draw adds all curves anew from the logic, so the previous ones are dropped first or
    // they would pile up.
    plot->DeleteCurve(-1, false);
    if (!PlotCurves()) return;
    plot->MakeCurveVisible(-1, false);
    TextControlPlot();
    // Fitting is on only until the first successful draw; later draws leave the view as it is, and
    // OnClose switches fitting back on.
    plot->SetFitPlotOnNewCurve(false);
  });
}

bool wxPlotCtrlFrameSniffer::PlotCurves() {
  const auto curves = logic.Curves();
  // Nothing to draw yields false, and SetMeas then leaves the info text as it was.
  if (curves.empty()) return false;
  for (const auto& c : curves) {
    wxPlotData d;
    // Views on the tails of the logic's lists, which never move while shown.
    if (!d.Create(const_cast<double*>(c.x), const_cast<double*>(c.y), static_cast<int>(c.count), true)) return false;
    d.SetPen(wxPLOTPEN_NORMAL, PenOf(c.role));
    d.SetName(WxCurvePlot::NameOf(c.role));
    plot->AddCurve(d, false, false);
  }
  return true;
}

void wxPlotCtrlFrameSniffer::TextControlPlot() {
  // The local time as a string; it is kept in lastMeasTime and passed to the logic's info text.
  const wxString now = wxDateTime::Now().Format("%X");
  lastMeasTime = now;
  infoText->Clear();
  infoText->AppendText(carrierview::SnifferViewLogic::InfoText(std::string(now.utf8_str())));
}

void wxPlotCtrlFrameSniffer::ResetPlotData() {
  carrierview::PlotLockHolder holding(lock);
  // Curves are removed before the logic is reset because they point into its lists.
  if (plot) plot->DeleteCurve(-1, false);
  logic.ResetPlotData(NowSeconds());
}

// CSV only: the XML form of a sniffer record cannot be read back by any viewer.
void wxPlotCtrlFrameSniffer::SaveAllMeasurements() {
  SaveToFile(logic.LastMeas(), logic.SaveCaption(), vyra_view::kSaveCsvWildcard);
}

void wxPlotCtrlFrameSniffer::OnMenuCustomIds(wxCommandEvent& event) {
  const int id = event.GetId();
  // The logic sorts the id into a range choice, the replay tool or nothing.
  switch (logic.OnMenuId(id)) {
    case carrierview::SnifferViewLogic::kMenuRange:
      for (const auto& item : carrierview::SnifferViewLogic::RangeMenuItems())
        rangeMenu->Check(item.id, item.id == id);
      break;
    case carrierview::SnifferViewLogic::kMenuViewMeasure:
      ViewMeasure();
      break;
    case carrierview::SnifferViewLogic::kMenuNone:
      break;
  }
}

void wxPlotCtrlFrameSniffer::ViewMeasure() {
  wxFileDialog dialog(this, "Select Measure File to play...", wxEmptyString, wxEmptyString,
                      "Meas sequence files (*.seq)|*.seq", wxFD_OPEN, wxDefaultPosition, wxDefaultSize, "filedlg");
  dialog.SetName("filedlg");
  dialog.SetDirectory(wxGetHomeDir());
  dialog.Centre();
  if (dialog.ShowModal() != wxID_OK) return;
  wxString path = dialog.GetPath();
  // Falls back to the base class's path when the dialog's own GetPath gives an empty string.
  if (path.empty()) path = dialog.wxFileDialogBase::GetPath();
  ReplayFile(path);
}

bool wxPlotCtrlFrameSniffer::ReplayFile(const wxString& path) {
  // The history is cleared before the file is opened, so even a file that cannot be opened leaves
  // an empty plot.
  ResetPlotData();
  std::ifstream in(std::string(path.fn_str()), std::ios::binary);
  if (!in) return false;
  // Each replayed record goes through SetMeas, so filtering, hold and locking act as on live
  // records.
  carrierview::SnifferViewLogic::ReplaySequence(in, [this](const chmon::tS_MeasData& r) { SetMeas(r); });
  return true;
}

void wxPlotCtrlFrameSniffer::OnClose(wxCloseEvent& /*event*/) {
  // Closing only hides the frame; it stays alive to be shown again, refitted on its next draw.
  Show(false);
  if (plot) plot->SetFitPlotOnNewCurve(true);
}

void wxPlotCtrlFrameSniffer::OnResize(wxSizeEvent& event) {
  SetPlotConfig("Sniffer", plot, "Line Use (data)");
  // Skip lets the default resize handling go on after the plot's labels are set again.
  event.Skip();
}
