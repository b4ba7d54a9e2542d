// Builds channel-monitor indication payloads (Vyra and Pensa layouts) for the decoder tests, fuzz
// seeds and benchmarks. Field positions are written out here from the payload layouts, not taken
// from the decoder, so that a wrong position in either shows up as a failing test.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

namespace chmon_test {

using Bytes = std::vector<uint8_t>;

// A growable little-endian byte buffer with positional setters.
class PayloadBuilder {
 public:
  PayloadBuilder() = default;
  explicit PayloadBuilder(size_t size, uint8_t fill = 0) : m_bytes(size, fill) {}

  PayloadBuilder& u8(uint8_t v) {
    m_bytes.push_back(v);
    return *this;
  }
  PayloadBuilder& le16(uint16_t v) { return u8(v & 0xFF).u8(v >> 8); }
  PayloadBuilder& le32(uint32_t v) { return le16(v & 0xFFFF).le16(v >> 16); }
  PayloadBuilder& bytes(const Bytes& b) {
    m_bytes.insert(m_bytes.end(), b.begin(), b.end());
    return *this;
  }
  PayloadBuilder& fill(size_t n, uint8_t v) {
    m_bytes.insert(m_bytes.end(), n, v);
    return *this;
  }
  PayloadBuilder& set8(size_t pos, uint8_t v) {
    grow(pos + 1);
    m_bytes[pos] = v;
    return *this;
  }
  PayloadBuilder& set16(size_t pos, uint16_t v) { return set8(pos, v & 0xFF).set8(pos + 1, v >> 8); }
  PayloadBuilder& set32(size_t pos, uint32_t v) { return set16(pos, v & 0xFFFF).set16(pos + 2, v >> 16); }
  PayloadBuilder& resize(size_t n) {
    m_bytes.resize(n);
    return *this;
  }
  size_t size() const { return m_bytes.size(); }
  const Bytes& get() const { return m_bytes; }
  operator const Bytes&() const { return m_bytes; }

 private:
  void grow(size_t n) {
    if (m_bytes.size() < n) m_bytes.resize(n);
  }
  Bytes m_bytes;
};

// Packs fields least significant bit first into 8-bit or 16-bit little-endian units.
class BitWriter {
 public:
  explicit BitWriter(unsigned unit_bits = 8) : m_unit(unit_bits) {}
  BitWriter& put(uint32_t value, unsigned n) {
    for (unsigned i = 0; i < n; ++i, ++m_bit) {
      if (m_bit % m_unit == 0) m_bytes.resize(m_bytes.size() + m_unit / 8, 0);
      if ((value >> i) & 1) {
        const size_t unit = m_bit / m_unit;
        const unsigned in_unit = m_bit % m_unit;
        m_bytes[unit * (m_unit / 8) + in_unit / 8] |= static_cast<uint8_t>(1u << (in_unit % 8));
      }
    }
    return *this;
  }
  const Bytes& get() const { return m_bytes; }

 private:
  unsigned m_unit;
  size_t m_bit = 0;
  Bytes m_bytes;
};

// ---- The HomePlug AV 1.1 tone mask (38 words, bit b of word w = entry 32w + b, 1 = masked) ----

inline const std::vector<uint32_t>& ToneMaskWords() {
  static const std::vector<uint32_t> words = {
      0x00000FFF, 0, 0x3FFFFFFC, 0, 0x00FFE000, 0, 0xFFFE0000, 0x0000001F, 0, 0, 0x03FF0000, 0, 0,
      0, 0, 0xFFFF0000, 0x0000003F, 0, 0, 0, 0xFF800000, 0x00000007, 0, 0, 0xFFFF8000, 0x000001FF,
      0, 0, 0, 0x03FFC000, 0, 0, 0, 0xFFFFC000, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF};
  return words;
}
inline bool Masked(size_t n) { return (ToneMaskWords()[n / 32] >> (n % 32)) & 1; }
// Carrier indexes 0..1154 outside the mask (917 of them).
inline std::vector<size_t> UsedCarriers() {
  std::vector<size_t> used;
  for (size_t n = 0; n < 1155; ++n)
    if (!Masked(n)) used.push_back(n);
  return used;
}
constexpr size_t kUsedCarriers = 917;

// ---- Vyra layouts ----

constexpr uint8_t kMacA[6] = {0x00, 0x11, 0x22, 0x33, 0x44, 0x55};

// Common bytes 0 to 7: 0xFF, the firmware code, the remote adapter's MAC address.
inline PayloadBuilder VyraCommon(uint8_t code, const uint8_t* mac = kMacA) {
  PayloadBuilder b;
  b.u8(0xFF).u8(code);
  for (int i = 0; i < 6; ++i) b.u8(mac[i]);
  return b;
}

// Header bit fields of the table-driven layouts that the tests set, as (word, shift, width).
struct VyraField {
  unsigned word, shift, width;
};
constexpr VyraField kPathField{0, 12, 4};      // field 2
constexpr VyraField kTmiField{0, 16, 8};       // field 3
constexpr VyraField kAgc1Field{1, 0, 5};       // field 6
constexpr VyraField kAgc2Field{1, 5, 5};       // field 7
constexpr VyraField kHpav20Field{3, 23, 2};    // field 18
constexpr VyraField kCfrWidthField{3, 25, 1};  // field 19
constexpr VyraField kDataBitsField{4, 0, 19};  // field 21
constexpr VyraField kIntervalField{4, 20, 3};  // field 23

// A table-driven payload: common bytes, header words 0 to 4 from the given fields, then data.
inline Bytes VyraTablePayload(uint8_t code, std::initializer_list<std::pair<VyraField, uint32_t>> fields,
                              const Bytes& data, const uint8_t* mac = kMacA) {
  uint32_t words[5] = {};
  for (const auto& f : fields) {
    const uint32_t mask = f.first.width >= 32 ? 0xFFFFFFFFu : ((1u << f.first.width) - 1);
    words[f.first.word] |= (f.second & mask) << f.first.shift;
  }
  PayloadBuilder b = VyraCommon(code, mac);
  for (uint32_t w : words) b.le32(w);
  b.bytes(data);
  return b.get();
}

// Bit-loading payload: 4-bit elements per path packed low nibble first into S bytes each.
inline Bytes VyraBitLoadingPayload(uint8_t code, uint8_t flags, uint8_t tmi, uint16_t last_carrier,
                                   const std::vector<std::vector<uint8_t>>& paths, uint16_t nb_of_elem = 0) {
  size_t elements = 0;
  for (const auto& p : paths) elements = std::max(elements, p.size());
  if (nb_of_elem == 0) nb_of_elem = static_cast<uint16_t>(elements);
  const size_t S = ((nb_of_elem + 7u) >> 3) * 4;
  PayloadBuilder b = VyraCommon(code);
  b.le16(nb_of_elem).u8(flags).u8(tmi).le16(last_carrier).le16(0);
  for (const auto& p : paths) {
    Bytes region(S, 0);
    for (size_t k = 0; k < p.size() && k / 2 < S; ++k)
      region[k / 2] |= static_cast<uint8_t>((p[k] & 0x0F) << ((k & 1) ? 4 : 0));
    b.bytes(region);
  }
  return b.get();
}

// Tone-map precoding payload: m groups of (5-bit theta, 7-bit psi) from byte 16.
inline Bytes VyraTmPrecodingPayload(uint8_t code, uint8_t flags, uint8_t tmi, uint16_t last_carrier,
                                    const std::vector<std::pair<uint8_t, uint8_t>>& groups) {
  BitWriter w(8);
  for (const auto& g : groups) w.put(g.first, 5).put(g.second, 7);
  const size_t m = groups.size();
  Bytes data = w.get();
  data.resize(4 * ((12 * m + 31) / 32), 0);
  PayloadBuilder b = VyraCommon(code);
  b.le16(static_cast<uint16_t>(m)).u8(flags).u8(tmi).le16(last_carrier).le16(0).bytes(data);
  return b.get();
}

// Filtered precoding payload: m groups of (11-bit theta, 11-bit phi) in 16-bit units from byte 14.
inline Bytes VyraPrecodingFiltPayload(uint8_t interval, uint8_t code, uint16_t last_carrier,
                                      const std::vector<std::pair<uint16_t, uint16_t>>& groups) {
  BitWriter w(16);
  for (const auto& g : groups) w.put(g.first, 11).put(g.second, 11);
  const size_t m = groups.size();
  Bytes data = w.get();
  data.resize(std::max(data.size(), (22 * m) >> 3), 0);
  PayloadBuilder b = VyraCommon(11);
  b.u8(interval).u8(code).le16(static_cast<uint16_t>(m)).le16(last_carrier).bytes(data);
  return b.get();
}

// Filtered-SNR payload. With own_length (bit 5) the list length is byte 10; otherwise the list
// bytes follow byte 9 directly.
inline Bytes VyraSnrFiltPayload(uint8_t code, uint8_t interval, uint8_t flags, const std::vector<uint16_t>& list,
                                uint16_t n_active, uint16_t nb_groups, const Bytes& values,
                                const uint8_t* mac = kMacA) {
  PayloadBuilder b = VyraCommon(code, mac);
  b.u8(interval).u8(flags);
  if (flags & 0x20) b.u8(static_cast<uint8_t>(list.size()));
  for (uint16_t c : list) b.le16(c);
  b.le16(n_active).le16(nb_groups).le16(0).bytes(values);
  return b.get();
}

// SNR-variance payload.
inline Bytes VyraSnrVarPayload(uint8_t flags, uint16_t last_carrier, const std::vector<uint16_t>& boundaries,
                               const Bytes& values) {
  PayloadBuilder b = VyraCommon(16);
  b.u8(flags).u8(static_cast<uint8_t>(boundaries.size())).le16(last_carrier);
  for (uint16_t c : boundaries) b.le16(c);
  b.bytes(values);
  return b.get();
}

// BLER payload sections (offsets and sizes of the 50 Hz and 60 Hz layouts).
struct BlerLayout {
  unsigned intervals, slots;
  size_t offset[9];
  size_t size[9];
  size_t total;
};
constexpr BlerLayout kBler50Hz{8, 160, {8, 72, 232, 392, 432, 448, 480, 484, 1124},
                               {64, 160, 160, 40, 16, 32, 4, 640, 640}, 1764};
constexpr BlerLayout kBler60Hz{6, 120, {8, 56, 176, 296, 336, 348, 372, 376, 736},
                               {48, 120, 120, 40, 12, 24, 4, 360, 360}, 1096};

inline PayloadBuilder VyraBlerBase(const BlerLayout& l) {
  PayloadBuilder b = VyraCommon(12);
  b.resize(l.total);
  return b;
}

// FLR payload: three runs of (p, q) byte pairs.
inline Bytes VyraFlrPayload(uint16_t rx, uint16_t lost, const std::vector<std::pair<uint8_t, uint8_t>> runs[3]) {
  const size_t n = runs[0].size();
  PayloadBuilder b = VyraCommon(18);
  b.le16(rx).le16(lost).le16(static_cast<uint16_t>(n));
  for (int r = 0; r < 3; ++r)
    for (const auto& pq : runs[r]) b.u8(pq.first).u8(pq.second);
  return b.get();
}

// Data payload: its own layout from byte 2.
inline Bytes VyraDataPayload(uint8_t elem_size, const Bytes& samples) {
  PayloadBuilder b;
  b.u8(0xFF).u8(13).le16(static_cast<uint16_t>(samples.size())).u8(elem_size).bytes(samples);
  return b.get();
}

// Amplitude-map payload: e 7-bit codes in a vector of a bytes, then d disabled carriers.
inline Bytes VyraAmapPayload(const std::vector<uint8_t>& codes, const std::vector<uint16_t>& disabled,
                             int vector_bytes = -1) {
  BitWriter w(8);
  for (uint8_t c : codes) w.put(c, 7);
  Bytes vec = w.get();
  if (vector_bytes >= 0) vec.resize(static_cast<size_t>(vector_bytes), 0);
  PayloadBuilder b;
  b.u8(0xFF).u8(19).le16(static_cast<uint16_t>(vec.size())).le16(static_cast<uint16_t>(codes.size()));
  b.le16(static_cast<uint16_t>(disabled.size())).bytes(vec);
  if (b.size() % 2) b.resize(b.size() - 1);  // the list starts at an even position
  for (uint16_t c : disabled) b.le16(c);
  // Size must be a + 2d + 8 whatever the alignment took.
  b.resize(vec.size() + 2 * disabled.size() + 8);
  return b.get();
}

// Sniffer entries and payload.
inline Bytes SnifferEntryShort(uint8_t fc_type, const Bytes& fc13) {
  PayloadBuilder b;
  b.u8(1).u8(0).le32(0).u8(fc_type).u8(0).bytes(fc13);
  return b.get();
}
inline Bytes SnifferEntryLong(uint8_t fc_type, const Bytes& fc29) {
  PayloadBuilder b;
  b.u8(1).u8(0).le32(0).u8(fc_type).u8(0x04).bytes(fc29);
  return b.get();
}
inline Bytes SnifferEntryKind2(const Bytes& fc13, const Bytes& data) {
  PayloadBuilder b;
  b.u8(2).u8(0).le32(0).u8(0).bytes(fc13).u8(static_cast<uint8_t>(data.size())).bytes(data);
  return b.get();
}
// Frame control of a HomePlug AV start of frame: length 12 bits over F[8], F[9]; TMI in F[7] bits 3-7.
inline Bytes SofFc(uint16_t length, uint8_t tmi, size_t size = 13) {
  Bytes f(size, 0);
  f[0] = 1;
  f[7] = static_cast<uint8_t>(tmi << 3);
  f[8] = length & 0xFF;
  f[9] = (length >> 8) & 0x0F;
  return f;
}
// Type-5 frame control: length (10 bits) and TMI (5 bits) in F[10], F[11] (short) or F[26], F[27].
inline Bytes Type5Fc(uint16_t length, uint8_t tmi, bool long_form) {
  Bytes f(long_form ? 29 : 13, 0);
  f[0] = 5;
  const size_t at = long_form ? 26 : 10;
  f[at] = length & 0xFF;
  f[at + 1] = static_cast<uint8_t>(((length >> 8) & 3) | (tmi << 2));
  return f;
}
// The whole payload: header bytes 0-12, then the entries, then one trailing byte (entries are read
// against a budget of size - 14, so the last byte is never an entry byte).
inline Bytes VyraSnifferPayload(const std::vector<Bytes>& entries, int count = -1) {
  PayloadBuilder b;
  b.u8(0xFF).u8(15).fill(8, 0).le16(0).u8(static_cast<uint8_t>(count < 0 ? entries.size() : count));
  for (const Bytes& e : entries) b.bytes(e);
  b.u8(0);
  b.set16(10, static_cast<uint16_t>(b.size() - 12));
  return b.get();
}

// ---- Pensa layout ----

// Kind byte 10: bit 0 band (1 MX), bits 1-2 kind (0 SNR, 1 CFR, 2 FFT, 3 none).
inline Bytes PensaPayload(uint8_t kind_byte, uint8_t gain_byte, const Bytes& samples, uint8_t exp_byte = 0,
                          const uint8_t* mac = kMacA) {
  PayloadBuilder b;
  for (int i = 0; i < 6; ++i) b.u8(mac[i]);
  b.fill(22, 0);
  b.set8(10, kind_byte).set8(14, exp_byte).set8(15, gain_byte);
  b.bytes(samples);
  return b.get();
}

}  // namespace chmon_test
