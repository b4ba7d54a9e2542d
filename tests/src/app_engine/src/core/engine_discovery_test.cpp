// The discovery manager on an injected clock with capture threads that capture nothing: connection and
// disconnection timing, muting, interface, HFID and version changes, ignored and malformed replies,
// skipped interfaces and a flood of replies from new MACs.
#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/DiscoveryManager.h"
#include "src/app_engine/src/core/engine_discovery_fakes.h"

namespace {

using enginetest::Confirm;
using enginetest::FakeSniffer;
using enginetest::NodeEvent;

// Fixture that builds a DiscoveryManager on an injected clock and sleeper, with synchronous
// delivery and no discovery thread of its own. Each test drives passes by hand with Passes and
// feeds replies with Reply. Fields a test sets before Make shape what Make builds.
class EngineDiscovery : public ::testing::Test {
 protected:
  // Interfaces 1 "eth0" and 2 "eth1" unless a test sets others before Make().
  std::vector<std::pair<std::string, std::string>> interfaces = {{"eth0", "02:00:00:00:AA:01"},
                                                                  {"eth1", "02:00:00:00:AA:02"}};
  std::vector<uint8_t> failInit;  // interface indexes whose capture fails
  // Interface indexes whose FakeSniffer is built with its send flag set. In the skipped-interface
  // test, index 1 is listed here, and eth1 on index 4 still counts its broadcasts.
  std::vector<uint8_t> failSend;
  // When non-empty, its text goes to the manager's constructor as the one interface to use; when
  // empty, nullptr is passed instead.
  std::string only;
  size_t maxNodes = engine_app::DiscoveryManagerDataHandler::kDefaultMaxNodes;
  // Test clock in whole seconds. The sleeper adds ms / 1000 here, so a pass that waits 1000 ms
  // moves it by 1, and a wait under 1000 ms moves it by 0.
  int64_t now = 1000;
  enginetest::RecordingMib mib;
  // Raw pointers to sniffer threads that the manager owns. They are only valid while dm lives.
  std::map<uint8_t, FakeSniffer*> sniffers;  // by interface index (skipped ones are gone)
  std::vector<std::string> reports;
  std::unique_ptr<engine_app::DiscoveryManager> dm;

  // Returns Init's result. The reporter is set before Init so that skip reports raised during Init
  // are caught. With enableAll, each listed adapter is then enabled by its MAC.
  bool Make(bool enableAll = true) {
    engine_app::DiscoveryManager::Options o;
    o.list_interfaces = [this] { return enginetest::MakeInterfaces(interfaces); };
    // Records each created sniffer under its interface index. The fake's two flags come from
    // whether that index is in failInit or failSend.
    o.make_thread = [this](const net_dev* a, engine_app::FrameSink) -> std::unique_ptr<engine_app::ISnifferThread> {
      bool fi = std::find(failInit.begin(), failInit.end(), a->index) != failInit.end();
      bool fs = std::find(failSend.begin(), failSend.end(), a->index) != failSend.end();
      auto t = std::make_unique<FakeSniffer>(a, fi, fs);
      sniffers[a->index] = t.get();
      return t;
    };
    o.clock = [this] { return now; };
    // Synchronous delivery puts events into mib before GotPacket or RunOnce returns, so Kinds
    // right after a Reply sees them.
    o.delivery = engine_app::DiscoveryManagerDataHandler::Delivery::kSynchronous;
    o.sleeper = [this](int ms) { now += ms / 1000; };
    o.max_nodes = maxNodes;
    // No discovery thread runs, so only Passes advances discovery, one RunOnce at a time.
    o.start_discovery_thread = false;
    dm = std::make_unique<engine_app::DiscoveryManager>(only.empty() ? nullptr : only.c_str(), o);
    dm->SetReporter([this](const std::string& m) { reports.push_back(m); });
    bool ok = dm->Init(&mib);
    if (enableAll) {
      std::vector<engine_app::tS_NetworkAdapter> list;
      dm->GetNetworkAdapters(list);
      for (auto& a : list) dm->EnableAdapter(a.mac, true);
    }
    return ok;
  }
  // Builds a confirm frame with Confirm(last, intf, hfid, mmv) and hands it to the manager as if
  // captured on interface index.
  void Reply(uint8_t index, uint8_t last, uint8_t intf, const std::string& hfid = "", uint8_t mmv = 1) {
    std::vector<uint8_t> f = Confirm(last, intf, hfid, mmv);
    dm->GotPacket(index, f.data(), static_cast<unsigned>(f.size()));
  }
  void Passes(int n) {
    for (int i = 0; i < n; ++i) dm->Thread()->RunOnce();
  }
  // Drains the recorded events, so each call sees only what happened since the previous call. A
  // call whose result is discarded, as in the muting test, just clears the events.
  std::vector<std::string> Kinds() {
    std::vector<std::string> k;
    for (const NodeEvent& e : mib.Take()) k.push_back(e.kind);
    return k;
  }
  using V = std::vector<std::string>;
};

// With a 5 s wait, the node is still connected after 5 silent passes and is disconnected on the
// 6th, only once. A later reply reconnects the same node, so the count stays 1.
TEST_F(EngineDiscovery, SilentFiveSecondsConnectedSixDisconnectedOnceThenBack) {
  ASSERT_TRUE(Make());
  dm->ConfigureWaitTimeBeforeMarkANodeAsDisconnected(5);
  Reply(1, 7, 0, "den");
  EXPECT_EQ(Kinds(), V({"connected"}));
  Passes(5);  // 5 s of silence
  EXPECT_TRUE(Kinds().empty());
  // The station MAC the test expects for a reply whose last byte is 7.
  const uint8_t mac[6] = {0x02, 0x5A, 0, 0, 0, 7};
  EXPECT_TRUE(dm->NodeDatabase()->IsConnected(mac));
  Passes(1);  // 6 s
  EXPECT_EQ(Kinds(), V({"disconnected"}));
  Passes(10);
  EXPECT_TRUE(Kinds().empty());  // reported once
  Reply(1, 7, 0, "den");
  EXPECT_EQ(Kinds(), V({"connected"}));
  EXPECT_EQ(dm->NodeDatabase()->NodeCount(), 1u);
}

// With no configured wait, 3 silent passes keep the node, and the 4th pass reports it
// disconnected.
TEST_F(EngineDiscovery, DefaultWaitIsThreeSeconds) {
  ASSERT_TRUE(Make());
  Reply(1, 7, 0);
  Passes(3);
  EXPECT_EQ(Kinds(), V({"connected"}));
  Passes(1);
  EXPECT_EQ(Kinds(), V({"disconnected"}));
}

// A reply before every pass keeps the one connected event. Each pass also broadcasts once on each
// enabled interface: 30 passes give 30 sends per sniffer.
TEST_F(EngineDiscovery, RepliesEveryPassKeepAStationConnected) {
  ASSERT_TRUE(Make());
  dm->ConfigureWaitTimeBeforeMarkANodeAsDisconnected(5);
  for (int i = 0; i < 30; ++i) {
    Reply(1, 7, 0);
    Passes(1);
  }
  EXPECT_EQ(Kinds(), V({"connected"}));
  EXPECT_EQ(sniffers[1]->sent, 30);
  EXPECT_EQ(sniffers[2]->sent, 30);
}

// While suspended, 30 passes neither purge nor send. After resuming, silence counts from the last
// muted pass: 5 passes report nothing, and the 6th disconnects both nodes. Sniffer 1 has then sent
// 6 times, all of them after the resume.
TEST_F(EngineDiscovery, MutedNothingIsPurgedAndNothingSent) {
  ASSERT_TRUE(Make());
  dm->ConfigureWaitTimeBeforeMarkANodeAsDisconnected(5);
  Reply(1, 7, 0);
  Reply(2, 8, 1);
  Kinds();
  dm->Suspend(true);
  Passes(30);
  EXPECT_TRUE(Kinds().empty());
  EXPECT_EQ(sniffers[1]->sent, 0);
  dm->Suspend(false);
  Passes(5);  // silent for 5 s since the last muted pass
  EXPECT_TRUE(Kinds().empty());
  Passes(1);
  EXPECT_EQ(Kinds(), V({"disconnected", "disconnected"}));
  EXPECT_EQ(sniffers[1]->sent, 6);
}

// Interfaces 2 and 3 alternate one second apart, so the first one is never quiet long enough to be
// replaced. The only event is the first connected.
TEST_F(EngineDiscovery, NonMiiInterfacesAlternatingKeepTheFirst) {
  ASSERT_TRUE(Make());
  Reply(1, 7, 2);
  for (int i = 0; i < 12; ++i) {
    now += 1;
    Reply(1, 7, i % 2 ? 2 : 3);
  }
  std::vector<NodeEvent> ev = mib.Take();
  ASSERT_EQ(ev.size(), 1u);
  EXPECT_EQ(ev[0].kind, "connected");
}

// The first reply on interface 2 comes at 1000. Replies on interface 3 from 1001 to 1005 are not
// taken. The one at 1006 is reported once as an interface change, naming the host adapter that
// heard it.
TEST_F(EngineDiscovery, NonMiiInterfaceTakenAfterTheOldOneWasQuietFiveSeconds) {
  ASSERT_TRUE(Make());
  Reply(1, 7, 2);
  for (int i = 1; i <= 5; ++i) {
    now += 1;
    Reply(2, 7, 3);  // another interface, through another host adapter
  }
  EXPECT_EQ(Kinds(), V({"connected"}));
  now += 1;
  Reply(2, 7, 3);
  std::vector<NodeEvent> ev = mib.Take();
  ASSERT_EQ(ev.size(), 1u);
  EXPECT_EQ(ev[0].kind, "interface");
  EXPECT_EQ(ev[0].intf, 3);
  EXPECT_EQ(ev[0].adapter, "02:00:00:00:AA:02");
  now += 1;
  Reply(2, 7, 3);
  EXPECT_TRUE(Kinds().empty());
}

// Interfaces 1 and 4 are taken at once. Repeating 1 adds nothing, and a move back to 3 within the
// wait is dropped. The events are connected, interface 1 and interface 4.
TEST_F(EngineDiscovery, MiiInterfaceTakenAtOnceAndReportedOnce) {
  ASSERT_TRUE(Make());
  Reply(1, 7, 2);
  Reply(1, 7, 1);
  Reply(1, 7, 1);
  Reply(1, 7, 4);
  Reply(1, 7, 3);  // back to non-MII within the wait: ignored
  std::vector<NodeEvent> ev = mib.Take();
  ASSERT_EQ(ev.size(), 3u);
  EXPECT_EQ(ev[1].kind, "interface");
  EXPECT_EQ(ev[1].intf, 1);
  EXPECT_EQ(ev[2].kind, "interface");
  EXPECT_EQ(ev[2].intf, 4);
}

// Each change of HFID or version gives one event, and a repeat gives none. Going from "study" to
// an empty name is a change too. The events are connected, hfid, mmv and hfid.
TEST_F(EngineDiscovery, HfidAndVersionChangesAreReported) {
  ASSERT_TRUE(Make());
  Reply(1, 7, 0, "den", 1);
  Reply(1, 7, 0, "den", 1);
  Reply(1, 7, 0, "study", 1);
  Reply(1, 7, 0, "study", 2);
  Reply(1, 7, 0, "", 2);
  std::vector<NodeEvent> ev = mib.Take();
  ASSERT_EQ(ev.size(), 4u);
  EXPECT_EQ(ev[1].kind, "hfid");
  EXPECT_EQ(ev[1].hfid, "study");
  EXPECT_EQ(ev[2].kind, "mmv");
  EXPECT_EQ(ev[2].mmv, 2);
  EXPECT_EQ(ev[3].kind, "hfid");
  EXPECT_EQ(ev[3].hfid, "");
}

// Forced to V2, the version-1 reply of node 7 is dropped and the version-2 reply of node 8
// connects. Then, with interface 2 ignored, node 9 is dropped and node 10 through interface 3
// connects. Clearing the ignore lets node 9 connect.
TEST_F(EngineDiscovery, ForcedVersionAndIgnoredInterfaceDropReplies) {
  ASSERT_TRUE(Make());
  dm->ForceL2ConfigProtocolVersion(engine_app::L2_CONFIG_PROTOCOL_V2);
  Reply(1, 7, 0, "", 1);
  Reply(1, 8, 0, "", 2);
  EXPECT_EQ(Kinds(), V({"connected"}));
  dm->ForceL2ConfigProtocolVersion(engine_app::L2_CONFIG_PROTOCOL_FOLLOW_STATION);
  dm->IgnoreStationsDiscoveredFrom(static_cast<engine_app::tE_DiscoveryIF>(2));
  Reply(1, 9, 2);
  Reply(1, 10, 3);
  EXPECT_EQ(Kinds(), V({"connected"}));
  dm->IgnoreStationsDiscoveredFrom(engine_app::kDiscoveryIFNone);
  Reply(1, 9, 2);
  EXPECT_EQ(Kinds(), V({"connected"}));
}

// With no adapter enabled, even a well-formed reply is dropped. After enabling, only the frame
// whose HFID runs past its end yields an event, and disabling drops replies again.
TEST_F(EngineDiscovery, MalformedOrUnwantedFramesAreDropped) {
  ASSERT_TRUE(Make(false));
  Reply(1, 7, 0);  // interface not enabled
  EXPECT_TRUE(Kinds().empty());
  const uint8_t mac[6] = {0x02, 0, 0, 0, 0xAA, 0x01};
  dm->EnableAdapter(mac, true);
  dm->GotPacket(1, nullptr, 60);
  std::vector<uint8_t> f = Confirm(7, 0, "");
  dm->GotPacket(9, f.data(), 60);  // no such interface
  std::vector<uint8_t> big = Confirm(7, 0, "");
  // A 1519-byte frame is dropped for its size alone.
  big.resize(1519);
  dm->GotPacket(1, big.data(), 1519);
  std::vector<uint8_t> req = Confirm(7, 0, "");
  req[15] = 0x70;  // a discovery request, not a confirm
  dm->GotPacket(1, req.data(), 60);
  std::vector<uint8_t> other = Confirm(7, 0, "");
  other[13] = 0x13;  // another ethertype
  dm->GotPacket(1, other.data(), 60);
  dm->GotPacket(1, f.data(), 24);  // shorter than the fixed fields
  std::vector<uint8_t> group = Confirm(7, 0, "");
  group[6] = 0x03;  // group source address
  dm->GotPacket(1, group.data(), 60);
  // A confirm whose whole source address is zeroed.
  std::vector<uint8_t> zero = Confirm(0, 0, "");
  std::memset(zero.data() + 6, 0, 6);
  dm->GotPacket(1, zero.data(), 60);
  std::vector<uint8_t> longName = Confirm(7, 0, "abc");
  longName[24] = 200;  // HFID longer than the frame: cut at its end
  // With the frame passed as 28 bytes, the name is cut at the frame's end and comes out as "abc".
  dm->GotPacket(1, longName.data(), 28);
  std::vector<NodeEvent> ev = mib.Take();
  ASSERT_EQ(ev.size(), 1u);
  EXPECT_EQ(ev[0].hfid, "abc");
  dm->EnableAdapter(mac, false);
  Reply(1, 8, 0);
  EXPECT_TRUE(Kinds().empty());
}

TEST_F(EngineDiscovery, InterfacesWithoutAddressOrCaptureAreSkippedAndReported) {
  // nomac0 has no MAC, and broken0 (index 3) fails capture init. Both are skipped in listing order
  // with one report each, and Init returns false.
  interfaces = {{"eth0", "02:00:00:00:AA:01"}, {"nomac0", ""}, {"broken0", "02:00:00:00:AA:03"}, {"eth1", "02:00:00:00:AA:04"}};
  failInit = {3};
  failSend = {1};
  EXPECT_FALSE(Make());
  auto skipped = dm->GetSkippedAdapters();
  ASSERT_EQ(skipped.size(), 2u);
  EXPECT_EQ(skipped[0].device_name, "nomac0");
  EXPECT_EQ(skipped[1].device_name, "broken0");
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_NE(reports[0].find("nomac0"), std::string::npos);
  EXPECT_NE(reports[1].find("fake"), std::string::npos);
  std::vector<engine_app::tS_NetworkAdapter> list;
  dm->GetNetworkAdapters(list);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].device_name, "eth0");
  EXPECT_EQ(list[1].device_name, "eth1");
  // eth1 keeps index 4 from its place in the listing; the remaining interfaces are not renumbered.
  EXPECT_EQ(list[1].index, 4);
  EXPECT_TRUE(list[1].enabled);
  EXPECT_EQ(list[1].mac[5], 0x04);
  // Discovery runs on the others; a failing broadcast on eth0 does not stop eth1's.
  Passes(2);
  EXPECT_EQ(sniffers[1]->sent, 2);
  EXPECT_EQ(sniffers[4]->sent, 2);
  Reply(4, 7, 0);
  EXPECT_EQ(Kinds(), V({"connected"}));
}

TEST_F(EngineDiscovery, OneNamedInterfaceOnly) {
  // Only eth1 is listed and only its sniffer is made, under index 2. It neither starts nor sends
  // until it is enabled by MAC, and after that one pass sends once.
  only = "eth1";
  ASSERT_TRUE(Make(false));
  std::vector<engine_app::tS_NetworkAdapter> list;
  dm->GetNetworkAdapters(list);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].device_name, "eth1");
  EXPECT_FALSE(list[0].enabled);
  ASSERT_EQ(sniffers.size(), 1u);
  Passes(1);
  EXPECT_EQ(sniffers[2]->sent, 0);  // not enabled: nothing sent
  EXPECT_FALSE(sniffers[2]->started);
  const uint8_t mac[6] = {0x02, 0, 0, 0, 0xAA, 0x02};
  dm->EnableAdapter(mac, true);
  EXPECT_TRUE(sniffers[2]->started);
  Passes(1);
  EXPECT_EQ(sniffers[2]->sent, 1);
}

// A VLAN, bond or bridge shares its MAC with another interface: enabling one by index or by device
// name leaves the other alone, and the station keeps the name of the interface that heard it.
TEST_F(EngineDiscovery, InterfacesSharingAMacAreEnabledOneByOne) {
  // Three interfaces share one MAC.
  interfaces = {{"eth0", "02:00:00:00:AA:01"}, {"eth0.7", "02:00:00:00:AA:01"}, {"br0", "02:00:00:00:AA:01"}};
  ASSERT_TRUE(Make(false));
  dm->EnableAdapterByIndex(2, true);
  EXPECT_FALSE(sniffers[1]->IsEnabled());
  EXPECT_TRUE(sniffers[2]->IsEnabled());
  EXPECT_FALSE(sniffers[3]->IsEnabled());
  dm->EnableAdapterByName("br0", true);
  dm->EnableAdapterByIndex(2, false);
  EXPECT_FALSE(sniffers[1]->IsEnabled());
  EXPECT_FALSE(sniffers[2]->IsEnabled());
  EXPECT_TRUE(sniffers[3]->IsEnabled());
  Passes(1);
  EXPECT_EQ(sniffers[1]->sent + sniffers[2]->sent, 0);
  EXPECT_EQ(sniffers[3]->sent, 1);

  // A reply through br0 names br0, not the first interface with that MAC.
  Reply(3, 1, 0);
  Reply(1, 2, 0);  // eth0 is disabled: dropped
  auto events = mib.Take();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].device, "br0");
  EXPECT_EQ(events[0].adapter, "02:00:00:00:AA:01");

  // By MAC, every interface with it.
  const uint8_t mac[6] = {0x02, 0, 0, 0, 0xAA, 0x01};
  dm->EnableAdapter(mac, true);
  // Enabling by MAC reaches all three interfaces at once.
  for (uint8_t i = 1; i <= 3; ++i) EXPECT_TRUE(sniffers[i]->IsEnabled()) << int(i);
}

// With a cap of 16, the first 16 of 100 new MACs are kept and 84 are refused, with one report. The
// kept nodes still age out and come back as usual.
TEST_F(EngineDiscovery, FloodOfNewMacsIsCapped) {
  maxNodes = 16;
  ASSERT_TRUE(Make());
  for (int i = 1; i <= 100; ++i) {
    std::vector<uint8_t> f = Confirm(static_cast<uint8_t>(i), 0, "", 1, static_cast<uint8_t>(i >> 8));
    dm->GotPacket(1, f.data(), 60);
  }
  EXPECT_EQ(dm->NodeDatabase()->NodeCount(), 16u);
  EXPECT_EQ(dm->NodeDatabase()->RefusedNewNodes(), 84u);
  EXPECT_EQ(mib.Count("connected"), 16u);
  ASSERT_EQ(reports.size(), 1u);  // reported once
  // Known nodes still go on: one that falls silent and comes back is handled.
  mib.Take();
  // Four silent passes go past the default 3 s wait, as in DefaultWaitIsThreeSeconds, so all 16
  // nodes disconnect.
  Passes(4);
  EXPECT_EQ(mib.Count("disconnected"), 16u);
  Reply(1, 1, 0);
  EXPECT_EQ(mib.Count("connected"), 1u);
}

}  // namespace
