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

// At the program's end, the thread of a write given up that still waits in a request is interrupted with
// this signal, sent again every kInterruptEvery until it leaves that request: a signal that comes just
// before the thread enters its request interrupts nothing (and one that comes just after it left, as the
// next begins, is told from the end's own by the request it was meant for). A caught signal ends a request
// that waits on file systems that let one be interrupted (those served by a program of their own, for
// one); the handler does nothing, and is installed without SA_RESTART so that the request returns.
constexpr auto kInterruptEvery = std::chrono::milliseconds(50);
// A request still waited in after this many of those signals is one its file system does not let a signal
// interrupt (one that does answers the first within a few round trips to the disk). Such a request is
// signalled again only every kStuckInterruptEvery: the signal is a queued one, and the request may last.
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

// The threads the program's end waits for (writes that stops let go, and the caller's closes of the files
// they hold), with the files they write to (by device and inode, and the name they had), for the end and
// for a new recording into the same file; and what failed of them, until it is told.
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
  std::vector<LetGoFailure> failures;
  std::function<void()> notice;
  std::function<std::string(dev_t)> fileSystemType;  // tests' (SetFileSystemTypeForTesting)
};

LetGo& LetGoList() {
  // Never destroyed: the threads let go may outlive every other object of the program.
  static LetGo* const letGo = new LetGo;
  return *letGo;
}

// The type the mount table gives the file system of `dev` ("" where it names none). This thread's table:
// its mount namespace may be its own. Nothing is asked of the file system itself.
std::string FileSystemType(dev_t dev) {
  {
    LetGo& letGo = LetGoList();
    std::lock_guard<std::mutex> held(letGo.mutex);
    if (letGo.fileSystemType) return letGo.fileSystemType(dev);
  }
  FILE* table = std::fopen("/proc/thread-self/mountinfo", "re");
  if (!table) table = std::fopen("/proc/self/mountinfo", "re");
  if (!table) return std::string();
  char* line = nullptr;
  size_t size = 0;
  std::string type;
  // "<id> <parent> <major>:<minor> <root> <mount point> <options> [<optional fields>] - <type> <source> ..."
  while (::getline(&line, &size, table) > 0) {
    unsigned major = 0, minor = 0;
    if (std::sscanf(line, "%*d %*d %u:%u", &major, &minor) != 2 || makedev(major, minor) != dev) continue;
    const char* dash = std::strstr(line, " - ");
    if (!dash) continue;
    type.assign(dash + 3, std::strcspn(dash + 3, " \n"));
    break;
  }
  std::free(line);
  std::fclose(table);
  return type;
}

// The thread let go that holds the file (null: none).
std::shared_ptr<LetGoLane> LetGoLaneOf(const struct stat& st) {
  LetGo& letGo = LetGoList();
  std::lock_guard<std::mutex> held(letGo.mutex);
  const auto it = std::find_if(letGo.writes.begin(), letGo.writes.end(), [&st](const LetGo::Write& w) {
    return !w.lane->apart && w.dev == st.st_dev && w.ino == st.st_ino;
  });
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

void List(const std::shared_ptr<LetGoLane>& lane, dev_t dev, ino_t ino, std::string path) {
  lane->kernelHolds = !KillEndsWaitsOn(FileSystemType(dev));
  LetGo& letGo = LetGoList();
  std::lock_guard<std::mutex> held(letGo.mutex);
  letGo.writes.push_back({lane, dev, ino, std::move(path)});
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

bool LetGoLane::Begin(bool close) {
  std::lock_guard<std::mutex> held(gate);
  if (concluded && !close) return false;
  ++requests;
  inRequest = true;
  return true;
}

bool LetGoLane::End(bool eintr) {
  std::lock_guard<std::mutex> held(gate);
  inRequest = false;
  if (stuck != 0 && stuck == requests && !freshGiven) {
    // Told here, before the next request can begin: it is not given up for the bound that ran out meanwhile.
    freshGiven = true;
    freshSince = std::chrono::steady_clock::now();
    tailGivingUp = false;
  }
  return eintr && interrupted == requests;
}

void ListLetGoWrite(const std::shared_ptr<LetGoLane>& lane, int fd, dev_t dev, ino_t ino) {
  List(lane, dev, ino, PathOf(fd));
}

bool KillEndsWaitsOn(const std::string& type) {
  // Their waits for the server are killable (a hard mount's included); a caught signal does not end them.
  static const char* const kKillable[] = {"nfs", "nfs4", "cifs", "smb3"};
  return std::find_if(std::begin(kKillable), std::end(kKillable),
                      [&type](const char* killable) { return type == killable; }) != std::end(kKillable);
}

void SetFileSystemTypeForTesting(std::function<std::string(dev_t)> type) {
  LetGo& letGo = LetGoList();
  std::lock_guard<std::mutex> held(letGo.mutex);
  letGo.fileSystemType = std::move(type);
}

int CloseRecordFile(FILE* file) {
  if (!file) return 0;
  struct stat st {};
  std::shared_ptr<LetGoLane> write = ::fstat(fileno(file), &st) == 0 ? LetGoLaneOf(st) : nullptr;
  if (write) {
    // Its flush may tell what the file system could not store of that write: kept as a failure of it. The
    // program's end waits for it as for that write.
    auto lane = std::make_shared<LetGoLane>();
    lane->apart = true;
    lane->step = LetGoLane::kInClose;
    std::string path = PathOf(fileno(file));
    List(lane, st.st_dev, st.st_ino, path);
    CloseApart([file, write, lane, path = std::move(path)] {
      {
        std::lock_guard<std::mutex> held(lane->gate);
        lane->thread = ::pthread_self();
      }
      lane->Begin(true);
      const int closed = std::fclose(file);
      const int error = errno;
      lane->End(closed != 0 && error == EINTR);
      if (closed != 0 && error == EINTR)
        lane->closeUnconfirmed = true;
      else if (closed != 0)
        KeepLetGoFailure(write, {path, error, LetGoFailure::kClose});
      LetGoWriteEnded(lane.get(), 0);
    });
    return 0;
  }
  return std::fclose(file) == 0 ? 0 : errno;
}

void CloseHeldDescriptor(int fd) {
  if (fd >= 0) CloseApart([fd] { ::close(fd); });
}

std::string LetGoFailureText(const LetGoFailure& failure) {
  const std::string file = "The record file " + RecordFileName(failure.path);
  const std::string error = std::string(" (") + std::strerror(failure.error ? failure.error : EIO) + ")";
  switch (failure.what) {
    case LetGoFailure::kWithinARecord:
      return file + " may end within a record, and lacks its last records: writing them after the recording "
                    "stopped failed" +
             error;
    case LetGoFailure::kClose:
      return file + " may lack its last records: closing it after the recording stopped failed" + error;
    case LetGoFailure::kWrite:
      break;
  }
  return file + " lacks its last records: writing them after the recording stopped failed" + error;
}

std::string EndLossText(const std::string& path, EndLoss loss) {
  const std::string text = "The record file " + RecordFileName(path);
  switch (loss) {
    case EndLoss::kCount:
      return text + " lacks its last records and their count: its disk did not take them before the program ended";
    case EndLoss::kWithinARecord:
      return text + " may end within a record, and lacks its last records and their count: its disk did not take "
                    "them before the program ended";
    case EndLoss::kCountUnconfirmed:
      return text + " lacks its last records, and may lack their count: its disk had not answered the write of "
                    "the count when the program ended";
    case EndLoss::kUnconfirmed:
      break;
  }
  return text + " may lack its last records: its file system had not answered the close of the file when the "
                "program ended";
}

std::string EndWaitText(const std::string& path, EndWait what, bool kernelHolds, bool listens) {
  const std::string file = "the record file " + RecordFileName(path);
  std::string waited, left;
  switch (what) {
    case EndWait::kRecord:
      waited = "the write under way to " + file;
      left = "perhaps ending within a record, without the count of the records left out";
      break;
    case EndWait::kCut:
      waited = "the cut of " + file + " back to its last whole record";
      left = "perhaps ending within a record, without the count of the records left out";
      break;
    case EndWait::kCount:
      waited = "the write of the count of the records left out at the end of " + file;
      left = "perhaps without that count";
      break;
    case EndWait::kClose:
      waited = "the close of " + file;
      left = "perhaps lacking what its disk had not confirmed";
      break;
  }
  std::string line = "The windows have gone; the program ends once the disk answers " + waited +
                     ", which its file system does not let be interrupted";
  if (listens)
    line += kernelHolds ? ": Ctrl+C again does not end it sooner" : ". Ctrl+C again ends it at once, the file " + left;
  return line;
}

std::string EndHeldText(const std::string& path) {
  return "Nothing can end the program before the disk answers the record file " + RecordFileName(path) +
         ": its file system holds the program until then";
}

void LetGoWriteEnded(const LetGoLane* lane, int error, LetGoFailure::What what) {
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
        letGo.failures.push_back({mine->path, error, what});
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

bool LetGoWriteHolds(int fd) {
  struct stat st {};
  return fd >= 0 && ::fstat(fd, &st) == 0 && LetGoLaneOf(st) != nullptr;
}

bool LetGoWriteHolds(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && LetGoLaneOf(st) != nullptr;
}

namespace {

// What a thread the end waits for waits in now: the step its request belongs to.
EndWait WaitOf(const LetGoLane& lane) {
  switch (lane.step.load()) {
    case LetGoLane::kInRecord:
      return EndWait::kRecord;
    case LetGoLane::kInCut:
      return EndWait::kCut;
    case LetGoLane::kInCount:
      return EndWait::kCount;
    default:
      return EndWait::kClose;
  }
}

// What a thread that the end waited for left its file lacking: once it has ended (`waitsStill` false), or
// while it still waits in the request that the end gave up waiting for. False when nothing.
bool LossOf(const LetGoLane& lane, bool waitsStill, EndLoss& loss) {
  if (lane.cutFailed) {
    loss = EndLoss::kWithinARecord;
    return true;
  }
  if (waitsStill) {
    switch (lane.apart ? LetGoLane::kInClose : lane.step.load()) {
      case LetGoLane::kInRecord:
      case LetGoLane::kInCut:
        loss = EndLoss::kWithinARecord;
        return true;
      case LetGoLane::kInCount:
        loss = EndLoss::kCountUnconfirmed;
        return true;
      default:
        loss = lane.countGivenUp ? EndLoss::kCount : EndLoss::kUnconfirmed;
        return true;
    }
  }
  if (lane.countGivenUp) {
    loss = EndLoss::kCount;
    return true;
  }
  if (lane.closeUnconfirmed) {
    loss = EndLoss::kUnconfirmed;
    return true;
  }
  return false;
}

}  // namespace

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
  const auto none = [&letGo] { return letGo.writes.empty(); };
  bool ended = letGo.ended.wait_for(held, finishWithin, none);
  // Per thread given up: what the end saw of it, and how long it is waited for.
  struct Watch {
    std::shared_ptr<LetGoLane> lane;
    std::string path;
    Clock::time_point until;   // waited for until then (then while a request is under way, or it runs)
    uint64_t request = 0;      // the request it was last seen in
    int signals = 0;           // ... and how many signals it stayed there
    Clock::time_point signalled{};
    bool freshTaken = false;   // the bound after a request that outlived the signals is counted in `until`
    bool tailBegan = false;    // what follows the record is under way: it has a bound of its own
    Clock::time_point tailSince{};
    int waitingSaid = -1;  // what it was said to wait for beyond its bound (an EndWait)
    bool heldSaid = false;
  };
  std::vector<Watch> watched;
  if (!ended) {
    InstallInterruptHandler();
    const auto tailFinish = finishWithin / 2;
    const auto tailWithin = (finishWithin + giveUpWithin) / 2;
    const auto until = Clock::now() + giveUpWithin;
    bool insisted = false;
    for (;;) {
      const auto now = Clock::now();
      bool waitFor = false;  // a thread is still waited for
      bool beyond = false;   // ... beyond its bound, in a request no signal ends
      std::vector<std::string> lines;
      // A thread still listed has not returned (it takes this lock to leave the list): it may be signalled.
      for (const LetGo::Write& w : letGo.writes) {
        LetGoLane& lane = *w.lane;
        auto it = std::find_if(watched.begin(), watched.end(), [&w](const Watch& s) { return s.lane == w.lane; });
        if (it == watched.end()) it = watched.insert(watched.end(), Watch{w.lane, w.path, until});
        Watch& watch = *it;
        lane.givingUp = true;
        std::lock_guard<std::mutex> gate(lane.gate);
        if (lane.freshGiven && !watch.freshTaken) {
          // A request that outlived the signals has returned: what follows it has a bound of its own, once a
          // thread (a row of requests answered late could otherwise move the bound for ever).
          watch.freshTaken = true;
          watch.until = std::max(watch.until, lane.freshSince + tailWithin);
          if (watch.tailBegan) watch.tailSince = std::max(watch.tailSince, lane.freshSince);
        }
        if (lane.step.load() != LetGoLane::kInRecord && !watch.tailBegan) {
          watch.tailBegan = true;
          watch.tailSince = now;
          watch.until = std::max(watch.until, now + tailWithin);
        }
        // The cut, the count and the close are left to end as they would for a while, then given up as the
        // record was.
        if (watch.tailBegan && now >= watch.tailSince + tailFinish) lane.tailGivingUp = true;
        const bool givenUp = !watch.tailBegan || lane.tailGivingUp.load();
        if (!lane.inRequest || lane.requests != watch.request) {
          watch.request = lane.requests;
          watch.signals = 0;
        }
        const bool stuck = lane.inRequest && lane.stuck == lane.requests;
        if (lane.inRequest && givenUp && (!stuck || now >= watch.signalled + kStuckInterruptEvery)) {
          if (++watch.signals > kUninterruptedAfter) lane.stuck = lane.requests;
          watch.signalled = now;
          lane.interrupted = lane.requests;
          (void)::pthread_kill(lane.thread, InterruptSignal());
        }
        // Once its bound has run out, nothing more is sent but the close: the thread ends after the request
        // under way, unless that request outlived the signals (what follows it gets a bound of its own).
        const bool stuckNow = lane.inRequest && lane.stuck == lane.requests;
        if (now >= watch.until && !(stuckNow && !lane.freshGiven)) lane.concluded = true;
        // Waited for within its bound; beyond it while it runs towards its end, while the request under way
        // gets its signals, and while one that outlived them is under way, unless the user insisted where a
        // kill ends it.
        if (now < watch.until || !stuckNow) {
          waitFor = true;
          continue;
        }
        if (insisted && !lane.kernelHolds) continue;
        waitFor = beyond = true;
        // Said again when it waits for another step.
        const EndWait waits = lane.apart ? EndWait::kClose : WaitOf(lane);
        if (watch.waitingSaid != static_cast<int>(waits)) {
          watch.waitingSaid = static_cast<int>(waits);
          lines.push_back(EndWaitText(w.path, waits, lane.kernelHolds, endWait != nullptr));
        }
        if (insisted && !watch.heldSaid) {
          watch.heldSaid = true;
          lines.push_back(EndHeldText(w.path));
        }
      }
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
  // What the end leaves lacking is told now, a line a file (a close of the caller's adds nothing to a loss
  // of its write's, nor to a failure told), with what failed of the writes let go and was not told to the
  // user.
  std::vector<LetGoFailure> failures;
  failures.swap(letGo.failures);
  std::vector<std::pair<std::string, EndLoss>> losses;
  for (const bool apart : {false, true}) {
    for (const Watch& watch : watched) {
      if (watch.lane->apart != apart) continue;
      const bool waitsStill = std::any_of(letGo.writes.begin(), letGo.writes.end(),
                                          [&watch](const LetGo::Write& w) { return w.lane == watch.lane; });
      if (waitsStill) {
        // It sends nothing more.
        std::lock_guard<std::mutex> gate(watch.lane->gate);
        watch.lane->concluded = true;
      }
      EndLoss loss{};
      if (!LossOf(*watch.lane, waitsStill, loss)) continue;
      const auto told = [&watch](const auto& said) { return said.first == watch.path; };
      const auto failed = [&watch](const LetGoFailure& f) { return f.path == watch.path; };
      if (apart && (std::any_of(losses.begin(), losses.end(), told) ||
                    std::any_of(failures.begin(), failures.end(), failed)))
        continue;
      losses.emplace_back(watch.path, loss);
    }
  }
  held.unlock();
  std::vector<std::string> lines;
  for (const auto& loss : losses) lines.push_back(EndLossText(loss.first, loss.second));
  for (const LetGoFailure& failure : failures) lines.push_back(LetGoFailureText(failure));
  for (const std::string& line : lines) tell(line);
  return ended;
}

}  // namespace live_meas
