// MacAddr: the key by which the engine knows a station. Ordered and compared by the six bytes read as
// one big-endian number; the text is kept as it was given (or formatted lower case from bytes).
#pragma once

#include <cstdint>
#include <string>

namespace engine_app {

class MacAddr {
 public:
  MacAddr() = default;
  // Text "%.2x:%.2x:%.2x:%.2x:%.2x:%.2x" of the bytes.
  explicit MacAddr(const uint8_t* bytes);
  // The text is stored unchanged. Up to six colon-separated hexadecimal fields are read; the low byte
  // of each field becomes the byte. Reading stops at the first field that holds no hexadecimal digit
  // or is not followed by a colon; the bytes not read stay zero.
  explicit MacAddr(const std::string& text);

  void Get(uint8_t out[6]) const;
  const std::string& GetStrValue() const { return m_text; }
  uint64_t GetKey() const { return m_key; }

  // Equality and order use the key only: texts of different case name the same station.
  bool operator==(const MacAddr& o) const { return m_key == o.m_key; }
  bool operator!=(const MacAddr& o) const { return m_key != o.m_key; }
  bool operator<(const MacAddr& o) const { return m_key < o.m_key; }

 private:
  void Pack();

  uint64_t m_key = 0;  // byte 0 most significant
  std::string m_text;
  uint8_t m_bytes[6] = {0, 0, 0, 0, 0, 0};
};

}  // namespace engine_app
