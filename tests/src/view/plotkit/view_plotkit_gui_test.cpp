// The plot control and the chart panel under a display: a per-carrier plot and the viewers' bar charts
// rendered into bitmaps (white plot area, curves and bars in their colours, white range curves unseen,
// gradients left to right), kept as screenshots among the test artefacts; the options each redrawing;
// a mouse zoom that survives the next record and the way back; no events unless asked; every view
// released by removing all curves; the chart panel freeing the chart it showed once.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/image.h>

#include "ChartGeometry.h"
#include "src/view/channel_mon_vyra/painted_window.h"
#include "support/wx_screenshot.h"
#include "support/wx_test_support.h"
#include "wxChartPanel.h"
#include "wxPlotCtrl.h"

namespace {

void SaveArtefact(const wxBitmap& bitmap, const std::string& name) {
  testsupport::SavePicture(bitmap.ConvertToImage(), std::string(CORVANTA_ARTEFACT_DIR) + "/" + name);
}

struct Rgb {
  int r, g, b;
  bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
};
Rgb At(const wxImage& img, int x, int y) { return {img.GetRed(x, y), img.GetGreen(x, y), img.GetBlue(x, y)}; }

// Pixels of exactly this colour in the rectangle.
int Count(const wxImage& img, const wxRect& r, Rgb c) {
  int n = 0;
  for (int y = r.y; y <= r.GetBottom(); ++y)
    for (int x = r.x; x <= r.GetRight(); ++x) n += At(img, x, y) == c;
  return n;
}

bool SameImage(const wxBitmap& a, const wxBitmap& b) {
  const wxImage ia = a.ConvertToImage(), ib = b.ConvertToImage();
  if (ia.GetSize() != ib.GetSize()) return false;
  return std::equal(ia.GetData(), ia.GetData() + ia.GetWidth() * ia.GetHeight() * 3, ib.GetData());
}

wxGenericPen Pen(int r, int g, int b) {
  wxGenericPen pen;
  pen.Create(wxColour(r, g, b), 1, wxPENSTYLE_SOLID, wxCAP_ROUND, wxJOIN_ROUND);
  return pen;
}

// The arrays of one per-carrier record as a viewer keeps them.
struct Record {
  std::vector<double> x, cur, lo, hi;
  explicit Record(int n = 3072, double shift = 0.0) {
    for (int i = 0; i < n; ++i) {
      x.push_back(i * 75.0 / 3072 + 1.80664);
      cur.push_back(25 + 5 * std::sin(i / 200.0) + shift);
      lo.push_back(cur.back() - 6);
      hi.push_back(cur.back() + 6);
    }
  }
};

// The viewers' set-up of a plot.
void SetUpLikeAViewer(wxPlotCtrl* plot) {
  plot->SetDrawSymbols(false);
  plot->SetDrawLines(true);
  plot->SetDrawGrid(true);
  plot->SetShowKey(true);
  plot->SetShowXAxis(true);
  plot->SetShowYAxis(true);
  plot->SetShowXAxisLabel(true);
  plot->SetShowYAxisLabel(true);
  plot->SetShowPlotTitle(true);
  plot->SetPlotTitle("SNR Path1 - 00:11:22:33:44:55 to 66:77:88:99:aa:bb");
  plot->SetYAxisLabel("dB");
  plot->SetXAxisLabel("MHz");
  plot->SetFitPlotOnNewCurve(true);
  plot->SetCorrectTicks(false);
}

// One record drawn as the per-carrier viewers draw it: range curves, current, minimum, maximum.
void DrawRecord(wxPlotCtrl* plot, Record& r, double maxX = 82) {
  plot->DeleteCurve(-1, false);
  wxPlotData upper, lower;
  upper.Create(2, true);
  upper.SetValue(1, maxX, 40);
  lower.Create(2, true);
  upper.SetPen(wxPLOTPEN_NORMAL, Pen(255, 255, 255));
  lower.SetPen(wxPLOTPEN_NORMAL, Pen(255, 255, 255));
  ASSERT_TRUE(plot->AddCurve(upper, false, false));
  ASSERT_TRUE(plot->AddCurve(lower, false, false));
  const int n = static_cast<int>(r.x.size());
  struct {
    std::vector<double>* y;
    wxGenericPen pen;
  } curves[] = {{&r.cur, Pen(70, 70, 70)}, {&r.lo, Pen(255, 0, 0)}, {&r.hi, Pen(0, 255, 0)}};
  for (auto& c : curves) {
    wxPlotData d;
    ASSERT_TRUE(d.Create(r.x.data(), c.y->data(), n, true));
    d.SetPen(wxPLOTPEN_NORMAL, c.pen);
    ASSERT_TRUE(plot->AddCurve(d, false, false));
  }
}

class PlotKitWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    asserts_ = testsupport::WxAssertCount();
    frame_ = new wxFrame(nullptr, wxID_ANY, "plot kit", wxDefaultPosition, wxSize(760, 520));
  }
  void TearDown() override {
    frame_->Destroy();
    wxTheApp->ProcessIdle();
    EXPECT_EQ(testsupport::WxAssertCount(), asserts_) << testsupport::LastWxAssert();
  }
  wxPlotCtrl* NewPlot(wxSize size = wxSize(660, 400)) {
    auto* plot = new wxPlotCtrl(frame_, wxID_ANY, wxDefaultPosition, size, wxPlotCtrlAxis_Type(0x220), "wxPlotCtrl");
    plot->SetSize(size);
    return plot;
  }
  wxFrame* frame_ = nullptr;
  int asserts_ = 0;
};

}  // namespace

TEST_F(PlotKitWindow, CreatedWithBothAxesAndNoCurve) {
  wxPlotCtrl* plot = NewPlot();
  EXPECT_EQ(wxPLOTCTRL_DEFAULT, 0x220);
  EXPECT_EQ(plot->GetName(), "wxPlotCtrl");
  EXPECT_EQ(plot->GetCurveCount(), 0);
  EXPECT_TRUE(plot->GetShowXAxis());
  EXPECT_TRUE(plot->GetShowYAxis());
  // A control derived from it is made the two-step way (default constructor, then Create).
  struct Derived : wxPlotCtrl {
    explicit Derived(wxWindow* parent) { Create(parent, -1, wxDefaultPosition, wxDefaultSize, wxPLOTCTRL_DEFAULT, "wxPlotCtrl"); }
  };
  auto* derived = new Derived(frame_);
  EXPECT_TRUE(derived->GetHandle() != nullptr);
  EXPECT_EQ(derived->GetCurveCount(), 0);
}

TEST_F(PlotKitWindow, PerCarrierRecordRenderedIntoABitmap) {
  wxPlotCtrl* plot = NewPlot();
  SetUpLikeAViewer(plot);
  Record r;
  DrawRecord(plot, r);
  const wxBitmap bmp = plot->RenderToBitmap();
  SaveArtefact(bmp, "plotkit_snr_record.png");
  const wxImage img = bmp.ConvertToImage();
  const wxRect area = plot->GetPlotAreaRect();
  ASSERT_GT(area.width, 400);
  ASSERT_GT(area.height, 200);

  // The view is the range curves' area: 0 to 82 MHz, 0 to 40 dB.
  EXPECT_EQ(plot->GetViewRect(), (plotkit::PlotRange{0, 82, 0, 40}));
  // A white plot area: most of it is white.
  EXPECT_GT(Count(img, area, {255, 255, 255}), area.width * area.height * 7 / 10);
  // Each curve in its colour, in the pixel column of 40 MHz around its value.
  const plotkit::PlotTransform t{plot->GetViewRect(), area};
  const int k = static_cast<int>((40 - 1.80664) * 3072 / 75);
  const int col = static_cast<int>(t.XToPixel(r.x[k]));
  struct {
    double y;
    Rgb colour;
  } expect[] = {{r.cur[k], {70, 70, 70}}, {r.lo[k], {255, 0, 0}}, {r.hi[k], {0, 255, 0}}};
  for (const auto& e : expect) {
    const int row = static_cast<int>(t.YToPixel(e.y));
    EXPECT_GT(Count(img, wxRect(col - 1, row - 2, 3, 5), e.colour), 0) << e.colour.r << "," << e.colour.g;
  }
  // The white range curves stay unseen: along the diagonal from (0, 0) to (82, 40), below the data,
  // only the plot area's white or the grid shows.
  for (double f = 0.02; f < 0.24; f += 0.01) {
    const Rgb p = At(img, static_cast<int>(t.XToPixel(82 * f)), static_cast<int>(t.YToPixel(40 * f)));
    EXPECT_TRUE(p == (Rgb{255, 255, 255}) || p == (Rgb{225, 225, 225})) << f << ": " << p.r << "," << p.g << "," << p.b;
  }
  // The key lists the three curves that show, not the range curves.
  EXPECT_EQ(plot->KeyEntries().size(), 3u);
  EXPECT_FALSE(plot->GetLayout().key.IsEmpty());
  EXPECT_GT(Count(img, plot->GetLayout().key, {255, 0, 0}), 5);
}

// Curves along the view's edges are painted inside the plot area, on its first or last row or column
// (the bottom of a plot is where 0-bit carriers, 0 dB and a 0 % line lie); the key names each curve.
TEST_F(PlotKitWindow, CurvesAtTheViewsEdgesArePaintedInsideTheArea) {
  enum Edge { kBottom, kTop, kLeft, kRight };
  struct Case {
    const char* what;
    std::vector<double> x, y;
    Edge edge;
    Rgb colour;
    const char* name;
  } cases[] = {
      {"0 dB along the bottom", {0, 41, 82}, {0, 0, 0}, kBottom, {255, 0, 0}, "Minimum"},
      {"40 dB along the top", {0, 41, 82}, {40, 40, 40}, kTop, {0, 160, 0}, "Maximum"},
      {"first carrier up the left edge", {0, 0}, {0, 40}, kLeft, {0, 0, 255}, "Current"},
      {"last carrier up the right edge", {82, 82}, {0, 40}, kRight, {70, 70, 70}, "Filtered"},
  };
  wxPlotCtrl* plot = NewPlot(wxSize(500, 300));
  SetUpLikeAViewer(plot);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    plot->DeleteCurve(-1, false);
    // The view fixed at 0 to 82 and 0 to 40 by the white range curves, as the viewers fix it.
    wxPlotData upper, lower;
    upper.Create(2, true);
    upper.SetValue(1, 82, 40);
    lower.Create(2, true);
    upper.SetPen(wxPLOTPEN_NORMAL, Pen(255, 255, 255));
    lower.SetPen(wxPLOTPEN_NORMAL, Pen(255, 255, 255));
    upper.SetName("Range");
    lower.SetName("Range");
    plot->AddCurve(upper, false, false);
    plot->AddCurve(lower, false, false);
    std::vector<double> x = c.x, y = c.y;
    wxPlotData d;
    ASSERT_TRUE(d.Create(x.data(), y.data(), static_cast<int>(x.size()), true));
    d.SetPen(wxPLOTPEN_NORMAL, Pen(c.colour.r, c.colour.g, c.colour.b));
    d.SetName(c.name);
    ASSERT_TRUE(plot->AddCurve(d, false, false));
    ASSERT_EQ(plot->GetViewRect(), (plotkit::PlotRange{0, 82, 0, 40}));

    const wxBitmap bmp = plot->RenderToBitmap();
    const wxImage img = bmp.ConvertToImage();
    const wxRect area = plot->GetPlotAreaRect();
    wxRect line;
    switch (c.edge) {
      case kBottom: line = wxRect(area.x, area.GetBottom(), area.width, 1); break;
      case kTop: line = wxRect(area.x, area.y, area.width, 1); break;
      case kLeft: line = wxRect(area.x, area.y, 1, area.height); break;
      case kRight: line = wxRect(area.GetRight(), area.y, 1, area.height); break;
    }
    // The whole edge in the curve's colour, except where the key's box covers it.
    const int length = line.width * line.height;
    const wxRect keyPart = wxRect(line).Intersect(plot->GetLayout().key);
    const int covered = keyPart.IsEmpty() ? 0 : keyPart.width * keyPart.height;
    EXPECT_GE(Count(img, line, c.colour), (length - covered) * 9 / 10) << "of " << length;
    EXPECT_EQ(plot->KeyEntries(), (std::vector<wxString>{c.name}));
    if (c.edge == kBottom) SaveArtefact(bmp, "plotkit_curve_at_view_minimum.png");
  }
}

TEST_F(PlotKitWindow, EachOptionRedrawsTheControl) {
  wxPlotCtrl* plot = NewPlot(wxSize(500, 300));
  SetUpLikeAViewer(plot);
  std::vector<double> x = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, y = {1, 3, 2, 5, 4, 6, 5, 8, 7, 9};
  wxPlotData d;
  d.Create(x.data(), y.data(), 10, true);
  plot->AddCurve(d, true, false);
  const wxBitmap before = plot->RenderToBitmap();
  struct Option {
    const char* what;
    void (wxPlotCtrl::*set)(bool);
    bool (wxPlotCtrl::*get)() const;
  } options[] = {
      {"symbols", &wxPlotCtrl::SetDrawSymbols, &wxPlotCtrl::GetDrawSymbols},
      {"lines", &wxPlotCtrl::SetDrawLines, &wxPlotCtrl::GetDrawLines},
      {"grid", &wxPlotCtrl::SetDrawGrid, &wxPlotCtrl::GetDrawGrid},
      {"key", &wxPlotCtrl::SetShowKey, &wxPlotCtrl::GetShowKey},
      {"x axis", &wxPlotCtrl::SetShowXAxis, &wxPlotCtrl::GetShowXAxis},
      {"y axis", &wxPlotCtrl::SetShowYAxis, &wxPlotCtrl::GetShowYAxis},
      {"x label", &wxPlotCtrl::SetShowXAxisLabel, &wxPlotCtrl::GetShowXAxisLabel},
      {"y label", &wxPlotCtrl::SetShowYAxisLabel, &wxPlotCtrl::GetShowYAxisLabel},
      {"title", &wxPlotCtrl::SetShowPlotTitle, &wxPlotCtrl::GetShowPlotTitle},
      {"tick correction", &wxPlotCtrl::SetCorrectTicks, &wxPlotCtrl::GetCorrectTicks},
  };
  for (const Option& o : options) {
    const bool was = (plot->*o.get)();
    (plot->*o.set)(!was);
    EXPECT_FALSE(SameImage(before, plot->RenderToBitmap())) << o.what;
    (plot->*o.set)(was);
    EXPECT_TRUE(SameImage(before, plot->RenderToBitmap())) << o.what;
  }
  plot->SetPlotTitle("another title");
  EXPECT_FALSE(SameImage(before, plot->RenderToBitmap()));
}

TEST_F(PlotKitWindow, MouseZoomSurvivesTheNextRecordAndDoubleClickFitsAgain) {
  wxPlotCtrl* plot = NewPlot();
  SetUpLikeAViewer(plot);
  frame_->Show();
  Record r;
  DrawRecord(plot, r);
  plot->SetFitPlotOnNewCurve(false);  // as the viewers do after drawing a record
  plot->RenderToBitmap();
  const wxRect area = plot->GetPlotAreaRect();
  const plotkit::PlotRange fitted = plot->GetViewRect();

  auto send = [&](wxEventType type, wxPoint p) {
    wxMouseEvent e(type);
    e.SetPosition(p);
    e.SetEventObject(plot);
    plot->GetEventHandler()->ProcessEvent(e);
  };
  const wxPoint from(area.x + area.width / 4, area.y + area.height / 4);
  const wxPoint to(area.x + area.width / 2, area.y + area.height / 2);
  send(wxEVT_LEFT_DOWN, from);
  send(wxEVT_MOTION, wxPoint((from.x + to.x) / 2, (from.y + to.y) / 2));
  send(wxEVT_MOTION, to);
  send(wxEVT_LEFT_UP, to);
  const plotkit::PlotRange zoom = plot->GetViewRect();
  EXPECT_NEAR(zoom.xMin, 82 * 0.25, 0.5);
  EXPECT_NEAR(zoom.xMax, 82 * 0.5, 0.5);
  EXPECT_NEAR(zoom.yMin, 40 * 0.5, 0.5);
  EXPECT_NEAR(zoom.yMax, 40 * 0.75, 0.5);

  // The next record keeps the user's zoom.
  Record next(3072, 2.0);
  DrawRecord(plot, next);
  EXPECT_EQ(plot->GetViewRect(), zoom);
  const wxBitmap zoomed = plot->RenderToBitmap();
  SaveArtefact(zoomed, "plotkit_snr_zoomed.png");

  // A click without a band is no zoom; a double click goes back to the view of all curves.
  send(wxEVT_LEFT_DOWN, to);
  send(wxEVT_LEFT_UP, to);
  EXPECT_EQ(plot->GetViewRect(), zoom);
  send(wxEVT_LEFT_DCLICK, to);
  EXPECT_EQ(plot->GetViewRect(), fitted);
  // The right button too.
  plot->SetViewRect(zoom);
  send(wxEVT_RIGHT_DOWN, to);
  EXPECT_EQ(plot->GetViewRect(), fitted);
}

TEST_F(PlotKitWindow, CurvesAreAddedAndRemovedWithoutEventsUnlessAsked) {
  wxPlotCtrl* plot = NewPlot();
  int added = 0, deleted = 0;
  plot->Bind(wxEVT_PLOTCTRL_ADD_CURVE, [&](wxCommandEvent&) { ++added; });
  plot->Bind(wxEVT_PLOTCTRL_DELETE_CURVE, [&](wxCommandEvent&) { ++deleted; });
  std::vector<double> x = {0, 1}, y = {0, 1};
  wxPlotData d;
  d.Create(x.data(), y.data(), 2, true);
  EXPECT_TRUE(plot->AddCurve(d, false, false));
  EXPECT_TRUE(plot->AddCurve(d, true, false));
  EXPECT_EQ(plot->GetActiveIndex(), 1);
  EXPECT_TRUE(plot->DeleteCurve(-1, false));
  EXPECT_EQ(added + deleted, 0);
  EXPECT_TRUE(plot->AddCurve(d, false, true));
  EXPECT_TRUE(plot->DeleteCurve(-1, true));
  EXPECT_EQ(added, 1);
  EXPECT_EQ(deleted, 1);
  // A curve over zero points is not added.
  wxPlotData empty;
  EXPECT_FALSE(empty.Create(x.data(), y.data(), 0, true));
  EXPECT_FALSE(plot->AddCurve(empty, false, true));
  EXPECT_EQ(plot->GetCurveCount(), 0);
  EXPECT_EQ(added, 1);
}

// Under AddressSanitizer a drawing that still reached the freed arrays would be reported.
TEST_F(PlotKitWindow, RemovingEveryCurveReleasesTheArraysItShowed) {
  wxPlotCtrl* plot = NewPlot();
  SetUpLikeAViewer(plot);
  frame_->Show();
  auto* r = new Record();
  DrawRecord(plot, *r);
  plot->RenderToBitmap();
  EXPECT_TRUE(plot->DeleteCurve(-1, false));
  delete r;
  EXPECT_EQ(plot->GetCurveCount(), 0);
  plot->Redraw(wxPLOTCTRL_REDRAW_WHOLEPLOT);
  EXPECT_FALSE(plot->MakeCurveVisible(-1, false));
  const wxBitmap bmp = plot->RenderToBitmap();
  plot->Refresh();
  plot->Update();
  const wxImage img = bmp.ConvertToImage();
  const wxRect area = plot->GetPlotAreaRect();
  EXPECT_EQ(Count(img, area, {70, 70, 70}) + Count(img, area, {255, 0, 0}) + Count(img, area, {0, 255, 0}), 0);
  EXPECT_TRUE(plot->GetLayout().key.IsEmpty());
}

namespace {

int g_datasetsFreed = 0;
struct CountingDataset : CategorySimpleDataset {
  using CategorySimpleDataset::CategorySimpleDataset;
  ~CountingDataset() override { ++g_datasetsFreed; }
};

struct ChartSpec {
  std::vector<wxString> labels;
  std::vector<std::vector<double>> series;
  std::vector<wxString> names;
  bool stacked = false;
  int width = 10;
  std::vector<AreaDraw*> looks;
  bool fixed = false;
  bool legend = false;
  int catMarginMin = 5, catMarginMax = 0;
  bool categoryGrid = false;  // grid lines of the categories as well as of the values
};

// A chart built the way the viewers build theirs.
Chart* BuildChart(ChartSpec s) {
  auto* ds = new CountingDataset(s.labels.data(), static_cast<unsigned int>(s.labels.size()));
  for (size_t k = 0; k < s.series.size(); ++k)
    ds->AddSerie(s.names[k], s.series[k].data(), static_cast<unsigned int>(s.series[k].size()));
  BarType* type = s.stacked ? static_cast<BarType*>(new StackedBarType(s.width, 0.0))
                            : static_cast<BarType*>(new NormalBarType(s.width, 0, 0.0));
  auto* renderer = new BarRenderer(type);
  for (size_t k = 0; k < s.looks.size(); ++k) renderer->SetBarDraw(static_cast<unsigned int>(k), s.looks[k]);
  ds->SetRenderer(renderer);
  auto* plot = new BarPlot();
  auto* left = new NumberAxis(AXIS_LEFT);
  left->IntegerValues();
  left->SetLabelCount(3);
  left->SetMargins(5, 0);
  if (s.fixed) left->SetFixedBounds(0, 100);
  auto* bottom = new CategoryAxis(AXIS_BOTTOM);
  bottom->SetMargins(s.catMarginMin, s.catMarginMax);
  bottom->SetVerticalLabelText(true);
  plot->AddAxis(left);
  plot->AddAxis(bottom);
  plot->AddDataset(ds);
  plot->LinkDataHorizontalAxis(0, 0);
  plot->LinkDataVerticalAxis(0, 0);
  plot->SetDrawGrid(true, s.categoryGrid);
  if (s.legend) plot->SetLegend(new Legend(wxCENTER, wxRIGHT, new FillAreaDraw(*wxBLACK_PEN, *wxWHITE_BRUSH), 2, 2));
  return new Chart(plot, wxEmptyString);
}

// The layout the panel drew with (same font, same size).
chartkit::ChartLayout LayoutOf(wxChartPanel* panel) {
  wxBitmap scratch(1, 1);
  wxMemoryDC dc(scratch);
  dc.SetFont(panel->GetFont());
  return chartkit::LayoutChart(*panel->GetChart(), panel->GetClientSize(),
                               [&dc](const wxString& s) { return dc.GetTextExtent(s.empty() ? "X" : s); });
}

}  // namespace

TEST_F(PlotKitWindow, GainHistogramChartWithLegendRenderedIntoABitmap) {
  auto* panel = new wxChartPanel(frame_, wxID_ANY, nullptr, wxDefaultPosition, wxSize(700, 300));
  panel->SetSize(700, 300);
  ChartSpec s;
  const char* classes[] = {"-12", "-9", "-6", "-3", "0", "3", "6", "9", "12", "15",
                           "18", "21", "24", "27", "30", "33", "36", "39", "42", "45"};
  for (const char* c : classes) s.labels.push_back(c);
  std::vector<double> counts(20, 0.0);
  counts[4] = 7;
  counts[5] = 12;
  counts[19] = 1;
  s.series = {counts};
  s.names = {"AGC"};
  s.looks = {new FillAreaDraw(wxColour(255, 160, 122), wxColour(255, 160, 122))};
  s.legend = true;
  panel->SetChart(BuildChart(s));
  const wxBitmap bmp = panel->RenderToBitmap();
  SaveArtefact(bmp, "chartkit_agc_histogram.png");
  const wxImage img = bmp.ConvertToImage();
  const chartkit::ChartLayout l = LayoutOf(panel);
  ASSERT_TRUE(l.drawable);
  EXPECT_EQ(l.valueTexts, (std::vector<wxString>{"0", "6", "12"}));
  ASSERT_EQ(l.bars.size(), 3u);  // empty classes draw no bar
  for (const auto& b : l.bars) {
    EXPECT_EQ(b.rect.width, 10);
    EXPECT_TRUE(At(img, b.rect.x + 5, b.rect.y + b.rect.height / 2) == (Rgb{255, 160, 122}));
  }
  // The legend: a black outline, white inside, the series' symbol in its colour.
  ASSERT_FALSE(l.legend.IsEmpty());
  EXPECT_TRUE(At(img, l.legend.x, l.legend.y + l.legend.height / 2) == (Rgb{0, 0, 0}));
  EXPECT_TRUE(At(img, l.legend.GetRight() - 1, l.legend.y + 1) == (Rgb{255, 255, 255}));
  const wxRect sym = l.legendEntries.at(0).symbol;
  EXPECT_TRUE(At(img, sym.x + sym.width / 2, sym.y + sym.height / 2) == (Rgb{255, 160, 122}));
}

TEST_F(PlotKitWindow, LossChartGradientRunsLeftToRight) {
  auto* panel = new wxChartPanel(frame_, wxID_ANY, nullptr, wxDefaultPosition, wxSize(1000, 400));
  panel->SetSize(1000, 400);
  ChartSpec s;
  const unsigned int n = 100;
  for (unsigned int i = 0; i < n; ++i) s.labels.push_back(i % 5 == 0 ? wxString::Format("%u", i) : wxString());
  std::vector<double> lost(n);
  for (unsigned int i = 0; i < n; ++i) lost[i] = 20 + (i % 10) * 8;
  s.series = {lost};
  s.names = {"Lost SOF"};
  s.width = static_cast<int>(834 / n);  // 8
  s.fixed = true;
  s.looks = {new GradientAreaDraw(*wxWHITE_PEN, wxColour(30, 30, 30), wxColour(255, 0, 0), wxEAST)};
  panel->SetChart(BuildChart(s));
  const wxBitmap bmp = panel->RenderToBitmap();
  SaveArtefact(bmp, "chartkit_flr_lost_sof.png");
  const wxImage img = bmp.ConvertToImage();
  const chartkit::ChartLayout l = LayoutOf(panel);
  EXPECT_EQ(l.valueTexts, (std::vector<wxString>{"0", "50", "100"}));
  ASSERT_EQ(l.bars.size(), n);
  for (unsigned int i = 0; i < n; i += 7) {
    const wxRect b = l.bars[i].rect;
    EXPECT_EQ(b.width, 8);
    const int y = b.y + b.height / 2;
    const Rgb left = At(img, b.x + 1, y), right = At(img, b.GetRight() - 1, y);
    EXPECT_LT(left.r, right.r) << i;       // towards (255, 0, 0) on the right
    EXPECT_GT(left.g, right.g) << i;       // from (30, 30, 30) on the left
    EXPECT_LT(left.r, 110) << i;
    EXPECT_GT(right.r, 180) << i;
    EXPECT_TRUE(At(img, b.x, y) == (Rgb{255, 255, 255})) << i;  // the white outline
  }
}

TEST_F(PlotKitWindow, StackedSlotChartDrawsEachSeriesInItsColour) {
  auto* panel = new wxChartPanel(frame_, wxID_ANY, nullptr, wxDefaultPosition, wxSize(1200, 400));
  panel->SetSize(1200, 400);
  ChartSpec s;
  for (unsigned int i = 0; i < 160; ++i) s.labels.push_back(i % 5 == 0 ? wxString::Format("i%u", (i / 5) % 8) : "");
  s.series = {std::vector<double>(160, 30.0), std::vector<double>(160, 10.0), std::vector<double>(160, 5.0)};
  s.names = {"% bler", "eoi", "eos"};
  s.stacked = true;
  s.width = 6;
  s.catMarginMin = 10;
  s.catMarginMax = 10;
  s.looks = {new FillAreaDraw(wxColour(255, 140, 0), wxColour(255, 140, 0)),
             new FillAreaDraw(wxColour(200, 200, 200), wxColour(200, 200, 200)),
             new FillAreaDraw(wxColour(100, 100, 100), wxColour(100, 100, 100))};
  s.legend = true;
  panel->SetChart(BuildChart(s));
  const wxBitmap bmp = panel->RenderToBitmap();
  SaveArtefact(bmp, "chartkit_bler_first_blocks.png");
  const wxImage img = bmp.ConvertToImage();
  const chartkit::ChartLayout l = LayoutOf(panel);
  const Rgb colours[] = {{255, 140, 0}, {200, 200, 200}, {100, 100, 100}};
  ASSERT_EQ(l.bars.size(), 3u * 160);
  for (const auto& b : l.bars) {
    if (b.category % 13) continue;
    EXPECT_TRUE(At(img, b.rect.x + 3, b.rect.y + b.rect.height / 2) == colours[b.serie]) << b.category;
  }
  EXPECT_EQ(l.valueTexts, (std::vector<wxString>{"0", "25", "50"}));
}

// The bars of the statistics charts have a border in their fill colour, which is drawn as a fill alone:
// it covers exactly the bar's rectangle, as a bar with a border of another colour does.
TEST_F(PlotKitWindow, BarBorderInItsFillColourCoversExactlyItsRectangle) {
  const wxColour fill(255, 140, 0);
  const FillAreaDraw sameBorder(fill, fill), blackBorder(*wxBLACK, fill);
  for (const wxRect& bar : {wxRect(10, 5, 6, 17), wxRect(3, 20, 1, 1), wxRect(20, 2, 13, 2)}) {
    for (const FillAreaDraw* look : {&sameBorder, &blackBorder}) {
      SCOPED_TRACE(std::string(look == &sameBorder ? "border in the fill colour" : "black border") + " at " +
                   std::to_string(bar.x) + "," + std::to_string(bar.y));
      wxBitmap bmp(40, 30);
      {
        wxMemoryDC dc(bmp);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        look->Draw(dc, bar);
      }
      const wxImage img = bmp.ConvertToImage();
      int outside = 0, missing = 0;
      for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) {
          const bool white = At(img, x, y) == (Rgb{255, 255, 255});
          if (bar.Contains(x, y)) {
            missing += white;
          } else {
            outside += !white;
          }
        }
      EXPECT_EQ(missing, 0);
      EXPECT_EQ(outside, 0);
      if (look == &sameBorder) { EXPECT_EQ(Count(img, bar, Rgb{255, 140, 0}), bar.width * bar.height); }
    }
  }
}

// A gradient bar is copied from pictures drawn once: every pixel is the one the toolkit's gradient fill
// and outline give in place (the outline's blended corners too), for the widths the statistics charts
// use (one pixel at 65,535 slots, three at 232, six and more), bars one to five pixels high (the
// outline's ends meeting or nearly) and taller, longer than one picture (pieced from its middle lines
// more than once), drawn twice at a size, the gradient across both ways and along, with and without an
// outline.
TEST_F(PlotKitWindow, GradientBarLooksAsTheToolkitsGradientAndOutline) {
  const wxColour from(30, 30, 30), to(255, 0, 0);
  const wxColour background(90, 160, 200);  // neither white nor a gradient colour: every outline pixel shows
  struct Look {
    const char* name;
    wxPen pen;
    wxDirection direction;
  };
  const Look looks[] = {{"white outline, east", *wxWHITE_PEN, wxEAST},
                        {"white outline, west", *wxWHITE_PEN, wxWEST},
                        {"no outline, east", *wxTRANSPARENT_PEN, wxEAST},
                        {"white outline, south", *wxWHITE_PEN, wxSOUTH}};
  const wxRect bars[] = {wxRect(3, 4, 1, 20),    wxRect(7, 2, 2, 9),    wxRect(12, 5, 3, 17), wxRect(18, 1, 6, 25),
                         wxRect(27, 6, 8, 1),    wxRect(37, 6, 13, 2),  wxRect(52, 3, 13, 3), wxRect(67, 9, 1, 1),
                         wxRect(70, 8, 3, 17),   wxRect(75, 2, 1, 20),  wxRect(78, 2, 6, 4),  wxRect(86, 2, 6, 5),
                         wxRect(94, 30, 6, 600), wxRect(102, 40, 1, 257), wxRect(105, 40, 13, 300),
                         wxRect(3, 40, 80, 6),   wxRect(3, 630, 300, 9),  wxRect(120, 30, 100, 600),
                         wxRect(3, 645, 400, 100)};
  for (const Look& look : looks) {
    const GradientAreaDraw gradient(look.pen, from, to, look.direction);
    wxBitmap drawn(420, 760), reference(420, 760);
    for (wxBitmap* bmp : {&drawn, &reference}) {
      wxMemoryDC dc(*bmp);
      dc.SetBackground(wxBrush(background));
      dc.Clear();
      for (const wxRect& bar : bars) {
        if (bmp == &drawn) {
          gradient.Draw(dc, bar);
        } else {
          dc.GradientFillLinear(bar, from, to, look.direction);
          dc.SetPen(look.pen);
          dc.SetBrush(*wxTRANSPARENT_BRUSH);
          if (look.pen.IsNonTransparent()) dc.DrawRectangle(bar);
        }
      }
    }
    const wxImage got = drawn.ConvertToImage(), want = reference.ConvertToImage();
    int differing = 0;
    for (int y = 0; y < got.GetHeight(); ++y)
      for (int x = 0; x < got.GetWidth(); ++x) differing += !(At(got, x, y) == At(want, x, y));
    EXPECT_EQ(differing, 0) << look.name;
  }
}

// A chart resized again and again gives its bars ever new heights: the gradient pictures kept stay
// within a few MiB whatever the number of sizes (4,095 bar sizes, then bars of every width up to 128
// in four looks, some 8 Mi pixels of pictures, more than the bound holds), counted from the pictures
// kept themselves; pictures are kept; and a bar drawn after older pictures were let go still looks as
// drawn in place.
TEST_F(PlotKitWindow, GradientPicturesStayWithinAFewMiBOverManySizes) {
  constexpr size_t kBoundPixels = size_t{1} << 20;  // 4 MiB
  wxBitmap target(400, 300);
  wxMemoryDC dc(target);
  const GradientAreaDraw loss(*wxWHITE_PEN, wxColour(30, 30, 30), wxColour(0, 0, 255), wxEAST);
  for (int i = 0; i < 4095; ++i) loss.Draw(dc, wxRect(0, 0, 49 + i / 256, 1 + i % 256));
  EXPECT_GT(GradientAreaDraw::PicturePixelsHeld(), 0u) << "no picture kept: every bar filled in place";
  EXPECT_LE(GradientAreaDraw::PicturePixelsHeld(), kBoundPixels);
  for (int look = 0; look < 4; ++look) {
    const GradientAreaDraw other(*wxWHITE_PEN, wxColour(look, 30, 30), wxColour(255, 0, look), wxEAST);
    for (int width = 1; width <= 128; ++width) other.Draw(dc, wxRect(0, 0, width, 200));
    ASSERT_LE(GradientAreaDraw::PicturePixelsHeld(), kBoundPixels) << "after look " << look;
  }
  dc.SelectObject(wxNullBitmap);

  wxBitmap drawn(80, 300), reference(80, 300);
  for (wxBitmap* bmp : {&drawn, &reference}) {
    wxMemoryDC d(*bmp);
    d.SetBackground(*wxBLACK_BRUSH);
    d.Clear();
    const wxRect bar(5, 5, 64, 290);
    if (bmp == &drawn) {
      loss.Draw(d, bar);
    } else {
      d.GradientFillLinear(bar, wxColour(30, 30, 30), wxColour(0, 0, 255), wxEAST);
      d.SetPen(*wxWHITE_PEN);
      d.SetBrush(*wxTRANSPARENT_BRUSH);
      d.DrawRectangle(bar);
    }
  }
  EXPECT_TRUE(SameImage(drawn, reference));
}

// The grid's dotted lines are laid down from a line drawn once: they look as the dotted lines stroked one
// by one at their places do.
TEST_F(PlotKitWindow, GridLinesLookAsDottedLinesStrokedInPlace) {
  auto* panel = new wxChartPanel(frame_, wxID_ANY, nullptr, wxDefaultPosition, wxSize(900, 260));
  panel->SetSize(900, 260);
  ChartSpec s;
  for (unsigned int i = 0; i < 40; ++i) s.labels.push_back(i % 5 == 0 ? wxString::Format("i%u", i / 5) : "");
  s.series = {std::vector<double>(40, 0.0)};  // no bar over the grid
  s.names = {"x"};
  s.fixed = true;
  s.categoryGrid = true;
  panel->SetChart(BuildChart(s));
  const wxImage chart = panel->RenderToBitmap().ConvertToImage();
  const chartkit::ChartLayout l = LayoutOf(panel);
  ASSERT_TRUE(l.drawable);
  ASSERT_FALSE(l.valueLabelY.empty());
  ASSERT_FALSE(l.categoryGridX.empty());
  ASSERT_TRUE(l.bars.empty());

  wxBitmap reference(chart.GetWidth(), chart.GetHeight());
  {
    wxMemoryDC dc(reference);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    dc.SetPen(wxPen(wxColour(200, 200, 200), 1, wxPENSTYLE_DOT));
    const wxRect& a = l.area;
    for (int y : l.valueLabelY) dc.DrawLine(a.x, y, a.GetRight() + 1, y);
    for (int x : l.categoryGridX) dc.DrawLine(x, a.y, x, a.GetBottom() + 1);
  }
  const wxImage expected = reference.ConvertToImage();
  // The plot area, with the row above it and the column after it that the dots' round ends reach.
  const wxRect area(l.area.x, l.area.y - 1, l.area.width + 2, l.area.height + 1);
  int differing = 0, dotted = 0;
  for (int y = area.y; y <= area.GetBottom(); ++y)
    for (int x = area.x; x <= area.GetRight(); ++x) {
      const Rgb got = At(chart, x, y), want = At(expected, x, y);
      dotted += want.r != 255;
      differing += std::abs(got.r - want.r) > 2 || std::abs(got.g - want.g) > 2 || std::abs(got.b - want.b) > 2;
    }
  EXPECT_GT(dotted, 100);
  EXPECT_EQ(differing, 0);
}

TEST_F(PlotKitWindow, ChartPanelFreesTheChartItShowedOnce) {
  auto* panel = new wxChartPanel(frame_, wxID_ANY, nullptr, wxDefaultPosition, wxSize(400, 300));
  frame_->Show();
  g_datasetsFreed = 0;
  ChartSpec s;
  s.labels = {"a", "b"};
  s.series = {{1, 2}};
  s.names = {"x"};
  Chart* first = BuildChart(s);
  panel->SetChart(first);
  panel->Update();
  EXPECT_EQ(g_datasetsFreed, 0);
  Chart* second = BuildChart(s);
  panel->SetChart(second);  // a record that arrives while the first chart is shown
  EXPECT_EQ(g_datasetsFreed, 1);
  panel->SetChart(second);  // the same chart again stays
  EXPECT_EQ(g_datasetsFreed, 1);
  EXPECT_EQ(panel->GetChart(), second);
  panel->Refresh();
  panel->Update();
  panel->RenderToBitmap();
  panel->SetChart(nullptr);
  EXPECT_EQ(g_datasetsFreed, 2);
  panel->RenderToBitmap();
  panel->SetChart(BuildChart(s));
  panel->Destroy();
  wxTheApp->ProcessIdle();
  EXPECT_EQ(g_datasetsFreed, 3);
}

// The control as the screen shows it: painted through its own paint handler, copied from the window
// itself (not the whole display) once the curve shows, and kept among the artefacts.
TEST_F(PlotKitWindow, PaintedWindowShowsTheRecord) {
  wxPlotCtrl* plot = NewPlot();
  SetUpLikeAViewer(plot);
  Record r;
  DrawRecord(plot, r);
  frame_->Show();
  wxBitmap shot;
  // Repainted until the curve and the white plot area both show.
  int grey = 0;
  vyratest::CopyUntilPainted(plot, shot, [&](const wxImage& img) {
    const wxRect area = plot->GetPlotAreaRect();
    grey = Count(img, area, {70, 70, 70});
    return grey > 100 && Count(img, area, {255, 255, 255}) > area.width * area.height * 7 / 10 ? grey : 0;
  });
  SaveArtefact(shot, "plotkit_snr_window.png");
  EXPECT_GT(grey, 100);
  const wxImage img = shot.ConvertToImage();
  const wxRect area = plot->GetPlotAreaRect();
  EXPECT_GT(Count(img, area, {255, 255, 255}), area.width * area.height * 7 / 10);
}
