// TFragmentationLayer: management-message header, fragmentation, receive queue and reassembly.
#include "n2/fragmentation_layer.h"

#include <time.h>

#include <new>
#include <system_error>

#include "n2/n2.h"

namespace {

TFragmentationLayer* g_layer = nullptr;

// Packs the six MAC bytes into one integer with byte 0 lowest, so 00:11:22:33:44:55 gives
// 0x554433221100; paired with the sequence number, it keys the reassembly table.
uint64_t MacKey(const tMacAddress& mac) {
  uint64_t key = 0;
  for (int i = 0; i < 6; ++i) key |= static_cast<uint64_t>(mac[i]) << (8 * i);
  return key;
}

}  // namespace

// Builds the shared instance on the first call with a non-throwing new and stops the program if
// allocation fails. Destroy deletes it and resets the pointer, so a later call builds a fresh
// layer.
TFragmentationLayer* TFragmentationLayer::GetInstance() {
  if (!g_layer) {
    g_layer = new (std::nothrow) TFragmentationLayer();
    if (!g_layer) L2_FATAL("bad_alloc");
  }
  return g_layer;
}

void TFragmentationLayer::Destroy() {
  delete g_layer;
  g_layer = nullptr;
}

TFragmentationLayer::TFragmentationLayer() : TFragmentationLayer(Options()) {}

// A queue capacity of 0 is raised to 1. The semaphore starts at zero because nothing is queued
// yet. m_threadStarted is set only after the thread exists, so the destructor joins only a thread
// that is running.
TFragmentationLayer::TFragmentationLayer(const Options& options)
    : m_clock(options.clock), m_capacity(options.queue_capacity ? options.queue_capacity : 1) {
  platform_sem_create(&m_sem, 0);
  if (options.start_thread) {
    try {
      m_thread = std::thread(&TFragmentationLayer::Thread_EntryPoint, this);
    } catch (const std::system_error&) {
      L2_FATAL("starting thread");
    }
    m_threadStarted = true;
  }
}

// The stop flag is set before the extra semaphore count, so the woken thread sees it and returns.
// Packets still queued at that point are never processed.
TFragmentationLayer::~TFragmentationLayer() {
  if (m_threadStarted) {
    m_stop = true;
    platform_sem_signal(&m_sem);
    m_thread.join();
  }
  platform_sem_destroy(&m_sem);
}

// Without an injected clock this returns monotonic milliseconds: 2 s plus 500000000 ns gives 2500.
int64_t TFragmentationLayer::Now() const {
  if (m_clock) return m_clock();
  struct timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

// ---- transmit ---------------------------------------------------------------------------------

void TFragmentationLayer::Add_Header(TTxPacket& tx, uint8_t fragment_byte, uint8_t sequence,
                                     bool with_oui) {
  TOctetStream header;
  header.push_back(static_cast<uint8_t>(1));  // MMV placeholder, written by the capture session
  header.push_back(tx.MMTYPE());              // little-endian
  header.push_back(fragment_byte);
  header.push_back(sequence);
  // The OUI goes out most significant byte first: 02, B7, 5E.
  if (with_oui) {
    header.push_back(static_cast<uint8_t>(kOui >> 16));
    header.push_back(static_cast<uint8_t>(kOui >> 8));
    header.push_back(static_cast<uint8_t>(kOui));
  }
  tx.Add_Header(header);
}

// Worked cases: 1500 bytes gives [1459, 41]. 3000 bytes leaves r = 1508, and 1508 - 1495 = 13 is
// at most 41, so the result is [1492, 1467, 41]. 4000 bytes gives [1492, 1495, 1013]. The sizes
// always add up to `size`.
std::vector<uint16_t> TFragmentationLayer::CalcFragmentsSize(uint16_t size) {
  std::vector<uint16_t> sizes;
  if (size < 2 * kLastFragmentMin) {
    sizes.push_back(size);
    return sizes;
  }
  if (size <= kFirstFragment + kLastFragmentMin) {
    sizes.push_back(static_cast<uint16_t>(size - kLastFragmentMin));
    sizes.push_back(kLastFragmentMin);
    return sizes;
  }
  sizes.push_back(kFirstFragment);
  uint32_t r = size - kFirstFragment;
  while (r > kMiddleFragment) {
    if (r - kMiddleFragment <= kLastFragmentMin) {
      // Keep the last fragment at the minimum payload rather than leave it short.
      sizes.push_back(static_cast<uint16_t>(r - kLastFragmentMin));
      sizes.push_back(kLastFragmentMin);
      return sizes;
    }
    sizes.push_back(kMiddleFragment);
    r -= kMiddleFragment;
  }
  sizes.push_back(static_cast<uint16_t>(r));
  return sizes;
}

void TFragmentationLayer::FragmentHandler(const TTxPacket& message, const TOctetStream& slice,
                                          uint8_t fragment_byte, uint8_t sequence, bool with_oui) {
  // Each fragment is a new packet carrying the slice, with the type, MTYPE and MMV copied from the
  // whole message.
  TTxPacket fragment(message.MMTYPE(), message.MTYPE(), slice);
  fragment.MMV(message.MMV());
  Add_Header(fragment, fragment_byte, sequence, with_oui);
  Get_Lower_Layer()->Transmit(fragment);
}

void TFragmentationLayer::Transmit(TTxPacket& tx) {
  L2_ASSERT(Get_Lower_Layer() != nullptr);
  uint16_t size = tx.Stream().size();
  // An unfragmented request has fragment byte 0 and sequence 0. The receive side treats fragment
  // byte 0 as "whole".
  if (size < kWholeBodyLimit) {
    Add_Header(tx, 0, 0, true);
    Get_Lower_Layer()->Transmit(tx);
    return;
  }
  std::vector<uint16_t> sizes = CalcFragmentsSize(size);
  // More than 16 sizes cannot be numbered in the 4-bit fields. The request is counted and dropped,
  // and nothing is sent.
  if (sizes.size() > kMaxFragments) {
    ++m_refused;
    L2_TRACE("request %s refused: %u body bytes need %zu fragments, at most %zu fit",
             MMTypeName(tx.MMTYPE()).c_str(), size, sizes.size(), kMaxFragments);
    return;
  }
  // fetch_add returns the old value, so the first fragmented request uses 1. The 8-bit counter
  // then runs 255, 0, 1, and so on.
  uint8_t sequence = static_cast<uint8_t>(m_sequence.fetch_add(1) + 1);
  TOctetStream rest = tx.Stream();
  // At least two fragments exist here, so the high nibble is never 0 and no fragment byte is 0.
  // With three fragments the bytes are 0x20, 0x21 and 0x22.
  uint8_t count_field = static_cast<uint8_t>((sizes.size() - 1) << 4);
  for (size_t i = 0; i < sizes.size(); ++i) {
    // Each slice is taken off the front of the copy, and only fragment 0 carries the OUI.
    TOctetStream slice = rest.pop_front(sizes[i]);
    FragmentHandler(tx, slice, static_cast<uint8_t>(count_field | i), sequence, i == 0);
  }
}

// ---- receive ----------------------------------------------------------------------------------

void TFragmentationLayer::Handle_Receive(TRxPacket& rx) {
  const TOctetStream& s = rx.Stream();
  // Three bytes are needed: the MMV and the two type bytes read at offset 1.
  if (s.size() < 3) {
    ++m_malformed;
    return;
  }
  const uint16_t type = s.toTU16(1, 1);
  if (type == MMTYPE_DISCOVERY_CNF) return;  // discovery reads those itself
  {
    std::lock_guard<std::mutex> lock(m_queueMutex);
    if (m_queue.size() >= m_capacity) {
      // Full. Indications come from any host and may come in floods; confirms come only from the
      // station of the open endpoint, and a caller waits for one. So a confirm (or any other
      // non-indication) takes the place of the oldest queued indication; only when none is queued,
      // or when the newcomer is an indication itself, is the newcomer dropped.
      auto victim = m_queue.end();
      // Only a non-indication newcomer looks for a victim, and it takes the first (oldest) queued
      // indication. The drop counter rises either way, because exactly one packet is lost: the
      // victim or the newcomer.
      if (!IsIndicationType(type)) {
        for (auto it = m_queue.begin(); it != m_queue.end(); ++it)
          if (it->Stream().size() >= 3 && IsIndicationType(it->Stream().toTU16(1, 1))) {
            victim = it;
            break;
          }
      }
      ++m_queueDropped;
      if (victim == m_queue.end()) return;
      m_queue.erase(victim);
      m_queue.push_back(rx);
      // The source MAC is set again on each stored copy, as everywhere in this file where a
      // TRxPacket is copied.
      m_queue.back().SetSrcMAC(rx.GetSrcMAC().data());
      return;  // as many packets queued as before: the semaphore's count already covers it
    }
    m_queue.push_back(rx);
    m_queue.back().SetSrcMAC(rx.GetSrcMAC().data());
  }
  // The semaphore gets one count per packet actually added, and it is signalled after the lock is
  // released.
  platform_sem_signal(&m_sem);
}

void TFragmentationLayer::Thread_EntryPoint() {
  for (;;) {
    // Each wake takes exactly one packet. The stop count is the only count with no packet behind
    // it.
    platform_sem_wait(&m_sem);
    if (m_stop) return;
    TRxPacket rx;
    {
      std::lock_guard<std::mutex> lock(m_queueMutex);
      L2_ASSERT(!m_queue.empty());  // one count per queued packet
      rx = m_queue.front();
      rx.SetSrcMAC(m_queue.front().GetSrcMAC().data());
      m_queue.pop_front();
    }
    ProcessQueuedPacket(rx);
  }
}

// The caller must not have started a queue thread; otherwise both would compete for the same
// counts. trywait fails once the count reaches zero, which ends the loop.
size_t TFragmentationLayer::ProcessPending() {
  L2_ASSERT(!m_threadStarted);
  size_t n = 0;
  while (platform_sem_trywait(&m_sem) == 0) {
    TRxPacket rx;
    {
      std::lock_guard<std::mutex> lock(m_queueMutex);
      L2_ASSERT(!m_queue.empty());
      rx = m_queue.front();
      rx.SetSrcMAC(m_queue.front().GetSrcMAC().data());
      m_queue.pop_front();
    }
    ProcessQueuedPacket(rx);
    ++n;
  }
  return n;
}

bool TFragmentationLayer::CheckOUI(TRxPacket& rx) {
  // A short stream returns false without removing anything. Otherwise the three bytes are removed
  // whatever their value.
  if (rx.Stream().size() < kOuiLen) return false;
  TOctetStream oui = rx.Extract_Header(kOuiLen);
  return oui.toTU24(0, 0) == kOui;
}

void TFragmentationLayer::ProcessQueuedPacket(TRxPacket& rx) {
  if (rx.Stream().size() < kHeaderLen) {
    ++m_malformed;
    return;
  }
  TOctetStream header = rx.Extract_Header(kHeaderLen);
  uint8_t mmv = header[0];
  uint16_t type = header.toTU16(1, 1);
  uint8_t fragment_byte = header[3];
  uint8_t sequence = header[4];

  // An unfragmented message must carry the OUI. With no upper layer attached, the message is
  // dropped without being counted.
  if (fragment_byte == 0) {
    if (!CheckOUI(rx)) {
      ++m_malformed;
      return;
    }
    rx.MMTYPE(type);
    rx.MMV(mmv);
    if (IProtocolLayer* upper = Get_Upper_Layer()) upper->Handle_Receive(rx);
    return;
  }
  // Fragments of any other type are counted as discarded.
  if (type != MMTYPE_APCHANNEL_MONITOR_IND) {
    // Only channel-monitor indications are reassembled.
    ++m_fragmentsDiscarded;
    return;
  }
  Reassemble(rx, mmv, fragment_byte, sequence);
}

void TFragmentationLayer::AgeReassemblies(int64_t now) {
  for (auto it = m_reassembly.begin(); it != m_reassembly.end();) {
    // Aging runs only when a fragment arrives. An entry last fed at 1000 ms is removed by a
    // fragment at 4000 ms.
    if (now - it->second.last_ms >= kFragmentGapMs) {
      ++m_fragmentsDiscarded;
      it = m_reassembly.erase(it);
    } else {
      ++it;
    }
  }
}

void TFragmentationLayer::Reassemble(TRxPacket& rx, uint8_t mmv, uint8_t fragment_byte,
                                     uint8_t sequence) {
  // 0x21 gives count 2 and number 1, the second of three fragments.
  uint8_t count = static_cast<uint8_t>(fragment_byte >> 4);
  uint8_t number = static_cast<uint8_t>(fragment_byte & 0x0F);
  int64_t now = Now();
  std::unique_lock<std::mutex> lock(m_tableMutex);
  AgeReassemblies(now);
  const tReassemblyKey key(MacKey(rx.GetSrcMAC()), sequence);
  auto it = m_reassembly.find(key);

  // The entry under this key, if any, is discarded together with the bad fragment.
  if (number > count) {
    // A fragment number beyond the declared count: the message is inconsistent.
    ++m_malformed;
    if (it != m_reassembly.end()) m_reassembly.erase(it);
    return;
  }
  // Only fragment 0, with a valid OUI, can start an entry. A full table first evicts the entry
  // with the smallest start order.
  if (it == m_reassembly.end()) {
    if (number != 0) {
      ++m_fragmentsDiscarded;  // out of order, late, or its first fragment was lost
      return;
    }
    if (!CheckOUI(rx)) {
      ++m_malformed;
      return;
    }
    if (m_reassembly.size() >= kMaxReassemblies) {
      auto oldest = m_reassembly.begin();
      for (auto e = m_reassembly.begin(); e != m_reassembly.end(); ++e)
        if (e->second.order < oldest->second.order) oldest = e;
      m_reassembly.erase(oldest);
      ++m_fragmentsDiscarded;
    }
    // last = 0 records fragment 0 as taken. The packet holds fragment 0's body with the OUI
    // already removed.
    Reassembly& entry = m_reassembly[key];
    entry.count = count;
    entry.last = 0;
    entry.packet = rx;
    entry.packet.SetSrcMAC(rx.GetSrcMAC().data());
    entry.last_ms = now;
    entry.order = ++m_startOrder;
    return;
  }

  Reassembly& entry = it->second;
  // Fragments must come strictly in order with an unchanged count. Any gap, repeat or count change
  // drops the whole message.
  if (count != entry.count || number != entry.last + 1) {
    ++m_fragmentsDiscarded;
    m_reassembly.erase(it);
    return;
  }
  entry.packet.Add_Fragment(rx.Stream());
  // The gap timestamp is refreshed on each fragment, so the 3-second limit applies between
  // fragments and not to the whole message.
  if (number != count) {
    entry.last = number;
    entry.last_ms = now;
    return;
  }
  // The message is copied out before its entry is erased, so the erase does not destroy what is
  // passed up.
  TRxPacket whole = entry.packet;
  whole.SetSrcMAC(rx.GetSrcMAC().data());
  whole.MMTYPE(MMTYPE_APCHANNEL_MONITOR_IND);
  whole.MMV(mmv);
  m_reassembly.erase(it);
  lock.unlock();  // the layers above run without the table's lock
  if (IProtocolLayer* upper = Get_Upper_Layer()) upper->Handle_Receive(whole);
}

// The lock lets this be asked from threads other than the queue thread.
size_t TFragmentationLayer::PendingReassemblies() {
  std::lock_guard<std::mutex> lock(m_tableMutex);
  return m_reassembly.size();
}

size_t TFragmentationLayer::QueueLength() {
  std::lock_guard<std::mutex> lock(m_queueMutex);
  return m_queue.size();
}
