// Cost of one core-dump capture without the network: the command set up, a short dump of ten
// numbered indications placed, and the file written.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "core/transactions/CoreDumpCommand.h"

namespace {

void BM_CoreDumpShortCapture(benchmark::State& state) {
  const uint8_t host[6] = {0x02, 0, 0, 0, 0, 1};
  std::vector<uint8_t> indication(9 + 1024, 0x5A);
  indication[7] = 0x04;  // 1024 data bytes
  indication[8] = 0x00;
  for (auto _ : state) {
    engine_app::CoreDumpCommand dump(host, "/dev/null");
    for (unsigned seq = 0; seq < 10; ++seq) {
      indication[1] = static_cast<uint8_t>(seq >> 8);
      indication[2] = static_cast<uint8_t>(seq);
      engine_app::CoreDumpCommand::OnIndication(indication.data(), static_cast<uint16_t>(indication.size()));
    }
    benchmark::DoNotOptimize(dump.Finish());
  }
}
BENCHMARK(BM_CoreDumpShortCapture);

}  // namespace
