// Pensa payload decoding: tone mask, receive gains, SNR, CFR and FFT in both bands.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "process_pensa_meas.h"
#include "support/chmon/meas_payload_builder.h"

using namespace chmon;
using namespace chmon_test;

namespace {

// Each call uses a fresh decoder, so no state kept from an earlier payload affects the result.
std::vector<tS_MeasData> Decode(const Bytes& payload) {
  ProcessPensaMeas pensa;
  std::vector<tS_MeasData> records;
  pensa.ProcessMeasure(records, payload);
  return records;
}

// These are the kind bytes given to PensaPayload. They pair HPAV and MX for SNR, CFR and FFT, and
// 0x06 selects a kind that decodes to nothing.
constexpr uint8_t kSnrHpav = 0x00, kSnrMx = 0x01, kCfrHpav = 0x02, kCfrMx = 0x03, kFftHpav = 0x04,
                  kFftMx = 0x05, kNothing = 0x06;

}  // namespace

TEST(ChmonPensa, ToneMaskHas917UsedCarriersOf1155) {
  ProcessPensaMeas pensa;
  const auto& mask = pensa.ToneMask();
  // An entry of 1 marks a masked carrier. Carriers 0 to 1154 follow Masked(n), and 1155 to 1215
  // are all masked. The 917 unmasked carriers match the 917 SNR bytes that the size table gives an
  // HPAV SNR payload.
  ASSERT_EQ(mask.size(), 1216u);
  size_t used = 0;
  for (size_t n = 0; n < 1155; ++n) {
    EXPECT_EQ(mask[n], Masked(n) ? 1 : 0) << n;
    used += mask[n] == 0;
  }
  EXPECT_EQ(used, 917u);
  EXPECT_EQ(UsedCarriers().size(), kUsedCarriers);
  for (size_t n = 1155; n < 1216; ++n) EXPECT_EQ(mask[n], 1) << n;
}

struct GainCase {
  uint8_t kind_byte;
  uint8_t gain_byte;
  int32_t gain;
};
class ChmonPensaGain : public ::testing::TestWithParam<GainCase> {};

TEST_P(ChmonPensaGain, FromIndexInByte15) {
  const GainCase c = GetParam();
  const Bytes payload = PensaPayload(c.kind_byte, c.gain_byte, Bytes(1000, 0));
  const auto records = Decode(payload);
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].rx_gain, c.gain);
}

// The gain index is the gain byte shifted right by 2. 0x78 gives index 30 and 72, 0x7C gives 31
// and falls back to -18, and 0x03 gives index 0. For MX, 24 << 2 gives 69 and 25 << 2 gives -3.
INSTANTIATE_TEST_SUITE_P(Table, ChmonPensaGain,
                         ::testing::Values(GainCase{kSnrHpav, 0x7C, -18},  // index 31: beyond the table
                                           GainCase{kSnrHpav, 0x78, 72},   // index 30
                                           GainCase{kSnrHpav, 0x03, -18},  // bits 0-1 are not the index
                                           GainCase{kSnrMx, 24 << 2, 69},
                                           GainCase{kSnrMx, 25 << 2, -3}));

TEST(ChmonPensa, HpavSnrSpreadsOneBytePerUsedCarrier) {
  Bytes samples;
  for (size_t i = 0; i < kUsedCarriers; ++i) samples.push_back(static_cast<uint8_t>(i));
  // Sample byte j goes to the j-th unmasked carrier as j/4, and masked carriers stay 0. For
  // example, the second unmasked carrier gets byte 1, which becomes 0.25. The 1156 x values step
  // by 75/3072 from 1.807.
  const auto records = Decode(PensaPayload(kSnrHpav, 0x78, samples));
  ASSERT_EQ(records.size(), 1u);
  const tS_MeasData& r = records[0];
  EXPECT_EQ(r.type, SNR_MEASURE);
  EXPECT_EQ(r.band, HPAV);
  EXPECT_EQ(r.family, 1);
  EXPECT_EQ(r.generation, 1);
  EXPECT_EQ(r.chip_id, 3);
  EXPECT_EQ(r.MC, "00:11:22:33:44:55");
  EXPECT_EQ(r.interval, 0);
  EXPECT_EQ(r.max_freq, 0);
  ASSERT_EQ(r.values.size(), 1156u);
  size_t j = 0;
  for (size_t n = 0; n < 1156; ++n) {
    EXPECT_DOUBLE_EQ(r.values[n].x, n * 75.0 / 3072 + 1.807);
    const double expected = (n < 1155 && !Masked(n)) ? static_cast<uint8_t>(j++) / 4.0 : 0.0;
    EXPECT_DOUBLE_EQ(r.values[n].y, expected) << n;
  }
  EXPECT_EQ(r.values[1155].y, 0);  // carrier index 1155 is masked
}

TEST(ChmonPensa, MxSnrClampsBelowMinus10) {
  Bytes samples(256, 0);
  samples[0] = 0xD0;  // -48 -> -12 -> -15
  samples[1] = 0xE0;  // -32 -> -8
  samples[2] = 0x28;  // 40 -> 10
  // Each MX SNR byte is a signed value divided by 4. Any result below -10 is reported as -15, and
  // the x values step by 0.9765625 from 50.781.
  const auto records = Decode(PensaPayload(kSnrMx, 0, samples));
  ASSERT_EQ(records.size(), 1u);
  const auto& v = records[0].values;
  ASSERT_EQ(v.size(), 256u);
  EXPECT_EQ(records[0].band, MX);
  EXPECT_DOUBLE_EQ(v[0].y, -15);
  EXPECT_DOUBLE_EQ(v[1].y, -8);
  EXPECT_DOUBLE_EQ(v[2].y, 10);
  EXPECT_DOUBLE_EQ(v[0].x, 50.781);
  EXPECT_DOUBLE_EQ(v[255].x, 255 * 0.9765625 + 50.781);
}

TEST(ChmonPensa, HpavCfrReadsEveryCarriersOwnPosition) {
  // HPAV CFR keeps a real and imaginary byte at 2n and 2n+1 for every carrier n, masked ones
  // included, instead of packing them over the used carriers as SNR does. A byte of 64 is 1.0,
  // which gives 0 dB when the gain is 0 dB.
  Bytes samples(2 * 1156, 0);
  const auto used = UsedCarriers();
  const size_t a = used[0], b = used[1];
  samples[2 * a] = 64;       // 1 + 0j -> 0 dB - g, phase 0
  samples[2 * b + 1] = 64;   // 0 + 1j -> phase 90
  samples[2 * 0] = 64;       // carrier 0 is masked: ignored
  const auto records = Decode(PensaPayload(kCfrHpav, 0x18 /* index 6: 0 dB */, samples));
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].type, CFR_MODULE_MEASURE);
  EXPECT_EQ(records[1].type, CFR_PHASE_MEASURE);
  ASSERT_EQ(records[0].values.size(), 1156u);
  ASSERT_EQ(records[1].values.size(), 1156u);
  EXPECT_NEAR(records[0].values[a].y, 0, 1e-12);
  EXPECT_NEAR(records[1].values[b].y, 90, 1e-12);
  EXPECT_EQ(records[0].values[0].y, 0);   // masked
  // A zero sample has no magnitude, so the module is floored at -60 and the phase is 0.
  EXPECT_EQ(records[0].values[used[2]].y, -60);  // zero sample
  EXPECT_EQ(records[1].values[used[2]].y, 0);
}

TEST(ChmonPensa, MxCfrTakesTheReciprocalAndItsScaling) {
  Bytes samples(512, 0);
  samples[0] = 2;  // 0.5 -> c = 2
  samples[2] = 2;  // same pair, scaled below
  // Each MX CFR value is the reciprocal of its sample, and the -3 dB gain of byte 0 is subtracted.
  // A sample of 0.5 gives 2, so 20·log10(2) + 3. With scaling on and E = 1, point 1 comes out as
  // 4.
  const auto plain = Decode(PensaPayload(kCfrMx, 0 /* -3 dB */, samples, 0x00));
  const auto scaled = Decode(PensaPayload(kCfrMx, 0, samples, 0x11 /* scaling on, E = 1 */));
  ASSERT_EQ(plain.size(), 2u);
  ASSERT_EQ(scaled.size(), 2u);
  EXPECT_NEAR(plain[0].values[0].y, 20 * std::log10(2.0) + 3, 1e-9);
  EXPECT_NEAR(plain[1].values[0].y, 0, 1e-12);
  EXPECT_NEAR(scaled[0].values[1].y, 20 * std::log10(4.0) + 3, 1e-9);
  // A zero pair has no reciprocal: reported as no response.
  EXPECT_EQ(plain[0].values[2].y, -60);
  EXPECT_EQ(plain[1].values[2].y, 0);
}

TEST(ChmonPensa, HpavFftDecodesTwelveBitSamples) {
  PayloadBuilder samples(4 * 2049);
  // HPAV FFT has 4 bytes per sample for 2049 samples, with 12-bit signed fields scaled so that
  // 0x400 is +1 and 0xC00 is -1. A magnitude of 1 gives 0 dB, and an all-zero sample gives the -60
  // floor.
  samples.set16(0, 0x400 << 4);  // imaginary +1 (u0 >> 4), real 0
  samples.set16(6, 0x400);       // sample 1: real +1
  samples.set16(10, 0xC00);      // sample 2: real -1
  const auto records = Decode(PensaPayload(kFftHpav, 0, samples.get()));
  ASSERT_EQ(records.size(), 1u);
  const auto& v = records[0].values;
  ASSERT_EQ(v.size(), 2049u);
  EXPECT_EQ(records[0].type, FFT_MEASURE);
  EXPECT_NEAR(v[0].y, 0, 1e-12);
  EXPECT_NEAR(v[1].y, 0, 1e-12);
  EXPECT_NEAR(v[2].y, 0, 1e-12);
  EXPECT_EQ(v[3].y, -60);
  EXPECT_DOUBLE_EQ(v[2048].x, 1.0);
}

TEST(ChmonPensa, MxFftDecodesNineBitSamples) {
  PayloadBuilder samples(4 * 256);
  // MX FFT fields are 9-bit signed and divided by 128. So 0x1FF is -1, which gives -1/128, about
  // -42.14 dB. The x values are n/256.
  samples.set16(2, 0x080);       // real +1 (128 / 128)
  samples.set16(4, 0x080 << 1);  // sample 1: imaginary +1
  samples.set16(10, 0x1FF);      // sample 2: real -1/128, -42.14 dB
  const auto records = Decode(PensaPayload(kFftMx, 0, samples.get()));
  ASSERT_EQ(records.size(), 1u);
  const auto& v = records[0].values;
  ASSERT_EQ(v.size(), 256u);
  EXPECT_NEAR(v[0].y, 0, 1e-12);
  EXPECT_NEAR(v[1].y, 0, 1e-9);
  EXPECT_NEAR(v[2].y, 20 * std::log10(1.0 / 128), 1e-9);
  EXPECT_EQ(v[3].y, -60);
  EXPECT_DOUBLE_EQ(v[255].x, 255.0 / 256);
}

TEST(ChmonPensa, KindThreeGivesNothing) {
  // Even 9000 bytes of samples yield no record for this kind byte.
  EXPECT_TRUE(Decode(PensaPayload(kNothing, 0, Bytes(9000, 0))).empty());
}

// Every kind, with a payload one byte short of what its samples need and with exactly that size.
struct SizeCase {
  uint8_t kind_byte;
  size_t size;
  size_t records;
};
class ChmonPensaSize : public ::testing::TestWithParam<SizeCase> {};

TEST_P(ChmonPensaSize, EveryShorterPayloadGivesNoRecord) {
  const SizeCase c = GetParam();
  // PensaPayload puts 28 bytes before the samples, as the size assertion confirms. The decoder
  // then sees every prefix from 0 up to one byte short, and none of them may yield even a partial
  // record.
  const Bytes full = PensaPayload(c.kind_byte, 0x18, Bytes(c.size - 28, 0x11));
  ASSERT_EQ(full.size(), c.size);
  EXPECT_EQ(Decode(full).size(), c.records);
  ProcessPensaMeas pensa;
  for (size_t n = 0; n < c.size; ++n) {
    std::vector<tS_MeasData> records;
    pensa.ProcessMeasure(records, full.data(), n);
    ASSERT_TRUE(records.empty()) << "size " << n;
  }
}

// The sample sizes are 917 bytes (one per used carrier), 256, 2·1156, 2·256, 4·2049 and 4·256. The
// CFR kinds give two records each, module and phase.
INSTANTIATE_TEST_SUITE_P(Table, ChmonPensaSize,
                         ::testing::Values(SizeCase{kSnrHpav, 28 + 917, 1}, SizeCase{kSnrMx, 28 + 256, 1},
                                           SizeCase{kCfrHpav, 28 + 2312, 2}, SizeCase{kCfrMx, 28 + 512, 2},
                                           SizeCase{kFftHpav, 28 + 8196, 1}, SizeCase{kFftMx, 28 + 1024, 1}));
