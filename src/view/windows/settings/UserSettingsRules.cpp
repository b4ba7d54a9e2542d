// User settings: which LEDs are off and which GMII interfaces disabled, per level.
#include "UserSettingsRules.h"

#include <cstdint>
#include <utility>

#include "UserOptions.h"

// Show and Save both return early when this is false, so an image holding only one of the two
// parameters gets a disabled View with every box false, and OK writes nothing.
bool UserSettingsRules::InUse(const CustomParamContainer& container) {
  return container.IsParamSupportedInTheFlash(user_options) &&
         container.IsParamSupportedInTheFlash(user_options_manufacturer);
}

UserSettingsRules::View UserSettingsRules::Show(const CustomParamContainer& container) {
  View view;
  if (!InUse(container)) return view;
  view.enabled = true;
  // Decodes one parameter's 16-bit value into a Level: slots 0 to 7 from the LED flags, then slots
  // 8 and 9 from the ETH0 and ETH1 GMII flags.
  const auto fill = [&](t_param param, Level& level) {
    uint16_t value = 0;
    container.GetParamValue(param, value);
    const UserOptions options(value, param);
    // The loop index is cast straight to t_led_off, so slot n of a Level is the box for enumerator
    // value n.
    for (int bit = 0; bit < kLedBits; ++bit) level[bit] = options.isLedOff(static_cast<UserOptions::t_led_off>(bit));
    level[8] = options.isGMIIOff(UserOptions::ETH0_GMII);
    level[9] = options.isGMIIOff(UserOptions::ETH1_GMII);
  };
  fill(user_options, view.user);
  fill(user_options_manufacturer, view.manufacturer);
  return view;
}

void UserSettingsRules::Save(CustomParamContainer& container, const Level& user, const Level& manufacturer) {
  if (!InUse(container)) return;
  // Pairs each parameter with the Level it takes, so both passes below walk the same order: user,
  // then manufacturer.
  const std::pair<t_param, const Level*> levels[] = {{user_options, &user}, {user_options_manufacturer, &manufacturer}};
  // The LED page first, user level before manufacturer level.
  for (const auto& level : levels) {
    UserOptions options(&container, level.first);
    for (int bit = 0; bit < kLedBits; ++bit)
      options.setLedOff(static_cast<UserOptions::t_led_off>(bit), (*level.second)[bit]);
    options.Update(&container);
  }
  // Then the GMII page, on the values the LED page left.
  for (const auto& level : levels) {
    // A fresh UserOptions is built from the container here instead of reusing the one from the LED
    // pass.
    UserOptions options(&container, level.first);
    options.setGMIIOff(UserOptions::ETH0_GMII, (*level.second)[8]);
    options.setGMIIOff(UserOptions::ETH1_GMII, (*level.second)[9]);
    options.Update(&container);
  }
}
