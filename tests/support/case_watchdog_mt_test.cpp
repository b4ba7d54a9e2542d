// The case watchdog: a case that overruns its bound is reported once, naming the case and the wait it
// was in; a case that ends in time, or a later case, is not reported for the case before.
#include "support/case_watchdog.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using testsupport::CaseWatchdog;

class Reports {
 public:
  CaseWatchdog::Overrun Sink() {
    return [this](const std::string& message) {
      std::lock_guard<std::mutex> lock(m_mutex);
      m_messages.push_back(message);
      m_added.notify_all();
    };
  }
  // The reports once there are `n` of them, or after `bound` whatever there is.
  std::vector<std::string> Await(size_t n, std::chrono::milliseconds bound) {
    std::unique_lock<std::mutex> lock(m_mutex);
    m_added.wait_for(lock, bound, [&] { return m_messages.size() >= n; });
    return m_messages;
  }

 private:
  std::mutex m_mutex;
  std::condition_variable m_added;
  std::vector<std::string> m_messages;
};

TEST(CaseWatchdog, AnOverrunIsReportedOnceWithTheCaseAndItsWait) {
  Reports reports;
  CaseWatchdog dog(100ms, reports.Sink());
  testsupport::WaitingFor outer("the frame to show");
  {
    testsupport::WaitingFor inner("the viewer's second record");
    dog.CaseStarted("Suite.Hangs");
    const std::vector<std::string> got = reports.Await(1, 30s);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_NE(got[0].find("Suite.Hangs"), std::string::npos) << got[0];
    EXPECT_NE(got[0].find("the viewer's second record"), std::string::npos) << got[0];
  }
  EXPECT_EQ(testsupport::WaitingForNow(), "the frame to show");
  // Still running well past the bound: no second report of the same case.
  EXPECT_EQ(reports.Await(2, 400ms).size(), 1u);
  dog.CaseEnded();
}

TEST(CaseWatchdog, ACaseThatEndedIsNotReportedTheNextIsTimedOnItsOwn) {
  Reports reports;
  // A bound far above what a loaded machine may keep this thread between a start and its end.
  CaseWatchdog dog(2s, reports.Sink());
  for (const char* name : {"Suite.One", "Suite.Two"}) {
    dog.CaseStarted(name);
    dog.CaseEnded();
  }
  // Well past the bound of both: nothing to report.
  EXPECT_TRUE(reports.Await(1, 3s).empty());
  dog.CaseStarted("Suite.Three");
  const std::vector<std::string> got = reports.Await(1, 30s);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_NE(got[0].find("Suite.Three"), std::string::npos) << got[0];
  EXPECT_NE(got[0].find("(nothing named)"), std::string::npos) << got[0];
  dog.CaseEnded();
}

}  // namespace
