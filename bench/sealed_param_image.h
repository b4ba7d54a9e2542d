// A sealed 4 KiB K7 parameter-configuration image for the benchmarks: a fixed byte pattern behind a
// 32-byte header carrying the block length, the block CRC, the firmware revision and the header CRC.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "crc_utils.h"

inline std::vector<uint8_t> SealedK7Image(uint32_t revision) {
  std::vector<uint8_t> b(4096);
  for (size_t i = 0; i < b.size(); ++i) b[i] = static_cast<uint8_t>(i * 7 + 3);
  const uint32_t length = 4096 - 32;
  auto le32 = [&](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
  };
  for (size_t i = 0; i < 32; ++i) b[i] = 0;
  b[0] = 1;
  le32(4, length);
  le32(12, crc_utils::CRC32(b.data() + 32, length));
  le32(16, revision);
  le32(28, crc_utils::CRC32(b.data(), 28));
  return b;
}
