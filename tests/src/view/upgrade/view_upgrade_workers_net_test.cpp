// The upgrade workers over the running engine against simulated adapters in a private network
// namespace: K3 and K7 packages arriving whole in their flash targets with the firmware last, the
// adapter's kept settings inside the sent parameter image, no flash invalidation for mini or
// dual-image firmware, an error confirm in the microcode, another adapter authenticated meanwhile,
// a TR-069 board whose entity is silent, the Linux image copy, and the bounded standby fix.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "CEngineWrapper.h"
#include "ParamFlash.h"
#include "UpgradeManager.h"
#include "UpgradeThreads.h"
#include "src/app_engine/src/interface/engine_net_fixture.h"
#include "src/view/custom/paramflash_image_support.h"
#include "support/simadapter/sim_station_services.h"
#include "support/simadapter/sim_upgrade.h"
#include "support/tar_builder.h"
#include "support/test_paths.h"
#include "upgrade_scripted_engine.h"

namespace enginetest {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using simadapter::UpgradeExchange;

// Holds the same six bytes as target_ (187); MakeBoard lists this station first, so it is the one
// authenticated when each test begins.
const Mac kTarget = {0x02, 0x26, 0x0A, 0, 0, 0x01};
const Mac kOther = {0x02, 0x26, 0x0A, 0, 0, 0x02};
// Each revision is used twice: in the simulated device's profile and in ParamImage's layout, so
// the image a test sends matches the layout the adapter stores.
constexpr uint32_t kK3Rev = 33994, kK7Rev = 12538;
const char kPassword[] = "upgrade-target-device-pw";

// Gives deterministic filler whose contents depend on the seed, so firmware and microcode uploads
// can be told apart byte for byte. The i >> 9 term adds one every 512 bytes, so the sequence does
// not simply repeat every 256 bytes.
std::string Pattern(size_t n, unsigned seed) {
  std::string s(n, '\0');
  for (size_t i = 0; i < n; ++i) s[i] = static_cast<char>((i * 29 + seed * 11 + (i >> 9)) & 0xFF);
  return s;
}

// Turns a string into the byte vector type that the recorded uploads use, so the two can be
// compared directly.
simadapter::Bytes AsBytes(const std::string& s) { return simadapter::Bytes(s.begin(), s.end()); }

// A sealed parameter image of the revision, large enough for every parameter of the layout.
std::string ParamImage(t_param_channel channel, uint32_t revision) {
  // Starts at 4096 bytes and grows to the end of the furthest parameter of the layout. Parameters
  // whose attributes cannot be read are left out of the size.
  size_t end = 4096;
  for (t_param p : ParamDescriptorLibGetParamOrderedByFlashIndex(channel, revision)) {
    t_ParamDescriptorAttributes a;
    if (ParamDescriptorLibGetParamAttribs(channel, p, revision, a))
      end = std::max<size_t>(end, a.offset + size_t(a.elementCount) * a.elementSize);
  }
  // Rounds up to a multiple of 16, for example 4100 becomes 4112.
  end = (end + 15) / 16 * 16;
  std::vector<uint8_t> b(end, 0);
  // Fills every byte with i * 3 so that no parameter reads as all zeros.
  for (size_t i = 0; i < end; ++i) b[i] = static_cast<uint8_t>(i * 3);
  // The last sealing argument is the image size less 32 for K7 and less 16 for K3.
  if (channel == PARAM_CHANNEL_K7)
    paramflashtest::SealK7(b, 0, revision, uint32_t(end - 32));
  else
    paramflashtest::SealK3(b, 0, revision, uint32_t(end - 16));
  return std::string(b.begin(), b.end());
}

class ViewUpgradeWorkersNet : public EngineNetBase {
 protected:
  // Returns before touching the environment if the base fixture skipped or failed.
  void SetUp() override {
    EngineNetBase::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    // The program folder is the one deployment_ (186) is built on. TMPDIR and HOME below point
    // into scratch, so whatever the workers unpack or copy lands where TearDown can check that it
    // is gone.
    fs::create_directories(scratch_.file("tmp"));
    fs::create_directories(scratch_.file("home"));
    fs::create_directories(scratch_.file("program"));
    ::setenv("TMPDIR", scratch_.file("tmp").c_str(), 1);
    ::setenv("HOME", scratch_.file("home").c_str(), 1);
  }
  void TearDown() override {
    EngineNetBase::TearDown();
    ::unsetenv("TMPDIR");
    // Nothing unpacked or copied is left behind.
    if (fs::exists(scratch_.file("tmp"))) {
      // A worker that leaves a temporary or copied file behind fails here, after the engine is
      // already down.
      EXPECT_TRUE(fs::is_empty(scratch_.file("tmp")));
    }
    if (fs::exists(scratch_.file("home"))) {
      EXPECT_TRUE(fs::is_empty(scratch_.file("home")));
    }
  }

  struct BoardStation {
    Mac mac;
    simadapter::DeviceProfile profile;
    t_param_channel channel;
    uint8_t intf = 0;  // the adapter-side interface it answers discovery through
  };

  // One segment whose stations have the given profiles, all logged in with kPassword; the first is
  // authenticated.
  void MakeBoard(std::vector<BoardStation> stations) {
    // One veth pair links the host side to the adapter side. The host MAC is set on the interface
    // to match seg->hostMac.
    auto seg = std::make_unique<Segment>();
    seg->host = "vuph0";
    seg->adapter = "vupa0";
    seg->pair = std::make_unique<testsupport::VethPair>(seg->host, seg->adapter);
    seg->hostMac = {0x02, 0, 0, 0, 0x26, 1};
    testsupport::VethPair::SetMac(seg->host, "02:00:00:00:26:01");
    seg->sim = std::make_unique<simadapter::SimAdapter>(seg->adapter);
    seg->discovery = std::make_unique<simadapter::DiscoveryResponder>(seg->adapter);
    std::vector<Mac> members;
    // Each station's layout is taken from its channel and revision before AddDevice, so the
    // simulated flash stores parameters at the offsets the descriptor library reports for that
    // revision.
    for (BoardStation& s : stations) {
      s.profile.layout = txntest::LayoutOf(s.channel, s.profile.revision);
      devices_.AddDevice(*seg->sim, s.mac, kPassword, s.profile);
      simadapter::DiscoveryResponder::RespondingStation r;
      r.mac = s.mac;
      r.hfid = "board";
      r.mmv = 2;
      r.interface = s.intf;
      seg->discovery->AddStation(r);
      members.push_back(s.mac);
    }
    // Every station becomes a network member, and the second member list is empty.
    seg->network = std::make_unique<simadapter::EngineNetwork>(
        simadapter::Bytes{0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x01}, members, std::vector<Mac>{});
    // Devices, station services, network and upgrade handling are installed on the simulator
    // before it starts.
    devices_.Install(*seg->sim);
    services_ = std::make_unique<simadapter::SimStationServices>(seg->adapter);
    services_->Install(*seg->sim);
    seg->network->Install(*seg->sim);
    upgrade_.Install(*seg->sim);
    std::string why;
    // ASSERT only leaves MakeBoard, so every test checks HasFatalFailure right after calling it.
    ASSERT_TRUE(seg->sim->Start(&why)) << why;
    ASSERT_TRUE(seg->discovery->Start(&why)) << why;
    segments_.push_back(std::move(seg));
    // Waits up to 10 s for each station's "connected" event before logging in, so the engine knows
    // every station.
    StartEngine(nullptr);
    for (const BoardStation& s : stations) ASSERT_TRUE(sink_.WaitFor("connected", s.mac, 10s));
    Login(stations.front().mac);
    // Drops any exchange recorded while the board was set up, so the tests see only the workers'
    // traffic.
    upgrade_.Clear();
  }
  void Login(const Mac& m) {
    uint8_t mac[6];
    ToArray(m, mac);
    // Requires the engine to report the station as authenticated with kPassword.
    ASSERT_EQ(engine_->AuthenticateStation(mac, kPassword), engine_app::Engine::kAuthAuthenticated);
  }

  static simadapter::DeviceProfile Profile(uint32_t chip, uint32_t revision, const char* build = "SIMFLASH") {
    simadapter::DeviceProfile p;
    p.chip_word = chip;
    p.revision = revision;
    p.build_text = build;
    return p;
  }

  // Writes and unpacks a package.
  void Unpack(const std::vector<std::pair<std::string, std::string>>& members) {
    // The archive is built in memory and written to package.tvk. names_ is cleared first, then
    // UnTarTVK fills it and folder_ with what it extracted.
    testsupport::TarBuilder tar;
    for (const auto& m : members) tar.Add(m.first, m.second);
    const std::string path = scratch_.file("package.tvk");
    const std::string bytes = tar.Finish();
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    names_.Clear();
    ASSERT_TRUE(upgrade_utils::UnTarTVK(wxString::FromUTF8(path.c_str()), folder_, names_));
  }

  template <class Worker>
  int Run(Worker& worker) {
    EXPECT_TRUE(worker.Start());
    // Polls every 5 ms for up to 120 s. On a timeout the EXPECT fails, but the exit code is still
    // returned as it stands.
    const auto deadline = std::chrono::steady_clock::now() + 120s;
    while (worker.Status() != IUpgradeThread::STATUS_FINISHED && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(5ms);
    EXPECT_EQ(worker.Status(), IUpgradeThread::STATUS_FINISHED);
    return worker.ExitCode();
  }

  // Whether a flash invalidation reached the adapter: a firmware upload of block 1 only.
  bool Invalidated() {
    for (const UpgradeExchange::File& f : upgrade_.Files())
      if (f.target == "binimage" && f.bytes == simadapter::Bytes(100, 0)) return true;
    return false;
  }
  std::vector<std::string> Targets() {
    std::vector<std::string> out;
    // Targets appear in the order the adapter received them.
    for (const UpgradeExchange::File& f : upgrade_.Files()) out.push_back(f.target);
    return out;
  }

  // scratch_ is declared before deployment_ because deployment_'s initializer calls scratch_.file,
  // and members are built in declaration order.
  testsupport::ScratchDir scratch_;
  UpgradeExchange upgrade_;
  std::unique_ptr<simadapter::SimStationServices> services_;
  upgrade_utils::TExtractFolder folder_;
  wxArrayString names_;
  upgradetest::FakeDeployment deployment_{scratch_.file("program")};
  // Must stay equal to kTarget.
  uint8_t target_[6] = {0x02, 0x26, 0x0A, 0, 0, 0x01};
};

TEST_F(ViewUpgradeWorkersNet, PackagesArriveWholeAndFirmwareLast) {
  // The K3 target has the default single-image build text. The K7 station has the dual build text
  // and is used in the second half.
  MakeBoard({{kTarget, Profile(simadapter::kChipWordK3, kK3Rev), PARAM_CHANNEL_K3},
             {kOther, Profile(simadapter::kChipWordK7, kK7Rev, simadapter::kBuildTextDual), PARAM_CHANNEL_K7}});
  if (HasFatalFailure()) return;
  CEngineWrapper bridge(nullptr);
  const std::string param = ParamImage(PARAM_CHANNEL_K3, kK3Rev), fw = Pattern(1500, 1), micro = Pattern(700, 2);
  Unpack({{"paramconfig.bin", param}, {"fw_upgrade.bin", fw}, {"bin_upgrade.bin", micro}});
  {
    UpgradeThread worker(&bridge, &deployment_, target_, folder_, names_, false);
    EXPECT_EQ(Run(worker), upgrade_utils::EXIT_DONE);
  }
  auto files = upgrade_.Files();
  // The order is the invalidation, then the parameter image, then the microcode, and the full
  // firmware last.
  ASSERT_EQ(Targets(), (std::vector<std::string>{"binimage", "paramconfig00", "microcode", "binimage"}));
  EXPECT_TRUE(Invalidated());  // single-image firmware: invalidated first
  EXPECT_EQ(files[1].bytes, AsBytes(param));
  EXPECT_EQ(files[2].bytes, AsBytes(micro));
  EXPECT_EQ(files[3].bytes, AsBytes(fw));
  // Every request went to the target, never to kOther, even though both are on the board.
  for (const auto& r : upgrade_.Log()) EXPECT_EQ(r.station, kTarget);

  // The K7 station runs dual-image firmware: no invalidation; its settings are kept.
  upgrade_.Clear();
  Login(kOther);
  // Clearing the simulator log here means the parameter reads counted below come only from this
  // run.
  segments_[0]->sim->ClearLog();
  const std::string param7 = ParamImage(PARAM_CHANNEL_K7, kK7Rev);
  // The K7 parameter image sits under k7/ and the firmware has the DUAL name.
  Unpack({{"k7/paramconfig.bin", param7}, {"fw_upgrade_DUAL.bin", fw}, {"bin_upgrade.bin", micro}});
  uint8_t other[6];
  ToArray(kOther, other);
  {
    // With true the adapter's kept settings are merged into the sent parameter image.
    UpgradeThread worker(&bridge, &deployment_, other, folder_, names_, true);
    EXPECT_EQ(Run(worker), upgrade_utils::EXIT_DONE);
  }
  EXPECT_FALSE(Invalidated());
  // Without the invalidation only three files arrive, so the firmware is at index 2.
  ASSERT_EQ(Targets(), (std::vector<std::string>{"paramconfig00", "microcode", "binimage"}));
  files = upgrade_.Files();
  EXPECT_EQ(files[2].bytes, AsBytes(fw));
  // The sent image holds the adapter's values of the kept parameters, and its checks hold.
  ParamFlash sent(FLASH_TYPE_K7_PARAMCONFIG, files[0].bytes.data(), uint32_t(files[0].bytes.size()));
  // The merged image must still pass its integrity check after the kept values were written into
  // it.
  ASSERT_TRUE(sent.integrityCheck());
  size_t kept = 0;
  for (t_param p : KeptPlcParameters()) {
    t_ParamDescriptorAttributes d;
    if (!ParamDescriptorLibGetParamAttribs(PARAM_CHANNEL_K7, p, kK7Rev, d)) continue;
    simadapter::Bytes stored;
    ASSERT_TRUE(devices_.Stored(kOther, d.flashIndex, &stored));
    std::vector<uint32_t> expected;
    for (size_t i = 0; i < d.elementCount; ++i) {
      uint32_t v = 0;
      // Stored bytes are decoded little-endian per element. For example, element size 2 with bytes
      // {0x34, 0x12} gives 0x1234.
      for (unsigned b = 0; b < unsigned(d.elementSize); ++b) v |= uint32_t(stored[i * d.elementSize + b]) << (8 * b);
      expected.push_back(v);
    }
    EXPECT_EQ(sent.readParameterValue(p), expected) << d.name;
    ++kept;
  }
  // Checking more than five parameters keeps the loop from passing with nothing compared.
  EXPECT_GT(kept, 5u);
  // The kept values were read from that adapter only.
  size_t reads = 0;
  for (const simadapter::Seen& seen : segments_[0]->sim->Log()) {
    if (seen.type != simadapter::SimFlashDevices::kGetParam) continue;
    ++reads;
    EXPECT_EQ(seen.station, kOther);
  }
  // There must be at least one parameter read per kept parameter, and every read goes to kOther.
  EXPECT_GE(reads, kept);
  // Removes the unpacked files so the check in TearDown holds.
  upgrade_utils::DeleteFiles(folder_, names_);
}

TEST_F(ViewUpgradeWorkersNet, MiniFirmwareErrorConfirmAndAnotherAdapter) {
  // The target has the mini build text, the other station the default one.
  MakeBoard({{kTarget, Profile(simadapter::kChipWordK3, kK3Rev, simadapter::kBuildTextMini), PARAM_CHANNEL_K3},
             {kOther, Profile(simadapter::kChipWordK3, kK3Rev), PARAM_CHANNEL_K3}});
  if (HasFatalFailure()) return;
  CEngineWrapper bridge(nullptr);
  Unpack({{"paramconfig.bin", ParamImage(PARAM_CHANNEL_K3, kK3Rev)},
          {"fw_upgrade.bin", Pattern(1200, 3)},
          {"bin_upgrade.bin", Pattern(1100, 4)}});
  // Mini firmware: no invalidation; an error confirm at the microcode's second block gives 3 and the
  // firmware image is never started.
  upgrade_.FailAt("microcode", 2);
  {
    UpgradeThread worker(&bridge, &deployment_, target_, folder_, names_, false);
    // The failed microcode block ends the run with this exit code.
    EXPECT_EQ(Run(worker), upgrade_utils::EXIT_SINGLE_IMAGE_DOWNLOAD_FAILED);
  }
  EXPECT_FALSE(Invalidated());
  // Only the parameter image appears among the files. The Log check below shows that no binimage
  // request was made at all.
  EXPECT_EQ(Targets(), std::vector<std::string>{"paramconfig00"});
  for (const auto& r : upgrade_.Log()) {
    EXPECT_NE(r.target, "binimage");
    EXPECT_EQ(r.station, kTarget);
  }

  // Another adapter authenticated before the sending: 7, nothing reaches either adapter.
  upgrade_.SetScript(nullptr);
  upgrade_.Clear();
  Login(kOther);
  // Both values of the keep flag get the same refusal, using the package still unpacked from
  // above.
  for (bool keep : {false, true}) {
    UpgradeThread worker(&bridge, &deployment_, target_, folder_, names_, keep);
    EXPECT_EQ(Run(worker), upgrade_utils::EXIT_OTHER_ADAPTER_AUTHENTICATED) << keep;
  }
  // The log stays empty across both runs.
  EXPECT_TRUE(upgrade_.Log().empty());
  upgrade_utils::DeleteFiles(folder_, names_);
}

TEST_F(ViewUpgradeWorkersNet, TR069BoardWithASilentEntity) {
  simadapter::DeviceProfile plc = Profile(simadapter::kChipWordK3, kK3Rev);
  // This hardware word marks the target as a TR-069 board.
  plc.hardware_word = simadapter::kHwWordTR069Board;
  MakeBoard({{kTarget, plc, PARAM_CHANNEL_K3}});
  if (HasFatalFailure()) return;
  CEngineWrapper bridge(nullptr);
  Unpack({{"paramconfig.bin", ParamImage(PARAM_CHANNEL_K3, kK3Rev)},
          {"tr069cfg.bin", ParamImage(PARAM_CHANNEL_K3, kK3Rev)},
          {"fw_upgrade.bin", Pattern(600, 5)},
          {"bin_upgrade.bin", Pattern(600, 6)}});
  // The entity (02:26:0a:00:00:7f) never answers its login.
  {
    // The entity MAC given here belongs to no station on the board, so its login gets no answer.
    UpgradeThreadK4 worker(&bridge, &deployment_, target_, "02:26:0a:00:00:7f", folder_, names_, true);
    EXPECT_EQ(Run(worker), upgrade_utils::EXIT_TR069_NO_CONNECTION);
  }
  EXPECT_TRUE(upgrade_.Log().empty());  // neither invalidated nor sent
  upgrade_utils::DeleteFiles(folder_, names_);
  // The temporary folder is checked right after deletion, on top of the check in TearDown.
  EXPECT_TRUE(fs::is_empty(scratch_.file("tmp")));
}

// The values a station keeps for the parameters of a list, as the image stores them.
std::vector<uint32_t> StoredValues(simadapter::SimFlashDevices& devices, const Mac& mac, const t_ParamDescriptorAttributes& d) {
  simadapter::Bytes stored;
  EXPECT_TRUE(devices.Stored(mac, d.flashIndex, &stored)) << d.name;
  std::vector<uint32_t> values;
  // Stops early when fewer bytes are stored than elementCount * elementSize. For example, 10 bytes
  // with element size 4 give 2 values, and an empty store gives none.
  for (size_t i = 0; i < d.elementCount && (i + 1) * d.elementSize <= stored.size(); ++i) {
    uint32_t v = 0;
    for (unsigned b = 0; b < unsigned(d.elementSize); ++b) v |= uint32_t(stored[i * d.elementSize + b]) << (8 * b);
    values.push_back(v);
  }
  return values;
}

TEST_F(ViewUpgradeWorkersNet, TR069BoardKeepsTheSettingsOfBothChips) {
  const Mac kEntity = {0x02, 0x26, 0x0A, 0, 0, 0x7E};
  // Uses the last revision the descriptor library supports for the TR-069 channel.
  const uint32_t entityRev = ParamDescriptorLibGetSupportedSVNRevisions(PARAM_CHANNEL_K4_TR069).back();
  simadapter::DeviceProfile plc = Profile(simadapter::kChipWordK3, kK3Rev);
  plc.hardware_word = simadapter::kHwWordTR069BoardSU32;  // its flash is not invalidated
  MakeBoard({{kTarget, plc, PARAM_CHANNEL_K3},
             {kEntity, Profile(simadapter::kChipWordTR069Entity, entityRev), PARAM_CHANNEL_K4_TR069}});
  if (HasFatalFailure()) return;
  CEngineWrapper bridge(nullptr);
  Unpack({{"paramconfig.bin", ParamImage(PARAM_CHANNEL_K3, kK3Rev)},
          {"tr069cfg.bin", ParamImage(PARAM_CHANNEL_K4_TR069, entityRev)},
          {"fw_upgrade.bin", Pattern(900, 9)},
          {"bin_upgrade.bin", Pattern(800, 10)}});
  {
    UpgradeThreadK4 worker(&bridge, &deployment_, target_, "02:26:0a:00:00:7e", folder_, names_, true);
    EXPECT_EQ(Run(worker), upgrade_utils::EXIT_DONE);
  }
  EXPECT_FALSE(Invalidated());
  // The entity's configuration goes out as tr069_cfgimage, between the parameter image and the
  // microcode.
  ASSERT_EQ(Targets(), (std::vector<std::string>{"paramconfig00", "tr069_cfgimage", "microcode", "binimage"}));
  // All requests, the entity's image included, were addressed to the board's adapter.
  for (const auto& r : upgrade_.Log()) EXPECT_EQ(r.station, kTarget);
  const auto files = upgrade_.Files();
  ParamFlash plcImage(FLASH_TYPE_K3_PARAMCONFIG, files[0].bytes.data(), uint32_t(files[0].bytes.size()));
  ParamFlash entityImage(FLASH_TYPE_K4_PARAMCONFIG_A, files[1].bytes.data(), uint32_t(files[1].bytes.size()));
  ASSERT_TRUE(plcImage.integrityCheck());
  ASSERT_TRUE(entityImage.integrityCheck());
  size_t plcKept = 0, entityKept = 0;
  for (t_param p : KeptPlcParameters()) {
    t_ParamDescriptorAttributes d;
    if (!ParamDescriptorLibGetParamAttribs(PARAM_CHANNEL_K3, p, kK3Rev, d)) continue;
    // Each kept K3 parameter in the sent image must equal the value the target stores.
    EXPECT_EQ(plcImage.readParameterValue(p), StoredValues(devices_, kTarget, d)) << d.name;
    ++plcKept;
  }
  for (t_param p : KeptTR069Parameters()) {
    t_ParamDescriptorAttributes d;
    if (!ParamDescriptorLibGetParamAttribs(PARAM_CHANNEL_K4_TR069, p, entityRev, d)) continue;
    // The same check for the entity's kept parameters, against the entity station's store.
    EXPECT_EQ(entityImage.readParameterValue(p), StoredValues(devices_, kEntity, d)) << d.name;
    ++entityKept;
  }
  EXPECT_GT(plcKept, 5u);
  EXPECT_GT(entityKept, 5u);
  // The board's adapter is the authenticated one again.
  std::string now;
  ASSERT_TRUE(bridge.GetAuthDevice(now));
  // The worker logs in to the entity and back, and the string form uses lowercase hex with colons.
  EXPECT_EQ(now, "02:26:0a:00:00:01");
  upgrade_utils::DeleteFiles(folder_, names_);
}

TEST_F(ViewUpgradeWorkersNet, ManagerRefusesBoardsItCannotUpgrade) {
  // A TR-069 board answering through its power-line side, and a K7 board with external memory: the
  // upgrade ends before any window.
  simadapter::DeviceProfile tr069 = Profile(simadapter::kChipWordK3, kK3Rev);
  tr069.hardware_word = simadapter::kHwWordTR069Board;
  simadapter::DeviceProfile extmem = Profile(simadapter::kChipWordK7, kK7Rev);
  extmem.hardware_word = simadapter::kHwWordK7ExtMem;
  // The TR-069 board answers discovery through interface 3. The K7 board carries the
  // external-memory hardware word.
  MakeBoard({{kTarget, tr069, PARAM_CHANNEL_K3, 3}, {kOther, extmem, PARAM_CHANNEL_K7}});
  if (HasFatalFailure()) return;
  CEngineWrapper bridge(nullptr);
  {
    TUpgradeManager manager(tS_UpgradeEnv{&bridge, &deployment_});
    // target_ is authenticated at this point.
    EXPECT_EQ(manager.Upgrade(target_), upgrade_utils::EXIT_NOT_UPGRADABLE_THROUGH_PLC);
  }
  // The second board is authenticated before its manager runs.
  Login(kOther);
  uint8_t other[6];
  ToArray(kOther, other);
  {
    TUpgradeManager manager(tS_UpgradeEnv{&bridge, &deployment_});
    EXPECT_EQ(manager.Upgrade(other), upgrade_utils::EXIT_DEVICE_NOT_UPGRADABLE);
  }
  // Neither refusal sent anything to an adapter.
  EXPECT_TRUE(upgrade_.Log().empty());
}

TEST_F(ViewUpgradeWorkersNet, LinuxImageAndStandbyFix) {
  MakeBoard({{kTarget, Profile(simadapter::kChipWordK7B, kK7Rev), PARAM_CHANNEL_K7}});
  if (HasFatalFailure()) return;
  CEngineWrapper bridge(nullptr);
  // The image is written to the scratch root, not under tmp or home.
  const std::string image = Pattern(1000000, 7);
  const std::string path = scratch_.file("hvt_flash_image.bin");
  std::ofstream(path, std::ios::binary).write(image.data(), static_cast<std::streamsize>(image.size()));
  {
    UpgradeLinuxThread worker(&bridge, &deployment_, target_, wxString::FromUTF8(path.c_str()));
    EXPECT_EQ(Run(worker), upgrade_utils::EXIT_DONE_15);
  }
  auto files = upgrade_.Files();
  // Exactly one raw upload arrives, padded to 2097152 bytes. Its first 1000000 bytes are the image
  // and the remaining 1097152 (2097152 − 1000000) are zero.
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(files[0].target, "raw");
  ASSERT_EQ(files[0].bytes.size(), 2097152u);
  EXPECT_EQ(std::string(files[0].bytes.begin(), files[0].bytes.begin() + 1000000), image);
  EXPECT_EQ(std::count(files[0].bytes.begin() + 1000000, files[0].bytes.end(), 0), 1097152);
  // No truncated working copy is left in HOME.
  EXPECT_FALSE(fs::exists(scratch_.file("home/hvt_flash_image.bin.trunc")));

  // The standby fix: "mips_reset.bin" goes while the word at 0x1800002C is neither fix mark.
  const std::string mips = Pattern(300, 8);
  // The fixer reads mips_reset.bin from the deployment's program folder.
  std::ofstream(scratch_.file("program/mips_reset.bin"), std::ios::binary).write(mips.data(), 300);
  upgrade_.Clear();
  HVTK7AStdbyIssueFixer fixer(&bridge, &deployment_);
  EXPECT_FALSE(fixer.exec());  // the word stays 0: stops at its bound
  files = upgrade_.Files();
  // One raw upload of the whole file is made for each round, up to the bound.
  ASSERT_EQ(files.size(), size_t(HVTK7AStdbyIssueFixer::kMaxRounds));
  for (const auto& f : files) {
    EXPECT_EQ(f.target, "raw");
    EXPECT_EQ(f.bytes, AsBytes(mips));
  }
  // The adapter takes the fix after the second file.
  upgrade_.Clear();
  int started = 0;
  // Counts requests whose operation is 2. On the second one the script writes a fix mark into the
  // word, so the fixer stops after that round.
  upgrade_.SetScript([&](const simadapter::UpgradeRequest& r) {
    if (r.operation == 2 && ++started == 2)
      services_->Configure(kTarget, [](simadapter::SimStationState& s) { s.memory[0x1800002C] = 0x35080128; });
    return simadapter::UpgradeAnswer{};
  });
  EXPECT_TRUE(HVTK7AStdbyIssueFixer(&bridge, &deployment_).exec());
  EXPECT_EQ(upgrade_.Files().size(), 2u);
  // Already fixed: nothing sent.
  upgrade_.SetScript(nullptr);
  upgrade_.Clear();
  // The word already holds the other fix mark before the fixer runs.
  services_->Configure(kTarget, [](simadapter::SimStationState& s) { s.memory[0x1800002C] = 0xAD0A0000; });
  EXPECT_TRUE(HVTK7AStdbyIssueFixer(&bridge, &deployment_).exec());
  EXPECT_TRUE(upgrade_.Log().empty());
}

}  // namespace
}  // namespace enginetest
