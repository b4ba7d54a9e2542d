// Vyra statistics decoders: BLER, FLR, overview, data and amplitude map.
#include <gtest/gtest.h>

#include <vector>

#include "process_vyra_meas.h"
#include "support/chmon/meas_payload_builder.h"

using namespace chmon;
using namespace chmon_test;

namespace {

// Fresh decoder per call; no state is shared between payloads.
std::vector<tS_MeasData> Decode(const Bytes& payload) {
  ProcessPensaMeas pensa;
  ProcessVyraMeas vyra(&pensa);
  std::vector<tS_MeasData> records;
  vyra.ProcessMeasure(records, payload);
  return records;
}

// A 60 Hz BLER payload: interval 0 has a = 5, b = 20; every slot rate 51 (20 %); section 5 starts
// 10, 20, 30, 40, 50, 60; every interval 100 bits per symbol; block counts `nibbles` per byte.
Bytes Bler60(uint8_t nibbles) {
  const BlerLayout& l = kBler60Hz;
  PayloadBuilder b = VyraBlerBase(l);
  // Interval 0 gets a = 5 and b = 20, with b placed 4 * intervals bytes after a. So BLERAverage[0]
  // = 5 / 20 * 100 = 25, and intervals left at b = 0 report 0.
  b.set32(l.offset[0], 5).set32(l.offset[0] + 4 * l.intervals, 20);
  // Rate 51 out of 255 is 20 percent, the value BLERAllBlocks reports.
  for (size_t s = 0; s < l.size[1]; ++s) b.set8(l.offset[1] + s, 51);
  for (size_t s = 0; s < l.size[2]; ++s) b.set8(l.offset[2] + s, 51);
  // 255 in this section gives the 100 percent seen in BLERFirstBlocksZoom.
  for (size_t s = 0; s < l.size[3]; ++s) b.set8(l.offset[3] + s, 255);
  for (unsigned i = 0; i < l.intervals; ++i) b.set16(l.offset[4] + 2 * i, 100);
  // Six slot boundaries 10..60, which pick the "eoi" and "eos" slots checked below.
  for (int k = 0; k < 6; ++k) b.set8(l.offset[5] + k, static_cast<uint8_t>(10 * (k + 1)));
  b.set32(l.offset[6], 0x00640A03);
  // 0x21 puts 1 in the low nibble and 2 in the high nibble of each byte.
  for (size_t k = 0; k < l.size[7]; ++k) b.set8(l.offset[7] + k, 0x21);
  // Section 8 takes the caller's nibbles; 0x00 leaves every all-blocks count at zero.
  for (size_t k = 0; k < l.size[8]; ++k) b.set8(l.offset[8] + k, nibbles);
  return b.get();
}

}  // namespace

TEST(ChmonVyraBler, SixtyHertzLayout) {
  const auto records = Decode(Bler60(0x00));
  ASSERT_EQ(records.size(), 1u);
  const tS_MeasData& r = records[0];
  const tS_BLERData& d = r.BLERData;
  EXPECT_EQ(r.type, BLER_MEASURE);
  EXPECT_EQ(r.is60Hz, 1);
  EXPECT_EQ(r.MC, "00:11:22:33:44:55");
  // 60 Hz layout: six intervals, 120 slots, and 720 = 6 * 120 block-count entries.
  ASSERT_EQ(d.BLERAverage.size(), 6u);
  EXPECT_DOUBLE_EQ(d.BLERAverage[0], 25);
  EXPECT_DOUBLE_EQ(d.BLERAverage[1], 0);  // b = 0
  EXPECT_EQ(d.BLERAllBlocks.size(), 120u);
  EXPECT_EQ(d.BLERFirstBlocks.size(), 120u);
  EXPECT_EQ(d.OkAllBlocks.size(), 120u);
  EXPECT_EQ(d.BLERFirstBlocksZoom.size(), 40u);
  EXPECT_EQ(d.eoiBLERFirstBlocksZoom.size(), 40u);
  EXPECT_EQ(d.NbFirstBlocks.size(), 720u);
  EXPECT_EQ(d.NbAllBlocks.size(), 720u);
  EXPECT_DOUBLE_EQ(d.BLERAllBlocks[0], 20);
  EXPECT_DOUBLE_EQ(d.BLERFirstBlocksZoom[0], 100);
  EXPECT_DOUBLE_EQ(d.NbFirstBlocks[0], 16 * 100.0 / 255);  // low nibble first
  EXPECT_DOUBLE_EQ(d.NbFirstBlocks[1], 2 * 16 * 100.0 / 255);
  EXPECT_EQ(d.channel_info, 0x00640A03u);
  // Only six intervals were filled, so index 6 reads 0.
  EXPECT_EQ(d.bps_per_int[5], 100);
  EXPECT_EQ(d.bps_per_int[6], 0);
  EXPECT_EQ(d.total_BLER, 0);  // no blocks at all
  // With no blocks, effective_bps is 0 as well.
  EXPECT_EQ(d.effective_bps, 0u);

  // Interval ends at slots 10..50 are "eoi"; slot 60, where the quarter's last entry stands, is "eos".
  for (size_t s = 0; s < 120; ++s) {
    const bool eoi = s == 9 || s == 19 || s == 29 || s == 39 || s == 49;
    // Interval-end slots report 100 - 20 = 80 instead of the rate; slot 60 is reported in the eos
    // vector instead of the eoi one.
    EXPECT_DOUBLE_EQ(d.eoiBLERAllBlocks[s], eoi ? 80 : 0) << s;
    EXPECT_DOUBLE_EQ(d.eosBLERAllBlocks[s], s == 59 ? 80 : 0) << s;
  }
  EXPECT_DOUBLE_EQ(d.eoiBLERFirstBlocksZoom[9], 0);  // 100 - 100
  // Slot 10 (odd index): six rows of high nibble 2.
  EXPECT_DOUBLE_EQ(d.eoiNbFirstBlocks[9], 100 - 6 * 2 * 16 * 100.0 / 255);
  // Section 8 is all zero here, so this reads 100 - 0.
  EXPECT_DOUBLE_EQ(d.eoiNbAllBlocks[9], 100);
  EXPECT_DOUBLE_EQ(d.eosOkAllBlocks[59], 100);
}

TEST(ChmonVyraBler, TotalsFromBlockCounts) {
  // 0x11 gives count 1 in both nibbles of every section 8 byte.
  const auto records = Decode(Bler60(0x11));
  ASSERT_EQ(records.size(), 1u);
  const tS_BLERData& d = records[0].BLERData;
  const double per_slot = 6 * 16 * 100.0 / 255;  // six rows of count 1
  // 80 percent of about 37.647 per slot gives about 30.12.
  EXPECT_NEAR(d.OkAllBlocks[0], 80 * per_slot / 100, 1e-9);
  EXPECT_NEAR(d.total_BLER, 20, 1e-9);
  // Each slot: floor(80 * 100 / 100 * 37.647) = 3011; 120 slots over floor(T) = 4517 blocks.
  EXPECT_EQ(d.effective_bps, 120u * 3011 / 4517);
}

TEST(ChmonVyraBler, FiftyHertzLayoutAndOtherSizes) {
  // The 50 Hz base layout decodes on its own: eight intervals and 160 slots, so 1280 = 8 * 160
  // block counts.
  PayloadBuilder b = VyraBlerBase(kBler50Hz);
  const auto records = Decode(b.get());
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].is60Hz, 0);
  EXPECT_EQ(records[0].BLERData.BLERAverage.size(), 8u);
  EXPECT_EQ(records[0].BLERData.NbAllBlocks.size(), 1280u);
  EXPECT_EQ(records[0].BLERData.eosNbAllBlocks.size(), 160u);
  // Each of these payload lengths must produce no record.
  for (size_t size : {size_t{1095}, size_t{1097}, size_t{1763}, size_t{1765}}) {
    PayloadBuilder other = VyraBlerBase(kBler50Hz);
    other.resize(size);
    EXPECT_TRUE(Decode(other.get()).empty()) << size;
  }
}

TEST(ChmonVyraFlr, RatiosPerSlot) {
  const std::vector<std::pair<uint8_t, uint8_t>> runs[3] = {{{0, 0}, {3, 1}}, {{1, 1}, {0, 9}}, {{4, 0}, {255, 255}}};
  const auto records = Decode(VyraFlrPayload(3, 1, runs));
  ASSERT_EQ(records.size(), 1u);
  const tS_MeasData& r = records[0];
  EXPECT_EQ(r.type, FLR_STATS_MEASURE);
  EXPECT_EQ(r.totalRxSACK, 3);
  EXPECT_EQ(r.totalLostSACK, 1);
  // 1 lost out of 3 + 1 SACKs, times 100.
  EXPECT_DOUBLE_EQ(r.totalSACKlostRatio, 25);
  EXPECT_EQ(r.lostSOF, (std::vector<double>{0, 25}));
  EXPECT_EQ(r.lostSACK, (std::vector<double>{50, 100}));
  EXPECT_EQ(r.estimatedLostSACK, (std::vector<double>{0, 50}));

  const std::vector<std::pair<uint8_t, uint8_t>> none[3] = {{}, {}, {}};
  // With no runs the ratio is 0 instead of a division by zero.
  const auto empty = Decode(VyraFlrPayload(0, 0, none));
  ASSERT_EQ(empty.size(), 1u);
  EXPECT_EQ(empty[0].totalSACKlostRatio, 0);

  Bytes cut = VyraFlrPayload(3, 1, runs);
  cut.pop_back();
  // A payload one byte short is refused.
  EXPECT_TRUE(Decode(cut).empty());
}

TEST(ChmonVyraOverview, FieldsAndPowerBackOff) {
  PayloadBuilder b = VyraCommon(14);
  // 304 bytes cover the interval table, the remote-MAC words from 232 and the back-off word at
  // 300.
  b.resize(304);
  // Per-interval entries are 28 bytes from offset 8, so entry 3 starts at 92. The low byte gives
  // TMI 1, the 0x03 byte sets both flags, and the upper half gives TMIBPS 0xABCD.
  b.set32(8 + 28 * 3, 0xABCD0301);
  // Words 1..6 hold 101..106; n_segments_ok takes word 1 and interval_length takes word 6.
  for (int w = 1; w <= 6; ++w) b.set32(8 + 28 * 3 + 4 * w, 100 + w);
  b.set32(232, 0x0DAE000F);
  b.set32(236, 55);
  // 995 here and 994 at 276 come out as 100 and 99.
  b.set32(240, 995);
  // Eight words: remoteMac_mbps is the first and remoteMac_effectiveBPS the last.
  for (int w = 0; w < 8; ++w) b.set32(244 + 4 * w, 1000 + w);
  b.set32(276, 994);
  for (int w = 0; w < 5; ++w) b.set32(280 + 4 * w, 2000 + w);
  // The low three bytes give suggested RX, current RX and current TX back-off as 1, 2 and 3.
  b.set32(300, 0x00030201);
  const auto records = Decode(b.get());
  ASSERT_EQ(records.size(), 1u);
  const tS_MeasData& r = records[0];
  EXPECT_EQ(r.type, OVERVIEW_MEASURE);
  const tS_RemoteMacIntervalInfo& i3 = r.remoteMacIntervalInfo[3];
  EXPECT_EQ(i3.TMI, 1u);
  EXPECT_EQ(i3.isDefaultTMI, 1u);
  EXPECT_EQ(i3.isSpotBeamformed, 1u);
  EXPECT_EQ(i3.TMIBPS, 0xABCDu);
  EXPECT_EQ(i3.n_segments_ok, 101u);
  EXPECT_EQ(i3.interval_length, 106u);
  EXPECT_EQ(r.remoteMacIntervalInfo[2].kbps, 0u);
  EXPECT_EQ(r.remoteMac_isHPAV20, 1u);
  EXPECT_EQ(r.remoteMac_isMIMO, 1u);
  EXPECT_EQ(r.remoteMac_grpIdx, 3u);
  EXPECT_EQ(r.remoteMac_activeCarriers, 0x0DAEu);
  EXPECT_EQ(r.remoteMac_meanAtt, 55u);
  EXPECT_EQ(r.remoteMac_timeEfficiency, 100u);
  EXPECT_EQ(r.remoteMac_mbps, 1000u);
  EXPECT_EQ(r.remoteMac_effectiveBPS, 1007u);
  EXPECT_EQ(r.channel_timeEfficiency, 99u);
  EXPECT_EQ(r.channel_mbps, 2000u);
  EXPECT_EQ(r.channel_payloadLengthMean, 2004u);
  EXPECT_EQ(r.remoteMac_pbo_rx_suggested, 1u);
  EXPECT_EQ(r.remoteMac_pbo_rx_current, 2u);
  EXPECT_EQ(r.remoteMac_pbo_tx_current, 3u);

  // A 300-byte payload lacks the back-off word; it is still decoded, with those fields set to
  // 0xFFFFFFFF.
  b.resize(300);
  const auto older = Decode(b.get());
  ASSERT_EQ(older.size(), 1u);
  EXPECT_EQ(older[0].remoteMac_pbo_rx_suggested, 0xFFFFFFFFu);
  EXPECT_EQ(older[0].remoteMac_pbo_tx_current, 0xFFFFFFFFu);
}

struct DataCase {
  uint8_t elem_size;
  Bytes samples;
  std::vector<double> y;
};
class ChmonVyraData : public ::testing::TestWithParam<DataCase> {};

TEST_P(ChmonVyraData, ThreeRecordsWithTheSamePoints) {
  const DataCase& c = GetParam();
  // All three records share the same points: x is the sample index and y the little-endian value.
  const auto records = Decode(VyraDataPayload(c.elem_size, c.samples));
  ASSERT_EQ(records.size(), 3u);
  const ChannelMeasureType order[] = {DATA_CURVE_MEASURE, DATA_HISTO_MEASURE, DATA_LOG_MEASURE};
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(records[k].type, order[k]);
    EXPECT_EQ(records[k].MC, "02:B7:5E:00:00:00");
    EXPECT_EQ(records[k].family, 2);
    ASSERT_EQ(records[k].values.size(), c.y.size());
    for (size_t i = 0; i < c.y.size(); ++i) {
      EXPECT_EQ(records[k].values[i].x, static_cast<double>(i));
      EXPECT_EQ(records[k].values[i].y, c.y[i]);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Table, ChmonVyraData,
                         ::testing::Values(DataCase{1, {7, 255}, {7, 255}},
                                           DataCase{2, {0x34, 0x12, 0xFF, 0xFF, 0x01}, {0x1234, 0xFFFF}},
                                           DataCase{4, {0xFE, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0}, {-2, 1}},
                                           DataCase{3, {1, 2, 3}, {}}, DataCase{1, {}, {}}));

TEST(ChmonVyraData, SamplesBeyondThePayloadAreRefused) {
  Bytes payload = VyraDataPayload(1, {1, 2, 3});
  payload.pop_back();
  // Dropping the last byte leaves fewer bytes than the sample count requires.
  EXPECT_TRUE(Decode(payload).empty());
}

TEST(ChmonVyraAmap, CodesAndDisabledCarriersInListOrder) {
  // Codes 0, 1, 127 and 64 give y = -code / 2: 0, -0.5, -63.5 and -32.
  const auto records = Decode(VyraAmapPayload({0, 1, 127, 64}, {100, 200}));
  ASSERT_EQ(records.size(), 1u);
  const tS_MeasData& r = records[0];
  EXPECT_EQ(r.type, AMAP_MEASURE);
  EXPECT_EQ(r.MC, "02:B7:5E:00:00:00");
  EXPECT_EQ(r.nDisabledCarriers, 2u);
  ASSERT_EQ(r.values.size(), 4u);
  EXPECT_DOUBLE_EQ(r.values[2].x, 2 * 75.0 / 3072 + 1.80664);
  EXPECT_EQ(r.values[1].y, -0.5);
  EXPECT_EQ(r.values[2].y, -63.5);
  EXPECT_EQ(r.values[3].y, -32);
  // One point per carrier 74..1228, with x having no offset. Listed disabled carriers read -50 and
  // the rest read -60.
  ASSERT_EQ(r.disabledCarriers.size(), 1155u);
  for (size_t i = 0; i < 1155; ++i) {
    const size_t c = 74 + i;
    EXPECT_DOUBLE_EQ(r.disabledCarriers[i].x, c * 75.0 / 3072);
    EXPECT_EQ(r.disabledCarriers[i].y, (c == 100 || c == 200) ? -50 : -60) << c;
  }
  // With the list reversed, carrier 200 is marked but carrier 100 is not, so list order changes
  // the result.
  const auto reversed = Decode(VyraAmapPayload({0, 1, 127, 64}, {200, 100}));
  ASSERT_EQ(reversed.size(), 1u);
  EXPECT_EQ(reversed[0].disabledCarriers[100 - 74].y, -60);
  EXPECT_EQ(reversed[0].disabledCarriers[200 - 74].y, -50);
}

TEST(ChmonVyraAmap, ListStartsAtAnEvenPosition) {
  // Three codes take 3 bytes: 8 + 3 is odd, so the list starts at byte 10.
  const Bytes payload = VyraAmapPayload({1, 2, 0}, {100});
  ASSERT_EQ(payload.size(), 3u + 2 + 8);
  ASSERT_EQ(payload[10], 100);
  const auto records = Decode(payload);
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].disabledCarriers[100 - 74].y, -50);
}

TEST(ChmonVyraAmap, SizeChecks) {
  Bytes longer = VyraAmapPayload({1, 2}, {100});
  // One extra trailing byte is refused.
  longer.push_back(0);
  EXPECT_TRUE(Decode(longer).empty());
  // Vector of 1 byte cannot hold 2 codes of 7 bits (14 bits, (7 * 2) >> 3 = 1 is the minimum).
  EXPECT_EQ(Decode(VyraAmapPayload({1, 2}, {}, 1)).size(), 0u);  // second code runs past the end
  EXPECT_TRUE(Decode(VyraAmapPayload({1, 2, 3, 4, 5}, {}, 3)).empty());  // a < (7 * 5) >> 3
}
