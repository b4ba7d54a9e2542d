// Fuzz target over the configured discovery request constant as read from the settings: whatever is
// accepted prints back as the same 32 digits (upper case), and nothing else is written.
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/DiscoveryRequestConstant.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  uint8_t out[16];
  std::memset(out, 0xA5, sizeof out);
  const engine_app::tE_ConstantText r = engine_app::ParseDiscoveryRequestConstant(text, out);
  if (r != engine_app::tE_ConstantText::kValid) {
    for (uint8_t b : out)
      if (b != 0xA5) std::abort();
    return 0;
  }
  const std::string back = engine_app::DiscoveryRequestConstantText(out);
  if (back.size() != 32) std::abort();
  std::string digits;
  for (char c : text)
    if (std::isxdigit(static_cast<unsigned char>(c))) digits += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (digits != back) std::abort();
  return 0;
}
