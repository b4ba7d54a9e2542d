// TOctetStream: the growable byte sequence that every layer of the protocol stack passes on.
//
// Sizes and positions are 16-bit, as everywhere on this wire. Push operations write little-endian;
// reads take an order flag (1 little-endian, 0 big-endian). Position checks are assertions: callers
// that handle bytes from the wire check lengths before they read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class TOctetStream {
 public:
  TOctetStream() = default;
  explicit TOctetStream(uint16_t n);
  TOctetStream(const uint8_t* buffer, uint16_t len);

  uint16_t size() const { return static_cast<uint16_t>(m_bytes.size()); }
  bool empty() const { return m_bytes.empty(); }

  uint8_t operator[](uint16_t pos) const;
  void set(uint8_t value, uint16_t pos);
  uint8_t* ptr(uint16_t pos);
  const uint8_t* ptr(uint16_t pos) const;

  uint16_t toTU16(uint16_t pos, int little_endian) const;
  uint64_t GetNBytes(uint16_t pos, uint8_t n, int little_endian) const;
  uint32_t toTU24(uint16_t pos, int little_endian) const {
    return static_cast<uint32_t>(GetNBytes(pos, 3, little_endian));
  }
  uint32_t toTU32(uint16_t pos, int little_endian) const {
    return static_cast<uint32_t>(GetNBytes(pos, 4, little_endian));
  }
  uint64_t toT64(uint16_t pos, int little_endian) const { return GetNBytes(pos, 8, little_endian); }

  void push_back(uint8_t value);
  void push_back(uint16_t value);
  void push_back(uint32_t value);
  void push_back(const TOctetStream& other);
  void push_back(const uint8_t* buffer, uint16_t len);
  void push_front(uint8_t value);
  void push_front(uint16_t value);
  void push_front(const TOctetStream& other);

  // Removes n bytes from the front or the back and returns them.
  TOctetStream pop_front(uint16_t n);
  TOctetStream pop_back(uint16_t n);

  void reset();

  bool operator==(const TOctetStream& other) const { return m_bytes == other.m_bytes; }
  bool operator!=(const TOctetStream& other) const { return m_bytes != other.m_bytes; }

 private:
  void CheckGrowth(size_t extra) const;
  std::vector<uint8_t> m_bytes;
};
