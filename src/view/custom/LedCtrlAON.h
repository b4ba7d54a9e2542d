// The always-on LED indications of the K7 family: the on and off values of the power indication
// (led_ctrl_power_aon), the standby indication (led_ctrl_stdby_aon), the power-on pairing indication
// (led_ctrl_poweronpairing_aon) and the power-on factory-reset indication (led_ctrl_poweronfr_aon).
// The first three keep the on value in bits 0-8 and the off value in bits 16-24; the factory-reset
// word keeps the on value in bits 16-28 and the off value in bits 0-12. Values are stored as given.
#pragma once

#include "IParamWrapper.h"

class LedCtrlPowerAON : public IParamWrapperU32 {
 public:
  explicit LedCtrlPowerAON(const uint32_t& value) : IParamWrapperU32(value, led_ctrl_power_aon) {}
  explicit LedCtrlPowerAON(CustomParamContainer* container) : IParamWrapperU32(container, led_ctrl_power_aon) {}

  uint16_t getOnValue() const { return static_cast<uint16_t>(m_value & 0x1FF); }
  void setOnValue(const uint16_t& value) { Set9Bit(0, value); }
  uint16_t getOffValue() const { return static_cast<uint16_t>((m_value >> 16) & 0x1FF); }
  void setOffValue(const uint16_t& value) { Set9Bit(16, value); }

  std::string GetSummary() const override;
};

class LedCtrlStdbyAON : public IParamWrapperU32 {
 public:
  explicit LedCtrlStdbyAON(const uint32_t& value) : IParamWrapperU32(value, led_ctrl_stdby_aon) {}
  explicit LedCtrlStdbyAON(CustomParamContainer* container) : IParamWrapperU32(container, led_ctrl_stdby_aon) {}

  uint16_t getOnValue() const { return static_cast<uint16_t>(m_value & 0x1FF); }
  void setOnValue(const uint16_t& value) { Set9Bit(0, value); }
  uint16_t getOffValue() const { return static_cast<uint16_t>((m_value >> 16) & 0x1FF); }
  void setOffValue(const uint16_t& value) { Set9Bit(16, value); }

  std::string GetSummary() const override;
};

class LedCtrlPowerOnPairingAON : public IParamWrapperU32 {
 public:
  explicit LedCtrlPowerOnPairingAON(const uint32_t& value) : IParamWrapperU32(value, led_ctrl_poweronpairing_aon) {}
  explicit LedCtrlPowerOnPairingAON(CustomParamContainer* container)
      : IParamWrapperU32(container, led_ctrl_poweronpairing_aon) {}

  uint16_t getOnValue() const { return static_cast<uint16_t>(m_value & 0x1FF); }
  void setOnValue(const uint16_t& value) { Set9Bit(0, value); }
  uint16_t getOffValue() const { return static_cast<uint16_t>((m_value >> 16) & 0x1FF); }
  void setOffValue(const uint16_t& value) { Set9Bit(16, value); }

  std::string GetSummary() const override;
};

class LedCtrlPowerOnFrAON : public IParamWrapperU32 {
 public:
  explicit LedCtrlPowerOnFrAON(const uint32_t& value) : IParamWrapperU32(value, led_ctrl_poweronfr_aon) {}
  explicit LedCtrlPowerOnFrAON(CustomParamContainer* container) : IParamWrapperU32(container, led_ctrl_poweronfr_aon) {}

  // Bits 16-28; the 13 low bits of the value are stored.
  uint32_t getOnValue() const { return (m_value >> 16) & 0x1FFF; }
  void setOnValue(const uint32_t& value) { Set13Bit(16, static_cast<uint16_t>(value & 0x1FFF)); }
  // Bits 0-12.
  uint32_t getOffValue() const { return m_value & 0x1FFF; }
  void setOffValue(const uint32_t& value) { Set13Bit(0, static_cast<uint16_t>(value & 0x1FFF)); }

  std::string GetSummary() const override;
};
