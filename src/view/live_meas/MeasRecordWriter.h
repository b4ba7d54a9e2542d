// The record file's writer: the records to keep are appended, in the order they came, on a thread of its
// own, so that a record of a hundred kilobytes costs the thread that received it a queue entry, not a
// write. The file stays the caller's: it is opened and closed outside, and only appended to between
// Start and Stop (but for a write that a stop left under way, see below).
//
// A recording takes its records from the thread that receives them, whatever the GUI thread is doing:
// Offer keeps a record when the recording's rule (its registrations) accepts it as it comes. A record
// the rule does not accept yet waits undecided, in its place, for the GUI thread: the registration that
// accepts it may not be listed yet (the adapter answered and started sending while the GUI thread was
// still in the registering wait). A new rule keeps the undecided records it accepts; the GUI thread
// settles the others as it hands them on.
//
// What waits for the disk is bounded on the writer's own terms (records and bytes). A record kept with
// no room waits for it, holding the receiving thread back, but the threads that give records are held
// for a bounded time in all, not per record: a disk that is slow but moving frees room after every
// record, and waits of a record each would slow the receiving thread to the disk's pace for as long as
// the flood lasts (and the indications behind it would be lost before they were decoded). The hold
// spends an allowance that comes back slowly; once it is spent (a disk slower than the flood), records
// are left out until the queue has drained by half, and the file says, where they would have been, how
// many are missing. Records the program lost before they reached the writer are counted the same way.
//
// The file is written through a descriptor of the writer's own (a duplicate of the file's), never on the
// caller's thread: a stop that waits no longer for a disk that has stopped leaves the write under way to
// the writer's thread, which then adds the count of the records left out after it and closes its
// descriptor when that write ends, on its own (a new recording gets a thread of its own meanwhile, into
// another file: the one that write holds is refused until it has ended). Should that write, its count or
// its close fail, the file lacks more than the stop said: the failure is kept, with the file's name, for
// the user (SetLetGoFailureNotice), or for the program's end to say (LetGoWrites.h).
//
// A record is written in pieces as large as its disk's pace allows (at most 16 KiB), so that a disk
// served by a program, where every write call is a round trip to that program, keeps its pace, and so
// that the program's end can give a write let go up between two pieces (LetGoWrites.h).
#pragma once

#include <pthread.h>
#include <sys/stat.h>
#include <sys/types.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "LetGoWrites.h"
#include "LiveMeasQueue.h"

namespace live_meas {

class MeasRecordWriter {
 public:
  // Records that may wait to be written; a record with no room waits (a disk that cannot keep up slows
  // the thread that gives records rather than fill the memory).
  static constexpr size_t kWaitingMax = 32;
  // No bound (of records, of bytes, of the hold for room).
  static constexpr size_t kUnbounded = SIZE_MAX;
  static constexpr std::chrono::milliseconds kNoWaitLimit = std::chrono::milliseconds::max();
  // The bound of the program's recordings: what the records waiting for the disk hold at most (some
  // 170 of the largest data records, 1,500 BLER records), and how long the threads that give records
  // are held for room: at most kHoldMax at a stretch, the allowance coming back at kHoldMax a
  // kHoldSpan, so at most kHoldMax + kHoldMax x T / kHoldSpan over any span T. The live view lags a
  // slow disk by no more (the channel monitor's queue takes the indications that come meanwhile: 512,
  // some 12 s of the largest at 40 a second).
  static constexpr size_t kBytesMax = size_t{64} << 20;
  static constexpr std::chrono::milliseconds kHoldMax{3000};
  static constexpr std::chrono::milliseconds kHoldSpan{60000};
  // Measurements whose records left out may be told at once; further ones go uncounted by measurement
  // (still counted, and marked in the file).
  static constexpr size_t kNoticesMax = 256;
  // Called on the writer's thread once a recording's append failed, with the recording's number and the
  // errno of the failure, before Stop can return. The file then holds every whole record before the
  // failed one (what the failed append wrote is cut off again) and nothing more is written to it.
  using FailureNotice = std::function<void(uint64_t recording, int error)>;
  // Called on the thread that offered a record, once records of the recording have been left out since
  // the last TakeNotRecorded (not again until it is called).
  using NotRecordedNotice = std::function<void(uint64_t recording)>;
  // Which records a recording keeps (the records of its registrations); called on the thread that
  // offers a record and on the one that sets a new rule.
  using Rule = std::function<bool(const chmon::tS_MeasData&)>;

  // `holdMax`: the hold allowance (kNoWaitLimit: a record waits for room however long; 0: never), which
  // comes back at holdMax a `holdSpan`.
  explicit MeasRecordWriter(size_t waitingMax = kWaitingMax, size_t bytesMax = kUnbounded,
                            std::chrono::milliseconds holdMax = kNoWaitLimit,
                            std::chrono::milliseconds holdSpan = kHoldSpan);
  // Writes what still waits (undecided records are not kept), then ends the thread.
  ~MeasRecordWriter();
  MeasRecordWriter(const MeasRecordWriter&) = delete;
  MeasRecordWriter& operator=(const MeasRecordWriter&) = delete;

  // Appends the records given from now on to `file` (a recording still running is stopped first);
  // returns the recording's number.
  uint64_t Start(FILE* file, FailureNotice onFailure, NotRecordedNotice onNotRecorded = nullptr);
  // Any thread. Queues the record to be kept, dated now (a record waiting for the disk keeps the time
  // it arrived). Nothing while not recording or once an append failed.
  void Append(Record record);
  // The same with the date the record came at.
  void Append(Record record, std::string date);
  // Any thread: a record as it came, dated when it came: kept when the rule accepts it, else queued
  // undecided (Settle). An undecided record that finds no room is dropped at once: no registration
  // was listed for it.
  void Offer(Record record, std::string date);
  // Any thread: the rule from now on (null: none accepts); the undecided records it accepts are kept.
  void SetRule(Rule rule);
  // Any thread: `count` records of the measurement `name` names (a record without values) that the
  // program lost before they reached the writer (their indications were not decoded in time): while
  // recording, when the rule keeps them, counted as left out where they would have been and told with
  // their measurement. A name without auth_node names no measurement: counted, as they may have been
  // the recording's. Lost records the rule does not keep yet wait undecided in their place, as an offered
  // record does: a new rule that keeps them counts them there; else SettleLost, or the GUI thread handing
  // on a later record without them, decides.
  void LeaveOutLost(const chmon::tS_MeasData& name, uint64_t count);
  // The GUI thread told the lost records of the measurement `name` names, and their registrations kept them
  // or not: the lost records of that measurement still undecided are counted in their place (kept) or not.
  void SettleLost(const chmon::tS_MeasData& name, bool kept);
  // The GUI thread handed the offered record on and its registrations kept it or not. The undecided
  // records offered before it that it did not hand on (it could not take them) are not kept. Nothing
  // for a record not waiting here.
  void Settle(const chmon::tS_MeasData* record, bool kept);
  // The measurements whose records were left out since the last call (a record of each without its
  // values), with how many; the next left-out record calls the notice again.
  std::vector<std::pair<chmon::tS_MeasData, uint64_t>> TakeNotRecorded();

  // Writes every record kept so far (records given meanwhile are not taken; undecided ones are not
  // kept), and the count of records left out after the last one, then stops using the file. 0 when every
  // append succeeded and the writer's descriptor closed without an error, else the errno of the append
  // that failed or of that close (a network file system may tell only there what it could not store).
  // Nothing to do (0) while not recording.
  // `whileWaiting`, when given, is called every few milliseconds while the writes go on; once it returns
  // false the stop waits no longer: the records still waiting are left out (told as such), and their
  // count follows the record being written, written by the writer's thread once that write ends (a
  // disk that has stopped may never take it).
  int Stop(const std::function<bool()>& whileWaiting = nullptr);
  bool Recording() const;

  struct Counts {
    uint64_t written = 0;     // records appended
    uint64_t dropped = 0;     // records not written because an append failed before them
    uint64_t notKept = 0;     // records offered that the recording did not keep
    uint64_t missing = 0;     // records kept but left out (no room in time), and lost ones: marked
                              // in the file
    uint64_t lost = 0;        // of those, records lost before they reached the writer (LeaveOutLost)
    std::chrono::steady_clock::duration held{};  // how long the threads giving records were held for room
    size_t waiting = 0;       // records waiting now to be written (and those being written)
    size_t mostWaiting = 0;   // the most records that waited at once
    size_t bytes = 0;         // what the records waiting (and the one being written) hold now
    size_t mostBytes = 0;     // the most they ever held at once
  };
  Counts GetCounts() const;

 private:
  struct Pending {
    Record record;  // null: only the count of the records missing before the file's end
    std::string date;
    size_t bytes = 0;
    uint64_t missingBefore = 0;  // records left out just before this one
    bool kept = true;            // false: undecided
    uint64_t lost = 0;           // not 0: no record, but this many lost ones of the measurement `record` names
  };
  using Lock = std::unique_lock<std::mutex>;
  void Run(const std::shared_ptr<LetGoLane>& lane);
  // Stopping: the kept records still waiting are left out and counted; their count is written after the
  // record being written (the writer's thread, let go, writes it once its write ends) or on its own. True
  // when the notice of records left out is to be called.
  bool LeaveTheRest(Lock& lock);
  // Queues a record (kept, or by the rule) when it finds room; see Offer and Append.
  void Enqueue(Record record, std::string date, bool byRule);
  bool Fits(size_t bytes) const;
  // Lets undecided records go, the oldest first, until the record fits; true when it does.
  bool MakeRoom(size_t bytes);
  // Lets go of the waiting entry (not kept, or after a failure): its bytes are free again, the records
  // missing before it are missing before the next one.
  std::deque<Pending>::iterator Drop(std::deque<Pending>::iterator at);
  // Kept records left out: counted for the file's marker and for their measurement's viewers. True when
  // the notice is to be called.
  bool LeaveOut(const chmon::tS_MeasData& record, uint64_t count = 1);
  // Counted for the marker where they are (the caller places them) and told: see LeaveOut.
  bool Tell(const chmon::tS_MeasData& record, uint64_t count);
  // Undecided lost records that a registration keeps: counted where they wait (before the entry after
  // them), the entry let go. True when the notice is to be called.
  bool KeepLost(std::deque<Pending>::iterator& at);
  bool Open(uint64_t recording) const;
  // Holds the giving thread until the record fits (true), at most for what is left of the allowance.
  bool WaitForRoom(Lock& lock, uint64_t recording, size_t bytes);
  // The allowance as it has come back by `now`.
  void Refill(std::chrono::steady_clock::time_point now);

  mutable std::mutex m_mutex;
  std::condition_variable m_changed;
  const size_t m_max;
  const size_t m_bytesMax;
  const std::chrono::milliseconds m_holdMax;
  const std::chrono::milliseconds m_holdSpan;
  std::chrono::steady_clock::duration m_holdLeft{};  // what is left of the allowance
  std::chrono::steady_clock::time_point m_holdAt{};  // when it was last brought up to date
  std::deque<Pending> m_waiting;
  size_t m_undecided = 0;
  size_t m_bytes = 0;
  uint64_t m_missing = 0;     // records left out since the last one queued
  bool m_leavingOut = false;  // a wait for room ran out: left out until the queue drained by half
  std::vector<std::pair<chmon::tS_MeasData, uint64_t>> m_notRecorded;
  bool m_notRecordedTold = false;
  Rule m_rule;
  FILE* m_file = nullptr;
  int m_fd = -1;  // the recording's own descriptor of the file
  dev_t m_fileDev = 0;  // the file's identity, for the writes a stop lets go
  ino_t m_fileIno = 0;
  FailureNotice m_onFailure;
  NotRecordedNotice m_onNotRecorded;
  uint64_t m_recording = 0;
  int m_error = 0;      // errno of the recording's failed append, 0 while none failed
  bool m_busy = false;      // the thread is writing a record it took
  bool m_stopping = false;  // Stop waits for the queue to empty: nothing more is taken
  bool m_quit = false;
  Counts m_counts;
  std::thread m_thread;
  std::shared_ptr<LetGoLane> m_lane;                    // the thread's
  std::vector<std::shared_ptr<LetGoLane>> m_released;   // threads let go in the middle of a write
};

// Appends one record as a CSV record dated `date`; on failure cuts the file back to where the record
// started, drops what stdio still holds of it, and keeps errno.
bool AppendRecord(FILE* file, const chmon::tS_MeasData& record, const std::string& date);

// "1 record could not be recorded", "12 records could not be recorded": what a viewer says of the
// records of its measurement that the record file left out.
std::string NotRecordedText(uint64_t count);

}  // namespace live_meas
