// The MAC-text parser: group by group, no validation, never past the text's end.
#include <array>
#include <string>

#include <gtest/gtest.h>

#include "MACAddressUtils.h"

namespace {

using Mac = std::array<uint8_t, 6>;

struct AtonCase {
  const char* text;
  Mac mac;
};

class EtherAton : public ::testing::TestWithParam<AtonCase> {};

TEST_P(EtherAton, Parses) {
  // The output starts as 0xAA in every byte, so a byte the parser leaves unwritten cannot pass for
  // an expected 0; every case below expects all six bytes to be written.
  Mac out;
  out.fill(0xAA);
  ETHER_ATON(GetParam().text, out.data());
  EXPECT_EQ(out, GetParam().mac) << GetParam().text;
}

// The short and empty texts expect zeros in every group they lack, so the parser writes all six
// bytes even when the text ends early. The seven-group text shows that reading stops after six
// groups.
INSTANTIATE_TEST_SUITE_P(
    Table, EtherAton,
    ::testing::Values(AtonCase{"00:1a:2B:3c:4D:5e", {0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E}},
                      AtonCase{"FF:FF:FF:FF:FF:FF", {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
                      AtonCase{"00-11-22-33-44-55", {0x00, 0x11, 0x22, 0x33, 0x44, 0x55}},
                      AtonCase{"00:11:zz:33:44:55", {0x00, 0x11, 0x00, 0x33, 0x44, 0x55}},  // non-digits are 0
                      // One-digit groups pass checkMacAddrFormat: each is one byte, as written.
                      AtonCase{"0:1:2:3:4:5", {0x00, 0x01, 0x02, 0x03, 0x04, 0x05}},
                      AtonCase{"a:0B:c:D:e0:F", {0x0A, 0x0B, 0x0C, 0x0D, 0xE0, 0x0F}},
                      AtonCase{"00:11:22:33:44:", {0x00, 0x11, 0x22, 0x33, 0x44, 0x00}},  // trailing ':'
                      AtonCase{"001:1:22:33:44:55", {0x00, 0x01, 0x22, 0x33, 0x44, 0x55}},  // third digit ignored
                      AtonCase{"00:11:22:33:44:55:66", {0x00, 0x11, 0x22, 0x33, 0x44, 0x55}},  // seventh group unread
                      AtonCase{"12:34", {0x12, 0x34, 0, 0, 0, 0}},                     // short: the rest is 0
                      AtonCase{"", {0, 0, 0, 0, 0, 0}}));

// A null text still clears all six output bytes. The second call passes only if a null output
// pointer is checked before anything is written.
TEST(EtherAtonNull, NullTextGivesZeroesAndNullOutputIsIgnored) {
  Mac out;
  out.fill(0xAA);
  ETHER_ATON(nullptr, out.data());
  EXPECT_EQ(out, (Mac{0, 0, 0, 0, 0, 0}));
  ETHER_ATON("00:11:22:33:44:55", nullptr);
}

// Both letter cases map to 10–15, and any other character, 'g' or ':', maps to 0. That is why the
// "zz" group above reads as 0x00.
TEST(EtherAtonDigits, HexDigitValues) {
  EXPECT_EQ(HexDigitValue('0'), 0);
  EXPECT_EQ(HexDigitValue('9'), 9);
  EXPECT_EQ(HexDigitValue('a'), 10);
  EXPECT_EQ(HexDigitValue('F'), 15);
  EXPECT_EQ(HexDigitValue('g'), 0);
  EXPECT_EQ(HexDigitValue(':'), 0);
}

}  // namespace
