// APCM_UKE_CMD (0xA08C/0xA08D): a simple-connect action on the station.
#pragma once

#include <cstdint>

#include "n3/l2_message.h"

struct tS_APCM_UKE_CMD_Result {
  uint32_t status;  // L2_RESULT_*
  tS_APL2C_ERROR_CNF error_cnf;
  uint8_t value;  // the confirm's first byte
};

// Request body: the action byte.
TTxPacket Build_APCM_UKE_CMD_REQ(uint8_t action);

// Any non-empty confirm: its first byte.
void Parse_APCM_UKE_CMD_CNF(bool answered, const TRxPacket& rx, uint8_t mmv, tS_APCM_UKE_CMD_Result* result);

void Exec_APCM_UKE_CMD(uint8_t action, tS_APCM_UKE_CMD_Result* result);
