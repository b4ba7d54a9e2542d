// The 16 request bytes of the discovery broadcast as kept in the settings: 32 hexadecimal digits.
#pragma once

#include <cstdint>
#include <string>

namespace engine_app {

enum class tE_ConstantText {
  kAbsent,     // nothing configured (empty or only blanks)
  kMalformed,  // not exactly 32 hexadecimal digits
  kValid,
};

// Reads a configured request constant: 32 hexadecimal digits of either case, blanks around them
// allowed, nothing else (no separators, no "0x"). `out` is written only for kValid.
tE_ConstantText ParseDiscoveryRequestConstant(const std::string& text, uint8_t (&out)[16]);

// The 16 bytes as 32 upper-case hexadecimal digits.
std::string DiscoveryRequestConstantText(const uint8_t (&bytes)[16]);

}  // namespace engine_app
