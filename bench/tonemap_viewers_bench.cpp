// Cost of one record in the precoding, bit-loading and amplitude-map viewers, to set beside the
// shortest report period (100 ms): records decoded from the simulated adapter's payloads, handed to the
// viewer rules and the plot drawn into a bitmap of the viewer's plot size. Two rounds alternate. Needs a
// display (run under xvfb-run).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include <wx/dcmemory.h>
#include <wx/frame.h>

#include "display_bench.h"
#include "AmapViewLogic.h"
#include "BitLoadingViewLogic.h"
#include "CarrierPlotAdapter.h"
#include "PrcdViewLogic.h"
#include "process_pensa_meas.h"
#include "process_vyra_meas.h"
#include "support/simadapter/sim_tonemap_indications.h"

namespace {

using simadapter::SimTonemapIndications;

wxFrame* g_frame = nullptr;
const simadapter::Mac kRemote = {0x00, 0xB0, 0x52, 0x00, 0x00, 0x42};

std::vector<chmon::tS_MeasData> Decode(const simadapter::Bytes& payload) {
  chmon::ProcessPensaMeas pensa;
  chmon::ProcessVyraMeas vyra(&pensa);
  std::vector<chmon::tS_MeasData> out;
  vyra.ProcessMeasure(out, payload);
  return out;
}

wxPlotCtrl* NewPlot(wxSize size) {
  return benchdisplay::NewPlot(g_frame, size, "viewer - 00:b0:52:00:00:42 to 00:b0:52:00:00:01", nullptr);
}

// A precoding round of `carriers` carriers: the filtered record of both angles, then the precoding
// record of both (drawn with the filtered curve), on the two plots of the 960 x 740 frame.
void BM_PrcdRoundBothAngles(benchmark::State& state) {
  const size_t carriers = static_cast<size_t>(state.range(0));
  std::vector<chmon::tS_MeasData> rounds[2];
  for (unsigned r = 0; r < 2; ++r) {
    rounds[r] = Decode(SimTonemapIndications::PrecodingFilt(kRemote, carriers, r, 0).payload);
    for (auto& m : Decode(SimTonemapIndications::Precoding(kRemote, carriers, r, 0).payload)) rounds[r].push_back(m);
  }
  if (rounds[0].size() != 4) {
    state.SkipWithError("the simulated payloads did not decode");
    return;
  }
  const wxSize size(940, 300);
  carrierview::PrcdViewLogic logic(chmon::PRCD_MEASURE);
  wxPlotCtrl* plots[2] = {NewPlot(size), NewPlot(size)};
  WxCurvePlot adapters[2] = {WxCurvePlot(plots[0]), WxCurvePlot(plots[1])};
  wxBitmap bitmap(size.x, size.y);
  wxMemoryDC dc(bitmap);
  uint16_t maxX = 30;
  unsigned round = 0;
  for (auto _ : state) {
    for (const chmon::tS_MeasData& r : rounds[round % 2]) {
      const int a = logic.Accept(r, 0xFF);
      const auto drawn = logic.Draw(r, adapters[a], maxX, 0xFF, false, "10:00:00");
      benchmark::DoNotOptimize(drawn.infoText.data());
      if (drawn.outcome == carrierview::PrcdViewLogic::Drawn::kDrawn) plots[a]->DrawWholePlot(dc, size);
    }
    ++round;
  }
  dc.SelectObject(wxNullBitmap);
  for (wxPlotCtrl* p : plots) p->Destroy();
  state.counters["points"] = static_cast<double>(carriers);
}
BENCHMARK(BM_PrcdRoundBothAngles)->Arg(1155)->Arg(2690)->Unit(benchmark::kMillisecond);

// Both tone maps of a MIMO bit-loading payload up to `last` carrier, on the two plots of a viewer with
// alternate paths.
void BM_BitLoadingMimoRecord(benchmark::State& state) {
  const uint16_t last = static_cast<uint16_t>(state.range(0));
  const std::vector<chmon::tS_MeasData> rounds[2] = {
      Decode(SimTonemapIndications::BitLoading(kRemote, 6, last, true, 0, 0, 3).payload),
      Decode(SimTonemapIndications::BitLoading(kRemote, 6, last, true, 1, 1, 3).payload)};
  if (rounds[0].size() != 2) {
    state.SkipWithError("the simulated payloads did not decode");
    return;
  }
  const wxSize size(650, 250);
  carrierview::BitLoadingViewLogic logic(chmon::BL_RX_MEASURE, true);
  wxPlotCtrl* plots[2] = {NewPlot(size), NewPlot(size)};
  WxCurvePlot adapters[2] = {WxCurvePlot(plots[0]), WxCurvePlot(plots[1])};
  wxBitmap bitmap(size.x, size.y);
  wxMemoryDC dc(bitmap);
  uint16_t maxX = 30;
  unsigned round = 0;
  for (auto _ : state) {
    for (const chmon::tS_MeasData& r : rounds[round % 2]) {
      const int p = logic.PathOf(r, 0xFF);
      const auto drawn = logic.Draw(r, adapters[p], maxX, 0xFF, "10:00:00");
      benchmark::DoNotOptimize(drawn.infoText.data());
      plots[p]->DrawWholePlot(dc, size);
    }
    ++round;
  }
  dc.SelectObject(wxNullBitmap);
  for (wxPlotCtrl* p : plots) p->Destroy();
  state.counters["points_per_path"] = static_cast<double>(rounds[0][0].values.size());
}
BENCHMARK(BM_BitLoadingMimoRecord)->Arg(1228)->Arg(2763)->Unit(benchmark::kMillisecond);

// An amplitude map of 1,155 carriers with its disabled-carrier curve.
void BM_AmapRecord(benchmark::State& state) {
  const std::vector<chmon::tS_MeasData> rounds[2] = {
      Decode(SimTonemapIndications::AmplitudeMap(1155, {100, 500, 1200}, 0).payload),
      Decode(SimTonemapIndications::AmplitudeMap(1155, {101, 500, 1200}, 1).payload)};
  if (rounds[0].size() != 1) {
    state.SkipWithError("the simulated payloads did not decode");
    return;
  }
  const wxSize size(640, 380);
  carrierview::AmapViewLogic logic;
  wxPlotCtrl* plot = NewPlot(size);
  WxCurvePlot adapter(plot);
  wxBitmap bitmap(size.x, size.y);
  wxMemoryDC dc(bitmap);
  uint16_t maxX = 30;
  unsigned round = 0;
  for (auto _ : state) {
    const auto drawn = logic.Draw(rounds[round % 2][0], adapter, maxX, "10:00:00");
    benchmark::DoNotOptimize(drawn.infoText.data());
    plot->DrawWholePlot(dc, size);
    ++round;
  }
  dc.SelectObject(wxNullBitmap);
  plot->Destroy();
}
BENCHMARK(BM_AmapRecord)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return benchdisplay::RunOnDisplay(argc, argv, "tonemap_viewers_bench", "tone-map viewers bench", wxSize(800, 600), g_frame);
}
