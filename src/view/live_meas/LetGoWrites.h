// The writes that stops of the record file's recordings let go, and how the program's end treats them.
//
// A stop that waits no longer for a disk that has stopped leaves the record under way to the writer's
// thread (MeasRecordWriter), which then writes the count of the records left out after it and closes its
// descriptor, on its own. Such a write is listed here, with its file, until it has ended: a new recording
// into that file is refused meanwhile (LetGoWriteHolds), the caller's close of its stream is left to a
// thread of its own (CloseRecordFile), and what fails of it is kept for the user (SetLetGoFailureNotice)
// or for the program's end to say.
//
// At the program's end a write let go that does not end soon is given up (EndLetGoWrites): the piece under
// way is interrupted where the file system lets a waiting write be interrupted, or else ends on its own,
// however late (many a file system served by a program lets none be: the process could not end before
// that piece anyway); the program's end then waits for that piece, saying so, and no further piece of the
// record is written. The file is then cut back to its last whole record and the count written after it,
// within a bound of their own. What the end gives up without the count on the disk is said, naming the
// file.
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

// A thread of the writer: what it finishes alone once a stop has let it go in the middle of a write.
struct LetGoLane {
  enum Outcome : int { kWriting, kWritten, kFailed, kNoRecord };
  // What the thread let go does: writes its record (and cuts it off again when that write fails or is
  // given up), then the count of the records left out after it, then closes its descriptor.
  enum Step : int { kInRecord, kInCount, kInClose };
  std::mutex mutex;               // taken before the writer's own lock, by the thread once its write has ended
  bool released = false;          // the writer no longer waits for it: it touches the writer no more
  uint64_t missingAfter = 0;      // records left out after the write under way: marked after it
  std::atomic<int> outcome{kWriting};  // of the record whose write was under way
  std::atomic<bool> givingUp{false};   // released, and the program ends: the write under way is given up
  std::atomic<bool> tailGivingUp{false};  // ... and so is what follows it: the count, the close
  std::atomic<int> step{kInRecord};
  std::atomic<bool> countGivenUp{false};  // the program's end gave the count up: the file lacks it
  std::atomic<bool> inPiece{false};    // the thread waits for the disk: in a piece of its record or count,
                                       // in the cut or in the close
  std::atomic<uint64_t> pieces{0};     // pieces begun: tells one piece waited in from the next
  bool failureKept = false;            // a failure of this write was kept (under the list's lock)
  pthread_t thread{};                  // the thread, once released (it lives while the write is listed)
  bool kernelHolds = false;            // its file system's waits hold the process (set as it is released)
};

// The writer lets its thread go in the middle of a write to the file open at `fd` (device `dev`, inode
// `ino`): listed until it has ended.
void ListLetGoWrite(const std::shared_ptr<LetGoLane>& lane, int fd, dev_t dev, ino_t ino);
// A thread let go has written its count and closed its descriptor; `error`: what failed, 0 when nothing
// did.
void LetGoWriteEnded(const LetGoLane* lane, int error);

// Whether a write that a stop let go still writes to the file open at `fd` (the same file, whatever its
// name): a new recording into it would meet that write's last bytes and the count after them, or be cut
// by a failed one. MeasRecordWriter::Start refuses such a file (EBUSY).
bool LetGoWriteHolds(int fd);
// The same for the file a path names (its links followed), asked without opening it: on some file systems
// an open waits until the write under way has ended. The opener of a recording asks first.
bool LetGoWriteHolds(const std::string& path);

// The program's end (EndLetGoWrites): how long the writes that stops let go are waited for to end as they
// would, then how long more once they are given up. Where the piece under way can be interrupted the file
// is whole and counted within both on a disk that still takes a kilobyte a second (a give-up takes a few
// round trips to the disk; the rest of the bound is for a machine so busy that the writing thread waits
// long for a processor), and a disk that takes nothing keeps the program no longer than both and the
// count's own bound (see EndLetGoWrites). A piece that cannot be interrupted is waited for beyond them, for
// as long as it is under way.
constexpr std::chrono::milliseconds kEndFinishWithin{1000};
constexpr std::chrono::milliseconds kEndGiveUpWithin{2000};

// The program ends: the writes that stops let go are waited for, `finishWithin` to end as they would, then
// those still under way are given up (the piece being written interrupted, or the write ended after it),
// waited for at most `giveUpWithin` more. What follows a write given up (the file cut back to the end of
// its last whole record, the count of the records left out written after it, the close) has a bound of its
// own from when it begins: `finishWithin` / 2 to end as it would, then the piece under way is interrupted
// as the record's was, within (`finishWithin` + `giveUpWithin`) / 2 in all. A piece that signals did not
// end is one its file system lets no signal interrupt: the end waits beyond its bounds for as long as that
// very piece is under way, telling `say` first what it waits for. True when none is left. Each write given
// up without the count on its disk (or left behind in the middle of a record) is told to `say`, naming its
// file, as are the failures of the writes let go that nobody took (TakeLetGoFailures). The end waits for
// the caller's closes left to threads of their own (CloseRecordFile) within its bounds too; one still
// under way at the end is told as well.
// `say` null: each line goes to the standard error. `endWait`, when given, is asked every few milliseconds
// while the end waits beyond its bounds: once it is true (the user insists on the end), the end waits no
// more for a write whose wait a kill ends (the file may then end within a record, without its count:
// told); where the file system holds the process until the disk answers (one served by a program), nothing
// could end it sooner: the end waits on, saying so once more.
bool EndLetGoWrites(std::chrono::milliseconds finishWithin, std::chrono::milliseconds giveUpWithin,
                    const std::function<void(const std::string& line)>& say = nullptr,
                    const std::function<bool()>& endWait = nullptr);

// A write that a stop let go failed (its record, the count after it, or the close of the file, whose flush
// may tell what the file system could not store), or so did the close of the caller's stream of its file:
// the file named `path` lacks more than the stop said, its count among it.
struct LetGoFailure {
  std::string path;
  int error = 0;
};
// Called, on the thread where such a failure came, once it is kept (null: nobody is called); the failures
// are then taken with TakeLetGoFailures. One failure is kept a write let go: what fails after it (the
// close of a file whose write failed fails too) adds nothing the user does not know.
void SetLetGoFailureNotice(std::function<void()> notice);
std::vector<LetGoFailure> TakeLetGoFailures();

// Tests: whether the kernel holds a process whose write waits on the file system of the device `dev` until
// that write is answered, whatever the signal (a file system served by a program), as the mount table
// tells; null restores that.
void SetKernelHoldsForTesting(std::function<bool(dev_t dev)> holds);

// Closes the caller's stream of a record file once its recording has stopped: 0, or the errno of a close
// that failed. Where a write that the stop let go still holds the file, the close is left to a thread of
// its own (0): on some file systems the flush of a close waits behind a write under way, and the disk may
// never take it; a failure of that close is kept as one of that write (TakeLetGoFailures).
int CloseRecordFile(FILE* file);
// Closes a descriptor of a file that such a write holds, on a thread of its own for the same reason.
void CloseHeldDescriptor(int fd);

// "The record file /home/u/a.seq lacks its last records: writing them after the recording stopped failed
// (No space left on device)".
std::string LetGoFailureText(const LetGoFailure& failure);

// What the program's end says of a record file it could not leave whole and counted.
enum class EndLoss {
  kCount,          // cut back to its last whole record, without the count of the records left out
  kWithinARecord,  // its write was under way: it may end within a record, and lacks the count
  kUnconfirmed,    // the close of the file, where its file system tells what it could not store, had not ended
};
// "The record file /home/u/a.seq lacks its last records and their count: its disk did not take them
// before the program ended".
std::string EndLossText(const std::string& path, EndLoss loss);

}  // namespace live_meas
