// Fuzz target over the parameter windows' readers of typed and stored text: the strict decimal
// reader (checked against the C library's reading), the 16-bit range on top of it, UTF-8 walking, and
// the 64-byte text form of the identifier parameters (whatever is shown is UTF-8, and well-formed
// bytes come back unchanged), and the Ethernet window's readers of typed PHY addresses and Rx Ids
// (checked against the C library's reading of the same digits). Later windows add their readers here.
#include <cctype>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "EthernetSettingsRules.h"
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

bool IsBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// The run of digits a leading-number reader takes, found independently: after blanks (and, for
// hexadecimal, a "0x" prefix followed by a digit), the longest run of digits of the base.
std::string DigitRun(const std::string& text, bool hex, bool& negative) {
  size_t i = 0;
  negative = false;
  while (i < text.size() && IsBlank(text[i])) ++i;
  if (!hex && i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  if (hex && text.compare(i, 2, "0x") != 0 && text.compare(i, 2, "0X") != 0) {
    // no prefix
  } else if (hex) {
    i += 2;
  }
  size_t j = i;
  while (j < text.size() && (hex ? std::isxdigit(static_cast<unsigned char>(text[j])) : std::isdigit(static_cast<unsigned char>(text[j])))) ++j;
  return text.substr(i, j - i);
}

// The value modulo 2^32 from the run's last digits (8 hexadecimal or 9 decimal at a time).
uint32_t Modulo32(const std::string& run, bool hex) {
  if (hex) return static_cast<uint32_t>(std::strtoull(run.substr(run.size() > 8 ? run.size() - 8 : 0).c_str(), nullptr, 16));
  uint64_t v = 0;
  for (char c : run) v = (v * 10 + static_cast<uint64_t>(c - '0')) & 0xFFFFFFFFu;
  return static_cast<uint32_t>(v);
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

  // PHY address (decimal) and Rx Id (hexadecimal) fields.
  bool negative = false;
  const std::string decimalRun = DigitRun(text, false, negative);
  uint32_t dec = 0;
  if (ethernet_rules::ReadLeadingDecimal(text, dec) != !decimalRun.empty()) std::abort();
  if (!decimalRun.empty() && dec != (negative ? 0u - Modulo32(decimalRun, false) : Modulo32(decimalRun, false)))
    std::abort();
  bool unused = false;
  const std::string hexRun = DigitRun(text, true, unused);
  uint32_t hex = 0;
  if (ethernet_rules::ReadLeadingHex(text, hex) != !hexRun.empty()) std::abort();
  if (!hexRun.empty() && hex != Modulo32(hexRun, true)) std::abort();
  // Whatever the field holds, parameter 246 keeps its flag bits, and the Rx Id shown reads back.
  const uint32_t core = ethernet_rules::ComposeCore0(0x1234, true, true, false, true, text);
  if ((core & 0xFFFF0000u) != 0x80010000u) std::abort();
  if (hexRun.empty() && (core & 0xFFFF) != 0x1234) std::abort();
  uint32_t back = 0;
  if (!ethernet_rules::ReadLeadingHex(ethernet_rules::RxIdText(hex), back) || back != (hex & 0xFFFF)) std::abort();
  const ethernet_rules::MiiPort port{true, false, text};
  if ((ethernet_rules::ComposeMdio(0x0A05, port, port) & 0x6060) != 0) std::abort();
  ethernet_rules::FrameLength(text);
  return 0;
}
