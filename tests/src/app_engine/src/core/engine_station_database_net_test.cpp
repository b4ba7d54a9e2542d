// The station database against simulated adapters in two logical networks: new stations' versions
// read over the wire, the six refresh steps on the authenticated station every 5 seconds of the
// refresh clock (networks, PHY rates, debug status, production-test value, new stations), and no
// traffic while muted.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <list>
#include <mutex>
#include <thread>

#include "engine_sim_network.h"

namespace {

using namespace engine_app;
using namespace enginetest;
using simadapter::Mac;
using simadapter::SimStationServices;

const Mac kS1 = {0x02, 0x5A, 0, 0, 0, 0x11}, kS2 = {0x02, 0x5A, 0, 0, 0, 0x12};  // network A, adapter 0
const Mac kS3 = {0x02, 0x5A, 0, 0, 0, 0x21}, kS4 = {0x02, 0x5A, 0, 0, 0, 0x22};  // network B, adapter 1
const Bytes kNidA = {0xB0, 0xF2, 0xE6, 0x95, 0x66, 0x6B, 0x03};
const Bytes kNidB = {0x51, 0x52, 0x53, 0x54, 0x55, 0x56, 0x07};
const std::string kPassword = "DEVICEPASSWORD-0001";
constexpr uint16_t kStationInfo = 0xA04C, kGetParam = 0xA05C;

// Requests of the refresh steps that reached a station (one sent again for want of a timely answer
// counted once).
size_t RefreshSteps(const simadapter::SimAdapter& sim, const Mac& st) {
  size_t n = 0;
  for (const auto& e : sim.Log())
    for (uint16_t t : {kStationInfo, SimStationServices::kNwInfo, SimStationServices::kNwStats,
                       SimStationServices::kGetDebug, kGetParam, SimStationServices::kNewSta})
      n += e.station == st && e.type == t && !e.repeat;
  return n;
}

class EngineStationDatabaseNet : public SimNetwork {
 protected:
  void SetUp() override {
    SimNetwork::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    AddDevice(0, kS1, kPassword, kSimK7, kSimK7Revision);
    AddDevice(0, kS2, kPassword, kSimK7, kSimK7Revision);
    AddDevice(1, kS3, kPassword, kSimK7, kSimK7Revision);
    AddDevice(1, kS4, kPassword, kSimK7, kSimK7Revision);
    Network(0, kS1, kNidA, kS2, {{kS2, 0xF9C8, 0x5123}});
    Network(0, kS2, kNidA, kS2, {{kS1, 0x1100, 0x1200}});
    Network(1, kS3, kNidB, kS3, {{kS4, 0x0300, 0x0400}});
    Network(1, kS4, kNidB, kS3, {{kS3, 0x0500, 0x0600}});
    services_[0]->Configure(kS1, [](simadapter::SimStationState& s) {
      s.new_stations = {{{0x02, 0x4E, 0, 0, 0, 1}, 1, "Kitchen", "Maker"}, {{0x02, 0x4E, 0, 0, 0, 2}, 0, "", "x"}};
      s.debug_status = {0xF6, 0, 0, 3, 0x10, 0x27, 0, 0, 0x11, 0x27, 0, 0, 4};  // -10 degrees, tracker 3
    });
    Start();
  }
  void Network(int side, const Mac& station, const Bytes& nid, const Mac& cco, std::vector<simadapter::SimPeerRate> peers) {
    services_[side]->Configure(station, [&](simadapter::SimStationState& s) {
      simadapter::SimNetwork n;
      n.nid = nid;
      n.role = station == cco ? 4 : 2;
      n.cco = cco;
      s.networks = {n};
      s.peers = peers;
    });
  }
  size_t Steps(int side, const Mac& st) const { return RefreshSteps(*sims_[side], st); }
};

TEST_F(EngineStationDatabaseNet, TwoNetworksRefreshedEveryFiveSeconds) {
  Sta* s1 = Connect(0, kS1, L2_CONFIG_PROTOCOL_V1, "Office");
  Sta* s2 = Connect(0, kS2, L2_CONFIG_PROTOCOL_V2, "Lounge");
  Sta* s3 = Connect(1, kS3, L2_CONFIG_PROTOCOL_V2);
  Sta* s4 = Connect(1, kS4, L2_CONFIG_PROTOCOL_V1);
  ASSERT_TRUE(s1 && s2 && s3 && s4);
  // Each new station's versions were read through its own session.
  for (Sta* s : {s1, s2, s3, s4}) EXPECT_EQ(s->GetVersioningInfo().GetChipInfo().chip_line, static_cast<uint32_t>(CHIP_LINE_K7));
  EXPECT_EQ(events_.Events().size(), 4u);

  ASSERT_EQ(tm_->Authenticate(MacAddr(kS1.data()), kPassword), TransactionsManager::kAuthenticated);
  ClearLogs();
  clock_.Advance(4999);
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(Steps(0, kS1), 0u);  // the period is not over
  const unsigned long before = clock_.Sleeps();
  clock_.Advance(1);
  ASSERT_TRUE(clock_.WaitForSleep(before + 1));
  EXPECT_EQ(Steps(0, kS1), 6u);
  for (uint16_t t : {kStationInfo, SimStationServices::kNwInfo, SimStationServices::kNwStats, SimStationServices::kGetDebug,
                     kGetParam, SimStationServices::kNewSta})
    EXPECT_EQ(Seen(0, kS1, t), 1u) << std::hex << t;
  EXPECT_EQ(Steps(0, kS2) + Steps(1, kS3) + Steps(1, kS4), 0u);  // only the authenticated station
  // The statistics were asked for the station's own network.
  auto stats = services_[0]->State(kS1).network_stats_requests;
  ASSERT_EQ(stats.size(), 1u);
  EXPECT_EQ(Bytes(stats[0].begin() + 1, stats[0].begin() + 8), kNidA);

  RefreshPeriod();
  EXPECT_EQ(Steps(0, kS1), 11u);  // the production-test value is known now: five steps ask

  // What the database holds for network A.
  NID nid;
  ASSERT_TRUE(s1->GetNID(nid));
  EXPECT_EQ(nid, NID(kNidA.data()));
  ASSERT_TRUE(s2->GetNID(nid));  // listed in the statistics and alive
  EXPECT_EQ(nid, NID(kNidA.data()));
  EXPECT_FALSE(s3->GetNID(nid));
  tS_DiscoveredNetwork* a = mib_.GetNetwork(NID(kNidA.data()));
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(Bytes(a->mac, a->mac + 6), Bytes(kS2.begin(), kS2.end()));
  std::list<tS_VisibleStation> rates;
  mib_.GetPHYRates(s1, rates);
  ASSERT_EQ(rates.size(), 1u);
  EXPECT_EQ(rates.front().mac, "02:5a:00:00:00:12");
  EXPECT_EQ(rates.front().hfid, "Lounge");
  EXPECT_TRUE(rates.front().alive);
  EXPECT_EQ(rates.front().first.rate, 0x123);
  EXPECT_EQ(rates.front().second.rate, 0x1C8);
  EXPECT_EQ(s1->GetTemperature(), -10);
  EXPECT_EQ(s1->GetTrackerStatus(), 3);
  EXPECT_EQ(s1->GetTrackerMeasuredPeriod(), 10000u);
  EXPECT_EQ(s1->GetTrackerExactPeriod(), 10001u);
  EXPECT_NE(s1->GetProdTestValue(), -1);  // read from flash once
  EXPECT_EQ(Seen(0, kS1, kGetParam), 1u);
  std::list<tS_VisibleStation> fresh;
  mib_.GetNewSta(s1, fresh);
  ASSERT_EQ(fresh.size(), 1u);
  EXPECT_EQ(fresh.front().mac, "02:4e:00:00:00:01");

  // The other network, through a station behind the other interface.
  ASSERT_EQ(tm_->Authenticate(MacAddr(kS3.data()), kPassword), TransactionsManager::kAuthenticated);
  ClearLogs();
  RefreshPeriod();
  EXPECT_EQ(Steps(1, kS3), 6u);
  EXPECT_EQ(Steps(0, kS1), 0u);
  std::map<NID, tS_DiscoveredNetwork*> networks;
  mib_.GetNetworks(networks);
  ASSERT_EQ(networks.size(), 2u);
  ASSERT_TRUE(s3->GetNID(nid));
  EXPECT_EQ(nid, NID(kNidB.data()));
  ASSERT_TRUE(s4->GetNID(nid));
  EXPECT_EQ(nid, NID(kNidB.data()));
  ASSERT_TRUE(s1->GetNID(nid));
  EXPECT_EQ(nid, NID(kNidA.data()));
}

TEST_F(EngineStationDatabaseNet, MutedNothingIsAsked) {
  Connect(0, kS1, L2_CONFIG_PROTOCOL_V2);
  ASSERT_EQ(tm_->Authenticate(MacAddr(kS1.data()), kPassword), TransactionsManager::kAuthenticated);
  mib_.Mute(true);
  ClearLogs();
  RefreshPeriod();
  RefreshPeriod();
  // Nothing new: a request sent before the mute and again for want of a timely answer may reach the
  // station late on a loaded machine.
  for (const simadapter::Seen& e : sims_[0]->Log()) EXPECT_TRUE(e.repeat) << "request 0x" << std::hex << e.type;
  mib_.Mute(false);
  RefreshPeriod();
  EXPECT_EQ(Steps(0, kS1), 6u);
}

TEST_F(EngineStationDatabaseNet, AStationThatStopsAnsweringEndsThePassAtTheStatistics) {
  Sta* s1 = Connect(0, kS1, L2_CONFIG_PROTOCOL_V2);
  ASSERT_EQ(tm_->Authenticate(MacAddr(kS1.data()), kPassword), TransactionsManager::kAuthenticated);
  RefreshPeriod();
  NID nid;
  ASSERT_TRUE(s1->GetNID(nid));
  simadapter::Faults drop;
  drop.drop = true;
  sims_[0]->SetFaults(SimStationServices::kNwStats, drop);
  ClearLogs();
  RefreshPeriod();
  EXPECT_EQ(Seen(0, kS1, SimStationServices::kNwInfo), 1u);
  EXPECT_GE(Seen(0, kS1, SimStationServices::kNwStats), 1u);
  EXPECT_EQ(Seen(0, kS1, SimStationServices::kGetDebug), 0u);
  EXPECT_EQ(Seen(0, kS1, SimStationServices::kNewSta), 0u);
}

// A refresh pass belongs to the station it started with: a login to another station that completes
// while the pass waits for the transactions mutex ends the pass, and nothing that station answers is
// recorded as the first one's.
class EngineRefreshPassNet : public SimNetwork {
 protected:
  void SetUp() override {
    SimNetwork::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    AddDevice(0, kS1, kPassword, kSimK7, kSimK7Revision);
    AddDevice(1, kS3, kPassword, kSimK3, kSimK3Revision);
    Start();
  }
  size_t Steps(int side, const Mac& st) const { return RefreshSteps(*sims_[side], st); }
};

TEST_F(EngineRefreshPassNet, ALoginDuringAPassEndsItWithoutRecordingTheOtherStation) {
  Sta* s1 = Connect(0, kS1, L2_CONFIG_PROTOCOL_V2);
  Sta* s3 = Connect(1, kS3, L2_CONFIG_PROTOCOL_V2);
  ASSERT_TRUE(s1 && s3);
  ASSERT_EQ(s1->GetVersioningInfo().GetParamConfigNVMversion(), kSimK7Revision);
  ASSERT_EQ(tm_->Authenticate(MacAddr(kS1.data()), kPassword), TransactionsManager::kAuthenticated);
  // Room for the held login below: its answer comes when the test lets it.
  TL2Layer::SetTimeoutOverrideForTesting(20000);

  // S3 answers its login only when released, so the login holds the transactions mutex meanwhile.
  std::mutex m;
  std::condition_variable cv;
  bool arrived = false, released = false;
  sims_[1]->SetHandler(simadapter::SimFlashDevices::kAuth,
                       [&](simadapter::Station&, const simadapter::Request&, simadapter::Reply& r) {
                         std::unique_lock<std::mutex> g(m);
                         arrived = true;
                         cv.notify_all();
                         cv.wait_for(g, std::chrono::seconds(20), [&] { return released; });
                         r.payload = {};
                         return true;
                       });
  ClearLogs();
  std::thread login([&] { EXPECT_EQ(tm_->Authenticate(MacAddr(kS3.data()), kPassword), TransactionsManager::kAuthenticated); });
  {
    std::unique_lock<std::mutex> g(m);
    ASSERT_TRUE(cv.wait_for(g, std::chrono::seconds(20), [&] { return arrived; }));
  }
  // A pass starts for S1 (still the authenticated station) and queues behind the login.
  const unsigned long before = clock_.Sleeps();
  clock_.Advance(MibManagerThreadHandler::kPeriodMs);
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (tm_->TransactionsMutex().Waiting() == 0 && std::chrono::steady_clock::now() < end) std::this_thread::yield();
  EXPECT_EQ(tm_->TransactionsMutex().Waiting(), 1u);
  {
    std::lock_guard<std::mutex> g(m);
    released = true;
  }
  cv.notify_all();
  login.join();
  ASSERT_TRUE(clock_.WaitForSleep(before + 1));

  // S1 keeps its own chip and revision; no refresh step reached S3 in that pass.
  EXPECT_EQ(s1->GetVersioningInfo().GetChipInfo().chip_line, static_cast<uint32_t>(CHIP_LINE_K7));
  EXPECT_EQ(s1->GetVersioningInfo().GetParamConfigNVMversion(), kSimK7Revision);
  EXPECT_EQ(Steps(1, kS3), 0u);
  EXPECT_EQ(Steps(0, kS1), 0u);
  EXPECT_EQ(tm_->GetAuthenticatedNode(), s3);

  // The next pass is S3's.
  RefreshPeriod();
  EXPECT_EQ(Steps(1, kS3), 4u);  // no network, so no statistics; a K3, so no production-test value
  EXPECT_EQ(s3->GetVersioningInfo().GetParamConfigNVMversion(), kSimK3Revision);
  EXPECT_EQ(s1->GetVersioningInfo().GetParamConfigNVMversion(), kSimK7Revision);
}

}  // namespace
