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

bool checkMacAddrFormat(const char* text) {
  if (!text) return false;
  size_t length = strnlen(text, 18);
  if (length < 11 || length > 17) return false;
  int colons = 0;
  int group = 0;  // characters in the current group
  for (size_t i = 0; i < length; ++i) {
    char c = text[i];
    if (c == ':') {
      if (group == 0) return false;  // leading ':' or an empty group
      ++colons;
      group = 0;
    } else if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')) {
      if (++group > 2) return false;
    } else {
      return false;
    }
  }
  return colons == 5;
}
