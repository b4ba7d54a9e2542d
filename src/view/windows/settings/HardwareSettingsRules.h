// The rules of the "Hardware Settings" window, apart from the window: board options of a K7 image
// (LDOs and DC/DC converter, the external PHY's LED), the default beacon offsets for 50 Hz and 60 Hz
// mains, and the AFCI compatibility mode for 60 Hz mains with its zero-cross correction.
//   236 board_options (8 bits): bit 3 LDO1V enabled in standby, bit 4 external DC/DC
//   265 board_options2 (16 bits): bit 1 LDO2V5 enabled in standby, bit 3 external PHY LED present,
//       bit 6 external PHY LED shared with ETH, bit 14 beacon displacement disabled
//   333, 334 beaconmgr_default_offset_50hz/60hz (unsigned 16, units of 160 ns)
//   364, 365 afci_start/end_forbidden (unsigned 32; the mode is on when they differ),
//   361 plc_max_burst_128 (unsigned 16), 366 afci_zc_pos_correction (signed 16, microseconds)
#pragma once

#include <cstdint>
#include <string>

#include "CustomParamContainer.h"

class HardwareSettingsRules {
 public:
  // Clamping limits of the typed offsets and of the zero-cross correction.
  static constexpr int32_t kMax60Hz = 52083, kMax50Hz = 62499;
  static constexpr int32_t kMinZeroCross = -32768, kMaxZeroCross = 32767;

  // The AFCI block, by the mode's state.
  struct AfciBlock {
    uint32_t startForbidden;  // 364
    uint32_t endForbidden;    // 365
    uint16_t offset60Hz;      // 334
    uint16_t maxBurst128;     // 361
    bool beaconOffsetDisabled;  // 265 bit 14
  };
  static constexpr AfciBlock kAfciOn = {112000, 129750, 33065, 1953, true};
  static constexpr AfciBlock kAfciOff = {0, 0, 27247, 3906, false};

  // What the controls hold. A choice's selection is -1 when it has none.
  struct Controls {
    int ldo1v = -1, dcdc = -1, ldo2v5 = -1;
    bool extPhyLedPresent = false, extPhyLedShared = false;
    bool beaconOffsetDisabled = false;
    bool afci = false;
    std::string offset50Hz, offset60Hz, zeroCross;
  };
  // Which controls are enabled.
  struct Enabled {
    bool ldo1v = true, dcdc = true, ldo2v5 = true;
    bool extPhyLedPresent = true, extPhyLedShared = true;
    bool beaconOffsetDisabled = true, help = true;
    bool offset50Hz = true, offset60Hz = true;
    bool afci = true, zeroCross = true;
  };
  struct View {
    Controls controls;  // the controls as the load leaves them: filled where the image says, else as they were
    Enabled enabled;
    bool offsetsLoaded = false;  // a K7 image holds 333 and 334: the offset fields clamp from now on
    bool afciLoaded = false;     // the image holds the AFCI block's parameters: the zero-cross field clamps
  };

  // The image holds 364, 365, 361, 366 and 265.
  static bool AfciInImage(const CustomParamContainer& container);
  // The load, from the controls as they are.
  static View Show(const CustomParamContainer& container, const Controls& current);

  // Clamping while typing: the field's text read as an integer (text that is no number counts as 0);
  // true with the clamped text when it lies outside the limits, false when the field stays as typed.
  static bool Clamp(const std::string& text, int32_t low, int32_t high, std::string& clamped);

  // OK, in this order: 236, 265 (LDO2V5, PHY LED bits), then on a K7 image holding 333 and 334 265 bit
  // 14 and the two offsets (both or neither; a field that is no number 0 to 65535 refuses), and when the AFCI
  // controls were touched the AFCI block in its row order (364, 365, 334, 361, 265 bit 14, 366 - the
  // latter only with the mode on; a zero-cross field that is no signed 16-bit number refuses and is
  // not written). What was written before a refusal stays written. A choice without a selection keeps
  // its stored bit. Parameters the image does not hold are never read or written.
  static bool Save(CustomParamContainer& container, const Controls& controls, bool afciChanged);

  // The help text of the beacon offsets.
  static const char* HelpText();
};
