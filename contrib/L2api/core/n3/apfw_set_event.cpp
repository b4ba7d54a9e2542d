// APFW_SET_EVENT: request, confirm and exchange.
#include "n3/apfw_set_event.h"

// The length goes out as given, followed by that many bytes of data. Length is 8-bit, so it never
// exceeds the 255-byte array. Length 4 gives a 6-byte body.
TTxPacket Build_APFW_SET_EVENT_REQ(const tS_APFW_SET_EVENT_REQ& request) {
  TRequestBuilder b(MMTYPE_APFW_SET_EVENT_REQ);
  b.u8(request.event).u8(request.length).bytes(request.data, request.length);
  return b.packet();
}

// This uses the same one-byte parser as the other value confirms, with kAPFW_SET_EVENT_MaxValue
// (1) as the largest accepted value.
void Parse_APFW_SET_EVENT_CNF(bool answered, const TRxPacket& rx, uint8_t mmv, tS_APFW_SET_EVENT_Result* result) {
  L2ParseValueByteCnf(answered, rx, mmv, MMTYPE_APFW_SET_EVENT_REQ + 1, kAPFW_SET_EVENT_MaxValue,
                      &result->status, &result->error_cnf, &result->value);
}

// There is no not-sent path. The body always fits, so the request always goes out.
void Exec_APFW_SET_EVENT(const tS_APFW_SET_EVENT_REQ& request, tS_APFW_SET_EVENT_Result* result) {
  L2_ASSERT(result != nullptr);
  uint8_t mmv = L2CurrentMMV();
  TTxPacket tx = Build_APFW_SET_EVENT_REQ(request);
  TRxPacket rx;
  bool answered = L2Exchange(tx, rx);
  Parse_APFW_SET_EVENT_CNF(answered, rx, mmv, result);
}
