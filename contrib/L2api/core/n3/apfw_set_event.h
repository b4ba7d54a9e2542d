// APFW_SET_EVENT (0xA0A8/0xA0A9): signal an event to the adapter (the engine sets its IP address).
#pragma once

#include <cstdint>

#include "n3/l2_message.h"

struct tS_APFW_SET_EVENT_REQ {
  uint8_t event;
  uint8_t length;  // bytes of data
  uint8_t data[255];
};

struct tS_APFW_SET_EVENT_Result {
  uint32_t status;  // L2_RESULT_*
  tS_APL2C_ERROR_CNF error_cnf;
  uint8_t value;  // 0 or 1
};

constexpr uint8_t kAPFW_SET_EVENT_MaxValue = 1;

// Request body: event, length, the data.
TTxPacket Build_APFW_SET_EVENT_REQ(const tS_APFW_SET_EVENT_REQ& request);

// One byte (exact size under version 1), value <= 1.
void Parse_APFW_SET_EVENT_CNF(bool answered, const TRxPacket& rx, uint8_t mmv, tS_APFW_SET_EVENT_Result* result);

void Exec_APFW_SET_EVENT(const tS_APFW_SET_EVENT_REQ& request, tS_APFW_SET_EVENT_Result* result);
