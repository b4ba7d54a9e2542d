// NID: the 7-byte identifier of a logical power-line network, the key of the engine's network maps.
// The key reads the bytes as a little-endian 56-bit number (byte 6 most significant), so maps keyed by
// NID are ordered by the bytes taken from last to first.
#pragma once

#include <cstdint>
#include <string>

namespace engine_app {

class NID {
 public:
  static constexpr int kSize = 7;

  NID() = default;
  explicit NID(const uint8_t* bytes);

  // Copies the seven bytes out; returns 7.
  int GetBufValue(uint8_t* out) const;
  // The seven bytes as a seven-character string.
  int GetBufValue(std::string& out) const;
  uint64_t GetKey() const { return m_key; }

  bool operator==(const NID& o) const { return m_key == o.m_key; }
  bool operator!=(const NID& o) const { return m_key != o.m_key; }
  bool operator<(const NID& o) const { return m_key < o.m_key; }

 private:
  uint8_t m_bytes[kSize] = {0, 0, 0, 0, 0, 0, 0};
  uint64_t m_key = 0;
};

}  // namespace engine_app
