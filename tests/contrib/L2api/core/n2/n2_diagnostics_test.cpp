// Fatal-error and assertion records of the layer-2 library, its traces and its semaphore.
#include <sys/time.h>
#include <unistd.h>

#include <climits>
#include <regex>
#include <string>

#include <gtest/gtest.h>

#include "n2/n2.h"
#include "n2/platform_sem.h"
#include "support/test_paths.h"

namespace {

using testsupport::ReadFile;
using testsupport::ScratchDir;

// Runs the test body with the working directory in a scratch folder, where the logs are written.
class DiagnosticsTest : public ::testing::Test {
 protected:
  // Saves the current directory and moves into the scratch folder, so the logs the library writes
  // under relative names like l2drv_err.log land there and can be read back; TearDown returns to
  // the saved directory.
  void SetUp() override {
    char buf[PATH_MAX];
    ASSERT_NE(getcwd(buf, sizeof buf), nullptr);
    m_old = buf;
    ASSERT_EQ(chdir(m_dir.path().c_str()), 0);
  }
  void TearDown() override { ASSERT_EQ(chdir(m_old.c_str()), 0); }
  std::string Log(const char* name) { return ReadFile(m_dir.file(name)); }

  ScratchDir m_dir;
  std::string m_old;
};

// Prefix of every log record: a bracketed HH:MM:SS time, then a bracketed integer that may be
// negative, then a space.
const char* const kRecord = R"(\[\d\d:\d\d:\d\d\] \[-?\d+\] )";

TEST_F(DiagnosticsTest, FailedAssertionWritesOneLocationRecordAndExitsWithOne) {
  // The child process exits with code 1; it shares the scratch folder as its working directory, so
  // its log is readable here afterwards.
  EXPECT_EXIT(check_assertion("core/n2/sample.cpp", 42, false), ::testing::ExitedWithCode(1), "");
  std::string log = Log("l2drv_assert.log");
  // regex_match must cover the whole file: exactly one location record, closed by a blank line,
  // and nothing else.
  EXPECT_TRUE(std::regex_match(log, std::regex(std::string(kRecord) +
                                               "file: 'core/n2/sample.cpp' line: '42'\n\n")))
      << log;
  // An assertion failure leaves the fatal-error log empty.
  EXPECT_EQ(Log("l2drv_err.log"), "");
}

TEST_F(DiagnosticsTest, PassingAssertionWritesNothing) {
  check_assertion("core/n2/sample.cpp", 42, true);
  L2_ASSERT(1 + 1 == 2);
  EXPECT_EQ(Log("l2drv_assert.log"), "");
}

TEST_F(DiagnosticsTest, FatalErrorWritesLocationThenMessageAndExitsWithOne) {
  EXPECT_EXIT(error_fatal("core/L2DriverObject.cpp", 7, "%d", 26), ::testing::ExitedWithCode(1), "");
  std::string log = Log("l2drv_err.log");
  // Two records: first the location, then the formatted message, here "%d" with 26 giving "26".
  EXPECT_TRUE(std::regex_match(log, std::regex(std::string(kRecord) +
                                               "file: 'core/L2DriverObject.cpp' line: '7'\n\n" +
                                               kRecord + "26\n")))
      << log;
}

TEST_F(DiagnosticsTest, FatalMessageIsCutToTheRecordBufferNotOverrun) {
  std::string huge(5000, 'x');
  EXPECT_EXIT(error_fatal("f.cpp", 1, "%s", huge.c_str()), ::testing::ExitedWithCode(1), "");
  std::string log = Log("l2drv_err.log");
  std::smatch m;
  // Anchored at the end, this captures the run of x's in the last record, which is the cut
  // message.
  ASSERT_TRUE(std::regex_search(log, m, std::regex("\\] (x+)\n$"))) << log.substr(0, 200);
  EXPECT_EQ(m[1].length(), 1027);  // a 1028-byte buffer with its terminator
}

TEST_F(DiagnosticsTest, TraceToAnUnopenableFileDoesNothing) {
  // The path cannot be opened, so nothing is written and no error is raised; the next two calls
  // append to one file rather than overwrite it.
  trace_to_file("no/such/folder/file.log", "text");
  trace_to_file("plain.log", "one");
  trace_to_file("plain.log", "two");
  std::string log = Log("plain.log");
  EXPECT_TRUE(std::regex_match(log, std::regex(std::string(kRecord) + "one\n" + kRecord + "two\n")))
      << log;
}

TEST(Diagnostics, TimestampIsTheMillisecondsOfTheTimeOfDayIn32Bits) {
  struct timeval tv;
  gettimeofday(&tv, nullptr);
  // Both sides wrap at 2^32, and the unsigned difference stays small across a wrap, so a reading
  // taken just after the expected value passes.
  uint32_t expected = static_cast<uint32_t>(tv.tv_sec) * 1000u + static_cast<uint32_t>(tv.tv_usec / 1000);
  uint32_t got = static_cast<uint32_t>(timestamp());
  EXPECT_LT(got - expected, 1000u);  // wraps like the counter itself
}

TEST(PlatformSem, TimedWaitWithAPastDeadlineReturnsAtOnce) {
  platform_sem_t sem;
  platform_sem_create(&sem, 0);
  // Zero seconds and nanoseconds is the epoch, long past, so each wait fails or succeeds without
  // blocking.
  struct timespec past = {0, 0};
  EXPECT_NE(platform_sem_timedwait(&sem, &past), 0);
  platform_sem_signal(&sem);
  EXPECT_EQ(platform_sem_timedwait(&sem, &past), 0);
  EXPECT_NE(platform_sem_timedwait(&sem, &past), 0);
  platform_sem_destroy(&sem);
}

TEST(PlatformSem, CountsEverySignal) {
  platform_sem_t sem;
  // Count 2, plus a signal is 3, and the wait takes one, leaving 2: two trywaits succeed, the
  // third finds zero, and the 5 ms timed wait expires.
  platform_sem_create(&sem, 2);
  platform_sem_signal(&sem);
  platform_sem_wait(&sem);
  EXPECT_EQ(platform_sem_trywait(&sem), 0);
  EXPECT_EQ(platform_sem_trywait(&sem), 0);
  EXPECT_NE(platform_sem_trywait(&sem), 0);
  struct timespec soon = platform_deadline_after_ms(5);
  EXPECT_NE(platform_sem_timedwait(&sem, &soon), 0);
  platform_sem_destroy(&sem);
}

// A deadline is its moment plus the milliseconds, the nanoseconds carried into seconds (a nanosecond
// count stays below a second).
TEST(PlatformSem, DeadlineCarriesNanosecondsIntoSeconds) {
  const struct {
    struct timespec from;
    unsigned long ms;
    struct timespec at;
  } cases[] = {
      {{5, 0}, 0, {5, 0}},
      {{5, 999999999}, 0, {5, 999999999}},
      {{5, 999999999}, 1, {6, 999999}},
      {{5, 1000000}, 999, {6, 0}},
      {{5, 500000000}, 1000, {6, 500000000}},
      {{5, 500000000}, 1999, {7, 499000000}},
      {{5, 999000000}, 123456, {129, 455000000}},
  };
  // Example: from {5, 999000000} plus 123456 ms, 999 + 456 ms is 1455 ms, carrying 1 s, so 5 + 123
  // + 1 = 129 s and 455000000 ns.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ms);
    const struct timespec at = platform_time_after_ms(c.from, c.ms);
    EXPECT_EQ(at.tv_sec, c.at.tv_sec);
    EXPECT_EQ(at.tv_nsec, c.at.tv_nsec);
  }
}

TEST_F(DiagnosticsTest, SignalOnAnUncreatedSemaphoreIsFatal) {
  // The semaphore was never created, so signalling it ends the process with code 1 through the
  // fatal-error log.
  EXPECT_EXIT(
      {
        platform_sem_t sem;
        platform_sem_signal(&sem);
      },
      ::testing::ExitedWithCode(1), "");
  std::string log = Log("l2drv_err.log");
  EXPECT_TRUE(std::regex_search(log, std::regex("platform_sem\\.cpp' line: '57'")));
  EXPECT_TRUE(std::regex_search(log, std::regex("<platform_sem::signal> ret: -1\n$"))) << log;
}

}  // namespace
