// LedOptions2: the external-PHY LED options of the K7 family, parameter led_options2: which PHY LED
// output drives the Ethernet LED and the standby LED, and what the Ethernet LED indicates.
#pragma once

#include "IParamWrapper.h"
#include "LedOptions.h"

class LedOptions2 : public IParamWrapperU32 {
 public:
  // PHY LED output that drives a LED: 0 disabled, 1 to 4 PHY output LED 1 to 4; 3 bits.
  enum extphy_led_t : uint8_t {};

  explicit LedOptions2(const uint32_t& value) : IParamWrapperU32(value, led_options2) {}
  explicit LedOptions2(CustomParamContainer* container) : IParamWrapperU32(container, led_options2) {}

  // Bits 0-2.
  extphy_led_t getExtPhyLEDWiredTo() const { return static_cast<extphy_led_t>(m_value & 0x7); }
  void setExtPhyLEDWiredTo(const extphy_led_t& led) { Set3Bit(0, led); }
  // Bits 4-6.
  LedOptionsK7::eth_link_ind_t getExtPhyEthIndication() const {
    return static_cast<LedOptionsK7::eth_link_ind_t>((m_value >> 4) & 0x7);
  }
  void setExtPhyEthIndication(const LedOptionsK7::eth_link_ind_t& ind) { Set3Bit(4, ind); }
  // Bits 8-10.
  extphy_led_t getExtPhyStandbyWiredTo() const { return static_cast<extphy_led_t>((m_value >> 8) & 0x7); }
  void setExtPhyStandbyWiredTo(const extphy_led_t& led) { Set3Bit(8, led); }

  std::string GetSummary() const override;
};
