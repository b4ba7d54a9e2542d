// Module identifier and summaries of the LED control word.
#include "LedControl.h"

void LedControl::setModuleID(const unsigned char& id) {
  // Each of the 8 bits of id is written into bits 24-31, so the power-LED flags in bits 26-29 are
  // replaced as well. For example, id 0x04 sets bit 26 (no power indication) and clears bits
  // 27-29.
  for (uint8_t i = 0; i < 8; ++i) SetBit(static_cast<uint8_t>(24 + i), ((id >> i) & 1u) != 0);
}

std::string LedControl::GetSummary() const {
  std::string s;
  // Only this first line opens with an extra line break; later lines start with a tab.
  AppendLine(s, "\n\tCTRL_PLC_QTY_MODE: 0x%.2x\n", getPLCLinkQualityMode());
  AppendLine(s, "\tCTRL_GLOBAL_BLINK_PER: 0x%.2x\n", getGlobalLinkPeriodTime());
  AppendLine(s, "\tCTRL_LED1_INVERT_OUTPUT: %d\n", isLed1InvertedOutput());
  AppendLine(s, "\tCTRL_LED2_INVERT_OUTPUT: %d\n", isLed2InvertedOutput());
  AppendLine(s, "\tCTRL_LED3_INVERT_OUTPUT: %d\n", isLed3InvertedOutput());
  AppendLine(s, "\tCTRL_LED4_INVERT_OUTPUT: %d\n", isLed4InvertedOutput());
  AppendLine(s, "\tCTRL_LED_ON: %d\n", getTurnOnAllLeds());
  AppendLine(s, "\tCTRL_LED_OFF: %d\n", getTurnOffAllLeds());
  AppendLine(s, "\tCTRL_LED_CCO_15S_IND: %d\n", getCCo15sInd());
  // The identifier is the whole top byte, so the power-LED flags are printed here a second time.
  AppendLine(s, "\tCTRL_LED_MODULE_ID: 0x%.2x\n", getModuleID());
  // The firmware's own name for this line has no blank after the colon.
  AppendLine(s, "\tCTRL_LED_NO_POWER_NEED:%d\n", isDisabledPowerIndication());
  return s;
}

std::string LedControlK3::GetSummary() const {
  std::string s = LedControl::GetSummary();
  // The base lines come first, then the K3 lines.
  AppendLine(s, "\tCTRL_GLOBAL_GPIO_BLINK_PER: 0x%.2x\n", getGlobalLinkPeriodTimeLeds4to6());
  // LED5 reads bit 17, like LED4, so the two lines always show the same value.
  AppendLine(s, "\tCTRL_LED5_INVERT_OUTPUT: %d\n", isLed5InvertedOutput());
  AppendLine(s, "\tCTRL_LED6_INVERT_OUTPUT: %d\n", isLed6InvertedOutput());
  return s;
}

std::string LedControlK7::GetSummary() const {
  std::string s = LedControl::GetSummary();
  // Bit 16 is printed as 0x00 or 0x01.
  AppendLine(s, "\tCTRL_LED_POW_INVERT_OUTPUT: 0x%.2x\n", getPowerLedInvertOutput());
  return s;
}
