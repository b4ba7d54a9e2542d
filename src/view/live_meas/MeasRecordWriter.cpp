// The record file's writer thread.
#include "MeasRecordWriter.h"

#include <stdio_ext.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "files/meas_csv_file.h"
#include "files/meas_file_common.h"

namespace live_meas {

bool AppendRecord(FILE* file, const chmon::tS_MeasData& record, const std::string& date) {
  errno = 0;
  const long start = std::ftell(file);
  if (chmon::SaveMeasToCsvFile(file, record, date)) return true;
  const int e = errno ? errno : EIO;
  // Cut the file back to the end of the last whole record: what stdio still holds is dropped, so that
  // closing the file writes no more of the refused record.
  __fpurge(file);
  if (start >= 0) (void)::ftruncate(fileno(file), start);
  errno = e;
  return false;
}

MeasRecordWriter::MeasRecordWriter(size_t waitingMax) : m_max(waitingMax ? waitingMax : 1) {}

MeasRecordWriter::~MeasRecordWriter() {
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_quit = true;
  }
  m_changed.notify_all();
  if (m_thread.joinable()) m_thread.join();
}

uint64_t MeasRecordWriter::Start(FILE* file, FailureNotice onFailure) {
  Stop();
  std::lock_guard<std::mutex> lock(m_mutex);
  m_file = file;
  m_onFailure = std::move(onFailure);
  m_error = 0;
  if (!m_thread.joinable()) m_thread = std::thread([this] { Run(); });
  return ++m_recording;
}

void MeasRecordWriter::Append(Record record) {
  if (record) Append(record, chmon::measfile::DateText());
}

void MeasRecordWriter::Append(Record record, std::string date) {
  if (!record) return;
  std::unique_lock<std::mutex> lock(m_mutex);
  const uint64_t recording = m_recording;
  const auto open = [&] { return m_file && !m_stopping && m_error == 0 && m_recording == recording; };
  m_changed.wait(lock, [&] { return !open() || m_waiting.size() < m_max; });
  if (!open()) {
    if (m_file && m_recording == recording) ++m_counts.dropped;  // after a failed append
    return;
  }
  m_waiting.push_back({std::move(record), std::move(date)});
  if (m_waiting.size() > m_counts.mostWaiting) m_counts.mostWaiting = m_waiting.size();
  lock.unlock();
  m_changed.notify_all();
}

int MeasRecordWriter::Stop() {
  std::unique_lock<std::mutex> lock(m_mutex);
  if (!m_file) return 0;
  // What is queued is written; what comes from now on is not (records that keep coming cannot hold
  // the stop back), and an Append waiting for room gives up.
  m_stopping = true;
  m_changed.notify_all();
  m_changed.wait(lock, [&] { return m_waiting.empty() && !m_busy; });
  const int error = m_error;
  m_file = nullptr;
  m_onFailure = nullptr;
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
  return m_counts;
}

void MeasRecordWriter::Run() {
  std::unique_lock<std::mutex> lock(m_mutex);
  for (;;) {
    m_changed.wait(lock, [&] { return m_quit || !m_waiting.empty(); });
    if (m_waiting.empty()) return;  // quitting with nothing left to write
    Waiting next = std::move(m_waiting.front());
    m_waiting.pop_front();
    FILE* file = m_file;
    const uint64_t recording = m_recording;
    m_busy = true;
    lock.unlock();
    m_changed.notify_all();  // room for a waiting Append
    // Only this thread writes to the file while it is recording; Stop waits until it is done.
    const bool written = AppendRecord(file, *next.record, next.date);
    const int error = written ? 0 : errno;
    next = Waiting{};
    lock.lock();
    if (written) {
      ++m_counts.written;
    } else {
      // The first failure ends the recording: the records after it are not written, so that the file
      // keeps a whole sequence, and the owner is told before Stop can return.
      m_error = error;
      m_counts.dropped += m_waiting.size();
      m_waiting.clear();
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
