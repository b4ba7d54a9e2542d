/*
 * Rules for the LED and button pages that touch no widget: each function turns typed text, a
 * register value or a family flag into list items, a selection index, a register value or a
 * corrected text, which the page wrappers then apply. Three parsers underlie the text rules.
 * LeadingInt reads a leading number as atoi would. LeadingUnsigned reads leading digits with
 * unsigned wraparound. WholeInteger accepts only a complete base-10 integer. Register fields are
 * read and written through a ChoiceField's shift and width, and collection falls back to the
 * stored register when nothing is selected.
 */
#include "LedButtonRules.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>

namespace ledbutton {

namespace {

// The leading number of a text as the C library's atoi reads it (0 without one), held within int.
int64_t LeadingInt(const std::string& text) {
  // strtoll skips leading blanks and takes a sign, so " -25x" reads as -25; the result is clamped
  // to int, so "99999999999" gives 2147483647.
  const char* s = text.c_str();
  errno = 0;
  long long v = std::strtoll(s, nullptr, 10);
  if (v > INT_MAX) v = INT_MAX;
  if (v < INT_MIN) v = INT_MIN;
  return v;
}

// The leading decimal digits (after blanks) as an unsigned 32-bit number, wrapping as C's unsigned
// arithmetic does; 0 without digits.
uint32_t LeadingUnsigned(const std::string& text) {
  // Only blanks are skipped and no sign is read: "-5" gives 0.
  size_t i = 0;
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  uint32_t v = 0;
  for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i)
    v = v * 10u + static_cast<uint32_t>(text[i] - '0');
  return v;
}

// A whole text as a base-10 integer; nothing when it is empty, has anything after the number or does
// not fit.
std::optional<long long> WholeInteger(const std::string& text) {
  if (text.empty()) return std::nullopt;
  const char* s = text.c_str();
  char* end = nullptr;
  errno = 0;
  const long long v = std::strtoll(s, &end, 10);
  // strtoll accepts leading blanks and a sign, so " 5" and "+5" count as whole integers. The
  // length check rejects a text with an embedded NUL, where strtoll stops early while *end is
  // still '\0'.
  if (errno == ERANGE || end == s || *end != '\0' || static_cast<size_t>(end - s) != text.size()) return std::nullopt;
  return v;
}

std::string Decimal(int64_t v) { return std::to_string(v); }

}  // namespace

std::vector<std::string> LedChoiceItems(bool withLed4) {
  std::vector<std::string> items = {"NONE", "LED1", "LED2", "LED3"};
  if (withLed4) items.push_back("LED4");
  return items;
}

int LedChoiceIndexAfterRebuild(int oldIndex, const std::string& oldText, bool withLed4) {
  if (!withLed4 && oldText == "LED4") return 0;
  const int count = static_cast<int>(LedChoiceItems(withLed4).size());
  return oldIndex >= 0 && oldIndex < count ? oldIndex : -1;
}

std::optional<TogglingTime> ParseTogglingTime(const std::string& text) {
  const std::optional<long long> n = WholeInteger(text);
  if (!n) return std::nullopt;
  TogglingTime t{};
  // The range applies to what was typed: "65536" is no 0 ms and "70000" no 4400 ms.
  if (*n < 0 || *n > kMaxTogglingTime) return t;
  t.value = static_cast<uint16_t>(*n);
  // "250" gives rounded true and value 200; "300" gives rounded false and value 300.
  t.rounded = t.value % 100 != 0;
  t.value = static_cast<uint16_t>(t.value - t.value % 100);
  t.inRange = true;
  return t;
}

std::vector<std::string> TrigTimeMaxItems(const std::string& minimumText) {
  std::vector<std::string> items = {"None"};
  const size_t point = minimumText.find('.');
  const std::string before = minimumText.substr(0, point);
  const std::string after = point == std::string::npos ? std::string() : minimumText.substr(point + 1);
  const std::optional<long long> x = WholeInteger(before);
  // The lists hold a few seconds; a number beyond a million is taken as no number.
  if (!x || *x > 1000000 || *x < -1000000) return items;
  for (long long i = 1; i <= 7; ++i) {
    char head[32];
    std::snprintf(head, sizeof head, "%d.", static_cast<int>(i + *x));
    // A minimum without a point gives empty digits after it, so "2" yields "3." to "9.".
    items.push_back(head + after);
  }
  return items;
}

std::string IncrPeriodText(const std::string& text) {
  int64_t v = LeadingInt(text);
  // C++ division truncates toward zero: "47" becomes 40, then 50, and "-15" becomes -10, then 0.
  if (v % 10 != 0) v = v / 10 * 10;
  v += 10;
  // The comparison is unsigned, so a negative result such as -10 (from "-25") also becomes 81910,
  // and "81910" gives 81920, which is cut back to 81910.
  if (static_cast<uint32_t>(v) >= kMaxPeriod + 1) v = kMaxPeriod;
  return Decimal(v);
}

std::optional<std::string> DecrPeriodText(const std::string& text) {
  int64_t v = LeadingInt(text);
  if (v == 0) return std::nullopt;
  // "47" goes up to 50 and then down to 40; "40" gives 30; "5" gives 0.
  if (v % 10 != 0) v = (v / 10 + 1) * 10;
  v -= 10;
  const std::string out = Decimal(v);
  if (out == text) return std::nullopt;
  return out;
}

std::optional<std::string> RoundPeriodText(const std::string& text) {
  if (text.empty()) return std::nullopt;
  const unsigned char last = static_cast<unsigned char>(text.back());
  const uint32_t d = std::isdigit(last) ? static_cast<uint32_t>(last - '0') : 0;
  if (d == 0) return std::nullopt;
  uint32_t w = LeadingUnsigned(text);
  // "47": d is 7, so 47 - 7 + 10 gives 50. "43": d is 3, so 43 - 3 gives 40. "5" becomes 0.
  w = d <= 5 ? w - d : w - d + 10;
  const std::string out = std::to_string(static_cast<int32_t>(w));
  if (out == text) return std::nullopt;
  return out;
}

std::optional<uint32_t> PeriodValue(const std::string& text) {
  const std::optional<long long> n = WholeInteger(text);
  if (!n || *n < 0 || *n > kMaxPeriod || *n % 10 != 0) return std::nullopt;
  return static_cast<uint32_t>(*n);
}

uint8_t StrapBit(uint8_t strapByte, uint8_t pin) {
  // Pins outside 1 to 6 have no bit; pin 3 masks 0x40 >> 3, which is 0x08.
  if (pin < 1 || pin > 6) return 0;
  return static_cast<uint8_t>(strapByte & (0x40u >> pin));
}

std::optional<int> StrapActiveIndex(uint8_t strapByte, uint8_t pin, uint8_t activeLevel) {
  if (pin < 1 || pin > 6) return std::nullopt;
  const uint8_t s = StrapBit(strapByte, pin);
  if (s == activeLevel) return static_cast<int>(s);
  return s == 0 ? 1 : 0;
}

uint32_t FieldValue(uint32_t reg, ChoiceField field) {
  // A width of 32 or more gets an explicit full mask, because shifting 1u by 32 is undefined.
  // Shift 12 with width 4 reads bits 12 to 15.
  const uint32_t mask = field.width >= 32 ? 0xFFFFFFFFu : ((1u << field.width) - 1u);
  return (reg >> field.shift) & mask;
}

uint32_t WithField(uint32_t reg, ChoiceField field, uint32_t value) {
  const uint32_t mask = field.width >= 32 ? 0xFFFFFFFFu : ((1u << field.width) - 1u);
  // The value is masked first so that it cannot spill into neighbouring fields; the other bits of
  // reg are kept.
  return (reg & ~(mask << field.shift)) | ((value & mask) << field.shift);
}

int ChoiceIndexOf(uint32_t reg, ChoiceField field, unsigned itemCount) {
  const uint32_t v = FieldValue(reg, field);
  // A stored value of 9 in a list of 8 items shows no selection (-1).
  return v < itemCount ? static_cast<int>(v) : -1;
}

uint32_t CollectChoiceField(uint32_t running, ChoiceField field, int selection, uint32_t storedReg) {
  // A selection of -1 writes back the stored field value, so a value the list cannot show survives
  // the save.
  const uint32_t value = selection >= 0 ? static_cast<uint32_t>(selection) : FieldValue(storedReg, field);
  return WithField(running, field, value);
}

// --- PLC link quality pages

std::string FirstBlinkPeriodTag(bool k7, bool led4Linked) {
  std::string tag = "LED1, LED2, LED3";
  if (k7 && led4Linked) tag += ", LED4";
  return tag + " = ";
}

std::string SecondBlinkPeriodTag(bool k7) { return k7 ? "LED5, LED6 = " : std::string("LED4, ") + "LED5, LED6 = "; }

std::vector<std::string> NoConnectPeriodItems() {
  std::vector<std::string> items;
  // Gives 256 items, from "0" to "25500".
  for (int i = 0; i <= 255; ++i) items.push_back(std::to_string(i * 100));
  return items;
}

std::vector<std::string> QtyThresholdItems(unsigned maxMbps) {
  std::vector<std::string> items;
  // With a maximum of 140 there are 15 numbers (indexes 0 to 14) and "DISABLED" at index 15.
  for (unsigned long mbps = 0; mbps <= maxMbps; mbps += 10) items.push_back(std::to_string(mbps));
  items.push_back("DISABLED");
  return items;
}

unsigned QtyThresholdMax(uint32_t hpavVersion) {
  switch (hpavVersion) {
    case 0:
      return kQtyThreshold4BitMax;
    case 1:
      return 1000;
    case 2:
      return 1800;
    default:
      return 0;
  }
}

uint8_t QtyThresholdCode(int selection, const std::string& selectedText) {
  if (selectedText == "DISABLED") return kQtyThresholdCodeDisabled;
  // A selection of -1 casts to 255.
  return static_cast<uint8_t>(selection);
}

std::string NewQtyThresholdText(uint8_t stored) {
  return stored <= kQtyThreshold4BitMax ? std::to_string(stored) : std::string("DISABLED");
}

uint8_t NewQtyThresholdByte(const std::string& text) {
  if (text == "DISABLED") return 0xFF;
  const std::optional<long long> n = WholeInteger(text);
  if (!n) return 0xFF;
  // "300" gives 300 & 0xFF, which is 44; "-1" gives 255.
  return static_cast<uint8_t>(static_cast<unsigned long long>(*n) & 0xFFu);
}

bool QtyThresholdTextAboveMax(const std::string& text, unsigned maxMbps) {
  if (text.empty() || text == "DISABLED") return false;
  const std::optional<long long> n = WholeInteger(text);
  // Taken as unsigned, as the adapter's field is: a negative number is above any maximum.
  return n && static_cast<unsigned long long>(*n) > maxMbps;
}

bool QtyThresholdTextValid(const std::string& text) {
  if (text.empty()) return false;
  return text == "DISABLED" || WholeInteger(text).has_value();
}

std::optional<unsigned long> PeriodBase(const std::string& text) {
  // Nine digits at most keep v within 999999999, which fits even a 32-bit unsigned long. Unlike
  // WholeInteger, no blank or sign is accepted.
  if (text.empty() || text.size() > 9) return std::nullopt;
  unsigned long v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    v = v * 10 + static_cast<unsigned long>(c - '0');
  }
  return v;
}

std::vector<std::string> MultiplePeriodItems(unsigned long base) {
  std::vector<std::string> items;
  // A base of 50 gives "50", "100" and so on up to "1550".
  for (unsigned long i = 1; i <= 31; ++i) items.push_back(std::to_string(i * base));
  items.push_back("DISABLED");
  return items;
}

ActivityPeriodSource ActivityPeriodSourceOf(unsigned long led1, unsigned long led2) {
  // The arguments are LED list indexes, with 0 meaning NONE: led1 0 and led2 5 give LEDS_4_TO_6.
  const unsigned long led = led1 != 0 ? led1 : led2;
  if (led >= 1 && led <= 3) return ActivityPeriodSource::LEDS_1_TO_3;
  if (led >= 4 && led <= 6) return ActivityPeriodSource::LEDS_4_TO_6;
  return ActivityPeriodSource::NONE;
}

}  // namespace ledbutton
