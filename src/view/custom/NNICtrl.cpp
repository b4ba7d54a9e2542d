// Summary of the isolation control: both one-bit fields printed in the hexadecimal form.
#include "NNICtrl.h"

std::string NNICtrl::GetSummary() const {
  std::string s;
  AppendLine(s, "\n\tISOLATION_DECISION: 0x%.2x\n", GetIsolationDecision());
  AppendLine(s, "\tCHANGE_PREAMBLE_PHASE: 0x%.2x\n", GetChangePreamblePhase());
  return s;
}
