// APFW_SET_PARAM: parameter write requests, confirm parser and exchange.
#include "n3/apfw_set_param.h"

namespace {

// The head is id (2), item size (1) and count (2), which is 5 bytes.
constexpr unsigned kHeadSize = 5;  // id, item size, count

// The width selects the element type of the caller's array. Width 3 falls to the default and reads
// uint32_t, matching the uint32_t array of Exec_APFW_SET_U24_PARAM.
uint32_t ItemAt(const void* values, unsigned width, unsigned i) {
  switch (width) {
    case 1:
      return static_cast<const uint8_t*>(values)[i];
    case 2:
      return static_cast<const uint16_t*>(values)[i];
    default:
      return static_cast<const uint32_t*>(values)[i];
  }
}

// This is the shared body of the four Exec functions. It needs a non-null result, non-null values
// and a count above 0.
void Run(const tS_APFW_SET_COMMON_PARAM_REQ& head, unsigned width, const void* values,
         tS_APFW_SET_PARAM_Result* result) {
  L2_ASSERT(result != nullptr);
  L2_ASSERT(values != nullptr);
  L2_ASSERT(head.count != 0);
  uint8_t mmv = L2CurrentMMV();
  TTxPacket tx;
  // When the build fails, the result is filled here (status not sent, error cleared, value 0) and
  // no exchange takes place.
  if (!Build_APFW_SET_PARAM_REQ(head, width, values, &tx)) {
    L2_TRACE("parameter %u not written: %u items of %u bytes do not fit one message", head.id, head.count, width);
    result->status = L2_RESULT_NOT_SENT;
    result->error_cnf = tS_APL2C_ERROR_CNF{0, 0, 0};
    result->value = 0;
    return;
  }
  TRxPacket rx;
  bool answered = L2Exchange(tx, rx);
  Parse_APFW_SET_PARAM_CNF(answered, rx, mmv, result);
}

}  // namespace

// The result is rounded down, so the head plus the items never exceed kMaxRequestPayload. A width
// outside 1 to 4 gives 0.
uint16_t MaxSetParamItems(unsigned width) {
  if (width < 1 || width > 4) return 0;
  return static_cast<uint16_t>((kMaxRequestPayload - kHeadSize) / width);
}

bool Build_APFW_SET_PARAM_REQ(const tS_APFW_SET_COMMON_PARAM_REQ& head, unsigned width, const void* values,
                              TTxPacket* out) {
  // Returning false here leaves out unwritten.
  if (width < 1 || width > 4 || head.count > MaxSetParamItems(width)) return false;
  // A count of 0 with null values passes this check. Run's asserts keep both cases out.
  if (head.count && !values) return false;
  TRequestBuilder b(MMTYPE_APFW_SET_PARAM_REQ);
  // item_size goes out as the caller states it and is not checked against width.
  b.le16(head.id).u8(head.item_size).le16(head.count);
  for (unsigned i = 0; i < head.count; ++i) {
    uint32_t v = ItemAt(values, width, i);
    switch (width) {
      case 1:
        b.u8(static_cast<uint8_t>(v));
        break;
      case 2:
        b.le16(static_cast<uint16_t>(v));
        break;
      // Only the low three bytes go out, little-endian. For example, 0x00ABCDEF is sent as EF CD
      // AB.
      case 3:
        b.le24(v);
        break;
      default:
        b.le32(v);
        break;
    }
  }
  *out = b.packet();
  return true;
}

void Parse_APFW_SET_PARAM_CNF(bool answered, const TRxPacket& rx, uint8_t mmv, tS_APFW_SET_PARAM_Result* result) {
  L2ParseValueByteCnf(answered, rx, mmv, MMTYPE_APFW_SET_PARAM_REQ + 1, kAPFW_SET_PARAM_MaxValue,
                      &result->status, &result->error_cnf, &result->value);
}

// The wire width comes from the function (here 1), not from item_size.
void Exec_APFW_SET_U8_PARAM(uint16_t id, uint8_t item_size, uint16_t count, const uint8_t* values,
                            tS_APFW_SET_PARAM_Result* result) {
  Run({id, item_size, count}, 1, values, result);
}

void Exec_APFW_SET_U16_PARAM(uint16_t id, uint8_t item_size, uint16_t count, const uint16_t* values,
                             tS_APFW_SET_PARAM_Result* result) {
  Run({id, item_size, count}, 2, values, result);
}

void Exec_APFW_SET_U24_PARAM(uint16_t id, uint8_t item_size, uint16_t count, const uint32_t* values,
                             tS_APFW_SET_PARAM_Result* result) {
  // The items come from a uint32_t array, but only three bytes of each are sent.
  Run({id, item_size, count}, 3, values, result);
}

void Exec_APFW_SET_U32_PARAM(uint16_t id, uint8_t item_size, uint16_t count, const uint32_t* values,
                             tS_APFW_SET_PARAM_Result* result) {
  Run({id, item_size, count}, 4, values, result);
}
