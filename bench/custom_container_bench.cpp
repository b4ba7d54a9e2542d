// Parameter container: loading an image file and a package (unpacked into a private folder), the
// package rebuilt on save, one value changed through the scalar setter (read, compare, write, both
// CRCs), and an option object built by the pool with its summary text.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "BoardOptions2.h"
#include "CustomParamContainer.h"
#include "ParamWrapperPool.h"
#include "TvkPackageWriter.h"
#include "sealed_param_image.h"

namespace {

constexpr uint32_t kRevision = 12538;

struct Files {
  std::string folder, image, package, saved;
  Files() {
    char name[] = "/tmp/custom_container_bench_XXXXXX";
    folder = mkdtemp(name) ? name : "/tmp";
    image = folder + "/paramconfig.bin";
    package = folder + "/package.tvk";
    saved = folder + "/saved.tvk";
    Write(image, SealedK7Image(kRevision));
    // A package as a firmware upgrade carries it: the version text, a 1 MiB firmware image, the
    // parameter image.
    TvkPackageWriter writer;
    writer.AddMember("hw_version.txt", {'h', 'w', ':', '1', '\n'}, 0);
    writer.AddMember("firmware.bin", std::vector<uint8_t>(1 << 20, 0xA5), 0);
    writer.AddMember("paramconfig.bin", SealedK7Image(kRevision), 0);
    Write(package, writer.Finish());
  }
  ~Files() {
    for (const std::string& f : {image, package, saved}) std::remove(f.c_str());
    rmdir(folder.c_str());
  }
  static void Write(const std::string& path, const std::vector<uint8_t>& bytes) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return;
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
};

Files& TheFiles() {
  static Files files;
  return files;
}

void BM_LoadImageFile(benchmark::State& state) {
  Files& files = TheFiles();
  for (auto _ : state) {
    CustomParamContainer box;
    if (!box.Load(DATA_SOURCE_PARAMCONFIG, files.image)) state.SkipWithError("load failed");
    benchmark::DoNotOptimize(box.GetFlashSVNRev());
  }
}
BENCHMARK(BM_LoadImageFile);

void BM_LoadPackage(benchmark::State& state) {
  Files& files = TheFiles();
  for (auto _ : state) {
    CustomParamContainer box;
    if (!box.Load(DATA_SOURCE_TVK, files.package)) state.SkipWithError("load failed");
    benchmark::DoNotOptimize(box.GetFlashSVNRev());
  }  // the extracted files go with the container
}
BENCHMARK(BM_LoadPackage)->Unit(benchmark::kMicrosecond);

void BM_SaveToTVK(benchmark::State& state) {
  Files& files = TheFiles();
  CustomParamContainer box;
  if (!box.Load(DATA_SOURCE_TVK, files.package)) state.SkipWithError("load failed");
  box.AddParam(board_options2);
  uint16_t v = 0;
  for (auto _ : state) {
    box.SetParamValue(board_options2, ++v);
    if (!box.SaveToTVK(files.saved)) state.SkipWithError("save failed");
  }
}
BENCHMARK(BM_SaveToTVK)->Unit(benchmark::kMicrosecond);

void BM_ScalarSetter(benchmark::State& state) {
  Files& files = TheFiles();
  CustomParamContainer box;
  if (!box.Load(DATA_SOURCE_PARAMCONFIG, files.image)) state.SkipWithError("load failed");
  box.AddParam(board_options2);
  uint16_t v = 0;
  for (auto _ : state) benchmark::DoNotOptimize(box.SetParamValue(board_options2, ++v));
}
BENCHMARK(BM_ScalarSetter);

void BM_PoolSummary(benchmark::State& state) {
  ParamWrapperPool* pool = ParamWrapperPool::GetInstance();
  uint16_t v = 0;
  for (auto _ : state) {
    std::unique_ptr<IParamWrapper> w = pool->GetParamWrapper(board_options2, ++v, PARAM_CHANNEL_K7);
    benchmark::DoNotOptimize(w->GetSummary());
  }
}
BENCHMARK(BM_PoolSummary);

}  // namespace
