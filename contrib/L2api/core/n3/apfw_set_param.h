// APFW_SET_PARAM (0xA058/0xA059): write one flash parameter, items of 1, 2, 3 or 4 bytes.
#pragma once

#include <cstdint>

#include "n3/l2_message.h"

// The head of every parameter write.
struct tS_APFW_SET_COMMON_PARAM_REQ {
  uint16_t id;        // the parameter identifier (flash index)
  uint8_t item_size;  // as the caller states it; the wire width comes from the function
  uint16_t count;     // number of items, never 0
};

struct tS_APFW_SET_PARAM_Result {
  uint32_t status;  // L2_RESULT_*
  tS_APL2C_ERROR_CNF error_cnf;
  uint8_t value;  // 0 when the adapter took the write
};

constexpr uint8_t kAPFW_SET_PARAM_MaxValue = 1;

// The most items of a given wire width (1 to 4) that one write can carry.
uint16_t MaxSetParamItems(unsigned width);

// Request body: id (16), item size (8), count (16), then count items of `width` bytes each
// (little-endian). False (packet untouched) when the items do not fit one message.
bool Build_APFW_SET_PARAM_REQ(const tS_APFW_SET_COMMON_PARAM_REQ& head, unsigned width, const void* values,
                              TTxPacket* out);

// One byte (exact size under version 1), value <= 1.
void Parse_APFW_SET_PARAM_CNF(bool answered, const TRxPacket& rx, uint8_t mmv, tS_APFW_SET_PARAM_Result* result);

// A write too long for one message is not sent: status 0.
void Exec_APFW_SET_U8_PARAM(uint16_t id, uint8_t item_size, uint16_t count, const uint8_t* values,
                            tS_APFW_SET_PARAM_Result* result);
void Exec_APFW_SET_U16_PARAM(uint16_t id, uint8_t item_size, uint16_t count, const uint16_t* values,
                             tS_APFW_SET_PARAM_Result* result);
// 24-bit items, each the low three bytes of a 32-bit value.
void Exec_APFW_SET_U24_PARAM(uint16_t id, uint8_t item_size, uint16_t count, const uint32_t* values,
                             tS_APFW_SET_PARAM_Result* result);
void Exec_APFW_SET_U32_PARAM(uint16_t id, uint8_t item_size, uint16_t count, const uint32_t* values,
                             tS_APFW_SET_PARAM_Result* result);
