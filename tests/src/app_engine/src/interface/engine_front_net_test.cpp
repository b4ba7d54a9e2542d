// The engine end to end against simulated adapters of two logical networks behind two host
// interfaces: discovery events through Notification, the networks through GetDiscoveredNetworks,
// logins, and the authenticated station's operations through StaActions and StaInfo with their
// result codes; then the engine for one named interface.
#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <fstream>

#include "ParamFlash.h"
#include "core/MIBManager.h"
#include "core/transactions/UpgradeCommand.h"
#include "engine_net_fixture.h"
#include "src/view/custom/paramflash_image_support.h"
#include "support/chmon/meas_payload_builder.h"
#include "support/test_paths.h"

namespace enginetest {
namespace {

using namespace std::chrono_literals;
using engine_app::StaActions;

const Mac kA1 = {0x02, 0x15, 0x0A, 0, 0, 0x01};  // K3
const Mac kA2 = {0x02, 0x15, 0x0A, 0, 0, 0x02};  // K7
const Mac kA3 = {0x02, 0x15, 0x0A, 0, 0, 0x03};  // K7, moves to an MII interface
const Mac kB1 = {0x02, 0x15, 0x0B, 0, 0, 0x01};  // K7
const Mac kB2 = {0x02, 0x15, 0x0B, 0, 0, 0x02};  // K3
constexpr uint32_t kK3Rev = 33994, kK7Rev = 12538;

class EngineFrontNet : public EngineNetBase {
 protected:
  void MakeNetworks() {
    MakeSegments("efn", {{{kA1, "Alpha1", "alpha-one-device-pw", simadapter::kChipWordK3, kK3Rev, 2},
                          {kA2, "Alpha2", "alpha-two-device-pw", simadapter::kChipWordK7, kK7Rev, 0},
                          {kA3, "Alpha3", "alpha-three-device-p", simadapter::kChipWordK7, kK7Rev, 2}},
                         {{kB1, "Beta1", "beta-one-device-pwd", simadapter::kChipWordK7, kK7Rev, 0, 1},
                          {kB2, "Beta2", "beta-two-device-pwd", simadapter::kChipWordK3, kK3Rev, 2}}});
  }
  bool AllConnected(const std::vector<Mac>& macs, std::chrono::milliseconds limit) {
    return sink_.WaitUntil(
        [&](const std::vector<RecordingSink::Event>& ev) {
          for (const Mac& m : macs)
            if (RecordingSink::Count(ev, "connected", m) == 0) return false;
          return true;
        },
        limit);
  }
  int Login(const Mac& m, const std::string& pw) {
    uint8_t mac[6];
    ToArray(m, mac);
    return engine_->AuthenticateStation(mac, pw);
  }
  const engine_app::tS_DiscoveredNetwork* FindNetwork(const std::vector<engine_app::tS_DiscoveredNetwork>& all,
                                                      uint8_t lastNidByte) {
    for (const auto& n : all)
      if (n.nid[6] == lastNidByte && n.nid[0] == 0x11) return &n;
    return nullptr;
  }
  static bool Lists(const engine_app::tS_DiscoveredNetwork& n, const Mac& m) {
    return std::any_of(n.stations.begin(), n.stations.end(),
                       [&](const engine_app::tS_DiscoveredSTA& s) { return std::equal(m.begin(), m.end(), s.mac); });
  }
};

TEST_F(EngineFrontNet, AllInterfacesEventsNetworksAndStationOperations) {
  MakeNetworks();
  StartEngine(nullptr);

  std::vector<engine_app::tS_NetworkAdapter> adapters;
  engine_->GetNetworkAdapters(adapters);
  size_t hostEnds = 0;
  for (const auto& a : adapters)
    for (const auto& seg : segments_) hostEnds += std::equal(seg->hostMac.begin(), seg->hostMac.end(), a.mac) && a.enabled;
  EXPECT_EQ(hostEnds, 2u);

  // Stations of both networks are reported connected.
  ASSERT_TRUE(AllConnected({kA1, kA2, kA3, kB1, kB2}, 10s));
  std::vector<engine_app::tS_DiscoveredSTA> stations;
  engine_->GetDiscoveredStations(stations);
  ASSERT_EQ(stations.size(), 5u);
  for (const auto& s : stations) EXPECT_TRUE(s.alive);
  EXPECT_FALSE(engine_->IsAuthenticated());

  // Without an authenticated station: 0, nothing sent; the operations run without the check keep
  // their failure results.
  StaActions* actions = engine_->GetAuthStationHandler();
  ASSERT_EQ(actions, engine_->GetAuthStationHandler());
  uint8_t peer[6];
  ToArray(kA2, peer);
  std::string text;
  EXPECT_EQ(actions->RegisterChannelMeasure(chmon::HPAV, peer, chmon::SNR_MEASURE), StaActions::kNoStation);
  EXPECT_EQ(actions->GetParam(statinfo_user_sta_hfid, text), StaActions::kNoStation);
  EXPECT_EQ(actions->Restart(), StaActions::kNoStation);
  EXPECT_EQ(actions->Authorize("0123456789abcdef", engine_app::SECURITY_LEVEL_SIMPLE_CONNECT),
            engine_app::AUTHORIZE_CNF_FAILED);
  EXPECT_EQ(actions->UpdateParamConfigBinFile(engine_app::UPGRADE_PARAM_CONFIG, "/nonexistent/in.bin",
                                              "/nonexistent/out.bin", {statinfo_user_sta_hfid}, "", false, ""),
            StaActions::kNoStation);
  EXPECT_EQ(actions->UpgradeInvalidateFlash(), StaActions::kNoStation);
  engine_app::tS_SnifferRequest sniff;
  EXPECT_EQ(actions->EnableSniffer(sniff), StaActions::kFailed);
  engine_app::StaInfo unbound;
  EXPECT_EQ(actions->GetStationInfo(unbound), StaActions::kNoStation);
  EXPECT_FALSE(unbound.IsValid());

  // A station answering through an MII interface as well switches at once and is reported (on the next
  // pass's answers: how soon the passes come is the injected clock's tests' to time, a loaded machine
  // stretches it here).
  simadapter::DiscoveryResponder::RespondingStation moved;
  moved.mac = kA3;
  moved.hfid = "Alpha3";
  moved.interface = 0;
  moved.mmv = 2;
  segments_[1]->discovery->AddStation(moved);
  EXPECT_TRUE(sink_.WaitFor("interface", kA3, 60s));

  // Logins: a wrong password (version 1, encrypted) and an unknown station fail with 3; the right
  // password gives 1.
  EXPECT_EQ(Login(kB1, "not-the-device-password"), engine_app::Engine::kAuthFailed);
  EXPECT_EQ(Login({0x02, 0x15, 0x0C, 0, 0, 9}, "beta-one-device-pwd"), engine_app::Engine::kAuthFailed);
  ASSERT_EQ(Login(kB1, "beta-one-device-pwd"), engine_app::Engine::kAuthAuthenticated);
  EXPECT_TRUE(engine_->IsAuthenticated());
  ASSERT_EQ(Login(kA1, "alpha-one-device-pw"), engine_app::Engine::kAuthAuthenticated);

  // Both logical networks, each with its members; the engine never raises the network event.
  std::vector<engine_app::tS_DiscoveredNetwork> networks;
  engine_->GetDiscoveredNetworks(networks);
  const auto* netA = FindNetwork(networks, 0x01);
  const auto* netB = FindNetwork(networks, 0x02);
  ASSERT_NE(netA, nullptr);
  ASSERT_NE(netB, nullptr);
  EXPECT_TRUE(Lists(*netA, kA1) && Lists(*netA, kA2) && Lists(*netA, kA3));
  EXPECT_TRUE(Lists(*netB, kB1) && Lists(*netB, kB2));
  EXPECT_TRUE(netA->authenticated_member);
  EXPECT_FALSE(netB->authenticated_member);
  for (const auto& e : sink_.Events()) EXPECT_NE(e.kind, "network");

  // The authenticated station: MAC, versions, PHY rates and visible stations, bridge table.
  uint8_t mac[6];
  ASSERT_EQ(actions->GetMacAddress(mac), StaActions::kDone);
  EXPECT_TRUE(std::equal(kA1.begin(), kA1.end(), mac));
  engine_app::StaInfo info;
  ASSERT_EQ(actions->GetStationInfo(info), StaActions::kDone);
  ASSERT_TRUE(info.IsValid());
  engine_app::StaInfo::tS_VersioningInfo versions;
  info.GetVersioningInfo(versions);
  EXPECT_EQ(versions.word[5], kK3Rev);
  std::string hfid;
  EXPECT_TRUE(info.GetUserHFID(hfid));
  EXPECT_EQ(hfid, "Alpha1");
  std::vector<engine_app::StaInfo::tS_VisibleStation> visible;
  info.GetVisibleStations(visible);
  ASSERT_EQ(visible.size(), 2u);
  for (const auto& v : visible) {
    EXPECT_EQ(v.source, 2);
    EXPECT_TRUE(v.alive);
    EXPECT_EQ(v.first.rate, simadapter::EngineNetwork::kRxWord & 0x7FF);
    EXPECT_EQ(v.second.rate, simadapter::EngineNetwork::kTxWord & 0x7FF);
  }
  EXPECT_EQ(visible[0].mac, "02:15:0a:00:00:02");
  EXPECT_EQ(visible[0].hfid, "Alpha2");
  engine_app::StaInfo::tS_BridgeTableEntry bridge;
  info.GetBridgeTable(bridge);
  EXPECT_TRUE(bridge.valid);
  EXPECT_EQ(bridge.btei, 3);
  ASSERT_EQ(bridge.macs.size(), 1u);
  EXPECT_EQ(bridge.macs[0], "02:bb:00:00:00:01");

  // A StaInfo of another station leaves the bridge entry as it was.
  uint8_t a2[6];
  ToArray(kA2, a2);
  engine_app::StaInfo other(engine_app::MIBManager::GetInstance()->GetSTA(engine_app::MacAddr(a2)));
  ASSERT_TRUE(other.IsValid());
  engine_app::StaInfo::tS_BridgeTableEntry untouched;
  untouched.btei = 77;
  other.GetBridgeTable(untouched);
  EXPECT_EQ(untouched.btei, 77);

  // A parameter read and written: a text of the wrong length is refused without traffic.
  uint16_t count = txntest::DescriptorOf(PARAM_CHANNEL_K3, statinfo_user_sta_hfid, kK3Rev).elementCount;
  bool supported = false;
  ASSERT_EQ(actions->ParamIsSupported(statinfo_user_sta_hfid, supported), StaActions::kDone);
  EXPECT_TRUE(supported);
  EXPECT_EQ(actions->SetParam(statinfo_user_sta_hfid, std::string("abc")), StaActions::kFailed);
  std::string name = "Living room";
  name.resize(count, '\0');
  ASSERT_EQ(actions->SetParam(statinfo_user_sta_hfid, name), StaActions::kDone);
  std::string back;
  ASSERT_EQ(actions->GetParam(statinfo_user_sta_hfid, back), StaActions::kDone);
  EXPECT_EQ(back, "Living room");
  std::vector<uint8_t> raw;
  ASSERT_EQ(actions->GetParam(statinfo_user_sta_hfid, raw), StaActions::kDone);
  EXPECT_EQ(raw.size(), count);

  // A parameter image rewritten with the adapter's values.
  testsupport::ScratchDir scratch;
  const std::vector<uint8_t> image = paramflashtest::BuildImage(FLASH_TYPE_K3_PARAMCONFIG, kK3Rev);
  const std::string in = scratch.file("in.bin"), out = scratch.file("out.bin");
  std::ofstream(in, std::ios::binary).write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
  EXPECT_EQ(actions->UpdateParamConfigBinFile(engine_app::UPGRADE_HEADER_INFO, in, out, {statinfo_user_sta_hfid}, "",
                                              false, ""),
            StaActions::kDone);
  ASSERT_EQ(actions->UpdateParamConfigBinFile(engine_app::UPGRADE_PARAM_CONFIG, in, out, {statinfo_user_sta_hfid}, "",
                                              false, ""),
            StaActions::kDone);
  ParamFlash rewritten(FLASH_TYPE_K3_PARAMCONFIG, out);
  ASSERT_TRUE(rewritten.integrityCheck());
  const std::vector<uint32_t> stored = rewritten.readParameterValue(statinfo_user_sta_hfid);
  ASSERT_GE(stored.size(), 11u);
  EXPECT_EQ(std::string(stored.begin(), stored.begin() + 11), "Living room");

  // A channel-monitor registration gives 1 even when the adapter does not answer it.
  EXPECT_EQ(actions->RegisterChannelMeasure(chmon::HPAV, peer, chmon::SNR_MEASURE), StaActions::kDone);

  // A channel measure sent by the authenticated station reaches the sinks.
  const Bytes payload = chmon_test::VyraDataPayload(1, Bytes{1, 2, 3, 4, 5, 6});
  ASSERT_TRUE(segments_[0]->extra->Send(simadapter::EngineNetwork::ChannelMonitorIndication(segments_[0]->hostMac, kA1, payload)));
  ASSERT_TRUE(sink_.WaitUntil(
      [](const std::vector<RecordingSink::Event>& ev) {
        return std::any_of(ev.begin(), ev.end(), [](const RecordingSink::Event& e) { return e.kind == "measure"; });
      },
      5s));
  EXPECT_EQ(sink_.Measures().front().family, 2);

  // Restart of the authenticated station.
  EXPECT_EQ(actions->Restart(), StaActions::kDone);

  // A station that falls silent is reported disconnected (after the disconnect wait, judged once a pass).
  segments_[0]->discovery->SetSilent(kA2, true);
  EXPECT_TRUE(sink_.WaitFor("disconnected", kA2, 60s));
  EXPECT_TRUE(sink_.Fatal().empty());
}

TEST_F(EngineFrontNet, OneNamedInterfaceSeesOnlyItsNetwork) {
  MakeNetworks();
  StartEngine("efnh1");

  std::vector<engine_app::tS_NetworkAdapter> adapters;
  engine_->GetNetworkAdapters(adapters);
  ASSERT_EQ(adapters.size(), 1u);
  EXPECT_EQ(adapters[0].device_name, "efnh1");

  ASSERT_TRUE(AllConnected({kB1, kB2}, 10s));
  std::this_thread::sleep_for(300ms);
  for (const auto& e : sink_.Events()) {
    EXPECT_NE(e.mac, kA1);
    EXPECT_NE(e.mac, kA2);
  }
  ASSERT_EQ(Login(kB2, "beta-two-device-pwd"), engine_app::Engine::kAuthAuthenticated);
  StaActions* actions = engine_->GetAuthStationHandler();
  engine_app::tS_ChipInfo chip;
  ASSERT_EQ(actions->GetChipInfo(chip), StaActions::kDone);
  EXPECT_EQ(chip.chip_type, 1u);
  std::vector<engine_app::tS_DiscoveredNetwork> networks;
  engine_->GetDiscoveredNetworks(networks);
  ASSERT_EQ(networks.size(), 1u);
  EXPECT_EQ(networks[0].nid[6], 0x02);
  EXPECT_TRUE(networks[0].authenticated_member);
}

}  // namespace
}  // namespace enginetest
