// Code tables and checks of the engine bridge.
#include "EngineBridgeRules.h"

#include <algorithm>
#include <iterator>

namespace engine_bridge {

// HW_CODE_HVT_CFG3, 4, 5, 9, 10, 11, 14
const uint8_t kExtMemBoardCodes[7] = {5, 6, 8, 12, 13, 14, 17};

namespace {
// Hardware versions (bit 31 and low 16 bits) of the PLC side of TR-069 adapters.
const uint32_t kTR069PlcHardwareVersions[] = {0x80000612, 0x80000613, 0x80000614, 0x80000615, 0x80000617,
                                              0x80000618, 0x80000620, 0x80000621, 0x80000A0A};
}  // namespace

bool IsExtMemBoard(uint16_t boardWord) {
  const uint8_t code = static_cast<uint8_t>((boardWord >> 4) & 0xFF);
  return std::find(std::begin(kExtMemBoardCodes), std::end(kExtMemBoardCodes), code) != std::end(kExtMemBoardCodes);
}

bool IsExtMemHardwareVersion(uint32_t h) {
  // The mask 0x8000FFF7 folds the DSL release (0x...0A) onto the plain one (0x...02).
  return (h & 0x8000FFF7u) == kHwVerExtMemMe || (h & 0x8000FFFFu) == kHwVerExtMemMeSp;
}

bool IsTR069PlcHardwareVersion(uint32_t h) {
  const uint32_t v = h & 0x8000FFFFu;
  return std::find(std::begin(kTR069PlcHardwareVersions), std::end(kTR069PlcHardwareVersions), v) !=
         std::end(kTR069PlcHardwareVersions);
}

t_param_channel ParamChannelOf(const engine_app::tS_ChipInfo& chip) {
  if (IsK7Line(chip.chip_line)) return PARAM_CHANNEL_K7;
  if (IsTR069Slave(chip.chip_type)) return PARAM_CHANNEL_K4_TR069;
  return PARAM_CHANNEL_K3;
}

bool RawResultFits(const t_ParamDescriptorAttributes& descriptor,
                   const engine_app::StaActions::tS_ParamRawResult& result) {
  return result.element_size == static_cast<uint16_t>(descriptor.elementSize) &&
         result.element_count >= descriptor.elementCount;
}

}  // namespace engine_bridge
