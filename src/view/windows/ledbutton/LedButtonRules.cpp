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
  t.value = static_cast<uint16_t>(static_cast<unsigned long long>(*n) & 0xFFFFu);
  t.rounded = t.value % 100 != 0;
  t.value = static_cast<uint16_t>(t.value - t.value % 100);
  t.inRange = t.value <= kMaxTogglingTime;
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
    items.push_back(head + after);
  }
  return items;
}

std::string IncrPeriodText(const std::string& text) {
  int64_t v = LeadingInt(text);
  if (v % 10 != 0) v = v / 10 * 10;
  v += 10;
  if (static_cast<uint32_t>(v) >= kMaxPeriod + 1) v = kMaxPeriod;
  return Decimal(v);
}

std::optional<std::string> DecrPeriodText(const std::string& text) {
  int64_t v = LeadingInt(text);
  if (v == 0) return std::nullopt;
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
  w = d <= 5 ? w - d : w - d + 10;
  const std::string out = std::to_string(static_cast<int32_t>(w));
  if (out == text) return std::nullopt;
  return out;
}

uint8_t StrapBit(uint8_t strapByte, uint8_t pin) {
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
  const uint32_t mask = field.width >= 32 ? 0xFFFFFFFFu : ((1u << field.width) - 1u);
  return (reg >> field.shift) & mask;
}

uint32_t WithField(uint32_t reg, ChoiceField field, uint32_t value) {
  const uint32_t mask = field.width >= 32 ? 0xFFFFFFFFu : ((1u << field.width) - 1u);
  return (reg & ~(mask << field.shift)) | ((value & mask) << field.shift);
}

int ChoiceIndexOf(uint32_t reg, ChoiceField field, unsigned itemCount) {
  const uint32_t v = FieldValue(reg, field);
  return v < itemCount ? static_cast<int>(v) : -1;
}

uint32_t CollectChoiceField(uint32_t running, ChoiceField field, int selection, uint32_t storedReg) {
  const uint32_t value = selection >= 0 ? static_cast<uint32_t>(selection) : FieldValue(storedReg, field);
  return WithField(running, field, value);
}

}  // namespace ledbutton
