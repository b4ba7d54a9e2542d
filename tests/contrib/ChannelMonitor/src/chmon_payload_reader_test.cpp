// The bounds-checked payload reader, the bit-field stream and the fixed-point conversion.
#include <gtest/gtest.h>

#include <vector>

#include "payload_reader.h"
#include "process_vyra_meas.h"
#include "support/chmon/meas_payload_builder.h"

using namespace chmon;

// The reader is little-endian. le16 at 0 reads 01 02 as 0x0201, and le32 at 1 reads 02 03 04 FE as
// 0xFE040302. s8 takes 0xFE as two's complement, giving -2.
TEST(ChmonPayloadReader, ReadsInsideAndFlagsOverrun) {
  const std::vector<uint8_t> bytes = {0x01, 0x02, 0x03, 0x04, 0xFE};
  PayloadReader r(bytes.data(), bytes.size());
  EXPECT_EQ(r.le16(0), 0x0201);
  EXPECT_EQ(r.le32(1), 0xFE040302u);
  EXPECT_EQ(r.s8(4), -2);
  EXPECT_FALSE(r.overrun());
  // A read of zero bytes that starts exactly at the end is still inside the payload, but a single
  // byte there is not.
  EXPECT_TRUE(r.has(5, 0));
  EXPECT_FALSE(r.has(5, 1));
  // SIZE_MAX plus 2 would wrap to 1 if the end were found by adding, which is below the size of 5,
  // so has must still refuse it.
  EXPECT_FALSE(r.has(SIZE_MAX, 2));  // no wrap-around
  // This read needs bytes 2 to 5, but the payload holds bytes 0 to 4. The failed read yields 0 and
  // sets the overrun flag, which was still false before it.
  EXPECT_EQ(r.le32(2), 0u);          // one byte short
  EXPECT_TRUE(r.overrun());
}

TEST(ChmonPayloadReader, NullOrEmptyPayloadReadsNothing) {
  // A null pointer with a length of 10 is treated as a payload of size 0. Every read then fails:
  // u8 gives 0, mac gives an empty string, and overrun is set.
  PayloadReader r(nullptr, 10);
  EXPECT_EQ(r.size(), 0u);
  EXPECT_EQ(r.u8(0), 0);
  EXPECT_TRUE(r.overrun());
  EXPECT_EQ(r.mac(0), "");
}

TEST(ChmonPayloadReader, MacIsLowerCaseColonSeparated) {
  const std::vector<uint8_t> bytes = {0xFF, 0x00, 0xAB, 0xCD, 0xEF, 0x01, 0x02, 0x9A};
  PayloadReader r(bytes.data(), bytes.size());
  // Bytes 2 to 7 are written as two lowercase hex digits each, joined by colons. GetMacAddress on
  // the same reader gives the same text.
  EXPECT_EQ(r.mac(2), "ab:cd:ef:01:02:9a");
  EXPECT_EQ(ProcessVyraMeas::GetMacAddress(r), "ab:cd:ef:01:02:9a");
}

TEST(ChmonPayloadReader, GetNextFieldCrossesByteBoundary) {
  const std::vector<uint8_t> bytes = {0xE3, 0x05};
  PayloadReader r(bytes.data(), bytes.size());
  BitReader bits(r, 0, BitReader::kByteUnits);
  // Bits are taken from the low end of each unit. The low 5 bits of 0xE3 are 3. The next 7 bits
  // are the top 3 of 0xE3 (7) plus the low 4 of 0x05 shifted up by 3: 40 + 7 = 0x2F. This leaves
  // the cursor at bit 4 of unit 1.
  EXPECT_EQ(bits.next(5), 3u);
  EXPECT_EQ(bits.next(7), 0x2Fu);
  EXPECT_EQ(bits.cursor(), 4u);
  EXPECT_EQ(bits.position(), 1u);
  EXPECT_FALSE(bits.overrun());
}

TEST(ChmonPayloadReader, FieldEndingAtTheTopOfTheLastUnitDoesNotReadBeyond) {
  const std::vector<uint8_t> bytes = {0x80};
  PayloadReader r(bytes.data(), bytes.size());
  BitReader bits(r, 0, BitReader::kByteUnits);
  // In 0x80, bit 0 is 0, and the remaining 7 bits are 0x80 >> 1 = 0x40. That field ends exactly at
  // the top of the only byte, so no overrun is flagged until one more bit is asked for.
  EXPECT_EQ(bits.next(1), 0u);
  EXPECT_EQ(bits.next(7), 0x40u);
  EXPECT_FALSE(bits.overrun());
  EXPECT_EQ(bits.next(1), 0u);  // nothing left
  EXPECT_TRUE(bits.overrun());
}

TEST(ChmonPayloadReader, GetNextField16RoundTripsPackedFields) {
  chmon_test::BitWriter w(16);
  const uint32_t fields[] = {0x7FF, 0x001, 0x555, 0x2AA, 0x400, 0x3FF};
  // Six 11-bit fields are packed into 16-bit units, so some fields straddle word boundaries. The
  // alternating patterns 0x555 and 0x2AA show any bit that lands one place off.
  for (uint32_t f : fields) w.put(f, 11);
  const auto& bytes = w.get();
  PayloadReader r(bytes.data(), bytes.size());
  BitReader bits(r, 0, BitReader::kWordUnits);
  for (uint32_t f : fields) EXPECT_EQ(bits.next(11), f);
  EXPECT_FALSE(bits.overrun());
}

TEST(ChmonPayloadReader, FixedPointAndSigned) {
  // With the last argument false, 0xFF is read as the 8-bit signed value -1. With 2 fraction bits
  // that is -1/4 = -0.25. With the argument true it is 255/4 = 63.75.
  EXPECT_FLOAT_EQ(FixedPointToFloat(0xFF, 8, 2, false), -0.25f);
  EXPECT_FLOAT_EQ(FixedPointToFloat(0xFF, 8, 2, true), 63.75f);
  EXPECT_FLOAT_EQ(FixedPointToFloat(0x1FF, 8, 2, true), 63.75f);  // only the low 8 bits count
  // The top bit of the given width acts as the sign. 0x2000 in 14 bits is 0x2000 - 0x4000 = -8192,
  // 0x1FFF is the largest positive value, and 0xFFF in 12 bits is -1.
  EXPECT_EQ(GetSigned(0x2000, 14), -8192);
  EXPECT_EQ(GetSigned(0x1FFF, 14), 8191);
  EXPECT_EQ(GetSigned(0xFFF, 12), -1);
}

TEST(ChmonPayloadReader, HeaderFieldsFromWords) {
  using namespace chmon_test;
  PayloadBuilder b = VyraCommon(0);
  // Five words follow the common header. Here 0x01800000 has bits 23 and 24 set, and 0x00712345
  // holds 0x12345 in its low bits with 7 above them. The expected field values below are read out
  // of these words.
  b.le32(0).le32(0).le32(0).le32(0x01800000).le32(0x00712345);
  PayloadReader r(b.get().data(), b.size());
  EXPECT_EQ(ProcessVyraMeas::GetHeaderField(r, MEAS_FIELD_IS_HPAV20), 3u);
  EXPECT_EQ(ProcessVyraMeas::GetHeaderField(r, MEAS_FIELD_CFR_WIDTH), 0u);
  EXPECT_EQ(ProcessVyraMeas::GetHeaderField(r, MEAS_FIELD_DATA_BITS), 0x12345u);
  EXPECT_EQ(ProcessVyraMeas::GetHeaderField(r, MEAS_FIELD_INTERVAL), 7u);
  // Field 24: mask 0xFFC00000 with shift 23 drops bit 22.
  PayloadBuilder c = VyraCommon(0);
  c.le32(0).le32(0).le32(0).le32(0).le32(0xFFC00000);
  PayloadReader rc(c.get().data(), c.size());
  // 0xFFC00000 shifted right by 23 gives 0x1FF, a 9-bit value. The read stays inside the built
  // payload, so overrun stays false.
  EXPECT_EQ(ProcessVyraMeas::GetHeaderField(rc, 24), 0x1FFu);
  EXPECT_FALSE(rc.overrun());
}
