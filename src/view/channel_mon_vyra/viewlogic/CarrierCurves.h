// The curves that a per-carrier viewer keeps for one receive path (the last record, the point-wise
// minimum and maximum since the last reset, two invisible range curves) and the plot they are drawn on.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "meas_data.h"

namespace carrierview {

// A record type that names no measurement: the stored records start with it, so that the acceptance
// test rejects them until a real record has been stored.
constexpr chmon::ChannelMeasureType kNoMeasureType = static_cast<chmon::ChannelMeasureType>(23);

// Copies of records (the stored records a reset hands back for drawing again).
using Records = std::vector<chmon::tS_MeasData>;

// An empty stored record.
chmon::tS_MeasData EmptyStoredRecord();

// What each curve of a per-carrier plot is; the window picks the pen from it.
enum class CurveRole {
  RangeUpper,  // invisible (white) two-point curve that keeps the view's upper extent
  RangeLower,  // the same for the lower extent
  Current,     // light grey: the last record
  Min,         // red: point-wise minimum since the last reset
  Max,         // green: point-wise maximum since the last reset
  // Curves of the precoding, bit-loading and amplitude-map viewers, each in a pen of its own.
  PrcdAngle,         // precoding angles of a PRCD_MEASURE record
  TmRxAngle,         // precoding angles of the receive tone map
  TmTxAngle,         // precoding angles of the transmit tone map
  FilteredAngle,     // brown: the last filtered precoding record of the same angles
  BitLoadingRx,      // bits per carrier of the receive tone map
  BitLoadingTx,      // bits per carrier of the transmit tone map
  AmplitudeMap,      // the amplitude map, dB per carrier
  DisabledCarriers,  // -50 dB at a disabled carrier, -60 dB elsewhere
  // The sniffer viewer's percentages of each second.
  SnifferTotal,    // red: any frame on the line
  SnifferNonRobo,  // green: non-ROBO frames
  SnifferRobo,     // blue: ROBO frames
};

// A plot as the viewer logic drives it. A curve added with AddViewCurve is a view on the caller's
// arrays (the plot keeps the pointers, copies nothing), so the logic removes every curve of a plot before
// it refills the lists behind them.
class ICurvePlot {
 public:
  virtual ~ICurvePlot() = default;
  // Removes every curve without sending events.
  virtual void RemoveAllCurves() = 0;
  // A two-point curve whose points the plot keeps itself.
  virtual void AddRangeCurve(CurveRole role, double x0, double y0, double x1, double y1) = 0;
  // A curve over the caller's arrays of n points (n >= 1).
  virtual void AddViewCurve(CurveRole role, const double* x, const double* y, size_t n) = 0;
  // Switches the fitting of the view to the curves on or off.
  virtual void SetFitting(bool fit) = 0;
};

// Widening of the frequency axis for a record of n points: m = n * 75 / 3072 + extra; when m exceeds
// maxXMHz, maxXMHz becomes m + 5 (held at the largest 16-bit value instead of wrapping for a record of
// millions of points) and the returned text tells it ("Found <kind> meas vector size = ..."); otherwise
// the text is empty and maxXMHz stays.
std::string WidenAxis(uint16_t& maxXMHz, size_t n, unsigned extra, const char* kind);

// The range curves of a viewer kind: both start at (x0, y0) and end at maxXMHz, one at yUpper and one
// at yLower, so that a fitted view spans at least that box.
struct RangeSpec {
  double x0, y0, yUpper, yLower;
  unsigned extraMHz;  // the "+ extra" of the axis widening
  const char* kind;   // name in the widening text
};

// Stores a record's points: with replace the lists become the points' x and y; without, only y is
// overwritten position by position (x stays). A point past the end of y throws std::out_of_range and
// stores nothing from that position on.
void StoreMeas(std::vector<double>& x, std::vector<double>& y, const std::vector<chmon::tS_MeasSingleValue>& points,
               bool replace);

// The lists and gain extremes of one receive path.
struct CarrierPathCurves {
  std::vector<double> xMin, yMin, xMax, yMax, xCur, yCur;
  int32_t gainMin = 100;   // smallest rx_gain since the last reset
  int32_t gainMax = -100;  // largest rx_gain since the last reset

  // Forgets minimum, maximum and gain extremes; with `current` the current curve's lists too. The lists
  // keep their storage, so curves still shown over them stay valid until they are removed.
  void Reset(bool current);
};

// What drawing one record on a path gave.
struct CarrierDrawResult {
  bool drawn = false;   // false: the record had no points; only the range curves are shown
  double average = 0;   // mean of the record's y values (when drawn)
  bool minShown = false, maxShown = false;
  std::string axisMessage;  // the widening text, empty when the axis did not grow
};

// Draws one record on a path's plot: removes its curves, widens the axis, adds the range curves, the
// current curve and, from the second record of the same length on, the minimum and maximum (added
// unless showOnlyLast, tracked either way), then the gain extremes. A record without points stops
// after the range curves and changes neither the minimum, the maximum nor the gain extremes.
CarrierDrawResult DrawCarrierRecord(CarrierPathCurves& curves, const chmon::tS_MeasData& record, ICurvePlot& plot,
                                    const RangeSpec& range, uint16_t& maxXMHz, bool showOnlyLast);

// printf into a std::string.
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace carrierview
