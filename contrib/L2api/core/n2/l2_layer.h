// TL2Layer: the request/response layer on top of the protocol stack.
//
// It numbers requests with a one-byte message id, adds length, CRC-32 and padding to the plain body,
// sends with the time-out and tries of the message type, matches the confirm by type and id, wakes the
// waiting caller and hands indications to subscribers.
//
// All exchange state (pending type, status, response, message id) is kept under the layer's mutex, and
// an exchange is open only while a requester waits: a confirm that arrives after the requester gave up
// is dropped and can never be taken for the answer to a later request. Nor does it cost a later request
// a try: a confirm carrying the id of an earlier exchange that ended unanswered (timed out, or gave
// way) is a late answer and ignored like one to the previous id, however many exchanges came between.
#pragma once

#include <atomic>
#include <bitset>
#include <cstdint>
#include <mutex>
#include <vector>

#include "n2/protocol_layer.h"
#include "n2/timed_wait.h"

// Indication callbacks: the payload, its length and (rich form) the sender's MAC address.
typedef void (*tL2IndicationCallback)(const uint8_t* data, uint16_t length);
typedef void (*tL2RichIndicationCallback)(const uint8_t* data, uint16_t length, const uint8_t* src_mac);

class TL2Layer : public IProtocolLayer {
 public:
  enum Status {
    BAD_CRC_NOT_IND = 0,    // a confirm failed its CRC
    PROPERLY_CNF_RECV = 1,  // the confirm arrived
    CNF_BAD_SEQUENCE = 2,   // a confirm of the right type carried a wrong message id
    ERRORCNF_RECV = 3,      // an APL2C_ERROR.CNF with the current id arrived
    TIME_OUT = 4,           // no answer after all tries
    WAITING = 5,            // an exchange is open and nothing has come yet
  };

  static TL2Layer* GetInstance();
  static void Destroy();

  void Transmit(TTxPacket& tx) override;
  void Handle_Receive(TRxPacket& rx) override;

  // Copies the last accepted confirm; true when the last exchange ended with a confirm or an error
  // confirm (tell them apart by the type, 0xA069).
  bool Get_Response_Message(TRxPacket& rx);

  void Subscribe(tL2IndicationCallback callback, uint16_t mmtype);
  void SubscribeRich(tL2RichIndicationCallback callback);
  void Unsubscribe(tL2IndicationCallback callback);
  void UnsubscribeRich(tL2RichIndicationCallback callback);

  // Held by whoever runs a whole exchange (send, then read the response) so that no other exchange can
  // slip in between; Transmit takes it too.
  std::recursive_mutex& ExchangeMutex() { return m_exchangeMutex; }

  uint8_t CurrentMessageId();
  Status CurrentStatus();

  // Tests only: every request waits this many milliseconds per try instead of its type's time-out
  // (negative: the real table). Production never calls it.
  static void SetTimeoutOverrideForTesting(int milliseconds);
  // Called on the thread that waits for a confirmation, every kPumpEveryMs or so until it comes or
  // the try times out (a GUI that waits repaints meanwhile). It runs while the exchange is held, so it
  // must not start an exchange itself. Null: none.
  static void SetWaitPump(void (*pump)());
  static constexpr unsigned long kPumpEveryMs = 10;

  TL2Layer();
  ~TL2Layer() override;

 private:
  struct Subscription {
    uint16_t mmtype;
    tL2IndicationCallback plain;
    tL2RichIndicationCallback rich;
  };

  void CRCAndPadding(TTxPacket& tx);
  void Padding(TTxPacket& tx);
  bool Handle_EncryptedPayload(TRxPacket& rx, uint8_t* msgid);
  static bool isINDpkt(uint16_t mmtype);
  void NotifyIndication(const TRxPacket& rx);
  void KeepResponse(const TRxPacket& rx);
  void update_msgid();
  uint8_t previous_msgid() const;
  // The exchange under the current id ends without its confirm: a confirm with that id is late from now
  // on, until the id is used again.
  void end_unanswered();
  // A late answer: to the previous exchange, or to one that ended unanswered.
  bool is_late_id(uint8_t id) const;
  // A confirm that answers no exchange: when it answers the host's authentication, its station answers,
  // only later than it was waited for.
  static void NoteLateAuthAnswer(const TRxPacket& rx);

  std::recursive_mutex m_exchangeMutex;  // one exchange at a time
  std::recursive_mutex m_mutex;          // the state below; held for a whole receive
  TTimedWait m_wait;
  Status m_status = TIME_OUT;
  bool m_exchangeOpen = false;
  uint16_t m_pendingType = 0;
  // Version of the pending request: only a confirm in the same version answers it. The version of a
  // received frame decides how its body is checked (a version-2 body carries no CRC and was never
  // encrypted), so a plain reply must not complete an encrypted exchange.
  uint8_t m_pendingMmv = 1;
  TRxPacket m_response;
  std::vector<Subscription> m_subscriptions;
  uint8_t m_msgid = 2;
  // Ids whose exchange ended without its confirm (until the id is used again). Several may be open
  // at once: silent stations each give way after a few milliseconds, one after another, and their
  // answers may still come during the next station's only try.
  std::bitset<256> m_unanswered;

  static std::atomic<int> s_timeoutOverrideMs;
  static std::atomic<void (*)()> s_waitPump;
};
