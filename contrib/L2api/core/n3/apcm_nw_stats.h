// APCM_NW_STATS (0xA02C/0xA02D): PHY rates between the station and the other stations of a network.
#pragma once

#include <cstdint>

#include "n3/apcm_nw_info.h"
#include "n3/l2_message.h"

// One station of the confirm: its MAC and one 16-bit word per direction, each split into
// rate (bits 0-10), a flag (bit 11) and two 2-bit fields (bits 12-13 and 14-15).
struct tS_APCM_NW_STATS_Entry {
  tS_APCM_NW_STATS_Entry* next;
  uint8_t sta_mac[6];
  uint8_t tx_bits14_15;
  uint8_t tx_bits12_13;
  uint8_t tx_bit11;
  uint16_t tx_rate;
  uint8_t rx_bits14_15;
  uint8_t rx_bits12_13;
  uint8_t rx_bit11;
  uint16_t rx_rate;
};

struct tS_APCM_NW_STATS_CNF {
  uint8_t count;
  tS_APCM_NW_STATS_Entry* list;
};

struct tS_APCM_NW_STATS_Result {
  uint32_t status;  // L2_RESULT_*
  tS_APL2C_ERROR_CNF error_cnf;
  tS_APCM_NW_STATS_CNF cnf;
};

// Request body: band, NID (7 bytes).
TTxPacket Build_APCM_NW_STATS_REQ(tE_BandId band, const uint8_t nid[7]);

// Byte 0 is the count; the confirm must be longer than count x 10 bytes.
void Parse_APCM_NW_STATS_CNF(bool answered, const TRxPacket& rx, uint8_t mmv, tS_APCM_NW_STATS_Result* result);

// Splits one statistics word into the entry's fields of one direction.
void SplitNwStatsWord(uint16_t word, uint8_t* bits14_15, uint8_t* bits12_13, uint8_t* bit11, uint16_t* rate);

void Exec_APCM_NW_STATS(tE_BandId band, const uint8_t nid[7], tS_APCM_NW_STATS_Result* result);

// Frees the list and sets the count to 0.
void Free_APCM_NW_STATS_CNF(tS_APCM_NW_STATS_CNF* cnf);
