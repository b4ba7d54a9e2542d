// APCM_AUTHORIZE: station authorisation requests, confirm and indication subscription.
#include "n3/apcm_authorize.h"

#include "n3/l2_subscribe.h"

namespace {

// Every form starts with the 16-byte key, the 6-byte station MAC and the form byte, 23 bytes; the
// builder is returned so the caller can append the form's data.
TRequestBuilder BaseBody(const tS_APCM_AUTHORIZE_BASE_REQ& base, uint8_t form) {
  TRequestBuilder b(MMTYPE_APCM_AUTHORIZE_REQ);
  b.bytes(base.key, 16).bytes(base.sta_mac, 6).u8(form);
  return b;
}

// Shared by the three Exec functions: the version is read before the exchange and handed to the
// shared value-byte parser, which bounds the result and checks the size.
void Run(TTxPacket& tx, tS_APCM_AUTHORIZE_Result* result) {
  L2_ASSERT(result != nullptr);
  uint8_t mmv = L2CurrentMMV();
  TRxPacket rx;
  bool answered = L2Exchange(tx, rx);
  Parse_APCM_AUTHORIZE_CNF(answered, rx, mmv, result);
}

}  // namespace

TTxPacket Build_APCM_AUTHORIZE_USING_CURRENT_AUTH_INFO_REQ(const tS_APCM_AUTHORIZE_BASE_REQ& base,
                                                          uint8_t level) {
  // Form 0 appends only the level, giving a 24-byte body.
  TRequestBuilder b = BaseBody(base, 0);
  b.u8(level);
  return b.packet();
}

TTxPacket Build_APCM_AUTHORIZE_USER_PROVIDED_AUTH_INFO_REQ(
    const tS_APCM_AUTHORIZE_USER_PROVIDED_AUTH_INFO_REQ& request) {
  // Form 1 appends the NMK and NID, 23 + 16 + 7 = 46 bytes.
  TRequestBuilder b = BaseBody(request.base, 1);
  b.bytes(request.nmk, 16).bytes(request.nid, 7);
  return b.packet();
}

TTxPacket Build_APCM_AUTHORIZE_USER_PROVIDED_NMK_REQ(const tS_APCM_AUTHORIZE_USER_PROVIDED_NMK_REQ& request) {
  // Form 2 appends the NMK and level, 23 + 16 + 1 = 40 bytes.
  TRequestBuilder b = BaseBody(request.base, 2);
  b.bytes(request.nmk, 16).u8(request.level);
  return b.packet();
}

void Parse_APCM_AUTHORIZE_CNF(bool answered, const TRxPacket& rx, uint8_t mmv,
                              tS_APCM_AUTHORIZE_Result* result) {
  // The confirm is one value byte; kAPCM_AUTHORIZE_MaxValue bounds it at 5, and the expected type
  // is the request type plus one.
  L2ParseValueByteCnf(answered, rx, mmv, MMTYPE_APCM_AUTHORIZE_REQ + 1, kAPCM_AUTHORIZE_MaxValue,
                      &result->status, &result->error_cnf, &result->value);
}

void Exec_APCM_AUTHORIZE_USING_CURRENT_AUTH_INFO(tS_APCM_AUTHORIZE_BASE_REQ base, uint8_t level,
                                                 tS_APCM_AUTHORIZE_Result* result) {
  TTxPacket tx = Build_APCM_AUTHORIZE_USING_CURRENT_AUTH_INFO_REQ(base, level);
  Run(tx, result);
}

void Exec_APCM_AUTHORIZE_USER_PROVIDED_AUTH_INFO(tS_APCM_AUTHORIZE_USER_PROVIDED_AUTH_INFO_REQ request,
                                                 tS_APCM_AUTHORIZE_Result* result) {
  TTxPacket tx = Build_APCM_AUTHORIZE_USER_PROVIDED_AUTH_INFO_REQ(request);
  Run(tx, result);
}

// The name ends in _REQ unlike its two siblings; callers must use it as it stands.
void Exec_APCM_AUTHORIZE_USER_PROVIDED_NMK_REQ(tS_APCM_AUTHORIZE_USER_PROVIDED_NMK_REQ request,
                                               tS_APCM_AUTHORIZE_Result* result) {
  TTxPacket tx = Build_APCM_AUTHORIZE_USER_PROVIDED_NMK_REQ(request);
  Run(tx, result);
}

void Suscribe_APCM_AUTHORIZE_IND(tL2IndicationCallback callback) {
  // The subscription result is dropped, so callers cannot tell from this function whether it took
  // effect.
  L2SubscribeIndication(callback, MMTYPE_APCM_AUTHORIZE_IND);
}

void Unsubscribe_APCM_AUTHORIZE_IND(tL2IndicationCallback callback) { L2UnsubscribeIndication(callback); }
