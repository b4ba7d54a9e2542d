// What the customisation menu's file commands cost without their windows: every one of the main
// frame's sixteen helpers loaded from a K7 parameter image file, the checks before a save, and the
// image written back (or a session script of the supported parameters).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "AMAPHelpers.h"
#include "CustomLoadSaveRules.h"
#include "IMyCustomHelper.h"
#include "qos_utils.h"
#include "sealed_param_image.h"

namespace {

constexpr uint32_t kRevision = 12538;

// list holds pointers into this same object, and all sixteen helpers are pointed at one container.
// A copy of Helpers would keep pointing at the original's members, so it is only built in place.
struct Helpers {
  ButtonsHelper buttons;
  AMAPHelperK7 amapK7;
  AMAPHelperK3 amapK3;
  DynamicNotchesHelper notches;
  PowerSavingHelper power;
  HardwareSettingsHelper hardware;
  EthernetSettingsHelper ethernet;
  CapsModesHelper caps;
  QoSCustomHelper qos;
  IGMPHelper igmp;
  NetIsolationHelper isolation;
  UserManufacIDHelper manufacturer;
  TR069MasterCFGHelper tr069;
  ExtPhyLedHelper extPhy;
  WeakSisterHelper weak;
  UserSettingsHelper user;
  std::vector<IMyCustomHelper*> list;
  explicit Helpers(CustomParamContainer& c) {
    list = {&buttons, &amapK7, &amapK3, &notches, &power, &hardware, &ethernet, &caps,
            &qos,     &igmp,   &isolation, &manufacturer, &tr069, &extPhy, &weak, &user};
    for (IMyCustomHelper* h : list) h->SetCustomParamContainer(&c);
  }
};

// Makes a private temporary folder holding a sealed K7 image, and aborts if the folder cannot be
// made. It also installs a rule-block decoder that reports success with an empty type list, so QoS
// loading never fails on rule decoding.
class Folder {
 public:
  Folder() {
    char name[] = "/tmp/corvanta-custom-bench-XXXXXX";
    if (!::mkdtemp(name)) std::abort();
    path = name;
    image = path + "/paramconfig.bin";
    const std::vector<uint8_t> bytes = SealedK7Image(kRevision);
    FILE* f = std::fopen(image.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    qos_utils::SetRuleBlockDecoder([](const std::vector<uint8_t>&, const engine_app::tS_QoSConnectionDataParamInfo&,
                                      std::vector<uint8_t>& types) {
      types.clear();
      return true;
    });
  }
  ~Folder() {
    // Only the three names the benchmarks can write are removed. rmdir then succeeds only if
    // nothing else was left in the folder.
    for (const char* f : {"/paramconfig.bin", "/out.bin", "/session.xml"}) std::remove((path + f).c_str());
    ::rmdir(path.c_str());
  }
  std::string path, image;
};

// A fresh container and helper set is made each iteration, so the timed cost includes building all
// sixteen helpers, not only reading the file.
void BM_LoadEveryHelperFromAnImageFile(benchmark::State& state) {
  Folder folder;
  for (auto _ : state) {
    CustomParamContainer box;
    Helpers h(box);
    if (custom_rules::ItFailsLoadCustomHelpers(h.list, folder.image, DATA_SOURCE_PARAMCONFIG)) state.SkipWithError("load");
    benchmark::DoNotOptimize(box.Size());
  }
}
BENCHMARK(BM_LoadEveryHelperFromAnImageFile)->Unit(benchmark::kMicrosecond);

void BM_SaveChecksAndWrite(benchmark::State& state) {
  // Arg 0 saves a parameter image to out.bin and Arg 1 a session script to session.xml. The load
  // happens once, before the timed loop.
  const bool script = state.range(0) != 0;
  Folder folder;
  CustomParamContainer box;
  Helpers h(box);
  if (custom_rules::ItFailsLoadCustomHelpers(h.list, folder.image, DATA_SOURCE_PARAMCONFIG)) state.SkipWithError("load");
  const custom_rules::SaveTarget target = script ? custom_rules::SaveTarget::Script : custom_rules::SaveTarget::Paramconfig;
  const std::string out = folder.path + (script ? "/session.xml" : "/out.bin");
  for (auto _ : state) {
    // A non-empty result names a failed check. Each iteration runs the checks and then overwrites
    // the same output file.
    if (!custom_rules::SaveCheckFailure(target, box, h.qos, h.ethernet).empty()) state.SkipWithError("checks");
    if (!custom_rules::WriteToFile(target, box, out)) state.SkipWithError("write");
  }
  state.SetLabel(script ? "session script" : "parameter image");
}
BENCHMARK(BM_SaveChecksAndWrite)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
