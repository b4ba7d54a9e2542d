// DiscoveryManagerDataHandler: discovery's node database. It keeps one entry per node that answered
// the discovery broadcast (MAC, HFID, interface, protocol version, last-seen time), decides when a node
// is connected, changed interface, HFID or version, or went silent, and reports that to the station
// database.
//
// The node lock is held only while the entries are read or changed; the events are queued under it and
// handed to the station database afterwards, one at a time and in order, either by the thread that
// produced them (synchronous mode, used by tests) or by a notifier thread of the handler's own. So a
// slow event handler (a new station's version query waits for the device and for the transactions
// lock) never keeps other replies from being handled or last-seen times from being kept current, and
// the purge never sees stale times because of it. A node never seen before is handed over with a
// question that tells whether more such nodes wait in the queue behind it, so that a new station that
// does not answer gives way to them.
//
// A node's connections are numbered (its first one 1, each return the next number), and a report that
// a node went silent names the connection it ends. A station that answers the engine itself (a session
// opened to it) counts as seen then, like a reply: its silence is counted from that answer, and when it
// had already been found silent it is connected again at once. Its silence report is then dropped
// while still queued; one already handed over names a connection older than the station's answer, and
// the station database knows that report for a stale one.
//
// A flood of replies from random MACs cannot grow memory without bound: at most `maxNodes` distinct
// nodes are taken in (each becomes a station that lives as long as the engine); later new MACs are
// refused and counted. Pending update events of one node are merged, so the queue stays bounded too.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "core/EngineInterfaces.h"
#include "core/TSTovikNodeWrapper.h"

struct ts_tovik_node;
struct net_dev;

namespace engine_app {

class DiscoveryManagerDataHandler {
 public:
  // Monotonic time in seconds.
  using Clock = std::function<int64_t()>;
  static int64_t SteadySeconds();

  static constexpr int kDefaultDisconnectWaitSeconds = 3;
  static constexpr int kInterfaceWaitSeconds = 5;
  static constexpr size_t kDefaultMaxNodes = 1024;

  enum class Delivery { kSynchronous, kNotifierThread };

  DiscoveryManagerDataHandler(MibManagerNotifInterface* target, Clock clock = SteadySeconds,
                              Delivery delivery = Delivery::kNotifierThread, size_t maxNodes = kDefaultMaxNodes);
  ~DiscoveryManagerDataHandler();
  DiscoveryManagerDataHandler(const DiscoveryManagerDataHandler&) = delete;
  DiscoveryManagerDataHandler& operator=(const DiscoveryManagerDataHandler&) = delete;

  // One discovery reply, captured on `adapter`. Replies from a group or all-zero source address are
  // dropped: no adapter has one.
  void UpdateNode(const ts_tovik_node& node, const net_dev* adapter);
  // Reports every connected node unseen for more than the disconnect wait as disconnected.
  void Purge();
  // While muted: every connected node counts as seen now, so none times out.
  void KeepConnectedNodesAlive();
  // The station answered the engine (a session opened to it): seen now. A node found silent is
  // connected again; its silence report is withdrawn while still queued, else followed by a connected
  // one. Returns the number of the node's connection now, 0 for a node discovery never heard.
  uint64_t StationAnswered(const uint8_t mac[6]);

  void SetWaitTimeBeforeDisconnect(int seconds);
  int GetWaitTimeBeforeDisconnect() const;

  // Blocks until every event queued so far has been handed over (notifier-thread mode); for tests.
  void WaitUntilDelivered();

  size_t NodeCount() const;
  uint64_t RefusedNewNodes() const;
  // Connected state of a node, for tests and diagnostics; false for an unknown MAC.
  bool IsConnected(const uint8_t mac[6]) const;

  // Called once, with a message, when the first new MAC is refused because the table is full.
  void SetReporter(std::function<void(const std::string&)> reporter);

 private:
  struct NodeEntry {
    TSTovikNodeWrapper node;
    int64_t lastSeen = 0;
    int64_t interfaceTime = 0;
    bool connected = false;
    uint64_t connection = 0;  // the number of its latest connection
  };
  enum class Event { kConnected, kInterface, kDisconnected, kHFID, kMMV };
  struct Pending {
    Event event;
    TSTovikNodeWrapper node;
    bool fresh = false;  // a connection of a node never seen before
    uint64_t connection = 0;  // of a disconnection: the connection it ends
  };

  static uint64_t Key(const uint8_t mac[6]);
  // Under m_lock.
  void Queue(Event event, const TSTovikNodeWrapper& node, bool fresh = false, uint64_t connection = 0);
  // Under m_lock: the node is connected again (its next connection).
  void Reconnect(NodeEntry& e);
  // Under m_lock: the next event, taken off the queue.
  Pending Take();
  // Hands the queued events over; called without m_lock.
  void DeliverOnThisThread();
  void Deliver(const Pending& p);
  void NotifierMain();

  MibManagerNotifInterface* const m_target;
  const Clock m_clock;
  const Delivery m_delivery;
  const size_t m_maxNodes;

  mutable std::mutex m_lock;  // the discovery mutex: entries, waits, queue
  std::vector<NodeEntry> m_nodes;
  std::unordered_map<uint64_t, size_t> m_index;  // MAC key -> entry
  int m_disconnectWait = kDefaultDisconnectWaitSeconds;
  uint64_t m_refused = 0;
  std::function<void(const std::string&)> m_reporter;

  std::deque<Pending> m_queue;
  // Connections of never-seen nodes in the queue; read without the lock while one is handed over.
  std::atomic<size_t> m_freshQueued{0};
  bool m_delivering = false;   // a thread is handing events over
  uint64_t m_queued = 0;       // events queued so far
  uint64_t m_delivered = 0;    // events handed over so far
  std::condition_variable m_cv;
  bool m_stop = false;
  std::thread m_notifier;
};

}  // namespace engine_app
