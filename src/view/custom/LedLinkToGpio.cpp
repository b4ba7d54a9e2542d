// GPIO of each LED, four bits per LED from LED1 at bit 0.
#include "LedLinkToGpio.h"

namespace {

// Only LED_1 to LED_7 own a four-bit field; any other LED, including LED_NONE or the power LED,
// falls outside.
bool HasGpioField(led_t led) { return led >= LED_1 && led <= LED_7; }
// The value 3 gives 4 × 2 = 8, bits 8-11; the value 7 gives bits 24-27.
uint8_t GpioFieldPosition(led_t led) { return static_cast<uint8_t>(4 * (led - 1)); }

}  // namespace

gpio_t LedLinkToGpio::getLinkLed(led_t led) const {
  // A LED without a field returns GPIO_NOT_MAPPED instead of reading the word.
  if (!HasGpioField(led)) return GPIO_NOT_MAPPED;
  return static_cast<gpio_t>((m_value >> GpioFieldPosition(led)) & 0xF);
}

void LedLinkToGpio::setLinkLed(led_t led, gpio_t gpio) {
  // Writing a LED without a field is silently dropped.
  if (HasGpioField(led)) Set4Bit(GpioFieldPosition(led), gpio);
}

std::string LedLinkToGpio::GetSummary() const {
  // Only the first line starts with a break.
  static const char* const kLines[7] = {
      "\n\tLINK_LED1: 0x%.2x\n", "\tLINK_LED2: 0x%.2x\n", "\tLINK_LED3: 0x%.2x\n", "\tLINK_LED4: 0x%.2x\n",
      "\tLINK_LED5: 0x%.2x\n",   "\tLINK_LED6: 0x%.2x\n", "\tLINK_LED7: 0x%.2x\n",
  };
  std::string s;
  for (uint8_t n = 1; n <= 7; ++n) AppendLine(s, kLines[n - 1], getLinkLed(static_cast<led_t>(n)));
  return s;
}
