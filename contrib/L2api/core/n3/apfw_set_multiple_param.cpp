// APFW_SET_MULTIPLE_PARAM: multiple-parameter write request, confirm parser and exchange.
#include "n3/apfw_set_multiple_param.h"

namespace {

// Widths 1, 2 and 4 pass through. Any other size, such as 3, gives 0. That entry's head is still
// sent, but none of its values are.
unsigned WireWidth(uint8_t item_size) { return item_size == 1 || item_size == 2 || item_size == 4 ? item_size : 0; }

}  // namespace

bool Build_APFW_SET_MULTIPLE_PARAM_REQ(const tS_APFW_MULTIPLE_PARAM_List& list, TTxPacket* out) {
  // Size first, so that nothing is built for a list that cannot be sent.
  size_t size = 2;
  // The walk stops at list.count entries or at a null next, whichever comes first. sent becomes
  // the number actually walked.
  uint16_t sent = 0;
  for (const tS_APFW_MULTIPLE_PARAM_Entry* e = list.list; e && sent < list.count; e = e->next, ++sent) {
    unsigned width = e->values ? WireWidth(e->item_size) : 0;
    // Each entry costs a 5-byte head plus width × count. For example, entries (size 2, count 3)
    // and (size 4, count 1) give 2 + 11 + 9 = 22 bytes.
    size += 5 + static_cast<size_t>(width) * e->count;
    // Returning here leaves out untouched.
    if (size > kMaxRequestPayload) return false;
  }
  TRequestBuilder b(MMTYPE_APFW_SET_MULTIPLE_PARAM_REQ);
  // The wire count is the number walked, not list.count. A chain shorter than list.count is still
  // announced correctly.
  b.le16(sent);
  uint16_t i = 0;
  // The second walk stops at sent, so it covers exactly the entries that were sized.
  for (const tS_APFW_MULTIPLE_PARAM_Entry* e = list.list; e && i < sent; e = e->next, ++i) {
    b.le16(e->id).u8(e->item_size).le16(e->count);
    unsigned width = e->values ? WireWidth(e->item_size) : 0;
    // A null values pointer or an unsupported size gives width 0, so no values are written. The
    // declared count is still on the wire.
    for (unsigned k = 0; width && k < e->count; ++k) {
      if (width == 1)
        b.u8(static_cast<uint8_t>(e->values[k]));
      else if (width == 2)
        b.le16(static_cast<uint16_t>(e->values[k]));
      else
        b.le32(e->values[k]);
    }
  }
  *out = b.packet();
  return true;
}

void Parse_APFW_SET_MULTIPLE_PARAM_CNF(bool answered, const TRxPacket& rx, uint8_t mmv,
                                       tS_APFW_SET_PARAM_Result* result) {
  L2ParseValueByteCnf(answered, rx, mmv, MMTYPE_APFW_SET_MULTIPLE_PARAM_REQ + 1, kAPFW_SET_PARAM_MaxValue,
                      &result->status, &result->error_cnf, &result->value);
}

void Exec_APFW_SET_MULTIPLE_PARAM(const tS_APFW_MULTIPLE_PARAM_List& list, tS_APFW_SET_PARAM_Result* result) {
  L2_ASSERT(result != nullptr);
  uint8_t mmv = L2CurrentMMV();
  TTxPacket tx;
  // On false, tx is never written and no exchange takes place.
  if (!Build_APFW_SET_MULTIPLE_PARAM_REQ(list, &tx)) {
    L2_TRACE("multiple-parameter write not sent: it does not fit one message");
    *result = tS_APFW_SET_PARAM_Result{L2_RESULT_NOT_SENT, {0, 0, 0}, 0};
    return;
  }
  TRxPacket rx;
  bool answered = L2Exchange(tx, rx);
  Parse_APFW_SET_MULTIPLE_PARAM_CNF(answered, rx, mmv, result);
}
