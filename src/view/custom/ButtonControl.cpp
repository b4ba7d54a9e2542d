// Press-active flags of the buttons and their summary.
#include "ButtonControl.h"

namespace {

// Bit of a button's flag: simple connect (3) in bit 0 down to standby (0) in bit 3; -1 for another.
int PressActiveBit(button_t button) { return button <= BUTTON_SIMPLE_CONNECT ? 3 - button : -1; }

}  // namespace

bool ButtonControl::getBtnPressActive(const button_t& button) const {
  const int bit = PressActiveBit(button);
  return bit >= 0 && GetBit(static_cast<uint8_t>(bit));
}

void ButtonControl::setBtnPressActive(const button_t& button, const active_level_t& level) {
  const int bit = PressActiveBit(button);
  if (bit >= 0) SetBit(static_cast<uint8_t>(bit), level != 0);
}

void ButtonControl::setModuleID(const unsigned char& id) {
  for (uint8_t i = 0; i < 8; ++i) SetBit(static_cast<uint8_t>(8 + i), ((id >> i) & 1u) != 0);
}

std::string ButtonControl::GetSummary() const {
  std::string s;
  AppendLine(s, "\n\tCTRL_SC_BTN_PRESS_ACTIVE: %d\n", getBtnPressActive(BUTTON_SIMPLE_CONNECT));
  AppendLine(s, "\tCTRL_GEN_ENCRYP_KEY_BTN_PRESS_ACTIVE: %d\n", getBtnPressActive(BUTTON_GEN_ENCRYP_KEY));
  AppendLine(s, "\tCTRL_FR_BTN_PRESS_ACTIVE: %d\n", getBtnPressActive(BUTTON_FACTORY_RESET));
  AppendLine(s, "\tCTRL_STDBY_BTN_PRESS_ACTIVE: %d\n", getBtnPressActive(BUTTON_STANDBY));
  AppendLine(s, "\tMODULE_ID: %d\n", getModuleID());
  return s;
}
