// SilentStationQueue: retries of the stations that stayed silent, behind the answering ones.
#include "core/SilentStationQueue.h"

#include <utility>

namespace engine_app {

SilentStationQueue::SilentStationQueue(Attempt attempt, unsigned tries, std::chrono::milliseconds quiet)
    : m_attempt(std::move(attempt)), m_tries(tries), m_quiet(quiet) {}

SilentStationQueue::~SilentStationQueue() { Stop(); }

void SilentStationQueue::Add(Sta* station) {
  if (!station || m_tries == 0) return;
  std::lock_guard<std::mutex> g(m_lock);
  if (m_stop) return;
  m_queue.push_back(Entry{station, m_tries});
  if (!m_thread.joinable()) m_thread = std::thread(&SilentStationQueue::ThreadMain, this);
  m_cv.notify_all();
}

void SilentStationQueue::FreshBegins() {
  std::lock_guard<std::mutex> g(m_lock);
  ++m_fresh;
}

void SilentStationQueue::FreshEnds() {
  std::lock_guard<std::mutex> g(m_lock);
  if (m_fresh) --m_fresh;
  m_lastFresh = std::chrono::steady_clock::now();
  m_cv.notify_all();
}

void SilentStationQueue::Stop() {
  std::thread t;
  {
    std::lock_guard<std::mutex> g(m_lock);
    m_stop = true;
    m_queue.clear();
    t = std::move(m_thread);
  }
  m_cv.notify_all();
  if (t.joinable()) t.join();
}

void SilentStationQueue::SetQuiet(std::chrono::milliseconds quiet) {
  std::lock_guard<std::mutex> g(m_lock);
  m_quiet = quiet;
  m_cv.notify_all();
}

size_t SilentStationQueue::Pending() const {
  std::lock_guard<std::mutex> g(m_lock);
  return m_queue.size() + (m_trying ? 1 : 0);
}

void SilentStationQueue::ThreadMain() {
  std::unique_lock<std::mutex> lk(m_lock);
  for (;;) {
    m_cv.wait(lk, [this] { return m_stop || !m_queue.empty(); });
    if (m_stop) return;
    // New stations first: wait while one is being identified and for the quiet time after it, so
    // that the next one of a run of new stations does not find a retry holding the wire.
    if (m_fresh) {
      m_cv.wait(lk, [this] { return m_stop || m_fresh == 0; });
      continue;
    }
    const auto quietEnds = m_lastFresh + m_quiet;
    if (std::chrono::steady_clock::now() < quietEnds) {
      const auto quiet = m_quiet;
      m_cv.wait_until(lk, quietEnds, [this, quiet] { return m_stop || m_fresh != 0 || m_quiet != quiet; });
      continue;
    }
    Entry e = m_queue.front();
    m_queue.pop_front();
    m_trying = true;
    lk.unlock();
    const bool done = m_attempt(e.station);
    lk.lock();
    m_trying = false;
    // Still silent: back to the end of the line, behind the other silent stations.
    if (!done && --e.triesLeft > 0 && !m_stop) m_queue.push_back(e);
    m_cv.notify_all();
  }
}

}  // namespace engine_app
