// Live measurement records on their way from the engine's threads to the GUI thread: every record, in
// the order received, copied once and dated when it came (the record file's writer may share the copy).
// What the records hold is bounded in bytes, counted from the copy until the last holder on the GUI
// thread's side (the queue, the viewers) lets go of it, so that a GUI thread held by a long device wait
// costs a known amount of memory; the record file's writer counts what it holds against a bound of its
// own. A record that would pass the bound is refused: in its place waits its measurement's count of
// records not taken, for the GUI thread to tell the viewers of that measurement; so do records lost
// before they were decoded. The GUI thread is woken once however many records come before it takes them.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "meas_data.h"

namespace live_meas {

// One received record, shared by whoever still needs it (the record file's writer, the GUI thread).
using Record = std::shared_ptr<const chmon::tS_MeasData>;

// What a record holds in memory: the record itself and what its lists and texts hold.
size_t RecordBytes(const chmon::tS_MeasData& record);

// The fields that name a record's measurement, without its values: what a notice carries.
chmon::tS_MeasData MeasurementOf(const chmon::tS_MeasData& record);

// "1 record could not be taken", "12 records could not be taken": what a viewer says of the records
// of its measurement that the program refused.
std::string NotTakenText(uint64_t count);

class LiveMeasQueue {
 public:
  // The most the records given to Push may hold at once, until their last holder lets go of them. A
  // device wait of 30 s under 40 indications a second holds about 47 MB of BLER records, about 135 MB of
  // precoding records (two of 3,381 carriers an indication); the largest data indications (three records
  // of some 23,900 samples) reach it after some 4 s.
  static constexpr size_t kBytesMax = size_t{192} << 20;
  // Measurements whose count of refused records may wait at once; records of further measurements are
  // refused without a name (Counts::refusedUnnamed).
  static constexpr size_t kNoticesMax = 256;

  explicit LiveMeasQueue(size_t bytesMax = kBytesMax);
  ~LiveMeasQueue();
  LiveMeasQueue(const LiveMeasQueue&) = delete;
  LiveMeasQueue& operator=(const LiveMeasQueue&) = delete;

  // Any thread. Copies the record in, behind every record waiting, or refuses it when its bytes would
  // pass the bound (counted for its measurement). True when the caller must wake the GUI thread
  // (nothing was waiting for it); false while a wake is under way, and once closed.
  bool Push(const chmon::tS_MeasData& record);
  // The same for a copy made and dated already, which others may hold too (the record file's writer):
  // its bytes count here while the GUI thread's side holds it.
  bool Push(Record record, std::string date);
  // Any thread. `count` records of the measurement `name` names (a record without values) that were lost
  // before they came (their indications were not decoded): counted as refused, in their place (a name
  // without auth_node names no measurement: counted unnamed). True when the caller must wake the GUI
  // thread.
  bool PushNotTaken(const chmon::tS_MeasData& name, uint64_t count);

  // What the GUI thread takes, in the order it came.
  struct Entry {
    Record record;      // the record; for a notice, a record of the measurement without its values
    std::string date;   // when the record came, as the record file dates its records
    uint64_t notTaken = 0;  // not 0: a notice: this many records of the measurement were refused
  };
  // GUI thread. The next entry; false when none waits: the queue is then idle, and the next Push asks
  // for a wake again.
  bool Take(Entry& out);
  // Drops what waits and every later record (the window that takes them is closing).
  void Close();

  struct Counts {
    uint64_t pushed = 0;          // records given to Push
    uint64_t taken = 0;           // records handed out by Take (notices not counted)
    uint64_t refused = 0;         // records refused at the bound, or lost (told in notices, or unnamed)
    uint64_t refusedUnnamed = 0;  // refused while kNoticesMax notices waited, or lost unnamed: no viewer is told
    uint64_t dropped = 0;         // records dropped by Close, or given after it
    size_t waiting = 0;           // records and notices waiting now to be handed on
    size_t mostWaiting = 0;       // the most records that ever waited at once
    size_t bytes = 0;             // what the records not let go of yet hold now
    size_t mostBytes = 0;         // the most they ever held at once
  };
  Counts GetCounts() const;

  // Tests: a smaller bound from now on.
  void SetBytesMaxForTesting(size_t bytesMax);

 private:
  // The bytes held by the records handed out; shared with each record's release, which may come on
  // any thread after the queue is gone.
  struct Budget {
    std::atomic<size_t> held{0};
  };
  // What names a measurement, for its notice.
  struct Key {
    int32_t family, type, band;
    std::string sender, remote;
    uint8_t interval, path;
    int32_t angle;
    bool operator<(const Key& other) const;
  };
  static Key KeyOf(const chmon::tS_MeasData& record);
  // Counts refused records in their measurement's notice (made, behind what waits, when none waits).
  void Refuse(const chmon::tS_MeasData& record, uint64_t count = 1);
  bool WakeWanted();

  mutable std::mutex m_mutex;
  size_t m_max;
  std::shared_ptr<Budget> m_budget;
  std::deque<Entry> m_entries;
  size_t m_records = 0;  // entries that are records, not notices (m_counts.waiting counts both)
  // The notices waiting, by measurement (a deque keeps its elements where they are when entries are
  // added at the end or taken from the front).
  std::map<Key, Entry*> m_notices;
  bool m_woken = false;
  bool m_closed = false;
  Counts m_counts;
};

}  // namespace live_meas
