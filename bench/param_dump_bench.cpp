// Whole parameter dumps of a simulated K3 adapter (revision 32596) and K7 adapter (revision 9045) over a
// veth pair through the running engine and the engine bridge: one management transaction per
// parameter. Runs in a private network namespace of its own; needs CAP_NET_ADMIN and CAP_NET_RAW.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "CEngineWrapper.h"
#include "EngineDumpBridge.h"
#include "ParamConfigDumper.h"
#include "ParamDescriptorLib.h"
#include "error_handler.h"
#include "bench_engine_login.h"
#include "interface/Engine.h"
#include "interface/ErrorHandler.h"
#include "support/netns.h"
#include "support/simadapter/sim_adapter.h"
#include "support/simadapter/sim_discovery_responder.h"
#include "support/simadapter/sim_flash_device.h"

namespace {

// Set by main before any case runs, and true only when the process has entered its own network
// namespace with the veth pair; BM_WholeDump skips every case while it is false.
bool g_ready = false;
const simadapter::Mac kK3 = {0x02, 0xD7, 0, 0, 0, 0x03};
const simadapter::Mac kK7 = {0x02, 0xD7, 0, 0, 0, 0x07};
const char kPassword[] = "dump-bench-device-pw";

// Builds the simulated flash layout from the descriptor library for one channel and revision, in
// flash-index order; a parameter whose attributes cannot be read is left out, so the simulated
// device has no slot for it.
std::vector<simadapter::FlashSlot> Layout(t_param_channel channel, unsigned revision) {
  std::vector<simadapter::FlashSlot> layout;
  for (t_param p : ParamDescriptorLibGetParamOrderedByFlashIndex(channel, revision)) {
    t_ParamDescriptorAttributes d;
    if (!ParamDescriptorLibGetParamAttribs(channel, p, revision, d)) continue;
    layout.push_back({d.flashIndex, static_cast<uint8_t>(d.elementSize), d.elementCount});
  }
  return layout;
}

void BM_WholeDump(benchmark::State& state) {
  if (!g_ready) {
    state.SkipWithError("no private network namespace (needs CAP_NET_ADMIN)");
    return;
  }
  // Argument 7 picks the K7 adapter; any other value, and 3 is the only other one registered,
  // picks K3.
  const bool k7 = state.range(0) == 7;
  // Both error handlers log to the same file, which is removed at the end of the case.
  engine_app::ErrorHandler::SetLogPathForTesting("/tmp/param_dump_bench.log");
  chmon::ErrorHandler::SetLogPathForTesting("/tmp/param_dump_bench.log");
  simadapter::SimFlashDevices devices;
  simadapter::SimAdapter sim("pda0");
  simadapter::DiscoveryResponder responder("pda0");
  // Named fields: the profile grows with the simulated adapter.
  simadapter::DeviceProfile k3p;
  k3p.chip_word = simadapter::kChipWordK3;
  k3p.revision = 32596;
  k3p.layout = Layout(PARAM_CHANNEL_K3, 32596);
  simadapter::DeviceProfile k7p;
  k7p.chip_word = simadapter::kChipWordK7;
  k7p.revision = 9045;
  k7p.layout = Layout(PARAM_CHANNEL_K7, 9045);
  // Both devices are added and both stations announced whichever adapter is dumped; the engine
  // logs into only the one that the argument picks.
  devices.AddDevice(sim, kK3, kPassword, k3p);
  devices.AddDevice(sim, kK7, kPassword, k7p);
  for (const simadapter::Mac& m : {kK3, kK7}) {
    simadapter::DiscoveryResponder::RespondingStation r;
    r.mac = m;
    r.hfid = "bench";
    r.interface = 0;
    r.mmv = 2;
    responder.AddStation(r);
  }
  devices.Install(sim);
  std::string why;
  // Because of the short-circuit, the responder is not started when the adapter fails, and `why`
  // holds the reason from whichever start failed.
  if (!sim.Start(&why) || !responder.Start(&why)) {
    state.SkipWithError(why.c_str());
    return;
  }
  const uint8_t hostMac[6] = {0x02, 0, 0, 0, 0xD7, 0};
  engine_app::Engine* engine = benchsupport::StartEngineLoggedIn(state, hostMac, (k7 ? kK7 : kK3).data(), kPassword, "adapter");
  if (!engine) return;
  CEngineWrapper wrapper(nullptr);
  EngineDumpBridge bridge(wrapper);
  std::vector<uint8_t> buffer(4096);
  // Filled in by each dump; image_bytes reports the value left by the last call.
  unsigned int length = 0;
  for (auto _ : state) {
    if (!dumpParamsFromAdaptor(&bridge, buffer.data(), length)) {
      state.SkipWithError("dump failed");
      break;
    }
  }
  // Counts the parameters that the descriptor library lists for the dumped channel and revision,
  // the same list the simulated layout was built from.
  state.counters["parameters"] =
      static_cast<double>(ParamDescriptorLibGetParamOrderedByFlashIndex(k7 ? PARAM_CHANNEL_K7 : PARAM_CHANNEL_K3,
                                                                        k7 ? 9045u : 32596u).size());
  state.counters["image_bytes"] = length;
  engine_app::Engine::Destroy();
  std::remove("/tmp/param_dump_bench.log");
}
BENCHMARK(BM_WholeDump)->Arg(3)->Arg(7)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  std::string why;
  // Entered before benchmark::Initialize, so every case runs inside the namespace; on failure the
  // reason goes to stderr and the cases skip.
  g_ready = testsupport::EnterNetnsWithVethPairs({{"pdh0", "pda0", "02:00:00:00:d7:00", ""}}, &why);
  if (!g_ready) std::fprintf(stderr, "%s\n", why.c_str());
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
