// Bar-chart geometry without a display: bars side by side and stacked, bounds from the data and fixed
// bounds, whole-number value labels, bar widths of 0, many categories reduced to pixel columns, the
// category labels that fit, the legend box, and who frees what.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "Chart.h"
#include "ChartGeometry.h"
#include "wxChartPanel.h"

namespace {

// Six pixels per character, ten per line; counts the texts measured.
struct FakeMeasure {
  int* calls;
  wxSize operator()(const wxString& s) const {
    ++*calls;
    return wxSize(6 * static_cast<int>(s.length()), 10);
  }
};

struct Spec {
  std::vector<wxString> labels;
  std::vector<std::vector<double>> series;
  bool stacked = false;
  int width = 10;
  int gap = 0;
  bool fixed = false;
  double fixedLo = 0, fixedHi = 100;
  bool integer = true;
  unsigned int labelCount = 3;
  bool legend = false;
  bool vertical = true;
  int catMarginMin = 5, catMarginMax = 0;
};

// Builds a chart the way the viewers do.
Chart* Build(const Spec& s) {
  std::vector<wxString> labels = s.labels;
  auto* ds = new CategorySimpleDataset(labels.data(), static_cast<unsigned int>(labels.size()));
  const char* names[] = {"Min", "Current", "Max", "s3", "s4", "s5", "s6", "s7", "s8", "s9"};
  for (size_t k = 0; k < s.series.size(); ++k) {
    std::vector<double> v = s.series[k];
    ds->AddSerie(names[k % 10], v.data(), static_cast<unsigned int>(v.size()));
  }
  BarType* type = s.stacked ? static_cast<BarType*>(new StackedBarType(s.width, 0.0))
                            : static_cast<BarType*>(new NormalBarType(s.width, s.gap, 0.0));
  auto* renderer = new BarRenderer(type);
  for (unsigned int k = 0; k < s.series.size(); ++k)
    renderer->SetBarDraw(k, new FillAreaDraw(wxColour(255, 160, 122), wxColour(255, 160, 122)));
  ds->SetRenderer(renderer);
  auto* plot = new BarPlot();
  auto* left = new NumberAxis(AXIS_LEFT);
  left->SetMargins(5, 0);
  if (s.fixed) left->SetFixedBounds(s.fixedLo, s.fixedHi);
  left->IntegerValues(s.integer);
  left->SetLabelCount(s.labelCount);
  auto* bottom = new CategoryAxis(AXIS_BOTTOM);
  bottom->SetMargins(s.catMarginMin, s.catMarginMax);
  bottom->SetVerticalLabelText(s.vertical);
  plot->AddAxis(left);
  plot->AddAxis(bottom);
  plot->AddDataset(ds);
  plot->LinkDataHorizontalAxis(0, 0);
  plot->LinkDataVerticalAxis(0, 0);
  plot->SetDrawGrid(true, false);
  if (s.legend) plot->SetLegend(new Legend(wxCENTER, wxRIGHT, new FillAreaDraw(wxPen(wxColour(0, 0, 0)), wxBrush(wxColour(255, 255, 255))), 2, 2));
  return new Chart(plot, wxEmptyString);
}

chartkit::ChartLayout Layout(const Spec& s, wxSize size = wxSize(600, 300), int* calls = nullptr) {
  int local = 0;
  Chart* chart = Build(s);
  chartkit::ChartLayout l = chartkit::LayoutChart(*chart, size, FakeMeasure{calls ? calls : &local});
  delete chart;
  return l;
}

std::vector<wxRect> BarsOf(const chartkit::ChartLayout& l, unsigned int serie) {
  std::vector<wxRect> out;
  for (const auto& b : l.bars)
    if (b.serie == serie) out.push_back(b.rect);
  return out;
}

}  // namespace

TEST(ChartGeometry, SideBySideBarsShareTheirCategory) {
  for (int gap : {0, 3}) {
    Spec s;
    s.labels = {"a", "b", "c"};
    s.series = {{10, 20, 30}, {5, 5, 5}};
    s.gap = gap;
    const auto l = Layout(s);
    ASSERT_TRUE(l.drawable);
    const auto s0 = BarsOf(l, 0), s1 = BarsOf(l, 1);
    ASSERT_EQ(s0.size(), 3u);
    ASSERT_EQ(s1.size(), 3u);
    const double step = (l.area.width - 5.0) / 3;
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(s0[i].width, 10);
      EXPECT_EQ(s1[i].x, s0[i].x + 10 + gap) << "gap " << gap;
      // The pair is centred on its category.
      const double centre = l.area.x + 5 + (i + 0.5) * step;
      EXPECT_NEAR((s0[i].x + s1[i].GetRight() + 1) / 2.0, centre, 1.0);
      // Both stand on the base.
      EXPECT_EQ(s0[i].GetBottom(), s1[i].GetBottom());
    }
    EXPECT_NEAR(s0[2].height, 6.0 * s1[2].height, 6.0);
  }
}

TEST(ChartGeometry, StackedBarsStandOnEachOther) {
  Spec s;
  s.labels = {"i0", "", "", "", "", "i1"};
  s.series = {{10, 0, 5, 5, 5, 20}, {5, 5, 5, 5, 5, 5}, {1, 1, 1, 1, 1, 1}};
  s.stacked = true;
  s.width = 6;
  const auto l = Layout(s);
  // A zero value draws no bar; every other one sits on the series below it.
  ASSERT_EQ(BarsOf(l, 0).size(), 5u);
  for (unsigned int cat : {0u, 2u, 5u}) {
    wxRect r[3];
    for (const auto& b : l.bars)
      if (b.category == cat) r[b.serie] = b.rect;
    EXPECT_EQ(r[0].width, 6);
    EXPECT_EQ(r[1].x, r[0].x);
    EXPECT_EQ(r[1].GetBottom() + 1, r[0].y) << cat;
    EXPECT_EQ(r[2].GetBottom() + 1, r[1].y) << cat;
  }
}

TEST(ChartGeometry, ValueBoundsFromTheDataOrFixed) {
  struct Case {
    const char* what;
    std::vector<std::vector<double>> series;
    bool stacked, fixed, integer;
    double lo, hi;
    std::vector<wxString> texts;
  } cases[] = {
      {"side by side: the largest value, base included", {{10, 20, 30}, {5, 5, 5}}, false, false, true, 0, 30,
       {"0", "15", "30"}},
      {"stacked: the sums, up to a round bound", {{10, 20, 30}, {5, 50, 5}}, true, false, true, 0, 80,
       {"0", "40", "80"}},
      {"whole-number labels widen the bound", {{7, 1, 2}}, false, false, true, 0, 8, {"0", "4", "8"}},
      {"all zero grows to one label gap each", {{0, 0, 0}}, false, false, true, 0, 2, {"0", "1", "2"}},
      {"negative values reach below the base", {{-5, 3, 0}}, false, false, true, -5, 5, {"-5", "0", "5"}},
      {"fixed 0 to 100 whatever the data", {{150, -3, 20}}, false, true, true, 0, 100, {"0", "50", "100"}},
      {"values that are not numbers count as 0", {{NAN, INFINITY, 4}}, false, false, true, 0, 4, {"0", "2", "4"}},
      {"fractions without whole-number labels", {{0.5, 1.5, 0.25}}, false, false, false, 0, 2, {"0", "1", "2"}},
  };
  for (const Case& c : cases) {
    Spec s;
    s.labels = {"a", "b", "c"};
    s.series = c.series;
    s.stacked = c.stacked;
    s.fixed = c.fixed;
    s.integer = c.integer;
    const auto l = Layout(s);
    EXPECT_DOUBLE_EQ(l.valueLo, c.lo) << c.what;
    EXPECT_DOUBLE_EQ(l.valueHi, c.hi) << c.what;
    ASSERT_EQ(l.valueTexts.size(), c.texts.size()) << c.what;
    for (size_t i = 0; i < c.texts.size(); ++i) EXPECT_EQ(l.valueTexts[i], c.texts[i]) << c.what;
    // Labels from the bottom of the area (less the margin of 5) to its top.
    EXPECT_EQ(l.valueLabelY.front(), l.area.GetBottom() - 5) << c.what;
    EXPECT_EQ(l.valueLabelY.back(), l.area.y) << c.what;
  }
}

// Bounds from the data are round: the labels of a statistics chart (five labels, fractions allowed)
// over 0 to 752.9 read 0, 200, ... 800, not the range cut in four (752.941, 564.706, ...).
TEST(ChartGeometry, AutomaticBoundsGiveRoundLabels) {
  struct Case {
    double lo, hi;
    bool integer;
    unsigned int labels;
    double boundLo, boundHi;
    std::vector<wxString> texts;
  } cases[] = {
      {0, 752.941, false, 5, 0, 800, {"0", "200", "400", "600", "800"}},
      {0, 752.941, true, 3, 0, 800, {"0", "400", "800"}},
      {0, 12, false, 5, 0, 12, {"0", "3", "6", "9", "12"}},
      {0, 12, true, 3, 0, 12, {"0", "6", "12"}},
      {-200, -100, false, 5, -200, -100, {"-200", "-175", "-150", "-125", "-100"}},
      {-200, -100, true, 3, -200, -100, {"-200", "-150", "-100"}},
      {0.001, 0.004, false, 5, 0.001, 0.005, {"0.001", "0.002", "0.003", "0.004", "0.005"}},
      {0.001, 0.004, true, 3, 0, 2, {"0", "1", "2"}},
      {0, 30, true, 3, 0, 30, {"0", "15", "30"}},
      {3, 997, true, 3, 0, 1000, {"0", "500", "1000"}},
  };
  for (const Case& c : cases) {
    NumberAxis axis(AXIS_LEFT);
    if (c.integer) axis.IntegerValues();
    axis.SetLabelCount(c.labels);
    double lo = 0, hi = 0;
    chartkit::AxisBounds(axis, true, c.lo, c.hi, lo, hi);
    EXPECT_NEAR(lo, c.boundLo, 1e-12) << c.lo << ".." << c.hi;
    EXPECT_NEAR(hi, c.boundHi, 1e-12) << c.lo << ".." << c.hi;
    std::vector<wxString> texts;
    for (double v : chartkit::AxisLabelValues(lo, hi, axis.GetLabelCount()))
      texts.push_back(chartkit::AxisLabelText(axis, v));
    EXPECT_EQ(texts, c.texts) << c.lo << ".." << c.hi;
  }
}

TEST(ChartGeometry, FixedBoundsClipBarsAndScaleThem) {
  Spec s;
  s.labels = {"a", "b", "c"};
  s.series = {{50, 100, 250}};
  s.fixed = true;
  const auto l = Layout(s);
  const auto bars = BarsOf(l, 0);
  ASSERT_EQ(bars.size(), 3u);
  EXPECT_NEAR(bars[1].height, 2.0 * bars[0].height, 1.0);
  EXPECT_EQ(bars[1].y, l.area.y);
  EXPECT_LT(bars[2].y, l.area.y);  // beyond the bound: drawn up to the edge, clipped by the area
}

TEST(ChartGeometry, BarWidthsInPixelsAndZeroDrawnAsOnePixel) {
  for (int width : {0, 1, 8, 48}) {
    Spec s;
    s.labels = std::vector<wxString>(25, wxString());
    s.series = {std::vector<double>(25, 3.0)};
    s.width = width;
    const auto l = Layout(s, wxSize(1300, 300));
    for (const wxRect& r : BarsOf(l, 0)) EXPECT_EQ(r.width, std::max(1, width));
  }
}

TEST(ChartGeometry, CategoriesDenserThanPixelsAreReducedToOneBarPerColumn) {
  // An FLR record of 65535 slots: width 834 / 65535 = 0.
  const unsigned int n = 65535;
  Spec s;
  s.labels.resize(n);
  for (unsigned int i = 0; i < n; i += 5) s.labels[i] = wxString::Format("%u", i);
  std::vector<double> v(n, 10.0);
  v[40000] = 100.0;  // one slot with a loss peak
  s.series = {v};
  s.width = 0;
  s.fixed = true;
  int calls = 0;
  const auto l = Layout(s, wxSize(1000, 500), &calls);
  EXPECT_TRUE(l.reduced);
  const auto bars = BarsOf(l, 0);
  EXPECT_LE(bars.size(), static_cast<size_t>(l.area.width));
  EXPECT_GE(bars.size(), static_cast<size_t>(l.area.width) - 10);
  bool peak = false;
  for (const auto& b : l.bars) peak |= (b.category == 40000 && b.rect.y == l.area.y);
  EXPECT_TRUE(peak);
  // Only the labels that fit are measured and kept, none touching the one before.
  EXPECT_LT(calls, 400);
  ASSERT_FALSE(l.categoryLabels.empty());
  for (size_t i = 1; i < l.categoryLabels.size(); ++i)
    EXPECT_GT(l.categoryLabels[i].position.x, l.categoryLabels[i - 1].position.x + 10);
}

TEST(ChartGeometry, VerticalCategoryLabelsThatFitAreKept) {
  // The BLER slot labels: "i0" .. "i7" every fifth slot, 160 slots.
  Spec s;
  for (unsigned int i = 0; i < 160; ++i) s.labels.push_back(i % 5 == 0 ? wxString::Format("i%u", (i / 5) % 8) : "");
  s.series = {std::vector<double>(160, 1.0)};
  s.stacked = true;
  s.width = 6;
  s.catMarginMin = 5;
  s.catMarginMax = 15;
  {
    const auto l = Layout(s, wxSize(1200, 300));
    EXPECT_EQ(l.categoryLabels.size(), 32u);  // room for all: 7 pixels per slot
    EXPECT_EQ(l.categoryLabels.front().text, "i0");
    EXPECT_EQ(l.categoryAxis.height, 4 + 12);  // as tall as the longest label is wide
    // Upwards: the text's anchor is its lower end, 4 pixels plus its length below the area.
    EXPECT_EQ(l.categoryLabels.front().position.y, l.area.GetBottom() + 1 + 4 + 12);
  }
  {
    const auto l = Layout(s, wxSize(260, 300));  // too narrow: every other label is left out
    EXPECT_LT(l.categoryLabels.size(), 32u);
    EXPECT_GT(l.categoryLabels.size(), 0u);
    for (size_t i = 1; i < l.categoryLabels.size(); ++i)
      EXPECT_GE(l.categoryLabels[i].position.x, l.categoryLabels[i - 1].position.x + 10);
  }
  s.vertical = false;
  const auto across = Layout(s, wxSize(1200, 300));
  EXPECT_EQ(across.categoryAxis.height, 4 + 10);
}

TEST(ChartGeometry, CategoryMarginsKeepRoomAtBothEnds) {
  Spec s;
  s.labels = {"i0", "i1", "i2", "i3", "i4", "i5", "i6", "i7"};
  s.series = {std::vector<double>(8, 1.0)};
  s.catMarginMin = 60;
  s.catMarginMax = 60;
  s.width = 30;
  const auto l = Layout(s, wxSize(800, 300));
  const double step = (l.area.width - 120.0) / 8;
  EXPECT_NEAR(BarsOf(l, 0).front().x + 15, l.area.x + 60 + step / 2, 1.0);
  EXPECT_NEAR(BarsOf(l, 0).back().x + 15, l.area.GetRight() + 1 - 60 - step / 2, 1.0);
}

TEST(ChartGeometry, LegendBoxAtTheRightCentredVertically) {
  Spec s;
  s.labels = {"i0", "i1", "i2"};
  s.series = {{1, 2, 3}, {2, 3, 4}, {3, 4, 5}};
  s.legend = true;
  const wxSize size(600, 300);
  const auto l = Layout(s, size);
  // Margin 2 around: a symbol of 6, a gap of 2, the longest name ("Current", 42 pixels); one line each.
  EXPECT_EQ(l.legend.width, 2 + 6 + 2 + 42 + 2);
  EXPECT_EQ(l.legend.height, 2 + 3 * 10 + 2);
  EXPECT_EQ(l.legend.GetRight(), size.x - 4 - 1);
  EXPECT_LT(l.area.GetRight(), l.legend.x);
  EXPECT_NEAR(l.legend.y + l.legend.height / 2.0, l.area.y + l.area.height / 2.0, 1.0);
  ASSERT_EQ(l.legendEntries.size(), 3u);
  for (const auto& e : l.legendEntries) {
    EXPECT_TRUE(wxRect(l.legend).Intersect(e.symbol) == e.symbol);
    EXPECT_EQ(e.textPosition.x, e.symbol.GetRight() + 1 + 2);
  }
  s.legend = false;
  const auto none = Layout(s, size);
  EXPECT_TRUE(none.legend.IsEmpty());
  EXPECT_GT(none.area.width, l.area.width);
}

TEST(ChartGeometry, DatasetCopiesLabelsAndValues) {
  std::vector<wxString> labels = {"a", "b"};
  std::vector<double> values = {1, 2, 3};  // one more than there are categories
  CategorySimpleDataset ds(labels.data(), 2);
  ds.AddSerie("s", values.data(), 3);
  ds.AddSerie("short", values.data(), 1);
  ds.AddSerie("none", nullptr, 5);
  labels[0] = "changed";
  values[0] = 99;
  EXPECT_EQ(ds.GetName(0), "a");
  EXPECT_EQ(ds.GetValue(0, 0), 1);
  EXPECT_EQ(ds.GetValue(2, 0), 0);  // past the categories: not kept
  EXPECT_EQ(ds.GetValue(1, 1), 0);  // past the series' values
  EXPECT_EQ(ds.GetValue(0, 2), 0);
  EXPECT_EQ(ds.GetSerieCount(), 3u);
  EXPECT_EQ(ds.GetSerieName(1), "short");
}

TEST(ChartGeometry, ChartsThatCannotBeDrawnLayOutEmpty) {
  Chart empty(nullptr);
  int calls = 0;
  EXPECT_FALSE(chartkit::LayoutChart(empty, wxSize(100, 100), FakeMeasure{&calls}).drawable);
  auto* plot = new BarPlot();  // no dataset, no axes
  Chart bare(plot);
  EXPECT_FALSE(chartkit::LayoutChart(bare, wxSize(100, 100), FakeMeasure{&calls}).drawable);
  Spec s;  // no categories at all
  s.series = {{}};
  const auto l = Layout(s, wxSize(100, 100));
  EXPECT_TRUE(l.drawable);
  EXPECT_TRUE(l.bars.empty());
  EXPECT_EQ(l.valueTexts.size(), 3u);
}

namespace {
int g_datasets = 0, g_renderers = 0, g_draws = 0, g_types = 0;
struct CountingDataset : CategorySimpleDataset {
  using CategorySimpleDataset::CategorySimpleDataset;
  ~CountingDataset() override { ++g_datasets; }
};
struct CountingRenderer : BarRenderer {
  using BarRenderer::BarRenderer;
  ~CountingRenderer() override { ++g_renderers; }
};
struct CountingDraw : FillAreaDraw {
  CountingDraw() : FillAreaDraw(wxColour(1, 2, 3), wxColour(4, 5, 6)) {}
  ~CountingDraw() override { ++g_draws; }
};
struct CountingType : NormalBarType {
  CountingType() : NormalBarType(5) {}
  ~CountingType() override { ++g_types; }
};
}  // namespace

TEST(ChartOwnership, ChartFreesPlotDatasetRendererAndLooksOnce) {
  g_datasets = g_renderers = g_draws = g_types = 0;
  {
    wxString labels[2] = {"a", "b"};
    auto* ds = new CountingDataset(labels, 2);
    auto* r = new CountingRenderer(new CountingType());
    auto* look = new CountingDraw();
    r->SetBarDraw(0, look);
    r->SetBarDraw(0, look);             // the same look again is kept
    r->SetBarDraw(1, new CountingDraw());
    r->SetBarDraw(1, new CountingDraw());  // replaces (and frees) the one before
    EXPECT_EQ(g_draws, 1);
    ds->SetRenderer(r);
    ds->SetRenderer(r);
    auto* plot = new BarPlot();
    plot->AddDataset(ds);
    plot->SetLegend(new Legend(wxCENTER, wxRIGHT, new CountingDraw()));
    Chart chart(plot, "");
    EXPECT_EQ(g_datasets + g_renderers + g_types, 0);
  }
  EXPECT_EQ(g_datasets, 1);
  EXPECT_EQ(g_renderers, 1);
  EXPECT_EQ(g_types, 1);
  EXPECT_EQ(g_draws, 1 + 2 + 1);  // replaced one, the two series' looks, the legend's background
}

// The panel's ownership needs no window on the screen: a panel not yet created takes charts too.
TEST(ChartOwnership, SetChartFreesThePreviousChartAndItsDatasetOnce) {
  g_datasets = 0;
  auto make = []() {
    wxString labels[1] = {"a"};
    auto* plot = new BarPlot();
    plot->AddDataset(new CountingDataset(labels, 1));
    return new Chart(plot, "");
  };
  {
    wxChartPanel panel;
    Chart* first = make();
    panel.SetChart(first);
    EXPECT_EQ(g_datasets, 0);
    Chart* second = make();
    panel.SetChart(second);  // a record arriving while the first chart is shown
    EXPECT_EQ(g_datasets, 1);
    panel.SetChart(second);  // the chart it shows, given again, stays
    EXPECT_EQ(g_datasets, 1);
    EXPECT_EQ(panel.GetChart(), second);
  }
  EXPECT_EQ(g_datasets, 2);  // the panel frees the chart it shows when it goes
}
