// Plot and chart kit: the plot control's display-free model, ticks, transform and layout (plotkit::).
// The plot control's rules without a window: curves, view, ticks, layout and curve reduction.
#include "PlotLogic.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace plotkit {

bool PlotRange::IsUsable() const {
  // The spans themselves must be finite too: the pixel mapping divides by them.
  return std::isfinite(xMin) && std::isfinite(xMax) && std::isfinite(yMin) && std::isfinite(yMax) &&
         std::isfinite(Width()) && std::isfinite(Height()) && Width() > 0.0 && Height() > 0.0;
}

bool CurveBounds(const wxPlotCurve& curve, PlotRange& out) {
  const int n = curve.GetCount();
  const double* x = curve.GetXData();
  const double* y = curve.GetYData();
  bool any = false;
  PlotRange r;
  for (int i = 0; i < n; ++i) {
    if (!std::isfinite(x[i]) || !std::isfinite(y[i])) continue;
    if (!any) {
      r.xMin = r.xMax = x[i];
      r.yMin = r.yMax = y[i];
      any = true;
      continue;
    }
    r.xMin = std::min(r.xMin, x[i]);
    r.xMax = std::max(r.xMax, x[i]);
    r.yMin = std::min(r.yMin, y[i]);
    r.yMax = std::max(r.yMax, y[i]);
  }
  if (any) out = r;
  return any;
}

namespace {
void WidenSide(double& lo, double& hi) {
  if (hi > lo) return;
  const double half = std::fabs(lo) > 0.0 ? std::fabs(lo) * 0.05 : 0.5;
  lo -= half;
  hi += half;
}
}  // namespace

PlotRange Widened(PlotRange r) {
  WidenSide(r.xMin, r.xMax);
  WidenSide(r.yMin, r.yMax);
  return r;
}

int PlotModel::AddCurve(const wxPlotCurve& curve, bool select) {
  if (!curve.Ok()) return -1;
  curves_.push_back(curve);
  const int index = static_cast<int>(curves_.size()) - 1;
  if (select) active_ = index;
  ++version_;
  if (fitOnNewCurve_) MakeCurveVisible(-1);
  return index;
}

bool PlotModel::DeleteCurve(int index) {
  if (index == -1) {
    if (curves_.empty()) return false;
    // Swapped out, not only cleared: no capacity keeps a reference to the callers' arrays.
    std::vector<wxPlotCurve>().swap(curves_);
    active_ = -1;
    ++version_;
    return true;
  }
  if (index < 0 || index >= GetCurveCount()) return false;
  curves_.erase(curves_.begin() + index);
  if (active_ == index)
    active_ = -1;
  else if (active_ > index)
    --active_;
  ++version_;
  return true;
}

bool PlotModel::CurvesBounds(PlotRange& out) const {
  bool any = false;
  PlotRange all;
  for (const wxPlotCurve& c : curves_) {
    PlotRange r;
    if (!CurveBounds(c, r)) continue;
    if (!any) {
      all = r;
      any = true;
    } else {
      all.xMin = std::min(all.xMin, r.xMin);
      all.xMax = std::max(all.xMax, r.xMax);
      all.yMin = std::min(all.yMin, r.yMin);
      all.yMax = std::max(all.yMax, r.yMax);
    }
  }
  if (any) out = Widened(all);
  return any;
}

bool PlotModel::MakeCurveVisible(int index) {
  PlotRange r;
  if (index == -1) {
    if (!CurvesBounds(r)) return false;
  } else {
    const wxPlotCurve* c = GetCurve(index);
    if (!c || !CurveBounds(*c, r)) return false;
    r = Widened(r);
  }
  return SetViewRect(r);
}

bool PlotModel::SetViewRect(const PlotRange& view) {
  if (!view.IsUsable()) return false;
  if (!(view == view_)) {
    view_ = view;
    ++version_;
  }
  return true;
}

const wxPlotCurve* PlotModel::GetCurve(int index) const {
  if (index < 0 || index >= GetCurveCount()) return nullptr;
  return &curves_[static_cast<size_t>(index)];
}

std::vector<double> ComputeTicks(double lo, double hi, int pixels, int minSpacing, bool correct) {
  std::vector<double> ticks;
  if (!std::isfinite(lo) || !std::isfinite(hi) || !(hi > lo) || pixels <= 0) return ticks;
  const int most = std::max(2, pixels / std::max(1, minSpacing));
  const double raw = (hi - lo) / most;
  const double power = std::pow(10.0, std::floor(std::log10(raw)));
  double step = power;
  for (double m : {1.0, 2.0, 5.0, 10.0}) {
    step = m * power;
    if (step >= raw) break;
  }
  if (!(step > 0.0) || !std::isfinite(step)) return ticks;
  const double first = correct ? std::ceil(lo / step - 1e-9) * step : lo;
  const double eps = step * 1e-6;
  for (int i = 0; i <= most + 1; ++i) {
    const double v = first + i * step;
    if (v > hi + eps) break;
    // -0 prints as "-0"; a value that is zero within rounding shows as 0.
    ticks.push_back(std::fabs(v) < eps ? 0.0 : v);
  }
  return ticks;
}

double TickStep(const std::vector<double>& ticks) { return ticks.size() < 2 ? 0.0 : ticks[1] - ticks[0]; }

wxString FormatTick(double value, double step) {
  int decimals = 0;
  if (step > 0.0 && std::isfinite(step)) {
    // At most the step's decimals, one more for ticks that start at an unrounded value; of those, as
    // few as write the value exactly (170 on a step of 20 that starts at 10 needs none).
    const int most = std::clamp(static_cast<int>(std::ceil(-std::log10(step) - 1e-9)), 0, 9) + 1;
    auto exact = [&](int d) {
      const double scale = std::pow(10.0, d);
      return std::fabs(value - std::round(value * scale) / scale) <= step * 1e-6;
    };
    decimals = most;
    for (int d = 0; d < most; ++d) {
      if (exact(d)) {
        decimals = d;
        break;
      }
    }
  }
  decimals = std::clamp(decimals, 0, 10);
  if (std::fabs(value) >= 1e7 || (value != 0.0 && std::fabs(value) < 1e-7)) return wxString::Format("%g", value);
  return wxString::Format("%.*f", decimals, value);
}

namespace {

struct Pt {
  double x, y;
};

// Liang-Barsky: clips the segment a-b to the rectangle; false when nothing of it is inside.
bool ClipSegment(Pt& a, Pt& b, double x0, double y0, double x1, double y1, bool& aMoved, bool& bMoved) {
  double t0 = 0.0, t1 = 1.0;
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {a.x - x0, x1 - a.x, a.y - y0, y1 - a.y};
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0.0) {
      if (q[i] < 0.0) return false;
      continue;
    }
    const double t = q[i] / p[i];
    if (p[i] < 0.0) {
      if (t > t1) return false;
      t0 = std::max(t0, t);
    } else {
      if (t < t0) return false;
      t1 = std::min(t1, t);
    }
  }
  const Pt na{a.x + t0 * dx, a.y + t0 * dy};
  const Pt nb{a.x + t1 * dx, a.y + t1 * dy};
  aMoved = t0 > 0.0;
  bMoved = t1 < 1.0;
  a = na;
  b = nb;
  return true;
}

wxPoint Round(const Pt& p) { return wxPoint(static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.y))); }

void Push(std::vector<wxPoint>& line, const wxPoint& p) {
  if (line.empty() || line.back() != p) line.push_back(p);
}

// Clips one run of pixel points to the rectangle and appends the visible pieces to `out`.
void ClipRun(const std::vector<Pt>& run, double x0, double y0, double x1, double y1,
             std::vector<std::vector<wxPoint>>& out) {
  if (run.empty()) return;
  if (run.size() == 1) {
    const Pt& p = run[0];
    if (p.x >= x0 && p.x <= x1 && p.y >= y0 && p.y <= y1) out.push_back({Round(p)});
    return;
  }
  std::vector<wxPoint> line;
  for (size_t i = 1; i < run.size(); ++i) {
    Pt a = run[i - 1], b = run[i];
    bool aMoved = false, bMoved = false;
    if (!ClipSegment(a, b, x0, y0, x1, y1, aMoved, bMoved)) {
      if (!line.empty()) out.push_back(std::move(line));
      line.clear();
      continue;
    }
    if (aMoved && !line.empty()) {
      out.push_back(std::move(line));
      line.clear();
    }
    Push(line, Round(a));
    Push(line, Round(b));
    if (bMoved) {
      out.push_back(std::move(line));
      line.clear();
    }
  }
  if (!line.empty()) out.push_back(std::move(line));
}

}  // namespace

void CurveToPolylines(const double* x, const double* y, int count, const PlotTransform& t,
                      std::vector<std::vector<wxPoint>>& out, int slack) {
  out.clear();
  if (!x || !y || count < 1 || !t.view.IsUsable() || t.area.width <= 0 || t.area.height <= 0) return;
  const double x0 = t.area.x - slack, y0 = t.area.y - slack;
  const double x1 = t.area.x + t.area.width - 1 + slack, y1 = t.area.y + t.area.height - 1 + slack;
  const double left = t.area.x, right = t.area.x + t.area.width;
  // Pixel coordinates far outside the area are held to a bound that keeps the arithmetic exact enough.
  const double bound = 1e9;

  // One group: consecutive points in the same pixel column, or all to the left or right of the area.
  constexpr int64_t kLeft = std::numeric_limits<int64_t>::min();
  constexpr int64_t kRight = std::numeric_limits<int64_t>::max();
  bool open = false;
  int64_t key = 0;
  Pt first{}, last{}, lo{}, hi{};
  int loAt = 0, hiAt = 0, n = 0;
  std::vector<Pt> run;

  auto flush = [&]() {
    if (!open) return;
    open = false;
    run.push_back(first);
    if (n == 1) return;
    if (key != kLeft && key != kRight) {
      // Lowest and highest value of the column, in the order they came.
      const Pt* a = loAt <= hiAt ? &lo : &hi;
      const Pt* b = loAt <= hiAt ? &hi : &lo;
      const int aAt = std::min(loAt, hiAt), bAt = std::max(loAt, hiAt);
      if (aAt != 0 && aAt != n - 1) run.push_back(*a);
      if (bAt != 0 && bAt != n - 1 && bAt != aAt) run.push_back(*b);
    }
    run.push_back(last);
  };
  auto endRun = [&]() {
    flush();
    ClipRun(run, x0, y0, x1, y1, out);
    run.clear();
  };

  for (int i = 0; i < count; ++i) {
    if (!std::isfinite(x[i]) || !std::isfinite(y[i])) {
      endRun();
      continue;
    }
    Pt p{std::clamp(t.XToPixel(x[i]), -bound, bound), std::clamp(t.YToPixel(y[i]), -bound, bound)};
    int64_t k;
    if (p.x < left)
      k = kLeft;
    else if (p.x >= right)
      k = kRight;
    else
      k = static_cast<int64_t>(std::floor(p.x));
    if (open && k == key) {
      last = p;
      if (p.y < lo.y) {
        lo = p;
        loAt = n;
      }
      if (p.y > hi.y) {
        hi = p;
        hiAt = n;
      }
      ++n;
      continue;
    }
    flush();
    open = true;
    key = k;
    first = last = lo = hi = p;
    loAt = hiAt = 0;
    n = 1;
  }
  endRun();
}

PlotLayout ComputePlotLayout(const PlotLayoutOptions& o, const std::vector<wxString>& yTickTexts,
                             const TextMeasure& measure) {
  PlotLayout l;
  const int pad = 4;
  const int lineH = measure("Xg").y;
  int top = pad, bottom = o.size.y - pad, leftEdge = pad, rightEdge = o.size.x - pad;

  if (o.showTitle && !o.title.empty()) {
    l.title = wxRect(leftEdge, top, std::max(0, rightEdge - leftEdge), lineH);
    top += lineH + pad;
  }
  if (o.showXLabel && !o.xLabel.empty()) {
    l.xLabel = wxRect(0, bottom - lineH, 0, lineH);
    bottom -= lineH + pad;
  }
  if (o.showXAxis) {
    l.xAxis = wxRect(0, bottom - lineH - 3, 0, lineH + 3);
    bottom -= lineH + 3;
  }
  if (o.showYLabel && !o.yLabel.empty()) {
    // Written upwards: as wide as one line of text.
    l.yLabel = wxRect(leftEdge, 0, lineH, 0);
    leftEdge += lineH + pad;
  }
  if (o.showYAxis) {
    int widest = 0;
    for (const wxString& s : yTickTexts) widest = std::max(widest, measure(s).x);
    l.yAxis = wxRect(leftEdge, 0, widest + 3, 0);
    leftEdge += widest + 3;
  }
  // Half a label of room to the right, so that the last x tick text is not cut.
  rightEdge -= lineH;
  l.area = wxRect(leftEdge, top, std::max(1, rightEdge - leftEdge), std::max(1, bottom - top));

  l.yAxis.y = l.area.y;
  l.yAxis.height = l.area.height;
  l.yLabel.y = l.area.y;
  l.yLabel.height = l.area.height;
  l.xAxis.x = l.area.x;
  l.xAxis.width = l.area.width;
  l.xLabel.x = l.area.x;
  l.xLabel.width = l.area.width;

  if (o.showKey && !o.keyEntries.empty()) {
    // The key: a box in the top right corner of the area, one line (pen sample and text) per curve.
    const int sample = 16;
    int widest = 0;
    for (const wxString& s : o.keyEntries) widest = std::max(widest, measure(s).x);
    l.keyLineHeight = lineH + 2;
    const int w = pad + sample + pad + widest + pad;
    const int h = pad + static_cast<int>(o.keyEntries.size()) * l.keyLineHeight + pad - 2;
    if (w + 2 * pad <= l.area.width && h + 2 * pad <= l.area.height)
      l.key = wxRect(l.area.GetRight() - pad - w + 1, l.area.y + pad, w, h);
  }
  return l;
}

}  // namespace plotkit
