// Drawing costs of the measurement windows, each against the usual 1 s report period: four per-carrier
// plots of five 3072-point curves, three curves of a day of sniffer points, the seven BLER charts of one
// record and an FLR chart of 65535 bars, each rebuilt and drawn into a bitmap as a viewer does per
// record. Needs a display (run under xvfb-run).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <unistd.h>

#include <wx/dcmemory.h>
#include <wx/frame.h>

#include "display_bench.h"
#include "PlotLogic.h"
#include "wxChartPanel.h"
#include "wxPlotCtrl.h"

namespace {

wxFrame* g_frame = nullptr;

wxGenericPen Pen(int r, int g, int b) {
  wxGenericPen pen;
  pen.Create(wxColour(r, g, b), 1, wxPENSTYLE_SOLID, wxCAP_ROUND, wxJOIN_ROUND);
  return pen;
}

wxPlotCtrl* NewPlot(wxSize size) {
  return benchdisplay::NewPlot(g_frame, size, "SNR Path1 - 00:11:22:33:44:55 to 66:77:88:99:aa:bb", "dB");
}

// Four plots of a per-carrier viewer with two paths (two range curves and five curves of 3072 points
// each), every record: remove all curves, add them again, draw.
void BM_FourPlotsOfFiveCurves(benchmark::State& state) {
  const int n = 3072;
  const wxSize size(660, 335);
  std::vector<wxPlotCtrl*> plots;
  for (int p = 0; p < 4; ++p) plots.push_back(NewPlot(size));
  std::vector<double> x(n);
  std::vector<std::vector<double>> y(5, std::vector<double>(n));
  for (int i = 0; i < n; ++i) {
    x[i] = i * 75.0 / 3072 + 1.80664;
    for (int c = 0; c < 5; ++c) y[c][i] = 20 + 8 * std::sin(i / (50.0 + c)) + c + (i % 3);
  }
  const wxGenericPen pens[5] = {Pen(70, 70, 70), Pen(255, 0, 0), Pen(0, 255, 0), Pen(0, 0, 255), Pen(128, 0, 128)};
  wxBitmap bitmap(size.x, size.y);
  wxMemoryDC dc(bitmap);
  for (auto _ : state) {
    for (wxPlotCtrl* plot : plots) {
      plot->DeleteCurve(-1, false);
      wxPlotData upper, lower;
      upper.Create(2, true);
      upper.SetValue(1, 82, 40);
      lower.Create(2, true);
      upper.SetPen(wxPLOTPEN_NORMAL, Pen(255, 255, 255));
      lower.SetPen(wxPLOTPEN_NORMAL, Pen(255, 255, 255));
      plot->AddCurve(upper, false, false);
      plot->AddCurve(lower, false, false);
      for (int c = 0; c < 5; ++c) {
        wxPlotData d;
        d.Create(x.data(), y[c].data(), n, true);
        d.SetPen(wxPLOTPEN_NORMAL, pens[c]);
        plot->AddCurve(d, false, false);
      }
      plot->DrawWholePlot(dc, size);
    }
  }
  dc.SelectObject(wxNullBitmap);
  for (wxPlotCtrl* plot : plots) plot->Destroy();
  state.counters["points_per_record"] = 4.0 * 5 * n;
}
BENCHMARK(BM_FourPlotsOfFiveCurves)->Unit(benchmark::kMillisecond);

// The sniffer viewer at a full day: three curves of 86400 points, refitted and drawn each new second.
void BM_SnifferDayOfPoints(benchmark::State& state) {
  const int n = 86400;
  const wxSize size(660, 380);
  wxPlotCtrl* plot = NewPlot(size);
  std::vector<double> t(n), total(n), robo(n), nonRobo(n);
  for (int i = 0; i < n; ++i) {
    t[i] = i;
    robo[i] = 10 + 5 * std::sin(i / 900.0) + (i % 7);
    nonRobo[i] = 30 + 20 * std::sin(i / 3000.0) + (i % 11);
    total[i] = robo[i] + nonRobo[i];
  }
  wxBitmap bitmap(size.x, size.y);
  wxMemoryDC dc(bitmap);
  const wxGenericPen pens[3] = {Pen(255, 0, 0), Pen(0, 255, 0), Pen(0, 0, 255)};
  std::vector<double>* lists[3] = {&total, &nonRobo, &robo};
  for (auto _ : state) {
    plot->DeleteCurve(-1, false);
    for (int c = 0; c < 3; ++c) {
      wxPlotData d;
      d.Create(t.data(), lists[c]->data(), n, true);
      d.SetPen(wxPLOTPEN_NORMAL, pens[c]);
      plot->AddCurve(d, false, false);
    }
    plot->MakeCurveVisible(-1, false);
    plot->DrawWholePlot(dc, size);
  }
  dc.SelectObject(wxNullBitmap);
  plot->Destroy();
  state.counters["points_per_second"] = 3.0 * n;
}
BENCHMARK(BM_SnifferDayOfPoints)->Unit(benchmark::kMillisecond);

// The reduction alone: one day-long curve to the polylines of a 600-pixel area (no drawing).
void BM_ReduceDayCurveToColumns(benchmark::State& state) {
  const int n = 86400;
  std::vector<double> x(n), y(n);
  for (int i = 0; i < n; ++i) {
    x[i] = i;
    y[i] = 30 + 20 * std::sin(i / 3000.0) + (i % 11);
  }
  const plotkit::PlotTransform transform{plotkit::PlotRange{0, n - 1.0, 0, 61}, wxRect(40, 20, 600, 300)};
  std::vector<std::vector<wxPoint>> lines;
  size_t points = 0;
  for (auto _ : state) {
    plotkit::CurveToPolylines(x.data(), y.data(), n, transform, lines);
    points = 0;
    for (const auto& l : lines) points += l.size();
    benchmark::DoNotOptimize(points);
  }
  state.counters["points_drawn"] = static_cast<double>(points);
}
BENCHMARK(BM_ReduceDayCurveToColumns)->Unit(benchmark::kMicrosecond);

struct SeriesSpec {
  const char* name;
  std::vector<double> values;
  AreaDraw* look;
};

Chart* BuildChart(std::vector<wxString>& labels, std::vector<SeriesSpec> series, bool stacked, int width,
                  bool fixed, bool legend, bool vertical) {
  auto* ds = new CategorySimpleDataset(labels.data(), static_cast<unsigned int>(labels.size()));
  for (SeriesSpec& s : series) ds->AddSerie(s.name, s.values.data(), static_cast<unsigned int>(s.values.size()));
  BarType* type = stacked ? static_cast<BarType*>(new StackedBarType(width, 0.0))
                          : static_cast<BarType*>(new NormalBarType(width, 0, 0.0));
  auto* renderer = new BarRenderer(type);
  for (size_t k = 0; k < series.size(); ++k) renderer->SetBarDraw(static_cast<unsigned int>(k), series[k].look);
  ds->SetRenderer(renderer);
  auto* plot = new BarPlot();
  auto* left = new NumberAxis(AXIS_LEFT);
  left->SetMargins(5, 0);
  left->IntegerValues();
  left->SetLabelCount(3);
  if (fixed) left->SetFixedBounds(0, 100);
  auto* bottom = new CategoryAxis(AXIS_BOTTOM);
  bottom->SetMargins(5, 15);
  bottom->SetVerticalLabelText(vertical);
  plot->AddAxis(left);
  plot->AddAxis(bottom);
  plot->AddDataset(ds);
  plot->LinkDataHorizontalAxis(0, 0);
  plot->LinkDataVerticalAxis(0, 0);
  plot->SetDrawGrid(true, false);
  if (legend) plot->SetLegend(new Legend(wxCENTER, wxRIGHT, new FillAreaDraw(*wxBLACK_PEN, *wxWHITE_BRUSH), 2, 2));
  return new Chart(plot, wxEmptyString);
}

AreaDraw* Fill(int r, int g, int b) { return new FillAreaDraw(wxColour(r, g, b), wxColour(r, g, b)); }

// The seven charts of one 50 Hz BLER record (8 intervals, 160 slots; the two "Rx" charts with ten
// stacked series), each rebuilt from scratch and drawn into a pane of 700 x 300.
void BM_SevenBlerChartsOfOneRecord(benchmark::State& state) {
  const unsigned int slots = 160, intervals = 8;
  const wxSize pane(700, 300);
  std::vector<wxChartPanel*> panels;
  for (int p = 0; p < 7; ++p) panels.push_back(new wxChartPanel(g_frame, wxID_ANY, nullptr, wxDefaultPosition, pane));
  for (wxChartPanel* p : panels) p->SetSize(pane);
  std::vector<wxString> intervalLabels, slotLabels, quarterLabels;
  for (unsigned int i = 0; i < intervals; ++i) intervalLabels.push_back(wxString::Format("i%u", i));
  for (unsigned int n = 0; n < slots; ++n) slotLabels.push_back(n % 5 == 0 ? wxString::Format("i%u", (n / 5) % 8) : "");
  quarterLabels.assign(slotLabels.begin(), slotLabels.begin() + slots / 4);
  auto values = [](unsigned int count, double scale) {
    std::vector<double> v(count);
    for (unsigned int i = 0; i < count; ++i) v[i] = scale * (1 + (i * 7) % 13);
    return v;
  };
  const int tmiColours[8][3] = {{205, 133, 63}, {100, 200, 100}, {100, 100, 200}, {200, 100, 200},
                                {200, 200, 100}, {100, 200, 200}, {50, 100, 200},  {255, 165, 0}};
  wxBitmap bitmap(pane.x, pane.y);
  wxMemoryDC dc(bitmap);
  for (auto _ : state) {
    std::vector<Chart*> charts;
    charts.push_back(BuildChart(
        intervalLabels,
        {{"Min", values(intervals, 2),
          new GradientAreaDraw(*wxWHITE_PEN, wxColour(0, 100, 0), wxColour(0, 255, 0), wxEAST)},
         {"Current", values(intervals, 3),
          new GradientAreaDraw(*wxWHITE_PEN, wxColour(100, 100, 100), wxColour(255, 255, 255), wxEAST)},
         {"Max", values(intervals, 4),
          new GradientAreaDraw(*wxWHITE_PEN, wxColour(100, 0, 0), wxColour(255, 0, 0), wxEAST)}},
        false, 30, true, true, true));
    for (int c = 0; c < 2; ++c)
      charts.push_back(BuildChart(slotLabels,
                                  {{"% bler", values(slots, 1), c ? Fill(70, 130, 180) : Fill(255, 140, 0)},
                                   {"eoi", values(slots, 0.5), Fill(200, 200, 200)},
                                   {"eos", values(slots, 0.5), Fill(100, 100, 100)}},
                                  true, 6, false, true, true));
    charts.push_back(BuildChart(quarterLabels,
                                {{"% bler", values(slots / 4, 1), Fill(255, 0, 0)},
                                 {"eoi", values(slots / 4, 0.5), Fill(200, 200, 200)},
                                 {"eos", values(slots / 4, 0.5), Fill(100, 100, 100)}},
                                true, 24, false, true, true));
    for (int c = 0; c < 2; ++c) {
      std::vector<SeriesSpec> rx;
      static const char* tmi[8] = {"tmi_idx0", "tmi_idx1", "tmi_idx2", "tmi_idx3",
                                   "tmi_idx4", "tmi_idx5", "tmi_idx6", "tmi_idx7"};
      for (int k = 0; k < 8; ++k)
        rx.push_back({tmi[k], values(slots, 10 + k), Fill(tmiColours[k][0], tmiColours[k][1], tmiColours[k][2])});
      rx.push_back({"eoi", values(slots, 3), Fill(200, 200, 200)});
      rx.push_back({"eos", values(slots, 3), Fill(100, 100, 100)});
      charts.push_back(BuildChart(slotLabels, rx, true, 6, false, true, true));
    }
    charts.push_back(BuildChart(slotLabels,
                                {{"% OK", values(slots, 5), Fill(0, 250, 154)},
                                 {"eoi", values(slots, 1), Fill(200, 200, 200)},
                                 {"eos", values(slots, 1), Fill(100, 100, 100)}},
                                true, 6, false, true, true));
    for (size_t p = 0; p < panels.size(); ++p) {
      panels[p]->SetChart(charts[p]);
      charts[p]->Draw(dc, wxRect(pane));
    }
  }
  dc.SelectObject(wxNullBitmap);
  for (wxChartPanel* p : panels) p->Destroy();
}
BENCHMARK(BM_SevenBlerChartsOfOneRecord)->Unit(benchmark::kMillisecond);

// One FLR chart of the largest record, 65535 slots (bar width 834 / 65535 = 0), built and drawn
// into a pane of 1000 x 500.
void BM_FlrChartOf65535Bars(benchmark::State& state) {
  const unsigned int n = 65535;
  const wxSize pane(1000, 500);
  auto* panel = new wxChartPanel(g_frame, wxID_ANY, nullptr, wxDefaultPosition, pane);
  panel->SetSize(pane);
  std::vector<wxString> labels(n);
  for (unsigned int i = 0; i < n; i += 5) labels[i] = wxString::Format("%u", i);
  std::vector<double> lost(n);
  for (unsigned int i = 0; i < n; ++i) lost[i] = (i * 37) % 101;
  wxBitmap bitmap(pane.x, pane.y);
  wxMemoryDC dc(bitmap);
  for (auto _ : state) {
    Chart* chart = BuildChart(labels,
                              {{"Lost SOF", lost,
                                new GradientAreaDraw(*wxWHITE_PEN, wxColour(30, 30, 30), wxColour(255, 0, 0), wxEAST)}},
                              false, static_cast<int>(834 / n), true, false, true);
    panel->SetChart(chart);
    chart->Draw(dc, wxRect(pane));
  }
  dc.SelectObject(wxNullBitmap);
  panel->Destroy();
}
BENCHMARK(BM_FlrChartOf65535Bars)->Unit(benchmark::kMillisecond);

// The process's resident memory in bytes.
double ResidentBytes() {
  long pages = 0, resident = 0;
  if (FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE));
}

// The gradient bars' pictures over many sizes: bars of 4,095 sizes (16 widths from 49 to 64 pixels, each
// 1 to 256 pixels high), as the bars of a loss chart come out of a window resized again and again, each
// drawn once an iteration (the time is for the 4,095 bars). "resident_MiB" is what the process grew by
// from the case's start (run the case on its own for that figure:
// --benchmark_filter=BM_GradientBarsOf4095Sizes).
void BM_GradientBarsOf4095Sizes(benchmark::State& state) {
  const double before = ResidentBytes();
  const GradientAreaDraw look(*wxWHITE_PEN, wxColour(30, 30, 30), wxColour(0, 0, 255), wxEAST);
  const wxSize pane(1000, 500);
  wxBitmap bitmap(pane.x, pane.y);
  wxMemoryDC dc(bitmap);
  constexpr int kSizes = 4095, kHeights = 256;
  for (auto _ : state) {
    for (int i = 0; i < kSizes; ++i) {
      const int width = 49 + i / kHeights, height = 1 + i % kHeights;
      look.Draw(dc, wxRect((i * 67) % (pane.x - width), pane.y - height, width, height));
    }
  }
  dc.SelectObject(wxNullBitmap);
  state.counters["resident_MiB"] = (ResidentBytes() - before) / (1024.0 * 1024.0);
}
BENCHMARK(BM_GradientBarsOf4095Sizes)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return benchdisplay::RunOnDisplay(argc, argv, "plotkit_draw_bench", "plot kit bench", wxSize(800, 600), g_frame);
}
