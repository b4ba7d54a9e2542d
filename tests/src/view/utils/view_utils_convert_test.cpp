// Conversions of the GUI helpers: MAC texts and bytes, hexadecimal texts, 48-bit buffers, time stamps,
// UTF-8 texts. None of them needs a display.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "utils.h"
#include "wxMacAddr.h"

namespace {

struct MacTextCase {
  const char* text;
  uint8_t bytes[6];
};

class ViewUtilsMacTextTest : public testing::TestWithParam<MacTextCase> {};

// Both buffers start filled with 0xEE, so a byte the conversion leaves unwritten shows up as a
// mismatch; the zero bytes expected for unread fields prove that the conversion clears them rather
// than skipping them.
TEST_P(ViewUtilsMacTextTest, TextToBytesBothStringKinds) {
  const MacTextCase& c = GetParam();
  uint8_t fromStd[6] = {0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE};
  uint8_t fromWx[6] = {0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE};
  utils::ConvertMACAddress(std::string(c.text), fromStd);
  utils::ConvertMACAddress(wxString(c.text), fromWx);
  EXPECT_EQ(0, std::memcmp(fromStd, c.bytes, 6)) << c.text;
  EXPECT_EQ(0, std::memcmp(fromWx, c.bytes, 6)) << c.text;
}

// Each case runs through both the std::string and the wxString overloads, so the two text kinds
// must agree on the short, garbled and empty inputs as well as on the plain ones.
INSTANTIATE_TEST_SUITE_P(
    Cases, ViewUtilsMacTextTest,
    testing::Values(MacTextCase{"00:0a:10:ff:01:02", {0x00, 0x0a, 0x10, 0xff, 0x01, 0x02}},
                    MacTextCase{"A1:B2:C3:D4:E5:F6", {0xa1, 0xb2, 0xc3, 0xd4, 0xe5, 0xf6}},
                    // Only the low byte of a longer field counts.
                    MacTextCase{"123:4:5:6:7:8", {0x23, 0x04, 0x05, 0x06, 0x07, 0x08}},
                    MacTextCase{"1:2:3:4:5:6", {1, 2, 3, 4, 5, 6}},
                    // Fields that cannot be read leave their bytes zero.
                    MacTextCase{"aa:bb", {0xaa, 0xbb, 0, 0, 0, 0}},
                    MacTextCase{"zz:11:22:33:44:55", {0, 0, 0, 0, 0, 0}},
                    MacTextCase{"", {0, 0, 0, 0, 0, 0}}));

// Bytes are printed as two lower-case hex digits each, so a leading zero is kept: 0x0A becomes
// "0a", not "a".
TEST(ViewUtilsMacBytesTest, BytesToTextIsLowerCaseWithColons) {
  const uint8_t mac[6] = {0x0A, 0x1B, 0x2C, 0x3D, 0x4E, 0x5F};
  std::string text;
  wxString wtext;
  utils::ConvertMACAddress(mac, text);
  utils::ConvertMACAddress(mac, wtext);
  EXPECT_EQ(text, "0a:1b:2c:3d:4e:5f");
  EXPECT_EQ(wtext, wxString("0a:1b:2c:3d:4e:5f"));
}

// Text built from a string is kept as given, upper case included, and is not lower-cased. Bytes
// read back from it come from that text. After assigning the object a new value, the source object
// must still give its own text.
TEST(ViewUtilsMacBytesTest, WrapperKeepsTheTextItWasBuiltFromAndCopiesDeeply) {
  wxMacAddr upper(wxString("0A:1B:2C:3D:4E:5F"));
  wxMacAddr copy(upper);
  std::string text;
  copy.GetValue(text);
  EXPECT_EQ(text, "0A:1B:2C:3D:4E:5F");
  uint8_t bytes[6];
  copy.GetValue(bytes);
  EXPECT_EQ(bytes[0], 0x0A);
  EXPECT_EQ(bytes[5], 0x5F);
  const uint8_t other[6] = {1, 2, 3, 4, 5, 6};
  copy = wxMacAddr(other);
  wxString wtext;
  copy.GetValue(wtext);
  EXPECT_EQ(wtext, wxString("01:02:03:04:05:06"));
  upper.GetValue(text);
  EXPECT_EQ(text, "0A:1B:2C:3D:4E:5F");  // the original is not shared with the copy
}

// Only six bytes are written, most significant first. 0x7FFFA1B2C3D4E5F6 keeps its low 48 bits,
// 0xA1B2C3D4E5F6, so buf[0] is 0xA1. For -1 those 48 bits are all ones, giving six 0xFF. A null
// buffer is refused with false.
TEST(ViewUtilsToBufTest, WritesLow48BitsMostSignificantFirst) {
  uint8_t buf[8] = {0, 0, 0, 0, 0, 0, 0x77, 0x77};
  ASSERT_TRUE(utils::ToBuf(buf, 0x7FFFA1B2C3D4E5F6LL));
  const uint8_t expected[8] = {0xA1, 0xB2, 0xC3, 0xD4, 0xE5, 0xF6, 0x77, 0x77};
  EXPECT_EQ(0, std::memcmp(buf, expected, 8));  // bits above 47 dropped, nothing past byte 5 written
  ASSERT_TRUE(utils::ToBuf(buf, -1));
  for (int i = 0; i < 6; ++i) EXPECT_EQ(buf[i], 0xFF);
  EXPECT_FALSE(utils::ToBuf(nullptr, 1));
}

struct HexCase {
  const char* text;
  long long value;
};

class ViewUtilsToLongLongTest : public testing::TestWithParam<HexCase> {};

// Colons are dropped before reading, and reading stops at the first non-hex character. "0A:1B" is
// read as 0x0A1B, "12zz" as 0x12, and text with no digits gives 0.
TEST_P(ViewUtilsToLongLongTest, ReadsHexWithoutColons) {
  EXPECT_EQ(utils::ToLongLong(wxString(GetParam().text)), GetParam().value) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(Cases, ViewUtilsToLongLongTest,
                         testing::Values(HexCase{"0A:1B", 0x0A1B}, HexCase{"ff", 255}, HexCase{"", 0},
                                         HexCase{"a1:b2:c3:d4:e5:f6", 0xA1B2C3D4E5F6LL},
                                         HexCase{"xyz", 0}, HexCase{":::", 0}, HexCase{"12zz", 0x12},
                                         // far too long: clamped, never wrapped or undefined
                                         HexCase{"ffffffffffffffffffffffff", 0x7FFFFFFFFFFFFFFFLL}));

// The MAC text is read back as 0x0013D700ABCD. Because ToBuf always writes six bytes, the leading
// zero byte is restored too, and the round trip gives the original array.
TEST(ViewUtilsRoundTripTest, MacBytesThroughToLongLongAndToBuf) {
  const uint8_t mac[6] = {0x00, 0x13, 0xd7, 0x00, 0xab, 0xcd};
  wxString text;
  utils::ConvertMACAddress(mac, text);
  uint8_t back[6];
  ASSERT_TRUE(utils::ToBuf(back, utils::ToLongLong(text)));
  EXPECT_EQ(0, std::memcmp(back, mac, 6));
}

// tm_mon counts from zero and tm_year from 1900. The stamp has eight date digits, an underscore at
// index 8 and six time digits, 15 characters in all, which is the shape checked for Now.
TEST(ViewUtilsTextTest, TimeStampVersionAndUtf8) {
  std::tm when{};
  when.tm_year = 2021 - 1900;
  when.tm_mon = 2;
  when.tm_mday = 4;
  when.tm_hour = 9;
  when.tm_min = 5;
  when.tm_sec = 3;
  EXPECT_EQ(utils::FormatTimeStamp(when), "20210304_090503");
  wxString now;
  utils::Now(now);
  EXPECT_EQ(now.length(), 15u);
  EXPECT_EQ(now[8], '_');
  EXPECT_EQ(utils::GetAppVersionInfo(), wxString("v1.0"));

  const std::string utf8 = "Wohnzimmer \xC3\xBC" "ber";  // "Wohnzimmer über"
  // The sixteen bytes include one two-byte sequence that decodes to a single character, so the
  // wide string is 15 long. Converting back must give the same bytes.
  wxString w = utils::towxString(utf8);
  EXPECT_EQ(w.length(), 15u);
  EXPECT_EQ(utils::tostdString(w), utf8);
  EXPECT_TRUE(utils::towxString("\xFF\xFE broken").empty());
}

// Malformed UTF-8 converts to nothing, never to other text: overlong forms (which the toolkit's decoder
// would re-encode, turning "\xC0\xAE" into "."), surrogates, code points past U+10FFFF, cut sequences.
TEST(ViewUtilsTextTest, OnlyWellFormedUtf8Converts) {
  for (const char* bad : {"\xC0\xAE\xC0\xAE/x", "\xE0\x88\xAF", "\xF0\x80\x80\xAF", "\xED\xA0\x80",
                          "\xF4\x90\x80\x80", "\xE2\x82", "ok\xC3", "\x80"})
    EXPECT_TRUE(utils::towxString(bad).empty()) << bad;
  // The last value is built with an explicit length so its embedded NUL is kept. The round trip
  // must carry all three bytes and not stop at the NUL.
  for (const std::string& good : {std::string("\xC8\xAF"), std::string("\xE2\x82\xAC"), std::string("\xF0\x9F\x94\x8C"),
                                 std::string("\xF4\x8F\xBF\xBF"), std::string("\xED\x9F\xBF"), std::string("a\0b", 3)})
    EXPECT_EQ(utils::tostdString(utils::towxString(good)), good);
}

}  // namespace
