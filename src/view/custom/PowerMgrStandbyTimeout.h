// PowerMgrStandbyTimeout: standby on Ethernet link loss, parameter powermgr_standby_timeout.
#pragma once

#include "IParamWrapper.h"

// Four fields packed into one 16-bit word: a 12-bit timeout in bits 0-11, an active-low flag in
// bit 12, a 2-bit GPIO output in bits 13-14 and an enable flag in bit 15.
class PowerMgrStandbyTimeout : public IParamWrapperU16 {
 public:
  explicit PowerMgrStandbyTimeout(const uint16_t& value) : IParamWrapperU16(value, powermgr_standby_timeout) {}
  explicit PowerMgrStandbyTimeout(CustomParamContainer* container)
      : IParamWrapperU16(container, powermgr_standby_timeout) {}

  // Bits 0-11.
  uint16_t getTimeout() const { return static_cast<uint16_t>(m_value & 0x0FFF); }
  // The timeout field is bits 0-11, so its largest value is 0xFFF.
  void setTimeout(const uint16_t& timeout) { Set12Bit(0, timeout); }
  // Bit 12.
  bool isStdbyEthLinkActiveLow() const { return GetBit(12); }
  void setStdbyEthLinkActiveLow(const bool& flag) { SetBit(12, flag); }
  // Bits 13-14.
  uint8_t getStdbyEthLinkGpioOutput() const { return static_cast<uint8_t>((m_value >> 13) & 0x3); }
  // A two-bit field, so the values are 0 to 3, stored at bits 13-14.
  void setStdbyEthLinkGpioOutput(const uint8_t& output) { Set2Bit(13, output); }
  // Bit 15, the top bit of the word.
  bool getStdbyEthLink() const { return GetBit(15); }
  void setStdbyEthLink(const bool& flag) { SetBit(15, flag); }

  std::string GetSummary() const override;
};
