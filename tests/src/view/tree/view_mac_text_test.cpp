// The check of a typed MAC text before it is written to an adapter's flash header.
#include <gtest/gtest.h>

#include <string>

#include "MacText.h"

namespace {

// Parse accepts exactly six colon-separated fields of one or two hex digits in either case. It
// refuses spaces, signs, "0x", other separators, empty fields and a leading or trailing colon.
TEST(MacTextTest, OnlySixFieldsOfOneOrTwoHexDigits) {
  struct Case {
    const char* text;
    bool ok;
    unsigned char mac[6];
  };
  const Case cases[] = {
      {"00:b0:52:0a:0b:0c", true, {0x00, 0xb0, 0x52, 0x0a, 0x0b, 0x0c}},
      {"00:B0:52:0A:0b:0C", true, {0x00, 0xb0, 0x52, 0x0a, 0x0b, 0x0c}},
      {"0:1:2:3:4:5", true, {0, 1, 2, 3, 4, 5}},
      {"ff:ff:ff:ff:ff:ff", true, {0xff, 0xff, 0xff, 0xff, 0xff, 0xff}},
      {"abc", false, {}},
      {"", false, {}},
      {"00:11:22:33:44", false, {}},
      {"00:11:22:33:44:55:66", false, {}},
      {"000:11:22:33:44:55", false, {}},
      {"00:11::33:44:55", false, {}},
      {"00:11:22:33:44:5g", false, {}},
      {"00:11:22:33:44:55:", false, {}},
      {":00:11:22:33:44:55", false, {}},
      {"00-11-22-33-44-55", false, {}},
      {" 00:11:22:33:44:55", false, {}},
      {"00:11:22:33:44:55 ", false, {}},
      {"+0:11:22:33:44:55", false, {}},
      {"0x:11:22:33:44:55", false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Starting from nines shows that a refused text leaves all six bytes untouched, even when its
    // first fields were valid.
    unsigned char mac[6] = {9, 9, 9, 9, 9, 9};
    EXPECT_EQ(mac_text::Parse(c.text, mac), c.ok);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(mac[i], c.ok ? c.mac[i] : 9) << i;
  }
  unsigned char mac[6] = {9, 9, 9, 9, 9, 9};
  // The string is built with length 17, so the NUL is inside it; the whole string is checked
  // rather than stopping at the NUL.
  EXPECT_FALSE(mac_text::Parse(std::string("00:11:22\0:33:44:55", 17), mac)) << "an embedded NUL";
}

}  // namespace
