// EndSignals: the end signals counted and written into a pipe by the handler, read on the GUI thread.
#include "EndSignals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <mutex>

#include <wx/evtloop.h>
#include <wx/evtloopsrc.h>

namespace end_signals {

namespace {

constexpr int kEndSignals[] = {SIGINT, SIGTERM, SIGHUP};

// What the handler touches: a counter without a lock, and the pipe's write end. The pipe is made once
// and never closed, since a handler may still be writing into it on another thread whenever it would be.
static_assert(std::atomic<uint64_t>::is_always_lock_free, "the handler counts without a lock");
static_assert(std::atomic<int>::is_always_lock_free, "the handler reads the pipe without a lock");
std::atomic<uint64_t> g_count{0};
std::atomic<int> g_writeEnd{-1};
int g_readEnd = -1;
std::mutex g_catchLock;  // the pipe's making and the handler's installing

// Any thread, any number at once: no more than a count and a byte. The pipe does not block, so a full one
// (nobody reads it between two runs) loses the byte, which adds nothing to those already there.
void Caught(int) {
  const int saved = errno;
  g_count.fetch_add(1, std::memory_order_relaxed);
  const char byte = 0;
  (void)!::write(g_writeEnd.load(std::memory_order_relaxed), &byte, 1);
  errno = saved;
}

void Drain() {
  char bytes[256];
  for (;;) {
    const ssize_t n = ::read(g_readEnd, bytes, sizeof bytes);
    if (n > 0 || (n < 0 && errno == EINTR)) continue;
    return;
  }
}

// GUI thread only, as the event loops call it.
void (*g_onEnd)() = nullptr;
wxEventLoopSource* g_source = nullptr;

class PipeReader : public wxEventLoopSourceHandler {
 public:
  void OnReadWaiting() override {
    Drain();
    if (g_onEnd) g_onEnd();
  }
  void OnWriteWaiting() override {}
  void OnExceptionWaiting() override {}
};
PipeReader g_reader;

}  // namespace

void Catch() {
  std::lock_guard<std::mutex> lock(g_catchLock);
  if (g_readEnd < 0) {
    int ends[2];
    // Without a pipe nothing could tell the GUI thread: the signals keep what they do by default.
    if (::pipe2(ends, O_NONBLOCK | O_CLOEXEC) != 0) return;
    g_readEnd = ends[0];
    g_writeEnd = ends[1];
  }
  for (int signal : kEndSignals) {
    struct sigaction now {};
    if (::sigaction(signal, nullptr, &now) != 0) continue;
    if (now.sa_handler == SIG_IGN || now.sa_handler == &Caught) continue;
    struct sigaction caught {};
    caught.sa_handler = &Caught;
    sigemptyset(&caught.sa_mask);
    // The other threads' calls go on as if nothing came.
    caught.sa_flags = SA_RESTART;
    (void)::sigaction(signal, &caught, nullptr);
  }
}

void Watch(void (*onEnd)()) {
  Unwatch();
  Catch();
  if (g_readEnd < 0) return;
  Drain();
  g_onEnd = onEnd;
  g_source = wxEventLoopBase::AddSourceForFD(g_readEnd, &g_reader, wxEVENT_SOURCE_INPUT);
}

void Unwatch() {
  delete g_source;
  g_source = nullptr;
  g_onEnd = nullptr;
}

uint64_t Count() { return g_count.load(std::memory_order_relaxed); }

}  // namespace end_signals
