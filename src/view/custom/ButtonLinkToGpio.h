// ButtonLinkToGpio: the GPIO of each of the two link buttons of the K7 family, parameter
// button_gpio_map: button 1 in bits 0-3, button 2 in bits 4-7.
#pragma once

#include "IParamWrapper.h"
#include "LedButtonTypes.h"

class ButtonLinkToGpio : public IParamWrapperU32 {
 public:
  explicit ButtonLinkToGpio(const uint32_t& value) : IParamWrapperU32(value, button_gpio_map) {}
  explicit ButtonLinkToGpio(CustomParamContainer* container) : IParamWrapperU32(container, button_gpio_map) {}

  gpio_t getLinkButton1() const { return static_cast<gpio_t>(m_value & 0xF); }
  void setLinkButton1(gpio_t gpio) { Set4Bit(0, gpio); }
  gpio_t getLinkButton2() const { return static_cast<gpio_t>((m_value >> 4) & 0xF); }
  void setLinkButton2(gpio_t gpio) { Set4Bit(4, gpio); }

  std::string GetSummary() const override;
};
