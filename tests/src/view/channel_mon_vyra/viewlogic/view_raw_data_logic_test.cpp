// Raw-data viewer rules without a window: the curve with its running minimum and maximum (restarts,
// reset, counting), the bar values, labels and widths, the log lines with values no integer holds, and
// what the log window is given of them (pieces in whole lines, a bounded window, records left out).
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "RawDataViewLogic.h"
#include "fake_curve_plot.h"

namespace {

using carrierview::CurveRole;
using carrierview::DataBarsLogic;
using carrierview::DataCurveLogic;
using viewlogic_test::FakePlot;

chmon::tS_MeasData Data(chmon::ChannelMeasureType type, std::vector<double> ys) {
  chmon::tS_MeasData r;
  r.type = type;
  for (size_t i = 0; i < ys.size(); ++i) r.values.push_back({static_cast<double>(i), ys[i]});
  return r;
}

TEST(DataCurveLogic, MinimumAndMaximumFollowRecordsOfOneLength) {
  struct Step {
    std::vector<double> ys;
    bool reset;  // "&Reset Min Max" before this record
    const char* roles;
    std::vector<double> min, max;
  };
  const std::vector<Step> steps = {
      {{5, 1, 3}, false, "C", {5, 1, 3}, {5, 1, 3}},
      {{4, 2, 9}, false, "CmM", {4, 1, 3}, {5, 2, 9}},
      {{6, 0, 3}, false, "CmM", {4, 0, 3}, {6, 2, 9}},
      {{7, 7}, false, "C", {7, 7}, {7, 7}},  // another length restarts both
      {{1, 9}, false, "CmM", {1, 7}, {7, 9}},
      {{3, 3}, true, "C", {3, 3}, {3, 3}},  // after a reset only the current curve
      {{2, 4}, false, "CmM", {2, 3}, {3, 4}},
  };
  DataCurveLogic logic;
  FakePlot plot;
  int32_t count = 0;
  for (size_t i = 0; i < steps.size(); ++i) {
    SCOPED_TRACE(i);
    const Step& s = steps[i];
    if (s.reset) {
      logic.ResetMinMax(plot);
      EXPECT_EQ(plot.Roles(), "C");  // until the next drawing only the current curve
      EXPECT_EQ(plot.Ys(CurveRole::Current), steps[i - 1].ys);
    }
    EXPECT_TRUE(logic.Draw(Data(chmon::DATA_CURVE_MEASURE, s.ys), plot, true, count));
    EXPECT_EQ(plot.Roles(), s.roles);
    EXPECT_EQ(plot.Ys(CurveRole::Current), s.ys);
    EXPECT_EQ(logic.MinY(), s.min);
    EXPECT_EQ(logic.MaxY(), s.max);
    if (plot.Find(CurveRole::Min)) {
      EXPECT_EQ(plot.Ys(CurveRole::Min), s.min);
    }
    EXPECT_FALSE(plot.fitting);
    EXPECT_EQ(count, static_cast<int32_t>(i + 1));
  }
}

TEST(DataCurveLogic, RecordWithoutPointsAddsNoCurveAndNoCount) {
  DataCurveLogic logic;
  FakePlot plot;
  int32_t count = 0;
  logic.Draw(Data(chmon::DATA_CURVE_MEASURE, {1, 2}), plot, true, count);
  logic.Draw(Data(chmon::DATA_CURVE_MEASURE, {3, 1}), plot, true, count);
  plot.fitting = true;
  EXPECT_FALSE(logic.Draw(Data(chmon::DATA_CURVE_MEASURE, {}), plot, true, count));
  EXPECT_EQ(plot.Roles(), "");
  EXPECT_EQ(count, 2);
  EXPECT_TRUE(plot.fitting);
  // The next record of the old length restarts nothing: the extremes were kept.
  logic.Draw(Data(chmon::DATA_CURVE_MEASURE, {0, 0}), plot, false, count);
  EXPECT_EQ(plot.Roles(), "CmM");
  EXPECT_EQ(logic.MaxY(), (std::vector<double>{3, 2}));
  EXPECT_EQ(count, 2);  // a redraw that does not count
}

TEST(DataCurveLogic, StatusText) {
  EXPECT_EQ(carrierview::RawDataStatusText(3, "12:00:01"), "Received 3 measure(s). Last reception at 12:00:01");
  EXPECT_EQ(DataCurveLogic::FrameTitle(true), "RawDataCurve Offline Viewer");
  EXPECT_EQ(DataBarsLogic::FrameTitle(false), "RawDataBarGraph");
  EXPECT_EQ(carrierview::DataLogFrameTitle(true), "RawDataLog Offline Viewer");
}

TEST(DataBarsLogic, LabelsValuesAndWidths) {
  struct Case {
    size_t n;
    int width;
    std::vector<size_t> labelled;
  };
  for (const Case& c : {Case{25, 48, {0, 10, 20}}, Case{1000, 1, {}}, Case{1200, 1, {}}, Case{1201, 0, {}},
                        Case{5000, 0, {}}, Case{1, 1200, {0}}, Case{11, 109, {0, 10}}}) {
    SCOPED_TRACE(c.n);
    DataBarsLogic logic;
    std::vector<double> ys(c.n);
    for (size_t i = 0; i < c.n; ++i) ys[i] = static_cast<double>(i) * 0.5;
    ASSERT_TRUE(logic.Store(Data(chmon::DATA_HISTO_MEASURE, ys)));
    EXPECT_EQ(DataBarsLogic::BarWidth(c.n), c.width);
    EXPECT_EQ(logic.Values(), ys);
    ASSERT_EQ(logic.Labels().size(), c.n);
    std::vector<size_t> labelled;
    for (size_t i = 0; i < c.n; ++i)
      if (!logic.Labels()[i].empty()) {
        EXPECT_EQ(logic.Labels()[i], std::to_string(i));
        if (c.n < 100) labelled.push_back(i);
      }
    if (c.n < 100) {
      EXPECT_EQ(labelled, c.labelled);
    } else {
      EXPECT_EQ(logic.Labels()[990], "990");
    }
  }
  EXPECT_EQ(DataBarsLogic::BarWidth(0), 0);
}

TEST(DataBarsLogic, RecordWithoutPointsKeepsWhatIsShown) {
  DataBarsLogic logic;
  ASSERT_TRUE(logic.Store(Data(chmon::DATA_HISTO_MEASURE, {1, 2, 3})));
  EXPECT_FALSE(logic.Store(Data(chmon::DATA_HISTO_MEASURE, {})));
  EXPECT_EQ(logic.Values(), (std::vector<double>{1, 2, 3}));
  EXPECT_EQ(logic.Labels().size(), 3u);
  ASSERT_TRUE(logic.Store(Data(chmon::DATA_HISTO_MEASURE, {9, 8, 7})));
  EXPECT_EQ(logic.Values(), (std::vector<double>{9, 8, 7}));
}

TEST(DataLogText, ValuesTruncatedTowardsZero) {
  EXPECT_EQ(carrierview::DataLogText(Data(chmon::DATA_LOG_MEASURE, {3.9, -2.5, 7}), "10:11:12"),
            "Rx at 10:11:12\n3 -2 7 \n");
  EXPECT_EQ(carrierview::DataLogText(Data(chmon::DATA_LOG_MEASURE, {}), "t"), "Rx at t\n\n");
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    double y;
    const char* text;
  };
  for (const Case& c : {Case{-0.9, "0"}, Case{-0.0, "0"}, Case{4294967295.7, "4294967295"},
                        Case{-2147483648.0, "-2147483648"}, Case{9007199254740993.0, "9007199254740992"},
                        Case{-9223372036854775808.0, "-9223372036854775808"},
                        Case{9223372036854775808.0, "9223372036854775808"}, Case{1e20, "100000000000000000000"},
                        Case{-1e19, "-10000000000000000000"}, Case{inf, "inf"}, Case{-inf, "-inf"},
                        Case{std::nan(""), "nan"}, Case{-std::nan(""), "nan"}}) {
    EXPECT_EQ(carrierview::TruncatedValueText(c.y), c.text) << c.y;
  }
  EXPECT_EQ(carrierview::TruncatedValueText(1e308).size(), 309u);
  EXPECT_EQ(carrierview::TruncatedValueText(-std::numeric_limits<double>::max()).size(), 310u);
}

TEST(DataLogText, ALineHoldsAThousandValues) {
  struct Case {
    size_t n;
    std::vector<size_t> lines;  // values on each line
  };
  for (const Case& c : {Case{999, {999}}, Case{1000, {1000}}, Case{1001, {1000, 1}}, Case{2500, {1000, 1000, 500}}}) {
    SCOPED_TRACE(c.n);
    const std::string text = carrierview::DataLogText(Data(chmon::DATA_LOG_MEASURE, std::vector<double>(c.n, 7)), "t");
    ASSERT_EQ(text.rfind("Rx at t\n", 0), 0u);
    std::vector<size_t> lines;
    for (size_t at = 8; at < text.size();) {
      const size_t end = text.find('\n', at);
      lines.push_back((end - at) / 2);  // "7 " a value
      at = end + 1;
    }
    EXPECT_EQ(lines, c.lines);
  }
}

// The log viewer's text control as the window drives it: positions count characters.
struct LogControl {
  std::string text;
  void Apply(const carrierview::DataLogWindow::Piece& piece) {
    text += piece.text;
    size_t at = 0;
    for (size_t chars = 0; chars < piece.removeFront; ++chars) {
      ASSERT_LT(at, text.size()) << "removes more than the window holds";
      ++at;
      while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) ++at;
    }
    text.erase(0, at);
  }
};

// A record whose values tell it apart (the time in its "Rx at" line, with a character of two bytes).
std::string LogRecord(int i, size_t values) {
  std::vector<double> ys(values);
  for (size_t k = 0; k < values; ++k) ys[k] = static_cast<double>((k * 31 + static_cast<size_t>(i)) % 256);
  return carrierview::DataLogText(Data(chmon::DATA_LOG_MEASURE, ys), std::to_string(i) + " \xc2\xb5s");
}

// Small records go in at once; the largest ones in pieces of whole lines. The window keeps the newest
// records whole within its bound, the one being appended always.
TEST(DataLogWindow, PiecesOfWholeLinesAndTheNewestRecordsKept) {
  using carrierview::DataLogWindow;
  DataLogWindow window;
  LogControl control;
  std::string all;
  for (int i = 0; i < 3; ++i) {
    window.Add(LogRecord(i, 50));
    all += LogRecord(i, 50);
  }
  control.Apply(window.Next());
  EXPECT_EQ(control.text, all);
  EXPECT_FALSE(window.Waiting());

  std::vector<std::string> large;
  for (int i = 3; i < 13; ++i) {
    large.push_back(LogRecord(i, 23900));
    window.Add(large.back());
    int pieces = 0;
    while (window.Waiting()) {
      const DataLogWindow::Piece piece = window.Next();
      ASSERT_FALSE(piece.text.empty());
      EXPECT_LE(piece.text.size(), DataLogWindow::kPieceBytes);
      EXPECT_EQ(piece.text.back(), '\n') << "a piece ends with a line";
      control.Apply(piece);
      ++pieces;
    }
    EXPECT_GT(pieces, 1);
    ASSERT_EQ(control.text.rfind("Rx at ", 0), 0u) << "the window begins with a whole record";
    const std::string& newest = large.back();
    ASSERT_GE(control.text.size(), newest.size());
    EXPECT_EQ(control.text.compare(control.text.size() - newest.size(), newest.size(), newest), 0);
  }
  // Within the bound, less than one more record would fit; the records in it are the newest, in order.
  EXPECT_LE(window.ShownChars(), DataLogWindow::kKeptChars);
  std::string kept;
  size_t records = 0;
  for (auto r = large.rbegin(); r != large.rend() && kept.size() + r->size() <= control.text.size(); ++r, ++records)
    kept = *r + kept;
  EXPECT_EQ(control.text, kept);
  EXPECT_GT(window.ShownChars() + large.back().size(), DataLogWindow::kKeptChars);
  EXPECT_GE(records, 2u);
}

// Records coming faster than the window takes them: those not begun give way to newer ones, and a line
// says how many in their place; the record being appended is finished first.
TEST(DataLogWindow, RecordsComingFasterAreLeftOutAndSaidSo) {
  using carrierview::DataLogWindow;
  DataLogWindow window;
  LogControl control;
  window.Add(LogRecord(0, 23900));
  control.Apply(window.Next());  // record 0 begun
  const int more = 10;
  for (int i = 1; i <= more; ++i) window.Add(LogRecord(i, 23900));
  while (window.Waiting()) control.Apply(window.Next());
  // The newest records that fit in what may wait.
  int first = more;
  for (size_t waiting = LogRecord(more, 23900).size();
       first > 1 && waiting + LogRecord(first - 1, 23900).size() <= DataLogWindow::kWaitingBytes; --first)
    waiting += LogRecord(first - 1, 23900).size();
  ASSERT_GT(first, 2) << "some are left out";
  std::string expected = LogRecord(0, 23900) + carrierview::NotShownText(static_cast<uint64_t>(first - 1));
  for (int i = first; i <= more; ++i) expected += LogRecord(i, 23900);
  EXPECT_EQ(control.text, expected);
  EXPECT_EQ(carrierview::NotShownText(1), "1 record not shown\n");
}

}  // namespace
