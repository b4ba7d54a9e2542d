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
  const size_t n = record.values.size();
  for (size_t i = 0; i < n; ++i) {
    out += TruncatedValueText(record.values[i].y);
    out += ' ';
    if ((i + 1) % kLogValuesPerLine == 0 && i + 1 < n) out += '\n';
  }
  out += '\n';
  return out;
}

namespace {

// Characters of UTF-8 text (what the window counts its positions in): every byte but the continuations.
size_t Chars(const char* text, size_t bytes) {
  size_t chars = 0;
  for (size_t i = 0; i < bytes; ++i)
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) ++chars;
  return chars;
}

}  // namespace

std::string NotShownText(uint64_t count) {
  return std::to_string(count) + (count == 1 ? " record" : " records") + " not shown\n";
}

void DataLogWindow::Add(std::string text) {
  m_waitingBytes += text.size();
  m_waiting.push_back(std::move(text));
  // The newest record always waits whole; older ones not begun make room for it.
  while (m_waitingBytes > kWaitingBytes && m_waiting.size() > 1) {
    m_waitingBytes -= m_waiting.front().size();
    m_waiting.pop_front();
    ++m_leftOut;
  }
}

DataLogWindow::Piece DataLogWindow::Next() {
  Piece piece;
  size_t appended = 0;  // characters
  const auto append = [&](const char* text, size_t bytes) {
    piece.text.append(text, bytes);
    const size_t chars = Chars(text, bytes);
    m_shown.back() += chars;
    appended += chars;
  };
  while (piece.text.size() < kPieceBytes) {
    if (m_currentAt == m_current.size()) {
      if (m_waiting.empty()) break;
      // The records left out, in their place: a line of their own.
      if (m_leftOut) {
        const std::string note = NotShownText(m_leftOut);
        m_leftOut = 0;
        m_shown.push_back(0);
        append(note.data(), note.size());
      }
      m_current = std::move(m_waiting.front());
      m_currentAt = 0;
      m_waitingBytes -= m_current.size();
      m_waiting.pop_front();
      m_shown.push_back(0);
      continue;
    }
    // Whole lines that fit in what is left of the piece; a piece takes its first line whatever its length.
    const size_t room = kPieceBytes - piece.text.size();
    size_t take = m_current.size() - m_currentAt;
    if (take > room) {
      const size_t end = m_current.rfind('\n', m_currentAt + room - 1);
      if (end != std::string::npos && end >= m_currentAt) {
        take = end + 1 - m_currentAt;
      } else if (piece.text.empty()) {
        const size_t line = m_current.find('\n', m_currentAt);
        if (line != std::string::npos) take = line + 1 - m_currentAt;
      } else {
        break;
      }
    }
    append(m_current.data() + m_currentAt, take);
    m_currentAt += take;
    if (m_currentAt == m_current.size()) {
      m_current.clear();
      m_currentAt = 0;
    }
  }
  m_shownChars += appended;
  // The window keeps the newest records whole within its bound, and the last one always.
  while (m_shownChars > kKeptChars && m_shown.size() > 1) {
    piece.removeFront += m_shown.front();
    m_shownChars -= m_shown.front();
    m_shown.pop_front();
  }
  return piece;
}

}  // namespace carrierview
