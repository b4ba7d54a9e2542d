// The SNR viewer frame.
#include "wxPlotCtrlFrameSNR.h"

#include <array>
#include <memory>

#include <wx/datetime.h>
#include <wx/menu.h>
#include <wx/splitter.h>
#include <wx/textctrl.h>

#include "CarrierPlotAdapter.h"
#include "Chart.h"
#include "common_ui.h"
#include "wxChartPanel.h"
#include "wxPlotCtrl.h"

namespace {

// Holds the plot lock (a semaphore of count 1) for a scope.
class PlotLockScope {
 public:
  explicit PlotLockScope(wxSemaphore* lock) : m_lock(lock) { m_lock->Wait(); }
  ~PlotLockScope() { m_lock->Post(); }
  PlotLockScope(const PlotLockScope&) = delete;
  PlotLockScope& operator=(const PlotLockScope&) = delete;

 private:
  wxSemaphore* m_lock;
};

wxString PlotName(int path) { return path == 2 ? "SNR Path2" : "SNR Path1"; }

void AddTwoPointCurve(wxPlotCtrl* plot, double x1, double y1) {
  wxPlotData d;
  d.Create(2, true);
  d.SetValue(0, 0, 0);
  d.SetValue(1, x1, y1);
  d.SetPen(wxPLOTPEN_NORMAL, wxGenericPen(wxColour(255, 255, 255)));
  d.SetName("Range");
  plot->AddCurve(d, false, false);
}

// The key's name of each SNR curve.
wxString CurveName(carrierview::SnrCurveKind kind) {
  switch (kind) {
    case carrierview::kSnrCurrent: return "Current";
    case carrierview::kSnrMinimum: return "Minimum";
    case carrierview::kSnrMaximum: return "Maximum";
    case carrierview::kSnrFiltered: return "Filtered";
    case carrierview::kSnrVariance: return "Variance";
    case carrierview::kSnrAlternate: return "Alternate";
  }
  return wxEmptyString;
}

}  // namespace

wxPlotCtrlFrameSNR::wxPlotCtrlFrameSNR(MeasHandlerVyra::tS_MeasVyraRegistered registration,
                                       const std::string& targetMac, bool offline)
    : wxPlotCtrlFrameBaseIntFilt(registration, targetMac, offline) {
  const wxSize size = addPath2 ? wxSize(1320, 460) : wxSize(660, 460);
  Create(nullptr, wxID_ANY, offline ? "SNR Offline Viewer" : "SNR", wxDefaultPosition, size, wxDEFAULT_FRAME_STYLE,
         "frame");
  if (addPath2) {
    auto* outer = new wxSplitterWindow(this, wxID_ANY);
    outer->SetMinimumPaneSize(50);
    outer->SetSashGravity(0.5);
    wxWindow* left = BuildPathSide(outer, 0.5, 1);
    wxWindow* right = BuildPathSide(outer, 0.5, 2);
    outer->SplitVertically(left, right);
  } else {
    BuildPathSide(this, 0.7, 1);
  }
  CreateMenuStatusBars();
  AppendToMenuBar(false);
  AppendCustomToMenuBar(false);
  common_ui::SetWindowIcon(this);
}

wxWindow* wxPlotCtrlFrameSNR::BuildPathSide(wxWindow* parent, double gravity, int path) {
  auto* side = new wxSplitterWindow(parent, wxID_ANY);
  side->SetMinimumPaneSize(50);
  side->SetSashGravity(gravity);
  auto* plot = new wxPlotCtrl(side, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxPLOTCTRL_DEFAULT, "wxPlotCtrl");
  auto* bottom = new wxSplitterWindow(side, wxID_ANY);
  bottom->SetMinimumPaneSize(50);
  bottom->SetSashGravity(0.5);
  auto* info = new wxTextCtrl(bottom, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                              wxTE_MULTILINE | wxTE_READONLY);
  auto* agc = new wxChartPanel(bottom, wxID_ANY);
  bottom->SplitVertically(info, agc);
  side->SplitHorizontally(plot, bottom, -125);

  plot->SetDrawSymbols(false);
  plot->SetDrawLines(true);
  plot->SetDrawGrid(true);
  plot->SetShowXAxis(true);
  plot->SetShowYAxis(true);
  plot->SetShowXAxisLabel(true);
  plot->SetShowYAxisLabel(true);
  plot->SetShowKey(true);
  plot->SetShowPlotTitle(true);
  SetPlotConfig(PlotName(path), plot, "dB");
  (path == 2 ? plotPath2 : plotPath1) = plot;
  (path == 2 ? infoPath2 : infoPath1) = info;
  (path == 2 ? agcPanel2 : agcPanel1) = agc;
  return side;
}

wxPlotCtrlFrameSNR::~wxPlotCtrlFrameSNR() {
  // The playback thread resets this viewer's logic: it ends before the logic goes.
  StopPlaybackThread();
}

void wxPlotCtrlFrameSNR::SetMeas(const chmon::tS_MeasData& meas) {
  PlotLockScope lock(plotLock);
  if (!acceptMeas(meas)) return;
  carrierview::SnrViewFilter filter;
  filter.intervalMask = intervalMask;
  filter.addPath2 = addPath2 != 0;
  filter.showOnlyLast = showOnlyLast;
  const wxString now = wxDateTime::Now().Format("%X");
  auto plan = std::make_shared<carrierview::SnrDrawPlan>(logic.Apply(meas, filter, std::string(now.utf8_str())));
  if (plan->outcome == carrierview::SnrDrawPlan::kDropped || plan->outcome == carrierview::SnrDrawPlan::kStored) return;
  const int path = plan->path;
  wxPlotCtrl* plot = GetPlot(path);
  if (!plot) return;

  // The curves shown may view storage the plan retired: they go now, before anything else can read
  // them; the plan's curves, on the lists as they are then, when the plot is drawn.
  plot->DeleteCurve(-1, false);
  WidenMaxX(plan->pointCount, 2, "SNR");
  // A path's plot is pane 2 x path, its text and gain chart pane 2 x path + 1.
  DrawPane(2 * path, [this, plot, plan] {
    plot->DeleteCurve(-1, false);
    AddTwoPointCurve(plot, maxXMHz, 40);  // fixes the view at 0 to maxXMHz MHz and 0 to 40 dB
    AddTwoPointCurve(plot, 0, 0);
    if (plan->outcome == carrierview::SnrDrawPlan::kCleared) return;
    for (const carrierview::SnrCurveToDraw& c : plan->curves) {
      wxPlotData d;
      if (!d.Create(c.lists->x.data(), c.lists->y.data(), static_cast<int>(c.lists->size()), true)) return;
      d.SetPen(wxPLOTPEN_NORMAL, wxGenericPen(wxColour(c.red, c.green, c.blue)));
      d.SetName(CurveName(c.kind));
      plot->AddCurve(d, false, false);
    }
    // Later records keep the user's zoom until a resize or a close switches fitting on again.
    plot->SetFitPlotOnNewCurve(false);
  });
  if (plan->outcome == carrierview::SnrDrawPlan::kCleared) return;
  lastMeasTime = now;
  DrawPane(2 * path + 1, [this, path, info = plan->info] {
    wxTextCtrl* text = GetInfo(path);
    text->Clear();
    text->AppendText(wxString::FromUTF8(info.c_str()));
    std::array<double, carrierview::kAgcSteps> counts{};
    const auto& histogram = logic.Path(path).agcHistogram;
    std::copy(std::begin(histogram), std::end(histogram), counts.begin());
    GetAgcPanel(path)->SetChart(BuildAgcChart(counts));
  });
}

void wxPlotCtrlFrameSNR::OnClose(wxCloseEvent& /*event*/) {
  Show(false);
  if (plotPath1) plotPath1->SetFitPlotOnNewCurve(true);
  if (plotPath2) plotPath2->SetFitPlotOnNewCurve(true);
}

void wxPlotCtrlFrameSNR::ResetMinMax() {
  PlotLockScope lock(plotLock);
  logic.ResetMinMax();
}

void wxPlotCtrlFrameSNR::SaveAllMeasurements() {
  for (const carrierview::SaveEntry& entry : logic.SaveEntries()) SaveToFile(*entry.record, entry.caption);
}

void wxPlotCtrlFrameSNR::AppendCustomToMenuBar(bool replace) {
  if (!menuBar) return;
  const auto items = logic.MenuItems();
  if (replace && menuBar->GetMenuCount() > 2) {
    // The menu keeps its items; their texts follow the masks. (Replacing the menu itself would delete
    // it while the event of one of its items may still be on its way.)
    for (const auto& item : items) {
      if (wxMenuItem* mi = menuBar->FindItem(item.id)) {
        mi->SetItemLabel(wxString::FromUTF8(item.label.c_str()));
        mi->SetHelp(wxString::FromUTF8(item.help.c_str()));
      }
    }
  } else {
    auto* menu = new wxMenu();
    for (const auto& item : items)
      menu->Append(item.id, wxString::FromUTF8(item.label.c_str()), wxString::FromUTF8(item.help.c_str()));
    menuBar->Append(menu, "&SNRCtrl");
  }
  SetMenuBar(menuBar);
}

void wxPlotCtrlFrameSNR::OnMenuCustomIds(wxCommandEvent& event) {
  logic.ToggleMenuItem(event.GetId());
  AppendCustomToMenuBar(true);
  // Redraw both paths with the new settings; a replay is not counted in the gain histograms, and the
  // next received record is counted again even when a kept record was not shown.
  for (int path : {1, 2}) {
    logic.SetCountAgc(false);
    const chmon::tS_MeasData kept = logic.Path(path).lastSnr;
    SetMeas(kept);
  }
  logic.SetCountAgc(true);
}

void wxPlotCtrlFrameSNR::OnResize(wxSizeEvent& event) {
  SetPlotConfig(PlotName(1), plotPath1, "dB");
  if (addPath2) SetPlotConfig(PlotName(2), plotPath2, "dB");
  event.Skip();
}
