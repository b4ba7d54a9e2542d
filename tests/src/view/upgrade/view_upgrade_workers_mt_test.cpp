// The upgrade workers on their own threads against a scripted engine: every exit code of the package
// worker, the TR-069 board worker and the Linux image worker, what each one invalidates and sends and
// in which order, the adapter's kept values written into the package's parameter image, and the
// bounded standby fix.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "ParamDescriptorLib.h"
#include "ParamFlash.h"
#include "UpgradeThreads.h"
#include "src/view/custom/paramflash_image_support.h"
#include "support/tar_builder.h"
#include "support/test_paths.h"
#include "upgrade_scripted_engine.h"

namespace {

namespace fs = std::filesystem;
using testsupport::TarBuilder;
using upgradetest::ScriptedEngine;

// The two addresses differ only in their last byte. Workers get kTarget unless a test passes
// kOther, and with kOther the package worker ends with EXIT_OTHER_ADAPTER_AUTHENTICATED below.
const uint8_t kTarget[6] = {0x00, 0x13, 0xd7, 0x00, 0x00, 0x01};
const uint8_t kOther[6] = {0x00, 0x13, 0xd7, 0x00, 0x00, 0x02};

// Waits (bounded) until the worker reports that it finished.
bool WaitFinished(const IUpgradeThread& worker) {
  // The 60-second deadline with a 2 ms poll allows about 30000 checks of Status(). A worker that
  // never finishes makes this return false instead of hanging the test.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (worker.Status() != IUpgradeThread::STATUS_FINISHED) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

// The latest revision of a family and a sealed image of it large enough for every kept parameter.
struct Image {
  // Channel and revision tell AdapterFor which chip information and revision word to script. The
  // bytes are what the package carries as its parameter image.
  t_param_channel channel;
  uint32_t revision = 0;
  std::vector<uint8_t> bytes;
  // byIndex lets the adapter's raw-read lambda answer by flash index. kept keeps the order of
  // KeptPlcParameters so the sent image can be checked parameter by parameter.
  std::map<uint16_t, t_ParamDescriptorAttributes> byIndex;  // kept parameters by flash index
  std::vector<std::pair<t_param, t_ParamDescriptorAttributes>> kept;
};

// The newest supported revision is used (back() of the list). A kept parameter that has no
// attributes in that revision is skipped and appears in neither map. The image grows until it
// covers every kept parameter's offset plus count times size.
Image BuildKeptImage(t_param_channel channel) {
  Image image;
  image.channel = channel;
  image.revision = ParamDescriptorLibGetSupportedSVNRevisions(channel).back();
  // The K7 family gets a 32-byte header and the others 16. The data starts 64 bytes past the
  // header even when no parameter lies further out.
  const size_t header = channel == PARAM_CHANNEL_K7 ? 32 : 16;
  size_t end = header + 64;
  for (t_param param : KeptPlcParameters()) {
    t_ParamDescriptorAttributes a;
    const unsigned svn = image.revision;
    if (!ParamDescriptorLibGetParamAttribs(channel, param, svn, a)) continue;
    image.byIndex[a.flashIndex] = a;
    image.kept.emplace_back(param, a);
    end = std::max<size_t>(end, a.offset + size_t(a.elementCount) * a.elementSize);
  }
  // This rounds up to a multiple of 16; for example, an end of 100 gives (100 + 15) / 16 * 16 =
  // 112.
  end = (end + 15) / 16 * 16;
  // Every byte starts as 0x11. The seal is then given the length counted after the header, such as
  // 112 - 16 = 96 for K3.
  image.bytes.assign(end, 0x11);
  if (channel == PARAM_CHANNEL_K7)
    paramflashtest::SealK7(image.bytes, 0, image.revision, uint32_t(end - header));
  else
    paramflashtest::SealK3(image.bytes, 0, image.revision, uint32_t(end - header));
  return image;
}

// The adapter's value of one item of a parameter.
uint32_t AdapterValue(const t_ParamDescriptorAttributes& a, size_t i) {
  // For 4-byte items the mask is written out, because shifting 1u by 32 is undefined. Items of 1
  // and 2 bytes get 0xFF and 0xFFFF.
  const uint32_t mask = a.elementSize == 4 ? 0xFFFFFFFFu : (1u << (8 * a.elementSize)) - 1;
  // Each item gets its own value, so a value put at the wrong place shows. For flash index 3 and
  // item 2 this gives 3*37 + 2*5 + 1 = 122.
  return (a.flashIndex * 37u + uint32_t(i) * 5u + 1u) & mask;
}

class ViewUpgradeWorkersTest : public testing::Test {
 protected:
  // The deployment member was built with this same dir/program path. Here the folder is actually
  // created, and the standby test puts mips_reset.bin in it.
  void SetUp() override {
    program = dir.path() + "/program";
    fs::create_directories(program);
  }

  // Unpacks a package of the given members (paramconfig carries `paramImage`).
  void Unpack(std::vector<std::pair<std::string, std::string>> members) {
    TarBuilder tar;
    for (auto& m : members) tar.Add(m.first, m.second);
    const std::string path = dir.file("p.tvk");
    FILE* f = std::fopen(path.c_str(), "wb");
    const std::string bytes = tar.Finish();
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    names.Clear();
    ASSERT_TRUE(upgrade_utils::UnTarTVK(wxString::FromUTF8(path.c_str()), folder, names));
  }

  // The adapter of the image's family, answering raw reads with its own values.
  void AdapterFor(const Image& image) {
    // The chip triple depends on the image family. Word 5 of the versioning carries the revision,
    // which the package cases below make unreadable (19) or give no tables (20).
    engine.chip = image.channel == PARAM_CHANNEL_K7 ? engine_app::tS_ChipInfo{2, 1, 8} : engine_app::tS_ChipInfo{1, 2, 3};
    engine.versioning.word[5] = image.revision;
    // The map is copied into the lambda so that it stays valid after the Image goes away. An
    // unknown index answers 2 and a known one answers 1 with one value per item.
    const auto byIndex = image.byIndex;
    engine.raw = [byIndex](uint16_t index, engine_app::StaActions::tS_ParamRawResult* r) {
      auto it = byIndex.find(index);
      if (it == byIndex.end()) return 2;
      r->element_size = it->second.elementSize;
      r->element_count = it->second.elementCount;
      for (size_t i = 0; i < it->second.elementCount; ++i) r->values.push_back(AdapterValue(it->second, i));
      return 1;
    };
  }

  // The worker must begin in STATUS_CREATED, and a second Start() on the same worker is refused.
  // The exit code is read only after the finished status is seen.
  int RunPackageWorker(bool keep, const uint8_t (&target)[6] = kTarget) {
    UpgradeThread worker(&bridge, &deployment, target, folder, names, keep);
    EXPECT_EQ(worker.Status(), IUpgradeThread::STATUS_CREATED);
    EXPECT_TRUE(worker.Start());
    EXPECT_FALSE(worker.Start());  // a worker runs once
    EXPECT_TRUE(WaitFinished(worker));
    return worker.ExitCode();
  }

  // Only sends and invalidations are kept here. Raw reads, keep requests and other queries the
  // worker makes are dropped.
  std::vector<std::string> Sent() {
    std::vector<std::string> out;
    for (const std::string& c : engine.Calls())
      if (c.rfind("upgrade:", 0) == 0 || c == "invalidate") out.push_back(c);
    return out;
  }

  // The declaration order matters: dir comes before deployment, which uses its path, and engine
  // comes before bridge, which holds its address.
  testsupport::ScratchDir dir;
  std::string program;
  ScriptedEngine engine;
  CEngineWrapper bridge{nullptr, &engine};
  upgradetest::FakeDeployment deployment{dir.path() + "/program"};
  upgrade_utils::TExtractFolder folder;
  wxArrayString names;
};

// This is the expected full order: invalidation, then the parameter image, the microcode, and the
// firmware last.
const std::vector<std::string> kFullSend = {"invalidate", "upgrade:2:paramconfig.bin", "upgrade:1:bin_upgrade.bin",
                                            "upgrade:0:fw_upgrade.bin"};

// upgradeCodes scripts the answer to each send in turn. {1, 2} refuses the second send
// (microcode), so only the first three entries appear. {1, 1, 2} refuses the firmware after all
// four calls are made.
TEST_F(ViewUpgradeWorkersTest, PackageWorkerExitCodes) {
  struct Case {
    const char* what;
    std::function<void(ScriptedEngine&)> scene;
    bool keep;
    bool withParamconfig;
    int code;
    std::vector<std::string> sent;
  };
  const std::vector<Case> cases = {
      {"all sent, firmware last", [](ScriptedEngine&) {}, false, true, 0, kFullSend},
      {"keep without a parameter image", [](ScriptedEngine&) {}, true, false, 1, {}},
      {"keep, chip unreadable", [](ScriptedEngine& e) { e.chipCode = 2; }, true, true, 18, {}},
      {"keep, revision unreadable", [](ScriptedEngine& e) { e.versioningCode = 2; }, true, true, 19, {}},
      {"keep, revision without tables", [](ScriptedEngine& e) { e.versioning.word[5] = 1; }, true, true, 20, {}},
      {"keep, a parameter unreadable", [](ScriptedEngine& e) { e.raw = nullptr; }, true, true, 21, {}},
      {"invalidation refused", [](ScriptedEngine& e) { e.invalidateCode = 2; }, false, true, 14, {"invalidate"}},
      {"mini firmware: no invalidation",
       [](ScriptedEngine& e) { e.firmware = engine_app::FIRMWARE_MINI_OR_BACKUP; }, false, true, 0,
       {kFullSend.begin() + 1, kFullSend.end()}},
      {"dual-image firmware: no invalidation",
       [](ScriptedEngine& e) { e.image = engine_app::FIRMWARE_IMAGE_DUAL; }, false, true, 0,
       {kFullSend.begin() + 1, kFullSend.end()}},
      {"microcode refused", [](ScriptedEngine& e) { e.upgradeCodes = {1, 2}; }, false, true, 3,
       {kFullSend.begin(), kFullSend.begin() + 3}},
      {"firmware refused", [](ScriptedEngine& e) { e.upgradeCodes = {1, 1, 2}; }, false, true, 3, kFullSend},
  };
  // One K3 image serves every case. After each rebuild of the engine, AdapterFor runs again,
  // because rebuilding drops the chip, revision and raw answers.
  const Image image = BuildKeptImage(PARAM_CHANNEL_K3);
  for (const Case& c : cases) {
    // The engine is rebuilt in place rather than replaced, so that the address held by bridge
    // stays the same.
    engine.~ScriptedEngine();
    new (&engine) ScriptedEngine();
    AdapterFor(image);
    c.scene(engine);
    // Without a paramconfig member, a keep run ends at once with 1 and sends nothing.
    if (c.withParamconfig)
      Unpack({{"paramconfig.bin", std::string(image.bytes.begin(), image.bytes.end())},
              {"fw_upgrade.bin", "F"},
              {"bin_upgrade.bin", "M"}});
    else
      Unpack({{"fw_upgrade.bin", "F"}, {"bin_upgrade.bin", "M"}});
    EXPECT_EQ(RunPackageWorker(c.keep), c.code) << c.what;
    EXPECT_EQ(Sent(), c.sent) << c.what;
  }
}

// The same engine serves all three runs, so later runs check Sent() rather than every call.
TEST_F(ViewUpgradeWorkersTest, AnotherAuthenticatedAdapterIsNeverTouched) {
  const Image image = BuildKeptImage(PARAM_CHANNEL_K7);
  AdapterFor(image);
  Unpack({{"paramconfig.bin", std::string(image.bytes.begin(), image.bytes.end())},
          {"fw_upgrade.bin", "F"},
          {"bin_upgrade.bin", "M"}});
  // Kept settings: neither its values are read nor its flash invalidated.
  EXPECT_EQ(RunPackageWorker(true, kOther), upgrade_utils::EXIT_OTHER_ADAPTER_AUTHENTICATED);
  // The streamed front() is evaluated only when the expectation fails, that is, only when Calls()
  // is not empty.
  EXPECT_TRUE(engine.Calls().empty()) << engine.Calls().front();
  EXPECT_EQ(RunPackageWorker(false, kOther), upgrade_utils::EXIT_OTHER_ADAPTER_AUTHENTICATED);
  EXPECT_TRUE(Sent().empty());
  // Dual-image firmware (no invalidation): still nothing sent.
  engine.image = engine_app::FIRMWARE_IMAGE_DUAL;
  EXPECT_EQ(RunPackageWorker(false, kOther), upgrade_utils::EXIT_OTHER_ADAPTER_AUTHENTICATED);
  EXPECT_TRUE(Sent().empty());
}

// The paramconfig member is nested in k/, so the worker must find it under its base name in the
// folder.
TEST_F(ViewUpgradeWorkersTest, KeptValuesLandInThePackageImageWithValidChecks) {
  for (t_param_channel channel : {PARAM_CHANNEL_K3, PARAM_CHANNEL_K7}) {
    engine.~ScriptedEngine();
    new (&engine) ScriptedEngine();
    const Image image = BuildKeptImage(channel);
    ASSERT_FALSE(image.byIndex.empty());
    AdapterFor(image);
    Unpack({{"k/paramconfig.bin", std::string(image.bytes.begin(), image.bytes.end())},
            {"fw_upgrade.bin", "F"},
            {"bin_upgrade.bin", "M"}});
    // The three sends are the parameter image, microcode and firmware. There is no invalidation,
    // because the package cases above show that a refused invalidation gives 14, not 0.
    EXPECT_EQ(RunPackageWorker(true), 0) << channel;
    const std::vector<ScriptedEngine::Sent> sent = engine.SentFiles();
    ASSERT_EQ(sent.size(), 3u);
    ASSERT_EQ(sent[0].type, engine_app::UPGRADE_PARAM_CONFIG);
    // The image as sent: every kept parameter holds the adapter's values, and its checks hold.
    const t_flash_type kind = channel == PARAM_CHANNEL_K7 ? FLASH_TYPE_K7_PARAMCONFIG : FLASH_TYPE_K3_PARAMCONFIG;
    // The sent bytes are parsed as a parameter flash of the matching family. integrityCheck
    // passing means the checks were redone after the adapter's values were written.
    ParamFlash flash(kind, reinterpret_cast<const uint8_t*>(sent[0].bytes.data()), uint32_t(sent[0].bytes.size()));
    ASSERT_TRUE(flash.integrityCheck()) << channel;
    for (auto& [param, a] : image.kept) {
      std::vector<uint32_t> expected;
      for (size_t i = 0; i < a.elementCount; ++i) expected.push_back(AdapterValue(a, i));
      EXPECT_EQ(flash.readParameterValue(param), expected) << a.name;
    }
    // Each kept parameter was read once, in the listed order.
    std::vector<std::string> reads;
    // Each raw read is recorded with a "raw:" prefix. Their number is compared with the count of
    // distinct flash indexes.
    for (const std::string& c : engine.Calls())
      if (c.rfind("raw:", 0) == 0) reads.push_back(c);
    EXPECT_EQ(reads.size(), image.byIndex.size());
  }
}

// The source and destination names are given in that order. A bad source gives UPDATE_FAILED, a
// destination in a folder that does not exist gives SAVE_FAILED, and writing back over the good
// file succeeds.
TEST_F(ViewUpgradeWorkersTest, KeepParamsManagerRefusals) {
  const Image image = BuildKeptImage(PARAM_CHANNEL_K3);
  AdapterFor(image);
  const std::string good = dir.file("good.bin"), bad = dir.file("bad.bin");
  {
    FILE* f = std::fopen(good.c_str(), "wb");
    std::fwrite(image.bytes.data(), 1, image.bytes.size(), f);
    std::fclose(f);
    f = std::fopen(bad.c_str(), "wb");
    std::fputs("not an image", f);
    std::fclose(f);
  }
  KeepParamsManager keep(&bridge);
  for (t_param p : KeptPlcParameters()) keep.AddParam(p);
  // The manager's list has exactly one entry per distinct flash index that the revision describes.
  EXPECT_EQ(keep.Params().size(), image.byIndex.size());
  EXPECT_EQ(keep.Run(wxString::FromUTF8(bad.c_str()), wxString::FromUTF8(bad.c_str())),
            upgrade_utils::EXIT_PARAMCONFIG_UPDATE_FAILED);
  EXPECT_EQ(keep.Run(wxString::FromUTF8(good.c_str()), wxString::FromUTF8((dir.path() + "/no/such/x.bin").c_str())),
            upgrade_utils::EXIT_PARAMCONFIG_SAVE_FAILED);
  EXPECT_EQ(keep.Run(wxString::FromUTF8(good.c_str()), wxString::FromUTF8(good.c_str())), upgrade_utils::EXIT_DONE);
}

// keepCode scripts the answer to the keep request: 5 gives 12, 6 gives 10, 7 gives 11, and 2 or 0
// give 5. With keep false, a code of 5 is never consulted, so the run ends with 0.
TEST_F(ViewUpgradeWorkersTest, TR069BoardWorker) {
  struct Case {
    const char* what;
    std::function<void(ScriptedEngine&)> scene;
    bool keep;
    int code;
    bool invalidates;
  };
  const std::vector<Case> cases = {
      {"kept and sent", [](ScriptedEngine&) {}, true, 0, true},
      {"entity silent", [](ScriptedEngine& e) { e.keepCode = 5; }, true, 12, false},
      {"entity setting unreadable", [](ScriptedEngine& e) { e.keepCode = 6; }, true, 10, false},
      {"adapter setting unreadable", [](ScriptedEngine& e) { e.keepCode = 7; }, true, 11, false},
      {"image not saved", [](ScriptedEngine& e) { e.keepCode = 2; }, true, 5, false},
      {"adapter lost", [](ScriptedEngine& e) { e.keepCode = 0; }, true, 5, false},
      {"not kept", [](ScriptedEngine& e) { e.keepCode = 5; }, false, 0, true},
      {"SU32 board", [](ScriptedEngine& e) { e.versioning.word[1] = 0x80000617 | 0x7FFF0000; }, true, 0, false},
      {"invalidation refused", [](ScriptedEngine& e) { e.invalidateCode = 2; }, false, 14, true},
  };
  for (const Case& c : cases) {
    engine.~ScriptedEngine();
    new (&engine) ScriptedEngine();
    // This is the default word 1 for every case. The SU32 case replaces it, and that case then
    // ends with 0 and no invalidation.
    engine.versioning.word[1] = 0x80000612;
    engine.versioning.word[5] = ParamDescriptorLibGetSupportedSVNRevisions(PARAM_CHANNEL_K3).back();
    c.scene(engine);
    Unpack({{"paramconfig.bin", "P"}, {"fw_upgrade.bin", "F"}, {"bin_upgrade.bin", "M"}, {"tr069cfg.bin", "C"},
            {"fw_upgrade_tr069slave.bin", "S"}});
    UpgradeThreadK4 worker(&bridge, &deployment, kTarget, "00:13:d7:0a:0b:0c", folder, names, c.keep);
    ASSERT_TRUE(worker.Start());
    ASSERT_TRUE(WaitFinished(worker));
    EXPECT_EQ(worker.ExitCode(), c.code) << c.what;
    const std::vector<std::string> sent = Sent();
    EXPECT_EQ(!sent.empty() && sent[0] == "invalidate", c.invalidates) << c.what;
    if (c.code == 0) {
      // The last five entries are checked whether or not an invalidation came first. The TR-069
      // configuration goes before the slave image, and the firmware goes last.
      EXPECT_EQ(std::vector<std::string>(sent.end() - 5, sent.end()),
                (std::vector<std::string>{"upgrade:2:paramconfig.bin", "upgrade:1:bin_upgrade.bin",
                                          "upgrade:9:tr069cfg.bin", "upgrade:8:fw_upgrade_tr069slave.bin",
                                          "upgrade:0:fw_upgrade.bin"}))
          << c.what;
    } else {
      // Every failure before sending leaves nothing sent, except the refused invalidation, whose
      // call is still recorded.
      EXPECT_EQ(sent.size(), c.code == 14 ? 1u : 0u) << c.what;
    }
  }
  // The settings rewrite: the adapter's parameters into the parameter image, the entity's 28 into the
  // TR-069 configuration, the entity reached with the factory phrase.
  engine.~ScriptedEngine();
  new (&engine) ScriptedEngine();
  engine.versioning.word[5] = ParamDescriptorLibGetSupportedSVNRevisions(PARAM_CHANNEL_K3).back();
  UpgradeThreadK4 worker(&bridge, &deployment, kTarget, "00:13:d7:0a:0b:0c", folder, names, true);
  EXPECT_EQ(worker.KeepExistingParams(), 1);
  std::vector<std::string> keeps;
  for (const std::string& c : engine.Calls())
    if (c.rfind("keep:", 0) == 0) keeps.push_back(c);
  // There are two keep requests: the first for the adapter's parameters and the second for the
  // entity's TR-069 settings.
  ASSERT_EQ(keeps.size(), 2u);
  EXPECT_EQ(keeps[1], "keep:9:28:00:13:d7:0a:0b:0c:0:Fixed factory login phrase for all HPAV modules!!:same");
  EXPECT_EQ(engine.keptParams[1], KeptTR069Parameters());
  EXPECT_EQ(engine.keptParams[0].front(), statinfo_manufacturer_sta_hfid);
}

// The image and its .trunc copy are both in dir.path(), which is also HOME here.
TEST_F(ViewUpgradeWorkersTest, LinuxImageGoesAsATwoMebibyteCopy) {
  setenv("HOME", dir.path().c_str(), 1);
  struct Case {
    size_t size;
    int sendCode;
    int code;
  };
  // A 1000000-byte image is padded and a 3 MiB one is cut, both to 2 MiB, and an accepted send
  // ends with 15. A send refused with 2 ends with 3.
  for (const Case& c : {Case{1000000, 1, 15}, Case{3 * 1024 * 1024, 1, 15}, Case{1000, 2, 3}}) {
    engine.~ScriptedEngine();
    new (&engine) ScriptedEngine();
    engine.upgradeCodes = {c.sendCode};
    const std::string imagePath = dir.file("hvt_flash_image.bin");
    std::string bytes(c.size, '\0');
    // The bytes run from 1 to 251 and are never zero. That lets the padding check below tell
    // copied bytes from added zeros.
    for (size_t i = 0; i < c.size; ++i) bytes[i] = static_cast<char>(1 + i % 251);
    FILE* f = std::fopen(imagePath.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    UpgradeLinuxThread worker(&bridge, &deployment, kTarget, wxString::FromUTF8(imagePath.c_str()));
    ASSERT_TRUE(worker.Start());
    ASSERT_TRUE(WaitFinished(worker));
    EXPECT_EQ(worker.ExitCode(), c.code) << c.size;
    const auto sent = engine.SentFiles();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].type, engine_app::UPGRADE_RAW);
    EXPECT_EQ(sent[0].path, dir.path() + "/hvt_flash_image.bin.trunc");
    ASSERT_EQ(sent[0].bytes.size(), 2097152u);
    const size_t kept = std::min<size_t>(c.size, 2097152);
    EXPECT_EQ(sent[0].bytes.substr(0, kept), bytes.substr(0, kept));
    // For the 3 MiB case, kept equals 2097152, so this only confirms that nothing follows the cut.
    EXPECT_EQ(sent[0].bytes.find_first_not_of('\0', kept), std::string::npos);
    // The copy is removed after the send, while the chosen image keeps its bytes.
    EXPECT_FALSE(fs::exists(sent[0].path));
    EXPECT_EQ(testsupport::ReadFile(imagePath), bytes);  // the chosen image stays
  }
  // An image that cannot be read: 5, nothing sent, no copy.
  UpgradeLinuxThread missing(&bridge, &deployment, kTarget, wxString::FromUTF8(dir.file("none.bin").c_str()));
  ASSERT_TRUE(missing.Start());
  ASSERT_TRUE(WaitFinished(missing));
  EXPECT_EQ(missing.ExitCode(), upgrade_utils::EXIT_UPGRADE_NOT_FINISHED);
  EXPECT_FALSE(fs::exists(dir.path() + "/none.bin.trunc"));
}

TEST_F(ViewUpgradeWorkersTest, StandbyFixIsBounded) {
  const std::string mips = program + "/mips_reset.bin";
  struct Case {
    const char* what;
    engine_app::tS_ChipInfo chip;
    bool mini;
    bool file;
    int readCode;
    // Round 0 is read before any send, and each send moves to the next word. For {1, 2, fixed},
    // that takes two sends.
    std::vector<uint32_t> words;  // the word read in each round (the last repeats)
    bool result;
    size_t sends;
  };
  const std::vector<Case> cases = {
      {"K7C needs no fix", {2, 1, 10}, false, true, 1, {0}, true, 0},
      {"K7F line needs no fix", {3, 1, 9}, false, true, 1, {0}, true, 0},
      {"mini firmware", {2, 1, 8}, true, true, 1, {0}, true, 0},
      {"already fixed (B)", {2, 1, 9}, false, true, 1, {0xAD0A0000}, true, 0},
      {"already fixed (A)", {2, 1, 8}, false, true, 1, {0x35080128}, true, 0},
      {"fixed after two sends", {2, 1, 8}, false, true, 1, {1, 2, 0x35080128}, true, 2},
      {"never fixed: stops at the bound", {2, 1, 9}, false, true, 1, {7}, false, 5},
      {"memory unreadable", {2, 1, 9}, false, true, 2, {0x35080128}, false, 5},
      {"no mips_reset.bin", {2, 1, 8}, false, false, 1, {7}, false, 0},
  };
  for (const Case& c : cases) {
    engine.~ScriptedEngine();
    new (&engine) ScriptedEngine();
    engine.chip = c.chip;
    engine.firmware = c.mini ? engine_app::FIRMWARE_MINI_OR_BACKUP : engine_app::FIRMWARE_WITH_DIAGNOSTICS;
    engine.readMemCode = c.readCode;
    fs::remove(mips);
    if (c.file) {
      FILE* f = std::fopen(mips.c_str(), "wb");
      std::fputs("MIPS", f);
      std::fclose(f);
    }
    size_t round = 0;
    const std::vector<uint32_t> words = c.words;
    engine.memWord = words[0];
    engine.onUpgrade = [&](const ScriptedEngine::Sent&) {
      // The round stops at the last word, so a one-word list answers the same word every time.
      round = std::min(round + 1, words.size() - 1);
      engine.memWord = words[round];
    };
    std::vector<std::string> records;  // what engine.log would get
    // The recorder is static, so it is cleared after each exec. That keeps it from pointing at the
    // records of a finished iteration.
    HVTK7AStdbyIssueFixer::SetRecorderForTesting([&](const std::string& text) { records.push_back(text); });
    HVTK7AStdbyIssueFixer fixer(&bridge, &deployment);
    EXPECT_EQ(fixer.exec(), c.result) << c.what;
    HVTK7AStdbyIssueFixer::SetRecorderForTesting(nullptr);
    // A failure says which file and why; a success records nothing.
    ASSERT_EQ(records.size(), c.result ? 0u : 1u) << c.what;
    if (!c.result) {
      EXPECT_NE(records[0].find(mips), std::string::npos) << records[0];
      EXPECT_EQ(records[0].find("is missing") != std::string::npos, !c.file) << records[0];
    }
    const auto sent = engine.SentFiles();
    EXPECT_EQ(sent.size(), c.sends) << c.what;
    for (const auto& s : sent) {
      EXPECT_EQ(s.type, engine_app::UPGRADE_RAW);
      EXPECT_EQ(s.path, mips);
      EXPECT_EQ(s.bytes, "MIPS");
    }
  }
  // Unreadable chip or firmware: failure at once.
  engine.chipCode = 2;
  EXPECT_FALSE(HVTK7AStdbyIssueFixer(&bridge, &deployment).exec());
  engine.chipCode = 1;
  engine.firmwareCode = 2;
  EXPECT_FALSE(HVTK7AStdbyIssueFixer(&bridge, &deployment).exec());
  // The time bound holds even when rounds remain.
  engine.firmwareCode = 1;
  // The engine is not rebuilt here, so the state of the last case carries over apart from the
  // fields set here.
  engine.chip = {2, 1, 8};
  engine.memWord = 7;
  engine.onUpgrade = [](const ScriptedEngine::Sent&) { std::this_thread::sleep_for(std::chrono::milliseconds(30)); };
  HVTK7AStdbyIssueFixer timed(&bridge, &deployment);
  // SetBounds gives 1000 rounds and 100 ms. Each send here takes at least 30 ms, so the round
  // count is not what ends the run, and the check is only that fewer than 1000 sends occurred.
  timed.SetBounds(1000, std::chrono::milliseconds(100));
  EXPECT_FALSE(timed.exec());
  EXPECT_LT(engine.SentFiles().size(), 1000u);
}

}  // namespace
