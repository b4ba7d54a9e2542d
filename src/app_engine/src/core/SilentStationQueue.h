// SilentStationQueue: new stations that answered discovery but not the host's authentication at
// their first try. Each gets its remaining tries one at a time, in turn with the other silent ones,
// and only while no newly discovered station is being identified: a silent station never holds the
// identification of the stations that answer.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace engine_app {

class Sta;

class SilentStationQueue {
 public:
  // One try at identifying the station (the authentication sent once); true when it answered or when
  // there is nothing more to try (the station is gone).
  using Attempt = std::function<bool(Sta*)>;

  // tries: how many more tries each station added gets; quiet: how long after the last identification
  // of a newly discovered station a retry may begin.
  SilentStationQueue(Attempt attempt, unsigned tries, std::chrono::milliseconds quiet);
  ~SilentStationQueue();
  SilentStationQueue(const SilentStationQueue&) = delete;
  SilentStationQueue& operator=(const SilentStationQueue&) = delete;

  // Queues a station that stayed silent at its first try; ignored once stopped.
  void Add(Sta* station);
  // Around the identification of a newly discovered station (on the thread that delivers discovery's
  // events): retries wait meanwhile and for the quiet time after it.
  void FreshBegins();
  void FreshEnds();
  // Ends the retries (the one under way finishes first) and joins the thread.
  void Stop();

  // Tests: another quiet time from now on.
  void SetQuiet(std::chrono::milliseconds quiet);

  // For tests: stations still waiting for a try (the one being tried included).
  size_t Pending() const;

 private:
  struct Entry {
    Sta* station;
    unsigned triesLeft;
  };
  void ThreadMain();

  const Attempt m_attempt;
  const unsigned m_tries;
  std::chrono::milliseconds m_quiet;  // under m_lock

  mutable std::mutex m_lock;
  std::condition_variable m_cv;
  std::deque<Entry> m_queue;
  bool m_trying = false;
  unsigned m_fresh = 0;  // identifications of new stations under way
  std::chrono::steady_clock::time_point m_lastFresh{};
  bool m_stop = false;
  std::thread m_thread;
};

}  // namespace engine_app
