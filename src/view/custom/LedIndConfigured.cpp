// The shared layout of the factory-reset and new-network-key indication words and their summaries.
#include "LedIndConfigured.h"

#include <cstdio>

namespace {

// Selection bit of a LED: the power LED in bit 0, LED1 to LED5 in bits 1 to 5; -1 for a LED without one.
int SelectionBit(led_t led) {
  // The power LED is checked first; for LED_1 to LED_5 the LED's own value is its bit number, so
  // the value 3 selects through bit 3.
  if (led == LED_POWER) return 0;
  if (led >= LED_1 && led <= LED_5) return led;
  return -1;
}

// Lowest bit of a LED's two-bit behaviour: the power LED at 8, LED n at 8 + 2n; -1 without one.
int BehaviorBit(led_t led) {
  // The power LED takes bits 8-9, below the LED fields.
  if (led == LED_POWER) return 8;
  // Each LED takes two bits, so the value 3 gives 8 + 6 = 14, a field in bits 14-15, and the value
  // 5 gives bits 18-19, the top of the block.
  if (led >= LED_1 && led <= LED_5) return 8 + 2 * led;
  return -1;
}

// A LED without a behaviour field reads as behaviour 3.
constexpr uint8_t kNoBehavior = 3;

// A LED with no selection bit always reads as not selected.
bool IsSelected(const IParamWrapperU32& w, led_t led) {
  const int bit = SelectionBit(led);
  return bit >= 0 && w.GetBit(static_cast<uint8_t>(bit));
}

// Writing a LED with no selection bit leaves the word unchanged.
void Select(IParamWrapperU32& w, led_t led, bool flag) {
  const int bit = SelectionBit(led);
  if (bit >= 0) w.SetBit(static_cast<uint8_t>(bit), flag);
}

uint8_t Behavior(const IParamWrapperU32& w, led_t led) {
  const int bit = BehaviorBit(led);
  // The whole word is shifted and the two bits kept: in the word 0x0000C000, the LED with value 3
  // (bit 14) reads 3.
  return bit >= 0 ? static_cast<uint8_t>((w.getParam() >> bit) & 0x3) : kNoBehavior;
}

void SetBehaviorField(IParamWrapperU32& w, led_t led, uint8_t behavior) {
  const int bit = BehaviorBit(led);
  // As with selection, a LED with no behaviour field writes nothing.
  if (bit >= 0) w.Set2Bit(static_cast<uint8_t>(bit), behavior);
}

// Names of the summary lines of one indication word, in print order.
struct IndicationNames {
  // Only this first format starts with a line break, so a summary opens on a new line.
  const char* powerSel;
  const char* ledSel[5];
  // Printed in decimal, from bit 31.
  const char* offBehavior;
  // Behaviour lines print in hex, two digits.
  const char* powerConf;
  const char* ledConf[5];
};

// Formats for LedFRIndConfigured, prefixed LED_FR.
const IndicationNames kFactoryReset = {
    "\n\tLED_FR_POWER_LED_SEL_BIT: %d\n",
    {"\tLED_FR_IND_LED1_SEL_BIT: %d\n", "\tLED_FR_IND_LED2_SEL_BIT: %d\n", "\tLED_FR_IND_LED3_SEL_BIT: %d\n",
     "\tLED_FR_IND_LED4_SEL_BIT: %d\n", "\tLED_FR_IND_LED5_SEL_BIT: %d\n"},
    "\tLED_FR_OFF_BEHAVR_AT_FIRST_HALF_PERIOD_BIT: %d\n",
    "\tLED_FR_IND_POWER_LED_CONF: 0x%.2x\n",
    {"\tLED_FR_IND_LED1_CONF: 0x%.2x\n", "\tLED_FR_IND_LED2_CONF: 0x%.2x\n", "\tLED_FR_IND_LED3_CONF: 0x%.2x\n",
     "\tLED_FR_IND_LED4_CONF: 0x%.2x\n", "\tLED_FR_IND_LED5_CONF: 0x%.2x\n"},
};

// Formats for LedNMKIndConfigured, the same lines prefixed LED_NMK.
const IndicationNames kNewKey = {
    "\n\tLED_NMK_POWER_LED_SEL_BIT: %d\n",
    {"\tLED_NMK_IND_LED1_SEL_BIT: %d\n", "\tLED_NMK_IND_LED2_SEL_BIT: %d\n", "\tLED_NMK_IND_LED3_SEL_BIT: %d\n",
     "\tLED_NMK_IND_LED4_SEL_BIT: %d\n", "\tLED_NMK_IND_LED5_SEL_BIT: %d\n"},
    "\tLED_NMK_OFF_BEHAVR_AT_FIRST_HALF_PERIOD_BIT: %d\n",
    "\tLED_NMK_IND_POWER_LED_CONF: 0x%.2x\n",
    {"\tLED_NMK_IND_LED1_CONF: 0x%.2x\n", "\tLED_NMK_IND_LED2_CONF: 0x%.2x\n", "\tLED_NMK_IND_LED3_CONF: 0x%.2x\n",
     "\tLED_NMK_IND_LED4_CONF: 0x%.2x\n", "\tLED_NMK_IND_LED5_CONF: 0x%.2x\n"},
};

// Formats one summary line.
std::string Line(const char* format, unsigned value) {
  // Each format here is well under this size; snprintf cuts a longer line at 95 characters and
  // always ends it with a terminator.
  char line[96];
  std::snprintf(line, sizeof line, format, value);
  return line;
}

// Prints the power LED selection, LED1 to LED5 selections, bit 31, then the power LED behaviour
// and LED1 to LED5 behaviours.
std::string Summary(const IParamWrapperU32& w, const IndicationNames& names) {
  std::string s = Line(names.powerSel, IsSelected(w, LED_POWER));
  // The loop counter is cast to led_t, so the values 1 to 5 must be LED_1 to LED_5 for these lines
  // to match the bit layout.
  for (uint8_t n = 1; n <= 5; ++n) s += Line(names.ledSel[n - 1], IsSelected(w, static_cast<led_t>(n)));
  // Bit 31 is read directly because the helper sees only the base wrapper.
  s += Line(names.offBehavior, w.GetBit(31));
  s += Line(names.powerConf, Behavior(w, LED_POWER));
  for (uint8_t n = 1; n <= 5; ++n) s += Line(names.ledConf[n - 1], Behavior(w, static_cast<led_t>(n)));
  return s;
}

}  // namespace

// Both classes forward to the same helpers with themselves as the word; they differ only in which
// format table the summary uses.
bool LedFRIndConfigured::GetLedIsSelected(led_t led) const { return IsSelected(*this, led); }
void LedFRIndConfigured::SetLedSelected(led_t led, bool flag) { Select(*this, led, flag); }
LedFRIndConfigured::behavior_t LedFRIndConfigured::GetBehavior(led_t led) const {
  // A LED without a field comes back as behaviour 3.
  return static_cast<behavior_t>(Behavior(*this, led));
}
void LedFRIndConfigured::SetBehavior(led_t led, behavior_t behavior) { SetBehaviorField(*this, led, behavior); }
// Uses the LED_FR formats.
std::string LedFRIndConfigured::GetSummary() const { return Summary(*this, kFactoryReset); }

bool LedNMKIndConfigured::GetLedIsSelected(led_t led) const { return IsSelected(*this, led); }
void LedNMKIndConfigured::SetLedSelected(led_t led, bool flag) { Select(*this, led, flag); }
LedNMKIndConfigured::behavior_t LedNMKIndConfigured::GetBehavior(led_t led) const {
  return static_cast<behavior_t>(Behavior(*this, led));
}
void LedNMKIndConfigured::SetBehavior(led_t led, behavior_t behavior) { SetBehaviorField(*this, led, behavior); }
// Uses the LED_NMK formats.
std::string LedNMKIndConfigured::GetSummary() const { return Summary(*this, kNewKey); }
