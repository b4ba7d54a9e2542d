// TL2Layer: the request/response layer on top of the protocol stack.
#include "n2/l2_layer.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <new>

#include "n2/crc32.h"
#include "n2/late_answers.h"
#include "n2/n2.h"

namespace {

TL2Layer* g_layer = nullptr;

constexpr uint16_t kMinPlainBody = 38;  // 60-byte minimum frame less the 22 header bytes

}  // namespace

std::atomic<int> TL2Layer::s_timeoutOverrideMs{-1};
std::atomic<void (*)()> TL2Layer::s_waitPump{nullptr};

TL2Layer* TL2Layer::GetInstance() {
  if (!g_layer) {
    g_layer = new (std::nothrow) TL2Layer();
    if (!g_layer) L2_FATAL("bad_alloc");
  }
  return g_layer;
}

void TL2Layer::Destroy() {
  delete g_layer;
  g_layer = nullptr;
}

TL2Layer::TL2Layer() = default;
TL2Layer::~TL2Layer() = default;

void TL2Layer::SetTimeoutOverrideForTesting(int milliseconds) { s_timeoutOverrideMs = milliseconds; }

void TL2Layer::SetWaitPump(void (*pump)()) { s_waitPump = pump; }

uint8_t TL2Layer::CurrentMessageId() {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  return m_msgid;
}

TL2Layer::Status TL2Layer::CurrentStatus() {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  return m_status;
}

void TL2Layer::update_msgid() { m_msgid = static_cast<uint8_t>(m_msgid + 1); }

uint8_t TL2Layer::previous_msgid() const { return static_cast<uint8_t>(m_msgid - 1); }

void TL2Layer::end_unanswered() {
  m_unanswered.set(m_msgid);
  update_msgid();
}

bool TL2Layer::is_late_id(uint8_t id) const { return id == previous_msgid() || m_unanswered.test(id); }

void TL2Layer::NoteLateAuthAnswer(const TRxPacket& rx) {
  if (rx.MMTYPE() == MMTYPE_APL2C_AUTH_REQ + 1) late_answers::Note(rx.GetSrcMAC().data());
}

bool TL2Layer::isINDpkt(uint16_t mmtype) { return IsIndicationType(mmtype); }

// Version 1: [L][id + payload][CRC-32][random padding to a multiple of 16, at least 16 bytes more].
void TL2Layer::CRCAndPadding(TTxPacket& tx) {
  TOctetStream& s = tx.Stream();
  uint16_t n = s.size();
  uint32_t crc = Crc32(s.ptr(0), n);
  s.push_front(n);
  s.push_back(crc);
  unsigned rem = (n + 6u) % 16u;
  unsigned pad = rem == 0 ? 16u : 32u - rem;
  for (unsigned i = 0; i < pad; ++i) s.push_back(static_cast<uint8_t>(std::rand() & 0xFF));
}

// Version 2 (or another ethertype): zero bytes until id and payload fill the minimum frame.
void TL2Layer::Padding(TTxPacket& tx) {
  TOctetStream& s = tx.Stream();
  while (s.size() < kMinPlainBody) s.push_back(static_cast<uint8_t>(0));
}

void TL2Layer::Transmit(TTxPacket& tx) {
  std::lock_guard<std::recursive_mutex> exchange(m_exchangeMutex);
  IProtocolLayer* lower = Get_Lower_Layer();
  L2_ASSERT(lower != nullptr);

  uint8_t id;
  {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_pendingType = tx.MMTYPE();
    m_pendingMmv = tx.MMV();
    m_status = WAITING;
    m_exchangeOpen = true;
    id = m_msgid;
    m_unanswered.reset(id);  // its answer is this exchange's from now on
    // A wake-up left over from an earlier exchange must not end this one.
    m_wait.drain();
  }

  tx.Stream().push_front(id);
  if (tx.MTYPE() == ETHERTYPE_VENDOR_MM && tx.MMV() == 1)
    CRCAndPadding(tx);
  else
    Padding(tx);

  int override_ms = s_timeoutOverrideMs.load();
  unsigned long timeout =
      override_ms >= 0 && !tx.HasOwnTimeout() ? static_cast<unsigned long>(override_ms) : tx.GetTIMEOUT();
  uint8_t tries = static_cast<uint8_t>(tx.GetRetries());
  if (tries == 0) tries = 1;
  const std::function<bool()>& giveWay = tx.GiveWay();
  const unsigned long least = giveWay ? std::min<unsigned long>(tx.LeastWait(), timeout) : timeout;

  while (tries > 0) {
    TTxPacket copy = tx;
    lower->Transmit(copy);
    const struct timespec deadline = platform_deadline_after_ms(timeout);
    // A request that may give way wakes every `least` milliseconds to ask whether it should; with a
    // pump, the try's wait goes in slices, the pump between them. Each keeps its own time, so that
    // neither starves the other.
    struct timespec askAt = giveWay ? platform_deadline_after_ms(least) : deadline;
    struct timespec pumpAt = platform_deadline_after_ms(kPumpEveryMs);
    for (;;) {
      void (*pump)() = s_waitPump.load();
      struct timespec until = platform_timespec_before(askAt, deadline) ? askAt : deadline;
      if (pump && platform_timespec_before(pumpAt, until)) until = pumpAt;
      bool woken = m_wait.wait_until(until);
      {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        if (m_status == PROPERLY_CNF_RECV || m_status == ERRORCNF_RECV) {
          m_exchangeOpen = false;
          return;
        }
        if (m_status == BAD_CRC_NOT_IND || m_status == CNF_BAD_SEQUENCE) {
          // Send again at once, with the same message id.
          m_status = WAITING;
          break;
        }
      }
      if (woken) continue;  // a wake-up without news: keep waiting for the rest of this try
      const struct timespec now = platform_deadline_after_ms(0);
      if (!platform_timespec_before(now, deadline)) break;  // this try timed out
      if (pump && !platform_timespec_before(now, pumpAt)) {
        pump();
        pumpAt = platform_deadline_after_ms(kPumpEveryMs);
      }
      if (giveWay && !platform_timespec_before(now, askAt)) {
        if (giveWay()) {
          // Ended as a time-out would end it: the next exchange takes the next message id, so a late
          // answer to this one is never taken for that one's.
          std::lock_guard<std::recursive_mutex> lock(m_mutex);
          m_status = TIME_OUT;
          m_exchangeOpen = false;
          end_unanswered();
          tx.MarkGaveWay();
          return;
        }
        askAt = platform_deadline_after_ms(least);
      }
    }
    --tries;
  }

  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  m_status = TIME_OUT;
  m_exchangeOpen = false;
  end_unanswered();
}

// Checks the plain body of a version-1 message: [L][id][payload (L - 1)][CRC-32][padding].
// Leaves the payload alone in the packet and the id in *msgid; false when the packet is dropped.
bool TL2Layer::Handle_EncryptedPayload(TRxPacket& rx, uint8_t* msgid) {
  TOctetStream& s = rx.Stream();
  if (s.size() < 2) {
    L2_TRACE("drop %s: %u bytes, no length field", MMTypeName(rx.MMTYPE()).c_str(), s.size());
    return false;
  }
  uint16_t len = s.toTU16(0, 1);
  if (len == 0 || s.size() < static_cast<uint32_t>(len) + 6u) {
    L2_TRACE("drop %s: length field %u, %u bytes", MMTypeName(rx.MMTYPE()).c_str(), len, s.size());
    return false;
  }
  s.pop_front(2);
  uint32_t crc = Crc32(s.ptr(0), len);
  *msgid = s.pop_front(1)[0];
  TOctetStream trailer = s.pop_back(static_cast<uint16_t>(s.size() - (len - 1)));
  uint32_t received = trailer.toTU32(0, 1);
  if (crc != received && !isINDpkt(rx.MMTYPE())) {
    L2_TRACE("bad CRC in %s", MMTypeName(rx.MMTYPE()).c_str());
    if (m_exchangeOpen && m_status == WAITING) {
      m_status = BAD_CRC_NOT_IND;
      m_response = TRxPacket();
      m_wait.wake_up();
    }
    return false;
  }
  return true;
}

void TL2Layer::NotifyIndication(const TRxPacket& rx) {
  uint16_t type = rx.MMTYPE();
  const TOctetStream& s = rx.Stream();
  // A callback may unsubscribe; walk a copy and skip entries removed meanwhile.
  std::vector<Subscription> subs = m_subscriptions;
  for (const Subscription& sub : subs) {
    if (sub.mmtype != type) continue;
    bool still = false;
    for (const Subscription& live : m_subscriptions)
      if (live.mmtype == sub.mmtype && live.plain == sub.plain && live.rich == sub.rich) still = true;
    if (!still) continue;
    if (sub.plain)
      sub.plain(s.ptr(0), s.size());
    else if (sub.rich)
      sub.rich(s.ptr(0), s.size(), rx.GetSrcMAC().data());
  }
}

void TL2Layer::Handle_Receive(TRxPacket& rx) {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  if (!rx.HasMMTYPE()) {
    L2_TRACE("drop: packet without a message type");
    return;
  }
  uint16_t type = rx.MMTYPE();
  if (type < MMTYPE_RX_MIN || type > MMTYPE_RX_MAX) {
    L2_TRACE("drop: message type 0x%04X out of range", type);
    return;
  }
  if (rx.MMV() != 1 && rx.MMV() != 2) {
    L2_TRACE("drop %s: message version %u", MMTypeName(type).c_str(), rx.MMV());
    return;
  }
  TOctetStream& s = rx.Stream();

  if (type == MMTYPE_APCHANNEL_MONITOR_IND) {
    // [message id][one more byte][measurement cells]
    if (s.size() < 2) {
      L2_TRACE("drop %s: %u bytes", MMTypeName(type).c_str(), s.size());
      return;
    }
    s.pop_front(2);
    NotifyIndication(rx);
    return;
  }
  if (type == MMTYPE_COREDUMP_IND) {
    // Carries no message id: the body goes up as it came.
    NotifyIndication(rx);
    return;
  }

  // A confirm or error confirm in the other version than the pending request's answers nothing (not
  // even as a bad CRC that would make the request go out again); indications come in either.
  if (!isINDpkt(type) && (!m_exchangeOpen || rx.MMV() != m_pendingMmv)) {
    L2_TRACE("ignore %s in version %u: %s", MMTypeName(type).c_str(), rx.MMV(),
             m_exchangeOpen ? "the request was sent in the other version" : "no request waits for it");
    if (!m_exchangeOpen) NoteLateAuthAnswer(rx);
    return;
  }

  uint8_t id = 0;
  if (rx.MTYPE() == ETHERTYPE_VENDOR_MM && rx.MMV() == 1) {
    if (!Handle_EncryptedPayload(rx, &id)) return;
  } else {
    if (s.size() < 1) {
      L2_TRACE("drop %s: empty body", MMTypeName(type).c_str());
      return;
    }
    id = s.pop_front(1)[0];
  }

  if (isINDpkt(type)) {
    NotifyIndication(rx);
    return;
  }

  if (!m_exchangeOpen || m_status != WAITING) {
    L2_TRACE("ignore %s id %u: no request waits for it", MMTypeName(type).c_str(), id);
    NoteLateAuthAnswer(rx);
    return;
  }

  if (type == MMTYPE_APL2C_ERROR_CNF) {
    if (id == m_msgid) {
      m_status = ERRORCNF_RECV;
      KeepResponse(rx);
      update_msgid();
      m_wait.wake_up();
    }
    return;
  }

  if (type == static_cast<uint16_t>(m_pendingType + 1)) {
    if (id == m_msgid) {
      m_status = PROPERLY_CNF_RECV;
      KeepResponse(rx);
      update_msgid();
      m_wait.wake_up();
    } else if (is_late_id(id)) {
      L2_TRACE("ignore late %s id %u", MMTypeName(type).c_str(), id);
      NoteLateAuthAnswer(rx);
    } else {
      m_status = CNF_BAD_SEQUENCE;
      m_response = TRxPacket();
      m_wait.wake_up();
    }
  } else {
    NoteLateAuthAnswer(rx);  // another confirm answers nothing here; an authentication's came late
  }
}

// The response is the confirm as received, sender included (assignment alone keeps the target's MAC).
void TL2Layer::KeepResponse(const TRxPacket& rx) {
  m_response = rx;
  m_response.SetSrcMAC(rx.GetSrcMAC().data());
}

bool TL2Layer::Get_Response_Message(TRxPacket& rx) {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  // Whole copy, source MAC included: the response is the confirm as received.
  rx = m_response;
  rx.SetSrcMAC(m_response.GetSrcMAC().data());
  return m_status == PROPERLY_CNF_RECV || m_status == ERRORCNF_RECV;
}

void TL2Layer::Subscribe(tL2IndicationCallback callback, uint16_t mmtype) {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  m_subscriptions.push_back({mmtype, callback, nullptr});
}

void TL2Layer::SubscribeRich(tL2RichIndicationCallback callback) {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  m_subscriptions.push_back({MMTYPE_APCHANNEL_MONITOR_IND, nullptr, callback});
}

void TL2Layer::Unsubscribe(tL2IndicationCallback callback) {
  if (!callback) return;
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  std::vector<Subscription> kept;
  for (const Subscription& s : m_subscriptions)
    if (s.plain != callback) kept.push_back(s);
  m_subscriptions.swap(kept);
}

void TL2Layer::UnsubscribeRich(tL2RichIndicationCallback callback) {
  if (!callback) return;
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  std::vector<Subscription> kept;
  for (const Subscription& s : m_subscriptions)
    if (s.rich != callback) kept.push_back(s);
  m_subscriptions.swap(kept);
}
