// Cost of one record in the per-carrier viewers, to set beside the shortest report period (100 ms): a
// CFR record on each of the four MIMO paths (curves handled, AGC chart rebuilt, plot and chart drawn)
// and an FFT record of 4,096 samples. The records come from the simulated adapter's payloads through
// the channel-monitor decoder; two rounds alternate so that minimum and maximum are drawn too. Needs a
// display (run under xvfb-run).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include <wx/dcmemory.h>
#include <wx/frame.h>

#include "display_bench.h"
#include "CarrierPlotAdapter.h"
#include "CfrViewLogic.h"
#include "FftViewLogic.h"
#include "process_pensa_meas.h"
#include "process_vyra_meas.h"
#include "support/simadapter/sim_carrier_indications.h"
#include "wxChartPanel.h"

namespace {

wxFrame* g_frame = nullptr;
const simadapter::Mac kRemote = {0x00, 0xB0, 0x52, 0x00, 0x00, 0x42};

// The decoded records of a round of indications, of one type.
std::vector<chmon::tS_MeasData> Decode(const std::vector<simadapter::CarrierIndication>& inds,
                                       chmon::ChannelMeasureType type) {
  chmon::ProcessPensaMeas pensa;
  chmon::ProcessVyraMeas vyra(&pensa);
  std::vector<chmon::tS_MeasData> all, out;
  for (const auto& ind : inds) vyra.ProcessMeasure(all, ind.payload);
  for (auto& r : all)
    if (r.type == type) out.push_back(r);
  return out;
}

wxPlotCtrl* NewPlot(wxSize size) {
  return benchdisplay::NewPlot(g_frame, size, "CFR Module Path11 - 00:b0:52:00:00:42 to 00:b0:52:00:00:01", "dB");
}

// One CFR module record per path (3,072 carriers) of a viewer with alternate paths: the logic, the
// curves on the plot, the AGC chart rebuilt and both drawn into bitmaps of the cell's size.
void BM_CfrRecordFourPaths(benchmark::State& state) {
  const size_t carriers = 3072;
  const std::vector<chmon::tS_MeasData> rounds[2] = {
      Decode(simadapter::SimCarrierIndications::CfrRound(kRemote, carriers, 0), chmon::CFR_MODULE_MEASURE),
      Decode(simadapter::SimCarrierIndications::CfrRound(kRemote, carriers, 1), chmon::CFR_MODULE_MEASURE)};
  if (rounds[0].size() != 4 || rounds[1].size() != 4) {
    state.SkipWithError("the simulated payloads did not decode");
    return;
  }
  const wxSize plotSize(700, 305), chartSize(350, 125);
  carrierview::CfrViewLogic logic(chmon::CFR_MODULE_MEASURE, true);
  std::vector<wxPlotCtrl*> plots;
  std::vector<WxCurvePlot> adapters;
  std::vector<wxChartPanel*> charts;
  for (int p = 0; p < 4; ++p) {
    plots.push_back(NewPlot(plotSize));
    charts.push_back(new wxChartPanel(g_frame, wxID_ANY, nullptr, wxDefaultPosition, chartSize));
  }
  for (wxPlotCtrl* p : plots) adapters.emplace_back(p);
  wxBitmap plotBitmap(plotSize.x, plotSize.y), chartBitmap(chartSize.x, chartSize.y);
  wxMemoryDC plotDc(plotBitmap), chartDc(chartBitmap);
  uint16_t maxX = 30;
  unsigned round = 0;
  for (auto _ : state) {
    for (const chmon::tS_MeasData& r : rounds[round % 2]) {
      const int p = logic.PathOf(r, 0xFF);
      const auto drawn = logic.Draw(r, adapters[p], maxX, 0xFF, false, "10:00:00");
      benchmark::DoNotOptimize(drawn.infoText.data());
      charts[p]->SetChart(BuildAgcChart(logic.AgcHisto(p)));
      plots[p]->DrawWholePlot(plotDc, plotSize);
      charts[p]->GetChart()->Draw(chartDc, wxRect(chartSize));
    }
    ++round;
  }
  plotDc.SelectObject(wxNullBitmap);
  chartDc.SelectObject(wxNullBitmap);
  for (wxPlotCtrl* p : plots) p->Destroy();
  for (wxChartPanel* c : charts) c->Destroy();
  state.counters["paths"] = 4;
  state.counters["points_per_path"] = static_cast<double>(carriers);
}
BENCHMARK(BM_CfrRecordFourPaths)->Unit(benchmark::kMillisecond);

// One FFT record of 4,096 samples (the points from 1.8 MHz on) on path 1: logic, curves and drawing.
void BM_FftRecord4096Samples(benchmark::State& state) {
  const std::vector<chmon::tS_MeasData> rounds[2] = {
      Decode(simadapter::SimCarrierIndications::FftRound(kRemote, 4096, 0), chmon::FFT_MEASURE),
      Decode(simadapter::SimCarrierIndications::FftRound(kRemote, 4096, 1), chmon::FFT_MEASURE)};
  if (rounds[0].empty() || rounds[1].empty()) {
    state.SkipWithError("the simulated payloads did not decode");
    return;
  }
  const wxSize plotSize(600, 300);
  carrierview::FftViewLogic logic(false);
  wxPlotCtrl* plot = NewPlot(plotSize);
  WxCurvePlot adapter(plot);
  wxBitmap bitmap(plotSize.x, plotSize.y);
  wxMemoryDC dc(bitmap);
  uint16_t maxX = 30;
  unsigned round = 0;
  for (auto _ : state) {
    const auto drawn = logic.Draw(rounds[round % 2][0], adapter, maxX, false, "10:00:00");
    benchmark::DoNotOptimize(drawn.infoText.data());
    plot->DrawWholePlot(dc, plotSize);
    ++round;
  }
  dc.SelectObject(wxNullBitmap);
  plot->Destroy();
  state.counters["points"] = static_cast<double>(rounds[0][0].values.size());
}
BENCHMARK(BM_FftRecord4096Samples)->Unit(benchmark::kMillisecond);

// The logic alone (no drawing): four CFR paths of 3,072 carriers.
void BM_CfrLogicOnlyFourPaths(benchmark::State& state) {
  const std::vector<chmon::tS_MeasData> rounds[2] = {
      Decode(simadapter::SimCarrierIndications::CfrRound(kRemote, 3072, 0), chmon::CFR_MODULE_MEASURE),
      Decode(simadapter::SimCarrierIndications::CfrRound(kRemote, 3072, 1), chmon::CFR_MODULE_MEASURE)};
  struct NullPlot : carrierview::ICurvePlot {
    void RemoveAllCurves() override {}
    void AddRangeCurve(carrierview::CurveRole, double, double, double, double) override {}
    void AddViewCurve(carrierview::CurveRole, const double* x, const double*, size_t) override {
      benchmark::DoNotOptimize(x);
    }
    void SetFitting(bool) override {}
  } plot;
  carrierview::CfrViewLogic logic(chmon::CFR_MODULE_MEASURE, true);
  uint16_t maxX = 30;
  unsigned round = 0;
  for (auto _ : state) {
    for (const chmon::tS_MeasData& r : rounds[round % 2]) logic.Draw(r, plot, maxX, 0xFF, false, "10:00:00");
    ++round;
  }
}
BENCHMARK(BM_CfrLogicOnlyFourPaths)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  return benchdisplay::RunOnDisplay(argc, argv, "carrier_viewers_bench", "carrier viewers bench", wxSize(800, 600), g_frame);
}
