// Small enumerations and records shared by the engine's station, discovery and transaction parts.
#pragma once

#include <cstdint>

namespace engine_app {

// The adapter-side interface through which a station answered discovery, as a number. 0, 1 and 4 are
// MII interfaces; 5 stands for "none" where an interface is to be ignored.
enum tE_DiscoveryIF : uint8_t {};
constexpr tE_DiscoveryIF kDiscoveryIFNone = static_cast<tE_DiscoveryIF>(5);
inline bool IsMIIInterface(uint8_t intf) { return intf == 0 || intf == 1 || intf == 4; }

// Management-message version: 1 or 2, or 3 = follow the version each station announced.
enum tE_L2ConfigProtocolVersion : uint8_t {
  L2_CONFIG_PROTOCOL_V1 = 1,
  L2_CONFIG_PROTOCOL_V2 = 2,
  L2_CONFIG_PROTOCOL_FOLLOW_STATION = 3,
};

enum tE_FirmwareType : uint8_t {
  FIRMWARE_WITHOUT_DIAGNOSTICS = 0,
  FIRMWARE_WITH_DIAGNOSTICS = 1,
  FIRMWARE_MINI_OR_BACKUP = 2,
  FIRMWARE_UNKNOWN = 3,
};

enum tE_FirmwareImageType : uint8_t {
  FIRMWARE_IMAGE_SINGLE = 0,
  FIRMWARE_IMAGE_DUAL = 1,
  FIRMWARE_IMAGE_UNKNOWN = 2,
};

// The production-test value (flash parameter 64, one byte). Inside the engine it is kept as an int that
// is -1 until it was read.
typedef uint8_t tE_ProdTest;

// The chip line (chip family word of tS_ChipInfo).
enum tE_ChipLine : uint32_t {
  CHIP_LINE_OLDER_0 = 0,
  CHIP_LINE_OLDER_1 = 1,
  CHIP_LINE_K7 = 2,
  CHIP_LINE_K7_1216 = 3,
  CHIP_LINE_UNKNOWN = 4,
};

// Chip type codes of tS_ChipInfo: 1 to 7 older chips (6 and 7 TR-069 slave chips), 8 to 13 K7 chips.
constexpr uint32_t kChipTypeNotRecognised = 0;
constexpr uint32_t kChipTypeTR069SlaveFromCode3 = 6;
constexpr uint32_t kChipTypeTR069Slave = 7;
constexpr uint32_t kChipTypeUnknown = 14;

// What the engine knows of a station's chip.
struct tS_ChipInfo {
  uint32_t chip_line = CHIP_LINE_UNKNOWN;  // tE_ChipLine
  uint32_t sub_value = 2;                  // top four bits of the identification word on K7 chips
  uint32_t chip_type = kChipTypeUnknown;   // chip type code
};

inline bool operator==(const tS_ChipInfo& a, const tS_ChipInfo& b) {
  return a.chip_line == b.chip_line && a.sub_value == b.sub_value && a.chip_type == b.chip_type;
}

}  // namespace engine_app
