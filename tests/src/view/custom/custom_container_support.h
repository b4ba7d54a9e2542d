// Test equipment of the parameter-container tests: fixture images of each family written to a scratch
// folder, TVK packages built around them, and containers loaded from them.
#pragma once

#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "CustomParamContainer.h"
#include "ParamDescriptorLib.h"
#include "paramflash_image_support.h"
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
