// Reading and printing the configured discovery request constant.
#include "core/DiscoveryRequestConstant.h"

#include <cstdio>

namespace engine_app {

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

}  // namespace

// Blanks are trimmed from both ends first, so " 00…FF\n" parses like the bare 32 digits, while a
// blank between digits fails the digit check below.
tE_ConstantText ParseDiscoveryRequestConstant(const std::string& text, uint8_t (&out)[16]) {
  size_t begin = 0, end = text.size();
  while (begin < end && IsBlank(text[begin])) ++begin;
  while (end > begin && IsBlank(text[end - 1])) --end;
  // Blank or empty text counts as nothing configured, not as malformed.
  if (begin == end) return tE_ConstantText::kAbsent;
  // Exactly two digits per byte: a shorter or longer text is refused, not padded or cut.
  if (end - begin != 2 * sizeof out) return tE_ConstantText::kMalformed;
  // Decoding goes into a local buffer and is copied out only at the end, so a bad digit late in
  // the text leaves `out` untouched.
  uint8_t bytes[sizeof out];
  for (size_t i = 0; i < sizeof out; ++i) {
    const int hi = HexDigit(text[begin + 2 * i]);
    const int lo = HexDigit(text[begin + 2 * i + 1]);
    if (hi < 0 || lo < 0) return tE_ConstantText::kMalformed;
    // The first digit of each pair is the high nibble: "A7" gives hi 10 and lo 7, so 10 << 4 | 7 =
    // 0xA7 = 167.
    bytes[i] = static_cast<uint8_t>(hi << 4 | lo);
  }
  for (size_t i = 0; i < sizeof out; ++i) out[i] = bytes[i];
  return tE_ConstantText::kValid;
}

std::string DiscoveryRequestConstantText(const uint8_t (&bytes)[16]) {
  std::string text;
  char digits[3];
  for (uint8_t b : bytes) {
    // "%02X" writes two upper-case digits plus the terminator, which is why `digits` holds 3
    // chars; 0x0b becomes "0B".
    std::snprintf(digits, sizeof digits, "%02X", b);
    text += digits;
  }
  return text;
}

}  // namespace engine_app
