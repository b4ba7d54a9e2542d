// The writes that stops of the record file's recordings let go, and how the program's end treats them.
//
// A stop that waits no longer for a disk that has stopped leaves the record under way to the writer's
// thread (MeasRecordWriter), which then writes the count of the records left out after it and closes its
// descriptor, on its own. Such a write is listed here, with its file, until it has ended: a new recording
// into that file is refused meanwhile (LetGoWriteHolds), the caller's close of its stream is left to a
// thread of its own (CloseRecordFile), and what fails of it is kept for the user (SetLetGoFailureNotice)
// or for the program's end to say.
//
// At the program's end a write let go that does not end soon is given up (EndLetGoWrites). Its thread
// talks to the disk one request at a time (a piece of the record, the cut of the file back to its last
// whole record, a piece of the count, the close), and each request is sent at most once from then on: the
// one under way is interrupted where the file system lets a waiting request be interrupted, and one an
// interrupt ended is a step that failed, never sent again; where the file system lets none be (many a
// file system served by a program, and every local disk, whose requests a kill does not end either), the
// process could not end before that request anyway: the end waits for it, saying so. What the end leaves
// without its count, or perhaps ending within a record, is said, naming the file.
#pragma once

#include <pthread.h>
#include <sys/stat.h>
#include <sys/types.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace live_meas {

// A thread that the program's end waits for: one of the writer's, let go by a stop in the middle of a
// write, or one that closes the caller's stream of a file such a write holds (CloseRecordFile).
struct LetGoLane {
  enum Outcome : int { kWriting, kWritten, kFailed, kNoRecord };
  // What the writer's thread let go does, a request to the disk at a time: writes its record, cuts the
  // file back to the end of the last whole record when that write failed or was given up after some of
  // it was written, writes the count of the records left out after it, and closes its descriptor. A close
  // of the caller's stream has only its close.
  enum Step : int { kInRecord, kInCut, kInCount, kInClose };

  // The writer's hand-over: taken before the writer's own lock, by the thread once its write has ended.
  std::mutex mutex;
  bool released = false;          // the writer no longer waits for it: it touches the writer no more
  uint64_t missingAfter = 0;      // records left out after the write under way: marked after it
  std::atomic<int> outcome{kWriting};  // of the record whose write was under way

  std::atomic<bool> givingUp{false};      // the program ends: the record under way is given up
  std::atomic<bool> tailGivingUp{false};  // ... and so, after a bound of its own, is what follows it
  std::atomic<int> step{kInRecord};
  // What became of the file, once the thread has ended (or while it waits in its last request).
  std::atomic<bool> cutFailed{false};     // what a failed or given-up write left was not cut off: the file may
                                          // end within a record (and its count is not written after it)
  std::atomic<bool> countGivenUp{false};  // the count was given up, or not sent: the file lacks it
  std::atomic<bool> closeUnconfirmed{false};  // the close was interrupted: what it would have confirmed is not

  bool failureKept = false;  // a failure of this write was kept (under the list's lock)
  pthread_t thread{};        // the thread (it lives while it is listed)
  bool kernelHolds = false;  // its file system's waits hold the process whatever the signal
  bool apart = false;        // a close of the caller's stream

  // The thread begins a request to the disk (the close: `close`); false when the end's bound has run out
  // and it is not the close: nothing more is sent.
  bool Begin(bool close = false);
  // The request has returned; true when it failed with EINTR because the end interrupted it (a signal of
  // another's, that comes as it may, leaves the request to be sent again). Where it outlived the end's
  // signals, what follows is given up no sooner than a bound of its own after now.
  bool End(bool eintr);

  // The program's end, under `gate`: what the thread waits in now, and what the end made of it.
  std::mutex gate;
  bool inRequest = false;
  uint64_t requests = 0;     // requests begun: tells one request waited in from the next
  uint64_t interrupted = 0;  // the request the end last sent its signal to
  uint64_t stuck = 0;        // the request the end found to outlive its signals
  bool freshGiven = false;   // ... has returned: what follows it had a bound of its own (once a thread)
  std::chrono::steady_clock::time_point freshSince{};
  bool concluded = false;    // the end's bound ran out: nothing more is sent but the close
};

// The writer lets its thread go in the middle of a write to the file open at `fd` (device `dev`, inode
// `ino`): listed until it has ended.
void ListLetGoWrite(const std::shared_ptr<LetGoLane>& lane, int fd, dev_t dev, ino_t ino);

// A write that a stop let go failed (its record, the count after it, or the close of the file, whose flush
// may tell what the file system could not store), or so did the close of the caller's stream of its file:
// the file named `path` lacks more than the stop said, its count among it.
struct LetGoFailure {
  enum What : int {
    kWrite,          // the record or the count: the file lacks its last records
    kWithinARecord,  // ... and what the record's write left could not be cut off
    kClose,          // a close: the file may lack its last records (a close does not tell what was lost)
  };
  std::string path;
  int error = 0;
  What what = kWrite;
};

// A thread let go has written its count and closed its descriptor; `error`: what failed (`what`), 0 when
// nothing did.
void LetGoWriteEnded(const LetGoLane* lane, int error, LetGoFailure::What what = LetGoFailure::kWrite);

// Whether a write that a stop let go still writes to the file open at `fd` (the same file, whatever its
// name): a new recording into it would meet that write's last bytes and the count after them, or be cut
// by a failed one. MeasRecordWriter::Start refuses such a file (EBUSY).
bool LetGoWriteHolds(int fd);
// The same for the file a path names (its links followed), asked without opening it: on some file systems
// an open waits until the write under way has ended. The opener of a recording asks first.
bool LetGoWriteHolds(const std::string& path);

// The program's end (EndLetGoWrites): how long the writes that stops let go are waited for to end as they
// would, then how long more once they are given up. Where the request under way can be interrupted the
// file is whole and counted within both on a disk that still takes a kilobyte a second (a give-up takes a
// few round trips to the disk; the rest of the bound is for a machine so busy that the writing thread waits
// long for a processor), and a disk that takes nothing keeps the program no longer than both and the
// bound of what follows the record (see EndLetGoWrites). A request that cannot be interrupted is waited
// for beyond them, for as long as it is under way.
constexpr std::chrono::milliseconds kEndFinishWithin{1000};
constexpr std::chrono::milliseconds kEndGiveUpWithin{2000};

// The program ends: the writes that stops let go (and the caller's closes left to threads of their own)
// are waited for, `finishWithin` to end as they would, then given up: the request under way is interrupted,
// and no further piece of the record is written. What follows a record given up (the cut back to the end of
// its last whole record, the count of the records left out written after it, the close) has a bound of its
// own from when it begins: `finishWithin` / 2 to end as it would, then the request under way is
// interrupted as the record's was. Each write is waited for `giveUpWithin` after the give-up, and at least
// (`finishWithin` + `giveUpWithin`) / 2 from when what follows its record begins, and once more as long
// after a request that outlived the signals has returned; when that bound runs out, nothing more is sent
// but the close. A request is waited for until it returns, or until it has outlived the signals: one its
// file system lets no signal interrupt, which the end waits for beyond its bounds for as long as it is
// under way, telling `say` first what it waits for. True when none is left.
// Each file left without its count, perhaps ending within a record, or without the answer to its close is
// told to `say`, naming the file, as are the failures of the writes let go that nobody took
// (TakeLetGoFailures). `say` null: each line goes to the standard error. `endWait`, when given, is asked
// every few milliseconds while the end waits beyond its bounds: once it is true (the user insists on the
// end), the end waits no more for a request that a kill ends (a network file system's), and says what the
// file may then lack; elsewhere nothing could end the process sooner: the end waits on, saying so.
bool EndLetGoWrites(std::chrono::milliseconds finishWithin, std::chrono::milliseconds giveUpWithin,
                    const std::function<void(const std::string& line)>& say = nullptr,
                    const std::function<bool()>& endWait = nullptr);

// Called, on the thread where such a failure came, once it is kept (null: nobody is called); the failures
// are then taken with TakeLetGoFailures. One failure is kept a write let go: what fails after it (the
// close of a file whose write failed fails too) adds nothing the user does not know.
void SetLetGoFailureNotice(std::function<void()> notice);
std::vector<LetGoFailure> TakeLetGoFailures();

// Whether a kill ends a request that waits on a file system of this type (as the mount table names it):
// only on the network file systems whose waits are killable. Elsewhere (local disks, whose requests wait
// in the kernel; file systems served by a program, whose requests are waited for to their answer once
// sent; a type the table does not name) the kernel holds the process until the disk answers.
bool KillEndsWaitsOn(const std::string& type);
// Tests: the type the mount table gives the file system of the device `dev` ("" where it names none); null
// restores the mount table.
void SetFileSystemTypeForTesting(std::function<std::string(dev_t dev)> type);

// Closes the caller's stream of a record file once its recording has stopped: 0, or the errno of a close
// that failed. Where a write that the stop let go still holds the file, the close is left to a thread of
// its own (0): on some file systems the flush of a close waits behind a write under way, and the disk may
// never take it; a failure of that close is kept as one of that write (TakeLetGoFailures), and the
// program's end waits for it as for that write.
int CloseRecordFile(FILE* file);
// Closes a descriptor of a file that such a write holds, on a thread of its own for the same reason.
void CloseHeldDescriptor(int fd);

// "The record file /home/u/a.seq lacks its last records: writing them after the recording stopped failed
// (No space left on device)".
std::string LetGoFailureText(const LetGoFailure& failure);

// What the program's end says of a record file it could not leave whole and counted.
enum class EndLoss {
  kCount,             // cut back to its last whole record, without the count of the records left out
  kWithinARecord,     // what its write left was not cut off: it may end within a record, and lacks the count
  kCountUnconfirmed,  // the count's write was under way: the file may lack it
  kUnconfirmed,       // the close of the file, where its file system tells what it could not store, had not
                      // been answered
};
// "The record file /home/u/a.seq lacks its last records and their count: its disk did not take them
// before the program ended".
std::string EndLossText(const std::string& path, EndLoss loss);

// What the program's end waits for beyond its bounds: the request under way of a write let go.
enum class EndWait {
  kRecord,  // a piece of the record
  kCut,     // the cut back to the last whole record
  kCount,   // the count of the records left out
  kClose,   // the close of the file
};
// What the end says as it begins to wait beyond its bounds for `what` of the record file at `path`, and,
// when `listens` (a further end signal is heard), what such a signal does: ends the wait, leaving the file
// as far as it is, or nothing, where the file system holds the process until the disk answers
// (`kernelHolds`).
std::string EndWaitText(const std::string& path, EndWait what, bool kernelHolds, bool listens);
// What the end says once the user insisted where nothing can end the program sooner.
std::string EndHeldText(const std::string& path);

}  // namespace live_meas
