// MacAddr: text and byte forms of a station address and its ordering key.
#include "core/MacAddr.h"

#include <cstring>

namespace engine_app {

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

MacAddr::MacAddr(const uint8_t* bytes) {
  std::memcpy(m_bytes, bytes, 6);
  // "%.2x:%.2x:%.2x:%.2x:%.2x:%.2x", written digit by digit: the GUI turns every station's MAC into text
  // at every tick of its timer, and a formatted print costs many times this.
  static const char kDigits[] = "0123456789abcdef";
  char text[17];
  for (int i = 0; i < 6; ++i) {
    text[3 * i] = kDigits[m_bytes[i] >> 4];
    text[3 * i + 1] = kDigits[m_bytes[i] & 0xF];
    if (i < 5) text[3 * i + 2] = ':';
  }
  m_text.assign(text, sizeof text);
  Pack();
}

MacAddr::MacAddr(const std::string& text) : m_text(text) {
  size_t pos = 0;
  for (int i = 0; i < 6; ++i) {
    while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t')) ++pos;
    int digits = 0;
    unsigned value = 0;
    // Only the low byte of a field counts, so longer fields cannot overflow anything.
    while (pos < text.size() && HexDigit(text[pos]) >= 0) {
      value = ((value << 4) | static_cast<unsigned>(HexDigit(text[pos]))) & 0xFFu;
      ++digits;
      ++pos;
    }
    if (digits == 0) break;
    m_bytes[i] = static_cast<uint8_t>(value);
    if (i < 5) {
      if (pos >= text.size() || text[pos] != ':') break;
      ++pos;
    }
  }
  Pack();
}

void MacAddr::Get(uint8_t out[6]) const { std::memcpy(out, m_bytes, 6); }

void MacAddr::Pack() {
  m_key = 0;
  for (uint8_t b : m_bytes) m_key = (m_key << 8) | b;
}

}  // namespace engine_app
