// The simulated adapter's precoding, tone-map precoding, bit-loading and amplitude-map indications decode
// into the records the viewers draw: both angles of each, both tone maps of a MIMO payload with the bits
// per symbol over both, the disabled carriers of the amplitude map.
#include <gtest/gtest.h>

#include "process_pensa_meas.h"
#include "process_vyra_meas.h"
#include "support/simadapter/sim_tonemap_indications.h"

namespace {

using simadapter::SimTonemapIndications;
using simadapter::TonemapIndication;

// The expected MC strings below are this address in lowercase hex, separated by colons.
const simadapter::Mac kRemote = {0x00, 0xB0, 0x52, 0x00, 0x00, 0x42};

// A fresh processor pair per indication, so no decoder state carries over from one indication to
// the next.
std::vector<chmon::tS_MeasData> Decode(const TonemapIndication& ind) {
  chmon::ProcessPensaMeas pensa;
  chmon::ProcessVyraMeas vyra(&pensa);
  std::vector<chmon::tS_MeasData> records;
  vyra.ProcessMeasure(records, ind.payload);
  return records;
}

// ExpectAngles uses ASSERT, so the first value out of [lo, hi] ends only this helper; the calling
// test goes on and still reports the failure.
void ExpectAngles(const chmon::tS_MeasData& r, double lo, double hi) {
  for (const auto& v : r.values) {
    ASSERT_GE(v.y, lo);
    ASSERT_LE(v.y, hi);
  }
}

TEST(SimTonemapIndications, PrecodingAndItsFilteredCompanionOverTheSameCarriers) {
  for (unsigned round = 0; round < 3; ++round) {
    // 1155 carriers; round % 8 is passed in and must come back as each record's interval (round 2
    // gives interval 2).
    const TonemapIndication prcd = SimTonemapIndications::Precoding(kRemote, 1155, round, round % 8);
    const auto records = Decode(prcd);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].type, chmon::PRCD_MEASURE);
    EXPECT_EQ(records[0].angle, chmon::THETA);
    EXPECT_EQ(records[1].angle, chmon::PHI);
    for (const auto& r : records) {
      EXPECT_EQ(r.values.size(), 1155u);
      EXPECT_EQ(r.path, prcd.path);
      EXPECT_EQ(r.interval, round % 8);
      EXPECT_EQ(r.MC, "00:b0:52:00:00:42");
    }
    // Theta values must stay within 0 to 90, and phi values within -180 to 180.
    ExpectAngles(records[0], 0, 90);
    ExpectAngles(records[1], -180, 180);

    const auto filt = Decode(SimTonemapIndications::PrecodingFilt(kRemote, 1155, round, round % 8));
    ASSERT_EQ(filt.size(), 2u);
    EXPECT_EQ(filt[0].type, chmon::PRCD_FILT_MEASURE);
    EXPECT_EQ(filt[0].angle, chmon::THETA);
    EXPECT_EQ(filt[1].angle, chmon::PHI);
    for (size_t k = 0; k < 2; ++k) {
      ASSERT_EQ(filt[k].values.size(), 1155u);
      // The filtered and plain records must end at the same x, within 1e-5, so both are drawn over
      // the same carriers.
      EXPECT_NEAR(filt[k].values.back().x, records[k].values.back().x, 1e-5);  // drawn over the same carriers
      EXPECT_EQ(filt[k].interval, round % 8);
    }
    ExpectAngles(filt[0], 0, 90);
    ExpectAngles(filt[1], -180, 180);
  }
  // The three transmit modes.
  EXPECT_EQ(SimTonemapIndications::PrcdPath(0), 12);
  // PrcdPath maps modes 1 and 2 to paths 4 and 0; mode 0 is checked just above.
  EXPECT_EQ(SimTonemapIndications::PrcdPath(1), 4);
  EXPECT_EQ(SimTonemapIndications::PrcdPath(2), 0);
}

TEST(SimTonemapIndications, TonemapPrecodingOfBothDirections) {
  struct Case {
    uint8_t code;
    uint16_t last;
    chmon::ChannelMeasureType type;
  };
  // Code 8 is the receive direction with last carrier 1228, and code 9 the transmit direction with
  // last carrier 2763.
  for (const Case& c : {Case{8, 1228, chmon::PRECO_TM_RX_MEASURE}, Case{9, 2763, chmon::PRECO_TM_TX_MEASURE}}) {
    // The 5 and the 0x21 come back as each record's interval and valid_tmi.
    const TonemapIndication ind = SimTonemapIndications::TonemapPrecoding(kRemote, c.code, c.last, 1, 5, 0x21);
    const auto records = Decode(ind);
    ASSERT_EQ(records.size(), 2u) << int(c.code);
    EXPECT_EQ(records[0].angle, chmon::TM_THETA);
    EXPECT_EQ(records[1].angle, chmon::TM_PSI);
    for (const auto& r : records) {
      EXPECT_EQ(r.type, c.type);
      // The point count is taken from what the builder reports in ind.points, not from a fixed
      // number.
      EXPECT_EQ(r.values.size(), ind.points);
      EXPECT_EQ(r.interval, 5);
      EXPECT_EQ(r.valid_tmi, 0x21);
    }
    ExpectAngles(records[0], 0, 90);
    ExpectAngles(records[1], -180, 180);
  }
}

TEST(SimTonemapIndications, BitLoadingOfOneAndOfBothToneMaps) {
  struct Case {
    uint8_t code;
    bool mimo;
    uint16_t last;
  };
  // Two MIMO cases and one SISO case; only the MIMO payloads give one record per tone map.
  for (const Case& c : {Case{6, true, 1228}, Case{7, true, 2763}, Case{6, false, 1228}}) {
    SCOPED_TRACE("code " + std::to_string(c.code) + (c.mimo ? " MIMO" : " SISO"));
    // The 2 here is the same value later passed to BitLoadingElement as its third argument, and 3
    // and 0x0B come back as the interval and valid_tmi.
    const TonemapIndication ind = SimTonemapIndications::BitLoading(kRemote, c.code, c.last, c.mimo, 2, 3, 0x0B);
    const auto records = Decode(ind);
    ASSERT_EQ(records.size(), c.mimo ? 2u : 1u);
    for (size_t p = 0; p < records.size(); ++p) {
      const auto& r = records[p];
      EXPECT_EQ(r.type, c.code == 6 ? chmon::BL_RX_MEASURE : chmon::BL_TX_MEASURE);
      EXPECT_EQ(r.path, p);
      EXPECT_EQ(r.interval, 3);
      EXPECT_EQ(r.valid_tmi, 0x0B);
      EXPECT_EQ(r.bps, ind.bps);
      ASSERT_EQ(r.values.size(), ind.points);
      // Only every 97th carrier is checked (0, 97, 194, …), each against BitsOf of the simulator's
      // element for that carrier and path.
      for (size_t i = 0; i < r.values.size(); i += 97)
        EXPECT_EQ(r.values[i].y, SimTonemapIndications::BitsOf(
                                     SimTonemapIndications::BitLoadingElement(i, static_cast<uint8_t>(p), 2)));
    }
    if (c.mimo) {
      // The first carrier differs between the two records, so the two tone maps are not copies of
      // each other.
      EXPECT_NE(records[0].values[0].y, records[1].values[0].y);  // two different tone maps
    }
  }
}

TEST(SimTonemapIndications, AmplitudeMapWithItsDisabledCarriers) {
  // An amplitude map over 1155 carriers, with the three carriers in the list disabled.
  const TonemapIndication ind = SimTonemapIndications::AmplitudeMap(1155, {100, 500, 1200}, 0);
  const auto records = Decode(ind);
  ASSERT_EQ(records.size(), 1u);
  const auto& r = records[0];
  EXPECT_EQ(r.type, chmon::AMAP_MEASURE);
  EXPECT_EQ(r.MC, "02:B7:5E:00:00:00");
  EXPECT_EQ(r.values.size(), 1155u);
  EXPECT_EQ(r.nDisabledCarriers, 3u);
  size_t spikes = 0;
  // Each disabled-carrier point at y == -50 adds 1 to the count (the bool is added as 0 or 1), so
  // all three must appear at that level.
  for (const auto& v : r.disabledCarriers) spikes += v.y == -50;
  EXPECT_EQ(spikes, 3u);
  // Every amplitude value must lie between -63.5 and 0.
  for (const auto& v : r.values) {
    ASSERT_LE(v.y, 0);
    ASSERT_GE(v.y, -63.5);
  }
}

}  // namespace
