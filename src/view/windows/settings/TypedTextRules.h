// Readers of what a user types into the parameter windows and of the fixed text parameters they show,
// and the small rules every parameter window shares. Plain code: no window, no wxWidgets.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace settings_rules {

// The text parameters (HFIDs, ODM private string) hold 64 one-byte items.
constexpr size_t kTextParamBytes = 64;

// The whole text is a base-10 integer of the signed 32-bit range: leading white space and one sign
// allowed, at least one digit, nothing after the digits. False, value untouched, otherwise.
bool ReadStrictDecimal(const std::string& text, int32_t& value);
// The same, and the number lies in 0 to 65535: a 16-bit parameter never receives a wrapped value.
bool ReadU16Decimal(const std::string& text, uint16_t& value);
// The same, and the number lies in -32768 to 32767 (a signed 16-bit parameter).
bool ReadS16Decimal(const std::string& text, int16_t& value);
// A text that begins with a base-10 number (leading white space and one sign allowed, at least one
// digit) gives that number, whatever follows it; the result is the number modulo 2^32 (a negative
// one in two's complement), so its low bits are those of the number however long it is. False, value
// untouched, when the text does not begin with a number.
bool ReadLeadingDecimal(const std::string& text, uint32_t& value);
// True when the text begins with a base-10 number, as ReadLeadingDecimal reads it, that lies outside
// 0 to `max` (negative, or above it however long): a field whose parameter cannot hold the number is
// refused rather than cut to the parameter's bits.
bool LeadingDecimalBeyond(const std::string& text, uint32_t max);

// The bytes form well-formed UTF-8 (no overlong forms, no surrogates, nothing above U+10FFFF).
bool IsWellFormedUtf8(const std::string& bytes);
// Characters (code points) of a UTF-8 text; a byte that starts no well-formed sequence counts as one.
size_t Utf8Length(const std::string& bytes);
// The first `count` characters of a UTF-8 text (the whole text when it has fewer).
std::string Utf8Prefix(const std::string& bytes, size_t count);

// What a fixed text parameter shows: its bytes up to the first zero byte. When those bytes are not
// UTF-8, `text` holds them with every byte that starts no well-formed sequence replaced by U+FFFD, and
// `wellFormed` is false: such a text cannot be written back as it was shown.
struct StoredText {
  std::string text;  // UTF-8
  bool wellFormed = true;
};
StoredText ReadStoredText(const std::vector<uint8_t>& bytes);
// A text fits a text parameter when its UTF-8 form takes at most 64 bytes.
inline bool FitsTextParam(const std::string& utf8) { return utf8.size() <= kTextParamBytes; }

// The folder of a chosen file: everything before its last '/' ("/" for a file in the root folder;
// empty when the path names no folder).
std::string FolderOf(const std::string& path);

}  // namespace settings_rules
