// The station database's refresh: MibUpdater runs one update step on the authenticated station, and
// MibManagerThreadHandler runs the six steps every 5 seconds on its own thread unless muted.
#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "core/EngineInterfaces.h"

namespace engine_app {

class Sta;

class MibUpdater {
 public:
  enum UPDATE_OP {
    UPDATE_VERSIONS = 0,
    UPDATE_NETWORK_INFO = 1,
    UPDATE_NETWORK_STATS = 2,  // the only step that detects a link loss
    UPDATE_DEBUG_STATUS = 3,
    UPDATE_PROD_TEST = 4,
    UPDATE_NEW_STATIONS = 5,
  };
  static constexpr int kStepCount = 6;

  explicit MibUpdater(IMibToTransactionsManagerAdapter* transactions) : m_transactions(transactions) {}

  // Runs one step on the authenticated station. False when the pass must stop: no authenticated
  // station before the step, a link loss, or the station no longer authenticated or alive after it.
  bool Run(UPDATE_OP op);
  // Runs one step on `station`, only while it is the authenticated one; false as above, and also when
  // another station is authenticated by then.
  bool Run(UPDATE_OP op, Sta* station);
  // All steps in order for the station authenticated when the pass starts, stopping as Run says.
  // between: called after each step but the last (null: nothing).
  void RunAll(void (*between)() = nullptr);

 private:
  IMibToTransactionsManagerAdapter* const m_transactions;
};

class IMibManagerThreadHandler {
 public:
  virtual ~IMibManagerThreadHandler() = default;
  virtual void Start() = 0;
  virtual void Refresh() = 0;
  virtual void Mute(const bool& on) = 0;
};

class MibManagerThreadHandler : public IMibManagerThreadHandler {
 public:
  static constexpr int kPeriodMs = 5000;
  // Waits the given milliseconds; tests pass an injected clock. The default waits on a condition
  // variable that the destructor signals.
  using Sleeper = std::function<void(int ms)>;

  explicit MibManagerThreadHandler(IMibToTransactionsManagerAdapter* transactions, Sleeper sleeper = nullptr);
  ~MibManagerThreadHandler() override;  // stop flag, then join
  MibManagerThreadHandler(const MibManagerThreadHandler&) = delete;
  MibManagerThreadHandler& operator=(const MibManagerThreadHandler&) = delete;

  // Creates the updater and starts the thread; a second call does nothing.
  void Start() override;
  // One pass of the six steps on the caller's thread.
  void Refresh() override;
  void Mute(const bool& on) override { m_muted = on; }
  bool IsMuted() const { return m_muted.load(); }
  // Passes the thread ran (muted periods do not count), for tests.
  unsigned long ThreadPasses() const { return m_passes.load(); }

 private:
  void ThreadMain();
  void Wait(int ms);

  IMibToTransactionsManagerAdapter* const m_transactions;
  const Sleeper m_sleeper;
  std::unique_ptr<MibUpdater> m_updater;
  std::atomic<bool> m_muted{false};
  std::atomic<unsigned long> m_passes{0};
  std::mutex m_lock;
  std::condition_variable m_cv;
  bool m_stop = false;
  std::thread m_thread;
};

}  // namespace engine_app
