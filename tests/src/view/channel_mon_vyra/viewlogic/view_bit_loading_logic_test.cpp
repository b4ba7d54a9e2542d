// Bit-loading viewer rules without a window: interval filter, paths with and without alternate paths,
// curve colours, axis widening, bits per symbol per interval, the two masks, the plot names at
// construction and on a resize, and the save order.
#include <gtest/gtest.h>

#include <string>

#include "BitLoadingViewLogic.h"
#include "fake_curve_plot.h"

namespace {

using carrierview::BitLoadingViewLogic;
using carrierview::CurveRole;
using carrierview::PlotConfig;
using chmon::BL_RX_MEASURE;
using chmon::BL_TX_MEASURE;
using viewlogic_test::FakePlot;

// Splits on '\n' by skipping index newlines from the start, so index 0 is the text up to the first
// newline and index 1 begins just past it; the last line runs to the end of the text.
std::string Line(const std::string& text, int index) {
  size_t start = 0;
  for (int i = 0; i < index; ++i) start = text.find('\n', start) + 1;
  return text.substr(start, text.find('\n', start) - start);
}

// Builds a bit-loading record through viewlogic_test::Record with the sample values {4, 6, 10} and
// gain 0, then sets bps and valid_tmi, which Record does not take.
chmon::tS_MeasData Bl(chmon::ChannelMeasureType type, size_t n, uint8_t path = 0, uint8_t interval = 0,
                      uint32_t bps = 1000, uint8_t validTmi = 0) {
  chmon::tS_MeasData r = viewlogic_test::Record(type, n, {4, 6, 10}, path, 0, interval);
  r.bps = bps;
  r.valid_tmi = validTmi;
  return r;
}

// Two plots stand for the frame's two panes; maxX starts at 30 and is shared by every Draw, which
// may widen it; mask 0xFF requests all eight intervals.
struct BlFixture {
  BlFixture(bool addPath2, chmon::ChannelMeasureType type = BL_RX_MEASURE) : logic(type, addPath2) {}
  // Draws a record the way the frame does: PathOf picks the plot or rejects the record, and only
  // then does Draw run on that plot.
  std::string Show(const chmon::tS_MeasData& r) {
    const int p = logic.PathOf(r, mask);
    if (p < 0) return "rejected";
    const BitLoadingViewLogic::Drawn d = logic.Draw(r, plots[p], maxX, mask, "10:00:00");
    // Draw must report the same plot that PathOf chose, or the frame would refresh the wrong pane.
    EXPECT_EQ(d.path, p);
    return d.infoText;
  }
  BitLoadingViewLogic logic;
  FakePlot plots[2];
  uint16_t maxX = 30;
  uint8_t mask = 0xFF;
};

// An interval n is drawn only when n is below 8 and bit n of the mask is set; 0xF7 clears bit 3
// alone and 0x08 sets bit 3 alone, which is why interval 3 flips between those two rows.
TEST(BitLoadingLogic, IntervalFilterAndTheAcceptChoice) {
  struct Case {
    uint8_t interval;
    uint8_t mask;
    bool shown;
  };
  const Case cases[] = {
      {0, 0xFF, true}, {3, 0xF7, false}, {3, 0x08, true}, {7, 0x80, true},
      {8, 0xFF, false}, {9, 0xFF, false}, {255, 0xFF, false},  // 8 or more: never drawn
  };
  for (const Case& c : cases) {
    BlFixture f(false);
    f.mask = c.mask;
    EXPECT_EQ(f.Show(Bl(BL_RX_MEASURE, 16, 0, c.interval)) != "rejected", c.shown)
        << "interval " << int(c.interval) << " mask " << int(c.mask);
    // A drawn record clears its plot once before drawing, while a rejected one leaves the plot
    // untouched.
    EXPECT_EQ(f.plots[0].removals, c.shown ? 1 : 0);
  }
  // Interval 3 ignored while its bit is clear, drawn once "Accept" for it (menu item 32) set it.
  BlFixture f(false);
  f.mask = 0xF7;
  EXPECT_EQ(f.Show(Bl(BL_RX_MEASURE, 16, 0, 3, 777)), "rejected");
  // Menu item 32 maps to bit 32 - 29 = 3, and XOR toggles it, so 0xF7 becomes 0xFF and interval 3
  // is requested again.
  f.mask ^= 1u << (32 - 29);
  const std::string text = f.Show(Bl(BL_RX_MEASURE, 16, 0, 3, 777));
  // The 777 bps lands under i3 only; every interval not yet seen reads 0.
  EXPECT_EQ(Line(text, 0), "i0:0bps i1:0bps i2:0bps i3:777bps i4:0bps i5:0bps i6:0bps i7:0bps");
  EXPECT_EQ(f.plots[0].Roles(), "ULb");
}

// Without alternate paths only path 0 is kept; with them, path 0 goes to plot 0 and any other
// number, even 200, goes to plot 1.
TEST(BitLoadingLogic, PathsWithAndWithoutAlternatePaths) {
  struct Case {
    uint8_t path;
    bool addPath2;
    int plot;  // -1: ignored
  };
  const Case cases[] = {
      {0, false, 0}, {1, false, -1}, {2, false, -1}, {3, false, -1},
      {0, true, 0},  {1, true, 1},   {2, true, 1},   {3, true, 1},   {200, true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("path " + std::to_string(c.path) + (c.addPath2 ? " with" : " without") + " alternate paths");
    BlFixture f(c.addPath2);
    const std::string text = f.Show(Bl(BL_RX_MEASURE, 16, c.path));
    if (c.plot < 0) {
      EXPECT_EQ(text, "rejected");
      // A rejected record is not stored: the second stored slot still holds kNoMeasureType.
      EXPECT_EQ(f.logic.LastMeas(1).type, carrierview::kNoMeasureType);
      continue;
    }
    for (int p = 0; p < 2; ++p) EXPECT_EQ(f.plots[p].Roles(), p == c.plot ? "ULb" : "");
    EXPECT_EQ(f.logic.LastMeas(c.plot).path, c.path);
    EXPECT_EQ(f.logic.LastMeas(1 - c.plot).type, carrierview::kNoMeasureType);
  }
}

// The record type picks the colour of the curve, which shows as role letter b for Rx and B for Tx.
TEST(BitLoadingLogic, CurveColourFollowsTheRecordType) {
  BlFixture rx(false, BL_RX_MEASURE), tx(false, BL_TX_MEASURE);
  rx.Show(Bl(BL_RX_MEASURE, 16));
  tx.Show(Bl(BL_TX_MEASURE, 16));
  EXPECT_EQ(rx.plots[0].Roles(), "ULb");  // (100, 149, 237)
  EXPECT_EQ(tx.plots[0].Roles(), "ULB");  // pure blue
  // The curve's y values are the record's own samples: index 2 is the third value, 10, given by
  // Bl.
  EXPECT_EQ(rx.plots[0].Ys(CurveRole::BitLoadingRx)[2], 10);
}

TEST(BitLoadingLogic, AxisAndRangeCurves) {
  BlFixture f(false);
  // 1155 points give m = 30, which does not pass the axis end of 30, so maxX stays 30.
  f.Show(Bl(BL_RX_MEASURE, 1155));  // m = 30
  EXPECT_EQ(f.maxX, 30);
  const auto* up = f.plots[0].Find(CurveRole::RangeUpper);
  const auto* low = f.plots[0].Find(CurveRole::RangeLower);
  ASSERT_TRUE(up && low);
  EXPECT_EQ(up->x1, 30);
  EXPECT_EQ(up->y1, 12);
  // The lower range curve is a zero-length line at the origin, while the upper one runs out to
  // (maxX, 12).
  EXPECT_EQ(low->x0, 0);
  EXPECT_EQ(low->y0, 0);
  EXPECT_EQ(low->x1, 0);
  EXPECT_EQ(low->y1, 0);
  // 2690 points give m = 67, past 30, so the axis becomes 67 + 5 = 72 and the upper range curve
  // follows it.
  f.Show(Bl(BL_RX_MEASURE, 2690));  // m = 67
  EXPECT_EQ(f.maxX, 72);
  EXPECT_EQ(f.plots[0].Find(CurveRole::RangeUpper)->x1, 72);
  EXPECT_EQ(f.plots[0].Find(CurveRole::RangeUpper)->y1, 12);
  f.Show(Bl(BL_RX_MEASURE, 1155));
  // A shorter record afterwards leaves the axis at 72; it only grows.
  EXPECT_EQ(f.maxX, 72);
}

TEST(BitLoadingLogic, InfoLinesKeepBitsPerSymbolPerIntervalAndPath) {
  BlFixture f(true);
  // 0x05 requests i0 and i2 only.
  f.mask = 0x05;
  f.Show(Bl(BL_RX_MEASURE, 16, 0, 0, 2000));
  // A path-1 record with interval 2 goes to plot 1, and its 999 bps is kept in path 2's own table,
  // not in path 1's.
  f.Show(Bl(BL_RX_MEASURE, 16, 1, 2, 999));  // path 2 keeps its own
  f.mask = 0x07;
  // valid_tmi 0x83 sets bits 0, 1 and 7, which the valid-TMI line lists i0 first as 1 1 0 0 0 0 0
  // 1.
  const std::string text = f.Show(Bl(BL_RX_MEASURE, 16, 0, 1, 1500, 0x83));
  // Path 1 keeps 2000 from its first record at i0 and now 1500 at i1; i2 stays 0 because 999 went
  // to path 2.
  EXPECT_EQ(Line(text, 0), "i0:2000bps i1:1500bps i2:0bps i3:0bps i4:0bps i5:0bps i6:0bps i7:0bps");
  EXPECT_EQ(Line(text, 1), "Req Interval mask: (i0..i7)=(1 1 1 0 0 0 0 0)");
  EXPECT_EQ(Line(text, 2), "Valid TMI Interval mask: (i0..i7)=(1 1 0 0 0 0 0 1)");
  EXPECT_EQ(Line(text, 3), "Last Rx on int1 at 10:00:00");
  // The mask 0x05 lists 1, 0, 1, 0, 0, 0, 0, 0.
  f.mask = 0x05;
  EXPECT_EQ(Line(f.Show(Bl(BL_RX_MEASURE, 16, 0, 0, 2100)), 1), "Req Interval mask: (i0..i7)=(1 0 1 0 0 0 0 0)");
  EXPECT_EQ(f.logic.IntervalBps(1)[2], 999u);
  EXPECT_EQ(f.logic.IntervalBps(1)[0], 0u);
  EXPECT_EQ(f.logic.IntervalBps(0)[1], 1500u);
}

TEST(BitLoadingLogic, RecordWithoutPointsKeepsBitsTextAndFitting) {
  BlFixture f(false);
  f.Show(Bl(BL_RX_MEASURE, 16, 0, 0, 2000));
  f.plots[0].fitting = true;
  chmon::tS_MeasData empty = Bl(BL_RX_MEASURE, 0, 0, 0, 5);
  // A record with no points draws nothing and leaves only the two range curves, with the user's
  // fitting flag untouched.
  const BitLoadingViewLogic::Drawn d = f.logic.Draw(empty, f.plots[0], f.maxX, 0xFF, "x");
  EXPECT_FALSE(d.drawn);
  EXPECT_EQ(f.plots[0].Roles(), "UL");
  EXPECT_TRUE(f.plots[0].fitting);
  // The bps table keeps the earlier 2000, yet LastMeas is replaced by the empty record carrying 5.
  EXPECT_EQ(f.logic.IntervalBps(0)[0], 2000u);
  EXPECT_EQ(f.logic.LastMeas(0).bps, 5u);  // the stored record is the empty one now
}

TEST(BitLoadingLogic, NamesOnConstructionAndOnResize) {
  struct Case {
    chmon::ChannelMeasureType type;
    bool addPath2, offline;
    const char* title;
    int width;
  };
  const Case cases[] = {
      {BL_RX_MEASURE, false, false, "Rx Bit Loading", 600},
      {BL_RX_MEASURE, true, false, "Rx Bit Loading", 1320},
      {BL_TX_MEASURE, true, true, "Tx Bit Loading Offline Viewer", 1320},
      {BL_TX_MEASURE, false, true, "Tx Bit Loading Offline Viewer", 600},
  };
  for (const Case& c : cases) {
    BitLoadingViewLogic logic(c.type, c.addPath2);
    EXPECT_EQ(logic.FrameTitle(c.offline), c.title);
    // The frame is 600 wide for one plot and 1320 for two.
    EXPECT_EQ(logic.FrameWidth(), c.width);
    // Each plot config holds the plot index, the title plus " Path1" or " Path2", and the unit
    // "bpc".
    std::vector<PlotConfig> built = {{0, std::string(c.title) + " Path1", "bpc"}};
    if (c.addPath2) built.push_back({1, std::string(c.title) + " Path2", "bpc"});
    EXPECT_EQ(logic.PlotConfigs(c.offline), built);
    // A resize gives plot 1 the name it had after construction and leaves plot 2 alone.
    EXPECT_EQ(logic.ResizePlotConfigs(c.offline), std::vector<PlotConfig>{built[0]});
  }
}

// SaveEntries lists path 1 then path 2 whatever order the records came in; entries whose record
// has no values are skipped by the lambda.
TEST(BitLoadingLogic, SaveOffersThePathsThatShowedARecordPath1First) {
  BlFixture f(true, BL_TX_MEASURE);
  auto offered = [&f] {
    std::string s;
    for (const carrierview::SaveEntry& e : f.logic.SaveEntries())
      if (!e.record->values.empty()) s += std::string(e.caption) + "|";
    return s;
  };
  EXPECT_EQ(offered(), "");
  f.Show(Bl(BL_TX_MEASURE, 16, 1));
  EXPECT_EQ(offered(), "Save Tx Bit Loading Path 2 measurement|");
  f.Show(Bl(BL_TX_MEASURE, 16, 0));
  EXPECT_EQ(offered(), "Save Tx Bit Loading Path 1 measurement|Save Tx Bit Loading Path 2 measurement|");
  BitLoadingViewLogic rx(BL_RX_MEASURE, false);
  // The caption follows the measure type even before any record is stored.
  EXPECT_STREQ(rx.SaveEntries()[0].caption, "Save Rx Bit Loading Path 1 measurement");
}

}  // namespace
