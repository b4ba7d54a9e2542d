// The rules of the "IGMP" window, apart from the window: IGMP snooping and report suppression (bits
// 0 to 3 of parameter 0, bridgefw_igmp_snooping; join and IOT join suppression are shown inverted:
// a set bit shows "Disable"), the robustness variable (109, 8 bits), the policy for unrequested
// multicast data (94, items 0 to 3) and, on K3 images only, the GMI override (226, items 0 and 1).
#pragma once

#include <string>

#include "CustomParamContainer.h"

class IGMPRules {
 public:
  static constexpr int kDumpUnknownItems = 4, kOverrideGmiItems = 2;

  // A radio box: its selected item (0 "Disable", 1 "Enable" for the yes/no boxes) and whether it is
  // enabled. `touched`: the user selected an item since the window was filled.
  struct Radio {
    int selection = 0;
    bool enabled = true;
    bool touched = false;
  };
  struct Controls {
    Radio snooping, leave, join, iotJoin;
    Radio dumpUnknown, overrideGmi;
    std::string robustness;
    bool robustnessEnabled = true;
  };

  // The load, from the controls as they are. Snooping on: the suppression boxes show their bits;
  // snooping off: they are disabled as they were. 94 and 109 are shown only when the image holds
  // them (their controls are disabled otherwise); a stored 94 above 3, or 226 above 1, leaves its box
  // as it was.
  static Controls Show(const CustomParamContainer& container, const Controls& current);

  // In this order: 109 from a robustness field that begins with a number from 0 to 255 (a field that
  // does not keeps 109 as stored); 94 from the selected item; parameter 0 from
  // the container with the bits of the enabled boxes (when snooping is enabled); 226 from its item
  // when enabled. A stored 94 above 3 or 226 above 1 is kept unless the user selected an item.
  // Parameters the image does not hold are not written; an unchanged value marks nothing.
  static void Save(CustomParamContainer& container, const Controls& controls);
  // Why OK refuses the controls, or empty: an enabled robustness field that begins with a number
  // outside 0 to 255, which 109 cannot hold (Save leaves 109 as stored for such a field).
  static std::string Refusal(const Controls& controls);
};
