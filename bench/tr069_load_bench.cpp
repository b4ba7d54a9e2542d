// "Load from Adaptor" of the Remote Management window without its display: both TR-069 images dumped
// from a simulated K4 entity (revision 34061) over a veth pair through the running engine, loaded into
// the TR-069 helper, and every cell text and alias slot made from them. One management transaction per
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
#include "TR069CellRules.h"
#include "error_handler.h"
#include "bench_engine_login.h"
#include "interface/Engine.h"
#include "interface/ErrorHandler.h"
#include "support/netns.h"
#include "support/simadapter/sim_adapter.h"
#include "support/simadapter/sim_discovery_responder.h"
#include "support/simadapter/sim_flash_device.h"

namespace {

// Set by main once the private network namespace with its veth pair is entered; when false the
// benchmark skips with an error instead of running.
bool g_ready = false;
// The one simulated entity's MAC, passed to the flash device, to the discovery responder's station
// and to the engine login, so all three address the same station.
const simadapter::Mac kK4 = {0x02, 0xD8, 0, 0, 0, 0x04};
// The same text is given to the simulated device and to the engine login.
const char kPassword[] = "tr069-bench-device-pw";
// One revision drives the simulated device profile, its flash layout and the parameters counter,
// so all three describe the same parameter set.
constexpr unsigned kRevision = 34061;

// Builds the simulated flash from the descriptor library: one slot per parameter in flash-index
// order, with its index, element size (narrowed to 8 bits) and count. Parameters whose attributes
// cannot be read get no slot.
std::vector<simadapter::FlashSlot> Layout(t_param_channel channel, unsigned revision) {
  std::vector<simadapter::FlashSlot> layout;
  for (t_param p : ParamDescriptorLibGetParamOrderedByFlashIndex(channel, revision)) {
    t_ParamDescriptorAttributes d;
    if (!ParamDescriptorLibGetParamAttribs(channel, p, revision, d)) continue;
    layout.push_back({d.flashIndex, static_cast<uint8_t>(d.elementSize), d.elementCount});
  }
  return layout;
}

// Everything before the loop is set up once per run and is not timed; only the dump, the load and
// the cell texts inside the loop are measured.
void BM_LoadFromAdaptor(benchmark::State& state) {
  if (!g_ready) {
    state.SkipWithError("no private network namespace (needs CAP_NET_ADMIN)");
    return;
  }
  // Both error logs are pointed at one file, which is removed once the run ends.
  engine_app::ErrorHandler::SetLogPathForTesting("/tmp/tr069_load_bench.log");
  chmon::ErrorHandler::SetLogPathForTesting("/tmp/tr069_load_bench.log");
  simadapter::SimFlashDevices devices;
  simadapter::SimAdapter sim("tla0");
  simadapter::DiscoveryResponder responder("tla0");
  simadapter::DeviceProfile k4;
  k4.chip_word = simadapter::kChipWordTR069Entity;
  k4.revision = kRevision;
  k4.layout = Layout(PARAM_CHANNEL_K4_TR069, kRevision);
  devices.AddDevice(sim, kK4, kPassword, k4);
  simadapter::DiscoveryResponder::RespondingStation r;
  r.mac = kK4;
  r.hfid = "bench";
  r.interface = 1;
  r.mmv = 2;
  responder.AddStation(r);
  devices.Install(sim);
  std::string why;
  // The responder starts only if the adapter started, so why holds the first failure's reason.
  if (!sim.Start(&why) || !responder.Start(&why)) {
    state.SkipWithError(why.c_str());
    return;
  }
  const uint8_t hostMac[6] = {0x02, 0, 0, 0, 0xD8, 0};
  // A null result ends the benchmark here; the engine must be running and logged in before the
  // dumper below can issue its transactions.
  engine_app::Engine* engine = benchsupport::StartEngineLoggedIn(state, hostMac, kK4.data(), kPassword, "entity");
  if (!engine) return;
  CEngineWrapper wrapper(nullptr);
  EngineDumpBridge bridge(wrapper);
  // Reused across iterations; getImageData fills each with one image of the helper's block size.
  std::vector<uint8_t> first(TR069CFGHelper::kBlockSize), second(TR069CFGHelper::kBlockSize);
  size_t cells = 0;
  for (auto _ : state) {
    // A fresh dumper each iteration, so each iteration repeats the whole dump; any result other
    // than DONE stops the loop.
    TR69ParamConfigDumper dumper(&bridge);
    if (dumper.Exec() != TR69ParamConfigDumper::DONE) {
      state.SkipWithError("dump failed");
      break;
    }
    dumper.getImageData(first.data(), TR69ParamConfigDumper::IMG_A);
    dumper.getImageData(second.data(), TR69ParamConfigDumper::IMG_B);
    TR069CFGHelper helper(nullptr, nullptr);
    helper.LoadFromL2(first.data(), second.data());
    // Reset each iteration, so the counter reports the last iteration only.
    cells = 0;
    // Tries parameter numbers 0 to 399 and counts those whose value ValueToText turns into text.
    for (int p = 0; p < 400; ++p) {
      std::string text;
      if (tr069cells::ValueToText(helper.GetCustomParam(t_param(p)), text)) ++cells;
    }
    tr069cells::AliasSlots slots;
    tr069cells::ReadAliasSlots(helper, slots);
    benchmark::DoNotOptimize(slots);
  }
  // Counts every parameter in flash order, including any that Layout left out because its
  // attributes could not be read.
  state.counters["parameters"] =
      static_cast<double>(ParamDescriptorLibGetParamOrderedByFlashIndex(PARAM_CHANNEL_K4_TR069, kRevision).size());
  state.counters["cells_shown"] = static_cast<double>(cells);
  // Runs once, after all iterations.
  engine_app::Engine::Destroy();
  std::remove("/tmp/tr069_load_bench.log");
}
// A fixed 5 iterations, since each one is a full dump over the network.
BENCHMARK(BM_LoadFromAdaptor)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  std::string why;
  // On failure main only prints the reason; the benchmark still runs and reports the skip, and the
  // process exits with 0.
  g_ready = testsupport::EnterNetnsWithVethPairs({{"tlh0", "tla0", "02:00:00:00:d8:00", ""}}, &why);
  if (!g_ready) std::fprintf(stderr, "%s\n", why.c_str());
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
