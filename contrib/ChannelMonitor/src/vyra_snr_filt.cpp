// Vyra decoders of grouped SNR values: filtered SNR (codes 10 and 17) with its boundary-list
// registry per remote adapter, and the SNR variance per sub-band (code 16).
#include <algorithm>
#include <cstring>

#include "process_vyra_meas.h"

namespace chmon {

namespace {
constexpr size_t kLengthSearchFirst = 140;
constexpr size_t kLengthSearchLast = 14;
constexpr size_t kDefaultBoundaryBytes = 38;
constexpr size_t kMacAt = 2;
}  // namespace

size_t ProcessVyraMeas::FindBoundaryVectorLength(const PayloadReader& payload, bool hpav20) {
  const uint16_t expected = hpav20 ? kLastHpav20Carrier : kLastHpav11Carrier;
  for (size_t p = kLengthSearchFirst; p >= kLengthSearchLast; p -= 2) {
    // Positions whose four words are not all inside a short payload cannot match.
    if (!payload.has(p - 6, 8)) continue;
    const uint16_t groups = payload.le16(p);
    const uint16_t active = payload.le16(p - 2);
    const uint16_t last_boundary = payload.le16(p - 4);
    const uint16_t before = payload.le16(p - 6);
    if (groups <= active && active == expected && last_boundary <= active && before <= last_boundary)
      return p - 12;
  }
  return kDefaultBoundaryBytes;
}

void BoundaryLengths::Register(const PayloadReader& payload, size_t length) {
  if (!payload.has(kMacAt, 6)) return;
  uint8_t mac[6];
  for (size_t i = 0; i < 6; ++i) mac[i] = payload.u8(kMacAt + i);
  static const uint8_t kZero[6] = {};
  for (Slot& slot : m_slots) {
    const bool same = std::memcmp(slot.mac, mac, 6) == 0;
    const bool free_slot = slot.length < 0 && std::memcmp(slot.mac, kZero, 6) == 0;
    if (same || free_slot) {
      std::memcpy(slot.mac, mac, 6);
      slot.length = static_cast<uint8_t>(length);
      return;
    }
  }
  // All slots belong to other adapters: the length is not remembered.
}

int BoundaryLengths::Get(const PayloadReader& payload) const {
  if (!payload.has(kMacAt, 6)) return -1;
  uint8_t mac[6];
  for (size_t i = 0; i < 6; ++i) mac[i] = payload.u8(kMacAt + i);
  for (const Slot& slot : m_slots)
    if (std::memcmp(slot.mac, mac, 6) == 0) return slot.length;
  return -1;
}

bool BoundaryLengths::operator==(const BoundaryLengths& other) const {
  for (size_t i = 0; i < kSlots; ++i)
    if (m_slots[i].length != other.m_slots[i].length || std::memcmp(m_slots[i].mac, other.m_slots[i].mac, 6) != 0)
      return false;
  return true;
}

// What ProcessSNRfilt checks before it reads a value, in the same order; what it reads after that
// stays inside the payload.
bool ProcessVyraMeas::SNRfiltDecodes(ChannelMeasureType type, const PayloadReader& p, const BoundaryLengths& lengths,
                                     int& found) {
  found = -1;
  if (!p.has(0, 10)) return false;
  const uint8_t flags = p.u8(9);
  const bool hpav20 = (flags & 0x04) != 0;
  const bool mimo = (flags & 0x08) != 0;
  size_t counts_at;
  int found_here = -1;
  if (flags & 0x20) {
    if (!p.has(10, 1)) return false;
    const size_t listed_carriers = p.u8(10);
    if (listed_carriers > kBoundaryTableSize) return false;
    counts_at = 11 + 2 * listed_carriers;
  } else if (type == SNR_FILT_MEASURE) {
    const size_t list_bytes = FindBoundaryVectorLength(p, hpav20);
    counts_at = 10 + list_bytes;
    found_here = static_cast<int>(list_bytes);
  } else {
    const int registered = lengths.Get(p);
    if (registered < 0) return false;
    counts_at = 10 + static_cast<size_t>(registered);
  }
  if (!p.has(counts_at, 4)) return false;
  const size_t n_active = p.le16(counts_at);
  const size_t nb_groups = p.le16(counts_at + 2);
  if (n_active > static_cast<size_t>(kLastHpav20Carrier) || nb_groups > n_active) return false;
  const size_t values_at = counts_at + 6;
  if (!hpav20) {
    // CreateHPAV11SNRVector takes a byte for every carrier outside the tone mask.
    if (!p.has(values_at, nb_groups) || !p.has(values_at, UsedHpav11Carriers())) return false;
  } else if (!p.has(values_at, (mimo ? 2 : 1) * nb_groups)) {
    return false;
  }
  found = found_here;
  return true;
}

bool ProcessVyraMeas::SNRVarDecodes(const PayloadReader& p) {
  constexpr size_t kBoundaries = 12;
  if (!p.has(0, kBoundaries)) return false;
  const size_t m = p.u8(9);
  const size_t paths = (p.u8(8) & 0x02) ? 2 : 1;
  return p.has(kBoundaries + 2 * m, paths * m) && m != 0 && p.le16(10) >= static_cast<size_t>(kFirstCarrier);
}

bool ProcessVyraMeas::ProcessSNRfilt(ChannelMeasureType type, std::vector<tS_MeasData>& out,
                                     const PayloadReader& p) {
  if (!p.has(0, 10)) return false;
  const uint8_t interval = p.u8(8);
  const uint8_t flags = p.u8(9);
  const unsigned code = (flags & 0x10) ? 4 : (flags & 3);
  const bool hpav20 = (flags & 0x04) != 0;
  const bool mimo = (flags & 0x08) != 0;
  const bool own_length = (flags & 0x20) != 0;

  // counts_at: where n_active_carriers and nb_groups follow the boundary list.
  size_t list_at, list_bytes, counts_at;
  bool found_length = false;
  if (own_length) {
    if (!p.has(10, 1)) return false;
    const size_t listed_carriers = p.u8(10);
    // The boundary-carrier table holds 64 carriers; a longer list cannot be applied.
    if (listed_carriers > kBoundaryTableSize) return false;
    list_at = 11;
    list_bytes = 2 * listed_carriers;
    counts_at = 11 + list_bytes;
  } else if (type == SNR_FILT_MEASURE) {
    list_at = 10;
    list_bytes = FindBoundaryVectorLength(p, hpav20);
    counts_at = 10 + list_bytes;
    found_length = true;
  } else {
    const int registered = GetRegisteredBoundaryVectorLength(p);
    if (registered < 0) return false;  // no length known yet for this remote adapter
    list_at = 10;
    list_bytes = static_cast<size_t>(registered);
    counts_at = 10 + list_bytes;
  }
  if (!p.has(counts_at, 4)) return false;
  const size_t n_active = p.le16(counts_at);
  const size_t nb_groups = p.le16(counts_at + 2);
  if (n_active > static_cast<size_t>(kLastHpav20Carrier) || nb_groups > n_active) return false;
  const size_t values_at = counts_at + 6;

  std::vector<tS_MeasData> records;
  if (!hpav20) {
    if (!p.has(values_at, nb_groups)) return false;
    tS_MeasData r = NewRecord(type, p);
    if (!CreateHPAV11SNRVector(r.values, p, values_at)) return false;
    r.interval = interval;
    records.push_back(std::move(r));
  } else {
    const size_t paths = mimo ? 2 : 1;
    if (!p.has(values_at, paths * nb_groups)) return false;
    m_boundaryCarriers.fill(0);
    const size_t listed = std::min(list_bytes / 2, kBoundaryTableSize);
    for (size_t i = 0; i < listed; ++i) m_boundaryCarriers[i] = p.le16(list_at + 2 * i);
    const size_t low_band_group_size = tonemapfilter_grp_size_lb[code];
    const size_t ext_band_group_size = tonemapfilter_grp_size_ext[code];
    // Carrier numbers relative to carrier 74 as 16-bit values: an unused (zero) table entry wraps
    // to a boundary that is never reached.
    const auto boundary = [&](size_t t) { return static_cast<uint16_t>(m_boundaryCarriers[t] - kFirstCarrier); };

    for (size_t path = 0; path < paths; ++path) {
      const size_t path_values_at = values_at + path * nb_groups;
      tS_MeasData r = NewRecord(type, p);
      std::vector<tS_MeasSingleValue>& series = r.values;
      size_t carrier = 0;          // next carrier to place, counted from carrier 74
      size_t value = 0;            // index of the next group value of this path
      size_t next_table_slot = 1;  // boundary-carrier table entry that follows `boundary_carrier`
      size_t group_size = low_band_group_size;
      bool low_band = true;
      size_t boundary_carrier = boundary(0);  // the sub-band boundary ahead (relative carrier)
      const auto add = [&](size_t from, size_t count, size_t value_index) {
        const size_t at = path_values_at + value_index;
        if (!p.has(at, 1)) return;  // no value byte: the group adds nothing
        const double y = p.u8(at) / 4.0;
        for (size_t k = 0; k < count; ++k) series.push_back({CarrierIndexToMHz(from + k), y});
      };
      while (carrier < n_active) {
        add(carrier, group_size, value);
        carrier += group_size;
        value += 1;
        if (carrier + group_size > boundary_carrier && boundary_carrier != n_active) {
          // A group never straddles a boundary: the carriers up to it form a short group.
          const uint8_t short_group = static_cast<uint8_t>(boundary_carrier - carrier + 1);
          if (short_group != group_size) {
            add(carrier, short_group, value);
            carrier = boundary_carrier + 1;
            // The step of two: the firmware gives a group that a boundary cuts two values, one for
            // its part up to the boundary (taken just above) and one for the part beyond it. As
            // grouping starts afresh right after the boundary, that second value covers none of
            // the carriers placed here and is passed over. A remainder of exactly one group is no
            // cut group: it has one value and nothing is skipped.
            value += 2;
          }
          boundary_carrier = next_table_slot <= kBoundaryTableSize - 1 ? boundary(next_table_slot) : n_active;
          next_table_slot += 1;
        }
        if (low_band && carrier > static_cast<size_t>(kHpav11Carriers - 1)) {
          low_band = false;
          group_size = ext_band_group_size;
        }
      }
      series.resize(n_active, tS_MeasSingleValue{0, 0});
      r.path = static_cast<uint8_t>(path);
      r.interval = interval;
      records.push_back(std::move(r));
    }
  }
  if (p.overrun()) return false;
  if (found_length) RegisterBoundaryVectorLength(p, list_bytes);
  for (tS_MeasData& r : records) {
    r.max_freq = CarrierIndexToMHz(static_cast<double>(r.values.size()));
    out.push_back(std::move(r));
  }
  return true;
}

bool ProcessVyraMeas::ProcessSNRVar(std::vector<tS_MeasData>& out, const PayloadReader& p) const {
  constexpr size_t kBoundaries = 12;
  if (!p.has(0, kBoundaries)) return false;
  const uint8_t flags = p.u8(8);
  const size_t m = p.u8(9);
  const size_t last = p.le16(10);
  const size_t paths = (flags & 0x02) ? 2 : 1;
  const size_t values_at = kBoundaries + 2 * m;
  if (!p.has(values_at, paths * m)) return false;
  if (m == 0) return false;                                       // no sub-band, no value
  if (last < static_cast<size_t>(kFirstCarrier)) return false;  // last carrier below the first

  std::vector<tS_MeasData> records;
  for (size_t path = 0; path < paths; ++path) {
    tS_MeasData r = NewRecord(SNR_VARIANCE_MEASURE, p);
    size_t i = 0;
    for (size_t j = kFirstCarrier; j < last; ++j) {
      if (j > p.le16(kBoundaries + 2 * i)) {
        ++i;
        if (i == m) break;
      }
      r.values.push_back({CarrierToMHz(j), p.u8(values_at + path * m + i) / 64.0 * 10});
    }
    r.path = static_cast<uint8_t>(path);
    r.interval = (flags >> 2) & 7;
    r.max_freq = CarrierIndexToMHz(static_cast<double>(r.values.size()));
    records.push_back(std::move(r));
  }
  if (p.overrun()) return false;
  for (tS_MeasData& r : records) out.push_back(std::move(r));
  return true;
}

}  // namespace chmon
