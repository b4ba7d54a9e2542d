// APFW_FACTORY_RESET: request, confirm and exchange.
#include "n3/apfw_factory_reset.h"

// The one-byte body is sent as the caller gives it, unchecked.
TTxPacket Build_APFW_FACTORY_RESET_REQ(uint8_t value) {
  TRequestBuilder b(MMTYPE_APFW_FACTORY_RESET_REQ);
  b.u8(value);
  return b.packet();
}

// The confirm's body is never read, so the version plays no part.
void Parse_APFW_FACTORY_RESET_CNF(bool answered, const TRxPacket& rx, uint8_t /*mmv*/,
                                  tS_APFW_FACTORY_RESET_Result* result) {
  // Only the outcome of L2JudgeAnswer matters. A confirm of the right type, of any size (even
  // empty), ends with L2_RESULT_CNF.
  if (!L2JudgeAnswer(answered, rx, MMTYPE_APFW_FACTORY_RESET_REQ + 1, &result->status, &result->error_cnf)) return;
  result->status = L2_RESULT_CNF;
}

// The order is: read the version, build, exchange, then parse. The result pointer must not be
// null.
void Exec_APFW_FACTORY_RESET(uint8_t value, tS_APFW_FACTORY_RESET_Result* result) {
  L2_ASSERT(result != nullptr);
  uint8_t mmv = L2CurrentMMV();
  TTxPacket tx = Build_APFW_FACTORY_RESET_REQ(value);
  TRxPacket rx;
  bool answered = L2Exchange(tx, rx);
  Parse_APFW_FACTORY_RESET_CNF(answered, rx, mmv, result);
}
