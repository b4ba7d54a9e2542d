// Sniffer line-use rules without a window: sums of a second turned into percentages, the day of points
// and its scrolling, the range drawn, the menu, the sequence replay and its key;value lines.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "SnifferViewLogic.h"
#include "fake_curve_plot.h"

namespace {

using carrierview::CurveRole;
using carrierview::SnifferViewLogic;

// The second each logic is built with as its reset second; records carrying it add to the sums of
// the first point, and any other second closes that point.
constexpr uint32_t kReset = 1000;

// Builds a sniffer record of one second with the two FLAV counters set; the SOF counters and the
// other fields keep their defaults.
chmon::tS_MeasData Sniff(uint32_t second, uint32_t flavRobo, uint32_t flavNonRobo) {
  chmon::tS_MeasData r;
  r.type = chmon::SNIFFER_MEASURE;
  r.SecRecv = second;
  r.snifferData.FLAVRobo = flavRobo;
  r.snifferData.FLAVNonRobo = flavNonRobo;
  return r;
}

// Makes `points` points of seconds kReset + 1, kReset + 2, ...: point i (from 0) has robo i.
void Fill(SnifferViewLogic& logic, size_t points) {
  // Record i carries second kReset + 1 + i, so it closes the second before it. The first record
  // closes the reset second with empty sums, making point 0. Of the `points` records, all but the
  // last close a second, so the calls leave exactly `points` points, and the last record's second
  // stays open.
  for (size_t i = 0; i < points; ++i)
    logic.ProcessSnifferData(Sniff(kReset + 1 + static_cast<uint32_t>(i), static_cast<uint32_t>(i + 1) * 7812, 0));
}

// One second of airtime is 781250 FLAV units, so a point is sum * 100 / 781250. Example: 100000 +
// 200000 + 90625 = 390625, which is half of 781250, giving 50 %. The sums wrap: 0xFFFFFFFF +
// 781251 wraps to 781250, giving 100 %.
TEST(SnifferLogic, PercentagesOfTheSecondThatEnded) {
  struct Case {
    const char* what;
    std::vector<chmon::tS_MeasData> second;  // the records of one second, then a record of the next
    double total, robo, nonRobo;
  };
  const Case cases[] = {
      {"three ROBO records make half a second",
       {Sniff(kReset, 100000, 0), Sniff(kReset, 200000, 0), Sniff(kReset, 90625, 0)}, 50, 50, 0},
      {"two seconds' worth of non-ROBO time is not clipped",
       {Sniff(kReset, 0, 781250), Sniff(kReset, 0, 781250)}, 200, 0, 200},
      {"both kinds add up", {Sniff(kReset, 390625, 0), Sniff(kReset, 0, 78125)}, 60, 50, 10},
      // The sums wrap in 32 bits, as the adapter's counters do.
      {"sums wrap in 32 bits", {Sniff(kReset, 0xFFFFFFFFu, 0), Sniff(kReset, 781251, 0)}, 100, 100, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SnifferViewLogic logic(kReset);
    // Records of the open second only add to its sums, so none of them ends a point.
    for (const auto& r : c.second) EXPECT_FALSE(logic.ProcessSnifferData(r));
    // A record of a later second closes the open one. It returns true, appends one point and
    // becomes the first record of the new second.
    EXPECT_TRUE(logic.ProcessSnifferData(Sniff(kReset + 1, 11, 22)));
    ASSERT_EQ(logic.TotalUse().size(), 1u);
    EXPECT_DOUBLE_EQ(logic.TotalUse()[0], c.total);
    EXPECT_DOUBLE_EQ(logic.RoboUse()[0], c.robo);
    EXPECT_DOUBLE_EQ(logic.NonRoboUse()[0], c.nonRobo);
    // Time-axis values are point indexes from 0, not the received seconds.
    EXPECT_EQ(logic.TimeAxis()[0], 0);
    // The record of the new second starts its sums.
    EXPECT_EQ(logic.CurrentSecond(), kReset + 1);
    EXPECT_EQ(logic.FlavRoboSum(), 11u);
    EXPECT_EQ(logic.FlavNonRoboSum(), 22u);
  }
}

TEST(SnifferLogic, PointsCountSecondsWithRecordsNotClockTime) {
  SnifferViewLogic logic(kReset);
  // A record of a later second after the reset makes a 0 % point for the reset second; a gap of seconds
  // makes no points; a record of an earlier second is another second too.
  for (uint32_t s : {kReset + 5, kReset + 50, kReset + 3}) EXPECT_TRUE(logic.ProcessSnifferData(Sniff(s, 781250, 0)));
  // The kReset + 5 record closes the reset second at 0 %, and the kReset + 50 record closes second
  // kReset + 5 at 100 %. The kReset + 3 record closes kReset + 50 at 100 % and stays open itself.
  EXPECT_EQ(logic.TimeAxis(), (std::vector<double>{0, 1, 2}));
  EXPECT_EQ(logic.RoboUse(), (std::vector<double>{0, 100, 100}));
}

// Each menu id sets how many of the newest points are drawn. Example: 10000 points under id 50
// (7200) start at x = 10000 - 7200 = 2800. 50000 points under id 52 (21600) start at 28400. Fewer
// points than the range shows them all.
TEST(SnifferLogic, RangeShowsTheTailOfTheHistory) {
  struct Case {
    size_t points;
    int menuId;
    size_t shown;
    double firstX;
  };
  for (const Case& c : {Case{7200, 50, 7200, 0}, Case{10000, 50, 7200, 2800}, Case{10000, 51, 10000, 0},
                        Case{50000, 52, 21600, 28400}, Case{1, 61, 1, 0}}) {
    SCOPED_TRACE(c.points);
    SnifferViewLogic logic(kReset);
    Fill(logic, c.points);
    logic.OnMenuId(c.menuId);
    const auto curves = logic.Curves();
    ASSERT_EQ(curves.size(), 3u);
    viewlogic_test::FakePlot plot;
    for (const auto& cv : curves) plot.AddViewCurve(cv.role, cv.x, cv.y, cv.count);
    // Curves come in the order total, non-ROBO, ROBO, and each one reports the same count.
    EXPECT_EQ(plot.Roles(), "tnr");
    for (const auto& cv : curves) EXPECT_EQ(cv.count, c.shown);
    EXPECT_EQ(curves[0].x[0], c.firstX);
    EXPECT_EQ(curves[0].x[c.shown - 1], static_cast<double>(c.points - 1));
    // The robo curve's last point is that of the last second.
    EXPECT_DOUBLE_EQ(curves[2].y[c.shown - 1], logic.RoboUse().back());
  }
  // With no points there is nothing to draw, so no curves come back at all.
  SnifferViewLogic empty(kReset);
  EXPECT_TRUE(empty.Curves().empty());
}

// Fill leaves second kReset + kHistoryPoints open. The kReset + 200000 record closes it and drops
// point 0. The kReset + 200001 record closes an empty second and drops point 1, so the old point 2
// comes first.
TEST(SnifferLogic, AFullDayScrollsInPlace) {
  SnifferViewLogic logic(kReset);
  Fill(logic, SnifferViewLogic::kHistoryPoints);
  const double* storage = logic.RoboUse().data();
  const double thirdOldest = logic.RoboUse()[2];
  // Each new second after a full day drops the oldest point (two here); x stays 0 to 86399.
  logic.ProcessSnifferData(Sniff(kReset + 200000, 0, 0));
  logic.ProcessSnifferData(Sniff(kReset + 200001, 0, 0));
  ASSERT_EQ(logic.RoboUse().size(), SnifferViewLogic::kHistoryPoints);
  ASSERT_EQ(logic.TimeAxis().size(), SnifferViewLogic::kHistoryPoints);
  // The same buffer is kept, so scrolling moves values inside the reserved storage and never
  // reallocates.
  EXPECT_EQ(logic.RoboUse().data(), storage);
  // The x values are not shifted with the data; they stay the indexes 0 to 86399.
  EXPECT_EQ(logic.TimeAxis().front(), 0);
  EXPECT_EQ(logic.TimeAxis().back(), 86399);
  EXPECT_EQ(logic.RoboUse()[0], thirdOldest);
  EXPECT_EQ(logic.RoboUse().back(), 0);  // second kReset + 200000 had no frames
  EXPECT_EQ(logic.TotalUse().size(), logic.NonRoboUse().size());
  logic.OnMenuId(61);
  EXPECT_EQ(logic.Curves()[1].count, SnifferViewLogic::kHistoryPoints);
}

// A shorter history (the fuzz targets' few minutes) fills and scrolls as a day does, at its own length.
TEST(SnifferLogic, AShortHistoryScrollsAtItsOwnLength) {
  // The second argument sets the history length, and that many points are reserved up front.
  SnifferViewLogic logic(kReset, 5);
  EXPECT_EQ(logic.HistoryPoints(), 5u);
  EXPECT_GE(logic.TotalUse().capacity(), 5u);
  Fill(logic, 5);
  const double* storage = logic.TotalUse().data();
  const double second = logic.TotalUse()[1];
  // This closes second kReset + 5, left open by Fill, and drops the oldest of the five points.
  logic.ProcessSnifferData(Sniff(kReset + 100, 0, 0));
  ASSERT_EQ(logic.TotalUse().size(), 5u);
  EXPECT_EQ(logic.TimeAxis(), (std::vector<double>{0, 1, 2, 3, 4}));
  EXPECT_EQ(logic.TotalUse().data(), storage);
  EXPECT_EQ(logic.TotalUse()[0], second);
  EXPECT_EQ(logic.Curves()[0].count, 5u);
  // Resetting empties the lists but keeps the chosen length.
  logic.ResetPlotData(kReset);
  EXPECT_TRUE(logic.TotalUse().empty());
  EXPECT_EQ(logic.HistoryPoints(), 5u);
  // A length of 0 is raised to 1.
  EXPECT_EQ(SnifferViewLogic(kReset, 0).HistoryPoints(), 1u);  // never without room for a point
}

TEST(SnifferLogic, ResetKeepsTheRoomForADay) {
  SnifferViewLogic logic(kReset);
  EXPECT_GE(logic.TotalUse().capacity(), SnifferViewLogic::kHistoryPoints);
  Fill(logic, 10);
  // The argument becomes the new open second, and both FLAV sums restart at 0.
  logic.ResetPlotData(77);
  EXPECT_TRUE(logic.TimeAxis().empty());
  EXPECT_GE(logic.TimeAxis().capacity(), SnifferViewLogic::kHistoryPoints);
  EXPECT_EQ(logic.CurrentSecond(), 77u);
  EXPECT_EQ(logic.FlavRoboSum(), 0u);
  // Second 78 closes second 77 as point 0, which shows that the reset restarted the x numbering.
  logic.ProcessSnifferData(Sniff(78, 0, 0));
  EXPECT_EQ(logic.TimeAxis(), std::vector<double>{0});
}

// The range defaults to id 50 (7200 points). Only range ids change it; other ids return kMenuNone
// and leave it as it was. Id 62 asks for the measure replay. The list has twelve entries, from "2
// hours" up to id 61, "24 hours" (86400).
TEST(SnifferLogic, MenuChoosesOneRangeItem) {
  SnifferViewLogic logic(kReset);
  EXPECT_EQ(logic.RangePoints(), 7200u);
  EXPECT_EQ(logic.CheckedRangeId(), 50);
  EXPECT_EQ(logic.OnMenuId(52), SnifferViewLogic::kMenuRange);
  EXPECT_EQ(logic.RangePoints(), 21600u);
  EXPECT_EQ(logic.CheckedRangeId(), 52);
  for (int other : {49, 63, 39, 10, 28})  {
    EXPECT_EQ(logic.OnMenuId(other), SnifferViewLogic::kMenuNone) << other;
    EXPECT_EQ(logic.RangePoints(), 21600u);
  }
  EXPECT_EQ(logic.OnMenuId(62), SnifferViewLogic::kMenuViewMeasure);
  logic.OnMenuId(61);
  EXPECT_EQ(logic.RangePoints(), 86400u);
  const auto items = SnifferViewLogic::RangeMenuItems();
  ASSERT_EQ(items.size(), 12u);
  EXPECT_EQ(items.front().label, "2 hours");
  EXPECT_EQ(items[5].label, "12 hours");
  EXPECT_EQ(items.back().label, "24 hours");
  EXPECT_EQ(items.back().id, 61);
  EXPECT_EQ(SnifferViewLogic::FrameTitle(true), "Sniffer Offline Viewer");
}

// A line is an exact-case key, ';' and a decimal value; a trailing ';' is accepted. "-1" wraps to
// 0xFFFFFFFF. Values over 32 bits, trailing letters, hex, an empty value, a missing ';', a wrong
// case, a leading space, an unknown key and an empty line are all refused, and refusal leaves
// every field at 0.
TEST(SnifferLogic, MeasDataDeserialization) {
  struct Case {
    const char* line;
    bool taken;
    uint32_t SOFRobo, FLAVRobo, SOFNonRobo, FLAVNonRobo, SecRecv;
  };
  const Case cases[] = {
      {"SOFRobo;11", true, 11, 0, 0, 0, 0},
      {"FLAVRobo;2222", true, 0, 2222, 0, 0, 0},
      {"SOFNonRobo;33", true, 0, 0, 33, 0, 0},
      {"FLAVNonRobo;4294967295", true, 0, 0, 0, 4294967295u, 0},
      {"SecRecv;1784988189", true, 0, 0, 0, 0, 1784988189u},
      {"SecRecv;1784988189;", true, 0, 0, 0, 0, 1784988189u},
      {"FLAVRobo;-1", true, 0, 0xFFFFFFFFu, 0, 0, 0},
      {"FLAVRobo;4294967296", false, 0, 0, 0, 0, 0},
      {"FLAVRobo;99999999999999999999999", false, 0, 0, 0, 0, 0},
      {"FLAVRobo;12ab", false, 0, 0, 0, 0, 0},
      {"FLAVRobo;0x10", false, 0, 0, 0, 0, 0},
      {"FLAVRobo;", false, 0, 0, 0, 0, 0},
      {"FLAVRobo", false, 0, 0, 0, 0, 0},
      {"flavrobo;5", false, 0, 0, 0, 0, 0},
      {" FLAVRobo;5", false, 0, 0, 0, 0, 0},
      {"MC;5", false, 0, 0, 0, 0, 0},
      {"", false, 0, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // The expectations below take every field the line does not name to stay 0.
    chmon::tS_MeasData r;
    EXPECT_EQ(SnifferViewLogic::MeasDataDeserialization(c.line, r), c.taken);
    EXPECT_EQ(r.snifferData.SOFRobo, c.SOFRobo);
    EXPECT_EQ(r.snifferData.FLAVRobo, c.FLAVRobo);
    EXPECT_EQ(r.snifferData.SOFNonRobo, c.SOFNonRobo);
    EXPECT_EQ(r.snifferData.FLAVNonRobo, c.FLAVNonRobo);
    EXPECT_EQ(r.SecRecv, c.SecRecv);
  }
}

// One sniffer record as a sequence file holds it: nine key;value lines ending in `eol`, with
// SecRecv last.
std::string SeqRecord(uint32_t second, uint32_t flavRobo, const char* eol = "\n") {
  std::string s;
  for (const std::string& l :
       {std::string("type;SNIFFER_MEASURE"), std::string("<auth_node>00:0b:3b:01:02:03</auth_node>"),
        std::string("date;14:03:09; 07/25/26"), std::string("chip_id;HVTK7A"), std::string("SOFRobo;3"),
        "FLAVRobo;" + std::to_string(flavRobo), std::string("SOFNonRobo;0"), std::string("FLAVNonRobo;0"),
        "SecRecv;" + std::to_string(second)})
    s += l + eol;
  return s;
}

// A SNR record between the two sniffer records is skipped, and the second record uses CRLF line
// ends; the replay returns the number of records it passes on. Second 100 comes before kReset, yet
// it still closes the reset second as a 0 % point. Second 101 then closes second 100 at 390625 /
// 781250 = 50 %.
TEST(SnifferLogic, ViewMeasureReplayOfSecondsHundredAndHundredOne) {
  const std::string file = SeqRecord(100, 390625) + "type;SNR_MEASURE\nMC;00:11:22:33:44:55\n" +
                           SeqRecord(101, 781250, "\r\n");
  std::istringstream in(file);
  SnifferViewLogic logic(kReset);
  std::vector<chmon::tS_MeasData> given;
  EXPECT_EQ(SnifferViewLogic::ReplaySequence(in, [&](const chmon::tS_MeasData& r) {
              given.push_back(r);
              logic.Receive(r);
            }),
            2u);
  ASSERT_EQ(given.size(), 2u);
  EXPECT_EQ(given[0].type, chmon::SNIFFER_MEASURE);
  // With no MC line, the replay fills MC, chip_id, family and band with the values checked here.
  EXPECT_EQ(given[0].MC, "Unknown MAC");
  EXPECT_EQ(given[0].chip_id, 8);
  EXPECT_EQ(given[0].family, 2);
  EXPECT_EQ(given[0].band, 0);
  EXPECT_EQ(given[0].snifferData.SOFRobo, 3u);
  EXPECT_EQ(given[1].SecRecv, 101u);
  // A 0 % point for the reset second, then second 100; second 101 waits for a later record.
  EXPECT_EQ(logic.RoboUse(), (std::vector<double>{0, 50}));
  EXPECT_EQ(logic.FlavRoboSum(), 781250u);
  EXPECT_EQ(logic.LastMeas().SecRecv, 101u);
}

// Each cut stops somewhere before the SecRecv line of the second record, so only the first,
// complete record is passed on.
TEST(SnifferLogic, ReplayStopsAtARecordCutShort) {
  const std::string whole = SeqRecord(100, 1);
  for (size_t keep : {size_t{0}, whole.find("SecRecv"), whole.find("SOFRobo"), whole.find("<auth")}) {
    SCOPED_TRACE(keep);
    std::istringstream in(SeqRecord(50, 1) + whole.substr(0, keep));
    size_t seen = 0;
    EXPECT_EQ(SnifferViewLogic::ReplaySequence(in, [&](const chmon::tS_MeasData&) { ++seen; }), 1u);
    EXPECT_EQ(seen, 1u);
  }
  // Lines of unknown keys or bad values leave their fields at 0.
  std::string odd = SeqRecord(100, 1);
  // This swaps the 10 characters "FLAVRobo;1" for a bad value, which leaves FLAVRobo at 0 while
  // the record is still passed on with its SecRecv.
  odd.replace(odd.find("FLAVRobo;1"), 10, "FLAVRobo;x");
  std::istringstream in(odd);
  chmon::tS_MeasData got;
  SnifferViewLogic::ReplaySequence(in, [&](const chmon::tS_MeasData& r) { got = r; });
  EXPECT_EQ(got.snifferData.FLAVRobo, 0u);
  EXPECT_EQ(got.SecRecv, 100u);
}

// Before any record arrives, the kept record is not of sniffer type, so there is nothing to save.
// Receive keeps the latest record, whatever second it has.
TEST(SnifferLogic, LastRecordIsWhatSaveWrites) {
  SnifferViewLogic logic(kReset);
  EXPECT_NE(logic.LastMeas().type, chmon::SNIFFER_MEASURE);  // nothing to save yet
  logic.Receive(Sniff(kReset, 5, 6));
  EXPECT_EQ(logic.LastMeas().snifferData.FLAVNonRobo, 6u);
  EXPECT_STREQ(logic.SaveCaption(), "Save Sniffer measurement");
}

}  // namespace
