// LedPeriodNoConnectInd: on and off periods of the indication shown while there is no connection, K7
// family, parameter led_period_noconnect_ind; one byte each in units of 100 ms.
#pragma once

#include "IParamWrapper.h"

class LedPeriodNoConnectInd : public IParamWrapperU16 {
 public:
  explicit LedPeriodNoConnectInd(const uint16_t& value) : IParamWrapperU16(value, led_period_noconnect_ind) {}
  explicit LedPeriodNoConnectInd(CustomParamContainer* container)
      : IParamWrapperU16(container, led_period_noconnect_ind) {}

  // The stored periods, in units of 100 ms: bits 0-7 and bits 8-15.
  uint8_t getOnPeriod() const { return static_cast<uint8_t>(m_value & 0xFF); }
  uint8_t getOffPeriod() const { return static_cast<uint8_t>(m_value >> 8); }
  // Take a time in milliseconds; 100 to 25,500 ms is stored as time / 100, any other time is ignored.
  void setOnPeriod(const uint16_t& milliseconds);
  void setOffPeriod(const uint16_t& milliseconds);

  std::string GetSummary() const override;
};
