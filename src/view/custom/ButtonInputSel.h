// ButtonInputSel: the input pin of each button, parameter button_input_sel (all families), four bits
// each: simple connect in bits 0-3, new encryption key 4-7, factory reset 8-11, standby 12-15; 0 means
// not wired. The K3 and K7 variants only type the pin as each family names its inputs.
#pragma once

#include "IParamWrapper.h"
#include "LedButtonTypes.h"

class ButtonInputSel : public IParamWrapperU16 {
 public:
  explicit ButtonInputSel(const uint16_t& value) : IParamWrapperU16(value, button_input_sel) {}
  explicit ButtonInputSel(CustomParamContainer* container) : IParamWrapperU16(container, button_input_sel) {}

  // Another button reads 0 and writes nothing.
  uint8_t getInputPin(const button_t& button) const;
  void setInputPin(const button_t& button, const uint8_t& pin);

  std::string GetSummary() const override;
};

class ButtonInputSelK3 : public ButtonInputSel {
 public:
  // One of the K3 chip's button input pins, 4 bits.
  enum input_K3_pin_t : uint8_t {};

  explicit ButtonInputSelK3(const uint16_t& value) : ButtonInputSel(value) {}
  explicit ButtonInputSelK3(CustomParamContainer* container) : ButtonInputSel(container) {}

  input_K3_pin_t getInputPin(const button_t& button) const {
    return static_cast<input_K3_pin_t>(ButtonInputSel::getInputPin(button));
  }
  void setInputPin(const button_t& button, const input_K3_pin_t& pin) { ButtonInputSel::setInputPin(button, pin); }
};

class ButtonInputSelK7 : public ButtonInputSel {
 public:
  explicit ButtonInputSelK7(const uint16_t& value) : ButtonInputSel(value) {}
  explicit ButtonInputSelK7(CustomParamContainer* container) : ButtonInputSel(container) {}

  button_input_t getInputPin(const button_t& button) const {
    return static_cast<button_input_t>(ButtonInputSel::getInputPin(button));
  }
  void setInputPin(const button_t& button, const button_input_t& pin) { ButtonInputSel::setInputPin(button, pin); }
};
