// Vocabulary shared by every descriptor table: parameter families, item widths and the
// descriptor record that places one parameter in one family's parameter image.
#pragma once

#include <cstdint>
#include <string>

#include "t_param.h"

// Descriptor family, which is also the chip family of a parameter image.
enum t_param_channel : int {
  PARAM_CHANNEL_K3 = 0,        // Castelor sheet1 tables
  PARAM_CHANNEL_K4_TR069 = 1,  // Castelor TR-069 tables (main image and B image)
  PARAM_CHANNEL_K7 = 2,        // Vyra tables
  PARAM_CHANNEL_NONE = 3,      // no image loaded; the registry has no slot for it
};

// Number of families the registry keeps a slot for (channels 0 to 2).
constexpr int kParamChannelCount = 3;

inline bool isRegistryChannel(t_param_channel channel) {
  return static_cast<int>(channel) >= 0 && static_cast<int>(channel) < kParamChannelCount;
}

// Width of one parameter item in bytes.
enum t_param_itemSize : int {
  PARAM_ITEM_SIZE_1 = 1,
  PARAM_ITEM_SIZE_2 = 2,
  PARAM_ITEM_SIZE_4 = 4,
};

// Layout of one parameter in one family and revision.
struct t_ParamDescriptorAttributes {
  t_param_channel channel = PARAM_CHANNEL_NONE;  // family whose table registered it
  std::string name;                              // the parameter's t_param name
  std::uint16_t flashIndex = 0;                  // the adapter's number for the parameter
  std::string name2;                             // second name, empty in every table
  std::uint16_t elementCount = 0;                // number of items (1 for a scalar)
  t_param_itemSize elementSize = PARAM_ITEM_SIZE_1;
  std::uint32_t offset = 0;  // byte offset of the first item, image header included

  // Byte just behind the value (offset + count x size).
  std::uint32_t endOffset() const {
    return offset + static_cast<std::uint32_t>(elementCount) * static_cast<std::uint32_t>(elementSize);
  }
};

bool operator==(const t_ParamDescriptorAttributes& a, const t_ParamDescriptorAttributes& b);
inline bool operator!=(const t_ParamDescriptorAttributes& a, const t_ParamDescriptorAttributes& b) {
  return !(a == b);
}
