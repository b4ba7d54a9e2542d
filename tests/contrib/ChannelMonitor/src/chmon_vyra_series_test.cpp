// Vyra carrier-series decoders: SNR, CFR, FFT, precoding, bit loading, tone-map and filtered
// precoding.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "process_vyra_meas.h"
#include "support/chmon/meas_payload_builder.h"

using namespace chmon;
using namespace chmon_test;

namespace {

// Wraps one decoder pair per instance. Calling the object passes the payload to
// ProcessVyraMeas::ProcessMeasure and returns whatever records it appended to a fresh vector.
class Vyra {
 public:
  std::vector<tS_MeasData> operator()(const Bytes& payload) {
    std::vector<tS_MeasData> records;
    m_vyra.ProcessMeasure(records, payload);
    return records;
  }

 private:
  // Must stay declared before m_vyra. Members are built in declaration order, so this one exists
  // by the time its address is handed to m_vyra's constructor; swapping the two lines would pass a
  // pointer to an unbuilt object.
  ProcessPensaMeas m_pensa;
  ProcessVyraMeas m_vyra{&m_pensa};
};

// Builds a throwaway Vyra per call, so no decoder state is kept from one payload to the next in
// these tests.
std::vector<tS_MeasData> Decode(const Bytes& payload) { return Vyra()(payload); }

// Maps a carrier position to the x value the decoders report: 75/3072 per step plus an offset of
// 1.80664. For example, n = 8 gives 0.1953125 + 1.80664 = 2.0019525.
double CarrierIndexMHz(double n) { return n * 75.0 / 3072 + 1.80664; }

// Checks the identity fields expected on every record decoded from the builder's table payloads,
// including the MAC rendered as colon-separated hex.
void ExpectVyraStamp(const tS_MeasData& r) {
  EXPECT_EQ(r.band, HPAV);
  EXPECT_EQ(r.family, 2);
  EXPECT_EQ(r.generation, 2);
  EXPECT_EQ(r.chip_id, 8);
  EXPECT_EQ(r.MC, "00:11:22:33:44:55");
}

// Mirrors the low 12 bits of i, moving bit b to bit 11 - b and dropping anything higher. For
// example, 100 (bits 2, 5, 6) becomes bits 9, 6, 5, which is 608.
unsigned Reverse12(unsigned i) {
  unsigned r = 0;
  for (int b = 0; b < 12; ++b) r |= ((i >> b) & 1u) << (11 - b);
  return r;
}

}  // namespace

// Field 21 counts bits: eight one-byte samples are 64 bits.
TEST(ChmonVyraSnr, Hpav20SamplesAreQuarterDecibels) {
  // Each byte is one sample and its value is divided by 4: 255 gives 63.75, 128 gives 32 and 1
  // gives 0.25.
  const Bytes data = {0, 4, 255, 128, 1, 2, 3, 4};
  const auto records = Decode(VyraTablePayload(0, {{kHpav20Field, 1}, {kDataBitsField, 64}, {kIntervalField, 5}}, data));
  ASSERT_EQ(records.size(), 1u);
  const tS_MeasData& r = records[0];
  ExpectVyraStamp(r);
  EXPECT_EQ(r.type, SNR_MEASURE);
  const double y[] = {0, 1, 63.75, 32, 0.25, 0.5, 0.75, 1};
  ASSERT_EQ(r.values.size(), 8u);
  for (int i = 0; i < 8; ++i) {
    // The x step is 75/3072 = 0.0244140625 starting from 1.80664, which is the same as
    // CarrierIndexMHz(i).
    EXPECT_DOUBLE_EQ(r.values[i].x, 1.80664 + i * 0.0244140625);
    EXPECT_DOUBLE_EQ(r.values[i].y, y[i]);
  }
  // max_freq lies one step past the last sample, at position 8 rather than 7.
  EXPECT_DOUBLE_EQ(r.max_freq, 8 * 75.0 / 3072 + 1.80664);
  EXPECT_EQ(r.interval, 5);
}

TEST(ChmonVyraSnr, SizeFieldOfEightBitsIsOneSample) {
  const Bytes data = {0, 4, 255, 128, 1, 2, 3, 4};
  // The size field, not the byte count, bounds the output here: eight bytes follow, but 8 bits
  // admit only one sample.
  const auto records = Decode(VyraTablePayload(0, {{kHpav20Field, 1}, {kDataBitsField, 8}}, data));
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].values.size(), 1u);
}

// One row of the origin table: path_field and tmi go into the payload, and the rest is what the
// decoder must report. The expected gain follows 3 * field - 18 of whichever AGC field the row
// selects (3 * 10 - 18 = 12, 3 * 20 - 18 = 42).
struct SnrOriginCase {
  uint32_t path_field, tmi;
  tE_MeasSNRType type;
  uint8_t path;
  int32_t gain;  // field 6 = 10 (12 dB), field 7 = 20 (42 dB)
};
class ChmonVyraSnrOrigin : public ::testing::TestWithParam<SnrOriginCase> {};

TEST_P(ChmonVyraSnrOrigin, FromPathAndToneMapFields) {
  const SnrOriginCase c = GetParam();
  // Four samples of value 8 match the 32-bit size field. The two AGC fields differ, so the
  // reported gain shows which one was chosen.
  const auto records = Decode(VyraTablePayload(
      0, {{kHpav20Field, 2}, {kDataBitsField, 8 * 4}, {kPathField, c.path_field}, {kTmiField, c.tmi},
          {kAgc1Field, 10}, {kAgc2Field, 20}},
      Bytes(4, 8)));
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].SNRType, c.type);
  EXPECT_EQ(records[0].path, c.path);
  EXPECT_EQ(records[0].rx_gain, c.gain);
}

// Path field 2 keeps path 0, and its type depends on tmi (0x23 robo, 0x25 payload). Path fields 1
// and 3 report path 1 with the second AGC field. An all-zero row falls back to a sounding record
// on path 0.
INSTANTIATE_TEST_SUITE_P(Table, ChmonVyraSnrOrigin,
                         ::testing::Values(SnrOriginCase{2, 0x23, SNR_TYPE_BLIND_ROBO, 0, 12},
                                           SnrOriginCase{2, 0x25, SNR_TYPE_BLIND_PAYLOAD, 0, 12},
                                           SnrOriginCase{1, 0x25, SNR_TYPE_SOUND, 1, 42},
                                           SnrOriginCase{3, 0x04, SNR_TYPE_BLIND_PAYLOAD, 1, 42},
                                           SnrOriginCase{0, 0x00, SNR_TYPE_SOUND, 0, 12}));

TEST(ChmonVyraSnr, Hpav11SpreadsOverTheToneMask) {
  Bytes data;
  // i % 251 keeps each sample within a byte while making neighbours differ, so a sample landing on
  // the wrong carrier would show.
  for (size_t i = 0; i < kUsedCarriers; ++i) data.push_back(static_cast<uint8_t>(i % 251));
  const auto records = Decode(VyraTablePayload(0, {{kDataBitsField, 8 * kUsedCarriers}}, data));
  ASSERT_EQ(records.size(), 1u);
  const auto& v = records[0].values;
  ASSERT_EQ(v.size(), 1155u);
  size_t j = 0;
  // j advances only on unmasked positions. So the k-th sample must land on the k-th used carrier,
  // and every masked position must read 0.
  for (size_t n = 0; n < 1155; ++n) {
    EXPECT_DOUBLE_EQ(v[n].x, CarrierIndexMHz(n));
    EXPECT_DOUBLE_EQ(v[n].y, Masked(n) ? 0 : (j++ % 251) / 4.0) << n;
  }
  // Here too max_freq is one step past the last of the 1155 positions.
  EXPECT_DOUBLE_EQ(records[0].max_freq, CarrierIndexMHz(1155));
}

TEST(ChmonVyraSnr, Hpav11WithFewerSamplesThanUsedCarriersIsRefused) {
  // The size field says 16 samples; the layout needs 917.
  EXPECT_TRUE(Decode(VyraTablePayload(0, {{kDataBitsField, 8 * 16}}, Bytes(16, 1))).empty());
  EXPECT_TRUE(Decode(VyraTablePayload(0, {{kDataBitsField, 8 * 16}}, Bytes(916, 1))).empty());
  // Exactly kUsedCarriers bytes are accepted although the size field still says 16, so for HPAV
  // 1.1 the byte count decides.
  EXPECT_EQ(Decode(VyraTablePayload(0, {{kDataBitsField, 8 * 16}}, Bytes(917, 1))).size(), 1u);
}

TEST(ChmonVyraCfr, ZeroSampleGivesFloorAndBothRecords) {
  // Code 1 at 16 bits per sample: 32 bits give two samples, each made of two zero bytes.
  const auto records = Decode(VyraTablePayload(1, {{kHpav20Field, 1}, {kDataBitsField, 16 * 2}}, Bytes(4, 0)));
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].type, CFR_MODULE_MEASURE);
  EXPECT_EQ(records[1].type, CFR_PHASE_MEASURE);
  ASSERT_EQ(records[0].values.size(), 2u);
  // A zero sample has no magnitude, so the module record takes the -120 floor while the phase
  // reads 0.
  EXPECT_EQ(records[0].values[0].y, -120);
  EXPECT_EQ(records[1].values[0].y, 0);
  ExpectVyraStamp(records[1]);
}

TEST(ChmonVyraCfr, WideSamplesAndGainOfPathTwo) {
  // Sample 0: real 1 (b0 = 64); sample 1: imaginary -1 (b1 * 64 + b3 = 0x3000 -> -4096).
  const Bytes data = {64, 0, 0, 0, 0, 0xC0, 0, 0};
  // kCfrWidthField 1 makes samples 32 bits wide, so the 64-bit size gives two samples of four
  // bytes each.
  const auto records = Decode(VyraTablePayload(
      1, {{kHpav20Field, 1}, {kCfrWidthField, 1}, {kDataBitsField, 64}, {kPathField, 0x6},
          {kAgc1Field, 6}, {kAgc2Field, 11}, {kIntervalField, 3}},
      data));
  ASSERT_EQ(records.size(), 2u);
  // AGC field 11 gives 33 - 18 = 15, the same 3 * field - 18 rule used by the other codes.
  const int g = 11 * 3 - 18;  // field 2 bit 1 selects path 2's gain
  EXPECT_EQ(records[0].rx_gain, g);
  EXPECT_EQ(records[0].path, 2);  // field 2 AND 3
  EXPECT_EQ(records[1].interval, 3);
  ASSERT_EQ(records[0].values.size(), 2u);
  // Magnitude 1 gives -gain - 13, here -28. Both samples have magnitude 1 and differ only in phase
  // (0 and -90 degrees).
  EXPECT_NEAR(records[0].values[0].y, -g - 13, 1e-9);
  EXPECT_NEAR(records[1].values[0].y, 0, 1e-9);
  EXPECT_NEAR(records[0].values[1].y, -g - 13, 1e-9);
  EXPECT_NEAR(records[1].values[1].y, -90, 1e-9);
  EXPECT_DOUBLE_EQ(records[1].max_freq, CarrierIndexMHz(2));
}

TEST(ChmonVyraCfr, NarrowSamplesHpav11OverTheToneMask) {
  // Two bytes per carrier in the HPAV 1.1 layout; only the first two used carriers get nonzero
  // samples.
  Bytes data(2 * kUsedCarriers, 0);
  data[0] = 64;  // first used carrier: 1 + 0j
  data[3] = 64;  // second: 0 + 1j
  const auto records = Decode(VyraTablePayload(
      1, {{kDataBitsField, 16 * kUsedCarriers}, {kPathField, 2}, {kAgc1Field, 6}, {kAgc2Field, 20}}, data));
  ASSERT_EQ(records.size(), 2u);
  ASSERT_EQ(records[0].values.size(), 1155u);
  const auto used = UsedCarriers();
  EXPECT_EQ(records[0].rx_gain, 0);  // HomePlug AV 1.1 always uses path 1's gain
  EXPECT_NEAR(records[0].values[used[0]].y, -13, 1e-9);
  // The second sample is pure imaginary +1, hence +90 degrees.
  EXPECT_NEAR(records[1].values[used[1]].y, 90, 1e-9);
  EXPECT_EQ(records[0].values[0].y, 0);  // masked
  // The third used carrier keeps a zero sample and gets the -120 floor, unlike masked positions,
  // which stay 0.
  EXPECT_EQ(records[0].values[used[2]].y, -120);
}

TEST(ChmonVyraFft, Code2ReadsBitReversedCode20Natural) {
  // 4096 words of 32 bits, all zero except the one at the bit-reversed position of 100.
  PayloadBuilder data(4 * 4096);
  data.set32(4 * Reverse12(100), 1);  // real 1: level 0 dB
  for (uint8_t code : {uint8_t{2}, uint8_t{20}}) {
    SCOPED_TRACE(code);
    // AGC field 2 serves both codes, giving -3 * 2 - 127 = -133 for a 0 dB level and a gain of 3 *
    // 2 - 18 = -12.
    const auto records = Decode(VyraTablePayload(code, {{kDataBitsField, 32 * 4096}, {kAgc1Field, 2}}, data.get()));
    ASSERT_EQ(records.size(), 1u);
    const auto& v = records[0].values;
    // Output starts at bin 74, so 4096 samples give 4096 - 74 = 4022 values.
    ASSERT_EQ(v.size(), 4022u);
    EXPECT_DOUBLE_EQ(v[0].x, 74 * 100.0 / 4096);
    // Code 2 reads positions bit-reversed, so the word stored at Reverse12(100) appears at bin
    // 100, which is index 26. Code 20 reads in stored order, so the same word appears at bin 608,
    // which is index 534.
    const size_t at = (code == 2 ? 100 : Reverse12(100)) - 74;
    EXPECT_DOUBLE_EQ(v[at].y, -3.0 * 2 - 127);
    EXPECT_DOUBLE_EQ(v[at + 1].y, -200);  // -120 - 133 raised to -200
    EXPECT_EQ(records[0].rx_gain, -12);
    // This max_freq has no 1.80664 offset, unlike the SNR and CFR records.
    EXPECT_DOUBLE_EQ(records[0].max_freq, 4022 * 75.0 / 3072);
  }
}

TEST(ChmonVyraFft, ShortFftUsesDivisor512) {
  PayloadBuilder data(4 * 100);
  // Output starts at bin 10 here, so 100 samples give 90 values, and the set word is the first of
  // them.
  data.set32(4 * 10, (1u << 14) * 0x3FFF);  // imaginary -1, real 0
  const auto records = Decode(VyraTablePayload(
      2, {{kHpav20Field, 1}, {kDataBitsField, 32 * 100}, {kPathField, 0xD}, {kAgc1Field, 1}, {kAgc2Field, 4}},
      data.get()));
  ASSERT_EQ(records.size(), 1u);
  const auto& v = records[0].values;
  ASSERT_EQ(v.size(), 90u);
  EXPECT_DOUBLE_EQ(v[0].x, 10 * 100.0 / 512);
  EXPECT_DOUBLE_EQ(v[0].y, -3.0 * 4 - 127);  // path 1 of an HPAV 2.0 payload: field 7
  EXPECT_EQ(records[0].path, 0xD);            // the whole path field
  // The gain uses the same AGC field as the level: 3 * 4 - 18 = -6.
  EXPECT_EQ(records[0].rx_gain, 3 * 4 - 18);
}

TEST(ChmonVyraPrecoding, Hpav20AnglesAndHpav11Offset) {
  // Each carrier is a byte pair. theta = (b * 360) >> 10 and phi = ((b * 360) >> 8) - 180, so 0x80
  // gives 45 and 0, 0xFF gives theta 89, and a zero phi byte gives -180.
  const Bytes pairs = {0x80, 0x80, 0xFF, 0x00};
  const auto r20 = Decode(VyraTablePayload(5, {{kHpav20Field, 1}, {kDataBitsField, 32}, {kPathField, 0x9},
                                               {kAgc1Field, 8}, {kIntervalField, 2}},
                                           pairs));
  ASSERT_EQ(r20.size(), 2u);
  EXPECT_EQ(r20[0].type, PRCD_MEASURE);
  EXPECT_EQ(r20[0].angle, THETA);
  EXPECT_EQ(r20[1].angle, PHI);
  ASSERT_EQ(r20[0].values.size(), 2u);
  EXPECT_EQ(r20[0].values[0].y, (0x80 * 360) >> 10);  // 45
  EXPECT_EQ(r20[1].values[0].y, ((0x80 * 360) >> 8) - 180);
  EXPECT_EQ(r20[0].values[1].y, (0xFF * 360) >> 10);
  EXPECT_EQ(r20[1].values[1].y, -180);
  // AGC field 8 gives 3 * 8 - 18 = 6.
  EXPECT_EQ(r20[0].rx_gain, 6);
  EXPECT_EQ(r20[1].path, 9);
  EXPECT_EQ(r20[1].interval, 2);

  // HPAV 1.1 layout again, with one byte pair per used carrier; only the first pair is nonzero.
  Bytes data(2 * kUsedCarriers, 0);
  data[0] = 0x80;
  data[1] = 0x80;
  const auto r11 = Decode(VyraTablePayload(5, {{kDataBitsField, 16 * kUsedCarriers}}, data));
  ASSERT_EQ(r11.size(), 2u);
  ASSERT_EQ(r11[1].values.size(), 1155u);
  const size_t first = UsedCarriers()[0];
  // For HPAV 1.1 phi is offset by +180 instead of -180: 0x80 gives 180 + 180 = 360, and a zero
  // byte gives 180.
  EXPECT_EQ(r11[1].values[first].y, ((0x80 * 360) >> 8) + 180);
  EXPECT_EQ(r11[1].values[UsedCarriers()[1]].y, 180);
  EXPECT_EQ(r11[1].values[0].y, 0);  // masked
}

TEST(ChmonVyraBitLoading, EscapeRunsAndGroups) {
  // Group size 4 (code 0): 4, escape 10 (two single carriers), then 3, 5, 2.
  const auto records = Decode(VyraBitLoadingPayload(6, 0x04 | 0x50, 0x2A, 87, {{4, 10, 3, 5, 2}}));
  ASSERT_EQ(records.size(), 1u);
  const tS_MeasData& r = records[0];
  EXPECT_EQ(r.type, BL_RX_MEASURE);
  EXPECT_EQ(r.valid_tmi, 0x2A);
  EXPECT_EQ(r.interval, 5);
  EXPECT_EQ(r.path, 0);
  EXPECT_EQ(r.rx_gain, 0);
  // Elements map to bits through the table used in the HPAV 1.1 test below (element 5 gives 6
  // bits), with a group of four carriers sharing one element.
  const double bits[] = {4, 4, 3, 3, 3, 3, 6, 6, 6, 6, 2, 2, 2, 2};
  ASSERT_EQ(r.values.size(), 14u);
  for (size_t i = 0; i < 14; ++i) {
    EXPECT_DOUBLE_EQ(r.values[i].x, (74 + i) * 75.0 / 3072);
    EXPECT_EQ(r.values[i].y, bits[i]) << i;
  }
  // bps sums the bits of every carrier: 8 + 12 + 24 + 8 = 52.
  EXPECT_EQ(r.bps, 2 * 4 + 4 * 3 + 4 * 6 + 4 * 2u);
  EXPECT_DOUBLE_EQ(r.max_freq, CarrierIndexMHz(14));
}

TEST(ChmonVyraBitLoading, NoGroupingBitAndMimoTotal) {
  // 0x80 turns grouping off, so each element covers one carrier. 0x08 adds a second path, decoded
  // as a second record. Last carrier 77 gives four carriers per path.
  const auto records = Decode(VyraBitLoadingPayload(7, 0x80 | 0x08 | 0x04, 1, 77, {{8, 8, 1, 2}, {4, 4, 4, 4}}));
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].type, BL_TX_MEASURE);
  EXPECT_EQ(records[0].path, 0);
  EXPECT_EQ(records[1].path, 1);
  ASSERT_EQ(records[0].values.size(), 4u);
  // Element 8 gives 12 bits, as in the element-to-bits table.
  EXPECT_EQ(records[0].values[0].y, 12);
  EXPECT_EQ(records[0].values[2].y, 1);
  EXPECT_EQ(records[1].values[3].y, 4);
  // Both records carry the same total, which is the sum over both paths: 27 + 16 = 43.
  const uint32_t total = (12 + 12 + 1 + 2) + 4 * 4;
  EXPECT_EQ(records[0].bps, total);
  EXPECT_EQ(records[1].bps, total);
}

TEST(ChmonVyraBitLoading, Hpav11TakesOneElementPerUsedCarrier) {
  std::vector<uint8_t> elements;
  uint32_t bps = 0;
  const uint8_t bits[] = {0, 1, 2, 3, 4, 6, 8, 10, 12};
  // i % 9 walks every entry of the element-to-bits table, so each mapping is exercised and bps is
  // summed the same way.
  for (size_t i = 0; i < kUsedCarriers; ++i) {
    elements.push_back(static_cast<uint8_t>(i % 9));
    bps += bits[i % 9];
  }
  const auto records = Decode(VyraBitLoadingPayload(6, 0x00, 0, 0, {elements}));
  ASSERT_EQ(records.size(), 1u);
  ASSERT_EQ(records[0].values.size(), 1155u);
  EXPECT_EQ(records[0].bps, bps);
  const auto used = UsedCarriers();
  EXPECT_EQ(records[0].values[used[8]].y, 12);
  EXPECT_DOUBLE_EQ(records[0].values[used[8]].x, CarrierIndexMHz(used[8]));
  // Masked position 0 gets no element and stays 0.
  EXPECT_EQ(records[0].values[0].y, 0);
}

TEST(ChmonVyraBitLoading, MalformedHeadersAreRefused) {
  // Last carrier below the first.
  EXPECT_TRUE(Decode(VyraBitLoadingPayload(6, 0x04, 0, 73, {{1, 1, 1}})).empty());
  // Elements end long before the last carrier.
  EXPECT_TRUE(Decode(VyraBitLoadingPayload(6, 0x84, 0, 3454, {{1, 1, 1}})).empty());
  // HPAV 1.1 needs 917 elements.
  EXPECT_TRUE(Decode(VyraBitLoadingPayload(6, 0x00, 0, 0, {std::vector<uint8_t>(900, 1)})).empty());
  // MIMO with one path's data only.
  Bytes one = VyraBitLoadingPayload(6, 0x8C, 0, 77, {{1, 1, 1, 1}});
  EXPECT_TRUE(Decode(one).empty());
}

TEST(ChmonVyraTonemapPrecoding, LastGroupEndsAtTheLastCarrier) {
  // Code 0: groups of 8; carriers 74..85 are one full group and a short one of 4.
  const auto records = Decode(VyraTmPrecodingPayload(8, 0x60, 0x11, 85, {{31, 127}, {16, 64}}));
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].type, PRECO_TM_RX_MEASURE);
  EXPECT_EQ(records[0].angle, TM_THETA);
  EXPECT_EQ(records[1].angle, TM_PSI);
  EXPECT_EQ(records[0].valid_tmi, 0x11);
  EXPECT_EQ(records[0].interval, 6);
  ASSERT_EQ(records[0].values.size(), 12u);
  ASSERT_EQ(records[1].values.size(), 12u);
  EXPECT_EQ(records[0].values[0].y, 87);
  EXPECT_EQ(records[1].values[7].y, 177);
  EXPECT_EQ(records[0].values[8].y, 45);
  EXPECT_EQ(records[1].values[11].y, 0);
  // The last point sits at carrier 85 itself, with no 1.80664 offset.
  EXPECT_DOUBLE_EQ(records[1].values[11].x, 85 * 75.0 / 3072);
}

TEST(ChmonVyraTonemapPrecoding, ExtendedBandUsesItsGroupSize) {
  // 145 groups of 8 reach carrier 1233; past 1228 the groups are 16 wide, the last one cut at 1240.
  std::vector<std::pair<uint8_t, uint8_t>> groups;
  // g % 32 changes the value from group to group, so a group boundary placed one carrier off would
  // change the expected values.
  for (int g = 0; g < 146; ++g) groups.push_back({static_cast<uint8_t>(g % 32), 0});
  const auto records = Decode(VyraTmPrecodingPayload(9, 0x00, 0, 1240, groups));
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].type, PRECO_TM_TX_MEASURE);
  // 1240 - 74 + 1 = 1167 values.
  ASSERT_EQ(records[0].values.size(), 1240u - 74 + 1);
  EXPECT_EQ(records[0].values.back().y, ((145 % 32) * 360) >> 7);
  // Index 1160 is carrier 1234, the first carrier of the last group; index 1159 is carrier 1233,
  // the end of group 144.
  EXPECT_EQ(records[0].values[1160].y, ((145 % 32) * 360) >> 7);
  EXPECT_EQ(records[0].values[1159].y, ((144 % 32) * 360) >> 7);
}

TEST(ChmonVyraTonemapPrecoding, MalformedHeadersAreRefused) {
  EXPECT_TRUE(Decode(VyraTmPrecodingPayload(8, 0, 0, 73, {{1, 1}})).empty());
  // Two groups cannot reach carrier 3454.
  EXPECT_TRUE(Decode(VyraTmPrecodingPayload(8, 0, 0, 3454, {{1, 1}, {2, 2}})).empty());
}

TEST(ChmonVyraPrecodingFilt, ElevenBitAnglesInWordStream) {
  // Code 2: groups of 4.
  const auto records = Decode(VyraPrecodingFiltPayload(4, 2, 81, {{2047, 2047}, {1024, 1024}}));
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].type, PRCD_FILT_MEASURE);
  EXPECT_EQ(records[0].angle, THETA);
  EXPECT_EQ(records[1].angle, PHI);
  EXPECT_EQ(records[0].interval, 4);
  ASSERT_EQ(records[0].values.size(), 8u);
  // Angles of 2047 give theta 89 and phi -179; angles of 1024 give 45 and 0.
  EXPECT_EQ(records[0].values[0].y, 89);
  EXPECT_EQ(records[1].values[0].y, -179);
  EXPECT_EQ(records[0].values[4].y, 45);
  EXPECT_EQ(records[1].values[7].y, 0);
  EXPECT_DOUBLE_EQ(records[0].max_freq, CarrierIndexMHz(8));
  // A last carrier of 60, below the first carrier 74, is refused.
  EXPECT_TRUE(Decode(VyraPrecodingFiltPayload(4, 2, 60, {{1, 1}})).empty());
}
