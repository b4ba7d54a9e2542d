// Readers of typed numbers and of stored texts, and UTF-8 walking, for the parameter windows.
#include "TypedTextRules.h"

#include <limits>

namespace settings_rules {

namespace {

// Matches the six characters that isspace accepts in the C locale, without depending on the
// current locale.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// Length of the well-formed UTF-8 sequence starting at `at`, or 0 when none starts there.
size_t SequenceAt(const std::string& s, size_t at) {
  const auto byte = [&](size_t i) { return static_cast<uint8_t>(s[i]); };
  const uint8_t b0 = byte(at);
  // A byte below 0x80 is a one-byte character. Continuation bytes 80 to BF, C0, C1 and F5 to FF
  // all reach the final else and return 0.
  if (b0 < 0x80) return 1;
  size_t length = 0;
  uint8_t low = 0x80, high = 0xBF;  // the allowed range of the second byte
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    length = 2;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    length = 3;
    if (b0 == 0xE0) low = 0xA0;   // no overlong form
    if (b0 == 0xED) high = 0x9F;  // no surrogate
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    length = 4;
    if (b0 == 0xF0) low = 0x90;   // no overlong form
    if (b0 == 0xF4) high = 0x8F;  // nothing above U+10FFFF
  } else {
    return 0;
  }
  // A sequence cut off by the end of the string gives 0. For example, "\xE2\x82" at position 0 has
  // 2 bytes left where 3 are needed.
  if (s.size() - at < length) return 0;
  if (byte(at + 1) < low || byte(at + 1) > high) return 0;
  // Each byte after the second must be a continuation byte in 80 to BF.
  for (size_t i = 2; i < length; ++i)
    if (byte(at + i) < 0x80 || byte(at + i) > 0xBF) return 0;
  return length;
}

}  // namespace

// The negative limit is 2147483648, so "-2147483648" gives INT32_MIN while "2147483648" fails.
// Text such as "12 " fails because of the trailing blank.
bool ReadStrictDecimal(const std::string& text, int32_t& value) {
  size_t i = 0;
  while (i < text.size() && IsBlank(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  // Empty text, blanks alone, or a sign with no digits fail here.
  if (i == text.size()) return false;
  // Accumulated as a magnitude with a bound, so no digit count overflows it.
  const int64_t limit = negative ? -static_cast<int64_t>(std::numeric_limits<int32_t>::min())
                                 : static_cast<int64_t>(std::numeric_limits<int32_t>::max());
  int64_t magnitude = 0;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c < '0' || c > '9') return false;
    magnitude = magnitude * 10 + (c - '0');
    // The check after every digit keeps the magnitude at most limit*10+9, well within int64_t.
    if (magnitude > limit) return false;
  }
  value = static_cast<int32_t>(negative ? -magnitude : magnitude);
  return true;
}

bool ReadU16Decimal(const std::string& text, uint16_t& value) {
  int32_t number = 0;
  // The text is read in 32 bits and the range checked afterwards, so "70000" fails instead of
  // wrapping to 4464.
  if (!ReadStrictDecimal(text, number) || number < 0 || number > 0xFFFF) return false;
  value = static_cast<uint16_t>(number);
  return true;
}

bool ReadS16Decimal(const std::string& text, int16_t& value) {
  int32_t number = 0;
  if (!ReadStrictDecimal(text, number) || number < INT16_MIN || number > INT16_MAX) return false;
  value = static_cast<int16_t>(number);
  return true;
}

bool ReadLeadingDecimal(const std::string& text, uint32_t& value) {
  size_t i = 0;
  while (i < text.size() && IsBlank(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  if (i == text.size() || text[i] < '0' || text[i] > '9') return false;
  uint32_t number = 0;  // wraps modulo 2^32 by design: only the low bits are kept
  // For example, "4294967297" gives 1, and "-1" gives 0xFFFFFFFF. Any text after the digits, such
  // as " dB", is ignored.
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) number = number * 10u + uint32_t(text[i] - '0');
  value = negative ? 0u - number : number;
  return true;
}

bool LeadingDecimalBeyond(const std::string& text, uint32_t max) {
  size_t i = 0;
  while (i < text.size() && IsBlank(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  if (i == text.size() || text[i] < '0' || text[i] > '9') return false;
  uint64_t number = 0;  // stops growing once past max: never wraps
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
    if (number <= max) number = number * 10u + uint64_t(text[i] - '0');
  // "-0" counts as within range, and "-1" is beyond it. A text with no leading digit returns
  // false, leaving its handling to ReadLeadingDecimal's own failure.
  return number > max || (negative && number != 0);
}

bool IsWellFormedUtf8(const std::string& bytes) {
  for (size_t i = 0; i < bytes.size();) {
    const size_t n = SequenceAt(bytes, i);
    if (n == 0) return false;
    i += n;
  }
  return true;
}

size_t Utf8Length(const std::string& bytes) {
  size_t count = 0;
  for (size_t i = 0; i < bytes.size(); ++count) {
    const size_t n = SequenceAt(bytes, i);
    // A byte that starts no sequence counts as one character and advances one byte, so the loop
    // always moves forward.
    i += n == 0 ? 1 : n;
  }
  return count;
}

std::string Utf8Prefix(const std::string& bytes, size_t count) {
  size_t i = 0;
  for (size_t taken = 0; i < bytes.size() && taken < count; ++taken) {
    const size_t n = SequenceAt(bytes, i);
    i += n == 0 ? 1 : n;
  }
  // The cut never splits a well-formed sequence. A count of 0 gives an empty string.
  return bytes.substr(0, i);
}

StoredText ReadStoredText(const std::vector<uint8_t>& bytes) {
  StoredText shown;
  std::string raw;
  for (uint8_t b : bytes) {
    // Only the bytes before the first zero byte are shown. Without a zero byte, all bytes are
    // used.
    if (b == 0) break;
    raw.push_back(static_cast<char>(b));
  }
  for (size_t i = 0; i < raw.size();) {
    const size_t n = SequenceAt(raw, i);
    if (n == 0) {
      shown.text += "\xEF\xBF\xBD";  // U+FFFD in place of a byte that starts no character
      shown.wellFormed = false;
      ++i;
    } else {
      shown.text.append(raw, i, n);
      i += n;
    }
  }
  return shown;
}

std::string FolderOf(const std::string& path) {
  // Only '/' is treated as a separator: "a/b/c" gives "a/b", "/x" gives "/", and "x" gives an
  // empty string.
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return std::string();
  return slash == 0 ? std::string("/") : path.substr(0, slash);
}

}  // namespace settings_rules
