// CFR viewer rules without a window: paths, interval filter, axis widening, minimum and maximum, gains,
// AGC steps, showOnlyLast, reset, save order and names.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "CfrViewLogic.h"
#include "fake_curve_plot.h"

namespace {

using chmon::CFR_MODULE_MEASURE;
using chmon::CFR_PHASE_MEASURE;
using carrierview::CfrViewLogic;
using carrierview::CurveRole;
using viewlogic_test::FakePlot;
using viewlogic_test::Record;

// The third line of an info text.
std::string Line(const std::string& text, int index) {
  // Skips index newlines from the start, then returns the text up to the next newline or the end.
  size_t start = 0;
  for (int i = 0; i < index; ++i) start = text.find('\n', start) + 1;
  return text.substr(start, text.find('\n', start) - start);
}

// A viewer with its plots and the base's axis end, drawing records the way the frame does.
struct CfrFixture {
  // Four plots, one per cell in the order 11, 12, 21, 22; maxX and mask are shared by every record
  // drawn, as in the frame.
  explicit CfrFixture(bool addPath2, chmon::ChannelMeasureType type = CFR_MODULE_MEASURE) : logic(type, addPath2) {}
  // Returns the info text, or "rejected" when the path filter drops the record.
  std::string Show(const chmon::tS_MeasData& r) {
    const int p = logic.PathOf(r, mask);
    if (p < 0) return "rejected";
    // Draw also gets showOnlyLast, which hides the minimum and maximum curves without stopping
    // their tracking.
    const CfrViewLogic::Drawn d = logic.Draw(r, plots[p], maxX, mask, showOnlyLast, "10:00:00");
    EXPECT_EQ(d.path, p);
    return d.infoText;
  }
  CfrViewLogic logic;
  FakePlot plots[4];
  uint16_t maxX = 30;
  uint8_t mask = 0xFF;
  bool showOnlyLast = false;
};

struct PathCase {
  uint8_t path;
  bool addPath2;
  int cell;  // -1: ignored
};

// Without alternate paths only path 0 is kept; with them, paths 0 to 3 go to their own cells, and
// 5 goes to cell 1 as 5 & 3 = 1.
TEST(CfrLogic, PathsGoToTheirCellsOnlyWithAlternatePaths) {
  const PathCase cases[] = {
      {0, false, 0}, {1, false, -1}, {2, false, -1}, {3, false, -1}, {5, false, -1},
      {0, true, 0},  {1, true, 1},   {2, true, 2},   {3, true, 3},   {5, true, 1},  // 5 & 3: path 12
  };
  for (const PathCase& c : cases) {
    CfrFixture f(c.addPath2);
    const std::string text = f.Show(Record(CFR_MODULE_MEASURE, 8, {-20}, c.path, 6));
    SCOPED_TRACE("path " + std::to_string(c.path) + (c.addPath2 ? " with" : " without") + " alternate paths");
    if (c.cell < 0) {
      EXPECT_EQ(text, "rejected");
      continue;
    }
    for (int p = 0; p < 4; ++p) EXPECT_EQ(f.plots[p].Roles(), p == c.cell ? "ULC" : "");
    EXPECT_EQ(f.logic.LastMeas(c.cell).values.size(), 8u);
    // The record's gain of 6 is counted once in the AGC histogram of that cell only.
    EXPECT_EQ(f.logic.AgcHisto(c.cell)[carrierview::AgcStepIndex(6)], 1.0);
  }
}

TEST(CfrLogic, IntervalMaskFiltersAndIsWrittenBitZeroFirst) {
  CfrFixture f(false);
  f.mask = 0x01;
  // Interval 1 has no bit in mask 0x01, so the record is rejected before any plot is cleared.
  EXPECT_EQ(f.Show(Record(CFR_MODULE_MEASURE, 8, {-20}, 0, 0, 1)), "rejected");
  EXPECT_EQ(f.plots[0].removals, 0);
  const std::string text = f.Show(Record(CFR_MODULE_MEASURE, 8, {-20}, 0, 0, 0));
  EXPECT_EQ(Line(text, 2), "Interval mask: (i0..i7)=(1 0 0 0 0 0 0 0)");
  EXPECT_EQ(Line(text, 3), "Last Rx on int0 at 10:00:00");
  // An interval number beyond 7 has no bit in the mask.
  f.mask = 0xFF;
  EXPECT_EQ(f.Show(Record(CFR_MODULE_MEASURE, 8, {-20}, 0, 0, 8)), "rejected");
  EXPECT_EQ(f.Show(Record(CFR_MODULE_MEASURE, 8, {-20}, 0, 0, 200)), "rejected");
  // 0xA5 sets bits 0, 2, 5 and 7, listed i0 first; the line ends with a newline.
  EXPECT_EQ(CfrViewLogic::IntervalMaskLine(0xA5), "Interval mask: (i0..i7)=(1 0 1 0 0 1 0 1)\n");
}

TEST(CfrLogic, AxisWidensWhenARecordReachesBeyondIt) {
  struct Case {
    size_t points;
    uint16_t expected;
  };
  // The axis end becomes five past the computed MHz value: 1536 points report 39 and give 44, 1188
  // give 36, while 1024 and 1187 stay within 30.
  for (const Case& c : {Case{1536, 44}, Case{1024, 30}, Case{1187, 30}, Case{1188, 36}, Case{3072, 82}}) {
    CfrFixture f(false);
    f.Show(Record(CFR_MODULE_MEASURE, c.points));
    EXPECT_EQ(f.maxX, c.expected) << c.points << " points";
    // The range curves end at the axis end.
    ASSERT_NE(f.plots[0].Find(CurveRole::RangeUpper), nullptr);
    EXPECT_EQ(f.plots[0].Find(CurveRole::RangeUpper)->x1, c.expected);
  }
  // It only grows.
  CfrFixture f(false);
  f.Show(Record(CFR_MODULE_MEASURE, 3072));
  f.Show(Record(CFR_MODULE_MEASURE, 1536));
  // A shorter record afterwards leaves the axis at 82.
  EXPECT_EQ(f.maxX, 82);
}

TEST(CfrLogic, AxisWideningNeitherOverflowsNorWraps) {
  uint16_t maxX = 30;
  // WidenAxis returns a message only when it widens the axis, with the points count and the
  // computed MHz value.
  EXPECT_EQ(carrierview::WidenAxis(maxX, 1536, 2, "CFR"), "Found CFR meas vector size = 1536, max X value (MHz) =39\n");
  EXPECT_EQ(maxX, 44);
  // 2.7 million points would give 65,917 MHz + 5: held at the 16-bit end instead of wrapping to a
  // tiny axis.
  EXPECT_FALSE(carrierview::WidenAxis(maxX, 2700000, 2, "CFR").empty());
  // The widened value is held at 65535 rather than cut to 16 bits; SIZE_MAX is held there the same
  // way.
  EXPECT_EQ(maxX, 65535);
  EXPECT_FALSE(carrierview::WidenAxis(maxX, SIZE_MAX, 2, "CFR").empty());
  EXPECT_EQ(maxX, 65535);
}

TEST(CfrLogic, MinAndMaxFromTheSecondRecordStartOverWithAnotherLength) {
  CfrFixture f(false);
  f.Show(Record(CFR_MODULE_MEASURE, 1536, {-10, -20}));
  // The first record of a length only sets the extremes, so no min or max curve is drawn yet.
  EXPECT_EQ(f.plots[0].Roles(), "ULC");  // range, range, grey current: no red or green yet
  f.Show(Record(CFR_MODULE_MEASURE, 1536, {-30, -5}));
  EXPECT_EQ(f.plots[0].Roles(), "ULCmM");
  // The extremes are taken point by point: point 0 gives min(-10, -30) = -30, and point 1 gives
  // min(-20, -5) = -20.
  EXPECT_EQ(f.plots[0].Ys(CurveRole::Min)[0], -30);
  EXPECT_EQ(f.plots[0].Ys(CurveRole::Min)[1], -20);
  EXPECT_EQ(f.plots[0].Ys(CurveRole::Max)[0], -10);
  EXPECT_EQ(f.plots[0].Ys(CurveRole::Max)[1], -5);
  EXPECT_EQ(f.plots[0].Ys(CurveRole::Current)[1], -5);
  // Another length: min and max start over from this record and are not drawn for it.
  f.Show(Record(CFR_MODULE_MEASURE, 1024, {-40}));
  EXPECT_EQ(f.plots[0].Roles(), "ULC");
  EXPECT_EQ(f.plots[0].Find(CurveRole::Current)->n, 1024u);
  f.Show(Record(CFR_MODULE_MEASURE, 1024, {-35}));
  EXPECT_EQ(f.plots[0].Roles(), "ULCmM");
  EXPECT_EQ(f.plots[0].Ys(CurveRole::Min)[0], -40);
  EXPECT_EQ(f.plots[0].Ys(CurveRole::Max)[0], -35);
  EXPECT_FALSE(f.plots[0].fitting);  // the user's zoom is kept from the first drawn record on
}

TEST(CfrLogic, RecordWithoutPointsLeavesOnlyTheRangeCurvesAndKeepsTheRest) {
  CfrFixture f(false);
  f.Show(Record(CFR_MODULE_MEASURE, 16, {-10}, 0, 9));
  f.Show(Record(CFR_MODULE_MEASURE, 16, {-20}, 0, 3));
  f.plots[0].fitting = true;
  const int removals = f.plots[0].removals;
  // An empty record gives an empty info text and one more clearing, while the stored extremes of
  // length 16, the gain maximum 9 and the AGC counts stay as they were.
  EXPECT_EQ(f.Show(Record(CFR_MODULE_MEASURE, 0, {0}, 0, 40)), "");
  EXPECT_EQ(f.plots[0].removals, removals + 1);
  EXPECT_EQ(f.plots[0].Roles(), "UL");
  EXPECT_TRUE(f.plots[0].fitting);
  EXPECT_EQ(f.logic.Curves(0).yMin.size(), 16u);
  EXPECT_EQ(f.logic.Curves(0).gainMax, 9);
  EXPECT_EQ(f.logic.AgcHisto(0)[carrierview::AgcStepIndex(40)], 0.0);
}

TEST(CfrLogic, GainLineKeepsTheExtremesPerPath) {
  CfrFixture f(true);
  f.Show(Record(CFR_MODULE_MEASURE, 8, {-1}, 0, 10));
  f.Show(Record(CFR_MODULE_MEASURE, 8, {-1}, 0, 4));
  f.Show(Record(CFR_MODULE_MEASURE, 8, {-1}, 1, 50));  // another path keeps its own
  const std::string text = f.Show(Record(CFR_MODULE_MEASURE, 8, {-1, -3}, 0, 7));
  // The gain extremes come from path 0's records only, so the 50 of path 1 does not count.
  EXPECT_EQ(Line(text, 0), "Gain: 7 (max: 10, min: 4)");
  // The average of the record's values is printed with two decimals.
  EXPECT_EQ(Line(text, 1), "Avg: -2.00");
}

TEST(CfrLogic, AgcStepOfAnyGain) {
  struct Case {
    int32_t gain;
    const char* step;
  };
  // Gains round down to a multiple of 3 and are held within -12 and 45, for example -10 to -12, 1
  // to 0, 44 to 42, 47 to 45 and -13 to -12; the int limits and values near them must also land
  // inside the table.
  const Case cases[] = {
      {-12, "-12"}, {-10, "-12"}, {-9, "-9"},    {-30, "-12"}, {60, "45"},     {-13, "-12"}, {0, "0"},
      {1, "0"},     {44, "42"},   {45, "45"},    {47, "45"},   {48, "45"},     {INT_MAX, "45"},
      {INT_MIN, "-12"}, {INT_MIN + 17, "-12"}, {INT_MAX - 17, "45"},
  };
  for (const Case& c : cases) {
    const int k = carrierview::AgcStepIndex(c.gain);
    ASSERT_GE(k, 0);
    ASSERT_LT(k, carrierview::kAgcSteps);
    EXPECT_STREQ(carrierview::kAgcStepLabels[k], c.step) << "gain " << c.gain;
  }
  // Counted once per drawn record, per path.
  CfrFixture f(false);
  for (int32_t g : {-12, -10, -9, -30, 60}) f.Show(Record(CFR_MODULE_MEASURE, 4, {0}, 0, g));
  const auto& h = f.logic.AgcHisto(0);
  // -12, -10 and -30 all fall into step -12, -9 into the next one, and 60 into the last step, 45,
  // at index 19.
  EXPECT_EQ(h[0], 3.0);
  EXPECT_EQ(h[1], 1.0);
  EXPECT_EQ(h[19], 1.0);
}

TEST(CfrLogic, ShowOnlyLastStillTracksMinAndMax) {
  CfrFixture f(false);
  f.Show(Record(CFR_MODULE_MEASURE, 4, {-10}));
  f.showOnlyLast = true;
  f.Show(Record(CFR_MODULE_MEASURE, 4, {-50}));
  // With showOnlyLast set only the range and current curves are drawn, yet -50 and 5 still update
  // the extremes.
  EXPECT_EQ(f.plots[0].Roles(), "ULC");
  f.Show(Record(CFR_MODULE_MEASURE, 4, {5}));
  EXPECT_EQ(f.plots[0].Roles(), "ULC");
  f.showOnlyLast = false;
  f.Show(Record(CFR_MODULE_MEASURE, 4, {-20}));
  EXPECT_EQ(f.plots[0].Roles(), "ULCmM");
  EXPECT_EQ(f.plots[0].Ys(CurveRole::Min)[0], -50);  // tracked while hidden
  EXPECT_EQ(f.plots[0].Ys(CurveRole::Max)[0], 5);
}

TEST(CfrLogic, ResetForgetsEverythingAndRedrawsTheStoredRecordsInPathOrder) {
  CfrFixture f(true);
  f.Show(Record(CFR_MODULE_MEASURE, 8, {-10}, 0, 30));
  f.Show(Record(CFR_MODULE_MEASURE, 8, {-20}, 0, 3));
  f.Show(Record(CFR_MODULE_MEASURE, 6, {-11}, 1, 12));
  f.Show(Record(CFR_MODULE_MEASURE, 5, {-12}, 3, 15));
  // ResetMinMax clears the curves, extremes and AGC counts of every cell and returns the stored
  // records in path order 11, 22, 12, 21.
  const carrierview::Records stored = f.logic.ResetMinMax();
  // Everything emptied, storage kept: the curves shown still read valid memory.
  f.plots[0].Paint();
  EXPECT_TRUE(f.logic.Curves(0).xCur.empty());
  EXPECT_TRUE(f.logic.Curves(3).yMax.empty());
  EXPECT_EQ(f.logic.AgcHisto(0)[carrierview::AgcStepIndex(30)], 0.0);
  // Paths 11, 22, 12, 21; path 21 has shown nothing and stays an empty stored record.
  ASSERT_EQ(stored.size(), 4u);
  EXPECT_EQ(stored[0].values.size(), 8u);
  EXPECT_EQ(stored[0].rx_gain, 3);
  EXPECT_EQ(stored[1].values.size(), 5u);
  EXPECT_EQ(stored[2].values.size(), 6u);
  EXPECT_EQ(stored[3].type, carrierview::kNoMeasureType);
  // Drawing them again (the frame's SetMeas): current curve only, extremes of that record, one count.
  for (const auto& r : stored)
    if (r.type != carrierview::kNoMeasureType) {
      const std::string text = f.Show(r);
      // After the reset each record is its cell's only one, so its gain is both the maximum and
      // the minimum.
      EXPECT_EQ(Line(text, 0), "Gain: " + std::to_string(r.rx_gain) + " (max: " + std::to_string(r.rx_gain) +
                                   ", min: " + std::to_string(r.rx_gain) + ")");
    }
  EXPECT_EQ(f.plots[0].Roles(), "ULC");
  EXPECT_EQ(f.plots[3].Roles(), "ULC");
  double counts = 0;
  for (double c : f.logic.AgcHisto(0)) counts += c;
  // The counts of cell 0 restart, so only the one redrawn record is counted.
  EXPECT_EQ(counts, 1.0);
  f.Show(Record(CFR_MODULE_MEASURE, 8, {-15}, 0, 3));
  EXPECT_EQ(f.plots[0].Ys(CurveRole::Max)[0], -15);  // -10 of before the reset is forgotten
}

TEST(CfrLogic, SaveOffersThePathsThatShowedARecordIn11_22_12_21Order) {
  CfrFixture f(true);
  auto offered = [&f] {
    std::string s;
    for (const carrierview::SaveEntry& e : f.logic.SaveEntries())
      if (!e.record->values.empty()) s += std::string(e.caption) + "|";
    return s;
  };
  f.Show(Record(CFR_MODULE_MEASURE, 4, {-1}, 0));
  EXPECT_EQ(offered(), "Save CFR Path 11 measurement|");
  f.Show(Record(CFR_MODULE_MEASURE, 4, {-1}, 2));
  f.Show(Record(CFR_MODULE_MEASURE, 4, {-1}, 1));
  f.Show(Record(CFR_MODULE_MEASURE, 4, {-1}, 3));
  // Entries whose record has no values are skipped, and the order stays 11, 22, 12, 21 whatever
  // order the records came in.
  EXPECT_EQ(offered(),
            "Save CFR Path 11 measurement|Save CFR Path 22 measurement|Save CFR Path 12 measurement|"
            "Save CFR Path 21 measurement|");
  // The entry for path 22 holds the record that came with path number 3.
  EXPECT_EQ(f.logic.SaveEntries()[1].record->path, 3);
}

TEST(CfrLogic, RangeCurvesOfModuleAndPhase) {
  for (auto type : {CFR_MODULE_MEASURE, CFR_PHASE_MEASURE}) {
    CfrFixture f(false, type);
    f.Show(Record(type, 1024, {1}));
    const auto* up = f.plots[0].Find(CurveRole::RangeUpper);
    const auto* low = f.plots[0].Find(CurveRole::RangeLower);
    ASSERT_TRUE(up && low);
    // The module range runs from 25 down to -60, the phase range from 180 down to -180; both
    // curves start at the origin and end at the axis end, 30.
    const double top = type == CFR_MODULE_MEASURE ? 25 : 180, bottom = type == CFR_MODULE_MEASURE ? -60 : -180;
    EXPECT_EQ(up->x0, 0);
    EXPECT_EQ(up->y0, 0);
    EXPECT_EQ(up->x1, 30);
    EXPECT_EQ(up->y1, top);
    EXPECT_EQ(low->x1, 30);
    EXPECT_EQ(low->y1, bottom);
  }
}

TEST(CfrLogic, TitlesAndPlotNames) {
  CfrViewLogic module(CFR_MODULE_MEASURE, false), phase(CFR_PHASE_MEASURE, true);
  EXPECT_EQ(module.FrameTitle(false), "CFR Module");
  EXPECT_EQ(module.FrameTitle(true), "CFR Module Offline Viewer");
  EXPECT_EQ(module.PlotName(0, true), "CFR Module Offline Viewer Path11");
  EXPECT_EQ(module.PlotName(0, false), "CFR Module Path11");
  EXPECT_EQ(phase.FrameTitle(true), "CFR Phase Offline Viewer");
  // The four cells are named Path11, Path12, Path21 and Path22 in cell order.
  const char* names[] = {"CFR Phase Path11", "CFR Phase Path12", "CFR Phase Path21", "CFR Phase Path22"};
  for (int p = 0; p < 4; ++p) EXPECT_EQ(phase.PlotName(p, true), names[p]);
}

}  // namespace
