// Recognising the preset, line driver, chip type and transformer of a K7 image, and the linked
// radio boxes of the preset dialog.
#include "SelectDefaultAMAPK7Rules.h"

namespace {

using Preset = AMAPHelperK7::tE_PresetAMAP;

// The reference linearity tables in the order they are compared, with the preset and line driver
// each one selects. The SISO EN50561-3 table (decided by the stored analog gain) and the MIMO
// EN50561-3 table (which also disables "8740x") are marked.
enum RowKind { PLAIN, SISO_EN50561_3_BY_GAIN, MIMO_EN50561_3 };
struct ReferenceRow {
  bool (*get)(std::vector<uint8_t>&);
  RowKind kind;
  int preset, driver;
};
const ReferenceRow kReferences[] = {
    {Get_3_1_6_LE8740X, PLAIN, 0, 0},
    {Get_3_1_6_LE87612, PLAIN, 0, 1},
    {Get_siso_en50561_LE8740X, PLAIN, 1, 0},
    {Get_siso_en50561_LE87612, PLAIN, 1, 1},
    {Get_siso_cispr_LE8740X, PLAIN, 3, 0},
    {Get_siso_cispr_LE87612, PLAIN, 3, 1},
    {Get_siso_en50561_3, SISO_EN50561_3_BY_GAIN, 0, 1},
    {Get_mimo_en50561_LE8740X, PLAIN, 2, 0},
    {Get_mimo_en50561_LE87612, PLAIN, 2, 1},
    {Get_mimo_cispr_LE8740X, PLAIN, 4, 0},
    {Get_mimo_cispr_LE87612, PLAIN, 4, 1},
    {Get_mimo_en50561_3, MIMO_EN50561_3, 6, 1},
};

// The transformer the stored analog gain tells, by chip type item and line driver item.
struct TrafoRow {
  int chipType, lineDriver;
  uint8_t gain;
  int trafo;
};
const TrafoRow kTrafoRows[] = {
    {0, 0, 0, 0}, {0, 1, 0, 1}, {1, 0, 2, 0}, {1, 1, 2, 1}, {1, 1, 4, 0},
};

}  // namespace

tS_PresetDialogState SelectDefaultAMAPK7Rules::Initial(const tS_PresetDialogInput& in) {
  tS_PresetDialogState s;
  s.lineDriverBoxEnabled = in.linearitySupported;
  s.trafoBoxEnabled = in.analogGainSupported;
  InitLineDriverAndAMAP(in, s);
  InitChipType(in, s);
  InitTrafoType(in, s);
  return s;
}

void SelectDefaultAMAPK7Rules::SelectLineDriver(tS_PresetDialogState& s, int driver) {
  if (driver == 0) {
    s.trafo1to1Enabled = false;
    s.trafo = 0;
  } else if (driver == 1) {
    s.trafo1to1Enabled = true;
  }
  if (driver == 0 || driver == 1) s.lineDriver = driver;
}

void SelectDefaultAMAPK7Rules::OnLineDriverSelected(tS_PresetDialogState& s, int driver) { SelectLineDriver(s, driver); }

void SelectDefaultAMAPK7Rules::OnPresetSelected(tS_PresetDialogState& s, int preset) {
  if (preset < 0 || preset > 6) return;
  s.preset = preset;
  s.driver8740xEnabled = !(preset == AMAPHelperK7::PRESET_SISO_EN50561_3 || preset == AMAPHelperK7::PRESET_MIMO_EN50561_3);
  SelectLineDriver(s, 1);
}

void SelectDefaultAMAPK7Rules::InitLineDriverAndAMAP(const tS_PresetDialogInput& in, tS_PresetDialogState& s) {
  if (!in.linearitySupported) {
    s.preset = 0;
    SelectLineDriver(s, 0);
    return;
  }
  for (const ReferenceRow& row : kReferences) {
    if (row.kind == SISO_EN50561_3_BY_GAIN && in.lastPreset == AMAPHelperK7::PRESET_MIMO_EN50561_1) continue;
    // Only a table whose every byte is known is compared: an incomplete one gives nothing and never
    // matches, not even an empty stored table.
    std::vector<uint8_t> reference;
    if (!row.get(reference)) continue;
    if (reference != in.linearityTable) continue;
    if (row.kind == SISO_EN50561_3_BY_GAIN) {
      // The SISO and MIMO EN50561-3 presets share this table; the analog gain tells them apart.
      int preset;
      if (in.analogGain == 4)
        preset = AMAPHelperK7::PRESET_SISO_EN50561_3;
      else if (in.analogGain == 2)
        preset = AMAPHelperK7::PRESET_MIMO_EN50561_3;
      else if (in.analogGain == 0)
        preset = in.lastPreset;
      else
        return;  // no selection, and the later tables are not compared
      s.preset = preset;
      s.driver8740xEnabled = false;
      SelectLineDriver(s, 1);
      return;
    }
    s.preset = row.preset;
    if (row.kind == MIMO_EN50561_3) s.driver8740xEnabled = false;
    SelectLineDriver(s, row.driver);
    return;
  }
}

void SelectDefaultAMAPK7Rules::InitChipType(const tS_PresetDialogInput& in, tS_PresetDialogState& s) {
  if (in.chipInfoValid) {
    s.chipNoteShown = false;
    s.chipType = IsK7DEFChip(in.chip.chip_type) ? 1 : 0;
  } else {
    s.chipType = 0;
    s.chipNoteShown = true;
  }
}

void SelectDefaultAMAPK7Rules::InitTrafoType(const tS_PresetDialogInput& in, tS_PresetDialogState& s) {
  s.trafoNoteShown = true;
  s.trafo = 0;
  if (!in.analogGainSupported) return;
  for (const TrafoRow& row : kTrafoRows) {
    if (row.chipType == s.chipType && row.lineDriver == s.lineDriver && row.gain == in.analogGain) {
      s.trafo = row.trafo;
      s.trafoNoteShown = false;
      return;
    }
  }
}

AMAPHelperK7::tE_PresetAMAP SelectDefaultAMAPK7Rules::SelectedPreset(const tS_PresetDialogState& s) {
  return static_cast<AMAPHelperK7::tE_PresetAMAP>(s.preset);
}

AMAPHelperK7::tE_LineDriver SelectDefaultAMAPK7Rules::SelectedLineDriver(const tS_PresetDialogState& s) {
  return s.lineDriverBoxEnabled ? static_cast<AMAPHelperK7::tE_LineDriver>(s.lineDriver) : AMAPHelperK7::LINE_DRIVER_NONE;
}

engine_app::tE_ChipLine SelectDefaultAMAPK7Rules::SelectedChipLine(const tS_PresetDialogState& s) {
  return s.chipType == 1 ? engine_app::CHIP_LINE_K7_1216 : engine_app::CHIP_LINE_K7;
}

AMAPHelperK7::tE_trafo SelectDefaultAMAPK7Rules::SelectedTrafo(const tS_PresetDialogState& s) {
  return static_cast<AMAPHelperK7::tE_trafo>(s.trafo);
}
