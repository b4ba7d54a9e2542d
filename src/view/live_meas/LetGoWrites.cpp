// The writes that stops let go: listed until they end, and given up, waited for and told at the
// program's end.
#include "LetGoWrites.h"

#include <signal.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

namespace live_meas {

namespace {

// At the program's end, the thread of a write given up that still waits in a piece is interrupted with
// this signal, sent again every kInterruptEvery until it leaves that piece: a signal that comes just
// before the thread enters its write interrupts nothing. A caught signal ends a write that waits on
// file systems that let one be interrupted (those served by a program of their own, for one); the
// handler does nothing, and is installed without SA_RESTART so that the write returns.
constexpr auto kInterruptEvery = std::chrono::milliseconds(50);
// A piece still waited in after this many of those signals is one its file system does not let a signal
// interrupt (one that does answers the first within a few round trips to the disk). Such a piece is
// signalled again only every kStuckInterruptEvery: the signal is a queued one, and the piece may last.
constexpr int kUninterruptedAfter = 4;
constexpr auto kStuckInterruptEvery = std::chrono::seconds(1);
int InterruptSignal() { return SIGRTMIN + 2; }

void Interrupted(int) {}

void InstallInterruptHandler() {
  static std::once_flag once;
  std::call_once(once, [] {
    struct sigaction action {};
    action.sa_handler = Interrupted;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;
    (void)::sigaction(InterruptSignal(), &action, nullptr);
  });
}

// How the lines name a record file: by its path, or as that of the recording stopped when the name is not
// known ("the record file of the recording stopped").
std::string RecordFileName(const std::string& path) {
  return path.empty() ? std::string("of the recording stopped") : path;
}

// What the end says as it begins to wait beyond its bounds for a piece, and what a further end signal
// does then (when the end listens for one).
std::string WaitingLine(const std::string& path, bool kernelHolds, bool listens) {
  std::string line = "waiting for the disk to take the write under way to the record file " + RecordFileName(path) +
                     " (its file system does not let it be interrupted); the program ends once the file ends with "
                     "its last whole record and the count of the records left out";
  if (listens)
    line += kernelHolds ? "; its file system holds the program until the disk answers: Ctrl+C again does not end it "
                          "sooner"
                        : "; Ctrl+C again ends the wait at once, leaving the file perhaps ending within a record, "
                          "without the count";
  return line;
}

// What the end says once more when the user insists where nothing can end the process sooner.
std::string HeldLine(const std::string& path) {
  return "nothing can end the program before the disk answers the write under way to the record file " +
         RecordFileName(path) +
         ": its file system holds the program until then; once it answers, the file is cut back to its last whole "
         "record and the count of the records left out written after it";
}

// The name of the file open at `fd`, as the system knows it now ("" when it cannot tell).
std::string PathOf(int fd) {
  char link[64];
  std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  std::string path(4096, '\0');
  const ssize_t n = ::readlink(link, &path[0], path.size());
  if (n <= 0 || static_cast<size_t>(n) >= path.size()) return std::string();
  path.resize(static_cast<size_t>(n));
  return path;
}

// The writes that stops let go and that have not ended, with the files they write to (by device and
// inode, and the name they had), for the program's end and for a new recording into the same file; and
// what failed of them, until it is told.
struct LetGo {
  std::mutex mutex;
  std::condition_variable ended;
  struct Write {
    std::shared_ptr<LetGoLane> lane;
    dev_t dev;
    ino_t ino;
    std::string path;
  };
  std::vector<Write> writes;
  // The closes of the caller's streams of such files, left to threads of their own, with their files'
  // names.
  std::vector<std::pair<uint64_t, std::string>> closes;
  uint64_t lastClose = 0;
  std::vector<LetGoFailure> failures;
  std::function<void()> notice;
  std::function<bool(dev_t)> kernelHolds;  // tests' (SetKernelHoldsForTesting)
};

LetGo& LetGoList() {
  // Never destroyed: the threads let go may outlive every other object of the program.
  static LetGo* const letGo = new LetGo;
  return *letGo;
}

// Whether the kernel holds a process whose write waits on the file system of `dev` (see
// SetKernelHoldsForTesting).
bool KernelHolds(dev_t dev) {
  {
    LetGo& letGo = LetGoList();
    std::lock_guard<std::mutex> held(letGo.mutex);
    if (letGo.kernelHolds) return letGo.kernelHolds(dev);
  }
  // A request to a file system served by a program (FUSE, and virtiofs over it) that has reached its
  // server is waited for to its answer, a killed process's too; the mount table names the file system
  // without asking it anything. This thread's table: its mount namespace may be its own.
  FILE* table = std::fopen("/proc/thread-self/mountinfo", "re");
  if (!table) table = std::fopen("/proc/self/mountinfo", "re");
  if (!table) return false;
  char* line = nullptr;
  size_t size = 0;
  bool holds = false;
  // "<id> <parent> <major>:<minor> <root> <mount point> <options> [<optional fields>] - <type> <source> ..."
  while (::getline(&line, &size, table) > 0) {
    unsigned major = 0, minor = 0;
    if (std::sscanf(line, "%*d %*d %u:%u", &major, &minor) != 2 || makedev(major, minor) != dev) continue;
    const char* dash = std::strstr(line, " - ");
    if (!dash) continue;
    const std::string type(dash + 3, std::strcspn(dash + 3, " \n"));
    holds = type.rfind("fuse", 0) == 0 || type == "virtiofs";
    break;
  }
  std::free(line);
  std::fclose(table);
  return holds;
}

// The thread let go that holds the file (null: none).
std::shared_ptr<LetGoLane> LetGoLaneOf(const struct stat& st) {
  LetGo& letGo = LetGoList();
  std::lock_guard<std::mutex> held(letGo.mutex);
  const auto it = std::find_if(letGo.writes.begin(), letGo.writes.end(),
                               [&st](const LetGo::Write& w) { return w.dev == st.st_dev && w.ino == st.st_ino; });
  return it == letGo.writes.end() ? nullptr : it->lane;
}

// Keeps the first failure of the write `lane` let go (of its record, count or close, or of the close of
// the caller's stream of its file), and calls the notice.
void KeepLetGoFailure(const std::shared_ptr<LetGoLane>& lane, LetGoFailure failure) {
  LetGo& letGo = LetGoList();
  std::function<void()> notice;
  {
    std::lock_guard<std::mutex> held(letGo.mutex);
    if (lane->failureKept) return;
    lane->failureKept = true;
    letGo.failures.push_back(std::move(failure));
    notice = letGo.notice;
  }
  if (notice) notice();
}

// A close of the caller's stream of a file such a write holds is left to a thread of its own: listed for
// the program's end until it has ended.
uint64_t LetGoCloseBegins(const std::string& path) {
  LetGo& letGo = LetGoList();
  std::lock_guard<std::mutex> held(letGo.mutex);
  letGo.closes.emplace_back(++letGo.lastClose, path);
  return letGo.lastClose;
}

void LetGoCloseEnded(uint64_t close) {
  LetGo& letGo = LetGoList();
  {
    std::lock_guard<std::mutex> held(letGo.mutex);
    letGo.closes.erase(std::remove_if(letGo.closes.begin(), letGo.closes.end(),
                                      [close](const auto& c) { return c.first == close; }),
                       letGo.closes.end());
  }
  letGo.ended.notify_all();
}

// Runs the close on a thread of its own, or here when there is none to be had.
template <class Close>
void CloseApart(Close close) {
  try {
    std::thread(close).detach();
  } catch (const std::system_error&) {
    close();
  }
}

}  // namespace

void ListLetGoWrite(const std::shared_ptr<LetGoLane>& lane, int fd, dev_t dev, ino_t ino) {
  lane->kernelHolds = KernelHolds(dev);
  std::string path = PathOf(fd);
  LetGo& letGo = LetGoList();
  std::lock_guard<std::mutex> held(letGo.mutex);
  letGo.writes.push_back({lane, dev, ino, std::move(path)});
}

int CloseRecordFile(FILE* file) {
  if (!file) return 0;
  struct stat st {};
  std::shared_ptr<LetGoLane> lane = ::fstat(fileno(file), &st) == 0 ? LetGoLaneOf(st) : nullptr;
  if (lane) {
    // Its flush may tell what the file system could not store of that write: kept as a failure of it. The
    // program's end waits for it within its bounds.
    std::string path = PathOf(fileno(file));
    const uint64_t close = LetGoCloseBegins(path);
    CloseApart([file, lane, path = std::move(path), close] {
      const int closed = std::fclose(file);
      const int error = errno;
      if (closed != 0 && error != EINTR) KeepLetGoFailure(lane, {path, error});
      LetGoCloseEnded(close);
    });
    return 0;
  }
  return std::fclose(file) == 0 ? 0 : errno;
}

void CloseHeldDescriptor(int fd) {
  if (fd >= 0) CloseApart([fd] { ::close(fd); });
}

std::string LetGoFailureText(const LetGoFailure& failure) {
  return "The record file " + RecordFileName(failure.path) +
         " lacks its last records: writing them after the recording stopped failed (" +
         std::strerror(failure.error ? failure.error : EIO) + ")";
}

std::string EndLossText(const std::string& path, EndLoss loss) {
  const std::string text = "The record file " + RecordFileName(path);
  switch (loss) {
    case EndLoss::kCount:
      return text + " lacks its last records and their count: its disk did not take them before the program ended";
    case EndLoss::kWithinARecord:
      return text + " may end within a record, and lacks its last records and their count: its disk did not take "
                    "them before the program ended";
    case EndLoss::kUnconfirmed:
      break;
  }
  return text + " may lack its last records: its file system had not answered the close of the file when the "
                "program ended";
}

void LetGoWriteEnded(const LetGoLane* lane, int error) {
  LetGo& letGo = LetGoList();
  std::function<void()> notice;
  {
    // The thread that ends holds the lane still: it goes once that thread no longer uses it.
    std::lock_guard<std::mutex> held(letGo.mutex);
    const auto mine = std::find_if(letGo.writes.begin(), letGo.writes.end(),
                                   [lane](const LetGo::Write& w) { return w.lane.get() == lane; });
    if (mine != letGo.writes.end()) {
      if (error && !mine->lane->failureKept) {
        mine->lane->failureKept = true;
        letGo.failures.push_back({mine->path, error});
        notice = letGo.notice;
      }
      letGo.writes.erase(mine);
    }
  }
  letGo.ended.notify_all();
  if (notice) notice();
}

void SetLetGoFailureNotice(std::function<void()> notice) {
  LetGo& letGo = LetGoList();
  std::lock_guard<std::mutex> held(letGo.mutex);
  letGo.notice = std::move(notice);
}

std::vector<LetGoFailure> TakeLetGoFailures() {
  LetGo& letGo = LetGoList();
  std::lock_guard<std::mutex> held(letGo.mutex);
  std::vector<LetGoFailure> taken;
  taken.swap(letGo.failures);
  return taken;
}

void SetKernelHoldsForTesting(std::function<bool(dev_t)> holds) {
  LetGo& letGo = LetGoList();
  std::lock_guard<std::mutex> held(letGo.mutex);
  letGo.kernelHolds = std::move(holds);
}

bool LetGoWriteHolds(int fd) {
  struct stat st {};
  return fd >= 0 && ::fstat(fd, &st) == 0 && LetGoLaneOf(st) != nullptr;
}

bool LetGoWriteHolds(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && LetGoLaneOf(st) != nullptr;
}

bool EndLetGoWrites(std::chrono::milliseconds finishWithin, std::chrono::milliseconds giveUpWithin,
                    const std::function<void(const std::string& line)>& say, const std::function<bool()>& endWait) {
  using Clock = std::chrono::steady_clock;
  // Every line the end says is the program's own.
  const auto tell = [&say](const std::string& line) {
    if (say)
      say("Corvanta: " + line);
    else
      std::fprintf(stderr, "Corvanta: %s\n", line.c_str());
  };
  LetGo& letGo = LetGoList();
  std::unique_lock<std::mutex> held(letGo.mutex);
  const auto none = [&letGo] { return letGo.writes.empty() && letGo.closes.empty(); };
  bool ended = letGo.ended.wait_for(held, finishWithin, none);
  // Per write given up: what the end saw of it, and how long it is waited for.
  struct Watch {
    std::shared_ptr<LetGoLane> lane;
    std::string path;
    Clock::time_point until;   // waited for until then, beyond only while `stuck`
    uint64_t piece = 0;        // the piece it was last signalled in
    int signals = 0;           // ... and how many signals it stayed there
    Clock::time_point signalled{};
    bool stuck = false;        // that piece outlived the signals
    bool tailBegan = false;    // the count, or the close, is under way: they have a bound of their own
    Clock::time_point tailSince{};
    bool waitingSaid = false;
    bool heldSaid = false;
  };
  std::vector<Watch> watched;
  if (!ended) {
    InstallInterruptHandler();
    for (const LetGo::Write& w : letGo.writes) w.lane->givingUp = true;
    const auto tailFinish = finishWithin / 2;
    const auto tailWithin = (finishWithin + giveUpWithin) / 2;
    const auto until = Clock::now() + giveUpWithin;
    bool insisted = false;
    for (;;) {
      const auto now = Clock::now();
      bool waitFor = false;  // a write or a close is still waited for
      bool beyond = false;   // ... beyond its bound
      std::vector<std::string> lines;
      // A write still listed has a thread that has not returned (it takes this lock to leave the list):
      // it may be signalled.
      for (const LetGo::Write& w : letGo.writes) {
        LetGoLane& lane = *w.lane;
        auto it = std::find_if(watched.begin(), watched.end(), [&w](const Watch& s) { return s.lane == w.lane; });
        if (it == watched.end()) it = watched.insert(watched.end(), Watch{w.lane, w.path, until});
        Watch& watch = *it;
        if (lane.step.load() != LetGoLane::kInRecord && !watch.tailBegan) {
          watch.tailBegan = true;
          watch.tailSince = now;
          watch.until = std::max(watch.until, now + tailWithin);
        }
        // The count and the close are left to end as they would for a while, then given up as the record was.
        if (watch.tailBegan && now >= watch.tailSince + tailFinish) lane.tailGivingUp = true;
        const bool givenUp = !watch.tailBegan || lane.tailGivingUp.load();
        const uint64_t piece = lane.pieces.load();
        const bool inPiece = lane.inPiece.load();
        if (watch.stuck && (!inPiece || piece != watch.piece)) {
          // The piece no signal ended has returned: what follows it has a bound of its own.
          watch.stuck = false;
          watch.until = std::max(watch.until, now + tailWithin);
        }
        if (!inPiece || piece != watch.piece) {
          watch.piece = piece;
          watch.signals = 0;
        }
        if (inPiece && givenUp && (!watch.stuck || now >= watch.signalled + kStuckInterruptEvery)) {
          if (++watch.signals > kUninterruptedAfter) watch.stuck = true;
          watch.signalled = now;
          (void)::pthread_kill(lane.thread, InterruptSignal());
        }
        // Waited for within its bound; beyond it only while the piece that outlived the signals is under
        // way, and, once the user insisted, only where nothing could end the process before that piece.
        if (now < watch.until) {
          waitFor = true;
          continue;
        }
        if (!watch.stuck || (insisted && !lane.kernelHolds)) continue;
        waitFor = beyond = true;
        if (!watch.waitingSaid) {
          watch.waitingSaid = true;
          lines.push_back(WaitingLine(w.path, lane.kernelHolds, endWait != nullptr));
        }
        if (insisted && !watch.heldSaid) {
          watch.heldSaid = true;
          lines.push_back(HeldLine(w.path));
        }
      }
      if (!letGo.closes.empty() && now < until) waitFor = true;
      if (!lines.empty()) {
        held.unlock();
        for (const std::string& line : lines) tell(line);
        held.lock();
      }
      if (none()) {
        ended = true;
        break;
      }
      if (!waitFor) break;
      if (beyond && endWait && !insisted) {
        held.unlock();
        insisted = endWait();
        held.lock();
        if (insisted) continue;  // at once: what the user's insisting ends, and what it does not, is told
      }
      if (letGo.ended.wait_until(held, now + kInterruptEvery, none)) {
        ended = true;
        break;
      }
    }
  }
  // What the end leaves without the count on the disk, and what failed of the writes let go and was not
  // told to the user, is told now.
  std::vector<std::string> lines;
  for (const Watch& watch : watched) {
    const bool listed = std::any_of(letGo.writes.begin(), letGo.writes.end(),
                                    [&watch](const LetGo::Write& w) { return w.lane == watch.lane; });
    if (listed) {
      const int step = watch.lane->step.load();
      if (step != LetGoLane::kInClose)
        lines.push_back(EndLossText(watch.path, step == LetGoLane::kInRecord ? EndLoss::kWithinARecord : EndLoss::kCount));
    } else if (watch.lane->countGivenUp) {
      lines.push_back(EndLossText(watch.path, EndLoss::kCount));
    }
  }
  for (const auto& close : letGo.closes) lines.push_back(EndLossText(close.second, EndLoss::kUnconfirmed));
  std::vector<LetGoFailure> failures;
  failures.swap(letGo.failures);
  held.unlock();
  for (const LetGoFailure& failure : failures) lines.push_back(LetGoFailureText(failure));
  for (const std::string& line : lines) tell(line);
  return ended;
}

}  // namespace live_meas
