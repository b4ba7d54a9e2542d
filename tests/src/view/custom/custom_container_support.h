// Test equipment of the parameter-container tests: fixture images of each family written to a scratch
// folder, TVK packages built around them, and containers loaded from them.
#pragma once

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "CustomParamContainer.h"
#include "ParamDescriptorLib.h"
#include "paramflash_image_support.h"
#include "qos_utils.h"
#include "support/tar_builder.h"
#include "support/test_paths.h"

namespace customtest {

// Revisions of the fixture images, known to the descriptor tables.
constexpr uint32_t kK3Rev = 33994;
constexpr uint32_t kK7Rev = 12538;

inline void WriteBytes(const std::string& path, const std::vector<uint8_t>& b) {
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

inline std::vector<uint8_t> ReadBytes(const std::string& path) {
  const std::string s = testsupport::ReadFile(path);
  return std::vector<uint8_t>(s.begin(), s.end());
}

inline std::string AsString(const std::vector<uint8_t>& b) { return std::string(b.begin(), b.end()); }

// The revision a fixture image of the kind carries.
inline uint32_t RevisionOf(t_flash_type kind) {
  return kind == FLASH_TYPE_K7_PARAMCONFIG || kind == FLASH_TYPE_K7_FULL ? kK7Rev : kK3Rev;
}

// A sealed fixture image of the kind. A K7 parameter-configuration image begins 01 00 00 00, as the
// adapter's own do, so that its kind is recognised from the file.
inline std::vector<uint8_t> Image(t_flash_type kind) {
  std::vector<uint8_t> b = paramflashtest::BuildImage(kind, RevisionOf(kind));
  if (kind == FLASH_TYPE_K7_PARAMCONFIG) {
    b[1] = b[2] = b[3] = 0;
    paramflashtest::SealK7(b, 0, RevisionOf(kind), paramflashtest::kK7DataLength);
  }
  return b;
}

// An image of the kind and revision (as Image or paramflashtest::BuildImage make it) with its QoS rule
// blocks erased, every byte 0xFF (no rule), as an adapter's come from the factory, and sealed again:
// the pattern of a fixture image is no rule encoding, so parameters loaded from it fail the QoS check of
// a save. K4 images are returned as they are.
inline std::vector<uint8_t> WithErasedRuleBlocks(std::vector<uint8_t> b, t_flash_type kind, uint32_t revision) {
  const bool k7 = kind == FLASH_TYPE_K7_PARAMCONFIG || kind == FLASH_TYPE_K7_FULL;
  if (!k7 && kind != FLASH_TYPE_K3_PARAMCONFIG && kind != FLASH_TYPE_K3_FULL) return b;
  // Where the parameter image lies in the file (BuildImage's header positions).
  const size_t base = kind == FLASH_TYPE_K7_FULL ? 0x9000 : kind == FLASH_TYPE_K3_FULL ? 0x1000 : 0;
  for (t_param p : {connectionmgr_connection_data, connectionmgr_connection_data_user,
                    connectionmgr_connection_data_manufacturer, connectionmgr_connection_data_manufacturer_1,
                    connectionmgr_connection_data_manufacturer_2}) {
    t_ParamDescriptorAttributes d;
    if (!ParamDescriptorLibGetParamAttribs(flashTypeChannel(kind), p, revision, d)) continue;
    const size_t at = base + d.offset, length = size_t(d.elementCount) * size_t(d.elementSize);
    if (at + length <= b.size()) std::fill(b.begin() + static_cast<long>(at), b.begin() + static_cast<long>(at + length), 0xFF);
  }
  if (k7)
    paramflashtest::SealK7(b, base, revision, paramflashtest::kK7DataLength);
  else
    paramflashtest::SealK3(b, base, revision, paramflashtest::kK3DataLength);
  return b;
}
inline std::vector<uint8_t> ImageWithErasedRuleBlocks(t_flash_type kind) {
  return WithErasedRuleBlocks(Image(kind), kind, RevisionOf(kind));
}

// For an image without rule blocks the QoS check of a save can decode (a K4 image, whose tables have
// none, or one of a revision without tables): every block counts as holding no rule, so that a case
// reaches what it checks after the QoS check. Until the next SetRuleBlockDecoder.
inline void ReadRuleBlocksAsEmpty() {
  qos_utils::SetRuleBlockDecoder([](const std::vector<uint8_t>&, const engine_app::tS_QoSConnectionDataParamInfo&,
                                    std::vector<uint8_t>& types) {
    types.clear();
    return true;
  });
}

// The descriptor of a parameter in a fixture image's family and revision.
inline t_ParamDescriptorAttributes Descriptor(t_flash_type kind, t_param param) {
  t_ParamDescriptorAttributes d;
  ParamDescriptorLibGetParamAttribs(flashTypeChannel(kind), param, RevisionOf(kind), d);
  return d;
}

// A container loaded from a fixture image file of the kind (source 1 or 2 by the kind).
struct LoadedContainer {
  testsupport::ScratchDir dir;
  CustomParamContainer container;
  std::string path;

  explicit LoadedContainer(t_flash_type kind, IParamEngineBridge* bridge = nullptr) : container(bridge) {
    path = dir.file("image.bin");
    WriteBytes(path, Image(kind));
    const bool full = kind == FLASH_TYPE_K3_FULL || kind == FLASH_TYPE_K7_FULL;
    loaded = container.Load(full ? DATA_SOURCE_FULL_FLASH : DATA_SOURCE_PARAMCONFIG, path);
  }
  bool loaded = false;
};

}  // namespace customtest
