// Session scripts: the whole container of every window's parameters (a K7 image) written as a script
// (lines built and the file written and flushed) and the script applied back, and a K7 preset of the
// amplitude-map helper (gain, scalars, map and table) written into the container.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "AMAPHelpers.h"
#include "CustomParamContainer.h"
#include "IMyCustomHelper.h"
#include "crc_utils.h"

namespace {

constexpr uint32_t kRevision = 12538;

std::vector<uint8_t> SealedK7Image() {
  std::vector<uint8_t> b(4096);
  for (size_t i = 0; i < b.size(); ++i) b[i] = static_cast<uint8_t>(i * 7 + 3);
  const uint32_t length = 4096 - 32;
  auto le32 = [&](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
  };
  for (size_t i = 0; i < 32; ++i) b[i] = 0;
  b[0] = 1;
  le32(4, length);
  le32(12, crc_utils::CRC32(b.data() + 32, length));
  le32(16, kRevision);
  le32(28, crc_utils::CRC32(b.data(), 28));
  return b;
}

struct Loaded {
  std::string folder, image, script;
  CustomParamContainer box;
  Loaded() {
    char name[] = "/tmp/session_script_bench_XXXXXX";
    folder = mkdtemp(name) ? name : "/tmp";
    image = folder + "/paramconfig.bin";
    script = folder + "/session.xml";
    const std::vector<uint8_t> bytes = SealedK7Image();
    FILE* f = std::fopen(image.c_str(), "wb");
    if (f) {
      std::fwrite(bytes.data(), 1, bytes.size(), f);
      std::fclose(f);
    }
    box.Load(DATA_SOURCE_PARAMCONFIG, image);
    ButtonsHelper buttons;
    CapsModesHelper caps;
    EthernetSettingsHelper ethernet;
    HardwareSettingsHelper hardware;
    PowerSavingHelper power;
    QoSCustomHelper qos;
    AMAPHelperK7 amap;
    for (IMyCustomHelper* h : std::initializer_list<IMyCustomHelper*>{&buttons, &caps, &ethernet, &hardware, &power, &qos, &amap}) {
      h->SetCustomParamContainer(&box);
      h->AddParamsToContainer();
    }
  }
  ~Loaded() {
    std::remove(script.c_str());
    std::remove(image.c_str());
    rmdir(folder.c_str());
  }
};

void BM_SaveWholeScript(benchmark::State& state) {
  Loaded l;
  for (auto _ : state) benchmark::DoNotOptimize(l.box.SaveContentToXML(l.script));
  state.counters["params"] = static_cast<double>(l.box.Size());
}
BENCHMARK(BM_SaveWholeScript)->Unit(benchmark::kMicrosecond);

void BM_ApplyWholeScript(benchmark::State& state) {
  Loaded l;
  l.box.SaveContentToXML(l.script);
  for (auto _ : state) benchmark::DoNotOptimize(l.box.ApplyXML(l.script));
}
BENCHMARK(BM_ApplyWholeScript)->Unit(benchmark::kMicrosecond);

void BM_AmapK7Preset(benchmark::State& state) {
  Loaded l;
  AMAPHelperK7 amap;
  amap.SetCustomParamContainer(&l.box);
  int preset = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(amap.LoadDefaultSettings(preset, 2, 2, 0));
    preset = (preset + 1) % 7;
  }
}
BENCHMARK(BM_AmapK7Preset)->Unit(benchmark::kMicrosecond);

}  // namespace
