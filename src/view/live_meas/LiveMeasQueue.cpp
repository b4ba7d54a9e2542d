// Every live record, in order, for the GUI thread, bounded by what the records hold.
#include "LiveMeasQueue.h"

#include <tuple>
#include <utility>

#include "files/meas_file_common.h"

namespace live_meas {

namespace {

template <typename T>
size_t ListBytes(const std::vector<T>& list) {
  return list.capacity() * sizeof(T);
}

// A text's own buffer when it holds more than fits in the string object.
size_t TextBytes(const std::string& text) { return text.capacity() > 15 ? text.capacity() + 1 : 0; }

}  // namespace

chmon::tS_MeasData MeasurementOf(const chmon::tS_MeasData& record) {
  chmon::tS_MeasData name;
  name.family = record.family;
  name.type = record.type;
  name.band = record.band;
  name.auth_node = record.auth_node;
  name.MC = record.MC;
  name.interval = record.interval;
  name.path = record.path;
  name.angle = record.angle;
  name.SNRType = record.SNRType;
  name.chip_id = record.chip_id;
  return name;
}

size_t RecordBytes(const chmon::tS_MeasData& r) {
  const chmon::tS_BLERData& b = r.BLERData;
  size_t bytes = sizeof r + ListBytes(r.values) + ListBytes(r.disabledCarriers) + ListBytes(r.lostSOF) +
                 ListBytes(r.lostSACK) + ListBytes(r.estimatedLostSACK) + TextBytes(r.auth_node) + TextBytes(r.MC);
  for (const std::vector<double>* list :
       {&b.BLERAverage, &b.BLERAllBlocks, &b.BLERFirstBlocks, &b.BLERFirstBlocksZoom, &b.NbAllBlocks,
        &b.NbFirstBlocks, &b.OkAllBlocks, &b.eoiBLERAllBlocks, &b.eoiBLERFirstBlocks, &b.eoiBLERFirstBlocksZoom,
        &b.eoiNbAllBlocks, &b.eoiNbFirstBlocks, &b.eoiOkAllBlocks, &b.eosBLERAllBlocks, &b.eosBLERFirstBlocks,
        &b.eosBLERFirstBlocksZoom, &b.eosNbAllBlocks, &b.eosNbFirstBlocks, &b.eosOkAllBlocks})
    bytes += ListBytes(*list);
  return bytes;
}

std::string NotTakenText(uint64_t count) {
  return std::to_string(count) + (count == 1 ? " record" : " records") + " could not be taken";
}

bool LiveMeasQueue::Key::operator<(const Key& other) const {
  return std::tie(family, type, band, sender, remote, interval, path, angle) <
         std::tie(other.family, other.type, other.band, other.sender, other.remote, other.interval, other.path,
                  other.angle);
}

LiveMeasQueue::Key LiveMeasQueue::KeyOf(const chmon::tS_MeasData& record) {
  return Key{record.family,    static_cast<int32_t>(record.type), static_cast<int32_t>(record.band),
             record.auth_node, record.MC,
             record.interval,  record.path,
             static_cast<int32_t>(record.angle)};
}

LiveMeasQueue::LiveMeasQueue(size_t bytesMax) : m_max(bytesMax), m_budget(std::make_shared<Budget>()) {}

LiveMeasQueue::~LiveMeasQueue() { Close(); }

bool LiveMeasQueue::WakeWanted() {
  if (m_woken) return false;
  m_woken = true;
  return true;
}

bool LiveMeasQueue::Push(const chmon::tS_MeasData& record) {
  // The copy (its lists exactly as long as the record's) is made, and dated, before the lock is taken:
  // a record that waits (for the GUI thread, for the disk) keeps the time it came.
  Record copy = std::make_shared<const chmon::tS_MeasData>(record);
  std::string date = chmon::measfile::DateText();
  return Push(std::move(copy), std::move(date));
}

bool LiveMeasQueue::Push(Record record, std::string date) {
  if (!record) return false;
  const size_t bytes = RecordBytes(*record);
  std::lock_guard<std::mutex> lock(m_mutex);
  ++m_counts.pushed;
  if (m_closed) {
    ++m_counts.dropped;
    return false;
  }
  // Records let go of meanwhile (on other threads) only lower what is held: a record that fits now
  // still fits when it is counted.
  const size_t held = m_budget->held.load();
  if (bytes > m_max || held > m_max - bytes) {
    Refuse(*record);
    return WakeWanted();
  }
  m_budget->held += bytes;
  std::shared_ptr<Budget> budget = m_budget;
  // The GUI thread's side holds the record through a handle of its own: its bytes are counted here
  // until the last of those lets go, whoever else still holds the record.
  Record shared(record.get(), [record, budget, bytes](const chmon::tS_MeasData*) { budget->held -= bytes; });
  m_entries.push_back(Entry{std::move(shared), std::move(date), 0});
  ++m_records;
  m_counts.waiting = m_entries.size();
  if (m_records > m_counts.mostWaiting) m_counts.mostWaiting = m_records;
  if (held + bytes > m_counts.mostBytes) m_counts.mostBytes = held + bytes;
  return WakeWanted();
}

bool LiveMeasQueue::PushNotTaken(const chmon::tS_MeasData& name, uint64_t count) {
  if (count == 0) return false;
  std::lock_guard<std::mutex> lock(m_mutex);
  if (m_closed) return false;
  if (name.auth_node.empty()) {
    m_counts.refused += count;
    m_counts.refusedUnnamed += count;
  } else {
    Refuse(name, count);
  }
  return WakeWanted();
}

void LiveMeasQueue::Refuse(const chmon::tS_MeasData& record, uint64_t count) {
  m_counts.refused += count;
  Key key = KeyOf(record);
  auto at = m_notices.find(key);
  if (at != m_notices.end()) {
    at->second->notTaken += count;
    return;
  }
  if (m_notices.size() >= kNoticesMax) {
    m_counts.refusedUnnamed += count;
    return;
  }
  m_entries.push_back(Entry{std::make_shared<const chmon::tS_MeasData>(MeasurementOf(record)), std::string(), count});
  m_notices.emplace(std::move(key), &m_entries.back());
  m_counts.waiting = m_entries.size();
}

bool LiveMeasQueue::Take(Entry& out) {
  std::lock_guard<std::mutex> lock(m_mutex);
  if (m_entries.empty()) {
    m_woken = false;
    return false;
  }
  out = std::move(m_entries.front());
  m_entries.pop_front();
  if (out.notTaken) {
    m_notices.erase(KeyOf(*out.record));
  } else {
    --m_records;
    ++m_counts.taken;
  }
  m_counts.waiting = m_entries.size();
  return true;
}

void LiveMeasQueue::Close() {
  std::deque<Entry> dropped;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_closed = true;
    m_counts.dropped += m_records;
    m_records = 0;
    m_counts.waiting = 0;
    m_notices.clear();
    dropped.swap(m_entries);
  }
  // The records are let go of outside the lock.
}

LiveMeasQueue::Counts LiveMeasQueue::GetCounts() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  Counts counts = m_counts;
  counts.bytes = m_budget->held.load();
  return counts;
}

void LiveMeasQueue::SetBytesMaxForTesting(size_t bytesMax) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_max = bytesMax;
}

}  // namespace live_meas
