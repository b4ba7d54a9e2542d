// Link-quality LEDs: which LEDs light at each link-quality level. led_qty_output_sel holds levels 0
// to 2 (a first and a second LED each, and an optional first LED of level 0), led_qty_output_sel_2
// levels 3 and 4. Each field holds a LED number in three bits; a level a class does not hold reads 0
// and writes nothing.
#pragma once

#include "IParamWrapper.h"
#include "LedButtonTypes.h"

class LedQtyOutputSel : public IParamWrapperU32 {
 public:
  explicit LedQtyOutputSel(const uint32_t& value) : IParamWrapperU32(value, led_qty_output_sel) {}
  explicit LedQtyOutputSel(CustomParamContainer* container) : IParamWrapperU32(container, led_qty_output_sel) {}

  // The first LED: bits 0-2, 9-11, 21-23 for levels 0, 1, 2.
  led_t getPLCLinkQtyLed(const threshold_level_t& level) const;
  void setPLCLinkQtyLed(const threshold_level_t& level, const led_t& led);
  // The second LED: bits 3-5, 12-14, 24-26.
  led_t getCombinedPLCLinkQtyLed(const threshold_level_t& level) const;
  void setCombinedPLCLinkQtyLed(const threshold_level_t& level, const led_t& led);
  // The optional first LED of level 0, bits 6-8.
  led_t getLevel1PLCLinkQtyLedSpecialFunc() const { return static_cast<led_t>((m_value >> 6) & 0x7); }
  void setLevel1PLCLinkQtyLedSpecialFunc(const led_t& led) { Set3Bit(6, led); }

  std::string GetSummary() const override;
};

class LedQtyOutputSel2 : public IParamWrapperU32 {
 public:
  explicit LedQtyOutputSel2(const uint32_t& value) : IParamWrapperU32(value, led_qty_output_sel_2) {}
  explicit LedQtyOutputSel2(CustomParamContainer* container) : IParamWrapperU32(container, led_qty_output_sel_2) {}

  // The first LED: bits 0-2 for level 3, 6-8 for level 4.
  led_t getPLCLinkQtyLed(const threshold_level_t& level) const;
  void setPLCLinkQtyLed(const threshold_level_t& level, const led_t& led);
  // The second LED: bits 3-5 for level 3, 9-11 for level 4.
  led_t getCombinedPLCLinkQtyLed(const threshold_level_t& level) const;
  void setCombinedPLCLinkQtyLed(const threshold_level_t& level, const led_t& led);

  std::string GetSummary() const override;
};
