// The simulated adapter's CFR and FFT indications decode into the records the viewers draw: one module
// and one phase record per MIMO path, one spectrum record per receive path, each with its own gain.
#include <gtest/gtest.h>

#include <set>

#include "process_pensa_meas.h"
#include "process_vyra_meas.h"
#include "support/simadapter/sim_carrier_indications.h"

namespace {

using simadapter::SimCarrierIndications;

const simadapter::Mac kRemote = {0x00, 0xB0, 0x52, 0x00, 0x00, 0x42};

TEST(SimCarrierIndications, CfrOfTheFourMimoPathsWithTheirGains) {
  chmon::ProcessPensaMeas pensa;
  chmon::ProcessVyraMeas vyra(&pensa);
  for (unsigned round = 0; round < 3; ++round) {
    std::set<int32_t> gains;
    for (const auto& ind : SimCarrierIndications::CfrRound(kRemote, 1536, round)) {
      std::vector<chmon::tS_MeasData> records;
      vyra.ProcessMeasure(records, ind.payload);
      ASSERT_EQ(records.size(), 2u) << "path " << int(ind.path);
      EXPECT_EQ(records[0].type, chmon::CFR_MODULE_MEASURE);
      EXPECT_EQ(records[1].type, chmon::CFR_PHASE_MEASURE);
      for (const auto& r : records) {
        EXPECT_EQ(r.path, ind.path);
        EXPECT_EQ(r.rx_gain, ind.gain);
        EXPECT_EQ(r.values.size(), 1536u);
        EXPECT_EQ(r.MC, "00:b0:52:00:00:42");
        EXPECT_EQ(r.interval, round % 8);
      }
      for (const auto& v : records[1].values) {
        EXPECT_GE(v.y, -180);
        EXPECT_LE(v.y, 180);
      }
      gains.insert(ind.gain);
    }
    EXPECT_EQ(gains.size(), 4u);  // varied gains: no two paths alike
  }
}

TEST(SimCarrierIndications, FftOfBothPathsWithTheirGains) {
  chmon::ProcessPensaMeas pensa;
  chmon::ProcessVyraMeas vyra(&pensa);
  for (unsigned round = 0; round < 2; ++round) {
    const auto inds = SimCarrierIndications::FftRound(kRemote, 4096, round);
    ASSERT_EQ(inds.size(), 2u);
    EXPECT_NE(inds[0].gain, inds[1].gain);
    for (const auto& ind : inds) {
      std::vector<chmon::tS_MeasData> records;
      vyra.ProcessMeasure(records, ind.payload);
      ASSERT_EQ(records.size(), 1u);
      const chmon::tS_MeasData& r = records[0];
      EXPECT_EQ(r.type, chmon::FFT_MEASURE);
      EXPECT_EQ(r.path, ind.path);
      EXPECT_EQ(r.rx_gain, ind.gain);
      // 4,096 samples over 100 MHz from the first carrier at 1.8 MHz on.
      EXPECT_EQ(r.values.size(), 4096u - 74u);
      EXPECT_GE(r.values.front().x, chmon::kFirstCarrierMHz);
      for (const auto& v : r.values) {
        EXPECT_GE(v.y, -200);
        EXPECT_LT(v.y, -50);
      }
    }
  }
}

}  // namespace
