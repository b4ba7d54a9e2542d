// Parameter images: CRC-32 throughput, the check of a whole K4 full flash image (two blocks), reading
// every parameter of a K7 image, and writing one value (check, write, both CRCs again).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "ParamDescriptorLib.h"
#include "ParamFlash.h"
#include "crc_utils.h"
#include "sealed_param_image.h"

namespace {

constexpr uint32_t kRevision = 14017;

void BM_Crc32(benchmark::State& state) {
  std::vector<uint8_t> data(static_cast<size_t>(state.range(0)), 0x5A);
  for (auto _ : state) benchmark::DoNotOptimize(crc_utils::CRC32(data.data(), data.size()));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_Crc32)->Arg(4096)->Arg(2 << 20);

// Block B of a K4 full flash image, sealed: the check reads the header and CRCs the 4080-byte block.
void BM_CheckK4FullImageBlockB(benchmark::State& state) {
  std::vector<uint8_t> b(0x1F3000, 0x11);
  const size_t base = 0x1F2000;
  const uint32_t length = 4096 - 16;
  auto be32 = [&](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (24 - 8 * i));
  };
  be32(base, 33394);
  be32(base + 4, length);
  be32(base + 8, crc_utils::CRC32(b.data() + base + 16, length));
  be32(base + 12, crc_utils::CRC32(b.data() + base, 12));
  ParamFlash image(FLASH_TYPE_K4_FULL_B, b.data(), static_cast<uint32_t>(b.size()));
  if (!image.integrityCheck()) state.SkipWithError("image not sealed");
  for (auto _ : state) benchmark::DoNotOptimize(image.check());
}
BENCHMARK(BM_CheckK4FullImageBlockB);

void BM_ReadEveryK7Parameter(benchmark::State& state) {
  const std::vector<uint8_t> b = SealedK7Image(kRevision);
  ParamFlash image(FLASH_TYPE_K7_PARAMCONFIG, b.data(), static_cast<uint32_t>(b.size()));
  const std::vector<t_param> params = ParamDescriptorLibGetParamOrderedByFlashIndex(PARAM_CHANNEL_K7, kRevision);
  for (auto _ : state) {
    size_t items = 0;
    for (t_param p : params) items += image.readParameterValue(p).size();
    benchmark::DoNotOptimize(items);
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * params.size()));
}
BENCHMARK(BM_ReadEveryK7Parameter);

void BM_WriteOneK7Value(benchmark::State& state) {
  const std::vector<uint8_t> b = SealedK7Image(kRevision);
  ParamFlash image(FLASH_TYPE_K7_PARAMCONFIG, b.data(), static_cast<uint32_t>(b.size()));
  uint32_t v = 0;
  for (auto _ : state) benchmark::DoNotOptimize(image.writeParameterValue(led_control, {++v}));
}
BENCHMARK(BM_WriteOneK7Value);

}  // namespace
