// Cost of building the descriptor registry from every table, and of its lookups.
#include <benchmark/benchmark.h>

#include "ParamDescriptorFactory.h"
#include "ParamDescriptorLib.h"

namespace {

void BM_RegistryBuild(benchmark::State& state) {
  for (auto _ : state) {
    // Closing and initialising again on each iteration makes the time that of a full registry
    // build from every table.
    ParamDescriptorLibClose();
    ParamDescriptorLibInit();
    benchmark::DoNotOptimize(ParamDescriptorFactory::builtInstance());
  }
  // Sums the owned descriptors over the pool left by the last build.
  std::size_t owned = 0;
  for (const ParamDescriptor* d : ParamDescriptorFactory::builtInstance()->pool().getAllParamDescriptors()) {
    owned += d->ownedDescriptorCount();
  }
  state.counters["distinct_descriptors"] = static_cast<double>(owned);
}
BENCHMARK(BM_RegistryBuild)->Unit(benchmark::kMillisecond);

void BM_GetParamAttribs(benchmark::State& state) {
  // Initialised outside the loop so only the lookup is timed; the same output struct is reused by
  // every call.
  ParamDescriptorLibInit();
  t_ParamDescriptorAttributes out;
  for (auto _ : state) {
    benchmark::DoNotOptimize(ParamDescriptorLibGetParamAttribs(PARAM_CHANNEL_K3, uart1, 34061u, out));
  }
}
BENCHMARK(BM_GetParamAttribs);

void BM_OrderedByFlashIndex(benchmark::State& state) {
  ParamDescriptorLibInit();
  for (auto _ : state) {
    benchmark::DoNotOptimize(ParamDescriptorLibGetParamOrderedByFlashIndex(PARAM_CHANNEL_K3, 34061u));
  }
}
BENCHMARK(BM_OrderedByFlashIndex)->Unit(benchmark::kMicrosecond);

void BM_LatestRevision(benchmark::State& state) {
  ParamDescriptorLibInit();
  for (auto _ : state) benchmark::DoNotOptimize(ParamDescriptorLibGetLatestSVNRevision(PARAM_CHANNEL_K7));
}
BENCHMARK(BM_LatestRevision)->Unit(benchmark::kMicrosecond);

}  // namespace
