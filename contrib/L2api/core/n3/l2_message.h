// Shared parts of the management-message functions: the result head and its statuses, the judging
// of an exchange's answer, a bounds-checked cursor over a confirm's payload and the request builder.
//
// Every message function follows one pattern: build the request, run the transaction, and parse the
// answer into a result record whose head is a status and the error confirm:
//   0 no answer       the transaction failed (time-out, or no usable confirm on any try)
//   1 confirm parsed  the confirm passed its checks and its fields are stored
//   2 error confirm   APL2C_ERROR.CNF (0xA069) arrived; its bytes are in the head
//   3 unexpected      another type arrived, or a confirm whose size or values fail the message's
//                     check, including any count or length that runs past the end of the confirm
//   4 not sent        the request was refused before it left (it cannot be carried by one message or
//                     a field of it overflows): nothing reached the adapter, which is not silent
// The builders and parsers are pure functions of their arguments so that they can be tested without
// a network; the Exec_ functions join them with the library's transaction.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>

#include "l2driver.h"
#include "n2/n2.h"
#include "n2/protocol_packet.h"

// Values of the status field of every result record.
enum : uint32_t {
  L2_RESULT_NO_ANSWER = 0,
  L2_RESULT_CNF = 1,
  L2_RESULT_ERROR_CNF = 2,
  L2_RESULT_UNEXPECTED = 3,
  L2_RESULT_NOT_SENT = 4,
};

// "no answer", "confirm", "error confirm", "unexpected answer", "not sent", or "Unknown (%u)".
const char* L2ResultStatusName(uint32_t status);

// The longest request payload (after the message id) that one message can carry: 16 fragments of
// the body (1492 + 15 x 1495 bytes) less, in the worst case of version 1, the 16-byte IV, the
// length, the message id, the CRC-32 and 32 padding bytes. Longer requests are never sent.
constexpr uint16_t kMaxRequestPayload = 1492 + 15 * 1495 - 16 - 2 - 1 - 4 - 32;

// Judges how an exchange ended before the message's own parsing. Sets the status and the error
// confirm and returns true only when the answer is the awaited confirm type, which the caller then
// checks and parses. Without an answer: status 0. An error confirm: status 2 with its bytes (status
// 3 when it is too short to hold them). Any other type: status 3.
bool L2JudgeAnswer(bool answered, const TRxPacket& rx, uint16_t cnf_type, uint32_t* status,
                   tS_APL2C_ERROR_CNF* error_cnf);

// The size rule of the one-value confirms: exactly one byte under version 1 (a plain body carries
// its exact length); merely non-empty under version 2, whose confirms arrive zero-padded.
bool L2ExactSizeOK(uint8_t mmv, uint16_t size);

// Parses a one-value confirm (restart, authorisation, keys, parameter writes, events): the size rule
// above and value <= max_value give status 1 and the value; otherwise status 3 and value 0.
void L2ParseValueByteCnf(bool answered, const TRxPacket& rx, uint8_t mmv, uint16_t cnf_type,
                         uint8_t max_value, uint32_t* status, tS_APL2C_ERROR_CNF* error_cnf,
                         uint8_t* value);

// Allocation of parsed results: a failure is the library's fatal error "bad_alloc".
template <class T>
T* L2NewZeroed() {
  T* p = new (std::nothrow) T();
  if (!p) L2_FATAL("bad_alloc");
  return p;
}
uint8_t* L2NewBytes(size_t n);  // n zero bytes (at least one is allocated)
uint32_t* L2NewWords(size_t n);  // n zero 32-bit values (at least one is allocated)

// A cursor over a confirm's payload. Every read checks what is left first; a read past the end
// returns zeros, reads nothing and marks the reader failed for good, so a parser can read a whole
// layout and then ask once whether it fit.
class TConfirmReader {
 public:
  TConfirmReader(const uint8_t* data, size_t size) : m_data(size ? data : nullptr), m_size(data ? size : 0) {}
  explicit TConfirmReader(const TOctetStream& s) : TConfirmReader(s.empty() ? nullptr : s.ptr(0), s.size()) {}

  size_t size() const { return m_size; }
  size_t pos() const { return m_pos; }
  size_t remaining() const { return m_size - m_pos; }
  bool failed() const { return m_failed; }
  // True when n more bytes are there (does not mark a failure).
  bool has(size_t n) const { return !m_failed && n <= remaining(); }
  // True when count elements of elem_size bytes are there; guards a loop before it starts.
  bool has_elements(size_t count, size_t elem_size) const {
    return !m_failed && (elem_size == 0 || count <= remaining() / elem_size);
  }
  // Marks the reader failed unless n more bytes are there.
  bool need(size_t n);

  uint8_t u8();
  uint16_t le16();
  uint32_t le32();
  // An unsigned little-endian value of n bytes (1 to 4), zero-extended.
  uint32_t leN(unsigned n);
  // Copies n bytes to out (zeros when they are not all there).
  void bytes(uint8_t* out, size_t n);
  void skip(size_t n);

 private:
  const uint8_t* take(size_t n);
  const uint8_t* m_data;
  size_t m_size;
  size_t m_pos = 0;
  bool m_failed = false;
};

// Builds a request body: little-endian values and raw bytes appended to a request packet.
class TRequestBuilder {
 public:
  explicit TRequestBuilder(uint16_t mmtype) : m_tx(mmtype, ETHERTYPE_VENDOR_MM) {}
  TRequestBuilder& u8(uint8_t v) {
    m_tx.Add_Body(v);
    return *this;
  }
  TRequestBuilder& le16(uint16_t v) {
    m_tx.Add_Body(v);
    return *this;
  }
  TRequestBuilder& le24(uint32_t v);
  TRequestBuilder& le32(uint32_t v) {
    m_tx.Add_Body(v);
    return *this;
  }
  TRequestBuilder& bytes(const uint8_t* p, size_t n);
  TRequestBuilder& zeros(size_t n);
  size_t size() const { return m_tx.Stream().size(); }
  TTxPacket& packet() { return m_tx; }

 private:
  TTxPacket m_tx;
};

// The library's transaction and its current message version, as the message functions use them.
// L2Exchange sends the request through the protocol stack and returns whether a confirm or an error
// confirm came back (into rx); L2CurrentMMV is the version that transaction uses.
bool L2Exchange(TTxPacket& tx, TRxPacket& rx);
uint8_t L2CurrentMMV();

// Tests only: route every exchange of the message functions to a stand-in (the request as it would
// be sent, the answer to fill) with the given message version; null restores the library's
// transaction. Production never calls it.
typedef bool (*tL2ExchangeForTesting)(TTxPacket& tx, TRxPacket& rx);
void L2SetExchangeForTesting(tL2ExchangeForTesting exchange, uint8_t mmv);
