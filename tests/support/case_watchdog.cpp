/*
 * Implements the case watchdog: a gtest listener reports each case's start and end to a
 * CaseWatchdog, whose own thread sleeps on a condition variable until the running case passes its
 * bound, then reports it once with the innermost named wait. WaitingFor objects keep that name in
 * one process-wide string behind its own mutex, putting back the outer name as each ends.
 */
#include "support/case_watchdog.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace testsupport {
namespace {

std::mutex& WaitingMutex() {
  static std::mutex m;
  return m;
}
std::string& Waiting() {
  static std::string* what = new std::string;  // read by the watchdog thread, which outlives main()
  return *what;
}

class Listener : public ::testing::EmptyTestEventListener {
 public:
  explicit Listener(CaseWatchdog* dog) : m_dog(dog) {}
  void OnTestStart(const ::testing::TestInfo& info) override {
    m_dog->CaseStarted(std::string(info.test_suite_name()) + "." + info.name());
  }
  void OnTestEnd(const ::testing::TestInfo&) override { m_dog->CaseEnded(); }

 private:
  CaseWatchdog* m_dog;
};

}  // namespace

CaseWatchdog::CaseWatchdog(std::chrono::milliseconds bound, Overrun overrun)
    : m_bound(bound), m_overrun(std::move(overrun)), m_thread([this] { Watch(); }) {}

CaseWatchdog::~CaseWatchdog() {
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_stop = true;
  }
  m_changed.notify_all();
  m_thread.join();
}

void CaseWatchdog::CaseStarted(const std::string& name) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_running = name;
  ++m_runs;
  m_started = std::chrono::steady_clock::now();
  m_changed.notify_all();
}

void CaseWatchdog::CaseEnded() {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_running.clear();
  m_changed.notify_all();
}

void CaseWatchdog::Watch() {
  std::unique_lock<std::mutex> lock(m_mutex);
  while (!m_stop) {
    if (m_running.empty()) {
      m_changed.wait(lock);
      continue;
    }
    // The run count tells a newly started case from the one being watched: the wait ends early
    // when the watchdog stops, another case starts or the case ends, so only a timeout with the
    // same case still running reaches the report.
    const unsigned long run = m_runs;
    if (m_changed.wait_until(lock, m_started + m_bound, [&] { return m_stop || m_runs != run || m_running.empty(); }))
      continue;
    const std::string message = m_running + " still ran after " + std::to_string(m_bound.count()) +
                                " ms; it waited for: " + (WaitingForNow().empty() ? "(nothing named)" : WaitingForNow());
    m_running.clear();  // reported once
    // The lock is released around the callback so CaseStarted, CaseEnded and the destructor never
    // wait on it while the overrun handler runs.
    lock.unlock();
    m_overrun(message);
    lock.lock();
  }
}

void InstallCaseWatchdog(std::chrono::seconds bound) {
  static CaseWatchdog* dog = nullptr;  // never destroyed: it must outlive every case
  if (dog) return;
  dog = new CaseWatchdog(bound, [](const std::string& message) {
    std::fprintf(stderr, "\nFAILED: %s\n", message.c_str());
    std::fflush(stderr);
    std::fflush(stdout);
    std::_Exit(1);
  });
  ::testing::UnitTest::GetInstance()->listeners().Append(new Listener(dog));
}

WaitingFor::WaitingFor(std::string what) {
  std::lock_guard<std::mutex> lock(WaitingMutex());
  // The outer name is kept so the destructor can put it back; nested waits therefore stack only
  // when they end in reverse order of creation.
  m_before = std::exchange(Waiting(), std::move(what));
}

WaitingFor::~WaitingFor() {
  std::lock_guard<std::mutex> lock(WaitingMutex());
  Waiting() = std::move(m_before);
}

std::string WaitingForNow() {
  std::lock_guard<std::mutex> lock(WaitingMutex());
  return Waiting();
}

}  // namespace testsupport
