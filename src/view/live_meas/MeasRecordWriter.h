// The record file's writer: the records to keep are appended, in the order they are given, on a thread of
// its own, so that a record of a hundred kilobytes costs the thread that received it a queue entry, not a
// write. The file stays the caller's: it is opened and closed outside, and only appended to between
// Start and Stop.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "LiveMeasQueue.h"

namespace live_meas {

class MeasRecordWriter {
 public:
  // Records that may wait to be written; Append waits while this many do (a disk that cannot keep up
  // slows the thread that gives records rather than fill the memory).
  static constexpr size_t kWaitingMax = 32;
  // No bound of its own, for a caller whose records are bounded already (the live records' bytes are
  // counted by their queue until the writer lets go of them): Append never waits.
  static constexpr size_t kUnbounded = SIZE_MAX;
  // Called on the writer's thread once a recording's append failed, with the recording's number and the
  // errno of the failure, before Stop can return. The file then holds every whole record before the
  // failed one (what the failed append wrote is cut off again) and nothing more is written to it.
  using FailureNotice = std::function<void(uint64_t recording, int error)>;

  explicit MeasRecordWriter(size_t waitingMax = kWaitingMax);
  // Writes what still waits, then ends the thread.
  ~MeasRecordWriter();
  MeasRecordWriter(const MeasRecordWriter&) = delete;
  MeasRecordWriter& operator=(const MeasRecordWriter&) = delete;

  // Appends the records given from now on to `file` (a recording still running is stopped first);
  // returns the recording's number.
  uint64_t Start(FILE* file, FailureNotice onFailure);
  // Any thread. Queues a copy of the record for the file, dated now (a record waiting for the disk
  // keeps the time it arrived); waits while kWaitingMax records wait. Nothing while not recording or
  // once an append failed.
  void Append(Record record);
  // The same with the date the record came at.
  void Append(Record record, std::string date);
  // Writes every record queued so far (records given meanwhile are not taken), then stops using the
  // file. 0 when every append succeeded, else the errno of the one that failed. Nothing to do (0) while
  // not recording.
  int Stop();
  bool Recording() const;

  struct Counts {
    uint64_t written = 0;  // records appended
    uint64_t dropped = 0;  // records not written because an append failed before them
    size_t mostWaiting = 0;
  };
  Counts GetCounts() const;

 private:
  void Run();

  mutable std::mutex m_mutex;
  std::condition_variable m_changed;
  const size_t m_max;
  struct Waiting {
    Record record;
    std::string date;
  };
  std::deque<Waiting> m_waiting;
  FILE* m_file = nullptr;
  FailureNotice m_onFailure;
  uint64_t m_recording = 0;
  int m_error = 0;      // errno of the recording's failed append, 0 while none failed
  bool m_busy = false;      // the thread is writing a record it took
  bool m_stopping = false;  // Stop waits for the queue to empty: nothing more is taken
  bool m_quit = false;
  Counts m_counts;
  std::thread m_thread;
};

// Appends one record as a CSV record dated `date`; on failure cuts the file back to where the record
// started, drops what stdio still holds of it, and keeps errno.
bool AppendRecord(FILE* file, const chmon::tS_MeasData& record, const std::string& date);

}  // namespace live_meas
