// Summary of the bit-loading options.
#include "BitloadingOptions.h"

std::string BitloadingOptions::GetSummary() const {
  std::string s;
  AppendLine(s, "\n\tAVOID_HIGH_CARRIERS_MIMOPATH2: %d\n", GetAvoidHighCarriersOnMIMOPath2());
  return s;
}
