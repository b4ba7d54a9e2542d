// Precoding viewer rules without a window: plots by angle and their ranges, the filtered curve kept from
// the last filtered record until the next record of its angles, the interval filter, the transmit-mode
// line, the save captions and the names.
#include <gtest/gtest.h>

#include <string>

#include "PrcdViewLogic.h"
#include "fake_curve_plot.h"

namespace {

using carrierview::CurveRole;
using carrierview::PrcdViewLogic;
using chmon::PRCD_FILT_MEASURE;
using chmon::PRCD_MEASURE;
using chmon::PRECO_TM_RX_MEASURE;
using chmon::PRECO_TM_TX_MEASURE;
using viewlogic_test::FakePlot;

std::string Line(const std::string& text, int index) {
  size_t start = 0;
  for (int i = 0; i < index; ++i) start = text.find('\n', start) + 1;
  return text.substr(start, text.find('\n', start) - start);
}

chmon::tS_MeasData Angle(chmon::ChannelMeasureType type, int angle, size_t n, double y = 10, uint8_t path = 12,
                         uint8_t interval = 0) {
  chmon::tS_MeasData r = viewlogic_test::Record(type, n, {y}, path, 0, interval);
  r.angle = static_cast<chmon::tE_MeasPrecodingAngle>(angle);
  return r;
}

// A viewer with its two plots, drawing records the way the frame does.
struct PrcdFixture {
  explicit PrcdFixture(chmon::ChannelMeasureType type = PRCD_MEASURE) : logic(type) {}
  // The info text, "rejected" when the interval filter drops the record, "stored" for a filtered one.
  std::string Show(const chmon::tS_MeasData& r) {
    const int a = logic.Accept(r, mask);
    if (a < 0) return "rejected";
    const PrcdViewLogic::Drawn d = logic.Draw(r, plots[a], maxX, mask, showOnlyLast, "10:00:00");
    EXPECT_EQ(d.plot, a);
    if (d.outcome == PrcdViewLogic::Drawn::kStored) return "stored";
    return d.infoText;
  }
  PrcdViewLogic logic;
  FakePlot plots[2];
  uint16_t maxX = 30;
  uint8_t mask = 0xFF;
  bool showOnlyLast = false;
};

TEST(PrcdLogic, AnglesGoToTheirPlotsWithTheirRanges) {
  struct Case {
    chmon::ChannelMeasureType type;
    int angle;
    int plot;
    double upper, lower;
    const char* roles;  // curves of that plot after the record
  };
  const Case cases[] = {
      {PRCD_MEASURE, chmon::THETA, 0, 90, 0, "ULP"},
      {PRCD_MEASURE, chmon::PHI, 1, 180, -180, "ULP"},
      {PRECO_TM_RX_MEASURE, chmon::TM_THETA, 0, 90, 0, "ULR"},   // angle 2: upper plot
      {PRECO_TM_RX_MEASURE, chmon::TM_PSI, 1, 180, -180, "ULR"},  // angle 3: lower plot
      {PRECO_TM_TX_MEASURE, chmon::TM_THETA, 0, 90, 0, "ULT"},
      {PRECO_TM_TX_MEASURE, chmon::TM_PSI, 1, 180, -180, "ULT"},
      {PRCD_MEASURE, 7, 1, 180, -180, "ULP"},   // any other number from a file: lower plot
      {PRCD_MEASURE, -1, 1, 180, -180, "ULP"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("type " + std::to_string(c.type) + " angle " + std::to_string(c.angle));
    PrcdFixture f(c.type);
    f.Show(Angle(c.type, c.angle, 1155));
    EXPECT_EQ(f.plots[c.plot].Roles(), c.roles);
    EXPECT_EQ(f.plots[1 - c.plot].Roles(), "");
    const auto* up = f.plots[c.plot].Find(CurveRole::RangeUpper);
    const auto* low = f.plots[c.plot].Find(CurveRole::RangeLower);
    ASSERT_TRUE(up && low);
    EXPECT_EQ(up->x0, 0);
    EXPECT_EQ(up->y0, 0);
    EXPECT_EQ(up->x1, 30);  // 1155 points: m = 30, the axis stays
    EXPECT_EQ(up->y1, c.upper);
    EXPECT_EQ(low->x1, 30);
    EXPECT_EQ(low->y1, c.lower);
    EXPECT_EQ(f.logic.LastMeas(c.plot).values.size(), 1155u);
    EXPECT_EQ(f.logic.LastMeas(1 - c.plot).type, carrierview::kNoMeasureType);
    EXPECT_FALSE(f.plots[c.plot].fitting);
  }
}

TEST(PrcdLogic, FilteredRecordWaitsForTheNextRecordOfItsAngles) {
  PrcdFixture f;
  f.Show(Angle(PRCD_MEASURE, chmon::THETA, 8, 40));
  f.Show(Angle(PRCD_MEASURE, chmon::PHI, 8, -40));
  f.Show(Angle(PRCD_MEASURE, chmon::THETA, 8, 41));
  const int removals0 = f.plots[0].removals, removals1 = f.plots[1].removals;
  // The filtered record changes nothing on the screen, and keeps no stored record.
  EXPECT_EQ(f.Show(Angle(PRCD_FILT_MEASURE, chmon::THETA, 8, 55)), "stored");
  EXPECT_EQ(f.plots[0].Roles(), "ULP");
  EXPECT_EQ(f.plots[0].removals, removals0);
  EXPECT_EQ(f.logic.LastMeas(0).type, PRCD_MEASURE);
  EXPECT_TRUE(f.logic.FilteredY(0).empty());
  // A record of the other angles does not take it.
  f.Show(Angle(PRCD_MEASURE, chmon::PHI, 8, -41));
  EXPECT_EQ(f.plots[1].Roles(), "ULP");
  EXPECT_EQ(f.plots[1].removals, removals1 + 1);
  // The next record of its angles shows it in brown beside its own curve.
  f.Show(Angle(PRCD_MEASURE, chmon::THETA, 8, 42));
  EXPECT_EQ(f.plots[0].Roles(), "ULPF");
  EXPECT_EQ(f.plots[0].Ys(CurveRole::FilteredAngle), std::vector<double>(8, 55));
  EXPECT_EQ(f.plots[0].Ys(CurveRole::PrcdAngle), std::vector<double>(8, 42));
  // And with every following record of its angles.
  f.Show(Angle(PRCD_MEASURE, chmon::THETA, 8, 43));
  EXPECT_EQ(f.plots[0].Roles(), "ULPF");
}

TEST(PrcdLogic, ShowOnlyLastHidesTheFilteredCurveButKeepsIt) {
  PrcdFixture f;
  f.Show(Angle(PRCD_FILT_MEASURE, chmon::PHI, 6, -90));
  f.showOnlyLast = true;
  f.Show(Angle(PRCD_MEASURE, chmon::PHI, 6, 10));
  EXPECT_EQ(f.plots[1].Roles(), "ULP");
  f.showOnlyLast = false;
  f.Show(Angle(PRCD_MEASURE, chmon::PHI, 6, 11));
  EXPECT_EQ(f.plots[1].Roles(), "ULPF");
  EXPECT_EQ(f.plots[1].Ys(CurveRole::FilteredAngle), std::vector<double>(6, -90));
}

// A longer filtered record while the filtered curve is shown: its lists must not be refilled under the
// curve (the fake plot reads every view on each change, so a refill there is a use after free under
// AddressSanitizer), and the screen keeps the old curve until the next record.
TEST(PrcdLogic, LongerFilteredRecordDoesNotPullTheListsFromUnderTheShownCurve) {
  PrcdFixture f;
  f.Show(Angle(PRCD_FILT_MEASURE, chmon::THETA, 4, 20));
  f.Show(Angle(PRCD_MEASURE, chmon::THETA, 4, 30));
  ASSERT_EQ(f.plots[0].Roles(), "ULPF");
  f.Show(Angle(PRCD_FILT_MEASURE, chmon::THETA, 4000, 21));
  EXPECT_EQ(f.plots[0].Ys(CurveRole::FilteredAngle), std::vector<double>(4, 20));
  f.plots[0].Paint();
  f.Show(Angle(PRCD_MEASURE, chmon::THETA, 4, 31));
  EXPECT_EQ(f.plots[0].Ys(CurveRole::FilteredAngle), std::vector<double>(4000, 21));
  // Same length: only the values change.
  f.Show(Angle(PRCD_FILT_MEASURE, chmon::THETA, 4000, 22));
  f.Show(Angle(PRCD_MEASURE, chmon::THETA, 4, 32));
  EXPECT_EQ(f.plots[0].Ys(CurveRole::FilteredAngle), std::vector<double>(4000, 22));
  f.plots[0].Paint();
}

TEST(PrcdLogic, IntervalFilterAlsoDropsFilteredRecords) {
  struct Case {
    chmon::ChannelMeasureType type;
    uint8_t interval;
    uint8_t mask;
    bool shown;
  };
  const Case cases[] = {
      {PRCD_MEASURE, 0, 0xFF, true},       {PRCD_MEASURE, 3, 0xF7, false}, {PRCD_MEASURE, 3, 0x08, true},
      {PRCD_MEASURE, 7, 0x80, true},       {PRCD_MEASURE, 8, 0xFF, false}, {PRCD_MEASURE, 255, 0xFF, false},
      {PRCD_FILT_MEASURE, 2, 0xFB, false}, {PRCD_FILT_MEASURE, 2, 0x04, true},
      {PRECO_TM_TX_MEASURE, 5, 0x1F, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("type " + std::to_string(c.type) + " interval " + std::to_string(c.interval));
    PrcdFixture f(c.type == PRCD_FILT_MEASURE ? PRCD_MEASURE : c.type);
    f.mask = c.mask;
    const std::string text = f.Show(Angle(c.type, chmon::THETA, 8, 60, 12, c.interval));
    EXPECT_EQ(text == "rejected", !c.shown);
    // A dropped filtered record is not shown with the next record either.
    if (c.type == PRCD_FILT_MEASURE) {
      f.mask = 0xFF;
      f.Show(Angle(PRCD_MEASURE, chmon::THETA, 8, 10));
      EXPECT_EQ(f.plots[0].Roles(), c.shown ? "ULPF" : "ULP");
    }
  }
}

TEST(PrcdLogic, InfoTextNamesTheTransmitModeOfPrecodingRecordsOnly) {
  struct Case {
    chmon::ChannelMeasureType type;
    uint8_t path;
    const char* modeLine;  // nullptr: none
  };
  const Case cases[] = {
      {PRCD_MEASURE, 12, "Precoding angles for Eigen-beamforming Tx"},
      {PRCD_MEASURE, 4, "Precoding angles for SISO path 2 Tx"},
      {PRCD_MEASURE, 0, "Precoding angles for SISO path 1 Tx"},
      {PRCD_MEASURE, 13, "Precoding angles for SISO path 2 Tx"},  // bit 2 set, not 12
      {PRCD_MEASURE, 8, "Precoding angles for SISO path 1 Tx"},
      {PRECO_TM_RX_MEASURE, 12, nullptr},
      {PRECO_TM_TX_MEASURE, 4, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("type " + std::to_string(c.type) + " path " + std::to_string(c.path));
    PrcdFixture f(c.type);
    f.mask = 0x05;
    const std::string text = f.Show(Angle(c.type, chmon::THETA, 8, 10, c.path, 2));
    EXPECT_EQ(Line(text, 0), "Interval mask: (i0..i7)=(1 0 1 0 0 0 0 0)");
    if (c.modeLine) {
      EXPECT_EQ(Line(text, 1), c.modeLine);
      EXPECT_EQ(text.substr(text.rfind('\n') + 1), "Last rx on interval 2 at 10:00:00");
    } else {
      EXPECT_EQ(text, "Interval mask: (i0..i7)=(1 0 1 0 0 0 0 0)\nLast rx on interval 2 at 10:00:00");
    }
  }
}

TEST(PrcdLogic, RecordWithoutPointsLeavesTheRangeCurvesAndKeepsTheText) {
  PrcdFixture f;
  f.Show(Angle(PRCD_FILT_MEASURE, chmon::THETA, 4, 20));
  f.plots[0].fitting = true;
  const int a = f.logic.Accept(Angle(PRCD_MEASURE, chmon::THETA, 0), 0xFF);
  const PrcdViewLogic::Drawn d = f.logic.Draw(Angle(PRCD_MEASURE, chmon::THETA, 0), f.plots[a], f.maxX, 0xFF, false, "x");
  EXPECT_EQ(d.outcome, PrcdViewLogic::Drawn::kCleared);
  EXPECT_EQ(d.infoText, "");
  EXPECT_EQ(f.plots[0].Roles(), "UL");
  EXPECT_TRUE(f.plots[0].fitting);
  EXPECT_EQ(f.logic.LastMeas(0).values.size(), 0u);
  EXPECT_EQ(f.logic.LastMeas(0).type, PRCD_MEASURE);
}

TEST(PrcdLogic, AxisGrowsWithTheLongestRecordOnEitherPlot) {
  PrcdFixture f;
  f.Show(Angle(PRCD_MEASURE, chmon::THETA, 1155));
  EXPECT_EQ(f.maxX, 30);
  f.Show(Angle(PRCD_MEASURE, chmon::PHI, 2690));
  EXPECT_EQ(f.maxX, 72);
  f.Show(Angle(PRCD_MEASURE, chmon::THETA, 1155));
  EXPECT_EQ(f.maxX, 72);
  EXPECT_EQ(f.plots[0].Find(CurveRole::RangeUpper)->x1, 72);
}

TEST(PrcdLogic, SaveCaptionsAndNamesByType) {
  struct Case {
    chmon::ChannelMeasureType type;
    const char* title;
    const char* plot0;
    const char* plot1;
    const char* save0;
    const char* save1;
  };
  const Case cases[] = {
      {PRCD_MEASURE, "PRCD Rx", "THETA Angles", "PHI Angles", "Save THETA Angle measurement",
       "Save PHI Angle measurement"},
      {PRECO_TM_RX_MEASURE, "Rx TM PRCD", "Rx Tone Map PSI Angles", "Rx Tone Map THETA Angles",
       "Save Tone Map PSI Angle measurement", "Save Tone Map THETA Angle measurement"},
      {PRECO_TM_TX_MEASURE, "Tx TM PRCD", "Tx Tone Map PSI Angles", "Tx Tone Map THETA Angles",
       "Save Tone Map PSI Angle measurement", "Save Tone Map THETA Angle measurement"},
  };
  for (const Case& c : cases) {
    PrcdViewLogic logic(c.type);
    EXPECT_EQ(logic.FrameTitle(false), c.title);
    EXPECT_EQ(logic.FrameTitle(true), std::string(c.title) + " Offline Viewer");
    const auto configs = logic.PlotConfigs();
    EXPECT_EQ(configs[0], (carrierview::PlotConfig{0, c.plot0, "Degrees"}));
    EXPECT_EQ(configs[1], (carrierview::PlotConfig{1, c.plot1, "Degrees"}));
    const auto saves = logic.SaveEntries();
    EXPECT_STREQ(saves[0].caption, c.save0);
    EXPECT_STREQ(saves[1].caption, c.save1);
  }
  // A tone-map viewer that showed both angles offers both, PSI (angle 2, upper plot) first; one that
  // showed only angle 3 offers that one.
  auto offered = [](PrcdFixture& f) {
    std::string s;
    for (const carrierview::SaveEntry& e : f.logic.SaveEntries())
      if (!e.record->values.empty()) s += std::string(e.caption) + "|";
    return s;
  };
  PrcdFixture tm(PRECO_TM_RX_MEASURE);
  EXPECT_EQ(offered(tm), "");
  tm.Show(Angle(PRECO_TM_RX_MEASURE, chmon::TM_PSI, 8));
  EXPECT_EQ(offered(tm), "Save Tone Map THETA Angle measurement|");
  tm.Show(Angle(PRECO_TM_RX_MEASURE, chmon::TM_THETA, 8));
  EXPECT_EQ(offered(tm), "Save Tone Map PSI Angle measurement|Save Tone Map THETA Angle measurement|");
  EXPECT_EQ(tm.logic.SaveEntries()[0].record->angle, chmon::TM_THETA);
}

}  // namespace
