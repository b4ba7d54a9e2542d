// APFW_HDR_CFG_PARAM_GET (0xA078/0xA079) and APFW_HDR_CFG_PARAM_SET (0xA07C/0xA07D): read and write
// the flash header by byte offset and length (the engine keeps the adapter's MAC address there).
#pragma once

#include <cstdint>

#include "n3/l2_message.h"

struct tS_APFW_HDR_CFG_PARAM_GET_Result {
  uint32_t status;  // L2_RESULT_*
  tS_APL2C_ERROR_CNF error_cnf;
  uint32_t value;
};

struct tS_APFW_HDR_CFG_PARAM_SET_REQ {
  uint32_t offset;
  uint32_t length;
  uint32_t value;     // sent when no bytes are
  uint8_t has_bytes;  // non-zero: send `length` bytes of `bytes` instead of the value
  uint8_t bytes[255];
};

struct tS_APFW_HDR_CFG_PARAM_SET_Result {
  uint32_t status;  // L2_RESULT_*
  tS_APL2C_ERROR_CNF error_cnf;
};

// Request body: offset (32), length (32).
TTxPacket Build_APFW_HDR_CFG_PARAM_GET_REQ(uint32_t offset, uint32_t length);

// Exactly 4 bytes under version 1, at least 4 under version 2: a 32-bit value.
void Parse_APFW_HDR_CFG_PARAM_GET_CNF(bool answered, const TRxPacket& rx, uint8_t mmv,
                                      tS_APFW_HDR_CFG_PARAM_GET_Result* result);

void Exec_APFW_HDR_CFG_PARAM_GET(uint32_t offset, uint32_t length, tS_APFW_HDR_CFG_PARAM_GET_Result* result);

// Request body: offset (32), length (32), then `length` bytes when has_bytes is set, else the value
// (32). False when the bytes are asked for and the length exceeds the 255-byte field.
bool Build_APFW_HDR_CFG_PARAM_SET_REQ(const tS_APFW_HDR_CFG_PARAM_SET_REQ& request, TTxPacket* out);

// Any confirm of the type is status 1.
void Parse_APFW_HDR_CFG_PARAM_SET_CNF(bool answered, const TRxPacket& rx, uint8_t mmv,
                                      tS_APFW_HDR_CFG_PARAM_SET_Result* result);

// A request with more than 255 bytes is not sent: status 0.
void Exec_APFW_HDR_CFG_PARAM_SET(const tS_APFW_HDR_CFG_PARAM_SET_REQ& request,
                                 tS_APFW_HDR_CFG_PARAM_SET_Result* result);
