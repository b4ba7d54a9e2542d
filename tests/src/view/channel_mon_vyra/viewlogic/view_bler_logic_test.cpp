// BLER chart viewer rules without a window: layout by the 60 Hz flag, the size checks in their order,
// the running minimum and maximum per interval, the label tables, the seven charts and the info text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BlerViewLogic.h"
#include "support/chmon/stats_records.h"

namespace {

using namespace statsview;
using statstest::BlerRecord;

// Remote address passed to every Apply; it appears in the first lines of the info text.
const char kRemote[] = "02:5e:07:00:00:02";

// Applies a record with a fixed time and date; returns false when a size check refuses the record,
// with shown filled only on success.
bool Show(BlerViewLogic& logic, const chmon::tS_MeasData& r, BlerViewLogic::Shown& shown) {
  return logic.Apply(r, kRemote, "10:11:12", "12/12/26", shown);
}

TEST(BlerLogic, LayoutFollowsThe60HzFlag) {
  struct Case {
    bool is60Hz;
    unsigned intervals, slots;
    const std::vector<std::string>* intervalLabels;
    const std::vector<std::string>* slotLabels;
  };
  const Case cases[] = {{false, 8, 160, &BLERAverage8Intervals, &namesXAxisIntervals},
                        {true, 6, 120, &BLERAverage6Intervals, &namesXAxisIntervals60Hz}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.is60Hz ? "60 Hz" : "50 Hz");
    const BlerLayout l = BlerLayoutOf(c.is60Hz);
    EXPECT_EQ(l.intervals, c.intervals);
    EXPECT_EQ(l.slots, c.slots);
    // 160 / 4 = 40 = 8 * 5 and 120 / 4 = 30 = 6 * 5.
    EXPECT_EQ(l.slots / 4, l.intervals * 5);  // a quarter holds every interval once, 5 slots each
    BlerViewLogic logic;
    BlerViewLogic::Shown shown;
    ASSERT_TRUE(Show(logic, BlerRecord(c.is60Hz, kRemote), shown));
    EXPECT_EQ(shown.charts[kBlerAverage].labels, *c.intervalLabels);
    for (int chart : {kBlerFirstBlocks, kBlerAllBlocks, kBlerRxFirstBlocks, kBlerRxAllBlocks, kBlerRxAllBlocksOK})
      EXPECT_EQ(shown.charts[chart].labels, *c.slotLabels) << chart;
    // The quarter chart takes the first S / 4 slot labels: 40 at 50 Hz, 30 at 60 Hz.
    EXPECT_EQ(shown.charts[kBlerQuarter].labels,
              std::vector<std::string>(c.slotLabels->begin(), c.slotLabels->begin() + c.slots / 4));
  }
}

TEST(BlerLogic, LabelTables) {
  struct Case {
    const std::vector<std::string>* table;
    size_t size;
    std::vector<std::pair<size_t, std::string>> entries;
  };
  const Case cases[] = {
      {&BLERAverage8Intervals, 8, {{0, "i0"}, {7, "i7"}}},
      {&BLERAverage6Intervals, 6, {{0, "i0"}, {5, "i5"}}},
      {&namesXAxisIntervals,
       160,
       {{0, "i0"}, {1, ""}, {4, ""}, {5, "i1"}, {35, "i7"}, {39, ""}, {40, "i0"}, {155, "i7"}, {159, ""}}},
      {&namesXAxisIntervals60Hz,
       120,
       {{0, "i0"}, {3, ""}, {25, "i5"}, {29, ""}, {30, "i0"}, {115, "i5"}, {119, ""}}},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(c.table->size(), c.size);
    for (const auto& e : c.entries) EXPECT_EQ((*c.table)[e.first], e.second) << c.size << " at " << e.first;
    size_t named = 0;
    for (const std::string& s : *c.table) named += !s.empty();
    // Slot tables name every fifth entry and leave the rest empty (160 / 5 = 32, 120 / 5 = 24
    // names), while interval tables name each entry.
    EXPECT_EQ(named, c.size > 8 ? c.size / 5 : c.size);
  }
}

TEST(BlerLogic, OneListOfTheWrongSizeRefusesTheWholeRecordCheckedInOrder) {
  // The names in kBlerChecks must appear in exactly this order, since FirstBlerSizeMismatch
  // reports the index of the first check that fails.
  const char* const order[kBlerCheckedFields] = {
      "BLERAverage",      "BLERFirstBlocks",  "BLERFirstBlocksZoom",    "BLERAllBlocks",
      "eoiBLERFirstBlocks", "eosBLERFirstBlocks", "eoiBLERAllBlocks",   "eosBLERAllBlocks",
      "eoiBLERFirstBlocksZoom", "eosBLERFirstBlocksZoom", "NbFirstBlocks", "eoiNbFirstBlocks",
      "eosNbFirstBlocks", "NbAllBlocks",      "eoiNbAllBlocks",         "eosNbAllBlocks",
      "OkAllBlocks",      "eoiOkAllBlocks",   "eosOkAllBlocks"};
  for (bool is60Hz : {false, true}) {
    const BlerLayout l = BlerLayoutOf(is60Hz);
    for (size_t i = 0; i < kBlerCheckedFields; ++i) {
      SCOPED_TRACE(std::string(order[i]) + (is60Hz ? " 60 Hz" : " 50 Hz"));
      EXPECT_STREQ(kBlerChecks[i].name, order[i]);
      // ExpectedSize gives the length this field must have under the layout; each field is tried
      // empty, one short and one long.
      const size_t expected = ExpectedSize(kBlerChecks[i], l);
      for (size_t wrong : {size_t{0}, expected - 1, expected + 1}) {
        BlerViewLogic logic;
        BlerViewLogic::Shown shown;
        // A good first record sets the kept record and puts 10 as both minimum and maximum at i0.
        ASSERT_TRUE(Show(logic, BlerRecord(is60Hz, kRemote, {}, 0), shown));
        const auto before = shown.infoText;
        // The bad record carries averages of 99, so any partial update would move the i0 minimum
        // or maximum away from 10.
        chmon::tS_MeasData bad = BlerRecord(is60Hz, kRemote, std::vector<double>(l.intervals, 99.0), 7);
        (bad.BLERData.*kBlerChecks[i].field).resize(wrong);
        // A later list broken too: the first one in check order is reported.
        if (i + 1 < kBlerCheckedFields) (bad.BLERData.*kBlerChecks[kBlerCheckedFields - 1].field).clear();
        // Even with the last checked list cleared too, the index reported is that of the earlier
        // broken field.
        EXPECT_EQ(FirstBlerSizeMismatch(bad.BLERData, l), static_cast<int>(i));
        BlerViewLogic::Shown after;
        // A refused record changes nothing in the logic: kept record, minimum and maximum all
        // stay.
        EXPECT_FALSE(Show(logic, bad, after));
        // Nothing changed: the kept record, minimum and maximum stay those of the first record.
        EXPECT_EQ(logic.LastMeas().BLERData.BLERFirstBlocks, BlerRecord(is60Hz, kRemote).BLERData.BLERFirstBlocks);
        EXPECT_EQ(logic.MaxAverage()[0], 10.0);
        EXPECT_EQ(logic.MinAverage()[0], 10.0);
      }
    }
  }
}

TEST(BlerLogic, ExpectedSizesAndRefusedForms) {
  struct Case {
    const char* what;
    bool flag60Hz;  // the record's flag
    bool lists60Hz; // the layout of its lists
    void (*change)(chmon::tS_BLERData&);
    int firstMismatch;
  };
  const Case cases[] = {
      {"50 Hz as it comes", false, false, nullptr, -1},
      {"60 Hz as it comes", true, true, nullptr, -1},
      {"60 Hz flag over 50 Hz lists", true, false, nullptr, 0},
      {"50 Hz flag over 60 Hz lists", false, true, nullptr, 0},
      {"NbFirstBlocks of S values", false, false, [](chmon::tS_BLERData& d) { d.NbFirstBlocks.resize(160); }, 10},
      {"NbAllBlocks of S values at 60 Hz", true, true, [](chmon::tS_BLERData& d) { d.NbAllBlocks.resize(120); }, 13},
      {"quarter lists of S/4 values", true, true,
       [](chmon::tS_BLERData& d) { d.BLERFirstBlocksZoom.resize(30); }, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    chmon::tS_MeasData r = BlerRecord(c.lists60Hz, kRemote);
    // The flag, not the list lengths, decides the layout the sizes are checked against.
    r.is60Hz = c.flag60Hz;
    if (c.change) c.change(r.BLERData);
    // A flag that disagrees with the list layout already fails at check 0, BLERAverage;
    // NbFirstBlocks (check 10) and NbAllBlocks (13) need intervals * slots values, so S values
    // fail; the zoom list (2) is refused at S / 4, which the quarter chart only cuts down to.
    EXPECT_EQ(FirstBlerSizeMismatch(r.BLERData, BlerLayoutOf(c.flag60Hz)), c.firstMismatch);
    BlerViewLogic logic;
    BlerViewLogic::Shown shown;
    // Apply accepts a record exactly when no check fails.
    EXPECT_EQ(Show(logic, r, shown), c.firstMismatch < 0);
  }
}

TEST(BlerLogic, MinimumAndMaximumPerIntervalAcross60HzAnd50HzRecords) {
  // Each step: the record's mains and averages, then the expected minimum and maximum of all 8 entries.
  struct Step {
    bool is60Hz;
    std::vector<double> averages;
    std::vector<double> min, max;
  };
  // Intervals not yet seen hold 100 as minimum and 0 as maximum, so a 60 Hz record leaves i6 and
  // i7 at 100 and 0; a later value replaces them on each side.
  const Step steps[] = {
      {true, {10, 20, 30, 40, 50, 60}, {10, 20, 30, 40, 50, 60, 100, 100}, {10, 20, 30, 40, 50, 60, 0, 0}},
      {true, {5, 25, 30, 35, 55, 0}, {5, 20, 30, 35, 50, 0, 100, 100}, {10, 25, 30, 40, 55, 60, 0, 0}},
      // The first 50 Hz record: intervals 6 and 7 start from 100 and 0.
      {false, {7, 7, 7, 7, 7, 7, 70, 80}, {5, 7, 7, 7, 7, 0, 70, 80}, {10, 25, 30, 40, 55, 60, 70, 80}},
      {false, {7, 7, 7, 7, 7, 7, 90, 20}, {5, 7, 7, 7, 7, 0, 70, 20}, {10, 25, 30, 40, 55, 60, 90, 80}},
      // A 60 Hz record leaves 6 and 7 as the 50 Hz records left them.
      {true, {100, 0, 1, 1, 1, 1}, {5, 0, 1, 1, 1, 0, 70, 20}, {100, 25, 30, 40, 55, 60, 90, 80}},
  };
  BlerViewLogic logic;
  for (size_t s = 0; s < sizeof steps / sizeof steps[0]; ++s) {
    SCOPED_TRACE("step " + std::to_string(s));
    BlerViewLogic::Shown shown;
    // The minimum and maximum are kept across records whatever their layout, entry by entry.
    ASSERT_TRUE(Show(logic, BlerRecord(steps[s].is60Hz, kRemote, steps[s].averages), shown));
    EXPECT_EQ(std::vector<double>(logic.MinAverage().begin(), logic.MinAverage().end()), steps[s].min);
    EXPECT_EQ(std::vector<double>(logic.MaxAverage().begin(), logic.MaxAverage().end()), steps[s].max);
    // "Min" and "Max" show the record's intervals only.
    const size_t I = steps[s].averages.size();
    EXPECT_EQ(shown.charts[kBlerAverage].series[0].values,
              std::vector<double>(steps[s].min.begin(), steps[s].min.begin() + I));
    EXPECT_EQ(shown.charts[kBlerAverage].series[1].values, steps[s].averages);
    EXPECT_EQ(shown.charts[kBlerAverage].series[2].values,
              std::vector<double>(steps[s].max.begin(), steps[s].max.begin() + I));
  }
}

TEST(BlerLogic, FirstRecordShowsEqualMinCurrentAndMax) {
  BlerViewLogic logic;
  BlerViewLogic::Shown shown;
  // With nothing seen before, each entry's minimum and maximum equal the record's own average.
  ASSERT_TRUE(Show(logic, BlerRecord(false, kRemote, {0, 0.5, 12.25, 50, 99.5, 100, 3, 4}), shown));
  const auto& s = shown.charts[kBlerAverage].series;
  EXPECT_EQ(s[0].values, s[1].values);
  EXPECT_EQ(s[2].values, s[1].values);
}

// Formats a colour as "(r,g,b)" for comparison as text.
std::string Colour(const Rgb& c) {
  return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + ")";
}

// A series as "name:look:colours", the look "F" for a fill, "G" for a gradient from first to second.
std::string Describe(const SeriesSpec& s) {
  // A gradient runs from look.first to look.second; any other look is compared as a single fill
  // colour.
  if (s.look.kind == BarLook::kGradient) return s.name + ":G" + Colour(s.look.first) + Colour(s.look.second);
  return s.name + ":F" + Colour(s.look.first);
}

TEST(BlerLogic, SeriesWidthsAndColoursOfTheSevenCharts) {
  // The eoi and eos fills are shared by every chart except the average one.
  const std::string eoi = "eoi:F(200,200,200)", eos = "eos:F(100,100,100)";
  const std::vector<std::string> tmi = {"tmi_idx0:F(205,133,63)",  "tmi_idx1:F(100,200,100)", "tmi_idx2:F(100,100,200)",
                                        "tmi_idx3:F(200,100,200)", "tmi_idx4:F(200,200,100)", "tmi_idx5:F(100,200,200)",
                                        "tmi_idx6:F(50,100,200)",  "tmi_idx7:F(255,165,0)"};
  struct Case {
    int chart;
    std::vector<std::string> series;  // the 50 Hz series; the 60 Hz "Rx" charts drop tmi_idx6 and 7
    bool stacked;
    int width;
    bool fixed;
    int catMin, catMax;
    bool verticalLabels, valueGridOnly;
  };
  const Case cases[] = {
      {kBlerAverage,
       {"Min:G(0,100,0)(0,255,0)", "Current:G(100,100,100)(255,255,255)", "Max:G(100,0,0)(255,0,0)"},
       false, 30, true, 60, 60, true, true},
      {kBlerFirstBlocks, {"% bler:F(255,140,0)", eoi, eos}, true, 6, false, 10, 10, false, true},
      {kBlerAllBlocks, {"% bler:F(70,130,180)", eoi, eos}, true, 6, false, 5, 15, false, true},
      {kBlerQuarter, {"% bler:F(255,0,0)", eoi, eos}, true, 24, false, 10, 10, false, false},
      {kBlerRxFirstBlocks, {}, true, 6, false, 5, 15, false, true},
      {kBlerRxAllBlocks, {}, true, 6, false, 5, 15, false, true},
      {kBlerRxAllBlocksOK, {"% OK:F(0,250,154)", eoi, eos}, true, 6, false, 5, 15, false, true},
  };
  for (bool is60Hz : {false, true}) {
    const BlerLayout l = BlerLayoutOf(is60Hz);
    BlerViewLogic logic;
    BlerViewLogic::Shown shown;
    const chmon::tS_MeasData r = BlerRecord(is60Hz, kRemote);
    ASSERT_TRUE(Show(logic, r, shown));
    for (const Case& c : cases) {
      // The pane captions are indexed by the same chart constants as shown.charts.
      SCOPED_TRACE(std::string(kBlerPaneCaptions[c.chart]) + (is60Hz ? " 60 Hz" : " 50 Hz"));
      const ChartSpec& chart = shown.charts[c.chart];
      std::vector<std::string> expected = c.series;
      // The Rx charts have one TMI series per interval of the layout, then eoi and eos: 10 series
      // at 50 Hz, 8 at 60 Hz.
      if (expected.empty()) {  // the Rx charts: one TMI series per interval, eoi and eos after them
        expected.assign(tmi.begin(), tmi.begin() + l.intervals);
        expected.push_back(eoi);
        expected.push_back(eos);
      }
      std::vector<std::string> got;
      for (const SeriesSpec& s : chart.series) got.push_back(Describe(s));
      EXPECT_EQ(got, expected);
      EXPECT_EQ(chart.stacked, c.stacked);
      EXPECT_EQ(chart.barWidth, c.width);
      EXPECT_EQ(chart.fixedBounds, c.fixed);
      // Only the average chart fixes its value bounds, to 0 and 100.
      if (c.fixed) {
        EXPECT_EQ(chart.minValue, 0.0);
        EXPECT_EQ(chart.maxValue, 100.0);
      }
      // Every chart has a value margin of 5 at the bottom and 0 at the top.
      EXPECT_EQ(chart.valueMarginMin, 5);
      EXPECT_EQ(chart.valueMarginMax, 0);
      EXPECT_EQ(chart.categoryMarginMin, c.catMin);
      EXPECT_EQ(chart.categoryMarginMax, c.catMax);
      EXPECT_EQ(chart.verticalCategoryLabels, c.verticalLabels);
      EXPECT_EQ(chart.valueGridOnly, c.valueGridOnly);
      EXPECT_TRUE(chart.legend);
      // Every series must have exactly as many values as the chart has labels.
      for (const SeriesSpec& s : chart.series) EXPECT_EQ(s.values.size(), chart.labels.size()) << s.name;
    }
    // Values come from their own lists: the TMI runs in order, the quarter cut to S / 4.
    const auto& d = r.BLERData;
    const auto& rx = shown.charts[kBlerRxFirstBlocks].series;
    // TMI series k takes the k-th run of slots values of NbFirstBlocks, for example values 160 to
    // 319 for k = 1 at 50 Hz.
    for (unsigned k = 0; k < l.intervals; ++k)
      EXPECT_EQ(rx[k].values, std::vector<double>(d.NbFirstBlocks.begin() + k * l.slots,
                                                  d.NbFirstBlocks.begin() + (k + 1) * l.slots));
    EXPECT_EQ(rx[l.intervals].values, d.eoiNbFirstBlocks);
    EXPECT_EQ(rx[l.intervals + 1].values, d.eosNbFirstBlocks);
    const auto& all = shown.charts[kBlerRxAllBlocks].series;
    // The last TMI series of the all-blocks chart takes the last slots values of NbAllBlocks.
    EXPECT_EQ(all[l.intervals - 1].values, std::vector<double>(d.NbAllBlocks.end() - l.slots, d.NbAllBlocks.end()));
    EXPECT_EQ(all[l.intervals + 1].values, d.eosNbAllBlocks);
    const auto& q = shown.charts[kBlerQuarter].series;
    // The quarter series keep only the first S / 4 values of the zoom lists, for eos as well as
    // for the % series.
    EXPECT_EQ(q[0].values, std::vector<double>(d.BLERFirstBlocksZoom.begin(), d.BLERFirstBlocksZoom.begin() + l.slots / 4));
    EXPECT_EQ(q[2].values.back(), d.eosBLERFirstBlocksZoom[l.slots / 4 - 1]);
    EXPECT_EQ(shown.charts[kBlerFirstBlocks].series[1].values, d.eoiBLERFirstBlocks);
    EXPECT_EQ(shown.charts[kBlerAllBlocks].series[0].values, d.BLERAllBlocks);
    EXPECT_EQ(shown.charts[kBlerAllBlocks].series[2].values, d.eosBLERAllBlocks);
    EXPECT_EQ(shown.charts[kBlerRxAllBlocksOK].series[1].values, d.eoiOkAllBlocks);
  }
}

TEST(BlerLogic, InfoTextOfBothLayouts) {
  struct Case {
    bool is60Hz;
    uint32_t channelInfo;
    uint32_t effectiveBps;
    std::string expected;
  };
  // Per the expected text, the low byte of channel_info is the interval mask, the next byte the
  // time efficiency and the top 16 bits the throughput: 0x00C85A01 gives mask 0x01, 0x5A = 90 %
  // and 0xC8 = 200 Mbps.
  const Case cases[] = {
      {false, 0x00C85A01, 321,
       "Remote MAC:\n02:5e:07:00:00:02\n\nBits Per Symbol:\ni0:100\ni1:101\ni2:102\ni3:103\ni4:104\ni5:105\n"
       "i6:106\ni7:107\n\nTime efficiency =\n90 %\n\nRx Throughput =\n200 Mbps\n\nTotal BLER =\n1.500000 %\n\n"
       "Effective Bits Per Symbol\n321 bps\n\nValid TMI Interval mask\n(i0..i7)=\n(1 0 0 0 0 0 0 0)\n\n"
       "Last Rx at\n10:11:12,\n12/12/26"},
      {true, 0x00C85A01, 321,
       "Remote MAC:\n02:5e:07:00:00:02\n\nBits Per Symbol:\ni0:100\ni1:101\ni2:102\ni3:103\ni4:104\ni5:105\n\n"
       "Time efficiency =\n90 %\n\nRx Throughput =\n200 Mbps\n\nTotal BLER =\n1.500000 %\n\n"
       "Effective Bits Per Symbol\n321 bps\n\nValid TMI Interval mask\n(i0..i5)=\n(1 0 0 0 0 0)\n\n"
       "Last Rx at\n10:11:12,\n12/12/26"},
      // Mask bits beyond the layout's intervals are not shown; i0 first.
      {true, 0xFFFF64C2, 0x80000000u,
       "Remote MAC:\n02:5e:07:00:00:02\n\nBits Per Symbol:\ni0:100\ni1:101\ni2:102\ni3:103\ni4:104\ni5:105\n\n"
       "Time efficiency =\n100 %\n\nRx Throughput =\n65535 Mbps\n\nTotal BLER =\n1.500000 %\n\n"
       "Effective Bits Per Symbol\n-2147483648 bps\n\nValid TMI Interval mask\n(i0..i5)=\n(0 1 0 0 0 0)\n\n"
       "Last Rx at\n10:11:12,\n12/12/26"},
  };
  // In the last case 0xC2 sets bits 1, 6 and 7, but at 60 Hz only i0 to i5 are listed, so the mask
  // reads 0 1 0 0 0 0; effective_bps 0x80000000 is printed as a signed 32-bit value.
  for (const Case& c : cases) {
    chmon::tS_MeasData r = BlerRecord(c.is60Hz, kRemote);
    r.BLERData.channel_info = c.channelInfo;
    r.BLERData.effective_bps = c.effectiveBps;
    BlerViewLogic logic;
    BlerViewLogic::Shown shown;
    ASSERT_TRUE(Show(logic, r, shown));
    EXPECT_EQ(shown.infoText, c.expected);
    // The last-record time is the time, a comma, a newline, then the date.
    EXPECT_EQ(shown.lastMeasTime, "10:11:12,\n12/12/26");
  }
  // FrameTitle is static: "BLER stats for " plus the name, with " Offline Viewer" appended when
  // offline.
  EXPECT_EQ(BlerViewLogic::FrameTitle("02:5e:07:00:00:01", false), "BLER stats for 02:5e:07:00:00:01");
  EXPECT_EQ(BlerViewLogic::FrameTitle("Viewer", true), "BLER stats for Viewer Offline Viewer");
}

}  // namespace
