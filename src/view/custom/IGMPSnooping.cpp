// Summary of the IGMP snooping switches.
#include "IGMPSnooping.h"

// Builds four lines, one per switch from bit 0 to bit 3, each showing the switch's state as a
// number; the first line opens with a newline, so the summary starts on a line of its own.
std::string IGMPSnooping::GetSummary() const {
  std::string s;
  AppendLine(s, "\n\tIGMP_SNOOPING_ENABLE: %d\n", GetIGMPSnoopingEnable());
  AppendLine(s, "\tIGMP_SNOOPING_LEAVE_SUPPR: %d\n", GetIGMPSnoopingLeaveSuppression());
  AppendLine(s, "\tIGMP_SNOOPING_JOIN_SUPPR: %d\n", GetIGMPSnoopingJoinSuppression());
  AppendLine(s, "\tIGMP_SNOOPING_IOTJOIN_SUPPR: %d\n", GetIGMPSnoopingIotJoinSuppression());
  return s;
}
