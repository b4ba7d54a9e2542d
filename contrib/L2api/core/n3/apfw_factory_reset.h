// APFW_FACTORY_RESET (0xA054/0xA055): restore the adapter's factory parameters.
#pragma once

#include <cstdint>

#include "n3/l2_message.h"

struct tS_APFW_FACTORY_RESET_Result {
  uint32_t status;  // L2_RESULT_*
  tS_APL2C_ERROR_CNF error_cnf;
};

// Request body: one byte.
TTxPacket Build_APFW_FACTORY_RESET_REQ(uint8_t value);

// Any confirm of the type is status 1.
void Parse_APFW_FACTORY_RESET_CNF(bool answered, const TRxPacket& rx, uint8_t mmv,
                                  tS_APFW_FACTORY_RESET_Result* result);

void Exec_APFW_FACTORY_RESET(uint8_t value, tS_APFW_FACTORY_RESET_Result* result);
