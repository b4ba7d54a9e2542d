// SilentStationQueue: new stations that answered discovery but not the host's authentication when
// they were first asked. Each gets its remaining tries one at a time, in turn with the other silent
// ones and only while no newly discovered station is being identified; every try gives way as soon
// as one is waiting for the wire, so a silent station never holds the identification of the stations
// that answer.
//
// A station whose first try ran its whole time-out gets the rest of the message's tries. One whose
// first try was cut short to let the next new station through first gets looks of growing length
// (each station that answers a little slower is found at the first look long enough for it, before
// any silent one holds the wire longer), then all the message's tries. Shorter looks go first, every
// station's look of one length before any look of the next; a try that gave way is tried again later
// and does not count. A station whose answer came after its try had ended (it answers, only slower
// than it was given) goes before all others, with one of the message's tries.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <thread>

#include "core/EngineInterfaces.h"

namespace engine_app {

class Sta;

class SilentStationQueue {
 public:
  // One try at identifying the station, sent as the attempt says. kAnswered also when there is
  // nothing more to try (the station is gone).
  using Attempt = std::function<tE_AnnounceOutcome(Sta*, const tS_AnnounceAttempt&)>;
  // A station that gave way is done with its looks: it answered one (or is gone), or stayed silent to
  // the last and goes on to the full tries. Called on the queue's thread.
  using LooksOver = std::function<void(Sta*)>;
  // Whether the station answered one of its tries after the try had ended (asking forgets it).
  using AnsweredLate = std::function<bool(Sta*)>;

  struct Settings {
    unsigned tries = 5;         // the message's tries, each with its own time-out
    uint16_t firstLookMs = 4;   // the first look after a first try that gave way
    unsigned lookGrowth = 4;    // each further look is this many times longer...
    uint16_t lastLookMs = 64;   // ...up to this one
    uint16_t leastMs = 2;       // how long any try waits before it may give way
    std::chrono::milliseconds lookQuiet{20};  // since the last new station, before a look
    std::chrono::milliseconds tryQuiet{250};  // since the last new station, before a full try
  };

  // How the station's first try ended.
  enum class After { kFullTry, kGivingWay };

  SilentStationQueue(Attempt attempt, const Settings& settings, LooksOver looksOver = nullptr,
                     AnsweredLate answeredLate = nullptr);
  ~SilentStationQueue();
  SilentStationQueue(const SilentStationQueue&) = delete;
  SilentStationQueue& operator=(const SilentStationQueue&) = delete;

  // Queues a station that stayed silent at its first try; ignored once stopped.
  void Add(Sta* station, After after);
  // Around the identification of a newly discovered station (on the thread that delivers discovery's
  // events): tries wait meanwhile and for the quiet time after it, and a try under way gives way.
  void FreshBegins();
  void FreshEnds();
  // Ends the tries (the one under way finishes first) and joins the thread.
  void Stop();

  // Tests: this quiet time before looks and full tries alike, from now on.
  void SetQuiet(std::chrono::milliseconds quiet);

  // For tests: stations still waiting for a try (the one being tried included).
  size_t Pending() const;

 private:
  struct Entry {
    Sta* station;
    unsigned fullTriesLeft;
    bool answersLate = false;  // its answer came after a try had ended
  };
  // The next attempt: the shortest look waiting, else a full try; null when none waits.
  std::deque<Entry>* Next(uint16_t& lookMs);
  // The list and the look length (0: the full tries) of a station waiting whose answer came late,
  // marking it; null when there is none.
  std::deque<Entry>* LateAnswerer(uint16_t& lookMs, size_t& index);
  void ThreadMain();

  const Attempt m_attempt;
  const Settings m_settings;
  const LooksOver m_looksOver;
  const AnsweredLate m_answeredLate;

  mutable std::mutex m_lock;
  std::condition_variable m_cv;
  std::chrono::milliseconds m_lookQuiet, m_tryQuiet;  // under m_lock
  unsigned m_quietChanges = 0;
  std::map<uint16_t, std::deque<Entry>> m_looks;  // by the length of their next look
  std::deque<Entry> m_tries;                      // waiting for a full try
  bool m_trying = false;
  unsigned m_fresh = 0;                       // identifications of new stations under way
  std::atomic<unsigned> m_freshWaiting{0};    // the same, read by a try that may give way
  std::chrono::steady_clock::time_point m_lastFresh{};
  bool m_stop = false;
  std::thread m_thread;
};

}  // namespace engine_app
