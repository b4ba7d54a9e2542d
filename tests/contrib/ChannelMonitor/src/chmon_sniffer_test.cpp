// Sniffer report decoding (Vyra code 15): ROBO and non-ROBO start-of-frame counters.
#include <gtest/gtest.h>

#include <ctime>
#include <vector>

#include "message_processor_sniffer.h"
#include "process_vyra_meas.h"
#include "support/chmon/meas_payload_builder.h"

using namespace chmon;
using namespace chmon_test;

namespace {

// Process runs a standalone MessageProcessorSniffer whose clock always returns 1700000000, so
// SecRecv can be checked exactly; it returns whatever ProcessMessage returns.
bool Process(const Bytes& payload, tS_MeasData& record) {
  MessageProcessorSniffer sniffer;
  sniffer.clock = [] { return std::time_t{1700000000}; };
  return sniffer.ProcessMessage(PayloadReader(payload.data(), payload.size()), record);
}

}  // namespace

TEST(ChmonSniffer, CountsStartOfFrameByToneMap) {
  const Bytes sof = SofFc(0x234, 3);
  Bytes sof_high_nibble = sof;
  // The 0x10 bit of byte 9 is set, yet the entry must still count as length 0x234.
  sof_high_nibble[9] |= 0x10;  // not part of the length
  // The expected tally: entries 1 and 3 are non-ROBO (0x234 + 0x100), entries 2 and 6 are ROBO
  // (0x3FF + 0x10), the 0x7B entry is read but not counted, and {0} is an empty entry.
  const Bytes payload = VyraSnifferPayload({
      SnifferEntryShort(0x00, sof_high_nibble),            // non-ROBO, 0x234
      SnifferEntryShort(0x00, Type5Fc(0x3FF, 2, false)),   // ROBO (index 2), 0x3FF
      SnifferEntryLong(0x00, Type5Fc(0x100, 7, true)),     // non-ROBO, long form
      SnifferEntryShort(0x7B, SofFc(0x777, 0)),            // consumed, not counted
      {0},                                                  // empty entry
      SnifferEntryKind2(SofFc(0x010, 1), {9, 9, 9}),       // ROBO, 0x10
  });
  tS_MeasData r;
  ASSERT_TRUE(Process(payload, r));
  EXPECT_EQ(r.type, SNIFFER_MEASURE);
  EXPECT_EQ(r.snifferData.SOFNonRobo, 2u);
  EXPECT_EQ(r.snifferData.FLAVNonRobo, 0x234u + 0x100);
  EXPECT_EQ(r.snifferData.SOFRobo, 2u);
  EXPECT_EQ(r.snifferData.FLAVRobo, 0x3FFu + 0x10);
  // SecRecv comes from the injected clock, not from the payload.
  EXPECT_EQ(r.SecRecv, 1700000000u);
  EXPECT_TRUE(r.MC.empty());
  // This report has an empty MC and carries family 2, generation 2 and chip id 8.
  EXPECT_EQ(r.family, 2);
  EXPECT_EQ(r.generation, 2);
  EXPECT_EQ(r.chip_id, 8);
}

TEST(ChmonSniffer, NoEntriesGivesZeroCounters) {
  tS_MeasData r;
  // Preset to 99 so the check below shows that an empty report resets the counter instead of
  // leaving it as it was.
  r.snifferData.SOFRobo = 99;
  ASSERT_TRUE(Process(VyraSnifferPayload({}), r));
  EXPECT_EQ(r.snifferData.SOFRobo, 0u);
  EXPECT_EQ(r.snifferData.FLAVNonRobo, 0u);
}

TEST(ChmonSniffer, EntriesBeyondTheBudgetReadAsEmpty) {
  tS_MeasData r;
  // VyraSnifferPayload gets 200 as its second argument; only the one real entry is counted, and
  // the rest read as empty.
  ASSERT_TRUE(Process(VyraSnifferPayload({SnifferEntryShort(0, SofFc(5, 5))}, 200), r));
  EXPECT_EQ(r.snifferData.SOFNonRobo, 1u);
}

// The defect string names each test instance, through the name generator of the suite below.
struct SnifferRefusal {
  const char* defect;
  Bytes payload;
};
class ChmonSnifferRefused : public ::testing::TestWithParam<SnifferRefusal> {};

// A refused payload must fail both in the standalone processor and through ProcessVyraMeas, where
// it must give no records.
TEST_P(ChmonSnifferRefused, GivesNoRecord) {
  tS_MeasData r;
  EXPECT_FALSE(Process(GetParam().payload, r));
  ProcessPensaMeas pensa;
  ProcessVyraMeas vyra(&pensa);
  std::vector<tS_MeasData> records;
  vyra.ProcessMeasure(records, GetParam().payload);
  EXPECT_TRUE(records.empty());
}

// Writes the length into bytes 10 and 11, low byte first: a length of 3 becomes 0x03, 0x00.
Bytes WithLength(Bytes payload, uint16_t length) {
  payload[10] = length & 0xFF;
  payload[11] = length >> 8;
  return payload;
}

// The refusals: lengths of 1 and 3 on an otherwise empty report, an invalid entry of kind 3 that
// follows a counted entry and so rejects the whole report, and a bare 12-byte header.
INSTANTIATE_TEST_SUITE_P(
    Table, ChmonSnifferRefused,
    ::testing::Values(
        SnifferRefusal{"length_one_short", WithLength(VyraSnifferPayload({}), 1)},
        SnifferRefusal{"length_one_long", WithLength(VyraSnifferPayload({}), 3)},
        SnifferRefusal{"invalid_kind_after_counted",
                       VyraSnifferPayload({SnifferEntryShort(0, SofFc(1, 5)), {3}})},
        SnifferRefusal{"header_truncated", Bytes{0xFF, 15, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}}),
    [](const ::testing::TestParamInfo<SnifferRefusal>& info) { return std::string(info.param.defect); });

// Here the real clock is used, so SecRecv is only bounded by the times taken before and after the
// call.
TEST(ChmonSniffer, VyraRecordIsStampedNow) {
  ProcessPensaMeas pensa;
  ProcessVyraMeas vyra(&pensa);
  std::vector<tS_MeasData> records;
  const std::time_t before = std::time(nullptr);
  vyra.ProcessMeasure(records, VyraSnifferPayload({SnifferEntryShort(0, SofFc(1, 5))}));
  const std::time_t after = std::time(nullptr);
  ASSERT_EQ(records.size(), 1u);
  EXPECT_GE(records[0].SecRecv, static_cast<uint32_t>(before));
  EXPECT_LE(records[0].SecRecv, static_cast<uint32_t>(after));
  EXPECT_EQ(records[0].snifferData.SOFNonRobo, 1u);
}
