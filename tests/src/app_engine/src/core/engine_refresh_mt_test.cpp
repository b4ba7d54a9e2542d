// The station database's refresh thread: a pass of six steps at once and then every 5 seconds on an
// injected clock, nothing while muted, and the thread against readers, node events and a post-login
// refresh at the same time (run under ThreadSanitizer too).
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <list>
#include <map>
#include <thread>

#include "core/MIBManager.h"
#include "engine_mib_fakes.h"

namespace {

using namespace engine_app;
using namespace enginetest;

constexpr uint32_t kK7 = 0x017F024E;
const Bytes kNidA = {0xB0, 0xF2, 0xE6, 0x95, 0x66, 0x6B, 0x03};
const Bytes kNidB = {0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x07};

void AnswerEverything(FakeTransactions& tx, const Bytes& nid) {
  tx.Answer(FakeTransactions::kVersions, {true, StationInfo(kK7)});
  tx.Answer(FakeTransactions::kNwInfo, {true, NwInfo({{nid, 2, 0, 1}})});
  tx.Answer(FakeTransactions::kNwStats, {true, NwStats({{7, 0xF9C8, 0x5123}, {8, 1, 2}})});
  tx.Answer(FakeTransactions::kDebug, {true, DebugBlock({41, 0, 0, 1, 0x10, 0, 0, 0, 0x20, 0, 0, 0})});
  tx.Answer(FakeTransactions::kNewSta, {true, NewSta({{1, 1}, {2, 0}})});
}

class EngineRefreshThread : public ::testing::Test {
 protected:
  void SetUp() override {
    AnswerEverything(tx, kNidA);
    TSTovikNodeWrapper n = Node(1);
    mib.Init(&tx, &events, clock.Sleeper());
    ASSERT_TRUE(clock.WaitForSleep(1));
    mib.PLCStationHasBeenConnected(n);
    station = mib.GetSTA(MacAddr(n.MACBytes()));
    tx.SetAuthenticated(station);
    tx.ClearCounts();
  }
  void TearDown() override {
    clock.Release();
    mib.UnsetTransactionsManager();
  }
  // Lets the clock run `ms`; when that ends the thread's wait, waits until it is asleep again.
  void Run(int ms, bool wakes = true) {
    const unsigned long before = clock.Sleeps();
    clock.Advance(ms);
    if (wakes) {
      ASSERT_TRUE(clock.WaitForSleep(before + 1));
    }
  }
  unsigned Passes() const { return tx.Count(FakeTransactions::kVersions); }

  FakeTransactions tx;
  RecordingNotification events;
  ManualClock clock;
  MIBManager mib;
  Sta* station = nullptr;
};

TEST_F(EngineRefreshThread, SixStepsEveryFiveSeconds) {
  Run(4999, false);
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  EXPECT_EQ(Passes(), 0u);  // still waiting
  Run(1);
  EXPECT_EQ(Passes(), 1u);
  using F = FakeTransactions;
  EXPECT_EQ(tx.Order(), (std::vector<F::Query>{F::kVersions, F::kNwInfo, F::kNwStats, F::kDebug, F::kProdTest, F::kNewSta}));
  for (int i = 0; i < 3; ++i) Run(5000);
  EXPECT_EQ(Passes(), 4u);
  EXPECT_EQ(tx.Count(F::kNewSta), 4u);
  EXPECT_EQ(mib.RefreshThread()->ThreadPasses(), 4u + 1u);  // the first pass found nobody to refresh

  // What the passes left in the station database.
  NID nid;
  ASSERT_TRUE(station->GetNID(nid));
  EXPECT_EQ(nid, NID(kNidA.data()));
  std::list<tS_VisibleStation> rates, fresh;
  mib.GetPHYRates(station, rates);
  EXPECT_EQ(rates.size(), 2u);
  mib.GetNewSta(station, fresh);
  EXPECT_EQ(fresh.size(), 1u);
  EXPECT_EQ(station->GetTemperature(), 41);
  EXPECT_EQ(station->GetTrackerStatus(), 1);
}

TEST_F(EngineRefreshThread, MutedThreadAsksNothing) {
  mib.Mute(true);
  for (int i = 0; i < 3; ++i) Run(5000);
  EXPECT_EQ(Passes(), 0u);
  EXPECT_TRUE(tx.Order().empty());
  mib.Mute(false);
  Run(5000);
  EXPECT_EQ(Passes(), 1u);
  EXPECT_EQ(tx.Order().size(), 6u);
}

// Told to stop while it waits, the thread ends as that wait ends, with no further pass. The clock ends
// a wait only once the thread is seen in it: should the stop come only after the thread woke (the
// stopping thread late), the pass it then runs came before the stop, and the clock ends the next wait.
TEST_F(EngineRefreshThread, UnsetStopsTheThreadPromptly) {
  std::atomic<bool> unset{false};
  std::thread stopper([&] {
    mib.UnsetTransactionsManager();
    unset = true;
  });
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  unsigned long sleeps = clock.Sleeps();  // the thread is in this wait (SetUp)
  unsigned passesBefore = 0;
  while (!unset && std::chrono::steady_clock::now() < deadline) {
    passesBefore = Passes();
    clock.Advance(MibManagerThreadHandler::kPeriodMs);
    // Until the thread has ended, or waits again.
    while (!unset && !clock.Asleep(sleeps + 1) && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ++sleeps;
  }
  if (unset)
    EXPECT_EQ(Passes(), passesBefore) << "a pass after the wait that the stop ended";
  else
    ADD_FAILURE() << "waited a minute for the unset to return";
  clock.Release();
  stopper.join();
  EXPECT_EQ(mib.RefreshThread(), nullptr);
}

// The refresh thread replaces lists and values that GUI-side readers copy at the same time, while
// node events add and revive stations and a post-login refresh runs on another thread.
TEST(EngineRefreshThreadRace, ReadersNodeEventsAndTwoRefreshesAtOnce) {
  FakeTransactions tx;
  RecordingNotification events;
  MIBManager mib;
  AnswerEverything(tx, kNidA);
  std::atomic<bool> stop{false};
  mib.Init(&tx, &events, [&](int) { std::this_thread::sleep_for(std::chrono::microseconds(200)); });
  TSTovikNodeWrapper n = Node(1);
  mib.PLCStationHasBeenConnected(n);
  Sta* station = mib.GetSTA(MacAddr(n.MACBytes()));
  tx.SetAuthenticated(station);

  std::atomic<unsigned long> reads{0};
  std::vector<std::thread> threads;
  for (int r = 0; r < 2; ++r)
    threads.emplace_back([&] {
      while (!stop) {
        std::map<MacAddr, Sta*> stations;
        mib.GetStations(stations);
        for (auto& s : stations) {
          tS_DiscoveredSTA rec = s.second->MakeDiscoveredRecord(s.second == station);
          std::list<tS_VisibleStation> l;
          mib.GetPHYRates(s.second, l);
          mib.GetNewSta(s.second, l);
          NID nid;
          s.second->GetNID(nid);
          (void)rec;
        }
        std::map<NID, tS_DiscoveredNetwork*> networks;
        mib.GetNetworks(networks);
        for (auto& net : networks) reads += net.second->mac[5];
        ++reads;
      }
    });
  threads.emplace_back([&] {  // discovery: new stations, a station going and coming back
    uint8_t last = 30;
    while (!stop) {
      TSTovikNodeWrapper fresh = Node(last);
      mib.PLCStationHasBeenConnected(fresh);
      last = static_cast<uint8_t>(last == 200 ? 30 : last + 1);
      TSTovikNodeWrapper peer = Node(7);
      mib.PLCStationHasBeenConnected(peer);
      mib.PLCStationHasBeenDisconnected(peer);
      std::this_thread::yield();
    }
  });
  std::atomic<unsigned long> refreshes{0};
  threads.emplace_back([&] {  // a post-login refresh, and answers that move the station between networks
    bool a = true;
    while (!stop) {
      mib.Refresh();
      tx.Answer(FakeTransactions::kNwInfo, {true, NwInfo({{a ? kNidB : kNidA, 2, 0, 1}})});
      a = !a;
      ++refreshes;
    }
  });
  // Runs until what is checked below has happened (the second network came in through a refresh)
  // and every thread has done a fair share of its work meanwhile. Networks are never forgotten, so
  // what was seen here is still there after the stop. The bound only guards against a hang: a
  // loaded machine may schedule the threads late, and the test waits for them.
  auto networks_seen = [&] {
    std::map<NID, tS_DiscoveredNetwork*> networks;
    mib.GetNetworks(networks);
    return networks.size();
  };
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  bool done = false;
  while (!(done = mib.RefreshThread()->ThreadPasses() >= 20 && reads.load() >= 100 && refreshes.load() >= 4 &&
                  networks_seen() >= 2) &&
         std::chrono::steady_clock::now() < give_up)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_TRUE(done) << "passes " << mib.RefreshThread()->ThreadPasses() << ", reads " << reads.load()
                    << ", refreshes " << refreshes.load() << ", networks " << networks_seen();
  stop = true;
  for (auto& t : threads) t.join();
  mib.UnsetTransactionsManager();
  EXPECT_GT(reads.load(), 0u);
  std::map<NID, tS_DiscoveredNetwork*> networks;
  mib.GetNetworks(networks);
  EXPECT_EQ(networks.size(), 2u);
}

}  // namespace
