// Live measurement records on their way from the engine's threads to the GUI thread. Of each measurement
// (family, type, band, sending adapter, remote adapter, interval, path) only the newest record waits: a
// newer one takes the place of one the GUI thread has not taken yet. What waits is so bounded by the
// measurements under way, never by how far the GUI thread is behind, and the GUI thread is woken once
// however many records come before it takes them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "meas_data.h"

namespace live_meas {

// One received record, shared by whoever still needs it (the record file's writer, the GUI thread).
using Record = std::shared_ptr<const chmon::tS_MeasData>;

class LatestMeasQueue {
 public:
  // Measurements that may wait at once; a record of one more is refused (counted) until one is taken.
  static constexpr size_t kMeasurementsMax = 512;

  explicit LatestMeasQueue(size_t measurementsMax = kMeasurementsMax);

  // Any thread. Keeps the record as its measurement's newest. True when the caller must wake the GUI
  // thread (nothing was waiting for it); false while a wake is under way, and for a refused record.
  bool Push(Record record);
  // GUI thread. The record of the measurement that has waited longest, or null when none waits: the
  // queue is then idle, and the next Push asks for a wake again.
  Record Take();
  // Drops what waits and every later record (the window that takes them is closing).
  void Close();

  struct Counts {
    uint64_t pushed = 0;    // records given to Push
    uint64_t taken = 0;     // records handed out by Take
    uint64_t replaced = 0;  // records that a newer one of their measurement replaced before being taken
    uint64_t refused = 0;   // records refused (too many measurements waiting, or closed)
    size_t waiting = 0;     // records waiting now
    size_t mostWaiting = 0; // the most that ever waited at once
  };
  Counts GetCounts() const;

 private:
  struct Key {
    int32_t family;
    int32_t type;
    int32_t band;
    std::string sender, remote;
    uint8_t interval, path;
    bool operator<(const Key& other) const;
  };
  static Key KeyOf(const chmon::tS_MeasData& record);

  mutable std::mutex m_mutex;
  const size_t m_max;
  std::list<Key> m_order;  // waiting measurements, the longest waiting first
  std::map<Key, std::pair<Record, std::list<Key>::iterator>> m_waiting;
  bool m_woken = false;
  bool m_closed = false;
  Counts m_counts;
};

}  // namespace live_meas
