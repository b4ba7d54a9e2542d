// APCM_AUTHORIZE (0xA010/0xA011, indication 0xA012): authorise a station into the network.
#pragma once

#include <cstdint>

#include "n2/l2_layer.h"
#include "n3/l2_message.h"

struct tS_APCM_AUTHORIZE_BASE_REQ {
  uint8_t key[16];     // the DAK of the station's device password
  uint8_t sta_mac[6];  // the station to authorise
};

// Base request with user-provided authorisation information.
struct tS_APCM_AUTHORIZE_USER_PROVIDED_AUTH_INFO_REQ {
  tS_APCM_AUTHORIZE_BASE_REQ base;
  uint8_t nmk[16];
  uint8_t nid[7];
};

// Base request with a user-provided network membership key.
struct tS_APCM_AUTHORIZE_USER_PROVIDED_NMK_REQ {
  tS_APCM_AUTHORIZE_BASE_REQ base;
  uint8_t nmk[16];
  uint8_t level;  // security level
};

struct tS_APCM_AUTHORIZE_Result {
  uint32_t status;  // L2_RESULT_*
  tS_APL2C_ERROR_CNF error_cnf;
  uint8_t value;  // the confirm's result byte, 0 to 5 (3: authorisation started, see the indication)
};

constexpr uint8_t kAPCM_AUTHORIZE_MaxValue = 5;

// Bodies: key, MAC, form byte (0 current info, 1 user auth info, 2 user NMK), then the form's data.
TTxPacket Build_APCM_AUTHORIZE_USING_CURRENT_AUTH_INFO_REQ(const tS_APCM_AUTHORIZE_BASE_REQ& base,
                                                          uint8_t level);
TTxPacket Build_APCM_AUTHORIZE_USER_PROVIDED_AUTH_INFO_REQ(
    const tS_APCM_AUTHORIZE_USER_PROVIDED_AUTH_INFO_REQ& request);
TTxPacket Build_APCM_AUTHORIZE_USER_PROVIDED_NMK_REQ(const tS_APCM_AUTHORIZE_USER_PROVIDED_NMK_REQ& request);

// Confirm 0xA011: one byte (exact size under version 1), value <= 5.
void Parse_APCM_AUTHORIZE_CNF(bool answered, const TRxPacket& rx, uint8_t mmv,
                              tS_APCM_AUTHORIZE_Result* result);

void Exec_APCM_AUTHORIZE_USING_CURRENT_AUTH_INFO(tS_APCM_AUTHORIZE_BASE_REQ base, uint8_t level,
                                                 tS_APCM_AUTHORIZE_Result* result);
void Exec_APCM_AUTHORIZE_USER_PROVIDED_AUTH_INFO(tS_APCM_AUTHORIZE_USER_PROVIDED_AUTH_INFO_REQ request,
                                                 tS_APCM_AUTHORIZE_Result* result);
void Exec_APCM_AUTHORIZE_USER_PROVIDED_NMK_REQ(tS_APCM_AUTHORIZE_USER_PROVIDED_NMK_REQ request,
                                               tS_APCM_AUTHORIZE_Result* result);

// The authorisation indication (0xA012) that follows a confirm of value 3; the callback runs on the
// library's queue thread and must not start a transaction.
void Suscribe_APCM_AUTHORIZE_IND(tL2IndicationCallback callback);
void Unsubscribe_APCM_AUTHORIZE_IND(tL2IndicationCallback callback);
