// Curves of one receive path of a per-carrier viewer: current, minimum, maximum and range curves.
#include "CarrierCurves.h"

#include <cstdarg>
#include <cstdio>
#include <limits>
#include <stdexcept>

namespace carrierview {

chmon::tS_MeasData EmptyStoredRecord() {
  chmon::tS_MeasData r;
  r.type = kNoMeasureType;
  return r;
}

std::string Format(const char* format, ...) {
  va_list args;
  va_start(args, format);
  va_list copy;
  va_copy(copy, args);
  const int n = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  std::string out;
  if (n > 0) {
    out.resize(static_cast<size_t>(n) + 1);
    std::vsnprintf(&out[0], out.size(), format, args);
    out.resize(static_cast<size_t>(n));
  }
  va_end(args);
  return out;
}

std::string WidenAxis(uint16_t& maxXMHz, size_t n, unsigned extra, const char* kind) {
  // n * 75 / 3072 split so that no product overflows: a record read from a file may hold any number of
  // points.
  const uint64_t whole = static_cast<uint64_t>(n) / 3072, rest = static_cast<uint64_t>(n) % 3072;
  const uint64_t m = whole * 75 + rest * 75 / 3072 + extra;
  if (m <= maxXMHz) return std::string();
  const uint64_t widened = m + 5;
  maxXMHz = widened > std::numeric_limits<uint16_t>::max() ? std::numeric_limits<uint16_t>::max()
                                                           : static_cast<uint16_t>(widened);
  return Format("Found %s meas vector size = %llu, max X value (MHz) =%llu\n", kind,
                static_cast<unsigned long long>(n), static_cast<unsigned long long>(m));
}

void StoreMeas(std::vector<double>& x, std::vector<double>& y, const std::vector<chmon::tS_MeasSingleValue>& points,
               bool replace) {
  if (replace) {
    x.clear();
    y.clear();
    x.reserve(points.size());
    y.reserve(points.size());
    for (const chmon::tS_MeasSingleValue& p : points) {
      x.push_back(p.x);
      y.push_back(p.y);
    }
    return;
  }
  for (size_t i = 0; i < points.size(); ++i) y.at(i) = points[i].y;
}

void CarrierPathCurves::Reset(bool current) {
  xMin.clear();
  yMin.clear();
  xMax.clear();
  yMax.clear();
  if (current) {
    xCur.clear();
    yCur.clear();
  }
  gainMin = 100;
  gainMax = -100;
}

namespace {

// Starts an extreme curve over from the record (nothing drawn this time) or folds the record into it;
// true when the curve is to be shown.
template <class Better>
bool FoldExtreme(std::vector<double>& x, std::vector<double>& y, const std::vector<chmon::tS_MeasSingleValue>& points,
                 Better better) {
  if (x.empty() || x.size() != points.size()) {
    StoreMeas(x, y, points, true);
    return false;
  }
  for (size_t i = 0; i < points.size(); ++i)
    if (better(points[i].y, y[i])) y[i] = points[i].y;
  return true;
}

}  // namespace

CarrierDrawResult DrawCarrierRecord(CarrierPathCurves& c, const chmon::tS_MeasData& record, ICurvePlot& plot,
                                    const RangeSpec& range, uint16_t& maxXMHz, bool showOnlyLast) {
  CarrierDrawResult result;
  // The plot's curves are views on the lists refilled below: none may survive the refill.
  plot.RemoveAllCurves();

  const size_t n = record.values.size();
  result.axisMessage = WidenAxis(maxXMHz, n, range.extraMHz, range.kind);
  plot.AddRangeCurve(CurveRole::RangeUpper, range.x0, range.y0, maxXMHz, range.yUpper);
  plot.AddRangeCurve(CurveRole::RangeLower, range.x0, range.y0, maxXMHz, range.yLower);

  StoreMeas(c.xCur, c.yCur, record.values, c.xCur.empty() || c.xCur.size() != n);
  if (n == 0) return result;  // no curve over zero points: the range curves stay alone
  plot.AddViewCurve(CurveRole::Current, c.xCur.data(), c.yCur.data(), n);
  double sum = 0;
  for (double v : c.yCur) sum += v;
  result.average = sum / static_cast<double>(n);
  result.drawn = true;

  if (FoldExtreme(c.xMin, c.yMin, record.values, [](double a, double b) { return a < b; })) {
    result.minShown = !showOnlyLast;
    if (result.minShown) plot.AddViewCurve(CurveRole::Min, c.xMin.data(), c.yMin.data(), n);
  }
  if (FoldExtreme(c.xMax, c.yMax, record.values, [](double a, double b) { return a > b; })) {
    result.maxShown = !showOnlyLast;
    if (result.maxShown) plot.AddViewCurve(CurveRole::Max, c.xMax.data(), c.yMax.data(), n);
  }

  if (record.rx_gain < c.gainMin) c.gainMin = record.rx_gain;
  if (record.rx_gain > c.gainMax) c.gainMax = record.rx_gain;
  return result;
}

}  // namespace carrierview
