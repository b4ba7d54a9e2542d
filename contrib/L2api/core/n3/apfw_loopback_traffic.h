// APFW_LOOPBACK_TRAFFIC (0xA0D4/0xA0D5): the adapter's traffic generator and its counters.
#pragma once

#include <cstdint>

#include "n3/l2_message.h"

// The request's fields in wire order (15 bytes, little-endian).
struct tS_APFW_LOOPBACK_TRAFFIC_REQ {
  uint16_t duration;  // 0xFFFF asks for the counters
  uint16_t value2;
  uint8_t mac[6];  // the peer
  uint16_t value3;
  uint8_t direction;
  uint16_t length;  // packet length
};

struct tS_APFW_LOOPBACK_TRAFFIC_Result {
  uint32_t status;  // L2_RESULT_*
  tS_APL2C_ERROR_CNF error_cnf;
  uint8_t code;
  uint16_t word;  // 0xFFFF: counters follow; otherwise a 16-bit value in counters[0]
  uint32_t counters[5];
};

TTxPacket Build_APFW_LOOPBACK_TRAFFIC_REQ(const tS_APFW_LOOPBACK_TRAFFIC_REQ& request);

// More than 1 byte: code, word, then five 32-bit counters (word 0xFFFF) or one 16-bit value; the
// counters or the value must be inside the confirm.
void Parse_APFW_LOOPBACK_TRAFFIC_CNF(bool answered, const TRxPacket& rx, uint8_t mmv,
                                     tS_APFW_LOOPBACK_TRAFFIC_Result* result);

void Exec_APFW_LOOPBACK_TRAFFIC(const tS_APFW_LOOPBACK_TRAFFIC_REQ& request, tS_APFW_LOOPBACK_TRAFFIC_Result* result);
