// The layer-2 library's plain entry points (functions callable without the object model).
#pragma once

#include <cstdint>

#include "n2/protocol_packet.h"

// Payload of the error confirm APL2C_ERROR.CNF (0xA069), which answers any request the adapter could
// not process.
struct tS_APL2C_ERROR_CNF {
  uint8_t byte0;
  uint8_t byte1;
  uint16_t code;  // little-endian on the wire
};

// CRC-32 of IEEE 802.3, the same value as zlib's crc32.
uint32_t l2driver_CRC32(const uint8_t* data, uint32_t length);

// Fills the record from an error confirm; false (record zeroed) when the payload is shorter than 4
// bytes.
bool SetErrorCNFStruct(tS_APL2C_ERROR_CNF* cnf, const TRxPacket& rx);
