// The newest record of each measurement, waiting for the GUI thread.
#include "LatestMeasQueue.h"

#include <tuple>
#include <utility>

namespace live_meas {

// Compares the seven fields in the listed order; two records share a map entry only when all seven
// match.
bool LatestMeasQueue::Key::operator<(const Key& other) const {
  return std::tie(family, type, band, sender, remote, interval, path) <
         std::tie(other.family, other.type, other.band, other.sender, other.remote, other.interval, other.path);
}

LatestMeasQueue::Key LatestMeasQueue::KeyOf(const chmon::tS_MeasData& record) {
  return Key{record.family,   static_cast<int32_t>(record.type), static_cast<int32_t>(record.band),
             record.auth_node, record.MC, record.interval, record.path};
}

LatestMeasQueue::LatestMeasQueue(size_t measurementsMax) : m_max(measurementsMax) {}

// A null record returns before any count, so it adds to neither pushed nor refused.
bool LatestMeasQueue::Push(Record record) {
  if (!record) return false;
  Key key = KeyOf(*record);
  std::lock_guard<std::mutex> lock(m_mutex);
  ++m_counts.pushed;
  if (m_closed) {
    ++m_counts.refused;
    return false;
  }
  auto at = m_waiting.find(key);
  if (at != m_waiting.end()) {
    // It keeps its place: the measurement has waited since its older record came.
    at->second.first = std::move(record);
    ++m_counts.replaced;
  } else {
    // The bound applies only to a new measurement: with 512 waiting, a newer record of one of them
    // still replaces it, while one of a 513th is refused.
    if (m_waiting.size() >= m_max) {
      ++m_counts.refused;
      return false;
    }
    m_order.push_back(key);
    // The list iterator kept beside the record stays valid, since std::list never moves its nodes
    // when others are added or removed.
    m_waiting.emplace(std::move(key), std::make_pair(std::move(record), std::prev(m_order.end())));
    m_counts.waiting = m_waiting.size();
    if (m_counts.waiting > m_counts.mostWaiting) m_counts.mostWaiting = m_counts.waiting;
  }
  // m_woken stays true until Take finds nothing waiting, so any number of pushes before then ask
  // for one wake.
  if (m_woken) return false;
  m_woken = true;
  return true;
}

Record LatestMeasQueue::Take() {
  std::lock_guard<std::mutex> lock(m_mutex);
  if (m_order.empty()) {
    m_woken = false;
    return nullptr;
  }
  auto at = m_waiting.find(m_order.front());
  Record record = std::move(at->second.first);
  m_waiting.erase(at);
  m_order.pop_front();
  ++m_counts.taken;
  m_counts.waiting = m_waiting.size();
  return record;
}

void LatestMeasQueue::Close() {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_closed = true;
  // Dropped records count as refused, so pushed always equals taken + replaced + refused +
  // waiting.
  m_counts.refused += m_waiting.size();
  m_waiting.clear();
  m_order.clear();
  m_counts.waiting = 0;
}

LatestMeasQueue::Counts LatestMeasQueue::GetCounts() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_counts;
}

}  // namespace live_meas
