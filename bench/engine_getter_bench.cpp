// What a GUI call on the authenticated station costs while the engine is idle and while another
// thread's exchange with the adapter is in flight: a getter of a value the engine already holds
// (GetChipInfo) against a call that takes the transactions mutex without traffic (ParamIsSupported).
// The simulated adapter answers parameter reads 20 ms late, so the exchange holds the mutex most of
// the time. Runs in a private network namespace of its own; needs CAP_NET_ADMIN and CAP_NET_RAW.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "error_handler.h"
#include "interface/Engine.h"
#include "interface/ErrorHandler.h"
#include "support/netns.h"
#include "support/simadapter/sim_adapter.h"
#include "support/simadapter/sim_discovery_responder.h"
#include "support/simadapter/sim_flash_device.h"

namespace {

const char* kLog = "/tmp/engine_getter_bench.log";
const char* kPassword = "bench-device-password";
const simadapter::Mac kStation = {0x02, 0xE6, 0, 0, 0, 1};
constexpr int kSlowAnswerMs = 20;

// The engine with one authenticated K7 station behind a simulated adapter, for all benchmarks.
struct Rig {
  simadapter::SimFlashDevices devices;
  std::unique_ptr<simadapter::SimAdapter> sim;
  std::unique_ptr<simadapter::DiscoveryResponder> responder;
  engine_app::Engine* engine = nullptr;
  engine_app::StaActions* actions = nullptr;
  std::string error;

  bool Start() {
    std::string why;
    if (!testsupport::EnterNetnsWithVethPairs({{"egh0", "ega0", "02:00:00:00:e6:00", ""}}, &why)) {
      error = why;
      return false;
    }
    engine_app::ErrorHandler::SetLogPathForTesting(kLog);
    chmon::ErrorHandler::SetLogPathForTesting(kLog);
    sim = std::make_unique<simadapter::SimAdapter>("ega0");
    responder = std::make_unique<simadapter::DiscoveryResponder>("ega0");
    simadapter::DeviceProfile p;
    p.chip_word = simadapter::kChipWordK7;
    p.revision = 12538;
    devices.AddDevice(*sim, kStation, kPassword, p);
    simadapter::DiscoveryResponder::RespondingStation r;
    r.mac = kStation;
    r.hfid = "bench";
    r.mmv = 2;
    responder->AddStation(r);
    devices.Install(*sim);
    if (!sim->Start(&why) || !responder->Start(&why)) {
      error = why;
      return false;
    }
    engine = engine_app::Engine::GetInstance(nullptr);
    engine_app::tS_NetworkAdapter a;
    const uint8_t mac[6] = {0x02, 0, 0, 0, 0xE6, 0};
    std::memcpy(a.mac, mac, 6);
    engine->EnableNetworkAdapter(a, true);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    for (;;) {
      std::vector<engine_app::tS_DiscoveredSTA> stations;
      engine->GetDiscoveredStations(stations);
      if (!stations.empty() && stations[0].chip_info.chip_type != engine_app::kChipTypeUnknown) break;
      if (std::chrono::steady_clock::now() > end) {
        error = "the station was not identified within 30 s";
        return false;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    uint8_t mac6[6];
    std::memcpy(mac6, kStation.data(), 6);
    if (engine->AuthenticateStation(mac6, kPassword) != engine_app::Engine::kAuthAuthenticated) {
      error = "login refused";
      return false;
    }
    engine->Mute(true);  // no refresh passes in between
    actions = engine->GetAuthStationHandler();
    simadapter::Faults slow;
    slow.delay_ms = kSlowAnswerMs;
    sim->SetFaults(simadapter::SimFlashDevices::kGetParam, slow);
    return true;
  }
};

Rig* g_rig = nullptr;

// Keeps a parameter read in flight on another thread while it lives.
class PendingReads {
 public:
  explicit PendingReads(engine_app::StaActions* actions) : m_thread([this, actions] {
      while (!m_stop) {
        uint8_t v = 0;
        actions->GetParam(watchdog1_timer, v);
        ++m_reads;
      }
    }) {
    // The first read is under way before the measurement starts.
    std::this_thread::sleep_for(std::chrono::milliseconds(kSlowAnswerMs / 2));
  }
  ~PendingReads() {
    m_stop = true;
    m_thread.join();
  }
  long Reads() const { return m_reads.load(); }

 private:
  std::atomic<bool> m_stop{false};
  std::atomic<long> m_reads{0};
  std::thread m_thread;
};

template <class Call>
void Measure(benchmark::State& state, bool pending, Call call) {
  if (!g_rig) {
    state.SkipWithError("no rig (needs a private network namespace)");
    return;
  }
  std::unique_ptr<PendingReads> reads;
  if (pending) reads = std::make_unique<PendingReads>(g_rig->actions);
  for (auto _ : state) benchmark::DoNotOptimize(call());
  if (reads) state.counters["reads_meanwhile"] = static_cast<double>(reads->Reads());
}

void BM_GetChipInfo(benchmark::State& state) {
  engine_app::tS_ChipInfo chip;
  Measure(state, state.range(0) != 0, [&] { return g_rig->actions->GetChipInfo(chip); });
}
BENCHMARK(BM_GetChipInfo)->ArgName("pending")->Arg(0)->Arg(1)->UseRealTime()->Unit(benchmark::kMicrosecond);

// For comparison: a call that takes the transactions mutex (no traffic of its own).
void BM_ParamIsSupported(benchmark::State& state) {
  bool supported = false;
  Measure(state, state.range(0) != 0, [&] { return g_rig->actions->ParamIsSupported(watchdog1_timer, supported); });
}
BENCHMARK(BM_ParamIsSupported)
    ->ArgName("pending")
    ->Arg(0)
    ->Arg(1)
    ->UseRealTime()
    ->MinTime(0.5)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  static Rig rig;
  if (rig.Start())
    g_rig = &rig;
  else
    std::fprintf(stderr, "engine getter bench: %s\n", rig.error.c_str());
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (g_rig) engine_app::Engine::Destroy();
  std::remove(kLog);
  return 0;
}
