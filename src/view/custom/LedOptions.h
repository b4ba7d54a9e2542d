// LedOptions: the LED options word, parameter led_options, with its K3 and K7 variants: which events
// the LEDs indicate and how, and the blink counts of the factory-reset and new-key indications.
// Bit 10 asks for a blink on leaving standby on K3 adapters and on a simple-connect failure on K7.
#pragma once

#include "IParamWrapper.h"

// The base class reads bits 0-1 and 6-27 except bit 10; the subclasses add bit 10 and, on K7, bit
// 2 and bits 28-30. No accessor here reads bits 3-5 or bit 31.
class LedOptions : public IParamWrapperU32 {
 public:
  // Whether the link-quality LEDs indicate the PLC link, 1 bit.
  enum plc_link_qty_ind_t : uint8_t {};

  // Both constructors bind to led_options, and the subclasses pass straight through, so the base
  // and both variants read and write the same parameter.
  explicit LedOptions(const uint32_t& value) : IParamWrapperU32(value, led_options) {}
  explicit LedOptions(CustomParamContainer* container) : IParamWrapperU32(container, led_options) {}

  // Bit 0; any non-zero value sets it.
  plc_link_qty_ind_t getPLCLinkQualityIndication() const { return static_cast<plc_link_qty_ind_t>(GetBit(0) ? 1 : 0); }
  // Only zero clears the bit; every other value stores 1, so reading back always gives 0 or 1.
  void setPLCLinkQualityIndication(const plc_link_qty_ind_t& ind) { SetBit(0, ind != 0); }
  bool isPowerBlinkIndicateFullPowerState() const { return GetBit(1); }
  void setPowerBlinkIndicateFullPowerState(const bool& flag) { SetBit(1, flag); }
  // Bit 6 is set when clearing the simple-connect error condition is disabled.
  bool isSCClearErrorConditionEnabled() const { return !GetBit(6); }
  // Inverted storage: passing true clears bit 6 and passing false sets it.
  void setSCClearErrorCondition(const bool& flag) { SetBit(6, !flag); }
  bool isLowPowerLedSwitching() const { return GetBit(7); }
  void setLowPowerLedSwitching(const bool& flag) { SetBit(7, flag); }
  // Bits 7 to 21, except bit 10, are one flag each, with the getter reading and the setter writing
  // the same bit.
  bool isContinuousBlinkIndicationFRWhileFRButtonIsPressed() const { return GetBit(8); }
  void setContinuousBlinkIndicationFRWhileFRButtonIsPressed(const bool& flag) { SetBit(8, flag); }
  bool isBlinkIndicationGenerationOfNewEncrypKey() const { return GetBit(9); }
  void setBlinkIndicationGenerationOfNewEncrypKey(const bool& flag) { SetBit(9, flag); }
  bool isBlinkIndicationFWUpgradeInProgress() const { return GetBit(11); }
  void setBlinkIndicationFWUpgradeInProgress(const bool& flag) { SetBit(11, flag); }
  bool isIndicationPLCLinkEstablished() const { return GetBit(12); }
  void setIndicationPLCLinkEstablished(const bool& flag) { SetBit(12, flag); }
  bool isFRIndicationHappenBeforeFRisDone() const { return GetBit(13); }
  void setFRIndicationHappenBeforeFRisDone(const bool& flag) { SetBit(13, flag); }
  bool isContinuousFRIndicationAndDisabledFWRestartAfterFR() const { return GetBit(14); }
  void setContinuousFRIndicationAndDisabledFWRestartAfterFR(const bool& flag) { SetBit(14, flag); }
  bool isAllLedsONDuringBootTime() const { return GetBit(15); }
  void setAllLedsONDuringBootTime(const bool& flag) { SetBit(15, flag); }
  bool arePLCLinkQualityLedsOnDuringSC() const { return GetBit(16); }
  void setPLCLinkQualityLedsOnDuringSC(const bool& flag) { SetBit(16, flag); }
  bool isNoHPAVLinkIndication() const { return GetBit(17); }
  void setNoHPAVLinkIndication(const bool& flag) { SetBit(17, flag); }
  bool isAsynchBlinkForSCIndication() const { return GetBit(18); }
  void setAsynchBlinkForSCIndication(const bool& flag) { SetBit(18, flag); }
  bool isLedSC2ConstantON() const { return GetBit(19); }
  void setLedSC2ConstantON(const bool& flag) { SetBit(19, flag); }
  bool isStandbyBlinkPeriodMinTimingSettings() const { return GetBit(20); }
  void setStandbyBlinkPeriodMinTimingSettings(const bool& flag) { SetBit(20, flag); }
  bool isForceEthLinkConstantONOFF() const { return GetBit(21); }
  void setForceEthLinkConstantONOFF(const bool& flag) { SetBit(21, flag); }
  // Bits 22-24.
  uint8_t getNumOfGenerationOfNewEncrypKeyIndicationBlinks() const { return static_cast<uint8_t>((m_value >> 22) & 0x7); }
  // The getter reads three bits, 0 to 7.
  void setNumOfGenerationOfNewEncrypKeyIndicationBlinks(const uint8_t& blinks) { Set3Bit(22, blinks); }
  // Bits 25-27.
  uint8_t getNumOfFactoryResetIndicationBlinks() const { return static_cast<uint8_t>((m_value >> 25) & 0x7); }
  // Bits 25-27 sit just above the new-key count; the getter reads 0 to 7.
  void setNumOfFactoryResetIndicationBlinks(const uint8_t& blinks) { Set3Bit(25, blinks); }

  // The subclasses override this and start from this result.
  std::string GetSummary() const override;
};

// Adds only the K3 meaning of bit 10.
class LedOptionsK3 : public LedOptions {
 public:
  explicit LedOptionsK3(const uint32_t& value) : LedOptions(value) {}
  explicit LedOptionsK3(CustomParamContainer* container) : LedOptions(container) {}

  // This is the same bit that LedOptionsK7 reads as isBlinkIndicationOnSCFailure, so reading a
  // word through the wrong class gives the other family's meaning.
  bool isBlinkIndicationExitStandby() const { return GetBit(10); }
  void setBlinkIndicationExitStandby(const bool& flag) { SetBit(10, flag); }

  std::string GetSummary() const override;
};

// Adds bit 2, the K7 meaning of bit 10, and the three-bit Ethernet indication in bits 28-30.
class LedOptionsK7 : public LedOptions {
 public:
  // What the Ethernet LED indicates, 3 bits.
  enum eth_link_ind_t : uint8_t {};

  explicit LedOptionsK7(const uint32_t& value) : LedOptions(value) {}
  explicit LedOptionsK7(CustomParamContainer* container) : LedOptions(container) {}

  // Bit 2 is read only by the K7 variant.
  bool isLedIndicationEnabledOnSCFailure() const { return GetBit(2); }
  void setLedIndicationEnabledOnSCFailure(const bool& flag) { SetBit(2, flag); }
  bool isBlinkIndicationOnSCFailure() const { return GetBit(10); }
  void setBlinkIndicationOnSCFailure(const bool& flag) { SetBit(10, flag); }
  // Bits 28-30.
  eth_link_ind_t getEthIndication() const { return static_cast<eth_link_ind_t>((m_value >> 28) & 0x7); }
  // LedOptions2 reuses this type for its own Ethernet indication in bits 4-6.
  void setEthIndication(const eth_link_ind_t& ind) { Set3Bit(28, ind); }

  std::string GetSummary() const override;
};
