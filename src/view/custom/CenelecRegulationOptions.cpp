// Summary of the regulation options.
#include "CenelecRegulationOptions.h"

// The first format begins with a newline, so the three tab-indented flag lines start apart from
// the caller's text.
std::string CenelecRegulationOptions::GetSummary() const {
  std::string s;
  AppendLine(s, "\n\tDYNAMIC_NOTCHES_ENABLED: %d\n", GetDynamicNotchesEnabled());
  AppendLine(s, "\tUSE_DIGITAL_FILTERS: %d\n", GetUseDigitalFilters());
  AppendLine(s, "\tPBO_TX_ROBO: %d\n", GetPBOTxInRobo());
  return s;
}
