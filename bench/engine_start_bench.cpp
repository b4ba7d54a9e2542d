// Time from engine start until N simulated adapters (half behind each of two host interfaces) are
// known and identified (their versions read, so their chip is known), beside the 1 s discovery
// period, and the program's resident memory once they are. The interfaces are enabled by MAC (first
// argument 0) or, as the program does at start with its saved interfaces, by index (1); some stations
// may answer discovery and nothing else (third argument), announced before the others. Runs in a
// private network namespace of its own; needs CAP_NET_ADMIN and CAP_NET_RAW. Besides the mean of a
// repetition's starts, `slowest_start_s` gives its slowest one, and the case with silent stations
// reports the median and the maximum over the repetitions: every start counts, not the typical one.
#include <benchmark/benchmark.h>
#include <sched.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "error_handler.h"
#include "interface/Engine.h"
#include "interface/ErrorHandler.h"
#include "support/simadapter/sim_adapter.h"
#include "support/simadapter/sim_discovery_responder.h"
#include "support/simadapter/sim_flash_device.h"
#include "support/netns.h"

namespace {

bool g_ready = false;

// The process's resident set in MiB, from /proc/self/status.
double ResidentMiB() {
  std::FILE* f = std::fopen("/proc/self/status", "r");
  if (!f) return 0;
  char line[256];
  long kb = 0;
  while (std::fgets(line, sizeof line, f)) {
    if (std::strncmp(line, "VmRSS:", 6) == 0) kb = std::atol(line + 6);
  }
  std::fclose(f);
  return kb / 1024.0;
}

bool MakeNamespace() {
  std::string why;
  if (testsupport::EnterNetnsWithVethPairs({{"esh0", "esa0", "02:00:00:00:e5:00", ""},
                                            {"esh1", "esa1", "02:00:00:00:e5:01", ""}},
                                           &why))
    return true;
  std::fprintf(stderr, "%s\n", why.c_str());
  return false;
}

// Engine start until every station is known and identified, for N stations.
void BM_EngineStartUntilIdentified(benchmark::State& state) {
  if (!g_ready) {
    state.SkipWithError("no private network namespace (needs CAP_NET_ADMIN)");
    return;
  }
  const int n = static_cast<int>(state.range(0));
  const bool byIndex = state.range(1) != 0;
  // Stations that answer discovery but no request (not the host's authentication either), announced
  // before the others: each new station's identification must not wait for them.
  const int silent = static_cast<int>(state.range(2));
  engine_app::ErrorHandler::SetLogPathForTesting("/tmp/engine_start_bench.log");
  chmon::ErrorHandler::SetLogPathForTesting("/tmp/engine_start_bench.log");
  simadapter::SimFlashDevices devices;
  std::unique_ptr<simadapter::SimAdapter> sims[2];
  std::unique_ptr<simadapter::DiscoveryResponder> responders[2];
  for (int side = 0; side < 2; ++side) {
    const std::string a = "esa" + std::to_string(side);
    sims[side] = std::make_unique<simadapter::SimAdapter>(a);
    responders[side] = std::make_unique<simadapter::DiscoveryResponder>(a);
  }
  for (int i = 0; i < silent; ++i) {
    const int side = i % 2;
    simadapter::DiscoveryResponder::RespondingStation r;
    r.mac = {0x02, 0xE5, static_cast<uint8_t>(side), 0, 1, static_cast<uint8_t>(i + 1)};
    r.hfid = "silent";
    r.interface = 0;
    r.mmv = 2;
    responders[side]->AddStation(r);
  }
  for (int i = 0; i < n; ++i) {
    const int side = i % 2;
    const simadapter::Mac mac = {0x02, 0xE5, static_cast<uint8_t>(side), 0, 0, static_cast<uint8_t>(i + 1)};
    simadapter::DeviceProfile p;
    p.chip_word = simadapter::kChipWordK7;
    p.revision = 12538;
    devices.AddDevice(*sims[side], mac, "bench-device-password", p);
    simadapter::DiscoveryResponder::RespondingStation r;
    r.mac = mac;
    r.hfid = "bench";
    r.interface = 0;
    r.mmv = 2;
    responders[side]->AddStation(r);
  }
  for (int side = 0; side < 2; ++side) {
    devices.Install(*sims[side]);
    std::string why;
    if (!sims[side]->Start(&why) || !responders[side]->Start(&why)) {
      state.SkipWithError(why.c_str());
      return;
    }
  }

  double knownSum = 0;  // seconds until every station was known, summed over the iterations
  double rssSum = 0;    // resident MiB with the engine running and every station identified
  double slowest = 0;   // seconds of the slowest start
  int runs = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    engine_app::Engine* engine = engine_app::Engine::GetInstance(nullptr);
    if (byIndex) {
      std::vector<engine_app::tS_NetworkAdapter> adapters;
      engine->GetNetworkAdapters(adapters);
      for (const auto& a : adapters) {
        if (a.device_name == "esh0" || a.device_name == "esh1") engine->EnableNetworkAdapter(a.index, true);
      }
    } else {
      for (int side = 0; side < 2; ++side) {
        engine_app::tS_NetworkAdapter a;
        const uint8_t mac[6] = {0x02, 0, 0, 0, 0xE5, static_cast<uint8_t>(side)};
        std::memcpy(a.mac, mac, 6);
        engine->EnableNetworkAdapter(a, true);
      }
    }
    bool allKnownSeen = false;
    for (;;) {
      std::vector<engine_app::tS_DiscoveredSTA> stations;
      engine->GetDiscoveredStations(stations);
      int identified = 0;
      for (const auto& s : stations) identified += s.chip_info.chip_type != engine_app::kChipTypeUnknown;
      if (!allKnownSeen && static_cast<int>(stations.size()) >= n + silent) {
        allKnownSeen = true;
        knownSum += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      }
      if (identified >= n) break;
      if (std::chrono::steady_clock::now() - start > std::chrono::seconds(120)) {
        state.SkipWithError("stations not identified within 120 s");
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(took);
    slowest = std::max(slowest, took);
    rssSum += ResidentMiB();
    engine_app::Engine::Destroy();
    ++runs;
  }
  state.counters["all_known_s"] = runs ? knownSum / runs : 0;
  state.counters["discovery_period_s"] = 1.0;
  state.counters["rss_MiB"] = runs ? rssSum / runs : 0;
  state.counters["slowest_start_s"] = slowest;
  std::remove("/tmp/engine_start_bench.log");
}
BENCHMARK(BM_EngineStartUntilIdentified)
    ->ArgNames({"stations", "by_index", "silent"})
    ->ArgsProduct({{16, 69}, {0, 1}, {0}})
    ->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
// The largest value over the repetitions (with --benchmark_repetitions): the worst start.
double Largest(const std::vector<double>& v) { return v.empty() ? 0 : *std::max_element(v.begin(), v.end()); }

// 16 answering stations behind 32 silent ones, as the program enables its interfaces.
BENCHMARK(BM_EngineStartUntilIdentified)
    ->ArgNames({"stations", "by_index", "silent"})
    ->Args({16, 1, 32})
    ->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("max", Largest);

}  // namespace

int main(int argc, char** argv) {
  g_ready = MakeNamespace();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
