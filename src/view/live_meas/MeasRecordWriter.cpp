// The record file's writer thread.
#include "MeasRecordWriter.h"

#include <fcntl.h>
#include <signal.h>
#include <stdio_ext.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

#include "files/meas_csv_file.h"
#include "files/meas_file_common.h"

namespace live_meas {

namespace {

constexpr auto kWhileWaitingEvery = std::chrono::milliseconds(15);

// A record is written a piece at a time, so that a write let go by a stop can be given up between two
// pieces (the program's end) soon, however slowly its disk takes it. A piece is what the disk took in
// kPieceTime at the pace of the piece before, at most twice that piece and at most kPieceMax; the first
// piece a thread writes is small, as nothing is known of its disk yet. On a disk that takes a kilobyte
// a second the piece under way then ends within half a second; a fast disk gets the largest pieces after
// a few of them, and no more write calls than a sixty-fourth of a MiB each: on a disk served by a
// program every call is a round trip to it. A disk that was fast and then crawls in the middle of a
// piece may hold that piece for kPieceMax at its new pace (16 s at a kilobyte a second): where its file
// system lets no waiting write be interrupted, the program's end waits for it.
constexpr size_t kPieceFirst = 512;
constexpr size_t kPieceMin = 128;
constexpr size_t kPieceMax = 16384;
constexpr std::chrono::milliseconds kPieceTime(250);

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

// How big the next piece of a record is (see kPieceFirst).
class PiecePace {
 public:
  size_t Next() const { return m_piece; }
  // `bytes` of a piece were taken in `took`.
  void Took(size_t bytes, std::chrono::steady_clock::duration took) {
    const double seconds = std::chrono::duration<double>(took).count();
    const double within = std::chrono::duration<double>(kPieceTime).count();
    double next = static_cast<double>(2 * m_piece);
    if (seconds > 0) next = std::min(next, static_cast<double>(bytes) / seconds * within);
    m_piece = static_cast<size_t>(std::clamp(next, static_cast<double>(kPieceMin), static_cast<double>(kPieceMax)));
  }

 private:
  size_t m_piece = kPieceFirst;
};

// How a write may be given up: `asked` is read between two pieces; `inPiece`, when given, says while
// the thread waits in the write of a piece (it may be interrupted then), and `pieces` counts the pieces
// begun.
struct GiveUp {
  const std::atomic<bool>* asked = nullptr;
  std::atomic<bool>* inPiece = nullptr;
  std::atomic<uint64_t>* pieces = nullptr;
  bool Asked() const { return asked && asked->load(); }
};

// The count of records missing before a record (none: 0), then the record (none: the file's end), as
// one append: on failure the file is cut back to where it started.
bool AppendMarked(FILE* file, uint64_t missingBefore, const chmon::tS_MeasData* record, const std::string& date) {
  errno = 0;
  const long start = std::ftell(file);
  if ((missingBefore == 0 || chmon::SaveMissingRecordsToCsvFile(file, missingBefore)) &&
      (!record || chmon::SaveMeasToCsvFile(file, *record, date)))
    return true;
  const int e = errno ? errno : EIO;
  // Cut the file back to the end of the last whole record: what stdio still holds is dropped, so that
  // closing the file writes no more of the refused record.
  __fpurge(file);
  if (start >= 0) (void)::ftruncate(fileno(file), start);
  errno = e;
  return false;
}

// Writes it all, a piece at a time; false with errno ECANCELED once `giveUp` is asked (between two
// pieces, or when the piece under way was interrupted for it).
bool WriteAll(int fd, const char* data, size_t size, PiecePace& pace, const GiveUp& giveUp) {
  while (size > 0) {
    if (giveUp.Asked()) {
      errno = ECANCELED;
      return false;
    }
    const auto from = std::chrono::steady_clock::now();
    if (giveUp.pieces) giveUp.pieces->fetch_add(1);
    if (giveUp.inPiece) giveUp.inPiece->store(true);
    const ssize_t n = ::write(fd, data, std::min(size, pace.Next()));
    const int e = errno;
    if (giveUp.inPiece) giveUp.inPiece->store(false);
    if (n < 0 && e == EINTR) continue;
    if (n <= 0) {
      errno = n == 0 ? EIO : e;
      return false;
    }
    pace.Took(static_cast<size_t>(n), std::chrono::steady_clock::now() - from);
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

// The same through a descriptor: the lines are made in memory, then written with no stdio stream
// between (none that the program's end would flush into a disk that has stopped). A write given up is
// cut back as a failed one is: errno ECANCELED.
bool AppendMarked(int fd, uint64_t missingBefore, const chmon::tS_MeasData* record, const std::string& date,
                  PiecePace& pace, const GiveUp& giveUp = GiveUp()) {
  char* text = nullptr;
  size_t size = 0;
  FILE* memory = ::open_memstream(&text, &size);
  if (!memory) return false;
  bool made = AppendMarked(memory, missingBefore, record, date);
  int e = errno;
  if (std::fclose(memory) != 0 && made) {
    made = false;
    e = errno;
  }
  if (!made) {
    std::free(text);
    errno = e ? e : EIO;
    return false;
  }
  const off_t start = ::lseek(fd, 0, SEEK_CUR);
  const bool written = WriteAll(fd, text, size, pace, giveUp);
  e = errno;
  std::free(text);
  if (written) return true;
  if (start >= 0) {
    // A signal meant for the piece before may still come now: the cut is made all the same. It waits for
    // the disk as a piece does, and is told as one.
    if (giveUp.pieces) giveUp.pieces->fetch_add(1);
    if (giveUp.inPiece) giveUp.inPiece->store(true);
    int cut;
    while ((cut = ::ftruncate(fd, start)) != 0 && errno == EINTR) {
    }
    if (giveUp.inPiece) giveUp.inPiece->store(false);
    if (cut == 0) (void)::lseek(fd, start, SEEK_SET);
  }
  errno = e ? e : EIO;
  return false;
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

}  // namespace

// The writes that stops let go and that have not ended, with the files they write to (by device and
// inode, and the name they had), for the program's end and for a new recording into the same file; and
// what failed of them, until it is told.
struct MeasRecordWriter::LetGo {
  std::mutex mutex;
  std::condition_variable ended;
  struct Write {
    std::shared_ptr<Lane> lane;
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

MeasRecordWriter::LetGo& MeasRecordWriter::LetGoWrites() {
  // Never destroyed: the threads let go may outlive every other object of the program.
  static LetGo* const letGo = new LetGo;
  return *letGo;
}

bool AppendRecord(FILE* file, const chmon::tS_MeasData& record, const std::string& date) {
  return AppendMarked(file, 0, &record, date);
}

namespace {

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

int CloseRecordFile(FILE* file) {
  if (!file) return 0;
  struct stat st {};
  std::shared_ptr<MeasRecordWriter::Lane> lane =
      ::fstat(fileno(file), &st) == 0 ? MeasRecordWriter::LetGoLaneOf(st) : nullptr;
  if (lane) {
    // Its flush may tell what the file system could not store of that write: kept as a failure of it. The
    // program's end waits for it within its bounds.
    std::string path = PathOf(fileno(file));
    const uint64_t close = MeasRecordWriter::LetGoCloseBegins(path);
    CloseApart([file, lane, path = std::move(path), close] {
      const int closed = std::fclose(file);
      const int error = errno;
      if (closed != 0 && error != EINTR) MeasRecordWriter::KeepLetGoFailure(lane, {path, error});
      MeasRecordWriter::LetGoCloseEnded(close);
    });
    return 0;
  }
  return std::fclose(file) == 0 ? 0 : errno;
}

void CloseHeldDescriptor(int fd) {
  if (fd >= 0) CloseApart([fd] { ::close(fd); });
}

std::string NotRecordedText(uint64_t count) {
  return std::to_string(count) + (count == 1 ? " record" : " records") + " could not be recorded";
}

std::string LetGoFailureText(const MeasRecordWriter::LetGoFailure& failure) {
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

MeasRecordWriter::MeasRecordWriter(size_t waitingMax, size_t bytesMax, std::chrono::milliseconds holdMax,
                                   std::chrono::milliseconds holdSpan)
    : m_max(waitingMax ? waitingMax : 1),
      m_bytesMax(bytesMax),
      m_holdMax(std::max(holdMax, std::chrono::milliseconds::zero())),
      m_holdSpan(std::max(holdSpan, std::chrono::milliseconds(1))) {}

MeasRecordWriter::~MeasRecordWriter() {
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_quit = true;
  }
  m_changed.notify_all();
  if (m_thread.joinable()) m_thread.join();
  if (m_fd >= 0) ::close(m_fd);
}

uint64_t MeasRecordWriter::Start(FILE* file, FailureNotice onFailure, NotRecordedNotice onNotRecorded) {
  Stop();
  // What the caller wrote before goes first; from now on the writer's thread writes through a
  // descriptor of its own.
  int fd = -1, failed = 0;
  struct stat st {};
  if (file) {
    std::fflush(file);
    errno = 0;
    fd = ::fcntl(fileno(file), F_DUPFD_CLOEXEC, 0);
    if (fd < 0) {
      failed = errno ? errno : EBADF;
    } else if (::fstat(fd, &st) != 0) {
      failed = errno;
    } else if (LetGoWriteHolds(fd)) {
      // A write of a recording stopped before would still land in it: the new one is not begun.
      failed = EBUSY;
    }
    if (failed == EBUSY) {
      CloseHeldDescriptor(fd);
      fd = -1;
    } else if (failed && fd >= 0) {
      ::close(fd);
      fd = -1;
    }
  }
  Lock lock(m_mutex);
  m_file = file;
  m_fd = fd;
  m_fileDev = st.st_dev;
  m_fileIno = st.st_ino;
  m_onFailure = std::move(onFailure);
  m_onNotRecorded = std::move(onNotRecorded);
  m_error = 0;
  m_missing = 0;
  m_leavingOut = false;
  m_notRecorded.clear();
  m_notRecordedTold = false;
  // Each recording starts with the whole allowance.
  m_holdAt = std::chrono::steady_clock::now();
  if (m_holdMax != kNoWaitLimit) m_holdLeft = m_holdMax;
  if (!m_thread.joinable()) {
    m_lane = std::make_shared<Lane>();
    m_thread = std::thread([this, lane = m_lane] { Run(lane); });
  }
  const uint64_t recording = ++m_recording;
  if (failed) {
    // No descriptor to write with: the recording fails as an append that failed.
    m_error = failed;
    FailureNotice notice = m_onFailure;
    lock.unlock();
    if (notice) notice(recording, failed);
  }
  return recording;
}

bool MeasRecordWriter::Open(uint64_t recording) const {
  return m_file && !m_stopping && m_error == 0 && m_recording == recording;
}

bool MeasRecordWriter::Fits(size_t bytes) const {
  // A record larger than the whole bound still goes alone, so that every record can be written.
  return m_waiting.size() < m_max && (m_bytes == 0 || bytes <= m_bytesMax - std::min(m_bytes, m_bytesMax));
}

void MeasRecordWriter::Append(Record record) {
  if (record) Append(record, chmon::measfile::DateText());
}

void MeasRecordWriter::Append(Record record, std::string date) {
  if (record) Enqueue(std::move(record), std::move(date), false);
}

void MeasRecordWriter::Offer(Record record, std::string date) {
  if (record) Enqueue(std::move(record), std::move(date), true);
}

void MeasRecordWriter::Enqueue(Record record, std::string date, bool byRule) {
  const size_t bytes = RecordBytes(*record);
  Lock lock(m_mutex);
  const uint64_t recording = m_recording;
  if (!Open(recording)) {
    if (m_file && m_recording == recording && m_error) ++m_counts.dropped;  // after a failed append
    return;
  }
  const bool kept = !byRule || (m_rule && m_rule(*record));
  if (m_leavingOut && m_waiting.size() <= m_max / 2 && m_bytes <= m_bytesMax / 2) m_leavingOut = false;
  if (!MakeRoom(bytes)) {
    if (!kept) {
      ++m_counts.notKept;
      return;
    }
    if (!m_leavingOut && !WaitForRoom(lock, recording, bytes)) {
      if (!Open(recording)) {
        if (m_file && m_recording == recording && m_error) ++m_counts.dropped;
        return;
      }
    }
    if (!Fits(bytes)) {
      m_leavingOut = true;
      const bool tell = LeaveOut(*record);
      NotRecordedNotice notice = tell ? m_onNotRecorded : nullptr;
      lock.unlock();
      if (notice) notice(recording);
      return;
    }
  }
  m_waiting.push_back(Pending{std::move(record), std::move(date), bytes, m_missing, kept});
  m_missing = 0;
  if (!kept) ++m_undecided;
  m_bytes += bytes;
  if (m_waiting.size() > m_counts.mostWaiting) m_counts.mostWaiting = m_waiting.size();
  if (m_bytes > m_counts.mostBytes) m_counts.mostBytes = m_bytes;
  lock.unlock();
  m_changed.notify_all();
}

void MeasRecordWriter::Refill(std::chrono::steady_clock::time_point now) {
  if (now <= m_holdAt) return;
  const auto since = now - m_holdAt;
  m_holdAt = now;
  if (since >= m_holdSpan) {
    m_holdLeft = m_holdMax;
    return;
  }
  // The whole allowance comes back over the span, evenly.
  m_holdLeft = std::min<std::chrono::steady_clock::duration>(
      m_holdMax, m_holdLeft + since * m_holdMax.count() / m_holdSpan.count());
}

bool MeasRecordWriter::WaitForRoom(Lock& lock, uint64_t recording, size_t bytes) {
  const auto room = [&] { return !Open(recording) || MakeRoom(bytes); };
  const auto from = std::chrono::steady_clock::now();
  if (m_holdMax == kNoWaitLimit) {
    m_changed.wait(lock, room);
    m_counts.held += std::chrono::steady_clock::now() - from;
    return Open(recording);
  }
  Refill(from);
  if (m_holdLeft <= std::chrono::steady_clock::duration::zero()) return false;
  // Other threads may be held meanwhile: each spends the allowance for itself, and none waits longer
  // than what was left of it when it began.
  m_changed.wait_until(lock, from + m_holdLeft, room);
  const auto now = std::chrono::steady_clock::now();
  const auto held = now - from;
  Refill(now);
  // A wait that ran past its time is paid back from what comes back next: the bound holds in all.
  m_holdLeft -= held;
  m_counts.held += held;
  return Open(recording) && Fits(bytes);
}

bool MeasRecordWriter::MakeRoom(size_t bytes) {
  // The oldest undecided records go first: no registration was listed for them as they came, nor since.
  bool dropped = false;
  for (auto at = m_waiting.begin(); !Fits(bytes) && at != m_waiting.end();) {
    if (at->kept) {
      ++at;
    } else {
      at = Drop(at);
      dropped = true;
    }
  }
  if (dropped) m_changed.notify_all();  // the writer may have waited for one of them
  return Fits(bytes);
}

bool MeasRecordWriter::LeaveOut(const chmon::tS_MeasData& record, uint64_t count) {
  m_missing += count;
  return Tell(record, count);
}

bool MeasRecordWriter::Tell(const chmon::tS_MeasData& record, uint64_t count) {
  m_counts.missing += count;
  auto same = std::find_if(m_notRecorded.begin(), m_notRecorded.end(), [&](const auto& notice) {
    return chmon::SameMeasurement(notice.first, record);
  });
  if (same != m_notRecorded.end())
    same->second += count;
  else if (m_notRecorded.size() < kNoticesMax)
    m_notRecorded.emplace_back(MeasurementOf(record), count);
  if (m_notRecordedTold) return false;
  m_notRecordedTold = true;
  return true;
}

void MeasRecordWriter::LeaveOutLost(const chmon::tS_MeasData& name, uint64_t count) {
  if (count == 0) return;
  Lock lock(m_mutex);
  const uint64_t recording = m_recording;
  if (!Open(recording)) return;
  if (!name.auth_node.empty() && !(m_rule && m_rule(name))) {
    // No registration keeps them yet; one listed since may (the adapter answered and sent before the
    // panel listed it): they wait in their place, as an offered record does, and like one are not kept
    // when there is no room for them.
    Record named = std::make_shared<const chmon::tS_MeasData>(MeasurementOf(name));
    const size_t bytes = RecordBytes(*named);
    if (!MakeRoom(bytes)) return;
    m_waiting.push_back(Pending{std::move(named), std::string(), bytes, m_missing, false, count});
    m_missing = 0;
    ++m_undecided;
    m_bytes += bytes;
    return;
  }
  // Marked before the next record queued: where the lost ones would have been.
  m_counts.lost += count;
  NotRecordedNotice notice = LeaveOut(name, count) ? m_onNotRecorded : nullptr;
  lock.unlock();
  if (notice) notice(recording);
}

std::deque<MeasRecordWriter::Pending>::iterator MeasRecordWriter::Drop(std::deque<Pending>::iterator at) {
  const uint64_t missing = at->missingBefore;
  m_bytes -= at->bytes;
  if (!at->kept) {
    --m_undecided;
    if (!at->lost) ++m_counts.notKept;
  }
  at = m_waiting.erase(at);
  if (at != m_waiting.end())
    at->missingBefore += missing;
  else
    m_missing += missing;
  return at;
}

bool MeasRecordWriter::KeepLost(std::deque<Pending>::iterator& at) {
  const Record name = at->record;
  const uint64_t count = at->lost;
  at->missingBefore += count;
  at = Drop(at);
  m_counts.lost += count;
  return Tell(*name, count);
}

void MeasRecordWriter::SetRule(Rule rule) {
  NotRecordedNotice notice;
  uint64_t recording = 0;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_rule = std::move(rule);
    if (!m_rule || m_undecided == 0) return;
    bool tell = false;
    for (auto at = m_waiting.begin(); at != m_waiting.end();) {
      if (at->kept || !m_rule(*at->record)) {
        ++at;
      } else if (at->lost) {
        tell = KeepLost(at) || tell;
      } else {
        at->kept = true;
        --m_undecided;
        ++at;
      }
    }
    if (tell) notice = m_onNotRecorded;
    recording = m_recording;
  }
  m_changed.notify_all();
  if (notice) notice(recording);
}

void MeasRecordWriter::SettleLost(const chmon::tS_MeasData& name, bool kept) {
  NotRecordedNotice notice;
  uint64_t recording = 0;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_undecided == 0) return;
    bool tell = false;
    for (auto at = m_waiting.begin(); at != m_waiting.end();) {
      if (at->kept || !at->lost || !chmon::SameMeasurement(*at->record, name))
        ++at;
      else if (kept)
        tell = KeepLost(at) || tell;
      else
        at = Drop(at);
    }
    if (tell) notice = m_onNotRecorded;
    recording = m_recording;
  }
  m_changed.notify_all();
  if (notice) notice(recording);
}

void MeasRecordWriter::Settle(const chmon::tS_MeasData* record, bool kept) {
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!record || m_undecided == 0) return;
    const auto same = [&](const Pending& w) { return w.record.get() == record; };
    if (std::find_if(m_waiting.begin(), m_waiting.end(), same) == m_waiting.end()) return;
    // The GUI thread hands the records on in the order they came: those before it that are still
    // undecided never reached it (it could not take them).
    auto at = m_waiting.begin();
    while (!same(*at)) at = at->kept ? std::next(at) : Drop(at);
    if (!at->kept) {
      if (kept) {
        at->kept = true;
        --m_undecided;
      } else {
        Drop(at);
      }
    }
  }
  m_changed.notify_all();
}

std::vector<std::pair<chmon::tS_MeasData, uint64_t>> MeasRecordWriter::TakeNotRecorded() {
  std::lock_guard<std::mutex> lock(m_mutex);
  std::vector<std::pair<chmon::tS_MeasData, uint64_t>> taken;
  taken.swap(m_notRecorded);
  m_notRecordedTold = false;
  return taken;
}

bool MeasRecordWriter::LeaveTheRest(Lock& lock) {
  bool tell = false;
  uint64_t marker = 0;
  for (const Pending& w : m_waiting) {
    marker += w.missingBefore;
    m_bytes -= w.bytes;
    if (w.record && w.kept && LeaveOut(*w.record)) tell = true;
  }
  m_waiting.clear();
  m_undecided = 0;
  marker += m_missing;
  m_missing = 0;
  if (m_error) return tell;  // a failed append ended the recording: nothing more is written
  if (m_busy) {
    // The write under way may never end: its thread is let go, to finish it and mark the rest alone.
    const std::shared_ptr<Lane> lane = m_lane;
    lock.unlock();
    std::lock_guard<std::mutex> held(lane->mutex);
    lock.lock();
    if (m_busy && m_lane == lane) {
      lane->released = true;
      lane->missingAfter = marker;
      lane->thread = m_thread.native_handle();
      lane->kernelHolds = KernelHolds(m_fileDev);
      marker = 0;
      {
        LetGo& letGo = LetGoWrites();
        std::string path = PathOf(m_fd);
        std::lock_guard<std::mutex> held(letGo.mutex);
        letGo.writes.push_back({lane, m_fileDev, m_fileIno, std::move(path)});
      }
      m_released.push_back(lane);
      m_lane.reset();
      m_thread.detach();
      m_busy = false;
      m_fd = -1;  // the thread's now: it closes it
      m_bytes = 0;
    }
  }
  // No write under way (any more): the count is written on its own, as a record is.
  if (marker && m_error == 0) m_waiting.push_back(Pending{nullptr, std::string(), 0, marker, true});
  m_changed.notify_all();
  return tell;
}

int MeasRecordWriter::Stop(const std::function<bool()>& whileWaiting) {
  Lock lock(m_mutex);
  if (!m_file) return 0;
  // What is kept is written; what comes from now on is not (records that keep coming cannot hold the
  // stop back), and an Append waiting for room gives up. The GUI thread settles nothing more: the
  // undecided records are not the recording's.
  m_stopping = true;
  for (auto at = m_waiting.begin(); at != m_waiting.end();) at = at->kept ? std::next(at) : Drop(at);
  // Records left out after the last one written: the file ends with their count.
  if (m_missing && m_error == 0) {
    m_waiting.push_back(Pending{nullptr, std::string(), 0, m_missing, true});
    m_missing = 0;
  }
  m_changed.notify_all();
  const auto done = [&] { return m_waiting.empty() && !m_busy; };
  if (whileWaiting) {
    while (!m_changed.wait_for(lock, kWhileWaitingEvery, done)) {
      lock.unlock();
      const bool goOn = whileWaiting();
      lock.lock();
      if (goOn || done() || !LeaveTheRest(lock)) continue;
      const NotRecordedNotice notice = m_onNotRecorded;
      const uint64_t recording = m_recording;
      lock.unlock();
      if (notice) notice(recording);
      lock.lock();
    }
  } else {
    m_changed.wait(lock, done);
  }
  int error = m_error;
  // The close writes back what the file system still held: its failure is the recording's too (the
  // caller's own close of the file, the same open file, may not see it again). EINTR leaves the
  // descriptor closed and says nothing of the data.
  if (m_fd >= 0 && ::close(m_fd) != 0 && error == 0 && errno != EINTR) error = errno;
  m_fd = -1;
  m_file = nullptr;
  m_onFailure = nullptr;
  m_onNotRecorded = nullptr;
  m_error = 0;
  m_stopping = false;
  ++m_recording;
  lock.unlock();
  m_changed.notify_all();
  return error;
}

bool MeasRecordWriter::Recording() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_file != nullptr;
}

MeasRecordWriter::Counts MeasRecordWriter::GetCounts() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  Counts counts = m_counts;
  counts.bytes = m_bytes;
  counts.waiting = static_cast<size_t>(std::count_if(m_waiting.begin(), m_waiting.end(),
                                                     [](const Pending& w) { return w.record && w.kept; })) +
                   (m_busy ? 1 : 0);
  // The records whose write a stop left under way.
  for (const std::shared_ptr<Lane>& lane : m_released) {
    const int outcome = lane->outcome.load();
    if (outcome == Lane::kWriting) ++counts.waiting;
    if (outcome == Lane::kWritten) ++counts.written;
    if (outcome == Lane::kFailed) ++counts.missing;
  }
  return counts;
}

void MeasRecordWriter::Run(const std::shared_ptr<Lane>& lane) {
  PiecePace pace;
  Lock lock(m_mutex);
  for (;;) {
    // An undecided record holds the ones behind it back: the file keeps the order they came in.
    m_changed.wait(lock, [&] { return m_quit || (!m_waiting.empty() && m_waiting.front().kept); });
    if (m_waiting.empty() || !m_waiting.front().kept) {
      // Quitting: nobody settles the undecided records any more.
      if (m_waiting.empty()) return;
      Drop(m_waiting.begin());
      continue;
    }
    Pending next = std::move(m_waiting.front());
    m_waiting.pop_front();
    const int fd = m_fd;
    const uint64_t recording = m_recording;
    m_busy = true;
    lock.unlock();
    m_changed.notify_all();  // room for a waiting Append
    // Only this thread writes to the file while it is recording; Stop waits until it is done, or lets
    // it go. A write let go is given up once the program ends (EndLetGoWrites).
    const GiveUp giveUp{&lane->givingUp, &lane->inPiece, &lane->pieces};
    const bool written =
        fd >= 0 && AppendMarked(fd, next.missingBefore, next.record.get(), next.date, pace, giveUp);
    const int error = written ? 0 : (fd >= 0 ? errno : EBADF);
    const bool wasRecord = next.record != nullptr;
    const uint64_t missingBefore = next.missingBefore;
    const size_t bytes = next.bytes;
    next = Pending{};
    {
      std::unique_lock<std::mutex> held(lane->mutex);
      if (lane->released) {
        // The stop waits no more: the count of the records left out follows this write (and what it
        // failed to write), and the descriptor is this thread's to close. The writer may be gone. A write
        // given up at the program's end is no failure: the file ends whole, with the count.
        lane->outcome = !wasRecord ? Lane::kNoRecord : written ? Lane::kWritten : Lane::kFailed;
        const uint64_t marker = lane->missingAfter + (written ? 0 : missingBefore + (wasRecord ? 1 : 0));
        held.unlock();
        int failure = written || (error == ECANCELED && lane->givingUp) ? 0 : error;
        // The count and the close wait for the disk as the record did: the program's end may give them up
        // too (their pieces interrupted), but only once they had a bound of their own.
        const GiveUp tail{&lane->tailGivingUp, &lane->inPiece, &lane->pieces};
        if (marker && fd >= 0) {
          lane->step = Lane::kInCount;
          if (!AppendMarked(fd, marker, nullptr, std::string(), pace, tail)) {
            const int e = errno ? errno : EIO;
            if (e == ECANCELED && lane->tailGivingUp)
              lane->countGivenUp = true;
            else if (!failure)
              failure = e;
          }
        }
        lane->step = Lane::kInClose;
        if (fd >= 0) {
          // What the file system could not store may be told only here.
          lane->pieces.fetch_add(1);
          lane->inPiece = true;
          const int closed = ::close(fd);
          const int e = errno;
          lane->inPiece = false;
          if (closed != 0 && e != EINTR && !failure) failure = e;
        }
        LetGoWriteEnded(lane.get(), failure);
        return;
      }
      lock.lock();
    }
    m_bytes -= bytes;
    if (written) {
      if (wasRecord) ++m_counts.written;
    } else {
      // The first failure ends the recording: the records after it are not written, so that the file
      // keeps a whole sequence, and the owner is told before Stop can return.
      m_error = error;
      for (const Pending& w : m_waiting)
        if (w.record && w.kept) ++m_counts.dropped;
      m_waiting.clear();
      m_undecided = 0;
      m_bytes = 0;
      m_missing = 0;
      FailureNotice notice = m_onFailure;
      if (notice) {
        lock.unlock();
        notice(recording, error);
        lock.lock();
      }
    }
    m_busy = false;
    m_changed.notify_all();
  }
}

void MeasRecordWriter::LetGoWriteEnded(const Lane* lane, int error) {
  LetGo& letGo = LetGoWrites();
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

void MeasRecordWriter::KeepLetGoFailure(const std::shared_ptr<Lane>& lane, LetGoFailure failure) {
  LetGo& letGo = LetGoWrites();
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

void MeasRecordWriter::SetLetGoFailureNotice(std::function<void()> notice) {
  LetGo& letGo = LetGoWrites();
  std::lock_guard<std::mutex> held(letGo.mutex);
  letGo.notice = std::move(notice);
}

std::vector<MeasRecordWriter::LetGoFailure> MeasRecordWriter::TakeLetGoFailures() {
  LetGo& letGo = LetGoWrites();
  std::lock_guard<std::mutex> held(letGo.mutex);
  std::vector<LetGoFailure> taken;
  taken.swap(letGo.failures);
  return taken;
}

uint64_t MeasRecordWriter::LetGoCloseBegins(const std::string& path) {
  LetGo& letGo = LetGoWrites();
  std::lock_guard<std::mutex> held(letGo.mutex);
  letGo.closes.emplace_back(++letGo.lastClose, path);
  return letGo.lastClose;
}

void MeasRecordWriter::LetGoCloseEnded(uint64_t close) {
  LetGo& letGo = LetGoWrites();
  {
    std::lock_guard<std::mutex> held(letGo.mutex);
    letGo.closes.erase(std::remove_if(letGo.closes.begin(), letGo.closes.end(),
                                      [close](const auto& c) { return c.first == close; }),
                       letGo.closes.end());
  }
  letGo.ended.notify_all();
}

void MeasRecordWriter::SetKernelHoldsForTesting(std::function<bool(dev_t)> holds) {
  LetGo& letGo = LetGoWrites();
  std::lock_guard<std::mutex> held(letGo.mutex);
  letGo.kernelHolds = std::move(holds);
}

bool MeasRecordWriter::KernelHolds(dev_t dev) {
  {
    LetGo& letGo = LetGoWrites();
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

bool MeasRecordWriter::LetGoWriteHolds(int fd) {
  struct stat st {};
  return fd >= 0 && ::fstat(fd, &st) == 0 && LetGoLaneOf(st) != nullptr;
}

bool MeasRecordWriter::LetGoWriteHolds(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && LetGoLaneOf(st) != nullptr;
}

std::shared_ptr<MeasRecordWriter::Lane> MeasRecordWriter::LetGoLaneOf(const struct stat& st) {
  LetGo& letGo = LetGoWrites();
  std::lock_guard<std::mutex> held(letGo.mutex);
  const auto it = std::find_if(letGo.writes.begin(), letGo.writes.end(),
                               [&st](const LetGo::Write& w) { return w.dev == st.st_dev && w.ino == st.st_ino; });
  return it == letGo.writes.end() ? nullptr : it->lane;
}

bool MeasRecordWriter::EndLetGoWrites(std::chrono::milliseconds finishWithin, std::chrono::milliseconds giveUpWithin,
                                      const std::function<void(const std::string& line)>& say,
                                      const std::function<bool()>& endWait) {
  using Clock = std::chrono::steady_clock;
  // Every line the end says is the program's own.
  const auto tell = [&say](const std::string& line) {
    if (say)
      say("Corvanta: " + line);
    else
      std::fprintf(stderr, "Corvanta: %s\n", line.c_str());
  };
  LetGo& letGo = LetGoWrites();
  std::unique_lock<std::mutex> held(letGo.mutex);
  const auto none = [&letGo] { return letGo.writes.empty() && letGo.closes.empty(); };
  bool ended = letGo.ended.wait_for(held, finishWithin, none);
  // Per write given up: what the end saw of it, and how long it is waited for.
  struct Watch {
    std::shared_ptr<Lane> lane;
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
        Lane& lane = *w.lane;
        auto it = std::find_if(watched.begin(), watched.end(), [&w](const Watch& s) { return s.lane == w.lane; });
        if (it == watched.end()) it = watched.insert(watched.end(), Watch{w.lane, w.path, until});
        Watch& watch = *it;
        if (lane.step.load() != Lane::kInRecord && !watch.tailBegan) {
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
      if (step != Lane::kInClose)
        lines.push_back(EndLossText(watch.path, step == Lane::kInRecord ? EndLoss::kWithinARecord : EndLoss::kCount));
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
