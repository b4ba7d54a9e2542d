// APCM_NW_INFO (0xA028/0xA029): the networks (AVLNs) the station belongs to or sees.
#pragma once

#include <cstdint>

#include "n3/l2_message.h"

// The band selector byte of the network-information and network-statistics requests.
typedef uint8_t tE_BandId;

// One network of the confirm: a 19-byte record (NID, three bytes, MAC, three bytes) and, from the
// block of MACs after all records, the MAC at the same position.
struct st_AVLN {
  st_AVLN* next;
  uint8_t nid[7];
  uint8_t snid;      // record byte 7
  uint8_t tei;       // record byte 8
  uint8_t sta_role;  // record byte 9
  uint8_t cco_mac[6];
  uint8_t access;         // record byte 16
  uint8_t num_coord_nws;  // record byte 17
  uint8_t cco_tei;        // record byte 18
  uint8_t mac2[6];        // the network's MAC from the block after the records
};

struct tS_APCM_NW_INFO_CNF {
  uint8_t count;
  st_AVLN* list;
};

struct tS_APCM_NW_INFO_Result {
  uint32_t status;  // L2_RESULT_*
  tS_APL2C_ERROR_CNF error_cnf;
  tS_APCM_NW_INFO_CNF cnf;
};

// Request body: band, value.
TTxPacket Build_APCM_NW_INFO_REQ(tE_BandId band, uint8_t value);

// Byte 0 is the count; count records of 19 bytes and then count MACs must follow.
void Parse_APCM_NW_INFO_CNF(bool answered, const TRxPacket& rx, uint8_t mmv, tS_APCM_NW_INFO_Result* result);

// A null result runs the exchange and keeps nothing.
void Exec_APCM_NW_INFO(tE_BandId band, uint8_t value, tS_APCM_NW_INFO_Result* result);

// Frees the list and sets the count to 0.
void Free_APCM_NW_INFO_CNF(tS_APCM_NW_INFO_CNF* cnf);
