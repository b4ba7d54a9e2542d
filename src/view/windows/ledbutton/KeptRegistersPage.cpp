/*
 * Each register's bits are split two ways. The bits that pages with helpers of their own set from
 * their controls come from the running value. Every other bit comes from the register set last
 * given to UpdateUIBtns, held in m_kept. With no page list, every bit comes from m_kept.
 */
#include "KeptRegistersPage.h"

namespace ledbutton {

bool KeptRegistersPage::IsOwnHelper(const BtnLedTabBase* page) {
  return page && !dynamic_cast<const KeptRegistersPage*>(page);
}

uint32_t KeptRegistersPage::OwnedBits32(Getter32 getter) const {
  uint32_t owned = 0;
  if (!m_pages) return owned;
  for (const auto& tab : *m_pages) {
    if (!IsOwnHelper(tab.second)) continue;
    const uint32_t zeros = 0, ones = 0xFFFFFFFFu;
    // A bit that comes out equal for an all-zeros and an all-ones input is set by the page itself.
    // For example, a getter that passes everything through but forces bit 3 gives an XOR with bit
    // 3 clear, so bit 3 is owned.
    owned |= ~((tab.second->*getter)(zeros) ^ (tab.second->*getter)(ones));
  }
  return owned;
}

uint16_t KeptRegistersPage::OwnedBits16(Getter16 getter) const {
  uint16_t owned = 0;
  if (!m_pages) return owned;
  for (const auto& tab : *m_pages) {
    if (!IsOwnHelper(tab.second)) continue;
    const uint16_t zeros = 0, ones = 0xFFFF;
    owned = static_cast<uint16_t>(owned | ~((tab.second->*getter)(zeros) ^ (tab.second->*getter)(ones)));
  }
  return owned;
}

uint32_t KeptRegistersPage::Keep32(uint32_t running, ButtonsHelper::tS_Param Regs::*reg, Getter32 getter) const {
  const uint32_t owned = OwnedBits32(getter);
  // Example: owned 0x0F, running 0xAB and kept 0x50 give 0x0B | 0x50 = 0x5B.
  return (running & owned) | ((m_kept.*reg).value & ~owned);
}

uint16_t KeptRegistersPage::Keep16(uint16_t running, ButtonsHelper::tS_Param Regs::*reg, Getter16 getter) const {
  const uint16_t owned = OwnedBits16(getter);
  return static_cast<uint16_t>((running & owned) | (static_cast<uint16_t>((m_kept.*reg).value) & ~owned));
}

bool KeptRegistersPage::GetUIControlValuesAllUI(ButtonsHelper::tS_Regs& regs) {
  // The GPIO maps and the LED4-mounted flag are set by the GPIO mapping page once it has its helper.
  if (m_pages)
    for (const auto& tab : *m_pages)
      if (IsOwnHelper(tab.second)) return true;
  // This is reached only when no listed page is a helper of its own.
  regs.led_gpio_map.value = m_kept.led_gpio_map.value;
  regs.button_gpio_map.value = m_kept.button_gpio_map.value;
  regs.led4_mounted = regs.led4_mounted || m_kept.led4_mounted;
  return true;
}

}  // namespace ledbutton
