// Summary of the standby exit control.
#include "PowerMgrStandbyControl.h"

// Each line gives a name and a field of the word: bits 1 and 2 print as 0 or 1, and bit 4 prints
// as "0x00" or "0x01".
std::string PowerMgrStandbyControl::GetSummary() const {
  std::string s;
  AppendLine(s, "\n\tON_SPI_SLAVE_SEL_STANBY_ENABLE: %d\n", GetEnableExitStandByOnDetectEdgesOnSSPad());
  AppendLine(s, "\tWOL_EXIT_STANDBY_ENABLE: %d\n", GetEnableExitStandByWhenRecvWOL());
  AppendLine(s, "\tFLG_EXT_ETH_LINK_DETECTION: 0x%.2x\n", GetExtEthPHYEdgeDetection());
  return s;
}
