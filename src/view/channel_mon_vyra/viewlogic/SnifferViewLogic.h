// What the sniffer line-use viewer decides without a window: the frame lengths of each second summed
// into three percentages of the second (all frames, ROBO, non-ROBO), a day of those points kept in lists
// that never move while a curve views them, the "&Range" choice of how many recent points are drawn,
// and the replay of the sniffer records of a sequence file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <istream>
#include <string>
#include <vector>

#include "CarrierCurves.h"
#include "meas_data.h"

namespace carrierview {

class SnifferViewLogic {
 public:
  static constexpr size_t kHistoryPoints = 86400;        // a day of seconds
  static constexpr double kFrameLengthPerSecond = 781250;  // frame-length units (1.28 us) in a second
  static constexpr uint32_t kPointsPerTwoHours = 7200;

  // Menu identifiers: 50 to 61 "2 hours" to "24 hours" ("&Range", check items), 62 "View Measure..."
  // ("&Tools").
  static constexpr int kFirstRangeId = 50;
  static constexpr int kLastRangeId = 61;
  static constexpr int kViewMeasureId = 62;

  // The history starts at `nowSeconds` (the calendar second of the reset) and keeps `historyPoints`
  // points (a day; a short one lets a fuzz target reach the full history cheaply).
  explicit SnifferViewLogic(uint32_t nowSeconds, size_t historyPoints = kHistoryPoints);

  // Empties the history and the sums and starts the second `nowSeconds`; room for the whole history is
  // reserved in every list.
  void ResetPlotData(uint32_t nowSeconds);

  // Keeps a copy of the record and adds it to the second it was received in. True when it starts a new
  // second, after the point of the second before was made.
  bool Receive(const chmon::tS_MeasData& record);

  // Counts one record: adds its frame lengths to the sums of its second, or, when it belongs to another
  // second, makes the point of the second that ended and starts the sums anew with it. True for a new
  // second.
  bool ProcessSnifferData(const chmon::tS_MeasData& record);

  // One curve the plot draws: a view of `count` points on the tail of a list.
  struct Curve {
    CurveRole role;
    const double* x;
    const double* y;
    size_t count;
  };
  // The three curves of the last RangePoints() points, in drawing order: total (red), non-ROBO (green),
  // ROBO (blue). Empty while the history is.
  std::vector<Curve> Curves() const;

  // The start of the last n values of a list, and their count (all of them when fewer).
  static const double* GetBasePointer(const std::vector<double>& list, size_t n, size_t& count);
  // Appends a value; a full list (`capacity` values, a day) drops its oldest value first, in place.
  static void insert_element(std::vector<double>& list, double value, size_t capacity = kHistoryPoints);

  enum MenuAction { kMenuNone, kMenuRange, kMenuViewMeasure };
  // A menu identifier: 50 to 61 choose 7200 x (id - 49) points and make that item the checked one, 62
  // asks for "View Measure...", anything else does nothing.
  MenuAction OnMenuId(int id);

  // The items of the menus, as (identifier, label).
  struct MenuItem {
    int id;
    std::string label;
  };
  static std::vector<MenuItem> RangeMenuItems();  // "2 hours" to "24 hours"
  static MenuItem ToolsMenuItem() { return {kViewMeasureId, "View Measure..."}; }

  // "Sniffer", with " Offline Viewer" for an offline viewer.
  static std::string FrameTitle(bool offline);
  // "Last rx at " and the time of day.
  static std::string InfoText(const std::string& timeText) { return "Last rx at " + timeText; }

  // A "key;value" line of a sniffer record in a sequence file: the value, when a base-10 integer that
  // fits 32 bits, goes to the field the key names ("SOFRobo", "FLAVRobo", "SOFNonRobo", "FLAVNonRobo",
  // "SecRecv"). Anything else leaves the record as it is; false then.
  static bool MeasDataDeserialization(const std::string& line, chmon::tS_MeasData& record);

  // The sniffer records of a sequence file, in order: after each "type;SNIFFER_MEASURE" line three lines
  // are skipped (node, date, chip) and the next five are its fields. A record cut short by the end of
  // the text is not given. Other lines are ignored. Returns the records given.
  static size_t ReplaySequence(std::istream& in, const std::function<void(const chmon::tS_MeasData&)>& each);

  size_t HistoryPoints() const { return m_historyPoints; }
  uint32_t RangePoints() const { return m_rangePoints; }
  int CheckedRangeId() const { return m_checkedRangeId; }
  uint32_t CurrentSecond() const { return m_currentSecond; }
  uint32_t FlavRoboSum() const { return m_flavRoboSum; }
  uint32_t FlavNonRoboSum() const { return m_flavNonRoboSum; }
  const std::vector<double>& TotalUse() const { return m_totalUse; }
  const std::vector<double>& RoboUse() const { return m_roboUse; }
  const std::vector<double>& NonRoboUse() const { return m_nonRoboUse; }
  const std::vector<double>& TimeAxis() const { return m_timeAxis; }
  // The last record received (type 23 before the first): what "Save as" writes.
  const chmon::tS_MeasData& LastMeas() const { return m_lastMeas; }
  // "Save Sniffer measurement", for the last record; none before the first one.
  const char* SaveCaption() const { return "Save Sniffer measurement"; }

 private:
  size_t m_historyPoints = kHistoryPoints;
  chmon::tS_MeasData m_lastMeas;
  uint32_t m_rangePoints = kPointsPerTwoHours;
  int m_checkedRangeId = kFirstRangeId;
  uint32_t m_currentSecond = 0;
  uint32_t m_flavRoboSum = 0;
  uint32_t m_flavNonRoboSum = 0;
  std::vector<double> m_totalUse, m_roboUse, m_nonRoboUse, m_timeAxis;
  double m_nextTime = 0;
};

}  // namespace carrierview
