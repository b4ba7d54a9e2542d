// The pages of the "Leds and Buttons" window. A page's key is its position in the notebook; every
// walk over the pages goes in ascending key order.
#pragma once

struct LedButtonPages {
  enum tE_Tab : int {
    TAB_GPIO_MAPPING = 0,
    TAB_GENERAL = 1,
    TAB_STANDBY_LED = 2,
    TAB_STANDBY_BUTTON = 3,
    TAB_FACTORY_RESET = 4,
    TAB_SC_BUTTON = 5,
    TAB_SC_LED = 6,
    TAB_GEN_NEW_NMK = 7,
    TAB_LINK_QTY = 8,
    TAB_LINK_QTY_THRESHOLDS = 9,
    TAB_SPECIAL_OPTIONS = 10,
  };
  static constexpr int kTabCount = 11;
};
