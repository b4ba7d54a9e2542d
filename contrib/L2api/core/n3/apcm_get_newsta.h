// APCM_GET_NEWSTA (0xA014/0xA015): stations the adapter sees but that are not in its network.
#pragma once

#include <cstdint>

#include "n3/l2_message.h"

constexpr unsigned kNewStaTextSize = 64;

// One entry: MAC, two bytes, two length-prefixed texts, a final byte (the engine keeps the entries
// where it is 1).
struct tS_APCM_GET_NEWSTA_Entry {
  tS_APCM_GET_NEWSTA_Entry* next;
  uint8_t mac[6];
  uint8_t byte1;
  uint32_t byte2;
  uint8_t text1_length;  // as stored: at most 64
  uint8_t text1[kNewStaTextSize];  // zero-filled, then the received bytes (no terminator of its own)
  uint8_t text2_length;
  uint8_t text2[kNewStaTextSize];
  uint32_t byte3;
};

struct tS_APCM_GET_NEWSTA_CNF {
  uint8_t count;
  tS_APCM_GET_NEWSTA_Entry* list;
};

struct tS_APCM_GET_NEWSTA_Result {
  uint32_t status;  // L2_RESULT_*
  tS_APL2C_ERROR_CNF error_cnf;
  tS_APCM_GET_NEWSTA_CNF cnf;
};

// Empty request body.
TTxPacket Build_APCM_GET_NEWSTA_REQ();

// Byte 0 is the count; each entry is 11 bytes plus its two text lengths and must lie inside the
// confirm. A text longer than 64 bytes is cut to 64 (the rest of it is skipped).
void Parse_APCM_GET_NEWSTA_CNF(bool answered, const TRxPacket& rx, uint8_t mmv, tS_APCM_GET_NEWSTA_Result* result);

void Exec_APCM_GET_NEWSTA(tS_APCM_GET_NEWSTA_Result* result);

// Frees the list and sets the count to 0.
void Free_APCM_GET_NEWSTA_CNF(tS_APCM_GET_NEWSTA_CNF* cnf);
