// Summary of the PHY-rate report mode.
#include "TonemapbossPhyrateReportMode.h"

// Bits 0 to 3 each get one line, after a leading newline; the reported value type always prints as
// 0x00 or 0x01.
std::string TonemapbossPhyrateReportMode::GetSummary() const {
  std::string s;
  AppendLine(s, "\n\tVALUE_TYPE_REPORTED: 0x%.2x\n", GetPhyRateValueReported());
  AppendLine(s, "\tIOT_MODE: %d\n", GetIOTMode());
  AppendLine(s, "\tUSE_CYCLIC_FACTOR: %d\n", GetUseCyclicFactor());
  AppendLine(s, "\tPHYRATE_TRUNCATED: %d\n", GetPhyRateTruncated());
  return s;
}
