// The held disk: it holds what was written through the mount, where it was written; a held write waits
// while the rest is answered and lands once the disk takes it; a slow disk takes no more bytes a second
// than it is given; a killed writer ends while the disk holds writes; interrupts and flushes answered
// late, and writes that put a text into a file failed; a disk that holds every request holds truncations,
// flushes and fsyncs too; and neither the disk's end nor the death of a process waiting on its own disk
// hangs.
#include "support/held_disk.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <pthread.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstring>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

using namespace std::chrono_literals;
using testsupport::HeldDisk;

// The one bound of every wait of a case.
constexpr std::chrono::milliseconds kDeadline = 30s;
constexpr size_t kPage = 4096;

std::string Zeros(size_t n) { return std::string(n, '\0'); }

// Bytes that tell one place from another (and are not all text).
std::string Pattern(size_t n) {
  std::string bytes(n, '\0');
  for (size_t i = 0; i < n; ++i) bytes[i] = static_cast<char>((i * 7 + i / 251) & 0xff);
  return bytes;
}

// The same bytes, or where they part: pages of bytes printed whole tell nothing.
testing::AssertionResult SameBytes(const std::string& got, const std::string& want) {
  if (got == want) return testing::AssertionSuccess();
  const size_t shorter = std::min(got.size(), want.size());
  const auto part = std::mismatch(got.begin(), got.begin() + static_cast<std::ptrdiff_t>(shorter), want.begin());
  const size_t at = static_cast<size_t>(part.first - got.begin());
  return testing::AssertionFailure() << got.size() << " bytes where " << want.size() << " were expected, the first "
                                     << (at < shorter ? "different" : "missing or extra") << " at " << at;
}

// A file's bytes read back through the mount.
std::string ReadBack(int fd) {
  std::string bytes;
  char block[3000];
  for (ssize_t got; (got = ::pread(fd, block, sizeof block, static_cast<off_t>(bytes.size()))) > 0;)
    bytes.append(block, static_cast<size_t>(got));
  return bytes;
}

// What a call on a thread of its own returned, and its errno.
struct Outcome {
  ssize_t result;
  int error;
};

// Writes `bytes` at the start of a new file on a thread of its own (which sees the disk: the case's
// thread starts it).
std::future<Outcome> WriteOnItsOwnThread(const std::string& path, std::string bytes) {
  return std::async(std::launch::async, [path, bytes] {
    const int fd = ::open(path.c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
    if (fd < 0) return Outcome{-1, errno};
    const Outcome written{::write(fd, bytes.data(), bytes.size()), errno};
    ::close(fd);
    return written;
  });
}

// Waits for a condition outside the disk (a child's end, say), asking every few milliseconds.
template <class Condition>
bool WaitFor(Condition holds, std::chrono::milliseconds deadline = kDeadline) {
  const auto end = std::chrono::steady_clock::now() + deadline;
  while (!holds()) {
    if (std::chrono::steady_clock::now() >= end) return false;
    std::this_thread::sleep_for(5ms);
  }
  return true;
}

// Ends a disk on a thread of its own, so that a destructor that hangs fails the case instead of holding
// the program: true when it returned in time (else that thread stays behind, hung).
bool EndsInTime(std::unique_ptr<HeldDisk> disk) {
  auto ended = std::make_shared<std::promise<void>>();
  std::future<void> done = ended->get_future();
  std::thread([disk = std::move(disk), ended]() mutable {
    disk.reset();
    ended->set_value();
  }).detach();
  return done.wait_for(kDeadline) == std::future_status::ready;
}

TEST(HeldDisk, HoldsWhatWasWrittenWhereItWasWritten) {
  // A step writes `bytes` at `at`, or with no bytes truncates the file to `at`.
  struct Step {
    off_t at;
    std::string bytes;
  };
  const struct {
    const char* what;
    std::vector<Step> steps;
    std::string holds;
  } cases[] = {
      {"bytes at the start", {{0, "record one"}}, "record one"},
      {"a hole before them reads as zeros", {{5, "tail"}}, Zeros(5) + "tail"},
      {"an overwrite within", {{0, "aaaaaaaa"}, {2, "bb"}}, "aabbaaaa"},
      {"a write over several pages from within one", {{4000, Pattern(3 * kPage)}}, Zeros(4000) + Pattern(3 * kPage)},
      {"a truncation shortens, a longer one fills with zeros", {{0, "abcdef"}, {3, ""}, {5, ""}}, "abc" + Zeros(2)},
  };
  HeldDisk disk;
  if (!disk.ok()) GTEST_SKIP() << disk.why();
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string name = "file" + std::to_string(n++);
    const int fd = ::open(disk.file(name).c_str(), O_CREAT | O_RDWR | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0) << std::strerror(errno);
    for (const Step& step : c.steps) {
      if (step.bytes.empty()) {
        ASSERT_EQ(::ftruncate(fd, step.at), 0) << std::strerror(errno);
      } else {
        ASSERT_EQ(::pwrite(fd, step.bytes.data(), step.bytes.size(), step.at), static_cast<ssize_t>(step.bytes.size()))
            << std::strerror(errno);
      }
    }
    EXPECT_TRUE(SameBytes(disk.Contents(name), c.holds));
    EXPECT_TRUE(SameBytes(ReadBack(fd), c.holds));
    struct stat st {};
    ASSERT_EQ(::fstat(fd, &st), 0);
    EXPECT_EQ(st.st_size, static_cast<off_t>(c.holds.size()));
    ASSERT_EQ(::close(fd), 0);
    EXPECT_TRUE(SameBytes(disk.Contents(name), c.holds));
  }
}

TEST(HeldDisk, KeepsAFolderOfFiles) {
  HeldDisk disk;
  if (!disk.ok()) GTEST_SKIP() << disk.why();
  const auto put = [&](const std::string& name, const std::string& bytes, int flags = 0) {
    const int fd = ::open(disk.file(name).c_str(), O_CREAT | O_WRONLY | O_CLOEXEC | flags, 0644);
    const bool written = fd >= 0 && ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    return fd >= 0 && ::close(fd) == 0 && written;
  };
  ASSERT_TRUE(put("record", "old"));
  ASSERT_TRUE(put("record.tmp", "new"));
  ASSERT_TRUE(put("gone", "x"));
  // Written aside, then renamed over the old file; another unlinked; one rewritten from nothing.
  ASSERT_EQ(::rename(disk.file("record.tmp").c_str(), disk.file("record").c_str()), 0) << std::strerror(errno);
  ASSERT_EQ(::unlink(disk.file("gone").c_str()), 0) << std::strerror(errno);
  ASSERT_TRUE(put("log", "first"));
  ASSERT_TRUE(put("log", "2nd", O_TRUNC));
  EXPECT_EQ(disk.Contents("record"), "new");
  EXPECT_EQ(disk.Contents("record.tmp"), "");
  EXPECT_EQ(disk.Contents("log"), "2nd");
  struct stat st {};
  EXPECT_NE(::stat(disk.file("gone").c_str(), &st), 0);

  std::vector<std::string> names;
  DIR* dir = ::opendir(disk.path().c_str());
  ASSERT_NE(dir, nullptr) << std::strerror(errno);
  while (const dirent* e = ::readdir(dir)) names.push_back(e->d_name);
  ::closedir(dir);
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{".", "..", "log", "record"}));

  // Mode, owner and times as set; the folder's numbers; access as root.
  const std::string record = disk.file("record");
  ASSERT_EQ(::chmod(record.c_str(), 0600), 0) << std::strerror(errno);
  ASSERT_EQ(::chown(record.c_str(), 1234, 5678), 0) << std::strerror(errno);
  const timespec times[2] = {{1000000000, 5}, {1200000000, 7}};
  ASSERT_EQ(::utimensat(AT_FDCWD, record.c_str(), times, 0), 0) << std::strerror(errno);
  ASSERT_EQ(::stat(record.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode, static_cast<mode_t>(S_IFREG | 0600));
  EXPECT_EQ(st.st_uid, 1234u);
  EXPECT_EQ(st.st_gid, 5678u);
  EXPECT_EQ(st.st_mtim.tv_sec, 1200000000);
  EXPECT_EQ(st.st_atim.tv_sec, 1000000000);
  EXPECT_EQ(st.st_size, 3);
  EXPECT_EQ(::access(record.c_str(), R_OK | W_OK), 0);
  struct statvfs fs {};
  ASSERT_EQ(::statvfs(disk.path().c_str(), &fs), 0) << std::strerror(errno);
  EXPECT_EQ(fs.f_bsize, kPage);
  EXPECT_GT(fs.f_bavail, 0u);
}

TEST(HeldDisk, AHeldWriteWaitsWhileTheRestIsAnsweredAndLandsWhenTaken) {
  std::optional<std::future<Outcome>> writer;  // before the disk: on a failure the disk answers it first
  HeldDisk disk;
  if (!disk.ok()) GTEST_SKIP() << disk.why();
  const int other = ::open(disk.file("other").c_str(), O_CREAT | O_RDWR | O_CLOEXEC, 0644);
  ASSERT_GE(other, 0) << std::strerror(errno);
  ASSERT_EQ(::write(other, "other bytes", 11), 11);

  disk.Hold();
  const std::string record = Pattern(3 * kPage + 100);
  writer = WriteOnItsOwnThread(disk.file("held"), record);
  ASSERT_TRUE(disk.WaitUntil([&] { return disk.WritesWaiting() == 1; }, kDeadline))
      << "waited for the record's first page to reach the disk";

  // From this thread meanwhile: the held file's size, another file cut short and read back.
  struct stat st {};
  ASSERT_EQ(::stat(disk.file("held").c_str(), &st), 0) << std::strerror(errno);
  EXPECT_EQ(st.st_size, 0);
  ASSERT_EQ(::ftruncate(other, 5), 0) << std::strerror(errno);
  EXPECT_EQ(ReadBack(other), "other");
  EXPECT_EQ(disk.Contents("other"), "other");
  ::close(other);
  EXPECT_EQ(writer->wait_for(0s), std::future_status::timeout) << "the writer has left its write";
  EXPECT_TRUE(SameBytes(disk.Contents("held"), ""));
  EXPECT_EQ(disk.WritesWaiting(), 1u);

  disk.Take();
  ASSERT_EQ(writer->wait_for(kDeadline), std::future_status::ready) << "waited for the write to return once taken";
  const Outcome written = writer->get();
  EXPECT_EQ(written.result, static_cast<ssize_t>(record.size())) << std::strerror(written.error);
  EXPECT_TRUE(SameBytes(disk.Contents("held"), record));
  EXPECT_EQ(disk.WritesWaiting(), 0u);
  EXPECT_EQ(disk.WritesInterrupted(), 0u);
}

// A disk that fails (full, or broken) answers the write waiting for it, and those that come, with its
// error: none of their bytes lands.
TEST(HeldDisk, AFailingDiskAnswersTheWriteWaitingAndThoseToComeWithItsError) {
  std::optional<std::future<Outcome>> writer;  // before the disk: on a failure the disk answers it first
  HeldDisk disk;
  if (!disk.ok()) GTEST_SKIP() << disk.why();
  disk.Hold();
  writer = WriteOnItsOwnThread(disk.file("full"), Pattern(100));
  ASSERT_TRUE(disk.WaitUntil([&] { return disk.WritesWaiting() == 1; }, kDeadline))
      << "waited for the write to reach the disk";
  disk.Fail(ENOSPC);
  ASSERT_EQ(writer->wait_for(kDeadline), std::future_status::ready) << "waited for the write to return";
  const Outcome failed = writer->get();
  EXPECT_EQ(failed.result, -1);
  EXPECT_EQ(failed.error, ENOSPC) << std::strerror(failed.error);
  const int again = ::open(disk.file("full").c_str(), O_WRONLY | O_CLOEXEC);
  ASSERT_GE(again, 0) << std::strerror(errno);
  EXPECT_EQ(::write(again, "x", 1), -1);
  EXPECT_EQ(errno, ENOSPC) << std::strerror(errno);
  ::close(again);
  EXPECT_EQ(disk.Contents("full"), "");
  EXPECT_EQ(disk.WritesWaiting(), 0u);
}

TEST(HeldDisk, ASlowDiskTakesNoMoreThanItsBytesASecond) {
  const struct {
    const char* what;
    double bytesPerSecond;
    size_t writes, each;
  } cases[] = {
      {"one write of eight pages at 64 KiB a second", 64 * 1024, 1, 8 * kPage},
      {"four writes of 2 KiB at 16 KiB a second", 16 * 1024, 4, 2048},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    HeldDisk disk;
    if (!disk.ok()) GTEST_SKIP() << disk.why();
    const int fd = ::open(disk.file("slow").c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0) << std::strerror(errno);
    const std::string bytes = Pattern(c.writes * c.each);
    disk.Slow(c.bytesPerSecond);
    const auto start = std::chrono::steady_clock::now();
    for (size_t i = 0; i < c.writes; ++i)
      ASSERT_EQ(::write(fd, bytes.data() + i * c.each, c.each), static_cast<ssize_t>(c.each)) << std::strerror(errno);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    ::close(fd);
    // Never faster than the rate (a loaded machine may well be slower).
    EXPECT_GE(took.count(), 0.9 * static_cast<double>(bytes.size()) / c.bytesPerSecond);
    EXPECT_TRUE(SameBytes(disk.Contents("slow"), bytes));
  }
}

TEST(HeldDisk, AKilledWriterEndsWhileTheDiskHoldsWrites) {
  constexpr int kEndedWithEintr = 42;
  const struct {
    const char* what;
    int signal;
    bool caught;  // a handler that returns: the process goes on and sees its write fail
    bool exec;    // the writer is another program
  } cases[] = {
      {"a forked writer killed with SIGKILL", SIGKILL, false, false},
      {"a forked writer ended by SIGTERM", SIGTERM, false, false},
      {"a forked writer that catches SIGTERM sees its write fail with EINTR", SIGTERM, true, false},
      {"an exec'd writer killed with SIGKILL", SIGKILL, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    HeldDisk disk;
    if (!disk.ok()) GTEST_SKIP() << disk.why();
    disk.Hold();
    // Everything the child needs is made before the fork: a fork of a process with threads running.
    const std::string path = disk.file("record");
    const std::string record = Pattern(3 * kPage);
    const std::string output = "of=" + path;
    const char* dd[] = {"/bin/dd", "if=/dev/zero", output.c_str(), "bs=12288", "count=1", "status=none", nullptr};
    struct sigaction caught {};
    caught.sa_handler = [](int) {};
    const pid_t child = ::fork();
    ASSERT_GE(child, 0) << std::strerror(errno);
    if (child == 0) {
      if (c.exec) {
        ::execv(dd[0], const_cast<char* const*>(dd));
        ::_exit(127);
      }
      if (c.caught) ::sigaction(SIGTERM, &caught, nullptr);
      const int fd = ::open(path.c_str(), O_CREAT | O_WRONLY, 0644);
      const ssize_t written = ::write(fd, record.data(), record.size());
      ::_exit(written < 0 && errno == EINTR ? kEndedWithEintr : 1);
    }
    int status = 0;
    const auto ended = [&] { return ::waitpid(child, &status, WNOHANG) == child; };
    if (!disk.WaitUntil([&] { return disk.WritesWaiting() == 1; }, kDeadline)) {
      ::kill(child, SIGKILL);
      disk.Take();
      ::waitpid(child, &status, 0);
      FAIL() << "waited for the child's write to reach the disk";
    }
    ASSERT_EQ(::kill(child, c.signal), 0);
    if (!disk.WaitUntil(ended, kDeadline)) {
      disk.Take();
      ::waitpid(child, &status, 0);
      FAIL() << "waited for the child to end while the disk held its write";
    }
    if (c.caught) {
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == kEndedWithEintr) << "status " << status;
    } else {
      EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.signal) << "status " << status;
    }
    EXPECT_EQ(disk.WritesInterrupted(), 1u);
    EXPECT_EQ(disk.WritesWaiting(), 0u);
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0) << std::strerror(errno);
    EXPECT_EQ(st.st_size, 0) << "the interrupted write's bytes were applied";
    EXPECT_TRUE(SameBytes(disk.Contents("record"), ""));
  }
}

// A disk a round trip away: an interrupted write is answered EINTR only once the interrupt's lateness has
// passed, and a flush told to fail fails as late (the disk counts what it answered late; how late is the
// disk's own clock, which no case measures); a write that puts the text given into the file fails, also
// where the text begins in the write before (whose bytes land); a truncation told to fail fails.
TEST(HeldDisk, LateAnswersAndWritesOfATextFailed) {
  constexpr auto kLate = 400ms;
  {
    SCOPED_TRACE("a caught signal interrupts a waiting write, answered late");
    HeldDisk disk;
    if (!disk.ok()) GTEST_SKIP() << disk.why();
    disk.Hold();
    disk.AnswerInterruptsAfter(kLate);
    const std::string path = disk.file("late");
    const std::string record = Pattern(kPage);
    struct sigaction caught {};
    caught.sa_handler = [](int) {};
    const pid_t child = ::fork();
    ASSERT_GE(child, 0) << std::strerror(errno);
    if (child == 0) {
      ::sigaction(SIGTERM, &caught, nullptr);
      const int fd = ::open(path.c_str(), O_CREAT | O_WRONLY, 0644);
      const ssize_t written = ::write(fd, record.data(), record.size());
      ::_exit(written < 0 && errno == EINTR ? 42 : 1);
    }
    int status = 0;
    if (!disk.WaitUntil([&] { return disk.WritesWaiting() == 1; }, kDeadline)) {
      ::kill(child, SIGKILL);
      disk.Take();
      ::waitpid(child, &status, 0);
      FAIL() << "waited for the child's write to reach the disk";
    }
    ASSERT_EQ(::kill(child, SIGTERM), 0);
    if (!disk.WaitUntil([&] { return ::waitpid(child, &status, WNOHANG) == child; }, kDeadline)) {
      disk.Take();
      ::waitpid(child, &status, 0);
      FAIL() << "waited for the child to see its write interrupted";
    }
    EXPECT_EQ(disk.InterruptsAnsweredLate(), 1u) << "the interrupt was not answered late";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 42) << "status " << status;
    EXPECT_EQ(disk.WritesInterrupted(), 1u);
    EXPECT_EQ(disk.Contents("late"), "");
  }
  {
    SCOPED_TRACE("a flush told to fail fails late");
    HeldDisk disk;
    if (!disk.ok()) GTEST_SKIP() << disk.why();
    const int fd = ::open(disk.file("flushed").c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0) << std::strerror(errno);
    ASSERT_EQ(::write(fd, "kept", 4), 4);
    disk.FailNextFlush(EIO, kLate);
    std::future<Outcome> closed = std::async(std::launch::async, [fd] { return Outcome{::close(fd), errno}; });
    ASSERT_EQ(closed.wait_for(kDeadline), std::future_status::ready) << "waited for the close to return";
    const Outcome outcome = closed.get();
    EXPECT_EQ(disk.FlushesAnsweredLate(), 1u) << "the flush was not answered late";
    EXPECT_EQ(outcome.result, -1);
    EXPECT_EQ(outcome.error, EIO) << std::strerror(outcome.error);
    EXPECT_EQ(disk.FlushesWaiting(), 0u);
    EXPECT_EQ(disk.Contents("flushed"), "kept");
  }
  {
    SCOPED_TRACE("the writes that put a text into the file fail");
    HeldDisk disk;
    if (!disk.ok()) GTEST_SKIP() << disk.why();
    disk.FailWritesOf("missing_records;", ENOSPC);
    const int fd = ::open(disk.file("text").c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0) << std::strerror(errno);
    EXPECT_EQ(::write(fd, "val;1\nmissing_", 14), 14) << std::strerror(errno);
    EXPECT_EQ(::write(fd, "records;2\n", 10), -1);
    EXPECT_EQ(errno, ENOSPC) << std::strerror(errno);
    EXPECT_EQ(::write(fd, "val;2\n", 6), 6) << "a write without the text";
    disk.FailWritesOf("", 0);
    EXPECT_EQ(::write(fd, "missing_records;3\n", 18), 18) << std::strerror(errno);
    ::close(fd);
    EXPECT_EQ(disk.Contents("text"), "val;1\nmissing_val;2\nmissing_records;3\n");
  }
  {
    SCOPED_TRACE("a truncation told to fail fails, the next is answered");
    HeldDisk disk;
    if (!disk.ok()) GTEST_SKIP() << disk.why();
    const int fd = ::open(disk.file("cut").c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0) << std::strerror(errno);
    ASSERT_EQ(::write(fd, "whole, then more", 16), 16);
    disk.FailNextTruncation(EIO);
    EXPECT_EQ(::ftruncate(fd, 5), -1);
    EXPECT_EQ(errno, EIO) << std::strerror(errno);
    EXPECT_EQ(disk.Contents("cut"), "whole, then more");
    EXPECT_EQ(::ftruncate(fd, 5), 0) << std::strerror(errno);
    EXPECT_EQ(disk.Contents("cut"), "whole");
    ::close(fd);
  }
}

// A disk told to hold from an offset takes the writes before it at its pace and stops in front of the one
// that reaches beyond it (its bytes land once the disk takes writes again).
TEST(HeldDisk, StopsInFrontOfTheWriteThatReachesBeyondAnOffset) {
  std::optional<std::future<Outcome>> writer;
  HeldDisk disk;
  if (!disk.ok()) GTEST_SKIP() << disk.why();
  disk.HoldFrom(2 * kPage + 10);
  const std::string bytes = Pattern(4 * kPage);
  writer = WriteOnItsOwnThread(disk.file("held"), bytes);
  ASSERT_TRUE(disk.WaitUntil([&] { return disk.WritesWaiting() == 1 && disk.Contents("held").size() == 2 * kPage; },
                             kDeadline))
      << "waited for the disk to stop in front of the third page";
  EXPECT_EQ(writer->wait_for(0ms), std::future_status::timeout) << "the write did not wait for the disk";
  disk.Take();
  ASSERT_EQ(writer->wait_for(kDeadline), std::future_status::ready) << "waited for the write to return";
  EXPECT_EQ(writer->get().result, static_cast<ssize_t>(bytes.size()));
  EXPECT_TRUE(SameBytes(disk.Contents("held"), bytes));
}

// A disk whose server has gone holds every request: stopped, it holds a truncation, a flush (a close) and
// an fsync as it holds writes, each answered with its effect once the disk takes writes again, or ended by
// an interrupt, at once or late, without its effect (a truncation interrupted leaves the file as it was);
// the release that follows a close waits too. Told nothing, a stopped disk answers them at once. A disk
// told to stop at the next truncation takes what comes before it, and stops in front of it, which no
// interrupt ends.
TEST(HeldDisk, ADiskThatHoldsEveryRequestHoldsTruncationsFlushesAndFsyncs) {
  enum Request { kTruncate, kClose, kFsync };
  enum Answer { kTaken, kInterrupted, kInterruptedLate, kNotHeld };
  struct Case {
    const char* what;
    Request request;
    Answer answer;
    bool atTruncation = false;  // the disk, taking everything, is told to stop at the next truncation
  };
  const Case cases[] = {
      {"a truncation, taken", kTruncate, kTaken},
      {"a truncation, interrupted", kTruncate, kInterrupted},
      {"a truncation, interrupted and answered late", kTruncate, kInterruptedLate},
      {"a close's flush, taken", kClose, kTaken},
      {"a close's flush, interrupted", kClose, kInterrupted},
      {"a close's flush, interrupted and answered late", kClose, kInterruptedLate},
      {"an fsync, taken", kFsync, kTaken},
      {"an fsync, interrupted", kFsync, kInterrupted},
      {"a truncation on a stopped disk told to hold only writes", kTruncate, kNotHeld},
      {"a truncation that stops a disk told to stop at it, which no interrupt ends, taken", kTruncate, kTaken, true},
  };
  // A caught signal, installed without SA_RESTART: the request it interrupts returns EINTR.
  struct sigaction caught {};
  caught.sa_handler = [](int) {};
  sigemptyset(&caught.sa_mask);
  struct sigaction before {};
  ASSERT_EQ(::sigaction(SIGUSR2, &caught, &before), 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::optional<std::future<Outcome>> request;  // before the disk: on a failure the disk answers it first
    HeldDisk disk;
    if (!disk.ok()) GTEST_SKIP() << disk.why();
    const int fd = ::open(disk.file("file").c_str(), O_CREAT | O_RDWR | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0) << std::strerror(errno);
    ASSERT_EQ(::write(fd, "whole, then more", 16), 16);
    disk.HoldEveryRequest(c.answer != kNotHeld);
    if (c.answer == kInterruptedLate) disk.AnswerInterruptsAfter(400ms);
    if (c.atTruncation) {
      disk.HoldAtTruncation();
      ASSERT_EQ(::write(fd, "!", 1), 1) << "a write before it is taken";
      ASSERT_EQ(::lseek(fd, 16, SEEK_SET), 16);
    } else {
      disk.Hold();
    }
    std::promise<pthread_t> started;
    request = std::async(std::launch::async, [&started, fd, r = c.request] {
      started.set_value(::pthread_self());
      switch (r) {
        case kTruncate:
          return Outcome{::ftruncate(fd, 5), errno};
        case kClose:
          return Outcome{::close(fd), errno};
        case kFsync:
          break;
      }
      return Outcome{::fsync(fd), errno};
    });
    const pthread_t thread = started.get_future().get();
    if (c.answer == kNotHeld) {
      ASSERT_EQ(request->wait_for(kDeadline), std::future_status::ready) << "waited for the truncation's answer";
      EXPECT_EQ(request->get().result, 0);
      EXPECT_EQ(disk.Contents("file"), "whole");
      ::close(fd);
      continue;
    }
    ASSERT_TRUE(disk.WaitUntil([&] { return disk.RequestsWaiting() == 1; }, kDeadline))
        << "waited for the request to reach the disk";
    EXPECT_EQ(disk.WritesWaiting(), 0u);
    EXPECT_EQ(request->wait_for(0s), std::future_status::timeout) << "the request was answered while stopped";
    if (c.answer == kTaken && c.atTruncation) {
      // Interrupted until the disk has had an interrupt of it: it waits on.
      const auto until = std::chrono::steady_clock::now() + kDeadline;
      while (disk.InterruptsCame() == 0 && std::chrono::steady_clock::now() < until) {
        ::pthread_kill(thread, SIGUSR2);
        disk.WaitUntil([&] { return disk.InterruptsCame() > 0; }, 20ms);
      }
      ASSERT_GT(disk.InterruptsCame(), 0u) << "waited for an interrupt of the truncation to reach the disk";
      EXPECT_EQ(request->wait_for(0s), std::future_status::timeout) << "an interrupt ended the truncation";
      EXPECT_EQ(disk.RequestsWaiting(), 1u);
    }
    if (c.answer == kTaken) {
      disk.Take();
    } else {
      // A signal that comes just before the request is sent interrupts nothing: sent until it returns.
      const auto until = std::chrono::steady_clock::now() + kDeadline;
      while (request->wait_for(20ms) != std::future_status::ready && std::chrono::steady_clock::now() < until)
        ::pthread_kill(thread, SIGUSR2);
    }
    ASSERT_EQ(request->wait_for(kDeadline), std::future_status::ready) << "waited for the request to return";
    const Outcome outcome = request->get();
    if (c.answer == kTaken) {
      EXPECT_EQ(outcome.result, 0) << std::strerror(outcome.error);
      EXPECT_EQ(disk.OthersInterrupted(), 0u);
    } else {
      EXPECT_EQ(outcome.result, -1);
      EXPECT_EQ(outcome.error, EINTR) << std::strerror(outcome.error);
      EXPECT_EQ(disk.OthersInterrupted(), 1u);
      EXPECT_EQ(disk.InterruptsAnsweredLate(), c.answer == kInterruptedLate ? 1u : 0u);
    }
    const std::string before = c.atTruncation ? "whole, then more!" : "whole, then more";
    EXPECT_EQ(disk.Contents("file"), c.request == kTruncate && c.answer == kTaken ? "whole" : before);
    if (c.request == kClose) {
      // The file's release comes once the close has returned, and waits while the disk is stopped.
      if (c.answer != kTaken)
        EXPECT_TRUE(disk.WaitUntil([&] { return disk.RequestsWaiting() == 1; }, kDeadline))
            << "waited for the release to reach the disk";
      disk.Take();
      EXPECT_TRUE(disk.WaitUntil([&] { return disk.RequestsWaiting() == 0; }, kDeadline))
          << "waited for the release to be answered";
    } else {
      disk.Take();
      ::close(fd);
    }
  }
  ::sigaction(SIGUSR2, &before, nullptr);
}

TEST(HeldDisk, EndsAnsweringWhatWaitsWithoutWaitingForAnyone) {
  // A thread of the test waits on a held write: the disk answers it as it goes.
  {
    std::optional<std::future<Outcome>> writer;
    auto disk = std::make_unique<HeldDisk>();
    if (!disk->ok()) GTEST_SKIP() << disk->why();
    disk->Hold();
    writer = WriteOnItsOwnThread(disk->file("kept"), "kept");
    ASSERT_TRUE(disk->WaitUntil([&] { return disk->WritesWaiting() == 1; }, kDeadline))
        << "waited for the write to reach the disk";
    ASSERT_TRUE(EndsInTime(std::move(disk))) << "waited for the disk's destructor to return";
    ASSERT_EQ(writer->wait_for(kDeadline), std::future_status::ready) << "waited for the held write to return";
    const Outcome written = writer->get();
    EXPECT_EQ(written.result, 4) << std::strerror(written.error);
  }
  // A child holds its file open on the disk: the disk goes all the same, and the child's next write
  // fails instead of waiting for a disk that is gone.
  {
    auto disk = std::make_unique<HeldDisk>();
    int go[2];
    ASSERT_EQ(::pipe2(go, O_CLOEXEC), 0);
    disk->Hold();
    const std::string path = disk->file("open");
    // Its first write waits on the disk; once told, cat writes on (its complaint goes nowhere).
    const char script[] = "exec 3>\"$0\"; printf first >&3; read line; exec cat >&3 2>/dev/null";
    const char* sh[] = {"/bin/sh", "-c", script, path.c_str(), nullptr};
    const pid_t child = ::fork();
    ASSERT_GE(child, 0) << std::strerror(errno);
    if (child == 0) {
      ::dup2(go[0], 0);
      ::execv(sh[0], const_cast<char* const*>(sh));
      ::_exit(127);
    }
    ::close(go[0]);
    const bool held = disk->WaitUntil([&] { return disk->WritesWaiting() == 1; }, kDeadline);
    EXPECT_TRUE(held) << "waited for the child's first write to reach the disk";
    const bool ended = EndsInTime(std::move(disk));
    EXPECT_TRUE(ended) << "waited for the disk's destructor to return";
    const char more[] = "on\nsecond\n";
    EXPECT_EQ(::write(go[1], more, sizeof more - 1), static_cast<ssize_t>(sizeof more - 1));
    ::close(go[1]);
    int status = 0;
    if (!WaitFor([&] { return ::waitpid(child, &status, WNOHANG) == child; })) {
      ::kill(child, SIGKILL);
      ::waitpid(child, &status, 0);
      FAIL() << "waited for the child to end after its disk was gone";
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << "status " << status << " (cat's write not refused)";
  }
}

// Run only by the case below, in a process of its own: waits on a held write of its own disk, says so on
// descriptor 3, and waits to be killed.
TEST(HeldDiskVictim, DISABLED_WaitsOnItsOwnHeldWrite) {
  if (::fcntl(3, F_GETFD) < 0) GTEST_SKIP() << "run by HeldDisk.AProcessKilledWhileItWaitsOnItsOwnDiskEnds";
  auto* disk = new HeldDisk;  // never ends: the process is killed
  ASSERT_TRUE(disk->ok()) << disk->why();
  disk->Hold();
  std::thread([path = disk->file("record")] {
    const int fd = ::open(path.c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
    (void)::write(fd, "never", 5);
  }).detach();
  ASSERT_TRUE(disk->WaitUntil([&] { return disk->WritesWaiting() == 1; }, kDeadline));
  ASSERT_EQ(::write(3, "held\n", 5), 5);
  for (;;) ::pause();
}

TEST(HeldDisk, AProcessKilledWhileItWaitsOnItsOwnDiskEnds) {
  HeldDisk probe;  // the same rights as the process below needs
  if (!probe.ok()) GTEST_SKIP() << probe.why();
  char self[4096];
  const ssize_t length = ::readlink("/proc/self/exe", self, sizeof self - 1);
  ASSERT_GT(length, 0);
  self[length] = '\0';
  int said[2];
  ASSERT_EQ(::pipe2(said, O_CLOEXEC), 0);
  const int quiet = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  const char* argv[] = {self, "--gtest_also_run_disabled_tests",
                        "--gtest_filter=HeldDiskVictim.DISABLED_WaitsOnItsOwnHeldWrite", nullptr};
  const pid_t victim = ::fork();
  ASSERT_GE(victim, 0) << std::strerror(errno);
  if (victim == 0) {
    // Its report stays out of this program's output, which the test runner reads.
    if (said[1] == 3)
      ::fcntl(3, F_SETFD, 0);
    else
      ::dup2(said[1], 3);
    ::dup2(quiet, 1);
    ::dup2(quiet, 2);
    ::execv(self, const_cast<char* const*>(argv));
    ::_exit(127);
  }
  ::close(said[1]);
  ::close(quiet);
  pollfd p{said[0], POLLIN, 0};
  char word[5] = {};
  const bool held = ::poll(&p, 1, static_cast<int>(kDeadline.count())) == 1 && ::read(said[0], word, 5) == 5;
  ::close(said[0]);
  EXPECT_TRUE(held) << "waited for the process to wait on its own held write";
  ::kill(victim, SIGKILL);
  int status = 0;
  ASSERT_TRUE(WaitFor([&] { return ::waitpid(victim, &status, WNOHANG) == victim; }))
      << "waited for the killed process to end (it still waits on its disk)";
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;
}

}  // namespace
