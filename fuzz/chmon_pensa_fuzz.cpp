// Feeds arbitrary bytes to the Pensa payload decoder (K3 adapters) as one indication body; the records the
// body is named to give, left undecoded, must be those the decoder gives (none when it gives none).
#include <cstddef>
#include <cstdlib>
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
  const std::vector<chmon::tS_MeasData> records =
      decoder.Decode(body.data(), body.size(), source, chmon::DecodeFamily::Pensa);
  chmon::BoundaryLengths lengths;  // not the Pensa decoder's: untouched
  if (!chmon::SameMeasurements(
          chmon::MeasDecoder::RecordNames(body.data(), body.size(), source, lengths, chmon::DecodeFamily::Pensa),
          records))
    std::abort();
  for (const chmon::tS_MeasData& r : records) {
    s += r.band + r.type + r.rx_gain + r.family + r.chip_id + r.MC.size();
    for (const auto& v : r.values) s += v.x + v.y;
  }
  g_sink = s;
  return 0;
}
