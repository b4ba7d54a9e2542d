// The engine bridge's decisions that need no engine: board and hardware-version codes, the parameter
// family of a chip, and the check of a raw parameter read against its descriptor.
#pragma once

#include <cstdint>

#include "ParamDescriptorAttributes.h"
#include "core/EngineTypes.h"
#include "interface/StaActions.h"

namespace engine_bridge {

// Board configuration codes (bits 4 to 11 of the board word) of boards with external memory.
extern const uint8_t kExtMemBoardCodes[7];

constexpr uint32_t kHwVerExtMemMe = 0x80000002;
constexpr uint32_t kHwVerExtMemMeSp = 0x80000004;
constexpr uint32_t kHwVerExtMemMeDsl = 0x8000000A;

// Chip type codes 6 and 7: the PLC side of a TR-069 adapter.
inline bool IsTR069Slave(uint32_t chipType) { return chipType == 6 || chipType == 7; }
// Chip families 2 and 3: the K7 family.
inline bool IsK7Line(uint32_t chipLine) { return chipLine == 2 || chipLine == 3; }

// (boardWord >> 4) & 0xFF is one of the external-memory board codes.
bool IsExtMemBoard(uint16_t boardWord);
// Bit 31 and the low 16 bits of the hardware version name an external-memory K7 release.
bool IsExtMemHardwareVersion(uint32_t hardwareVersion);
// Bit 31 and the low 16 bits of the hardware version name a TR-069 adapter's PLC side.
bool IsTR069PlcHardwareVersion(uint32_t hardwareVersion);
// The descriptor family of a chip: K7 for families 2 and 3, the TR-069 tables for chip types 6 and 7,
// else K3.
t_param_channel ParamChannelOf(const engine_app::tS_ChipInfo& chip);
// A raw read fits its descriptor when the element size is the same and at least as many elements came.
bool RawResultFits(const t_ParamDescriptorAttributes& descriptor,
                   const engine_app::StaActions::tS_ParamRawResult& result);

}  // namespace engine_bridge
