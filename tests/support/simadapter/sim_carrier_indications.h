// Per-carrier channel-monitor indications of a simulated K7 adapter: the channel frequency response of
// the four MIMO paths (firmware code 1) and the spectrum of both receive paths (firmware code 2), each
// path with an AGC gain of its own that changes from round to round. The payloads are written out from
// the Vyra layout (0xFF, code, remote MAC, five header words, samples from byte 28); a test sends them
// with EngineNetwork::ChannelMonitorIndication through an ExtraFrames sender.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "support/chmon/meas_payload_builder.h"
#include "support/simadapter/sim_wire.h"

namespace simadapter {

struct CarrierIndication {
  uint8_t path;  // CFR: MIMO path 0 to 3 (11, 12, 21, 22); FFT: 0 path 1, 1 path 2
  int32_t gain;  // receive gain in dB the payload's AGC code stands for (3 x code - 18)
  Bytes payload;
};

class SimCarrierIndications {
 public:
  static constexpr uint8_t kCfrCode = 1, kFftCode = 2;

  // AGC code (5 bits) of a path in a round: different on every path and from one round to the next.
  static uint32_t AgcCode(uint8_t path, unsigned round) { return (6 + 3 * path + 2 * round) % 32; }
  static int32_t GainOf(uint32_t agc) { return 3 * static_cast<int32_t>(agc) - 18; }
  static uint32_t IntervalOf(unsigned round, int interval) {
    return interval < 0 ? round % 8 : static_cast<uint32_t>(interval) & 7;
  }

  // The CFR of the four MIMO paths of one round, HomePlug AV 2.0 layout with two-byte samples (real
  // and imaginary part, signed, 1/64 units), `carriers` samples each. Paths with bit 1 set carry their
  // gain in the second AGC field, the others in the first. `interval`: the interval the payloads name
  // (-1: the round's number modulo 8).
  static std::vector<CarrierIndication> CfrRound(const Mac& remote, size_t carriers, unsigned round,
                                                 int interval = -1) {
    std::vector<CarrierIndication> out;
    for (uint8_t path = 0; path < 4; ++path) {
      const uint32_t agc = AgcCode(path, round);
      Bytes data;
      data.reserve(2 * carriers);
      for (size_t i = 0; i < carriers; ++i) {
        const double amplitude = 20 + 15 * std::sin(i / 40.0 + path + round);
        const double phase = i * (0.05 + 0.01 * path);
        data.push_back(static_cast<uint8_t>(static_cast<int8_t>(std::lround(amplitude * std::cos(phase)))));
        data.push_back(static_cast<uint8_t>(static_cast<int8_t>(std::lround(amplitude * std::sin(phase)))));
      }
      const uint32_t agc1 = (path & 2) ? 0 : agc, agc2 = (path & 2) ? agc : 0;
      out.push_back({path, GainOf(agc),
                     chmon_test::VyraTablePayload(kCfrCode,
                                                  {{chmon_test::kPathField, path},
                                                   {chmon_test::kAgc1Field, agc1},
                                                   {chmon_test::kAgc2Field, agc2},
                                                   {chmon_test::kHpav20Field, 1},
                                                   {chmon_test::kCfrWidthField, 0},
                                                   {chmon_test::kDataBitsField, static_cast<uint32_t>(16 * carriers)},
                                                   {chmon_test::kIntervalField, IntervalOf(round, interval)}},
                                                  data, remote.data())});
    }
    return out;
  }

  // The FFT of both receive paths of one round: `samples` 32-bit words (14-bit signed real part in
  // bits 0-13, imaginary part in bits 14-27). Path 2 carries its gain in the second AGC field.
  static std::vector<CarrierIndication> FftRound(const Mac& remote, size_t samples, unsigned round,
                                                 int interval = -1) {
    std::vector<CarrierIndication> out;
    for (uint8_t path = 0; path < 2; ++path) {
      const uint32_t agc = AgcCode(path, round);
      Bytes data;
      data.reserve(4 * samples);
      for (size_t i = 0; i < samples; ++i) {
        const double amplitude = 200 + 150 * std::cos(i / 100.0 + path + round);
        const uint32_t re = static_cast<uint32_t>(std::lround(amplitude)) & 0x3FFF;
        const uint32_t im = static_cast<uint32_t>(std::lround(amplitude / 2)) & 0x3FFF;
        const uint32_t word = re | (im << 14);
        for (int b = 0; b < 4; ++b) data.push_back(static_cast<uint8_t>(word >> (8 * b)));
      }
      const uint32_t agc1 = path ? 0 : agc, agc2 = path ? agc : 0;
      out.push_back({path, GainOf(agc),
                     chmon_test::VyraTablePayload(kFftCode,
                                                  {{chmon_test::kPathField, path},
                                                   {chmon_test::kAgc1Field, agc1},
                                                   {chmon_test::kAgc2Field, agc2},
                                                   {chmon_test::kHpav20Field, 1},
                                                   {chmon_test::kDataBitsField, static_cast<uint32_t>(32 * samples)},
                                                   {chmon_test::kIntervalField, IntervalOf(round, interval)}},
                                                  data, remote.data())});
    }
    return out;
  }
};

}  // namespace simadapter
