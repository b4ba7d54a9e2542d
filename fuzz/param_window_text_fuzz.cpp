// Fuzz target over the parameter windows' readers of typed and stored text: the strict decimal
// reader (checked against the C library's reading), the 16-bit range on top of it, UTF-8 walking, and
// the 64-byte text form of the identifier parameters (whatever is shown is UTF-8, and well-formed
// bytes come back unchanged), the signed 16-bit reader, and the leading-number reader (checked against
// the C library's reading of the digits that begin the text). Later windows add their readers here.
#include <cctype>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "TypedTextRules.h"

namespace {

// What the strict reader must agree with: strtoll over the whole text, nothing left, no hidden
// prefixes (strtoll takes none in base 10), the value within 32 bits.
bool Reference(const std::string& text, long long& value) {
  if (text.empty() || text.find('\0') != std::string::npos) return false;
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  if (i == text.size()) return false;
  for (size_t j = i; j < text.size(); ++j)
    if (text[j] < '0' || text[j] > '9') return false;
  errno = 0;
  char* end = nullptr;
  value = std::strtoll(text.c_str(), &end, 10);
  if (errno == ERANGE || *end != '\0') return false;
  return value >= INT32_MIN && value <= INT32_MAX;
}

// What the leading-number reader must agree with: blanks, one sign, a run of digits, whatever after;
// the number modulo 2^32. Runs of up to 19 digits are read by strtoull; longer ones are not compared.
bool LeadingReference(const std::string& text, bool& comparable, uint32_t& value) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  size_t end = i;
  while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
  if (end == i) return false;
  comparable = end - i <= 19;
  if (comparable) {
    const unsigned long long number = std::strtoull(text.substr(i, end - i).c_str(), nullptr, 10);
    value = static_cast<uint32_t>(number);
    if (negative) value = 0u - value;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);

  int32_t value = 0;
  long long expected = 0;
  const bool read = settings_rules::ReadStrictDecimal(text, value);
  if (read != Reference(text, expected)) std::abort();
  if (read && value != expected) std::abort();
  uint16_t v16 = 0;
  const bool read16 = settings_rules::ReadU16Decimal(text, v16);
  if (read16 != (read && value >= 0 && value <= 0xFFFF)) std::abort();
  if (read16 && v16 != value) std::abort();

  int16_t s16 = 0;
  const bool readS16 = settings_rules::ReadS16Decimal(text, s16);
  if (readS16 != (read && value >= INT16_MIN && value <= INT16_MAX)) std::abort();
  if (readS16 && s16 != value) std::abort();

  uint32_t leading = 0, expectedLeading = 0;
  bool comparable = false;
  const bool readLeading = settings_rules::ReadLeadingDecimal(text, leading);
  if (readLeading != LeadingReference(text, comparable, expectedLeading)) std::abort();
  if (readLeading && comparable && leading != expectedLeading) std::abort();
  if (read && (!readLeading || leading != static_cast<uint32_t>(value))) std::abort();
  uint32_t withSuffix = 0;
  if (settings_rules::ReadLeadingDecimal(text + "x", withSuffix) != readLeading) std::abort();
  if (readLeading && withSuffix != leading) std::abort();

  const bool wellFormed = settings_rules::IsWellFormedUtf8(text);
  const size_t chars = settings_rules::Utf8Length(text);
  if (chars > text.size()) std::abort();
  const std::string prefix = settings_rules::Utf8Prefix(text, 64);
  if (text.compare(0, prefix.size(), prefix) != 0) std::abort();
  if (settings_rules::Utf8Length(prefix) != (chars < 64 ? chars : 64)) std::abort();
  if (wellFormed && !settings_rules::IsWellFormedUtf8(prefix)) std::abort();

  const std::vector<uint8_t> bytes(data, data + size);
  const settings_rules::StoredText shown = settings_rules::ReadStoredText(bytes);
  if (!settings_rules::IsWellFormedUtf8(shown.text)) std::abort();
  const std::string beforeZero = text.substr(0, text.find('\0'));
  if (shown.wellFormed != settings_rules::IsWellFormedUtf8(beforeZero)) std::abort();
  if (shown.wellFormed && shown.text != beforeZero) std::abort();
  if (settings_rules::FitsTextParam(text) != (text.size() <= 64)) std::abort();

  settings_rules::FolderOf(text);
  return 0;
}
