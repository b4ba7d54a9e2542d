// Fuzz target over the parameter windows' readers of typed and stored text: the strict decimal
// reader (checked against the C library's reading), the 16-bit range on top of it, UTF-8 walking, and
// the 64-byte text form of the identifier parameters (whatever is shown is UTF-8, and well-formed
// bytes come back unchanged). Later windows add their readers here.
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
