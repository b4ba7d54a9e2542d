// LedDimming: dimming of the LEDs after some minutes of the K7 family, parameter led_dimming, and the
// events that bring them out of it.
#pragma once

#include "IParamWrapper.h"

class LedDimming : public IParamWrapperU16 {
 public:
  explicit LedDimming(const uint16_t& value) : IParamWrapperU16(value, led_dimming) {}
  explicit LedDimming(CustomParamContainer* container) : IParamWrapperU16(container, led_dimming) {}

  // Bits 0-6, minutes.
  uint8_t getLedsDimmingAfterXMin() const { return static_cast<uint8_t>(m_value & 0x7F); }
  void setLedsDimmingAfterXMin(const uint8_t& minutes) { Set7Bit(0, minutes); }
  bool isLedsOutOfDimmingOnEthLinkUp() const { return GetBit(8); }
  void setLedsOutOfDimmingOnEthLinkUp(const bool& flag) { SetBit(8, flag); }
  bool isLedsOutOfDimmingOnLinkButtonPush() const { return GetBit(9); }
  void setLedsOutOfDimmingOnLinkButtonPush(const bool& flag) { SetBit(9, flag); }
  bool isLedsDimmingAfterXMinIndicationEnabled() const { return GetBit(15); }
  void setLedsDimmingAfterXMinIndication(const bool& flag) { SetBit(15, flag); }

  std::string GetSummary() const override;
};
