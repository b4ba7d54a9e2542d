// The K7 amplitude-map window's rules without a display: frequency, gain and code texts, typed
// frequencies snapping to a carrier of the panel, the attenuation label's steps and their ends,
// "Apply" (its three refusals, the refusal of an unknown start, the 8-carrier minimum, kept notches
// and the DSL notch band that is always changed) and the PSD ramp over the model: the worked example,
// a falling ramp, steps below 0 dB, a span shorter than the steps, kept notches holding their
// positions, the 63.5 dB cap and the refused values.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "AMAPK7Model.h"
#include "AMAPK7WndRules.h"

namespace {

namespace rules = amapk7_rules;
using Check = rules::tE_ApplyCheck;
using Ramp = rules::tE_RampResult;

// The panel's frequency texts, as its lists hold them.
std::vector<std::string> Items(int panel) {
  const rules::tS_Panel p = rules::Panel(panel);
  std::vector<std::string> items;
  for (int row = 0; row < p.count; ++row)
    items.push_back(rules::FormatFreq(AMAPK7Model::getFreq(static_cast<uint16_t>(p.base + row + 74))));
  return items;
}

// The attenuation of every carrier first..last of the model.
std::vector<double> Att(const AMAPK7Model& m, int firstCarrier, int lastCarrier) {
  std::vector<double> out;
  for (int c = firstCarrier; c <= lastCarrier; ++c) out.push_back(m.GetCarrierAtt(static_cast<uint16_t>(c - 74)));
  return out;
}

TEST(AmapK7WindowTexts, FrequencyGainCodeAndDecibelTexts) {
  EXPECT_EQ(rules::FormatFreq(AMAPK7Model::getFreq(74)), "1.8066");
  EXPECT_EQ(rules::FormatFreq(AMAPK7Model::getFreq(75)), "1.8311");
  const struct {
    double att;
    const char* text;
  } gains[] = {{0, "0"}, {0.5, "-0.5"}, {3.5, "-3.5"}, {20, "-20.0"}, {63.5, "-63.5"}};
  for (const auto& g : gains) EXPECT_EQ(rules::FormatGain(g.att), g.text) << g.att;
  EXPECT_EQ(rules::FormatCode(0x1A), "0x1A");
  EXPECT_EQ(rules::FormatCode(0x01), "0x01");
  EXPECT_EQ(rules::FormatDb(AMAPK7Model::AmplitudeRatioTodBConversion(0x80)), "0.000000");
  EXPECT_EQ(rules::FormatDb(AMAPK7Model::AmplitudeRatioTodBConversion(0x01)), "-42.144199");

  const struct {
    const char* text;
    bool ok;
    uint8_t code;
  } codes[] = {{"0x1A", true, 0x1A}, {"1a", true, 0x1A}, {"0xFF", true, 0xFF}, {"0x01", true, 1}, {"0x00", false, 0},
               {"0x100", false, 0},  {"", false, 0},     {"0x", false, 0},     {"0x1G", false, 0}, {" 0x10", false, 0},
               {"0x000000000000001", false, 0}};
  for (const auto& c : codes) {
    uint8_t code = 0;
    EXPECT_EQ(rules::ParseCode(c.text, code), c.ok) << c.text;
    if (c.ok) { EXPECT_EQ(code, c.code) << c.text; }
  }
  // Bits 1 to 3 of dsp_control_bits.
  EXPECT_EQ(rules::MpaIndex(0x0B), 5);
  EXPECT_EQ(rules::MpaIndex(0xF1), 0);
  EXPECT_EQ(rules::MpaIndex(0x0E), 7);
}

TEST(AmapK7WindowTexts, NumbersTypedAndNumbersAtTheStart) {
  const struct {
    const char* text;
    bool whole;
    double lead;
  } cases[] = {{"-10", true, -10},  {"-20.9", true, -20.9}, {"12abc", false, 12}, {"abc", false, 0},
               {"", false, 0},      {" 3", true, 3},        {"nan", false, NAN},  {"1e400", false, HUGE_VAL},
               {"-0.5", true, -0.5}};
  for (const auto& c : cases) {
    double v = 0;
    EXPECT_EQ(rules::ReadNumber(c.text, v), c.whole) << c.text;
    const double lead = rules::LeadingNumber(c.text);
    if (std::isnan(c.lead))
      EXPECT_TRUE(std::isnan(lead)) << c.text;
    else
      EXPECT_EQ(lead, c.lead) << c.text;
  }
}

TEST(AmapK7WindowTyping, OnlyTwoDecimalsActAndSnapToACarrierOfThePanel) {
  const struct {
    const char* text;
    bool acts;
  } cases[] = {{"12.34", true}, {".34", true},     {"12", false},  {"12.3", false},  {"12.345", false},
               {"1.2.34", false}, {"1.23.4", false},
               {"ab.cd", false}, {"5.00", true}};
  for (const auto& c : cases) {
    double MHz = 0;
    EXPECT_EQ(rules::TypedFrequencyActs(c.text, MHz), c.acts) << c.text;
  }
  AMAPK7Model model;
  double MHz = 0;
  ASSERT_TRUE(rules::TypedFrequencyActs("5.00", MHz));
  EXPECT_EQ(rules::SnapTypedFrequency(model, MHz, 0), "5.0049");
  ASSERT_TRUE(rules::TypedFrequencyActs("99.00", MHz));
  EXPECT_EQ(rules::SnapTypedFrequency(model, MHz, 0), "1.8066");
  // Panel 2 starts at carrier 938 (22.9004 MHz).
  ASSERT_TRUE(rules::TypedFrequencyActs("10.00", MHz));
  EXPECT_EQ(rules::SnapTypedFrequency(model, MHz, 1), rules::FormatFreq(AMAPK7Model::getFreq(938)));
  // Every snapped text is one of the panel's items.
  for (int p = 0; p < 4; ++p) {
    const std::vector<std::string> items = Items(p);
    for (double f : {0.0, 1.0, 22.9, 45.0, 86.1, 200.0})
      EXPECT_NE(std::find(items.begin(), items.end(), rules::SnapTypedFrequency(model, f, p)), items.end()) << p << f;
  }
}

TEST(AmapK7WindowLabel, UpStepsHalfDecibelsToMinus63_5AndDownBackToZero) {
  std::string label = "0";
  label = rules::AttLabelUp(label);
  EXPECT_EQ(label, "-0.5");
  EXPECT_EQ(rules::AttLabelDown(label), "0");
  for (int press = 2; press <= 127; ++press) label = rules::AttLabelUp(label);
  EXPECT_EQ(label, "-63.5");
  EXPECT_EQ(rules::AttLabelUp(label), "-63.5");
  EXPECT_EQ(rules::AttLabelUp("-3.5"), "-4.0");
  EXPECT_EQ(rules::AttLabelDown("-4.0"), "-3.5");
  EXPECT_EQ(rules::AttLabelDown("0"), "0");
  EXPECT_EQ(rules::AttLabelDown("-63.5"), "-63.0");
  // Texts that are no number: up leaves them, down counts them as "0".
  EXPECT_EQ(rules::AttLabelUp("x"), "x");
  EXPECT_EQ(rules::AttLabelDown("x"), "x");
}

TEST(AmapK7WindowApply, RangeResolutionAndItsRefusals) {
  const std::vector<std::string> items = Items(0);
  const std::string f74 = items[0], f80 = items[6], f81 = items[7], f100 = items[26];
  const struct {
    const char* name;
    int s, e;
    std::string startText, endText;
    Check expect;
    int s2, e2;
  } cases[] = {
      {"selected span of 8", 0, 7, "", "", Check::OK, 0, 7},
      {"selected span of 7", 0, 6, "", "", Check::TOO_FEW_CARRIERS, 0, 6},
      {"same start and end", 5, 5, "", "", Check::TOO_FEW_CARRIERS, 5, 5},
      {"start after end", 20, 10, "", "", Check::START_AFTER_END, 20, 10},
      {"no start, empty field", -1, 10, "", f100, Check::NO_FREQUENCIES, -1, 10},
      {"no end, empty field", 0, -1, f74, "", Check::NO_FREQUENCIES, 0, -1},
      {"typed span of 8", -1, -1, f74, f81, Check::OK, 0, 7},
      {"typed span of 7", -1, -1, f74, f80, Check::TOO_FEW_CARRIERS, 0, 6},
      {"typed start unknown, end known", -1, -1, "1.8000", f100, Check::START_UNKNOWN, -1, 26},
      {"typed end unknown, start known", -1, -1, f74, "99.0000", Check::START_AFTER_END, 0, -1},
      {"neither known", -1, -1, "1.0000", "99.0000", Check::TOO_FEW_CARRIERS, -1, -1},
      {"selection beyond the list", 0, 9999, f74, f100, Check::OK, 0, 26},
  };
  for (const auto& c : cases) {
    int s = c.s, e = c.e;
    EXPECT_EQ(rules::ResolveApplyRange(s, e, c.startText, c.endText, items), c.expect) << c.name;
    EXPECT_EQ(s, c.s2) << c.name;
    EXPECT_EQ(e, c.e2) << c.name;
  }
  EXPECT_EQ(rules::ApplyMessage(Check::NO_FREQUENCIES), "You must select frequencies");
  EXPECT_EQ(rules::ApplyMessage(Check::START_AFTER_END), "Start range is greater than End range");
  EXPECT_EQ(rules::ApplyMessage(Check::TOO_FEW_CARRIERS),
            "The number of consecutive carriers with the same value cannot be less than 8.");
  EXPECT_EQ(rules::ApplyMessage(Check::OK), "");
  EXPECT_EQ(rules::ApplyMessage(Check::BAD_LABEL), "");

  // A refusal or a label that is no number leaves the model as it was.
  AMAPK7Model m;
  EXPECT_EQ(rules::Apply(m, 0, -1, -1, "1.8000", f100, items, "-20.0", false), Check::START_UNKNOWN);
  EXPECT_EQ(rules::Apply(m, 0, 0, 26, "", "", items, "x", false), Check::BAD_LABEL);
  EXPECT_EQ(Att(m, 74, 3527), std::vector<double>(3454, 0.0));
}

TEST(AmapK7WindowApply, KeptNotchesAndTheAlwaysChangedDslBand) {
  const std::vector<std::string> items = Items(0);
  {
    AMAPK7Model m;
    ASSERT_EQ(rules::Apply(m, 0, 0, 26, "", "", items, "-20.0", true), Check::OK);
    EXPECT_EQ(Att(m, 74, 85), std::vector<double>(12, 0.0));
    EXPECT_EQ(Att(m, 86, 100), std::vector<double>(15, 20.0));
    EXPECT_EQ(m.GetCarrierAtt(27), 0.0);  // carrier 101
  }
  {
    AMAPK7Model m;
    ASSERT_EQ(rules::Apply(m, 0, 0, 26, "", "", items, "-20.0", false), Check::OK);
    EXPECT_EQ(Att(m, 74, 100), std::vector<double>(27, 20.0));
  }
  {
    // Panel 2 (base 864): carriers 1145 to 1228, the DSL notch band, change with notches kept.
    AMAPK7Model m;
    ASSERT_EQ(rules::Apply(m, 1, 1145 - 938, 1228 - 938, "", "", Items(1), "-7.5", true), Check::OK);
    EXPECT_EQ(Att(m, 1145, 1228), std::vector<double>(84, 7.5));
    EXPECT_EQ(m.GetCarrierAtt(1144 - 74), 0.0);
    EXPECT_EQ(m.GetCarrierAtt(1229 - 74), 0.0);
  }
  {
    // The last panel's last carriers: nothing past carrier 3527.
    AMAPK7Model m;
    const int n = rules::Panel(3).count;
    ASSERT_EQ(n, 862);
    ASSERT_EQ(rules::Apply(m, 3, n - 8, n - 1, "", "", Items(3), "-1.0", false), Check::OK);
    EXPECT_EQ(Att(m, 3520, 3527), std::vector<double>(8, 1.0));
    EXPECT_EQ(m.GetCarrierAtt(3519 - 74), 0.0);
  }
}

// The ramp's expected map: `groups` of (count, attenuation) from index `a`.
std::vector<double> Expected(std::initializer_list<std::pair<int, double>> groups) {
  std::vector<double> out;
  for (const auto& g : groups) out.insert(out.end(), g.first, g.second);
  return out;
}

std::vector<double> Steps(double start, double step, int count, int each) {
  std::vector<double> out;
  for (int k = 1; k <= count; ++k) out.insert(out.end(), each, start + step * k);
  return out;
}

TEST(AmapK7Ramp, RisingFallingAndCappedRampsOverTheModel) {
  // The worked example: indices 0..4 at 10.5 dB, ..., 90..94 at 19.5 dB, 95..100 at 20.0 dB.
  std::vector<double> example = Steps(10.0, 0.5, 19, 5);
  example.insert(example.end(), 6, 20.0);
  const struct {
    const char* name;
    int a, b;
    double A, B;
    std::vector<double> expect;  // indices a.. onward
  } cases[] = {
      {"example", 0, 100, -10, -20, example},
      {"end not a whole dB", 0, 100, -10, -20.9, example},
      {"falling", 0, 100, -20, -10,
       [] {
         std::vector<double> v = Steps(20.0, -0.5, 19, 5);
         v.insert(v.end(), 6, 10.0);
         return v;
       }()},
      {"below 0 dB", 0, 30, -2, 3,
       [] {
         // Falling by 5: 10 steps of q = 3 (r = 0): 1.5, 1.0, 0.5, then 0.
         std::vector<double> v = Steps(2.0, -0.5, 3, 3);
         v.insert(v.end(), 6 * 3, 0.0);
         v.insert(v.end(), 4, 0.0);
         return v;
       }()},
      {"span shorter than the steps", 2000, 2009, -10, -20, Expected({{10, 20.0}})},
      {"capped at 63.5", 0, 40, -60, -70,
       [] {
         // 20 steps of 2: 60.5 .. 63.5 then capped.
         std::vector<double> v = Steps(60.0, 0.5, 7, 2);
         v.insert(v.end(), 12 * 2, 63.5);
         v.insert(v.end(), 3, 63.5);
         return v;
       }()},
      {"no end frequency", 500, -1, -10, -20, Expected({{1, 20.0}})},
      {"end before start", 500, 100, -10, -20, Expected({{1, 20.0}})},
  };
  for (const auto& c : cases) {
    AMAPK7Model m;
    ASSERT_EQ(rules::ApplyRamp(m, c.a, c.b, c.A, c.B, false), Ramp::APPLIED) << c.name;
    const int last = c.a + static_cast<int>(c.expect.size()) - 1;
    EXPECT_EQ(Att(m, c.a + 74, last + 74), c.expect) << c.name;
    // Nothing else changed.
    for (int i = 0; i < AMAPK7Model::NUM_CARRIERS; ++i)
      if (i < c.a || i > last) { ASSERT_EQ(m.GetCarrierAtt(static_cast<uint16_t>(i)), 0.0) << c.name << " " << i; }
  }
  // The cap keeps the encoded byte honest: 63.5 dB, never 128 dB wrapping to 0.
  AMAPK7Model m;
  ASSERT_EQ(rules::ApplyRamp(m, 0, 3453, -100, -128, false), Ramp::APPLIED);
  EXPECT_EQ(m.GetCarrierAtt(3453), 63.5);
  EXPECT_EQ(AMAPK7Model::AttToValueByte(m.GetCarrierAtt(3453)), 127);
}

TEST(AmapK7Ramp, KeptNotchesHoldTheirPositions) {
  AMAPK7Model kept, free;
  for (int i = 0; i < AMAPK7Model::NUM_CARRIERS; ++i) kept.SetCarrierAtt(static_cast<uint16_t>(i), 3.0);
  ASSERT_EQ(rules::ApplyRamp(kept, 0, 126, -10, -20, true), Ramp::APPLIED);
  ASSERT_EQ(rules::ApplyRamp(free, 0, 126, -10, -20, false), Ramp::APPLIED);
  for (int c = 74; c <= 200; ++c) {
    const bool notch = (c >= 74 && c <= 85) || (c >= 140 && c <= 167);
    const auto i = static_cast<uint16_t>(c - 74);
    if (notch)
      EXPECT_EQ(kept.GetCarrierAtt(i), 3.0) << c;
    else
      EXPECT_EQ(kept.GetCarrierAtt(i), free.GetCarrierAtt(i)) << c;
  }
}

TEST(AmapK7Ramp, RefusedValuesChangeNothing) {
  const double inf = std::numeric_limits<double>::infinity();
  const struct {
    const char* name;
    int a, b;
    double A, B;
    Ramp expect;
  } cases[] = {
      {"cancelled", -1, 100, -10, -20, Ramp::NO_START},
      {"start past the map", 3454, 3460, -10, -20, Ramp::NO_START},
      {"equal values", 0, 100, -10, -10, Ramp::TOO_CLOSE},
      {"less than 1 dB apart", 0, 100, -10, -10.9, Ramp::TOO_CLOSE},
      {"not a number", 0, 100, std::nan(""), -10, Ramp::NOT_A_RAMP},
      {"infinite", 0, 100, -10, -inf, Ramp::NOT_A_RAMP},
      {"difference beyond an int", 0, 100, 1e300, -1e300, Ramp::NOT_A_RAMP},
      {"difference just beyond an int", 0, 100, 2147483648.0, 0, Ramp::NOT_A_RAMP},
  };
  for (const auto& c : cases) {
    AMAPK7Model m;
    EXPECT_EQ(rules::ApplyRamp(m, c.a, c.b, c.A, c.B, false), c.expect) << c.name;
    EXPECT_EQ(Att(m, 74, 3527), std::vector<double>(3454, 0.0)) << c.name;
  }
  EXPECT_FALSE(rules::RampMessage(Ramp::TOO_CLOSE).empty());
  EXPECT_FALSE(rules::RampMessage(Ramp::NOT_A_RAMP).empty());
  // The largest difference an int holds is a ramp (of one carrier at 63.5 dB, the rest beyond the span).
  AMAPK7Model m;
  EXPECT_EQ(rules::ApplyRamp(m, 0, 10, 0, -2147483647.0, false), Ramp::APPLIED);
  EXPECT_EQ(Att(m, 74, 84), std::vector<double>(11, 63.5));
}

}  // namespace

namespace {

// A map with `runs` runs of equal attenuation, the last one covering what the others leave.
AMAPK7Model MapOfRuns(int runs, int runLength) {
  AMAPK7Model m;
  for (int r = 0; r + 1 < runs; ++r)
    for (int k = 0; k < runLength; ++k) m.SetCarrierAtt(static_cast<uint16_t>(r * runLength + k), (r % 2) ? 1.0 : 2.0);
  return m;
}

TEST(AmapK7MapSave, KeptWhileUnchangedWrittenWhenItFitsRefusedWhenItDoesNot) {
  struct Case {
    const char* name;
    AMAPK7Model edited;
    rules::tE_MapSave expected;
  };
  const AMAPK7Model filled = MapOfRuns(3, 100);
  AMAPK7Model nudged = filled;
  nudged.SetCarrierAtt(3000, 0.25);  // below the half-decibel step, still a change of the map
  const Case cases[] = {
      {"unchanged", filled, rules::tE_MapSave::KEEP},
      {"nudged", nudged, rules::tE_MapSave::WRITE},
      // 79 runs of 43 carriers and a last one of 57: 80 pairs, the most the parameter holds.
      {"80 runs", MapOfRuns(80, 43), rules::tE_MapSave::WRITE},
      {"81 runs", MapOfRuns(81, 43), rules::tE_MapSave::TOO_MANY_RUNS},
      {"200 runs", MapOfRuns(200, 10), rules::tE_MapSave::TOO_MANY_RUNS},
      // 70 runs of one carrier and a last one of 3384: 71 runs, but the last takes 14 pairs.
      {"71 runs in 84 pairs", MapOfRuns(71, 1), rules::tE_MapSave::TOO_MANY_RUNS},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(rules::MapSave(filled, c.edited), c.expected);
    // Whatever a map does, the same map as filled is kept.
    EXPECT_EQ(rules::MapSave(c.edited, c.edited), rules::tE_MapSave::KEEP);
  }
}

}  // namespace
