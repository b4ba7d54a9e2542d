// CRC-32 of IEEE 802.3.
#include "n2/crc32.h"

#include <array>

namespace {

constexpr std::array<uint32_t, 256> MakeTable() {
  std::array<uint32_t, 256> table{};
  // The table is built at compile time: each entry is its index shifted eight times through the
  // reflected polynomial.
  for (uint32_t n = 0; n < 256; ++n) {
    uint32_t c = n;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[n] = c;
  }
  return table;
}

constexpr std::array<uint32_t, 256> kTable = MakeTable();

}  // namespace

uint32_t Crc32Update(uint32_t crc, const uint8_t* data, size_t length) {
  // The register is inverted on the way in and out, so a previous result chains straight into the
  // next call; Crc32 starts from 0, which is an all-ones register.
  uint32_t c = ~crc;
  for (size_t i = 0; i < length; ++i) c = kTable[(c ^ data[i]) & 0xFF] ^ (c >> 8);
  return ~c;
}

uint32_t Crc32(const uint8_t* data, size_t length) { return Crc32Update(0, data, length); }
