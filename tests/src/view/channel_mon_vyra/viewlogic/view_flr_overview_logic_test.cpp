// FLR chart viewer and channel overview rules without a window: slot labels and bar widths, records
// refused, the info text with its counter, and the overview's field and grid texts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FlrViewLogic.h"
#include "OverviewViewLogic.h"
#include "support/chmon/stats_records.h"

namespace {

using namespace statsview;
using statstest::FlrRecord;
using statstest::OverviewRecord;

// Remote MAC, both built into the records and passed to Apply; it appears unchanged in the info
// text.
const char kRemote[] = "02:5e:07:00:00:02";

// Apply reports acceptance and writes through measCount and shown. A refused record must leave
// both as they were, which the refusal test checks.
struct FlrFixture {
  // The time and date arguments reappear in the info text as "10:11:12," with "12/12/26" on the
  // next line.
  bool Show(const chmon::tS_MeasData& r) { return logic.Apply(r, kRemote, "10:11:12", "12/12/26", measCount, shown); }
  FlrViewLogic logic;
  FlrViewLogic::Shown shown;
  // Count of accepted records; the first accepted record raises it to 1.
  int32_t measCount = 0;
};

TEST(FlrLogic, SlotLabelsAndBarWidthFollowTheSlotCount) {
  // Records in sequence: slots, bar width, labels rebuilt so far, and some labels.
  struct Step {
    size_t slots;
    int width;
    unsigned builds;
    std::vector<std::pair<size_t, std::string>> labels;
  };
  // Bar widths match integer division of 834 by the slot count: 834/120 = 6, 834/834 = 1, 834/835
  // = 0. Labels sit on every fifth index, so 99, 119 and 231 are blank while 95, 115 and 230 are
  // named.
  const Step steps[] = {
      {100, 8, 1, {{0, "0"}, {1, ""}, {4, ""}, {5, "5"}, {10, "10"}, {95, "95"}, {99, ""}}},
      {100, 8, 1, {{95, "95"}}},  // an equal count keeps the labels
      {120, 6, 2, {{115, "115"}, {119, ""}}},
      {232, 3, 3, {{230, "230"}, {231, ""}}},
      {834, 1, 4, {{830, "830"}}},
      {835, 0, 5, {{835 - 5, "830"}}},  // drawn one pixel wide by the chart kit
      {65535, 0, 6, {{65530, "65530"}, {65534, ""}}},
  };
  FlrFixture f;
  // previous and previousBuilds let the loop check that an unchanged build count also means the
  // very same label vector.
  const std::vector<std::string>* previous = nullptr;
  unsigned previousBuilds = 0;
  for (const Step& s : steps) {
    SCOPED_TRACE(std::to_string(s.slots) + " slots");
    ASSERT_TRUE(f.Show(FlrRecord(s.slots, kRemote)));
    // The three charts share one label list, the same object as long as the slot count stays.
    const std::vector<std::string>* shared = f.shown.charts[0].sharedLabels.get();
    ASSERT_NE(shared, nullptr);
    for (const ChartSpec& c : f.shown.charts) EXPECT_EQ(c.sharedLabels.get(), shared);
    if (s.builds == previousBuilds) { EXPECT_EQ(shared, previous) << "labels renewed for an unchanged count"; }
    previous = shared;
    previousBuilds = s.builds;
    EXPECT_EQ(f.logic.SlotLabels().size(), s.slots);
    EXPECT_EQ(f.logic.LabelBuilds(), s.builds);
    for (const auto& l : s.labels) EXPECT_EQ(f.logic.SlotLabels()[l.first], l.second) << l.first;
    size_t named = 0;
    for (const std::string& l : f.logic.SlotLabels()) named += !l.empty();
    // Every fifth slot is named, so the count is slots / 5 rounded up: 232 slots give (232 + 4) /
    // 5 = 47 labels.
    EXPECT_EQ(named, (s.slots + 4) / 5);
    for (const ChartSpec& c : f.shown.charts) {
      EXPECT_EQ(c.barWidth, s.width);
      EXPECT_EQ(c.Labels(), f.logic.SlotLabels());
    }
  }
}

TEST(FlrLogic, RecordsRefusedChangeNothingNotEvenTheCounter) {
  struct Case {
    const char* what;
    void (*change)(chmon::tS_MeasData&);
  };
  // Each case breaks one condition the record needs: the three lists of equal, nonzero length, or
  // a slot count that fits in 16 bits.
  const Case cases[] = {
      {"lostSACK one shorter", [](chmon::tS_MeasData& r) { r.lostSACK.pop_back(); }},
      {"lostSOF one longer", [](chmon::tS_MeasData& r) { r.lostSOF.push_back(1); }},
      {"estimated empty", [](chmon::tS_MeasData& r) { r.estimatedLostSACK.clear(); }},
      {"all empty", [](chmon::tS_MeasData& r) { r.lostSOF.clear(), r.lostSACK.clear(), r.estimatedLostSACK.clear(); }},
      // 65,536 slots, narrowed to 16 bits, were 0 slots and a bar width of 834 / 0.
      {"65,536 slots", [](chmon::tS_MeasData& r) { r = FlrRecord(65536, kRemote); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FlrFixture f;
    // The third to fifth arguments are the rx SACK count, the lost count and the ratio.
    // LastMeas().totalRxSACK later reads back the 1 from here.
    ASSERT_TRUE(f.Show(FlrRecord(100, kRemote, 1, 2, 3.0)));
    // Shown is copied so the info text after the refused record can be compared with the accepted
    // one.
    const FlrViewLogic::Shown before = f.shown;
    // Another slot count and other values, so any partial use of the bad record would show in the
    // labels, counter or LastMeas.
    chmon::tS_MeasData bad = FlrRecord(120, kRemote, 7, 8, 9.0);
    c.change(bad);
    EXPECT_FALSE(f.Show(bad));
    EXPECT_EQ(f.measCount, 1);
    EXPECT_EQ(f.logic.SlotLabels().size(), 100u);
    EXPECT_EQ(f.logic.LabelBuilds(), 1u);
    EXPECT_EQ(f.logic.LastMeas().totalRxSACK, 1);
    EXPECT_EQ(f.shown.infoText, before.infoText);
  }
}

TEST(FlrLogic, ChartsAndInfoText) {
  FlrFixture f;
  const chmon::tS_MeasData r = FlrRecord(100, kRemote, 90, 10, 10.0);
  ASSERT_TRUE(f.Show(r));
  struct Case {
    int chart;
    const char* series;
    const std::vector<double>* values;
    Rgb colour;
  };
  // Each of the three charts carries one bar series with a gradient from dark grey (30, 30, 30) to
  // its own colour: red, green or blue.
  const Case cases[] = {{kFlrLostSOF, "Lost SOF", &r.lostSOF, {255, 0, 0}},
                        {kFlrLostSACK, "All Lost SACK", &r.lostSACK, {0, 255, 0}},
                        {kFlrEstimatedLostSACK, "Estimated SACK sent and lost", &r.estimatedLostSACK, {0, 0, 255}}};
  for (const Case& c : cases) {
    const ChartSpec& s = f.shown.charts[c.chart];
    ASSERT_EQ(s.series.size(), 1u);
    EXPECT_EQ(s.series[0].name, c.series);
    EXPECT_EQ(s.series[0].values, *c.values);
    EXPECT_EQ(s.series[0].look.kind, BarLook::kGradient);
    EXPECT_EQ(s.series[0].look.first, (Rgb{30, 30, 30}));
    EXPECT_EQ(s.series[0].look.second, c.colour);
    EXPECT_FALSE(s.stacked);
    EXPECT_TRUE(s.fixedBounds);
    EXPECT_EQ(s.maxValue, 100.0);
    EXPECT_EQ(s.categoryMarginMin, 5);
    EXPECT_EQ(s.categoryMarginMax, 0);
    EXPECT_TRUE(s.verticalCategoryLabels);
    EXPECT_TRUE(s.valueGridOnly);
    EXPECT_FALSE(s.legend);
  }
  // Sections are separated by blank lines; the ratio is printed with two decimals and a space
  // before the %.
  EXPECT_EQ(f.shown.infoText,
            "Remote MAC:\n02:5e:07:00:00:02\n\nNumber of slots:\n100\n\nTotal SACK\nrx:\n90\nlost:\n10\nratio:\n"
            "10.00 %\n\nLast Rx at:\n10:11:12,\n12/12/26\n\nNumber of rx:\n1\n\n");
  // lastMeasTime is the time, a comma, a newline, the date and two newlines, the same text as in
  // the "Last Rx at" section.
  EXPECT_EQ(f.shown.lastMeasTime, "10:11:12,\n12/12/26\n\n");
  // The counter goes on from the viewer's count: the third record reports 3.
  ASSERT_TRUE(f.Show(FlrRecord(100, kRemote, 65535, 65535, 99.999)));
  ASSERT_TRUE(f.Show(FlrRecord(232, kRemote, 0, 0, 0.0)));
  EXPECT_EQ(f.measCount, 3);
  EXPECT_NE(f.shown.infoText.find("Number of slots:\n232\n"), std::string::npos);
  EXPECT_NE(f.shown.infoText.find("ratio:\n0.00 %\n"), std::string::npos);
  EXPECT_NE(f.shown.infoText.find("Number of rx:\n3\n\n"), std::string::npos);
  // The name goes between "FLR stats for" and the offline suffix.
  EXPECT_EQ(FlrViewLogic::FrameTitle("Viewer", true), "FLR stats for Viewer Offline Viewer");
}

TEST(OverviewLogic, FieldTexts) {
  struct Case {
    const char* what;
    void (*change)(chmon::tS_MeasData&);
    int field;  // ID_TEXTCTRL number
    std::string text;
  };
  // The cases show how the words are read. Mean attenuation is unsigned tenths of a dB. 0xFFFFFFFF
  // means "not avail" for suggested Rx and current Tx. The listed PBO, BLER, frame, payload and
  // BPS words are read as signed. Flags 2 and 1 print yes, 0 prints no.
  const Case cases[] = {
      {"mean attenuation 123", [](chmon::tS_MeasData& r) { r.remoteMac_meanAtt = 123; }, 10, "12.3 dB"},
      {"mean attenuation 0", [](chmon::tS_MeasData& r) { r.remoteMac_meanAtt = 0; }, 10, "0.0 dB"},
      {"mean attenuation top bit (unsigned)", [](chmon::tS_MeasData& r) { r.remoteMac_meanAtt = 0x80000000u; }, 10,
       "214748364.8 dB"},
      {"suggested Rx not available", [](chmon::tS_MeasData& r) { r.remoteMac_pbo_rx_suggested = 0xFFFFFFFFu; }, 7,
       "not avail"},
      {"current Rx one below", [](chmon::tS_MeasData& r) { r.remoteMac_pbo_rx_current = 0xFFFFFFFEu; }, 22, "-2 dB"},
      {"current Tx 3", [](chmon::tS_MeasData& r) { r.remoteMac_pbo_tx_current = 3; }, 23, "3 dB"},
      {"current Tx not available", [](chmon::tS_MeasData& r) { r.remoteMac_pbo_tx_current = 0xFFFFFFFFu; }, 23,
       "not avail"},
      {"isHPAV20 2", [](chmon::tS_MeasData& r) { r.remoteMac_isHPAV20 = 2; }, 20, "yes"},
      {"isHPAV20 0", [](chmon::tS_MeasData& r) { r.remoteMac_isHPAV20 = 0; }, 20, "no"},
      {"isMIMO 1", [](chmon::tS_MeasData& r) { r.remoteMac_isMIMO = 1; }, 21, "yes"},
      {"channel time efficiency", [](chmon::tS_MeasData& r) { r.channel_timeEfficiency = 87; }, 1, "87%"},
      {"channel BLER top bit", [](chmon::tS_MeasData& r) { r.channel_BLER = 0xFFFFFFFFu; }, 5, "-1%"},
      {"channel frames top bit", [](chmon::tS_MeasData& r) { r.channel_NFrames = 0x80000000u; }, 4, "-2147483648"},
      {"payload length mean", [](chmon::tS_MeasData& r) { r.remoteMac_payloadLengthMean = 1500; }, 11, "1500 us"},
      {"payload length mean top bit", [](chmon::tS_MeasData& r) { r.remoteMac_payloadLengthMean = 0xFFFFFFF6u; }, 11,
       "-10 us"},
      {"remote BLER", [](chmon::tS_MeasData& r) { r.remoteMac_BLER = 4; }, 16, "4%"},
      {"effective BPS top bit", [](chmon::tS_MeasData& r) { r.remoteMac_effectiveBPS = 0xFFFFFFFEu; }, 19, "-2"},
  };
  for (const Case& c : cases) {
    chmon::tS_MeasData r = OverviewRecord(kRemote);
    c.change(r);
    // Field numbers start at 1, the fields array at 0.
    EXPECT_EQ(FormatOverview(r).fields[c.field - 1], c.text) << c.what;
  }
  // Every field from its own word (the words count up from 20 in block order).
  const OverviewTexts t = FormatOverview(OverviewRecord(kRemote));
  // The values are out of sequence because the fields follow the control numbers, while the
  // record's words count up in block order.
  const std::vector<std::string> all = {"34%",  "39",  "35",    "36",    "38%",   "37",    "3 dB",  "23",
                                        "22",   "2.4 dB", "30 us", "27", "28",    "25%",   "26",    "29%",
                                        "31",   "32",  "33",    "yes",   "yes",   "4 dB",  "5 dB"};
  EXPECT_EQ(std::vector<std::string>(t.fields.begin(), t.fields.end()), all);
  // Label tables are indexed by field number minus one, like the fields.
  EXPECT_STREQ(kOverviewFieldLabels[10 - 1], "Mean Attenuation");
  EXPECT_STREQ(kOverviewFieldLabels[7 - 1], "Suggested Rx");
  EXPECT_STREQ(kOverviewFieldLabels[20 - 1], "is HPAV20");
  // With false, the title is only the prefix and the MAC.
  EXPECT_EQ(OverviewTitle("02:5e:07:00:00:01", false), "Overview for 02:5e:07:00:00:01");
}

TEST(OverviewLogic, GridColumnsAndTheUnusedIntervals) {
  struct Case {
    const char* what;
    int column;
    uint32_t tmi;
    bool blank;
  };
  // Only intervals 6 and 7 blank out, and only at TMI 255. 255 on intervals 0 and 5, and 254 on
  // interval 6, print as numbers.
  const Case cases[] = {{"i6 TMI 255", 6, 255, true},   {"i7 TMI 255", 7, 255, true},
                        {"i5 TMI 255", 5, 255, false},  {"i0 TMI 255", 0, 255, false},
                        {"i6 TMI 254", 6, 254, false},  {"i7 TMI 0", 7, 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    chmon::tS_MeasData r = OverviewRecord(kRemote);
    r.remoteMacIntervalInfo[c.column].TMI = c.tmi;
    const OverviewTexts t = FormatOverview(r);
    for (int k = 0; k < kOverviewColumns; ++k) {
      const auto& column = t.grid[k];
      // A blanked column has every cell empty, not just the TMI row.
      if (k == c.column && c.blank) {
        for (const std::string& cell : column) EXPECT_EQ(cell, "");
        continue;
      }
      // Expected cells are 1000 * k plus the row index plus one, so column 2 at row index 3
      // expects 2004. Row indexes 1 and 9 are flags printed yes, and row index 6 carries a %.
      const uint32_t b = 1000 * k;
      const std::string tmi = k == c.column ? std::to_string(c.tmi) : std::to_string(b + 1);
      const std::vector<std::string> expected = {tmi,
                                                 "yes",
                                                 std::to_string(b + 3),
                                                 std::to_string(b + 4),
                                                 std::to_string(b + 5),
                                                 std::to_string(b + 6),
                                                 std::to_string(b + 7) + "%",
                                                 std::to_string(b + 8),
                                                 std::to_string(b + 9),
                                                 "yes"};
      EXPECT_EQ(std::vector<std::string>(column.begin(), column.end()), expected) << "column " << k;
    }
  }
  // Grid words are read as signed, like the fields: kbps 0xFFFFFFFF prints -1, BLER 0x80000001
  // prints -2147483647%, and isDefaultTMI 0 prints no.
  chmon::tS_MeasData r = OverviewRecord(kRemote);
  r.remoteMacIntervalInfo[3].kbps = 0xFFFFFFFFu;
  r.remoteMacIntervalInfo[3].isDefaultTMI = 0;
  r.remoteMacIntervalInfo[3].bler = 0x80000001u;
  const OverviewTexts t = FormatOverview(r);
  EXPECT_EQ(t.grid[3][5], "-1");
  EXPECT_EQ(t.grid[3][1], "no");
  EXPECT_EQ(t.grid[3][6], "-2147483647%");
  // Row labels are indexed from 0, unlike the field labels.
  EXPECT_STREQ(kOverviewRowLabels[4], "n_segments_err");
  EXPECT_STREQ(kOverviewRowLabels[9], "Is Spot Beamformed");
}

}  // namespace
