// Vyra filtered SNR (codes 10 and 17) with the boundary-list registry, and SNR variance (code 16).
#include <gtest/gtest.h>

#include <vector>

#include "process_vyra_meas.h"
#include "support/chmon/meas_payload_builder.h"

using namespace chmon;
using namespace chmon_test;

namespace {

// One decoder pair per test, shared by every Decode call in it. A boundary-list length learned
// from one payload is still there for the next, and the registry tests depend on that call order.
class ChmonVyraSnrFilt : public ::testing::Test {
 protected:
  std::vector<tS_MeasData> Decode(const Bytes& payload) {
    std::vector<tS_MeasData> records;
    vyra.ProcessMeasure(records, payload);
    return records;
  }
  // Declared before vyra so it is built first, and the pointer handed to vyra's constructor refers
  // to a constructed object.
  ProcessPensaMeas pensa;
  ProcessVyraMeas vyra{&pensa};
};

double CarrierIndexMHz(double n) { return n * 75.0 / 3072 + 1.80664; }

// Header flag bits combined into the flags argument of VyraSnrFiltPayload.
constexpr uint8_t kHpav20 = 0x04, kMimo = 0x08, kNoGrouping = 0x10, kOwnLength = 0x20;

// An HPAV 2.0 payload without its own list length whose boundary list is found by the search:
// boundaries 1228 and 1300, 3454 active carriers, 700 groups of value 40 (10 dB).
Bytes SearchablePayload(uint8_t code, const uint8_t* mac = kMacA) {
  return VyraSnrFiltPayload(code, 1, kHpav20, {1228, 1300}, 3454, 700, Bytes(700, 40), mac);
}

}  // namespace

TEST_F(ChmonVyraSnrFilt, OwnLengthZeroPutsValuesAtByte17) {
  // kOwnLength with an empty list: three active carriers, three values, no grouping.
  const Bytes payload = VyraSnrFiltPayload(10, 3, kHpav20 | kNoGrouping | kOwnLength, {}, 3, 3, {4, 8, 12});
  ASSERT_EQ(payload[11], 3);  // n_active_carriers at bytes 11 and 12
  ASSERT_EQ(payload[17], 4);
  const auto records = Decode(payload);
  ASSERT_EQ(records.size(), 1u);
  const tS_MeasData& r = records[0];
  EXPECT_EQ(r.type, SNR_FILT_MEASURE);
  EXPECT_EQ(r.interval, 3);
  EXPECT_EQ(r.path, 0);
  EXPECT_EQ(r.rx_gain, 0);
  ASSERT_EQ(r.values.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_DOUBLE_EQ(r.values[i].x, CarrierIndexMHz(i));
    // Value bytes are divided by 4, so 4, 8 and 12 give 1, 2 and 3.
    EXPECT_DOUBLE_EQ(r.values[i].y, i + 1.0);
  }
  EXPECT_DOUBLE_EQ(r.max_freq, CarrierIndexMHz(3));
}

// Code 0 groups of 4 with a boundary at carrier 83 (index 9): the group before it is cut to the
// two carriers up to the boundary and takes the value after it; two values are then passed over.
TEST_F(ChmonVyraSnrFilt, GroupsNeverStraddleABoundary) {
  Bytes values;
  for (int i = 0; i < 8; ++i) values.push_back(static_cast<uint8_t>(4 * (i + 1)));
  // 16 active carriers and 8 value bytes of 4 * (i + 1), so the k-th value reads k after division
  // by 4.
  const auto records = Decode(VyraSnrFiltPayload(10, 0, kHpav20 | kOwnLength, {83}, 16, 8, values));
  ASSERT_EQ(records.size(), 1u);
  // Value 4 never appears, and value 6 covers only the last two positions because 16 active
  // carriers end the record.
  const double expected[] = {1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 5, 5, 5, 5, 6, 6};
  ASSERT_EQ(records[0].values.size(), 16u);  // the last group's overshoot is cut
  for (int i = 0; i < 16; ++i) {
    EXPECT_DOUBLE_EQ(records[0].values[i].x, CarrierIndexMHz(i));
    EXPECT_DOUBLE_EQ(records[0].values[i].y, expected[i]) << i;
  }
}

TEST_F(ChmonVyraSnrFilt, MimoGivesOneRecordPerPath) {
  // Code 17 with MIMO and no grouping: two carriers, with values for path 0 (4, 4) followed by
  // path 1 (8, 8), giving 1 and 2.
  const auto records = Decode(VyraSnrFiltPayload(17, 2, kHpav20 | kMimo | kNoGrouping | kOwnLength, {}, 2, 2,
                                                 {4, 4, 8, 8}));
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].type, SNR_ALTER_MEASURE);
  EXPECT_EQ(records[0].path, 0);
  EXPECT_EQ(records[1].path, 1);
  EXPECT_DOUBLE_EQ(records[0].values[1].y, 1);
  EXPECT_DOUBLE_EQ(records[1].values[1].y, 2);
  // The second path's values must be there.
  EXPECT_TRUE(Decode(VyraSnrFiltPayload(10, 2, kHpav20 | kMimo | kNoGrouping | kOwnLength, {}, 2, 2, {4, 4, 8}))
                  .empty());
}

TEST_F(ChmonVyraSnrFilt, Hpav11SpreadsOverTheToneMask) {
  Bytes values(kUsedCarriers, 0);
  values[0] = 40;
  // HPAV 1.1 layout: 1155 positions and kUsedCarriers value bytes; 40 / 4 = 10 at the first used
  // carrier.
  const auto records = Decode(VyraSnrFiltPayload(10, 6, kOwnLength, {}, 1155, 917, values));
  ASSERT_EQ(records.size(), 1u);
  ASSERT_EQ(records[0].values.size(), 1155u);
  EXPECT_DOUBLE_EQ(records[0].values[UsedCarriers()[0]].y, 10);
  EXPECT_EQ(records[0].interval, 6);
  // Fewer value bytes than used carriers.
  EXPECT_TRUE(Decode(VyraSnrFiltPayload(10, 6, kOwnLength, {}, 1155, 100, Bytes(916, 0))).empty());
}

TEST_F(ChmonVyraSnrFilt, Type12FindsTheListLengthAndType20ReusesIt) {
  // Code 17 does not search. It only reuses a length already stored for this MAC, and none is
  // stored yet.
  EXPECT_TRUE(Decode(SearchablePayload(17)).empty());  // nothing known for this adapter yet
  // Code 10 without its own length searches for the list, finds boundaries 1228 and 1300, decodes,
  // and stores the length for this MAC.
  const auto found = Decode(SearchablePayload(10));
  ASSERT_EQ(found.size(), 1u);
  ASSERT_EQ(found[0].values.size(), 3454u);
  for (const auto& v : found[0].values) ASSERT_DOUBLE_EQ(v.y, 10);
  EXPECT_DOUBLE_EQ(found[0].max_freq, CarrierIndexMHz(3454));
  EXPECT_EQ(vyra.BoundaryCarriers()[0], 1228);
  EXPECT_EQ(vyra.BoundaryCarriers()[1], 1300);
  // The zero after the two found boundaries ends the list.
  EXPECT_EQ(vyra.BoundaryCarriers()[2], 0);

  // Same MAC and same layout, so code 17 now succeeds with the stored length.
  const auto alter = Decode(SearchablePayload(17));
  ASSERT_EQ(alter.size(), 1u);
  EXPECT_EQ(alter[0].type, SNR_ALTER_MEASURE);
  EXPECT_EQ(alter[0].values.size(), 3454u);
}

TEST_F(ChmonVyraSnrFilt, NinthAdapterIsNotRemembered) {
  uint8_t mac[6] = {0x02, 0, 0, 0, 0, 0};
  // Nine distinct MACs each decode with code 10, which stores a length for each MAC the registry
  // keeps.
  for (uint8_t i = 1; i <= 9; ++i) {
    mac[5] = i;
    ASSERT_EQ(Decode(SearchablePayload(10, mac)).size(), 1u) << int(i);
  }
  mac[5] = 9;
  // The ninth MAC decoded but was not stored, so code 17 finds nothing for it, while the eighth is
  // still known.
  EXPECT_TRUE(Decode(SearchablePayload(17, mac)).empty());
  mac[5] = 8;
  EXPECT_EQ(Decode(SearchablePayload(17, mac)).size(), 1u);
}

TEST_F(ChmonVyraSnrFilt, NoMatchingPositionAssumes38Bytes) {
  // 19 boundary words that never look like the end of a list, then 1000 active carriers (not 1228).
  PayloadBuilder b = VyraCommon(10);
  b.u8(0).u8(0x00);
  for (int i = 0; i < 19; ++i) b.le16(static_cast<uint16_t>(2000 + i));
  // What VyraCommon wrote, plus two header bytes, plus 19 * 2 = 38 bytes of words.
  ASSERT_EQ(b.size(), 48u);
  b.le16(1000).le16(10).le16(0).fill(kUsedCarriers, 8);
  PayloadReader reader(b.get().data(), b.size());
  // No position looks like a list end, so the search falls back to 38 bytes, which here is exactly
  // the 19 words written.
  EXPECT_EQ(ProcessVyraMeas::FindBoundaryVectorLength(reader, false), 38u);
  const auto records = Decode(b.get());
  ASSERT_EQ(records.size(), 1u);
  // 1155 values means the data after the 38-byte list was read with the HPAV 1.1 tone-mask layout.
  EXPECT_EQ(records[0].values.size(), 1155u);
}

TEST_F(ChmonVyraSnrFilt, TruncatedType12LeavesNoLengthBehind) {
  Bytes cut = SearchablePayload(10);
  cut.resize(cut.size() - 1);  // one value byte short
  // Refused because a value byte is missing.
  EXPECT_TRUE(Decode(cut).empty());
  // The failed code 10 stored no length, so code 17 for the same MAC is still refused.
  EXPECT_TRUE(Decode(SearchablePayload(17)).empty());
}

struct FiltRefusal {
  const char* defect;
  Bytes payload;
};
class ChmonVyraSnrFiltRefused : public ::testing::TestWithParam<FiltRefusal> {};

// Fresh decoder per case, so no stored length from another case can change the outcome.
TEST_P(ChmonVyraSnrFiltRefused, GivesNoRecord) {
  ProcessPensaMeas pensa;
  ProcessVyraMeas vyra(&pensa);
  std::vector<tS_MeasData> records;
  vyra.ProcessMeasure(records, GetParam().payload);
  EXPECT_TRUE(records.empty()) << GetParam().defect;
}

INSTANTIATE_TEST_SUITE_P(
    Table, ChmonVyraSnrFiltRefused,
    ::testing::Values(
        FiltRefusal{"list_longer_than_table",
                    VyraSnrFiltPayload(10, 0, kHpav20 | kOwnLength | kNoGrouping, std::vector<uint16_t>(65, 100), 4,
                                       4, Bytes(4, 1))},
        FiltRefusal{"active_carriers_above_3454",
                    VyraSnrFiltPayload(10, 0, kHpav20 | kOwnLength, {}, 3455, 1, Bytes(1, 1))},
        FiltRefusal{"groups_exceed_active_carriers",
                    VyraSnrFiltPayload(10, 0, kHpav20 | kOwnLength, {}, 4, 5, Bytes(5, 1))},
        FiltRefusal{"values_shorter_than_groups",
                    VyraSnrFiltPayload(10, 0, kHpav20 | kOwnLength, {}, 40, 10, Bytes(9, 1))},
        FiltRefusal{"header_words_outside", Bytes{0xFF, 10, 0, 0, 0, 0, 0, 0, 0, 0x20, 0, 0, 0}}),
    [](const ::testing::TestParamInfo<FiltRefusal>& info) { return std::string(info.param.defect); });

TEST(ChmonVyraSnrVar, ValuesPerSubBandUntilTheLastBoundary) {
  ProcessPensaMeas pensa;
  ProcessVyraMeas vyra(&pensa);
  std::vector<tS_MeasData> records;
  // 0x02 asks for two paths and 5 << 2 places interval 5 above it. Sub-bands end at carriers 100
  // and 200, and the last-carrier field is 300. Values are 64 and 128 for path 0, then 32 and 16
  // for path 1.
  vyra.ProcessMeasure(records, VyraSnrVarPayload(0x02 | (5 << 2), 300, {100, 200}, {64, 128, 32, 16}));
  ASSERT_EQ(records.size(), 2u);
  for (int path = 0; path < 2; ++path) {
    const tS_MeasData& r = records[path];
    EXPECT_EQ(r.type, SNR_VARIANCE_MEASURE);
    EXPECT_EQ(r.path, path);
    EXPECT_EQ(r.interval, 5);
    // Output stops at the last boundary, 200, not at 300: carriers 74..200 give 127 values.
    ASSERT_EQ(r.values.size(), 127u);
    EXPECT_DOUBLE_EQ(r.values[0].x, 74 * 75.0 / 3072);
    EXPECT_DOUBLE_EQ(r.values[26].x, 100 * 75.0 / 3072);
    // Index 26 is carrier 100, still in the first sub-band. Values scale by 10/64, so 64 gives 10
    // and 32 gives 5.
    EXPECT_DOUBLE_EQ(r.values[26].y, path == 0 ? 10 : 5);
    // Index 27, carrier 101, starts the second sub-band: 128 gives 20 and 16 gives 2.5.
    EXPECT_DOUBLE_EQ(r.values[27].y, path == 0 ? 20 : 2.5);
    EXPECT_DOUBLE_EQ(r.values[126].x, 200 * 75.0 / 3072);
    // max_freq uses position 127 with the offset, while the x values use absolute carrier numbers.
    EXPECT_DOUBLE_EQ(r.max_freq, CarrierIndexMHz(127));
  }
}

TEST(ChmonVyraSnrVar, MalformedHeadersAreRefused) {
  ProcessPensaMeas pensa;
  ProcessVyraMeas vyra(&pensa);
  std::vector<tS_MeasData> records;
  vyra.ProcessMeasure(records, VyraSnrVarPayload(0, 300, {}, {}));             // no sub-band
  vyra.ProcessMeasure(records, VyraSnrVarPayload(0, 60, {100}, {1}));          // last carrier below the first
  vyra.ProcessMeasure(records, VyraSnrVarPayload(0x02, 300, {100}, {1}));      // second path missing
  vyra.ProcessMeasure(records, VyraSnrVarPayload(0, 300, {100, 200}, {1}));    // values missing
  // All four calls append to one vector, so an empty vector means none of them produced a record.
  EXPECT_TRUE(records.empty());
}
