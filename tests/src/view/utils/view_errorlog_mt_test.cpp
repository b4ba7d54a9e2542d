// The GUI's error log from several threads at once: every record reaches view.log whole, and every
// receiver call carries its own thread's message.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/test_paths.h"
#include "wxAppErrorHandler.h"

namespace {

// Keeps each distinct message text. Being a set, it merges duplicates, so its size reaches 240
// only when all 6 × 40 calls carried different texts.
class CollectingReceiver : public IErrorHandler {
 public:
  void OnErrorFatal(const char*, long, const char* message) override {
    // OnErrorFatal may be entered from several worker threads at once, and std::set insertion
    // needs the lock.
    std::lock_guard<std::mutex> lock(mutex);
    messages.insert(message);
  }
  std::mutex mutex;
  std::set<std::string> messages;
};

TEST(ViewErrorLogMtTest, ConcurrentFatalErrorsKeepRecordsWhole) {
  testsupport::ScratchDir dir;
  CollectingReceiver receiver;
  wxAppErrorHandler::GetInstance()->Init(dir.path(), &receiver);

  constexpr int kThreads = 6;
  constexpr int kEach = 40;
  std::atomic<bool> go{false};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      while (!go.load()) std::this_thread::yield();
      for (int i = 0; i < kEach; ++i) {
        // Each text ends in 100 copies of the thread's own letter, 'a' for thread 0 through 'f'
        // for thread 5, so a record spliced with another thread's shows mixed letters.
        wxAppErrorHandler::GetInstance()->fatalError("worker.cpp", t, "thread %d record %d %s", t, i,
                                                     std::string(100, static_cast<char>('a' + t)).c_str());
      }
    });
  }
  go = true;
  for (auto& th : threads) th.join();

  std::istringstream in(testsupport::ReadFile(dir.file("view.log")));
  int messages = 0;
  for (std::string line; std::getline(in, line);) {
    // Headers and the empty line each one leaves behind are skipped, so only message lines are
    // counted.
    if (line.empty() || line.find("<FATAL_ERROR>") != std::string::npos) continue;
    ++messages;
    int t = -1, i = -1;
    char tail[128] = {0};
    // Offset 11 skips the "[hh:mm:ss] " stamp, and %127s fits the 128-byte tail with its null.
    ASSERT_EQ(std::sscanf(line.c_str() + 11, "thread %d record %d %127s", &t, &i, tail), 3) << line;
    EXPECT_EQ(std::string(tail), std::string(100, static_cast<char>('a' + t))) << line;
  }
  EXPECT_EQ(messages, kThreads * kEach);
  EXPECT_EQ(receiver.messages.size(), static_cast<size_t>(kThreads * kEach));
  wxAppErrorHandler::ReleaseInstance();
}

}  // namespace
