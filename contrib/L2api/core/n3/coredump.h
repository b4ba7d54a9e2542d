// COREDUMP (0xA09C, indication 0xA09E): ask an adapter for its core dump, which arrives as
// indications from whatever adapter answers.
#pragma once

#include <cstdint>

#include "n2/l2_layer.h"
#include "n3/l2_message.h"

// Request body: one zero byte.
TTxPacket Build_COREDUMP_REQ();

// Sends the request once (10 ms, one try) and awaits nothing; *result is always 1.
void Exec_COREDUMP(uint32_t* result);

// The core-dump indications: the body as the request layer received it, nothing removed.
void Suscribe_COREDUMP_IND(tL2IndicationCallback callback);
void Unsubscribe_COREDUMP_IND(tL2IndicationCallback callback);
