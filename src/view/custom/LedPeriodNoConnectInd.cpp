// Periods of the no-connection indication.
#include "LedPeriodNoConnectInd.h"

namespace {

// A byte of 100 ms units holds 100 ms to 25.5 s.
bool FitsPeriodByte(uint16_t milliseconds) { return milliseconds >= 100 && milliseconds <= 25500; }

}  // namespace

void LedPeriodNoConnectInd::setOnPeriod(const uint16_t& milliseconds) {
  if (FitsPeriodByte(milliseconds)) Set8Bit(0, static_cast<uint8_t>(milliseconds / 100));
}

void LedPeriodNoConnectInd::setOffPeriod(const uint16_t& milliseconds) {
  if (FitsPeriodByte(milliseconds)) Set8Bit(8, static_cast<uint8_t>(milliseconds / 100));
}

// No leading line break; the off period prints in decimal.
std::string LedPeriodNoConnectInd::GetSummary() const {
  std::string s;
  AppendLine(s, "\tLED_PERIOD_ON_IND: 0x%.2x\n", getOnPeriod());
  AppendLine(s, "\tLED_PERIOD_OFF_IND: %d\n", getOffPeriod());
  return s;
}
