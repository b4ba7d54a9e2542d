// Text forms of MAC addresses.
#include "MACAddressUtils.h"

#include <cstring>

uint8_t HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return static_cast<uint8_t>(c - '0');
  if (c >= 'a' && c <= 'f') return static_cast<uint8_t>(c - 'a' + 10);
  if (c >= 'A' && c <= 'F') return static_cast<uint8_t>(c - 'A' + 10);
  return 0;
}

void ETHER_ATON(const char* text, uint8_t* mac_out) {
  if (!mac_out) return;
  std::memset(mac_out, 0, 6);
  if (!text) return;
  // Positions 0 to 16 are the most a MAC text uses; stop at the terminator so that a short text
  // never makes us read beyond it.
  char digits[17] = {0};
  for (int i = 0; i < 17 && text[i] != '\0'; ++i) digits[i] = text[i];
  for (int i = 0; i < 6; ++i)
    mac_out[i] = static_cast<uint8_t>(HexDigitValue(digits[3 * i]) * 16 + HexDigitValue(digits[3 * i + 1]));
}
