// Queues received channel-monitor indications and decodes them on a thread of its own, delivering
// each record to the notifier on that thread.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "meas_decoder.h"
#include "notifier.h"

namespace chmon {

class MeasHandler {
 public:
  // Indications waiting beyond this are dropped: a flood of indications must not grow the queue
  // without bound while the handler thread decodes. Each is counted, and the records it would have
  // given are told to the notifier (RecordsLost) in their place: after the indication queued before it.
  // What the decoder would have remembered from a dropped indication (the boundary-list length of a
  // filtered SNR, which the alternate SNR of that adapter needs) it takes on there all the same.
  static constexpr size_t kDefaultQueueCapacity = 512;
  // Measurements whose lost records are told by name after one queued indication; the records of
  // further ones are told without a name.
  static constexpr size_t kLostNamesMax = 16;

  explicit MeasHandler(INotifier* notifier, size_t capacity = kDefaultQueueCapacity);
  // Stops and joins the handler thread before anything it uses goes; indications still queued
  // are dropped undecoded.
  ~MeasHandler();
  MeasHandler(const MeasHandler&) = delete;
  MeasHandler& operator=(const MeasHandler&) = delete;

  // Queues the 6-byte source MAC address followed by the body; does nothing unless the MAC, the
  // body and the length are all non-null and non-zero. Never waits for decoding. With the queue full
  // the indication is dropped, counted behind the last one queued.
  void HandleReceive(const uint8_t* data, uint32_t length, const uint8_t* mac);

  // "%.2x:%.2x:%.2x:%.2x:%.2x:%.2x".
  static std::string GetMacAddress(const uint8_t* mac) { return MeasDecoder::GetMacAddress(mac); }

  // The expanded HomePlug AV tone mask of the Pensa decoder (constant after construction).
  const std::vector<uint8_t>& ToneMask() const { return m_decoder.Pensa().ToneMask(); }

  // Indications dropped because the queue was full.
  uint64_t DroppedCount() const { return m_dropped.load(); }
  size_t QueuedCount() const;
  bool ThreadRunning() const { return m_thread.joinable(); }

 private:
  // A queued indication, and the records of the indications dropped right after it, by measurement.
  struct Item {
    std::vector<uint8_t> bytes;  // the source MAC address, then the body
    std::vector<std::pair<tS_MeasData, uint64_t>> lostAfter;
    // Once one was dropped after it: the decoder's boundary-list lengths as those dropped leave them.
    std::optional<BoundaryLengths> lengthsAfter;
  };
  void Run();

  INotifier* const m_notifier;
  const size_t m_capacity;
  MeasDecoder m_decoder;  // used by the handler thread only
  mutable std::mutex m_mutex;
  std::condition_variable m_ready;  // counts queued indications, like a semaphore
  std::deque<Item> m_queue;
  // The decoder's boundary-list lengths as the indications received so far leave them, queued or dropped
  // (guarded by m_mutex): what a dropped indication would have given depends on them.
  BoundaryLengths m_lengths;
  std::atomic<bool> m_stop{false};
  std::atomic<uint64_t> m_dropped{0};
  std::thread m_thread;  // last: starts once everything it uses exists
};

}  // namespace chmon
