// Amplitude-map helpers over fixture images: the K3 presets, the K7 menu presets and the preset
// dialog's settings (with complete fixture linearity tables and with the committed ones, which lack
// rows), the analog gain rules, the default maps decoded, and the committed linearity rows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AMAPHelpers.h"
#include "custom_container_support.h"

namespace {

using namespace customtest;
using namespace amap_defaults;

// K7 revisions of the fixtures: 12538 holds the linearity table (356) but not its index (290), 10101
// the index but not the table.
constexpr uint32_t kWithTable = 12538;
// Each test takes the table from the kWithTable image and the index from the kWithIndex image,
// because each image holds only one of the two.
constexpr uint32_t kWithIndex = 10101;

// Builds a K7 image from a fixture revision, writes it to a scratch file, loads it into its own
// container and ties a fresh helper to it. Because each test builds its images anew, every case
// starts from the stored fixture values.
struct K7Image {
  testsupport::ScratchDir dir;
  CustomParamContainer container;
  AMAPHelperK7 helper;
  explicit K7Image(uint32_t revision) {
    std::vector<uint8_t> b = paramflashtest::BuildImage(FLASH_TYPE_K7_PARAMCONFIG, revision);
    // Bytes 1 to 3 are zeroed before SealK7 runs, so the seal covers the bytes as they are written
    // to the file.
    b[1] = b[2] = b[3] = 0;
    paramflashtest::SealK7(b, 0, revision, paramflashtest::kK7DataLength);
    WriteBytes(dir.file("k7.bin"), b);
    EXPECT_TRUE(container.Load(DATA_SOURCE_PARAMCONFIG, dir.file("k7.bin")));
    // The container is handed over before AddParamsToContainer, which works on that container.
    helper.SetCustomParamContainer(&container);
    helper.AddParamsToContainer();
  }
  // If the container does not hold the parameter, this returns an empty vector and does not fail.
  std::vector<uint32_t> Items(t_param p) const {
    std::vector<uint32_t> v;
    if (const CustomParam* cp = container.GetCustomParam(p)) cp->GetValue(v);
    return v;
  }
};

// Makes one 32-bit item per byte, the form the container returns, so maps and tables can be
// compared directly.
std::vector<uint32_t> Widen(const std::vector<uint8_t>& b) { return std::vector<uint32_t>(b.begin(), b.end()); }

// A complete fixture table per table number: every byte the number plus 0x70.
std::vector<uint8_t> FixtureTable(tE_LinearityTable t) { return std::vector<uint8_t>(288, static_cast<uint8_t>(0x70 + t)); }

// While an object of this class exists, every linearity table request is answered from
// FixtureTable, so every table is complete. The destructor clears the source, so code that runs
// afterwards sees the committed rows again.
class FixtureTables {
 public:
  FixtureTables() {
    // The callback replaces the vector's content with the fixture table and reports success.
    SetLinearityTableSource([](tE_LinearityTable t, std::vector<uint8_t>& bytes) {
      bytes = FixtureTable(t);
      return true;
    });
  }
  ~FixtureTables() { SetLinearityTableSource(nullptr); }
};

// Runs of a K7 map: (first carrier, last carrier, value), checked to end in zeros within 160 bytes.
struct MapRun {
  unsigned first, last, value;
};
// Walks (count, value) byte pairs starting at carrier 74, and each pair covers count carriers. For
// example, a map starting 12, 54 gives the run 74 to 85 (74 + 12 - 1) with value 54, and the next
// run starts at carrier 86.
std::vector<MapRun> Decode(const std::vector<uint8_t>& map) {
  std::vector<MapRun> runs;
  unsigned carrier = 74;
  size_t i = 0;
  // The walk ends at a zero count, or when fewer than two bytes are left.
  for (; i + 1 < map.size() && map[i] != 0; i += 2) {
    runs.push_back({carrier, carrier + map[i] - 1, map[i + 1]});
    carrier += map[i];
  }
  // From where the walk ends, every remaining byte up to the end of the map must be zero.
  for (; i < map.size(); ++i) EXPECT_EQ(map[i], 0) << "byte " << i;
  return runs;
}

// One preset of the dialog: first the arguments for LoadDefaultSettings, then what the call should
// leave behind. map points to the accessor for the expected default map.
struct PresetCase {
  const char* name;
  int preset, lineDriver, chipLine, trafo;
  int gain;  // -1: not written
  uint32_t cenelec, index;
  const std::vector<uint8_t>& (*map)();
  int table;  // -1: not written
};

class AmapK7Settings : public ::testing::TestWithParam<PresetCase> {};

// FixtureTables is in place, so every table is complete and the load succeeds on both images.
TEST_P(AmapK7Settings, WithCompleteTables) {
  const PresetCase& c = GetParam();
  FixtureTables tables;
  K7Image withTable(kWithTable), withIndex(kWithIndex);
  // These snapshots are taken before the load, for the cases where the preset leaves the gain or
  // the table as it was.
  const std::vector<uint32_t> gainBefore = withTable.Items(global_att);
  const std::vector<uint32_t> tableBefore = withTable.Items(pbo_rx_linearity_table);
  EXPECT_TRUE(withTable.helper.LoadDefaultSettings(c.preset, c.lineDriver, c.chipLine, c.trafo));
  EXPECT_TRUE(withIndex.helper.LoadDefaultSettings(c.preset, c.lineDriver, c.chipLine, c.trafo));
  // A gain of -1 expects global_att to be unchanged; any other value expects exactly that one
  // item.
  EXPECT_EQ(withTable.Items(global_att), c.gain < 0 ? gainBefore : std::vector<uint32_t>{uint32_t(c.gain)});
  EXPECT_EQ(withTable.Items(dsp_reference_rms_tdmult), std::vector<uint32_t>{137});
  EXPECT_EQ(withTable.Items(dsp_control_bits), std::vector<uint32_t>{17});
  EXPECT_EQ(withTable.Items(cenelec_regulation_options), std::vector<uint32_t>{c.cenelec});
  EXPECT_EQ(withIndex.Items(pbo_rx_linearity_table_index), std::vector<uint32_t>{c.index});
  EXPECT_EQ(withTable.Items(tonemapboss_lb_amap), Widen(c.map()));
  EXPECT_EQ(withIndex.Items(tonemapboss_lb_amap), Widen(c.map()));
  // A table of -1 expects the table to be unchanged; otherwise the fixture table for that number
  // is expected, widened to items.
  EXPECT_EQ(withTable.Items(pbo_rx_linearity_table),
            c.table < 0 ? tableBefore : Widen(FixtureTable(static_cast<tE_LinearityTable>(c.table))));
}

// No FixtureTables here, so the committed rows are used, and they are incomplete for every table.
TEST_P(AmapK7Settings, WithTheCommittedTablesTheIndexAndTableStay) {
  const PresetCase& c = GetParam();
  K7Image withTable(kWithTable), withIndex(kWithIndex);
  const std::vector<uint32_t> tableBefore = withTable.Items(pbo_rx_linearity_table);
  const std::vector<uint32_t> indexBefore = withIndex.Items(pbo_rx_linearity_table_index);
  // Every committed table lacks rows: a preset that needs one says so.
  const bool needsTable = c.table >= 0;
  // LoadDefaultSettings returns false exactly when the preset needs a table. The table stays as it
  // was in every case, and the index is written only when no table is needed.
  EXPECT_EQ(withTable.helper.LoadDefaultSettings(c.preset, c.lineDriver, c.chipLine, c.trafo), !needsTable);
  EXPECT_EQ(withIndex.helper.LoadDefaultSettings(c.preset, c.lineDriver, c.chipLine, c.trafo), !needsTable);
  EXPECT_EQ(withTable.Items(pbo_rx_linearity_table), tableBefore);
  EXPECT_EQ(withIndex.Items(pbo_rx_linearity_table_index), needsTable ? indexBefore : std::vector<uint32_t>{c.index});
  // The rest is written all the same.
  EXPECT_EQ(withTable.Items(tonemapboss_lb_amap), Widen(c.map()));
  EXPECT_EQ(withTable.Items(cenelec_regulation_options), std::vector<uint32_t>{c.cenelec});
}

// Fields in order: name, preset, line driver, chip line, transformer, gain, cenelec, index, map,
// table. The lambda names each case after its name field.
INSTANTIATE_TEST_SUITE_P(
    Presets, AmapK7Settings,
    ::testing::Values(
        PresetCase{"SisoEn50561_3_Le8761x_Trafo0", 5, 1, 2, 0, 4, 7, 4, &SISOEN50561_3_amap, LIN_SISO_EN50561_3},
        PresetCase{"SisoEn50561_3_Le8761x_Trafo1", 5, 1, 2, 1, 0, 7, 4, &SISOEN50561_3_amap, LIN_SISO_EN50561_3},
        PresetCase{"Fw316_NoLineDriver_Line3", 0, 2, 3, 0, 2, 0, 0, &fw_3_1_6_amap, -1},
        PresetCase{"SisoEn50561_1_Le8761x_UnknownTrafo", 1, 1, 2, 5, -1, 7, 4, &SISOEN50561_1_amap,
                   LIN_SISO_EN50561_LE87612},
        PresetCase{"MimoEn50561_1_Le8740x", 2, 0, 2, 0, 0, 7, 6, &MIMOEN50561_1_amap, LIN_MIMO_EN50561_LE8740X},
        PresetCase{"SisoCispr_Le8740x_Line3", 3, 0, 3, 1, 2, 0, 5, &SISOCISPRXXX_amap, LIN_SISO_CISPR_LE8740X},
        PresetCase{"MimoCispr_Le8761x_Line3", 4, 1, 3, 0, 4, 0, 7, &MIMOCISPRXXX_amap, LIN_MIMO_CISPR_LE87612},
        PresetCase{"MimoEn50561_3_NoLineDriver", 6, 2, 2, 0, 0, 7, 6, &MIMOEN50561_3_amap, LIN_MIMO_EN50561_3},
        PresetCase{"MimoEn50561_3_Le8761x_Trafo0", 6, 1, 3, 0, 2, 7, 6, &MIMOEN50561_3_amap, LIN_MIMO_EN50561_3}),
    [](const ::testing::TestParamInfo<PresetCase>& info) { return std::string(info.param.name); });

// Presets 7 and -1 still make LoadDefaultSettings return true, but no parameter is counted as
// modified.
TEST(AmapK7, PresetOutsideTheDialogsChangesNothing) {
  FixtureTables tables;
  K7Image image(kWithTable);
  const int changes = image.container.GetNumParamsModified();
  EXPECT_TRUE(image.helper.LoadDefaultSettings(7, 0, 2, 0));
  EXPECT_TRUE(image.helper.LoadDefaultSettings(-1, 0, 2, 0));
  EXPECT_EQ(image.container.GetNumParamsModified(), changes);
}

// SetAnalogGain takes the line driver first, while LoadDefaultSettings takes the preset first.
TEST(AmapK7, AnalogGainRules) {
  struct Gain {
    int driver, preset, line, trafo, value;
  };
  const Gain cases[] = {{0, 0, 3, 0, 2}, {2, 1, 3, 1, 2}, {0, 5, 2, 0, 0}, {2, 6, 1, 1, 0}, {1, 5, 3, 0, 4},
                        {1, 6, 3, 0, 2}, {1, 5, 3, 1, 2}, {1, 6, 2, 1, 0}, {1, 0, 3, 0, 4}, {1, 0, 3, 1, 2},
                        {1, 3, 2, 0, 2}, {1, 3, 2, 1, 0}, {1, 0, 2, 2, -1}, {3, 0, 2, 0, -1}, {-1, 0, 3, 0, -1}};
  for (const Gain& g : cases) {
    SCOPED_TRACE(::testing::Message() << g.driver << "," << g.preset << "," << g.line << "," << g.trafo);
    // A fresh image for each case, so a value left by one case cannot satisfy the next.
    K7Image image(kWithTable);
    ASSERT_TRUE(image.container.SetParamValue(global_att, 0x33));
    image.helper.SetAnalogGain(g.driver, g.preset, g.line, g.trafo);
    EXPECT_EQ(image.Items(global_att), std::vector<uint32_t>{g.value < 0 ? 0x33u : uint32_t(g.value)});
  }
}

// Each menu preset sets global_att to 0, writes tdmult and the map, and leaves the linearity table
// as it was. It writes the control bits, cenelec and index only where the case gives a value other
// than -1.
TEST(AmapK7, MenuPresets) {
  struct Menu {
    const char* name;
    void (AMAPHelperK7::*load)();
    uint32_t tdmult;
    int bits, cenelec, index;  // -1: not written
    const std::vector<uint8_t>& (*map)();
  };
  const Menu cases[] = {{"DSL PSD 1", &AMAPHelperK7::LoadDefaultDSLPSD1Amap, 137, 17, 0, 0, &DSL_PSD_1_amap},
                        {"ITU", &AMAPHelperK7::LoadDefaultITUAmap, 137, 17, 0, 3, &ITU_amap},
                        {"EN50561", &AMAPHelperK7::LoadDefaultEN50561Amap, 161, -1, -1, -1, &EN50561_1_Test_9_4_amap},
                        {"CENELEC", &AMAPHelperK7::LoadDefaultCenelecAmap, 137, 17, 7, 1, &CENELEC_amap},
                        {"FW 3.1.4", &AMAPHelperK7::LoadDefaultFW314Amap, 137, 17, 0, 2, &fw_3_1_4_amap}};
  for (const Menu& m : cases) {
    SCOPED_TRACE(m.name);
    K7Image withTable(kWithTable), withIndex(kWithIndex);
    for (K7Image* image : {&withTable, &withIndex}) {
      // 0x44 differs from every expected value, so a field the preset leaves alone can be told
      // apart from one it writes.
      image->container.SetParamValue(dsp_control_bits, 0x44);
      image->container.SetParamValue(cenelec_regulation_options, 0x44);
      image->container.SetParamValue(pbo_rx_linearity_table_index, 0x44);
      image->container.SetParamValue(global_att, 0x44);
    }
    const std::vector<uint32_t> tableBefore = withTable.Items(pbo_rx_linearity_table);
    (withTable.helper.*m.load)();
    (withIndex.helper.*m.load)();
    // Expects the 0x44 marker where the case holds -1, and the given value otherwise.
    auto expect = [](int v) { return std::vector<uint32_t>{v < 0 ? 0x44u : uint32_t(v)}; };
    EXPECT_EQ(withTable.Items(global_att), std::vector<uint32_t>{0});
    EXPECT_EQ(withTable.Items(dsp_reference_rms_tdmult), std::vector<uint32_t>{m.tdmult});
    EXPECT_EQ(withTable.Items(dsp_control_bits), expect(m.bits));
    EXPECT_EQ(withTable.Items(cenelec_regulation_options), expect(m.cenelec));
    EXPECT_EQ(withIndex.Items(pbo_rx_linearity_table_index), expect(m.index));
    EXPECT_EQ(withTable.Items(tonemapboss_lb_amap), Widen(m.map()));
    EXPECT_EQ(withTable.Items(pbo_rx_linearity_table), tableBefore);
  }
}

// Each K3 preset writes its map and tdmult factor. Only CENELEC also sets the dynamic power
// control mode to 1 and its attenuation to 0; the other presets leave the 0x44 markers. CISPR 256
// and Max power write 145 zero items.
TEST(AmapK3, PresetsWriteTheirValues) {
  struct K3Case {
    const char* name;
    void (AMAPHelperK3::*load)();
    uint32_t tdmult;
    std::vector<uint32_t> map;
    bool cenelec;
  };
  const K3Case cases[] = {{"Japan", &AMAPHelperK3::LoadDefaultJapanAmap, 0xC0, japan_amap(), false},
                          {"CISPR 89", &AMAPHelperK3::LoadDefaultCISPR89Amap, 0xB0, CISPR89Amap(), false},
                          {"CENELEC", &AMAPHelperK3::LoadDefaultCenelecAmap, 0x98, CenelecPensaAmap(), true},
                          {"CISPR 256", &AMAPHelperK3::LoadDefaultCISPR256Amap, 0xB0, std::vector<uint32_t>(145, 0), false},
                          {"Max power", &AMAPHelperK3::LoadDefaultMaxPowerAmap, 0xC0, std::vector<uint32_t>(145, 0), false}};
  for (const K3Case& c : cases) {
    SCOPED_TRACE(c.name);
    LoadedContainer k3(FLASH_TYPE_K3_PARAMCONFIG);
    AMAPHelperK3 helper;
    helper.SetCustomParamContainer(&k3.container);
    helper.AddParamsToContainer();
    k3.container.SetParamValue(dynamicpwrctrl_mode, 0x44);
    k3.container.SetParamValue(dynamicpwrctrl_specified_att_db, 0x44);
    (helper.*c.load)();
    std::vector<uint32_t> map;
    k3.container.GetCustomParam(tonemapboss_lb_amap)->GetValue(map);
    EXPECT_EQ(map, c.map);
    uint32_t v = 0;
    EXPECT_TRUE(k3.container.GetParamValue(dsp_lb_tdmult_factor, v));
    EXPECT_EQ(v, c.tdmult);
    EXPECT_TRUE(k3.container.GetParamValue(dynamicpwrctrl_mode, v));
    EXPECT_EQ(v, c.cenelec ? 1u : 0x44u);
    EXPECT_TRUE(k3.container.GetParamValue(dynamicpwrctrl_specified_att_db, v));
    EXPECT_EQ(v, c.cenelec ? 0u : 0x44u);
  }
}

// Spot checks of single items in the three K3 tables, against their values as given.
TEST(AmapDefaults, K3MapsHold145ItemsAsGiven) {
  for (const std::vector<uint32_t>* m : {&japan_amap(), &CISPR89Amap(), &CenelecPensaAmap()}) EXPECT_EQ(m->size(), 145u);
  EXPECT_EQ(CISPR89Amap()[46], 0u);
  EXPECT_EQ(CISPR89Amap()[47], 0x11u);
  EXPECT_EQ(CISPR89Amap()[63], 0x11122222u);
  EXPECT_EQ(CISPR89Amap()[105], 0x22111111u);
  EXPECT_EQ(CISPR89Amap()[126], 0u);
  EXPECT_EQ(japan_amap()[66], 0x00003466u);
  EXPECT_EQ(japan_amap()[132], 0x66666666u);
  EXPECT_EQ(japan_amap()[133], 0x666666FFu);
  EXPECT_EQ(japan_amap()[144], 0xFFFFFFFFu);
  EXPECT_EQ(CenelecPensaAmap()[104], 0x0000000Fu);
  EXPECT_EQ(CenelecPensaAmap()[143], 0x0000FFFFu);
  EXPECT_EQ(CenelecPensaAmap()[144], 0u);
}

// Every K7 map is exactly 160 bytes. Its runs start at carrier 74 and end at 3527, and no run
// value is above 127.
TEST(AmapDefaults, EveryK7MapCoversCarriers74To3527Within160Bytes) {
  const std::pair<const char*, const std::vector<uint8_t>& (*)()> maps[] = {
      {"fw_3_1_6", &fw_3_1_6_amap},         {"fw_3_1_4", &fw_3_1_4_amap},
      {"SISOCISPRXXX", &SISOCISPRXXX_amap}, {"MIMOCISPRXXX", &MIMOCISPRXXX_amap},
      {"DSL_PSD_1", &DSL_PSD_1_amap},       {"ITU", &ITU_amap},
      {"SISOEN50561_1", &SISOEN50561_1_amap}, {"MIMOEN50561_1", &MIMOEN50561_1_amap},
      {"SISOEN50561_3", &SISOEN50561_3_amap}, {"MIMOEN50561_3", &MIMOEN50561_3_amap},
      {"CENELEC", &CENELEC_amap},           {"EN50561_1_Test_9_4", &EN50561_1_Test_9_4_amap}};
  for (const auto& m : maps) {
    SCOPED_TRACE(m.first);
    const std::vector<uint8_t>& map = m.second();
    ASSERT_EQ(map.size(), 160u);
    const std::vector<MapRun> runs = Decode(map);
    ASSERT_FALSE(runs.empty());
    EXPECT_EQ(runs.front().first, 74u);
    EXPECT_EQ(runs.back().last, 3527u);
    for (const MapRun& r : runs) EXPECT_LE(r.value, 127u);
  }
  // Pattern A's notches: 27 dB on 74-85 and 140-167, 26 dB on 1016-1027, nothing up to 1143.
  const std::vector<MapRun> a = Decode(fw_3_1_6_amap());
  // Indices count runs, so a[2] is the third run and a[16] the seventeenth run of the map.
  EXPECT_EQ(a[0].last, 85u);
  EXPECT_EQ(a[0].value, 54u);
  EXPECT_EQ(a[2].first, 140u);
  EXPECT_EQ(a[2].last, 167u);
  EXPECT_EQ(a[16].first, 1016u);
  EXPECT_EQ(a[16].value, 52u);
  EXPECT_EQ(a[17].last, 1143u);
  // The SISO and MIMO EN50561-3 presets share the same map bytes.
  EXPECT_EQ(SISOEN50561_3_amap(), MIMOEN50561_3_amap());
}

// Row 0 and row 17 of LIN_3_1_6_LE8740X are known with the bytes listed. Row 0 of three other
// tables is known and identical across them.
TEST(AmapDefaults, CommittedLinearityRowsHoldTheKnownRowsAndMarkTheRest) {
  const uint8_t flatFirst[16] = {0x78, 0x81, 0x88, 0x8C, 0x8C, 0x93, 0x93, 0x95, 0x9A, 0x99, 0x97, 0x98, 0x95, 0x8F, 0x8E, 0x8E};
  const uint8_t flatLast[16] = {0x7B, 0x7A, 0x76, 0x6F, 0x69, 0x65, 0x67, 0x69, 0x6E, 0x74, 0x76, 0x79, 0x7D, 0x7B, 0x7B, 0x7C};
  const uint8_t equalFirst[16] = {0x95, 0x95, 0x96, 0x99, 0x9E, 0x9F, 0xA0, 0x9E, 0x9D, 0xA6, 0xA0, 0x9D, 0xA1, 0x9D, 0x99, 0x94};
  const LinearityRow* flat = CommittedLinearityRows(LIN_3_1_6_LE8740X);
  ASSERT_TRUE(flat[0].known && flat[17].known);
  EXPECT_EQ(std::vector<uint8_t>(flat[0].bytes, flat[0].bytes + 16), std::vector<uint8_t>(flatFirst, flatFirst + 16));
  EXPECT_EQ(std::vector<uint8_t>(flat[17].bytes, flat[17].bytes + 16), std::vector<uint8_t>(flatLast, flatLast + 16));
  for (tE_LinearityTable t : {LIN_SISO_EN50561_3, LIN_MIMO_EN50561_3, LIN_MIMO_EN50561_LE87612}) {
    const LinearityRow* rows = CommittedLinearityRows(t);
    ASSERT_TRUE(rows[0].known);
    EXPECT_EQ(std::vector<uint8_t>(rows[0].bytes, rows[0].bytes + 16), std::vector<uint8_t>(equalFirst, equalFirst + 16));
  }
  // No other row is known, so every table is incomplete and its function appends nothing.
  bool (*const getters[])(std::vector<uint8_t>&) = {
      Get_3_1_6_LE8740X,        Get_3_1_6_LE87612,        Get_siso_en50561_LE8740X, Get_siso_en50561_LE87612,
      Get_siso_cispr_LE8740X,   Get_siso_cispr_LE87612,   Get_mimo_en50561_LE8740X, Get_mimo_en50561_LE87612,
      Get_mimo_cispr_LE8740X,   Get_mimo_cispr_LE87612,   Get_siso_en50561_3,       Get_mimo_en50561_3};
  // getters is indexed by table number, so its order must follow tE_LinearityTable. A getter for
  // an incomplete table returns false and leaves the vector as it was, here {1, 2}. Rows 1 to 16
  // are unknown for every table.
  for (int t = 0; t < LIN_TABLE_COUNT; ++t) {
    SCOPED_TRACE(t);
    std::vector<uint8_t> bytes = {1, 2};
    EXPECT_FALSE(getters[t](bytes));
    EXPECT_EQ(bytes, (std::vector<uint8_t>{1, 2}));
    for (int r = 1; r < 17; ++r) EXPECT_FALSE(CommittedLinearityRows(static_cast<tE_LinearityTable>(t))[r].known);
  }
  // Through the seam, each function appends its own table after what the list held.
  FixtureTables tables;
  // FixtureTables is created only after the loop, so the loop sees the committed rows. One byte
  // already in the list plus 288 appended bytes gives 289, and bytes[1] is the first fixture byte
  // of the table.
  std::vector<uint8_t> bytes = {1};
  EXPECT_TRUE(Get_mimo_cispr_LE87612(bytes));
  ASSERT_EQ(bytes.size(), 289u);
  EXPECT_EQ(bytes[1], 0x70 + LIN_MIMO_CISPR_LE87612);
}

// Each GetParams call is made on a list filled by the previous call, so every expectation holds
// only if GetParams replaces the content instead of appending.
TEST(AmapHelpers, Lists) {
  LoadedContainer k7(FLASH_TYPE_K7_PARAMCONFIG);
  DynamicNotchesHelper notches;
  std::vector<t_param> list;
  notches.GetParams(list);
  EXPECT_EQ(list, (std::vector<t_param>{cenelec_regulation_options, dynamic_notches_num_disabled_carriers,
                                        dynamic_notches_amap_num_steps, dynamic_notches_amap_inter_step_time,
                                        dynamic_notches_amap_attenuation, dynamic_notches_filter_input_factor,
                                        dynamic_notches_signal_to_noise_floor_threshold,
                                        dynamic_notches_power_threshold}));
  AMAPHelperK7 k7helper;
  k7helper.GetParams(list);
  EXPECT_EQ(list, (std::vector<t_param>{tonemapboss_lb_amap, global_att, dsp_control_bits, dsp_reference_rms_tdmult,
                                        cenelec_regulation_options, pbo_rx_linearity_table_index, bitloading_options,
                                        pbo_rx_linearity_table}));
  AMAPHelperK3 k3helper;
  k3helper.GetParams(list);
  EXPECT_EQ(list, (std::vector<t_param>{tonemapboss_lb_amap, dynamicpwrctrl_mode, dynamicpwrctrl_specified_att_db,
                                        dsp_lb_tdmult_factor, dynamicpwrctrl_tx_pga_attenuation_adjustment}));
  // Without a container the presets touch nothing and do not fail.
  k7helper.LoadDefaultCenelecAmap();
  // Without a container set, LoadDefaultSettings still returns true.
  EXPECT_TRUE(k7helper.LoadDefaultSettings(0, 2, 2, 0));
  k3helper.LoadDefaultJapanAmap();
}

}  // namespace
