// Records of the statistics measurements as a decoder or a file reader hands them over, for the viewer
// tests, fuzz seeds and benchmarks: a BLER record of the 50 Hz or 60 Hz layout with every list at its
// size and values that tell the lists apart, an FLR record of n slots and an overview record.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "meas_data.h"

namespace statstest {

// A BLER record: 8 intervals and 160 slots, or 6 and 120 with is60Hz set. List k holds the values
// base + k * 1000 + i (i its position), so that a series fed from the wrong list shows; BLERAverage k
// is averages[k] when given, else 10 + k.
inline chmon::tS_MeasData BlerRecord(bool is60Hz, const std::string& mc, std::vector<double> averages = {},
                                     double base = 0) {
  const size_t I = is60Hz ? 6 : 8, S = is60Hz ? 120 : 160, zoom = 40;
  chmon::tS_MeasData r;
  r.type = chmon::BLER_MEASURE;
  r.MC = mc;
  r.family = chmon::kFamilyVyra;
  r.is60Hz = is60Hz ? 1 : 0;
  chmon::tS_BLERData& d = r.BLERData;
  if (averages.empty())
    for (size_t k = 0; k < I; ++k) averages.push_back(10.0 + k);
  d.BLERAverage = averages;
  int list = 1;
  auto fill = [&](std::vector<double>& v, size_t n) {
    v.clear();
    for (size_t i = 0; i < n; ++i) v.push_back(base + list * 1000 + i);
    ++list;
  };
  fill(d.BLERFirstBlocks, S);
  fill(d.BLERFirstBlocksZoom, zoom);
  fill(d.BLERAllBlocks, S);
  fill(d.eoiBLERFirstBlocks, S);
  fill(d.eosBLERFirstBlocks, S);
  fill(d.eoiBLERAllBlocks, S);
  fill(d.eosBLERAllBlocks, S);
  fill(d.eoiBLERFirstBlocksZoom, zoom);
  fill(d.eosBLERFirstBlocksZoom, zoom);
  fill(d.NbFirstBlocks, I * S);
  fill(d.eoiNbFirstBlocks, S);
  fill(d.eosNbFirstBlocks, S);
  fill(d.NbAllBlocks, I * S);
  fill(d.eoiNbAllBlocks, S);
  fill(d.eosNbAllBlocks, S);
  fill(d.OkAllBlocks, S);
  fill(d.eoiOkAllBlocks, S);
  fill(d.eosOkAllBlocks, S);
  for (size_t i = 0; i < 8; ++i) d.bps_per_int[i] = static_cast<uint16_t>(100 + i);
  d.channel_info = 0x00C85A01;  // mask 1, time efficiency 90 %, 200 Mbit/s
  d.total_BLER = 1.5;
  d.effective_bps = 321;
  return r;
}

// An FLR record of n slots: lost SOF i % 101, lost SACK (2 i) % 101, estimated (3 i) % 101.
inline chmon::tS_MeasData FlrRecord(size_t n, const std::string& mc, uint16_t rx = 90, uint16_t lost = 10,
                                    double ratio = 10.0) {
  chmon::tS_MeasData r;
  r.type = chmon::FLR_STATS_MEASURE;
  r.MC = mc;
  r.family = chmon::kFamilyVyra;
  r.totalRxSACK = rx;
  r.totalLostSACK = lost;
  r.totalSACKlostRatio = ratio;
  for (size_t i = 0; i < n; ++i) {
    r.lostSOF.push_back(static_cast<double>(i % 101));
    r.lostSACK.push_back(static_cast<double>((2 * i) % 101));
    r.estimatedLostSACK.push_back(static_cast<double>((3 * i) % 101));
  }
  return r;
}

// An overview record with every word distinct: interval k word j is 1000 k + j + 1; the remote and
// channel words count up from 20 in block order, power backoff 3, 4 and 5 dB.
inline chmon::tS_MeasData OverviewRecord(const std::string& mc) {
  chmon::tS_MeasData r;
  r.type = chmon::OVERVIEW_MEASURE;
  r.MC = mc;
  r.family = chmon::kFamilyVyra;
  for (uint32_t k = 0; k < 8; ++k) {
    chmon::tS_RemoteMacIntervalInfo& i = r.remoteMacIntervalInfo[k];
    uint32_t* words[] = {&i.TMI,  &i.isDefaultTMI, &i.TMIBPS,  &i.n_segments_ok,   &i.n_segments_nok,
                         &i.kbps, &i.bler,         &i.fl_mean, &i.interval_length, &i.isSpotBeamformed};
    for (uint32_t j = 0; j < 10; ++j) *words[j] = 1000 * k + j + 1;
  }
  uint32_t* words[] = {&r.remoteMac_isHPAV20,          &r.remoteMac_isMIMO,      &r.remoteMac_grpIdx,
                       &r.remoteMac_activeCarriers,    &r.remoteMac_meanAtt,     &r.remoteMac_timeEfficiency,
                       &r.remoteMac_mbps,              &r.remoteMac_NFrames,     &r.remoteMac_NFramesPerBeacon,
                       &r.remoteMac_BLER,              &r.remoteMac_payloadLengthMean, &r.remoteMac_BPS,
                       &r.remoteMac_cleanBPS,          &r.remoteMac_effectiveBPS, &r.channel_timeEfficiency,
                       &r.channel_mbps,                &r.channel_NFrames,       &r.channel_NFramesPerBeacon,
                       &r.channel_BLER,                &r.channel_payloadLengthMean};
  uint32_t v = 20;
  for (uint32_t* w : words) *w = v++;
  r.remoteMac_pbo_rx_suggested = 3;
  r.remoteMac_pbo_rx_current = 4;
  r.remoteMac_pbo_tx_current = 5;
  return r;
}

}  // namespace statstest
