// Bounds-checked payload reads, the bit-field stream and the fixed-point conversion.
#include "payload_reader.h"

#include <cstdio>

namespace chmon {

std::string PayloadReader::mac(size_t pos) const {
  if (!has(pos, 6)) {
    fail();
    return std::string();
  }
  char text[18];
  std::snprintf(text, sizeof text, "%.2x:%.2x:%.2x:%.2x:%.2x:%.2x", m_data[pos], m_data[pos + 1],
                m_data[pos + 2], m_data[pos + 3], m_data[pos + 4], m_data[pos + 5]);
  return text;
}

uint32_t BitReader::unit(size_t pos) {
  size_t bytes = m_width / 8;
  if (!m_payload.has(pos, bytes)) {
    m_overrun = true;
    return 0;
  }
  return m_width == kByteUnits ? m_payload.u8(pos) : m_payload.le16(pos);
}

uint32_t BitReader::next(unsigned n) {
  if (n == 0 || n > m_width) {  // a caller error: no field is wider than its unit
    m_overrun = true;
    return 0;
  }
  const size_t step = m_width / 8;
  const uint32_t low = unit(m_pos) >> m_cursor;
  const unsigned end = m_cursor + n;
  if (end < m_width) {
    m_cursor = end;
    return low & ((1u << n) - 1);
  }
  // The field reaches the top of the current unit: the rest comes from the next unit's low bits.
  const unsigned taken = m_width - m_cursor;
  const unsigned rest = end - m_width;
  m_pos += step;
  m_cursor = rest;
  uint32_t value = low & ((1u << taken) - 1);
  if (rest > 0) value |= (unit(m_pos) & ((1u << rest) - 1)) << taken;
  return value;
}

int32_t GetSigned(uint32_t value, unsigned bits) {
  if (bits == 0 || bits >= 32) return static_cast<int32_t>(value);
  value &= (1u << bits) - 1;
  if (value >= (1u << (bits - 1))) return static_cast<int32_t>(static_cast<int64_t>(value) - (int64_t{1} << bits));
  return static_cast<int32_t>(value);
}

float FixedPointToFloat(uint32_t value, unsigned bits, unsigned fraction, bool is_unsigned) {
  if (bits < 32) value &= (1u << bits) - 1;
  const double v = is_unsigned ? static_cast<double>(value) : static_cast<double>(GetSigned(value, bits));
  return static_cast<float>(v / static_cast<double>(uint64_t{1} << fraction));
}

}  // namespace chmon
