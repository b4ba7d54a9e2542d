// Vyra payload decoding: header field tables, dispatch on the firmware code, and the helpers that
// every per-type decoder shares.
#include "process_vyra_meas.h"

namespace chmon {

// Fields are read through three parallel tables indexed by field number: header word, mask, then
// shift. For example, field 23 (interval) is word 4 (byte 24), mask 0x00700000, shift 20, giving
// bits 20 to 22 and values 0 to 7.
const uint8_t ProcessVyraMeasOffsetTable[MEAS_FIELD_COUNT] = {
    0, 0, 0, 0, 0, 0,           // fields 0-5: word 0
    1, 1, 1, 1, 1, 1, 1, 1,     // fields 6-13: word 1
    2,                          // field 14: word 2
    3, 3, 3, 3, 3, 3,           // fields 15-20: word 3
    4, 4, 4, 4,                 // fields 21-24: word 4
    5, 5, 5, 5, 5,              // fields 25-29: word 5
};

// Each mask is shifted down by the entry of the same index in ProcessVyraMeasWordOffsetTable.
// Fields 14 and 25 to 29 take their whole word.
const uint32_t ProcessVyraMeasWordMaskTable[MEAS_FIELD_COUNT] = {
    0x000000FF, 0x00000F00, 0x0000F000, 0x00FF0000, 0x3F000000, 0xC0000000,
    0x0000001F, 0x000003E0, 0x00000C00, 0x00001000, 0x0000E000, 0x00010000, 0x000E0000, 0xFFF00000,
    0xFFFFFFFF,
    0x000003FF, 0x000FFC00, 0x00700000, 0x01800000, 0x02000000, 0xFC000000,
    0x0007FFFF, 0x00080000, 0x00700000, 0xFFC00000,  // field 24 keeps shift 23: bit 22 drops out
    0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF,
};

const uint8_t ProcessVyraMeasWordOffsetTable[MEAS_FIELD_COUNT] = {
    0,  8,  12, 16, 24, 30,
    0,  5,  10, 12, 13, 16, 17, 20,
    0,
    0,  10, 20, 23, 25, 26,
    0,  19, 20, 23,
    0,  0,  0,  0,  0,
};

// Each shift is the base-2 logarithm of the group size of the same code in
// tonemapfilter_grp_size_lb (1 << 2 = 4, 1 << 0 = 1).
const uint8_t tonemapboss_grp_size_bl_lb_shift[5] = {2, 0, 2, 0, 0};
// Likewise 1 << shift gives tonemapfilter_grp_size_ext: 1 << 3 = 8, 1 << 1 = 2.
const uint8_t tonemapboss_grp_size_bl_ext_shift[5] = {3, 1, 3, 1, 0};
const uint8_t tonemapfilter_grp_size_lb[5] = {4, 1, 4, 1, 1};
const uint8_t tonemapfilter_grp_size_ext[5] = {8, 2, 8, 2, 1};
const uint8_t tonemapfilter_grp_size_lb_pcm[5] = {8, 8, 4, 4, 1};
const uint8_t tonemapfilter_grp_size_ext_pcm[5] = {16, 16, 8, 8, 1};
const uint8_t BLBitsPerCarrier[9] = {0, 1, 2, 3, 4, 6, 8, 10, 12};

// Each section starts where the previous one ends (8 + 64 = 72, 72 + 160 = 232, and so on). The
// last, 1124 + 640 = 1764, equals kBler50HzSize.
const uint16_t ProcessVyraMeasBLEROffset50Hz[9] = {8, 72, 232, 392, 432, 448, 480, 484, 1124};
const uint16_t ProcessVyraMeasBLERSize50Hz[9] = {64, 160, 160, 40, 16, 32, 4, 640, 640};
// The same chain for 60 Hz ends at 736 + 360 = 1096, which is kBler60HzSize.
const uint16_t ProcessVyraMeasBLEROffset60Hz[9] = {8, 56, 176, 296, 336, 348, 372, 376, 736};
const uint16_t ProcessVyraMeasBLERSize60Hz[9] = {48, 120, 120, 40, 12, 24, 4, 360, 360};

const char ProcessVyraMeas::kPlaceholderMac[] = "02:B7:5E:00:00:00";

ProcessVyraMeas::ProcessVyraMeas(const ProcessPensaMeas* pensa) : m_pensa(pensa) {}

uint32_t ProcessVyraMeas::GetHeaderField(const PayloadReader& payload, unsigned field) {
  // A field number beyond the tables gives 0, which looks the same as a field that reads zero.
  if (field >= MEAS_FIELD_COUNT) return 0;
  // Header word k is the little-endian 32-bit value at byte 8 + 4k.
  const uint32_t word = payload.le32(8 + 4 * size_t{ProcessVyraMeasOffsetTable[field]});
  return (word & ProcessVyraMeasWordMaskTable[field]) >> ProcessVyraMeasWordOffsetTable[field];
}

tS_MeasData ProcessVyraMeas::NewRecord(ChannelMeasureType type, const PayloadReader& payload) {
  // Every Vyra record is tagged HomePlug AV band and generation 2, whatever its code. Callers set
  // interval, path and angle afterwards.
  tS_MeasData r;
  r.band = HPAV;
  r.type = type;
  r.MC = GetMacAddress(payload);
  r.family = kFamilyVyra;
  r.generation = 2;
  r.chip_id = kChipHVTK7A;
  return r;
}

bool ProcessVyraMeas::CreateHPAV11SNRVector(std::vector<tS_MeasSingleValue>& series,
                                            const PayloadReader& payload, size_t offset) const {
  // Sizes the series for one point per carrier, masked ones included, so it grows by
  // kHpav11Carriers points on success.
  series.reserve(series.size() + kHpav11Carriers);
  size_t next = offset;
  for (int n = 0; n < kHpav11Carriers; ++n) {
    double y = 0;
    // A masked carrier gets y = 0 and consumes no payload byte. With no Pensa decoder every
    // carrier counts as masked, so nothing is read and the series is all zeros.
    if (!IsMasked(n)) {
      // On false the series keeps the points pushed before the missing byte, so the caller must
      // discard it.
      if (!payload.has(next, 1)) return false;  // fewer samples than used carriers
      y = FixedPointToFloat(payload.u8(next++), 8, 2, true);
    }
    series.push_back({CarrierIndexToMHz(n), y});
  }
  return true;
}

size_t ProcessVyraMeas::UsedHpav11Carriers() {
  // The count is computed once, on first call; initialisation of a function-local static is
  // thread-safe in C++11. Entries past the mask's end are not counted, matching IsMasked, which
  // treats them as masked.
  static const size_t used = [] {
    const std::vector<uint8_t>& mask = ProcessPensaMeas::HPAVToneMask();
    size_t n = 0;
    for (size_t k = 0; k < static_cast<size_t>(kHpav11Carriers); ++k)
      if (k < mask.size() && mask[k] == 0) ++n;
    return n;
  }();
  return used;
}

void ProcessVyraMeas::ProcessMeasure(std::vector<tS_MeasData>& records, const uint8_t* data, size_t size) {
  PayloadReader p(data, size);
  // Byte 1 carries the firmware code, so at least two bytes are required.
  if (!p.has(0, 2)) return;  // no firmware code
  // The decoders' results are ignored here; each appends records only when it decoded the whole
  // payload.
  switch (p.u8(1)) {
    case DATADUMP_SNR:
      ProcessSNR(records, p);
      break;
    case DATADUMP_CFR:
      ProcessCFR(records, p);
      break;
    case DATADUMP_FFT:
      ProcessFFT(records, p, false);
      break;
    case DATADUMP_PRCD:
      ProcessPrecoding(records, p);
      break;
    case DATADUMP_BL_RX:
      ProcessBL(records, p, BL_RX_MEASURE);
      break;
    case DATADUMP_BL_TX:
      ProcessBL(records, p, BL_TX_MEASURE);
      break;
    case DATADUMP_PRECO_TM_RX:
      ProcessTmPRCD(records, p, PRECO_TM_RX_MEASURE);
      break;
    case DATADUMP_PRECO_TM_TX:
      ProcessTmPRCD(records, p, PRECO_TM_TX_MEASURE);
      break;
    case DATADUMP_SNR_FILT:
      ProcessSNRfilt(SNR_FILT_MEASURE, records, p);
      break;
    case DATADUMP_PRCD_FILT:
      ProcessPrecodingFilt(records, p);
      break;
    case DATADUMP_BLER:
      ProcessBLER(records, p);
      break;
    case DATADUMP_DATA:
      ProcessData(records, p);
      break;
    case DATADUMP_OVERVIEW:
      ProcessOverview(records, p);
      break;
    case DATADUMP_SNIFFER:
      ProcessSniffer(records, p);
      break;
    case DATADUMP_SNR_VARIANCE:
      ProcessSNRVar(records, p);
      break;
    case DATADUMP_SNR_ALTER:
      ProcessSNRfilt(SNR_ALTER_MEASURE, records, p);
      break;
    case DATADUMP_FLR_STATS:
      ProcessFLR(records, p);
      break;
    case DATADUMP_AMAP:
      ProcessAMAP(records, p);
      break;
    case DATADUMP_FFT_NATURAL:
      ProcessFFT(records, p, true);
      break;
    default:  // 3 (LLR), 4 (COV) and codes above 20 are not decoded
      break;
  }
}

// This switch must route each code as ProcessMeasure does; otherwise RecordNames names records
// that decoding would not give, or misses some.
bool ProcessVyraMeas::Decodes(const PayloadReader& p, const BoundaryLengths& lengths, int& found) {
  // Cleared first, so every early return leaves -1 (no length to remember).
  found = -1;
  if (!p.has(0, 2)) return false;  // no firmware code
  switch (p.u8(1)) {
    case DATADUMP_SNR_FILT:
      return SNRfiltDecodes(SNR_FILT_MEASURE, p, lengths, found);
    case DATADUMP_SNR_ALTER:
      return SNRfiltDecodes(SNR_ALTER_MEASURE, p, lengths, found);
    case DATADUMP_SNR_VARIANCE:
      return SNRVarDecodes(p);
    case DATADUMP_BLER:
    case DATADUMP_FLR_STATS:
    case DATADUMP_OVERVIEW:
    case DATADUMP_DATA:
    case DATADUMP_AMAP:
      return StatisticsDecodes(p.u8(1), p);
    case DATADUMP_SNIFFER:
      return MessageProcessorSniffer::Whole(p);
    default:  // the per-carrier series; a code not decoded gives nothing
      return CarrierSeriesDecodes(p.u8(1), p);
  }
}

void ProcessVyraMeas::NoteLengths(const uint8_t* data, size_t size, BoundaryLengths& lengths) {
  const PayloadReader p(data, size);
  // Only a filtered-SNR payload without its own list length has its length found and remembered.
  if (!p.has(0, 10) || p.u8(1) != DATADUMP_SNR_FILT || (p.u8(9) & 0x20)) return;
  int found = -1;
  // Registers only a length the search actually found. A payload that fails to decode leaves the
  // lengths untouched, as in ProcessMeasure.
  if (SNRfiltDecodes(SNR_FILT_MEASURE, p, lengths, found) && found >= 0)
    lengths.Register(p, static_cast<size_t>(found));
}

void ProcessVyraMeas::RecordNames(std::vector<tS_MeasData>& out, const uint8_t* data, size_t size,
                                  BoundaryLengths& lengths) {
  const PayloadReader p(data, size);
  int found = -1;
  // Only payloads that Decodes accepts are named. A length found along the way is registered
  // before naming, so a later payload of the same adapter sees it.
  if (!Decodes(p, lengths, found)) return;  // the decoder gives nothing
  if (found >= 0) lengths.Register(p, static_cast<size_t>(found));
  const auto byte = [&p](size_t at) { return p.u8(at); };
  // The cast keeps only the low 8 bits, which suffices for the fields used here: path is 4 bits
  // and interval 3 bits.
  const auto field = [&p](unsigned f) { return static_cast<uint8_t>(GetHeaderField(p, f)); };
  const auto named = [&p](ChannelMeasureType type, uint8_t interval, uint8_t path) {
    tS_MeasData r = NewRecord(type, p);
    r.interval = interval;
    r.path = path;
    return r;
  };
  // A pair of records of one measurement: the second of the other angle or kind.
  const auto pair = [&out](tS_MeasData first, ChannelMeasureType secondType, tE_MeasPrecodingAngle a,
                           tE_MeasPrecodingAngle b) {
    // Both records share every field except angle and, where secondType differs, type. For CFR the
    // module and phase records are both THETA.
    first.angle = a;
    tS_MeasData second = first;
    second.type = secondType;
    second.angle = b;
    out.push_back(std::move(first));
    out.push_back(std::move(second));
  };
  // HomePlug AV 2.0 MIMO layouts (bits 2 and 3 of their flags) give a record per path.
  const auto paths = [](uint8_t flags) -> uint8_t { return (flags & 0x0C) == 0x0C ? 2 : 1; };
  const uint8_t code = p.u8(1);
  switch (code) {
    case DATADUMP_SNR:
      // SNR keeps only bit 0 of the path field, and CFR bits 0 and 1. FFT and precoding keep the
      // whole 4-bit field.
      out.push_back(named(SNR_MEASURE, field(MEAS_FIELD_INTERVAL), field(MEAS_FIELD_PATH) & 1));
      break;
    case DATADUMP_CFR:
      pair(named(CFR_MODULE_MEASURE, field(MEAS_FIELD_INTERVAL), field(MEAS_FIELD_PATH) & 3), CFR_PHASE_MEASURE,
           THETA, THETA);
      break;
    case DATADUMP_FFT:
    case DATADUMP_FFT_NATURAL:
      out.push_back(named(FFT_MEASURE, field(MEAS_FIELD_INTERVAL), field(MEAS_FIELD_PATH)));
      break;
    case DATADUMP_PRCD:
      pair(named(PRCD_MEASURE, field(MEAS_FIELD_INTERVAL), field(MEAS_FIELD_PATH)), PRCD_MEASURE, THETA, PHI);
      break;
    case DATADUMP_BL_RX:
    case DATADUMP_BL_TX: {
      const uint8_t flags = byte(10);
      const ChannelMeasureType type = code == DATADUMP_BL_RX ? BL_RX_MEASURE : BL_TX_MEASURE;
      for (uint8_t path = 0; path < paths(flags); ++path)
        out.push_back(named(type, static_cast<uint8_t>((flags >> 4) & 7), path));
      break;
    }
    case DATADUMP_PRECO_TM_RX:
    case DATADUMP_PRECO_TM_TX: {
      const ChannelMeasureType type = code == DATADUMP_PRECO_TM_RX ? PRECO_TM_RX_MEASURE : PRECO_TM_TX_MEASURE;
      pair(named(type, static_cast<uint8_t>((byte(10) >> 4) & 7), 0), type, TM_THETA, TM_PSI);
      break;
    }
    case DATADUMP_PRCD_FILT:
      pair(named(PRCD_FILT_MEASURE, byte(8), 0), PRCD_FILT_MEASURE, THETA, PHI);
      break;
    case DATADUMP_SNR_FILT:
    case DATADUMP_SNR_ALTER: {
      const ChannelMeasureType type = code == DATADUMP_SNR_FILT ? SNR_FILT_MEASURE : SNR_ALTER_MEASURE;
      for (uint8_t path = 0; path < paths(byte(9)); ++path) out.push_back(named(type, byte(8), path));
      break;
    }
    case DATADUMP_SNR_VARIANCE: {
      const uint8_t flags = byte(8);
      // Here the second path depends only on bit 1 of byte 8, and interval is bits 2 to 4. Flags
      // 0x16 give interval 5 and two paths.
      for (uint8_t path = 0; path < ((flags & 0x02) ? 2 : 1); ++path)
        out.push_back(named(SNR_VARIANCE_MEASURE, static_cast<uint8_t>((flags >> 2) & 7), path));
      break;
    }
    case DATADUMP_BLER:
      out.push_back(named(BLER_MEASURE, 0, 0));
      break;
    case DATADUMP_FLR_STATS:
      out.push_back(named(FLR_STATS_MEASURE, 0, 0));
      break;
    case DATADUMP_OVERVIEW:
      out.push_back(named(OVERVIEW_MEASURE, 0, 0));
      break;
    case DATADUMP_SNIFFER:  // what a host overheard: no link measured
      out.push_back(named(SNIFFER_MEASURE, 0, 0));
      // Cleared after NewRecord, because the bytes at 2 to 7 of a sniffer payload do not name a
      // measured link.
      out.back().MC.clear();
      break;
    case DATADUMP_AMAP:  // no link measured: the placeholder adapter
      out.push_back(named(AMAP_MEASURE, 0, 0));
      out.back().MC = kPlaceholderMac;
      break;
    case DATADUMP_DATA:  // the same samples for the curve, the bar graph and the log
      // One record per view, all with the placeholder adapter instead of bytes 2 to 7.
      for (ChannelMeasureType type : {DATA_CURVE_MEASURE, DATA_HISTO_MEASURE, DATA_LOG_MEASURE}) {
        out.push_back(named(type, 0, 0));
        out.back().MC = kPlaceholderMac;
      }
      break;
    default:  // 3 (LLR), 4 (COV) and codes above 20 are not decoded
      break;
  }
}

bool ProcessVyraMeas::ProcessSniffer(std::vector<tS_MeasData>& out, const PayloadReader& p) {
  tS_MeasData r;
  // The record is dropped when the sniffer processor refuses the message or the reader reports a
  // read past the payload's end. m_sniffer keeps state across calls, which is why this method is
  // not const.
  if (!m_sniffer.ProcessMessage(p, r) || p.overrun()) return false;
  out.push_back(std::move(r));
  return true;
}

}  // namespace chmon
