// The preset dialog's rules without a display: the preset and line driver recognised from a stored
// linearity table (over twelve complete fixture tables, three of them equal, and over the shipped
// incomplete tables, which are never recognised), the stored analog gain and the last preset, the
// chip type from the chip information, the transformer table, the linked radio boxes and the getters.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SelectDefaultAMAPK7Rules.h"

namespace {

using namespace amap_defaults;
using Rules = SelectDefaultAMAPK7Rules;

// Complete fixture tables: each its own bytes, except the SISO EN50561-3, MIMO EN50561-3 and MIMO
// EN50561 LE87612 tables, which are equal as the real ones are. `incomplete` tables give nothing.
std::vector<uint8_t> Fixture(tE_LinearityTable t) {
  const bool shared = t == LIN_SISO_EN50561_3 || t == LIN_MIMO_EN50561_3 || t == LIN_MIMO_EN50561_LE87612;
  std::vector<uint8_t> b(288);
  for (size_t i = 0; i < b.size(); ++i) b[i] = static_cast<uint8_t>((shared ? 0x95 : 0x64 + 4 * t) + i % 16);
  return b;
}

class FixtureTables {
 public:
  explicit FixtureTables(std::vector<tE_LinearityTable> incomplete = {}) {
    SetLinearityTableSource([incomplete](tE_LinearityTable t, std::vector<uint8_t>& bytes) {
      for (tE_LinearityTable i : incomplete)
        if (i == t) return false;
      bytes = Fixture(t);
      return true;
    });
  }
  ~FixtureTables() { SetLinearityTableSource(nullptr); }
};

tS_PresetDialogInput WithTable(std::vector<uint8_t> table, uint8_t gain = 0, int lastPreset = 0) {
  tS_PresetDialogInput in;
  in.linearitySupported = true;
  in.linearityTable = std::move(table);
  in.analogGainSupported = true;
  in.analogGain = gain;
  in.lastPreset = static_cast<AMAPHelperK7::tE_PresetAMAP>(lastPreset);
  return in;
}

// What recognition leaves: the preset and line driver items, whether "8740x" and "1:1" are enabled.
struct Seen {
  int preset, driver;
  bool enabled8740x, enabled1to1;
};
const Seen kNoMatch = {0, 0, true, true};  // nothing selected beyond the first items

void ExpectSeen(const tS_PresetDialogState& s, const Seen& e) {
  EXPECT_EQ(s.preset, e.preset);
  EXPECT_EQ(s.lineDriver, e.driver);
  EXPECT_EQ(s.driver8740xEnabled, e.enabled8740x);
  EXPECT_EQ(s.trafo1to1Enabled, e.enabled1to1);
}

struct RecognitionCase {
  const char* what;
  tE_LinearityTable stored;
  uint8_t gain;
  int lastPreset;
  std::vector<tE_LinearityTable> incomplete;
  Seen seen;
};

class PresetRecognition : public testing::TestWithParam<RecognitionCase> {};

TEST_P(PresetRecognition, FirstMatchingTableInOrderDecides) {
  const RecognitionCase& c = GetParam();
  FixtureTables tables(c.incomplete);
  tS_PresetDialogState s;
  Rules::InitLineDriverAndAMAP(WithTable(Fixture(c.stored), c.gain, c.lastPreset), s);
  ExpectSeen(s, c.seen);
}

INSTANTIATE_TEST_SUITE_P(
    Tables, PresetRecognition,
    testing::ValuesIn(std::vector<RecognitionCase>{
        {"3_1_6_LE8740X", LIN_3_1_6_LE8740X, 0, 0, {}, {0, 0, true, false}},
        {"3_1_6_LE87612", LIN_3_1_6_LE87612, 0, 0, {}, {0, 1, true, true}},
        {"siso_en50561_LE8740X", LIN_SISO_EN50561_LE8740X, 0, 0, {}, {1, 0, true, false}},
        {"siso_en50561_LE87612", LIN_SISO_EN50561_LE87612, 0, 0, {}, {1, 1, true, true}},
        {"siso_cispr_LE8740X", LIN_SISO_CISPR_LE8740X, 0, 0, {}, {3, 0, true, false}},
        {"siso_cispr_LE87612", LIN_SISO_CISPR_LE87612, 0, 0, {}, {3, 1, true, true}},
        {"mimo_en50561_LE8740X", LIN_MIMO_EN50561_LE8740X, 0, 0, {}, {2, 0, true, false}},
        {"mimo_cispr_LE8740X", LIN_MIMO_CISPR_LE8740X, 0, 0, {}, {4, 0, true, false}},
        {"mimo_cispr_LE87612", LIN_MIMO_CISPR_LE87612, 0, 0, {}, {4, 1, true, true}},
        // The shared table is first met as the SISO EN50561-3 table: the stored gain decides.
        {"shared, gain 4", LIN_MIMO_EN50561_3, 4, 0, {}, {5, 1, false, true}},
        {"shared, gain 2", LIN_SISO_EN50561_3, 2, 0, {}, {6, 1, false, true}},
        {"shared, gain 0, last preset 3", LIN_MIMO_EN50561_LE87612, 0, 3, {}, {3, 1, false, true}},
        {"shared, gain 0, last preset 6", LIN_MIMO_EN50561_3, 0, 6, {}, {6, 1, false, true}},
        {"shared, gain 1: no selection, later tables not compared", LIN_MIMO_EN50561_3, 1, 0, {}, kNoMatch},
        {"shared, gain 5: no selection", LIN_MIMO_EN50561_3, 5, 4, {}, kNoMatch},
        // After MIMO EN50561-1 was chosen the SISO EN50561-3 row is passed over: the next equal table.
        {"shared, last preset 2", LIN_MIMO_EN50561_3, 2, 2, {}, {2, 1, true, true}},
        {"shared, last preset 2, any gain", LIN_MIMO_EN50561_3, 1, 2, {}, {2, 1, true, true}},
        // An incomplete table's place in the order is passed over.
        {"shared, SISO EN50561-3 incomplete", LIN_MIMO_EN50561_3, 4, 0, {LIN_SISO_EN50561_3}, {2, 1, true, true}},
        {"shared, only MIMO EN50561-3 complete", LIN_MIMO_EN50561_3, 4, 0,
         {LIN_SISO_EN50561_3, LIN_MIMO_EN50561_LE87612}, {6, 1, false, true}},
        {"own table incomplete", LIN_SISO_CISPR_LE87612, 0, 0, {LIN_SISO_CISPR_LE87612}, kNoMatch},
    }),
    [](const testing::TestParamInfo<RecognitionCase>& info) { return "Case" + std::to_string(info.index); });

TEST(PresetRecognitionEdges, OnlyWholeEqualTablesMatch) {
  FixtureTables tables;
  struct Case {
    const char* what;
    std::vector<uint8_t> stored;
  };
  std::vector<uint8_t> longer = Fixture(LIN_3_1_6_LE8740X);
  longer.push_back(0);
  std::vector<uint8_t> shorter = Fixture(LIN_3_1_6_LE8740X);
  shorter.pop_back();
  std::vector<uint8_t> changed = Fixture(LIN_3_1_6_LE8740X);
  changed[287] ^= 1;
  const Case cases[] = {
      {"empty", {}},
      {"one byte short", shorter},
      {"one byte more", longer},
      {"last byte differs", changed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    tS_PresetDialogState s;
    Rules::InitLineDriverAndAMAP(WithTable(c.stored, 4), s);
    ExpectSeen(s, kNoMatch);
  }
}

TEST(PresetRecognitionEdges, ShippedIncompleteTablesAreNeverRecognised) {
  SetLinearityTableSource(nullptr);
  // Whatever the adapter stored, the shipped tables give nothing to compare: no row of any is
  // complete, so even an empty stored table matches none.
  std::vector<uint8_t> firstRows;
  const LinearityRow* rows = CommittedLinearityRows(LIN_3_1_6_LE8740X);
  ASSERT_NE(rows, nullptr);
  for (int r = 0; r < 18; ++r) firstRows.insert(firstRows.end(), rows[r].bytes, rows[r].bytes + 16);
  for (int t = 0; t < LIN_TABLE_COUNT; ++t) {
    std::vector<uint8_t> got;
    EXPECT_FALSE(GetLinearityTable(static_cast<tE_LinearityTable>(t), got)) << t;
    EXPECT_TRUE(got.empty());
  }
  for (const std::vector<uint8_t>& stored : {std::vector<uint8_t>{}, std::vector<uint8_t>(288, 0), firstRows}) {
    for (uint8_t gain : {0, 2, 4}) {
      tS_PresetDialogState s = Rules::Initial(WithTable(stored, gain, 6));
      ExpectSeen(s, kNoMatch);
      EXPECT_TRUE(s.lineDriverBoxEnabled);
    }
  }
}

TEST(PresetDialogRules, WithoutLinearityTableFw316AndNoLineDriver) {
  FixtureTables tables;
  tS_PresetDialogInput in = WithTable(Fixture(LIN_SISO_CISPR_LE87612), 0, 4);
  in.linearitySupported = false;
  const tS_PresetDialogState s = Rules::Initial(in);
  EXPECT_FALSE(s.lineDriverBoxEnabled);
  ExpectSeen(s, {0, 0, true, false});
  EXPECT_EQ(Rules::SelectedLineDriver(s), AMAPHelperK7::LINE_DRIVER_NONE);
  EXPECT_EQ(Rules::SelectedPreset(s), AMAPHelperK7::PRESET_FW_3_1_6);
}

TEST(PresetDialogRules, WithoutAnalogGainTransformerBoxOffAndNoteShown) {
  FixtureTables tables;
  tS_PresetDialogInput in = WithTable(Fixture(LIN_SISO_CISPR_LE87612), 0);
  in.analogGainSupported = false;
  in.chipInfoValid = true;
  const tS_PresetDialogState s = Rules::Initial(in);
  EXPECT_FALSE(s.trafoBoxEnabled);
  EXPECT_TRUE(s.trafoNoteShown);
  EXPECT_EQ(Rules::SelectedTrafo(s), AMAPHelperK7::TRAFO_0);
  EXPECT_EQ(Rules::SelectedLineDriver(s), AMAPHelperK7::LINE_DRIVER_LE8761X);
}

TEST(PresetDialogRules, SisoEn50561_3TableWithGain2SelectsMimoEn50561_3) {
  FixtureTables tables;
  tS_PresetDialogInput in = WithTable(Fixture(LIN_SISO_EN50561_3), 2, 0);
  in.chipInfoValid = true;
  in.chip.chip_type = 12;
  const tS_PresetDialogState s = Rules::Initial(in);
  EXPECT_EQ(Rules::SelectedPreset(s), AMAPHelperK7::PRESET_MIMO_EN50561_3);
  EXPECT_FALSE(s.driver8740xEnabled);
  EXPECT_EQ(Rules::SelectedLineDriver(s), AMAPHelperK7::LINE_DRIVER_LE8761X);
  // K7D/K7E/K7F with the second driver and gain 2: the 1:1 transformer.
  EXPECT_EQ(Rules::SelectedChipLine(s), engine_app::CHIP_LINE_K7_1216);
  EXPECT_EQ(Rules::SelectedTrafo(s), AMAPHelperK7::TRAFO_1);
  EXPECT_FALSE(s.trafoNoteShown);
  EXPECT_FALSE(s.chipNoteShown);
}

TEST(PresetDialogRules, ChipTypeFromTheChipInformation) {
  struct Case {
    bool valid;
    uint32_t type;
    int item;
    bool note;
  } cases[] = {{true, 8, 0, false},  {true, 10, 0, false}, {true, 11, 1, false}, {true, 12, 1, false},
               {true, 13, 1, false}, {true, 14, 0, false}, {false, 12, 0, true}, {false, 8, 0, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.valid << " " << c.type);
    tS_PresetDialogInput in;
    in.chipInfoValid = c.valid;
    in.chip.chip_type = c.type;
    tS_PresetDialogState s;
    s.chipNoteShown = !c.note;
    Rules::InitChipType(in, s);
    EXPECT_EQ(s.chipType, c.item);
    EXPECT_EQ(s.chipNoteShown, c.note);
    EXPECT_EQ(Rules::SelectedChipLine(s), c.item ? engine_app::CHIP_LINE_K7_1216 : engine_app::CHIP_LINE_K7);
  }
}

TEST(PresetDialogRules, TransformerFromChipTypeLineDriverAndStoredGain) {
  struct Case {
    int chipType, driver;
    uint8_t gain;
    int trafo;  // -1: not recognised ("1.5:1:1.5" and the note)
  } cases[] = {
      {0, 0, 0, 0}, {0, 1, 0, 1}, {1, 0, 2, 0}, {1, 1, 2, 1}, {1, 1, 4, 0},
      // Every other combination is not recognised.
      {0, 1, 2, -1}, {0, 1, 4, -1}, {0, 0, 2, -1}, {0, 0, 4, -1}, {1, 0, 0, -1}, {1, 1, 0, -1},
      {1, 0, 4, -1}, {0, 0, 1, -1}, {1, 1, 3, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.chipType << " " << c.driver << " " << int(c.gain));
    tS_PresetDialogInput in;
    in.analogGainSupported = true;
    in.analogGain = c.gain;
    tS_PresetDialogState s;
    s.chipType = c.chipType;
    s.lineDriver = c.driver;
    s.trafo = 1;
    Rules::InitTrafoType(in, s);
    EXPECT_EQ(s.trafo, c.trafo < 0 ? 0 : c.trafo);
    EXPECT_EQ(s.trafoNoteShown, c.trafo < 0);
    // Without the analog gain nothing is recognised.
    in.analogGainSupported = false;
    s.trafo = 1;
    Rules::InitTrafoType(in, s);
    EXPECT_EQ(s.trafo, 0);
    EXPECT_TRUE(s.trafoNoteShown);
  }
}

TEST(PresetDialogRules, LinkedBoxesWhileTheUserChooses) {
  tS_PresetDialogState s;
  s.trafo = 1;
  Rules::OnLineDriverSelected(s, 0);
  EXPECT_EQ(s.lineDriver, 0);
  EXPECT_EQ(s.trafo, 0);
  EXPECT_FALSE(s.trafo1to1Enabled);
  Rules::OnLineDriverSelected(s, 1);
  EXPECT_EQ(s.lineDriver, 1);
  EXPECT_EQ(s.trafo, 0);  // enabled, not selected
  EXPECT_TRUE(s.trafo1to1Enabled);

  // Every preset selects the second line driver; the EN50561-3 presets disable "8740x".
  for (int preset = 0; preset < 7; ++preset) {
    SCOPED_TRACE(preset);
    tS_PresetDialogState p;
    Rules::OnLineDriverSelected(p, 0);
    Rules::OnPresetSelected(p, preset);
    EXPECT_EQ(p.preset, preset);
    EXPECT_EQ(p.lineDriver, 1);
    EXPECT_TRUE(p.trafo1to1Enabled);
    EXPECT_EQ(p.driver8740xEnabled, preset < 5);
    EXPECT_EQ(Rules::SelectedPreset(p), static_cast<AMAPHelperK7::tE_PresetAMAP>(preset));
  }
  // A later preset enables "8740x" again; items that do not exist change nothing.
  Rules::OnPresetSelected(s, 6);
  Rules::OnPresetSelected(s, 1);
  EXPECT_TRUE(s.driver8740xEnabled);
  Rules::OnPresetSelected(s, 7);
  Rules::OnLineDriverSelected(s, 2);
  EXPECT_EQ(s.preset, 1);
  EXPECT_EQ(s.lineDriver, 1);
}

}  // namespace
