// The station database: node events into stations and connection events, new stations' version
// queries, and the refresh steps on the authenticated station (network information, statistics and
// link loss, debug status and the temperature filter, production-test value, new stations).
#include <gtest/gtest.h>

#include <list>
#include <memory>

#include "core/MIBManager.h"
#include "core/STAUpdateStatusHandler.h"
#include "engine_mib_fakes.h"

namespace {

using namespace engine_app;
using namespace enginetest;

constexpr uint32_t kK7 = 0x017F024E, kK3 = 0x00000001, kTr069Slave = 0x00000007;
const Bytes kNidA = {0xB0, 0xF2, 0xE6, 0x95, 0x66, 0x6B, 0x03};
const Bytes kNidB = {0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x07};

// Fixture with fake transactions, a recording notification and a manual clock. The clock is never
// advanced in these tests, so the refresh thread stays in its sleep after its first pass, and
// every pass below comes from an explicit Refresh call on the test's thread.
class EngineStationDatabase : public ::testing::Test {
 protected:
  void SetUp() override {
    // Default version answer: every station connected without Authenticated reads as a K7, which
    // the chip-line checks below expect.
    tx.Answer(FakeTransactions::kVersions, {true, StationInfo(kK7)});
    mib.Init(&tx, &events, clock.Sleeper());
    // Waiting for the first sleep keeps the thread's opening pass from adding queries to the
    // fake's counts while a test has started counting.
    ASSERT_TRUE(clock.WaitForSleep(1));  // the thread's first pass (nobody authenticated) is over
  }
  void TearDown() override {
    // The clock is released before the transactions are detached, so the refresh thread's pending
    // sleep can return.
    clock.Release();
    mib.UnsetTransactionsManager();
  }
  // Connects a station, makes it the authenticated one and forgets the queries so far.
  Sta* Authenticated(uint8_t last, uint32_t chip = kK7, const std::string& text = "SIM") {
    // The version answer must be in place before the connect, because a new station is asked for
    // its versions at once; its chip and text decide which refresh steps the station gets later.
    tx.Answer(FakeTransactions::kVersions, {true, StationInfo(chip, text)});
    TSTovikNodeWrapper n = Node(last);
    mib.PLCStationHasBeenConnected(n);
    Sta* s = mib.GetSTA(MacAddr(n.MACBytes()));
    tx.SetAuthenticated(s);
    // Forgetting the connect's version query makes Order() in each test start with the refresh's
    // own first query.
    tx.ClearCounts();
    return s;
  }
  Sta* Get(uint8_t last) {
    // Same address pattern as Node(last), as the "02:5a:00:00:00:07" PHY-rate entry below shows,
    // so Get finds the station a node event made.
    const uint8_t mac[6] = {0x02, 0x5A, 0, 0, 0, last};
    return mib.GetSTA(MacAddr(mac));
  }

  FakeTransactions tx;
  RecordingNotification events;
  ManualClock clock;
  MIBManager mib;
};

// Node events ----------------------------------------------------------------------------------------

TEST_F(EngineStationDatabase, NewStationIsAskedForVersionsAndReported) {
  TSTovikNodeWrapper n = Node(1, 0, L2_CONFIG_PROTOCOL_V1, "Desk");
  mib.PLCStationHasBeenConnected(n);
  Sta* s = Get(1);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(tx.VersionQueries(), std::vector<Sta*>{s});
  EXPECT_EQ(s->GetVersioningInfo().GetChipInfo().chip_line, static_cast<uint32_t>(CHIP_LINE_K7));
  ASSERT_EQ(events.Events().size(), 1u);
  EXPECT_EQ(events.Events()[0].kind, "connected");
  EXPECT_EQ(events.Events()[0].station, s);

  // Known again: updated, not asked again, reported again.
  TSTovikNodeWrapper again = Node(1, 0, L2_CONFIG_PROTOCOL_V1, "Desk 2");
  // The same address is known: the existing station object is updated in place with the new HFID,
  // and another "connected" event follows.
  mib.PLCStationHasBeenConnected(again);
  EXPECT_EQ(Get(1), s);
  EXPECT_EQ(tx.VersionQueries().size(), 1u);
  EXPECT_EQ(events.Events().size(), 2u);
  std::string hfid;
  EXPECT_TRUE(s->GetUserHFID(hfid));
  EXPECT_EQ(hfid, "Desk 2");
}

// Only a station behind interface 2 or 3 that announces version 1 is not asked for versions;
// version 2 on interface 2, or version 1 on interface 1 or 4, is asked. A station is made in every
// case.
TEST_F(EngineStationDatabase, StationsBehindInterface2Or3AnnouncingVersion1AreNotAsked) {
  const struct {
    uint8_t intf;
    tE_L2ConfigProtocolVersion mmv;
    bool asked;
  } cases[] = {{2, L2_CONFIG_PROTOCOL_V1, false}, {3, L2_CONFIG_PROTOCOL_V1, false}, {2, L2_CONFIG_PROTOCOL_V2, true},
               {1, L2_CONFIG_PROTOCOL_V1, true},  {4, L2_CONFIG_PROTOCOL_V1, true}};
  // A different last byte per case makes each case a new station, not an update of the previous
  // one.
  uint8_t last = 10;
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.intf) * 10 + c.mmv);
    const size_t before = tx.VersionQueries().size();
    TSTovikNodeWrapper n = Node(last++, c.intf, c.mmv);
    mib.PLCStationHasBeenConnected(n);
    EXPECT_EQ(tx.VersionQueries().size(), before + (c.asked ? 1 : 0));
    EXPECT_NE(mib.GetSTA(MacAddr(n.MACBytes())), nullptr);
  }
}

TEST_F(EngineStationDatabase, DisconnectAndReconnectKeepTheStationAndItsVersions) {
  Sta* s = Authenticated(1);
  s->ProdTestHasBeenChanged();
  TSTovikNodeWrapper n = Node(1);
  mib.PLCStationHasBeenDisconnected(n);
  EXPECT_FALSE(s->GetAliveStatus());
  EXPECT_EQ(tx.Disconnected(), std::vector<Sta*>{s});
  // A second disconnect of a dead station, and a disconnect of an address never seen, add nothing
  // to Disconnected.
  mib.PLCStationHasBeenDisconnected(n);  // already dead: ignored
  TSTovikNodeWrapper unknown = Node(99);
  mib.PLCStationHasBeenDisconnected(unknown);
  EXPECT_EQ(tx.Disconnected().size(), 1u);

  // Reconnecting reuses the same object and marks it alive again; the event kinds show one
  // disconnect between the two connects.
  mib.PLCStationHasBeenConnected(n);
  EXPECT_EQ(Get(1), s);
  EXPECT_TRUE(s->GetAliveStatus());
  EXPECT_EQ(s->GetVersioningInfo().GetChipInfo().chip_line, static_cast<uint32_t>(CHIP_LINE_K7));
  EXPECT_EQ(tx.VersionQueries().size(), 1u);
  std::vector<std::string> kinds;
  for (const auto& e : events.Events()) kinds.push_back(e.kind);
  EXPECT_EQ(kinds, (std::vector<std::string>{"connected", "disconnected", "connected"}));
}

TEST_F(EngineStationDatabase, InterfaceHfidAndVersionChanges) {
  TSTovikNodeWrapper n = Node(1, 0);
  mib.PLCStationHasBeenConnected(n);
  Sta* s = Get(1);
  mib.PLCStationHasBeenDisconnected(n);
  TSTovikNodeWrapper moved = Node(1, 4);
  // An interface update on a station that was disconnected marks it alive again, with an
  // "interface" event and no "connected" one.
  mib.PLCStationDiscoveredIntfHasBeenUpdated(moved);
  EXPECT_EQ(s->GetDiscoveredInterface(), 4);
  EXPECT_TRUE(s->GetAliveStatus());
  TSTovikNodeWrapper renamed = Node(1, 4, L2_CONFIG_PROTOCOL_V1, "New name");
  mib.PLCStationHFIDHasBeenUpdated(renamed);
  // HFID and MMV updates raise no event, which is why the kinds end at "interface".
  mib.PLCStationMMVHasBeenUpdated(renamed);
  EXPECT_EQ(s->GetMMV(), L2_CONFIG_PROTOCOL_V1);
  TSTovikNodeWrapper stranger = Node(50, 1);
  mib.PLCStationDiscoveredIntfHasBeenUpdated(stranger);  // unknown: nothing
  EXPECT_EQ(Get(50), nullptr);
  std::vector<std::string> kinds;
  for (const auto& e : events.Events()) kinds.push_back(e.kind);
  EXPECT_EQ(kinds, (std::vector<std::string>{"connected", "disconnected", "interface"}));
}

// Refresh --------------------------------------------------------------------------------------------

TEST_F(EngineStationDatabase, WithoutAnAuthenticatedStationTheRefreshAsksNothing) {
  TSTovikNodeWrapper n = Node(1);
  mib.PLCStationHasBeenConnected(n);
  tx.ClearCounts();
  // A station is connected but nobody is authenticated, so the pass asks nothing, not even
  // versions.
  mib.Refresh();
  EXPECT_TRUE(tx.Order().empty());
}

TEST_F(EngineStationDatabase, RefreshRunsTheSixStepsInOrder) {
  Sta* s = Authenticated(1);
  tx.Answer(FakeTransactions::kNwInfo, {true, NwInfo({{kNidA, 2, 0, 1}})});
  tx.Answer(FakeTransactions::kNwStats, {true, NwStats({})});
  tx.Answer(FakeTransactions::kDebug, {true, DebugBlock({30})});
  tx.Answer(FakeTransactions::kNewSta, {true, NewSta({})});
  mib.Refresh();
  using F = FakeTransactions;
  // Versions are asked first on every pass even though the station's versions are already known.
  EXPECT_EQ(tx.Order(), (std::vector<F::Query>{F::kVersions, F::kNwInfo, F::kNwStats, F::kDebug, F::kProdTest, F::kNewSta}));
  EXPECT_EQ(s->GetTemperature(), 30);
}

TEST_F(EngineStationDatabase, NetworkInformationKeepsMemberNetworksOnly) {
  Sta* s = Authenticated(1);
  // Role 1 (not a member), byte 18 not zero, then two member networks: the last one wins.
  tx.Answer(FakeTransactions::kNwInfo, {true, NwInfo({{kNidB, 1, 0, 1}, {kNidB, 3, 5, 2}, {kNidA, 4, 0, 3}})});
  mib.Refresh();
  NID nid;
  ASSERT_TRUE(s->GetNID(nid));
  EXPECT_EQ(nid, NID(kNidA.data()));
  std::map<NID, tS_DiscoveredNetwork*> networks;
  mib.GetNetworks(networks);
  ASSERT_EQ(networks.size(), 1u);
  tS_DiscoveredNetwork* net = mib.GetNetwork(NID(kNidA.data()));
  ASSERT_NE(net, nullptr);
  EXPECT_EQ(Bytes(net->mac, net->mac + 6), (Bytes{0x02, 0xCC, 0, 0, 0, 3}));  // record bytes 10 to 15
  EXPECT_EQ(Bytes(net->nid, net->nid + 7), kNidA);

  // A confirm without networks clears the station's network and its PHY rates.
  tx.Answer(FakeTransactions::kNwStats, {true, NwStats({{7, 0x0100, 0x0200}})});
  mib.Refresh();
  std::list<tS_VisibleStation> rates;
  s->GetPHYRates(rates);
  EXPECT_EQ(rates.size(), 1u);
  tx.Answer(FakeTransactions::kNwInfo, {true, Bytes{0}});
  tx.Answer(FakeTransactions::kNwStats, {false, {}});
  mib.Refresh();
  EXPECT_FALSE(s->GetNID(nid));
  s->GetPHYRates(rates);
  EXPECT_TRUE(rates.empty());
  // The station loses its NID and rates, but the network entry stays in the database at the same
  // address.
  EXPECT_EQ(mib.GetNetwork(NID(kNidA.data())), net);  // networks are never removed
}

TEST_F(EngineStationDatabase, StatisticsBecomePhyRatesAndNetworksOfListedStations) {
  Sta* s = Authenticated(1);
  // Peer 7 is alive with an HFID, 8 was connected then disconnected, and 9 is never known: one of
  // each case for the statistics.
  TSTovikNodeWrapper peer = Node(7, 0, L2_CONFIG_PROTOCOL_V2, "Peer");
  mib.PLCStationHasBeenConnected(peer);
  TSTovikNodeWrapper gone = Node(8);
  mib.PLCStationHasBeenConnected(gone);
  mib.PLCStationHasBeenDisconnected(gone);
  tx.Answer(FakeTransactions::kNwInfo, {true, NwInfo({{kNidA, 2, 0, 1}})});
  // 0xF9C8: rate 0x1C8, bits 12-13 = 3, bits 14-15 = 3; 0x5123: rate 0x123, bits 12-13 = 1, 14-15 = 1.
  tx.Answer(FakeTransactions::kNwStats, {true, NwStats({{7, 0xF9C8, 0x5123}, {8, 1, 2}, {9, 3, 4}})});
  mib.Refresh();
  // The statistics request carries the NID learned from the network information earlier in the
  // same pass.
  EXPECT_EQ(tx.LastNwStatsNid(), kNidA);

  std::list<tS_VisibleStation> rates;
  s->GetPHYRates(rates);
  ASSERT_EQ(rates.size(), 3u);
  const tS_VisibleStation& first = rates.front();
  EXPECT_EQ(first.mac, "02:5a:00:00:00:07");
  EXPECT_EQ(first.source, 2);
  EXPECT_EQ(first.first.rate, 0x123);  // receive word
  EXPECT_EQ(first.first.bits14_15, 1);
  EXPECT_EQ(first.first.bits12_13, 1);
  EXPECT_EQ(first.second.rate, 0x1C8);  // transmit word
  EXPECT_EQ(first.second.bits14_15, 3);
  EXPECT_EQ(first.second.bits12_13, 3);
  // The station's own list holds only what the statistics gave: no HFID, and not alive.
  EXPECT_TRUE(first.hfid.empty());
  EXPECT_FALSE(first.alive);

  NID nid;
  // A listed station gets the network's NID only while it is alive.
  EXPECT_TRUE(Get(7)->GetNID(nid));   // alive and listed
  EXPECT_FALSE(Get(8)->GetNID(nid));  // listed but not alive

  // Completed from the database: known stations give their alive flag and HFID.
  mib.GetPHYRates(s, rates);
  auto it = rates.begin();
  EXPECT_TRUE(it->alive);
  EXPECT_EQ(it->hfid, "Peer");
  ++it;
  EXPECT_FALSE(it->alive);
  ++it;
  EXPECT_FALSE(it->alive);  // unknown to the database
}

// The caller's pump runs between the steps of a refresh on the caller's thread, never inside one: after
// each step but the last, and not after a step that ended the pass.
std::vector<size_t>* g_pumpedAfter = nullptr;
const FakeTransactions* g_pumpTx = nullptr;
// Each pump records how many queries the pass had made so far, so a pump after the second step
// records 2.
void RecordPump() { g_pumpedAfter->push_back(g_pumpTx->Order().size()); }

TEST_F(EngineStationDatabase, TheCallerPumpRunsBetweenTheRefreshSteps) {
  Authenticated(1);
  tx.Answer(FakeTransactions::kNwInfo, {true, NwInfo({{kNidA, 2, 0, 1}})});
  tx.Answer(FakeTransactions::kNwStats, {true, NwStats({})});
  tx.Answer(FakeTransactions::kDebug, {true, DebugBlock({30})});
  tx.Answer(FakeTransactions::kNewSta, {true, NewSta({})});
  std::vector<size_t> pumpedAfter;
  g_pumpedAfter = &pumpedAfter;
  g_pumpTx = &tx;
  mib.SetCallerPump(&RecordPump);
  tx.ClearCounts();
  mib.Refresh();
  // Six steps and five pumps: one after each step from the first to the fifth, none after the
  // last.
  EXPECT_EQ(pumpedAfter, (std::vector<size_t>{1, 2, 3, 4, 5}));

  // A link loss ends the pass at the statistics: no pump after it.
  pumpedAfter.clear();
  tx.ClearCounts();
  tx.Answer(FakeTransactions::kNwStats, {false, {}});
  mib.Refresh();
  // The pass stops at the third query, the statistics, and pumps only after the first two.
  EXPECT_EQ(pumpedAfter, (std::vector<size_t>{1, 2}));
  // The pump is cleared before the test's vector goes out of scope, so no later pass writes
  // through the global pointer.
  mib.SetCallerPump(nullptr);
  g_pumpedAfter = nullptr;
}

TEST_F(EngineStationDatabase, NoStatisticsAnswerIsALinkLossThatSkipsTheLaterSteps) {
  Authenticated(1);
  tx.Answer(FakeTransactions::kNwInfo, {true, NwInfo({{kNidA, 2, 0, 1}})});
  tx.Answer(FakeTransactions::kNwStats, {false, {}});
  mib.Refresh();
  using F = FakeTransactions;
  EXPECT_EQ(tx.Order(), (std::vector<F::Query>{F::kVersions, F::kNwInfo, F::kNwStats}));

  // An error confirm is no link loss.
  tx.ClearCounts();
  // A confirm with an empty payload is still an answer, so all six steps run.
  tx.Answer(FakeTransactions::kNwStats, {true, {}});  // empty: status 3
  mib.Refresh();
  EXPECT_EQ(tx.Order().size(), 6u);
}

TEST_F(EngineStationDatabase, WithoutANetworkStatisticsAreNotAsked) {
  Authenticated(1);
  // A network answer with zero records leaves the station without a NID, so the statistics are
  // skipped while the later steps, such as new stations, still run.
  tx.Answer(FakeTransactions::kNwInfo, {true, Bytes{0}});
  mib.Refresh();
  EXPECT_EQ(tx.Count(FakeTransactions::kNwStats), 0u);
  EXPECT_EQ(tx.Count(FakeTransactions::kNewSta), 1u);
}

TEST_F(EngineStationDatabase, TemperatureJumpsAreIgnoredTwiceInARow) {
  STAUpdateStatusHandler h(&tx, &mib);
  // Trace: 40 is stored; 95 and 96 are jumps from 40 and ignored; 97, the third in a row, is
  // stored. Then 40 and 41 are ignored and -20 is stored, and 41 is ignored again as a jump from
  // -20.
  const int inputs[] = {40, 95, 96, 97, 40, 41, -20, 41};
  const int stored[] = {40, 40, 40, 97, 97, 97, -20, -20};
  for (size_t i = 0; i < 8; ++i) {
    h.FilterTemperature(inputs[i]);
    EXPECT_EQ(h.GetTemperature(), stored[i]) << i;
  }
}

TEST_F(EngineStationDatabase, DebugStatusTemperatureAndTracker) {
  Sta* s = Authenticated(1);
  // Byte 0 is the signed temperature (0xF6 gives -10) and byte 3 the tracker status. Bytes 4 to 7
  // and 8 to 11 are little-endian periods: 0x2710 is 10000 and 0x2711 is 10001.
  tx.Answer(FakeTransactions::kDebug, {true, DebugBlock({0xF6, 0, 0, 7, 0x10, 0x27, 0, 0, 0x11, 0x27, 0, 0, 9})});
  mib.Refresh();
  EXPECT_EQ(s->GetTemperature(), -10);
  EXPECT_EQ(s->GetTrackerStatus(), 7);
  EXPECT_EQ(s->GetTrackerMeasuredPeriod(), 10000u);
  EXPECT_EQ(s->GetTrackerExactPeriod(), 10001u);
  // A block too short for the tracker sets the temperature alone.
  tx.Answer(FakeTransactions::kDebug, {true, DebugBlock({20, 1, 2})});
  mib.Refresh();
  EXPECT_EQ(s->GetTemperature(), 20);
  EXPECT_EQ(s->GetTrackerStatus(), 7);
  // An empty block changes nothing.
  tx.Answer(FakeTransactions::kDebug, {true, DebugBlock({})});
  mib.Refresh();
  EXPECT_EQ(s->GetTemperature(), 20);
}

TEST_F(EngineStationDatabase, ProductionTestIsReadWhenUnknownOrChangedOnK7Only) {
  Sta* s = Authenticated(1);
  tx.SetProdTest(true, 5);
  mib.Refresh();
  EXPECT_EQ(s->GetProdTestValue(), 5);
  // The value is known now, so this pass does not read it again; counts add up across passes
  // because they are not cleared here.
  mib.Refresh();
  EXPECT_EQ(tx.Count(FakeTransactions::kProdTest), 1u);
  s->ProdTestHasBeenChanged();
  tx.SetProdTest(true, 6);
  // After ProdTestHasBeenChanged the value is read again, giving a second read in total.
  mib.Refresh();
  EXPECT_EQ(s->GetProdTestValue(), 6);
  EXPECT_EQ(tx.Count(FakeTransactions::kProdTest), 2u);

  Sta* k3 = Authenticated(2, kK3);
  mib.Refresh();
  // A K3 station is never asked for the value, and it stays -1.
  EXPECT_EQ(tx.Count(FakeTransactions::kProdTest), 0u);
  EXPECT_EQ(k3->GetProdTestValue(), -1);
}

TEST_F(EngineStationDatabase, SlaveChipsAndMiniFirmwareGetTheVersionStepOnly) {
  const struct {
    uint32_t chip;
    const char* text;
  } cases[] = {{kTr069Slave, "SIM"}, {0x00000003, "SIM tr69c"}, {kK7, "MiniFW"}};
  uint8_t last = 20;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    Authenticated(last++, c.chip, c.text);
    tx.Answer(FakeTransactions::kNwInfo, {true, NwInfo({{kNidA, 2, 0, 1}})});
    mib.Refresh();
    EXPECT_EQ(tx.Order(), std::vector<FakeTransactions::Query>{FakeTransactions::kVersions});
  }
}

TEST_F(EngineStationDatabase, NewStationsKeepEntriesEndingInOne) {
  Sta* s = Authenticated(1);
  // Entries are (last address byte, flag); only those whose flag is 1 are kept, in order.
  tx.Answer(FakeTransactions::kNewSta, {true, NewSta({{1, 1}, {2, 0}, {3, 1}})});
  mib.Refresh();
  std::list<tS_VisibleStation> list;
  mib.GetNewSta(s, list);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list.front().mac, "02:4e:00:00:00:01");
  EXPECT_EQ(list.front().source, 1);
  EXPECT_TRUE(list.front().alive);
  EXPECT_EQ(list.back().mac, "02:4e:00:00:00:03");
  // An answer that is not a confirm empties the list.
  tx.Answer(FakeTransactions::kNewSta, {false, {}});
  mib.Refresh();
  mib.GetNewSta(s, list);
  EXPECT_TRUE(list.empty());
}

TEST_F(EngineStationDatabase, AStationThatDiesDuringAPassEndsIt) {
  Sta* s = Authenticated(1);
  tx.Answer(FakeTransactions::kNwInfo, {true, NwInfo({{kNidA, 2, 0, 1}})});
  mib.Refresh();
  TSTovikNodeWrapper n = Node(1);
  mib.PLCStationHasBeenDisconnected(n);
  tx.ClearCounts();
  // The authenticated station is dead, so the pass asks nothing, not even versions.
  mib.Refresh();
  EXPECT_TRUE(tx.Order().empty());
  EXPECT_FALSE(s->GetAliveStatus());
}

TEST(EngineStationDatabaseLife, BeforeInitLookupsAreEmptyAndEventsIgnored) {
  MIBManager mib;
  TSTovikNodeWrapper n = Node(1);
  // Before Init, node events, Refresh and Mute have no effect: the station lookup stays empty
  // afterwards, and AddNetwork gives nullptr.
  mib.PLCStationHasBeenConnected(n);
  mib.PLCStationHasBeenDisconnected(n);
  mib.Refresh();
  mib.Mute(true);
  std::map<MacAddr, Sta*> stations;
  mib.GetStations(stations);
  EXPECT_TRUE(stations.empty());
  EXPECT_EQ(mib.GetSTA(MacAddr(n.MACBytes())), nullptr);
  EXPECT_EQ(mib.AddNetwork(NID(kNidA.data()), "", nullptr), nullptr);
}

}  // namespace
