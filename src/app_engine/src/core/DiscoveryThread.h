// The discovery thread: once a second it broadcasts the discovery frame on every enabled interface and
// then purges the nodes that stayed silent; while muted it only keeps the connected nodes alive.
#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace engine_app {

class SnifferSessionsHandler;
class DiscoveryManagerDataHandler;

class IDiscoveryThread {
 public:
  IDiscoveryThread(SnifferSessionsHandler* sessions, DiscoveryManagerDataHandler* nodes)
      : m_sessions(sessions), m_nodes(nodes) {}
  virtual ~IDiscoveryThread() = default;
  virtual void Start() = 0;

  void Suspend(bool on) { m_suspended = on; }
  bool IsSuspended() const { return m_suspended.load(); }

 protected:
  SnifferSessionsHandler* const m_sessions;
  DiscoveryManagerDataHandler* const m_nodes;
  std::atomic<bool> m_suspended{false};
};

class DiscoveryThread : public IDiscoveryThread {
 public:
  static constexpr int kPassMs = 1000;
  // Waits the given milliseconds (tests advance an injected clock instead).
  using Sleeper = std::function<void(int ms)>;

  // passMs: the wait between two broadcasts (tests lengthen it).
  DiscoveryThread(SnifferSessionsHandler* sessions, DiscoveryManagerDataHandler* nodes, Sleeper sleeper = nullptr,
                  int passMs = kPassMs);
  ~DiscoveryThread() override;  // stops and joins

  void Start() override;
  // Ends the current wait between passes at once (or the next one, when none is under way), so that
  // an interface just enabled gets its broadcast now rather than up to a whole pass later.
  void Wake();
  // One pass of the loop: broadcast, wait, purge (or, muted: wait, keep alive).
  void RunOnce();
  // Number of broadcasts sent (one per enabled interface and pass), for tests.
  unsigned long BroadcastsSent() const { return m_sent.load(); }
  // Number of waits between passes begun, for tests.
  unsigned long WaitsBegun() const { return m_waits.load(); }

 private:
  void Wait(int ms);
  void ThreadMain();

  Sleeper m_sleeper;
  const int m_passMs;
  std::mutex m_lock;
  std::condition_variable m_cv;
  bool m_stop = false;
  bool m_wake = false;
  std::thread m_thread;
  std::atomic<unsigned long> m_sent{0};
  std::atomic<unsigned long> m_waits{0};
};

}  // namespace engine_app
