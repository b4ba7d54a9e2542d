// Summary of the LED dimming word: the minutes and the indication only, with no leading line break.
#include "LedDimming.h"

std::string LedDimming::GetSummary() const {
  std::string s;
  AppendLine(s, "\tLEDS_DIMMING_AFTER_X_MIN: 0x%.2x\n", getLedsDimmingAfterXMin());
  AppendLine(s, "\tLEDS_DIMMING_AFTER_X_MIN_IND: %d\n", isLedsDimmingAfterXMinIndicationEnabled());
  return s;
}
