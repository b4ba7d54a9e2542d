// Fuzz target over the parameter windows' readers of typed and stored text: the strict decimal
// reader (checked against the C library's reading), the 16-bit range on top of it, UTF-8 walking, and
// the 64-byte text form of the identifier parameters (whatever is shown is UTF-8, and well-formed
// bytes come back unchanged), the signed 16-bit reader, the leading-number reader (checked against
// the C library's reading of the digits that begin the text), the Ethernet window's readers of typed
// PHY addresses and Rx Ids (checked against the C library's reading of the same digits); the K7
// amplitude-map window's typed frequencies (a snapped text is a carrier of the panel), attenuation
// labels, Apply's item resolution (never a carrier outside the panel) and the PSD ramp's fields (every
// stored value between 0 and 63.5 dB, no division by zero, no undefined conversion); the QoS window's
// quota fields (checked against the C library's reading of the same digits; beyond a byte refused) and
// the values typed for a rule (a number read as a real number and truncated toward zero stays within 32
// bits; any text builds a rule or names its refusal). Later windows add their readers here.
#include <cctype>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "AMAPK7Model.h"
#include "AMAPK7WndRules.h"
#include "EthernetSettingsRules.h"
#include "QoSRuleRules.h"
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

// The amplitude-map window's readers over the same bytes: the first four pick the panel and the
// list selections, the rest is split at the first newline into a start and an end text.
void AmplitudeMapWindow(const uint8_t* data, size_t size, const std::string& text) {
  namespace rules = amapk7_rules;
  const uint8_t b0 = size > 0 ? data[0] : 0, b1 = size > 1 ? data[1] : 0, b2 = size > 2 ? data[2] : 0,
                b3 = size > 3 ? data[3] : 0;
  const std::string rest = size > 4 ? text.substr(4) : std::string();
  const size_t cut = rest.find('\n');
  const std::string first = rest.substr(0, cut), second = cut == std::string::npos ? "" : rest.substr(cut + 1);
  const int panel = b0 % rules::kPanels;
  const rules::tS_Panel p = rules::Panel(panel);
  static const AMAPK7Model flat;

  // A typed frequency that acts snaps to a carrier of the panel.
  double MHz = 0;
  if (rules::TypedFrequencyActs(text, MHz)) {
    const std::string snapped = rules::SnapTypedFrequency(flat, MHz, panel);
    bool found = false;
    for (int row = 0; row < p.count && !found; ++row)
      found = snapped == rules::FormatFreq(AMAPK7Model::getFreq(static_cast<uint16_t>(p.base + row + 74)));
    if (!found) std::abort();
  }
  rules::AttLabelUp(text);
  rules::AttLabelDown(text);
  // From a label of ours the steps stay labels of ours.
  std::string label = "0";
  for (size_t i = 0; i < size && i < 300; ++i) {
    label = (data[i] & 1) ? rules::AttLabelUp(label) : rules::AttLabelDown(label);
    double v = 0;
    if (!rules::ReadNumber(label, v) || v > 0 || v < -63.5) std::abort();
  }

  // Apply: selections from the bytes (255 counts as none), texts typed; nothing outside the panel.
  std::vector<std::string> items;
  for (int row = 0; row < p.count; ++row)
    items.push_back(rules::FormatFreq(AMAPK7Model::getFreq(static_cast<uint16_t>(p.base + row + 74))));
  int s = b1 == 255 ? -1 : b1 * 4, e = b2 == 255 ? -1 : b2 * 4;
  AMAPK7Model m;
  const rules::tE_ApplyCheck check = rules::Apply(m, panel, s, e, first, second, items, first, (b3 & 1) != 0);
  int s2 = b1 == 255 ? -1 : b1 * 4, e2 = b2 == 255 ? -1 : b2 * 4;
  if ((rules::ResolveApplyRange(s2, e2, first, second, items) == rules::tE_ApplyCheck::OK) &&
      (s2 < 0 || s2 > e2 || e2 >= p.count || e2 - s2 < 7))
    std::abort();
  for (int i = 0; i < AMAPK7Model::NUM_CARRIERS; ++i) {
    const double att = m.GetCarrierAtt(static_cast<uint16_t>(i));
    const bool inPanel = i >= p.base + s2 && i <= p.base + e2;
    if (att != 0 && (check != rules::tE_ApplyCheck::OK || !inPanel)) std::abort();
  }

  // The ramp: indices from the bytes (-1 for none), values read from the texts as the dialog does.
  const int a = b1 == 255 ? -1 : b1 * 14, bEnd = b2 == 255 ? -1 : b2 * 14;
  AMAPK7Model r;
  rules::ApplyRamp(r, a, bEnd, rules::LeadingNumber(first), rules::LeadingNumber(second), (b3 & 1) != 0);
  for (int i = 0; i < AMAPK7Model::NUM_CARRIERS; ++i) {
    const double att = r.GetCarrierAtt(static_cast<uint16_t>(i));
    if (!(att >= 0 && att <= 63.5)) std::abort();
  }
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

// The QoS window's quota fields and the value typed for each rule type.
void QoSWindow(const std::string& text) {
  // A quota reads as a decimal number (blanks around it and a sign before it) from 0 to 255. A number
  // beyond, below 0, or a text that is no number is never read as another quota: it does not fit and
  // reads as 255.
  const auto blank = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
  size_t i = 0, end = text.size();
  while (i < end && blank(text[i])) ++i;
  while (end > i && blank(text[end - 1])) --end;
  bool negative = false;
  if (i < end && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  bool digits = i < end;
  for (size_t j = i; j < end; ++j) digits = digits && text[j] >= '0' && text[j] <= '9';
  unsigned expected = 0xFFu;
  bool expectedFits = false;
  if (digits) {
    errno = 0;
    const unsigned long long v = std::strtoull(std::string(text, i, end - i).c_str(), nullptr, 10);
    const bool beyond = errno == ERANGE || v > 0xFF || (negative && v != 0);
    expected = beyond ? 0xFFu : static_cast<unsigned>(v);
    expectedFits = !beyond;
  }
  bool fits = !expectedFits;
  if (qos_utils::ReadQuotaText(text, &fits) != expected || fits != expectedFits) std::abort();

  uint32_t number = 0;
  if (qos_utils::ReadTruncatedNumber(text, number)) {
    const std::string shown = std::to_string(number);
    uint32_t again = 0;
    if (!qos_utils::ReadTruncatedNumber(shown, again) || again != number) std::abort();
  }
  for (const std::string& type : qos_rules::QoSAddRuleRules::TypeNames(false))
    for (int list : {-1, 1, 4}) {
      const qos_rules::QoSAddRuleRules::Outcome out = qos_rules::QoSAddRuleRules::Compose(1, type, text, list);
      if (out.created == !out.message.empty()) std::abort();
    }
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
  // A leading number outside 0 to 255, however many digits it has, is beyond an 8-bit field.
  bool beyondByte = false;
  if (readLeading) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
    const bool negative = i < text.size() && text[i] == '-';
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    while (i < text.size() && text[i] == '0') ++i;
    size_t end = i;
    while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
    const bool zero = end == i;
    beyondByte = end - i > 3 || (!zero && std::stoul(text.substr(i, end - i)) > 255) || (negative && !zero);
  }
  if (settings_rules::LeadingDecimalBeyond(text, 255) != beyondByte) std::abort();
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
  AmplitudeMapWindow(data, size, text);
  QoSWindow(text);
  return 0;
}
