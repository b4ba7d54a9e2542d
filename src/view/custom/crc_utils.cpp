// CRC-32 (IEEE 802.3) over one 256-entry table built at compile time, and byte reversal.
#include "crc_utils.h"

#include <array>

namespace crc_utils {
namespace {

// Each entry is its byte index run through eight shift-and-xor steps of the reflected polynomial,
// so one table lookup later handles eight bits at once.
constexpr std::array<uint32_t, 256> MakeTable() {
  std::array<uint32_t, 256> t{};
  for (uint32_t i = 0; i < 256; ++i) {
    uint32_t c = i;
    for (int k = 0; k < 8; ++k) c = (c & 1u) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    t[i] = c;
  }
  return t;
}

constexpr std::array<uint32_t, 256> kTable = MakeTable();

}  // namespace

// The complement on entry undoes the final complement of an earlier result, which is how a CRC can
// be continued over more bytes.
uint32_t CRC32Update(uint32_t crc, const uint8_t* data, size_t length) {
  uint32_t c = ~crc;
  for (size_t i = 0; i < length; ++i) c = kTable[(c ^ data[i]) & 0xFFu] ^ (c >> 8);
  return ~c;
}

// Starting from 0 makes the working value 0xFFFFFFFF after the entry complement.
uint32_t CRC32(const uint8_t* data, size_t length) { return CRC32Update(0, data, length); }

uint16_t u16Swap(uint16_t value) { return static_cast<uint16_t>((value >> 8) | (value << 8)); }

uint32_t u32Swap(uint32_t value) {
  return (value >> 24) | ((value >> 8) & 0x0000FF00u) | ((value << 8) & 0x00FF0000u) | (value << 24);
}

}  // namespace crc_utils
