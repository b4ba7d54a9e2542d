// The rules of the K3 plot windows without a display: the titles and axis labels, and what the live
// plot frame and the saved-measurement viewer draw and print for a record (range curves, data curve,
// point-wise minimum and maximum, receive-gain extremes, average).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "meas_data.h"

namespace k3meas {

using Points = std::vector<chmon::tS_MeasSingleValue>;

struct PlotTitle {
  std::string title;
  bool setYLabel = false;
  std::string yLabel;
  bool setXLabel = false;
  std::string xLabel;
};

// The live plot frame's title: "SNR - ", "CFR Mod - ", "CFR Phase - ", "FFT - " or "Unsupported - ",
// then "MX " or "HPAV ", the remote MAC, " to " and the target MAC; with the axis labels it sets.
PlotTitle LivePlotTitle(int32_t type, int32_t band, const std::string& remoteMac, const std::string& targetMac);
// The saved-measurement viewer's title (its CFR module reads "CFR Module - "); it sets the Y label only.
PlotTitle ViewerPlotTitle(const chmon::tS_MeasData& record, const std::string& authNode);

// One curve to draw. White: solid white pen of width 1 (range curves); Default: the plot kit's pens;
// Red, Green: solid pens of width 1 (minimum, maximum).
struct Curve {
  enum Pen { White, Default, Red, Green };
  Pen pen = Default;
  Points points;
  bool selected = false;
};

// Mean of the y values (0 for no points), as the plot kit averages a curve.
double Average(const Points& points);

// The record logic of one live plot frame: everything it draws is rebuilt from scratch per record.
class LivePlotRecords {
 public:
  LivePlotRecords(int32_t measType) : measType_(measType) {}

  struct Drawing {
    std::vector<Curve> curves;  // in the order they are added
    bool textChanged = false;   // false: the text panel keeps what it showed
    std::string text;           // "Gain: ..." and "Avg: ..." lines (the time line follows)
    double average = 0;
  };
  // Takes one record: keeps a copy, and updates minimum, maximum and gain extremes when the record's
  // type is drawable and it has points.
  Drawing Add(const chmon::tS_MeasData& record);

  // The range curves of a band for this frame's type; empty for a type that draws nothing.
  std::vector<Curve> RangeCurves(int32_t band) const;

  bool HasRecord() const { return hasRecord_; }
  const chmon::tS_MeasData& LastMeas() const { return lastMeas_; }
  const Points& MinPoints() const { return minPoints_; }
  const Points& MaxPoints() const { return maxPoints_; }
  int32_t GainMax() const { return gainMax_; }
  int32_t GainMin() const { return gainMin_; }

 private:
  int32_t measType_;
  bool hasRecord_ = false;
  chmon::tS_MeasData lastMeas_;
  Points minPoints_, maxPoints_;
  int32_t gainMax_ = -100;
  int32_t gainMin_ = 100;
};

// What the saved-measurement viewer draws for a file: range curves by band, the minimum and maximum
// lists when present, the values as the selected curve; the text's three lines.
struct ViewerDrawing {
  std::vector<Curve> curves;
  double average = 0;
  std::string text;
};
ViewerDrawing DrawSavedMeasure(const chmon::tS_MeasData& record, const Points& minList, const Points& maxList,
                               const std::string& date);

}  // namespace k3meas
