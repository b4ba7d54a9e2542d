// The K7 amplitude map: carrier frequencies, notch bands and the (count, value) pair coding of the
// amplitude-map parameter.
#include "AMAPK7Model.h"

#include <cmath>

#include "CustomParamContainer.h"

namespace {

constexpr int kLastCarrier = AMAPK7Model::FIRST_CARRIER + AMAPK7Model::NUM_CARRIERS - 1;  // 3527

// The nine fixed notch bands, in MHz; a carrier lies in one when low < f < high.
struct Band {
  double low, high;
};
constexpr Band kNotchBands[] = {
    {1.80664062, 2.07519532}, {3.41796874, 4.07714845}, {5.24902343, 5.49316407},
    {6.90917968, 7.37304689}, {10.0097655, 10.2294923}, {13.9160155, 14.428711},
    {17.993164, 18.2617189},  {20.9228515, 21.5332032}, {24.8046874, 25.0732423},
};
// The DSL notch band beside them.
constexpr Band kDslBand = {27.9296875, 30.0048828};

// The four editing ranges of the amplitude-map window.
constexpr AMAPK7Model::t_carrier_range_data kEditRanges[] = {{74, 937}, {938, 1801}, {1802, 2665}, {2666, 3527}};

// Reads the parameter's bytes in order; never past their end.
class ParamByteReader {
 public:
  ParamByteReader(const uint8_t* bytes, size_t size) : m_bytes(bytes), m_size(bytes ? size : 0) {}
  bool u8(uint8_t& value) {
    if (m_pos >= m_size) return false;
    value = m_bytes[m_pos++];
    return true;
  }

 private:
  const uint8_t* m_bytes;
  size_t m_size;
  size_t m_pos = 0;
};

bool InBand(const Band& band, uint16_t carrier) {
  const double f = AMAPK7Model::getFreq(carrier);
  return band.low < f && f < band.high;
}

}  // namespace

AMAPK7Model::AMAPK7Model() {
  for (size_t i = 0; i < NUM_CARRIERS; ++i) {
    m_freqs[i] = getFreq(static_cast<uint16_t>(FIRST_CARRIER + i));
    m_att[i] = 0.0;
  }
}

double AMAPK7Model::GetCarrierAtt(uint16_t index) const { return index < NUM_CARRIERS ? m_att[index] : 0.0; }

void AMAPK7Model::SetCarrierAtt(uint16_t index, double dB) {
  if (index < NUM_CARRIERS) m_att[index] = dB;
}

void AMAPK7Model::IncreaseCarrierAtt(uint16_t carrier, double dB) {
  if (carrier < FIRST_CARRIER || carrier > kLastCarrier) return;
  double& att = m_att[carrier - FIRST_CARRIER];
  att += dB;
  if (att > ATT_MAX) att = ATT_MAX;
}

void AMAPK7Model::IncreaseCarrierAttRange(const t_carrier_range_data& range, double dB) {
  for (int carrier = range.first; carrier <= range.last; ++carrier)
    if (!isDSLNotch(static_cast<uint16_t>(carrier))) IncreaseCarrierAtt(static_cast<uint16_t>(carrier), dB);
}

bool AMAPK7Model::isNotch(uint16_t carrier) {
  for (const Band& band : kNotchBands)
    if (InBand(band, carrier)) return true;
  return false;
}

bool AMAPK7Model::isDSLNotch(uint16_t carrier) { return isNotch(carrier) || InBand(kDslBand, carrier); }

float AMAPK7Model::getFreq(uint16_t carrier) {
  // Exact in double (4096 is a power of two), then rounded once to single precision.
  return static_cast<float>(carrier * 100.0 / 4096.0);
}

double AMAPK7Model::AmplitudeRatioTodBConversion(const uint8_t& code) {
  return 20.0 * std::log10(code / REFERENCED_AMPLITUDE_LEVEL);
}

void AMAPK7Model::GetCarrierRanges(tE_carrier_range range, t_carrier_range_data& out) {
  if (range >= CARRIER_RANGE_1 && range <= CARRIER_RANGE_4) out = kEditRanges[range];
}

double AMAPK7Model::OnComboBoxRangeVyraTextUpdated(double MHz, tE_carrier_range range) const {
  t_carrier_range_data r{0, 0};
  if (range < CARRIER_RANGE_1 || range > CARRIER_RANGE_4) return MHz;
  GetCarrierRanges(range, r);
  for (int carrier = r.first; carrier <= r.last; ++carrier) {
    const double f = m_freqs[carrier - FIRST_CARRIER];
    if (f > MHz) return f;
  }
  return m_freqs[r.first - FIRST_CARRIER];
}

bool AMAPK7Model::getGroupOfCarriers(std::vector<carrier_vyra_range_t>& runs) const {
  size_t count = 0;
  int first = FIRST_CARRIER;
  for (int i = 0; i + 1 < NUM_CARRIERS; ++i) {
    // Exact comparison: neighbours that differ below the 0.5 dB resolution still make two runs.
    if (m_att[i] != m_att[i + 1]) {
      runs.push_back({first, i + FIRST_CARRIER});
      first = i + FIRST_CARRIER + 1;
      ++count;
    }
  }
  runs.push_back({first, kLastCarrier});
  ++count;
  return count <= MAX_GROUP_OF_CARRIERS;
}

uint8_t AMAPK7Model::AttToValueByte(double dB) {
  double v = std::fmod(std::trunc(dB * 2.0), 256.0);
  if (std::isnan(v)) return 0;
  if (v < 0) v += 256.0;
  return static_cast<uint8_t>(v);
}

void AMAPK7Model::DecodeAMAP(const uint8_t* bytes, size_t size) {
  ParamByteReader reader(bytes, size);
  size_t index = 0;
  uint8_t count = 0, value = 0;
  while (index < NUM_CARRIERS && reader.u8(count)) {
    if (count == 0) break;             // end of the list
    if (!reader.u8(value)) break;      // a count without its value byte is ignored
    const double att = value * 0.5;
    for (unsigned k = 0; k < count && index < NUM_CARRIERS; ++k) m_att[index++] = att;  // cut at carrier 3527
  }
}

bool AMAPK7Model::EncodeAMAP(std::vector<uint8_t>& bytes) const {
  std::vector<carrier_vyra_range_t> runs;
  if (!getGroupOfCarriers(runs)) return false;
  std::vector<uint8_t> out;
  out.reserve(AMAP_PARAM_BYTES);
  for (const carrier_vyra_range_t& run : runs) {
    const int n = run.last - run.first + 1;
    const uint8_t value = AttToValueByte(m_att[run.last - FIRST_CARRIER]);
    for (int left = n; left > 0; left -= MAX_NUM_CARRIERS_PER_GROUP) {
      // Split runs that do not fit one pair; the parameter never takes more than 80 pairs.
      if (out.size() + 2 > AMAP_PARAM_BYTES) return false;
      out.push_back(static_cast<uint8_t>(left > MAX_NUM_CARRIERS_PER_GROUP ? MAX_NUM_CARRIERS_PER_GROUP : left));
      out.push_back(value);
    }
  }
  out.resize(AMAP_PARAM_BYTES, 0);
  bytes = std::move(out);
  return true;
}

void AMAPK7Model::convertAMAParamInCarriers(CustomParamContainer* container) {
  if (!container) return;
  const CustomParam* param = container->GetCustomParam(tonemapboss_lb_amap);
  if (!param || !param->IsSupported()) return;
  std::vector<uint8_t> bytes;
  param->GetValue(bytes);
  DecodeAMAP(bytes.data(), bytes.size());
}

bool AMAPK7Model::convertCarriersInAMAParam(CustomParamContainer* container) const {
  std::vector<uint8_t> bytes;
  if (!EncodeAMAP(bytes)) return false;
  // The container refuses an absent or unsupported parameter and an unchanged value; neither is an
  // error of the map.
  if (container) container->SetParamValue(tonemapboss_lb_amap, bytes);
  return true;
}
