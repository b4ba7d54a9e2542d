// A named pipe in a test's folder that nobody reads, for the cases where the program must not wait for a
// reader. A program that wrongly waits (in its open, or in a write once the pipe is full) would hold the
// case until its deadline; so a stand-in reader opens the pipe after a grace period and drains it until
// the object goes, which releases such a program: the case then fails on what it checks (Rescued, the
// result) instead of hanging. A program that wrongly opens the pipe to read it, which waits for a
// writer, is released the same way: the stand-in opens it for writing once, too. The grace is the time
// a program may take to give up on the pipe (its own deadline included): a loaded machine can stretch
// that, so a case whose program does much first gives a long one.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace testsupport {

class UnreadPipe {
 public:
  explicit UnreadPipe(std::string path, std::chrono::milliseconds grace = std::chrono::seconds(5))
      : m_path(std::move(path)) {
    m_made = ::mkfifo(m_path.c_str(), 0600) == 0;
    if (m_made) m_reader = std::thread([this, grace] { Rescue(grace); });
  }
  ~UnreadPipe() {
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      m_stop = true;
    }
    m_changed.notify_all();
    if (m_reader.joinable()) m_reader.join();
  }
  UnreadPipe(const UnreadPipe&) = delete;
  UnreadPipe& operator=(const UnreadPipe&) = delete;

  bool made() const { return m_made; }
  const std::string& path() const { return m_path; }
  // Still a pipe (not replaced by a file).
  bool StillAPipe() const {
    struct stat st {};
    return ::lstat(m_path.c_str(), &st) == 0 && S_ISFIFO(st.st_mode);
  }
  // The grace passed and the stand-in reader opened the pipe.
  bool Rescued() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_rescued;
  }
  // A writer waits on the reader of a pipe whose read end is `readEnd` (one the case opened, which takes
  // nothing): its bytes wait in the pipe, and it has not closed its end (that leaves the pipe hung up).
  static bool WriterWaits(int readEnd) {
    int waiting = 0;
    pollfd p{readEnd, POLLIN, 0};
    return ::ioctl(readEnd, FIONREAD, &waiting) == 0 && waiting > 0 && ::poll(&p, 1, 0) >= 0 &&
           !(p.revents & POLLHUP);
  }

 private:
  bool Stopped() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_stop;
  }
  void Rescue(std::chrono::milliseconds grace) {
    {
      std::unique_lock<std::mutex> lock(m_mutex);
      if (m_changed.wait_for(lock, grace, [this] { return m_stop; })) return;
      m_rescued = true;
    }
    // Opening the read end releases a writer waiting in its open; reading releases one waiting in a write;
    // opening the write end releases a reader waiting in its open.
    const int fd = ::open(m_path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return;
    const int writer = ::open(m_path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (writer >= 0) ::close(writer);
    char chunk[65536];
    while (!Stopped()) {
      pollfd p{fd, POLLIN, 0};
      if (::poll(&p, 1, 50) > 0 && ::read(fd, chunk, sizeof chunk) <= 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));  // no writer now
    }
    ::close(fd);
  }

  std::string m_path;
  bool m_made = false;
  std::mutex m_mutex;
  std::condition_variable m_changed;
  bool m_stop = false;
  bool m_rescued = false;
  std::thread m_reader;
};

}  // namespace testsupport
