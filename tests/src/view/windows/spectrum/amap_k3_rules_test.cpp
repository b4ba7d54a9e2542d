// The K3 output-power pages without a display: the map codec on items and on image bytes, the
// frequency table, gain and mode texts, label steps, Apply, the CSV lines against a golden file, the
// five presets as the page decodes them, and the page's parameters read from and written to K3 images
// of revisions with and without the dynamic-power-control parameters.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

#include "AMAPHelpers.h"
#include "AMAPTabK3Rules.h"
#include "CustomParamContainer.h"
#include "ParamDescriptorLib.h"
#include "../../custom/custom_container_support.h"
#include "support/test_paths.h"

namespace {

namespace rules = amapk3_rules;
using rules::Codes;

// A fixture K3 image of the revision, loaded with the output-power helper's parameters.
struct K3Image {
  // Declared first, so it exists before the constructor asks it for the file path, and it is
  // destroyed after the container and the helper.
  testsupport::ScratchDir dir;
  CustomParamContainer container;
  AMAPHelperK3 helper;
  std::string path;
  // Writes a generated K3 image of the given revision to the scratch file and loads it. The helper
  // is given the container before AddParamsToContainer, because that call works on the container
  // the helper holds.
  explicit K3Image(uint32_t revision) {
    path = dir.file("k3.bin");
    customtest::WriteBytes(path, paramflashtest::BuildImage(FLASH_TYPE_K3_PARAMCONFIG, revision));
    EXPECT_TRUE(container.Load(DATA_SOURCE_PARAMCONFIG, path));
    helper.SetCustomParamContainer(&container);
    helper.AddParamsToContainer();
  }
  uint32_t Revision() const { return container.GetFlashSVNRev(); }
  // Gives an empty vector when the container has no such parameter, so callers can test for
  // absence without a null check.
  std::vector<uint32_t> Items(t_param p) const {
    std::vector<uint32_t> v;
    if (const CustomParam* c = container.GetCustomParam(p)) c->GetValue(v);
    return v;
  }
  // 0xFFFFFFFF marks a missing or empty parameter. Otherwise it is the first item, which is the
  // whole value for the single-value parameters read here.
  uint32_t Value(t_param p) const { return Items(p).empty() ? 0xFFFFFFFF : Items(p).front(); }
};

// 1160 carriers at 4 bits each fill 145 items of 8 carriers. Carrier 8k sits in the low nibble of
// item k, so codes 1..8 read 0x87654321. Carrier 1159 is nibble 7 of item 144, giving 0xF0000000.
TEST(AmapK3Codec, CodesOneToEightGiveItem87654321AndBigEndianImageBytes) {
  Codes codes{};
  for (int i = 0; i < 8; ++i) codes[i] = static_cast<uint8_t>(i + 1);
  codes[1159] = 15;
  const std::vector<uint32_t> items = rules::EncodeMap(codes);
  ASSERT_EQ(items.size(), 145u);
  EXPECT_EQ(items[0], 0x87654321u);
  EXPECT_EQ(items[144], 0xF0000000u);
  // Prefilled with 9 so that a carrier the decoder skipped would show up as a mismatch.
  Codes back{};
  back.fill(9);
  rules::DecodeMap(items, back);
  EXPECT_EQ(back, codes);

  // In the image: most significant byte first, so byte 4k+3 holds carriers 8k and 8k+1.
  K3Image image(34061);
  // Gain 128 and default dynamic-power-control fields are written along with the map. Only the map
  // bytes are checked below.
  rules::WritePage(&image.container, codes, 128, rules::tS_DynamicPowerControl());
  ASSERT_TRUE(image.container.SaveContent(DATA_SOURCE_PARAMCONFIG, image.path));
  const std::vector<uint8_t> bytes = customtest::ReadBytes(image.path);
  t_ParamDescriptorAttributes d;
  // The descriptor for revision 34061 gives where the map starts in the saved image, so the check
  // does not depend on a fixed offset.
  ASSERT_TRUE(ParamDescriptorLibGetParamAttribs(PARAM_CHANNEL_K3, tonemapboss_lb_amap, 34061, d));
  ASSERT_GE(bytes.size(), d.endOffset());
  EXPECT_EQ(bytes[d.offset + 0], 0x87);
  EXPECT_EQ(bytes[d.offset + 1], 0x65);
  EXPECT_EQ(bytes[d.offset + 2], 0x43);
  EXPECT_EQ(bytes[d.offset + 3], 0x21);
  // Item 144 starts 4 × 144 = 576 bytes in, and its top byte holds carriers 1158 and 1159.
  EXPECT_EQ(bytes[d.offset + 4 * 144], 0xF0);
}

TEST(AmapK3Codec, ShortOrMissingMapGivesCodeZeroToTheMissingCarriers) {
  Codes codes{};
  codes.fill(7);
  // 0xFFFFFFFF gives code 15 to carriers 0 to 7. 0x21 gives carrier 8 code 1 and carrier 9 code 2,
  // and its zero upper nibbles clear carriers 10 to 15. Every carrier past item 1 has no item at
  // all and must also become 0, not keep the 7.
  rules::DecodeMap({0xFFFFFFFFu, 0x00000021u}, codes);
  for (int c = 0; c < 8; ++c) EXPECT_EQ(codes[c], 15) << c;
  EXPECT_EQ(codes[8], 1);
  EXPECT_EQ(codes[9], 2);
  for (int c = 10; c < rules::kCarriers; ++c) ASSERT_EQ(codes[c], 0) << c;
  codes.fill(7);
  rules::DecodeMap({}, codes);
  for (uint8_t code : codes) ASSERT_EQ(code, 0);
  // More than 145 items: the surplus is ignored.
  rules::DecodeMap(std::vector<uint32_t>(200, 0x11111111u), codes);
  for (uint8_t code : codes) ASSERT_EQ(code, 1);
}

// Consecutive carriers differ by 0.0244 in the expected texts. Carrier 12 reads 2.0996 and the
// last carrier, 1159, reads 30.1025, with four decimals throughout.
TEST(AmapK3Texts, AccumulatedFrequencies) {
  struct Case {
    int carrier;
    const char* text;
  };
  for (const Case& c : {Case{0, "1.8066"}, Case{1, "1.8310"}, Case{12, "2.0996"}, Case{290, "8.8867"},
                        Case{1159, "30.1025"}})
    EXPECT_EQ(rules::FormatFreq(c.carrier), c.text) << c.carrier;
  // An index outside 0 to 1159 gives an empty text rather than an extrapolated frequency.
  EXPECT_EQ(rules::FormatFreq(-1), "");
  EXPECT_EQ(rules::FormatFreq(1160), "");
}

// The expected texts agree with 20·log10(raw/128) rounded to one decimal. For example, 152/128 =
// 1.1875 gives 1.49, shown as "1.5". Raw 0, where the logarithm has no value, must still show
// "0.0".
TEST(AmapK3Texts, MasterGainAndFunctionalModes) {
  struct Gain {
    uint16_t raw;
    const char* dB;
  };
  for (const Gain& g : {Gain{128, "0.0"}, Gain{152, "1.5"}, Gain{176, "2.8"}, Gain{192, "3.5"}, Gain{270, "6.5"},
                        Gain{0, "0.0"}})
    EXPECT_EQ(rules::FormatGainDb(g.raw), g.dB) << g.raw;

  struct Mode {
    uint8_t value;
    const char* text;
  };
  // Values 0, 1, 2, 3 and 7 have texts. Every other value, including 4 to 6 between them, gives an
  // empty text.
  for (const Mode& m : {Mode{0, "Disabled"}, Mode{1, "Enabled Based on ATT"},
                        Mode{2, "Enabled Based on ATT Only For 2 Node Networks"},
                        Mode{3, "Enabled Backoff Based on Paramconfig ATT"},
                        Mode{7, "Enabled Based on ATT to Avoid Saturation"}, Mode{4, ""}, Mode{5, ""},
                        Mode{6, ""}, Mode{8, ""}, Mode{255, ""}})
    EXPECT_EQ(rules::ModeText(m.value), m.text) << int(m.value);
  // Each of the five texts maps to a value that maps back to the same text.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(rules::ModeText(rules::ModeValue(rules::kModeTexts[i])), rules::kModeTexts[i]);
  EXPECT_EQ(rules::ModeValue("Enabled Based on ATT to Avoid Saturation"), 7);
  // Matching is case-sensitive, and an unknown or empty text falls back to 0, the value whose text
  // is "Disabled".
  EXPECT_EQ(rules::ModeValue("enabled based on att"), 0);
  EXPECT_EQ(rules::ModeValue(""), 0);
}

TEST(AmapK3Texts, NotchCarriersAndCells) {
  // Each listed carrier is an edge of a notched stretch, such as 0 and 11. The second list holds
  // the carrier just outside each edge, such as 12, so a shifted boundary fails on one side.
  for (int c : {0, 11, 66, 93, 141, 151, 209, 228, 336, 345, 496, 517, 663, 674, 783, 808, 942, 953, 1070, 1159})
    EXPECT_TRUE(rules::IsNotch(c)) << c;
  for (int c : {12, 65, 94, 140, 152, 208, 229, 335, 346, 495, 518, 662, 675, 782, 809, 941, 954, 1069})
    EXPECT_FALSE(rules::IsNotch(c)) << c;
  // A code is shown as minus twice its value: code 15 reads "-30".
  EXPECT_EQ(rules::AttText(0), "0");
  EXPECT_EQ(rules::AttText(1), "-2");
  EXPECT_EQ(rules::AttText(15), "-30");
  EXPECT_EQ(rules::CsvLine(0, 15), "1.8066,-30");
  EXPECT_EQ(rules::CsvLine(12, 0), "2.0996,0");
}

TEST(AmapK3Editing, LabelSteps) {
  struct Case {
    const char* label;
    const char* up;
    const char* down;
  };
  // "Up" adds attenuation in 2 dB steps up to -30, and "down" removes it down to 0. Odd labels
  // snap to the neighbouring even values, for example -3 goes to -4 or -2. An empty label steps up
  // to "-2" but stays empty going down.
  for (const Case& c : {Case{"-30", "-30", "-28"}, Case{"0", "-2", "0"}, Case{"-2", "-4", "0"}, Case{"-3", "-4", "-2"},
                        Case{"-29", "-30", "-28"}, Case{"-1", "-2", "0"}, Case{"", "-2", ""}}) {
    EXPECT_EQ(rules::AttLabelUp(c.label), c.up) << c.label;
    EXPECT_EQ(rules::AttLabelDown(c.label), c.down) << c.label;
  }
}

TEST(AmapK3Editing, ApplySetsHalfTheLabelOnTheChosenItemsOfTheRange) {
  Codes codes{};
  // Range 2, items 10 to 12, -6 dB: carriers 300 to 302 get code 3.
  ASSERT_TRUE(rules::ApplyRange(codes, 1, 10, 12, "-6"));
  for (int c = 0; c < rules::kCarriers; ++c) ASSERT_EQ(codes[c], (c >= 300 && c <= 302) ? 3 : 0) << c;
  const std::string csv = rules::CsvText(codes);
  // Searching with a newline on both sides checks that the whole line is "frequency,dB" with no
  // extra fields or spaces.
  EXPECT_NE(csv.find("\n" + rules::FormatFreq(300) + ",-6\n"), std::string::npos);
  EXPECT_NE(csv.find("\n" + rules::FormatFreq(302) + ",-6\n"), std::string::npos);
  EXPECT_NE(csv.find("\n" + rules::FormatFreq(303) + ",0\n"), std::string::npos);

  struct Stop {
    int range, start, end;
    const char* label;
    bool applied;
  };
  // The rejected cases are a negative start or end, a label that is no number, an empty label,
  // range 4 (which does not exist) and item 290 (past a range's last item, 289). Start 8 after end
  // 4 is accepted but selects no carrier.
  for (const Stop& s : {Stop{0, -1, 5, "-4", false}, Stop{0, 5, -1, "-4", false}, Stop{0, 1, 2, "x", false},
                        Stop{0, 1, 2, "", false}, Stop{4, 1, 2, "-4", false}, Stop{3, 8, 4, "-4", true},
                        Stop{0, 0, 290, "-4", false}}) {
    Codes before = codes;
    EXPECT_EQ(rules::ApplyRange(codes, s.range, s.start, s.end, s.label), s.applied) << s.label;
    EXPECT_EQ(codes, before);  // none of these changes a carrier
  }
  // -30 over range 4 whole; the last carrier of the map is 1159.
  ASSERT_TRUE(rules::ApplyRange(codes, 3, 0, 289, "-30"));
  // Range index 3 starts at 3 × 290 = 870, and item 289 reaches 1159. Carrier 869, the last of the
  // previous range, stays untouched.
  EXPECT_EQ(codes[870], 15);
  EXPECT_EQ(codes[1159], 15);
  EXPECT_EQ(codes[869], 0);
}

TEST(AmapK3Csv, GoldenFileOf1160Lines) {
  Codes codes{};
  // (c × 7) mod 16 cycles through all sixteen codes, so every attenuation text from 0 to -30
  // appears in the golden file.
  for (int c = 0; c < rules::kCarriers; ++c) codes[c] = static_cast<uint8_t>((c * 7) % 16);
  testsupport::ScratchDir dir;
  const std::string path = dir.file("map.csv");
  // An existing file's lines are replaced.
  customtest::WriteBytes(path, std::vector<uint8_t>(5000, 'x'));
  ASSERT_TRUE(rules::WriteCsv(path, codes));
  const std::string written = testsupport::ReadFile(path);
  const std::string golden = testsupport::ReadFile(testsupport::DataPath("spectrum/amap_k3_golden.csv"));
  ASSERT_FALSE(golden.empty());
  EXPECT_EQ(written, golden);
  size_t lines = 0;
  for (char ch : written) lines += ch == '\n';
  EXPECT_EQ(lines, 1160u);
  EXPECT_EQ(written.find('\r'), std::string::npos);
  // Carrier 0 has code 0, so the first line is "1.8066,0" followed by the next carrier's
  // frequency.
  EXPECT_EQ(written.substr(0, 11), "1.8066,0\n1.");

  // Writing fails both when the folder is missing and when the path is empty, and the stat check
  // shows the writer does not create the folder.
  EXPECT_FALSE(rules::WriteCsv(dir.file("no-such-folder/map.csv"), codes));
  EXPECT_FALSE(rules::WriteCsv("", codes));
  struct stat st {};
  EXPECT_NE(::stat(dir.file("no-such-folder").c_str(), &st), 0);
}

// The five presets, written by the helper and decoded by the page, against the carrier lists the
// tables are documented by (HomePlug carrier numbers; index = carrier - 74).
struct PresetCase {
  const char* name;
  void (AMAPHelperK3::*load)();
  uint16_t gain;
  // Each span is first and last carrier number with the attenuation in positive dB. A carrier
  // outside every span expects 0 dB, and an empty list means the whole map is code 0.
  std::vector<std::vector<int>> spans;  // {first, last, dB}
  bool cenelec;
};

// Lets gtest print a failing parameter by its name instead of raw bytes.
void PrintTo(const PresetCase& c, std::ostream* os) { *os << c.name; }

class AmapK3Presets : public testing::TestWithParam<PresetCase> {};

TEST_P(AmapK3Presets, PageShowsTheDocumentedCodesAndReplacesAnApply) {
  const PresetCase& p = GetParam();
  K3Image image(34061);
  // An Apply not yet stored, then the preset: the page re-read shows the preset only.
  Codes codes{};
  uint16_t gain = 0;
  rules::tS_DynamicPowerControl dpc;
  ASSERT_TRUE(rules::ReadPage(&image.container, codes, gain, dpc));
  // This Apply changes only the local codes and is never written back, so the re-read after the
  // preset must overwrite every carrier, including range index 2.
  ASSERT_TRUE(rules::ApplyRange(codes, 2, 0, 289, "-22"));
  (image.helper.*p.load)();
  ASSERT_TRUE(rules::ReadPage(&image.container, codes, gain, dpc));
  EXPECT_EQ(gain, p.gain);
  for (int c = 0; c < rules::kCarriers; ++c) {
    const int number = c + 74;
    int dB = 0;
    for (const std::vector<int>& s : p.spans)
      if (number >= s[0] && number <= s[1]) dB = s[2];
    // Codes are half the attenuation in dB, so a 30 dB span expects code 15.
    ASSERT_EQ(2 * codes[c], dB) << p.name << " carrier " << number;
  }
  if (p.cenelec) {
    // CENELEC, and only CENELEC in this table, also sets the dynamic-power-control mode to 1 and
    // its attenuation to 0.
    EXPECT_EQ(image.Value(dynamicpwrctrl_mode), 1u);
    EXPECT_EQ(image.Value(dynamicpwrctrl_specified_att_db), 0u);
    EXPECT_EQ(dpc.modeText, "Enabled Based on ATT");
  }
}

const std::vector<std::vector<int>> kCenelec = {
    {74, 86, 30},    {112, 128, 30},  {135, 168, 30},  {186, 197, 30},  {211, 237, 30},  {263, 278, 30},
    {282, 304, 30},  {357, 372, 30},  {405, 420, 30},  {457, 471, 30},  {539, 552, 30},  {569, 592, 30},
    {729, 749, 30},  {856, 883, 30},  {894, 906, 30},  {1015, 1028, 30}, {1100, 1127, 30}, {1142, 1221, 30}};
// Two levels only, 2 and 4 dB, which are codes 1 and 2.
const std::vector<std::vector<int>> kCispr89 = {{450, 451, 2}, {458, 577, 2}, {583, 585, 2}, {914, 919, 2},
                                                {922, 1081, 2}, {578, 582, 4}, {586, 913, 4}, {920, 921, 4}};
// Mostly 30 dB (code 15) notches, with a 12 dB plateau (code 6) and single carriers 604 at 8 dB
// and 605 at 6 dB between them.
const std::vector<std::vector<int>> kJapan = {
    {74, 81, 30},   {86, 89, 30},     {138, 144, 30},  {146, 161, 30},  {163, 169, 30},  {210, 212, 30},
    {218, 225, 30}, {242, 248, 30},   {253, 257, 30},  {282, 297, 30},  {300, 305, 30},  {386, 391, 30},
    {394, 403, 30}, {408, 417, 30},   {424, 425, 30},  {562, 563, 30},  {570, 585, 30},  {588, 593, 30},
    {1138, 1139, 30}, {1146, 1233, 30}, {602, 603, 12}, {610, 1137, 12}, {1140, 1145, 12}, {604, 604, 8},
    {605, 605, 6}};

INSTANTIATE_TEST_SUITE_P(
    Five, AmapK3Presets,
    testing::Values(PresetCase{"CENELEC", &AMAPHelperK3::LoadDefaultCenelecAmap, 152, kCenelec, true},
                    PresetCase{"MaxPower", &AMAPHelperK3::LoadDefaultMaxPowerAmap, 192, {}, false},
                    PresetCase{"CISPR257", &AMAPHelperK3::LoadDefaultCISPR256Amap, 176, {}, false},
                    PresetCase{"CISPR89", &AMAPHelperK3::LoadDefaultCISPR89Amap, 176, kCispr89, false},
                    PresetCase{"Japan", &AMAPHelperK3::LoadDefaultJapanAmap, 192, kJapan, false}),
    [](const testing::TestParamInfo<PresetCase>& i) { return std::string(i.param.name); });

TEST(AmapK3Page, DynamicPowerControlByRevision) {
  struct Case {
    uint32_t revision;
    bool mode, pga;
  };
  // 32596 has neither parameter, 33246 and 33832 have the mode and its attenuation but not the PGA
  // adjustment, and 34061 has all three.
  for (const Case& r : {Case{32596, false, false}, Case{33246, true, false}, Case{33832, true, false},
                        Case{34061, true, true}}) {
    SCOPED_TRACE(r.revision);
    K3Image image(r.revision);
    ASSERT_EQ(image.Revision(), r.revision);
    image.container.SetParamValue(dynamicpwrctrl_mode, uint8_t{5});
    // 0xFB and 0xF6 are read as signed bytes, -5 and -10, which the shown texts below must
    // reflect.
    image.container.SetParamValue(dynamicpwrctrl_specified_att_db, uint8_t{0xFB});
    image.container.SetParamValue(dynamicpwrctrl_tx_pga_attenuation_adjustment, uint8_t{0xF6});
    Codes codes{};
    uint16_t gain = 0;
    rules::tS_DynamicPowerControl dpc;
    ASSERT_TRUE(rules::ReadPage(&image.container, codes, gain, dpc));
    EXPECT_EQ(dpc.modeEnabled, r.mode);
    EXPECT_EQ(dpc.pgaEnabled, r.pga);
    if (r.mode) {
      EXPECT_EQ(dpc.modeText, "");  // 5 has no item of its own: none is shown
      EXPECT_EQ(dpc.attText, "-5");
    }
    if (r.pga) { EXPECT_EQ(dpc.pgaText, "-10"); }
    // Written back as shown, nothing changes: the mode without an item is kept.
    const int untouched = image.container.GetNumParamsModified();
    rules::WritePage(&image.container, codes, gain, dpc);
    EXPECT_EQ(image.container.GetNumParamsModified(), untouched);
    if (r.mode) { EXPECT_EQ(image.Value(dynamicpwrctrl_mode), 5u); }

    // Typed values: -5 stored as 251, 300 reduced to 8 bits, a text that is no integer leaves 352.
    const int before = image.container.GetNumParamsModified();
    dpc.modeEnabled = true;
    dpc.modeText = "Enabled Based on ATT to Avoid Saturation";
    dpc.attText = "300";
    dpc.pgaText = "7x";
    rules::WritePage(&image.container, codes, gain, dpc);
    if (r.mode) {
      EXPECT_EQ(image.Value(dynamicpwrctrl_mode), 7u);
      // 300 is reduced modulo 256 to 44.
      EXPECT_EQ(image.Value(dynamicpwrctrl_specified_att_db), 44u);
    } else {
      // On the revision without the parameters the new texts have nowhere to go.
      EXPECT_FALSE(image.container.IsParamSupportedInTheFlash(dynamicpwrctrl_mode));
      EXPECT_EQ(image.container.GetNumParamsModified(), before);  // same map, same gain: nothing written
    }
    // "7x" is not an integer, so the stored 0xF6 stays.
    if (r.pga) { EXPECT_EQ(image.Value(dynamicpwrctrl_tx_pga_attenuation_adjustment), 0xF6u); }
    // A leading space is still accepted, and -5 is stored as its two's-complement byte 251.
    dpc.attText = " -5";
    dpc.pgaText = "15";
    rules::WritePage(&image.container, codes, gain, dpc);
    if (r.mode) { EXPECT_EQ(image.Value(dynamicpwrctrl_specified_att_db), 251u); }
    if (r.pga) { EXPECT_EQ(image.Value(dynamicpwrctrl_tx_pga_attenuation_adjustment), 15u); }
  }
}

TEST(AmapK3Page, GainAndMapWrittenOnlyWhenChanged) {
  K3Image image(34061);
  image.helper.LoadDefaultJapanAmap();
  // A stored mode without a text of its own (the fixture's pattern byte) would be saved as 0.
  image.container.SetParamValue(dynamicpwrctrl_mode, uint8_t{3});
  Codes codes{};
  uint16_t gain = 0;
  rules::tS_DynamicPowerControl dpc;
  ASSERT_TRUE(rules::ReadPage(&image.container, codes, gain, dpc));
  image.container.SaveContent(DATA_SOURCE_PARAMCONFIG, image.path);
  // The save clears the count, so any count after this comes from the later writes alone.
  ASSERT_EQ(image.container.GetNumParamsModified(), 0);
  rules::WritePage(&image.container, codes, gain, dpc);
  EXPECT_EQ(image.container.GetNumParamsModified(), 0);
  codes[0] = 2;
  // The gain is passed directly, so both the gain parameter and the map item change, which makes
  // exactly two modified parameters.
  rules::WritePage(&image.container, codes, 270, dpc);
  EXPECT_EQ(image.container.GetNumParamsModified(), 2);
  EXPECT_EQ(image.Value(dsp_lb_tdmult_factor), 270u);
  // Carrier 0 is the low nibble of item 0.
  EXPECT_EQ(image.Items(tonemapboss_lb_amap)[0] & 0xF, 2u);
}

TEST(AmapK3Page, ImageOfAnotherFamilyIsNeitherReadNorWritten) {
  // A K7 image with K3 helper parameters added: the page must see the wrong family and refuse it.
  customtest::LoadedContainer k7(FLASH_TYPE_K7_PARAMCONFIG);
  ASSERT_TRUE(k7.loaded);
  AMAPHelperK3 helper;
  helper.SetCustomParamContainer(&k7.container);
  helper.AddParamsToContainer();
  std::vector<uint8_t> before;
  k7.container.GetParamValue(tonemapboss_lb_amap, before);
  Codes codes{};
  codes.fill(5);
  uint16_t gain = 7;
  rules::tS_DynamicPowerControl dpc;
  EXPECT_FALSE(rules::ReadPage(&k7.container, codes, gain, dpc));
  // WritePage returns nothing, so the proof that nothing was written is the unchanged map bytes
  // and the zero count of changes.
  rules::WritePage(&k7.container, codes, 200, dpc);
  std::vector<uint8_t> after;
  k7.container.GetParamValue(tonemapboss_lb_amap, after);
  EXPECT_EQ(after, before);
  EXPECT_EQ(k7.container.GetNumParamsModified(), 0);
  CustomParamContainer empty;
  EXPECT_FALSE(rules::ReadPage(&empty, codes, gain, dpc));
  rules::WritePage(&empty, codes, gain, dpc);
  // An empty container and a null container must both be ignored without a crash.
  rules::WritePage(nullptr, codes, gain, dpc);
}

}  // namespace
