// SilentStationQueue: looks and tries of the stations that stayed silent, behind the answering ones.
#include "core/SilentStationQueue.h"

#include <utility>

namespace engine_app {

SilentStationQueue::SilentStationQueue(Attempt attempt, const Settings& settings, LooksOver looksOver,
                                       AnsweredLate answeredLate)
    : m_attempt(std::move(attempt)),
      m_settings(settings),
      m_looksOver(std::move(looksOver)),
      m_answeredLate(std::move(answeredLate)),
      m_lookQuiet(settings.lookQuiet),
      m_tryQuiet(settings.tryQuiet) {}

SilentStationQueue::~SilentStationQueue() { Stop(); }

void SilentStationQueue::Add(Sta* station, After after) {
  if (!station) return;
  std::lock_guard<std::mutex> g(m_lock);
  if (m_stop) return;
  if (after == After::kGivingWay) {
    m_looks[m_settings.firstLookMs].push_back(Entry{station, m_settings.tries});
  } else if (m_settings.tries > 1) {
    m_tries.push_back(Entry{station, m_settings.tries - 1});
  } else {
    return;
  }
  if (!m_thread.joinable()) m_thread = std::thread(&SilentStationQueue::ThreadMain, this);
  m_cv.notify_all();
}

void SilentStationQueue::FreshBegins() {
  std::lock_guard<std::mutex> g(m_lock);
  ++m_fresh;
  ++m_freshWaiting;
}

void SilentStationQueue::FreshEnds() {
  std::lock_guard<std::mutex> g(m_lock);
  if (m_fresh) {
    --m_fresh;
    --m_freshWaiting;
  }
  m_lastFresh = std::chrono::steady_clock::now();
  m_cv.notify_all();
}

void SilentStationQueue::Stop() {
  std::thread t;
  {
    std::lock_guard<std::mutex> g(m_lock);
    m_stop = true;
    m_looks.clear();
    m_tries.clear();
    t = std::move(m_thread);
  }
  m_cv.notify_all();
  if (t.joinable()) t.join();
}

void SilentStationQueue::SetQuiet(std::chrono::milliseconds quiet) {
  std::lock_guard<std::mutex> g(m_lock);
  m_lookQuiet = m_tryQuiet = quiet;
  ++m_quietChanges;
  m_cv.notify_all();
}

size_t SilentStationQueue::Pending() const {
  std::lock_guard<std::mutex> g(m_lock);
  size_t n = m_tries.size() + (m_trying ? 1 : 0);
  for (const auto& level : m_looks) n += level.second.size();
  return n;
}

std::deque<SilentStationQueue::Entry>* SilentStationQueue::Next(uint16_t& lookMs) {
  while (!m_looks.empty() && m_looks.begin()->second.empty()) m_looks.erase(m_looks.begin());
  if (!m_looks.empty()) {
    lookMs = m_looks.begin()->first;
    return &m_looks.begin()->second;
  }
  lookMs = 0;
  return m_tries.empty() ? nullptr : &m_tries;
}

std::deque<SilentStationQueue::Entry>* SilentStationQueue::LateAnswerer(uint16_t& lookMs, size_t& index) {
  auto scan = [&](std::deque<Entry>& list) {
    for (size_t i = 0; i < list.size(); ++i) {
      Entry& e = list[i];
      if (!e.answersLate && m_answeredLate && m_answeredLate(e.station)) e.answersLate = true;
      if (e.answersLate) {
        index = i;
        return true;
      }
    }
    return false;
  };
  for (auto& level : m_looks) {
    if (scan(level.second)) {
      lookMs = level.first;
      return &level.second;
    }
  }
  lookMs = 0;
  return scan(m_tries) ? &m_tries : nullptr;
}

void SilentStationQueue::ThreadMain() {
  std::unique_lock<std::mutex> lk(m_lock);
  for (;;) {
    uint16_t lookMs = 0;
    m_cv.wait(lk, [&] { return m_stop || Next(lookMs) != nullptr; });
    if (m_stop) return;
    // New stations first: wait while one is being identified and for the quiet time after it, so
    // that the next one of a run of new stations does not find a try holding the wire.
    if (m_fresh) {
      m_cv.wait(lk, [this] { return m_stop || m_fresh == 0; });
      continue;
    }
    uint16_t lateLookMs = 0;
    size_t lateIndex = 0;
    std::deque<Entry>* late = LateAnswerer(lateLookMs, lateIndex);
    // A station known to answer costs the stations waiting behind it little: it waits as a look does.
    const bool quick = lookMs != 0 || late;
    const auto quietEnds = m_lastFresh + (quick ? m_lookQuiet : m_tryQuiet);
    if (std::chrono::steady_clock::now() < quietEnds) {
      const unsigned changes = m_quietChanges;
      m_cv.wait_until(lk, quietEnds, [this, changes] { return m_stop || m_fresh != 0 || m_quietChanges != changes; });
      continue;
    }
    Entry e{};
    if (late) {
      lookMs = lateLookMs;
      e = (*late)[lateIndex];
      late->erase(late->begin() + static_cast<std::ptrdiff_t>(lateIndex));
    } else {
      std::deque<Entry>& from = *Next(lookMs);
      e = from.front();
      from.pop_front();
    }
    const bool look = lookMs != 0;  // the station waits in the looks (else for its full tries)
    m_trying = true;
    lk.unlock();
    tS_AnnounceAttempt attempt;
    attempt.tries = 1;
    // 0 for a full try: the message's own time-out. One of the message's tries for a station whose
    // answer came late, whichever look it waited for.
    attempt.timeoutMs = e.answersLate ? 0 : lookMs;
    attempt.giveWay = [this] { return m_freshWaiting.load() > 0; };
    attempt.leastMs = m_settings.leastMs;
    const tE_AnnounceOutcome outcome = m_attempt(e.station, attempt);
    bool looksOver = false;
    lk.lock();
    if (!m_stop) {
      if (outcome == tE_AnnounceOutcome::kGaveWay) {
        // Cut short for a new station: tried again, and it does not count.
        (look ? m_looks[lookMs] : m_tries).push_back(e);
      } else if (outcome == tE_AnnounceOutcome::kSilent) {
        e.answersLate = false;
        // Still silent: a longer look, or a full try, behind the other silent stations.
        const unsigned longer = static_cast<unsigned>(lookMs) * m_settings.lookGrowth;
        if (look && longer <= m_settings.lastLookMs) {
          m_looks[static_cast<uint16_t>(longer)].push_back(e);
        } else if (look || --e.fullTriesLeft > 0) {
          m_tries.push_back(e);
          looksOver = look;
        }
      } else {
        looksOver = look;
      }
    }
    if (looksOver && m_looksOver) {
      // Still counted as being tried until its looks are reported over.
      lk.unlock();
      m_looksOver(e.station);
      lk.lock();
    }
    m_trying = false;
    m_cv.notify_all();
  }
}

}  // namespace engine_app
