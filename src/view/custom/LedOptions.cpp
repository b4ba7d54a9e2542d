// Summaries of the LED options word; bit 0 is not printed and bit 6 is printed raw.
#include "LedOptions.h"

// Flags print in bit order from bit 1, skipping bit 10, followed by the two blink counts; bit 10
// is printed only by the K3 and K7 summaries.
std::string LedOptions::GetSummary() const {
  std::string s;
  AppendLine(s, "\n\tFLG_PWR_LED_BLIND_IND: %d\n", isPowerBlinkIndicateFullPowerState());
  // Printed raw, so 1 here means clearing the error condition is disabled, the opposite of
  // isSCClearErrorConditionEnabled().
  AppendLine(s, "\tFLG_SC_CLR_ERROR_DISABLED: %d\n", GetBit(6));
  AppendLine(s, "\tFLG_FAST_BLINK_LED_IND: %d\n", isLowPowerLedSwitching());
  AppendLine(s, "\tFLG_CONT_FR_IND_FR_RESET_EN: %d\n", isContinuousBlinkIndicationFRWhileFRButtonIsPressed());
  AppendLine(s, "\tFLG_NMK_GEN_IND: %d\n", isBlinkIndicationGenerationOfNewEncrypKey());
  AppendLine(s, "\tFLG_FW_UPGRADE_IND: %d\n", isBlinkIndicationFWUpgradeInProgress());
  AppendLine(s, "\tFLG_HPAV_LINK_IND: %d\n", isIndicationPLCLinkEstablished());
  AppendLine(s, "\tFLG_FR_DIRECT_IND: %d\n", isFRIndicationHappenBeforeFRisDone());
  AppendLine(s, "\tFLG_CONT_FR_IND_FR_RESET_DIS: %d\n", isContinuousFRIndicationAndDisabledFWRestartAfterFR());
  AppendLine(s, "\tFLG_LEDS_ON_BOOT: %d\n", isAllLedsONDuringBootTime());
  AppendLine(s, "\tFLG_SC_EN_LINK_LEDS_ON: %d\n", arePLCLinkQualityLedsOnDuringSC());
  AppendLine(s, "\tFLG_NO_HPAV_PLC_LINK_IND: %d\n", isNoHPAVLinkIndication());
  AppendLine(s, "\tFLG_SC_LED1_LED2_ASYNC_IND: %d\n", isAsynchBlinkForSCIndication());
  AppendLine(s, "\tFLG_SC_LED2_SEL_CONST_ON_IND: %d\n", isLedSC2ConstantON());
  AppendLine(s, "\tFLG_STDBY_MIN_BLINK_PER: %d\n", isStandbyBlinkPeriodMinTimingSettings());
  AppendLine(s, "\tFLG_FORCE_ETHLINK_LEDS_ON_OFF: %d\n", isForceEthLinkConstantONOFF());
  // Counts print in decimal, 0 to 7.
  AppendLine(s, "\tLED_GNEK_BLINKS: %d\n", getNumOfGenerationOfNewEncrypKeyIndicationBlinks());
  AppendLine(s, "\tLED_FR_BLINKS: %d\n", getNumOfFactoryResetIndicationBlinks());
  return s;
}

// The base lines come first; the K3 meaning of bit 10 is appended last.
std::string LedOptionsK3::GetSummary() const {
  std::string s = LedOptions::GetSummary();
  AppendLine(s, "\tFLG_EXIT_STDBY_IND: %d\n", isBlinkIndicationExitStandby());
  return s;
}

// Appends bit 2, the K7 meaning of bit 10, then the Ethernet indication from bits 28-30 in hex.
std::string LedOptionsK7::GetSummary() const {
  std::string s = LedOptions::GetSummary();
  AppendLine(s, "\tFLG_SC_FAILURE_IND: %d\n", isLedIndicationEnabledOnSCFailure());
  AppendLine(s, "\tFLG_SC_FAILURE_BLINK_IND: %d\n", isBlinkIndicationOnSCFailure());
  AppendLine(s, "\tLED_ETH_IND: 0x%.2x\n", getEthIndication());
  return s;
}
