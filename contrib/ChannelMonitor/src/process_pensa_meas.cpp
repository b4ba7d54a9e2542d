// Pensa payload decoding: SNR, CFR and FFT in the HomePlug AV and MX bands.
#include "process_pensa_meas.h"

#include <cmath>
#include <complex>
#include <ctime>

namespace chmon {

namespace {
constexpr double kHpavFirstMHz = 1.807;  // x of the first HPAV carrier in Pensa records
constexpr double kMxFirstMHz = 50.781;
constexpr double kMxStepMHz = 0.0009765625 * 1000;
constexpr int kHpavCarriers = 1156;  // carriers 0 to 1155 of a Pensa HPAV record
constexpr int kMxPoints = 256;
constexpr int kHpavFftPoints = 2049;
constexpr double kRadToDeg = 180.0 / M_PI;
}  // namespace

// 38 words of 32 bits give the 1216 mask entries. Bit b of word w is carrier 32w + b.
const uint32_t ProcessPensaMeas::kToneMaskWordsTable[kToneMaskWords] = {
    0x00000FFF, 0,          0x3FFFFFFC, 0,          0x00FFE000, 0,          0xFFFE0000, 0x0000001F,
    0,          0,          0x03FF0000, 0,          0,          0,          0,          0xFFFF0000,
    0x0000003F, 0,          0,          0,          0xFF800000, 0x00000007, 0,          0,
    0xFFFF8000, 0x000001FF, 0,          0,          0,          0x03FFC000, 0,          0,
    0,          0xFFFFC000, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF,
};

// -18 + 3i dB for i = 0 to 30.
const int32_t ProcessPensaMeas::kRxGainHpav[31] = {-18, -15, -12, -9, -6, -3, 0,  3,  6,  9,  12,
                                                   15,  18,  21,  24, 27, 30, 33, 36, 39, 42, 45,
                                                   48,  51,  54,  57, 60, 63, 66, 69, 72};
// -3 + 3i dB for i = 0 to 24.
const int32_t ProcessPensaMeas::kRxGainMx[25] = {-3, 0,  3,  6,  9,  12, 15, 18, 21, 24, 27, 30, 33,
                                                 36, 39, 42, 45, 48, 51, 54, 57, 60, 63, 66, 69};

namespace {
// The mask must hold at least 32 × kToneMaskWords entries. For example, word 1 bit 0 lands in
// entry 32.
std::vector<uint8_t> ExpandToneMask() {
  std::vector<uint8_t> mask(ProcessPensaMeas::kToneMaskEntries);
  for (int w = 0; w < ProcessPensaMeas::kToneMaskWords; ++w)
    for (int b = 0; b < 32; ++b) mask[32 * w + b] = (ProcessPensaMeas::kToneMaskWordsTable[w] >> b) & 1;
  return mask;
}
}  // namespace

ProcessPensaMeas::ProcessPensaMeas() : m_toneMask(ExpandToneMask()) {}

// A function-local static, built once on first use and readable without an instance, which is why
// Monitor::GetHPAVToneMask can skip every lock.
const std::vector<uint8_t>& ProcessPensaMeas::HPAVToneMask() {
  static const std::vector<uint8_t> mask = ExpandToneMask();
  return mask;
}

// The top six bits of the gain byte pick the entry, and an index past a table's end falls back to
// entry 0. Byte 0x1C gives index 7: 3 dB in HPAV, 18 dB in MX. Byte 0xFC gives index 63, so -18 or
// -3.
int32_t ProcessPensaMeas::GetRxGain(Band band, const PayloadReader& payload) {
  const unsigned index = payload.u8(kRxGainByte) >> 2;
  if (band == MX) return index < 25 ? kRxGainMx[index] : kRxGainMx[0];
  return index < 31 ? kRxGainHpav[index] : kRxGainHpav[0];
}

std::string ProcessPensaMeas::TimeStamp() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  // localtime_r fills the caller's tm instead of shared static storage. "HH:MM:SS" plus the
  // terminator fits the 16 bytes.
  localtime_r(&now, &local);
  char text[16];
  std::strftime(text, sizeof text, "%H:%M:%S", &local);
  return text;
}

// Fills the header shared by every Pensa record. The values are left for the caller.
tS_MeasData ProcessPensaMeas::NewRecord(Band band, ChannelMeasureType type,
                                        const PayloadReader& payload) const {
  tS_MeasData r;
  r.band = band;
  r.type = type;
  r.MC = GetMacAddress(payload);
  r.rx_gain = GetRxGain(band, payload);
  r.family = kFamilyPensa;
  r.generation = 1;
  r.chip_id = kChipHVTK3A;
  return r;
}

// Bit 0 of the kind byte picks the band and bits 1–2 pick the layout. For example, 0x03 is MX CFR.
// A decoder that refuses the payload appends nothing.
void ProcessPensaMeas::ProcessMeasure(std::vector<tS_MeasData>& records, const uint8_t* data,
                                      size_t size) const {
  PayloadReader payload(data, size);
  // Every kind reads bytes up to 27 before its samples; shorter payloads carry nothing.
  if (!payload.has(0, kSamples)) return;
  const uint8_t kind_byte = payload.u8(kKindByte);
  const Band band = (kind_byte & 1) ? MX : HPAV;
  switch ((kind_byte >> 1) & 3) {
    case 0:
      SNR(band, records, payload);
      break;
    case 1:
      CFR(band, records, payload);
      break;
    case 2:
      FFT(band, records, payload);
      break;
    default:  // kind 3 carries no measurement
      break;
  }
}

// Names without values the records ProcessMeasure would give for the same payload, using the same
// band and kind dispatch and the same size checks. A decode that later overruns still yields
// nothing.
void ProcessPensaMeas::RecordNames(std::vector<tS_MeasData>& records, const uint8_t* data, size_t size) {
  const PayloadReader payload(data, size);
  if (!payload.has(0, kSamples)) return;
  const uint8_t kind_byte = payload.u8(kKindByte);
  const Band band = (kind_byte & 1) ? MX : HPAV;
  // Each kind's decoder takes a payload of its layout's size whole, and refuses a shorter one.
  const size_t sizes[3][2] = {{kSnrHpavSize, kSnrMxSize}, {kCfrHpavSize, kCfrMxSize}, {kFftHpavSize, kFftMxSize}};
  const unsigned kind = (kind_byte >> 1) & 3;
  // Kind 3 must be rejected before sizes[kind] is read, because the table has only three rows.
  if (kind > 2 || !payload.has(0, sizes[kind][band == MX ? 1 : 0])) return;
  const auto named = [&](ChannelMeasureType type) {
    tS_MeasData r;
    r.band = band;
    r.type = type;
    r.MC = GetMacAddress(payload);
    r.family = kFamilyPensa;
    r.generation = 1;
    r.chip_id = kChipHVTK3A;
    records.push_back(std::move(r));
  };
  switch (kind) {
    case 0:
      named(SNR_MEASURE);
      break;
    case 1:
      named(CFR_MODULE_MEASURE);
      named(CFR_PHASE_MEASURE);
      break;
    case 2:
      named(FFT_MEASURE);
      break;
    default:  // kind 3 carries no measurement
      break;
  }
}

bool ProcessPensaMeas::SNR(Band band, std::vector<tS_MeasData>& records,
                           const PayloadReader& payload) const {
  if (!payload.has(0, band == MX ? kSnrMxSize : kSnrHpavSize)) return false;
  tS_MeasData r = NewRecord(band, SNR_MEASURE, payload);
  if (band == HPAV) {
    r.values.reserve(kHpavCarriers);
    size_t next = kSamples;  // one byte per unmasked carrier
    for (int j = 0; j < kHpavCarriers; ++j) {
      double y = 0;
      // Only unmasked carriers use a byte, so next lags j. The unsigned byte is divided by 4: 42
      // gives 10.5. Masked carriers report 0.
      if (!IsMasked(j)) y = FixedPointToFloat(payload.u8(next++), 8, 2, true);
      r.values.push_back({j * kCarrierSpacingMHz + kHpavFirstMHz, y});
    }
  } else {
    r.values.reserve(kMxPoints);
    for (int i = 0; i < kMxPoints; ++i) {
      double y = payload.s8(kSamples + i) * 0.25;
      // A signed byte of -44 gives -11 and is clamped to -15, while -40 gives -10 and stays.
      if (y < -10) y = -15;
      r.values.push_back({i * kMxStepMHz + kMxFirstMHz, y});
    }
  }
  // The size check above should rule this out, but an overrun still drops the record.
  if (payload.overrun()) return false;
  records.push_back(std::move(r));
  return true;
}

bool ProcessPensaMeas::CFR(Band band, std::vector<tS_MeasData>& records,
                           const PayloadReader& payload) const {
  if (!payload.has(0, band == MX ? kCfrMxSize : kCfrHpavSize)) return false;
  tS_MeasData module = NewRecord(band, CFR_MODULE_MEASURE, payload);
  tS_MeasData phase = NewRecord(band, CFR_PHASE_MEASURE, payload);
  // The receive gain in dB is subtracted from every module value.
  const double g = module.rx_gain;
  if (band == HPAV) {
    module.values.reserve(kHpavCarriers);
    phase.values.reserve(kHpavCarriers);
    for (int j = 0; j < kHpavCarriers; ++j) {
      const double x = j * kCarrierSpacingMHz + kHpavFirstMHz;
      double m = 0, p = 0;
      if (!IsMasked(j)) {
        // Every carrier has its own sample position, masked or not.
        const double re = payload.s8(kSamples + 2 * j) / 64.0;
        const double im = payload.s8(kSamples + 2 * j + 1) / 64.0;
        const double a = std::hypot(re, im);
        if (a > 0) {
          m = 20 * std::log10(a) - g;
          p = std::atan2(im, re) * kRadToDeg;
        } else {
          // A zero sample reports -60 dB with phase 0. Masked carriers report 0 for both.
          m = -60;
        }
      }
      module.values.push_back({x, m});
      phase.values.push_back({x, p});
    }
  } else {
    const uint8_t exp_byte = payload.u8(kExponentByte);
    // With bit 4 set, the amplitude is multiplied by 2^exponent. An exponent of 3 multiplies it by
    // 8, about +18.06 dB.
    const bool scaling = (exp_byte & 0x10) != 0;
    const int exponent = exp_byte & 0x0F;
    module.values.reserve(kMxPoints);
    phase.values.reserve(kMxPoints);
    for (int i = 0; i < kMxPoints; ++i) {
      const double x = i * kMxStepMHz + kMxFirstMHz;
      const std::complex<double> stored(payload.s8(kSamples + 2 * i) / 4.0,
                                        payload.s8(kSamples + 2 * i + 1) / 4.0);
      double m = -60, p = 0;
      // The adapter stores the inverse of the response; a zero pair has none and is reported
      // like a zero response.
      if (stored != 0.0) {
        // A pair of (8, 0) is 2 after scaling by 1/4. Its inverse, 0.5, gives about -6.02 dB
        // before the gain.
        const std::complex<double> c = 1.0 / stored;
        double a = std::abs(c);
        if (scaling) a *= std::ldexp(1.0, exponent);
        if (a > 0) {
          m = 20 * std::log10(a) - g;
          p = std::atan2(c.imag(), c.real()) * kRadToDeg;
        }
      }
      module.values.push_back({x, m});
      phase.values.push_back({x, p});
    }
  }
  if (payload.overrun()) return false;
  // Module goes before phase, both or neither, in the same order RecordNames names them.
  records.push_back(std::move(module));
  records.push_back(std::move(phase));
  return true;
}

bool ProcessPensaMeas::FFT(Band band, std::vector<tS_MeasData>& records,
                           const PayloadReader& payload) const {
  if (!payload.has(0, band == MX ? kFftMxSize : kFftHpavSize)) return false;
  tS_MeasData r = NewRecord(band, FFT_MEASURE, payload);
  const auto level = [](double re, double im) {
    const double a = std::hypot(re, im);
    // Zero magnitude is reported as -60 dB instead of the logarithm's minus infinity.
    return a > 0 ? 20 * std::log10(a) : -60.0;
  };
  if (band == HPAV) {
    r.values.reserve(kHpavFftPoints);
    for (int i = 0; i < kHpavFftPoints; ++i) {
      const uint16_t u0 = payload.le16(kSamples + 4 * i);
      const uint16_t u1 = payload.le16(kSamples + 4 * i + 2);
      // Each point takes 4 bytes. The real part is the low 12 bits of the second word and the
      // imaginary part the top 12 bits of the first, both divided by 1024. For example, 0x400
      // gives 1.0 (0 dB) and 0x800 gives -2.0.
      const double re = GetSigned(u1 & 0xFFF, 12) / 1024.0;
      const double im = GetSigned(u0 >> 4, 12) / 1024.0;
      // The 2049 points step by 2^-11, so x runs from 0 to 1.0.
      r.values.push_back({i * 0.00048828125, level(re, im)});
    }
  } else {
    r.values.reserve(kMxPoints);
    for (int i = 0; i < kMxPoints; ++i) {
      const size_t at = kSamples + 4 * i;
      const uint32_t s01 = payload.u8(at) + 256u * payload.u8(at + 1);
      const uint32_t s23 = payload.u8(at + 2) + 256u * payload.u8(at + 3);
      // The real part is the low 9 bits of bytes 2–3 and the imaginary part bits 1–9 of bytes 0–1,
      // both divided by 128. The x values run in steps of 1/256.
      const double re = GetSigned(s23 & 0x1FF, 9) / 128.0;
      const double im = GetSigned((s01 & 0x3FE) >> 1, 9) / 128.0;
      r.values.push_back({i * 0.00390625, level(re, im)});
    }
  }
  // The fixed-size check above should make this unreachable, but an overrun still drops the
  // record.
  if (payload.overrun()) return false;
  records.push_back(std::move(r));
  return true;
}

}  // namespace chmon
