// Summary of the standby-on-link-loss word.
#include "PowerMgrStandbyTimeout.h"

// One line per field of the word. For example, m_value 0x812C prints timeout 0x12c, active low 0,
// GPIO output 0x00 and enabled 1.
std::string PowerMgrStandbyTimeout::GetSummary() const {
  std::string s;
  AppendLine(s, "\n\tSTDBY_ETH_LINK_TIMEOUT: 0x%.2x\n", getTimeout());
  AppendLine(s, "\tSTDBY_ETH_LINK_GPIO_ACTIVE_LOW: %d\n", isStdbyEthLinkActiveLow());
  AppendLine(s, "\tSTDBY_ETH_LINK_GPIO_OUTPUT: 0x%.2x\n", getStdbyEthLinkGpioOutput());
  AppendLine(s, "\tFLG_STDBY_ETH_LINK_ENABLED_BIT: %d\n", getStdbyEthLink());
  return s;
}
