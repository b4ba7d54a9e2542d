// The record file's writer thread.
#include "MeasRecordWriter.h"

#include <fcntl.h>
#include <stdio_ext.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <mutex>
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

// How the writer's thread sends a write to the disk, a request at a time: each is told to its lane, whose
// thread the program's end may interrupt while it waits in one, and none is sent once the end's bound has
// run out. `givenUp` is read between two pieces; `cutStep` is the step of the cut that follows a failed
// write.
struct Requests {
  LetGoLane* lane = nullptr;
  const std::atomic<bool>* givenUp = nullptr;
  LetGoLane::Step cutStep = LetGoLane::kInCut;
  bool Asked() const { return givenUp && givenUp->load(); }
  bool Begin() const { return !lane || lane->Begin(); }
  // The request returned: true when the end's interrupt ended it (EINTR).
  bool End(bool eintr) const { return lane && lane->End(eintr); }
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

// Writes it all, a piece at a time; false with errno ECANCELED once the write is given up: between two
// pieces, when the end interrupted the piece under way (never sent again), or once nothing more is sent.
// A piece another's signal interrupted is sent again. `written`: the bytes that reached the file.
bool WriteAll(int fd, const char* data, size_t size, PiecePace& pace, const Requests& requests, size_t& written) {
  written = 0;
  while (size > 0) {
    if (requests.Asked() || !requests.Begin()) {
      errno = ECANCELED;
      return false;
    }
    const auto from = std::chrono::steady_clock::now();
    const ssize_t n = ::write(fd, data, std::min(size, pace.Next()));
    const int e = errno;
    const bool interrupted = requests.End(n < 0 && e == EINTR);
    if (n < 0 && e == EINTR) {
      if (!interrupted) continue;
      errno = ECANCELED;
      return false;
    }
    if (n <= 0) {
      errno = n == 0 ? EIO : e;
      return false;
    }
    pace.Took(static_cast<size_t>(n), std::chrono::steady_clock::now() - from);
    data += n;
    size -= static_cast<size_t>(n);
    written += static_cast<size_t>(n);
  }
  return true;
}

// Cuts the file back to `start` (what a failed append wrote goes again), a request of the step
// `requests` names; true once it is cut. The end's interrupt ends it for good, as does any other failure;
// nothing is sent once the end's bound has run out.
bool CutBack(int fd, off_t start, const Requests& requests) {
  if (start < 0) return false;  // a pipe: what was written stays
  if (requests.lane) requests.lane->step = requests.cutStep;
  for (;;) {
    if (!requests.Begin()) return false;
    const int cut = ::ftruncate(fd, start);
    const int e = errno;
    const bool interrupted = requests.End(cut != 0 && e == EINTR);
    if (cut == 0) {
      (void)::lseek(fd, start, SEEK_SET);
      return true;
    }
    if (e != EINTR || interrupted) return false;
  }
}

// The same through a descriptor: the lines are made in memory, then written with no stdio stream
// between (none that the program's end would flush into a disk that has stopped). A write given up is
// cut back as a failed one is: errno ECANCELED. `cutFailed`: what the append wrote before it failed could
// not be cut off again (the file may end within it).
bool AppendMarked(int fd, uint64_t missingBefore, const chmon::tS_MeasData* record, const std::string& date,
                  PiecePace& pace, const Requests& requests, bool& cutFailed) {
  cutFailed = false;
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
  size_t written = 0;
  const bool whole = WriteAll(fd, text, size, pace, requests, written);
  e = errno;
  std::free(text);
  if (whole) return true;
  // Nothing written: nothing to cut.
  if (written > 0) cutFailed = !CutBack(fd, start, requests);
  errno = e ? e : EIO;
  return false;
}

}  // namespace

bool AppendRecord(FILE* file, const chmon::tS_MeasData& record, const std::string& date) {
  return AppendMarked(file, 0, &record, date);
}

std::string NotRecordedText(uint64_t count) {
  return std::to_string(count) + (count == 1 ? " record" : " records") + " could not be recorded";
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
    m_lane = std::make_shared<LetGoLane>();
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
    const std::shared_ptr<LetGoLane> lane = m_lane;
    lock.unlock();
    std::lock_guard<std::mutex> held(lane->mutex);
    lock.lock();
    if (m_busy && m_lane == lane) {
      lane->released = true;
      lane->missingAfter = marker;
      lane->thread = m_thread.native_handle();
      marker = 0;
      ListLetGoWrite(lane, m_fd, m_fileDev, m_fileIno);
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
  for (const std::shared_ptr<LetGoLane>& lane : m_released) {
    const int outcome = lane->outcome.load();
    if (outcome == LetGoLane::kWriting) ++counts.waiting;
    if (outcome == LetGoLane::kWritten) ++counts.written;
    if (outcome == LetGoLane::kFailed) ++counts.missing;
  }
  return counts;
}

void MeasRecordWriter::Run(const std::shared_ptr<LetGoLane>& lane) {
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
    lane->step = LetGoLane::kInRecord;
    m_busy = true;
    lock.unlock();
    m_changed.notify_all();  // room for a waiting Append
    // Only this thread writes to the file while it is recording; Stop waits until it is done, or lets
    // it go. A write let go is given up once the program ends (EndLetGoWrites).
    const Requests requests{lane.get(), &lane->givingUp, LetGoLane::kInCut};
    bool cutFailed = false;
    const bool written =
        fd >= 0 && AppendMarked(fd, next.missingBefore, next.record.get(), next.date, pace, requests, cutFailed);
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
        lane->outcome = !wasRecord ? LetGoLane::kNoRecord : written ? LetGoLane::kWritten : LetGoLane::kFailed;
        const uint64_t marker = lane->missingAfter + (written ? 0 : missingBefore + (wasRecord ? 1 : 0));
        held.unlock();
        int failure = written || (error == ECANCELED && lane->givingUp) ? 0 : error;
        LetGoFailure::What what = cutFailed ? LetGoFailure::kWithinARecord : LetGoFailure::kWrite;
        if (cutFailed) lane->cutFailed = true;
        // The count follows only a record that is whole, or cut off again: after what was left of one it
        // would read as a part of it. It waits for the disk as the record did: the program's end may give it
        // up too (its piece interrupted), but only once what follows the record had a bound of its own.
        if (marker && fd >= 0 && !cutFailed) {
          lane->step = LetGoLane::kInCount;
          const Requests tail{lane.get(), &lane->tailGivingUp, LetGoLane::kInCount};
          bool countCutFailed = false;
          if (!AppendMarked(fd, marker, nullptr, std::string(), pace, tail, countCutFailed)) {
            const int e = errno ? errno : EIO;
            if (countCutFailed) lane->cutFailed = true;
            if (e == ECANCELED && lane->givingUp) {
              lane->countGivenUp = true;
            } else if (!failure) {
              failure = e;
              what = countCutFailed ? LetGoFailure::kWithinARecord : LetGoFailure::kWrite;
            }
          }
        }
        lane->step = LetGoLane::kInClose;
        if (fd >= 0) {
          // What the file system could not store may be told only here. Sent however the end stands: the
          // process would close the descriptor as it ends anyway.
          lane->Begin(true);
          const int closed = ::close(fd);
          const int e = errno;
          lane->End(closed != 0 && e == EINTR);
          if (closed != 0 && e == EINTR) {
            lane->closeUnconfirmed = true;
          } else if (closed != 0 && !failure) {
            failure = e;
            what = LetGoFailure::kClose;
          }
        }
        LetGoWriteEnded(lane.get(), failure, what);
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

}  // namespace live_meas
