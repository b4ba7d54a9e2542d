// The K7 amplitude-map model without a display: the notch and DSL bands as exact carrier ranges, the
// frequencies and editing ranges, snapping a typed frequency, the digital-gain conversion, raising
// carrier ranges, and the amplitude-map parameter decoded and encoded over a fixture K7 image: flat
// maps, 80 runs filling every byte, maps that do not fit leaving the parameter as it was, and
// malformed parameter bytes.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <tuple>
#include <set>
#include <vector>

#include "AMAPHelpers.h"
#include "AMAPK7Model.h"
#include "../../custom/custom_container_support.h"

namespace {

using Range = AMAPK7Model::t_carrier_range_data;
constexpr int kFirst = 74, kLast = 3527;

struct CarrierSpan {
  int first, last;
};

// The nine notch bands as the carriers they must hold.
const CarrierSpan kNotchCarriers[] = {{74, 85},   {140, 167}, {215, 225}, {283, 302}, {410, 419},
                                      {570, 591}, {737, 748}, {857, 882}, {1016, 1027}};

std::set<int> Carriers(std::initializer_list<CarrierSpan> spans) {
  std::set<int> s;
  for (const CarrierSpan& span : spans)
    for (int c = span.first; c <= span.last; ++c) s.insert(c);
  return s;
}

TEST(AmapK7Bands, NotchAndDslBandsHoldExactlyTheirCarriers) {
  std::set<int> notch;
  for (const CarrierSpan& span : kNotchCarriers)
    for (int c = span.first; c <= span.last; ++c) notch.insert(c);
  std::set<int> dsl = notch;
  for (int c : Carriers({{1145, 1228}})) dsl.insert(c);
  // Every carrier the map has, and the neighbours below and above it.
  for (int c = kFirst - 2; c <= kLast + 2; ++c) {
    SCOPED_TRACE(c);
    EXPECT_EQ(AMAPK7Model::isNotch(static_cast<uint16_t>(c)), notch.count(c) == 1);
    EXPECT_EQ(AMAPK7Model::isDSLNotch(static_cast<uint16_t>(c)), dsl.count(c) == 1);
  }
}

TEST(AmapK7Bands, FrequenciesAreSinglePrecisionCarrierSpacings) {
  struct Case {
    uint16_t carrier;
    double mhz;
    bool notch, dsl;
  } cases[] = {
      {73, 1.7822265625, false, false},   {74, 1.806640625, true, true},   {86, 2.099609375, false, false},
      {1144, 27.9296875, false, false},   {1145, 27.9541015625, false, true}, {1228, 29.98046875, false, true},
      {1229, 30.0048828125, false, false}, {3527, 86.1083984375, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.carrier);
    EXPECT_EQ(AMAPK7Model::getFreq(c.carrier), static_cast<float>(c.mhz));
    EXPECT_EQ(AMAPK7Model::isNotch(c.carrier), c.notch);
    EXPECT_EQ(AMAPK7Model::isDSLNotch(c.carrier), c.dsl);
  }
  // A frequency that single precision cannot hold is rounded, not truncated.
  EXPECT_EQ(AMAPK7Model::getFreq(3001), static_cast<float>(3001 * 100.0 / 4096.0));
}

TEST(AmapK7Ranges, EditingRangesSplitTheMapInFour) {
  const Range expected[] = {{74, 937}, {938, 1801}, {1802, 2665}, {2666, 3527}};
  int next = kFirst;
  for (int r = 0; r < 4; ++r) {
    Range out{0, 0};
    AMAPK7Model::GetCarrierRanges(static_cast<AMAPK7Model::tE_carrier_range>(r), out);
    EXPECT_EQ(out.first, expected[r].first) << r;
    EXPECT_EQ(out.last, expected[r].last) << r;
    EXPECT_EQ(out.first, next);
    EXPECT_EQ(out.last - out.first + 1, r < 3 ? 864 : 862);
    next = out.last + 1;
  }
  EXPECT_EQ(next, kLast + 1);
  // Any other value leaves the output as it was.
  for (int other : {-1, 4, 99}) {
    Range out{1, 2};
    AMAPK7Model::GetCarrierRanges(static_cast<AMAPK7Model::tE_carrier_range>(other), out);
    EXPECT_EQ(out.first, 1);
    EXPECT_EQ(out.last, 2);
  }
  // The DSL band plan lies end to end from carrier 74 to 1434.
  const Range plan[] = {AMAPK7Model::DS1_CARRIER_RANGE, AMAPK7Model::US1_CARRIER_RANGE, AMAPK7Model::DS2_CARRIER_RANGE,
                        AMAPK7Model::US2_CARRIER_RANGE, AMAPK7Model::DS3_CARRIER_RANGE, AMAPK7Model::B1_CARRIER_RANGE,
                        AMAPK7Model::B2_CARRIER_RANGE};
  int from = kFirst;
  for (const Range& r : plan) {
    EXPECT_EQ(r.first, from);
    from = r.last + 1;
  }
  EXPECT_EQ(from, 1435);
}

TEST(AmapK7Ranges, TypedFrequencySnapsToTheNextCarrierOfTheRange) {
  AMAPK7Model model;
  struct Case {
    double typed;
    int range;
    uint16_t carrier;
  } cases[] = {
      {5.0, 0, 205},                                    // 5.0048828125 MHz
      {99.0, 0, 74},                                    // beyond the range: its first carrier
      {AMAPK7Model::getFreq(100), 0, 101},              // a carrier's own frequency: the next one
      {AMAPK7Model::getFreq(936), 0, 937},              // the range's last carrier
      {AMAPK7Model::getFreq(937), 0, 74},               // nothing above the last: the first
      {0.0, 1, 938},                                    // below the range: its first carrier
      {43.0, 1, 1762},
      {86.1083984375 - 1e-9, 3, 3527},
      {86.1083984375, 3, 2666},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.typed << " in range " << c.range);
    EXPECT_EQ(model.OnComboBoxRangeVyraTextUpdated(c.typed, static_cast<AMAPK7Model::tE_carrier_range>(c.range)),
              static_cast<double>(AMAPK7Model::getFreq(c.carrier)));
  }
}

TEST(AmapK7Gain, DigitalGainCodesInDecibels) {
  struct Case {
    uint8_t code;
    double dB;
  } cases[] = {{128, 0.0}, {1, -42.144199}, {255, 5.986604}, {64, -6.020600}, {0xA1, 1.992318}};
  for (const Case& c : cases) EXPECT_NEAR(AMAPK7Model::AmplitudeRatioTodBConversion(c.code), c.dB, 1e-4) << int(c.code);
  EXPECT_EQ(AMAPK7Model::AmplitudeRatioTodBConversion(128), 0.0);
}

TEST(AmapK7Editing, RaisingARangeSkipsTheDslNotchBandsAndStopsAt63_5) {
  AMAPK7Model model;
  model.SetCarrierAtt(200 - kFirst, 62.0);  // 200 is in no band
  model.SetCarrierAtt(1500 - kFirst, 7.0);  // outside the range
  model.IncreaseCarrierAttRange({74, 1434}, 3.0);
  const std::set<int> skipped = Carriers({{74, 85}, {140, 167}, {215, 225}, {283, 302}, {410, 419}, {570, 591},
                                          {737, 748}, {857, 882}, {1016, 1027}, {1145, 1228}});
  for (int c = kFirst; c <= kLast; ++c) {
    SCOPED_TRACE(c);
    const double att = model.GetCarrierAtt(static_cast<uint16_t>(c - kFirst));
    if (c == 200)
      EXPECT_EQ(att, 63.5);
    else if (c == 1500)
      EXPECT_EQ(att, 7.0);
    else if (c > 1434 || skipped.count(c))
      EXPECT_EQ(att, 0.0);
    else
      EXPECT_EQ(att, 3.0);
  }

  // No lower limit; an empty range and carriers outside the map change nothing.
  AMAPK7Model other;
  other.IncreaseCarrierAtt(300, -5.0);
  other.IncreaseCarrierAttRange({600, 599}, 3.0);
  other.IncreaseCarrierAtt(73, 3.0);
  other.IncreaseCarrierAtt(3528, 3.0);
  other.IncreaseCarrierAttRange({3520, 3600}, 1.0);
  for (int c = kFirst; c <= kLast; ++c) {
    const double expected = c == 300 ? -5.0 : c >= 3520 ? 1.0 : 0.0;
    EXPECT_EQ(other.GetCarrierAtt(static_cast<uint16_t>(c - kFirst)), expected) << c;
  }
  // Indexes past the map are neither read nor written.
  other.SetCarrierAtt(AMAPK7Model::NUM_CARRIERS, 9.0);
  EXPECT_EQ(other.GetCarrierAtt(AMAPK7Model::NUM_CARRIERS), 0.0);
}

TEST(AmapK7Runs, RunsCompareExactlyAndCoverTheMap) {
  AMAPK7Model model;
  std::vector<AMAPK7Model::carrier_vyra_range_t> runs;
  EXPECT_TRUE(model.getGroupOfCarriers(runs));
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].first, kFirst);
  EXPECT_EQ(runs[0].last, kLast);

  // -0 equals 0; 10.8 and 10.9 are two runs with the same value byte.
  model.SetCarrierAtt(0, -0.0);
  model.SetCarrierAtt(100, 10.8);
  model.SetCarrierAtt(101, 10.9);
  runs = {{1, 1}};  // appended to, not replaced
  EXPECT_TRUE(model.getGroupOfCarriers(runs));
  ASSERT_EQ(runs.size(), 5u);
  EXPECT_EQ(runs[1].first, 74);
  EXPECT_EQ(runs[1].last, 173);
  EXPECT_EQ(runs[2].first, 174);
  EXPECT_EQ(runs[2].last, 174);
  EXPECT_EQ(runs[3].first, 175);
  EXPECT_EQ(runs[3].last, 175);
  EXPECT_EQ(runs[4].last, kLast);
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(model.EncodeAMAP(bytes));
  const std::vector<uint8_t> head = {100, 0, 1, 21, 1, 21, 255, 0};
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 8), head);
}

TEST(AmapK7Runs, ValueByteIsTwiceTheAttenuationTruncatedModulo256) {
  struct Case {
    double dB;
    uint8_t byte;
  } cases[] = {
      {0.0, 0},     {0.4, 0},    {0.5, 1},   {10.8, 21},  {10.9, 21},   {63.5, 127}, {63.9, 127},
      {127.5, 255}, {128.0, 0},  {130.0, 4}, {-0.4, 0},   {-0.5, 255},  {-1.5, 253}, {-128.0, 0},
      {std::numeric_limits<double>::quiet_NaN(), 0},      {std::numeric_limits<double>::infinity(), 0},
      {1e300, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(AMAPK7Model::AttToValueByte(c.dB), c.byte) << c.dB;
}

// A fixture K7 image holding the amplitude-map parameter.
class AmapK7Param : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(image.loaded);
    ASSERT_TRUE(image.container.AddParam(tonemapboss_lb_amap));
    ASSERT_TRUE(image.container.IsParamSupportedInTheFlash(tonemapboss_lb_amap));
  }
  std::vector<uint8_t> Stored() const {
    std::vector<uint8_t> b;
    image.container.GetParamValue(tonemapboss_lb_amap, b);
    return b;
  }
  void Store(const std::vector<uint8_t>& b) { image.container.SetParamValue(tonemapboss_lb_amap, b); }
  std::vector<double> Map(const AMAPK7Model& m) const {
    std::vector<double> v;
    for (uint16_t i = 0; i < AMAPK7Model::NUM_CARRIERS; ++i) v.push_back(m.GetCarrierAtt(i));
    return v;
  }
  customtest::LoadedContainer image{FLASH_TYPE_K7_PARAMCONFIG};
};

// 13 pairs (255, v), one pair (139, v) and zeros up to 160 bytes.
std::vector<uint8_t> FlatMapBytes(uint8_t v) {
  std::vector<uint8_t> b;
  for (int i = 0; i < 13; ++i) b.insert(b.end(), {255, v});
  b.insert(b.end(), {139, v});
  b.resize(160, 0);
  return b;
}

TEST_F(AmapK7Param, FlatMapsEncodeAsFourteenPairsAndDecodeBack) {
  ASSERT_EQ(Stored().size(), 160u);
  for (double level : {0.0, 63.5}) {
    SCOPED_TRACE(level);
    AMAPK7Model model;
    for (uint16_t i = 0; i < AMAPK7Model::NUM_CARRIERS; ++i) model.SetCarrierAtt(i, level);
    Store(std::vector<uint8_t>(160, 0x55));
    EXPECT_TRUE(model.convertCarriersInAMAParam(&image.container));
    EXPECT_EQ(Stored(), FlatMapBytes(static_cast<uint8_t>(level * 2)));

    AMAPK7Model decoded;
    for (uint16_t i = 0; i < AMAPK7Model::NUM_CARRIERS; ++i) decoded.SetCarrierAtt(i, 1.25);
    decoded.convertAMAParamInCarriers(&image.container);
    EXPECT_EQ(Map(decoded), Map(model));
  }
}

// A map of the given run lengths (carrier order), alternating 1 dB and 2 dB.
AMAPK7Model MapOfRuns(const std::vector<int>& lengths) {
  AMAPK7Model m;
  int index = 0, n = 0;
  for (int length : lengths) {
    for (int k = 0; k < length; ++k) m.SetCarrierAtt(static_cast<uint16_t>(index++), n % 2 ? 2.0 : 1.0);
    ++n;
  }
  EXPECT_EQ(index, AMAPK7Model::NUM_CARRIERS);
  return m;
}

TEST_F(AmapK7Param, EightyRunsFillAllBytesAndDecodeStopsAtTheEnd) {
  std::vector<int> lengths(79, 43);
  lengths.push_back(3454 - 79 * 43);  // 57
  const AMAPK7Model model = MapOfRuns(lengths);
  ASSERT_TRUE(model.convertCarriersInAMAParam(&image.container));
  const std::vector<uint8_t> bytes = Stored();
  ASSERT_EQ(bytes.size(), 160u);
  for (size_t k = 0; k < 80; ++k) {
    EXPECT_EQ(bytes[2 * k], k < 79 ? 43 : 57) << k;  // no terminating zero
    EXPECT_EQ(bytes[2 * k + 1], k % 2 ? 4 : 2) << k;
  }
  AMAPK7Model decoded;
  decoded.convertAMAParamInCarriers(&image.container);
  EXPECT_EQ(Map(decoded), Map(model));
}

TEST_F(AmapK7Param, MapsThatDoNotFitLeaveTheParameterAsItWas) {
  struct Case {
    const char* what;
    std::vector<int> lengths;
    bool fits;
  };
  auto ones = [](int n, int rest) {
    std::vector<int> v(n, 1);
    v.push_back(rest);
    return v;
  };
  std::vector<int> eightyOne(80, 42);
  eightyOne.push_back(3454 - 80 * 42);
  const Case cases[] = {
      {"81 runs", eightyOne, false},
      // 80 runs, but the long one needs 14 pairs: 93 pairs.
      {"80 runs, 93 pairs", ones(79, 3454 - 79), false},
      // 68 runs, 67 pairs of single carriers and 14 for the rest: 81 pairs.
      {"68 runs, 81 pairs", ones(67, 3454 - 67), false},
      // 67 runs, 66 + 14 pairs: exactly 80.
      {"67 runs, 80 pairs", ones(66, 3454 - 66), true},
  };
  const std::vector<uint8_t> before(160, 0x33);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Store(before);
    const AMAPK7Model model = MapOfRuns(c.lengths);
    EXPECT_EQ(model.convertCarriersInAMAParam(&image.container), c.fits);
    std::vector<uint8_t> encoded = {9};
    EXPECT_EQ(model.EncodeAMAP(encoded), c.fits);
    if (!c.fits) {
      EXPECT_EQ(Stored(), before);
      EXPECT_EQ(encoded, std::vector<uint8_t>{9});
      continue;
    }
    ASSERT_EQ(Stored().size(), 160u);
    EXPECT_EQ(Stored(), encoded);
    EXPECT_NE(Stored()[158], 0);  // the last pair is used
    AMAPK7Model decoded;
    decoded.convertAMAParamInCarriers(&image.container);
    EXPECT_EQ(Map(decoded), Map(model));
  }
}

TEST_F(AmapK7Param, DecodingMalformedParameterBytes) {
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;  // the stored parameter (cut or padded with zeros to 160)
    // (first index, last index, dB) runs that change; everything else keeps its 9.5 dB.
    std::vector<std::tuple<int, int, double>> changed;
  } cases[] = {
      {"first count 0", {0, 20, 10, 20}, {}},
      {"one short run", {10, 6}, {{0, 9, 3.0}}},
      {"runs past carrier 3527 are cut", {255, 1, 255, 1, 255, 1, 255, 1, 255, 1, 255, 1, 255, 1, 255, 1, 255, 1,
                                           255, 1, 255, 1, 255, 1, 255, 1, 255, 2},
       {{0, 3314, 0.5}, {3315, 3453, 1.0}}},
      {"a zero count ends the list", {3, 4, 0, 0, 5, 6}, {{0, 2, 2.0}}},
      {"value byte 255", {1, 255}, {{0, 0, 127.5}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<uint8_t> bytes = c.bytes;
    bytes.resize(160, 0);
    Store(bytes);
    AMAPK7Model model;
    for (uint16_t i = 0; i < AMAPK7Model::NUM_CARRIERS; ++i) model.SetCarrierAtt(i, 9.5);
    model.convertAMAParamInCarriers(&image.container);
    std::vector<double> expected(AMAPK7Model::NUM_CARRIERS, 9.5);
    for (const auto& run : c.changed)
      for (int i = std::get<0>(run); i <= std::get<1>(run); ++i) expected[i] = std::get<2>(run);
    EXPECT_EQ(Map(model), expected);
  }
  // Bytes given directly: a count without its value byte is ignored, nothing is read past the end.
  AMAPK7Model model;
  const uint8_t odd[] = {2, 8, 5};
  model.DecodeAMAP(odd, sizeof odd);
  EXPECT_EQ(model.GetCarrierAtt(1), 4.0);
  EXPECT_EQ(model.GetCarrierAtt(2), 0.0);
  model.DecodeAMAP(nullptr, 10);
  EXPECT_EQ(model.GetCarrierAtt(0), 4.0);
}

TEST_F(AmapK7Param, WithoutTheParameterNothingIsDecodedOrWritten) {
  customtest::LoadedContainer bare{FLASH_TYPE_K7_PARAMCONFIG};  // parameter 18 not added
  ASSERT_TRUE(bare.loaded);
  AMAPK7Model model;
  model.SetCarrierAtt(5, 1.0);
  model.convertAMAParamInCarriers(&bare.container);
  model.convertAMAParamInCarriers(nullptr);
  EXPECT_EQ(model.GetCarrierAtt(5), 1.0);
  EXPECT_EQ(model.GetCarrierAtt(4), 0.0);
  // Still a map that fits: true, and nothing reaches the container.
  EXPECT_TRUE(model.convertCarriersInAMAParam(&bare.container));
  EXPECT_TRUE(model.convertCarriersInAMAParam(nullptr));
  EXPECT_EQ(bare.container.GetNumParamsModified(), 0);
}

TEST_F(AmapK7Param, EveryDefaultMapDecodesToRunsAndEncodesBack) {
  // The shipped maps each cover the carriers exactly; re-encoding gives the same bytes whenever the
  // map's own runs are not split differently (neighbouring pairs of one value are merged).
  for (const std::vector<uint8_t>* map :
       {&amap_defaults::fw_3_1_6_amap(), &amap_defaults::SISOEN50561_3_amap(), &amap_defaults::CENELEC_amap()}) {
    Store(*map);
    AMAPK7Model model;
    model.convertAMAParamInCarriers(&image.container);
    std::vector<uint8_t> again;
    ASSERT_TRUE(model.EncodeAMAP(again));
    AMAPK7Model twice;
    twice.DecodeAMAP(again.data(), again.size());
    EXPECT_EQ(Map(twice), Map(model));
  }
  Store(amap_defaults::fw_3_1_6_amap());
  AMAPK7Model model;
  model.convertAMAParamInCarriers(&image.container);
  EXPECT_EQ(model.GetCarrierAtt(0), 27.0);     // pattern A's first notch
  EXPECT_EQ(model.GetCarrierAtt(3453), 9.5);   // 19 half-decibels up to carrier 3527
}

}  // namespace
