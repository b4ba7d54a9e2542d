// The offline SNR viewer's work per record without a display: the SNR record logic over records of
// 1,536 and 3,072 carriers with their companions, the remote-MAC scan of a recorded sequence file, and
// the playback thread reading a sequence file record by record (pacing replaced by a sleeper that
// returns at once).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "MeasMacScan.h"
#include "MeasPlayback.h"
#include "SnrViewLogic.h"
#include "files/meas_csv_file.h"

namespace {

chmon::tS_MeasData Record(chmon::ChannelMeasureType type, size_t n, uint8_t path, double base, const char* mc) {
  chmon::tS_MeasData r;
  r.type = type;
  r.family = chmon::kFamilyVyra;
  r.chip_id = chmon::kChipHVTK7A;
  r.path = path;
  r.MC = mc;
  r.auth_node = "02:5e:07:00:00:01";
  r.rx_gain = 9;
  for (size_t i = 0; i < n; ++i) r.values.push_back({chmon::CarrierIndexToMHz(i), base + (i % 97) / 4.0});
  return r;
}

void BM_SnrRecordWithCompanions(benchmark::State& state) {
  const size_t n = static_cast<size_t>(state.range(0));
  const auto filt = Record(chmon::SNR_FILT_MEASURE, n, 0, 10, "a");
  const auto var = Record(chmon::SNR_VARIANCE_MEASURE, n, 0, 1, "a");
  const auto snr1 = Record(chmon::SNR_MEASURE, n, 0, 20, "a");
  const auto snr2 = Record(chmon::SNR_MEASURE, n, 0, 22, "a");
  carrierview::SnrViewLogic logic;
  carrierview::SnrViewFilter filter;
  bool flip = false;
  for (auto _ : state) {
    logic.Apply(filt, filter, "10:00:00");
    logic.Apply(var, filter, "10:00:00");
    auto plan = logic.Apply(flip ? snr1 : snr2, filter, "10:00:00");
    flip = !flip;
    benchmark::DoNotOptimize(plan.curves.data());
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SnrRecordWithCompanions)->Arg(1536)->Arg(3072);

// A recording of `records` SNR rounds (filtered, variance, SNR) of 1,536 carriers, two remote adapters.
std::string WriteRecording(size_t rounds) {
  char name[] = "/tmp/snr_bench_XXXXXX";
  int fd = mkstemp(name);
  close(fd);
  FILE* f = std::fopen(name, "w");
  for (size_t i = 0; i < rounds; ++i) {
    const char* mc = i % 2 ? "00:0b:3c:00:00:0b" : "00:0b:3c:00:00:0a";
    chmon::SaveMeasToCsvFile(f, Record(chmon::SNR_FILT_MEASURE, 1536, 0, 10, mc));
    chmon::SaveMeasToCsvFile(f, Record(chmon::SNR_VARIANCE_MEASURE, 1536, 0, 1, mc));
    chmon::SaveMeasToCsvFile(f, Record(chmon::SNR_MEASURE, 1536, 0, 20, mc));
  }
  std::fclose(f);
  return name;
}

void BM_ScanRemoteMacs(benchmark::State& state) {
  const std::string path = WriteRecording(static_cast<size_t>(state.range(0)));
  std::ifstream probe(path, std::ios::binary | std::ios::ate);
  const auto bytes = static_cast<int64_t>(probe.tellg());
  for (auto _ : state) {
    std::vector<std::string> macs;
    vyra_view::ScanRemoteMACsInFile(path, chmon::SNR_MEASURE, macs);
    benchmark::DoNotOptimize(macs.data());
  }
  state.SetBytesProcessed(state.iterations() * bytes);
  std::remove(path.c_str());
}
BENCHMARK(BM_ScanRemoteMacs)->Arg(100)->Unit(benchmark::kMillisecond);

// A BLER record of the 50 Hz layout with every series at its size.
chmon::tS_MeasData BlerRecord(const char* mc, uint8_t interval) {
  chmon::tS_MeasData r;
  r.type = chmon::BLER_MEASURE;
  r.family = chmon::kFamilyVyra;
  r.chip_id = chmon::kChipHVTK7A;
  r.MC = mc;
  r.auth_node = "02:5e:07:00:00:01";
  r.interval = interval;
  chmon::tS_BLERData& d = r.BLERData;
  double v = interval;
  auto fill = [&v](std::vector<double>& series, size_t n) {
    for (size_t i = 0; i < n; ++i) series.push_back(v += 0.37);
  };
  fill(d.BLERAverage, 8);
  for (auto* s : {&d.BLERFirstBlocks, &d.BLERAllBlocks, &d.eoiBLERFirstBlocks, &d.eosBLERFirstBlocks,
                  &d.eoiBLERAllBlocks, &d.eosBLERAllBlocks, &d.eoiNbFirstBlocks, &d.eosNbFirstBlocks,
                  &d.eoiNbAllBlocks, &d.eosNbAllBlocks, &d.OkAllBlocks, &d.eoiOkAllBlocks, &d.eosOkAllBlocks})
    fill(*s, 160);
  for (auto* s : {&d.BLERFirstBlocksZoom, &d.eoiBLERFirstBlocksZoom, &d.eosBLERFirstBlocksZoom}) fill(*s, 40);
  fill(d.NbFirstBlocks, 8 * 160);
  fill(d.NbAllBlocks, 8 * 160);
  return r;
}

// A recording of at least `megabytes` MB as the record file of a live flood holds it: rounds of BLER
// records of the eight intervals and SNR records of two remote adapters, one round written and its
// bytes repeated.
std::string WriteBigRecording(size_t megabytes) {
  char* round = nullptr;
  size_t roundSize = 0;
  FILE* memory = open_memstream(&round, &roundSize);
  for (uint8_t i = 0; i < 8; ++i) chmon::SaveMeasToCsvFile(memory, BlerRecord("00:0b:3c:00:00:0a", i));
  chmon::SaveMeasToCsvFile(memory, Record(chmon::SNR_MEASURE, 1536, 0, 20, "00:0b:3c:00:00:0a"));
  chmon::SaveMeasToCsvFile(memory, Record(chmon::SNR_MEASURE, 1536, 0, 20, "00:0b:3c:00:00:0b"));
  std::fclose(memory);
  char name[] = "/tmp/mac_scan_bench_XXXXXX";
  int fd = mkstemp(name);
  close(fd);
  FILE* f = std::fopen(name, "w");
  for (size_t written = 0; written < megabytes * 1000000; written += roundSize) std::fwrite(round, 1, roundSize, f);
  std::fclose(f);
  std::free(round);
  return name;
}

// The scan "View Meas MAC Filter" runs over a big recording (the file is in the page cache).
void BM_ScanRemoteMacsBigRecording(benchmark::State& state) {
  const std::string path = WriteBigRecording(static_cast<size_t>(state.range(0)));
  std::ifstream probe(path, std::ios::binary | std::ios::ate);
  const auto bytes = static_cast<int64_t>(probe.tellg());
  for (auto _ : state) {
    std::vector<std::string> macs;
    vyra_view::ScanRemoteMACsInFile(path, chmon::SNR_MEASURE, macs);
    if (macs.size() != 2) state.SkipWithError("the scan did not list the two remote adapters");
    benchmark::DoNotOptimize(macs.data());
  }
  state.SetBytesProcessed(state.iterations() * bytes);
  std::remove(path.c_str());
}
BENCHMARK(BM_ScanRemoteMacsBigRecording)->Arg(500)->Unit(benchmark::kMillisecond);

class NoWait : public vyra_view::ISleeper, public vyra_view::IPlaybackSink {
 public:
  void SleepMs(unsigned) override {}
  void ResetMinMax() override {}
  void Post(const chmon::tS_MeasData& r) override {
    if (!vyra_view::IsStatusRecord(r) || r.MC != vyra_view::kStatusDone) {
      ++posted;
      return;
    }
    std::lock_guard<std::mutex> lock(m);
    ++done;
    cv.notify_all();
  }
  void ShowFileCorrupted(const std::string&) override {}
  void WaitDone(int n) {
    std::unique_lock<std::mutex> lock(m);
    cv.wait(lock, [&] { return done >= n; });
  }
  std::atomic<long> posted{0};
  std::mutex m;
  std::condition_variable cv;
  int done = 0;
};

void BM_PlaybackOfARecording(benchmark::State& state) {
  const size_t rounds = static_cast<size_t>(state.range(0));
  const std::string path = WriteRecording(rounds);
  NoWait sink;
  vyra_view::MeasPlayback playback(chmon::SNR_MEASURE, sink, &sink);
  playback.Start();
  int files = 0;
  for (auto _ : state) {
    playback.Queue(path);
    sink.WaitDone(++files);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(rounds) * 3);  // records read
  std::remove(path.c_str());
}
BENCHMARK(BM_PlaybackOfARecording)->Arg(100)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
