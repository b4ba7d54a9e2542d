// TOctetStream: byte order of pushes and reads, front and back removal, and its guard rails.
#include <gtest/gtest.h>

#include "n2/octet_stream.h"

namespace {

// Copies the list into a vector to get a contiguous pointer for the constructor.
TOctetStream Bytes(std::initializer_list<uint8_t> b) {
  std::vector<uint8_t> v(b);
  return TOctetStream(v.data(), static_cast<uint16_t>(v.size()));
}

TEST(OctetStream, PushesWriteLittleEndianAndReadsTakeTheOrderFlag) {
  TOctetStream s;
  // The push stores 34 12; read flag 1 gives little-endian, flag 0 big-endian.
  s.push_back(static_cast<uint16_t>(0x1234));
  EXPECT_EQ(s.toTU16(0, 1), 0x1234);
  EXPECT_EQ(s.toTU16(0, 0), 0x3412);

  s.push_back(static_cast<uint32_t>(0xA1B2C3D4));
  EXPECT_EQ(s, Bytes({0x34, 0x12, 0xD4, 0xC3, 0xB2, 0xA1}));
  EXPECT_EQ(s.toTU32(2, 1), 0xA1B2C3D4u);
  EXPECT_EQ(s.toTU32(2, 0), 0xD4C3B2A1u);
  // Bytes 34 12 D4 read little-endian give 0xD41234.
  EXPECT_EQ(s.toTU24(0, 1), 0xD41234u);
  EXPECT_EQ(s.toTU24(0, 0), 0x3412D4u);
  EXPECT_EQ(s.GetNBytes(5, 1, 0), 0xA1u);
}

TEST(OctetStream, EightByteReadsInBothOrders) {
  TOctetStream s = Bytes({1, 2, 3, 4, 5, 6, 7, 8});
  EXPECT_EQ(s.toT64(0, 1), 0x0807060504030201ull);
  EXPECT_EQ(s.toT64(0, 0), 0x0102030405060708ull);
}

TEST(OctetStream, PushFrontPrependsLittleEndian) {
  TOctetStream s = Bytes({0xAA});
  s.push_front(static_cast<uint16_t>(0x1234));
  EXPECT_EQ(s, Bytes({0x34, 0x12, 0xAA}));
  s.push_front(static_cast<uint8_t>(0x01));
  // A pushed stream goes in front in its own order, not reversed.
  s.push_front(Bytes({0xF0, 0xF1}));
  EXPECT_EQ(s, Bytes({0xF0, 0xF1, 0x01, 0x34, 0x12, 0xAA}));
}

TEST(OctetStream, PopFrontAndBack) {
  TOctetStream s = Bytes({1, 2, 3, 4, 5});
  // Each pop returns the bytes it removed; popping zero returns an empty stream and changes
  // nothing.
  EXPECT_EQ(s.pop_front(0), TOctetStream());
  EXPECT_EQ(s.size(), 5);
  EXPECT_EQ(s.pop_front(2), Bytes({1, 2}));
  EXPECT_EQ(s.pop_back(1), Bytes({5}));
  EXPECT_EQ(s, Bytes({3, 4}));
  EXPECT_EQ(s.pop_front(s.size()), Bytes({3, 4}));
  EXPECT_TRUE(s.empty());
}

TEST(OctetStream, ConstructorsAndReset) {
  EXPECT_EQ(TOctetStream(3), Bytes({0, 0, 0}));
  TOctetStream s = Bytes({9, 8});
  s.set(7, 1);
  EXPECT_EQ(s[1], 7);
  s.reset();
  EXPECT_EQ(s.size(), 0);
}

using OctetStreamDeathTest = ::testing::Test;

// Out-of-range positions are program errors: they end the process through the assertion log.
TEST(OctetStreamDeathTest, PositionChecksAreAssertions) {
  TOctetStream two = Bytes({1, 2});
  EXPECT_EXIT((void)two[2], ::testing::ExitedWithCode(1), "");
  // Two bytes from position 1 would need position 2, one past the end.
  EXPECT_EXIT((void)two.toTU16(1, 1), ::testing::ExitedWithCode(1), "");
  EXPECT_EXIT((void)two.toTU32(0, 1), ::testing::ExitedWithCode(1), "");
  EXPECT_EXIT((void)TOctetStream().toTU16(0, 1), ::testing::ExitedWithCode(1), "");
  EXPECT_EXIT((void)two.pop_front(3), ::testing::ExitedWithCode(1), "");
  EXPECT_EXIT((void)two.pop_back(3), ::testing::ExitedWithCode(1), "");
  // Position 2 is past the last byte of the two.
  EXPECT_EXIT(two.set(0, 2), ::testing::ExitedWithCode(1), "");
}

}  // namespace
