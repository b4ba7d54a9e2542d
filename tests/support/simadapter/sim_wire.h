// The simulated adapter's own view of the wire: frame layout, CRC-32, key derivation and AES-128-CBC.
//
// Written apart from the layer-2 library on purpose (OpenSSL's EVP interface for the crypto, a bitwise
// CRC, its own byte handling), so that the library and this peer check each other.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace simadapter {

using Mac = std::array<uint8_t, 6>;
using Bytes = std::vector<uint8_t>;

constexpr uint16_t kEtherTypeVendor = 0x8912;
constexpr uint16_t kErrorConfirm = 0xA069;
constexpr size_t kEthHeader = 14;
constexpr size_t kMmHeader = 5;  // MMV, type (2), fragment byte, sequence byte
constexpr size_t kOui = 3;       // 02 B7 5E
constexpr size_t kBodyOffset = kEthHeader + kMmHeader + kOui;
constexpr size_t kIv = 16;
constexpr size_t kPlainMinimum = 38;  // version-2 id + payload are zero-padded to this
extern const char kFactoryPhrase[];

// CRC-32 of IEEE 802.3, bit by bit.
uint32_t Crc32(const uint8_t* data, size_t length);

// The DAK of a device password: iterated SHA-256 of (password ‖ DAK salt), 1000 rounds, 16 bytes.
std::array<uint8_t, 16> Dak(const std::string& device_password);

// Session key of a device password: DAK = iterated SHA-256 of (password ‖ DAK salt), 1000 rounds,
// 16 bytes; key = iterated SHA-256 of (pass phrase ‖ DAK), 100 rounds, 16 bytes.
std::array<uint8_t, 16> SessionKey(const std::string& device_password);

// AES-128-CBC without padding over whole blocks (length must be a multiple of 16).
Bytes CbcEncrypt(const std::array<uint8_t, 16>& key, const uint8_t* iv, const Bytes& plain);
Bytes CbcDecrypt(const std::array<uint8_t, 16>& key, const uint8_t* iv, const uint8_t* cipher, size_t length);

Bytes RandomBytes(size_t n);

// Version-1 plain body: [L = 1 + payload (LE16)][id][payload][CRC-32 of id ‖ payload (LE32)][random
// padding: 16 bytes when L + 6 is a multiple of 16, else up to the next multiple plus 16].
Bytes PlainBodyV1(uint8_t msgid, const Bytes& payload, bool corrupt_crc);
// Checks a decrypted version-1 body; on success gives the id and the payload.
bool ParsePlainBodyV1(const Bytes& plain, uint8_t* msgid, Bytes* payload);

// A whole unfragmented frame: Ethernet header, MMV, type, fragment 0, sequence 0, OUI, body.
Bytes BuildFrame(const Mac& dst, const Mac& src, uint8_t mmv, uint16_t type, const Bytes& body);

// The frame a host sends for one request (for tests of the peer itself): version 1 encrypted with the
// device password's session key, version 2 plain and zero-padded.
Bytes BuildRequestFrame(const Mac& dst, const Mac& src, uint8_t mmv, uint16_t type, uint8_t msgid,
                        const Bytes& payload, const std::string& device_password);

// Reads a frame's header; false when it is too short, not a vendor frame or lacks the OUI of an
// unfragmented message.
struct FrameHeader {
  Mac dst{}, src{};
  uint8_t mmv = 0;
  uint16_t type = 0;
  uint8_t fragment = 0, sequence = 0;
  size_t body_offset = 0;
};
bool ParseFrameHeader(const uint8_t* frame, size_t length, FrameHeader* header);

std::string MacText(const Mac& mac);

}  // namespace simadapter
