// APCM_BRG_INFO (0xA03C/0xA03D): the bridge table, the addresses the station bridges onto the line.
#pragma once

#include <cstdint>

#include "n3/l2_message.h"

struct tS_APCM_BRG_INFO_Mac {
  tS_APCM_BRG_INFO_Mac* next;
  uint8_t mac[6];
};

struct tS_APCM_BRG_INFO_CNF {
  uint8_t bsf;   // byte 0: 1 when the station bridges; the rest of the confirm counts only then
  uint8_t btei;  // byte 1
  uint8_t count;  // number of bridged addresses
  tS_APCM_BRG_INFO_Mac* list;
};

struct tS_APCM_BRG_INFO_Result {
  uint32_t status;  // L2_RESULT_*
  tS_APL2C_ERROR_CNF error_cnf;
  tS_APCM_BRG_INFO_CNF cnf;
};

// Empty request body.
TTxPacket Build_APCM_BRG_INFO_REQ();

// Non-empty; when byte 0 is 1, byte 1, the count at byte 2 and count MACs from byte 3, the confirm
// being exactly count x 6 + 3 bytes under version 1 and at least that under version 2.
void Parse_APCM_BRG_INFO_CNF(bool answered, const TRxPacket& rx, uint8_t mmv, tS_APCM_BRG_INFO_Result* result);

void Exec_APCM_BRG_INFO(tS_APCM_BRG_INFO_Result* result);

// Frees the list and sets the count to 0.
void Free_APCM_BRG_INFO_CNF(tS_APCM_BRG_INFO_CNF* cnf);
