// Vyra decoders of per-carrier series: SNR, CFR, FFT, precoding, bit loading, tone-map precoding and
// filtered precoding.
#include <cmath>

#include "process_vyra_meas.h"

namespace chmon {

namespace {

// Converts the radians returned by std::atan2 into the degrees stored in the CFR phase series.
constexpr double kRadToDeg = 180.0 / M_PI;
constexpr size_t kHpav11UsedCarriers = 917;  // carriers outside the tone mask

// Uses only the number of values, not their x positions: a series of 1000 values gives the
// frequency of carrier index 1000, one past the last index.
double MaxFreq(const std::vector<tS_MeasSingleValue>& values) {
  return CarrierIndexToMHz(static_cast<double>(values.size()));
}

// Mirrors the low 12 bits and ignores any higher bits: 1 becomes 2048, and 3 becomes 3072 (bits 0
// and 1 move to bits 11 and 10). Over 0 to 4095 it is a permutation, so every index it returns
// stays inside a 4096-sample block.
unsigned Reverse12(unsigned i) {
  unsigned r = 0;
  for (unsigned b = 0; b < 12; ++b)
    if (i & (1u << b)) r |= 1u << (11 - b);
  return r;
}

// Bits per carrier of a bit-loading element; the escape values 9 to 15 load no bits.
unsigned BitsOf(unsigned v) { return v <= 8 ? BLBitsPerCarrier[v] : 0; }

// The 4-bit elements of one path of a bit-loading payload, limited to that path's S bytes.
class ElementReader {
 public:
  ElementReader(const PayloadReader& p, size_t start, size_t bytes) : m_p(p), m_start(start), m_bytes(bytes) {}
  // Element k sits in byte k / 2: the low nibble when k is even, the high nibble when k is odd, so
  // k = 5 reads the high nibble of byte start + 2. Reading past the path's bytes or the payload
  // returns 0 and raises a flag that stays set.
  unsigned at(size_t k) {
    if (k / 2 >= m_bytes || !m_p.has(m_start + k / 2, 1)) {
      m_overrun = true;
      return 0;
    }
    const uint8_t b = m_p.u8(m_start + k / 2);
    return (k & 1) ? (b >> 4) : (b & 0x0F);
  }
  bool overrun() const { return m_overrun; }

 private:
  const PayloadReader& m_p;
  size_t m_start;
  size_t m_bytes;
  // Never cleared, so one check after a run of reads catches an overrun at any point in it.
  bool m_overrun = false;
};

// Walks one path's elements over carriers 74 to `last`: run(from, count, bits) for each run of carriers
// that load the same bits, in carrier order. False when the elements end before the last carrier.
template <typename Run>
bool WalkBitLoading(ElementReader& elements, size_t last, unsigned lb_shift, unsigned ext_shift, Run run) {
  // v holds the element for the carriers at c, and u is the element after it. When u is 0 to 8, v
  // covers a whole group of 2^s carriers. When u is an escape, v covers u AND 7 single carriers
  // and the element after the escape becomes v. Example with group 2 and elements 3, 11, 5:
  // run(74, 3, BitsOf(3)), then c = 77 and v = 5.
  unsigned s = lb_shift;
  size_t group = size_t{1} << s;
  bool extended = false;
  size_t c = kFirstCarrier;
  size_t k = 0;
  unsigned v = elements.at(0);
  // Stops once a full group would pass `last`; the final run below covers what is left. With last
  // = 80, c = 78 and group 4, 82 > 80 ends the loop and the final run covers 78 to 80.
  while (c + group <= last) {
    const unsigned u = elements.at(k + 1);
    if (elements.overrun()) return false;  // the elements end before the last carrier
    if (u <= 8) {
      run(c, group, BitsOf(v));
      c += group;
      k += 1;
      v = u;
    } else {  // escape: u AND 7 single carriers, then the value after the escape
      const unsigned single = u & 7;
      run(c, single, BitsOf(v));
      c += single;
      v = elements.at(k + 2);
      k += 2;
    }
    // Checked only after a whole run, so the extended group size starts at the first run boundary
    // beyond the last HomePlug AV 1.1 carrier, not at that carrier itself.
    if (!extended && c > static_cast<size_t>(kLastHpav11Carrier)) {
      extended = true;
      s = ext_shift;
      group = size_t{1} << s;
    }
  }
  // Catches a read that went past the end with no u check after it: the element taken after an
  // escape, or element 0 when the loop never ran.
  if (elements.overrun()) return false;
  // An escape run may already have passed the last carrier.
  run(c, c <= last ? last + 1 - c : 0, BitsOf(v));
  return true;
}

// A second record with the same fields as `first` and its own series (the series of `first` is
// not copied on the way).
tS_MeasData Sibling(tS_MeasData& first, std::vector<tS_MeasSingleValue>&& values) {
  // The series is moved out so that copying `first` copies an empty vector. The clear is needed
  // because a moved-from vector is valid but its contents are unspecified. The series is then
  // moved back.
  std::vector<tS_MeasSingleValue> kept = std::move(first.values);
  first.values.clear();
  tS_MeasData second = first;
  first.values = std::move(kept);
  second.values = std::move(values);
  return second;
}

}  // namespace

// The HomePlug AV 2.0 layout holds one fixed-point byte per carrier starting at carrier index 0.
// The 1.1 layout is expanded by CreateHPAV11SNRVector from the same offset.
bool ProcessVyraMeas::ProcessSNR(std::vector<tS_MeasData>& out, const PayloadReader& p) const {
  if (!p.has(0, kHeaderEnd)) return false;
  const uint32_t h = GetHeaderField(p, MEAS_FIELD_IS_HPAV20);
  const size_t n = GetHeaderField(p, MEAS_FIELD_DATA_BITS) >> 3;  // one byte per carrier
  if (!p.has(kHeaderEnd, n)) return false;
  tS_MeasData r = NewRecord(SNR_MEASURE, p);
  if (h != 0) {
    r.values.reserve(n);
    for (size_t i = 0; i < n; ++i)
      r.values.push_back({CarrierIndexToMHz(i), FixedPointToFloat(p.u8(kHeaderEnd + i), 8, 2, true)});
  } else if (!CreateHPAV11SNRVector(r.values, p, kHeaderEnd)) {
    return false;
  }
  const uint32_t path_field = GetHeaderField(p, MEAS_FIELD_PATH);
  // Bit 0 of the path field selects the path and its AGC gain. Bit 1 clear marks a sounding SNR.
  // Otherwise a TMI whose low five bits are below 4 marks blind ROBO: path field 3 with TMI 0x22
  // gives path 1 and blind ROBO.
  r.path = path_field & 1;
  r.rx_gain = GainFromAgc(GetHeaderField(p, r.path ? MEAS_FIELD_AGC_PATH2 : MEAS_FIELD_AGC_PATH1));
  r.interval = static_cast<uint8_t>(GetHeaderField(p, MEAS_FIELD_INTERVAL));
  r.max_freq = MaxFreq(r.values);
  if ((path_field & 2) == 0)
    r.SNRType = SNR_TYPE_SOUND;
  else if ((GetHeaderField(p, MEAS_FIELD_TMI) & 0x1F) < 4)
    r.SNRType = SNR_TYPE_BLIND_ROBO;
  else
    r.SNRType = SNR_TYPE_BLIND_PAYLOAD;
  // A read that went past the payload anywhere above leaves no record in `out`.
  if (p.overrun()) return false;
  out.push_back(std::move(r));
  return true;
}

bool ProcessVyraMeas::ProcessCFR(std::vector<tS_MeasData>& out, const PayloadReader& p) const {
  if (!p.has(0, kHeaderEnd)) return false;
  const uint32_t h = GetHeaderField(p, MEAS_FIELD_IS_HPAV20);
  const bool wide = GetHeaderField(p, MEAS_FIELD_CFR_WIDTH) == 1;
  const uint32_t bits = GetHeaderField(p, MEAS_FIELD_DATA_BITS);
  const size_t width = wide ? 4 : 2;  // bytes per sample
  // Samples are 4 bytes wide (14-bit parts) or 2 bytes (8-bit parts), so 32768 data bits give 1024
  // wide samples or 2048 narrow ones.
  const size_t n = wide ? bits >> 5 : bits >> 4;
  if (!p.has(kHeaderEnd, bits >> 3)) return false;
  // The HomePlug AV 1.1 layout holds one sample per used carrier whatever the size field says.
  if (h == 0 && !p.has(kHeaderEnd, kHpav11UsedCarriers * width)) return false;

  const uint32_t path_field = GetHeaderField(p, MEAS_FIELD_PATH);
  // The path-2 AGC is used only by the HomePlug AV 2.0 layout with bit 1 of the path field set;
  // every other case uses path 1.
  const int32_t g = (h != 0 && (path_field & 2)) ? GainFromAgc(GetHeaderField(p, MEAS_FIELD_AGC_PATH2))
                                                 : GainFromAgc(GetHeaderField(p, MEAS_FIELD_AGC_PATH1));
  tS_MeasData module = NewRecord(CFR_MODULE_MEASURE, p);
  std::vector<tS_MeasSingleValue> phase;

  // Reads compact sample j and appends it at frequency x to both series, so the module and phase
  // series always have the same length.
  const auto add_sample = [&](double x, size_t j) {
    double re, im;
    if (wide) {
      const size_t at = kHeaderEnd + 4 * j;
      // Bytes at and at+1 give the high 8 bits of re and im, and the low 6 bits of bytes at+2 and
      // at+3 complete each 14-bit signed value. Byte 0x40 with a zero low part gives 4096, which
      // scales to 1.0.
      re = GetSigned(p.u8(at) * 64u + (p.u8(at + 2) & 0x3Fu), 14) / 4096.0;
      im = GetSigned(p.u8(at + 1) * 64u + (p.u8(at + 3) & 0x3Fu), 14) / 4096.0;
    } else {
      const size_t at = kHeaderEnd + 2 * j;
      // Signed bytes scaled by 64: 64 reads as 1.0 and -128 as -2.0.
      re = p.s8(at) / 64.0;
      im = p.s8(at + 1) / 64.0;
    }
    const double a = std::hypot(re, im);
    // A zero amplitude would give log10(0) = -infinity, so it is written as -120 dB with phase 0.
    if (a > 0) {
      module.values.push_back({x, 20 * std::log10(a) - g - 13});
      phase.push_back({x, std::atan2(im, re) * kRadToDeg});
    } else {
      module.values.push_back({x, -120});
      phase.push_back({x, 0});
    }
  };

  if (h != 0) {
    module.values.reserve(n);
    phase.reserve(n);
    for (size_t j = 0; j < n; ++j) add_sample(CarrierIndexToMHz(j), j);
  } else {
    module.values.reserve(kHpav11Carriers);
    phase.reserve(kHpav11Carriers);
    size_t j = 0;
    // Masked carriers get zeros and use no sample, so j counts only the unmasked carriers and runs
    // behind k.
    for (int k = 0; k < kHpav11Carriers; ++k) {
      if (IsMasked(k)) {
        module.values.push_back({CarrierIndexToMHz(k), 0});
        phase.push_back({CarrierIndexToMHz(k), 0});
      } else {
        add_sample(CarrierIndexToMHz(k), j++);
      }
    }
  }
  if (p.overrun()) return false;
  module.rx_gain = g;
  // The CFR record keeps both low bits of the path field, while the SNR record keeps only bit 0.
  module.path = path_field & 3;
  module.interval = static_cast<uint8_t>(GetHeaderField(p, MEAS_FIELD_INTERVAL));
  module.max_freq = MaxFreq(module.values);
  // Called after every field is set, so the phase record carries the same gain, path, interval and
  // max_freq.
  tS_MeasData phase_record = Sibling(module, std::move(phase));
  phase_record.type = CFR_PHASE_MEASURE;
  out.push_back(std::move(module));
  out.push_back(std::move(phase_record));
  return true;
}

bool ProcessVyraMeas::ProcessFFT(std::vector<tS_MeasData>& out, const PayloadReader& p, bool natural) const {
  if (!p.has(0, kHeaderEnd)) return false;
  const uint32_t h = GetHeaderField(p, MEAS_FIELD_IS_HPAV20);
  const size_t n = GetHeaderField(p, MEAS_FIELD_DATA_BITS) >> 5;  // one 32-bit word per sample
  if (!p.has(kHeaderEnd, 4 * n)) return false;
  double divisor = 512;
  bool reversed = false;
  // Only 1229- and 4096-sample dumps use the finer 100/4096 MHz spacing. Only a 4096-sample dump
  // that is not in natural order is read bit-reversed: sample i comes from word Reverse12(i).
  if (n == 1229 || n == 4096) {
    divisor = 4096;
    reversed = n == 4096 && !natural;
  }
  const uint32_t e = (GetPath(p) == 1 && h != 0) ? GetHeaderField(p, MEAS_FIELD_AGC_PATH2)
                                                 : GetHeaderField(p, MEAS_FIELD_AGC_PATH1);
  // With AGC value e = 10, the offset is -157 dB and rx_gain is 3 * 10 - 18 = 12.
  const double offset = -3.0 * e - 127;
  tS_MeasData r = NewRecord(FFT_MEASURE, p);
  r.values.reserve(n);
  for (size_t i = 0; i < n; ++i) {
    const size_t k = reversed ? Reverse12(static_cast<unsigned>(i)) : i;
    const uint32_t word = p.le32(kHeaderEnd + 4 * k);
    // Re is the low 14 bits and im the next 14 bits of the little-endian word, each a signed
    // 14-bit value.
    const double re = GetSigned(word & 0x3FFF, 14);
    const double im = GetSigned((word >> 14) & 0x3FFF, 14);
    const double x = i * 100.0 / divisor;
    const double a = std::hypot(re, im);
    double y = (a > 0 ? 20 * std::log10(a) : -120.0) + offset;
    if (y < -200) y = -200;
    // Samples below the first carrier are dropped, so max_freq counts only the kept samples.
    if (x >= kFirstCarrierMHz) r.values.push_back({x, y});
  }
  if (p.overrun()) return false;
  r.rx_gain = 3 * static_cast<int32_t>(e) - 18;
  r.path = static_cast<uint8_t>(GetHeaderField(p, MEAS_FIELD_PATH));
  r.interval = static_cast<uint8_t>(GetHeaderField(p, MEAS_FIELD_INTERVAL));
  r.max_freq = r.values.size() * kCarrierSpacingMHz;
  out.push_back(std::move(r));
  return true;
}

bool ProcessVyraMeas::ProcessPrecoding(std::vector<tS_MeasData>& out, const PayloadReader& p) const {
  if (!p.has(0, kHeaderEnd)) return false;
  const uint32_t h = GetHeaderField(p, MEAS_FIELD_IS_HPAV20);
  const size_t n = GetHeaderField(p, MEAS_FIELD_DATA_BITS) >> 4;  // two bytes per carrier
  if (!p.has(kHeaderEnd, 2 * n)) return false;
  if (h == 0 && !p.has(kHeaderEnd, 2 * kHpav11UsedCarriers)) return false;
  tS_MeasData theta = NewRecord(PRCD_MEASURE, p);
  std::vector<tS_MeasSingleValue> phi;
  // The int products are shifted before any conversion to double, so fractions are cut off. Theta
  // spans 0 to 89 degrees: byte 128 gives 46080 >> 10 = 45. The phi byte maps to 0 to 358 degrees,
  // and byte 128 gives 180.
  const auto theta_of = [&](size_t j) { return static_cast<double>((p.u8(kHeaderEnd + 2 * j) * 360) >> 10); };
  const auto phi_raw = [&](size_t j) { return (p.u8(kHeaderEnd + 2 * j + 1) * 360) >> 8; };
  if (h != 0) {
    theta.values.reserve(n);
    phi.reserve(n);
    for (size_t i = 0; i < n; ++i) {
      const double x = CarrierIndexToMHz(i);
      theta.values.push_back({x, theta_of(i)});
      // HomePlug AV 2.0 phi runs from -180 to 178, so byte 128 gives 0. The 1.1 branch below gives
      // 180 to 538 instead.
      phi.push_back({x, static_cast<double>(phi_raw(i) - 180)});
    }
  } else {
    theta.values.reserve(kHpav11Carriers);
    phi.reserve(kHpav11Carriers);
    size_t j = 0;
    for (int k = 0; k < kHpav11Carriers; ++k) {
      const double x = CarrierIndexToMHz(k);
      if (IsMasked(k)) {
        theta.values.push_back({x, 0});
        phi.push_back({x, 0});
      } else {
        // The HomePlug AV 1.1 layout offsets phi by +180 where the 2.0 layout takes 180 off.
        theta.values.push_back({x, theta_of(j)});
        phi.push_back({x, static_cast<double>(phi_raw(j) + 180)});
        ++j;
      }
    }
  }
  if (p.overrun()) return false;
  theta.angle = THETA;
  // The gain comes from the path-1 AGC whatever the path field says.
  theta.rx_gain = GainFromAgc(GetHeaderField(p, MEAS_FIELD_AGC_PATH1));
  theta.interval = static_cast<uint8_t>(GetHeaderField(p, MEAS_FIELD_INTERVAL));
  theta.path = static_cast<uint8_t>(GetHeaderField(p, MEAS_FIELD_PATH));
  theta.max_freq = MaxFreq(theta.values);
  tS_MeasData phi_record = Sibling(theta, std::move(phi));
  phi_record.angle = PHI;
  out.push_back(std::move(theta));
  out.push_back(std::move(phi_record));
  return true;
}

bool ProcessVyraMeas::ProcessBL(std::vector<tS_MeasData>& out, const PayloadReader& p,
                                ChannelMeasureType type) const {
  constexpr size_t kData = 16;
  if (!p.has(0, kData)) return false;
  const size_t nb_of_elem_rx = p.le16(8);
  // Flag bits: 0 and 1 select the group-size code, bit 2 the AV 2.0 layout, bit 3 MIMO, bits 4 to
  // 6 the interval, and bit 7 no grouping. The valid TMI is at byte 11 and the last carrier at
  // byte 12.
  const uint8_t flags = p.u8(10);
  const unsigned code = flags & 3;
  const bool hpav20 = (flags & 0x04) != 0;
  const bool mimo = (flags & 0x08) != 0;
  const bool no_grouping = (flags & 0x80) != 0;
  // Elements are rounded up to a multiple of 8 at 4 bits each: 917 elements give 115 * 4 = 460
  // bytes.
  const size_t S = ((nb_of_elem_rx + 7) >> 3) * 4;  // bytes per path
  if (!p.has(kData, S)) return false;
  // Without grouping the shift is 0, so each group holds a single carrier.
  const unsigned lb_shift = no_grouping ? 0 : tonemapboss_grp_size_bl_lb_shift[code];
  const unsigned ext_shift = no_grouping ? 0 : tonemapboss_grp_size_bl_ext_shift[code];

  tS_MeasData proto = NewRecord(type, p);
  proto.valid_tmi = p.u8(11);
  proto.interval = (flags >> 4) & 7;
  std::vector<tS_MeasData> records;
  // Summed over every path, and each record gets the total: a MIMO record's bps counts both paths.
  uint32_t bps = 0;

  if (!hpav20) {
    ElementReader elements(p, kData, S);
    tS_MeasData r = proto;
    r.values.reserve(kHpav11Carriers);
    size_t j = 0;
    // The 1.1 layout takes one element per unmasked carrier from the first path only; masked
    // carriers load 0 bits.
    for (int k = 0; k < kHpav11Carriers; ++k) {
      unsigned bits = 0;
      if (!IsMasked(k)) bits = BitsOf(elements.at(j++));
      bps += bits;
      r.values.push_back({CarrierIndexToMHz(k), static_cast<double>(bits)});
    }
    if (elements.overrun()) return false;
    records.push_back(std::move(r));
  } else {
    const size_t last = p.le16(12);
    if (last < static_cast<size_t>(kFirstCarrier)) return false;  // last carrier below the first
    const size_t paths = mimo ? 2 : 1;
    // The second path's S bytes follow directly after the first's.
    if (mimo && !p.has(kData, 2 * S)) return false;
    for (size_t path = 0; path < paths; ++path) {
      ElementReader elements(p, kData + path * S, S);
      tS_MeasData r = proto;
      r.path = static_cast<uint8_t>(path);
      const bool whole =
          WalkBitLoading(elements, last, lb_shift, ext_shift, [&](size_t from, size_t count, unsigned bits) {
            for (size_t i = 0; i < count; ++i)
              r.values.push_back({CarrierToMHz(from + i), static_cast<double>(bits)});
            bps += static_cast<uint32_t>(count) * bits;
          });
      // An incomplete path drops the whole measurement, including a first path that decoded fully.
      if (!whole) return false;
      records.push_back(std::move(r));
    }
  }
  if (p.overrun()) return false;
  for (tS_MeasData& r : records) {
    r.bps = bps;
    r.max_freq = MaxFreq(r.values);
    out.push_back(std::move(r));
  }
  return true;
}

namespace {

// Walks the groups of carriers 74 to last of a grouped precoding payload, reading two angles per
// group from the bit stream. Returns false when the stream ends before the last carrier.
template <typename ReadGroup>
bool WalkPrecodingGroups(size_t last, unsigned code, ReadGroup read_group) {
  // Callers ensure last is at least 74, so at least one group is read. The final group is cut to
  // end at `last`: with last = 80 and group 4, groups 74-77 and 78-80 are read. The switch to the
  // extended size tests the uncut end.
  size_t group = tonemapfilter_grp_size_lb_pcm[code];
  size_t c = kFirstCarrier;
  for (;;) {
    const size_t end = c + group;
    const bool final_group = end > last;
    if (final_group) group = last + 1 - c;
    if (!read_group(c, group)) return false;
    if (end > static_cast<size_t>(kLastHpav11Carrier)) group = tonemapfilter_grp_size_ext_pcm[code];
    c = end;
    if (final_group) return true;
  }
}

}  // namespace

bool ProcessVyraMeas::ProcessTmPRCD(std::vector<tS_MeasData>& out, const PayloadReader& p,
                                    ChannelMeasureType type) const {
  constexpr size_t kData = 16;
  if (!p.has(0, kData)) return false;
  const size_t m = p.le16(8);
  const uint8_t flags = p.u8(10);
  const size_t last = p.le16(12);
  // Each group takes 12 bits (5 for theta, 7 for psi), rounded up to whole 32-bit words: m = 100
  // needs 38 words, 152 bytes. The walk stops at `last`; m only sizes this check.
  if (!p.has(kData, 4 * ((12 * m + 31) / 32))) return false;
  if (last < static_cast<size_t>(kFirstCarrier)) return false;  // last carrier below the first

  tS_MeasData theta = NewRecord(type, p);
  std::vector<tS_MeasSingleValue> psi;
  BitReader bits(p, kData, BitReader::kByteUnits);
  const bool complete = WalkPrecodingGroups(last, flags & 3, [&](size_t c, size_t group) {
    // Integer shifts: theta spans 0 to 87 degrees and psi -180 to 177.
    const double t = (bits.next(5) * 360) >> 7;
    const double s = static_cast<double>((bits.next(7) * 360) >> 7) - 180;
    // An overrun in the bit stream makes the walk return false, and the measurement is dropped.
    if (bits.overrun()) return false;
    for (size_t i = 0; i < group; ++i) {
      theta.values.push_back({CarrierToMHz(c + i), t});
      psi.push_back({CarrierToMHz(c + i), s});
    }
    return true;
  });
  if (!complete || p.overrun()) return false;
  theta.angle = TM_THETA;
  theta.valid_tmi = p.u8(11);
  theta.interval = (flags >> 4) & 7;
  theta.max_freq = MaxFreq(theta.values);
  tS_MeasData psi_record = Sibling(theta, std::move(psi));
  psi_record.angle = TM_PSI;
  out.push_back(std::move(theta));
  out.push_back(std::move(psi_record));
  return true;
}

bool ProcessVyraMeas::ProcessPrecodingFilt(std::vector<tS_MeasData>& out, const PayloadReader& p) const {
  constexpr size_t kData = 14;
  if (!p.has(0, kData)) return false;
  const uint8_t interval = p.u8(8);
  const unsigned code = p.u8(9) & 3;
  const size_t m = p.le16(10);
  const size_t last = p.le16(12);
  // Each group takes 22 bits, 11 for theta and 11 for phi.
  if (!p.has(kData, (22 * m) >> 3)) return false;
  if (last < static_cast<size_t>(kFirstCarrier)) return false;  // last carrier below the first

  tS_MeasData theta = NewRecord(PRCD_FILT_MEASURE, p);
  std::vector<tS_MeasSingleValue> phi;
  BitReader bits(p, kData, BitReader::kWordUnits);
  const bool complete = WalkPrecodingGroups(last, code, [&](size_t c, size_t group) {
    // Theta spans 0 to 89 degrees. Phi falls from 180 at raw value 0 to -179 at raw value 2047.
    const double t = (bits.next(11) * 360) >> 13;
    const double f = 180.0 - static_cast<double>((bits.next(11) * 360) >> 11);
    if (bits.overrun()) return false;
    for (size_t i = 0; i < group; ++i) {
      theta.values.push_back({CarrierToMHz(c + i), t});
      phi.push_back({CarrierToMHz(c + i), f});
    }
    return true;
  });
  if (!complete || p.overrun()) return false;
  theta.angle = THETA;
  // Only the interval is set here; the record gets no gain or path from this payload.
  theta.interval = interval;
  theta.max_freq = MaxFreq(theta.values);
  tS_MeasData phi_record = Sibling(theta, std::move(phi));
  phi_record.angle = PHI;
  out.push_back(std::move(theta));
  out.push_back(std::move(phi_record));
  return true;
}

// Repeats each decoder's size and carrier checks without building records, so no series is built
// here.
bool ProcessVyraMeas::CarrierSeriesDecodes(uint8_t code, const PayloadReader& p) {
  // The table-driven layouts: the samples their data size promises, and for the HomePlug AV 1.1 layout
  // one sample for every carrier outside the tone mask.
  const auto table_layout = [&p](size_t data_bytes, size_t hpav11_bytes) {
    // The 1.1 size applies only when the AV 2.0 flag is clear; the AV 2.0 layout needs only the
    // declared data bytes.
    return p.has(kHeaderEnd, data_bytes) &&
           (GetHeaderField(p, MEAS_FIELD_IS_HPAV20) != 0 || p.has(kHeaderEnd, hpav11_bytes));
  };
  switch (code) {
    case DATADUMP_SNR:
      return p.has(0, kHeaderEnd) && table_layout(GetHeaderField(p, MEAS_FIELD_DATA_BITS) >> 3, UsedHpav11Carriers());
    case DATADUMP_CFR: {
      if (!p.has(0, kHeaderEnd)) return false;
      const size_t width = GetHeaderField(p, MEAS_FIELD_CFR_WIDTH) == 1 ? 4 : 2;
      return table_layout(GetHeaderField(p, MEAS_FIELD_DATA_BITS) >> 3, kHpav11UsedCarriers * width);
    }
    case DATADUMP_FFT:
    case DATADUMP_FFT_NATURAL:
      return p.has(0, kHeaderEnd) && p.has(kHeaderEnd, 4 * size_t{GetHeaderField(p, MEAS_FIELD_DATA_BITS) >> 5});
    case DATADUMP_PRCD:
      return p.has(0, kHeaderEnd) &&
             table_layout(2 * size_t{GetHeaderField(p, MEAS_FIELD_DATA_BITS) >> 4}, 2 * kHpav11UsedCarriers);
    case DATADUMP_BL_RX:
    case DATADUMP_BL_TX: {
      constexpr size_t kData = 16;
      if (!p.has(0, kData)) return false;
      const uint8_t flags = p.u8(10);
      const size_t S = ((size_t{p.le16(8)} + 7) >> 3) * 4;
      if (!p.has(kData, S)) return false;
      // Two elements per byte, so S = 460 bytes hold 920 elements, which is enough when 917
      // carriers are unmasked.
      if (!(flags & 0x04)) return 2 * S >= UsedHpav11Carriers();  // an element for every carrier outside the mask
      const size_t last = p.le16(12);
      if (last < static_cast<size_t>(kFirstCarrier)) return false;
      const bool mimo = (flags & 0x08) != 0;
      if (mimo && !p.has(kData, 2 * S)) return false;
      const bool no_grouping = (flags & 0x80) != 0;
      const unsigned lb_shift = no_grouping ? 0 : tonemapboss_grp_size_bl_lb_shift[flags & 3];
      const unsigned ext_shift = no_grouping ? 0 : tonemapboss_grp_size_bl_ext_shift[flags & 3];
      for (size_t path = 0; path < (mimo ? 2u : 1u); ++path) {
        ElementReader elements(p, kData + path * S, S);
        // The run callback does nothing: the walk is used only to find whether the elements reach
        // `last`.
        if (!WalkBitLoading(elements, last, lb_shift, ext_shift, [](size_t, size_t, unsigned) {})) return false;
      }
      return true;
    }
    case DATADUMP_PRECO_TM_RX:
    case DATADUMP_PRECO_TM_TX: {
      constexpr size_t kData = 16;
      if (!p.has(0, kData)) return false;
      const size_t m = p.le16(8);
      const size_t last = p.le16(12);
      if (!p.has(kData, 4 * ((12 * m + 31) / 32)) || last < static_cast<size_t>(kFirstCarrier)) return false;
      BitReader bits(p, kData, BitReader::kByteUnits);
      // Reads and discards the same 5- and 7-bit fields that ProcessTmPRCD reads, group by group.
      return WalkPrecodingGroups(last, p.u8(10) & 3, [&bits](size_t, size_t) {
        bits.next(5);
        bits.next(7);
        return !bits.overrun();
      });
    }
    case DATADUMP_PRCD_FILT: {
      constexpr size_t kData = 14;
      if (!p.has(0, kData)) return false;
      const size_t m = p.le16(10);
      const size_t last = p.le16(12);
      if (!p.has(kData, (22 * m) >> 3) || last < static_cast<size_t>(kFirstCarrier)) return false;
      BitReader bits(p, kData, BitReader::kWordUnits);
      // Uses the same two 11-bit fields and word units as ProcessPrecodingFilt, so a stream that
      // ends early fails in both.
      return WalkPrecodingGroups(last, p.u8(9) & 3, [&bits](size_t, size_t) {
        bits.next(11);
        bits.next(11);
        return !bits.overrun();
      });
    }
    default:  // 3 (LLR), 4 (COV) and codes above 20 are not decoded
      return false;
  }
}

}  // namespace chmon
