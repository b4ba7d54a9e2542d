// The viewers' record logic as the viewer-record fuzz target drives it: one entry per viewer, each
// given every record read from the input and a few bytes that pick its menu choices. A viewer joins
// by adding its feeder to kViewerFeeders.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "SnrViewLogic.h"
#include "meas_data.h"

namespace viewer_fuzz {

using Records = std::vector<chmon::tS_MeasData>;

// Reads every point of a curve the viewer would draw (a freed or short list shows under the sanitizers).
inline double Touch(const carrierview::CurveLists& l) {
  if (l.x.size() != l.y.size()) __builtin_trap();
  double s = 0;
  for (size_t i = 0; i < l.y.size(); ++i) s += l.x[i] + l.y[i];
  return s;
}

inline double FeedSnr(const Records& records, const uint8_t* choices, size_t n) {
  carrierview::SnrViewLogic logic;
  carrierview::SnrViewFilter filter;
  filter.addPath2 = n > 0 && (choices[0] & 1);
  filter.showOnlyLast = n > 0 && (choices[0] & 2);
  filter.intervalMask = n > 1 ? choices[1] : 0xFF;
  double sum = 0;
  size_t c = 2;
  std::vector<carrierview::SnrDrawPlan> shown;  // what the plots still view
  for (const chmon::tS_MeasData& r : records) {
    // The viewer's acceptance test lets only its own types through.
    if (r.type != chmon::SNR_MEASURE && r.type != chmon::SNR_FILT_MEASURE && r.type != chmon::SNR_VARIANCE_MEASURE &&
        r.type != chmon::SNR_ALTER_MEASURE)
      continue;
    carrierview::SnrDrawPlan plan = logic.Apply(r, filter, "00:00:00");
    if (plan.path != 1 && plan.path != 2) __builtin_trap();
    if (plan.outcome == carrierview::SnrDrawPlan::kDrawn || plan.outcome == carrierview::SnrDrawPlan::kCleared)
      shown.clear();  // the path's curves were replaced: older plans' storage may go
    for (const auto& curve : plan.curves) sum += Touch(*curve.lists);
    for (const auto& plan2 : shown)
      for (const auto& curve : plan2.curves) sum += curve.lists->y.size();
    sum += static_cast<double>(plan.info.size());
    shown.push_back(std::move(plan));
    if (c < n) {
      uint8_t choice = choices[c++];
      if (choice < 9) logic.ToggleMenuItem(carrierview::SnrViewLogic::kFirstMenuId + choice);
      if (choice == 9) logic.ResetMinMax();
      if (choice == 10) {  // a menu event: both paths redrawn from the kept records, uncounted
        for (int path : {1, 2}) {
          logic.SetCountAgc(false);
          chmon::tS_MeasData kept = logic.Path(path).lastSnr;
          if (kept.type == chmon::SNR_MEASURE) shown.push_back(logic.Apply(kept, filter, "00:00:00"));
        }
        logic.SetCountAgc(true);
      }
    }
  }
  for (int path : {1, 2})
    for (double h : logic.Path(path).agcHistogram) sum += h;
  return sum;
}

struct ViewerFeeder {
  const char* name;
  double (*feed)(const Records& records, const uint8_t* choices, size_t n);
};

inline const ViewerFeeder kViewerFeeders[] = {
    {"SNR", FeedSnr},
};

}  // namespace viewer_fuzz
