// The viewers' record logic as the viewer-record fuzz target drives it: one entry per viewer, each
// given every record read from the input and a few bytes that pick its menu choices. A viewer joins
// by adding its feeder to kViewerFeeders.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "AmapViewLogic.h"
#include "BitLoadingViewLogic.h"
#include "CfrViewLogic.h"
#include "FftViewLogic.h"
#include "PrcdViewLogic.h"
#include "RawDataViewLogic.h"
#include "SnifferViewLogic.h"
#include "SnrViewLogic.h"
#include "meas_data.h"
#include "stats_viewer_feeders.h"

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

// A plot that keeps views on the viewer's lists as a window does and reads every point of them on
// each change (a list refilled while still viewed shows as a use after free).
class TouchingPlot : public carrierview::ICurvePlot {
 public:
  void RemoveAllCurves() override {
    sum += Paint();
    m_views.clear();
  }
  void AddRangeCurve(carrierview::CurveRole, double x0, double y0, double x1, double y1) override {
    sum += Paint() + x0 + y0 + x1 + y1;
  }
  void AddViewCurve(carrierview::CurveRole, const double* x, const double* y, size_t n) override {
    if (n == 0) __builtin_trap();  // a curve over no points is never handed to a plot
    sum += Paint();
    m_views.push_back({x, y, n});
  }
  void SetFitting(bool) override {}
  double Paint() const {
    double s = 0;
    for (const View& v : m_views)
      for (size_t i = 0; i < v.n; ++i) s += v.x[i] + v.y[i];
    return s;
  }
  double sum = 0;

 private:
  struct View {
    const double* x;
    const double* y;
    size_t n;
  };
  std::vector<View> m_views;
};

// The CFR viewer (module and phase records): path filter, drawing, and the menu's interval toggles,
// last-or-all switch and min/max reset with the stored records drawn again.
inline double FeedCfr(const Records& records, const uint8_t* choices, size_t n) {
  const bool addPath2 = n > 0 && (choices[0] & 1);
  bool showOnlyLast = n > 0 && (choices[0] & 2);
  uint8_t mask = n > 1 ? choices[1] : 0xFF;
  carrierview::CfrViewLogic logic(n > 0 && (choices[0] & 4) ? chmon::CFR_PHASE_MEASURE : chmon::CFR_MODULE_MEASURE,
                                  addPath2);
  TouchingPlot plots[carrierview::CfrViewLogic::kPaths];
  uint16_t maxX = 30;
  size_t c = 2;
  auto show = [&](const chmon::tS_MeasData& r) {
    if (r.type != chmon::CFR_MODULE_MEASURE && r.type != chmon::CFR_PHASE_MEASURE) return;
    const int p = logic.PathOf(r, mask);
    if (p < 0) return;
    if (p >= carrierview::CfrViewLogic::kPaths || (p != 0 && !addPath2)) __builtin_trap();
    const auto drawn = logic.Draw(r, plots[p], maxX, mask, showOnlyLast, "00:00:00");
    if (drawn.path != p) __builtin_trap();
    plots[p].sum += static_cast<double>(drawn.infoText.size());
  };
  for (const chmon::tS_MeasData& r : records) {
    show(r);
    if (c >= n) continue;
    const uint8_t choice = choices[c++];
    if (choice < 8) mask ^= static_cast<uint8_t>(1u << choice);
    if (choice == 8) showOnlyLast = !showOnlyLast;
    if (choice == 9)
      for (const chmon::tS_MeasData& kept : logic.ResetMinMax()) show(kept);
  }
  double sum = maxX;
  for (int p = 0; p < carrierview::CfrViewLogic::kPaths; ++p) {
    sum += plots[p].sum + plots[p].Paint();
    for (double h : logic.AgcHisto(p)) sum += h;
  }
  return sum;
}

// The FFT viewer: path 1 or 2, drawing, the last-or-all switch and the min/max reset.
inline double FeedFft(const Records& records, const uint8_t* choices, size_t n) {
  carrierview::FftViewLogic logic(n > 0 && (choices[0] & 1));
  bool showOnlyLast = n > 0 && (choices[0] & 2);
  TouchingPlot plots[carrierview::FftViewLogic::kPaths];
  uint16_t maxX = 30;
  size_t c = 2;
  auto show = [&](const chmon::tS_MeasData& r) {
    if (r.type != chmon::FFT_MEASURE) return;
    const int q = logic.PathOf(r);
    if (q < 0) return;
    if (q >= carrierview::FftViewLogic::kPaths) __builtin_trap();
    plots[q].sum += static_cast<double>(logic.Draw(r, plots[q], maxX, showOnlyLast, "00:00:00").infoText.size());
  };
  for (const chmon::tS_MeasData& r : records) {
    show(r);
    if (c >= n) continue;
    const uint8_t choice = choices[c++];
    if (choice == 8) showOnlyLast = !showOnlyLast;
    if (choice == 9)
      for (const chmon::tS_MeasData& kept : logic.ResetMinMax()) show(kept);
  }
  double sum = maxX;
  for (const TouchingPlot& p : plots) sum += p.sum + p.Paint();
  return sum;
}

// The precoding viewer of each of its types: interval mask, last-or-all switch per record (it hides
// the filtered curve) and the registration type from the choices.
inline double FeedPrcd(const Records& records, const uint8_t* choices, size_t n) {
  static const chmon::ChannelMeasureType kTypes[3] = {chmon::PRCD_MEASURE, chmon::PRECO_TM_RX_MEASURE,
                                                      chmon::PRECO_TM_TX_MEASURE};
  const chmon::ChannelMeasureType measType = kTypes[(n > 2 ? choices[2] : 0) % 3];
  carrierview::PrcdViewLogic logic(measType);
  TouchingPlot plots[carrierview::PrcdViewLogic::kPlots];
  uint16_t maxX = 30;
  const uint8_t mask = n > 1 ? choices[1] : 0xFF;
  size_t i = 0;
  for (const chmon::tS_MeasData& r : records) {
    // The acceptance test: a precoding viewer also takes filtered precoding records.
    if (r.type != measType && !(measType == chmon::PRCD_MEASURE && r.type == chmon::PRCD_FILT_MEASURE)) continue;
    const int a = logic.Accept(r, mask);
    if (a < 0) continue;
    if (a >= carrierview::PrcdViewLogic::kPlots) __builtin_trap();
    const bool showOnlyLast = n > 0 && ((choices[0] >> (i++ % 8)) & 1);
    const auto d = logic.Draw(r, plots[a], maxX, mask, showOnlyLast, "00:00:00");
    if (d.plot != a) __builtin_trap();
    plots[a].sum += static_cast<double>(d.infoText.size() + d.axisMessage.size());
  }
  double sum = maxX;
  for (const TouchingPlot& p : plots) sum += p.sum + p.Paint();
  for (const auto& e : logic.SaveEntries()) sum += static_cast<double>(e.record->values.size());
  return sum;
}

// The bit-loading viewer, receive or transmit, with or without alternate paths.
inline double FeedBitLoading(const Records& records, const uint8_t* choices, size_t n) {
  const chmon::ChannelMeasureType measType = n > 2 && (choices[2] & 4) ? chmon::BL_TX_MEASURE : chmon::BL_RX_MEASURE;
  carrierview::BitLoadingViewLogic logic(measType, n > 0 && (choices[0] & 1));
  TouchingPlot plots[carrierview::BitLoadingViewLogic::kPaths];
  uint16_t maxX = 30;
  const uint8_t mask = n > 1 ? choices[1] : 0xFF;
  for (const chmon::tS_MeasData& r : records) {
    if (r.type != measType) continue;
    const int p = logic.PathOf(r, mask);
    if (p < 0) continue;
    if (p >= carrierview::BitLoadingViewLogic::kPaths || (p == 1 && !logic.AddPath2())) __builtin_trap();
    const auto d = logic.Draw(r, plots[p], maxX, mask, "00:00:00");
    plots[p].sum += static_cast<double>(d.infoText.size() + d.axisMessage.size());
  }
  double sum = maxX;
  for (int p = 0; p < carrierview::BitLoadingViewLogic::kPaths; ++p) {
    sum += plots[p].sum + plots[p].Paint();
    for (uint32_t b : logic.IntervalBps(p)) sum += b;
  }
  return sum;
}

// The amplitude-map viewer: every amplitude-map record, whatever its MC.
inline double FeedAmap(const Records& records, const uint8_t*, size_t) {
  carrierview::AmapViewLogic logic;
  TouchingPlot plot;
  uint16_t maxX = 30;
  for (const chmon::tS_MeasData& r : records) {
    if (r.type != chmon::AMAP_MEASURE) continue;
    const auto d = logic.Draw(r, plot, maxX, "00:00:00");
    plot.sum += static_cast<double>(d.infoText.size() + d.axisMessage.size());
  }
  return plot.sum + plot.Paint() + static_cast<double>(logic.SaveEntryOf().record->values.size()) + maxX;
}

// The sniffer viewer: records summed per second into a history whose tail curves view the lists; the
// range menu from the choices, a reset now and then, a held viewer counting on.
// The sniffer history in the fuzz targets: a few minutes, not a day, so that each input costs little and
// the full history's scrolling is reached.
constexpr size_t kFuzzSnifferHistory = 240;

inline double FeedSniffer(const Records& records, const uint8_t* choices, size_t n) {
  carrierview::SnifferViewLogic logic(n > 0 ? choices[0] : 0, kFuzzSnifferHistory);
  TouchingPlot plot;
  size_t c = 1;
  for (const chmon::tS_MeasData& r : records) {
    if (r.type != chmon::SNIFFER_MEASURE) continue;
    if (logic.Receive(r)) {
      plot.RemoveAllCurves();
      for (const auto& curve : logic.Curves()) plot.AddViewCurve(curve.role, curve.x, curve.y, curve.count);
    }
    if (c < n) {
      const uint8_t choice = choices[c++];
      if (choice < 12) logic.OnMenuId(carrierview::SnifferViewLogic::kFirstRangeId + choice);
      if (choice == 12) {  // "View Measure...": the curves go before the history starts over
        plot.RemoveAllCurves();
        logic.ResetPlotData(r.SecRecv);
      }
    }
  }
  return plot.sum + plot.Paint() + static_cast<double>(logic.TotalUse().size());
}

// The raw-data viewers: the curve with its minimum and maximum (menu redraws and resets from the
// choices), the bar values and labels, and the log text of every record.
inline double FeedRawData(const Records& records, const uint8_t* choices, size_t n) {
  carrierview::DataCurveLogic curve;
  carrierview::DataBarsLogic bars;
  TouchingPlot plot;
  int32_t count = 0;
  double sum = 0;
  size_t c = 0;
  chmon::tS_MeasData kept;
  for (const chmon::tS_MeasData& r : records) {
    if (r.type == chmon::DATA_CURVE_MEASURE) {
      kept = r;
      curve.Draw(r, plot, true, count);
      if (c < n) {
        const uint8_t choice = choices[c++];
        if (choice & 1) curve.ResetMinMax(plot);
        if (choice & 2) curve.Draw(kept, plot, false, count);
      }
    } else if (r.type == chmon::DATA_HISTO_MEASURE) {
      if (bars.Store(r)) {
        if (bars.Labels().size() != bars.Values().size()) __builtin_trap();
        sum += carrierview::DataBarsLogic::BarWidth(bars.Values().size());
      }
    } else if (r.type == chmon::DATA_LOG_MEASURE) {
      sum += static_cast<double>(carrierview::DataLogText(r, "00:00:00").size());
    }
  }
  return sum + plot.sum + plot.Paint() + count;
}

struct ViewerFeeder {
  const char* name;
  double (*feed)(const Records& records, const uint8_t* choices, size_t n);
};

inline const ViewerFeeder kViewerFeeders[] = {
    {"SNR", FeedSnr},
    {"CFR", FeedCfr},
    {"FFT", FeedFft},
    {"PRCD", FeedPrcd},
    {"BL", FeedBitLoading},
    {"AMAP", FeedAmap},
    {"Sniffer", FeedSniffer},
    {"RawData", FeedRawData},
    {"BLER", FeedBler},
    {"FLR", FeedFlr},
    {"Overview", FeedOverview},
};

}  // namespace viewer_fuzz
