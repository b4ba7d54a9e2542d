// APCM_STA_RESTART: restart the station; the confirm carries one result byte, 0 or 1.
#pragma once

#include <cstdint>

#include "n3/l2_message.h"

struct tS_APCM_STA_RESTART_Result {
  uint32_t status;  // L2_RESULT_*
  tS_APL2C_ERROR_CNF error_cnf;
  uint8_t value;  // result byte, 0 (done) or 1
};

constexpr uint8_t kAPCM_STA_RESTART_MaxValue = 1;

// Empty request body.
TTxPacket Build_APCM_STA_RESTART_REQ();

// One byte (exact size under version 1), value <= 1.
void Parse_APCM_STA_RESTART_CNF(bool answered, const TRxPacket& rx, uint8_t mmv, tS_APCM_STA_RESTART_Result* result);

void Exec_APCM_STA_RESTART(tS_APCM_STA_RESTART_Result* result);
