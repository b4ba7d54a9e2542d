// APFW_GET_DEBUG (0xA060/0xA061): debug reads (status block, counters, memory, GPIO, logs).
#pragma once

#include <cstdint>

#include "n3/l2_message.h"

struct tS_APFW_GET_DEBUG_REQ {
  uint8_t operation;
  uint8_t length;  // bytes of data to send
  uint8_t data[255];
};

struct tS_APFW_GET_DEBUG_CNF {
  uint16_t length;  // bytes of data
  uint8_t* data;    // null when length is 0
};

struct tS_APFW_GET_DEBUG_Result {
  uint32_t status;  // L2_RESULT_*
  tS_APL2C_ERROR_CNF error_cnf;
  tS_APFW_GET_DEBUG_CNF cnf;
};

// Request body: operation; when the length is not 0, length and that many data bytes.
TTxPacket Build_APFW_GET_DEBUG_REQ(const tS_APFW_GET_DEBUG_REQ& request);

// More than 1 byte: data length (16) and that many data bytes, which must be inside the confirm.
void Parse_APFW_GET_DEBUG_CNF(bool answered, const TRxPacket& rx, uint8_t mmv, tS_APFW_GET_DEBUG_Result* result);

void Exec_APFW_GET_DEBUG(const tS_APFW_GET_DEBUG_REQ& request, tS_APFW_GET_DEBUG_Result* result);

// Frees the data and sets the length to 0.
void Free_APFW_GET_DEBUG_CNF(tS_APFW_GET_DEBUG_CNF* cnf);
