// APFW_HDR_CFG_PARAM_GET and _SET: flash-header read and write.
#include "n3/apfw_hdr_cfg_param.h"

// The body is eight bytes: offset, then length, each 32-bit little-endian.
TTxPacket Build_APFW_HDR_CFG_PARAM_GET_REQ(uint32_t offset, uint32_t length) {
  TRequestBuilder b(MMTYPE_APFW_HDR_CFG_PARAM_GET_REQ);
  b.le32(offset).le32(length);
  return b.packet();
}

void Parse_APFW_HDR_CFG_PARAM_GET_CNF(bool answered, const TRxPacket& rx, uint8_t mmv,
                                      tS_APFW_HDR_CFG_PARAM_GET_Result* result) {
  // The value is cleared so that every failure returns 0.
  result->value = 0;
  if (!L2JudgeAnswer(answered, rx, MMTYPE_APFW_HDR_CFG_PARAM_GET_REQ + 1, &result->status, &result->error_cnf))
    return;
  TConfirmReader r(rx.Stream());
  // Under version 2 trailing bytes are allowed and ignored. Under any other version the body must
  // be exactly four bytes. For example, a 6-byte confirm passes with mmv 2 and is unexpected with
  // mmv 1.
  bool fits = mmv == 2 ? r.size() >= 4 : r.size() == 4;
  if (!fits) {
    result->status = L2_RESULT_UNEXPECTED;
    return;
  }
  // The value is the first four bytes, little-endian.
  result->value = r.le32();
  result->status = L2_RESULT_CNF;
}

void Exec_APFW_HDR_CFG_PARAM_GET(uint32_t offset, uint32_t length, tS_APFW_HDR_CFG_PARAM_GET_Result* result) {
  L2_ASSERT(result != nullptr);
  uint8_t mmv = L2CurrentMMV();
  TTxPacket tx = Build_APFW_HDR_CFG_PARAM_GET_REQ(offset, length);
  TRxPacket rx;
  bool answered = L2Exchange(tx, rx);
  Parse_APFW_HDR_CFG_PARAM_GET_CNF(answered, rx, mmv, result);
}

// The only refusal is has_bytes set with a length above the 255-byte array. With has_bytes clear,
// length goes out only as a field followed by the 4-byte value, so length 300 still builds.
bool Build_APFW_HDR_CFG_PARAM_SET_REQ(const tS_APFW_HDR_CFG_PARAM_SET_REQ& request, TTxPacket* out) {
  // Checking before any building means out is never written when the function returns false.
  if (request.has_bytes && request.length > sizeof request.bytes) return false;
  TRequestBuilder b(MMTYPE_APFW_HDR_CFG_PARAM_SET_REQ);
  b.le32(request.offset).le32(request.length);
  if (request.has_bytes)
    b.bytes(request.bytes, request.length);
  else
    b.le32(request.value);
  *out = b.packet();
  return true;
}

void Parse_APFW_HDR_CFG_PARAM_SET_CNF(bool answered, const TRxPacket& rx, uint8_t /*mmv*/,
                                      tS_APFW_HDR_CFG_PARAM_SET_Result* result) {
  if (!L2JudgeAnswer(answered, rx, MMTYPE_APFW_HDR_CFG_PARAM_SET_REQ + 1, &result->status, &result->error_cnf))
    return;
  // The confirm's body is not read. Any confirm of the right type is a success.
  result->status = L2_RESULT_CNF;
}

void Exec_APFW_HDR_CFG_PARAM_SET(const tS_APFW_HDR_CFG_PARAM_SET_REQ& request,
                                 tS_APFW_HDR_CFG_PARAM_SET_Result* result) {
  L2_ASSERT(result != nullptr);
  uint8_t mmv = L2CurrentMMV();
  TTxPacket tx;
  // Parse never runs on this path, so the result is filled in full here.
  if (!Build_APFW_HDR_CFG_PARAM_SET_REQ(request, &tx)) {
    // This message describes the builder's only false case.
    L2_TRACE("flash-header write not sent: %u bytes exceed the 255-byte field", request.length);
    *result = tS_APFW_HDR_CFG_PARAM_SET_Result{L2_RESULT_NOT_SENT, {0, 0, 0}};
    return;
  }
  TRxPacket rx;
  bool answered = L2Exchange(tx, rx);
  Parse_APFW_HDR_CFG_PARAM_SET_CNF(answered, rx, mmv, result);
}
