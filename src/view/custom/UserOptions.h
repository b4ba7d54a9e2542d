// UserOptions: switches that turn LEDs and GMII interfaces off, in the manufacturer parameter
// (user_options_manufacturer) and in the user parameter (user_options), chosen by the creator.
#pragma once

#include "IParamWrapper.h"

class UserOptions : public IParamWrapperU16 {
 public:
  // The LED switched off by bit n.
  enum t_led_off : uint8_t {
    ETH_LED = 0,
    PWR_LED = 1,
    PLC_LED = 2,
    BOOT_LED = 3,
    PAIRING_LED = 4,
    FRST_NETRST_LED = 5,
    STANDBY_LED = 6,
    UPGRADE_LED = 7,
  };
  // The GMII interface disabled by bit 8 + n.
  enum t_gmii_off : uint8_t { ETH0_GMII = 0, ETH1_GMII = 1 };

  UserOptions(const uint16_t& value, const t_param& param) : IParamWrapperU16(value, param) {}
  UserOptions(CustomParamContainer* container, const t_param& param) : IParamWrapperU16(container, param) {}

  // Values outside the enumeration read false and write nothing.
  bool isLedOff(const t_led_off& led) const { return led <= UPGRADE_LED && GetBit(led); }
  void setLedOff(const t_led_off& led, const bool& flag) {
    if (led <= UPGRADE_LED) SetBit(led, flag);
  }
  bool isGMIIOff(const t_gmii_off& gmii) const { return gmii <= ETH1_GMII && GetBit(static_cast<uint8_t>(8 + gmii)); }
  void setGMIIOff(const t_gmii_off& gmii, const bool& flag) {
    if (gmii <= ETH1_GMII) SetBit(static_cast<uint8_t>(8 + gmii), flag);
  }

  std::string GetSummary() const override;
};
