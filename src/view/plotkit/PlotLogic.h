// Plot and chart kit: the plot control's display-free model, ticks, transform and layout (plotkit::).
// The plot control's rules without a window: the curves it shows, its view (fitted or the user's
// zoom), tick values, the layout of its parts, and the reduction of a curve to what the screen shows.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

#include <wx/gdicmn.h>
#include <wx/string.h>

#include "wxPlotData.h"

namespace plotkit {

// A rectangle in data units.
struct PlotRange {
  double xMin = 0.0, xMax = 1.0, yMin = 0.0, yMax = 1.0;
  double Width() const { return xMax - xMin; }
  double Height() const { return yMax - yMin; }
  // Finite and of a positive size in both directions.
  bool IsUsable() const;
  bool operator==(const PlotRange& o) const {
    return xMin == o.xMin && xMax == o.xMax && yMin == o.yMin && yMax == o.yMax;
  }
};

// Bounding rectangle of the finite points of a curve; false when it has none.
bool CurveBounds(const wxPlotCurve& curve, PlotRange& out);
// A bounding rectangle made usable: a side of zero size grows by one unit (or 10 % of its value).
PlotRange Widened(PlotRange r);

// The curves of a plot and its view.
class PlotModel {
 public:
  // Adds a copy of the curve (sharing its points); returns its index, or -1 when the curve has no
  // points. While fitting is on, the view then covers all curves.
  int AddCurve(const wxPlotCurve& curve, bool select);
  // Removes curve `index`, or every curve with -1; false when there was nothing to remove. After
  // removing every curve the model refers to no curve data at all. The view stays as it was.
  bool DeleteCurve(int index);
  // Fits the view to curve `index`, or to all curves with -1; false when there is nothing to fit to.
  bool MakeCurveVisible(int index);
  // The user's (or a caller's) choice of view; refused when not usable.
  bool SetViewRect(const PlotRange& view);

  int GetCurveCount() const { return static_cast<int>(curves_.size()); }
  const wxPlotCurve* GetCurve(int index) const;
  int GetActiveIndex() const { return active_; }
  const PlotRange& GetViewRect() const { return view_; }
  // Bounding rectangle of all curves (widened to be usable); false without any curve point.
  bool CurvesBounds(PlotRange& out) const;

  void SetFitPlotOnNewCurve(bool fit) { fitOnNewCurve_ = fit; }
  bool GetFitPlotOnNewCurve() const { return fitOnNewCurve_; }

  // Grows by one with every change of curves or view, so that a window redraws only after a change.
  uint64_t GetVersion() const { return version_; }

 private:
  std::vector<wxPlotCurve> curves_;
  int active_ = -1;
  PlotRange view_;
  bool fitOnNewCurve_ = true;
  uint64_t version_ = 0;
};

// Tick values between lo and hi for an axis of `pixels` pixels, at least `minSpacing` pixels apart.
// The step is 1, 2 or 5 times a power of ten. With `correct` the ticks are whole multiples of the step;
// without, they start at lo itself (values not rounded).
std::vector<double> ComputeTicks(double lo, double hi, int pixels, int minSpacing, bool correct);
// Step between the ticks that ComputeTicks returns (0 with fewer than two ticks).
double TickStep(const std::vector<double>& ticks);
// Text of a tick value without needless decimals: at most those of the step, one more for a value that
// they cannot write (ticks that start at an unrounded edge), and trailing zeros left out: "170" on a step
// of 20, "0.0015" and "0.002" on a step of 0.0005, "1.3" on a step of 20.
wxString FormatTick(double value, double step);

// Maps data units to pixels of a plot area (y grows upwards in data, downwards in pixels). The view's
// edges fall on the area's first and last pixel: a curve at the view's minimum or maximum is drawn
// inside the area, not on the row or column beyond it that the area's clip removes.
struct PlotTransform {
  PlotRange view;
  wxRect area;
  // Pixels from the first to the last pixel of the area (0 for an area one pixel wide or high).
  double Columns() const { return area.width > 1 ? area.width - 1 : 0; }
  double Rows() const { return area.height > 1 ? area.height - 1 : 0; }
  double XToPixel(double x) const { return area.x + (x - view.xMin) * Columns() / view.Width(); }
  double YToPixel(double y) const { return area.y + Rows() - (y - view.yMin) * Rows() / view.Height(); }
  double PixelToX(double px) const { return view.xMin + (px - area.x) * view.Width() / std::max(1.0, Columns()); }
  double PixelToY(double py) const {
    return view.yMin + (area.y + Rows() - py) * view.Height() / std::max(1.0, Rows());
  }
};

// The lines that draw one curve in the plot area: consecutive points that fall into the same pixel
// column are reduced to their first, lowest, highest and last value, points outside the area to the
// ends of their runs, and every segment is clipped to the area (grown by `slack` pixels). A curve of
// any length costs about four points per pixel column. Non-finite values break the line.
void CurveToPolylines(const double* x, const double* y, int count, const PlotTransform& transform,
                      std::vector<std::vector<wxPoint>>& out, int slack = 2);

// Measures a text in pixels (a device context in the window, a fixed-width rule in tests).
using TextMeasure = std::function<wxSize(const wxString&)>;

// What the plot shows around its area.
struct PlotLayoutOptions {
  wxSize size;
  bool showTitle = true, showXAxis = true, showYAxis = true, showXLabel = true, showYLabel = true;
  bool showKey = true;
  wxString title, xLabel, yLabel;
  std::vector<wxString> keyEntries;  // texts of the curves listed in the key
};

// Where each part of the plot goes.
struct PlotLayout {
  wxRect title, yLabel, yAxis, xAxis, xLabel, area, key;
  int keyLineHeight = 0;
};

// Places title, axes, axis labels, plot area and key inside the control. The y axis is as wide as
// the widest of `yTickTexts`.
PlotLayout ComputePlotLayout(const PlotLayoutOptions& options, const std::vector<wxString>& yTickTexts,
                             const TextMeasure& measure);

}  // namespace plotkit
