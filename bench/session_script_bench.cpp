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
#include "sealed_param_image.h"

namespace {

constexpr uint32_t kRevision = 12538;

struct Loaded {
  std::string folder, image, script;
  CustomParamContainer box;
  Loaded() {
    char name[] = "/tmp/session_script_bench_XXXXXX";
    folder = mkdtemp(name) ? name : "/tmp";
    image = folder + "/paramconfig.bin";
    script = folder + "/session.xml";
    const std::vector<uint8_t> bytes = SealedK7Image(kRevision);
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
