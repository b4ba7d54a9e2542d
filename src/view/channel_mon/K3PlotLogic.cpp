// The rules of the K3 plot windows: titles, range curves, minimum and maximum, gain extremes, texts.
#include "K3PlotLogic.h"

#include <cstdarg>
#include <cstdio>

namespace k3meas {

namespace {

// The attribute lets the compiler check each call's arguments against its format string.
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string Format(const char* format, ...) {
  // Output is cut at 159 characters plus the terminator; the callers format short "Gain" and "Avg"
  // lines.
  char buffer[160];
  va_list args;
  va_start(args, format);
  std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  return buffer;
}

// A straight, unselected two-point curve, used for the range lines.
Curve TwoPoints(Curve::Pen pen, double x1, double y1, double x2, double y2) {
  Curve c;
  c.pen = pen;
  c.points = {{x1, y1}, {x2, y2}};
  return c;
}

// Upper and lower range curves (X, Y) of the live plot frame, by band and the frame's type. Every
// point starts at (0, 0); the table sets the second point of each curve and, on MX, the first.
struct RangeRow {
  bool mx;
  int32_t type;
  double ux1, ux2, uy2;  // upper: (ux1, 0) and (ux2, uy2)
  double lx1, lx2, ly2;  // lower: (lx1, 0) and (lx2, ly2)
};
// Example: an MX SNR frame gets upper (50, 0) to (300, 30) and lower (50, 0) to (300, -15). HPAV
// SNR's lower curve collapses to the point (0, 0). FFT has no rows; RangeCurves answers it before
// the table.
const RangeRow kRanges[] = {
    {false, chmon::SNR_MEASURE, 0, 30, 40, 0, 0, 0},
    {false, chmon::CFR_MODULE_MEASURE, 0, 30, 25, 0, 30, -60},
    {false, chmon::CFR_PHASE_MEASURE, 0, 30, 180, 0, 30, -180},
    {true, chmon::SNR_MEASURE, 50, 300, 30, 50, 300, -15},
    {true, chmon::CFR_MODULE_MEASURE, 50, 300, 80, 0, 300, -60},
    {true, chmon::CFR_PHASE_MEASURE, 50, 300, 180, 50, 300, -180},
};

// The trailing space separates the band from the MAC. Any band other than HPAV reads as MX.
const char* BandWord(int32_t band) { return band != chmon::HPAV ? "MX " : "HPAV "; }

}  // namespace

// Only SNR and the two CFR types also set the X label "MHz"; FFT sets the Y label only, and other
// types set neither. Example: SNR, HPAV, "A" and "B" give "SNR - HPAV A to B".
PlotTitle LivePlotTitle(int32_t type, int32_t band, const std::string& remoteMac, const std::string& targetMac) {
  PlotTitle t;
  const char* begin = "Unsupported - ";
  switch (type) {
    case chmon::SNR_MEASURE: begin = "SNR - "; t.setYLabel = t.setXLabel = true; t.yLabel = "dB"; break;
    case chmon::CFR_MODULE_MEASURE: begin = "CFR Mod - "; t.setYLabel = t.setXLabel = true; t.yLabel = "dB"; break;
    case chmon::CFR_PHASE_MEASURE: begin = "CFR Phase - "; t.setYLabel = t.setXLabel = true; t.yLabel = "ph"; break;
    case chmon::FFT_MEASURE: begin = "FFT - "; t.setYLabel = true; t.yLabel = "dB"; break;
    default: break;
  }
  if (t.setXLabel) t.xLabel = "MHz";
  t.title = std::string(begin) + BandWord(band) + remoteMac + " to " + targetMac;
  return t;
}

// The record's MC stands first and the authenticated node second.
PlotTitle ViewerPlotTitle(const chmon::tS_MeasData& record, const std::string& authNode) {
  PlotTitle t;
  const char* begin = "Unsupported - ";
  switch (record.type) {
    case chmon::SNR_MEASURE: begin = "SNR - "; t.setYLabel = true; t.yLabel = "dB"; break;
    case chmon::CFR_MODULE_MEASURE: begin = "CFR Module - "; t.setYLabel = true; t.yLabel = "dB"; break;
    case chmon::CFR_PHASE_MEASURE: begin = "CFR Phase - "; t.setYLabel = true; t.yLabel = "ph"; break;
    case chmon::FFT_MEASURE: begin = "FFT - "; t.setYLabel = true; t.yLabel = "dB"; break;
    default: break;
  }
  t.title = std::string(begin) + BandWord(record.band) + record.MC + " to " + authNode;
  return t;
}

// Example: y values 1, 2 and 6 give 3. The x values play no part.
double Average(const Points& points) {
  if (points.empty()) return 0;
  double sum = 0;
  for (const chmon::tS_MeasSingleValue& p : points) sum += p.y;
  return sum / static_cast<double>(points.size());
}

// FFT gets the same two curves on every band. A type with no table row gets an empty list, which
// Add treats as "draw nothing".
std::vector<Curve> LivePlotRecords::RangeCurves(int32_t band) const {
  if (measType_ == chmon::FFT_MEASURE)
    return {TwoPoints(Curve::White, 0, 0, 0.1, 25), TwoPoints(Curve::White, 0, 0, 0.1, -60)};
  const bool mx = band != chmon::HPAV;
  for (const RangeRow& r : kRanges)
    if (r.mx == mx && r.type == measType_)
      return {TwoPoints(Curve::White, r.ux1, 0, r.ux2, r.uy2), TwoPoints(Curve::White, r.lx1, 0, r.lx2, r.ly2)};
  return {};
}

LivePlotRecords::Drawing LivePlotRecords::Add(const chmon::tS_MeasData& record) {
  Drawing d;
  // The copy and hasRecord_ are updated before any early return, so even an undrawn record becomes
  // LastMeas.
  lastMeas_ = record;
  hasRecord_ = true;
  d.curves = RangeCurves(record.band);
  if (d.curves.empty()) return d;  // a type this frame does not draw
  if (record.values.empty()) return d;  // no data curve: extremes and text stay

  Curve data;
  data.pen = Curve::Default;
  data.points = record.values;
  data.selected = true;
  d.average = Average(data.points);
  d.curves.push_back(std::move(data));

  // Point-wise extremes from the second record on, over the positions both the stored lists and the
  // record have (a shorter record leaves the rest as they were).
  const size_t n = record.values.size();
  // The first record with points only seeds both lists and draws no extreme curves. Example: a
  // first record with y {5, 7} and a second with {4, 9} give minimum {4, 7} and maximum {5, 9}.
  // The x values stay those of the first record.
  if (minPoints_.empty()) {
    minPoints_ = record.values;
  } else {
    for (size_t i = 0; i < minPoints_.size() && i < n; ++i)
      if (record.values[i].y < minPoints_[i].y) minPoints_[i].y = record.values[i].y;
    Curve c;
    c.pen = Curve::Red;
    c.points = minPoints_;
    d.curves.push_back(std::move(c));
  }
  if (maxPoints_.empty()) {
    maxPoints_ = record.values;
  } else {
    for (size_t i = 0; i < maxPoints_.size() && i < n; ++i)
      if (record.values[i].y > maxPoints_[i].y) maxPoints_[i].y = record.values[i].y;
    Curve c;
    c.pen = Curve::Green;
    c.points = maxPoints_;
    d.curves.push_back(std::move(c));
  }

  // Because the extremes start crossed at min 100 and max -100, the first counted gain sets both.
  // Example: 10 gives min 10 and max 10. Records without points never reach this line.
  if (record.rx_gain < gainMin_) gainMin_ = record.rx_gain;
  if (record.rx_gain > gainMax_) gainMax_ = record.rx_gain;
  d.textChanged = true;
  d.text = Format("Gain: %d (max: %d, min: %d)\n", record.rx_gain, gainMax_, gainMin_) +
           Format("Avg: %.2f\n", d.average);
  return d;
}

// HPAV gets one white range line and a zero-length Default curve at the origin; every other band
// gets two white lines.
ViewerDrawing DrawSavedMeasure(const chmon::tS_MeasData& record, const Points& minList, const Points& maxList,
                               const std::string& date) {
  ViewerDrawing d;
  if (record.band == chmon::HPAV) {
    d.curves.push_back(TwoPoints(Curve::White, 0, 0, 0.1, 40));
    d.curves.push_back(TwoPoints(Curve::Default, 0, 0, 0, 0));
  } else {
    d.curves.push_back(TwoPoints(Curve::White, 0, 0, 0.1, 30));
    d.curves.push_back(TwoPoints(Curve::White, 0, 0, 0.1, -10));
  }
  // The order is range curves, minimum, maximum, then the values, which are the only curve added
  // as selected.
  if (!minList.empty()) d.curves.push_back(Curve{Curve::Red, minList, false});
  if (!maxList.empty()) d.curves.push_back(Curve{Curve::Green, maxList, false});
  if (!record.values.empty()) {
    d.curves.push_back(Curve{Curve::Default, record.values, true});
    d.average = Average(record.values);
  }
  // With no values the average prints as 0.00. The date is appended without a trailing newline.
  d.text = Format("Gain: %d\n", record.rx_gain) + Format("Avg: %.2f\n", d.average) + "Last measure received at " + date;
  return d;
}

}  // namespace k3meas
