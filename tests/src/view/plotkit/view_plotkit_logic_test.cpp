// The plot control's rules without a display: curve data over the caller's arrays (validity, points
// set one by one, the mean), fitting over all curves, a zoom kept while fitting is off, removing every
// curve releasing every view, ticks, and the reduction of long curves to pixel columns; the pictures'
// cache bounded by what it holds.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "BoundedCache.h"
#include "PlotLogic.h"
#include "wxPlotData.h"

using plotkit::PlotModel;
using plotkit::PlotRange;

namespace {

wxPlotData TwoPoints(double x0, double y0, double x1, double y1) {
  wxPlotData d;
  EXPECT_TRUE(d.Create(2, true));
  d.SetValue(0, x0, y0);
  d.SetValue(1, x1, y1);
  return d;
}

wxPlotData View(std::vector<double>& x, std::vector<double>& y) {
  wxPlotData d;
  d.Create(x.data(), y.data(), static_cast<int>(x.size()), true);
  return d;
}

}  // namespace

TEST(PlotData, ValidityOfCurveData) {
  double x[3] = {1, 2, 3}, y[3] = {4, 5, 6};
  struct Case {
    const char* what;
    double* x;
    double* y;
    int count;
    bool ok;
  } cases[] = {
      {"three points", x, y, 3, true},
      {"one point", x, y, 1, true},
      {"no point", x, y, 0, false},
      {"negative count", x, y, -4, false},
      {"x missing", nullptr, y, 3, false},
      {"y missing", x, nullptr, 3, false},
  };
  for (const Case& c : cases) {
    for (bool isStatic : {true, false}) {
      wxPlotData d;
      EXPECT_EQ(d.Create(c.x, c.y, c.count, isStatic), c.ok) << c.what;
      EXPECT_EQ(d.Ok(), c.ok) << c.what;
      EXPECT_EQ(d.GetCount(), c.ok ? c.count : 0) << c.what;
    }
  }
  wxPlotData none;
  EXPECT_FALSE(none.Ok());
  EXPECT_FALSE(none.Create(0, true));
  EXPECT_FALSE(none.Ok());
  // A curve that was valid is no longer after a failed Create.
  wxPlotData d;
  ASSERT_TRUE(d.Create(x, y, 3, true));
  EXPECT_FALSE(d.Create(x, y, 0, true));
  EXPECT_FALSE(d.Ok());
}

TEST(PlotData, StaticDataIsAViewAndOtherDataACopy) {
  std::vector<double> x = {0, 1, 2}, y = {5, 6, 7};
  wxPlotData view = View(x, y);
  EXPECT_EQ(view.GetXData(), x.data());
  EXPECT_EQ(view.GetYData(), y.data());
  y[1] = 60;  // a viewer overwrites its y values in place
  EXPECT_EQ(view.GetY(1), 60);

  wxPlotData copy;
  ASSERT_TRUE(copy.Create(x.data(), y.data(), 3, false));
  EXPECT_NE(copy.GetYData(), y.data());
  y[1] = 1;
  EXPECT_EQ(copy.GetY(1), 60);
}

TEST(PlotData, TwoPointCurveSetPointByPoint) {
  wxPlotData d;
  ASSERT_TRUE(d.Create(2, true));
  EXPECT_EQ(d.GetX(0), 0);
  EXPECT_EQ(d.GetY(1), 0);
  EXPECT_TRUE(d.SetValue(1, 82, 40));
  EXPECT_FALSE(d.SetValue(2, 1, 1));
  EXPECT_FALSE(d.SetValue(-1, 1, 1));
  EXPECT_EQ(d.GetX(1), 82);
  EXPECT_EQ(d.GetY(1), 40);
  // A copy shares the points: what the control keeps is what the window placed.
  wxPlotCurve kept = d;
  d.SetValue(0, 3, 4);
  EXPECT_EQ(kept.GetX(0), 3);
  EXPECT_EQ(kept.GetRefCount(), 2);
}

TEST(PlotData, AverageOfY) {
  std::vector<double> x = {0, 1, 2, 3}, y = {1, 2, 3, 10};
  wxPlotData d = View(x, y);
  struct Case {
    int start, count;
    double mean;
  } cases[] = {{0, -1, 4.0}, {0, 4, 4.0}, {0, 100, 4.0}, {1, 2, 2.5}, {3, -1, 10.0}, {0, 0, 0.0}, {4, -1, 0.0},
               {-1, -1, 0.0}};
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(d.GetAverage(c.start, c.count), c.mean) << c.start << "," << c.count;
  EXPECT_EQ(wxPlotData().GetAverage(0, -1), 0.0);
}

TEST(PlotData, PensSolidOfWidthOneWithRoundEnds) {
  wxGenericPen pen;
  pen.Create(wxColour(70, 70, 70), 1, wxPENSTYLE_SOLID, wxCAP_ROUND, wxJOIN_ROUND);
  wxPlotData d = TwoPoints(0, 0, 1, 1);
  d.SetPen(wxPLOTPEN_NORMAL, pen);
  EXPECT_EQ(d.GetPen(wxPLOTPEN_NORMAL), pen);
  EXPECT_EQ(d.GetPen(wxPLOTPEN_NORMAL).GetWidth(), 1);
  EXPECT_EQ(d.GetPen(wxPLOTPEN_NORMAL).GetCap(), wxCAP_ROUND);
  // The other pens keep the kit's defaults.
  EXPECT_EQ(d.GetPen(wxPLOTPEN_ACTIVE), wxPlotCurve::DefaultPen(wxPLOTPEN_ACTIVE));
  EXPECT_EQ(wxPlotData().GetPen(wxPLOTPEN_NORMAL).GetWidth(), 1);
}

// The curves of one record of a per-carrier viewer: the two white range curves, then the data.
struct FitCase {
  const char* what;
  std::vector<std::vector<double>> curves;  // x0, y0, x1, y1 ... per curve
  PlotRange view;
};

TEST(PlotModelFit, EachAddedCurveFitsTheViewToAllCurves) {
  const FitCase cases[] = {
      {"range curves alone fix the least area", {{0, 0, 82, 40}, {0, 0, 0, 0}}, {0, 82, 0, 40}},
      {"data inside the range", {{0, 0, 82, 40}, {0, 0, 0, 0}, {2, 10, 30, 35}}, {0, 82, 0, 40}},
      {"data beyond the range widens it", {{0, 0, 82, 40}, {0, 0, 0, 0}, {2, -5, 90, 55}}, {0, 90, -5, 55}},
      {"one flat curve", {{1, 3, 5, 3}}, {1, 5, 2.85, 3.15}},
      {"one point at the origin", {{0, 0}}, {-0.5, 0.5, -0.5, 0.5}},
  };
  for (const FitCase& c : cases) {
    PlotModel m;
    std::vector<std::vector<double>> xs, ys;
    for (const auto& pts : c.curves) {
      xs.emplace_back();
      ys.emplace_back();
      for (size_t i = 0; i + 1 < pts.size(); i += 2) {
        xs.back().push_back(pts[i]);
        ys.back().push_back(pts[i + 1]);
      }
    }
    for (size_t k = 0; k < xs.size(); ++k) EXPECT_EQ(m.AddCurve(View(xs[k], ys[k]), false), static_cast<int>(k));
    const PlotRange v = m.GetViewRect();
    EXPECT_NEAR(v.xMin, c.view.xMin, 1e-9) << c.what;
    EXPECT_NEAR(v.xMax, c.view.xMax, 1e-9) << c.what;
    EXPECT_NEAR(v.yMin, c.view.yMin, 1e-9) << c.what;
    EXPECT_NEAR(v.yMax, c.view.yMax, 1e-9) << c.what;
  }
}

TEST(PlotModelFit, NonFiniteValuesAreLeftOutOfTheFit) {
  std::vector<double> x = {0, 1, 2, 3}, y = {1, std::numeric_limits<double>::quiet_NaN(),
                                             std::numeric_limits<double>::infinity(), 5};
  PlotModel m;
  m.AddCurve(View(x, y), false);
  EXPECT_EQ(m.GetViewRect(), (PlotRange{0, 3, 1, 5}));
}

TEST(PlotModelFit, UserZoomSurvivesTheNextRecordWhileFittingIsOff) {
  std::vector<double> rx = {0, 82}, ry = {0, 40};
  std::vector<double> x = {1, 2, 3}, y = {10, 20, 30};
  PlotModel m;
  auto record = [&]() {
    m.DeleteCurve(-1);
    m.AddCurve(View(rx, ry), false);
    m.AddCurve(View(x, y), false);
  };
  record();
  EXPECT_EQ(m.GetViewRect(), (PlotRange{0, 82, 0, 40}));
  m.SetFitPlotOnNewCurve(false);  // the viewer switches fitting off after its first record
  const PlotRange zoom{10, 20, 5, 15};
  ASSERT_TRUE(m.SetViewRect(zoom));  // the user's mouse zoom
  y[1] = 35;
  record();
  EXPECT_EQ(m.GetViewRect(), zoom);
  // The way back: a fit to all curves on demand.
  EXPECT_TRUE(m.MakeCurveVisible(-1));
  EXPECT_EQ(m.GetViewRect(), (PlotRange{0, 82, 0, 40}));
  // Fitting on again (resize, close): the next record fits.
  m.SetViewRect(zoom);
  m.SetFitPlotOnNewCurve(true);
  record();
  EXPECT_EQ(m.GetViewRect(), (PlotRange{0, 82, 0, 40}));
}

TEST(PlotModelFit, UnusableViewsAndInvalidCurvesAreRefused) {
  PlotModel m;
  const PlotRange before = m.GetViewRect();
  for (PlotRange r : {PlotRange{1, 1, 0, 1}, PlotRange{0, 1, 2, 1}, PlotRange{0, std::nan(""), 0, 1},
                      PlotRange{0, 1, 0, std::numeric_limits<double>::infinity()}})
    EXPECT_FALSE(m.SetViewRect(r));
  EXPECT_EQ(m.GetViewRect(), before);
  EXPECT_EQ(m.AddCurve(wxPlotData(), false), -1);
  EXPECT_EQ(m.GetCurveCount(), 0);
  EXPECT_FALSE(m.MakeCurveVisible(-1));
  EXPECT_FALSE(m.MakeCurveVisible(3));
  EXPECT_FALSE(m.DeleteCurve(-1));
  EXPECT_FALSE(m.DeleteCurve(0));
}

TEST(PlotModelCurves, SelectFlagMakesTheActiveCurve) {
  std::vector<double> x = {0, 1}, y = {0, 1};
  PlotModel m;
  m.AddCurve(View(x, y), false);
  EXPECT_EQ(m.GetActiveIndex(), -1);
  m.AddCurve(View(x, y), true);
  m.AddCurve(View(x, y), false);
  EXPECT_EQ(m.GetActiveIndex(), 1);
  m.DeleteCurve(0);
  EXPECT_EQ(m.GetActiveIndex(), 0);
  m.DeleteCurve(0);
  EXPECT_EQ(m.GetActiveIndex(), -1);
}

// The viewers free or move their lists after removing the curves; under AddressSanitizer any read of
// them through the model would be reported.
TEST(PlotModelCurves, RemovingEveryCurveReleasesEveryView) {
  PlotModel m;
  auto* x = new double[3072];
  auto* y = new double[3072];
  for (int i = 0; i < 3072; ++i) {
    x[i] = i * 75.0 / 3072 + 1.80664;
    y[i] = i % 40;
  }
  wxPlotData data;
  ASSERT_TRUE(data.Create(x, y, 3072, true));
  wxPlotData range = TwoPoints(0, 0, 82, 40);
  m.AddCurve(range, false);
  m.AddCurve(data, true);
  EXPECT_EQ(data.GetRefCount(), 2);
  EXPECT_EQ(range.GetRefCount(), 2);
  const PlotRange view = m.GetViewRect();

  EXPECT_TRUE(m.DeleteCurve(-1));
  EXPECT_EQ(m.GetCurveCount(), 0);
  EXPECT_EQ(m.GetActiveIndex(), -1);
  EXPECT_EQ(data.GetRefCount(), 1);
  EXPECT_EQ(range.GetRefCount(), 1);
  data.Destroy();
  delete[] x;
  delete[] y;

  EXPECT_FALSE(m.MakeCurveVisible(-1));
  PlotRange bounds;
  EXPECT_FALSE(m.CurvesBounds(bounds));
  EXPECT_EQ(m.GetViewRect(), view);  // the view stays for the next record
  EXPECT_EQ(m.GetCurve(0), nullptr);
}

TEST(PlotTicks, CorrectedOnMultiplesUncorrectedFromTheEdge) {
  struct Case {
    double lo, hi;
    int pixels;
    bool correct;
    std::vector<double> ticks;
  } cases[] = {
      {0, 40, 300, true, {0, 5, 10, 15, 20, 25, 30, 35, 40}},
      {0, 40, 100, true, {0, 20, 40}},
      {1.3, 40, 100, true, {20, 40}},
      {1.3, 40, 100, false, {1.3, 21.3}},
      {-15, 30, 160, true, {-10, 0, 10, 20, 30}},
      {0, 0.01, 200, true, {0, 0.002, 0.004, 0.006, 0.008, 0.01}},
      {5, 5, 100, true, {}},
      {0, 1, 0, true, {}},
  };
  for (const Case& c : cases) {
    const std::vector<double> t = plotkit::ComputeTicks(c.lo, c.hi, c.pixels, 30, c.correct);
    ASSERT_EQ(t.size(), c.ticks.size()) << c.lo << ".." << c.hi;
    for (size_t i = 0; i < t.size(); ++i) EXPECT_NEAR(t[i], c.ticks[i], 1e-9) << c.lo << ".." << c.hi;
  }
  EXPECT_EQ(plotkit::FormatTick(20, 5), "20");
  EXPECT_EQ(plotkit::FormatTick(0.004, 0.002), "0.004");
  EXPECT_EQ(plotkit::FormatTick(1.3, 20), "1.3");  // an unrounded start keeps a decimal
}

// The texts of the ticks over the ranges the viewers show: no needless decimals (a whole value on a
// whole step reads "170", not "170.0"), uncorrected ticks starting at the view's edge.
TEST(PlotTicks, TextsCarryOnlyTheDecimalsTheyNeed) {
  struct Case {
    double lo, hi;
    int pixels;
    bool correct;
    std::vector<wxString> texts;
  } cases[] = {
      {0, 12, 200, true, {"0", "2", "4", "6", "8", "10", "12"}},
      {0, 12, 200, false, {"0", "2", "4", "6", "8", "10", "12"}},
      {-200, -100, 300, true, {"-200", "-190", "-180", "-170", "-160", "-150", "-140", "-130", "-120", "-110", "-100"}},
      {-190, -100, 150, false, {"-190", "-170", "-150", "-130", "-110"}},
      {10, 180, 270, false, {"10", "30", "50", "70", "90", "110", "130", "150", "170"}},
      {0, 752.9, 300, true, {"0", "100", "200", "300", "400", "500", "600", "700"}},
      {0.001, 0.004, 300, true,
       {"0.001", "0.0015", "0.002", "0.0025", "0.003", "0.0035", "0.004"}},
      {0.0013, 0.004, 100, false, {"0.0013", "0.0023", "0.0033"}},
      {0.001, 0.004, 100, false, {"0.001", "0.002", "0.003", "0.004"}},
      {1.80664, 76.8, 160, false, {"1.8", "21.8", "41.8", "61.8"}},
      {-0.5, 2, 150, false, {"-0.5", "0", "0.5", "1", "1.5", "2"}},
  };
  for (const Case& c : cases) {
    const std::vector<double> ticks = plotkit::ComputeTicks(c.lo, c.hi, c.pixels, 30, c.correct);
    std::vector<wxString> texts;
    for (double v : ticks) texts.push_back(plotkit::FormatTick(v, plotkit::TickStep(ticks)));
    EXPECT_EQ(texts, c.texts) << c.lo << ".." << c.hi << (c.correct ? " corrected" : "");
  }
}

namespace {
plotkit::PlotTransform Transform(PlotRange view, int width, int height) {
  return plotkit::PlotTransform{view, wxRect(10, 20, width, height)};
}

size_t PointCount(const std::vector<std::vector<wxPoint>>& lines) {
  size_t n = 0;
  for (const auto& l : lines) n += l.size();
  return n;
}
}  // namespace

TEST(PlotReduction, LongCurvesCostTheirWidthInPixels) {
  // A day of sniffer points, a 3072-carrier record and a short curve, into 800 columns.
  for (int n : {86400, 3072, 100}) {
    std::vector<double> x(n), y(n);
    for (int i = 0; i < n; ++i) {
      x[i] = i;
      y[i] = (i % 7) * 10.0 + (i % 2);  // ragged: every column holds its own lowest and highest value
    }
    std::vector<std::vector<wxPoint>> lines;
    const auto t = Transform({0, double(n - 1), 0, 61}, 800, 300);
    plotkit::CurveToPolylines(x.data(), y.data(), n, t, lines);
    EXPECT_LE(PointCount(lines), std::min<size_t>(n, 4 * 800 + 2)) << n;
    // Every column keeps its lowest and highest value: the drawn extent in y is the curve's.
    int top = 1 << 30, bottom = -(1 << 30);
    for (const auto& l : lines)
      for (const wxPoint& p : l) {
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
        EXPECT_GE(p.x, t.area.x);
        EXPECT_LE(p.x, t.area.GetRight());
      }
    // The view's top and bottom are the area's first and last row.
    EXPECT_EQ(top, t.area.y) << n;
    EXPECT_EQ(bottom, t.area.GetBottom()) << n;
  }
}

// Curves along the view's edges (0-bit carriers, 0 dB, a 0 % line, the last carrier) land on the area's
// first and last pixel, inside the clip, whatever the area's size.
TEST(PlotReduction, CurvesAtTheViewsEdgesFallInsideTheArea) {
  struct Case {
    const char* what;
    std::vector<double> x, y;
    PlotRange view;
    wxRect area;
  } cases[] = {
      {"along the bottom", {0, 40, 82}, {0, 0, 0}, {0, 82, 0, 40}, wxRect(40, 20, 600, 300)},
      {"along the top", {0, 40, 82}, {40, 40, 40}, {0, 82, 0, 40}, wxRect(40, 20, 600, 300)},
      {"up the left edge", {0, 0}, {0, 40}, {0, 82, 0, 40}, wxRect(40, 20, 600, 300)},
      {"up the right edge", {82, 82}, {0, 40}, {0, 82, 0, 40}, wxRect(40, 20, 600, 300)},
      {"negative view, both corners", {-10, 10}, {-200, -100}, {-10, 10, -200, -100}, wxRect(3, 7, 97, 51)},
      {"an area of one pixel", {0, 1}, {0, 1}, {0, 1, 0, 1}, wxRect(5, 5, 1, 1)},
  };
  for (const Case& c : cases) {
    const plotkit::PlotTransform t{c.view, c.area};
    EXPECT_EQ(std::lround(t.XToPixel(c.view.xMin)), c.area.x) << c.what;
    EXPECT_EQ(std::lround(t.XToPixel(c.view.xMax)), c.area.GetRight()) << c.what;
    EXPECT_EQ(std::lround(t.YToPixel(c.view.yMax)), c.area.y) << c.what;
    EXPECT_EQ(std::lround(t.YToPixel(c.view.yMin)), c.area.GetBottom()) << c.what;
    // The mouse's way back: a pixel maps to the value that maps to it.
    if (c.area.width > 1 && c.area.height > 1) {
      EXPECT_NEAR(t.PixelToX(t.XToPixel(c.view.xMax)), c.view.xMax, 1e-9) << c.what;
      EXPECT_NEAR(t.PixelToY(t.YToPixel(c.view.yMin)), c.view.yMin, 1e-9) << c.what;
    }

    std::vector<std::vector<wxPoint>> lines;
    plotkit::CurveToPolylines(c.x.data(), c.y.data(), static_cast<int>(c.x.size()), t, lines, 0);
    ASSERT_FALSE(lines.empty()) << c.what << ": clipped away";
    size_t points = 0;
    for (const auto& l : lines)
      for (const wxPoint& p : l) {
        EXPECT_TRUE(c.area.Contains(p)) << c.what << ": " << p.x << "," << p.y;
        ++points;
      }
    EXPECT_GE(points, c.area.width > 1 ? 2u : 1u) << c.what;
  }
}

TEST(PlotReduction, SpikeInOneColumnIsKept) {
  const int n = 86400;
  std::vector<double> x(n), y(n, 1.0);
  for (int i = 0; i < n; ++i) x[i] = i;
  y[43210] = 100.0;
  std::vector<std::vector<wxPoint>> lines;
  const auto t = Transform({0, double(n - 1), 0, 100}, 640, 200);
  plotkit::CurveToPolylines(x.data(), y.data(), n, t, lines);
  const int spikeY = static_cast<int>(std::lround(t.YToPixel(100)));
  bool seen = false;
  for (const auto& l : lines)
    for (const wxPoint& p : l) seen |= (p.y == spikeY);
  EXPECT_TRUE(seen);
}

TEST(PlotReduction, ZoomedViewDrawsOnlyWhatShowsAndClipsAtTheEdges) {
  const int n = 3072;
  std::vector<double> x(n), y(n);
  for (int i = 0; i < n; ++i) {
    x[i] = i;
    y[i] = i;  // a diagonal
  }
  std::vector<std::vector<wxPoint>> lines;
  const auto t = Transform({1000, 1100, 1000, 1100}, 200, 200);
  plotkit::CurveToPolylines(x.data(), y.data(), n, t, lines);
  ASSERT_FALSE(lines.empty());
  EXPECT_LE(PointCount(lines), 2u * 101 + 8);
  for (const auto& l : lines)
    for (const wxPoint& p : l) {
      EXPECT_GE(p.x, t.area.x - 2);
      EXPECT_LE(p.x, t.area.GetRight() + 2);
      EXPECT_GE(p.y, t.area.y - 2);
      EXPECT_LE(p.y, t.area.GetBottom() + 2);
    }
}

TEST(PlotReduction, SegmentsToFarPointsAreClippedNotDropped) {
  // Two points far outside on either side: the line between them crosses the whole area.
  double x[2] = {-1e12, 1e12}, y[2] = {0.5, 0.5};
  std::vector<std::vector<wxPoint>> lines;
  const auto t = Transform({0, 1, 0, 1}, 100, 100);
  plotkit::CurveToPolylines(x, y, 2, t, lines);
  ASSERT_EQ(lines.size(), 1u);
  ASSERT_EQ(lines[0].size(), 2u);
  EXPECT_LE(lines[0][0].x, t.area.x);
  EXPECT_GE(lines[0][1].x, t.area.GetRight());
  EXPECT_EQ(lines[0][0].y, lines[0][1].y);
}

TEST(PlotReduction, NonFiniteValuesBreakTheLine) {
  double x[5] = {0, 1, 2, 3, 4};
  double y[5] = {1, 2, std::nan(""), 2, 1};
  std::vector<std::vector<wxPoint>> lines;
  plotkit::CurveToPolylines(x, y, 5, Transform({0, 4, 0, 3}, 400, 300), lines);
  EXPECT_EQ(lines.size(), 2u);
  lines.clear();
  plotkit::CurveToPolylines(x, y, 5, Transform({0, 4, 0, 0}, 400, 300), lines);  // unusable view
  EXPECT_TRUE(lines.empty());
}

TEST(PlotLayout, PartsShownTakeTheirRoomAndTheKeyListsItsEntries) {
  const plotkit::TextMeasure measure = [](const wxString& s) { return wxSize(7 * static_cast<int>(s.length()), 12); };
  plotkit::PlotLayoutOptions o;
  o.size = wxSize(660, 335);
  o.title = "SNR Path1 - 00:11:22:33:44:55 to 66:77:88:99:aa:bb";
  o.xLabel = "MHz";
  o.yLabel = "dB";
  o.keyEntries = {"Curve 1 (3072 points)", "Curve 2 (3072 points)"};
  const plotkit::PlotLayout all = plotkit::ComputePlotLayout(o, {"0", "10", "40"}, measure);
  EXPECT_FALSE(all.title.IsEmpty());
  EXPECT_FALSE(all.key.IsEmpty());
  EXPECT_TRUE(wxRect(all.area).Intersect(all.key) == all.key);  // the key stands inside the area
  EXPECT_GE(all.key.height, 2 * 12);
  EXPECT_EQ(all.yAxis.width, 14 + 3);

  o.showTitle = o.showXLabel = o.showYLabel = o.showXAxis = o.showYAxis = false;
  o.keyEntries.clear();
  const plotkit::PlotLayout bare = plotkit::ComputePlotLayout(o, {"0", "10", "40"}, measure);
  EXPECT_TRUE(bare.key.IsEmpty());
  EXPECT_GT(bare.area.width, all.area.width);
  EXPECT_GT(bare.area.height, all.area.height);
  // A control too small for its parts still gets an area of at least one pixel.
  o.size = wxSize(3, 3);
  const plotkit::PlotLayout tiny = plotkit::ComputePlotLayout(o, {}, measure);
  EXPECT_GE(tiny.area.width, 1);
  EXPECT_GE(tiny.area.height, 1);
}

TEST(PlotModelFit, ValuesTooFarApartForAViewLeaveTheViewAsItWas) {
  // A span that overflows (1e308 - -1e308) gives no usable view; drawing such a curve still clips.
  std::vector<double> x = {0, 1, 2}, y = {-1e308, 0, 1e308};
  PlotModel m;
  const PlotRange before = m.GetViewRect();
  EXPECT_EQ(m.AddCurve(View(x, y), false), 0);
  EXPECT_EQ(m.GetViewRect(), before);
  std::vector<std::vector<wxPoint>> lines;
  plotkit::CurveToPolylines(x.data(), y.data(), 3, plotkit::PlotTransform{PlotRange{0, 2, -1, 1}, wxRect(0, 0, 100, 100)},
                            lines);
  for (const auto& l : lines)
    for (const wxPoint& p : l) {
      EXPECT_GE(p.y, -2);
      EXPECT_LE(p.y, 101);
    }
}

// The cache keeps what its budget holds, letting the least recently used go first: a value looked up
// is kept over older ones, a value kept again under its key replaces the old one and its cost, and a
// value dearer than the whole budget is not kept (nor does it push the others out).
TEST(BoundedCache, KeepsTheMostRecentlyUsedWithinItsBudget) {
  plotkit::BoundedCache<int, std::string> cache(100);
  ASSERT_NE(cache.Add(1, "one", 40), nullptr);
  ASSERT_NE(cache.Add(2, "two", 40), nullptr);
  ASSERT_NE(cache.Find(1), nullptr);  // 1 is now more recent than 2
  ASSERT_NE(cache.Add(3, "three", 40), nullptr);
  EXPECT_EQ(cache.Find(2), nullptr);
  ASSERT_NE(cache.Find(1), nullptr);
  EXPECT_EQ(*cache.Find(1), "one");
  EXPECT_EQ(*cache.Find(3), "three");
  EXPECT_EQ(cache.Held(), 80u);

  EXPECT_EQ(cache.Add(4, "too dear", 101), nullptr);
  EXPECT_EQ(cache.Count(), 2u);
  EXPECT_EQ(cache.Held(), 80u);

  ASSERT_NE(cache.Add(3, "three again", 10), nullptr);
  EXPECT_EQ(*cache.Find(3), "three again");
  EXPECT_EQ(cache.Held(), 50u);

  // Many values, whatever their number, never hold more than the budget.
  for (int k = 10; k < 1000; ++k) {
    cache.Add(k, "v", static_cast<size_t>(1 + k % 37));
    ASSERT_LE(cache.Held(), 100u);
  }
  EXPECT_NE(cache.Find(999), nullptr);
}
