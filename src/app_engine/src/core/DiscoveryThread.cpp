// The discovery thread's loop.
#include "core/DiscoveryThread.h"

#include <chrono>
#include <utility>

#include "core/DiscoveryManagerDataHandler.h"
#include "core/SnifferThread.h"

namespace engine_app {

DiscoveryThread::DiscoveryThread(SnifferSessionsHandler* sessions, DiscoveryManagerDataHandler* nodes, Sleeper sleeper)
    : IDiscoveryThread(sessions, nodes), m_sleeper(std::move(sleeper)) {}

DiscoveryThread::~DiscoveryThread() {
  {
    std::lock_guard<std::mutex> g(m_lock);
    m_stop = true;
  }
  m_cv.notify_all();
  if (m_thread.joinable()) m_thread.join();
}

void DiscoveryThread::Start() {
  if (m_thread.joinable()) return;
  m_thread = std::thread(&DiscoveryThread::ThreadMain, this);
}

void DiscoveryThread::Wait(int ms) {
  if (m_sleeper) {
    m_sleeper(ms);
    return;
  }
  std::unique_lock<std::mutex> lk(m_lock);
  m_cv.wait_for(lk, std::chrono::milliseconds(ms), [this] { return m_stop; });
}

void DiscoveryThread::RunOnce() {
  if (!m_suspended) {
    if (m_sessions) {
      // A failed broadcast on one interface does not stop the others.
      for (const auto& t : m_sessions->Threads()) {
        if (t.second->IsEnabled() && t.second->SendDiscoveryPacket()) ++m_sent;
      }
    }
    Wait(kPassMs);
    if (m_nodes) m_nodes->Purge();
  } else {
    Wait(kPassMs);
    if (m_nodes) m_nodes->KeepConnectedNodesAlive();
  }
}

void DiscoveryThread::ThreadMain() {
  for (;;) {
    RunOnce();
    std::lock_guard<std::mutex> g(m_lock);
    if (m_stop) return;
  }
}

}  // namespace engine_app
