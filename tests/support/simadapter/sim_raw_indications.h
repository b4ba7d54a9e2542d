// The payloads of a simulated K7 adapter's sniffer reports (code 15), counting ROBO and non-ROBO
// start-of-frame delimiters with their frame lengths, and of its data indications (code 13), whose
// samples are 1, 2 and 4 bytes wide in turn. Each fits one frame; what a round holds is known to the
// tests (SnifferFlav, DataSamples).
#pragma once

#include <cstdint>
#include <vector>

#include "support/chmon/meas_payload_builder.h"
#include "support/simadapter/sim_wire.h"

namespace simadapter {

struct SimRawIndications {
  static constexpr uint8_t kSnifferCode = 15;
  static constexpr uint8_t kDataCode = 13;
  static constexpr unsigned kRoboEntries = 20;
  static constexpr unsigned kNonRoboEntries = 40;
  static constexpr size_t kDataSamples = 50;

  // Frame lengths of one report's ROBO (TMI 0 to 2) and non-ROBO (TMI 3 and above) frames.
  static uint16_t RoboLength(unsigned round) { return static_cast<uint16_t>(1000 + round % 5 * 10); }
  static uint16_t NonRoboLength(unsigned round) { return static_cast<uint16_t>(2000 + round % 7 * 100); }
  struct Flav {
    uint32_t robo, nonRobo, sofRobo, sofNonRobo;
  };
  static Flav SnifferFlav(unsigned round) {
    return {kRoboEntries * RoboLength(round), kNonRoboEntries * NonRoboLength(round), kRoboEntries, kNonRoboEntries};
  }

  // A report of both kinds of frames: short and long frame-control forms, type-1 and type-5 delimiters.
  static Bytes SnifferReport(unsigned round) {
    using namespace chmon_test;
    std::vector<Bytes> entries;
    for (unsigned i = 0; i < kRoboEntries; ++i)
      entries.push_back(i % 2 ? SnifferEntryShort(0, SofFc(RoboLength(round), static_cast<uint8_t>(i % 3)))
                              : SnifferEntryShort(0, Type5Fc(RoboLength(round), static_cast<uint8_t>(i % 3), false)));
    for (unsigned i = 0; i < kNonRoboEntries; ++i)
      entries.push_back(SnifferEntryShort(0, SofFc(NonRoboLength(round), static_cast<uint8_t>(3 + i % 20))));
    return VyraSnifferPayload(entries);
  }

  // The sample width of a data round: 1, 2 and 4 bytes in turn.
  static uint8_t DataWidth(unsigned round) {
    static const uint8_t widths[] = {1, 2, 4};
    return widths[round % 3];
  }
  // The values the samples of a data round stand for (4-byte samples are signed, below zero here).
  static std::vector<double> DataSamples(unsigned round) {
    std::vector<double> y;
    for (size_t i = 0; i < kDataSamples; ++i) {
      switch (DataWidth(round)) {
        case 1:
          y.push_back(static_cast<double>((i * 5 + round) % 256));
          break;
        case 2:
          y.push_back(static_cast<double>(1000 + i * 37 + round));
          break;
        default:
          y.push_back(-100000.0 + static_cast<double>(i) * 4000 + round);
      }
    }
    return y;
  }
  static Bytes DataIndication(unsigned round) {
    const uint8_t width = DataWidth(round);
    Bytes samples;
    for (double v : DataSamples(round)) {
      const uint32_t u = static_cast<uint32_t>(static_cast<int32_t>(v));
      for (uint8_t b = 0; b < width; ++b) samples.push_back(static_cast<uint8_t>(u >> (8 * b)));
    }
    return chmon_test::VyraDataPayload(width, samples);
  }
};

}  // namespace simadapter
