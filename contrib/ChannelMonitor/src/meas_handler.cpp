// The measurement handler thread.
#include "meas_handler.h"

#include <algorithm>
#include <system_error>

#include "error_handler.h"

namespace chmon {

namespace {

constexpr size_t kMacSize = 6;

// Counts the records a dropped indication would have given among those lost after the same queued one,
// by measurement; `lengths` are the decoder's at that point, and updated as the decoder would have.
void CountLost(std::vector<std::pair<tS_MeasData, uint64_t>>& lost, const uint8_t* data, uint32_t length,
               const uint8_t* mac, BoundaryLengths& lengths) {
  for (tS_MeasData& name : MeasDecoder::RecordNames(data, length, mac, lengths)) {
    auto same = [&name](const std::pair<tS_MeasData, uint64_t>& l) { return SameMeasurement(l.first, name); };
    auto at = std::find_if(lost.begin(), lost.end(), same);
    if (at == lost.end() && lost.size() >= MeasHandler::kLostNamesMax) {
      // Past the bound the measurement goes unnamed: a flood of many kinds costs a few entries.
      tS_MeasData unnamed;
      unnamed.family = name.family;
      name = std::move(unnamed);
      at = std::find_if(lost.begin(), lost.end(), same);
    }
    if (at == lost.end()) at = lost.insert(lost.end(), {std::move(name), 0});
    ++at->second;
  }
}

}  // namespace

MeasHandler::MeasHandler(INotifier* notifier, size_t capacity)
    : m_notifier(notifier), m_capacity(capacity == 0 ? 1 : capacity) {
  ErrorHandler::GetInstance()->assertion(__FILE__, __LINE__, notifier != nullptr);
  try {
    m_thread = std::thread(&MeasHandler::Run, this);
  } catch (const std::system_error&) {
    ErrorHandler::GetInstance()->fatalError(__FILE__, __LINE__, "Cannot start thread");
  }
}

MeasHandler::~MeasHandler() {
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_stop = true;
  }
  m_ready.notify_all();
  if (m_thread.joinable()) m_thread.join();
}

void MeasHandler::HandleReceive(const uint8_t* data, uint32_t length, const uint8_t* mac) {
  if (!data || !mac || length == 0) return;
  Item item;
  item.bytes.reserve(kMacSize + length);
  item.bytes.insert(item.bytes.end(), mac, mac + kMacSize);
  item.bytes.insert(item.bytes.end(), data, data + length);
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_stop) return;
    if (m_queue.size() >= m_capacity) {
      // Told after the last one queued, where its records would have come; what the decoder would have
      // remembered from it, it takes on there.
      ++m_dropped;
      Item& last = m_queue.back();
      CountLost(last.lostAfter, data, length, mac, m_lengths);
      last.lengthsAfter = m_lengths;
      return;
    }
    MeasDecoder::NoteLengths(data, length, m_lengths);
    m_queue.push_back(std::move(item));
  }
  m_ready.notify_one();
}

size_t MeasHandler::QueuedCount() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_queue.size();
}

void MeasHandler::Run() {
  for (;;) {
    Item item;
    {
      std::unique_lock<std::mutex> lock(m_mutex);
      m_ready.wait(lock, [this] { return m_stop.load() || !m_queue.empty(); });
      if (m_stop) return;
      item = std::move(m_queue.front());
      m_queue.pop_front();
    }
    // First 6 bytes: the adapter that sent the indication; the rest is the payload. The decoder
    // picks Vyra or Pensa by the payload's first byte and stamps auth_node.
    std::vector<tS_MeasData> records =
        m_decoder.Decode(item.bytes.data() + kMacSize, item.bytes.size() - kMacSize, item.bytes.data());
    if (item.lengthsAfter) m_decoder.Vyra().SetBoundaryVectorLengths(*item.lengthsAfter);
    for (const tS_MeasData& record : records) {
      if (m_stop) return;
      if (m_notifier) m_notifier->ChannelMeasureRecv(record);
    }
    for (const auto& lost : item.lostAfter) {
      if (m_stop) return;
      if (m_notifier) m_notifier->RecordsLost(lost.first, lost.second);
    }
  }
}

}  // namespace chmon
