// Raw-data viewer rules: curve with minimum and maximum, bar values and labels, log lines.
#include "RawDataViewLogic.h"

#include <cinttypes>
#include <cmath>
#include <cstdio>

namespace carrierview {

std::string RawDataStatusText(uint32_t count, const std::string& timeText) {
  return Format("Received %u measure(s). Last reception at %s", count, timeText.c_str());
}

namespace {

// Lowers (or raises) the kept extreme point-wise when it has the record's length; otherwise restarts it
// from the record. True when the extreme is to be drawn.
template <class Better>
bool Follow(std::vector<double>& x, std::vector<double>& y, const std::vector<chmon::tS_MeasSingleValue>& points,
            Better better) {
  if (x.size() == points.size() && y.size() == points.size()) {
    for (size_t i = 0; i < points.size(); ++i)
      if (better(points[i].y, y[i])) y[i] = points[i].y;
    return true;
  }
  StoreMeas(x, y, points, true);
  return false;
}

}  // namespace

bool DataCurveLogic::Draw(const chmon::tS_MeasData& record, ICurvePlot& plot, bool count, int32_t& measCount) {
  // Every curve views the lists refilled below: they go first.
  plot.RemoveAllCurves();
  const size_t n = record.values.size();
  StoreMeas(m_curX, m_curY, record.values, m_curX.empty() || m_curX.size() != n);
  if (n == 0) return false;
  plot.AddViewCurve(CurveRole::Current, m_curX.data(), m_curY.data(), n);
  if (Follow(m_minX, m_minY, record.values, [](double v, double kept) { return v < kept; }))
    plot.AddViewCurve(CurveRole::Min, m_minX.data(), m_minY.data(), n);
  if (Follow(m_maxX, m_maxY, record.values, [](double v, double kept) { return v > kept; }))
    plot.AddViewCurve(CurveRole::Max, m_maxX.data(), m_maxY.data(), n);
  if (count) ++measCount;
  plot.SetFitting(false);
  return true;
}

void DataCurveLogic::ResetMinMax(ICurvePlot& plot) {
  plot.RemoveAllCurves();
  if (!m_curY.empty()) plot.AddViewCurve(CurveRole::Current, m_curX.data(), m_curY.data(), m_curY.size());
  m_minX.clear();
  m_minY.clear();
  m_maxX.clear();
  m_maxY.clear();
}

bool DataBarsLogic::Store(const chmon::tS_MeasData& record) {
  const size_t n = record.values.size();
  if (n == 0) return false;
  if (m_labels.size() != n) {
    m_labels.assign(n, std::string());
    for (size_t i = 0; i < n; i += 10) m_labels[i] = std::to_string(i);
  }
  m_values.resize(n);
  for (size_t i = 0; i < n; ++i) m_values[i] = record.values[i].y;
  return true;
}

std::string TruncatedValueText(double y) {
  if (std::isnan(y)) return "nan";
  if (std::isinf(y)) return y < 0 ? "-inf" : "inf";
  const double t = std::trunc(y);
  // Within the 64-bit range the integer itself; beyond it the double already is a whole number and
  // "%.0f" writes its every digit.
  if (t > -9223372036854775808.0 && t < 9223372036854775808.0)
    return std::to_string(static_cast<int64_t>(t));
  char buf[400];
  std::snprintf(buf, sizeof buf, "%.0f", t);
  return buf;
}

std::string DataLogText(const chmon::tS_MeasData& record, const std::string& timeText) {
  std::string out = "Rx at " + timeText + "\n";
  for (const chmon::tS_MeasSingleValue& v : record.values) {
    out += TruncatedValueText(v.y);
    out += ' ';
  }
  out += '\n';
  return out;
}

}  // namespace carrierview
