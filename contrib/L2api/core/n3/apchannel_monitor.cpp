// APCHANNEL_MONITOR: measurement registration requests, confirm parser and indication subscriptions.
#include "n3/apchannel_monitor.h"

#include "n3/l2_subscribe.h"

namespace {
// The confirm fields read below take 1 + 1 + 6 + 1 + 1 = 10 bytes, so a shorter confirm is refused
// before any read; bytes beyond the tenth are accepted and ignored.
constexpr size_t kMinCnfSize = 10;
}  // namespace

TTxPacket Build_APCHANNEL_MONITOR_REQ(const tS_APCHANNEL_MONITOR_REQ& request) {
  TRequestBuilder b(MMTYPE_APCHANNEL_MONITOR_REQ);
  b.u8(request.band).u8(request.action).bytes(request.peer_mac, 6);
  // The period goes out little-endian, so a period of 300 (0x012C) is sent as 0x2C then 0x01.
  b.u8(request.measure).u8(request.interval_mask).le16(request.period);
  return b.packet();
}

TTxPacket Build_APCHANNEL_MONITOR_SNIFFER_REQ(const tS_APCHANNEL_MONITOR_SNIFFER_REQ& request) {
  TRequestBuilder b(MMTYPE_APCHANNEL_MONITOR_REQ);
  // Same message type as the plain request, but band is 0, the peer MAC is six zero bytes and the
  // measure byte is the sniffer code; the 32-bit value (little-endian), MAC and byte then follow
  // it.
  b.u8(0).u8(request.action).zeros(6).u8(kAPCHANNEL_MONITOR_SnifferMeasure);
  b.le32(request.value).bytes(request.mac, 6).u8(request.byte);
  return b.packet();
}

void Parse_APCHANNEL_MONITOR_CNF(bool answered, const TRxPacket& rx, uint8_t /*mmv*/,
                                 tS_APCHANNEL_MONITOR_Result* result) {
  // The output fields are zeroed first so that an unanswered, refused or short confirm leaves
  // zeros rather than the caller's old data.
  result->byte0 = result->byte1 = 0;
  std::memset(result->bytes2_7, 0, sizeof result->bytes2_7);
  result->byte8 = result->byte9 = 0;
  // The expected confirm type is the request type plus one; L2JudgeAnswer is handed the status and
  // error-confirm fields and a false return ends parsing.
  if (!L2JudgeAnswer(answered, rx, MMTYPE_APCHANNEL_MONITOR_REQ + 1, &result->status, &result->error_cnf)) return;
  TConfirmReader r(rx.Stream());
  if (r.size() < kMinCnfSize) {
    result->status = L2_RESULT_UNEXPECTED;
    return;
  }
  result->byte0 = r.u8();
  result->byte1 = r.u8();
  r.bytes(result->bytes2_7, 6);
  result->byte8 = r.u8();
  result->byte9 = r.u8();
  // The status becomes a confirm only once all ten bytes have been read.
  result->status = L2_RESULT_CNF;
}

void Exec_APCHANNEL_MONITOR(const tS_APCHANNEL_MONITOR_REQ& request, tS_APCHANNEL_MONITOR_Result* result) {
  L2_ASSERT(result != nullptr);
  // The version is taken before the exchange; this parser ignores it.
  uint8_t mmv = L2CurrentMMV();
  TTxPacket tx = Build_APCHANNEL_MONITOR_REQ(request);
  TRxPacket rx;
  bool answered = L2Exchange(tx, rx);
  Parse_APCHANNEL_MONITOR_CNF(answered, rx, mmv, result);
}

// The sniffer form shares the parser, so both confirms are read as the same ten bytes.
void Exec_APCHANNEL_MONITOR_SNIFFER(const tS_APCHANNEL_MONITOR_SNIFFER_REQ& request,
                                    tS_APCHANNEL_MONITOR_Result* result) {
  L2_ASSERT(result != nullptr);
  uint8_t mmv = L2CurrentMMV();
  TTxPacket tx = Build_APCHANNEL_MONITOR_SNIFFER_REQ(request);
  TRxPacket rx;
  bool answered = L2Exchange(tx, rx);
  Parse_APCHANNEL_MONITOR_CNF(answered, rx, mmv, result);
}

bool Suscribe_APCHANNEL_MONITOR_IND(tL2IndicationCallback callback) {
  // Returns the library's subscription result, which the header ties to whether the library is
  // started.
  return L2SubscribeIndication(callback, MMTYPE_APCHANNEL_MONITOR_IND);
}

void Unsubscribe_APCHANNEL_MONITOR_IND(tL2IndicationCallback callback) { L2UnsubscribeIndication(callback); }

// Unlike the plain form, no message type is passed with the rich subscription.
bool Suscribe_Rich_APCHANNEL_MONITOR_IND(tL2RichIndicationCallback callback) {
  return L2SubscribeRichIndication(callback);
}

void Unsubscribe_Rich_APCHANNEL_MONITOR_IND(tL2RichIndicationCallback callback) {
  L2UnsubscribeRichIndication(callback);
}
