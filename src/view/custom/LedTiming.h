// LED timing option classes: the blink periods of LED events (led_timing, with K3 and K7 variants)
// and the PLC activity and link blink periods per link-quality level (led_timing_2 with its K7
// variant, led_timing_3, led_timing_4).
#pragma once

#include "IParamWrapper.h"
#include "LedButtonTypes.h"

class LedTiming : public IParamWrapperU32 {
 public:
  // Blink period of a simple-connect event, 4 bits.
  enum sc_blink_period_t : uint8_t {};
  // Blink period of another LED event, 4 bits.
  enum blink_period_t : uint8_t {};

  explicit LedTiming(const uint32_t& value) : IParamWrapperU32(value, led_timing) {}
  explicit LedTiming(CustomParamContainer* container) : IParamWrapperU32(container, led_timing) {}

  // Bits 0-3.
  sc_blink_period_t getBlinkPeriodSCEncrypKeyExchangeEvent() const { return static_cast<sc_blink_period_t>(m_value & 0xF); }
  void setBlinkPeriodSCEncrypKeyExchangeEvent(const sc_blink_period_t& period) { Set4Bit(0, period); }
  // Bits 4-7.
  sc_blink_period_t getBlinkPeriodSCinProgressEvent() const { return static_cast<sc_blink_period_t>((m_value >> 4) & 0xF); }
  void setBlinkPeriodSCinProgressEvent(const sc_blink_period_t& period) { Set4Bit(4, period); }
  // Bits 8-11.
  uint8_t getOnTimePeriodStdbyModeEvent() const { return static_cast<uint8_t>((m_value >> 8) & 0xF); }
  void setOnTimePeriodStdbyModeEvent(const uint8_t& period) { Set4Bit(8, period); }
  // Bits 12-15.
  uint8_t getOffTimePeriodStdbyModeEvent() const { return static_cast<uint8_t>((m_value >> 12) & 0xF); }
  void setOffTimePeriodStdbyModeEvent(const uint8_t& period) { Set4Bit(12, period); }
  // Bits 16-19.
  blink_period_t getBlinkPeriodFactoryResetEvent() const { return static_cast<blink_period_t>((m_value >> 16) & 0xF); }
  void setBlinkPeriodFactoryResetEvent(const blink_period_t& period) { Set4Bit(16, period); }
  // Bits 20-23.
  blink_period_t getBlinkPeriodGenerationOfNewEncrypKeyEvent() const {
    return static_cast<blink_period_t>((m_value >> 20) & 0xF);
  }
  void setBlinkPeriodGenerationOfNewEncrypKeyEvent(const blink_period_t& period) { Set4Bit(20, period); }

  std::string GetSummary() const override;
};

// The K3 top byte: blink periods of leaving standby and of the power LED.
class LedTimingK3 : public LedTiming {
 public:
  explicit LedTimingK3(const uint32_t& value) : LedTiming(value) {}
  explicit LedTimingK3(CustomParamContainer* container) : LedTiming(container) {}

  // Bits 24-27.
  blink_period_t getBlinkPeriodExitStdbyModeEvent() const { return static_cast<blink_period_t>((m_value >> 24) & 0xF); }
  void setBlinkPeriodExitStdbyModeEvent(const blink_period_t& period) { Set4Bit(24, period); }
  // Bits 28-31.
  blink_period_t getBlinkPeriodPowerLed() const { return static_cast<blink_period_t>((m_value >> 28) & 0xF); }
  void setBlinkPeriodPowerLed(const blink_period_t& period) { Set4Bit(28, period); }

  std::string GetSummary() const override;
};

// The K7 top byte: toggling off and on times of the special power indication. Not printed in the
// summary, which is the common one.
class LedTimingK7 : public LedTiming {
 public:
  explicit LedTimingK7(const uint32_t& value) : LedTiming(value) {}
  explicit LedTimingK7(CustomParamContainer* container) : LedTiming(container) {}

  // Bits 24-27.
  uint8_t getTogglingOff() const { return static_cast<uint8_t>((m_value >> 24) & 0xF); }
  void setTogglingOff(const uint8_t& time) { Set4Bit(24, time); }
  // Bits 28-31.
  uint8_t getTogglingOn() const { return static_cast<uint8_t>((m_value >> 28) & 0xF); }
  void setTogglingOn(const uint8_t& time) { Set4Bit(28, time); }
};

// PLC activity blink period of link-quality levels 1 to 3 (threshold levels 0 to 2), five bits each
// from bit 0; other levels read 0 and write nothing.
class LedTiming2 : public IParamWrapperU32 {
 public:
  explicit LedTiming2(const uint32_t& value) : IParamWrapperU32(value, led_timing_2) {}
  explicit LedTiming2(CustomParamContainer* container) : IParamWrapperU32(container, led_timing_2) {}

  uint8_t getPLCActBlinkPeriodForQtyThreshold(const threshold_level_t& level) const;
  void setPLCActBlinkPeriodForQtyThreshold(const threshold_level_t& level, const uint8_t& period);

  std::string GetSummary() const override;
};

// The K7 word adds the power LED's toggling while pairing and how long a simple-connect failure shows.
class LedTiming2_K7 : public LedTiming2 {
 public:
  // Toggling time of the power LED while pairing, 4 bits.
  enum togg_value_t : uint8_t {};
  // How long a simple-connect failure is shown, 3 bits.
  enum timeShowingSCOnfailure_t : uint8_t {};

  explicit LedTiming2_K7(const uint32_t& value) : LedTiming2(value) {}
  explicit LedTiming2_K7(CustomParamContainer* container) : LedTiming2(container) {}

  // Bits 16-19.
  togg_value_t getLedPwrBlkToggOffWhenPairing() const { return static_cast<togg_value_t>((m_value >> 16) & 0xF); }
  void setLedPwrBlkToggOffWhenPairing(const togg_value_t& time) { Set4Bit(16, time); }
  // Bits 20-23.
  togg_value_t getLedPwrBlkToggOnWhenPairing() const { return static_cast<togg_value_t>((m_value >> 20) & 0xF); }
  void setLedPwrBlkToggOnWhenPairing(const togg_value_t& time) { Set4Bit(20, time); }
  // Bits 24-26.
  timeShowingSCOnfailure_t getTimeShowsSCOnFailure() const {
    return static_cast<timeShowingSCOnfailure_t>((m_value >> 24) & 0x7);
  }
  void setTimeShowsSCOnFailure(const timeShowingSCOnfailure_t& time) { Set3Bit(24, time); }

  std::string GetSummary() const override;
};

// PLC activity blink period of link-quality levels 4 and 5 (threshold levels 3 and 4), 16-bit view:
// level 3 in bits 0-4, level 4 in bits 5-9; other levels read 0 and write nothing.
class LedTiming3 : public IParamWrapperU16 {
 public:
  explicit LedTiming3(const uint16_t& value) : IParamWrapperU16(value, led_timing_3) {}
  explicit LedTiming3(CustomParamContainer* container) : IParamWrapperU16(container, led_timing_3) {}

  uint8_t getPLCActBlinkPeriodForQtyThreshold(const threshold_level_t& level) const;
  void setPLCActBlinkPeriodForQtyThreshold(const threshold_level_t& level, const uint8_t& period);

  std::string GetSummary() const override;
};

// PLC link blink period of every link-quality level, level n in bits 5n to 5n+4 (K7 family); a level
// above 4 reads 0 and writes nothing.
class LedTiming4 : public IParamWrapperU32 {
 public:
  explicit LedTiming4(const uint32_t& value) : IParamWrapperU32(value, led_timing_4) {}
  explicit LedTiming4(CustomParamContainer* container) : IParamWrapperU32(container, led_timing_4) {}

  uint8_t getPLCLinkBlinkPeriodForQtyThreshold(const threshold_level_t& level) const;
  void setPLCLinkBlinkPeriodForQtyThreshold(const threshold_level_t& level, const uint8_t& period);

  std::string GetSummary() const override;
};
