// The statistics viewers' record logic as the viewer-record fuzz target drives it (BLER, FLR, channel
// overview): every record read from a file, with the flags a file record gets before it reaches a
// viewer, through the viewer's checks; every chart and text it would show read in full.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "BlerViewLogic.h"
#include "FlrViewLogic.h"
#include "OverviewViewLogic.h"
#include "ViewerFileRules.h"
#include "meas_data.h"

namespace viewer_fuzz {

// Reads every label and value of a chart; a series whose length differs from the labels' is a fault.
inline double TouchChart(const statsview::ChartSpec& c) {
  double s = static_cast<double>(c.barWidth);
  for (const std::string& l : c.Labels()) s += static_cast<double>(l.size());
  for (const statsview::SeriesSpec& serie : c.series) {
    if (serie.values.size() != c.Labels().size()) __builtin_trap();
    for (double v : serie.values) s += v;
  }
  return s;
}

inline double FeedBler(const std::vector<chmon::tS_MeasData>& records, const uint8_t*, size_t) {
  statsview::BlerViewLogic logic;
  double sum = 0;
  for (chmon::tS_MeasData r : records) {
    if (r.type != chmon::BLER_MEASURE) continue;
    vyra_view::SetFlagsOfFileRecord(r);
    statsview::BlerViewLogic::Shown shown;
    if (!logic.Apply(r, r.MC, "00:00:00", "01/01/70", shown)) continue;
    for (const statsview::ChartSpec& c : shown.charts) sum += TouchChart(c);
    sum += static_cast<double>(shown.infoText.size());
  }
  for (int k = 0; k < 8; ++k) sum += logic.MinAverage()[k] + logic.MaxAverage()[k];
  return sum;
}

inline double FeedFlr(const std::vector<chmon::tS_MeasData>& records, const uint8_t*, size_t) {
  statsview::FlrViewLogic logic;
  int32_t count = 0;
  double sum = 0;
  for (chmon::tS_MeasData r : records) {
    if (r.type != chmon::FLR_STATS_MEASURE) continue;
    vyra_view::SetFlagsOfFileRecord(r);
    statsview::FlrViewLogic::Shown shown;
    if (!logic.Apply(r, r.MC, "00:00:00", "01/01/70", count, shown)) continue;
    for (const statsview::ChartSpec& c : shown.charts) sum += TouchChart(c);
    sum += static_cast<double>(shown.infoText.size());
  }
  return sum + count;
}

inline double FeedOverview(const std::vector<chmon::tS_MeasData>& records, const uint8_t*, size_t) {
  double sum = 0;
  for (chmon::tS_MeasData r : records) {
    if (r.type != chmon::OVERVIEW_MEASURE) continue;
    vyra_view::SetFlagsOfFileRecord(r);
    const statsview::OverviewTexts t = statsview::FormatOverview(r);
    for (const std::string& f : t.fields) sum += static_cast<double>(f.size());
    for (const auto& column : t.grid)
      for (const std::string& cell : column) sum += static_cast<double>(cell.size());
  }
  return sum;
}

}  // namespace viewer_fuzz
