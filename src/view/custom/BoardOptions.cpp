// Summary of the board options (bit 2 is not printed).
#include "BoardOptions.h"

// Prints bits 0, 1, 3, 4, 5, 6 and 7 in that order; bit 7 is read with GetBit because the class
// has no accessor for it.
std::string BoardOptions::GetSummary() const {
  std::string s;
  AppendLine(s, "\n\tBOOST_LINE_DRIVER: %d\n", GetUseBoostInLineDriver());
  AppendLine(s, "\tFORCE_CSMA_ONLY_MODE: %d\n", GetForceCSMAOnlyMode());
  AppendLine(s, "\tEXTERNAL_LDO: %d\n", GetHWMountedExternalLDO());
  AppendLine(s, "\tEXTERNAL_DCDC: %d\n", GetHWUsesExternalDCDC());
  AppendLine(s, "\tETH0: %d\n", ETH01000BaseTIsDisabled());
  AppendLine(s, "\tGPHY: %d\n", GPHY1000BaseTIsDisabled());
  AppendLine(s, "\tBIT7: %d\n", GetBit(7));
  return s;
}
