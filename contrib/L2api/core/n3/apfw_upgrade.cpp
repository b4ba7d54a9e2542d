// APFW_UPGRADE: upgrade request builder, confirm parser and exchange.
#include "n3/apfw_upgrade.h"

#include <cstring>

const char kAPFW_UPGRADE_WrongFormatText[] = "wrong format packet received from PLC device";

namespace {

void PutBE16(TRequestBuilder& b, uint16_t v) {
  b.u8(static_cast<uint8_t>(v >> 8)).u8(static_cast<uint8_t>(v & 0xFF));
}

uint16_t GetBE16(TConfirmReader& r) {
  uint16_t hi = r.u8();
  uint16_t lo = r.u8();
  return static_cast<uint16_t>((hi << 8) | lo);
}

char* CopyText(const char* text, size_t n) {
  char* out = reinterpret_cast<char*>(L2NewBytes(n + 1));
  if (n) std::memcpy(out, text, n);
  out[n] = '\0';
  return out;
}

void WrongFormat(tS_APFW_UPGRADE_CNF* cnf) {
  cnf->code = kAPFW_UPGRADE_Failure;
  cnf->text = CopyText(kAPFW_UPGRADE_WrongFormatText, std::strlen(kAPFW_UPGRADE_WrongFormatText));
}

}  // namespace

TTxPacket Build_APFW_UPGRADE_REQ(const tS_APFW_UPGRADE_REQ& request) {
  L2_ASSERT(request.length <= kAPFW_UPGRADE_MaxData);
  TRequestBuilder b(MMTYPE_APFW_UPGRADE_REQ);
  b.u8(request.byte0);
  PutBE16(b, request.length);
  const uint16_t operation = static_cast<uint16_t>(request.operation & 0xFFFF);
  PutBE16(b, operation);
  if (operation == APFW_UPGRADE_OP_DATA) PutBE16(b, request.block);
  b.bytes(request.data, request.length);
  return b.packet();
}

void Parse_APFW_UPGRADE_CNF(bool answered, const TRxPacket& rx, tS_APFW_UPGRADE_Result* result) {
  result->cnf = tS_APFW_UPGRADE_CNF{0, 0, 0, nullptr};
  result->status = L2_RESULT_NO_ANSWER;
  result->error_cnf = tS_APL2C_ERROR_CNF{0, 0, 0};
  if (!answered) return;
  if (rx.HasMMTYPE() && rx.MMTYPE() == MMTYPE_APL2C_ERROR_CNF) {
    // An error confirm too short for its four bytes is no usable error confirm: bad format.
    if (SetErrorCNFStruct(&result->error_cnf, rx)) {
      result->status = L2_RESULT_ERROR_CNF;
      return;
    }
  }
  // From here on every answer is a confirm as far as the status goes; the code tells what it said.
  result->status = L2_RESULT_CNF;
  if (!rx.HasMMTYPE() || rx.MMTYPE() != MMTYPE_APFW_UPGRADE_REQ + 1 || rx.Stream().size() <= 6) {
    WrongFormat(&result->cnf);
    return;
  }
  TConfirmReader r(rx.Stream());
  result->cnf.byte0 = r.u8();
  uint16_t text_length = GetBE16(r);
  result->cnf.code = GetBE16(r);
  result->cnf.value = GetBE16(r);
  if (text_length == 0) return;
  // Under version 2 the confirm arrives zero-padded, so the text may be followed by more bytes; it may
  // never be longer than what the confirm holds.
  if (!r.has(text_length)) {
    WrongFormat(&result->cnf);
    return;
  }
  result->cnf.code = kAPFW_UPGRADE_Failure;
  result->cnf.text = CopyText(reinterpret_cast<const char*>(rx.Stream().ptr(static_cast<uint16_t>(r.pos()))),
                              text_length);
}

void Exec_APFW_UPGRADE(const tS_APFW_UPGRADE_REQ& request, tS_APFW_UPGRADE_Result* result) {
  L2_ASSERT(result != nullptr);
  if (request.length > kAPFW_UPGRADE_MaxData) {
    L2_TRACE("upgrade request not sent: %u data bytes, at most %u fit", request.length,
             static_cast<unsigned>(kAPFW_UPGRADE_MaxData));
    result->cnf = tS_APFW_UPGRADE_CNF{0, 0, 0, nullptr};
    result->status = L2_RESULT_NOT_SENT;
    result->error_cnf = tS_APL2C_ERROR_CNF{0, 0, 0};
    return;
  }
  TTxPacket tx = Build_APFW_UPGRADE_REQ(request);
  TRxPacket rx;
  bool answered = L2Exchange(tx, rx);
  Parse_APFW_UPGRADE_CNF(answered, rx, result);
}

void Free_APFW_UPGRADE_CNF(tS_APFW_UPGRADE_CNF* cnf) {
  if (!cnf) return;
  delete[] reinterpret_cast<uint8_t*>(cnf->text);
  cnf->text = nullptr;
}
