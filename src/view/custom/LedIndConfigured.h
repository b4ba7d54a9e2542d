// LedFRIndConfigured and LedNMKIndConfigured: the LEDs that show the factory-reset indication
// (parameter led_fr_ind_configured) and the new-network-key indication (led_nmk_ind_configured) of
// the K7 family, and how each of them behaves. Both words have one layout:
//   bit 0          power LED selected        bits 8-9    power LED behaviour
//   bits 1-5       LED1 to LED5 selected     bits 10-19  LED1 to LED5 behaviour, two bits each
//   bit 31         LED off in the first half of the blink period
// LED6 and LED7 have no place: they read as not selected with behaviour 3 and are never written.
#pragma once

#include "IParamWrapper.h"
#include "LedButtonTypes.h"

class LedFRIndConfigured : public IParamWrapperU32 {
 public:
  // How a selected LED shows the indication, 2 bits.
  enum behavior_t : uint8_t {};
  // Whether the LED is off in the first half of the blink period, 1 bit.
  enum off_period_behavior_t : uint8_t {};

  explicit LedFRIndConfigured(const uint32_t& value) : IParamWrapperU32(value, led_fr_ind_configured) {}
  explicit LedFRIndConfigured(CustomParamContainer* container)
      : IParamWrapperU32(container, led_fr_ind_configured) {}

  bool GetLedIsSelected(led_t led) const;
  void SetLedSelected(led_t led, bool flag);
  behavior_t GetBehavior(led_t led) const;
  void SetBehavior(led_t led, behavior_t behavior);
  // Bit 31; any non-zero value sets it.
  off_period_behavior_t GetOFFbehavrPeriod() const { return static_cast<off_period_behavior_t>(GetBit(31) ? 1 : 0); }
  void SetOFFbehavrPeriod(off_period_behavior_t behavior) { SetBit(31, behavior != 0); }

  std::string GetSummary() const override;
};

class LedNMKIndConfigured : public IParamWrapperU32 {
 public:
  enum behavior_t : uint8_t {};
  enum off_period_behavior_t : uint8_t {};

  explicit LedNMKIndConfigured(const uint32_t& value) : IParamWrapperU32(value, led_nmk_ind_configured) {}
  explicit LedNMKIndConfigured(CustomParamContainer* container)
      : IParamWrapperU32(container, led_nmk_ind_configured) {}

  bool GetLedIsSelected(led_t led) const;
  void SetLedSelected(led_t led, bool flag);
  behavior_t GetBehavior(led_t led) const;
  void SetBehavior(led_t led, behavior_t behavior);
  off_period_behavior_t GetOFFbehavrPeriod() const { return static_cast<off_period_behavior_t>(GetBit(31) ? 1 : 0); }
  void SetOFFbehavrPeriod(off_period_behavior_t behavior) { SetBit(31, behavior != 0); }

  std::string GetSummary() const override;
};
