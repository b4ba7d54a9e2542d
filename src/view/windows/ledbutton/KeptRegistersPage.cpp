#include "KeptRegistersPage.h"

namespace ledbutton {

bool KeptRegistersPage::GetUIControlValuesAllUI(ButtonsHelper::tS_Regs& regs) {
  regs.led_gpio_map.value = m_kept.led_gpio_map.value;
  regs.button_gpio_map.value = m_kept.button_gpio_map.value;
  regs.led4_mounted = regs.led4_mounted || m_kept.led4_mounted;
  return true;
}

}  // namespace ledbutton
