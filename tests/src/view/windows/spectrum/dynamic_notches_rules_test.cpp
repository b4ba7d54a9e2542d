// The dynamic-notches window's rules without a display: the number reader, the support test by family
// and revision, what each family shows (attenuation x 2 on K3, hidden power threshold and bands on
// K7 revisions without them) and what OK stores (attenuation / 2 on K3, bits 1 and 2 of 285 kept on
// K3, hidden controls and unparsable fields not written, a stored 280 above 12 kept).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AMAPHelpers.h"
#include "CustomParamContainer.h"
#include "DynamicNotchesRules.h"
#include "ParamDescriptorFactory.h"
#include "ParamDescriptorLib.h"
#include "../../custom/custom_container_support.h"
#include "../fixture_image_support.h"

namespace {

namespace rules = dynnotch_rules;

// Worked values from the cases: a number is read up to its first unusable character and cut toward
// zero, must lie in -32768..32767, and its low byte is kept, so 300 gives 44, -1 gives 255, 32767
// gives 255 and -32768 gives 0, while 32768 and 1e5 (100000) are refused.
TEST(DynamicNotchesNumbers, ReadLikeTheWindow) {
  struct Case {
    const char* text;
    bool ok;
    int value;
  };
  for (const Case& c : {Case{"12.9", true, 12}, Case{"300", true, 44}, Case{"-1", true, 255}, Case{"7x", true, 7},
                        Case{"  15", true, 15}, Case{"+3", true, 3}, Case{"-0.9", true, 0}, Case{".5", true, 0},
                        Case{"255", true, 255}, Case{"256", true, 0}, Case{"32767", true, 255},
                        Case{"-32768", true, 0}, Case{"32768", false, 0}, Case{"-32769", false, 0},
                        Case{"1e5", false, 0}, Case{"1e2", true, 100}, Case{"2e", true, 2}, Case{"", false, 0},
                        Case{"   ", false, 0}, Case{"x7", false, 0}, Case{"-", false, 0}, Case{".", false, 0},
                        Case{"inf", false, 0}, Case{"nan", false, 0},
                        Case{"99999999999999999999999999999999999999999", false, 0}, Case{"1e99999", false, 0},
                        Case{"0e99999", true, 0}}) {
    // 0xAA is a marker: a refused text must leave the byte untouched, so the byte still holding
    // 0xAA shows that nothing was written.
    uint8_t v = 0xAA;
    EXPECT_EQ(rules::ReadNumber(c.text, v), c.ok) << c.text;
    EXPECT_EQ(v, c.ok ? c.value : 0xAA) << c.text;
  }
  EXPECT_EQ(rules::ShowNumber(255), "255");
  EXPECT_EQ(rules::ShowNumber(0), "0");
}

// A fixture image of the family and revision with the notch window's parameters.
struct Image {
  testsupport::ScratchDir dir;
  CustomParamContainer container;
  DynamicNotchesHelper helper;
  // Every Image reads the fixture of the given family and revision into both container and helper,
  // so each test or case starts from fresh stored values.
  Image(t_flash_type kind, uint32_t revision) {
    windowtest::LoadFixtureImage(dir, "image.bin", container, helper, kind, revision);
  }
  // A missing parameter fails the test here and returns 0, so a later comparison does not pass by
  // accident.
  uint8_t U8(t_param p) const {
    uint8_t v = 0;
    EXPECT_TRUE(container.GetParamValue(p, v)) << p;
    return v;
  }
  // The result of GetParamValue is ignored, so callers check the size of the returned vector
  // themselves.
  std::vector<uint8_t> Bytes(t_param p) const {
    std::vector<uint8_t> v;
    container.GetParamValue(p, v);
    return v;
  }
  void Set(t_param p, uint8_t v) { container.SetParamValue(p, v); }
};

// On K3, support starts at a revision above 33608 and no later than 33832; both K7 revisions shown
// are supported, and neither an empty container nor a null pointer is.
TEST(DynamicNotchesSupport, ByFamilyAndRevision) {
  struct Case {
    const char* name;
    t_flash_type kind;
    uint32_t revision;
    bool supported;
  };
  for (const Case& c : {Case{"K3 32596", FLASH_TYPE_K3_PARAMCONFIG, 32596, false},
                        Case{"K3 33608", FLASH_TYPE_K3_PARAMCONFIG, 33608, false},
                        Case{"K3 33832", FLASH_TYPE_K3_PARAMCONFIG, 33832, true},
                        Case{"K3 34061", FLASH_TYPE_K3_PARAMCONFIG, 34061, true},
                        Case{"K7 9592", FLASH_TYPE_K7_PARAMCONFIG, 9592, true},
                        Case{"K7 14017", FLASH_TYPE_K7_PARAMCONFIG, 14017, true}}) {
    Image image(c.kind, c.revision);
    EXPECT_EQ(rules::IsSupported(&image.container), c.supported) << c.name;
  }
  CustomParamContainer empty;
  EXPECT_FALSE(rules::IsSupported(&empty));
  EXPECT_FALSE(rules::IsSupported(nullptr));
}

// Store with the view exactly as Fill left it must change no parameter, even where halving the
// shown text would not give the stored byte back.
TEST(DynamicNotchesK3, StoredAttenuationsAreShownDoubledInFullAndKeptByAnUntouchedOk) {
  Image image(FLASH_TYPE_K3_PARAMCONFIG, 34061);
  struct Case {
    uint8_t stored;
    const char* shown;
  };
  // The limit the window names (15, shown 30), the byte's top and the values whose double no longer
  // fits a byte (200 would show 144 and be saved as 72).
  for (const Case& c : {Case{0, "0"}, Case{15, "30"}, Case{16, "32"}, Case{127, "254"}, Case{128, "256"},
                        Case{200, "400"}, Case{255, "510"}}) {
    SCOPED_TRACE(int(c.stored));
    image.Set(dynamic_notches_amap_attenuation, c.stored);
    // The modified count is compared rather than the byte alone, because rewriting the same value
    // could still mark the parameter as changed.
    const int before = image.container.GetNumParamsModified();
    rules::tS_View view;
    ASSERT_TRUE(rules::Fill(&image.container, view));
    EXPECT_EQ(view.notchAtt, c.shown);
    rules::Store(&image.container, view, 0);
    EXPECT_EQ(image.U8(dynamic_notches_amap_attenuation), c.stored);
    EXPECT_EQ(image.container.GetNumParamsModified(), before);
  }
}

// Typed attenuations are halved with the fraction dropped: "31" becomes 15, "12.9" becomes 12 and
// then 6. Bit 0 of 285 follows the dynamic-notches box, while bits 1 and 2 keep what was stored.
TEST(DynamicNotchesK3, AttenuationDoubledShownHalvedStoredAndBitsOneAndTwoKept) {
  for (uint32_t revision : {33832u, 34061u}) {
    SCOPED_TRACE(revision);
    Image image(FLASH_TYPE_K3_PARAMCONFIG, revision);
    image.Set(cenelec_regulation_options, 0xF6);  // bit 0 clear, bits 1 and 2 set, bits 3-7 set
    image.Set(dynamic_notches_amap_attenuation, 15);
    image.Set(dynamic_notches_num_disabled_carriers, 4);
    rules::tS_View view;
    ASSERT_TRUE(rules::Fill(&image.container, view));
    EXPECT_TRUE(view.enabled);
    EXPECT_FALSE(view.valuesEnabled);
    EXPECT_FALSE(view.dynamicNotches);
    EXPECT_FALSE(view.bits12Enabled);
    EXPECT_FALSE(view.digitalFilters);
    EXPECT_FALSE(view.pboTxRobo);
    EXPECT_EQ(view.notchAtt, "30");
    EXPECT_EQ(view.disabledCarriers, 4);
    EXPECT_EQ(view.stepsLimits, "(Limits 0-15)");
    EXPECT_EQ(view.notchAttLimits, "(Limits 0-30. 30 means disabled)");
    EXPECT_EQ(view.filterLimits, "(Limits 0-128)");
    EXPECT_EQ(view.interStepLimits, "(Limits 1-25)");
    EXPECT_TRUE(view.powerThresholdShown);
    EXPECT_TRUE(view.bandsShown);
    // Index 13 being filled shows the view holds 14 band fields, one for each stored byte.
    EXPECT_FALSE(view.bands[13].empty());

    struct Att {
      const char* typed;
      uint8_t stored;
    };
    // The test expects "-1" to store 255.
    for (const Att& a : {Att{"31", 15}, Att{"29", 14}, Att{"0", 0}, Att{"-1", 255}, Att{"12.9", 6}}) {
      view.notchAtt = a.typed;
      view.dynamicNotches = true;
      view.digitalFilters = view.pboTxRobo = false;  // disabled boxes: their bits are not the window's
      rules::Store(&image.container, view, 0);
      EXPECT_EQ(image.U8(dynamic_notches_amap_attenuation), a.stored) << a.typed;
      // 0xF6 with bit 0 set by the dynamic-notches box gives 0xF7; bits 1 and 2 stay set even
      // though the disabled boxes read false.
      EXPECT_EQ(image.U8(cenelec_regulation_options), 0xF7);
    }
    // "300" is stored as 44 and "-1" as 255, the same byte wrapping that ReadNumber applies.
    view.steps = "300";
    view.bands[0] = "7x";
    view.bands[1] = "";  // keeps its stored value
    // The second band is read before Store, so the check can show that an empty field leaves its
    // stored value as it was.
    const uint8_t band1 = image.Bytes(dynamic_notches_signal_to_noise_floor_threshold).at(1);
    view.powerThreshold = "-1";
    rules::Store(&image.container, view, 0);
    EXPECT_EQ(image.U8(dynamic_notches_amap_num_steps), 44);
    EXPECT_EQ(image.U8(dynamic_notches_power_threshold), 255);
    const std::vector<uint8_t> bands = image.Bytes(dynamic_notches_signal_to_noise_floor_threshold);
    ASSERT_EQ(bands.size(), 14u);
    EXPECT_EQ(bands[0], 7);
    EXPECT_EQ(bands[1], band1);
  }
}

// On K7 the attenuation is shown as stored, and all three bits of 285 come from the boxes. The
// power threshold and bands are shown, and stored, only on revisions that hold parameters 292 and
// 293.
TEST(DynamicNotchesK7, ShownAsStoredAllThreeBitsAndHiddenControlsNotWritten) {
  struct Case {
    uint32_t revision;
    bool thresholds;  // 292 and 293
  };
  for (const Case& c : {Case{14017, true}, Case{9592, false}}) {
    SCOPED_TRACE(c.revision);
    Image image(FLASH_TYPE_K7_PARAMCONFIG, c.revision);
    // With bits 0 and 1 set and bit 2 clear, Fill turns on the dynamic-notches and digital-filter
    // boxes and leaves the PBO/TX-ROBO box off.
    image.Set(cenelec_regulation_options, 0x0B);  // bits 0, 1 and 3
    image.Set(dynamic_notches_amap_attenuation, 40);
    // The value 13 has no matching item, so the view shows -1, and Store writes the stored 13 back
    // unchanged (checked below).
    image.Set(dynamic_notches_num_disabled_carriers, 13);  // no item
    rules::tS_View view;
    ASSERT_TRUE(rules::Fill(&image.container, view));
    EXPECT_TRUE(view.valuesEnabled);
    EXPECT_TRUE(view.dynamicNotches);
    EXPECT_TRUE(view.digitalFilters);
    EXPECT_FALSE(view.pboTxRobo);
    EXPECT_TRUE(view.bits12Enabled);
    EXPECT_EQ(view.notchAtt, "40");
    EXPECT_EQ(view.disabledCarriers, -1);
    EXPECT_EQ(view.stepsLimits, "(Limits 0-254)");
    EXPECT_EQ(view.notchAttLimits, "(Limits 0-63)");
    EXPECT_EQ(view.filterLimits, "(Limits 1-100)");
    EXPECT_EQ(view.powerThresholdShown, c.thresholds);
    EXPECT_EQ(view.bandsShown, c.thresholds);

    // Whatever the hidden fields hold is not written.
    view.powerThreshold = "9";
    for (std::string& b : view.bands) b = "9";
    view.digitalFilters = false;
    view.pboTxRobo = true;
    const int before = image.container.GetNumParamsModified();
    rules::Store(&image.container, view, 2);
    EXPECT_EQ(image.U8(dynamic_notches_amap_attenuation), 40);
    EXPECT_EQ(image.U8(dynamic_notches_num_disabled_carriers), 13);
    // 0x0B with bit 1 cleared (digital filters off) and bit 2 set (PBO/TX-ROBO on) gives 0x0D;
    // bits 0 and 3 are unchanged.
    EXPECT_EQ(image.U8(cenelec_regulation_options), 0x0D);
    if (c.thresholds) {
      EXPECT_EQ(image.U8(dynamic_notches_power_threshold), 9);
      EXPECT_EQ(image.Bytes(dynamic_notches_signal_to_noise_floor_threshold), std::vector<uint8_t>(14, 9));
    } else {
      EXPECT_FALSE(image.container.IsParamSupportedInTheFlash(dynamic_notches_power_threshold));
      // Attenuation and carriers are unchanged and the hidden fields are skipped, so 285 is the
      // only parameter marked as modified.
      EXPECT_EQ(image.container.GetNumParamsModified(), before + 1);  // 285 only
    }
    // Filled from a K7 image, nothing goes into a K3 one.
    Image k3(FLASH_TYPE_K3_PARAMCONFIG, 34061);
    const int k3Before = k3.container.GetNumParamsModified();
    rules::Store(&k3.container, view, 2);
    // The K3 image at 34061 is supported, yet a view filled from a K7 image marks nothing as
    // modified in it.
    EXPECT_EQ(k3.container.GetNumParamsModified(), k3Before);
  }
}

// For an unsupported revision, Fill returns false, turns off the view's enabled flags and leaves
// its field texts as they were. Store then changes nothing.
TEST(DynamicNotchesUnsupported, ViewDisabledAndNothingStored) {
  Image image(FLASH_TYPE_K3_PARAMCONFIG, 32596);
  rules::tS_View view;
  view.steps = "3";
  EXPECT_FALSE(rules::Fill(&image.container, view));
  EXPECT_FALSE(view.enabled);
  EXPECT_FALSE(view.valuesEnabled);
  EXPECT_EQ(view.steps, "3");
  const int before = image.container.GetNumParamsModified();
  rules::Store(&image.container, view, 0);
  EXPECT_EQ(image.container.GetNumParamsModified(), before);
}

// A K7 revision with the dynamic-notch parameters but without 285: no registered table is like
// that, so a small one is registered for the test.
// A second one has 285 and a band list of 13 items.
constexpr uint32_t kFixtureRev = 4343;
constexpr uint32_t kShortBandsRev = 4344;
// The loop builds two revisions from the same list. Parameter 285 is added only for
// kShortBandsRev, which also gets 13 band elements where kFixtureRev gets 14.
void FixtureTables() {
  ParamDescriptorFactory* f = ParamDescriptorFactory::getInstance();
  uint32_t rev = kFixtureRev;
  // rev is captured by reference, so each call registers the descriptor under the revision the
  // loop is currently on.
  auto add = [f, &rev](t_param p, const char* name, unsigned flash, unsigned count, unsigned offset) {
    t_ParamDescriptorAttributes d;
    d.channel = PARAM_CHANNEL_K7;
    d.name = name;
    d.flashIndex = static_cast<uint16_t>(flash);
    d.elementCount = static_cast<uint16_t>(count);
    d.elementSize = PARAM_ITEM_SIZE_1;
    d.offset = offset;
    f->addParamDescriptorAttributes(p, rev, d);
  };
  for (rev = kFixtureRev; rev <= kShortBandsRev; ++rev) {
    if (rev == kShortBandsRev) add(cenelec_regulation_options, "cenelec_regulation_options", 8, 1, 99);
  add(dynamic_notches_num_disabled_carriers, "dynamic_notches_num_disabled_carriers", 1, 1, 100);
  add(dynamic_notches_amap_num_steps, "dynamic_notches_amap_num_steps", 2, 1, 101);
  add(dynamic_notches_amap_inter_step_time, "dynamic_notches_amap_inter_step_time", 3, 1, 102);
  add(dynamic_notches_amap_attenuation, "dynamic_notches_amap_attenuation", 4, 1, 103);
  add(dynamic_notches_filter_input_factor, "dynamic_notches_filter_input_factor", 5, 1, 104);
  add(dynamic_notches_power_threshold, "dynamic_notches_power_threshold", 6, 1, 105);
  add(dynamic_notches_signal_to_noise_floor_threshold, "dynamic_notches_signal_to_noise_floor_threshold", 7,
      rev == kShortBandsRev ? 13 : 14, 106);
  }
}

// SetUp closes the descriptor library and points its table source at FixtureTables, so images
// opened in the test see the two revisions defined here. TearDown closes the library again and
// clears that source.
class DynamicNotchesWithout285 : public testing::Test {
 protected:
  void SetUp() override {
    ParamDescriptorLibClose();
    paramdescriptorlib_testing::setTableSource(&FixtureTables);
  }
  void TearDown() override {
    ParamDescriptorLibClose();
    paramdescriptorlib_testing::setTableSource(nullptr);
  }
};

// The revision has the notch parameters but not 285, so Fill refuses it, and Store leaves the
// image with no modified parameter at all.
TEST_F(DynamicNotchesWithout285, WindowDisabledAndNothingStored) {
  Image image(FLASH_TYPE_K7_PARAMCONFIG, kFixtureRev);
  ASSERT_TRUE(image.container.IsParamSupportedInTheFlash(dynamic_notches_amap_num_steps));
  ASSERT_FALSE(image.container.IsParamSupportedInTheFlash(cenelec_regulation_options));
  rules::tS_View view;
  EXPECT_FALSE(rules::Fill(&image.container, view));
  EXPECT_FALSE(view.enabled);
  view.steps = "7";
  rules::Store(&image.container, view, 2);
  EXPECT_EQ(image.container.GetNumParamsModified(), 0);
}

}  // namespace

namespace {
// A 13-byte band list still lets the window fill and show the bands, but Fill does not touch the
// band texts.
TEST_F(DynamicNotchesWithout285, BandListOfAnotherLengthLeavesTheFields) {
  Image image(FLASH_TYPE_K7_PARAMCONFIG, kShortBandsRev);
  ASSERT_EQ(image.Bytes(dynamic_notches_signal_to_noise_floor_threshold).size(), 13u);
  rules::tS_View view;
  // Every field starts as "x", so the test can tell whether Fill wrote into any of them.
  for (std::string& b : view.bands) b = "x";
  ASSERT_TRUE(rules::Fill(&image.container, view));
  EXPECT_TRUE(view.bandsShown);
  for (const std::string& b : view.bands) EXPECT_EQ(b, "x");
  // Fields without numbers and no 14 stored values to keep: the list is not written.
  const std::vector<uint8_t> before = image.Bytes(dynamic_notches_signal_to_noise_floor_threshold);
  rules::Store(&image.container, view, 2);
  EXPECT_EQ(image.Bytes(dynamic_notches_signal_to_noise_floor_threshold), before);
}
}  // namespace
