// The simulated adapter's sniffer reports and data indications decode into the records the sniffer and
// raw-data viewers show: the ROBO and non-ROBO counters of a report, and the three data records of an
// indication with its 1-, 2- or 4-byte samples.
#include <gtest/gtest.h>

#include "process_pensa_meas.h"
#include "process_vyra_meas.h"
#include "support/simadapter/sim_raw_indications.h"

namespace {

using simadapter::SimRawIndications;

// Decode builds a fresh Pensa and Vyra processor pair for each payload, so nothing kept from an
// earlier payload can shape the next one's records; it returns whatever ProcessMeasure appended,
// which is empty when nothing decoded.
std::vector<chmon::tS_MeasData> Decode(const simadapter::Bytes& payload) {
  chmon::ProcessPensaMeas pensa;
  chmon::ProcessVyraMeas vyra(&pensa);
  std::vector<chmon::tS_MeasData> records;
  vyra.ProcessMeasure(records, payload);
  return records;
}

TEST(SimRawIndications, SnifferReportCountsFramesOfBothKinds) {
  // Each round's report is checked against SnifferFlav of that same round, so the expected
  // counters come from the simulator and not from constants in the test.
  for (unsigned round : {0u, 1u, 6u}) {
    const simadapter::Bytes payload = SimRawIndications::SnifferReport(round);
    // The whole report must fit in at most 1480 bytes.
    EXPECT_LE(payload.size(), 1480u) << "one frame";
    const auto records = Decode(payload);
    ASSERT_EQ(records.size(), 1u);
    const auto& s = records[0].snifferData;
    const auto want = SimRawIndications::SnifferFlav(round);
    EXPECT_EQ(records[0].type, chmon::SNIFFER_MEASURE);
    EXPECT_EQ(s.SOFRobo, want.sofRobo);
    EXPECT_EQ(s.SOFNonRobo, want.sofNonRobo);
    EXPECT_EQ(s.FLAVRobo, want.robo);
    EXPECT_EQ(s.FLAVNonRobo, want.nonRobo);
    EXPECT_GT(s.FLAVRobo, 0u);
    // Both totals must be nonzero, and the non-ROBO total must be larger than the ROBO one.
    EXPECT_GT(s.FLAVNonRobo, s.FLAVRobo);
  }
}

TEST(SimRawIndications, DataSamplesOfEachWidth) {
  for (unsigned round = 0; round < 6; ++round) {
    SCOPED_TRACE(round);
    const auto records = Decode(SimRawIndications::DataIndication(round));
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].type, chmon::DATA_CURVE_MEASURE);
    EXPECT_EQ(records[1].type, chmon::DATA_HISTO_MEASURE);
    EXPECT_EQ(records[2].type, chmon::DATA_LOG_MEASURE);
    const std::vector<double> want = SimRawIndications::DataSamples(round);
    // All three records carry the same samples: x is the sample index (0, 1, 2, …) and y is the
    // value DataSamples gives for that index.
    for (const auto& r : records) {
      ASSERT_EQ(r.values.size(), want.size());
      for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(r.values[i].x, static_cast<double>(i));
        EXPECT_EQ(r.values[i].y, want[i]) << i;
      }
    }
  }
  // Round 2's first sample must be negative and round 1's sample 49 must be above 255, so both
  // wider sample kinds are really exercised.
  EXPECT_LT(SimRawIndications::DataSamples(2)[0], 0) << "4-byte samples are signed";
  EXPECT_GT(SimRawIndications::DataSamples(1)[49], 255) << "2-byte samples beyond one byte";
}

}  // namespace
