// Fuzz target over the K7 amplitude-map parameter. With the first byte even, the rest is the
// parameter's bytes: decoding reads none past them, and the map they give encodes to at most 160
// bytes that decode back to the same map. With it odd, the rest builds a map run by run (lengths and
// attenuations of any sign, not-a-number and infinities included): an encoding is 160 bytes or
// nothing, and decoding it gives every carrier its value byte's attenuation.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "AMAPK7Model.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

// Encodes the map; when it fits, decodes the bytes into a fresh map and compares carrier by carrier.
void RoundTrip(const AMAPK7Model& map) {
  std::vector<uint8_t> bytes = {0xEE};
  if (!map.EncodeAMAP(bytes)) {
    Check(bytes.size() == 1 && bytes[0] == 0xEE);  // a map that does not fit writes nothing
    std::vector<AMAPK7Model::carrier_vyra_range_t> runs;
    map.getGroupOfCarriers(runs);
    Check(runs.size() <= AMAPK7Model::NUM_CARRIERS);
    return;
  }
  Check(bytes.size() == AMAPK7Model::AMAP_PARAM_BYTES);
  AMAPK7Model back;
  for (uint16_t i = 0; i < AMAPK7Model::NUM_CARRIERS; ++i) back.SetCarrierAtt(i, -1.0);
  back.DecodeAMAP(bytes.data(), bytes.size());
  for (uint16_t i = 0; i < AMAPK7Model::NUM_CARRIERS; ++i)
    Check(back.GetCarrierAtt(i) == AMAPK7Model::AttToValueByte(map.GetCarrierAtt(i)) * 0.5);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const bool build = data[0] & 1;
  ++data;
  --size;
  if (!build) {
    // An exact-size copy, so that a read past the parameter is caught.
    std::unique_ptr<uint8_t[]> param(new uint8_t[size ? size : 1]);
    if (size) std::memcpy(param.get(), data, size);
    AMAPK7Model map;
    map.DecodeAMAP(size ? param.get() : nullptr, size);
    for (uint16_t i = 0; i < AMAPK7Model::NUM_CARRIERS; ++i) {
      const double att = map.GetCarrierAtt(i);
      Check(att >= 0.0 && att <= 127.5);
    }
    RoundTrip(map);
    return 0;
  }
  // Runs of three bytes: a length (1 to 256 carriers) and a signed 16-bit attenuation in quarter
  // decibels; the codes 0x7FFF, 0x7FFE and 0x8000 stand for not-a-number, +infinity and -infinity.
  AMAPK7Model map;
  int index = 0;
  for (size_t i = 0; i + 3 <= size && index < AMAPK7Model::NUM_CARRIERS; i += 3) {
    const int length = data[i] + 1;
    const int16_t code = static_cast<int16_t>(data[i + 1] | data[i + 2] << 8);
    double att = code * 0.25;
    if (code == 0x7FFF) att = std::nan("");
    if (code == 0x7FFE) att = INFINITY;
    if (code == INT16_MIN) att = -INFINITY;
    for (int k = 0; k < length && index < AMAPK7Model::NUM_CARRIERS; ++k)
      map.SetCarrierAtt(static_cast<uint16_t>(index++), att);
  }
  RoundTrip(map);
  return 0;
}
