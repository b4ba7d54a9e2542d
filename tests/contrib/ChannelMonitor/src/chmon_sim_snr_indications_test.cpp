// The simulated adapter's SNR indications decode into the records the SNR viewer draws: per path an SNR
// record of the chosen kind with its own gain, and the filtered, variance and alternate companions of
// both paths.
#include <gtest/gtest.h>

#include "process_pensa_meas.h"
#include "process_vyra_meas.h"
#include "support/simadapter/sim_snr_indications.h"

namespace {

using simadapter::SimSnrIndications;
using simadapter::SimSnrKind;

// The expected MC strings below are this address in lowercase hex, separated by colons.
const simadapter::Mac kRemote = {0x00, 0xB0, 0x52, 0x00, 0x00, 0x43};

TEST(SimSnrIndications, KindsAndPathsOfTheSnrRecords) {
  struct Case {
    SimSnrKind kind;
    chmon::tE_MeasSNRType expected;
  };
  // Each case pairs a simulated kind with the SNR type the decoder must report for it.
  const Case cases[] = {{SimSnrKind::Sound, chmon::SNR_TYPE_SOUND},
                        {SimSnrKind::BlindRobo, chmon::SNR_TYPE_BLIND_ROBO},
                        {SimSnrKind::BlindPayload, chmon::SNR_TYPE_BLIND_PAYLOAD}};
  chmon::ProcessPensaMeas pensa;
  chmon::ProcessVyraMeas vyra(&pensa);
  for (const Case& c : cases) {
    for (uint8_t path : {0, 1}) {
      // The trace id is the kind's value times ten plus the path, so a kind of value 2 on path 1
      // shows as 21.
      SCOPED_TRACE(int(c.kind) * 10 + path);
      // 1536 carriers. The 2 is the same value later passed to SnrDb as its third argument, and
      // the 5 comes back as the record's interval.
      auto ind = SimSnrIndications::Snr(kRemote, path, c.kind, 1536, 2, 5);
      std::vector<chmon::tS_MeasData> records;
      vyra.ProcessMeasure(records, ind.payload);
      ASSERT_EQ(records.size(), 1u);
      const auto& r = records[0];
      EXPECT_EQ(r.type, chmon::SNR_MEASURE);
      EXPECT_EQ(r.SNRType, c.expected);
      EXPECT_EQ(r.path, path);
      EXPECT_EQ(r.rx_gain, ind.gain);
      EXPECT_EQ(r.interval, 5);
      EXPECT_EQ(r.MC, "00:b0:52:00:00:43");
      ASSERT_EQ(r.values.size(), 1536u);
      // Carrier 100 must hold exactly the simulator's SNR for that carrier and path, with SnrDb's
      // last argument at 0.
      EXPECT_DOUBLE_EQ(r.values[100].y, SimSnrIndications::SnrDb(100, path, 2, 0));
    }
  }
  // Even with 8 carriers and zeros for the other arguments, the two paths get different gains.
  EXPECT_NE(SimSnrIndications::Snr(kRemote, 0, SimSnrKind::Sound, 8, 0, 0).gain,
            SimSnrIndications::Snr(kRemote, 1, SimSnrKind::Sound, 8, 0, 0).gain);
}

TEST(SimSnrIndications, RoundWithCompanionsOfBothPaths) {
  chmon::ProcessPensaMeas pensa;
  chmon::ProcessVyraMeas vyra(&pensa);
  // Records from every indication of the round go into one vector, so their order is the order in
  // which Round emits the indications.
  std::vector<chmon::tS_MeasData> records;
  for (const auto& ind : SimSnrIndications::Round(kRemote, SimSnrKind::BlindPayload, 1536, 1, 3))
    vyra.ProcessMeasure(records, ind.payload);
  struct Expected {
    chmon::ChannelMeasureType type;
    uint8_t path;
  };
  // The expected order is filtered, variance, alternate and then the SNR itself, each for path 0
  // and then path 1.
  const Expected expected[] = {{chmon::SNR_FILT_MEASURE, 0},   {chmon::SNR_FILT_MEASURE, 1},
                               {chmon::SNR_VARIANCE_MEASURE, 0}, {chmon::SNR_VARIANCE_MEASURE, 1},
                               {chmon::SNR_ALTER_MEASURE, 0},  {chmon::SNR_ALTER_MEASURE, 1},
                               {chmon::SNR_MEASURE, 0},        {chmon::SNR_MEASURE, 1}};
  ASSERT_EQ(records.size(), std::size(expected));
  for (size_t i = 0; i < records.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(records[i].type, expected[i].type);
    EXPECT_EQ(records[i].path, expected[i].path);
    EXPECT_EQ(records[i].interval, 3);
    EXPECT_EQ(records[i].MC, "00:b0:52:00:00:43");
    EXPECT_EQ(records[i].values.size(), 1536u);
  }
  // Index 1 is the filtered record of path 1 and index 5 the alternate one; they match SnrDb with
  // last argument 1 and 2 respectively.
  EXPECT_DOUBLE_EQ(records[1].values[10].y, SimSnrIndications::SnrDb(10, 1, 1, 1));  // filtered, path 2
  EXPECT_DOUBLE_EQ(records[5].values[10].y, SimSnrIndications::SnrDb(10, 1, 1, 2));  // alternate, path 2
  // The variance record's first and last values must differ.
  EXPECT_NE(records[2].values.front().y, records[2].values.back().y);              // three sub-bands
}

}  // namespace
