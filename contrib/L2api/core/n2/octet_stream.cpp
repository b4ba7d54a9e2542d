// TOctetStream: the growable byte sequence that every layer of the protocol stack passes on.
#include "n2/octet_stream.h"

#include "n2/n2.h"

namespace {
// The stream's size is kept at or below this value, so size() and every position fit in uint16_t.
constexpr size_t kMaxSize = 0xFFFF;  // sizes are 16-bit counts
}

TOctetStream::TOctetStream(uint16_t n) : m_bytes(n, 0) {}

// A null buffer is accepted only with len 0, which gives an empty stream.
TOctetStream::TOctetStream(const uint8_t* buffer, uint16_t len) {
  L2_ASSERT(buffer != nullptr || len == 0);
  if (len) m_bytes.assign(buffer, buffer + len);
}

// Every push calls this before it inserts, so an append that would pass kMaxSize stops at the
// assertion and leaves the bytes unchanged.
void TOctetStream::CheckGrowth(size_t extra) const { L2_ASSERT(m_bytes.size() + extra <= kMaxSize); }

uint8_t TOctetStream::operator[](uint16_t pos) const {
  L2_ASSERT(pos < m_bytes.size());
  return m_bytes[pos];
}

void TOctetStream::set(uint8_t value, uint16_t pos) {
  L2_ASSERT(pos < m_bytes.size());
  m_bytes[pos] = value;
}

// pos may equal size(): this gives the pointer one past the last byte, which may be used as an end
// but not read.
uint8_t* TOctetStream::ptr(uint16_t pos) {
  L2_ASSERT(pos <= m_bytes.size());
  return m_bytes.data() + pos;
}

const uint8_t* TOctetStream::ptr(uint16_t pos) const {
  L2_ASSERT(pos <= m_bytes.size());
  return m_bytes.data() + pos;
}

// size() >= 2 is tested before size() - 2, so the unsigned subtraction cannot wrap. Bytes 34 12 at
// pos read as 0x1234 little-endian and 0x3412 big-endian.
uint16_t TOctetStream::toTU16(uint16_t pos, int little_endian) const {
  L2_ASSERT(!m_bytes.empty());
  L2_ASSERT(m_bytes.size() >= 2 && pos <= m_bytes.size() - 2);
  uint8_t a = m_bytes[pos], b = m_bytes[pos + 1];
  return little_endian ? static_cast<uint16_t>(a | (b << 8)) : static_cast<uint16_t>((a << 8) | b);
}

// Little-endian ORs byte i into bits 8*i, while big-endian shifts the running value left one byte
// at a time; bytes 01 02 03 with n 3 give 0x030201 and 0x010203 respectively.
uint64_t TOctetStream::GetNBytes(uint16_t pos, uint8_t n, int little_endian) const {
  L2_ASSERT(!m_bytes.empty());
  L2_ASSERT(n >= 1 && n <= 8);
  L2_ASSERT(n <= m_bytes.size() && pos <= m_bytes.size() - n);
  uint64_t value = 0;
  for (uint8_t i = 0; i < n; ++i) {
    uint64_t byte = m_bytes[pos + i];
    if (little_endian)
      value |= byte << (8 * i);
    else
      value = (value << 8) | byte;
  }
  return value;
}

void TOctetStream::push_back(uint8_t value) {
  CheckGrowth(1);
  m_bytes.push_back(value);
}

// The low byte goes first: 0x1234 appends 34 12.
void TOctetStream::push_back(uint16_t value) {
  CheckGrowth(2);
  m_bytes.push_back(static_cast<uint8_t>(value));
  m_bytes.push_back(static_cast<uint8_t>(value >> 8));
}

void TOctetStream::push_back(uint32_t value) {
  CheckGrowth(4);
  for (int i = 0; i < 4; ++i) m_bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

void TOctetStream::push_back(const TOctetStream& other) {
  CheckGrowth(other.m_bytes.size());
  m_bytes.insert(m_bytes.end(), other.m_bytes.begin(), other.m_bytes.end());
}

void TOctetStream::push_back(const uint8_t* buffer, uint16_t len) {
  L2_ASSERT(buffer != nullptr || len == 0);
  CheckGrowth(len);
  if (len) m_bytes.insert(m_bytes.end(), buffer, buffer + len);
}

// Inserting at the front shifts every byte already held, so the cost grows with the size.
void TOctetStream::push_front(uint8_t value) {
  CheckGrowth(1);
  m_bytes.insert(m_bytes.begin(), value);
}

// Both bytes go in with one insert, so 0x1234 puts 34 12 at the front, in the same order that
// push_back uses.
void TOctetStream::push_front(uint16_t value) {
  CheckGrowth(2);
  const uint8_t le[2] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8)};
  m_bytes.insert(m_bytes.begin(), le, le + 2);
}

void TOctetStream::push_front(const TOctetStream& other) {
  CheckGrowth(other.m_bytes.size());
  m_bytes.insert(m_bytes.begin(), other.m_bytes.begin(), other.m_bytes.end());
}

// The first n bytes are copied out before they are erased. With n 0 the result is empty and this
// stream is unchanged.
TOctetStream TOctetStream::pop_front(uint16_t n) {
  L2_ASSERT(n <= m_bytes.size());
  TOctetStream out;
  out.m_bytes.assign(m_bytes.begin(), m_bytes.begin() + n);
  m_bytes.erase(m_bytes.begin(), m_bytes.begin() + n);
  return out;
}

TOctetStream TOctetStream::pop_back(uint16_t n) {
  L2_ASSERT(n <= m_bytes.size());
  TOctetStream out;
  out.m_bytes.assign(m_bytes.end() - n, m_bytes.end());
  m_bytes.erase(m_bytes.end() - n, m_bytes.end());
  return out;
}

// Besides emptying the stream, shrink_to_fit asks for the capacity to be released.
void TOctetStream::reset() {
  m_bytes.clear();
  m_bytes.shrink_to_fit();
}
