// Vyra decoders of statistics: block error rates per slot (code 12), frame-loss statistics (18),
// link overview (14), raw data dumps (13) and the amplitude map with its disabled carriers (19).
#include <cmath>

#include "process_vyra_meas.h"

namespace chmon {

namespace {

// MarkBoundaries reads the first kZoomSlots values of the zoom series, so BLERFirstBlocksZoom must
// hold at least this many entries.
constexpr size_t kZoomSlots = 40;

// Scales a byte to a percentage: 255 gives 100, 128 gives about 50.2, 0 gives 0.
double Rate(uint8_t byte) { return byte * 100.0 / 255; }         // 0..255 for 0..100 %
// The nibble is scaled by 16 and then mapped like Rate: 15 gives 240 * 100 / 255, about 94.1, and
// 1 gives about 6.27.
double BlockCount(unsigned v) { return v * 16 * 100.0 / 255; }  // a 4-bit block count

// Describes one payload layout: the number of intervals, the number of slots, and two tables
// indexed by section number (0 to 8 in ProcessBLER).
struct BlerLayout {
  unsigned intervals;  // I
  unsigned slots;      // S
  // Byte position of each section in the payload.
  const uint16_t* offset;
  // Entry count of each section; ProcessBLER reads entries 3, 5, 7 and 8.
  const uint16_t* size;
};

// Marks a per-slot series at the slots that end an interval (eoi) or the last interval of a quarter
// (eos); both get 0 elsewhere. `ends` is section 5: 4 x I slot numbers counted from 1.
void MarkBoundaries(const std::vector<double>& y, size_t slots, const std::vector<uint8_t>& ends,
                    unsigned intervals, std::vector<double>& eoi, std::vector<double>& eos) {
  eoi.clear();
  eos.clear();
  eoi.reserve(slots);
  eos.reserve(slots);
  // Index of the next entry of `ends` to match. Entries are consumed in order, so they must rise
  // for every one to be found.
  size_t p = 0;
  // Index in `ends` of the last interval of the current quarter: I-1, then 2I-1, and so on.
  size_t q = intervals - 1;
  for (size_t s = 0; s < slots; ++s) {
    // A slot is marked when its 1-based number equals the next end; `y` must hold at least `slots`
    // values.
    if (p < ends.size() && s + 1 == ends[p]) {
      if (q < ends.size() && s + 1 == ends[q]) {
        // The marked value is the success share 100 - y. For example, with I = 8, the match at
        // ends[7] goes to eos and q moves to 15.
        eos.push_back(100 - y[s]);
        eoi.push_back(0);
        q += intervals;
      } else {
        eoi.push_back(100 - y[s]);
        eos.push_back(0);
      }
      ++p;
    } else {
      eoi.push_back(0);
      eos.push_back(0);
    }
  }
}

}  // namespace

bool ProcessVyraMeas::ProcessBLER(std::vector<tS_MeasData>& out, const PayloadReader& p) const {
  BlerLayout layout;
  // The payload size alone chooses the layout: 8 intervals of 160 slots, or 6 of 120. Any other
  // size is refused before anything is read.
  if (p.size() == kBler50HzSize)
    layout = {8, 160, ProcessVyraMeasBLEROffset50Hz, ProcessVyraMeasBLERSize50Hz};
  else if (p.size() == kBler60HzSize)
    layout = {6, 120, ProcessVyraMeasBLEROffset60Hz, ProcessVyraMeasBLERSize60Hz};
  else
    return false;
  const unsigned I = layout.intervals;
  const unsigned S = layout.slots;
  const uint16_t* off = layout.offset;

  tS_MeasData r = NewRecord(BLER_MEASURE, p);
  tS_BLERData& d = r.BLERData;
  for (unsigned i = 0; i < I; ++i) {
    const uint32_t a = p.le32(off[0] + 4 * i);
    const uint32_t b = p.le32(off[0] + 4 * (I + i));
    // For example, a = 5 and b = 200 give 2.5; a zero denominator gives 0.
    d.BLERAverage.push_back(b ? static_cast<double>(a) / b * 100 : 0);
  }
  // Sections 1 and 2 hold one rate byte per slot; section 3 holds size[3] bytes.
  for (unsigned s = 0; s < S; ++s) d.BLERFirstBlocks.push_back(Rate(p.u8(off[1] + s)));
  for (unsigned s = 0; s < S; ++s) d.BLERAllBlocks.push_back(Rate(p.u8(off[2] + s)));
  for (unsigned s = 0; s < layout.size[3]; ++s) d.BLERFirstBlocksZoom.push_back(Rate(p.u8(off[3] + s)));
  // Section 4 holds I 16-bit values, one bits-per-symbol figure per interval.
  for (unsigned i = 0; i < I; ++i) d.bps_per_int[i] = p.le16(off[4] + 2 * i);
  std::vector<uint8_t> ends(layout.size[5]);
  for (size_t k = 0; k < ends.size(); ++k) ends[k] = p.u8(off[5] + k);
  d.channel_info = p.le32(off[6]);
  double T = 0;
  // Each byte carries two counts, low nibble first, so 2 * size[7] values are pushed. The summing
  // loop below reads I * S of them (1280 for 50 Hz).
  for (unsigned k = 0; k < layout.size[7]; ++k) {
    const uint8_t byte = p.u8(off[7] + k);
    d.NbFirstBlocks.push_back(BlockCount(byte & 0x0F));
    d.NbFirstBlocks.push_back(BlockCount(byte >> 4));
  }
  for (unsigned k = 0; k < layout.size[8]; ++k) {
    const uint8_t byte = p.u8(off[8] + k);
    d.NbAllBlocks.push_back(BlockCount(byte & 0x0F));
    d.NbAllBlocks.push_back(BlockCount(byte >> 4));
  }
  // T sums every all-blocks count and is the divisor of both totals below.
  for (double v : d.NbAllBlocks) T += v;

  std::vector<double> sum_first(S, 0), sum_all(S, 0);
  for (unsigned row = 0; row < I; ++row)
    for (unsigned s = 0; s < S; ++s) {
      sum_first[s] += d.NbFirstBlocks[row * S + s];
      sum_all[s] += d.NbAllBlocks[row * S + s];
    }

  MarkBoundaries(d.BLERFirstBlocks, S, ends, I, d.eoiBLERFirstBlocks, d.eosBLERFirstBlocks);
  MarkBoundaries(d.BLERAllBlocks, S, ends, I, d.eoiBLERAllBlocks, d.eosBLERAllBlocks);
  MarkBoundaries(d.BLERFirstBlocksZoom, kZoomSlots, ends, I, d.eoiBLERFirstBlocksZoom,
                 d.eosBLERFirstBlocksZoom);
  MarkBoundaries(sum_first, S, ends, I, d.eoiNbFirstBlocks, d.eosNbFirstBlocks);
  MarkBoundaries(sum_all, S, ends, I, d.eoiNbAllBlocks, d.eosNbAllBlocks);

  double F = 0;
  uint64_t E = 0;
  // Slots per quarter: 40 for 50 Hz, 30 for 60 Hz.
  const unsigned quarter = S / 4;
  for (unsigned s = 0; s < S; ++s) {
    unsigned x = I - 1;
    for (unsigned i = 0; i < I; ++i)
      if (ends[i] > s % quarter) {
        x = i;
        break;
      }
    const double v = d.BLERAllBlocks[s];
    const double g = sum_all[s];
    // The successful part of the summed count: v = 25 and g = 80 give 60.
    d.OkAllBlocks.push_back((100 - v) * g / 100);
    // F weights each slot's rate by its count, so F / T is a count-weighted rate.
    F += g * v;
    // E adds up good blocks times the interval's bits per symbol, truncated slot by slot.
    E += static_cast<uint64_t>((100 - v) * d.bps_per_int[x] / 100 * g);
  }
  MarkBoundaries(d.OkAllBlocks, S, ends, I, d.eoiOkAllBlocks, d.eosOkAllBlocks);

  const uint64_t whole_T = static_cast<uint64_t>(T);
  // Both guards keep a zero divisor out: the first for the floating division, the second for the
  // integer one.
  if (T == 0 || whole_T == 0) {
    d.total_BLER = 0;
    d.effective_bps = 0;
  } else {
    d.total_BLER = F / T;
    d.effective_bps = static_cast<uint32_t>(E / whole_T);
  }
  r.is60Hz = I == 6 ? 1 : 0;
  // If any read ran past the payload, the whole record is dropped and nothing is appended.
  if (p.overrun()) return false;
  out.push_back(std::move(r));
  return true;
}

bool ProcessVyraMeas::ProcessFLR(std::vector<tS_MeasData>& out, const PayloadReader& p) const {
  // The header is 14 bytes: received at 8, lost at 10 and the pair count n at 12.
  constexpr size_t kRuns = 14;
  if (!p.has(0, kRuns)) return false;
  const uint16_t received = p.le16(8);
  const uint16_t lost = p.le16(10);
  const size_t n = p.le16(12);
  // Three runs of n byte pairs each follow the header, 6n bytes in all.
  if (!p.has(kRuns, 6 * n)) return false;
  tS_MeasData r = NewRecord(FLR_STATS_MEASURE, p);
  r.totalRxSACK = received;
  r.totalLostSACK = lost;
  const unsigned both = unsigned{received} + lost;
  // For example, 90 received and 10 lost give 10 %; no frames at all give 0.
  r.totalSACKlostRatio = both ? lost * 100.0 / both : 0;
  std::vector<double>* runs[3] = {&r.lostSOF, &r.lostSACK, &r.estimatedLostSACK};
  for (size_t run = 0; run < 3; ++run) {
    runs[run]->reserve(n);
    for (size_t i = 0; i < n; ++i) {
      // Run r starts 2n bytes after the previous one. With n = 3, run 1, pair 2 is at 14 + 6 + 4 =
      // 24.
      const size_t at = kRuns + 2 * n * run + 2 * i;
      const unsigned first = p.u8(at), second = p.u8(at + 1);
      // The second byte's share of the pair: 3 and 1 give 25 %; 0 and 0 give 0.
      runs[run]->push_back(first + second ? second * 100.0 / (first + second) : 0);
    }
  }
  if (p.overrun()) return false;
  out.push_back(std::move(r));
  return true;
}

bool ProcessVyraMeas::ProcessOverview(std::vector<tS_MeasData>& out, const PayloadReader& p) const {
  // The reads below, outside the optional block, reach byte 299.
  if (!p.has(0, kOverviewMinSize)) return false;
  tS_MeasData r = NewRecord(OVERVIEW_MEASURE, p);
  // Eight 28-byte interval records fill bytes 8 to 231, just ahead of the word at 232.
  for (size_t k = 0; k < 8; ++k) {
    tS_RemoteMacIntervalInfo& info = r.remoteMacIntervalInfo[k];
    const size_t at = 8 + 28 * k;
    const uint32_t first = p.le32(at);
    // Bits 0-7 hold TMI, bit 8 the default flag, bit 9 the beamforming flag and bits 16-31 TMIBPS.
    info.TMI = first & 0xFF;
    info.isDefaultTMI = (first >> 8) & 1;
    info.isSpotBeamformed = (first >> 9) & 1;
    info.TMIBPS = first >> 16;
    info.n_segments_ok = p.le32(at + 4);
    info.n_segments_nok = p.le32(at + 8);
    info.kbps = p.le32(at + 12);
    info.bler = p.le32(at + 16);
    info.fl_mean = p.le32(at + 20);
    info.interval_length = p.le32(at + 24);
  }
  const uint32_t remote = p.le32(232);
  r.remoteMac_isHPAV20 = remote & 1;
  r.remoteMac_isMIMO = (remote >> 1) & 1;
  r.remoteMac_grpIdx = (remote >> 2) & 3;
  r.remoteMac_activeCarriers = remote >> 16;
  r.remoteMac_meanAtt = p.le32(236);
  // Adding 5 before dividing rounds: 1234 gives 123 and 1235 gives 124.
  r.remoteMac_timeEfficiency = (p.le32(240) + 5) / 10;  // tenths rounded to whole units
  r.remoteMac_mbps = p.le32(244);
  r.remoteMac_NFrames = p.le32(248);
  r.remoteMac_NFramesPerBeacon = p.le32(252);
  r.remoteMac_BLER = p.le32(256);
  r.remoteMac_payloadLengthMean = p.le32(260);
  r.remoteMac_BPS = p.le32(264);
  r.remoteMac_cleanBPS = p.le32(268);
  r.remoteMac_effectiveBPS = p.le32(272);
  r.channel_timeEfficiency = (p.le32(276) + 5) / 10;
  r.channel_mbps = p.le32(280);
  r.channel_NFrames = p.le32(284);
  r.channel_NFramesPerBeacon = p.le32(288);
  r.channel_BLER = p.le32(292);
  r.channel_payloadLengthMean = p.le32(296);
  // Bytes 300 to 302 are read only when the payload reaches that size; otherwise all three fields
  // are set to 0xFFFFFFFF.
  if (p.has(0, kOverviewPboSize)) {
    r.remoteMac_pbo_rx_suggested = p.u8(300);
    r.remoteMac_pbo_rx_current = p.u8(301);
    r.remoteMac_pbo_tx_current = p.u8(302);
  } else {  // older firmware: not available
    r.remoteMac_pbo_rx_suggested = 0xFFFFFFFF;
    r.remoteMac_pbo_rx_current = 0xFFFFFFFF;
    r.remoteMac_pbo_tx_current = 0xFFFFFFFF;
  }
  if (p.overrun()) return false;
  out.push_back(std::move(r));
  return true;
}

bool ProcessVyraMeas::ProcessData(std::vector<tS_MeasData>& out, const PayloadReader& p) const {
  // The header is 5 bytes: payload size at 2 and sample width at 4; samples start at 5.
  constexpr size_t kSamples = 5;
  if (!p.has(0, kSamples)) return false;
  const size_t payload_size = p.le16(2);
  const uint8_t elem_size = p.u8(4);
  if (!p.has(kSamples, payload_size)) return false;
  tS_MeasData r;
  r.type = DATA_CURVE_MEASURE;
  r.MC = ProcessVyraMeas::kPlaceholderMac;
  r.family = kFamilyVyra;
  r.generation = 2;
  r.chip_id = kChipHVTK7A;
  switch (elem_size) {
    case 1:
      // Each point's x is its sample index.
      for (size_t i = 0; i < payload_size; ++i) r.values.push_back({double(i), double(p.u8(kSamples + i))});
      break;
    case 2:
      // A trailing partial sample is dropped: 7 bytes give 3 two-byte samples.
      for (size_t i = 0; i < payload_size / 2; ++i)
        r.values.push_back({double(i), double(p.le16(kSamples + 2 * i))});
      break;
    case 4:
      for (size_t i = 0; i < payload_size / 4; ++i)
        r.values.push_back({double(i), double(static_cast<int32_t>(p.le32(kSamples + 4 * i)))});
      break;
    default:  // no other sample width: no points
      break;
  }
  if (p.overrun()) return false;
  // Three records with identical points are appended, differing only in type: curve, histogram and
  // log, in that order.
  tS_MeasData histo = r;
  histo.type = DATA_HISTO_MEASURE;
  tS_MeasData log = r;
  log.type = DATA_LOG_MEASURE;
  out.push_back(std::move(r));
  out.push_back(std::move(histo));
  out.push_back(std::move(log));
  return true;
}

bool ProcessVyraMeas::ProcessAMAP(std::vector<tS_MeasData>& out, const PayloadReader& p) const {
  // The header is 8 bytes: code-vector bytes at 2, code count at 4 and disabled-carrier count at
  // 6.
  constexpr size_t kCodes = 8;
  if (!p.has(0, kCodes)) return false;
  const size_t a = p.le16(2);  // bytes of the code vector
  const size_t e = p.le16(4);  // number of 7-bit codes
  const size_t d = p.le16(6);  // number of disabled carriers
  // The size must match exactly: a = 10 and d = 3 require 8 + 10 + 6 = 24 bytes.
  if (p.size() != a + 2 * d + kCodes) return false;
  // 7e bits rounded down to bytes: e = 10 gives 70 bits, so a must be at least 8. The overrun
  // check after decoding catches reads past the payload.
  if (a < ((7 * e) >> 3)) return false;
  tS_MeasData r;
  r.type = AMAP_MEASURE;
  r.MC = ProcessVyraMeas::kPlaceholderMac;
  r.family = kFamilyVyra;
  r.generation = 2;
  r.chip_id = kChipHVTK7A;
  BitReader codes(p, kCodes, BitReader::kByteUnits);
  r.values.reserve(e);
  // Each 7-bit code maps to minus half its value: code 20 gives -10.
  for (size_t i = 0; i < e; ++i) r.values.push_back({CarrierIndexToMHz(i), -0.5 * codes.next(7)});
  if (codes.overrun()) return false;
  // The list start is rounded down to even: 8 + 9 = 17 gives 16, while 18 stays 18.
  const size_t list_at = (kCodes + a) & ~size_t{1};  // the list starts at an even position
  size_t matched = 0;
  r.disabledCarriers.reserve(kHpav11Carriers);
  // One point is made per carrier in range. A listed carrier gets -50, any other -60. The list is
  // matched in order, so an entry that is out of order or out of range stops all later matches.
  for (size_t c = kFirstCarrier; c <= static_cast<size_t>(kLastHpav11Carrier); ++c) {
    double y = -60;
    if (matched < d && p.le16(list_at + 2 * matched) == c) {
      y = -50;
      ++matched;
    }
    r.disabledCarriers.push_back({CarrierToMHz(c), y});
  }
  // This reports the listed count d, even if fewer entries matched.
  r.nDisabledCarriers = static_cast<uint32_t>(d);
  if (p.overrun()) return false;
  out.push_back(std::move(r));
  return true;
}

// Returns true when the payload passes the same up-front checks the matching Process function
// makes, without building a record; any other code gives false. A decoder may still reject the
// payload later on an overrun.
bool ProcessVyraMeas::StatisticsDecodes(uint8_t code, const PayloadReader& p) {
  switch (code) {
    case DATADUMP_BLER:  // one of the two layouts, whole
      return p.size() == kBler50HzSize || p.size() == kBler60HzSize;
    case DATADUMP_FLR_STATS:
      return p.has(0, 14) && p.has(14, 6 * size_t{p.le16(12)});
    case DATADUMP_OVERVIEW:
      return p.has(0, kOverviewMinSize);
    case DATADUMP_DATA:
      return p.has(0, 5) && p.has(5, p.le16(2));
    case DATADUMP_AMAP: {
      constexpr size_t kCodes = 8;
      if (!p.has(0, kCodes)) return false;
      const size_t a = p.le16(2), e = p.le16(4), d = p.le16(6);
      if (p.size() != a + 2 * d + kCodes || a < ((7 * e) >> 3)) return false;
      BitReader codes(p, kCodes, BitReader::kByteUnits);
      // The loop walks the code vector only to see whether the bit reader stays in bounds, and
      // stops at the first overrun.
      for (size_t i = 0; i < e && !codes.overrun(); ++i) codes.next(7);
      return !codes.overrun();
    }
    default:
      return false;
  }
}

}  // namespace chmon
