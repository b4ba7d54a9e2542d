// The decoding entry point of the measurement handler: decoder choice, record stamping, and the records
// an indication left undecoded stands for.
#include <gtest/gtest.h>

#include <vector>

#include "meas_decoder.h"
#include "support/chmon/meas_payload_builder.h"
#include "support/simadapter/sim_carrier_indications.h"
#include "support/simadapter/sim_raw_indications.h"
#include "support/simadapter/sim_snr_indications.h"
#include "support/simadapter/sim_stats_indications.h"
#include "support/simadapter/sim_tonemap_indications.h"

using namespace chmon;
using namespace chmon_test;

namespace {
// This sender address is passed to every Decode call. The tests expect it back in each record's
// auth_node as lowercase, colon-separated text.
const uint8_t kSource[6] = {0xAA, 0xBB, 0xCC, 0x01, 0x02, 0x03};
}

// The three payloads give five records in total: one from the Vyra table (family 2), one from the
// Pensa SNR (family 1), and three from the data payload, with the curve at index 2 and the log at
// index 4.
TEST(ChmonDecoder, FirstByteChoosesTheDecoderAndRecordsCarryTheSender) {
  MeasDecoder decoder;
  const Bytes vyra = VyraTablePayload(0, {{kHpav20Field, 1}, {kDataBitsField, 64}}, Bytes(8, 4));
  const Bytes pensa = PensaPayload(0x01, 0, Bytes(256, 4));
  const Bytes data = VyraDataPayload(1, {5});
  std::vector<tS_MeasData> all;
  // Records are appended in call order, so each index in all maps back to the payload that
  // produced it.
  for (const Bytes* p : {&vyra, &pensa, &data}) {
    auto records = decoder.Decode(p->data(), p->size(), kSource);
    all.insert(all.end(), records.begin(), records.end());
  }
  ASSERT_EQ(all.size(), 5u);
  EXPECT_EQ(all[0].family, 2);
  EXPECT_EQ(all[1].family, 1);
  EXPECT_EQ(all[1].band, MX);
  EXPECT_EQ(all[2].type, DATA_CURVE_MEASURE);
  EXPECT_EQ(all[4].type, DATA_LOG_MEASURE);
  for (const tS_MeasData& r : all) EXPECT_EQ(r.auth_node, "aa:bb:cc:01:02:03");
  // MC is read from each payload, not taken from kSource, so records from one sender can name
  // different remote adapters.
  EXPECT_EQ(all[0].MC, "00:11:22:33:44:55");
  EXPECT_EQ(all[2].MC, "02:B7:5E:00:00:00");
}

TEST(ChmonDecoder, ForcedFamilyOverridesTheFirstByte) {
  // With no forced family, the first byte 0xFF routes this payload to the Vyra decoder.
  // DecodeFamily::Pensa skips that choice, and the MAC is read back exactly as written.
  MeasDecoder decoder;
  // A Pensa MX SNR payload whose first MAC byte happens to be 0xFF.
  const uint8_t mac[6] = {0xFF, 1, 2, 3, 4, 5};
  const Bytes pensa = PensaPayload(0x01, 0, Bytes(256, 4), 0, mac);
  EXPECT_TRUE(decoder.Decode(pensa.data(), pensa.size(), kSource).empty());  // read as Vyra code 1
  const auto records = decoder.Decode(pensa.data(), pensa.size(), kSource, DecodeFamily::Pensa);
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].MC, "ff:01:02:03:04:05");
}

// A null pointer with a nonzero length, a zero length, and a single byte all yield no records. A
// null sender still decodes, leaving auth_node empty.
TEST(ChmonDecoder, NothingFromNothing) {
  MeasDecoder decoder;
  const uint8_t one = 0xFF;
  EXPECT_TRUE(decoder.Decode(nullptr, 10, kSource).empty());
  EXPECT_TRUE(decoder.Decode(&one, 0, kSource).empty());
  EXPECT_TRUE(decoder.Decode(&one, 1, kSource).empty());
  const Bytes vyra = VyraTablePayload(0, {{kHpav20Field, 1}, {kDataBitsField, 8}}, Bytes(1, 4));
  const auto records = decoder.Decode(vyra.data(), vyra.size(), nullptr);
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].auth_node, "");
}

// Of carrier indices 0 to 1154, 917 are unmasked. An index past the end, such as 5000, counts as
// masked.
TEST(ChmonDecoder, ToneMaskIsShared) {
  MeasDecoder decoder;
  size_t used = 0;
  for (size_t n = 0; n < 1155; ++n) used += decoder.Pensa().IsMasked(n) ? 0 : 1;
  EXPECT_EQ(used, 917u);
  EXPECT_TRUE(decoder.Pensa().IsMasked(5000));
}

// What an indication left undecoded stands for: read from its header, sizes and counts, the records its
// decoder gives, of the same measurements (family, type, band, sender, remote adapter, interval, path,
// angle), for every kind the decoders read (a MIMO layout gives a record per path); none for a kind they
// do not read, a payload too short to name its kind, or one its decoder refuses as damaged (it held no
// record).
TEST(ChmonDecoder, RecordNamesOfAnIndicationAreThoseOfTheRecordsItsDecoderGives) {
  using simadapter::SimCarrierIndications;
  using simadapter::SimSnrIndications;
  using simadapter::SimTonemapIndications;
  // The remote adapter written into every simulated indication below.
  const simadapter::Mac remote = {0x00, 0xB0, 0x52, 0x00, 0x00, 0x42};
  Bytes fftNatural = SimCarrierIndications::FftRound(remote, 256, 0)[0].payload;
  // Byte 1 of a Vyra payload holds its kind. Overwriting it turns the first FFT-round payload into
  // the natural-order kind.
  fftNatural[1] = DATADUMP_FFT_NATURAL;
  // Built directly so that only one path is present. The simulator's filtered payloads carry both
  // paths.
  const Bytes filtOnePath = VyraSnrFiltPayload(10, 0, 0x04 | 0x10 | 0x20, {374}, 300, 300, Bytes(300, 40));
  const Bytes varianceOnePath = VyraSnrVarPayload(0x01, 374, {174, 274, 374}, Bytes{10, 20, 30});
  struct Case {
    const char* what;
    Bytes payload;
    size_t records;
  };
  // Each case states how many records it yields. Two-path layouts give 2, as do the CFR
  // module/phase and precoding theta/phi pairs. The data indication gives 3 (curve, bar graph and
  // log).
  const Case cases[] = {
      {"SNR", SimSnrIndications::Snr(remote, 1, simadapter::SimSnrKind::Sound, 300, 0, 2).payload, 1},
      {"filtered SNR of both paths",
       SimSnrIndications::Filtered(remote, SimSnrIndications::kFiltCode, 300, 0, 1).payload, 2},
      {"filtered SNR of one path", filtOnePath, 1},
      {"alternate SNR of both paths",
       SimSnrIndications::Filtered(remote, SimSnrIndications::kAlterCode, 300, 0, 1).payload, 2},
      {"SNR variance of both paths", SimSnrIndications::Variance(remote, 300, 0, 3).payload, 2},
      {"SNR variance of one path", varianceOnePath, 1},
      {"CFR: module and phase", SimCarrierIndications::CfrRound(remote, 300, 0)[2].payload, 2},
      {"FFT", SimCarrierIndications::FftRound(remote, 256, 0)[1].payload, 1},
      {"FFT in natural order", fftNatural, 1},
      {"precoding: theta and phi", SimTonemapIndications::Precoding(remote, 300, 0, 0).payload, 2},
      {"filtered precoding", SimTonemapIndications::PrecodingFilt(remote, 300, 0, 0).payload, 2},
      {"tone-map precoding", SimTonemapIndications::TonemapPrecoding(remote, 8, 1228, 0, 0, 3).payload, 2},
      {"bit loading of both paths", SimTonemapIndications::BitLoading(remote, 6, 1228, true, 0, 0, 3).payload, 2},
      {"bit loading of one path", SimTonemapIndications::BitLoading(remote, 7, 1228, false, 0, 0, 3).payload, 1},
      {"amplitude map", SimTonemapIndications::AmplitudeMap(1155, {100, 500}, 0).payload, 1},
      {"BLER", simadapter::SimStatsIndications::Bler(remote, false, 0), 1},
      {"FLR", simadapter::SimStatsIndications::Flr(remote, 232, 0), 1},
      {"overview", simadapter::SimStatsIndications::Overview(remote, 0, true), 1},
      {"sniffer", simadapter::SimRawIndications::SnifferReport(0), 1},
      {"data: curve, bar graph and log", simadapter::SimRawIndications::DataIndication(0), 3},
      {"Pensa SNR", PensaPayload(0x00, 0x08, Bytes(917, 0x40)), 1},
      {"Pensa CFR", PensaPayload(0x02, 0x08, Bytes(2 * 1156, 0x10)), 2},
      {"Pensa FFT", PensaPayload(0x04, 0x08, Bytes(4 * 2049, 0x01)), 1},
  };
  // A fresh decoder per case means no state left by an earlier case's Decode can affect the
  // result.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MeasDecoder decoder;
    const std::vector<tS_MeasData> records = decoder.Decode(c.payload.data(), c.payload.size(), kSource);
    BoundaryLengths lengths;
    // RecordNames is static, so it cannot use anything the Decode call just above learned. It
    // names the records from the payload alone.
    const std::vector<tS_MeasData> names =
        MeasDecoder::RecordNames(c.payload.data(), c.payload.size(), kSource, lengths);
    ASSERT_EQ(records.size(), c.records);
    ASSERT_EQ(names.size(), c.records);
    for (size_t i = 0; i < names.size(); ++i) {
      SCOPED_TRACE(i);
      // On a failure, the message prints the type, remote adapter, interval, path and angle of
      // both sides.
      EXPECT_TRUE(SameMeasurement(names[i], records[i]))
          << ChannelMeasureTypeName(names[i].type) << " " << names[i].MC << " interval " << int(names[i].interval)
          << " path " << int(names[i].path) << " angle " << names[i].angle << "; decoded "
          << ChannelMeasureTypeName(records[i].type) << " " << records[i].MC << " interval "
          << int(records[i].interval) << " path " << int(records[i].path) << " angle " << records[i].angle;
      // A named record carries identity only, never sample values.
      EXPECT_TRUE(names[i].values.empty());
    }
  }
  // Drops the last byte, leaving the payload one byte short of what its header declares.
  const auto cut = [](Bytes payload) {
    payload.pop_back();
    return payload;
  };
  Bytes moreRuns = simadapter::SimStatsIndications::Flr(remote, 232, 0);
  // Raising byte 12 by one makes the FLR payload count one more run than it holds.
  moreRuns[12] = static_cast<uint8_t>(moreRuns[12] + 1);
  const Case none[] = {
      {"LLR, not decoded", VyraCommon(DATADUMP_LLR).get(), 0},
      {"a code past the last", VyraCommon(21).get(), 0},
      {"Vyra without its code", Bytes{0xFF}, 0},
      {"Pensa kind 3", PensaPayload(0x06, 0, Bytes(64, 0)), 0},
      {"Pensa shorter than its header", Bytes(27, 0), 0},
      {"nothing", Bytes(), 0},
      {"SNR one sample short", cut(SimSnrIndications::Snr(remote, 1, simadapter::SimSnrKind::Sound, 300, 0, 2).payload),
       0},
      {"filtered SNR one value short",
       cut(SimSnrIndications::Filtered(remote, SimSnrIndications::kFiltCode, 300, 0, 1).payload), 0},
      {"alternate SNR without its list length, none known for its adapter",
       VyraSnrFiltPayload(17, 1, 0x04, {1228, 1300}, 3454, 700, Bytes(700, 40)), 0},
      {"bit loading whose elements end before its last carrier",
       VyraBitLoadingPayload(6, 0x04 | 0x80, 0, 1228, {std::vector<uint8_t>(8, 2)}), 0},
      {"FLR counting more runs than it holds", moreRuns, 0},
      {"BLER of neither layout's size", cut(simadapter::SimStatsIndications::Bler(remote, false, 0)), 0},
      {"sniffer report with an entry of no known kind", VyraSnifferPayload({Bytes{3}}), 0},
      {"Pensa SNR one sample short", PensaPayload(0x00, 0x08, Bytes(916, 0x40)), 0},
  };
  // Decode refuses each of these payloads, and RecordNames must name none of them either. It
  // therefore never names a record that Decode would not give.
  for (const Case& c : none) {
    SCOPED_TRACE(c.what);
    MeasDecoder decoder;
    ASSERT_TRUE(decoder.Decode(c.payload.data(), c.payload.size(), kSource).empty());
    BoundaryLengths lengths;
    EXPECT_TRUE(MeasDecoder::RecordNames(c.payload.data(), c.payload.size(), kSource, lengths).empty());
  }
}
