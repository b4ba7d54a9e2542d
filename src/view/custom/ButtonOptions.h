// ButtonOptions: eight button flags, parameter button_options (all families); option k (0 to 7) is
// bit 7 - k.
#pragma once

#include "IParamWrapper.h"

class ButtonOptions : public IParamWrapperU16 {
 public:
  enum options_t : uint8_t {
    STDBY_EXIT_BTN_RELEASE = 0,         // bit 7
    STDBY_EXIT_TRIG_DOUBLE_CLICK = 1,   // bit 6
    STDBY_ENTER_TRIG_DOUBLE_CLICK = 2,  // bit 5
    STDBY_BUTTON_EXIT_ENABLE = 3,       // bit 4
    STDBY_BUTTON_ENTER_ENABLE = 4,      // bit 3
    SC_STOP_TRIG_DOUBLE_CLICK = 5,      // bit 2
    SC_START_TRIG_DOUBLE_CLICK = 6,     // bit 1
    ENABLE_STOP_SC_BTN_EVENT = 7,       // bit 0
  };

  explicit ButtonOptions(const uint16_t& value) : IParamWrapperU16(value, button_options) {}
  explicit ButtonOptions(CustomParamContainer* container) : IParamWrapperU16(container, button_options) {}

  // An option above 7 reads false and writes nothing.
  bool getOption(const options_t& option) const {
    return option <= ENABLE_STOP_SC_BTN_EVENT && GetBit(static_cast<uint8_t>(7 - option));
  }
  void setOption(const options_t& option, const bool& flag) {
    if (option <= ENABLE_STOP_SC_BTN_EVENT) SetBit(static_cast<uint8_t>(7 - option), flag);
  }

  std::string GetSummary() const override;
};
