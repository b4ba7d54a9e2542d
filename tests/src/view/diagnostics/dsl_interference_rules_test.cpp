// The DSL-interference arithmetic and its parameter logic without a display or an adapter: the map's
// sum and the TX gain it allows, the secondary-path field, the defaults, flags and back-off on
// containers holding real K7 images, and the band fields' rounding, reading and stepping.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "DSLInterferenceHelper.h"
#include "DSLInterferenceRules.h"
#include "ParamDescriptorFactory.h"
#include "ParamDescriptorLib.h"
#include "src/view/windows/settings/settings_test_support.h"

namespace {

namespace r = dsl_rules;

// 3454 carriers without attenuation in 14 runs.
std::vector<uint8_t> FlatMap() {
  std::vector<uint8_t> m;
  // Each pair is a carrier count followed by an attenuation byte: 13 × 255 + 139 = 3454.
  for (int i = 0; i < 13; ++i) m.insert(m.end(), {255, 0});
  m.insert(m.end(), {139, 0});
  // The zero pairs that pad the map to 160 bytes cover no carriers.
  m.resize(160, 0);
  return m;
}

// The map holds 80 count/attenuation pairs, so the carriers are summed from the even bytes. The
// sum 1175.644 lies between 1152 and 1280, which gives gain 137.
TEST(DSLRules, FW316MapCoversEveryCarrierAndSumsTo1175) {
  const std::vector<uint8_t>& m = r::FW316Amap();
  ASSERT_EQ(m.size(), 160u);
  unsigned carriers = 0;
  for (size_t i = 0; i < m.size(); i += 2) carriers += m[i];
  EXPECT_EQ(carriers, 3454u);
  double sum = 0;
  ASSERT_TRUE(r::SumAMAP(m, sum));
  EXPECT_NEAR(sum, 1175.644, 0.001);
  uint8_t gain = 0;
  ASSERT_TRUE(r::TxGainForSum(sum, gain));
  EXPECT_EQ(gain, 137);
}

// Each unattenuated carrier adds 1 (flat map: 3454), and 100 carriers with byte 40 add 1.0 in
// total: the attenuation counts in half decibels, so 20 dB adds 0.01 per carrier.
TEST(DSLRules, SumsOfMaps) {
  const struct {
    const char* name;
    std::vector<uint8_t> map;
    bool ok;
    double sum;
  } cases[] = {
      {"160 zero bytes", std::vector<uint8_t>(160, 0), true, 0.0},
      {"no attenuation anywhere", FlatMap(), true, 3454.0},
      {"20 dB on 100 carriers",
       [] {
         std::vector<uint8_t> m(160, 0);
         m[0] = 100, m[1] = 40;
         return m;
       }(),
       true, 1.0},
      {"short map", std::vector<uint8_t>(158, 1), false, 0.0},
      {"missing map", {}, false, 0.0},
  };
  for (const auto& c : cases) {
    double sum = -1;
    EXPECT_EQ(r::SumAMAP(c.map, sum), c.ok) << c.name;
    // sum starts at -1 but is expected to be 0 on failure too, so SumAMAP clears it before
    // rejecting a map that is not 160 bytes long.
    EXPECT_NEAR(sum, c.sum, 1e-9) << c.name;
  }
  // The raw buffer sums the same way; bytes past 160 are not looked at.
  std::vector<uint8_t> longer = r::FW316Amap();
  longer.resize(400, 255);
  double a = 0, b = 0;
  ASSERT_TRUE(DSLInterferenceHelper::SumAMAP(longer.data(), a));
  ASSERT_TRUE(DSLInterferenceHelper::SumAMAP(r::FW316Amap(), b));
  EXPECT_EQ(a, b);
  // The pointer overload reads a fixed 160 bytes and rejects a null buffer.
  EXPECT_FALSE(DSLInterferenceHelper::SumAMAP(static_cast<const uint8_t*>(nullptr), a));
}

// Sums below 1024 give 108, sums from 1024 up to 1152 give 122, and sums from 1152 up to 1280 give
// 137. A sum of 1280 or more, a negative sum or NaN is rejected.
TEST(DSLRules, GainStepsWithTheSum) {
  const struct {
    double sum;
    bool ok;
    uint8_t gain;
  } cases[] = {{0, true, 108},    {707, true, 108},    {1023.9, true, 108}, {1024, true, 122},
               {1100, true, 122}, {1151.9, true, 122}, {1152, true, 137},   {1279.9, true, 137},
               {1280, false, 0},  {3454, false, 0},    {-1, false, 0},      {NAN, false, 0}};
  for (const auto& c : cases) {
    uint8_t gain = 0;
    EXPECT_EQ(r::TxGainForSum(c.sum, gain), c.ok) << c.sum;
    if (c.ok) { EXPECT_EQ(gain, c.gain) << c.sum; }
  }
}

// The field sits in bits 10-17. The expected values fall as 181·10^(−dB/20) rounded down: 6 dB
// gives 90.7, so 90, and 45.2 dB gives 0.995, so 0. A negative attenuation caps at 0xFF.
TEST(DSLRules, SecondPathFieldForTheAttenuation) {
  const struct {
    double dB;
    uint32_t field;
  } cases[] = {{0, 181}, {0.5, 170}, {1, 161},  {3, 128},           {6, 90},     {10, 57},
               {20, 18}, {45.1, 1},  {45.2, 0}, {10000000000.0, 0}, {-100, 0xFF}};
  for (const auto& c : cases) EXPECT_EQ(r::SecondPathValue(c.dB, 0), c.field << 10) << c.dB;
  // Bits 0 to 9 and 20 to 31 stay as read; bits 18 and 19 end up cleared.
  EXPECT_EQ(r::SecondPathValue(0, 0x000FFFFFu), 0x3FFu | (181u << 10));
  // With every bit set beforehand, only bits 10-19 change: the field fills 10-17 and 18-19 become
  // zero.
  EXPECT_EQ(r::SecondPathValue(0, 0xFFFFFFFFu), 0xFFF003FFu | (181u << 10));
  EXPECT_EQ(r::SecondPathValue(20, 0xFFF00000u), 0xFFF00000u | (18u << 10));
}

TEST(DSLRules, BandRoundingToHalfDecibels) {
  const struct {
    const char* text;
    const char* rounded;  // null: unchanged
  } cases[] = {{"1.3", "1.5"},   {"1.2", "1.0"},   {"1.8", "2.0"},  {"0.7", "0.5"}, {"62.9", "63.0"}, {"63.3", "63.5"},
               {"1.5", nullptr}, {"1.0", nullptr}, {"1.", nullptr}, {"1", nullptr}, {"", nullptr},    {"12.05", "12.5"},
               {".3", ".0"},     {".8", ".1"},     {".0", nullptr}, {"7.99", "8.0"}};
  for (const auto& c : cases) {
    std::string out;
    EXPECT_EQ(r::RoundBandText(c.text, out), c.rounded != nullptr) << c.text;
    if (c.rounded) { EXPECT_EQ(out, c.rounded) << c.text; }
  }
  // A text without digits before the point settles at ".0" once the handler ran again.
  std::string text = ".9", next;
  int runs = 0;
  while (r::RoundBandText(text, next) && ++runs < 5) text = next;
  EXPECT_EQ(text, ".0");
  EXPECT_EQ(runs, 2);
  // Digits beyond what 32 bits hold do not overflow.
  EXPECT_TRUE(r::RoundBandText("99999999999999999999.99999999999999999999", next));
}

// Band spins step by 0.5 within 0 to 63.5, and second-path spins step by 0.1. Empty or non-numeric
// text counts as 0, and a step down from 0.05 stops at 0.0. FieldNumber only accepts '.' as the
// decimal point and takes a comma or a leading space as 0, and FieldText prints the shortest form.
TEST(DSLRules, SpinsAndFieldsWithThePointWhateverTheLocale) {
  const struct {
    const char* text;
    bool up;
    const char* band;
    const char* second;
  } cases[] = {{"63.5", true, "63.5", "63.6"},
               {"0.0", false, "0.0", "0.0"},
               {"", true, "0.5", "0.1"},
               {"abc", true, "0.5", "0.1"},
               {"1.0", false, "0.5", "0.9"},
               {"0.05", false, "0.0", "0.0"},
               {"9999999999.9", true, "63.5", "9999999999.9"}};
  for (const auto& c : cases) {
    EXPECT_EQ(r::SpinBand(c.text, c.up), c.band) << c.text;
    EXPECT_EQ(r::SpinSecondPath(c.text, c.up), c.second) << c.text;
  }
  EXPECT_EQ(r::FieldNumber("2.5"), 2.5);
  EXPECT_EQ(r::FieldNumber("2,5"), 0.0);
  EXPECT_EQ(r::FieldNumber(" 2"), 0.0);
  EXPECT_EQ(r::FieldText(0.30000000000000004), "0.3");
}

// Partial input while typing ("", ".", "1.") is accepted. More than one decimal, a sign, an
// exponent, a comma or a second point is refused, as is any value above max.
TEST(DSLRules, FieldTextAcceptance) {
  const struct {
    const char* text;
    double max;
    bool ok;
  } cases[] = {{"63.5", 63.5, true},
               {"63.6", 63.5, false},
               {"64", 63.5, false},
               {"1.25", 63.5, false},
               {"-1", 63.5, false},
               {"1e3", 63.5, false},
               {"", 63.5, true},
               {".", 63.5, true},
               {".5", 63.5, true},
               {"1.", 63.5, true},
               {"1,5", 63.5, false},
               {"10000000000", 1e10, true},
               {"10000000000.1", 1e10, false},
               {"1..", 63.5, false}};
  for (const auto& c : cases) EXPECT_EQ(r::AcceptsFieldText(c.text, c.max), c.ok) << c.text;
}

// --- the helper on containers that hold real K7 images --------------------------------------------

constexpr uint32_t kRev = settingstest::kK7Rev;
constexpr uint32_t kRevWithout223 = 60001;  // a fixture revision: every real K7 table has pbo_tx_min

class DSLHelperTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The fixture revision: the tool's parameters as revision 12538 lays them out, but pbo_tx_min.
    for (t_param p : DSLInterferenceHelper::Params()) {
      if (p == pbo_tx_min) continue;
      t_ParamDescriptorAttributes a;
      ASSERT_TRUE(ParamDescriptorLibGetParamAttribs(PARAM_CHANNEL_K7, p, kRev, a)) << p;
      ParamDescriptorFactory::getInstance()->addParamDescriptorAttributes(p, kRevWithout223, a);
    }
  }
  void Load(uint32_t revision = kRev) {
    ASSERT_TRUE(settingstest::LoadInto(container, helper, FLASH_TYPE_K7_PARAMCONFIG, revision));
  }
  template <typename T>
  T Value(t_param p) {
    T v{};
    EXPECT_TRUE(container.GetParamValue(p, v)) << p;
    return v;
  }
  std::vector<uint8_t> Map() {
    std::vector<uint8_t> m;
    EXPECT_TRUE(container.GetParamValue(tonemapboss_lb_amap, m));
    return m;
  }
  CustomParamContainer container;
  DSLInterferenceHelper helper;
};

TEST_F(DSLHelperTest, ParamsInTheirOrder) {
  std::vector<t_param> params = {hardware_code};
  // GetParams replaces what the vector held: the hardware_code put in first is gone afterwards.
  helper.GetParams(params);
  EXPECT_EQ(params,
            (std::vector<t_param>{tonemapboss_lb_amap, pbo_tx_op_mode, pbo_tx_min, pbo_tx_max,
                                  cenelec_regulation_options, dsp_reference_rms_tdmult, dsp_lb_tdmult_factor_mimo}));
  Load();
  for (t_param p : params) EXPECT_TRUE(container.IsParamSupportedInTheFlash(p)) << p;
}

TEST_F(DSLHelperTest, FW316PresetWritesDefaultsAndMapAndGives137) {
  Load();
  // The regulation options are set to 7 first, so the check below shows that LoadFW316AMAP resets
  // them to 0.
  ASSERT_TRUE(container.SetParamValue(cenelec_regulation_options, static_cast<unsigned char>(7)));
  helper.LoadFW316AMAP();
  EXPECT_EQ(Map(), r::FW316Amap());
  EXPECT_EQ(Value<unsigned char>(pbo_tx_op_mode), 2);
  EXPECT_EQ(Value<unsigned char>(pbo_tx_min), 0);
  EXPECT_EQ(Value<unsigned char>(pbo_tx_max), 0);
  EXPECT_EQ(Value<unsigned char>(cenelec_regulation_options), 0);
  ASSERT_TRUE(helper.AdjustTXGain());
  EXPECT_EQ(Value<unsigned char>(dsp_reference_rms_tdmult), 137);
}

TEST_F(DSLHelperTest, GainFromTheMapInTheContainer) {
  const struct {
    const char* name;
    std::vector<uint8_t> map;
    bool ok;
    unsigned char gain;  // 234 afterwards (0xEE: left as set)
  } cases[] = {{"zero bytes", std::vector<uint8_t>(160, 0), true, 108},
               {"flat 0 dB", FlatMap(), false, 0xEE},
               {"FW 3.1.6", r::FW316Amap(), true, 137}};
  Load();
  for (const auto& c : cases) {
    // The gain is reset to 0xEE on every case, so an earlier case's write cannot pass a later one.
    // The flat map sums to 3454, above every step, so AdjustTXGain fails and leaves the gain
    // untouched.
    ASSERT_TRUE(container.SetParamValue(dsp_reference_rms_tdmult, static_cast<unsigned char>(0xEE)));
    container.SetParamValue(tonemapboss_lb_amap, c.map);
    EXPECT_EQ(helper.AdjustTXGain(), c.ok) << c.name;
    EXPECT_EQ(Value<unsigned char>(dsp_reference_rms_tdmult), c.gain) << c.name;
  }
}

TEST_F(DSLHelperTest, NoGainWithoutAMapToSum) {
  // Each call fails without a container or when the container is empty, and loading a script from
  // a missing file fails as well.
  EXPECT_FALSE(helper.AdjustTXGain());  // no container at all
  helper.SetCustomParamContainer(&container);
  EXPECT_FALSE(helper.AdjustTXGain());  // an empty container, as after a failed load
  EXPECT_FALSE(helper.AdjustTXGain2ndPath(0));
  EXPECT_FALSE(helper.SetDS1DS2DS32ndPathAttenuation());
  EXPECT_FALSE(helper.EnableAutoPowerBackOff());
  EXPECT_FALSE(helper.LoadScriptAMAP("/nonexistent.xml"));
}

TEST_F(DSLHelperTest, SecondPathKeepsTheOtherBits) {
  Load();
  ASSERT_TRUE(container.SetParamValue(dsp_lb_tdmult_factor_mimo, 0x000FFFFFu));
  // The field is recomputed from the stored word: the second call swaps 181 for 18 and keeps bits
  // 0-9.
  ASSERT_TRUE(helper.AdjustTXGain2ndPath(0));
  EXPECT_EQ(Value<unsigned int>(dsp_lb_tdmult_factor_mimo), 0x3FFu | (181u << 10));
  ASSERT_TRUE(helper.AdjustTXGain2ndPath(20));
  EXPECT_EQ(Value<unsigned int>(dsp_lb_tdmult_factor_mimo), 0x3FFu | (18u << 10));
}

// DS sets 0x08 and US sets 0x10, ORed into the stored byte: 0x05 with both gives 0x1D. Bits
// already set stay set, so a second call changes nothing.
TEST_F(DSLHelperTest, SecondPathFlagsAreOredIn) {
  const struct {
    unsigned char before;
    bool ds, us;
    unsigned char after;
  } cases[] = {{0x05, true, false, 0x0D},
               {0x05, true, true, 0x1D},
               {0x05, false, true, 0x15},
               {0x1D, true, true, 0x1D},
               {0x00, false, false, 0x00}};
  Load();
  for (const auto& c : cases) {
    container.SetParamValue(cenelec_regulation_options, c.before);
    if (c.ds) { EXPECT_TRUE(helper.SetDS1DS2DS32ndPathAttenuation()); }
    if (c.us) { EXPECT_TRUE(helper.SetUS1US22ndPathAttenuation()); }
    EXPECT_EQ(Value<unsigned char>(cenelec_regulation_options), c.after) << int(c.before);
  }
}

TEST_F(DSLHelperTest, AutomaticBackOffAndDefaults) {
  Load();
  ASSERT_TRUE(container.SetParamValue(pbo_tx_min, 9));
  // Automatic back-off sets the minimum to 0 and the maximum to 60, and SetDefaultParams puts the
  // maximum back to 0.
  ASSERT_TRUE(helper.EnableAutoPowerBackOff());
  EXPECT_EQ(Value<unsigned char>(pbo_tx_min), 0);
  EXPECT_EQ(Value<unsigned char>(pbo_tx_max), 60);
  ASSERT_TRUE(helper.SetDefaultParams());
  EXPECT_EQ(Value<unsigned char>(pbo_tx_max), 0);
}

TEST_F(DSLHelperTest, DefaultsStopAtAMissingPboTxMin) {
  Load(kRevWithout223);
  ASSERT_FALSE(container.IsParamSupportedInTheFlash(pbo_tx_min));
  ASSERT_TRUE(container.SetParamValue(pbo_tx_op_mode, 5));
  ASSERT_TRUE(container.SetParamValue(pbo_tx_max, 9));
  ASSERT_TRUE(container.SetParamValue(cenelec_regulation_options, static_cast<unsigned char>(3)));
  // The defaults are written in order: the op mode becomes 2, then the missing pbo_tx_min stops
  // the run, so the maximum and the regulation options keep their values.
  EXPECT_FALSE(helper.SetDefaultParams());
  EXPECT_EQ(Value<unsigned char>(pbo_tx_op_mode), 2);
  EXPECT_EQ(Value<unsigned char>(pbo_tx_max), 9);
  EXPECT_EQ(Value<unsigned char>(cenelec_regulation_options), 3);
  EXPECT_FALSE(helper.EnableAutoPowerBackOff());
  EXPECT_EQ(Value<unsigned char>(pbo_tx_max), 9);
}

TEST_F(DSLHelperTest, InitWithoutAnEngineEmptiesTheContainer) {
  Load();
  // Without an engine Init fails, and it also marks as not initialized a container that Load had
  // filled.
  EXPECT_FALSE(helper.Init());
  EXPECT_FALSE(container.IsInit());
}

}  // namespace
