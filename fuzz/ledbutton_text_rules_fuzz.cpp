// The texts a user types into the LED and button window's pages: always-on toggling times, blink
// periods (up, down, leaving the field) and the minimum press time the maximum list is built from.
// Any text is handled, and what the rules promise holds for every result.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "LedButtonRules.h"

namespace {

bool AllDigits(const std::string& s) {
  if (s.empty()) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);

  if (const auto t = ledbutton::ParseTogglingTime(text)) {
    if (t->value % 100 != 0) std::abort();
    if (t->inRange != (t->value <= ledbutton::kMaxTogglingTime)) std::abort();
  }

  const std::string up = ledbutton::IncrPeriodText(text);
  if (up.empty()) std::abort();
  const auto down = ledbutton::DecrPeriodText(text);
  if (down && *down == text) std::abort();
  const auto rounded = ledbutton::RoundPeriodText(text);
  if (rounded && *rounded == text) std::abort();

  // The field's validator lets only digits in, up to 81910: the steps stay on multiples of 10 within
  // the range, and leaving the field rounds to a multiple of 10.
  if (AllDigits(text) && text.size() <= 5 && std::strtoul(text.c_str(), nullptr, 10) <= ledbutton::kMaxPeriod) {
    const unsigned long u = std::strtoul(up.c_str(), nullptr, 10);
    if (u % 10 != 0 || u > ledbutton::kMaxPeriod || u == 0) std::abort();
    if (down) {
      const long d = std::strtol(down->c_str(), nullptr, 10);
      if (d % 10 != 0 || d < 0) std::abort();
    }
    if (rounded) {
      const long r = std::strtol(rounded->c_str(), nullptr, 10);
      if (r % 10 != 0 || r < 0 || r > static_cast<long>(ledbutton::kMaxPeriod) + 10) std::abort();
    }
  }

  const auto items = ledbutton::TrigTimeMaxItems(text);
  if (items.empty() || items[0] != "None" || (items.size() != 1 && items.size() != 8)) std::abort();
  return 0;
}
