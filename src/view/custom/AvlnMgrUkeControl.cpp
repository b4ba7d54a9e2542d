// Summary of the simple-connect and UKE control word.
#include "AvlnMgrUkeControl.h"

// The period comes from bits 0-3 and the flags from bits 5, 11, 12, 14 and 15; bits 4, 6-10 and 13
// never appear in this summary.
std::string AvlnMgrUkeControl::GetSummary() const {
  std::string s;
  AppendLine(s, "\n\tREDEZOZAZIZOD_PROMISCUOUS_PERIOD: 0x%.2x\n", getSCPromiscuousPeriod());
  AppendLine(s, "\tFLG_UKE_SAME_NET: %d\n", isUKESameNet());
  AppendLine(s, "\tFLG_AVLNMGR_CHAIN_UKE: %d\n", isChainUKE());
  AppendLine(s, "\tFLG_NV_IN_AVLN: %d\n", isPartOfAvln());
  AppendLine(s, "\tFLG_AVLNMGR_UKE_PROT_ENABLE_NV_IN_AVLN: %d\n", isUKEProtEnableNonVolatileInAvln());
  AppendLine(s, "\tFLG_AVLNMGR_UKE_PROT_AUTO_NMK: %d\n", isUKEProtAutoNmk());
  return s;
}
