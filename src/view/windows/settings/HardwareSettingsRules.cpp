// Hardware settings: what the controls show and enable, clamping while typing, and what OK writes.
#include "HardwareSettingsRules.h"

#include "BoardOptions.h"
#include "BoardOptions2.h"
#include "TypedTextRules.h"

// Out-of-class definitions of the two blocks. Save binds a reference to one of them; that is an
// odr-use, which before C++17 needs such a definition.
constexpr HardwareSettingsRules::AfciBlock HardwareSettingsRules::kAfciOn;
constexpr HardwareSettingsRules::AfciBlock HardwareSettingsRules::kAfciOff;

// The loop stops at the first parameter the image lacks.
bool HardwareSettingsRules::AfciInImage(const CustomParamContainer& container) {
  for (t_param p : {afci_start_forbidden, afci_end_forbidden, plc_max_burst_128, afci_zc_pos_correction, board_options2})
    if (!container.IsParamSupportedInTheFlash(p)) return false;
  return true;
}

HardwareSettingsRules::View HardwareSettingsRules::Show(const CustomParamContainer& container, const Controls& current) {
  View view;
  // The view starts as a copy of the current controls, with every control enabled (the Enabled
  // defaults). Each branch below only overwrites what the image supplies or disables what it
  // lacks.
  view.controls = current;
  Controls& c = view.controls;
  Enabled& e = view.enabled;
  uint8_t board = 0;
  // When parameter 236 cannot be read, both choices keep their current selections and are only
  // disabled.
  if (container.GetParamValue(board_options, board)) {
    const BoardOptions options(board);
    c.ldo1v = options.GetHWMountedExternalLDO() ? 1 : 0;
    c.dcdc = options.GetHWUsesExternalDCDC() ? 1 : 0;
  } else {
    e.ldo1v = e.dcdc = false;
  }
  uint16_t board2 = 0;
  const bool has265 = container.GetParamValue(board_options2, board2);
  if (has265) {
    const BoardOptions2 options(board2);
    c.ldo2v5 = options.GetUsingLDO2v5() ? 1 : 0;
    c.extPhyLedPresent = options.GetEthLEDForExtPHYMounted();
    c.extPhyLedShared = options.GetEthLEDForExtPHYShared();
  } else {
    e.ldo2v5 = e.extPhyLedPresent = e.extPhyLedShared = false;
  }
  // On a non-K7 image the Beacon Offset and AFCI pages are disabled. Both load flags stay false,
  // so the window clamps nothing, while the LDO and PHY values loaded above still show.
  if (container.GetFlashChannel() != PARAM_CHANNEL_K7) {
    e.offset50Hz = e.offset60Hz = e.beaconOffsetDisabled = e.help = e.zeroCross = e.afci = false;
    return view;
  }
  uint16_t off50 = 0, off60 = 0;
  // Parameter 334 is read first and on its own, so the condition below needs both offsets no
  // matter which one fails.
  const bool has334 = container.GetParamValue(beaconmgr_default_offset_60hz, off60);
  if (container.GetParamValue(beaconmgr_default_offset_50hz, off50) && has334) {
    c.offset50Hz = std::to_string(off50);
    c.offset60Hz = std::to_string(off60);
    // The displacement box reads bit 14 only when parameter 265 is there; otherwise the box is
    // disabled with its current tick.
    if (has265)
      c.beaconOffsetDisabled = BoardOptions2(board2).IsBeaconOffsetDisabled();
    else
      e.beaconOffsetDisabled = false;
    view.offsetsLoaded = true;
  } else {
    e.offset50Hz = e.offset60Hz = e.beaconOffsetDisabled = e.help = false;
  }
  uint32_t start = 0, end = 0;
  uint16_t zeroCross = 0;
  if (AfciInImage(container) && container.GetParamValue(afci_start_forbidden, start) &&
      container.GetParamValue(afci_end_forbidden, end) && container.GetParamValue(afci_zc_pos_correction, zeroCross)) {
    // The stored 16 bits are read as signed: 65535 shows "-1".
    c.zeroCross = std::to_string(static_cast<int16_t>(zeroCross));
    // The mode is on when the forbidden window is non-empty: kAfciOff stores 0 and 0 (off),
    // kAfciOn stores 112000 and 129750 (on).
    c.afci = start != end;
    // With the mode off, the correction field is locked. With it on, the displacement box and the
    // 60 Hz offset are locked, because the AFCI block sets both. That lock applies only when the
    // offsets were loaded.
    if (!c.afci) {
      e.zeroCross = false;
    } else if (has334) {
      e.beaconOffsetDisabled = false;
      e.offset60Hz = false;
    }
    view.afciLoaded = true;
  } else {
    // afciLoaded stays false, so the window neither clamps the correction field nor marks it
    // changed.
    e.afci = e.zeroCross = false;
  }
  return view;
}

bool HardwareSettingsRules::Clamp(const std::string& text, int32_t low, int32_t high, std::string& clamped) {
  int32_t value = 0;
  // Example: "70000" against 0 to 62499 gives "62499", and "-5" against 0 to 52083 gives "0".
  // "abc" counts as 0, which lies inside both ranges, so the field stays as typed.
  if (!settings_rules::ReadStrictDecimal(text, value)) value = 0;
  if (value < low) {
    clamped = std::to_string(low);
    return true;
  }
  if (value > high) {
    clamped = std::to_string(high);
    return true;
  }
  return false;
}

bool HardwareSettingsRules::Save(CustomParamContainer& container, const Controls& c, bool afciChanged) {
  if (container.IsParamSupportedInTheFlash(board_options)) {
    BoardOptions options(&container);
    // A selection of -1 skips its setter, so that bit keeps the value the options object holds.
    if (c.ldo1v >= 0) options.SetHWMountedExternalLDO(c.ldo1v != 0);
    if (c.dcdc >= 0) options.SetHWUsesExternalDCDC(c.dcdc != 0);
    options.Update(&container);
  }
  const bool has265 = container.IsParamSupportedInTheFlash(board_options2);
  if (has265) {
    BoardOptions2 options(&container);
    if (c.ldo2v5 >= 0) options.SetUsingLDO2v5(c.ldo2v5 != 0);
    // Check boxes always have a value, so both PHY LED bits are written on every save.
    options.SetEthLEDForExtPHYMounted(c.extPhyLedPresent);
    options.SetEthLEDForExtPHYShared(c.extPhyLedShared);
    options.Update(&container);
  }
  // A non-K7 image ends here with true, having touched only 236 and 265.
  if (container.GetFlashChannel() != PARAM_CHANNEL_K7) return true;
  const bool offsets = container.IsParamSupportedInTheFlash(beaconmgr_default_offset_50hz) &&
                       container.IsParamSupportedInTheFlash(beaconmgr_default_offset_60hz);
  // "Disable beacon displacement" shows bit 14 only beside the offsets; without them the box was never
  // filled and the stored bit stays.
  if (has265 && offsets) {
    BoardOptions2 options(&container);
    options.DisableBeaconOffset(c.beaconOffsetDisabled);
    options.Update(&container);
  }
  bool result = true;
  // Both fields are parsed before either is written, so a bad field writes neither offset. Save
  // then goes on to the AFCI block and returns false at the end.
  if (offsets) {
    uint16_t off50 = 0, off60 = 0;
    if (settings_rules::ReadU16Decimal(c.offset50Hz, off50) && settings_rules::ReadU16Decimal(c.offset60Hz, off60)) {
      container.SetParamValue(beaconmgr_default_offset_50hz, off50);
      container.SetParamValue(beaconmgr_default_offset_60hz, off60);
    } else {
      result = false;
    }
  }
  // afciChanged comes from the window's AFCI handlers. AfciInImage also requires parameter 265,
  // which the BoardOptions2 object below uses.
  if (afciChanged && AfciInImage(container)) {
    const AfciBlock& block = c.afci ? kAfciOn : kAfciOff;
    container.SetParamValue(afci_start_forbidden, block.startForbidden);
    container.SetParamValue(afci_end_forbidden, block.endForbidden);
    // These writes come after the offsets and bit 14 written above, so when the AFCI controls were
    // touched, the block's 60 Hz offset and bit 14 replace what the user typed or ticked.
    container.SetParamValue(beaconmgr_default_offset_60hz, block.offset60Hz);
    container.SetParamValue(plc_max_burst_128, block.maxBurst128);
    BoardOptions2 options(&container);
    options.DisableBeaconOffset(block.beaconOffsetDisabled);
    options.Update(&container);
    // The correction is written only with the mode on; turning the mode off leaves the stored
    // correction as it was.
    if (c.afci) {
      int16_t zeroCross = 0;
      if (settings_rules::ReadS16Decimal(c.zeroCross, zeroCross))
        container.SetParamValue(afci_zc_pos_correction, zeroCross);
      else
        result = false;
    }
  }
  return result;
}

// The text is English; the window passes it through wxGetTranslation.
const char* HardwareSettingsRules::HelpText() {
  return "The default beacon position should be set up so that the beacon falls just after the crest of the AC "
         "wave for both of the supported AC line frequencies. Please, follow these steps in order to make the "
         "adjustment:\n\n"
         "- Connect the modem by itself in a setup, with appropriate instrumentation allowing observation of the "
         "PLC and the AC line signals.\n\n"
         "- Select \"Disable beacon displacement\" box and reset \"50Hz Default beacon offset\" (or \"60Hz Default "
         "beacon offset\" if at 60Hz) and save them to the adapter.\n\n"
         "- Capture the beacon position and the AC line signal.\n\n"
         "- Calculate the displacement needed so that the beacon is moved to just after the crest of the AC wave.\n\n"
         "- Convert the value to the nearest multiple of 160ns and apply it to \"50Hz Default beacon offset\" or "
         "(\"60Hz  Default beacon offset\" if at 60Hz).\n\n"
         "- Uncheck \"Disable beacon displacement\" and apply the changes by saving them to the adapter.\n";
}
