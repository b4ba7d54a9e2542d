// The discovery thread's loop.
#include "core/DiscoveryThread.h"

#include <chrono>
#include <utility>

#include "core/DiscoveryManagerDataHandler.h"
#include "core/SnifferThread.h"

namespace engine_app {

DiscoveryThread::DiscoveryThread(SnifferSessionsHandler* sessions, DiscoveryManagerDataHandler* nodes, Sleeper sleeper,
                                 int passMs)
    : IDiscoveryThread(sessions, nodes), m_sleeper(std::move(sleeper)), m_passMs(passMs) {}

// The stop flag is set under the lock and then signalled, so a condition-variable wait in progress
// ends at once and the join waits for at most the rest of the current pass.
DiscoveryThread::~DiscoveryThread() {
  {
    std::lock_guard<std::mutex> g(m_lock);
    m_stop = true;
  }
  m_cv.notify_all();
  if (m_thread.joinable()) m_thread.join();
}

void DiscoveryThread::Start() {
  // A second Start while the thread runs does nothing.
  if (m_thread.joinable()) return;
  m_thread = std::thread(&DiscoveryThread::ThreadMain, this);
}

void DiscoveryThread::Wake() {
  {
    std::lock_guard<std::mutex> g(m_lock);
    m_wake = true;
  }
  m_cv.notify_all();
}

// With an injected sleeper the wait ignores stop and wake; only the condition-variable path ends
// early, on timeout, stop or wake.
void DiscoveryThread::Wait(int ms) {
  ++m_waits;
  if (m_sleeper) {
    m_sleeper(ms);
    return;
  }
  std::unique_lock<std::mutex> lk(m_lock);
  m_cv.wait_for(lk, std::chrono::milliseconds(ms), [this] { return m_stop || m_wake; });
  // The wake flag is cleared after every wait, so a Wake that comes while no wait is under way
  // cuts short only the next wait.
  m_wake = false;
}

void DiscoveryThread::RunOnce() {
  // The muted flag is read once per pass, so Suspend takes effect from the next pass.
  if (!m_suspended) {
    if (m_sessions) {
      // A failed broadcast on one interface does not stop the others.
      for (const auto& t : m_sessions->Threads()) {
        if (t.second->IsEnabled() && t.second->SendDiscoveryPacket()) ++m_sent;
      }
    }
    Wait(m_passMs);
    if (m_nodes) m_nodes->Purge();
  } else {
    Wait(m_passMs);
    if (m_nodes) m_nodes->KeepConnectedNodesAlive();
  }
}

// Stop is checked only between passes, so a stop during a wait still runs that pass's purge or
// keep-alive before the thread returns.
void DiscoveryThread::ThreadMain() {
  for (;;) {
    RunOnce();
    std::lock_guard<std::mutex> g(m_lock);
    if (m_stop) return;
  }
}

}  // namespace engine_app
