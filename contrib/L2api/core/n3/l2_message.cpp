// Shared parts of the management-message functions: statuses, answer judging, confirm reader.
#include "n3/l2_message.h"

#include <cstdio>

namespace {

struct StatusName {
  uint32_t status;
  const char* name;
};
// Sorted by status.
constexpr StatusName kStatusNames[] = {
    {L2_RESULT_NO_ANSWER, "no answer"},
    {L2_RESULT_CNF, "confirm"},
    {L2_RESULT_ERROR_CNF, "error confirm"},
    {L2_RESULT_UNEXPECTED, "unexpected answer"},
    {L2_RESULT_NOT_SENT, "not sent"},
};

}  // namespace

const char* L2ResultStatusName(uint32_t status) {
  for (const StatusName& s : kStatusNames)
    if (s.status == status) return s.name;
  // Any other value is formatted into a per-thread buffer that the next unknown status on the same
  // thread overwrites; the longest text, "Unknown (4294967295)", takes 21 of its 24 bytes.
  static thread_local char unknown[24];
  std::snprintf(unknown, sizeof unknown, "Unknown (%u)", status);
  return unknown;
}

bool L2JudgeAnswer(bool answered, const TRxPacket& rx, uint16_t cnf_type, uint32_t* status,
                   tS_APL2C_ERROR_CNF* error_cnf) {
  *status = L2_RESULT_NO_ANSWER;
  *error_cnf = tS_APL2C_ERROR_CNF{0, 0, 0};
  // Status and error confirm were reset above, so every return leaves both defined.
  if (!answered) return false;
  if (!rx.HasMMTYPE()) {
    *status = L2_RESULT_UNEXPECTED;
    return false;
  }
  // The error confirm is recognised before the type comparison, so it is reported as unexpected
  // only when its own bytes fall short.
  if (rx.MMTYPE() == MMTYPE_APL2C_ERROR_CNF) {
    // An error confirm too short for its four bytes fails its own check.
    *status = SetErrorCNFStruct(error_cnf, rx) ? L2_RESULT_ERROR_CNF : L2_RESULT_UNEXPECTED;
    return false;
  }
  if (rx.MMTYPE() != cnf_type) {
    *status = L2_RESULT_UNEXPECTED;
    return false;
  }
  return true;
}

// Any version other than 2 takes the exact rule: a 3-byte confirm passes under version 2 and fails
// under version 1.
bool L2ExactSizeOK(uint8_t mmv, uint16_t size) { return mmv == 2 ? size > 0 : size == 1; }

void L2ParseValueByteCnf(bool answered, const TRxPacket& rx, uint8_t mmv, uint16_t cnf_type,
                         uint8_t max_value, uint32_t* status, tS_APL2C_ERROR_CNF* error_cnf,
                         uint8_t* value) {
  *value = 0;
  if (!L2JudgeAnswer(answered, rx, cnf_type, status, error_cnf)) return;
  const TOctetStream& s = rx.Stream();
  // Both size rules need at least one byte, so s[0] is read only when it exists; with max_value 2,
  // a byte of 3 is unexpected.
  if (!L2ExactSizeOK(mmv, s.size()) || s[0] > max_value) {
    *status = L2_RESULT_UNEXPECTED;
    return;
  }
  *value = s[0];
  *status = L2_RESULT_CNF;
}

uint8_t* L2NewBytes(size_t n) {
  // A request for zero bytes still gets one, so the result is never null; the trailing ()
  // zero-fills the array.
  uint8_t* p = new (std::nothrow) uint8_t[n ? n : 1]();
  if (!p) L2_FATAL("bad_alloc");
  return p;
}

uint32_t* L2NewWords(size_t n) {
  uint32_t* p = new (std::nothrow) uint32_t[n ? n : 1]();
  if (!p) L2_FATAL("bad_alloc");
  return p;
}

bool TConfirmReader::need(size_t n) {
  // Once it has failed, the reader stays failed, so even need(0) then returns false.
  if (!has(n)) m_failed = true;
  return !m_failed;
}

const uint8_t* TConfirmReader::take(size_t n) {
  if (!need(n)) return nullptr;
  const uint8_t* p = m_data + m_pos;
  m_pos += n;
  return p;
}

uint8_t TConfirmReader::u8() {
  const uint8_t* p = take(1);
  return p ? p[0] : 0;
}

uint16_t TConfirmReader::le16() { return static_cast<uint16_t>(leN(2)); }

uint32_t TConfirmReader::le32() { return leN(4); }

// Bytes are assembled lowest first: 0x34 then 0x12, read with n 2, give 0x1234.
uint32_t TConfirmReader::leN(unsigned n) {
  if (n < 1 || n > 4) {
    m_failed = true;
    return 0;
  }
  const uint8_t* p = take(n);
  if (!p) return 0;
  uint32_t v = 0;
  for (unsigned i = 0; i < n; ++i) v |= static_cast<uint32_t>(p[i]) << (8 * i);
  return v;
}

void TConfirmReader::bytes(uint8_t* out, size_t n) {
  const uint8_t* p = take(n);
  if (p) {
    if (n) std::memcpy(out, p, n);
  } else if (n) {
    std::memset(out, 0, n);
  }
}

void TConfirmReader::skip(size_t n) { take(n); }

// Only the low three bytes are appended, lowest first: 0x01020304 appends 04 03 02 and drops 01.
TRequestBuilder& TRequestBuilder::le24(uint32_t v) {
  for (int i = 0; i < 3; ++i) m_tx.Add_Body(static_cast<uint8_t>(v >> (8 * i)));
  return *this;
}

TRequestBuilder& TRequestBuilder::bytes(const uint8_t* p, size_t n) {
  if (n) m_tx.Add_Body(TOctetStream(p, static_cast<uint16_t>(n)));
  return *this;
}

TRequestBuilder& TRequestBuilder::zeros(size_t n) {
  for (size_t i = 0; i < n; ++i) m_tx.Add_Body(static_cast<uint8_t>(0));
  return *this;
}
