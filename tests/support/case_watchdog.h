// The last guard of a test program against a case that never ends (a deadlock, or a wait that had no
// bound): a case still running after its bound ends the process with a failure that names the case and
// what it waited for last, well before the test runner's own time-out would kill it without a word.
// Waits name themselves through WaitingFor while they run.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace testsupport {

// The bound of a case: below the 300 s after which ctest and the program runner count a case as hung.
constexpr std::chrono::seconds kCaseWatchdogBound{240};

// Watches one case at a time from a thread of its own: once a case runs past the bound, `overrun` is
// called (on that thread) with a message naming the case and what it waited for.
class CaseWatchdog {
 public:
  using Overrun = std::function<void(const std::string& message)>;
  CaseWatchdog(std::chrono::milliseconds bound, Overrun overrun);
  ~CaseWatchdog();
  CaseWatchdog(const CaseWatchdog&) = delete;
  CaseWatchdog& operator=(const CaseWatchdog&) = delete;

  void CaseStarted(const std::string& name);
  void CaseEnded();

 private:
  void Watch();

  const std::chrono::milliseconds m_bound;
  const Overrun m_overrun;
  std::mutex m_mutex;
  std::condition_variable m_changed;
  std::string m_running;  // the running case, "" between cases
  unsigned long m_runs = 0;  // cases started so far: tells a new case from the one watched
  std::chrono::steady_clock::time_point m_started{};
  bool m_stop = false;
  std::thread m_thread;
};

// Starts the process's watchdog (once; call after testing::InitGoogleTest): from then on a case that runs
// longer than `bound` ends the process with exit status 1 after printing the watchdog's message.
void InstallCaseWatchdog(std::chrono::seconds bound = kCaseWatchdogBound);

// While it exists, `what` is what the running case waits for (the watchdog's message names it); nested
// ones stack. Any thread may make one.
class WaitingFor {
 public:
  explicit WaitingFor(std::string what);
  ~WaitingFor();
  WaitingFor(const WaitingFor&) = delete;
  WaitingFor& operator=(const WaitingFor&) = delete;

 private:
  std::string m_before;
};

// What the running case waits for now ("" when nothing is named).
std::string WaitingForNow();

}  // namespace testsupport
