// Summary of the button options, bit 0 first.
#include "ButtonOptions.h"

// Walks bits 0 to 7 and prints each raw, so line k shows option 7 - k; for example, bit 0 is
// ENABLE_STOP_SC_BTN_EVENT. Only the low byte of the word appears.
std::string ButtonOptions::GetSummary() const {
  static const char* const kLines[8] = {
      "\n\tFLG_ENABLE_STOP_SC_BTN_EVENT: %d\n",     "\tFLG_SC_START_TRIG_DOUBLE_CLICK: %d\n",
      "\tFLG_SC_STOP_TRIG_DOUBLE_CLICK: %d\n",      "\tFLG_STDBY_BUTTON_ENTER_ENABLE: %d\n",
      "\tFLG_STDBY_BUTTON_EXIT_ENABLE: %d\n",       "\tFLG_STDBY_ENTER_TRIG_DOUBLE_CLICK: %d\n",
      "\tFLG_STDBY_EXIT_TRIG_DOUBLE_CLICK: %d\n",   "\tFLG_STDBY_EXIT_BTN_RELEASE: %d\n",
  };
  std::string s;
  for (uint8_t bit = 0; bit < 8; ++bit) AppendLine(s, kLines[bit], GetBit(bit));
  return s;
}
