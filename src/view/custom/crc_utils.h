// CRC-32 of IEEE 802.3 and byte reversal, as the parameter images use them for their header checks.
#pragma once

#include <cstddef>
#include <cstdint>

namespace crc_utils {

// Reflected polynomial 0xEDB88320, initial value and final complement 0xFFFFFFFF: "123456789" gives
// 0xCBF43926. A null pointer with length 0 gives the CRC of nothing (0).
uint32_t CRC32(const uint8_t* data, size_t length);

// Continues a CRC over more bytes: CRC32Update(CRC32(a), b) == CRC32(a followed by b).
uint32_t CRC32Update(uint32_t crc, const uint8_t* data, size_t length);

uint16_t u16Swap(uint16_t value);
uint32_t u32Swap(uint32_t value);

}  // namespace crc_utils
