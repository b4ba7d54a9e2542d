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
  // Group by group, as checkMacAddrFormat reads the text: "0:1:2:3:4:5" is 00:01:02:03:04:05, not
  // the digits at fixed positions. A group is what lies between separators (':' or '-'); its first
  // two characters are its digits, a one-digit group is the low nibble. No more than 17 characters
  // are read (the longest MAC text), and never past the terminator.
  int byte = 0;
  int digits = 0;  // characters taken into the current group
  for (int i = 0; i < 17 && text[i] != '\0' && byte < 6; ++i) {
    char c = text[i];
    if (c == ':' || c == '-') {
      ++byte;
      digits = 0;
      continue;
    }
    if (digits++ >= 2) continue;  // a third character in a group is not part of the byte
    mac_out[byte] = static_cast<uint8_t>(mac_out[byte] * 16 + HexDigitValue(c));
  }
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
