// Discovery of 64 stations in two logical networks, one behind each of two host interfaces (veth
// pairs): the time from the discovery thread's start (first broadcast) until the last station is known
// to the station database, with real captures and the real clock; and the cost of handling one reply
// in discovery's node database for tables of 64 and 1024 known nodes.
//
// The program moves itself into a private network namespace first (needs root or unprivileged user
// namespaces), so no frame reaches a real interface. A small responder on the far end of each pair
// answers every discovery request with one confirm per station.
#include <arpa/inet.h>
#include <linux/if_packet.h>
#include <net/if.h>
#include <poll.h>
#include <sched.h>
#include <sys/socket.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/DiscoveryManager.h"
#include "l2driver_discovery.h"
#include "main.h"
#include "support/netns.h"

namespace {

bool g_ready = false;

bool MakeNamespace() {
  std::string why;
  if (testsupport::EnterNetnsWithVethPairs({{"dbh0", "dba0", "02:00:00:00:db:00", ""},
                                            {"dbh1", "dba1", "02:00:00:00:db:01", ""}},
                                           &why))
    return true;
  std::fprintf(stderr, "%s\n", why.c_str());
  return false;
}

// Answers every discovery request on its device with one confirm per station.
class Responder {
 public:
  Responder(const char* dev, uint8_t network, int stations) : m_network(network), m_stations(stations) {
    m_fd = ::socket(AF_PACKET, SOCK_RAW, htons(0x8912));
    struct sockaddr_ll sll;
    std::memset(&sll, 0, sizeof sll);
    sll.sll_family = AF_PACKET;
    sll.sll_protocol = htons(0x8912);
    sll.sll_ifindex = static_cast<int>(if_nametoindex(dev));
    m_ifindex = sll.sll_ifindex;
    if (m_fd < 0 || ::bind(m_fd, reinterpret_cast<sockaddr*>(&sll), sizeof sll) != 0) std::perror("responder");
    m_thread = std::thread([this] { Run(); });
  }
  ~Responder() {
    m_stop = true;
    m_thread.join();
    ::close(m_fd);
  }

 private:
  void Run() {
    uint8_t buf[2048];
    while (!m_stop) {
      struct pollfd p = {m_fd, POLLIN, 0};
      if (::poll(&p, 1, 20) <= 0) continue;
      struct sockaddr_ll from;
      socklen_t fl = sizeof from;
      ssize_t n = ::recvfrom(m_fd, buf, sizeof buf, 0, reinterpret_cast<sockaddr*>(&from), &fl);
      if (n < 60 || from.sll_pkttype == PACKET_OUTGOING || buf[15] != 0x70 || buf[16] != 0xA0) continue;
      for (int s = 0; s < m_stations; ++s) {
        uint8_t f[60] = {0};
        std::memcpy(f, buf + 6, 6);  // to the requester
        const uint8_t src[6] = {0x02, 0x5A, 0, 0, m_network, static_cast<uint8_t>(s)};
        std::memcpy(f + 6, src, 6);
        const uint8_t head[] = {0x89, 0x12, 0x01, 0x71, 0xA0, 0x00, 0x00, 0x02, 0xB7, 0x5E, 0x00, 0x00, 0x04,
                                'n',  'o',  'd',  'e'};
        std::memcpy(f + 12, head, sizeof head);
        struct sockaddr_ll to;
        std::memset(&to, 0, sizeof to);
        to.sll_family = AF_PACKET;
        to.sll_ifindex = m_ifindex;
        to.sll_halen = 6;
        std::memcpy(to.sll_addr, f, 6);
        ::sendto(m_fd, f, sizeof f, 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
      }
    }
  }
  const uint8_t m_network;
  const int m_stations;
  int m_fd = -1;
  int m_ifindex = 0;
  std::atomic<bool> m_stop{false};
  std::thread m_thread;
};

class CountingMib : public engine_app::MibManagerNotifInterface {
 public:
  void PLCStationHasBeenConnected(engine_app::TSTovikNodeWrapper&) override {
    std::lock_guard<std::mutex> g(m_lock);
    ++m_connected;
    m_cv.notify_all();
  }
  void PLCStationDiscoveredIntfHasBeenUpdated(engine_app::TSTovikNodeWrapper&) override {}
  void PLCStationHasBeenDisconnected(engine_app::TSTovikNodeWrapper&) override {}
  void PLCStationHFIDHasBeenUpdated(engine_app::TSTovikNodeWrapper&) override {}
  void PLCStationMMVHasBeenUpdated(engine_app::TSTovikNodeWrapper&) override {}
  bool WaitFor(int n) {
    std::unique_lock<std::mutex> g(m_lock);
    return m_cv.wait_for(g, std::chrono::seconds(10), [&] { return m_connected >= n; });
  }

 private:
  std::mutex m_lock;
  std::condition_variable m_cv;
  int m_connected = 0;
};

void BM_DiscoverSixtyFourStations(benchmark::State& state) {
  if (!g_ready) {
    state.SkipWithError("no private network namespace");
    return;
  }
  Responder ra("dba0", 0x0A, 32), rb("dba1", 0x0B, 32);
  double worst = 0;
  for (auto _ : state) {
    CountingMib mib;
    engine_app::DiscoveryManager::Options o;
    o.list_interfaces = [] { return l2driver_findalldevs(1); };
    o.start_discovery_thread = false;
    engine_app::DiscoveryManager dm(nullptr, o);
    dm.Init(&mib);
    const uint8_t h0[6] = {0x02, 0, 0, 0, 0xDB, 0x00}, h1[6] = {0x02, 0, 0, 0, 0xDB, 0x01};
    dm.EnableAdapter(h0, true);
    dm.EnableAdapter(h1, true);
    const auto start = std::chrono::steady_clock::now();
    dm.Thread()->Start();  // the first broadcast goes out at once
    if (!mib.WaitFor(64)) {
      state.SkipWithError("not every station was discovered");
      break;
    }
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    worst = std::max(worst, ms);
    state.SetIterationTime(ms / 1000.0);
  }
  state.counters["worst_ms"] = worst;
}
BENCHMARK(BM_DiscoverSixtyFourStations)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

class NullMib : public engine_app::MibManagerNotifInterface {
 public:
  void PLCStationHasBeenConnected(engine_app::TSTovikNodeWrapper&) override {}
  void PLCStationDiscoveredIntfHasBeenUpdated(engine_app::TSTovikNodeWrapper&) override {}
  void PLCStationHasBeenDisconnected(engine_app::TSTovikNodeWrapper&) override {}
  void PLCStationHFIDHasBeenUpdated(engine_app::TSTovikNodeWrapper&) override {}
  void PLCStationMMVHasBeenUpdated(engine_app::TSTovikNodeWrapper&) override {}
};

// One reply of a known node: lookup, last-seen, interface, HFID and version checks.
void BM_NodeDatabaseReply(benchmark::State& state) {
  NullMib mib;
  const int nodes = static_cast<int>(state.range(0));
  engine_app::DiscoveryManagerDataHandler db(&mib, engine_app::DiscoveryManagerDataHandler::SteadySeconds,
                                             engine_app::DiscoveryManagerDataHandler::Delivery::kSynchronous);
  char hfid[] = "node";
  std::vector<ts_tovik_node> replies(static_cast<size_t>(nodes));
  for (int i = 0; i < nodes; ++i) {
    ts_tovik_node& n = replies[static_cast<size_t>(i)];
    const uint8_t mac[6] = {0x02, 0x5A, 0, 0, static_cast<uint8_t>(i >> 8), static_cast<uint8_t>(i)};
    std::memcpy(n.mac, mac, 6);
    n.hfid = hfid;
    n.mmv = 1;
    db.UpdateNode(n, nullptr);
  }
  size_t i = 0;
  for (auto _ : state) {
    db.UpdateNode(replies[i], nullptr);
    if (++i == replies.size()) i = 0;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_NodeDatabaseReply)->Arg(64)->Arg(1024);

}  // namespace

int main(int argc, char** argv) {
  g_ready = MakeNamespace();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
