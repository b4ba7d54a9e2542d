// The engine bridge over the running engine and a simulated adapter behind a veth pair: no station
// authenticated, then a login with a wrong and with the right device password, the station's identity,
// chip and versions, its network, and parameter reads and writes through the bridge.
#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "CEngineWrapper.h"
#include "src/app_engine/src/interface/engine_net_fixture.h"

namespace enginetest {
namespace {

using namespace std::chrono_literals;

const Mac kK7 = {0x02, 0x16, 0x0A, 0, 0, 0x07};
const Mac kK3 = {0x02, 0x16, 0x0A, 0, 0, 0x03};
constexpr uint32_t kK3Rev = 33994, kK7Rev = 12538;
const char kK7Password[] = "bridge-k7-device-pw";

class ViewEngineBridgeNet : public EngineNetBase {
 protected:
  void StartWithOneNetwork() {
    MakeSegments("vbn", {{{kK7, "Kitchen", kK7Password, simadapter::kChipWordK7, kK7Rev, 0, 1},  // version 1: encrypted login
                          {kK3, "Cellar", "bridge-k3-device-pw", simadapter::kChipWordK3, kK3Rev, 2}}});
    StartEngine(nullptr);
    ASSERT_TRUE(sink_.WaitUntil(
        [](const std::vector<RecordingSink::Event>& ev) {
          return RecordingSink::Count(ev, "connected", kK7) > 0 && RecordingSink::Count(ev, "connected", kK3) > 0;
        },
        10s));
  }
  int Login(const Mac& m, const std::string& pw) {
    uint8_t mac[6];
    ToArray(m, mac);
    return engine_->AuthenticateStation(mac, pw);
  }
};

TEST_F(ViewEngineBridgeNet, LoginAndParametersThroughTheBridge) {
  StartWithOneNetwork();
  CEngineWrapper bridge(nullptr);  // over the running engine

  // Nobody logged in: every station operation is false.
  EXPECT_FALSE(bridge.IsAuthenticated());
  std::string mac = "none";
  EXPECT_FALSE(bridge.GetAuthDevice(mac));
  engine_app::tE_ChipLine line = static_cast<engine_app::tE_ChipLine>(9);
  EXPECT_FALSE(bridge.GetChipLine(line));
  EXPECT_EQ(line, 9u);
  engine_app::tE_FirmwareImageType image = engine_app::FIRMWARE_IMAGE_SINGLE;
  EXPECT_FALSE(bridge.GetFirmwareImageType(image));
  EXPECT_EQ(image, engine_app::FIRMWARE_IMAGE_UNKNOWN);
  uint8_t value = 0;
  EXPECT_FALSE(bridge.GetParam(statinfo_user_sta_hfid, value));
  std::string local;
  EXPECT_TRUE(bridge.GetLocalDeviceMACAddress(local));  // the K7 station answers on an MII interface
  EXPECT_EQ(local, "02:16:0a:00:00:07");

  // A wrong password leaves nobody authenticated; the right one authenticates the station.
  EXPECT_EQ(Login(kK7, "a-wrong-device-password"), engine_app::Engine::kAuthFailed);
  EXPECT_FALSE(bridge.IsAuthenticated());
  ASSERT_EQ(Login(kK7, kK7Password), engine_app::Engine::kAuthAuthenticated);
  ASSERT_TRUE(bridge.IsAuthenticated());
  ASSERT_TRUE(bridge.GetAuthDevice(mac));
  EXPECT_EQ(mac, "02:16:0a:00:00:07");

  engine_app::StaInfo info;
  ASSERT_TRUE(bridge.GetStationInfo(info));
  ASSERT_TRUE(bridge.GetChipLine(line));
  EXPECT_TRUE(line == engine_app::CHIP_LINE_K7 || line == engine_app::CHIP_LINE_K7_1216);
  t_param_channel channel = PARAM_CHANNEL_NONE;
  ASSERT_TRUE(bridge.GetParamConfigChannel(channel));
  EXPECT_EQ(channel, PARAM_CHANNEL_K7);
  uint32_t revision = 0;
  ASSERT_TRUE(bridge.GetParamConfigSVNver(revision));
  EXPECT_EQ(revision, kK7Rev);
  EXPECT_TRUE(bridge.IsParamConfigSupported(revision, channel));
  engine_app::StaInfo::tS_VersioningInfo versions;
  ASSERT_TRUE(bridge.GetVersioningInfo(versions));
  EXPECT_EQ(versions.word[5], kK7Rev);

  std::vector<engine_app::tS_DiscoveredSTA> members;
  std::string network, networkMac;
  ASSERT_TRUE(bridge.GetActiveNetwork(members, network, networkMac));
  EXPECT_EQ(network, "Private");
  EXPECT_EQ(members.size(), 2u);

  // A parameter written and read back, whole and raw.
  const t_ParamDescriptorAttributes d = txntest::DescriptorOf(PARAM_CHANNEL_K7, statinfo_user_sta_hfid, kK7Rev);
  std::vector<uint8_t> name(d.elementCount, 0);
  const std::string text = "Kitchen east";
  std::copy(text.begin(), text.end(), name.begin());
  ASSERT_TRUE(bridge.SetParam(statinfo_user_sta_hfid, name));
  std::vector<uint8_t> back;
  ASSERT_TRUE(bridge.GetParam(statinfo_user_sta_hfid, back));
  EXPECT_EQ(back, name);
  ASSERT_TRUE(bridge.GetParam(statinfo_user_sta_hfid, value));
  EXPECT_EQ(value, 'K');
  engine_app::StaActions::tS_ParamRawResult raw;
  ASSERT_TRUE(bridge.GetParam(revision, statinfo_user_sta_hfid, channel, &raw));
  EXPECT_EQ(raw.element_size, 1);
  ASSERT_GE(raw.values.size(), text.size());
  EXPECT_EQ(raw.values[0], static_cast<uint32_t>('K'));
  // No descriptor of that family for the adapter's revision: false, nothing asked.
  EXPECT_FALSE(bridge.GetParam(revision, statinfo_user_sta_hfid, PARAM_CHANNEL_K3, &raw));
}

}  // namespace
}  // namespace enginetest
