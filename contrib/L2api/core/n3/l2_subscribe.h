// Indication subscriptions of the message functions, through the library's request layer.
#pragma once

#include <cstdint>

#include "n2/l2_layer.h"

bool L2SubscribeIndication(tL2IndicationCallback callback, uint16_t mmtype);
void L2UnsubscribeIndication(tL2IndicationCallback callback);
bool L2SubscribeRichIndication(tL2RichIndicationCallback callback);
void L2UnsubscribeRichIndication(tL2RichIndicationCallback callback);
