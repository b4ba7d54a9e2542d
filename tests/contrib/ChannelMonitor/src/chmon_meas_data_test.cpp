// Measurement record, type names and the Vyra header field tables.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "meas_data.h"
#include "process_vyra_meas.h"

using namespace chmon;

// All 23 names are distinct and none contains another, so searching for one name in a text cannot
// also match a different type.
TEST(ChmonMeasData, TypeNamesAreDistinctAndNoneContainsAnother) {
  std::set<std::string> names;
  for (int i = 0; i < kChannelMeasureTypeCount; ++i) names.insert(ChannelMeasureTypeToName[i]);
  EXPECT_EQ(names.size(), 23u);
  for (int i = 0; i < kChannelMeasureTypeCount; ++i)
    for (int j = 0; j < kChannelMeasureTypeCount; ++j)
      if (i != j) {
        EXPECT_EQ(std::string(ChannelMeasureTypeToName[i]).find(ChannelMeasureTypeToName[j]), std::string::npos)
            << ChannelMeasureTypeToName[j] << " inside " << ChannelMeasureTypeToName[i];
      }
  EXPECT_STREQ(ChannelMeasureTypeToName[SNR_MEASURE], "SNR_MEASURE");
  EXPECT_STREQ(ChannelMeasureTypeToName[BLER_MEASURE], "BLER_MEASURE");
  EXPECT_STREQ(ChannelMeasureTypeToName[SNR_FILT_MEASURE], "SNR_FILT_MEASURE");
  EXPECT_STREQ(ChannelMeasureTypeToName[AMAP_MEASURE], "AMAP_MEASURE");
  // A value outside the table gets an "Unknown" name with its hex value. -1 is shown as its 32-bit
  // pattern.
  EXPECT_EQ(ChannelMeasureTypeName(23), "Unknown (0x0017)");
  EXPECT_EQ(ChannelMeasureTypeName(-1), "Unknown (0xffffffff)");
}

// Spot-checks one field from each part of a default record, including the last of the interval
// entries, all of which must start empty or zero.
TEST(ChmonMeasData, NewRecordIsEmptyAndZero) {
  tS_MeasData r;
  EXPECT_EQ(r.band, HPAV);
  EXPECT_EQ(r.type, SNR_MEASURE);
  EXPECT_TRUE(r.values.empty());
  EXPECT_TRUE(r.auth_node.empty());
  EXPECT_TRUE(r.MC.empty());
  EXPECT_EQ(r.rx_gain, 0);
  EXPECT_EQ(r.family, 0);
  EXPECT_EQ(r.max_freq, 0);
  EXPECT_EQ(r.angle, THETA);
  EXPECT_EQ(r.SNRType, SNR_TYPE_SOUND);
  EXPECT_TRUE(r.BLERData.BLERAverage.empty());
  for (uint16_t v : r.BLERData.bps_per_int) EXPECT_EQ(v, 0);
  EXPECT_EQ(r.remoteMacIntervalInfo[7].isSpotBeamformed, 0u);
  EXPECT_EQ(r.channel_payloadLengthMean, 0u);
  EXPECT_EQ(r.snifferData.FLAVNonRobo, 0u);
  EXPECT_EQ(r.nDisabledCarriers, 0u);
}

TEST(ChmonMeasData, CopyKeepsWholeBlerBlockAndEmptyAssignmentEmptiesIt) {
  tS_MeasData full;
  std::vector<double>* series[] = {
      &full.BLERData.BLERAverage,         &full.BLERData.BLERAllBlocks,       &full.BLERData.BLERFirstBlocks,
      &full.BLERData.BLERFirstBlocksZoom, &full.BLERData.NbAllBlocks,         &full.BLERData.NbFirstBlocks,
      &full.BLERData.OkAllBlocks,         &full.BLERData.eoiBLERAllBlocks,    &full.BLERData.eoiBLERFirstBlocks,
      &full.BLERData.eoiBLERFirstBlocksZoom, &full.BLERData.eoiNbAllBlocks,   &full.BLERData.eoiNbFirstBlocks,
      &full.BLERData.eoiOkAllBlocks,      &full.BLERData.eosBLERAllBlocks,    &full.BLERData.eosBLERFirstBlocks,
      &full.BLERData.eosBLERFirstBlocksZoom, &full.BLERData.eosNbAllBlocks,   &full.BLERData.eosNbFirstBlocks,
      &full.BLERData.eosOkAllBlocks};
  // Series i is given i + 1 copies of i, so the 19 series all differ in length, and the last one,
  // eosOkAllBlocks, has 19.
  for (size_t i = 0; i < 19; ++i) series[i]->assign(i + 1, static_cast<double>(i));
  full.BLERData.channel_info = 0xDEADBEEF;
  for (int i = 0; i < 8; ++i) full.BLERData.bps_per_int[i] = static_cast<uint16_t>(100 + i);
  full.BLERData.total_BLER = 12.5;
  full.BLERData.effective_bps = 777;
  full.values.push_back({1, 2});
  full.lostSOF = {1, 2, 3};
  full.disabledCarriers.push_back({3, 4});

  // A copy keeps every BLER series and scalar. Assigning a default record afterwards must empty
  // every vector again.
  tS_MeasData copy = full;
  EXPECT_EQ(copy.BLERData.BLERAverage, full.BLERData.BLERAverage);
  EXPECT_EQ(copy.BLERData.eosOkAllBlocks.size(), 19u);
  EXPECT_EQ(copy.BLERData.channel_info, 0xDEADBEEFu);
  EXPECT_EQ(copy.BLERData.bps_per_int[7], 107);
  EXPECT_EQ(copy.BLERData.total_BLER, 12.5);
  EXPECT_EQ(copy.BLERData.effective_bps, 777u);
  EXPECT_EQ(copy.lostSOF.size(), 3u);

  copy = tS_MeasData();
  EXPECT_TRUE(copy.values.empty());
  EXPECT_TRUE(copy.BLERData.eosOkAllBlocks.empty());
  EXPECT_TRUE(copy.BLERData.BLERAverage.empty());
  EXPECT_TRUE(copy.lostSOF.empty());
  EXPECT_TRUE(copy.disabledCarriers.empty());
}

// The header field table as the payload layout states it: word, mask, shift.
TEST(ChmonMeasData, HeaderFieldTablesMatchThePayloadLayout) {
  // One header field: the 32-bit word it sits in, the mask over that word, and the shift to its
  // lowest bit.
  struct Row {
    unsigned word;
    uint32_t mask;
    unsigned shift;
  };
  const Row layout[30] = {
      {0, 0x000000FF, 0},  {0, 0x00000F00, 8},  {0, 0x0000F000, 12}, {0, 0x00FF0000, 16},
      {0, 0x3F000000, 24}, {0, 0xC0000000, 30}, {1, 0x0000001F, 0},  {1, 0x000003E0, 5},
      {1, 0x00000C00, 10}, {1, 0x00001000, 12}, {1, 0x0000E000, 13}, {1, 0x00010000, 16},
      {1, 0x000E0000, 17}, {1, 0xFFF00000, 20}, {2, 0xFFFFFFFF, 0},  {3, 0x000003FF, 0},
      {3, 0x000FFC00, 10}, {3, 0x00700000, 20}, {3, 0x01800000, 23}, {3, 0x02000000, 25},
      {3, 0xFC000000, 26}, {4, 0x0007FFFF, 0},  {4, 0x00080000, 19}, {4, 0x00700000, 20},
      {4, 0xFFC00000, 23}, {5, 0xFFFFFFFF, 0},  {5, 0xFFFFFFFF, 0},  {5, 0xFFFFFFFF, 0},
      {5, 0xFFFFFFFF, 0},  {5, 0xFFFFFFFF, 0}};
  // The three tables are indexed by field number, 30 fields each, and every one is compared with
  // the row above.
  for (int f = 0; f < 30; ++f) {
    SCOPED_TRACE(f);
    EXPECT_EQ(ProcessVyraMeasOffsetTable[f], layout[f].word);
    EXPECT_EQ(ProcessVyraMeasWordMaskTable[f], layout[f].mask);
    EXPECT_EQ(ProcessVyraMeasWordOffsetTable[f], layout[f].shift);
  }
}

TEST(ChmonMeasData, BlerSectionsEndAtThePayloadSize) {
  // Nine sections are chained so that each section's offset plus its size is the next section's
  // offset. The last section ends at 1764 bytes for the 50 Hz layout and at 1096 bytes for the 60
  // Hz one.
  EXPECT_EQ(ProcessVyraMeasBLEROffset50Hz[8] + ProcessVyraMeasBLERSize50Hz[8], 1764);
  EXPECT_EQ(ProcessVyraMeasBLEROffset60Hz[8] + ProcessVyraMeasBLERSize60Hz[8], 1096);
  for (int s = 0; s < 8; ++s) {
    EXPECT_EQ(ProcessVyraMeasBLEROffset50Hz[s] + ProcessVyraMeasBLERSize50Hz[s], ProcessVyraMeasBLEROffset50Hz[s + 1]);
    EXPECT_EQ(ProcessVyraMeasBLEROffset60Hz[s] + ProcessVyraMeasBLERSize60Hz[s], ProcessVyraMeasBLEROffset60Hz[s + 1]);
  }
}
