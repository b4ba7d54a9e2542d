// The simulated adapter's statistics indications decode into the records the chart viewers and the
// overview show: BLER of both mains layouts with every list at its layout's size (the 50 Hz one also
// through its fragments), FLR of the chosen slot count, the overview with and without power backoff,
// each within the ranges of a real link however many rounds it has sent.
#include <gtest/gtest.h>

#include "process_pensa_meas.h"
#include "process_vyra_meas.h"
#include "support/simadapter/sim_stats_indications.h"

namespace {

using simadapter::SimStatsIndications;

const simadapter::Mac kRemote = {0x00, 0xB0, 0x52, 0x00, 0x00, 0x42};

std::vector<chmon::tS_MeasData> Decode(const simadapter::Bytes& payload) {
  chmon::ProcessPensaMeas pensa;
  chmon::ProcessVyraMeas vyra(&pensa);
  std::vector<chmon::tS_MeasData> records;
  vyra.ProcessMeasure(records, payload.data(), payload.size());
  return records;
}

TEST(SimStatsIndications, BlerOfBothMainsLayouts) {
  struct Case {
    bool is60Hz;
    size_t payload, intervals, slots;
  };
  const Case cases[] = {{false, 1764, 8, 160}, {true, 1096, 6, 120}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.is60Hz ? "60 Hz" : "50 Hz");
    for (unsigned round = 0; round < 2; ++round) {
      const simadapter::Bytes p = SimStatsIndications::Bler(kRemote, c.is60Hz, round);
      ASSERT_EQ(p.size(), c.payload);
      const auto records = Decode(p);
      ASSERT_EQ(records.size(), 1u);
      const chmon::tS_MeasData& r = records[0];
      EXPECT_EQ(r.type, chmon::BLER_MEASURE);
      EXPECT_EQ(r.MC, "00:b0:52:00:00:42");
      EXPECT_EQ(r.is60Hz, c.is60Hz ? 1 : 0);
      const auto& d = r.BLERData;
      EXPECT_EQ(d.BLERAverage.size(), c.intervals);
      EXPECT_NEAR(d.BLERAverage[0], (2.0 + round) / 200 * 100, 1e-9);
      for (const auto* v : {&d.BLERFirstBlocks, &d.BLERAllBlocks, &d.eoiBLERFirstBlocks, &d.eosBLERFirstBlocks,
                            &d.eoiBLERAllBlocks, &d.eosBLERAllBlocks, &d.eoiNbFirstBlocks, &d.eosNbFirstBlocks,
                            &d.eoiNbAllBlocks, &d.eosNbAllBlocks, &d.OkAllBlocks, &d.eoiOkAllBlocks, &d.eosOkAllBlocks})
        EXPECT_EQ(v->size(), c.slots);
      for (const auto* v : {&d.BLERFirstBlocksZoom, &d.eoiBLERFirstBlocksZoom, &d.eosBLERFirstBlocksZoom})
        EXPECT_EQ(v->size(), 40u);
      EXPECT_EQ(d.NbFirstBlocks.size(), c.intervals * c.slots);
      EXPECT_EQ(d.NbAllBlocks.size(), c.intervals * c.slots);
      EXPECT_EQ(d.bps_per_int[c.intervals - 1], 1000 + 100 * (c.intervals - 1) + round);
      EXPECT_EQ(d.channel_info & 0xFF, c.is60Hz ? 0x2Du : 0xA5u);
      EXPECT_EQ(d.channel_info >> 16, 150 + round);
      // Interval ends: the last slot of interval 0 in the first quarter is marked.
      EXPECT_GT(d.eoiBLERFirstBlocks[4] + d.eosBLERFirstBlocks[4], 0.0);
      EXPECT_EQ(d.eoiBLERFirstBlocks[3], 0.0);
      EXPECT_GT(d.total_BLER, 0.0);
    }
  }
}

TEST(SimStatsIndications, FlrOfTheChosenSlotsAndOverview) {
  for (size_t slots : {size_t{100}, size_t{232}, size_t{240}}) {
    const auto records = Decode(SimStatsIndications::Flr(kRemote, slots, 1));
    ASSERT_EQ(records.size(), 1u) << slots;
    const chmon::tS_MeasData& r = records[0];
    EXPECT_EQ(r.type, chmon::FLR_STATS_MEASURE);
    EXPECT_EQ(r.MC, "00:b0:52:00:00:42");
    EXPECT_EQ(r.lostSOF.size(), slots);
    EXPECT_EQ(r.lostSACK.size(), slots);
    EXPECT_EQ(r.estimatedLostSACK.size(), slots);
    EXPECT_EQ(r.totalRxSACK, 901);
    EXPECT_EQ(r.totalLostSACK, 101);
    EXPECT_NEAR(r.lostSOF[1], 2 * 100.0 / 53, 1e-9);
  }
  for (bool backoff : {true, false}) {
    const auto records = Decode(SimStatsIndications::Overview(kRemote, 0, backoff, 6));
    ASSERT_EQ(records.size(), 1u);
    const chmon::tS_MeasData& r = records[0];
    EXPECT_EQ(r.type, chmon::OVERVIEW_MEASURE);
    EXPECT_EQ(r.MC, "00:b0:52:00:00:42");
    EXPECT_EQ(r.remoteMac_meanAtt, 123u);
    EXPECT_EQ(r.remoteMac_timeEfficiency, 87u);
    EXPECT_EQ(r.remoteMac_isHPAV20, 1u);
    EXPECT_EQ(r.remoteMac_grpIdx, 2u);
    EXPECT_EQ(r.remoteMac_activeCarriers, 917u);
    EXPECT_EQ(r.remoteMacIntervalInfo[5].TMI, 8u);
    EXPECT_EQ(r.remoteMacIntervalInfo[6].TMI, 255u);
    EXPECT_EQ(r.remoteMacIntervalInfo[1].isSpotBeamformed, 1u);
    EXPECT_EQ(r.remoteMac_pbo_tx_current, backoff ? 5u : 0xFFFFFFFFu);
  }
}

// However long a measurement runs, what the simulated adapter reports stays what a sound link shows:
// a few percent of blocks in error (in every interval and in all, in both mains layouts), error rates
// and efficiencies up to 100 %, an interval's BLER that of its segments, rates that follow its bits
// per symbol, the carriers of the band, the intervals within one beacon period.
TEST(SimStatsIndications, ValuesStayWithinTheirRangesRoundAfterRound) {
  constexpr double kFewPercent = 5.0;
  for (unsigned round : {0u, 1u, 7u, 99u, 1000u, 86400u}) {
    SCOPED_TRACE(round);
    for (bool is60Hz : {false, true}) {
      const auto bler = Decode(SimStatsIndications::Bler(kRemote, is60Hz, round));
      ASSERT_EQ(bler.size(), 1u);
      for (double v : bler[0].BLERData.BLERAverage) EXPECT_LE(v, kFewPercent) << (is60Hz ? "60 Hz" : "50 Hz");
      EXPECT_GT(bler[0].BLERData.total_BLER, 0.0);
      EXPECT_LE(bler[0].BLERData.total_BLER, kFewPercent) << (is60Hz ? "60 Hz" : "50 Hz");
      EXPECT_LE(bler[0].BLERData.channel_info >> 16, 200u);  // Mbps
    }
    const auto overview = Decode(SimStatsIndications::Overview(kRemote, round, true, 6));
    ASSERT_EQ(overview.size(), 1u);
    const chmon::tS_MeasData& r = overview[0];
    uint32_t period = 0;
    for (int k = 0; k < 6; ++k) {
      const chmon::tS_RemoteMacIntervalInfo& i = r.remoteMacIntervalInfo[k];
      const uint32_t segments = i.n_segments_ok + i.n_segments_nok;
      ASSERT_GT(segments, 0u) << k;
      EXPECT_EQ(i.bler, (100 * i.n_segments_nok + segments / 2) / segments) << k;
      EXPECT_LE(i.bler, kFewPercent) << k;
      EXPECT_LE(i.kbps, i.TMIBPS * 16) << k;
      EXPECT_LE(i.fl_mean, 2501u) << k;  // the longest frame, in microseconds
      period += i.interval_length;
    }
    EXPECT_LE(period, 40000u);
    EXPECT_LE(r.remoteMac_activeCarriers, 917u);
    for (uint32_t percent : {r.remoteMac_BLER, r.channel_BLER}) EXPECT_LE(percent, kFewPercent);
    for (uint32_t percent : {r.remoteMac_timeEfficiency, r.channel_timeEfficiency}) EXPECT_LE(percent, 100u);
    EXPECT_LE(r.remoteMac_effectiveBPS, r.remoteMac_BPS);
    EXPECT_LE(r.remoteMac_BPS, r.remoteMac_cleanBPS);
    EXPECT_LT(r.remoteMac_meanAtt, 600u);  // tenths of a dB
    EXPECT_LE(r.remoteMac_pbo_tx_current, 30u);
  }
}

}  // namespace
