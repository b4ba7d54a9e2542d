// NID: byte form and ordering key of a network identifier.
#include "core/NID.h"

#include <cstring>

namespace engine_app {

NID::NID(const uint8_t* bytes) {
  std::memcpy(m_bytes, bytes, kSize);
  for (int i = kSize - 1; i >= 0; --i) m_key = (m_key << 8) | m_bytes[i];
}

int NID::GetBufValue(uint8_t* out) const {
  std::memcpy(out, m_bytes, kSize);
  return kSize;
}

int NID::GetBufValue(std::string& out) const {
  out.assign(reinterpret_cast<const char*>(m_bytes), kSize);
  return kSize;
}

}  // namespace engine_app
