// FFT viewer rules without a window: paths, axis widening, range curves, info text, reset, save order
// and names.
#include <gtest/gtest.h>

#include <string>

#include "FftViewLogic.h"
#include "fake_curve_plot.h"

namespace {

using chmon::FFT_MEASURE;
using carrierview::CurveRole;
using carrierview::FftViewLogic;
using viewlogic_test::FakePlot;
using viewlogic_test::Record;

// Routes each record as the frame would: PathOf returns a plot index or a negative for refusal,
// then Draw paints that fake plot. maxX and showOnlyLast live on between calls, so axis widening
// and hiding carry over to later records.
struct FftFixture {
  explicit FftFixture(bool addPath2) : logic(addPath2) {}
  std::string Show(const chmon::tS_MeasData& r) {
    const int q = logic.PathOf(r);
    if (q < 0) return "rejected";
    // Draw can widen maxX, which the axis test reads back from the fixture; the fixed time string
    // ends the info text as "Last rx at 10:00:00".
    return logic.Draw(r, plots[q], maxX, showOnlyLast, "10:00:00").infoText;
  }
  FftViewLogic logic;
  FakePlot plots[2];
  // Starting axis width; records of up to 1269 points leave it at 30.
  uint16_t maxX = 30;
  bool showOnlyLast = false;
};

TEST(FftLogic, AlternatePathsAllGoToPath2AndTheIntervalIsNotFiltered) {
  struct Case {
    uint8_t path;
    uint8_t interval;
    bool addPath2;
    int plot;
  };
  // Path 0 lands on plot 0 with or without addPath2. Paths 1, 2, 3 and 255 land on plot 1 when
  // addPath2 is set and are refused without it. The interval never decides.
  const Case cases[] = {
      {0, 5, false, 0}, {0, 7, true, 0}, {1, 0, false, -1}, {2, 0, false, -1}, {3, 0, false, -1},
      {1, 5, true, 1},  {2, 0, true, 1}, {3, 6, true, 1},   {255, 0, true, 1},
  };
  for (const Case& c : cases) {
    FftFixture f(c.addPath2);
    const std::string text = f.Show(Record(FFT_MEASURE, 16, {-120}, c.path, 6, c.interval));
    SCOPED_TRACE("path " + std::to_string(c.path));
    if (c.plot < 0) {
      EXPECT_EQ(text, "rejected");
      continue;
    }
    EXPECT_EQ(f.plots[c.plot].Roles(), "ULC");
    EXPECT_EQ(f.plots[1 - c.plot].Roles(), "");
    EXPECT_EQ(f.logic.LastMeas(c.plot).path, c.path);
  }
}

TEST(FftLogic, AxisAndRangeCurvesFrom1MHzBetweenMinus200AndMinus100) {
  struct Case {
    size_t points;
    uint16_t expected;
  };
  // 1024 and 1269 points keep the starting 30; 1270 is the first count here that widens the axis,
  // to 36.
  for (const Case& c : {Case{3072, 80}, Case{1024, 30}, Case{4096, 105}, Case{1269, 30}, Case{1270, 36}}) {
    FftFixture f(false);
    f.Show(Record(FFT_MEASURE, c.points, {-130}));
    EXPECT_EQ(f.maxX, c.expected) << c.points << " points";
    const auto* up = f.plots[0].Find(CurveRole::RangeUpper);
    const auto* low = f.plots[0].Find(CurveRole::RangeLower);
    ASSERT_TRUE(up && low);
    // Both range curves start at (1, -150) and end at the new maxX, one at -100 and one at -200.
    EXPECT_EQ(up->x0, 1);
    EXPECT_EQ(up->y0, -150);
    EXPECT_EQ(up->x1, c.expected);
    EXPECT_EQ(up->y1, -100);
    EXPECT_EQ(low->x0, 1);
    EXPECT_EQ(low->y0, -150);
    EXPECT_EQ(low->x1, c.expected);
    EXPECT_EQ(low->y1, -200);
  }
}

TEST(FftLogic, InfoTextGainAverageAndTime) {
  FftFixture f(true);
  f.Show(Record(FFT_MEASURE, 4, {-100}, 0, 12));
  // Gain extremes are kept per path, so path 1 reports max 12 and min 3 from its own records and
  // ignores the -18.
  f.Show(Record(FFT_MEASURE, 4, {-100}, 1, -18));  // path 2 keeps its own extremes
  // The mean of -120.5 and -131.25 is -125.875, printed with two decimals as -125.88.
  EXPECT_EQ(f.Show(Record(FFT_MEASURE, 4, {-120.5, -131.25}, 0, 3)),
            "Gain: 3 (max: 12, min: 3)\nAverage: -125.88 dBm\nLast rx at 10:00:00");
}

TEST(FftLogic, MinAndMaxFromTheSecondRecordOfTheSameLength) {
  FftFixture f(false);
  f.Show(Record(FFT_MEASURE, 512, {-120}));
  EXPECT_EQ(f.plots[0].Roles(), "ULC");
  f.Show(Record(FFT_MEASURE, 512, {-110, -140}));
  // Min and max curves appear only with the second record of the same length. At index 1 the
  // smaller of -120 and -140 is -140; at index 0 the larger of -120 and -110 is -110.
  EXPECT_EQ(f.plots[0].Roles(), "ULCmM");
  EXPECT_EQ(f.plots[0].Ys(CurveRole::Min)[1], -140);
  EXPECT_EQ(f.plots[0].Ys(CurveRole::Max)[0], -110);
  // A different length drops the min and max curves and starts them over.
  f.Show(Record(FFT_MEASURE, 256, {-120}));
  EXPECT_EQ(f.plots[0].Roles(), "ULC");
  f.showOnlyLast = true;
  f.Show(Record(FFT_MEASURE, 256, {-100}));
  EXPECT_EQ(f.plots[0].Roles(), "ULC");
  // With showOnlyLast the extremes are hidden, but yMax still follows the records.
  EXPECT_EQ(f.logic.Curves(0).yMax[0], -100);
}

TEST(FftLogic, ResetStartsMinAndMaxOverFromTheStoredRecord) {
  FftFixture f(false);
  f.Show(Record(FFT_MEASURE, 64, {-90}, 0, 30));
  f.Show(Record(FFT_MEASURE, 64, {-150}, 0, -6));
  const carrierview::Records stored = f.logic.ResetMinMax();
  ASSERT_EQ(stored.size(), 2u);
  EXPECT_EQ(stored[1].type, carrierview::kNoMeasureType);  // path 2 showed nothing
  // The current curve's lists stay, minimum and maximum are gone.
  EXPECT_EQ(f.logic.Curves(0).yCur.size(), 64u);
  EXPECT_TRUE(f.logic.Curves(0).yMin.empty());
  f.plots[0].Paint();
  // Replaying the stored record after the reset restarts the gain extremes at its own gain of -6.
  EXPECT_EQ(f.Show(stored[0]).substr(0, 26), "Gain: -6 (max: -6, min: -6");
  EXPECT_EQ(f.plots[0].Roles(), "ULC");
  f.Show(Record(FFT_MEASURE, 64, {-140}, 0, 0));
  // The extremes restart from the replayed -150, so the new -140 is the maximum and -150 stays the
  // minimum.
  EXPECT_EQ(f.plots[0].Ys(CurveRole::Max)[0], -140);  // -90 from before the reset is forgotten
  EXPECT_EQ(f.plots[0].Ys(CurveRole::Min)[0], -150);
}

TEST(FftLogic, SaveOrderAndNames) {
  FftFixture f(true);
  f.Show(Record(FFT_MEASURE, 4, {-100}, 0));
  const auto entries = f.logic.SaveEntries();
  EXPECT_STREQ(entries[0].caption, "Save FFT Path 1 measurement");
  EXPECT_STREQ(entries[1].caption, "Save FFT Path 2 measurement");
  EXPECT_EQ(entries[0].record->values.size(), 4u);
  EXPECT_TRUE(entries[1].record->values.empty());  // nothing shown on path 2: no dialog for it
  EXPECT_EQ(FftViewLogic::PlotName(0) + "00:11:22:33:44:55", "FFT Path1 from 00:11:22:33:44:55");
  EXPECT_EQ(FftViewLogic::PlotName(1), "FFT Path2 from ");
  EXPECT_EQ(FftViewLogic::FrameTitle(false), "FFT");
  EXPECT_EQ(FftViewLogic::FrameTitle(true), "FFT Offline Viewer");
}

}  // namespace
