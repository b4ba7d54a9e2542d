// TFragmentationLayer: the management-message header, fragmentation of long requests, the receive
// queue between the capture threads and the protocol work, and reassembly of fragmented
// channel-monitor indications.
//
// Header on the wire (after the Ethernet header):
//   [MMV][MMTYPE lo][MMTYPE hi][fragment byte][sequence byte][OUI 02 B7 5E][body]
//   fragment byte: bits 7-4 number of fragments minus one, bits 3-0 fragment number;
//   the OUI is present in an unfragmented message and in the first fragment only.
//
// Receive: capture threads only copy packets into a bounded queue; one queue thread takes them out
// and runs everything above this layer (header check, reassembly, decryption, confirm matching,
// subscriber callbacks). What the queue cannot take under a flood is dropped and counted; a confirm
// that finds the queue full pushes out the oldest queued indication, so that a flood of indications
// (which any host may send) never costs a waiting caller its answer.
//
// Reassembly is keyed by the sender's MAC and the sequence number, so two adapters that happen to
// use the same sequence number are never merged. Each fragment must follow the previous one of its
// message within 3 seconds; an incomplete message whose next fragment has not come within that time
// is aged out (and the table holds at most kMaxReassemblies messages, the oldest going first).
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "n2/platform_sem.h"
#include "n2/protocol_layer.h"

class TFragmentationLayer : public IProtocolLayer {
 public:
  // Milliseconds of a monotonic clock; tests inject their own.
  typedef std::function<int64_t()> tClock;

  struct Options {
    tClock clock;                          // null: CLOCK_MONOTONIC
    size_t queue_capacity = kDefaultQueueCapacity;
    bool start_thread = true;              // false: the owner drains the queue (tests, fuzzing)
  };

  static constexpr uint16_t kHeaderLen = 5;          // MMV, MMTYPE, fragment byte, sequence byte
  static constexpr uint16_t kOuiLen = 3;
  static constexpr uint32_t kOui = 0x02B75E;
  static constexpr uint16_t kWholeBodyLimit = 1493;  // bodies shorter than this go unfragmented
  static constexpr uint16_t kFirstFragment = 1492;   // + OUI + header = 1500-byte payload
  static constexpr uint16_t kMiddleFragment = 1495;  // + header = 1500-byte payload
  static constexpr uint16_t kLastFragmentMin = 41;   // + header = the 46-byte minimum payload
  static constexpr size_t kMaxFragments = 16;        // the 4-bit fragment fields
  // The longest body that fits in 16 fragments: 1492 + 15 * 1495.
  static constexpr uint16_t kMaxFragmentedBody = kFirstFragment + 15 * kMiddleFragment;
  static constexpr int64_t kFragmentGapMs = 3000;    // a later fragment is refused, the entry aged out
  static constexpr size_t kDefaultQueueCapacity = 4096;
  static constexpr size_t kMaxReassemblies = 64;

  static TFragmentationLayer* GetInstance();
  static void Destroy();

  TFragmentationLayer();
  explicit TFragmentationLayer(const Options& options);
  ~TFragmentationLayer() override;

  // Prepends [MMV placeholder 1][type lo][type hi][fragment byte][sequence byte] and, when asked, the
  // OUI after them. The capture session writes the packet's real MMV over the placeholder.
  static void Add_Header(TTxPacket& tx, uint8_t fragment_byte, uint8_t sequence, bool with_oui);

  // Fragment body sizes for a body of `size` bytes (1493 or more): the first fragment 1492 bytes,
  // middle ones 1495, the last at least 41. More than kMaxFragments entries means the body cannot be
  // sent. A body of 1533 bytes or fewer gives two fragments, size - 41 and 41.
  static std::vector<uint16_t> CalcFragmentsSize(uint16_t size);

  // Sends a request: whole with the OUI below 1493 body bytes, otherwise as numbered fragments under
  // the next sequence number. A body above kMaxFragmentedBody is refused (counted, nothing sent).
  void Transmit(TTxPacket& tx) override;

  // Capture threads: queue a received packet (stream = MMV byte to end). Discovery confirms and
  // packets too short to carry a message type are dropped here.
  void Handle_Receive(TRxPacket& rx) override;

  // Removes the OUI that follows the header; true when there were 3 bytes and they read 02 B7 5E.
  static bool CheckOUI(TRxPacket& rx);

  // Queue thread: strips the header and passes the message up, or reassembles it.
  void ProcessQueuedPacket(TRxPacket& rx);

  // Without a queue thread: processes every queued packet on the calling thread; returns how many.
  size_t ProcessPending();

  uint64_t QueueDropped() const { return m_queueDropped.load(); }      // queue full (either side)
  uint64_t MalformedDropped() const { return m_malformed.load(); }     // short or inconsistent
  uint64_t FragmentsDiscarded() const { return m_fragmentsDiscarded.load(); }  // order, late, aged
  uint64_t RefusedRequests() const { return m_refused.load(); }        // longer than 16 fragments
  size_t PendingReassemblies();
  size_t QueueLength();

 private:
  struct Reassembly {
    uint8_t count = 0;       // fragment-count field: number of fragments minus one
    uint8_t last = 0;        // number of the last fragment taken
    TRxPacket packet;        // assembled so far
    int64_t last_ms = 0;     // when the last fragment came
    uint64_t order = 0;      // start order, for evicting the oldest
  };
  typedef std::pair<uint64_t, uint8_t> tReassemblyKey;  // sender MAC, sequence number

  void Thread_EntryPoint();
  void FragmentHandler(const TTxPacket& message, const TOctetStream& slice, uint8_t fragment_byte,
                       uint8_t sequence, bool with_oui);
  void Reassemble(TRxPacket& rx, uint8_t mmv, uint8_t fragment_byte, uint8_t sequence);
  void AgeReassemblies(int64_t now);
  int64_t Now() const;

  tClock m_clock;
  const size_t m_capacity;
  std::atomic<bool> m_stop{false};
  std::atomic<uint8_t> m_sequence{0};

  // Touched by the queue thread only (or by the owner that drains the queue without one).
  std::map<tReassemblyKey, Reassembly> m_reassembly;
  uint64_t m_startOrder = 0;
  std::mutex m_tableMutex;  // only so that PendingReassemblies may be asked from another thread

  std::mutex m_queueMutex;
  std::deque<TRxPacket> m_queue;
  platform_sem_t m_sem;     // one count per queued packet, plus one to stop
  std::thread m_thread;
  bool m_threadStarted = false;

  std::atomic<uint64_t> m_queueDropped{0};
  std::atomic<uint64_t> m_malformed{0};
  std::atomic<uint64_t> m_fragmentsDiscarded{0};
  std::atomic<uint64_t> m_refused{0};
};
