// LedLinkToGpio: the GPIO each LED is wired to, parameter led_gpio_map of the K7 family; LED n (1 to
// 7) in bits 4(n-1) to 4(n-1)+3.
#pragma once

#include "IParamWrapper.h"
#include "LedButtonTypes.h"

class LedLinkToGpio : public IParamWrapperU32 {
 public:
  explicit LedLinkToGpio(const uint32_t& value) : IParamWrapperU32(value, led_gpio_map) {}
  explicit LedLinkToGpio(CustomParamContainer* container) : IParamWrapperU32(container, led_gpio_map) {}

  // LEDs 1 to 7; any other LED reads 0 and writes nothing.
  gpio_t getLinkLed(led_t led) const;
  void setLinkLed(led_t led, gpio_t gpio);

  gpio_t getLinkLed1() const { return getLinkLed(LED_1); }
  void setLinkLed1(gpio_t gpio) { setLinkLed(LED_1, gpio); }
  gpio_t getLinkLed2() const { return getLinkLed(LED_2); }
  void setLinkLed2(gpio_t gpio) { setLinkLed(LED_2, gpio); }
  gpio_t getLinkLed3() const { return getLinkLed(LED_3); }
  void setLinkLed3(gpio_t gpio) { setLinkLed(LED_3, gpio); }
  gpio_t getLinkLed4() const { return getLinkLed(LED_4); }
  void setLinkLed4(gpio_t gpio) { setLinkLed(LED_4, gpio); }
  gpio_t getLinkLed5() const { return getLinkLed(LED_5); }
  void setLinkLed5(gpio_t gpio) { setLinkLed(LED_5, gpio); }
  gpio_t getLinkLed6() const { return getLinkLed(LED_6); }
  void setLinkLed6(gpio_t gpio) { setLinkLed(LED_6, gpio); }
  gpio_t getLinkLed7() const { return getLinkLed(LED_7); }
  void setLinkLed7(gpio_t gpio) { setLinkLed(LED_7, gpio); }

  std::string GetSummary() const override;
};
