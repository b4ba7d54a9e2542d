// What the three raw-data viewers (the samples of a data registration as a curve with running minimum
// and maximum, as a bar graph, and as lines of text) decide without a window. A data record's points
// are (sample index, sample value).
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "CarrierCurves.h"
#include "meas_data.h"

namespace carrierview {

// "Received %u measure(s). Last reception at %s".
std::string RawDataStatusText(uint32_t count, const std::string& timeText);

// The curve viewer: the last record light grey, the point-wise minimum red and maximum green since the
// last reset or the last change of the number of points.
class DataCurveLogic {
 public:
  static constexpr int kResetMinMaxId = 39;  // "&Reset Min Max\tCtrl-R" of "&PlotCtrl"

  // Draws an accepted record: removes the plot's curves, stores the record's points and adds the curves
  // (only the current one when the minimum and maximum restart with this record). False for a record
  // without points, which adds no curve. When drawn and `count` is set, measCount goes up by one.
  bool Draw(const chmon::tS_MeasData& record, ICurvePlot& plot, bool count, int32_t& measCount);

  // Empties the minimum and maximum (the next drawing restarts them from its record); the plot is left
  // with the current curve only, so that it never views the emptied lists.
  void ResetMinMax(ICurvePlot& plot);

  const std::vector<double>& CurY() const { return m_curY; }
  const std::vector<double>& MinY() const { return m_minY; }
  const std::vector<double>& MaxY() const { return m_maxY; }

  static std::string FrameTitle(bool offline) { return offline ? "RawDataCurve Offline Viewer" : "RawDataCurve"; }

 private:
  std::vector<double> m_curX, m_curY, m_minX, m_minY, m_maxX, m_maxY;
};

// The bar-graph viewer: one bar per sample, labelled every tenth.
class DataBarsLogic {
 public:
  // Keeps an accepted record's values (and labels when the number of points changed). False for a
  // record without points: the bar graph keeps what it shows (its width would divide by zero).
  bool Store(const chmon::tS_MeasData& record);

  // 1200 / n pixels (integer division), 0 for no points.
  static int BarWidth(size_t n) { return n ? static_cast<int>(1200 / n) : 0; }

  const std::vector<std::string>& Labels() const { return m_labels; }
  const std::vector<double>& Values() const { return m_values; }

  static std::string FrameTitle(bool offline) {
    return offline ? "RawDataBarGraph Offline Viewer" : "RawDataBarGraph";
  }

 private:
  std::vector<std::string> m_labels;
  std::vector<double> m_values;
};

// Values on one line of the log viewer's text. The toolkit lays a line out as a whole: a line of the
// 23,900 values of the largest data records would hold the loop some 80 ms at once, and could not be
// given to the window in pieces.
constexpr size_t kLogValuesPerLine = 1000;

// The log viewer's text of one record: "Rx at <time>\n", each value truncated towards zero in decimal
// followed by a blank, a line end after every kLogValuesPerLine values (but the last) and "\n".
std::string DataLogText(const chmon::tS_MeasData& record, const std::string& timeText);

// "1 record not shown\n", "12 records not shown\n": the log window's line in place of records it left out.
std::string NotShownText(uint64_t count);

// What the log viewer's window holds and what waits to go into it. The toolkit takes some 40 ms to lay
// out the text of one of the largest data records (some 90 KB), so 40 of them a second are more than a
// window can show. The window keeps the newest records, whole, within kKeptChars (and the last one
// whatever its length), and is given at most kPieceBytes at a time, in whole lines, so that the loop
// turns while it lays them out. What waits is bounded too: when records come faster than the window
// takes them, the oldest ones not begun are left out for the newer, with a line in their place that
// says how many (the record file, when recording, has every one).
class DataLogWindow {
 public:
  static constexpr size_t kKeptChars = size_t{512} << 10;
  static constexpr size_t kWaitingBytes = size_t{256} << 10;
  static constexpr size_t kPieceBytes = size_t{32} << 10;

  // A record's text (DataLogText), behind what waits.
  void Add(std::string text);
  bool Waiting() const { return !m_waiting.empty() || m_currentAt < m_current.size(); }

  // What the window does next: append `text`, then remove `removeFront` characters from its front (the
  // oldest records beyond the bound).
  struct Piece {
    std::string text;
    size_t removeFront = 0;
  };
  Piece Next();

  size_t ShownChars() const { return m_shownChars; }

 private:
  std::deque<std::string> m_waiting;  // records not begun, oldest first
  size_t m_waitingBytes = 0;
  uint64_t m_leftOut = 0;     // records left out since the last one begun
  std::string m_current;      // the record being appended, from m_currentAt on
  size_t m_currentAt = 0;
  std::deque<size_t> m_shown;  // characters of each record and line in the window, oldest first
  size_t m_shownChars = 0;
};
// One value truncated towards zero in decimal. A value beyond 64 bits is written with all its digits,
// an infinite one as "inf" or "-inf" and a NaN as "nan" (only a file brings those).
std::string TruncatedValueText(double y);

inline std::string DataLogFrameTitle(bool offline) { return offline ? "RawDataLog Offline Viewer" : "RawDataLog"; }

}  // namespace carrierview
