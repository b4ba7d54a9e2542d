// Discovery over veth pairs with the simulated adapter, on the real clock and real captures: a station
// that answers is reported connected on the answers to the first two broadcasts (a second apart), and
// disconnected after it falls silent, not before the disconnect wait the GUI sets (5 s) and within the
// passes that make it up (a pass is a second, or longer on a loaded machine); 64 stations of two logical
// networks, one behind each of two host interfaces, are all discovered. How long the answers take to be
// reported is the discovery benchmark's to measure (load stretches it, not a fault); the injected
// clock's tests time the passes exactly.
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <functional>
#include <thread>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/DiscoveryManager.h"
#include "main.h"
#include "support/netns.h"
#include "support/simadapter/sim_adapter.h"
#include "support/simadapter/sim_discovery_responder.h"

namespace {

using Clock = std::chrono::steady_clock;

// Records node events with the time they arrived; lets a test wait for a count.
class TimedMib : public engine_app::MibManagerNotifInterface {
 public:
  struct Event {
    std::string kind;
    engine_app::TSTovikNodeWrapper node;
    Clock::time_point at;
    unsigned pass = 0;  // of the discovery thread (`pass` set), when the event came
  };
  std::function<unsigned()> pass;
  void PLCStationHasBeenConnected(engine_app::TSTovikNodeWrapper& n) override { Add("connected", n); }
  void PLCStationDiscoveredIntfHasBeenUpdated(engine_app::TSTovikNodeWrapper& n) override { Add("interface", n); }
  void PLCStationHasBeenDisconnected(engine_app::TSTovikNodeWrapper& n) override { Add("disconnected", n); }
  void PLCStationHFIDHasBeenUpdated(engine_app::TSTovikNodeWrapper& n) override { Add("hfid", n); }
  void PLCStationMMVHasBeenUpdated(engine_app::TSTovikNodeWrapper& n) override { Add("mmv", n); }

  // Waits until `count` events of that kind arrived or the time ran out; true when they did.
  bool WaitFor(const std::string& kind, size_t count, std::chrono::milliseconds limit) {
    std::unique_lock<std::mutex> g(m_lock);
    return m_cv.wait_for(g, limit, [&] { return CountLocked(kind) >= count; });
  }
  std::vector<Event> Events() {
    std::lock_guard<std::mutex> g(m_lock);
    return m_events;
  }

 private:
  void Add(const char* kind, engine_app::TSTovikNodeWrapper& n) {
    std::lock_guard<std::mutex> g(m_lock);
    m_events.push_back(Event{kind, n, Clock::now(), pass ? pass() : 0u});
    m_cv.notify_all();
  }
  size_t CountLocked(const std::string& kind) const {
    size_t c = 0;
    for (const Event& e : m_events) c += e.kind == kind;
    return c;
  }
  std::mutex m_lock;
  std::condition_variable m_cv;
  std::vector<Event> m_events;
};

// One host interface with a simulated adapter behind it.
struct Segment {
  std::unique_ptr<testsupport::VethPair> pair;
  std::unique_ptr<simadapter::SimAdapter> sim;
  std::unique_ptr<simadapter::DiscoveryResponder> discovery;
  uint8_t hostMac[6];

  Segment(const std::string& host, const std::string& adapter, uint8_t n) {
    pair = std::make_unique<testsupport::VethPair>(host, adapter);
    char text[18];
    std::snprintf(text, sizeof text, "02:00:00:00:e0:%02x", n);
    testsupport::VethPair::SetMac(host, text);
    const uint8_t mac[6] = {0x02, 0, 0, 0, 0xE0, n};
    std::memcpy(hostMac, mac, 6);
    sim = std::make_unique<simadapter::SimAdapter>(adapter);
    discovery = std::make_unique<simadapter::DiscoveryResponder>(adapter);
  }
  bool Start(std::string* why) { return sim->Start(why) && discovery->Start(why); }
};

// The discovery thread's waits between passes: they last their time, but for the `held`-th (none: 0),
// which holds the thread until the case lets it go (so that what is connected meanwhile came off the
// broadcasts before it). Counts the passes.
class Passes {
 public:
  explicit Passes(unsigned held) : m_held(held) {}
  engine_app::DiscoveryThread::Sleeper Sleeper() {
    return [this](int ms) {
      std::unique_lock<std::mutex> g(m_lock);
      ++m_passes;
      if (m_passes == m_held) m_cv.wait(g, [this] { return m_released; });
      m_cv.wait_for(g, std::chrono::milliseconds(ms), [this] { return m_ended; });
    };
  }
  void Release() {
    std::lock_guard<std::mutex> g(m_lock);
    m_released = true;
    m_cv.notify_all();
  }
  // The thread is to stop: no wait holds it any more.
  void End() {
    std::lock_guard<std::mutex> g(m_lock);
    m_released = m_ended = true;
    m_cv.notify_all();
  }
  unsigned Count() {
    std::lock_guard<std::mutex> g(m_lock);
    return m_passes;
  }

 private:
  const unsigned m_held;
  std::mutex m_lock;
  std::condition_variable m_cv;
  unsigned m_passes = 0;
  bool m_released = false, m_ended = false;
};

std::unique_ptr<engine_app::DiscoveryManager> StartDiscovery(TimedMib* mib, const std::vector<Segment*>& segments,
                                                             Passes* passes) {
  engine_app::DiscoveryManager::Options o;
  o.sleeper = passes->Sleeper();
  // The events on the thread that found them: a disconnection comes in the pass that judged it.
  o.delivery = engine_app::DiscoveryManagerDataHandler::Delivery::kSynchronous;
  mib->pass = [passes] { return passes->Count(); };
  o.list_interfaces = [] { return l2driver_findalldevs(1); };  // the veth devices made just now
  auto dm = std::make_unique<engine_app::DiscoveryManager>(nullptr, o);
  dm->ConfigureWaitTimeBeforeMarkANodeAsDisconnected(5);
  dm->Init(mib);
  // Only the host ends: the adapter ends of the pairs are interfaces of this namespace too.
  for (Segment* s : segments) dm->EnableAdapter(s->hostMac, true);
  return dm;
}

// However a case ends, the discovery thread is let go of its passes before the manager is destroyed.
struct DiscoveryEnds {
  Passes& passes;
  std::unique_ptr<engine_app::DiscoveryManager>& dm;
  ~DiscoveryEnds() {
    passes.End();
    dm.reset();
  }
};

TEST(EngineDiscoveryNet, ConnectedOnTheFirstTwoBroadcastsDisconnectedAboutSixSecondsAfterSilence) {
  REQUIRE_PRIVATE_NETNS();
  Segment seg("edh1", "eda1", 1);
  const simadapter::Mac station = {0x02, 0x5A, 0, 0, 0, 0x01};
  seg.discovery->AddStation({station, "Living room", 0, 2, false});
  std::string why;
  ASSERT_TRUE(seg.Start(&why)) << why;
  TimedMib mib;
  Passes passes(2);
  auto dm = StartDiscovery(&mib, {&seg}, &passes);
  const DiscoveryEnds ends{passes, dm};
  std::vector<engine_app::tS_NetworkAdapter> adapters;
  dm->GetNetworkAdapters(adapters);
  EXPECT_TRUE(dm->GetSkippedAdapters().empty());

  // The thread waits after its second broadcast (a second after the first) until the station is reported.
  ASSERT_TRUE(mib.WaitFor("connected", 1, std::chrono::seconds(60))) << "waited for the station to be connected";
  EXPECT_LE(seg.discovery->RequestsSeen(), 2u) << "broadcasts before the station was connected";
  TimedMib::Event c = mib.Events()[0];
  EXPECT_EQ(c.node.GetHFID(), "Living room");
  EXPECT_EQ(c.node.GetMMV(), engine_app::L2_CONFIG_PROTOCOL_V2);
  EXPECT_EQ(c.node.GetPcapMACAddress(), "02:00:00:00:E0:01");
  passes.Release();

  // Still answering for a few passes, then silent.
  for (const auto until = Clock::now() + std::chrono::seconds(60);
       seg.discovery->RequestsSeen() < 3 && Clock::now() < until;)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_GE(seg.discovery->RequestsSeen(), 3u) << "waited for three broadcasts";
  const Clock::time_point silent = Clock::now();
  const unsigned passesBefore = passes.Count();
  seg.discovery->SetSilent(station, true);
  ASSERT_TRUE(mib.WaitFor("disconnected", 1, std::chrono::seconds(60))) << "waited for the station to be disconnected";
  std::vector<TimedMib::Event> ev = mib.Events();
  ASSERT_EQ(ev.size(), 2u);
  EXPECT_EQ(ev[1].kind, "disconnected");
  const auto after = std::chrono::duration_cast<std::chrono::milliseconds>(ev[1].at - silent);
  // Whole seconds of silence, judged once a pass: more than 5 s, and at the latest in the pass that
  // ends the seventh second after the silence began (its last answer may come a pass late); a
  // pass lasts a second, longer on a loaded machine, which only takes passes off.
  EXPECT_GE(after.count(), 4000);
  EXPECT_LE(ev[1].pass - passesBefore, 7u) << "passes of silence before the station was disconnected";
  std::printf("disconnected %lld ms, %u passes after falling silent\n", static_cast<long long>(after.count()),
              ev[1].pass - passesBefore);
  // It answers again: reported connected once more.
  seg.discovery->SetSilent(station, false);
  ASSERT_TRUE(mib.WaitFor("connected", 2, std::chrono::seconds(60))) << "waited for the station to be connected again";
}

TEST(EngineDiscoveryNet, SixtyFourStationsOfTwoNetworksAllDiscovered) {
  REQUIRE_PRIVATE_NETNS();
  Segment a("edh2", "eda2", 2), b("edh3", "eda3", 3);
  for (uint8_t i = 0; i < 32; ++i) {
    a.discovery->AddStation({{0x02, 0x5A, 0, 0, 0x0A, i}, "net A " + std::to_string(i), static_cast<uint8_t>(i % 5), 1, false});
    b.discovery->AddStation({{0x02, 0x5A, 0, 0, 0x0B, i}, "net B " + std::to_string(i), static_cast<uint8_t>(i % 5), 2, false});
  }
  std::string why;
  ASSERT_TRUE(a.Start(&why)) << why;
  ASSERT_TRUE(b.Start(&why)) << why;
  TimedMib mib;
  Passes passes(0);
  auto dm = StartDiscovery(&mib, {&a, &b}, &passes);
  const DiscoveryEnds ends{passes, dm};
  // A burst of 32 answers on each interface may lose some on a loaded machine: the next passes bring them.
  ASSERT_TRUE(mib.WaitFor("connected", 64, std::chrono::seconds(60))) << "waited for the 64 stations to be connected";
  std::map<std::pair<int, int>, std::string> seen;  // (network, station) -> host adapter
  for (const TimedMib::Event& e : mib.Events()) {
    ASSERT_EQ(e.kind, "connected");
    const uint8_t* m = e.node.MACBytes();
    seen[{m[4], m[5]}] = e.node.GetPcapMACAddress();
  }
  ASSERT_EQ(seen.size(), 64u);
  for (int i = 0; i < 32; ++i) {
    EXPECT_EQ(seen[std::make_pair(0x0A, i)], "02:00:00:00:E0:02");
    EXPECT_EQ(seen[std::make_pair(0x0B, i)], "02:00:00:00:E0:03");
  }
  EXPECT_EQ(dm->NodeDatabase()->NodeCount(), 64u);
}

}  // namespace
