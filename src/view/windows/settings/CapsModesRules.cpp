// Power back-off lists and mode byte, and the chips that send SISO only.
#include "CapsModesRules.h"

namespace caps_rules {

namespace {
constexpr uint32_t kChipTypeHVTK7B = 9, kChipTypeHVTK7C = 10, kChipLineSisoOnly = 3;
}  // namespace

// The value is halved with integer division, so an odd stored value rounds down. For example, 12
// and 13 halve to 6 and give item 3; 6 halves to the odd 3 and gives -1; 124 halves to 62, above
// 30, and gives -1.
int PboItemOf(uint8_t stored) {
  const int halved = stored / 2;
  if (halved % 2 != 0 || halved / 2 >= kPboItems) return -1;
  return halved / 2;
}

uint8_t PboValueOf(int item, uint8_t stored) {
  if (item < 0 || item >= kPboItems) return stored;
  // Item 3 stores 12, four times the item, which is twice the number the item shows.
  return static_cast<uint8_t>(4 * item);
}

uint8_t PboOpModeByte(int modeIndex, bool en50561Test) {
  // Any index other than 1 gives mode 1, so a missing selection writes "Manual".
  const uint8_t mode = modeIndex == 1 ? 2 : 1;
  return static_cast<uint8_t>(mode | (en50561Test ? 0x80 : 0));
}

int PboModeIndexOf(uint8_t stored) {
  // Only bits 0-1 count; the test bit and bits 2-6 do not change the index.
  switch (stored & 0x3) {
    case 1: return 0;
    case 2: return 1;
    default: return -1;
  }
}

bool ChipForcesSiso(const CustomParamContainer& container) {
  engine_app::tS_ChipInfo chip;
  // Without chip information, from an image read from a file or a failed query, nothing forces
  // SISO.
  if (!container.GetChipInfo(chip)) return false;
  return chip.chip_type == kChipTypeHVTK7B || chip.chip_type == kChipTypeHVTK7C || chip.chip_line == kChipLineSisoOnly;
}

}  // namespace caps_rules
