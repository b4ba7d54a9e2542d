// Input pins of the buttons and their summary.
#include "ButtonInputSel.h"

namespace {

// Lowest bit of a button's pin: simple connect (3) at 0 down to standby (0) at 12; -1 for another.
int PinPosition(button_t button) { return button <= BUTTON_SIMPLE_CONNECT ? 4 * (3 - button) : -1; }

}  // namespace

uint8_t ButtonInputSel::getInputPin(const button_t& button) const {
  const int position = PinPosition(button);
  return position < 0 ? 0 : static_cast<uint8_t>((m_value >> position) & 0xF);
}

void ButtonInputSel::setInputPin(const button_t& button, const uint8_t& pin) {
  const int position = PinPosition(button);
  if (position >= 0) Set4Bit(static_cast<uint8_t>(position), pin);
}

std::string ButtonInputSel::GetSummary() const {
  std::string s;
  AppendLine(s, "\n\tBTN_SC_SEL: 0x%.2x\n", getInputPin(BUTTON_SIMPLE_CONNECT));
  AppendLine(s, "\tBTN_GEN_ENCRYP_SEL: 0x%.2x\n", getInputPin(BUTTON_GEN_ENCRYP_KEY));
  AppendLine(s, "\tBTN_FR_SEL: 0x%.2x\n", getInputPin(BUTTON_FACTORY_RESET));
  AppendLine(s, "\tBTN_STDBY_SEL: 0x%.2x\n", getInputPin(BUTTON_STANDBY));
  return s;
}
