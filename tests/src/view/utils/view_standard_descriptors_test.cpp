// The standard descriptors a program was started without: /dev/null opened onto each that is closed, in
// any combination, those open left as they are.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "StandardDescriptors.h"

namespace {

// What descriptor `fd` of this process names ("" when it is closed).
std::string Names(int fd) {
  char link[64], target[256];
  std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  const ssize_t n = ::readlink(link, target, sizeof target - 1);
  return n > 0 ? std::string(target, static_cast<size_t>(n)) : std::string();
}

TEST(StandardDescriptors, DevNullIsOpenedOntoEachClosedOneTheOthersAreLeft) {
  // Each of the eight combinations of 0, 1 and 2 closed, in a child of its own.
  for (int closed = 0; closed < 8; ++closed) {
    SCOPED_TRACE("closed: " + std::to_string(closed));
    int report[2];
    ASSERT_EQ(::pipe2(report, O_CLOEXEC), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // The report goes out through a descriptor above 2; the kept ones are copies of the pipe.
      const int out = ::fcntl(report[1], F_DUPFD, 10);
      for (int fd = 0; fd <= 2; ++fd) {
        if (closed & (1 << fd))
          ::close(fd);
        else
          ::dup2(report[0], fd);
      }
      // The lowest descriptor above 2 that is free, before and after: the same when nothing was left open.
      const auto freeAbove2 = [out] {
        const int fd = ::fcntl(out, F_DUPFD, 3);
        ::close(fd);
        return fd;
      };
      const int before = freeAbove2();
      standard_descriptors::OpenClosed();
      // Bit fd: 0, 1 or 2 is what it should be (/dev/null where it was closed, the pipe elsewhere).
      unsigned right = 0;
      const std::string pipe = Names(out);
      for (int fd = 0; fd <= 2; ++fd) {
        const std::string name = Names(fd);
        const int mode = ::fcntl(fd, F_GETFL) & O_ACCMODE;
        if (closed & (1 << fd)) {
          if (name == "/dev/null" && mode == (fd == 0 ? O_RDONLY : O_WRONLY)) right |= 1u << fd;
        } else if (name.rfind("pipe:", 0) == 0) {
          right |= 1u << fd;
        }
      }
      const char byte = static_cast<char>(right | (freeAbove2() == before ? 8u : 0u));
      (void)!::write(out, &byte, 1);
      ::_exit(0);
    }
    ::close(report[1]);
    char byte = 0;
    const ssize_t got = ::read(report[0], &byte, 1);
    ::close(report[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_EQ(got, 1) << "the child did not report";
    EXPECT_EQ(byte & 7, 7) << "descriptors not as they should be: " << (byte & 7);
    EXPECT_TRUE(byte & 8) << "a descriptor left open besides";
  }
}

}  // namespace
