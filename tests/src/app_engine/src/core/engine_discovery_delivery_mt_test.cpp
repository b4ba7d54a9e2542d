// Node events are handed to the station database on discovery's notifier thread: while the station
// database is busy with a slow query, replies keep being handled, last-seen times stay current and the
// purge keeps its judgement; the events arrive afterwards in the order they were decided. A new node
// comes with a question that tells whether more new nodes wait behind it. Also replies from several
// capture threads at once against the purge.
#include <atomic>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "core/DiscoveryManager.h"
#include "src/app_engine/src/core/engine_discovery_fakes.h"

namespace {

using enginetest::Confirm;
using enginetest::NodeEvent;

// Blocks in the connected event of one station until released, as a version query of a station that
// does not answer (or waits for the transactions lock) would.
class SlowMib : public enginetest::RecordingMib {
 public:
  explicit SlowMib(uint8_t slowStation) : m_slow(slowStation) {}
  void Release() {
    std::lock_guard<std::mutex> g(m_gate);
    m_released = true;
    m_cv.notify_all();
  }
  void WaitUntilBlocked() {
    std::unique_lock<std::mutex> g(m_gate);
    m_cv.wait(g, [this] { return m_blocked; });
  }

 protected:
  void Add(const char* kind, engine_app::TSTovikNodeWrapper& n) override {
    RecordingMib::Add(kind, n);
    if (std::string(kind) == "connected" && n.MACBytes()[5] == m_slow) {
      std::unique_lock<std::mutex> g(m_gate);
      m_blocked = true;
      m_cv.notify_all();
      m_cv.wait(g, [this] { return m_released; });
    }
  }

 private:
  const uint8_t m_slow;
  std::mutex m_gate;
  std::condition_variable m_cv;
  bool m_blocked = false, m_released = false;
};

struct Rig {
  std::atomic<int64_t> now{5000};
  std::unique_ptr<engine_app::DiscoveryManager> dm;

  explicit Rig(engine_app::MibManagerNotifInterface* mib) {
    engine_app::DiscoveryManager::Options o;
    o.list_interfaces = [] {
      return enginetest::MakeInterfaces({{"eth0", "02:00:00:00:AA:01"}, {"eth1", "02:00:00:00:AA:02"}});
    };
    o.make_thread = [](const net_dev* a, engine_app::FrameSink) -> std::unique_ptr<engine_app::ISnifferThread> {
      return std::make_unique<enginetest::FakeSniffer>(a, false, false);
    };
    o.clock = [this] { return now.load(); };
    o.sleeper = [this](int ms) { now += ms / 1000; };
    o.start_discovery_thread = false;
    dm = std::make_unique<engine_app::DiscoveryManager>(nullptr, o);
    dm->Init(mib);
    dm->ConfigureWaitTimeBeforeMarkANodeAsDisconnected(5);
    const uint8_t m1[6] = {0x02, 0, 0, 0, 0xAA, 0x01};
    const uint8_t m2[6] = {0x02, 0, 0, 0, 0xAA, 0x02};
    dm->EnableAdapter(m1, true);
    dm->EnableAdapter(m2, true);
  }
  void Reply(uint8_t index, uint8_t last, uint8_t hi = 0) {
    std::vector<uint8_t> f = Confirm(last, 0, "", 1, hi);
    dm->GotPacket(index, f.data(), static_cast<unsigned>(f.size()));
  }
  bool Connected(uint8_t last) {
    const uint8_t mac[6] = {0x02, 0x5A, 0, 0, 0, last};
    return dm->NodeDatabase()->IsConnected(mac);
  }
};

TEST(EngineDiscoveryDelivery, SlowStationDatabaseStallsNeitherRepliesNorPurge) {
  SlowMib mib(99);
  Rig rig(&mib);
  rig.Reply(1, 1);
  rig.Reply(1, 2);
  rig.dm->NodeDatabase()->WaitUntilDelivered();
  rig.Reply(2, 99);  // its connected event blocks the station database
  mib.WaitUntilBlocked();
  // 20 s of discovery while the query runs: station 1 keeps answering, station 2 is silent.
  for (int i = 0; i < 20; ++i) {
    rig.Reply(1, 1);
    rig.dm->Thread()->RunOnce();
    EXPECT_TRUE(rig.Connected(1)) << "second " << i;
  }
  EXPECT_FALSE(rig.Connected(2));
  EXPECT_EQ(mib.Count("disconnected"), 0u);  // decided, not yet handed over
  mib.Release();
  rig.dm->NodeDatabase()->WaitUntilDelivered();
  std::vector<NodeEvent> ev = mib.Take();
  ASSERT_EQ(ev.size(), 5u);
  EXPECT_EQ(ev[0].kind + std::to_string(ev[0].last), "connected1");
  EXPECT_EQ(ev[1].kind + std::to_string(ev[1].last), "connected2");
  EXPECT_EQ(ev[2].kind + std::to_string(ev[2].last), "connected99");
  EXPECT_EQ(ev[3].kind + std::to_string(ev[3].last), "disconnected2");
  // Station 99 went silent too while its own query ran.
  EXPECT_EQ(ev[4].kind + std::to_string(ev[4].last), "disconnected99");
}

// Holds the report of the first new node until released, and notes for every new node what its
// question answered while the report ran.
class AskingMib : public SlowMib {
 public:
  explicit AskingMib(uint8_t slowStation) : SlowMib(slowStation) {}
  void PLCNewStationHasBeenConnected(engine_app::TSTovikNodeWrapper& n,
                                     const std::function<bool()>& othersWaiting) override {
    PLCStationHasBeenConnected(n);  // recorded (and held) as any connection
    std::lock_guard<std::mutex> g(m_lock);
    m_answers += std::to_string(n.MACBytes()[5]) + (othersWaiting() ? "+ " : "- ");
  }
  std::string Answers() {
    std::lock_guard<std::mutex> g(m_lock);
    return m_answers;
  }

 private:
  std::mutex m_lock;
  std::string m_answers;
};

TEST(EngineDiscoveryDelivery, NewNodeIsToldWhetherMoreNewNodesWaitBehindIt) {
  AskingMib mib(1);
  Rig rig(&mib);
  rig.Reply(1, 1);
  mib.WaitUntilBlocked();
  rig.Reply(1, 1);  // known: no new node
  rig.Reply(1, 2);
  rig.Reply(2, 3);
  mib.Release();
  rig.dm->NodeDatabase()->WaitUntilDelivered();
  // Station 1 asked once 2 and 3 were queued; 2 with 3 behind it; 3 last.
  EXPECT_EQ(mib.Answers(), "1+ 2+ 3- ");
  EXPECT_EQ(mib.Count("connected"), 3u);
}

TEST(EngineDiscoveryDelivery, PendingUpdatesOfOneNodeAreMerged) {
  SlowMib mib(99);
  Rig rig(&mib);
  rig.Reply(1, 99);
  mib.WaitUntilBlocked();
  // A node that changes its name with every reply while the station database is busy.
  for (int i = 0; i < 1000; ++i) {
    std::vector<uint8_t> f = Confirm(5, 0, "name" + std::to_string(i), 1);
    rig.dm->GotPacket(1, f.data(), static_cast<unsigned>(f.size()));
  }
  mib.Release();
  rig.dm->NodeDatabase()->WaitUntilDelivered();
  std::vector<NodeEvent> ev = mib.Take();
  ASSERT_EQ(ev.size(), 3u);  // connected 99, connected 5, one HFID update with the latest name
  EXPECT_EQ(ev[2].kind, "hfid");
  EXPECT_EQ(ev[2].hfid, "name999");
}

TEST(EngineDiscoveryDelivery, CaptureThreadsAndPurgeAtOnce) {
  enginetest::RecordingMib mib;
  Rig rig(&mib);
  std::atomic<bool> stop{false};
  std::atomic<int> rounds[3] = {{0}, {0}, {0}};
  // Two capture threads, each answering for its own 50 stations; a third of them stop answering.
  auto capture = [&](uint8_t index) {
    while (!stop) {
      for (int s = 0; s < 50; ++s) {
        if (s % 3 == 0 && rig.now.load() > 5010) continue;
        rig.Reply(index, static_cast<uint8_t>(s), index);
      }
      ++rounds[index];
      std::this_thread::yield();
    }
  };
  std::thread a(capture, 1), b(capture, 2);
  for (int i = 0; i < 30; ++i) {
    // Each discovery pass (one second of the injected clock) waits until both capture threads have
    // answered a whole round since the last one, so a thread the scheduler starves cannot look silent.
    int seen1 = rounds[1], seen2 = rounds[2];
    auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while ((rounds[1] < seen1 + 2 || rounds[2] < seen2 + 2) && std::chrono::steady_clock::now() < give_up)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    rig.dm->Thread()->RunOnce();
  }
  stop = true;
  a.join();
  b.join();
  rig.dm->NodeDatabase()->WaitUntilDelivered();
  // Per station the events alternate connected / disconnected, starting with connected.
  std::map<std::pair<uint8_t, uint8_t>, std::string> last;
  for (const NodeEvent& e : mib.Take()) {
    std::string& prev = last[{e.hi, e.last}];
    EXPECT_NE(prev, e.kind) << int(e.hi) << "/" << int(e.last);
    if (prev.empty()) {
      EXPECT_EQ(e.kind, "connected");
    }
    prev = e.kind;
  }
  EXPECT_EQ(last.size(), 100u);
  EXPECT_EQ(rig.dm->NodeDatabase()->NodeCount(), 100u);
  for (uint8_t hi = 1; hi <= 2; ++hi) {
    for (int s = 0; s < 50; ++s) {
      const uint8_t mac[6] = {0x02, 0x5A, 0, 0, hi, static_cast<uint8_t>(s)};
      EXPECT_EQ(rig.dm->NodeDatabase()->IsConnected(mac), s % 3 != 0) << int(hi) << "/" << s;
    }
  }
}

}  // namespace
