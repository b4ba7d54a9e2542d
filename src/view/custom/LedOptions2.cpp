// Summary of the external-PHY LED options.
#include "LedOptions2.h"

// Fields print in bit order, each as two-digit hex, starting on a new line.
std::string LedOptions2::GetSummary() const {
  std::string s;
  AppendLine(s, "\n\tLED_WIRED_TO: 0x%.2x\n", getExtPhyLEDWiredTo());
  AppendLine(s, "\tLED_EXT_ETH_IND: 0x%.2x\n", getExtPhyEthIndication());
  AppendLine(s, "\tSTANDBY_WIRED_TO: 0x%.2x\n", getExtPhyStandbyWiredTo());
  return s;
}
