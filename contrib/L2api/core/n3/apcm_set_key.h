// APCM_SET_KEY (0xA018/0xA019): set the network membership key of the station.
#pragma once

#include <cstdint>

#include "n3/l2_message.h"

struct tS_APCM_SET_KEY_USE_DEFAULT_NID_REQ {
  uint8_t nmk[16];
  uint8_t security_level;  // the station derives its NID from the NMK and this level
};

struct tS_APCM_SET_KEY_USE_NID_ASSOC_REQ {
  uint8_t nmk[16];
  uint8_t nid[7];  // the NID to use with the NMK
};

struct tS_APCM_SET_KEY_Result {
  uint32_t status;  // L2_RESULT_*
  tS_APL2C_ERROR_CNF error_cnf;
  uint8_t value;  // result byte, 0 to 2
};

constexpr uint8_t kAPCM_SET_KEY_MaxValue = 2;

// Bodies: NMK, form byte (0 default NID, 1 associated NID), then the level or the NID.
TTxPacket Build_APCM_SET_KEY_USE_DEFAULT_NID_REQ(const tS_APCM_SET_KEY_USE_DEFAULT_NID_REQ& request);
TTxPacket Build_APCM_SET_KEY_USE_NID_ASSOC_REQ(const tS_APCM_SET_KEY_USE_NID_ASSOC_REQ& request);

// Confirm 0xA019: one byte (exact size under version 1), value <= 2.
void Parse_APCM_SET_KEY_CNF(bool answered, const TRxPacket& rx, uint8_t mmv, tS_APCM_SET_KEY_Result* result);

void Exec_APCM_SET_KEY_USE_DEFAULT_NID(tS_APCM_SET_KEY_USE_DEFAULT_NID_REQ request,
                                       tS_APCM_SET_KEY_Result* result);
void Exec_APCM_SET_KEY_USE_NID_ASSOC(tS_APCM_SET_KEY_USE_NID_ASSOC_REQ request, tS_APCM_SET_KEY_Result* result);
