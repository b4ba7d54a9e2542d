// Summary of the third board-options word.
#include "BoardOptions3.h"

// Prints bits 0-5 in order; the DAK mode is a 2-bit field shown in hex from 0x00 to 0x03, and bits
// 6-31 are never shown.
std::string BoardOptions3::GetSummary() const {
  std::string s;
  AppendLine(s, "\n\tEEE_GPHY0: %d\n", GetEEEFeature(GPHY0));
  AppendLine(s, "\tEEE_GPHY1: %d\n", GetEEEFeature(GPHY1));
  AppendLine(s, "\tDAK_PROT_MODE: 0x%.2x\n", GetDAKProtocolMode());
  AppendLine(s, "\tDROP_QCA_DISC_PROT: %d\n", GetDropQCADiscoveryProtocolPackets());
  AppendLine(s, "\tSEND_BCAST_AS_UCAST: %d\n", GetSendBcastAsUcast());
  return s;
}
