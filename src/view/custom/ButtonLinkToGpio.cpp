// Summary of the link buttons' GPIOs.
#include "ButtonLinkToGpio.h"

std::string ButtonLinkToGpio::GetSummary() const {
  std::string s;
  AppendLine(s, "\n\tLINK_BUTTON1: 0x%.2x\n", getLinkButton1());
  AppendLine(s, "\tLINK_BUTTON2: 0x%.2x\n", getLinkButton2());
  return s;
}
