// APCM_UKE_CMD: simple-connect request, confirm and exchange.
#include "n3/apcm_uke_cmd.h"

// The body is exactly one byte. The action goes out as given, with no range check.
TTxPacket Build_APCM_UKE_CMD_REQ(uint8_t action) {
  TRequestBuilder b(MMTYPE_APCM_UKE_CMD_REQ);
  b.u8(action);
  return b.packet();
}

// The version is ignored because any non-empty confirm is accepted under every version.
void Parse_APCM_UKE_CMD_CNF(bool answered, const TRxPacket& rx, uint8_t /*mmv*/, tS_APCM_UKE_CMD_Result* result) {
  // Clearing the value first means every early return leaves 0 rather than an earlier result.
  result->value = 0;
  // When L2JudgeAnswer returns false it has already filled the status and error confirm, so
  // nothing more is written.
  if (!L2JudgeAnswer(answered, rx, MMTYPE_APCM_UKE_CMD_REQ + 1, &result->status, &result->error_cnf)) return;
  // A confirm of the right type with no body has no byte to read.
  if (rx.Stream().empty()) {
    result->status = L2_RESULT_UNEXPECTED;
    return;
  }
  // Only the first byte is read. Any further bytes are ignored.
  result->value = rx.Stream()[0];
  result->status = L2_RESULT_CNF;
}

void Exec_APCM_UKE_CMD(uint8_t action, tS_APCM_UKE_CMD_Result* result) {
  L2_ASSERT(result != nullptr);
  uint8_t mmv = L2CurrentMMV();
  TTxPacket tx = Build_APCM_UKE_CMD_REQ(action);
  TRxPacket rx;
  bool answered = L2Exchange(tx, rx);
  Parse_APCM_UKE_CMD_CNF(answered, rx, mmv, result);
}
