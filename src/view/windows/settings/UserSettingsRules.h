// The rules of the "User Settings" window, apart from the window: the switches that turn the
// adapter's LEDs off and disable its GMII interfaces, at user level (parameter 351, user_options) and
// at manufacturer level (parameter 350, user_options_manufacturer). Both parameters share one layout:
// bits 0 to 7 switch LEDs off, bits 8 and 9 disable ETH0 and ETH1; bits 10 to 15 are kept as stored.
// Only K7 images of revision 11456 and later (but 12178 and 12180) hold them.
#pragma once

#include <array>

#include "CustomParamContainer.h"

class UserSettingsRules {
 public:
  // The check boxes of one level, by bit: 0 to 7 the LEDs (UserOptions::t_led_off), 8 and 9 the GMII
  // interfaces ETH0 and ETH1.
  using Level = std::array<bool, 10>;
  static constexpr int kLedBits = 8;

  struct View {
    bool enabled = false;  // both parameters in the image; otherwise every box is disabled, unchanged
    Level user{};
    Level manufacturer{};
  };

  // Parameter 351 and parameter 350 are both in the image: one without the other counts as neither.
  static bool InUse(const CustomParamContainer& container);
  static View Show(const CustomParamContainer& container);
  // OK never refuses. With both parameters in the image, each is read, changed and written back
  // twice, as the window's two pages do it: first the LED bits (user level, then manufacturer level),
  // then the GMII bits, each pass starting from what the container then holds. A parameter whose value
  // does not change is not written (nor marked modified).
  static void Save(CustomParamContainer& container, const Level& user, const Level& manufacturer);
};
