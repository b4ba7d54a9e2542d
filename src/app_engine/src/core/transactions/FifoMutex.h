// FifoMutex: a mutex that serves its callers in the order they asked for it (a ticket lock). The
// transactions mutex is one: a thread that releases it and asks again at once (the new-station
// queries, the refresh passes) must queue behind the GUI thread that has been waiting meanwhile,
// where a plain mutex lets the releasing thread take it again and again.
//
// Not recursive. Meets BasicLockable, so std::lock_guard and std::unique_lock work with it.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace engine_app {

class FifoMutex {
 public:
  FifoMutex() = default;
  FifoMutex(const FifoMutex&) = delete;
  FifoMutex& operator=(const FifoMutex&) = delete;

  void lock() {
    std::unique_lock<std::mutex> g(m_lock);
    const uint64_t ticket = m_next++;
    m_turn.wait(g, [&] { return m_serving == ticket; });
  }

  // Takes the mutex only when nobody holds it and nobody waits for it.
  bool try_lock() {
    std::lock_guard<std::mutex> g(m_lock);
    if (m_serving != m_next) return false;
    ++m_next;
    return true;
  }

  // Callers waiting for the mutex now, besides the holder (for tests and diagnostics).
  uint64_t Waiting() const {
    std::lock_guard<std::mutex> g(m_lock);
    return m_next - m_serving > 0 ? m_next - m_serving - 1 : 0;
  }

  void unlock() {
    {
      std::lock_guard<std::mutex> g(m_lock);
      ++m_serving;
    }
    // Every waiter checks whether its ticket is served; there are only a few (one per engine thread).
    m_turn.notify_all();
  }

 private:
  mutable std::mutex m_lock;
  std::condition_variable m_turn;
  uint64_t m_next = 0;     // the ticket the next caller gets
  uint64_t m_serving = 0;  // the ticket that holds the mutex (or gets it next)
};

}  // namespace engine_app
