// APCM_SET_KEY: network membership key requests and confirm.
#include "n3/apcm_set_key.h"

namespace {

// Shared by both Exec functions: the result must be non-null and the version is read before the
// exchange so the parser can apply the version-1 exact-size rule.
void Run(TTxPacket& tx, tS_APCM_SET_KEY_Result* result) {
  L2_ASSERT(result != nullptr);
  uint8_t mmv = L2CurrentMMV();
  TRxPacket rx;
  bool answered = L2Exchange(tx, rx);
  Parse_APCM_SET_KEY_CNF(answered, rx, mmv, result);
}

}  // namespace

// NMK (16), form byte 0 and the security level: an 18-byte body.
TTxPacket Build_APCM_SET_KEY_USE_DEFAULT_NID_REQ(const tS_APCM_SET_KEY_USE_DEFAULT_NID_REQ& request) {
  TRequestBuilder b(MMTYPE_APCM_SET_KEY_REQ);
  b.bytes(request.nmk, 16).u8(0).u8(request.security_level);
  return b.packet();
}

// NMK (16), form byte 1 and the 7-byte NID: a 24-byte body.
TTxPacket Build_APCM_SET_KEY_USE_NID_ASSOC_REQ(const tS_APCM_SET_KEY_USE_NID_ASSOC_REQ& request) {
  TRequestBuilder b(MMTYPE_APCM_SET_KEY_REQ);
  b.bytes(request.nmk, 16).u8(1).bytes(request.nid, 7);
  return b.packet();
}

void Parse_APCM_SET_KEY_CNF(bool answered, const TRxPacket& rx, uint8_t mmv, tS_APCM_SET_KEY_Result* result) {
  // One value byte bounded by kAPCM_SET_KEY_MaxValue (2); the expected type is the request type
  // plus one.
  L2ParseValueByteCnf(answered, rx, mmv, MMTYPE_APCM_SET_KEY_REQ + 1, kAPCM_SET_KEY_MaxValue,
                      &result->status, &result->error_cnf, &result->value);
}

void Exec_APCM_SET_KEY_USE_DEFAULT_NID(tS_APCM_SET_KEY_USE_DEFAULT_NID_REQ request,
                                       tS_APCM_SET_KEY_Result* result) {
  // The request is taken by value and the built packet is handed to Run by reference.
  TTxPacket tx = Build_APCM_SET_KEY_USE_DEFAULT_NID_REQ(request);
  Run(tx, result);
}

void Exec_APCM_SET_KEY_USE_NID_ASSOC(tS_APCM_SET_KEY_USE_NID_ASSOC_REQ request, tS_APCM_SET_KEY_Result* result) {
  TTxPacket tx = Build_APCM_SET_KEY_USE_NID_ASSOC_REQ(request);
  Run(tx, result);
}
