// APFW_GET_DEBUG: debug read request, confirm parser and release.
#include "n3/apfw_get_debug.h"

// With length 0 the body is the operation byte alone. With length 3 it is five bytes: operation,
// 3, then data[0..2].
TTxPacket Build_APFW_GET_DEBUG_REQ(const tS_APFW_GET_DEBUG_REQ& request) {
  TRequestBuilder b(MMTYPE_APFW_GET_DEBUG_REQ);
  b.u8(request.operation);
  if (request.length) b.u8(request.length).bytes(request.data, request.length);
  return b.packet();
}

void Parse_APFW_GET_DEBUG_CNF(bool answered, const TRxPacket& rx, uint8_t /*mmv*/, tS_APFW_GET_DEBUG_Result* result) {
  // Resetting first leaves length 0 and null data on every failure path, which
  // Free_APFW_GET_DEBUG_CNF accepts.
  result->cnf = tS_APFW_GET_DEBUG_CNF{0, nullptr};
  if (!L2JudgeAnswer(answered, rx, MMTYPE_APFW_GET_DEBUG_REQ + 1, &result->status, &result->error_cnf)) return;
  TConfirmReader r(rx.Stream());
  // A body of 0 or 1 byte cannot hold the 16-bit length.
  if (r.size() <= 1) {
    result->status = L2_RESULT_UNEXPECTED;
    return;
  }
  // The length is little-endian. For example, bytes 0x04 0x00 give 4, so four data bytes must
  // follow.
  uint16_t length = r.le16();
  if (!r.has(length)) {  // also covers a 2-byte length field cut after its first byte
    result->status = L2_RESULT_UNEXPECTED;
    return;
  }
  if (length) {
    // The caller owns this buffer and releases it with Free_APFW_GET_DEBUG_CNF. A zero length
    // allocates nothing, so data stays null.
    result->cnf.data = L2NewBytes(length);
    r.bytes(result->cnf.data, length);
  }
  // The length is stored only after the data has been copied, so a failed parse never pairs a
  // length with missing data.
  result->cnf.length = length;
  result->status = L2_RESULT_CNF;
}

void Exec_APFW_GET_DEBUG(const tS_APFW_GET_DEBUG_REQ& request, tS_APFW_GET_DEBUG_Result* result) {
  L2_ASSERT(result != nullptr);
  uint8_t mmv = L2CurrentMMV();
  TTxPacket tx = Build_APFW_GET_DEBUG_REQ(request);
  TRxPacket rx;
  bool answered = L2Exchange(tx, rx);
  Parse_APFW_GET_DEBUG_CNF(answered, rx, mmv, result);
}

// Data is deleted only for a non-zero length, mirroring the parser, which allocates only then. The
// reset makes a second call do nothing.
void Free_APFW_GET_DEBUG_CNF(tS_APFW_GET_DEBUG_CNF* cnf) {
  if (!cnf) return;
  if (cnf->length) delete[] cnf->data;
  cnf->data = nullptr;
  cnf->length = 0;
}
