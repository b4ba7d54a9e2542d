// APCM_STA_RESTART: request, confirm and exchange.
#include "n3/apcm_sta_restart.h"

// The request has no body. The packet holds only the message type and the vendor ethertype.
TTxPacket Build_APCM_STA_RESTART_REQ() { return TTxPacket(MMTYPE_APCM_STA_RESTART_REQ, ETHERTYPE_VENDOR_MM); }

void Parse_APCM_STA_RESTART_CNF(bool answered, const TRxPacket& rx, uint8_t mmv, tS_APCM_STA_RESTART_Result* result) {
  // The shared one-byte confirm parser expects the confirm type to be the request type plus one.
  // It gets kAPCM_STA_RESTART_MaxValue (1) as the largest value, and mmv because the size rule
  // depends on the version.
  L2ParseValueByteCnf(answered, rx, mmv, MMTYPE_APCM_STA_RESTART_REQ + 1, kAPCM_STA_RESTART_MaxValue, &result->status,
                      &result->error_cnf, &result->value);
}

void Exec_APCM_STA_RESTART(tS_APCM_STA_RESTART_Result* result) {
  L2_ASSERT(result != nullptr);
  // The message version is read before the exchange and is used only by the parser.
  uint8_t mmv = L2CurrentMMV();
  TTxPacket tx = Build_APCM_STA_RESTART_REQ();
  TRxPacket rx;
  bool answered = L2Exchange(tx, rx);
  Parse_APCM_STA_RESTART_CNF(answered, rx, mmv, result);
}
