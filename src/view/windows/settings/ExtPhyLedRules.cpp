// External PHY LED: whether the two choices are edited, what they show and what OK writes.
#include "ExtPhyLedRules.h"

#include <cstdint>

#include "BoardOptions2.h"
#include "LedOptions2.h"

bool ExtPhyLedRules::RequiredParamsAreSupported(const CustomParamContainer& container) {
  return container.IsParamSupportedInTheFlash(led_options2) && container.IsParamSupportedInTheFlash(board_options2);
}

bool ExtPhyLedRules::Editable(const CustomParamContainer& container) {
  uint16_t board = 0;
  // The && chain reads parameter 265 only when both parameters are in the image; a failed read
  // counts as not mounted.
  return RequiredParamsAreSupported(container) && container.GetParamValue(board_options2, board) &&
         BoardOptions2(board).GetEthLEDForExtPHYMounted();
}

ExtPhyLedRules::View ExtPhyLedRules::Show(const CustomParamContainer& container) {
  View view;
  uint32_t value = 0;
  // Any failure returns the default View: disabled, with neither choice selected.
  if (!Editable(container) || !container.GetParamValue(led_options2, value)) return view;
  view.enabled = true;
  const LedOptions2 options(value);
  const int wired = options.getExtPhyLEDWiredTo(), indication = options.getExtPhyEthIndication();
  // Only the upper bound is tested against the item counts, so a wired-to field of 5 becomes -1.
  view.wiredTo = wired < kWiredToItems ? wired : -1;
  view.indication = indication < kIndicationItems ? indication : -1;
  return view;
}

bool ExtPhyLedRules::Save(CustomParamContainer& container, int wiredTo, int indication) {
  uint32_t value = 0;
  if (!Editable(container) || !container.GetParamValue(led_options2, value)) return false;
  LedOptions2 options(value);
  // A selection of -1 or one past the item list leaves the field as it was read from the
  // container.
  if (indication >= 0 && indication < kIndicationItems)
    options.setExtPhyEthIndication(static_cast<LedOptionsK7::eth_link_ind_t>(indication));
  if (wiredTo >= 0 && wiredTo < kWiredToItems) options.setExtPhyLEDWiredTo(static_cast<LedOptions2::extphy_led_t>(wiredTo));
  // The whole word is written back, so bits outside the two fields keep their read values.
  container.SetParamValue(led_options2, options.getParam());
  return true;
}
