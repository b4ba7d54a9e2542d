// LedOutputSelK3 and LedOutputSelK7: which LED shows which event, parameter led_output_sel, one class
// per chip family. The K7 word adds the initial-pulse, reset and simple-connect-failure selections.
#pragma once

#include "IParamWrapper.h"

// The K3 layout: three-bit codes at bits 0, 3, 6, 9 and 29, a flag at bit 12, and four-bit codes
// at bits 21 and 25; no accessor here touches bits 13-20.
class LedOutputSelK3 : public IParamWrapperU32 {
 public:
  // The code of the LED that shows the event.
  enum output_sel_t : uint8_t {};

  // K3 and K7 both bind to led_output_sel, so the same stored word reads differently depending on
  // which class wraps it.
  explicit LedOutputSelK3(const uint32_t& value) : IParamWrapperU32(value, led_output_sel) {}
  explicit LedOutputSelK3(CustomParamContainer* container) : IParamWrapperU32(container, led_output_sel) {}

  // Bits 0-2.
  output_sel_t getPowerLed() const { return static_cast<output_sel_t>(m_value & 0x7); }
  // Each setter writes at the same bit offset its getter reads from.
  void setPowerLed(const output_sel_t& led) { Set3Bit(0, led); }
  // Bits 3-5.
  output_sel_t getRedezoZazizod1Led() const { return static_cast<output_sel_t>((m_value >> 3) & 0x7); }
  void setRedezoZazizod1Led(const output_sel_t& led) { Set3Bit(3, led); }
  // Bits 6-8.
  output_sel_t getMultiplexedRedezoZazizod2Led() const { return static_cast<output_sel_t>((m_value >> 6) & 0x7); }
  void setMultiplexedRedezoZazizod2Led(const output_sel_t& led) { Set3Bit(6, led); }
  // Bits 9-11.
  output_sel_t getStdbyLed() const { return static_cast<output_sel_t>((m_value >> 9) & 0x7); }
  void setStdbyLed(const output_sel_t& led) { Set3Bit(9, led); }
  // A single flag, not printed in the summary.
  bool getPowerLedOnPairing() const { return GetBit(12); }
  void setPowerLedOnPairing(const bool& flag) { SetBit(12, flag); }
  // Bits 21-24.
  output_sel_t getFactoryResetLed() const { return static_cast<output_sel_t>((m_value >> 21) & 0xF); }
  void setFactoryResetLed(const output_sel_t& led) { Set4Bit(21, led); }
  // Bits 25-28.
  output_sel_t getGenerateNewEncryptionLed() const { return static_cast<output_sel_t>((m_value >> 25) & 0xF); }
  void setGenerateNewEncryptionLed(const output_sel_t& led) { Set4Bit(25, led); }
  // Bits 29-31.
  output_sel_t getUpgradeLed() const { return static_cast<output_sel_t>((m_value >> 29) & 0x7); }
  void setUpgradeLed(const output_sel_t& led) { Set3Bit(29, led); }

  std::string GetSummary() const override;
};

// The same positions as LedOutputSelK3 for every field the two share, plus flags in bits 15-18 and
// a two-bit code in bits 19-20.
class LedOutputSelK7 : public IParamWrapperU32 {
 public:
  // The code of the LED that shows the event.
  enum output_sel_t : uint8_t {};

  explicit LedOutputSelK7(const uint32_t& value) : IParamWrapperU32(value, led_output_sel) {}
  explicit LedOutputSelK7(CustomParamContainer* container) : IParamWrapperU32(container, led_output_sel) {}

  // Bits 0-2.
  output_sel_t getPowerLed() const { return static_cast<output_sel_t>(m_value & 0x7); }
  void setPowerLed(const output_sel_t& led) { Set3Bit(0, led); }
  // Bits 3-5.
  output_sel_t getRedezoZazizod1Led() const { return static_cast<output_sel_t>((m_value >> 3) & 0x7); }
  void setRedezoZazizod1Led(const output_sel_t& led) { Set3Bit(3, led); }
  // Bits 6-8.
  output_sel_t getMultiplexedRedezoZazizod2Led() const { return static_cast<output_sel_t>((m_value >> 6) & 0x7); }
  void setMultiplexedRedezoZazizod2Led(const output_sel_t& led) { Set3Bit(6, led); }
  // Bits 9-11.
  output_sel_t getStdbyLed() const { return static_cast<output_sel_t>((m_value >> 9) & 0x7); }
  void setStdbyLed(const output_sel_t& led) { Set3Bit(9, led); }
  bool getPowerLedOnPairing() const { return GetBit(12); }
  void setPowerLedOnPairing(const bool& flag) { SetBit(12, flag); }
  // Bits 13 and 14 have no accessor in either class.
  bool getNetResetBlinkLed() const { return GetBit(15); }
  void setNetResetBlinkLed(const bool& flag) { SetBit(15, flag); }
  // Bits 16 and 17 pair the initial-pulse flags for the factory-reset and new-key indications.
  bool getFRInitialPulseLed() const { return GetBit(16); }
  void setFRInitialPulseLed(const bool& flag) { SetBit(16, flag); }
  bool getNMKInitialPulseLed() const { return GetBit(17); }
  void setNMKInitialPulseLed(const bool& flag) { SetBit(17, flag); }
  bool getParamConfigResetLed() const { return GetBit(18); }
  void setParamConfigResetLed(const bool& flag) { SetBit(18, flag); }
  // Bits 19-20.
  output_sel_t getSCFailureLed() const { return static_cast<output_sel_t>((m_value >> 19) & 0x3); }
  void setSCFailureLed(const output_sel_t& led) { Set2Bit(19, led); }
  // Bits 21-24.
  output_sel_t getFactoryResetLed() const { return static_cast<output_sel_t>((m_value >> 21) & 0xF); }
  void setFactoryResetLed(const output_sel_t& led) { Set4Bit(21, led); }
  // Bits 25-28.
  output_sel_t getGenerateNewEncryptionLed() const { return static_cast<output_sel_t>((m_value >> 25) & 0xF); }
  void setGenerateNewEncryptionLed(const output_sel_t& led) { Set4Bit(25, led); }
  // Bits 29-31.
  output_sel_t getUpgradeLed() const { return static_cast<output_sel_t>((m_value >> 29) & 0x7); }
  void setUpgradeLed(const output_sel_t& led) { Set3Bit(29, led); }

  std::string GetSummary() const override;
};
