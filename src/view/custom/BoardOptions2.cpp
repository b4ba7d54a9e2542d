// Summary of the second board-options word: bit 5 is printed raw, after bit 6.
#include "BoardOptions2.h"

std::string BoardOptions2::GetSummary() const {
  std::string s;
  AppendLine(s, "\n\tLINK_HW_DETECTION_ETH0: %d\n", GetLinkHWDetectionETH0());
  AppendLine(s, "\tUSING_LDO_2v5: %d\n", GetUsingLDO2v5());
  AppendLine(s, "\tLED4_MOUNTED: %d\n", GetLED4IsMounted());
  AppendLine(s, "\tETH_LED_EXT_PHY_MOUNTED: %d\n", GetEthLEDForExtPHYMounted());
  AppendLine(s, "\tL2_ENCRYPTION: %d\n", GetL2EncryptionEnable());
  AppendLine(s, "\tETH_LED_EXT_PHY_SHARED: %d\n", GetEthLEDForExtPHYShared());
  // The raw bit is printed, so this line shows 1 when wire speed is off, the opposite of what
  // GetWirespeed returns.
  AppendLine(s, "\tWIRESPEED: %d\n", GetBit(5));
  AppendLine(s, "\tDISABLE_BACKUPCCO: %d\n", IsBackupCCoDisabled());
  // Both node behaviours are 2-bit fields, so they print as 0x00 to 0x03; bits 10 and 13 are not
  // printed.
  AppendLine(s, "\tNODE_BEHAVIOR: 0x%.2x\n", GetNodeBehavior());
  AppendLine(s, "\tNODE_BEHAVIOR_DC: 0x%.2x\n", GetNodeBehaviorDC());
  AppendLine(s, "\tDISABLE_BEACON_OFFSET: %d\n", IsBeaconOffsetDisabled());
  AppendLine(s, "\tDISABLE_DAK: %d\n", IsDAKDisabled());
  return s;
}
