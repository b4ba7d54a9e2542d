// ButtonControl: whether each push button is active when pressed, parameter button_control (all
// families): simple connect in bit 0, new encryption key in bit 1, factory reset in bit 2, standby in
// bit 3; the module identifier in bits 8-15.
#pragma once

#include "IParamWrapper.h"
#include "LedButtonTypes.h"

class ButtonControl : public IParamWrapperU16 {
 public:
  // The level at which a button counts as pressed (1 = active high); any non-zero level sets the bit.
  enum active_level_t : uint8_t {};

  explicit ButtonControl(const uint16_t& value) : IParamWrapperU16(value, button_control) {}
  explicit ButtonControl(CustomParamContainer* container) : IParamWrapperU16(container, button_control) {}

  // Another button reads false and writes nothing.
  bool getBtnPressActive(const button_t& button) const;
  void setBtnPressActive(const button_t& button, const active_level_t& level);

  unsigned char getModuleID() const { return static_cast<unsigned char>(m_value >> 8); }
  void setModuleID(const unsigned char& id);

  std::string GetSummary() const override;
};
