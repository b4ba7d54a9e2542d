/*
 * Turns typed MAC text into six bytes in one left-to-right pass. The bytes are built in a local
 * array and copied out only after the whole text has matched.
 */
#include "MacText.h"

namespace mac_text {

namespace {
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
}  // namespace

bool Parse(const std::string& text, unsigned char (&mac)[6]) {
  unsigned char bytes[6] = {0, 0, 0, 0, 0, 0};
  size_t pos = 0;
  for (int field = 0; field < 6; ++field) {
    if (field > 0) {
      if (pos >= text.size() || text[pos] != ':') return false;
      ++pos;
    }
    int value = 0;
    int digits = 0;
    // Reading up to three digits lets a three-digit field such as "000" be counted and refused by
    // the check below, rather than split across two fields.
    while (pos < text.size() && digits < 3) {
      const int d = HexDigit(text[pos]);
      if (d < 0) break;
      value = value * 16 + d;
      ++digits;
      ++pos;
    }
    if (digits < 1 || digits > 2) return false;
    bytes[field] = static_cast<unsigned char>(value);
  }
  if (pos != text.size()) return false;
  for (int i = 0; i < 6; ++i) mac[i] = bytes[i];
  return true;
}

}  // namespace mac_text
