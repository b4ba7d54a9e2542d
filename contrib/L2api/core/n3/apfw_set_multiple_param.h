// APFW_SET_MULTIPLE_PARAM (0xA0B8/0xA0B9): write several flash parameters in one message.
#pragma once

#include <cstdint>

#include "n3/apfw_set_param.h"

// One parameter of the list.
struct tS_APFW_MULTIPLE_PARAM_Entry {
  tS_APFW_MULTIPLE_PARAM_Entry* next;
  uint16_t id;
  uint8_t item_size;  // 1, 2 or 4 bytes per value on the wire; any other size sends no values
  uint16_t count;
  const uint32_t* values;  // count values
};

struct tS_APFW_MULTIPLE_PARAM_List {
  uint16_t count;  // number of entries to send from the list
  tS_APFW_MULTIPLE_PARAM_Entry* list;
};

// Request body: count (16), then per entry id (16), item size (8), item count (16) and the values.
// At most `count` entries of the list are sent and the count on the wire is the number sent. False
// when the entries do not fit one message.
bool Build_APFW_SET_MULTIPLE_PARAM_REQ(const tS_APFW_MULTIPLE_PARAM_List& list, TTxPacket* out);

// One byte (exact size under version 1), value <= 1.
void Parse_APFW_SET_MULTIPLE_PARAM_CNF(bool answered, const TRxPacket& rx, uint8_t mmv,
                                       tS_APFW_SET_PARAM_Result* result);

// A list too long for one message is not sent: status L2_RESULT_NOT_SENT.
void Exec_APFW_SET_MULTIPLE_PARAM(const tS_APFW_MULTIPLE_PARAM_List& list, tS_APFW_SET_PARAM_Result* result);
