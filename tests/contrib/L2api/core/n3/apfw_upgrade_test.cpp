// The upgrade request and confirm: big-endian fields, the block number only with data blocks, and
// every kind of answer mapped to status, code and text.
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "n3/apfw_upgrade.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Copies the whole octet stream from offset 0 into a vector, so that bodies compare with EXPECT_EQ
// and a failure prints every byte.
Bytes StreamBytes(const TOctetStream& s) { return Bytes(s.ptr(0), s.ptr(0) + s.size()); }

// The whole record is zeroed first, so bytes past length and any padding are always zero. The data
// is copied only when there is some, and the caller keeps it within the record's data array; the
// longest case below is 514 bytes.
tS_APFW_UPGRADE_REQ Request(uint32_t op, uint16_t block, const Bytes& data) {
  tS_APFW_UPGRADE_REQ r;
  std::memset(&r, 0, sizeof r);
  r.operation = op;
  r.block = block;
  r.length = static_cast<uint16_t>(data.size());
  if (!data.empty()) std::memcpy(r.data, data.data(), data.size());
  return r;
}

TEST(ApfwUpgradeRequest, Layout) {
  // Start: byte 0, length 8, operation 2, the target name; no block number.
  TTxPacket start = Build_APFW_UPGRADE_REQ(Request(APFW_UPGRADE_OP_START, 77, Bytes{'b', 'i', 'n', 'i', 'm', 'a', 'g', 'e'}));
  // The confirm type the parser accepts below is 0xA051, one above this request type.
  EXPECT_EQ(start.MMTYPE(), 0xA050);
  EXPECT_EQ(StreamBytes(start.Stream()), (Bytes{0, 0x00, 0x08, 0x00, 0x02, 'b', 'i', 'n', 'i', 'm', 'a', 'g', 'e'}));

  // A whole block: length 0x0200 and block 0x0102, both big-endian.
  Bytes block(512);
  for (size_t i = 0; i < block.size(); ++i) block[i] = static_cast<uint8_t>(i);
  TTxPacket data = Build_APFW_UPGRADE_REQ(Request(APFW_UPGRADE_OP_DATA, 0x0102, block));
  Bytes body = StreamBytes(data.Stream());
  // This is an ASSERT so that the slicing below never runs past a short body: 7 header bytes (the
  // zero byte, the length, the operation and the block) plus the 512 data bytes.
  ASSERT_EQ(body.size(), 7u + 512u);
  EXPECT_EQ(Bytes(body.begin(), body.begin() + 7), (Bytes{0, 0x02, 0x00, 0x00, 0x04, 0x01, 0x02}));
  EXPECT_EQ(Bytes(body.begin() + 7, body.end()), block);

  // The empty closing block still carries its number.
  EXPECT_EQ(StreamBytes(Build_APFW_UPGRADE_REQ(Request(APFW_UPGRADE_OP_DATA, 3, {})).Stream()),
            (Bytes{0, 0, 0, 0, 4, 0, 3}));
  // Only the low half of the operation goes on the wire.
  EXPECT_EQ(StreamBytes(Build_APFW_UPGRADE_REQ(Request(0x00070002, 0, {'x'})).Stream()), (Bytes{0, 0, 1, 0, 2, 'x'}));
  // The longest data the record holds.
  EXPECT_EQ(Build_APFW_UPGRADE_REQ(Request(APFW_UPGRADE_OP_DATA, 1, Bytes(514, 0xAA))).Stream().size(), 7u + 514u);
}

// answered is passed as the parser's first argument and type becomes the packet's MMTYPE. The
// payload follows two leading bytes that the expectations never read. The remaining fields are the
// expected result.
struct CnfCase {
  const char* what;
  bool answered;
  uint16_t type;
  Bytes payload;
  uint32_t status;
  uint8_t byte0;
  uint32_t code;
  uint16_t value;
  const char* text;  // null: no text
};

// The fixed text expected for every malformed answer to this message. It is reported as status 1
// with code 5, not as a separate status.
const std::string kWrong = "wrong format packet received from PLC device";

// In the cases below, bytes 1-2 of head give the big-endian text length. The text and pad zero
// bytes follow the seven head bytes.
Bytes WithText(const Bytes& head, const std::string& text, size_t pad = 0) {
  Bytes b = head;
  b.insert(b.end(), text.begin(), text.end());
  b.insert(b.end(), pad, 0);
  return b;
}

// Worked rows: a length of 0x0010 announces 16 text bytes but only 3 follow, so the result is
// kWrong. A text after a success code turns the code into 5. The error confirm {1, 2, 0x34, 0x12}
// gives status 2, and its code is read as 0x1234, low byte first.
std::vector<CnfCase> CnfCases() {
  return {
      {"success, no text", true, 0xA051, {0, 0, 0, 0, 3, 0, 0}, 1, 0, 3, 0, nullptr},
      {"fields big-endian", true, 0xA051, {0x5A, 0, 0, 0x01, 0x02, 0x12, 0x34}, 1, 0x5A, 0x0102, 0x1234, nullptr},
      {"error code, no text", true, 0xA051, {0, 0, 0, 0, 7, 0, 0}, 1, 0, 7, 0, nullptr},
      {"success with a text is failure 5", true, 0xA051, WithText({0, 0, 3, 0, 3, 0, 0}, "bad"), 1, 0, 5, 0, "bad"},
      {"text followed by version-2 padding", true, 0xA051, WithText({0, 0, 2, 0, 9, 0, 0}, "ok", 28), 1, 0, 5, 0, "ok"},
      {"text length past the end", true, 0xA051, WithText({0, 0, 0x10, 0, 3, 0, 0}, "abc"), 1, 0, 5, 0, kWrong.c_str()},
      {"text length 0xFFFF", true, 0xA051, WithText({0, 0xFF, 0xFF, 0, 3, 0, 0}, "abc"), 1, 0, 5, 0, kWrong.c_str()},
      {"six bytes", true, 0xA051, {0, 0, 0, 0, 3, 0}, 1, 0, 5, 0, kWrong.c_str()},
      {"empty", true, 0xA051, {}, 1, 0, 5, 0, kWrong.c_str()},
      {"another type", true, 0xA059, {0, 0, 0, 0, 3, 0, 0}, 1, 0, 5, 0, kWrong.c_str()},
      {"error confirm", true, 0xA069, {1, 2, 0x34, 0x12}, 2, 0, 0, 0, nullptr},
      {"error confirm too short", true, 0xA069, {1, 2, 0x34}, 1, 0, 5, 0, kWrong.c_str()},
      {"no answer", false, 0xA051, {}, 0, 0, 0, 0, nullptr},
  };
}

TEST(ApfwUpgradeConfirm, AnswersToStatusCodeAndText) {
  for (const CnfCase& c : CnfCases()) {
    SCOPED_TRACE(c.what);
    // The two leading bytes are not part of the fields: byte0 expects 0x5A, the payload's own
    // first byte.
    Bytes raw = {0x89, 0x12};
    raw.insert(raw.end(), c.payload.begin(), c.payload.end());
    TRxPacket rx(raw.data(), static_cast<uint16_t>(raw.size()), nullptr);
    // The type is set after construction, so each row can pose as a confirm, an error confirm or
    // another type.
    rx.MMTYPE(c.type);
    tS_APFW_UPGRADE_Result r;
    // With the 0xCC fill, every expected field must really be written by the parser. This includes
    // the zeros expected when nothing was answered.
    std::memset(&r, 0xCC, sizeof r);
    Parse_APFW_UPGRADE_CNF(c.answered, rx, &r);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.cnf.byte0, c.byte0);
    EXPECT_EQ(r.cnf.code, c.code);
    EXPECT_EQ(r.cnf.value, c.value);
    if (c.text) {
      ASSERT_NE(r.cnf.text, nullptr);
      EXPECT_STREQ(r.cnf.text, c.text);
    } else {
      EXPECT_EQ(r.cnf.text, nullptr);
    }
    // Only the error confirm row has status 2. Its error fields are checked against that row's
    // payload.
    if (c.status == 2) {
      EXPECT_EQ(r.error_cnf.byte0, 1);
      EXPECT_EQ(r.error_cnf.byte1, 2);
      EXPECT_EQ(r.error_cnf.code, 0x1234);
    }
    // Free runs for every row, including those without text, and must leave text null afterwards.
    Free_APFW_UPGRADE_CNF(&r.cnf);
    EXPECT_EQ(r.cnf.text, nullptr);
  }
}

TEST(ApfwUpgradeConfirm, TextWithNulAndFullLength) {
  // The copy holds exactly the announced bytes and a terminator, whatever they contain.
  std::string text(300, 'x');
  // The NUL inside the text means that a copy which stopped at the first zero byte fails the
  // 300-byte memcmp.
  text[5] = '\0';
  // 0x012C in bytes 1-2 is 300, the text's full length.
  Bytes payload = WithText({0, 0x01, 0x2C, 0, 3, 0, 0}, text);
  Bytes raw = {0x89, 0x12};
  raw.insert(raw.end(), payload.begin(), payload.end());
  TRxPacket rx(raw.data(), static_cast<uint16_t>(raw.size()), nullptr);
  rx.MMTYPE(0xA051);
  tS_APFW_UPGRADE_Result r;
  Parse_APFW_UPGRADE_CNF(true, rx, &r);
  ASSERT_NE(r.cnf.text, nullptr);
  EXPECT_EQ(std::memcmp(r.cnf.text, text.data(), text.size()), 0);
  // Index 300 must hold the terminator, so the copy has room for 301 bytes.
  EXPECT_EQ(r.cnf.text[300], '\0');
  Free_APFW_UPGRADE_CNF(&r.cnf);
}

}  // namespace
