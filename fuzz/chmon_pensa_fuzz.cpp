// Feeds arbitrary bytes to the Pensa payload decoder (K3 adapters) as one indication body.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "meas_decoder.h"

namespace {
volatile double g_sink;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static chmon::MeasDecoder decoder;  // the Pensa decoder keeps no state between payloads
  const std::vector<uint8_t> body(data, data + size);
  const uint8_t source[6] = {0x02, 0, 0, 0, 0, 2};
  double s = 0;
  for (const chmon::tS_MeasData& r : decoder.Decode(body.data(), body.size(), source, chmon::DecodeFamily::Pensa)) {
    s += r.band + r.type + r.rx_gain + r.family + r.chip_id + r.MC.size();
    for (const auto& v : r.values) s += v.x + v.y;
  }
  g_sink = s;
  return 0;
}
