// Amplitude-map viewer rules without a window: axis widening and range curves, the two curves, the
// disabled-carrier count, records without points, the saved record and the names.
#include <gtest/gtest.h>

#include <string>

#include "AmapViewLogic.h"
#include "fake_curve_plot.h"

namespace {

using carrierview::AmapViewLogic;
using carrierview::CurveRole;
using viewlogic_test::FakePlot;

// An amplitude-map record: n map points, a disabled-carrier list of k points with `disabled` of them
// marked, and a count of its own (the adapter's list may differ from the points).
chmon::tS_MeasData Amap(size_t n, size_t k = 1155, size_t disabled = 3, uint32_t count = 3) {
  chmon::tS_MeasData r = viewlogic_test::Record(chmon::AMAP_MEASURE, n, {-10, -63.5});
  r.MC = "02:B7:5E:00:00:00";
  for (size_t i = 0; i < k; ++i)
    r.disabledCarriers.push_back({chmon::CarrierToMHz(74.0 + i), i < disabled ? -50.0 : -60.0});
  r.nDisabledCarriers = count;
  return r;
}

TEST(AmapLogic, AxisWideningAndRangeCurves) {
  struct Case {
    size_t first, second;
    uint16_t afterFirst, afterSecond;
  };
  for (const Case& c : {Case{1155, 2880, 30, 77}, Case{2880, 1155, 77, 77}, Case{1188, 0, 36, 36}}) {
    AmapViewLogic logic;
    FakePlot plot;
    uint16_t maxX = 30;
    logic.Draw(Amap(c.first), plot, maxX, "t");
    EXPECT_EQ(maxX, c.afterFirst) << c.first;
    const auto* up = plot.Find(CurveRole::RangeUpper);
    const auto* low = plot.Find(CurveRole::RangeLower);
    ASSERT_TRUE(up && low);
    EXPECT_EQ(up->x0, 1);
    EXPECT_EQ(up->y0, 0);
    EXPECT_EQ(up->x1, c.afterFirst);
    EXPECT_EQ(up->y1, 6);
    EXPECT_EQ(low->x0, 1);
    EXPECT_EQ(low->x1, c.afterFirst);
    EXPECT_EQ(low->y1, -60);
    logic.Draw(Amap(c.second), plot, maxX, "t");
    EXPECT_EQ(maxX, c.afterSecond) << c.second;
  }
}

TEST(AmapLogic, CurvesAndInfoTextByWhatTheRecordHolds) {
  struct Case {
    size_t n, k;
    uint32_t count;
    AmapViewLogic::Drawn::Outcome outcome;
    const char* roles;
    const char* text;
  };
  const Case cases[] = {
      {1155, 1155, 3, AmapViewLogic::Drawn::kDrawn, "ULAD", "Found 3 disabled carriers\nLast rx at 12:00:00"},
      {1155, 7, 3, AmapViewLogic::Drawn::kDrawn, "ULAD", "Found 3 disabled carriers\nLast rx at 12:00:00"},
      {1155, 1155, 0, AmapViewLogic::Drawn::kDrawn, "ULAD", "Found 0 disabled carriers\nLast rx at 12:00:00"},
      {1155, 0, 3, AmapViewLogic::Drawn::kMapOnly, "ULA", ""},
      {0, 1155, 3, AmapViewLogic::Drawn::kCleared, "UL", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.n) + " points, " + std::to_string(c.k) + " disabled-carrier points");
    AmapViewLogic logic;
    FakePlot plot;
    uint16_t maxX = 30;
    const AmapViewLogic::Drawn d = logic.Draw(Amap(c.n, c.k, 3, c.count), plot, maxX, "12:00:00");
    EXPECT_EQ(d.outcome, c.outcome);
    EXPECT_EQ(plot.Roles(), c.roles);
    EXPECT_EQ(d.infoText, c.text);
    EXPECT_EQ(plot.fitting, c.outcome != AmapViewLogic::Drawn::kDrawn);
    EXPECT_EQ(logic.LastMeas().values.size(), c.n);  // kept whatever was drawn
    if (c.outcome == AmapViewLogic::Drawn::kDrawn) {
      const std::vector<double> d = plot.Ys(CurveRole::DisabledCarriers);
      EXPECT_EQ(d[0], -50);
      EXPECT_EQ(d[3], -60);
      EXPECT_EQ(plot.Ys(CurveRole::AmplitudeMap)[1], -63.5);
    }
  }
}

// Records of another length replace the picture; the fake plot reads the views on every change, so a
// list refilled under a shown curve would be a use after free under AddressSanitizer.
TEST(AmapLogic, EveryRecordReplacesThePicture) {
  AmapViewLogic logic;
  FakePlot plot;
  uint16_t maxX = 30;
  logic.Draw(Amap(10, 10), plot, maxX, "t");
  logic.Draw(Amap(2880, 1155), plot, maxX, "t");
  EXPECT_EQ(plot.Roles(), "ULAD");
  EXPECT_EQ(plot.Find(CurveRole::AmplitudeMap)->n, 2880u);
  logic.Draw(Amap(5, 3), plot, maxX, "t");
  EXPECT_EQ(plot.Find(CurveRole::DisabledCarriers)->n, 3u);
  plot.Paint();
}

TEST(AmapLogic, NothingToSaveBeforeTheFirstRecord) {
  AmapViewLogic logic;
  EXPECT_STREQ(logic.SaveEntryOf().caption, "Save AMAP measurement");
  EXPECT_TRUE(logic.SaveEntryOf().record->values.empty());
  FakePlot plot;
  uint16_t maxX = 30;
  logic.Draw(Amap(1155), plot, maxX, "t");
  EXPECT_EQ(logic.SaveEntryOf().record->values.size(), 1155u);
  EXPECT_EQ(logic.SaveEntryOf().record->nDisabledCarriers, 3u);
}

TEST(AmapLogic, Names) {
  EXPECT_EQ(AmapViewLogic::FrameTitle(false), "AMAP Vector and Disabled Carriers");
  EXPECT_EQ(AmapViewLogic::FrameTitle(true), "AMAP Vector and Disabled Carriers Offline Viewer");
  EXPECT_EQ(AmapViewLogic::PlotConfigOf(), (carrierview::PlotConfig{0, "AMAP vector", "dB"}));
}

}  // namespace
