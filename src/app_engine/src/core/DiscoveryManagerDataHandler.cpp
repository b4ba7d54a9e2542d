// Discovery's node database: connection, interface, HFID and version changes, and the purge of silent
// nodes, reported to the station database in order and outside the node lock.
#include "core/DiscoveryManagerDataHandler.h"

#include <chrono>
#include <cstring>
#include <utility>

#include "core/EngineTypes.h"
#include "l2driver_discovery.h"
#include "main.h"

namespace engine_app {

int64_t DiscoveryManagerDataHandler::SteadySeconds() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

DiscoveryManagerDataHandler::DiscoveryManagerDataHandler(MibManagerNotifInterface* target, Clock clock,
                                                         Delivery delivery, size_t maxNodes)
    : m_target(target), m_clock(std::move(clock)), m_delivery(delivery), m_maxNodes(maxNodes) {
  if (m_delivery == Delivery::kNotifierThread) m_notifier = std::thread(&DiscoveryManagerDataHandler::NotifierMain, this);
}

DiscoveryManagerDataHandler::~DiscoveryManagerDataHandler() {
  {
    std::lock_guard<std::mutex> g(m_lock);
    m_stop = true;
  }
  m_cv.notify_all();
  if (m_notifier.joinable()) m_notifier.join();
}

uint64_t DiscoveryManagerDataHandler::Key(const uint8_t mac[6]) {
  uint64_t k = 0;
  for (int i = 0; i < 6; ++i) k = (k << 8) | mac[i];
  return k;
}

void DiscoveryManagerDataHandler::UpdateNode(const ts_tovik_node& node, const net_dev* adapter) {
  // A group address (multicast bit) or an all-zero address is never an adapter's own.
  static const uint8_t kZero[6] = {0, 0, 0, 0, 0, 0};
  if ((node.mac[0] & 0x01) != 0 || std::memcmp(node.mac, kZero, 6) == 0) return;

  std::string report;
  {
    std::lock_guard<std::mutex> g(m_lock);
    const int64_t now = m_clock();
    auto it = m_index.find(Key(node.mac));
    if (it == m_index.end()) {
      if (m_nodes.size() >= m_maxNodes) {
        if (m_refused++ == 0) {
          report = "discovery: node table full (" + std::to_string(m_maxNodes) + " nodes), replies from new MACs are ignored";
        }
      } else {
        NodeEntry e;
        e.node = TSTovikNodeWrapper(node, adapter);
        e.lastSeen = now;
        e.interfaceTime = now;
        e.connected = true;
        e.connection = 1;
        m_index.emplace(Key(node.mac), m_nodes.size());
        m_nodes.push_back(e);
        Queue(Event::kConnected, e.node, true);
      }
    } else {
      NodeEntry& e = m_nodes[it->second];
      e.lastSeen = now;
      const uint8_t intf = static_cast<uint8_t>(node.discovery_if);
      if (IsMIIInterface(intf)) {
        // An MII answer is taken at once.
        const bool changed = intf != e.node.GetIntf();
        e.interfaceTime = now;
        e.node.SetIntf(intf, adapter);
        if (changed) Queue(Event::kInterface, e.node);
      } else if (intf == e.node.GetIntf()) {
        e.interfaceTime = now;
      } else if (now - e.interfaceTime > kInterfaceWaitSeconds) {
        // Another non-MII interface only after the old one has been quiet for the interface wait, so a
        // node heard through two paths does not flip between them.
        e.interfaceTime = now;
        e.node.SetIntf(intf, adapter);
        Queue(Event::kInterface, e.node);
      }
      const std::string hfid = node.hfid ? node.hfid : "";
      if (hfid != e.node.GetHFID()) {
        e.node.SetHFID(hfid);
        Queue(Event::kHFID, e.node);
      }
      const auto mmv = static_cast<tE_L2ConfigProtocolVersion>(node.mmv);
      if (mmv != e.node.GetMMV()) {
        e.node.SetMMV(mmv);
        Queue(Event::kMMV, e.node);
      }
      if (!e.connected) Reconnect(e);
    }
  }
  if (!report.empty()) {
    std::function<void(const std::string&)> reporter;
    {
      std::lock_guard<std::mutex> g(m_lock);
      reporter = m_reporter;
    }
    if (reporter) reporter(report);
  }
  if (m_delivery == Delivery::kSynchronous) DeliverOnThisThread();
}

void DiscoveryManagerDataHandler::Purge() {
  {
    std::lock_guard<std::mutex> g(m_lock);
    const int64_t now = m_clock();
    for (NodeEntry& e : m_nodes) {
      if (e.connected && now - e.lastSeen > m_disconnectWait) {
        e.connected = false;
        Queue(Event::kDisconnected, e.node, false, e.connection);
      }
    }
  }
  if (m_delivery == Delivery::kSynchronous) DeliverOnThisThread();
}

void DiscoveryManagerDataHandler::KeepConnectedNodesAlive() {
  std::lock_guard<std::mutex> g(m_lock);
  const int64_t now = m_clock();
  for (NodeEntry& e : m_nodes) {
    if (!e.connected) continue;
    e.lastSeen = now;
    e.interfaceTime = now;
  }
}

uint64_t DiscoveryManagerDataHandler::StationAnswered(const uint8_t mac[6]) {
  std::lock_guard<std::mutex> g(m_lock);
  auto it = m_index.find(Key(mac));
  if (it == m_index.end()) return 0;
  NodeEntry& e = m_nodes[it->second];
  e.lastSeen = m_clock();
  if (!e.connected) Reconnect(e);
  // Handed over by the next reply or purge in the synchronous mode: this caller may hold the
  // transactions lock that a connection's handling takes.
  return e.connection;
}

void DiscoveryManagerDataHandler::Reconnect(NodeEntry& e) {
  e.connected = true;
  ++e.connection;
  // Back before its silence was reported: nobody is told either.
  for (auto it = m_queue.begin(); it != m_queue.end(); ++it) {
    if (it->event == Event::kDisconnected && it->node == e.node) {
      m_queue.erase(it);
      ++m_delivered;  // withdrawn: counts as handed over for WaitUntilDelivered
      return;
    }
  }
  Queue(Event::kConnected, e.node);
}

void DiscoveryManagerDataHandler::SetWaitTimeBeforeDisconnect(int seconds) {
  std::lock_guard<std::mutex> g(m_lock);
  m_disconnectWait = seconds;
}

int DiscoveryManagerDataHandler::GetWaitTimeBeforeDisconnect() const {
  std::lock_guard<std::mutex> g(m_lock);
  return m_disconnectWait;
}

size_t DiscoveryManagerDataHandler::NodeCount() const {
  std::lock_guard<std::mutex> g(m_lock);
  return m_nodes.size();
}

uint64_t DiscoveryManagerDataHandler::RefusedNewNodes() const {
  std::lock_guard<std::mutex> g(m_lock);
  return m_refused;
}

bool DiscoveryManagerDataHandler::IsConnected(const uint8_t mac[6]) const {
  std::lock_guard<std::mutex> g(m_lock);
  auto it = m_index.find(Key(mac));
  return it != m_index.end() && m_nodes[it->second].connected;
}

void DiscoveryManagerDataHandler::SetReporter(std::function<void(const std::string&)> reporter) {
  std::lock_guard<std::mutex> g(m_lock);
  m_reporter = std::move(reporter);
}

void DiscoveryManagerDataHandler::Queue(Event event, const TSTovikNodeWrapper& node, bool fresh, uint64_t connection) {
  // A pending update of the same kind for the same node only needs the latest data.
  if (event == Event::kInterface || event == Event::kHFID || event == Event::kMMV) {
    for (Pending& p : m_queue) {
      if (p.event == event && p.node == node) {
        p.node = node;
        return;
      }
    }
  }
  m_queue.push_back(Pending{event, node, fresh, connection});
  if (fresh) ++m_freshQueued;
  ++m_queued;
  m_cv.notify_all();
}

DiscoveryManagerDataHandler::Pending DiscoveryManagerDataHandler::Take() {
  Pending p = std::move(m_queue.front());
  m_queue.pop_front();
  if (p.fresh) --m_freshQueued;
  return p;
}

void DiscoveryManagerDataHandler::Deliver(const Pending& p) {
  if (!m_target) return;
  TSTovikNodeWrapper node = p.node;
  switch (p.event) {
    case Event::kConnected:
      if (p.fresh) {
        // A new station's identification gives way to the ones queued behind it.
        m_target->PLCNewStationHasBeenConnected(node, [this] { return m_freshQueued.load() > 0; });
      } else {
        m_target->PLCStationHasBeenConnected(node);
      }
      break;
    case Event::kInterface:
      m_target->PLCStationDiscoveredIntfHasBeenUpdated(node);
      break;
    case Event::kDisconnected:
      m_target->PLCStationConnectionEnded(node, p.connection);
      break;
    case Event::kHFID:
      m_target->PLCStationHFIDHasBeenUpdated(node);
      break;
    case Event::kMMV:
      m_target->PLCStationMMVHasBeenUpdated(node);
      break;
  }
}

void DiscoveryManagerDataHandler::DeliverOnThisThread() {
  std::unique_lock<std::mutex> lk(m_lock);
  // Only one thread hands events over at a time; the others leave theirs in the queue for it.
  if (m_delivering) return;
  m_delivering = true;
  while (!m_queue.empty()) {
    Pending p = Take();
    lk.unlock();
    Deliver(p);
    lk.lock();
    ++m_delivered;
  }
  m_delivering = false;
  m_cv.notify_all();
}

void DiscoveryManagerDataHandler::NotifierMain() {
  std::unique_lock<std::mutex> lk(m_lock);
  for (;;) {
    m_cv.wait(lk, [this] { return m_stop || !m_queue.empty(); });
    if (m_stop) return;
    Pending p = Take();
    m_delivering = true;
    lk.unlock();
    Deliver(p);
    lk.lock();
    m_delivering = false;
    ++m_delivered;
    m_cv.notify_all();
  }
}

void DiscoveryManagerDataHandler::WaitUntilDelivered() {
  std::unique_lock<std::mutex> lk(m_lock);
  const uint64_t target = m_queued;
  m_cv.wait(lk, [&] { return m_stop || (m_delivered >= target && !m_delivering); });
}

}  // namespace engine_app
