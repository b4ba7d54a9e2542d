// Summaries of the always-on indications: the on value, then the off value.
#include "LedCtrlAON.h"

#include <cstdio>

namespace {

std::string OnOffSummary(unsigned on, unsigned off) {
  char text[96];
  // %.2x pads to at least two hex digits, so 0x1FF prints as 1ff. Even 13-bit values fit easily in
  // the 96-character buffer.
  std::snprintf(text, sizeof text, "\n\tON_VALUE_PER: 0x%.2x\n\tOFF_VALUE_PER: 0x%.2x\n", on, off);
  return text;
}

}  // namespace

std::string LedCtrlPowerAON::GetSummary() const { return OnOffSummary(getOnValue(), getOffValue()); }
std::string LedCtrlStdbyAON::GetSummary() const { return OnOffSummary(getOnValue(), getOffValue()); }
std::string LedCtrlPowerOnPairingAON::GetSummary() const { return OnOffSummary(getOnValue(), getOffValue()); }
// Here getOnValue reads bits 16-28, so the on line is correct despite this word's swapped layout.
std::string LedCtrlPowerOnFrAON::GetSummary() const { return OnOffSummary(getOnValue(), getOffValue()); }
