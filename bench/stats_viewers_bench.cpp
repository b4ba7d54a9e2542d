// Cost of one record in the statistics viewers, to set beside their report period (1 s for FLR, 2 s for
// BLER): a 50 Hz BLER record from the simulated adapter's payload (seven charts rebuilt and drawn, the
// two "Rx" charts with 10 series of 160 bars) and FLR records of 232 and 65,535 slots (three charts
// rebuilt and drawn), and the record logic alone. Needs a display (run under xvfb-run).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include <wx/dcmemory.h>
#include <wx/frame.h>

#include "display_bench.h"
#include "BlerViewLogic.h"
#include "Chart.h"
#include "FlrViewLogic.h"
#include "StatsChart.h"
#include "process_pensa_meas.h"
#include "process_vyra_meas.h"
#include "support/chmon/stats_records.h"
#include "support/simadapter/sim_stats_indications.h"
#include "wxChartPanel.h"

namespace {

wxFrame* g_frame = nullptr;
const simadapter::Mac kRemote = {0x00, 0xB0, 0x52, 0x00, 0x00, 0x42};
const wxSize kPane(1400, 120);  // one of the seven panes of a 1580 x 1000 frame

chmon::tS_MeasData DecodeBler(bool is60Hz, unsigned round) {
  chmon::ProcessPensaMeas pensa;
  chmon::ProcessVyraMeas vyra(&pensa);
  std::vector<chmon::tS_MeasData> records;
  vyra.ProcessMeasure(records, simadapter::SimStatsIndications::Bler(kRemote, is60Hz, round));
  return records.empty() ? chmon::tS_MeasData() : records[0];
}

// One 50 Hz BLER record: logic, seven charts built and handed to their panels, each drawn.
void BM_Bler50HzRecordSevenCharts(benchmark::State& state) {
  const chmon::tS_MeasData rounds[2] = {DecodeBler(false, 0), DecodeBler(false, 1)};
  if (rounds[0].type != chmon::BLER_MEASURE || rounds[1].type != chmon::BLER_MEASURE) {
    state.SkipWithError("the simulated payloads did not decode");
    return;
  }
  statsview::BlerViewLogic logic;
  std::vector<wxChartPanel*> panels;
  for (int c = 0; c < statsview::kBlerCharts; ++c)
    panels.push_back(new wxChartPanel(g_frame, wxID_ANY, nullptr, wxDefaultPosition, kPane));
  wxBitmap bitmap(kPane.x, kPane.y);
  wxMemoryDC dc(bitmap);
  unsigned round = 0;
  for (auto _ : state) {
    statsview::BlerViewLogic::Shown shown;
    if (!logic.Apply(rounds[round++ % 2], "00:b0:52:00:00:42", "10:00:00", "12/12/26", shown)) {
      state.SkipWithError("record refused");
      break;
    }
    for (int c = 0; c < statsview::kBlerCharts; ++c) {
      panels[c]->SetChart(BuildChart(shown.charts[c]));
      panels[c]->GetChart()->Draw(dc, wxRect(kPane));
    }
  }
  dc.SelectObject(wxNullBitmap);
  for (wxChartPanel* p : panels) p->Destroy();
  state.counters["rx_chart_bars"] = 10 * 160;
}
BENCHMARK(BM_Bler50HzRecordSevenCharts)->Unit(benchmark::kMillisecond);

// The same without drawing: logic and chart objects only.
void BM_Bler50HzRecordChartsBuilt(benchmark::State& state) {
  const chmon::tS_MeasData record = DecodeBler(false, 0);
  statsview::BlerViewLogic logic;
  for (auto _ : state) {
    statsview::BlerViewLogic::Shown shown;
    logic.Apply(record, "00:b0:52:00:00:42", "10:00:00", "12/12/26", shown);
    for (const statsview::ChartSpec& spec : shown.charts) delete BuildChart(spec);
  }
}
BENCHMARK(BM_Bler50HzRecordChartsBuilt)->Unit(benchmark::kMicrosecond);

// One FLR record of n slots: logic, three charts built (the slot labels' texts shared through the
// viewer's cache, as the viewer does), handed to their panels and drawn. Every record has the same slot
// count, so after the first none should convert a label: label_conversions counts those that did.
void BM_FlrRecord(benchmark::State& state) {
  const size_t slots = static_cast<size_t>(state.range(0));
  const chmon::tS_MeasData record = statstest::FlrRecord(slots, "00:b0:52:00:00:42");
  statsview::FlrViewLogic logic;
  const wxSize pane(830, 150);
  std::vector<wxChartPanel*> panels;
  for (int c = 0; c < statsview::kFlrCharts; ++c)
    panels.push_back(new wxChartPanel(g_frame, wxID_ANY, nullptr, wxDefaultPosition, pane));
  wxBitmap bitmap(pane.x, pane.y);
  wxMemoryDC dc(bitmap);
  int32_t count = 0;
  ChartLabelCache cache;
  const bool draw = state.range(1) != 0;
  for (auto _ : state) {
    statsview::FlrViewLogic::Shown shown;
    if (!logic.Apply(record, "00:b0:52:00:00:42", "10:00:00", "12/12/26", count, shown)) {
      state.SkipWithError("record refused");
      break;
    }
    for (int c = 0; c < statsview::kFlrCharts; ++c) {
      panels[c]->SetChart(BuildChart(shown.charts[c], &cache));
      if (draw) panels[c]->GetChart()->Draw(dc, wxRect(pane));
    }
  }
  dc.SelectObject(wxNullBitmap);
  for (wxChartPanel* p : panels) p->Destroy();
  state.counters["slots"] = static_cast<double>(slots);
  // Beyond the first record's: a record of an unchanged slot count should renew none.
  state.counters["label_builds_after_first"] = static_cast<double>(logic.LabelBuilds() - 1);
  state.counters["label_conversions_after_first"] = static_cast<double>(cache.Conversions() - 1);
}
BENCHMARK(BM_FlrRecord)
    ->ArgNames({"slots", "drawn"})
    ->ArgsProduct({{232, 65535}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return benchdisplay::RunOnDisplay(argc, argv, "stats_viewers_bench", "stats viewers bench", wxSize(1580, 1000), g_frame);
}
