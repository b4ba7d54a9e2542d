// APFW_GET_PARAM: parameter read request, confirm parser and release.
#include "n3/apfw_get_param.h"

// The body is the 16-bit identifier, little-endian: two bytes.
TTxPacket Build_APFW_GET_PARAM_REQ(uint16_t id) {
  TRequestBuilder b(MMTYPE_APFW_GET_PARAM_REQ);
  b.le16(id);
  return b.packet();
}

void Parse_APFW_GET_PARAM_CNF(bool answered, const TRxPacket& rx, uint8_t /*mmv*/,
                              tS_APFW_GET_PARAM_Result* result) {
  // Zeroing first means every failure leaves count 0 and null values, which
  // Free_APFW_GET_PARAM_CNF handles.
  result->cnf = tS_APFW_GET_PARAM_CNF{0, 0, nullptr};
  if (!L2JudgeAnswer(answered, rx, MMTYPE_APFW_GET_PARAM_REQ + 1, &result->status, &result->error_cnf)) return;
  TConfirmReader r(rx.Stream());
  // Three bytes are the least that can hold the item size (1) and the count (2).
  if (r.size() <= 2) {
    result->status = L2_RESULT_UNEXPECTED;
    return;
  }
  uint8_t item_size = r.u8();
  uint16_t count = r.le16();
  if (count == 0) {  // nothing announced: a confirm without values
    result->cnf.item_size = item_size;
    result->status = L2_RESULT_CNF;
    return;
  }
  // Items need a width of 1 to 4 bytes, and all of them must be inside the confirm.
  if (item_size < 1 || item_size > 4 || !r.has_elements(count, item_size)) {
    result->status = L2_RESULT_UNEXPECTED;
    return;
  }
  // For example, item size 2 and count 3 need six more bytes. The caller owns the array and frees
  // it with Free_APFW_GET_PARAM_CNF.
  uint32_t* values = L2NewWords(count);
  // Each item is read little-endian at its wire width and zero-extended. For example, bytes 0x34
  // 0x12 at width 2 give 0x00001234.
  for (unsigned i = 0; i < count; ++i) values[i] = r.leN(item_size);
  // The whole cnf is written in one step, only after every value has been read.
  result->cnf = tS_APFW_GET_PARAM_CNF{item_size, count, values};
  result->status = L2_RESULT_CNF;
}

void Exec_APFW_GET_PARAM(uint16_t id, tS_APFW_GET_PARAM_Result* result) {
  L2_ASSERT(result != nullptr);
  uint8_t mmv = L2CurrentMMV();
  TTxPacket tx = Build_APFW_GET_PARAM_REQ(id);
  TRxPacket rx;
  bool answered = L2Exchange(tx, rx);
  Parse_APFW_GET_PARAM_CNF(answered, rx, mmv, result);
}

// Values are deleted only for a non-zero count. A count-0 confirm keeps the item size but
// allocates nothing.
void Free_APFW_GET_PARAM_CNF(tS_APFW_GET_PARAM_CNF* cnf) {
  if (!cnf) return;
  if (cnf->count) delete[] cnf->values;
  cnf->values = nullptr;
  cnf->count = 0;
}
