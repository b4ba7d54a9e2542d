// The rules of the "HVTE2 Leds" window, apart from the window: the LED of an external Ethernet PHY
// next to a K7 chip, two fields of parameter 278 (led_options2): bits 0-2 the PHY LED output that
// drives it (0 disabled, 1 to 4 output LED 1 to 4) and bits 4-6 what it indicates (0 to 5). They are
// edited only when the board declares that LED mounted: bit 3 of parameter 265 (board_options2).
#pragma once

#include "CustomParamContainer.h"

class ExtPhyLedRules {
 public:
  static constexpr int kWiredToItems = 5;     // "Disabled", "Phy Output Led1" to "Phy Output Led4"
  static constexpr int kIndicationItems = 6;  // "Disabled" to "Copper link and device is ..."

  struct View {
    bool enabled = false;  // the choices are edited
    int wiredTo = -1;      // the item to select; -1: none (nothing to show, or a value with no item)
    int indication = -1;
  };

  // The image holds parameter 278 and parameter 265.
  static bool RequiredParamsAreSupported(const CustomParamContainer& container);
  // Both in the image and the board declares the external PHY LED mounted.
  static bool Editable(const CustomParamContainer& container);
  // Disabled unless editable. A field value that no item stands for (wired-to 5 to 7, indication 6
  // and 7) selects nothing.
  static View Show(const CustomParamContainer& container);
  // OK: false (refused) when there is nothing to edit. Otherwise parameter 278 from the container
  // with the indication and then the wired-to field set to the selected items, written when it
  // changed; a choice without a selection keeps its stored field. Every other bit is kept. True.
  static bool Save(CustomParamContainer& container, int wiredTo, int indication);
};
