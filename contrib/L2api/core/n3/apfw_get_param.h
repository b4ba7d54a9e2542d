// APFW_GET_PARAM (0xA05C/0xA05D): read one flash parameter by its flash index.
#pragma once

#include <cstdint>

#include "n3/l2_message.h"

struct tS_APFW_GET_PARAM_CNF {
  uint32_t item_size;  // bytes per item on the wire, 1 to 4
  uint16_t count;      // number of items
  uint32_t* values;    // one zero-extended value per item; null when count is 0
};

struct tS_APFW_GET_PARAM_Result {
  uint32_t status;  // L2_RESULT_*
  tS_APL2C_ERROR_CNF error_cnf;
  tS_APFW_GET_PARAM_CNF cnf;
};

// Request body: the parameter identifier (16 bits).
TTxPacket Build_APFW_GET_PARAM_REQ(uint16_t id);

// More than 2 bytes: item size (8), count (16), then count items of item-size bytes each,
// little-endian. An item size outside 1 to 4 (with items) or items beyond the end are status 3.
void Parse_APFW_GET_PARAM_CNF(bool answered, const TRxPacket& rx, uint8_t mmv, tS_APFW_GET_PARAM_Result* result);

void Exec_APFW_GET_PARAM(uint16_t id, tS_APFW_GET_PARAM_Result* result);

// Frees the values and sets the count to 0.
void Free_APFW_GET_PARAM_CNF(tS_APFW_GET_PARAM_CNF* cnf);
