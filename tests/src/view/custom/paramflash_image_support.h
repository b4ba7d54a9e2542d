// Test equipment of the parameter-image tests: images of every kind built byte by byte, with their
// headers written and sealed here, independently of the image classes.
#pragma once

#include <cstdint>
#include <vector>

#include "ParamConfigFlash.h"
#include "crc_utils.h"

namespace paramflashtest {

inline void PutBe32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (24 - 8 * i));
}
inline void PutLe32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// Writes a K3/K4 header (16 bytes, big-endian) at base and seals it.
inline void SealK3(std::vector<uint8_t>& b, size_t base, uint32_t revision, uint32_t dataLength) {
  PutBe32(b, base, revision);
  PutBe32(b, base + 4, dataLength);
  PutBe32(b, base + 8, crc_utils::CRC32(b.data() + base + 16, dataLength));
  PutBe32(b, base + 12, crc_utils::CRC32(b.data() + base, 12));
}

// Writes a K7 header (32 bytes, little-endian) at base and seals it.
inline void SealK7(std::vector<uint8_t>& b, size_t base, uint32_t revision, uint32_t dataLength) {
  b[base] = 1;
  PutLe32(b, base + 4, dataLength);
  PutLe32(b, base + 12, crc_utils::CRC32(b.data() + base + 32, dataLength));
  PutLe32(b, base + 16, revision);  // stored as 32 bits, the upper half 0
  PutLe32(b, base + 28, crc_utils::CRC32(b.data() + base, 28));
}

// Data block size of the images the tests build: a 4096-byte block less its header.
constexpr uint32_t kK3DataLength = 4096 - 16;
constexpr uint32_t kK7DataLength = 4096 - 32;

// A sealed image of the kind: a 4096-byte block (two for the K4 full images) filled with a pattern,
// at the kind's header position, inside a file of the kind's usual size.
inline std::vector<uint8_t> BuildImage(t_flash_type kind, uint32_t revision, uint32_t revisionB = 0) {
  std::vector<uint8_t> b;
  auto fill = [&](size_t size) {
    b.resize(size);
    for (size_t i = 0; i < size; ++i) b[i] = static_cast<uint8_t>(i * 7 + 3);
  };
  switch (kind) {
    case FLASH_TYPE_K3_PARAMCONFIG:
    case FLASH_TYPE_K4_PARAMCONFIG_A:
    case FLASH_TYPE_K4_PARAMCONFIG_B:
      fill(4096);
      SealK3(b, 0, revision, kK3DataLength);
      break;
    case FLASH_TYPE_K3_FULL:
      fill(0x3000);
      b[0] = 0x99, b[1] = 0x00, b[2] = 0x00, b[3] = 0xFF;
      SealK3(b, 0x1000, revision, kK3DataLength);
      break;
    case FLASH_TYPE_K4_FULL_A:
    case FLASH_TYPE_K4_FULL_B:
      fill(0x1F3000);
      SealK3(b, 0x100000, revision, kK3DataLength);
      SealK3(b, 0x1F2000, revisionB ? revisionB : revision, kK3DataLength);
      break;
    case FLASH_TYPE_K7_PARAMCONFIG:
      fill(4096);
      SealK7(b, 0, revision, kK7DataLength);
      break;
    case FLASH_TYPE_K7_FULL:
      fill(0xA000);
      SealK7(b, 0x9000, revision, kK7DataLength);
      break;
    default:
      break;
  }
  return b;
}

}  // namespace paramflashtest
