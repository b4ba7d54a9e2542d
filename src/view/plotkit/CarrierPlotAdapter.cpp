// Plot and chart kit, viewers' side: the per-carrier viewers' curve plot (WxCurvePlot) and AGC chart.
// Plots and AGC charts of the per-carrier viewers.
#include "CarrierPlotAdapter.h"

#include "Chart.h"

using carrierview::CurveRole;

// Every role gets a solid pen of one colour; the two range bounds share white, and the sniffer
// roles reuse the red, green and blue of other roles, which is harmless only while they are not
// plotted together. A role outside the switch falls through to black.
wxGenericPen WxCurvePlot::PenOf(CurveRole role) {
  switch (role) {
    case CurveRole::RangeUpper:
    case CurveRole::RangeLower:
      return wxGenericPen(wxColour(255, 255, 255));
    case CurveRole::Current:
      return wxGenericPen(wxColour(192, 192, 192));
    case CurveRole::Min:
      return wxGenericPen(wxColour(255, 0, 0));
    case CurveRole::Max:
      return wxGenericPen(wxColour(0, 255, 0));
    case CurveRole::PrcdAngle:
      return wxGenericPen(wxColour(60, 179, 113));
    case CurveRole::TmRxAngle:
      return wxGenericPen(wxColour(34, 139, 34));
    case CurveRole::TmTxAngle:
      return wxGenericPen(wxColour(13, 100, 60));
    case CurveRole::FilteredAngle:
      return wxGenericPen(wxColour(165, 42, 42));
    case CurveRole::BitLoadingRx:
      return wxGenericPen(wxColour(100, 149, 237));
    case CurveRole::BitLoadingTx:
      return wxGenericPen(wxColour(0, 0, 255));
    case CurveRole::AmplitudeMap:
      return wxGenericPen(wxColour(70, 70, 170));
    case CurveRole::DisabledCarriers:
      return wxGenericPen(wxColour(170, 70, 70));
    case CurveRole::SnifferTotal:
      return wxGenericPen(wxColour(255, 0, 0));
    case CurveRole::SnifferNonRobo:
      return wxGenericPen(wxColour(0, 255, 0));
    case CurveRole::SnifferRobo:
      return wxGenericPen(wxColour(0, 0, 255));
  }
  return wxGenericPen(wxColour(0, 0, 0));
}

const wxColour kCfrCurrentColour(70, 70, 70);

// Both range bounds are named "Range", so they share one name in the key.
wxString WxCurvePlot::NameOf(CurveRole role) {
  switch (role) {
    case CurveRole::RangeUpper:
    case CurveRole::RangeLower:
      return "Range";
    case CurveRole::Current: return "Current";
    case CurveRole::Min: return "Minimum";
    case CurveRole::Max: return "Maximum";
    case CurveRole::PrcdAngle: return "Precoding";
    case CurveRole::TmRxAngle: return "Rx tone map";
    case CurveRole::TmTxAngle: return "Tx tone map";
    case CurveRole::FilteredAngle: return "Filtered";
    case CurveRole::BitLoadingRx: return "Rx bit loading";
    case CurveRole::BitLoadingTx: return "Tx bit loading";
    case CurveRole::AmplitudeMap: return "Amplitude map";
    case CurveRole::DisabledCarriers: return "Disabled carriers";
    case CurveRole::SnifferTotal: return "All frames";
    case CurveRole::SnifferNonRobo: return "Non-ROBO";
    case CurveRole::SnifferRobo: return "ROBO";
  }
  return wxEmptyString;
}

// Only the Current role can differ from PenOf, and only when the plot was built with the
// constructor that takes a colour.
wxGenericPen WxCurvePlot::Pen(CurveRole role) const {
  if (role == CurveRole::Current && m_ownCurrent) return wxGenericPen(m_current);
  return PenOf(role);
}

// The false keeps the plot from sending an event for the removal.
void WxCurvePlot::RemoveAllCurves() { m_plot->DeleteCurve(-1, false); }

// A two-point line held in storage of its own, unlike AddViewCurve, which only views the caller's
// arrays.
void WxCurvePlot::AddRangeCurve(CurveRole role, double x0, double y0, double x1, double y1) {
  wxPlotData d;
  d.Create(2, true);
  d.SetValue(0, x0, y0);
  d.SetValue(1, x1, y1);
  d.SetPen(wxPLOTPEN_NORMAL, Pen(role));
  d.SetName(NameOf(role));
  m_plot->AddCurve(d, false, false);
}

void WxCurvePlot::AddViewCurve(CurveRole role, const double* x, const double* y, size_t n) {
  wxPlotData d;
  // The plot views the viewer's lists; the logic removes the curves before it refills them.
  if (!d.Create(const_cast<double*>(x), const_cast<double*>(y), static_cast<int>(n), true)) return;
  d.SetPen(wxPLOTPEN_NORMAL, Pen(role));
  d.SetName(NameOf(role));
  m_plot->AddCurve(d, false, false);
}

void WxCurvePlot::SetFitting(bool fit) { m_plot->SetFitPlotOnNewCurve(fit); }

// The waiting calls are dropped, not run, so the curves of earlier records never reach the plot;
// the removal itself is not deferred.
void BatchedCurvePlot::RemoveAllCurves() {
  m_waiting.clear();
  m_plot.RemoveAllCurves();
}

void BatchedCurvePlot::AddRangeCurve(CurveRole role, double x0, double y0, double x1, double y1) {
  m_waiting.push_back([=] { m_plot.AddRangeCurve(role, x0, y0, x1, y1); });
}

// The curve views the arrays when it reaches the plot: the logic refills them only after it removed the
// curves, which drops what waits.
void BatchedCurvePlot::AddViewCurve(CurveRole role, const double* x, const double* y, size_t n) {
  m_waiting.push_back([=] { m_plot.AddViewCurve(role, x, y, n); });
}

// Fitting waits in the same list, so it still takes effect between the curves it came between.
void BatchedCurvePlot::SetFitting(bool fit) {
  m_waiting.push_back([=] { m_plot.SetFitting(fit); });
}

void BatchedCurvePlot::Flush() {
  std::vector<std::function<void()>> waiting;
  // Moved out before running, so m_waiting is left empty whatever the deferred calls do.
  waiting.swap(m_waiting);
  for (const auto& add : waiting) add();
}

Chart* BuildAgcChart(const std::array<double, carrierview::kAgcSteps>& counts) {
  wxString labels[carrierview::kAgcSteps];
  for (int i = 0; i < carrierview::kAgcSteps; ++i) labels[i] = carrierview::kAgcStepLabels[i];
  auto* dataset = new CategorySimpleDataset(labels, carrierview::kAgcSteps);
  // A copy, because AddSerie takes a pointer it may not treat as const.
  std::array<double, carrierview::kAgcSteps> values = counts;
  dataset->AddSerie("AGC", values.data(), carrierview::kAgcSteps);
  auto* renderer = new BarRenderer(new NormalBarType(10, 0, 0.0));
  const wxColour salmon(255, 160, 122);
  // Border and fill share one colour, so FillAreaDraw draws these bars without a stroke.
  renderer->SetBarDraw(0, new FillAreaDraw(salmon, salmon));
  dataset->SetRenderer(renderer);

  // The plot takes ownership of the axes, the dataset and the legend, and the dataset owns the
  // renderer; deleting the Chart frees them all.
  auto* plot = new BarPlot();
  auto* left = new NumberAxis(AXIS_LEFT);
  left->SetMargins(5, 0);
  left->IntegerValues();
  left->SetLabelCount(3);
  auto* bottom = new CategoryAxis(AXIS_BOTTOM);
  bottom->SetMargins(5, 0);
  bottom->SetVerticalLabelText(true);
  // AddAxis sorts axes by direction, so the left axis is vertical axis 0 and the bottom axis
  // horizontal axis 0, which the links below name.
  plot->AddAxis(left);
  plot->AddAxis(bottom);
  plot->AddDataset(dataset);
  plot->LinkDataHorizontalAxis(0, 0);
  plot->LinkDataVerticalAxis(0, 0);
  plot->SetDrawGrid(true, false);
  plot->SetLegend(new Legend(wxCENTER, wxRIGHT, new FillAreaDraw(*wxBLACK_PEN, *wxWHITE_BRUSH), 2, 2));
  return new Chart(plot, wxEmptyString);
}
