// The rules of the preset dialog "Select Preset Amplitude Map", apart from its window: which preset,
// line driver, chip type and transformer it opens with (recognised from the image's stored
// linearity table, analog gain and chip information), how its radio boxes are linked while the user
// chooses, and what its getters return. The dialog mirrors the state into its controls.
#pragma once

#include <cstdint>
#include <vector>

#include "AMAPHelpers.h"
#include "core/EngineTypes.h"

// What the dialog is created with.
struct tS_PresetDialogInput {
  bool chipInfoValid = false;
  engine_app::tS_ChipInfo chip;
  bool linearitySupported = false;
  std::vector<uint8_t> linearityTable;
  bool analogGainSupported = false;
  uint8_t analogGain = 0;
  AMAPHelperK7::tE_PresetAMAP lastPreset = AMAPHelperK7::PRESET_FW_3_1_6;
};

// Everything the user sees of the dialog.
struct tS_PresetDialogState {
  int preset = 0;      // "Amplitude Map" item, 0 to 6
  int lineDriver = 0;  // "Line Driver" item: 0 "8740x", 1 "87611 (siso) 87612 (mimo)"
  int chipType = 0;    // "Chip type" item: 0 "K7/K7B", 1 "K7D/K7E/K7F"
  int trafo = 0;       // "Transformer" item: 0 "1.5:1:1.5", 1 "1:1"
  bool lineDriverBoxEnabled = true;
  bool trafoBoxEnabled = true;
  bool driver8740xEnabled = true;  // the item "8740x"
  bool trafo1to1Enabled = true;    // the item "1:1"
  bool chipNoteShown = false;
  bool trafoNoteShown = false;
};

class SelectDefaultAMAPK7Rules {
 public:
  // Chip type codes of the K7D, K7E and K7F chips.
  static bool IsK7DEFChip(uint32_t chipType) { return chipType >= 11 && chipType <= 13; }

  // The state the dialog opens with: boxes enabled by what the image supports, then line driver and
  // preset, chip type and transformer recognised in that order.
  static tS_PresetDialogState Initial(const tS_PresetDialogInput& in);

  // The user picked a line driver item: "8740x" selects "1.5:1:1.5" and disables "1:1".
  static void OnLineDriverSelected(tS_PresetDialogState& s, int driver);
  // The user picked a preset: "8740x" is disabled for the EN50561-3 presets, and the second line
  // driver is selected.
  static void OnPresetSelected(tS_PresetDialogState& s, int preset);
  // Driver 0 disables "1:1" and selects "1.5:1:1.5"; driver 1 enables "1:1"; then the driver is
  // selected.
  static void SelectLineDriver(tS_PresetDialogState& s, int driver);

  // The getters' values: the line driver is 2 (no table written) while its box is disabled; the chip
  // line is 3 for "K7D/K7E/K7F", else 2.
  static AMAPHelperK7::tE_PresetAMAP SelectedPreset(const tS_PresetDialogState& s);
  static AMAPHelperK7::tE_LineDriver SelectedLineDriver(const tS_PresetDialogState& s);
  static engine_app::tE_ChipLine SelectedChipLine(const tS_PresetDialogState& s);
  static AMAPHelperK7::tE_trafo SelectedTrafo(const tS_PresetDialogState& s);

  // The recognition steps, in the order Initial runs them.
  static void InitLineDriverAndAMAP(const tS_PresetDialogInput& in, tS_PresetDialogState& s);
  static void InitChipType(const tS_PresetDialogInput& in, tS_PresetDialogState& s);
  static void InitTrafoType(const tS_PresetDialogInput& in, tS_PresetDialogState& s);
};
