// LedControl: the LED control word, parameter led_control, with its K3 and K7 variants. The common
// fields are the link-quality mode, the global blink period, the inversion of LED1 to LED4, the
// all-on/all-off switches and the power-LED flags of the top byte (the module identifier).
#pragma once

#include "IParamWrapper.h"

class LedControl : public IParamWrapperU32 {
 public:
  // How the link-quality LEDs show the PLC link, 4 bits.
  enum plc_link_qty_t : uint8_t {};
  // Global blink period of the link LEDs, 3 bits.
  enum blink_global_period_time_t : uint8_t {};

  explicit LedControl(const uint32_t& value) : IParamWrapperU32(value, led_control) {}
  explicit LedControl(CustomParamContainer* container) : IParamWrapperU32(container, led_control) {}

  // Bits 0-3.
  plc_link_qty_t getPLCLinkQualityMode() const { return static_cast<plc_link_qty_t>(m_value & 0xF); }
  void setPLCLinkQualityMode(const plc_link_qty_t& mode) { Set4Bit(0, mode); }
  // Bits 7-9.
  blink_global_period_time_t getGlobalLinkPeriodTime() const {
    return static_cast<blink_global_period_time_t>((m_value >> 7) & 0x7);
  }
  void setGlobalLinkPeriodTime(const blink_global_period_time_t& period) { Set3Bit(7, period); }

  bool isLed1InvertedOutput() const { return GetBit(13); }
  void setLed1InvertOutput(const bool& flag) { setLedXInvertOuput(flag, 13); }
  bool isLed2InvertedOutput() const { return GetBit(14); }
  void setLed2InvertOutput(const bool& flag) { setLedXInvertOuput(flag, 14); }
  bool isLed3InvertedOutput() const { return GetBit(15); }
  void setLed3InvertOutput(const bool& flag) { setLedXInvertOuput(flag, 15); }
  bool isLed4InvertedOutput() const { return GetBit(17); }
  void setLed4InvertOutput(const bool& flag) { setLedXInvertOuput(flag, 17); }

  bool getTurnOnAllLeds() const { return GetBit(21); }
  void setTurnOnAllLeds(const bool& flag) { SetBit(21, flag); }
  bool getTurnOffAllLeds() const { return GetBit(22); }
  void setTurnOffAllLeds(const bool& flag) { SetBit(22, flag); }
  bool getCCo15sInd() const { return GetBit(23); }
  void setCCo15sInd(const bool& flag) { SetBit(23, flag); }

  // The power-LED flags, inside the module identifier's byte.
  bool isDisabledPowerIndication() const { return GetBit(26); }
  void setDisabledPowerIndication(const bool& flag) { SetBit(26, flag); }
  bool getPowerLedShowsPLCConnection() const { return GetBit(27); }
  void setPowerLedShowsPLCConnection(const bool& flag) { SetBit(27, flag); }
  bool getPowerLedBlinkPLCDown() const { return GetBit(28); }
  void setPowerLedBlinkPLCDown(const bool& flag) { SetBit(28, flag); }
  bool getPowerLedFactoryReset() const { return GetBit(29); }
  void setPowerLedFactoryReset(const bool& flag) { SetBit(29, flag); }

  // The module identifier: the whole top byte, bits 24-31, power-LED flags included.
  unsigned char getModuleID() const { return static_cast<unsigned char>(m_value >> 24); }
  void setModuleID(const unsigned char& id);

  std::string GetSummary() const override;

 protected:
  // Every inversion setter goes through here: sets the bit at the position to the flag.
  void setLedXInvertOuput(const bool& flag, const uint8_t& position) { SetBit(position, flag); }
};

class LedControlK3 : public LedControl {
 public:
  // Global blink period of the GPIO LEDs 4 to 6, 3 bits.
  enum blink_gpio_global_period_time_t : uint8_t {};

  explicit LedControlK3(const uint32_t& value) : LedControl(value) {}
  explicit LedControlK3(CustomParamContainer* container) : LedControl(container) {}

  // Bits 10-12.
  blink_gpio_global_period_time_t getGlobalLinkPeriodTimeLeds4to6() const {
    return static_cast<blink_gpio_global_period_time_t>((m_value >> 10) & 0x7);
  }
  void setGlobalLinkPeriodTimeLeds4to6(const blink_gpio_global_period_time_t& period) { Set3Bit(10, period); }
  // LED5 shares bit 17 with LED4 in the K3 word: the K3 LED page writes LED6, LED5 and then LED4, so
  // the LED4 choice is the one stored. Bit 16 belongs to the K7 power LED and is not touched here.
  bool isLed5InvertedOutput() const { return GetBit(17); }
  void setLed5InvertOutput(const bool& flag) { setLedXInvertOuput(flag, 17); }
  bool isLed6InvertedOutput() const { return GetBit(18); }
  void setLed6InvertOutput(const bool& flag) { setLedXInvertOuput(flag, 18); }

  std::string GetSummary() const override;
};

class LedControlK7 : public LedControl {
 public:
  // Whether the power LED's output is inverted, 1 bit.
  enum led_output_t : uint8_t {};

  explicit LedControlK7(const uint32_t& value) : LedControl(value) {}
  explicit LedControlK7(CustomParamContainer* container) : LedControl(container) {}

  // Bit 16; any non-zero value sets it.
  led_output_t getPowerLedInvertOutput() const { return static_cast<led_output_t>(GetBit(16) ? 1 : 0); }
  void setPowerLedInvertOutput(const led_output_t& output) { SetBit(16, output != 0); }

  std::string GetSummary() const override;
};
