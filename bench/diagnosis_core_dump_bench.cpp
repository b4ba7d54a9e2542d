// A whole K3 core dump as "Read Core..." reads it, against a simulated K3 adapter over a veth pair
// through the running engine: 1,032 memory reads of 256 words, then the 784 register reads of the
// register table, one transaction each (1,816 in all), with the dump's byte order and the register
// lines built as the action builds them. Runs in a private network namespace of its own; needs
// CAP_NET_ADMIN and CAP_NET_RAW.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "DiagnosisFormats.h"
#include "error_handler.h"
#include "bench_engine_login.h"
#include "interface/Engine.h"
#include "interface/ErrorHandler.h"
#include "interface/StaActions.h"
#include "support/netns.h"
#include "support/simadapter/sim_adapter.h"
#include "support/simadapter/sim_discovery_responder.h"
#include "support/simadapter/sim_flash_device.h"
#include "support/simadapter/sim_station_services.h"

namespace {

bool g_ready = false;
const simadapter::Mac kK3 = {0x02, 0xD8, 0, 0, 0, 0x03};
const char kPassword[] = "core-bench-device-pw";

void BM_K3CoreDump(benchmark::State& state) {
  if (!g_ready) {
    state.SkipWithError("no private network namespace (needs CAP_NET_ADMIN)");
    return;
  }
  engine_app::ErrorHandler::SetLogPathForTesting("/tmp/diagnosis_core_dump_bench.log");
  chmon::ErrorHandler::SetLogPathForTesting("/tmp/diagnosis_core_dump_bench.log");
  simadapter::SimFlashDevices devices;
  simadapter::SimAdapter sim("cda0");
  simadapter::DiscoveryResponder responder("cda0");
  simadapter::SimStationServices services("cda0");
  simadapter::DeviceProfile profile;
  profile.chip_word = 0x00000003;  // a K3-family chip of chip line 1
  profile.revision = 33994;
  devices.AddDevice(sim, kK3, kPassword, profile);
  simadapter::DiscoveryResponder::RespondingStation r;
  r.mac = kK3;
  r.hfid = "bench";
  r.interface = 0;
  r.mmv = 2;
  responder.AddStation(r);
  devices.Install(sim);
  services.Install(sim);
  services.Configure(kK3, [](simadapter::SimStationState& s) {
    s.memory_pattern = [](uint32_t a) { return a * 2654435761u; };
    s.max_read_words = 256;
  });
  std::string why;
  if (!sim.Start(&why) || !responder.Start(&why)) {
    state.SkipWithError(why.c_str());
    return;
  }
  const uint8_t hostMac[6] = {0x02, 0, 0, 0, 0xD8, 0};
  engine_app::Engine* engine = benchsupport::StartEngineLoggedIn(state, hostMac, kK3.data(), kPassword, "adapter");
  if (!engine) return;
  engine_app::StaActions* actions = engine->GetAuthStationHandler();
  const std::vector<uint32_t> registers = diagnosis_formats::RegisterAddresses();
  std::vector<uint8_t> dump;
  std::string regs;
  size_t transactions = 0;
  for (auto _ : state) {
    dump.clear();
    regs.clear();
    transactions = 0;
    std::vector<uint32_t> words;
    for (uint32_t k = 0; k < diagnosis_formats::kDumpBlocks; ++k) {
      words.clear();
      ++transactions;
      if (actions->ReadMem(k * diagnosis_formats::kDumpBlockBytes, diagnosis_formats::kDumpBlockWords, words) != 1)
        break;
      diagnosis_formats::AppendDumpWords(dump, words);
    }
    for (uint32_t address : registers) {
      words.clear();
      ++transactions;
      if (actions->ReadMem(address, 1, words) != 1) break;
      regs += diagnosis_formats::RegisterLine(address, words[0]);
    }
    if (dump.size() != 1056768u) {
      state.SkipWithError("the dump stopped early");
      break;
    }
  }
  state.counters["transactions"] = static_cast<double>(transactions);
  state.counters["dump_bytes"] = static_cast<double>(dump.size());
  state.counters["register_lines"] = static_cast<double>(registers.size());
  engine_app::Engine::Destroy();
  std::remove("/tmp/diagnosis_core_dump_bench.log");
}
BENCHMARK(BM_K3CoreDump)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  std::string why;
  g_ready = testsupport::EnterNetnsWithVethPairs({{"cdh0", "cda0", "02:00:00:00:d8:00", ""}}, &why);
  if (!g_ready) std::fprintf(stderr, "%s\n", why.c_str());
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
