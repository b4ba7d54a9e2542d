// For every firmware code: the smallest payload that decodes, and every shorter prefix of it,
// which must give no record (the sanitizer build checks that no read leaves the prefix).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "meas_decoder.h"
#include "support/chmon/meas_payload_builder.h"

using namespace chmon;
using namespace chmon_test;

namespace {

// records is how many records the full payload must decode into, and name labels each test
// instance.
struct TruncationCase {
  std::string name;
  Bytes payload;
  size_t records;
  std::vector<size_t> also_valid;  // shorter sizes that form another valid layout
};

// Repeat(n, v) gives n copies of v, for example Repeat(3, 9) is {9, 9, 9}.
std::vector<uint8_t> Repeat(size_t n, uint8_t v) { return std::vector<uint8_t>(n, v); }

// Each case is a small payload for one firmware code that decodes into a known number of records;
// the HPAV 1.1 forms are sized by kUsedCarriers.
std::vector<TruncationCase> Cases() {
  std::vector<TruncationCase> c;
  c.push_back({"snr_hpav20", VyraTablePayload(0, {{kHpav20Field, 1}, {kDataBitsField, 64}}, Repeat(8, 9)), 1, {}});
  c.push_back({"snr_hpav11", VyraTablePayload(0, {{kDataBitsField, 8}}, Repeat(kUsedCarriers, 9)), 1, {}});
  c.push_back({"cfr_hpav20", VyraTablePayload(1, {{kHpav20Field, 1}, {kDataBitsField, 32}}, Repeat(4, 9)), 2, {}});
  c.push_back({"cfr_hpav20_wide",
               VyraTablePayload(1, {{kHpav20Field, 1}, {kCfrWidthField, 1}, {kDataBitsField, 64}}, Repeat(8, 9)), 2,
               {}});
  c.push_back({"cfr_hpav11", VyraTablePayload(1, {{kDataBitsField, 16}}, Repeat(2 * kUsedCarriers, 9)), 2, {}});
  c.push_back({"fft", VyraTablePayload(2, {{kDataBitsField, 32 * 100}}, Repeat(400, 9)), 1, {}});
  c.push_back({"fft_natural", VyraTablePayload(20, {{kDataBitsField, 32 * 100}}, Repeat(400, 9)), 1, {}});
  c.push_back({"precoding_hpav20", VyraTablePayload(5, {{kHpav20Field, 1}, {kDataBitsField, 32}}, Repeat(4, 9)), 2, {}});
  c.push_back({"precoding_hpav11", VyraTablePayload(5, {{kDataBitsField, 16}}, Repeat(2 * kUsedCarriers, 9)), 2, {}});
  c.push_back({"bit_loading_rx", VyraBitLoadingPayload(6, 0x04, 0, 87, {{4, 10, 3, 5, 2}}), 1, {}});
  c.push_back({"bit_loading_tx_mimo", VyraBitLoadingPayload(7, 0x8C, 0, 77, {{1, 1, 1, 1}, {2, 2, 2, 2}}), 2, {}});
  c.push_back({"bit_loading_hpav11", VyraBitLoadingPayload(6, 0x00, 0, 0, {Repeat(kUsedCarriers, 3)}), 1, {}});
  c.push_back({"tonemap_precoding_rx", VyraTmPrecodingPayload(8, 0, 0, 85, {{1, 2}, {3, 4}}), 2, {}});
  c.push_back({"tonemap_precoding_tx", VyraTmPrecodingPayload(9, 0, 0, 85, {{1, 2}, {3, 4}}), 2, {}});
  c.push_back({"snr_filt_own_length", VyraSnrFiltPayload(10, 0, 0x34, {}, 3, 3, {4, 8, 12}), 1, {}});
  // The searched form, with boundaries {1228, 1300}, is the same payload that
  // UndecodedCodesGiveNothing relies on.
  c.push_back({"snr_filt_searched", VyraSnrFiltPayload(10, 1, 0x04, {1228, 1300}, 3454, 700, Repeat(700, 40)), 1, {}});
  c.push_back({"snr_filt_hpav11", VyraSnrFiltPayload(10, 0, 0x20, {}, 1155, 917, Repeat(kUsedCarriers, 4)), 1, {}});
  c.push_back({"snr_alter", VyraSnrFiltPayload(17, 0, 0x34, {}, 3, 3, {4, 8, 12}), 1, {}});
  c.push_back({"precoding_filt", VyraPrecodingFiltPayload(0, 2, 81, {{2047, 2047}, {1024, 1024}}), 2, {}});
  {
    PayloadBuilder bler60 = VyraBlerBase(kBler60Hz);
    c.push_back({"bler_60hz", bler60.get(), 1, {}});
    PayloadBuilder bler50 = VyraBlerBase(kBler50Hz);
    // A prefix of the 50 Hz BLER payload that is kBler60Hz.total long is itself a valid 60 Hz
    // layout and decodes, so the loop skips that size.
    c.push_back({"bler_50hz", bler50.get(), 1, {kBler60Hz.total}});
  }
  c.push_back({"data", VyraDataPayload(1, {1, 2, 3}), 3, {}});
  {
    PayloadBuilder overview = VyraCommon(14);
    // A Vyra code-14 header, resized to 300 bytes.
    overview.resize(300);
    c.push_back({"overview", overview.get(), 1, {}});
  }
  c.push_back({"sniffer", VyraSnifferPayload({SnifferEntryShort(0, SofFc(1, 5))}), 1, {}});
  c.push_back({"snr_variance", VyraSnrVarPayload(0x02, 300, {100, 200}, {1, 2, 3, 4}), 2, {}});
  {
    const std::vector<std::pair<uint8_t, uint8_t>> runs[3] = {{{1, 2}, {3, 4}}, {{1, 2}, {3, 4}}, {{1, 2}, {3, 4}}};
    c.push_back({"flr", VyraFlrPayload(1, 2, runs), 1, {}});
  }
  c.push_back({"amap", VyraAmapPayload({1, 2, 3, 4}, {100, 200}), 1, {}});
  return c;
}

class ChmonTruncation : public ::testing::TestWithParam<TruncationCase> {};

}  // namespace

TEST_P(ChmonTruncation, EveryShorterPrefixGivesNoRecord) {
  const TruncationCase& c = GetParam();
  MeasDecoder decoder;
  // Six bytes passed as the source address of every decode.
  const uint8_t source[6] = {1, 2, 3, 4, 5, 6};
  // The full payload must first give the expected number of records, so that a failing prefix
  // shows a real refusal and not a broken case.
  ASSERT_EQ(decoder.Decode(c.payload.data(), c.payload.size(), source).size(), c.records);
  // Every length from 0 to one byte short of the full payload is tried.
  for (size_t n = 0; n < c.payload.size(); ++n) {
    if (std::find(c.also_valid.begin(), c.also_valid.end(), n) != c.also_valid.end()) continue;
    // A copy of exactly n bytes, so that the sanitizer catches any read past the prefix.
    const Bytes prefix(c.payload.begin(), c.payload.begin() + n);
    // Each prefix decode names DecodeFamily::Vyra, unlike the full-payload decodes.
    ASSERT_TRUE(decoder.Decode(prefix.data(), prefix.size(), source, DecodeFamily::Vyra).empty()) << "size " << n;
  }
  // The state the prefixes met is still good: the full payload decodes as before.
  EXPECT_EQ(decoder.Decode(c.payload.data(), c.payload.size(), source).size(), c.records);
}

INSTANTIATE_TEST_SUITE_P(EveryCode, ChmonTruncation, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<TruncationCase>& info) { return info.param.name; });

// Codes without a decoder give nothing at any size and leave the decoder's state alone.
TEST(ChmonTruncation, UndecodedCodesGiveNothing) {
  // A single decoder across all the calls below, so any state left by a refused decode would show
  // up.
  MeasDecoder decoder;
  const uint8_t source[6] = {1, 2, 3, 4, 5, 6};
  const Bytes searched = VyraSnrFiltPayload(10, 1, 0x04, {1228, 1300}, 3454, 700, Repeat(700, 40));
  // Decoding the searched SNR-filt payload first fills the decoder's boundary-carrier table.
  ASSERT_EQ(decoder.Decode(searched.data(), searched.size(), source).size(), 1u);
  // A snapshot of the table, to show that the undecoded codes leave it unchanged.
  const auto table_before = decoder.Vyra().BoundaryCarriers();
  for (int code : {3, 4, 21, 22, 100, 255}) {
    Bytes payload = searched;
    // Byte 1 holds the code, as the code 17 check below also relies on.
    payload[1] = static_cast<uint8_t>(code);
    // Sizes 0, 7, 14, … up to the payload size; the full size is included only when it is a
    // multiple of 7.
    for (size_t n = 0; n <= payload.size(); n += 7)
      ASSERT_TRUE(decoder.Decode(payload.data(), n, source).empty()) << code << " size " << n;
  }
  EXPECT_EQ(decoder.Vyra().BoundaryCarriers(), table_before);
  Bytes alter = searched;
  // Code 17 on the same bytes must still decode into one record, so the decoder still works after
  // all the refused calls.
  alter[1] = 17;
  EXPECT_EQ(decoder.Decode(alter.data(), alter.size(), source).size(), 1u);
}
