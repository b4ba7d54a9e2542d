// CRC-32 of IEEE 802.3: the check value and a few published vectors.
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "l2driver.h"
#include "n2/crc32.h"

namespace {

// Passes the string's bytes to Crc32, so the texts below can be written as literals.
uint32_t CrcOf(const std::string& s) {
  return Crc32(reinterpret_cast<const uint8_t*>(s.data()), s.size());
}

TEST(Crc32, KnownVectors) {
  // "123456789" gives the standard check value. The empty input must give 0.
  EXPECT_EQ(CrcOf("123456789"), 0xCBF43926u);
  EXPECT_EQ(CrcOf(""), 0x00000000u);
  EXPECT_EQ(CrcOf("a"), 0xE8B7BE43u);
  EXPECT_EQ(CrcOf("The quick brown fox jumps over the lazy dog"), 0x414FA339u);
  const uint8_t zeros[32] = {};
  EXPECT_EQ(Crc32(zeros, sizeof zeros), 0x190A55ADu);
}

TEST(Crc32, PlainEntryPointAndContinuation) {
  const char* text = "123456789";
  EXPECT_EQ(l2driver_CRC32(reinterpret_cast<const uint8_t*>(text), 9), 0xCBF43926u);
  // The CRC of the first four bytes, fed to Crc32Update with the other five, must equal the
  // one-pass value. So a returned CRC serves as the running state.
  uint32_t part = Crc32(reinterpret_cast<const uint8_t*>(text), 4);
  EXPECT_EQ(Crc32Update(part, reinterpret_cast<const uint8_t*>(text) + 4, 5), 0xCBF43926u);
}

// After the two leading bytes come byte0 = 1 and byte1 = 2, then the code read low byte first:
// 0x34, 0x12 → 0x1234. With one byte missing the call fails and leaves the code at 0.
TEST(ErrorConfirm, FieldsAndShortPayload) {
  const uint8_t body[] = {0x89, 0x12, 0x01, 0x02, 0x34, 0x12};
  TRxPacket rx(body, sizeof body, nullptr);
  tS_APL2C_ERROR_CNF cnf;
  ASSERT_TRUE(SetErrorCNFStruct(&cnf, rx));
  EXPECT_EQ(cnf.byte0, 1);
  EXPECT_EQ(cnf.byte1, 2);
  EXPECT_EQ(cnf.code, 0x1234);
  TRxPacket shorter(body, 5, nullptr);
  EXPECT_FALSE(SetErrorCNFStruct(&cnf, shorter));
  EXPECT_EQ(cnf.code, 0);
}

}  // namespace
