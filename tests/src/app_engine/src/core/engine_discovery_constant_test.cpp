// Reading the configured discovery request constant: 32 hexadecimal digits or nothing.
#include <cstring>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "core/DiscoveryRequestConstant.h"

namespace {

using engine_app::tE_ConstantText;

// Table-driven test of ParseDiscoveryRequestConstant: each case pairs an input text with the
// expected verdict. On kValid the 16-byte output must equal kValue and format back through
// DiscoveryRequestConstantText as upper-case digits. On kAbsent or kMalformed the output buffer
// must stay exactly as it was before the call.
struct Case {
  const char* name;
  std::string text;
  tE_ConstantText expected;
};

// The 16 bytes that every kValid case in kCases encodes.
const uint8_t kValue[16] = {0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77,
                            0x88, 0x99, 0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF};

// In nul_inside the literal is split after "\0" so the following '8' is not read as another octal
// digit; the explicit length 32 keeps the embedded NUL in the string.
const Case kCases[] = {
    {"empty", "", tE_ConstantText::kAbsent},
    {"blanks_only", " \t\r\n", tE_ConstantText::kAbsent},
    {"upper_case", "00112233445566778899AABBCCDDEEFF", tE_ConstantText::kValid},
    {"lower_case", "00112233445566778899aabbccddeeff", tE_ConstantText::kValid},
    {"blanks_around", "  00112233445566778899aAbBcCdDeEfF\r\n", tE_ConstantText::kValid},
    {"one_digit_short", "00112233445566778899AABBCCDDEEF", tE_ConstantText::kMalformed},
    {"one_digit_long", "00112233445566778899AABBCCDDEEFF0", tE_ConstantText::kMalformed},
    {"hex_prefix", "0x00112233445566778899AABBCCDDEE", tE_ConstantText::kMalformed},
    {"separators", "00:11:22:33:44:55:66:77:88:99:AA:BB:CC:DD:EE:FF", tE_ConstantText::kMalformed},
    {"blank_inside", "0011223344556677 8899AABBCCDDEEF", tE_ConstantText::kMalformed},
    {"not_hex", "0011223344556677889GAABBCCDDEEFF", tE_ConstantText::kMalformed},
    {"nul_inside", std::string("0011223344556677\0" "899AABBCCDDEEFF", 32), tE_ConstantText::kMalformed},
    {"high_bytes", std::string(32, '\xC3'), tE_ConstantText::kMalformed},
};

// Lets gtest print a failing parameter by its name.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class DiscoveryConstantText : public ::testing::TestWithParam<Case> {};

TEST_P(DiscoveryConstantText, Parses) {
  const Case& c = GetParam();
  uint8_t out[16];
  // The 0x5A fill makes any write into the buffer detectable.
  std::memset(out, 0x5A, sizeof out);
  EXPECT_EQ(engine_app::ParseDiscoveryRequestConstant(c.text, out), c.expected);
  if (c.expected == tE_ConstantText::kValid) {
    EXPECT_EQ(std::memcmp(out, kValue, sizeof out), 0);
    // Output is upper case even when the input was lower or mixed case.
    EXPECT_EQ(engine_app::DiscoveryRequestConstantText(out), "00112233445566778899AABBCCDDEEFF");
  } else {
    for (uint8_t b : out) EXPECT_EQ(b, 0x5A) << "written although not valid";
  }
}

// Each case's name becomes its test name suffix, such as Parses/blank_inside.
INSTANTIATE_TEST_SUITE_P(Cases, DiscoveryConstantText, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& i) { return std::string(i.param.name); });

}  // namespace
