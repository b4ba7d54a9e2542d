// APFW_LOOPBACK_TRAFFIC: traffic-generator request, confirm parser and exchange.
#include "n3/apfw_loopback_traffic.h"

// Fifteen bytes in field order: 2 + 2 + 6 (MAC) + 2 + 1 + 2. The direction is the only single
// byte.
TTxPacket Build_APFW_LOOPBACK_TRAFFIC_REQ(const tS_APFW_LOOPBACK_TRAFFIC_REQ& request) {
  TRequestBuilder b(MMTYPE_APFW_LOOPBACK_TRAFFIC_REQ);
  b.le16(request.duration).le16(request.value2).bytes(request.mac, 6).le16(request.value3);
  b.u8(request.direction).le16(request.length);
  return b.packet();
}

void Parse_APFW_LOOPBACK_TRAFFIC_CNF(bool answered, const TRxPacket& rx, uint8_t /*mmv*/,
                                     tS_APFW_LOOPBACK_TRAFFIC_Result* result) {
  // All outputs are cleared so that any failure returns zeros.
  result->code = 0;
  result->word = 0;
  std::memset(result->counters, 0, sizeof result->counters);
  if (!L2JudgeAnswer(answered, rx, MMTYPE_APFW_LOOPBACK_TRAFFIC_REQ + 1, &result->status, &result->error_cnf))
    return;
  TConfirmReader r(rx.Stream());
  // This is only a first size check. The exact need depends on the word, which is tested through
  // failed() below.
  if (r.size() <= 1) {
    result->status = L2_RESULT_UNEXPECTED;
    return;
  }
  // The reads are not checked one by one. The single failed() test afterwards covers all of them.
  uint8_t code = r.u8();
  uint16_t word = r.le16();
  uint32_t counters[5] = {0, 0, 0, 0, 0};
  // For word 0xFFFF the body needs 1 + 2 + 5×4 = 23 bytes. Otherwise it needs 1 + 2 + 2 = 5 bytes.
  if (word == 0xFFFF) {
    for (uint32_t& c : counters) c = r.le32();
  } else {
    counters[0] = r.le16();
  }
  if (r.failed()) {  // the word, the counters or the value run past the end
    result->status = L2_RESULT_UNEXPECTED;
    return;
  }
  // Results are copied out only after the whole confirm has been read, so a short confirm never
  // leaves partial counters.
  result->code = code;
  result->word = word;
  std::memcpy(result->counters, counters, sizeof counters);
  result->status = L2_RESULT_CNF;
}

void Exec_APFW_LOOPBACK_TRAFFIC(const tS_APFW_LOOPBACK_TRAFFIC_REQ& request, tS_APFW_LOOPBACK_TRAFFIC_Result* result) {
  L2_ASSERT(result != nullptr);
  uint8_t mmv = L2CurrentMMV();
  TTxPacket tx = Build_APFW_LOOPBACK_TRAFFIC_REQ(request);
  TRxPacket rx;
  bool answered = L2Exchange(tx, rx);
  Parse_APFW_LOOPBACK_TRAFFIC_CNF(answered, rx, mmv, result);
}
