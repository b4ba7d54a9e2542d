// A named pipe whose reader is slow: it holds the read end open from the start (so a writer that opens
// the pipe without waiting gets it), takes nothing for a while, then reads everything until the writer
// closes its end. The pipe holds one page only, so a writer of more than that waits on the reader for
// the whole pause: a save that writes on the thread that must repaint a window holds that window so long.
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

 private:
  void Read(std::chrono::milliseconds pause) {
    {
      std::unique_lock<std::mutex> lock(m_mutex);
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
  std::thread m_reader;
};

}  // namespace testsupport
