// SNR channel-monitor indications of a simulated K7 adapter: one round is, per receive path, the SNR
// (firmware code 0) of a chosen kind (sound, blind from a ROBO tone map, blind from a payload tone map)
// with an AGC gain of its own, and the companions an SNR registration brings: filtered SNR (code 10),
// SNR variance (code 16, both paths in one payload) and alternate-beamforming SNR (code 17). The
// payloads are written out from the Vyra layouts; a test sends them with
// EngineNetwork::ChannelMonitorIndication through an ExtraFrames sender.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "support/chmon/meas_payload_builder.h"
#include "support/simadapter/sim_wire.h"

namespace simadapter {

// Kind of an SNR record; the value is what the decoder reports as its SNR type.
enum class SimSnrKind : uint8_t { Sound = 0, BlindRobo = 1, BlindPayload = 2 };

struct SnrIndication {
  uint8_t code;   // firmware code: 0 SNR, 10 filtered, 16 variance, 17 alternate
  uint8_t path;   // 0 path 1, 1 path 2 (variance: both paths in one payload, path 0)
  int32_t gain;   // SNR: receive gain in dB (3 x AGC code - 18); companions carry none (0)
  Bytes payload;
};

class SimSnrIndications {
 public:
  static constexpr uint8_t kSnrCode = 0, kFiltCode = 10, kVarianceCode = 16, kAlterCode = 17;

  // AGC code (5 bits) of a path in a round: different per path and from one round to the next.
  static uint32_t AgcCode(uint8_t path, unsigned round) { return (4 + 5 * path + 3 * round) % 32; }
  static int32_t GainOf(uint32_t agc) { return 3 * static_cast<int32_t>(agc) - 18; }

  // SNR value (dB, quarter-dB steps) of carrier i in a round, per curve (0 SNR, 1 filtered, 2 alternate).
  static double SnrDb(size_t i, uint8_t path, unsigned round, int curve) {
    double v = 22 + 12 * std::sin(i / 150.0 + path) - 3 * curve + round % 4;
    return std::lround(std::fmax(0, std::fmin(63.75, v)) * 4) / 4.0;
  }

  // The SNR of one path: HomePlug AV 2.0 layout, one byte (quarter dB) per carrier, `carriers` carriers.
  // The kind is the blind flag (bit 1 of the path field) and the tone-map index: below 4 a ROBO map.
  static SnrIndication Snr(const Mac& remote, uint8_t path, SimSnrKind kind, size_t carriers, unsigned round,
                           uint8_t interval) {
    const uint32_t agc = AgcCode(path, round);
    Bytes data;
    data.reserve(carriers);
    for (size_t i = 0; i < carriers; ++i) data.push_back(static_cast<uint8_t>(SnrDb(i, path, round, 0) * 4));
    const bool blind = kind != SimSnrKind::Sound;
    const uint32_t tmi = kind == SimSnrKind::BlindRobo ? 0x03 : 0x25;
    return {kSnrCode, path, GainOf(agc),
            chmon_test::VyraTablePayload(kSnrCode,
                                         {{chmon_test::kPathField, path | (blind ? 2u : 0u)},
                                          {chmon_test::kTmiField, tmi},
                                          {chmon_test::kAgc1Field, path ? 0 : agc},
                                          {chmon_test::kAgc2Field, path ? agc : 0},
                                          {chmon_test::kHpav20Field, 1},
                                          {chmon_test::kDataBitsField, static_cast<uint32_t>(8 * carriers)},
                                          {chmon_test::kIntervalField, interval}},
                                         data, remote.data())};
  }

  // Filtered (code 10) or alternate-beamforming (code 17) SNR of both paths in one payload: HomePlug AV
  // 2.0, no grouping (one value per carrier), a boundary list of its own length holding the one carrier
  // past the last, so that no sub-band boundary splits the run. Decodes into one record per path.
  static SnrIndication Filtered(const Mac& remote, uint8_t code, size_t carriers, unsigned round, uint8_t interval) {
    const int curve = code == kAlterCode ? 2 : 1;
    Bytes values;
    for (uint8_t path = 0; path < 2; ++path)
      for (size_t i = 0; i < carriers; ++i) values.push_back(static_cast<uint8_t>(SnrDb(i, path, round, curve) * 4));
    const uint8_t flags = 0x04 /* HPAV 2.0 */ | 0x08 /* two paths */ | 0x10 /* no grouping */ | 0x20 /* own length */;
    const uint16_t n = static_cast<uint16_t>(carriers);
    return {code, 0, 0,
            chmon_test::VyraSnrFiltPayload(code, interval, flags, {static_cast<uint16_t>(74 + n)}, n, n, values,
                                           remote.data())};
  }

  // SNR variance of both paths: one value per sub-band, the sub-bands ending at the given carriers
  // counted from the first one (the last ends at the last carrier).
  static SnrIndication Variance(const Mac& remote, size_t carriers, unsigned round, uint8_t interval) {
    const uint16_t last = static_cast<uint16_t>(74 + carriers);
    const std::vector<uint16_t> bounds = {static_cast<uint16_t>(74 + carriers / 3),
                                          static_cast<uint16_t>(74 + 2 * carriers / 3), last};
    Bytes values;
    for (uint8_t path = 0; path < 2; ++path)
      for (size_t b = 0; b < bounds.size(); ++b)
        values.push_back(static_cast<uint8_t>(10 + 20 * b + 7 * path + round % 8));
    chmon_test::PayloadBuilder b = chmon_test::VyraCommon(kVarianceCode, remote.data());
    b.u8(static_cast<uint8_t>(0x01 | 0x02 | ((interval & 7) << 2)))
        .u8(static_cast<uint8_t>(bounds.size()))
        .le16(last);
    for (uint16_t c : bounds) b.le16(c);
    b.bytes(values);
    return {kVarianceCode, 0, 0, b.get()};
  }

  // One round as an SNR registration with alternate paths receives it: the companions first (they are
  // drawn with the next SNR record), then the SNR of path 1 and of path 2 of the given kind.
  static std::vector<SnrIndication> Round(const Mac& remote, SimSnrKind kind, size_t carriers, unsigned round,
                                          uint8_t interval) {
    return {Filtered(remote, kFiltCode, carriers, round, interval), Variance(remote, carriers, round, interval),
            Filtered(remote, kAlterCode, carriers, round, interval),
            Snr(remote, 0, kind, carriers, round, interval), Snr(remote, 1, kind, carriers, round, interval)};
  }
};

}  // namespace simadapter
