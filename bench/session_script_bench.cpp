// Session scripts: the whole container of every window's parameters (a K7 image) written as a script
// (lines built and the file written and flushed) and the script applied back, and a K7 preset of the
// amplitude-map helper (gain, scalars, map and table) written into the container. Then scripts padded
// with entries of parameters no image knows: applied at several sizes up to 1 MB (the time per byte
// stays flat when the cost is linear in the size), and a 14 MB one past the size limit, which must be
// refused without being parsed.
#include <benchmark/benchmark.h>

#include <sys/resource.h>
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

// The container's own script with entries of unknown parameters added before its end until the file
// is `size` bytes long (or a little longer).
std::string PaddedScript(const std::string& own, size_t size) {
  const std::string end = "</session>\r\n";
  std::string text = own.substr(0, own.rfind(end));
  text.reserve(size + 64);
  for (unsigned i = 0; text.size() + end.size() < size; ++i) {
    char entry[96];
    std::snprintf(entry, sizeof entry, "<param>\r\n<id>unknown_%07u</id>\r\n<value>%.2X</value>\r\n</param>\r\n", i, i & 0xFF);
    text += entry;
  }
  return text + end;
}

std::string ReadAll(const std::string& path) {
  std::string text;
  if (FILE* f = std::fopen(path.c_str(), "rb")) {
    char chunk[65536];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) text.append(chunk, n);
    std::fclose(f);
  }
  return text;
}

void WriteAll(const std::string& path, const std::string& text) {
  if (FILE* f = std::fopen(path.c_str(), "wb")) {
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
  }
}

double PeakRssMiB() {
  struct rusage u;
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_maxrss) / 1024.0;
}

// The container at its largest: every parameter the enumeration names, as the main frame's holds
// them once all its windows' helpers have added theirs.
void AddEveryParameter(CustomParamContainer& box) {
  for (int p = 0; p <= 372; ++p) box.AddParam(static_cast<t_param>(p));
}

// A script of the given size applied to the whole container: the container's own entries first,
// then unknown ones.
void BM_ApplyPaddedScript(benchmark::State& state) {
  Loaded l;
  AddEveryParameter(l.box);
  l.box.SaveContentToXML(l.script);
  const std::string text = PaddedScript(ReadAll(l.script), static_cast<size_t>(state.range(0)));
  WriteAll(l.script, text);
  bool applied = true;
  for (auto _ : state) applied = l.box.ApplyXML(l.script) && applied;
  if (!applied) state.SkipWithError("the script was refused");
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
  state.counters["params"] = static_cast<double>(l.box.Size());
}
BENCHMARK(BM_ApplyPaddedScript)->Arg(64 << 10)->Arg(256 << 10)->Arg(500000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// 250,000 entries of unknown parameters, 14 MB: refused whole, with the reason; the peak memory of
// the process is reported (run this case alone for a meaningful figure).
void BM_RefuseScriptPastTheLimit(benchmark::State& state) {
  Loaded l;
  AddEveryParameter(l.box);
  l.box.SaveContentToXML(l.script);
  const std::string text = PaddedScript(ReadAll(l.script), 14u * 1000u * 1000u);
  WriteAll(l.script, text);
  std::string why;
  bool applied = false;
  for (auto _ : state) {
    why.clear();
    applied = l.box.ApplyXML(l.script, &why);
  }
  if (applied) state.SkipWithError("a script past the limit was applied");
  state.SetLabel(why.substr(0, 120));
  state.counters["MB"] = static_cast<double>(text.size()) / 1e6;
  state.counters["peak_rss_MiB"] = PeakRssMiB();
}
BENCHMARK(BM_RefuseScriptPastTheLimit)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
