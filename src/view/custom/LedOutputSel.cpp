// Summaries of the LED output selection; the single-bit selections are not printed, and the K7 word
// prints the simple-connect-failure LED between the standby and factory-reset lines.
#include "LedOutputSel.h"

std::string LedOutputSelK3::GetSummary() const {
  std::string s;
  AppendLine(s, "\n\tLED_PWR_SEL: 0x%.2x\n", getPowerLed());
  AppendLine(s, "\tLED_SC1_SEL: 0x%.2x\n", getRedezoZazizod1Led());
  AppendLine(s, "\tLED_SC2_SEL: 0x%.2x\n", getMultiplexedRedezoZazizod2Led());
  AppendLine(s, "\tLED_STDBY_SEL: 0x%.2x\n", getStdbyLed());
  AppendLine(s, "\tLED_FR_IND_SEL_BIT: 0x%.2x\n", getFactoryResetLed());
  AppendLine(s, "\tLED_NMK_GEN_IND_SEL: 0x%.2x\n", getGenerateNewEncryptionLed());
  AppendLine(s, "\tLED_UPGRADE_IND_SEL: 0x%.2x\n", getUpgradeLed());
  return s;
}

std::string LedOutputSelK7::GetSummary() const {
  std::string s;
  AppendLine(s, "\n\tLED_PWR_SEL: 0x%.2x\n", getPowerLed());
  AppendLine(s, "\tLED_SC1_SEL: 0x%.2x\n", getRedezoZazizod1Led());
  AppendLine(s, "\tLED_SC2_SEL: 0x%.2x\n", getMultiplexedRedezoZazizod2Led());
  AppendLine(s, "\tLED_STDBY_SEL: 0x%.2x\n", getStdbyLed());
  AppendLine(s, "\tLED_SC_ON_FAIL: 0x%.2x\n", getSCFailureLed());
  AppendLine(s, "\tLED_FR_IND_SEL: 0x%.2x\n", getFactoryResetLed());
  AppendLine(s, "\tLED_NMK_GEN_IND_SEL: 0x%.2x\n", getGenerateNewEncryptionLed());
  AppendLine(s, "\tLED_UPGRADE_IND_SEL: 0x%.2x\n", getUpgradeLed());
  return s;
}
