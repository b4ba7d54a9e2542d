// Plot and chart kit, viewers' side: the per-carrier viewers' curve plot (WxCurvePlot) and AGC chart.
// The per-carrier viewers' plots and AGC charts: a wxPlotCtrl driven by the viewer logic (each curve
// role with its pen) and the bar chart of AGC step counts.
#pragma once

#include <array>
#include <functional>
#include <vector>

#include "CarrierCurves.h"
#include "CfrViewLogic.h"
#include "wxPlotCtrl.h"

class Chart;

// A wxPlotCtrl as the viewer logic's plot: range curves in white (not seen on the white plot), the
// current curve light grey (or the colour the viewer gives), the minimum red, the maximum green, all 1
// pixel solid, each named by its role in the key; no curve is selected and no event sent.
class WxCurvePlot : public carrierview::ICurvePlot {
 public:
  explicit WxCurvePlot(wxPlotCtrl* plot) : m_plot(plot) {}
  WxCurvePlot(wxPlotCtrl* plot, const wxColour& current) : m_plot(plot), m_current(current), m_ownCurrent(true) {}
  void RemoveAllCurves() override;
  void AddRangeCurve(carrierview::CurveRole role, double x0, double y0, double x1, double y1) override;
  void AddViewCurve(carrierview::CurveRole role, const double* x, const double* y, size_t n) override;
  void SetFitting(bool fit) override;

  static wxGenericPen PenOf(carrierview::CurveRole role);
  // The curve's name in the plot's key.
  static wxString NameOf(carrierview::CurveRole role);

 private:
  wxGenericPen Pen(carrierview::CurveRole role) const;

  wxPlotCtrl* m_plot;
  wxColour m_current;
  bool m_ownCurrent = false;
};

// A viewer's WxCurvePlot whose added curves wait for Flush(): the removal of the curves reaches the plot
// at once (no curve on it then views lists the logic is about to refill), the curves a record adds only
// when the viewer draws. A viewer given several records before it draws (a live batch) so puts on the
// plot the curves of the last one alone.
class BatchedCurvePlot : public carrierview::ICurvePlot {
 public:
  explicit BatchedCurvePlot(wxPlotCtrl* plot) : m_plot(plot) {}
  BatchedCurvePlot(wxPlotCtrl* plot, const wxColour& current) : m_plot(plot, current) {}
  void RemoveAllCurves() override;
  void AddRangeCurve(carrierview::CurveRole role, double x0, double y0, double x1, double y1) override;
  void AddViewCurve(carrierview::CurveRole role, const double* x, const double* y, size_t n) override;
  void SetFitting(bool fit) override;
  // Puts what waits on the plot, in the order it came.
  void Flush();

 private:
  WxCurvePlot m_plot;
  std::vector<std::function<void()>> m_waiting;
};

// The current curve of the CFR viewer: the SNR viewer's dark grey, which stands out on the white plot
// (light grey hardly shows there).
extern const wxColour kCfrCurrentColour;

// The AGC chart of one path: the 20 steps "-12" to "45" as categories, one series "AGC" with the
// counts, normal bars 10 pixels wide filled and outlined in (255, 160, 122), a number axis on the left
// (margins 5 and 0, whole numbers, 3 labels), a category axis at the bottom (margins 5 and 0, labels
// written vertically), grid lines of the value axis, a legend centred at the right on white with a
// black border, and an empty title. The caller gives it to a wxChartPanel, which owns it.
Chart* BuildAgcChart(const std::array<double, carrierview::kAgcSteps>& counts);
