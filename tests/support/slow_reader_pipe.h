// A named pipe whose reader is slow: it holds the read end open from the start (so a writer that opens
// the pipe without waiting gets it), takes nothing for a while once the writer's first bytes are in the
// pipe, then reads everything until the writer closes its end. The pipe holds one page only, so a writer
// of more than that waits on the reader for the whole hold, however late it comes: a save that writes
// on the thread that must repaint a window holds that window so long. The hold lasts a pause, or ends
// sooner once a count of turns (the repaints of the windows, say) has grown by as many as asked since the
// writer's first bytes: what the writer's thread lets happen meanwhile ends it, whatever the machine's
// speed. Hold() tells what ended it, and whether the writer was still there then.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace testsupport {

class SlowReaderPipe {
 public:
  // How long the reader takes nothing once the writer's first bytes came: `pause`, or until `turns()`
  // (called from the reader's thread) has grown by `count` since then.
  struct Holding {
    std::chrono::milliseconds pause;
    std::function<size_t()> turns;
    size_t count = 0;
  };
  SlowReaderPipe(std::string path, Holding holding) : m_path(std::move(path)) {
    if (::mkfifo(m_path.c_str(), 0600) != 0) return;
    m_fd = ::open(m_path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (m_fd < 0 || ::fcntl(m_fd, F_SETPIPE_SZ, 4096) < 0) return;
    m_made = true;
    m_reader = std::thread([this, holding] { Read(holding); });
  }
  ~SlowReaderPipe() {
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      m_stop = true;
    }
    m_changed.notify_all();
    if (m_reader.joinable()) m_reader.join();
    if (m_fd >= 0) ::close(m_fd);
  }
  SlowReaderPipe(const SlowReaderPipe&) = delete;
  SlowReaderPipe& operator=(const SlowReaderPipe&) = delete;

  bool made() const { return m_made; }
  const std::string& path() const { return m_path; }
  // What the writer sent, once it closed its end after sending something; what came by `bound` else.
  std::string Received(std::chrono::milliseconds bound = std::chrono::seconds(15)) {
    std::unique_lock<std::mutex> lock(m_mutex);
    m_changed.wait_for(lock, bound, [this] { return m_closed; });
    return m_bytes;
  }
  // What ended the hold, once it is over (waited for up to `bound`; nothing ended it before that: both
  // false).
  struct Held {
    bool byTurns = false;       // the turns asked for came; else the pause passed
    bool writerWaited = false;  // the writer had not closed its end yet: it waited on the reader
  };
  Held Hold(std::chrono::milliseconds bound = std::chrono::seconds(60)) {
    std::unique_lock<std::mutex> lock(m_mutex);
    m_changed.wait_for(lock, bound, [this] { return m_holdOver; });
    return m_held;
  }

 private:
  void Read(const Holding& holding) {
    // The hold begins once the writer's first bytes wait in the pipe (before any writer, the pipe
    // reports nothing; a writer gone without a byte, only its hang-up).
    for (;;) {
      {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_stop) return;
      }
      pollfd p{m_fd, POLLIN, 0};
      if (::poll(&p, 1, 20) > 0) {
        if (p.revents & POLLIN) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      }
    }
    {
      using Clock = std::chrono::steady_clock;
      const size_t first = holding.turns ? holding.turns() : 0;
      const Clock::time_point end = Clock::now() + holding.pause;
      std::unique_lock<std::mutex> lock(m_mutex);
      for (;;) {
        if (holding.turns && holding.turns() - first >= holding.count) {
          m_held.byTurns = true;
          break;
        }
        const Clock::time_point now = Clock::now();
        if (now >= end) break;
        if (m_changed.wait_until(lock, std::min(end, now + std::chrono::milliseconds(5)), [this] { return m_stop; }))
          return;
      }
      // A writer that has closed its end leaves the pipe hung up.
      pollfd p{m_fd, POLLIN, 0};
      m_held.writerWaited = ::poll(&p, 1, 0) >= 0 && !(p.revents & POLLHUP);
      m_holdOver = true;
    }
    m_changed.notify_all();
    char chunk[65536];
    bool got = false;
    for (;;) {
      {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_stop) return;
      }
      pollfd p{m_fd, POLLIN, 0};
      ::poll(&p, 1, 20);
      const ssize_t n = ::read(m_fd, chunk, sizeof chunk);
      if (n > 0) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_bytes.append(chunk, static_cast<size_t>(n));
        got = true;
        continue;
      }
      // The end of the file once something came: the writer closed its end. Before that, no writer yet.
      if (n == 0 && got) break;
      if (n == 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      m_closed = true;
    }
    m_changed.notify_all();
  }

  std::string m_path;
  int m_fd = -1;
  bool m_made = false;
  std::mutex m_mutex;
  std::condition_variable m_changed;
  bool m_stop = false;
  bool m_closed = false;
  bool m_holdOver = false;
  std::string m_bytes;
  Held m_held;
  std::thread m_reader;
};

}  // namespace testsupport
