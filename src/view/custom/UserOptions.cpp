// Summary of the LED and GMII switches, bits 0 to 9 in order.
#include "UserOptions.h"

std::string UserOptions::GetSummary() const {
  static const char* const kLines[10] = {
      "\n\tETH_LED: %d\n",    "\tPWR_LED: %d\n",      "\tPLC_LED: %d\n",   "\tBOOT_LED: %d\n",
      "\tPAIRING_LED: %d\n",  "\tFRST_NETRST_LED: %d\n", "\tSTANDBY_LED: %d\n", "\tUPGRADE_LED: %d\n",
      "\tETH0_GMII: %d\n",    "\tETH1_GMII: %d\n",
  };
  std::string s;
  for (uint8_t bit = 0; bit < 10; ++bit) AppendLine(s, kLines[bit], GetBit(bit));
  return s;
}
