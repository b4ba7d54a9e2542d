// A named pipe whose reader is slow: it holds the read end open from the start (so a writer that opens
// the pipe without waiting gets it), takes nothing for a while once the writer's first bytes are in the
// pipe, then reads everything until the writer closes its end. The pipe holds one page only, so a writer
// of more than that waits on the reader for the whole pause, however late it comes: a save that writes
// on the thread that must repaint a window holds that window so long. WriterHeld tells when the writer
// was kept: from its first bytes to its close.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace testsupport {

class SlowReaderPipe {
 public:
  SlowReaderPipe(std::string path, std::chrono::milliseconds pause) : m_path(std::move(path)) {
    if (::mkfifo(m_path.c_str(), 0600) != 0) return;
    m_fd = ::open(m_path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (m_fd < 0 || ::fcntl(m_fd, F_SETPIPE_SZ, 4096) < 0) return;
    m_made = true;
    m_reader = std::thread([this, pause] { Read(pause); });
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
  // From the moment the writer's first bytes were seen in the pipe to the moment its close was seen
  // (after Received; both the same time point until then).
  struct Span {
    std::chrono::steady_clock::time_point from, to;
  };
  Span WriterHeld() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_held;
  }

 private:
  void Read(std::chrono::milliseconds pause) {
    // The pause begins once the writer's first bytes wait in the pipe (before any writer, the pipe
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
      std::unique_lock<std::mutex> lock(m_mutex);
      m_held.from = m_held.to = std::chrono::steady_clock::now();
      if (m_changed.wait_for(lock, pause, [this] { return m_stop; })) return;
    }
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
      m_held.to = std::chrono::steady_clock::now();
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
  std::string m_bytes;
  Span m_held;
  std::thread m_reader;
};

}  // namespace testsupport
