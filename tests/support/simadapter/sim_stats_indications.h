// Statistics indications of a simulated K7 adapter's channel monitor: block error rates per slot (code
// 12) in the 50 Hz layout (8 intervals of 20 slots, 1764 bytes: sent in fragments) or the 60 Hz one
// (6 intervals, 1096 bytes), frame-loss statistics (18) of a chosen number of slots, and the link
// overview (14) with its power backoff. The payloads are written out here from the Vyra layouts, with
// values of a sound link that change from round to round within the ranges a real adapter reports
// (rates and error rates up to 100 %, a few percent of blocks in error, bits per symbol of a link of
// 917 carriers), however long the measurement runs; AddTo gives a monitor these kinds, the BLER layout
// chosen by the station that measures.
#pragma once

#include <algorithm>
#include <cstdint>
#include <set>
#include <utility>
#include <vector>

#include "support/chmon/meas_payload_builder.h"
#include "support/simadapter/sim_channel_monitor.h"

namespace simadapter {

struct SimStatsIndications {
  static constexpr uint8_t kBlerCode = 12, kOverviewCode = 14, kFlrCode = 18;

  // Sections of the BLER payload after the header (0xFF, code, remote MAC): per interval the counts of
  // blocks in error and of all blocks (LE32 each), per slot the first-block and all-block error rates
  // (0..255 for 0..100 %), 40 rates of the quarter period, bits per symbol per interval (LE16), the
  // slot numbers (from 1) that end each interval in each quarter, the channel word (mask, time
  // efficiency, throughput), then per TMI index and slot a 4-bit count of first blocks and of all blocks.
  // `roundInThroughput`: the channel word's throughput is 150 Mbps plus the round's number, so that a
  // test tells each record's round (a link's throughput only over the first rounds).
  static Bytes Bler(const Mac& peer, bool is60Hz, unsigned round, bool roundInThroughput = false) {
    const chmon_test::BlerLayout& l = is60Hz ? chmon_test::kBler60Hz : chmon_test::kBler50Hz;
    const unsigned I = l.intervals, S = l.slots, quarter = S / 4;
    chmon_test::PayloadBuilder b = chmon_test::VyraBlerBase(l);
    for (int i = 0; i < 6; ++i) b.set8(2 + i, peer[i]);
    const unsigned wobble = round % 10;  // how far a round's values lie from their base
    for (unsigned i = 0; i < I; ++i) {
      b.set32(l.offset[0] + 4 * i, 2 + (i + round) % 5);  // blocks in error: up to 3 % of them
      b.set32(l.offset[0] + 4 * (I + i), 200 + 10 * i);   // all blocks
    }
    // Error rates per slot (255 stands for 100 %), in ramps from slot to slot: under 8 % of the first
    // blocks and under 5 % of all blocks, so that the blocks in error are a few percent of all.
    for (unsigned s = 0; s < S; ++s) {
      b.set8(l.offset[1] + s, static_cast<uint8_t>((7 * s + 31 * round) % 20));
      b.set8(l.offset[2] + s, static_cast<uint8_t>((3 * s + 17 * round) % 12));
    }
    // Those of a quarter period: 1 to 7 % of the first blocks.
    for (unsigned s = 0; s < l.size[3]; ++s)
      b.set8(l.offset[3] + s, static_cast<uint8_t>(2 + (2 * s + wobble) % 16));
    for (unsigned i = 0; i < I; ++i) b.set16(l.offset[4] + 2 * i, static_cast<uint16_t>(1000 + 100 * i + wobble));
    for (unsigned q = 0; q < 4; ++q)
      for (unsigned i = 0; i < I; ++i) b.set8(l.offset[5] + q * I + i, static_cast<uint8_t>(q * quarter + 5 * (i + 1)));
    const uint32_t mask = is60Hz ? 0x2D : 0xA5;
    const uint32_t throughput = 150u + (roundInThroughput ? round : wobble);
    b.set32(l.offset[6], mask | (90u - wobble) << 8 | throughput << 16);
    for (size_t k = 0; k < l.size[7]; ++k) {
      b.set8(l.offset[7] + k, static_cast<uint8_t>(((k + round) % 16) | ((k * 3) % 16) << 4));
      b.set8(l.offset[8] + k, static_cast<uint8_t>(((k * 5 + round) % 16) | ((k + 7) % 16) << 4));
    }
    return b.get();
  }

  // FLR: SACKs received and lost, then per slot three runs of (SACKs received, lost) byte pairs.
  static Bytes Flr(const Mac& peer, size_t slots, unsigned round) {
    std::vector<std::pair<uint8_t, uint8_t>> runs[3];
    for (size_t i = 0; i < slots; ++i) {
      runs[0].push_back({static_cast<uint8_t>(50 + i % 50), static_cast<uint8_t>((i + round) % 20)});
      runs[1].push_back({static_cast<uint8_t>(40 + i % 30), static_cast<uint8_t>((2 * i + round) % 25)});
      runs[2].push_back({static_cast<uint8_t>(60), static_cast<uint8_t>((3 * i + round) % 30)});
    }
    const uint16_t received = static_cast<uint16_t>(900 + round % 50), lost = static_cast<uint16_t>(100 + round % 10);
    Bytes p = chmon_test::VyraFlrPayload(received, lost, runs);
    for (int i = 0; i < 6; ++i) p[2 + i] = peer[i];
    return p;
  }

  // Overview: per interval seven LE32 words (TMI in bits 0-7, default TMI bit 8, spot beamforming bit 9,
  // bits per symbol from bit 16; segments received well and in error, kbps, BLER in percent, frame
  // length mean and interval length in microseconds; the intervals share a 40 ms beacon period), the
  // remote adapter's words (HPAV 2.0 bit 0, MIMO bit 1, group bits 2-3, carriers from bit 16; attenuation
  // in tenths of a dB, time efficiency in tenths of a percent, Mbps, frames, frames per beacon, BLER in
  // percent, payload length mean, bits per symbol, clean and effective), the channel's (time efficiency,
  // Mbps, frames, frames per beacon, BLER, payload length mean), and with `withBackoff` three
  // power-backoff bytes (dB). Intervals from `usedIntervals` on are unused: TMI 255, nothing else.
  static Bytes Overview(const Mac& peer, unsigned round, bool withBackoff, unsigned usedIntervals = 8) {
    chmon_test::PayloadBuilder b = chmon_test::VyraCommon(kOverviewCode, peer.data());
    b.resize(withBackoff ? 304 : 300);
    const unsigned wobble = round % 10;
    const unsigned used = std::min(std::max(usedIntervals, 1u), 8u);
    for (unsigned k = 0; k < 8; ++k) {
      const size_t at = 8 + 28 * k;
      if (k >= usedIntervals) {
        b.set32(at, 255);
        continue;
      }
      const uint32_t bps = 5200 - 150 * k + 10 * wobble;
      const uint32_t ok = 600 + 25 * k + 3 * wobble, bad = 10 + 4 * ((k + round) % 6);
      const uint32_t bler = (100 * bad + (ok + bad) / 2) / (ok + bad);
      b.set32(at, (3 + k) | (k % 2) << 8 | (k == 1 ? 1u : 0u) << 9 | bps << 16);
      b.set32(at + 4, ok);
      b.set32(at + 8, bad);
      b.set32(at + 12, bps * 16 * (100 - bler) / 100);  // kbps: about 16 kbit/s per bit per symbol
      b.set32(at + 16, bler);
      b.set32(at + 20, 1200 + 100 * k + 20 * wobble);
      b.set32(at + 24, 40000 / used);
    }
    b.set32(232, 1 | 1 << 1 | 2 << 2 | 917u << 16);
    b.set32(236, 123 + wobble % 7);  // 12.3 dB in the first round
    b.set32(240, 874);               // 87.4 %, shown as 87 %
    const uint32_t remoteBler = 2 + wobble % 3, bps = 4900 + 10 * wobble;
    const uint32_t remote[8] = {78 + wobble % 5, 350 + 7 * wobble, 8, remoteBler, 1500 + 20 * wobble, bps,
                                bps + 200, bps * (100 - remoteBler) / 100};
    for (unsigned w = 0; w < 8; ++w) b.set32(244 + 4 * w, remote[w]);
    b.set32(276, 456);  // 45.6 %, shown as 46 %
    const uint32_t channel[5] = {80 + wobble % 5, 720 + 11 * wobble, 16, 2 + wobble % 4, 1450 + 15 * wobble};
    for (unsigned w = 0; w < 5; ++w) b.set32(280 + 4 * w, channel[w]);
    if (withBackoff) {
      b.set8(300, 3);
      b.set8(301, 4);
      b.set8(302, static_cast<uint8_t>(5 + round % 3));
    }
    return b.get();
  }
};

struct SimStatsKinds {
  static constexpr size_t kFlrSlots = 232;

  // BLER in the 60 Hz layout from the stations listed, 50 Hz from the others (with
  // `roundInThroughput`, its throughput counts the rounds); FLR of 232 slots; the overview with its
  // power backoff and intervals 6 and 7 unused (TMI 255).
  static void AddTo(SimChannelMonitor& monitor, std::set<Mac> stations60Hz, bool roundInThroughput = false) {
    using T = SimStatsIndications;
    monitor.SetKind(T::kBlerCode, [stations60Hz, roundInThroughput](const Mac& station, const Mac& peer, uint8_t,
                                                                     unsigned round) {
      return std::vector<Bytes>{T::Bler(peer, stations60Hz.count(station) != 0, round, roundInThroughput)};
    });
    monitor.SetKind(T::kFlrCode, [](const Mac&, const Mac& peer, uint8_t, unsigned round) {
      return std::vector<Bytes>{T::Flr(peer, kFlrSlots, round)};
    });
    monitor.SetKind(T::kOverviewCode, [](const Mac&, const Mac& peer, uint8_t, unsigned round) {
      return std::vector<Bytes>{T::Overview(peer, round, true, 6)};
    });
  }
};

}  // namespace simadapter
