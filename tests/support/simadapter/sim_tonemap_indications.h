// Tone-map channel-monitor indications of a simulated K7 adapter: precoding angles (firmware code 5)
// with their filtered companion (code 11), the precoding of the receive and transmit tone maps (codes 8
// and 9), the bit loading of the receive and transmit tone maps (codes 6 and 7, both tone maps of a
// MIMO payload) and the adapter's amplitude map with its disabled carriers (code 19). The payloads are
// written out from the Vyra layouts, and each indication says what a decoder must make of it; a test
// sends them with EngineNetwork::ChannelMonitorIndication through an ExtraFrames sender.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "support/chmon/meas_payload_builder.h"
#include "support/simadapter/sim_wire.h"

namespace simadapter {

struct TonemapIndication {
  uint8_t code;      // firmware code
  uint8_t path;      // precoding: the transmit-mode field (12 eigen-beamforming, bit 2 the SISO path)
  uint8_t interval;  // beacon interval 0 to 7
  size_t points;     // carriers of each record it decodes into
  uint32_t bps;      // bit loading: bits per symbol over the payload's tone maps
  Bytes payload;
};

class SimTonemapIndications {
 public:
  static constexpr uint8_t kPrcdCode = 5, kBlRxCode = 6, kBlTxCode = 7, kTmRxCode = 8, kTmTxCode = 9,
                           kPrcdFiltCode = 11, kAmapCode = 19;
  static constexpr uint16_t kFirstCarrier = 74, kLastLowBandCarrier = 1228;

  // Bits a bit-loading element (0 to 8) loads on a carrier.
  static unsigned BitsOf(unsigned element) {
    static const unsigned kBits[9] = {0, 1, 2, 3, 4, 6, 8, 10, 12};
    return element <= 8 ? kBits[element] : 0;
  }

  // The transmit mode a precoding round reports: eigen-beamforming, SISO path 2, SISO path 1.
  static uint8_t PrcdPath(unsigned round) {
    static const uint8_t kModes[3] = {12, 4, 0};
    return kModes[round % 3];
  }

  // Precoding angles of `carriers` carriers (HomePlug AV 2.0 layout, two bytes per carrier: theta in
  // 1/1024 of a turn, phi in 1/256 of a turn around -180 degrees). Decodes into THETA and PHI records.
  static TonemapIndication Precoding(const Mac& remote, size_t carriers, unsigned round, uint8_t interval) {
    Bytes data;
    data.reserve(2 * carriers);
    for (size_t i = 0; i < carriers; ++i) {
      data.push_back(static_cast<uint8_t>((i / 8 + 16 * round) % 256));   // theta 0 to 89 degrees
      data.push_back(static_cast<uint8_t>((i / 4 + 40 * round) % 256));   // phi -180 to 178 degrees
    }
    const uint8_t path = PrcdPath(round);
    return {kPrcdCode, path, interval, carriers, 0,
            chmon_test::VyraTablePayload(kPrcdCode,
                                         {{chmon_test::kPathField, path},
                                          {chmon_test::kHpav20Field, 1},
                                          {chmon_test::kDataBitsField, static_cast<uint32_t>(16 * carriers)},
                                          {chmon_test::kIntervalField, interval}},
                                         data, remote.data())};
  }

  // Filtered precoding angles of the same carriers, one group per carrier (grouping code 4): 11-bit
  // theta (1/8192 of a turn) and 11-bit phi (180 degrees less 1/2048 of a turn) in 16-bit units.
  static TonemapIndication PrecodingFilt(const Mac& remote, size_t carriers, unsigned round, uint8_t interval) {
    chmon_test::BitWriter w(16);
    for (size_t i = 0; i < carriers; ++i)
      w.put(static_cast<uint32_t>((i + 100 * round) % 2048), 11).put(static_cast<uint32_t>((3 * i) % 2048), 11);
    Bytes data = w.get();
    const size_t m = carriers;
    if (data.size() < (22 * m) / 8) data.resize((22 * m) / 8, 0);
    chmon_test::PayloadBuilder b = chmon_test::VyraCommon(kPrcdFiltCode, remote.data());
    b.u8(interval).u8(4).le16(static_cast<uint16_t>(m)).le16(static_cast<uint16_t>(kFirstCarrier + carriers - 1))
        .bytes(data);
    return {kPrcdFiltCode, 0, interval, carriers, 0, b.get()};
  }

  // Precoding of a tone map (code 8 receive, 9 transmit) up to `lastCarrier`, grouping code 2: groups
  // of 4 carriers, of 8 after the group that passes carrier 1228; each group a 5-bit theta and a 7-bit
  // psi. Decodes into an angle 2 record and an angle 3 record of lastCarrier - 73 points.
  static TonemapIndication TonemapPrecoding(const Mac& remote, uint8_t code, uint16_t lastCarrier, unsigned round,
                                            uint8_t interval, uint8_t validTmi = 0x03) {
    chmon_test::BitWriter w(8);
    size_t m = 0;
    size_t group = 4;
    for (size_t c = kFirstCarrier; c <= lastCarrier; c += group) {
      const size_t end = c + group;
      w.put(static_cast<uint32_t>((m + round) % 32), 5).put(static_cast<uint32_t>((5 * m + 7 * round) % 128), 7);
      ++m;
      if (end > kLastLowBandCarrier) group = 8;
    }
    Bytes data = w.get();
    data.resize(4 * ((12 * m + 31) / 32), 0);
    chmon_test::PayloadBuilder b = chmon_test::VyraCommon(code, remote.data());
    b.le16(static_cast<uint16_t>(m)).u8(static_cast<uint8_t>(0x02 | ((interval & 7) << 4))).u8(validTmi);
    b.le16(lastCarrier).le16(0).bytes(data);
    return {code, 0, interval, static_cast<size_t>(lastCarrier) - kFirstCarrier + 1, 0, b.get()};
  }

  // Element (0 to 8) of carrier i of a tone map in a round.
  static uint8_t BitLoadingElement(size_t i, uint8_t path, unsigned round) {
    return static_cast<uint8_t>(1 + (i / 64 + 3 * path + round) % 8);
  }

  // Bit loading of a tone map (code 6 receive, 7 transmit) up to `lastCarrier`, HomePlug AV 2.0, one
  // element per carrier (no grouping); with `mimo` the tone maps of both paths. Decodes into one record
  // per path of lastCarrier - 73 points, each with the bits per symbol over both tone maps.
  static TonemapIndication BitLoading(const Mac& remote, uint8_t code, uint16_t lastCarrier, bool mimo,
                                      unsigned round, uint8_t interval, uint8_t validTmi) {
    const size_t elements = static_cast<size_t>(lastCarrier) - kFirstCarrier + 1;
    const size_t S = ((elements + 7) / 8) * 4;
    const uint8_t flags = static_cast<uint8_t>(0x80 /* no grouping */ | ((interval & 7) << 4) |
                                               (mimo ? 0x08 : 0) | 0x04 /* HPAV 2.0 */);
    chmon_test::PayloadBuilder b = chmon_test::VyraCommon(code, remote.data());
    b.le16(static_cast<uint16_t>(elements)).u8(flags).u8(validTmi).le16(lastCarrier).le16(0);
    uint32_t bps = 0;
    for (uint8_t path = 0; path < (mimo ? 2 : 1); ++path) {
      Bytes region(S, 0);
      for (size_t k = 0; k < elements; ++k) {
        const uint8_t e = BitLoadingElement(k, path, round);
        region[k / 2] |= static_cast<uint8_t>(e << ((k & 1) ? 4 : 0));
        bps += BitsOf(e);
      }
      b.bytes(region);
    }
    return {code, 0, interval, elements, bps, b.get()};
  }

  // The amplitude map of `carriers` carriers (7-bit codes, half-dB steps down from 0 dB) with the given
  // disabled carriers (absolute numbers 74 to 1228, ascending). The payload names no remote adapter.
  static TonemapIndication AmplitudeMap(size_t carriers, const std::vector<uint16_t>& disabled, unsigned round) {
    std::vector<uint8_t> codes;
    codes.reserve(carriers);
    for (size_t i = 0; i < carriers; ++i) codes.push_back(static_cast<uint8_t>((i / 40 + 2 * round) % 128));
    return {kAmapCode, 0, 0, carriers, 0, chmon_test::VyraAmapPayload(codes, disabled)};
  }
};

}  // namespace simadapter
