// The texts a user types into the LED and button window's pages: always-on toggling times, blink
// periods (up, down, leaving the field), the minimum press time the maximum list is built from, and
// the K3 link-quality thresholds typed in Mbps (and the period a list is built on). Any text is
// handled, and what the rules promise holds for every result.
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
    // A number out of range as typed is refused whole, never cut to a value that fits.
    if (t->value % 100 != 0 || t->value > ledbutton::kMaxTogglingTime) std::abort();
    if (!t->inRange && (t->value != 0 || t->rounded)) std::abort();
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

  // A typed threshold: what the check refuses is stored as "DISABLED" (255); a number above the
  // family's maximum passes the check once replaced by "DISABLED"; what the box shows for the stored
  // byte reads back as that byte.
  const bool valid = ledbutton::QtyThresholdTextValid(text);
  const uint8_t stored = ledbutton::NewQtyThresholdByte(text);
  if (!valid && stored != 0xFF) std::abort();
  if (text.empty() && valid) std::abort();
  for (uint32_t version = 0; version <= 3; ++version) {
    const unsigned max = ledbutton::QtyThresholdMax(version);
    if (ledbutton::QtyThresholdTextAboveMax(text, max) && (!valid || text == "DISABLED")) std::abort();
  }
  const std::string shown = ledbutton::NewQtyThresholdText(stored);
  if (!ledbutton::QtyThresholdTextValid(shown)) std::abort();
  if (shown != "DISABLED" && ledbutton::NewQtyThresholdByte(shown) != stored) std::abort();
  if (valid && !ledbutton::QtyThresholdTextAboveMax(text, ledbutton::kQtyThreshold4BitMax) && text != "DISABLED" &&
      stored <= ledbutton::kQtyThreshold4BitMax && ledbutton::NewQtyThresholdText(stored) != std::to_string(stored))
    std::abort();

  if (const auto base = ledbutton::PeriodBase(text)) {
    if (!AllDigits(text)) std::abort();
    const auto periods = ledbutton::MultiplePeriodItems(*base);
    if (periods.size() != 32 || periods[31] != "DISABLED" || periods[0] != std::to_string(*base)) std::abort();
  }
  return 0;
}
