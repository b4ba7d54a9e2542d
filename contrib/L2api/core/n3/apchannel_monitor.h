// APCHANNEL_MONITOR (0xA040/0xA041, indication 0xA042): register and unregister channel-monitor
// measurements on an adapter, and its sniffer form; the measurements arrive as indications.
#pragma once

#include <cstdint>

#include "n2/l2_layer.h"
#include "n3/l2_message.h"

struct tS_APCHANNEL_MONITOR_REQ {
  uint8_t band;
  uint8_t action;  // 0 register, 1 unregister
  uint8_t peer_mac[6];
  uint8_t measure;        // the firmware code of the measurement
  uint8_t interval_mask;
  uint16_t period;  // report period
};

struct tS_APCHANNEL_MONITOR_SNIFFER_REQ {
  uint8_t action;  // 0 enable, 1 disable
  uint32_t value;
  uint8_t mac[6];
  uint8_t byte;
};

// The measure code that selects the sniffer.
constexpr uint8_t kAPCHANNEL_MONITOR_SnifferMeasure = 15;

struct tS_APCHANNEL_MONITOR_Result {
  uint32_t status;  // L2_RESULT_*
  tS_APL2C_ERROR_CNF error_cnf;
  uint8_t byte0;
  uint8_t byte1;
  uint8_t bytes2_7[6];
  uint32_t byte8;
  uint32_t byte9;
};

// Body: band, action, peer MAC, measure, interval mask, period (16).
TTxPacket Build_APCHANNEL_MONITOR_REQ(const tS_APCHANNEL_MONITOR_REQ& request);
// Body: 0, action, six zero bytes, 15, the 32-bit value, the MAC, the byte.
TTxPacket Build_APCHANNEL_MONITOR_SNIFFER_REQ(const tS_APCHANNEL_MONITOR_SNIFFER_REQ& request);

// At least 10 bytes.
void Parse_APCHANNEL_MONITOR_CNF(bool answered, const TRxPacket& rx, uint8_t mmv,
                                 tS_APCHANNEL_MONITOR_Result* result);

void Exec_APCHANNEL_MONITOR(const tS_APCHANNEL_MONITOR_REQ& request, tS_APCHANNEL_MONITOR_Result* result);
void Exec_APCHANNEL_MONITOR_SNIFFER(const tS_APCHANNEL_MONITOR_SNIFFER_REQ& request,
                                    tS_APCHANNEL_MONITOR_Result* result);

// Channel-monitor indications (0xA042): the reassembled payload without its first two bytes. The
// rich form also gets the sender's MAC. Callbacks run on the library's queue thread.
// The subscriptions are false when the library is not started (nothing will ever be delivered).
bool Suscribe_APCHANNEL_MONITOR_IND(tL2IndicationCallback callback);
void Unsubscribe_APCHANNEL_MONITOR_IND(tL2IndicationCallback callback);
bool Suscribe_Rich_APCHANNEL_MONITOR_IND(tL2RichIndicationCallback callback);
void Unsubscribe_Rich_APCHANNEL_MONITOR_IND(tL2RichIndicationCallback callback);
