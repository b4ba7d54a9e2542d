// The parameter-image update before an upgrade, against simulated adapters: a K3 station's values
// copied into a K3 parameter image, a TR-069 slave chip's values into block A of a K4 TR-069 image
// with the logins around it, and every result code: images that are damaged or missing (refused
// before any traffic), values that cannot be read or have no place in the image, slaves that cannot
// be reached, and a first station that does not take the login back.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ParamFlash.h"
#include "core/transactions/L2SessionCommand.h"
#include "core/transactions/ParamConfigBinUpdate.h"
#include "src/view/custom/paramflash_image_support.h"
#include "support/test_paths.h"
#include "txn_net_fixture.h"

namespace {

namespace fs = std::filesystem;
using namespace txntest;
using engine_app::UpdateParamConfigBinFile;
using simadapter::SimFlashDevices;

const Mac kStation = {0x02, 0x5A, 0, 0, 0x0F, 0x01};
const Mac kSlave = {0x02, 0x5A, 0, 0, 0x0F, 0x02};
const char* kSlaveText = "02:5a:00:00:0f:02";
const char* kPassword = "STATION-UNDER-TEST-PW";
// The GUI hands the factory login phrase over as the slave's password; every station takes it.
const char* kSlavePassword = engine_app::kFactoryLoginPhrase;
// A slave chip: the code-3 identification word with a TR-069 client build text.
constexpr uint32_t kChipWordSlave = 0x00010000;

class TxnParamConfigBin : public TxnNet {
 protected:
  // A K3 station (revision 32596) and a TR-069 slave chip (revision 33394), the first one logged in.
  void StartStations(std::vector<simadapter::FlashSlot> stationLayout = LayoutOf(PARAM_CHANNEL_K3, 32596)) {
    simadapter::DeviceProfile st;
    st.chip_word = simadapter::kChipWordK3;
    st.revision = 32596;
    st.layout = std::move(stationLayout);
    devices_.AddDevice(*sims_[0], kStation, kPassword, st);
    station_ = db_.Add(kStation, kHostText[0], engine_app::L2_CONFIG_PROTOCOL_V1);  // passwords count only in version 1
    simadapter::DeviceProfile sl;
    sl.chip_word = kChipWordSlave;
    sl.revision = 33394;
    sl.build_text = "hvt-tr69c-client";
    sl.layout = LayoutOf(PARAM_CHANNEL_K4_TR069, 33394);
    devices_.AddDevice(*sims_[0], kSlave, "SLAVE-OWN-PW", sl);
    slave_ = db_.Add(kSlave, kHostText[0], engine_app::L2_CONFIG_PROTOCOL_V1);  // passwords count only in version 1
    Start();
    tm_->getVersionInfoForANewNode(station_);
    tm_->getVersionInfoForANewNode(slave_);
    ASSERT_EQ(slave_->GetVersioningInfo().GetChipInfo().chip_type, engine_app::kChipTypeTR069SlaveFromCode3);
    ASSERT_EQ(tm_->Authenticate(station_, kPassword), TransactionsManager::kAuthenticated);
    ClearLogs();
  }
  std::string Image(const std::string& name, t_flash_type kind, uint32_t revision) {
    const std::vector<uint8_t> b = paramflashtest::BuildImage(kind, revision);
    const std::string path = scratch_.file(name);
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
    return path;
  }
  size_t Reads() const { return Seen(kStation, SimFlashDevices::kGetParam) + Seen(kSlave, SimFlashDevices::kGetParam); }

  testsupport::ScratchDir scratch_;
  engine_app::Sta* station_ = nullptr;
  engine_app::Sta* slave_ = nullptr;
};

TEST_F(TxnParamConfigBin, StationValuesLandInTheK3Image) {
  StartStations();
  if (HasFatalFailure()) return;
  ASSERT_TRUE(tm_->SetParam(watchdog1_timer, std::vector<uint8_t>{0x42}));
  ASSERT_TRUE(tm_->SetParam(mdio_slave_conf, std::vector<uint16_t>{0xBEEF}));
  ASSERT_TRUE(tm_->SetParam(plconfig_manufacturer_dak_1, std::vector<uint32_t>{0xA1B2C3D4}));
  ASSERT_TRUE(tm_->SetParam(plconfig_manufacturer_nid, std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 7}));
  const std::string in = Image("in.bin", FLASH_TYPE_K3_PARAMCONFIG, 32596), out = scratch_.file("out.bin");
  ClearLogs();
  std::string why;
  // acs_contacted_state has no K3 descriptor: skipped without traffic.
  EXPECT_EQ(UpdateParamConfigBinFile(*tm_, engine_app::UPGRADE_PARAM_CONFIG, in, out,
                                     {watchdog1_timer, acs_contacted_state, mdio_slave_conf,
                                      plconfig_manufacturer_dak_1, plconfig_manufacturer_nid},
                                     "", false, kSlavePassword, &why),
            engine_app::PARAMCONFIG_BIN_DONE)
      << why;
  EXPECT_EQ(Reads(), 4u);
  ParamFlash image(FLASH_TYPE_K3_PARAMCONFIG, out);
  ASSERT_TRUE(image.integrityCheck());
  EXPECT_EQ(image.readParameterValue(watchdog1_timer), (std::vector<uint32_t>{0x42}));
  EXPECT_EQ(image.readParameterValue(mdio_slave_conf), (std::vector<uint32_t>{0xBEEF}));
  EXPECT_EQ(image.readParameterValue(plconfig_manufacturer_dak_1), (std::vector<uint32_t>{0xA1B2C3D4}));
  EXPECT_EQ(image.readParameterValue(plconfig_manufacturer_nid), (std::vector<uint32_t>{1, 2, 3, 4, 5, 6, 7}));
  // Bytes of parameters not listed are those of the input image.
  ParamFlash original(FLASH_TYPE_K3_PARAMCONFIG, in);
  EXPECT_EQ(image.readParameterValue(watchdog2_timer), original.readParameterValue(watchdog2_timer));
  EXPECT_EQ(tm_->GetAuthenticatedNode(), station_);

  // The same file as input and output, as the upgrade passes it.
  ASSERT_TRUE(tm_->SetParam(watchdog1_timer, std::vector<uint8_t>{0x43}));
  EXPECT_EQ(UpdateParamConfigBinFile(*tm_, engine_app::UPGRADE_PARAM_CONFIG, out, out, {watchdog1_timer}, "", false,
                                     kSlavePassword),
            engine_app::PARAMCONFIG_BIN_DONE);
  EXPECT_EQ(ParamFlash(FLASH_TYPE_K3_PARAMCONFIG, out).readParameterValue(watchdog1_timer),
            (std::vector<uint32_t>{0x43}));
}

TEST_F(TxnParamConfigBin, NothingToDoGivesDoneWithoutFiles) {
  StartStations();
  if (HasFatalFailure()) return;
  const std::string out = scratch_.file("out.bin");
  EXPECT_EQ(UpdateParamConfigBinFile(*tm_, engine_app::UPGRADE_HEADER_INFO, scratch_.file("missing.bin"), out,
                                     {watchdog1_timer}, "", false, kSlavePassword),
            engine_app::PARAMCONFIG_BIN_DONE);
  EXPECT_EQ(UpdateParamConfigBinFile(*tm_, engine_app::UPGRADE_PARAM_CONFIG, scratch_.file("missing.bin"), out, {},
                                     "", false, kSlavePassword),
            engine_app::PARAMCONFIG_BIN_DONE);
  EXPECT_FALSE(fs::exists(out));
  tm_->NodeDisconnected(station_);
  EXPECT_EQ(UpdateParamConfigBinFile(*tm_, engine_app::UPGRADE_PARAM_CONFIG, scratch_.file("missing.bin"), out,
                                     {watchdog1_timer}, "", false, kSlavePassword),
            engine_app::PARAMCONFIG_BIN_NO_STATION);
  EXPECT_TRUE(AllSeen().empty());
}

// Images that must not be rewritten: refused before any value is read, and no output file.
struct BadImage {
  const char* name;
  void (*damage)(std::vector<uint8_t>&);
  bool encrypted;
};
void PrintTo(const BadImage& c, std::ostream* os) { *os << c.name; }

class TxnParamConfigBinBadImage : public TxnParamConfigBin, public ::testing::WithParamInterface<BadImage> {};

TEST_P(TxnParamConfigBinBadImage, RefusedBeforeAnyTraffic) {
  StartStations();
  if (HasFatalFailure()) return;
  std::vector<uint8_t> b = paramflashtest::BuildImage(FLASH_TYPE_K3_PARAMCONFIG, 32596);
  const std::string in = scratch_.file("in.bin"), out = scratch_.file("out.bin");
  if (GetParam().damage) {
    GetParam().damage(b);
    std::ofstream(in, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
  }
  std::string why;
  EXPECT_EQ(UpdateParamConfigBinFile(*tm_, engine_app::UPGRADE_PARAM_CONFIG, in, out, {watchdog1_timer}, "",
                                     GetParam().encrypted, kSlavePassword, &why),
            engine_app::PARAMCONFIG_BIN_NOT_SAVED);
  EXPECT_FALSE(why.empty());
  EXPECT_FALSE(fs::exists(out));
  EXPECT_TRUE(AllSeen().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Images, TxnParamConfigBinBadImage,
    ::testing::Values(BadImage{"missing", nullptr, false},
                      BadImage{"data_crc_wrong", [](std::vector<uint8_t>& b) { b[500] ^= 1; }, false},
                      BadImage{"header_crc_wrong", [](std::vector<uint8_t>& b) { b[13] ^= 1; }, false},
                      BadImage{"truncated", [](std::vector<uint8_t>& b) { b.resize(1000); }, false},
                      BadImage{"k7_image", [](std::vector<uint8_t>& b) { b = paramflashtest::BuildImage(FLASH_TYPE_K7_PARAMCONFIG, 14017); },
                               false},
                      BadImage{"encrypted_flag", [](std::vector<uint8_t>&) {}, true}),
    [](const ::testing::TestParamInfo<BadImage>& i) { return std::string(i.param.name); });

TEST_F(TxnParamConfigBin, UnreadableValueLeavesNoImage) {
  // The station's firmware lacks mdio_slave_conf: its read gets an error confirm.
  std::vector<simadapter::FlashSlot> layout = LayoutOf(PARAM_CHANNEL_K3, 32596);
  const uint16_t missing = DescriptorOf(PARAM_CHANNEL_K3, mdio_slave_conf, 32596).flashIndex;
  layout.erase(std::remove_if(layout.begin(), layout.end(), [&](const simadapter::FlashSlot& s) { return s.index == missing; }),
               layout.end());
  StartStations(layout);
  if (HasFatalFailure()) return;
  const std::string in = Image("in.bin", FLASH_TYPE_K3_PARAMCONFIG, 32596), out = scratch_.file("out.bin");
  EXPECT_EQ(UpdateParamConfigBinFile(*tm_, engine_app::UPGRADE_PARAM_CONFIG, in, out,
                                     {watchdog1_timer, mdio_slave_conf, led_control}, "", false, kSlavePassword),
            engine_app::PARAMCONFIG_BIN_STATION_READ);
  EXPECT_FALSE(fs::exists(out));
  EXPECT_EQ(Seen(kStation, SimFlashDevices::kGetParam), 2u);  // stopped at the failed read
}

TEST_F(TxnParamConfigBin, ValueWithoutAPlaceInTheImageLeavesNoImage) {
  StartStations();
  if (HasFatalFailure()) return;
  // An image of another revision whose data block ends before led_control (offset 2940).
  std::vector<uint8_t> b(2000);
  paramflashtest::SealK3(b, 0, 32596, 2000 - 16);
  const std::string in = scratch_.file("short.bin"), out = scratch_.file("out.bin");
  std::ofstream(in, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
  std::string why;
  EXPECT_EQ(UpdateParamConfigBinFile(*tm_, engine_app::UPGRADE_PARAM_CONFIG, in, out, {watchdog1_timer, led_control},
                                     "", false, kSlavePassword, &why),
            engine_app::PARAMCONFIG_BIN_NOT_SAVED);
  EXPECT_NE(why.find("led_control"), std::string::npos) << why;
  EXPECT_FALSE(fs::exists(out));
}

TEST_F(TxnParamConfigBin, SlaveValuesLandInTheTr069ImageAndTheStationIsLoggedInAgain) {
  StartStations();
  if (HasFatalFailure()) return;
  // The slave's values, written through a login of its own.
  ASSERT_TRUE(tm_->AuthenticateHVTK4Slave(kSlaveText, kSlavePassword));
  ASSERT_TRUE(tm_->SetParam(enableCWMP, std::vector<uint8_t>{1}));
  ASSERT_TRUE(tm_->SetParam(retry_min_wait_interval, std::vector<uint32_t>{3600}));
  ASSERT_EQ(tm_->Authenticate(station_, kPassword), TransactionsManager::kAuthenticated);
  const std::string in = Image("a.bin", FLASH_TYPE_K4_PARAMCONFIG_A, 33394), out = scratch_.file("out.bin");
  ClearLogs();
  std::string why;
  EXPECT_EQ(UpdateParamConfigBinFile(*tm_, engine_app::UPGRADE_TR069_CONFIG, in, out,
                                     {enableCWMP, retry_min_wait_interval, watchdog1_timer}, kSlaveText, false,
                                     kSlavePassword, &why),
            engine_app::PARAMCONFIG_BIN_DONE)
      << why;
  ParamFlash image(FLASH_TYPE_K4_PARAMCONFIG_A, out);
  ASSERT_TRUE(image.integrityCheck());
  EXPECT_EQ(image.readParameterValue(enableCWMP), (std::vector<uint32_t>{1}));
  EXPECT_EQ(image.readParameterValue(retry_min_wait_interval), (std::vector<uint32_t>{3600}));
  // Values came from the slave only; the first station is authenticated again.
  EXPECT_EQ(Seen(kStation, SimFlashDevices::kGetParam), 0u);
  EXPECT_GE(Seen(kSlave, SimFlashDevices::kGetParam), 2u);
  EXPECT_EQ(tm_->GetAuthenticatedNode(), station_);
}

TEST_F(TxnParamConfigBin, SlaveFailuresAndTheLoginBack) {
  StartStations();
  if (HasFatalFailure()) return;
  const std::string in = Image("a.bin", FLASH_TYPE_K4_PARAMCONFIG_A, 33394), out = scratch_.file("out.bin");
  // A slave nobody knows: 5, the first station still authenticated.
  EXPECT_EQ(UpdateParamConfigBinFile(*tm_, engine_app::UPGRADE_TR069_CONFIG, in, out, {enableCWMP},
                                     "02:77:00:00:00:09", false, kSlavePassword),
            engine_app::PARAMCONFIG_BIN_SLAVE_LOGIN);
  EXPECT_EQ(tm_->GetAuthenticatedNode(), station_);
  // A slave that takes the login but has no parameter revision: 5, and the first station is back.
  simadapter::DeviceProfile blank;
  blank.chip_word = kChipWordSlave;
  blank.revision = 0;
  blank.build_text = "hvt-tr69c-client";
  devices_.AddDevice(*sims_[0], kSlave, "SLAVE-OWN-PW", blank);
  EXPECT_EQ(UpdateParamConfigBinFile(*tm_, engine_app::UPGRADE_TR069_CONFIG, in, out, {enableCWMP}, kSlaveText, false,
                                     kSlavePassword),
            engine_app::PARAMCONFIG_BIN_SLAVE_LOGIN);
  EXPECT_EQ(tm_->GetAuthenticatedNode(), station_);
  EXPECT_FALSE(fs::exists(out));

  // A slave whose value cannot be read: 6, and the first station is back.
  simadapter::DeviceProfile sl;
  sl.chip_word = kChipWordSlave;
  sl.revision = 33394;
  sl.build_text = "hvt-tr69c-client";
  sl.layout = LayoutOf(PARAM_CHANNEL_K4_TR069, 33394);
  const uint16_t missing = DescriptorOf(PARAM_CHANNEL_K4_TR069, retry_min_wait_interval, 33394).flashIndex;
  sl.layout.erase(std::remove_if(sl.layout.begin(), sl.layout.end(),
                                 [&](const simadapter::FlashSlot& s) { return s.index == missing; }),
                  sl.layout.end());
  devices_.AddDevice(*sims_[0], kSlave, "SLAVE-OWN-PW", sl);
  EXPECT_EQ(UpdateParamConfigBinFile(*tm_, engine_app::UPGRADE_TR069_CONFIG, in, out,
                                     {enableCWMP, retry_min_wait_interval}, kSlaveText, false, kSlavePassword),
            engine_app::PARAMCONFIG_BIN_SLAVE_READ);
  EXPECT_EQ(tm_->GetAuthenticatedNode(), station_);
  EXPECT_FALSE(fs::exists(out));

  // The first station no longer takes the slave's password: the image is saved, but the result says
  // the station is not authenticated again.
  sims_[0]->RefuseFactoryPhrase(kStation, true);
  EXPECT_EQ(UpdateParamConfigBinFile(*tm_, engine_app::UPGRADE_TR069_CONFIG, in, out, {enableCWMP}, kSlaveText, false,
                                     kSlavePassword),
            engine_app::PARAMCONFIG_BIN_NO_STATION);
  EXPECT_TRUE(fs::exists(out));
  EXPECT_NE(tm_->GetAuthenticatedNode(), station_);
}

}  // namespace
