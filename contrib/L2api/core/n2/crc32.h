// CRC-32 of IEEE 802.3 (reflected polynomial 0xEDB88320, initial value and result inverted).
#pragma once

#include <cstddef>
#include <cstdint>

uint32_t Crc32(const uint8_t* data, size_t length);
// Continues a CRC over more bytes: Crc32Update(Crc32(a), b) == Crc32(a ‖ b).
uint32_t Crc32Update(uint32_t crc, const uint8_t* data, size_t length);
