// Bounds-checked reading of channel-monitor payloads: positional byte and word reads, and the
// LSB-first bit-field stream of the grouped Vyra layouts.
//
// A read that would touch a byte outside the payload returns 0 and marks the reader as overrun;
// decoders check the sizes their headers promise before they read and drop their records when the
// reader reports an overrun all the same.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace chmon {

class PayloadReader {
 public:
  PayloadReader(const uint8_t* data, size_t size) : m_data(size ? data : nullptr), m_size(data ? size : 0) {}

  size_t size() const { return m_size; }
  // True when the n bytes from pos lie inside the payload.
  bool has(size_t pos, size_t n) const { return pos <= m_size && n <= m_size - pos; }
  bool overrun() const { return m_overrun; }

  uint8_t u8(size_t pos) const { return has(pos, 1) ? m_data[pos] : fail(); }
  int8_t s8(size_t pos) const { return static_cast<int8_t>(u8(pos)); }
  uint16_t le16(size_t pos) const {
    if (!has(pos, 2)) return fail();
    return static_cast<uint16_t>(m_data[pos] | (m_data[pos + 1] << 8));
  }
  uint32_t le32(size_t pos) const {
    if (!has(pos, 4)) return fail();
    return static_cast<uint32_t>(m_data[pos]) | (static_cast<uint32_t>(m_data[pos + 1]) << 8) |
           (static_cast<uint32_t>(m_data[pos + 2]) << 16) |
           (static_cast<uint32_t>(m_data[pos + 3]) << 24);
  }
  // Six bytes as "%.2x:%.2x:%.2x:%.2x:%.2x:%.2x"; "" when they are not all inside.
  std::string mac(size_t pos) const;

 private:
  uint8_t fail() const {
    m_overrun = true;
    return 0;
  }
  const uint8_t* m_data;
  size_t m_size;
  mutable bool m_overrun = false;
};

// Reads consecutive n-bit fields, least significant bit first, from 8-bit units or from 16-bit
// little-endian units starting at a byte position of the payload. The bit cursor is the position
// inside the current unit; a field that reaches the top of its unit continues in the low bits of
// the next one.
class BitReader {
 public:
  enum Unit { kByteUnits = 8, kWordUnits = 16 };
  BitReader(const PayloadReader& payload, size_t start, Unit unit)
      : m_payload(payload), m_pos(start), m_width(unit) {}

  // GetNextField (n <= 8, byte units) and GetNextField16 (n <= 16, 16-bit units).
  uint32_t next(unsigned n);
  unsigned cursor() const { return m_cursor; }
  size_t position() const { return m_pos; }
  bool overrun() const { return m_overrun || m_payload.overrun(); }

 private:
  uint32_t unit(size_t pos);
  const PayloadReader& m_payload;
  size_t m_pos;
  unsigned m_width;
  unsigned m_cursor = 0;
  bool m_overrun = false;
};

// Keeps the low `bits` bits of value and reads them as a two's complement number.
int32_t GetSigned(uint32_t value, unsigned bits);

// The low `bits` bits of value, signed unless is_unsigned, divided by 2^fraction (single precision).
float FixedPointToFloat(uint32_t value, unsigned bits, unsigned fraction, bool is_unsigned);

}  // namespace chmon
