// The K3 live plot's record logic per record (curves rebuilt from scratch, point-wise minimum and
// maximum) and the reading of a saved K3 file, for the largest records K3 adapters send: FFT on HPAV
// (2049 points) and SNR/CFR on HPAV (1156 points).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "K3MeasFile.h"
#include "K3PlotLogic.h"
#include "files/meas_xml_file.h"

namespace {

chmon::tS_MeasData Record(chmon::ChannelMeasureType type, size_t points, int seed) {
  chmon::tS_MeasData r;
  r.type = type;
  r.band = chmon::HPAV;
  r.family = 1;
  r.chip_id = 3;
  r.rx_gain = seed % 40;
  r.MC = "02:5a:00:00:00:09";
  r.auth_node = "02:16:0c:00:00:02";
  for (size_t i = 0; i < points; ++i)
    r.values.push_back({static_cast<double>(i) / 2048.0, static_cast<double>((i * 7 + static_cast<size_t>(seed) * 13) % 97)});
  return r;
}

void BM_LivePlotRecord(benchmark::State& state) {
  const size_t points = static_cast<size_t>(state.range(0));
  const chmon::ChannelMeasureType type = points == 2049 ? chmon::FFT_MEASURE : chmon::SNR_MEASURE;
  const chmon::tS_MeasData records[2] = {Record(type, points, 1), Record(type, points, 2)};
  k3meas::LivePlotRecords logic(type);
  int i = 0;
  for (auto _ : state) {
    auto d = logic.Add(records[i++ & 1]);
    benchmark::DoNotOptimize(d);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LivePlotRecord)->Arg(256)->Arg(1156)->Arg(2049);

void BM_ReadSavedFile(benchmark::State& state) {
  const size_t points = static_cast<size_t>(state.range(0));
  char* buffer = nullptr;
  size_t length = 0;
  FILE* out = open_memstream(&buffer, &length);
  chmon::SaveMeasToFile(out, Record(chmon::FFT_MEASURE, points, 3), "meas");
  std::fclose(out);
  const std::string text(buffer, length);
  std::free(buffer);
  for (auto _ : state) {
    k3meas::SavedMeasure m;
    benchmark::DoNotOptimize(k3meas::ParseSavedMeasure(text.data(), text.size(), m));
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ReadSavedFile)->Arg(256)->Arg(2049);

}  // namespace
