// The engine's firmware upgrade against a simulated adapter: a firmware file and a TVK package sent
// end to end to the authenticated station, each kind to its flash target, the old-firmware parameter
// transfer, flash invalidation per family, and upgrades that end in failure: an error confirm at a
// block, an adapter that falls silent, kinds that are refused before any traffic.
#include <gtest/gtest.h>

#include <ostream>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/transactions/UpgradeCommand.h"
#include "support/simadapter/sim_upgrade.h"
#include "support/tar_builder.h"
#include "support/test_paths.h"
#include "txn_net_fixture.h"

namespace {

namespace fs = std::filesystem;
using namespace txntest;
using engine_app::RunUpgrade;
using engine_app::RunUpgradeInvalidateFlash;
using engine_app::RunUpgradeTVK;
using engine_app::UpgradeType;
using simadapter::Bytes;
using simadapter::UpgradeAnswer;
using simadapter::UpgradeRequest;

const Mac kStation = {0x02, 0x5A, 0, 0, 0x0E, 0x01};
const char* kPassword = "UPGRADE-UNDER-TEST-PW";

// Fills n bytes from the index and seed, so each file is known byte for byte and different seeds
// give different files. The i >> 9 term steps once every 512 bytes, so one block is not a plain
// shifted copy of the one before: with seed 1, byte 0 is 7 and byte 512 is (15872 + 7 + 1) & 0xFF
// = 8.
std::string Pattern(size_t n, unsigned seed) {
  std::string s(n, '\0');
  for (size_t i = 0; i < n; ++i) s[i] = static_cast<char>((i * 31 + seed * 7 + (i >> 9)) & 0xFF);
  return s;
}

class TxnUpgradeNet : public TxnNet {
 protected:
  // Points TMPDIR at a scratch subfolder, so temporary files the engine makes during an upgrade
  // land where TearDown can check them. A skipped or failed base SetUp returns before the folder
  // is made.
  void SetUp() override {
    TxnNet::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    fs::create_directories(scratch_.file("tmp"));
    ::setenv("TMPDIR", scratch_.file("tmp").c_str(), 1);
  }
  // Runs after the base teardown and unsets TMPDIR. Any file still left in the temporary folder
  // fails the test; when SetUp returned early the folder does not exist and nothing is checked.
  void TearDown() override {
    TxnNet::TearDown();
    ::unsetenv("TMPDIR");
    if (fs::exists(scratch_.file("tmp"))) {
      EXPECT_TRUE(fs::is_empty(scratch_.file("tmp")));
    }
  }

  // One station of the given chip and firmware version word, logged in.
  void StartStation(uint32_t chip, uint32_t firmware, uint32_t revision, t_param_channel channel) {
    // The simulated device on adapter 0 answers with this chip word, firmware word and revision.
    // Its parameter layout comes from the descriptor registry for that channel and revision.
    simadapter::DeviceProfile p;
    p.chip_word = chip;
    p.firmware = firmware;
    p.revision = revision;
    p.layout = LayoutOf(channel, revision);
    devices_.AddDevice(*sims_[0], kStation, kPassword, p);
    // The engine's own record of the station: it announces protocol V2 and answers through host
    // adapter 0.
    sta_ = db_.Add(kStation, kHostText[0], engine_app::L2_CONFIG_PROTOCOL_V2);
    // The upgrade exchange is installed on the adapter before the engine starts, so it answers the
    // first upgrade request.
    upgrade_.Install(*sims_[0]);
    Start();
    // The version query comes before the login, so the engine holds the station's firmware word.
    // The old-firmware cases depend on that word.
    tm_->getVersionInfoForANewNode(sta_);
    ASSERT_EQ(tm_->Authenticate(sta_, kPassword), TransactionsManager::kAuthenticated);
    // Drops anything the exchange recorded during startup and login, so each test sees only its
    // own upgrade traffic.
    upgrade_.Clear();
  }
  // Writes data as a binary file in the scratch folder and returns its path for the runners.
  std::string File(const std::string& name, const std::string& data) {
    const std::string path = scratch_.file(name);
    std::ofstream(path, std::ios::binary).write(data.data(), static_cast<std::streamsize>(data.size()));
    return path;
  }
  static Bytes AsBytes(const std::string& s) { return Bytes(s.begin(), s.end()); }

  testsupport::ScratchDir scratch_;
  simadapter::UpgradeExchange upgrade_;
  engine_app::Sta* sta_ = nullptr;
};

TEST_F(TxnUpgradeNet, FirmwareFileReachesTheFlashInNumberedBlocks) {
  StartStation(simadapter::kChipWordK7, 0x00050403, 14017, PARAM_CHANNEL_K7);
  if (HasFatalFailure()) return;
  const std::string image = Pattern(1500, 1);
  tS_UpgradeErrorInfo details;
  ASSERT_TRUE(RunUpgrade(*tm_, File("fw.bin", image), engine_app::UPGRADE_FIRMWARE_IMAGE, &details)) << details.text;
  // 1500 bytes make two full blocks of 512 and a last block of 1500 - 1024 = 476. No closing empty
  // block follows a partial block.
  EXPECT_EQ(upgrade_.Blocks(), (std::vector<std::string>{"start:binimage", "1:512", "2:512", "3:476"}));
  const auto files = upgrade_.Files();
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(files[0].target, "binimage");
  EXPECT_EQ(files[0].bytes, AsBytes(image));
  // Every request went to the authenticated station.
  for (const UpgradeRequest& r : upgrade_.Log()) EXPECT_EQ(r.station, kStation);
}

TEST_F(TxnUpgradeNet, EachKindGoesToItsFlashTarget) {
  StartStation(simadapter::kChipWordK7, 0x00050403, 14017, PARAM_CHANNEL_K7);
  if (HasFatalFailure()) return;
  const std::vector<std::pair<UpgradeType, std::string>> kinds = {
      {engine_app::UPGRADE_FIRMWARE_IMAGE, "binimage"},   {engine_app::UPGRADE_MICROCODE, "microcode"},
      {engine_app::UPGRADE_PARAM_CONFIG, "paramconfig00"}, {engine_app::UPGRADE_HEADER_INFO, "headerinfo00"},
      {engine_app::UPGRADE_WIFI_CONFIG, "ralinkcfg"},      {engine_app::UPGRADE_WIFI_BINARY, "ralinkbin"},
      {engine_app::UPGRADE_SMALL_IMAGE, "smallbinimage"},  {engine_app::UPGRADE_TR069_IMAGE, "tr069_binimage"},
      {engine_app::UPGRADE_TR069_CONFIG, "tr069_cfgimage"}, {engine_app::UPGRADE_TR069_SSL_CONFIG, "tr069_sslcfg"},
      {engine_app::UPGRADE_TR069B_CONFIG, "tr069b_cfgimage"}, {engine_app::UPGRADE_TR069_CPE_CERT, "tr069_sslcpecert"},
      {engine_app::UPGRADE_RAW, "raw"}};
  // One 100-byte file is reused for every kind. Clear runs before each kind, so Files holds only
  // that kind's single file.
  const std::string path = File("small.bin", Pattern(100, 2));
  for (const auto& k : kinds) {
    upgrade_.Clear();
    EXPECT_TRUE(RunUpgrade(*tm_, path, k.first)) << k.second;
    const auto files = upgrade_.Files();
    ASSERT_EQ(files.size(), 1u) << k.second;
    EXPECT_EQ(files[0].target, k.second);
  }
  // Kind 4 and kinds above 13 are refused before anything is sent.
  for (int refused : {4, 14, 200}) {
    upgrade_.Clear();
    tS_UpgradeErrorInfo details;
    EXPECT_FALSE(RunUpgrade(*tm_, path, static_cast<UpgradeType>(refused), &details)) << refused;
    // A refused kind reports UPGRADE_ERR_FILE, and the empty log shows it never reached the wire.
    EXPECT_EQ(details.code, UPGRADE_ERR_FILE);
    EXPECT_TRUE(upgrade_.Log().empty()) << refused;
  }
}

TEST_F(TxnUpgradeNet, PackageSendsEveryMemberWithTheFirmwareLast) {
  StartStation(simadapter::kChipWordK7, 0x00050403, 14017, PARAM_CHANNEL_K7);
  if (HasFatalFailure()) return;
  const std::string firmware = Pattern(1300, 3), params = Pattern(1024, 4), microcode = Pattern(700, 5);
  testsupport::TarBuilder tar;
  // Members are added with the firmware first. The expected order below puts the parameters and
  // microcode before the firmware, and hw_version.txt is never sent as a flash file.
  tar.Add("fw_upgrade_k7.bin", firmware);
  tar.Add("hw_version.txt", "hw:K7\n");
  tar.Add("paramconfig_k7.bin", params);
  tar.Add("k7_bin_upgrade.bin", microcode);
  const std::string package = File("package.tvk", tar.Finish());
  tS_UpgradeErrorInfo details;
  ASSERT_TRUE(RunUpgradeTVK(*tm_, package, &details)) << details.code << " " << details.text;
  const auto files = upgrade_.Files();
  ASSERT_EQ(files.size(), 3u);
  EXPECT_EQ(files[0].target, "paramconfig00");
  EXPECT_EQ(files[0].bytes, AsBytes(params));
  EXPECT_EQ(files[1].target, "microcode");
  EXPECT_EQ(files[1].bytes, AsBytes(microcode));
  EXPECT_EQ(files[2].target, "binimage");
  EXPECT_EQ(files[2].bytes, AsBytes(firmware));

  // A package that is not a tar archive ends with the package's failure and sends nothing.
  upgrade_.Clear();
  // Patterned bytes are not a tar archive, so the package fails as a whole with UPGRADE_ERR_TVK
  // before any request.
  EXPECT_FALSE(RunUpgradeTVK(*tm_, File("broken.tvk", Pattern(1024, 9)), &details));
  EXPECT_EQ(details.code, UPGRADE_ERR_TVK);
  EXPECT_TRUE(upgrade_.Log().empty());
}

TEST_F(TxnUpgradeNet, ErrorConfirmAtABlockEndsTheUpgradeThere) {
  StartStation(simadapter::kChipWordK7, 0x00050403, 14017, PARAM_CHANNEL_K7);
  if (HasFatalFailure()) return;
  upgrade_.SetScript([](const UpgradeRequest& r) {
    UpgradeAnswer a;
    // Operation 4 carries data blocks. A 3000-byte file would need six blocks (5 × 512 + 440), but
    // the non-zero code at block 3 ends the transfer there.
    if (r.operation == 4 && r.block == 3) a.code = 9;  // the adapter refuses block 3
    return a;
  });
  tS_UpgradeErrorInfo details;
  EXPECT_FALSE(RunUpgrade(*tm_, File("fw.bin", Pattern(3000, 6)), engine_app::UPGRADE_FIRMWARE_IMAGE, &details));
  // The adapter's own code 9 is what the caller gets back in details.
  EXPECT_EQ(details.code, 9);
  EXPECT_EQ(upgrade_.Blocks(), (std::vector<std::string>{"start:binimage", "1:512", "2:512", "3:512"}));
  // No file is recorded, because the transfer never completed.
  EXPECT_TRUE(upgrade_.Files().empty());

  // An APL2C_ERROR.CNF in place of the confirm: the link's error code, never a success.
  upgrade_.SetScript(nullptr);
  upgrade_.Clear();
  simadapter::Faults faults;
  faults.error_confirm = true;
  // Every upgrade request now gets an error confirm instead of its normal confirm, from the start
  // block on.
  sims_[0]->SetFaults(simadapter::kUpgradeReq, faults);
  EXPECT_FALSE(RunUpgrade(*tm_, File("fw2.bin", Pattern(600, 7)), engine_app::UPGRADE_FIRMWARE_IMAGE, &details));
  EXPECT_EQ(details.code, UPGRADE_ERR_ERROR_CNF);
  EXPECT_TRUE(upgrade_.Files().empty());
}

TEST_F(TxnUpgradeNet, SilentAdapterEndsTheUpgradeAsLinkDown) {
  StartStation(simadapter::kChipWordK7, 0x00050403, 14017, PARAM_CHANNEL_K7);
  if (HasFatalFailure()) return;
  upgrade_.SetScript([](const UpgradeRequest& r) {
    UpgradeAnswer a;
    // 2048 bytes make four blocks. Only the start and block 1 are answered.
    a.answer = !(r.operation == 4 && r.block >= 2);  // silent from block 2 on
    // Nothing answers after block 1: the 100 tries of block 2, quickly.
    if (r.operation == 4 && r.block == 1) TL2Layer::SetTimeoutOverrideForTesting(2);
    return a;
  });
  tS_UpgradeErrorInfo details;
  EXPECT_FALSE(RunUpgrade(*tm_, File("fw.bin", Pattern(2048, 8)), engine_app::UPGRADE_FIRMWARE_IMAGE, &details));
  // Running out of tries is reported as a link failure, with that code and text.
  EXPECT_EQ(details.code, UPGRADE_ERR_LINK_DOWN);
  EXPECT_STREQ(details.text, "Link is down");
  EXPECT_TRUE(upgrade_.Files().empty());
  // No block after the silent one was sent.
  for (const UpgradeRequest& r : upgrade_.Log()) EXPECT_LE(r.block, 2) << r.Describe();
}

TEST_F(TxnUpgradeNet, WithoutAnAuthenticatedStationNothingIsSent) {
  StartStation(simadapter::kChipWordK7, 0x00050403, 14017, PARAM_CHANNEL_K7);
  if (HasFatalFailure()) return;
  // Dropping the station leaves no authenticated node. All three runners must then fail without a
  // single request on any adapter, which AllSeen covers.
  tm_->NodeDisconnected(sta_);
  ClearLogs();
  const std::string path = File("fw.bin", Pattern(100, 1));
  EXPECT_FALSE(RunUpgrade(*tm_, path, engine_app::UPGRADE_FIRMWARE_IMAGE));
  EXPECT_FALSE(RunUpgradeTVK(*tm_, path));
  EXPECT_FALSE(RunUpgradeInvalidateFlash(*tm_));
  EXPECT_TRUE(AllSeen().empty());
}

// Parameter files to a family-0 station: firmware below 23392 takes the old transfer, which sends no
// closing empty block after a whole number of blocks.
struct OldFirmwareCase {
  const char* name;
  uint32_t firmware;
  std::vector<std::string> blocks;
};
// Lets gtest print a case by its name instead of its raw bytes.
void PrintTo(const OldFirmwareCase& c, std::ostream* os) { *os << c.name; }

class TxnUpgradeParamConfig : public TxnUpgradeNet, public ::testing::WithParamInterface<OldFirmwareCase> {};

TEST_P(TxnUpgradeParamConfig, OldFirmwareTakesTheOldTransfer) {
  StartStation(simadapter::kChipWordK3, GetParam().firmware, 32596, PARAM_CHANNEL_K3);
  if (HasFatalFailure()) return;
  // 1024 bytes are exactly two blocks of 512. At firmware 23391 the transfer stops after block 2;
  // at 23392 and above a closing empty block "3:0" follows.
  EXPECT_TRUE(RunUpgrade(*tm_, File("pc.bin", Pattern(1024, 3)), engine_app::UPGRADE_PARAM_CONFIG));
  EXPECT_EQ(upgrade_.Blocks(), GetParam().blocks);
}

INSTANTIATE_TEST_SUITE_P(
    Firmware, TxnUpgradeParamConfig,
    ::testing::Values(OldFirmwareCase{"fw_23391", 23391, {"start:paramconfig00", "1:512", "2:512"}},
                      OldFirmwareCase{"fw_23392", 23392, {"start:paramconfig00", "1:512", "2:512", "3:0"}}),
    [](const ::testing::TestParamInfo<OldFirmwareCase>& i) { return std::string(i.param.name); });

// Flash invalidation writes the family's image-header pattern at the start of block 1.
struct InvalidateCase {
  const char* name;
  uint32_t chip;
  uint32_t revision;
  t_param_channel channel;
  bool vyra;
};
void PrintTo(const InvalidateCase& c, std::ostream* os) { *os << c.name; }

class TxnUpgradeInvalidate : public TxnUpgradeNet, public ::testing::WithParamInterface<InvalidateCase> {};

TEST_P(TxnUpgradeInvalidate, PatternOfTheFamily) {
  const InvalidateCase& c = GetParam();
  StartStation(c.chip, 0x00050403, c.revision, c.channel);
  if (HasFatalFailure()) return;
  // Invalidation targets the firmware image, so the log must open with the start request for
  // binimage and continue with block 1.
  ASSERT_TRUE(RunUpgradeInvalidateFlash(*tm_));
  const auto log = upgrade_.Log();
  // At least two entries are required before log[1] is read.
  ASSERT_GE(log.size(), 2u);
  EXPECT_EQ(log[0].Describe(), "start:binimage");
  ASSERT_EQ(log[1].block, 1);
  // The vyra flag picks the header pattern; only the k7 case sets it.
  const uint8_t* pattern = c.vyra ? kInvalidImageHeaderVyra : kInvalidImageHeader;
  const size_t n = c.vyra ? sizeof kInvalidImageHeaderVyra : sizeof kInvalidImageHeader;
  // Block 1 must be at least as long as the pattern, so memcmp stays inside the recorded data.
  ASSERT_GE(log[1].data.size(), n);
  EXPECT_EQ(0, std::memcmp(log[1].data.data(), pattern, n));
}

INSTANTIATE_TEST_SUITE_P(Families, TxnUpgradeInvalidate,
                         ::testing::Values(InvalidateCase{"k7", simadapter::kChipWordK7, 14017, PARAM_CHANNEL_K7, true},
                                           InvalidateCase{"k3", simadapter::kChipWordK3, 32596, PARAM_CHANNEL_K3, false}),
                         [](const ::testing::TestParamInfo<InvalidateCase>& i) { return std::string(i.param.name); });

}  // namespace
