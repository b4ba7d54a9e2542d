// What the FLR chart viewer (lost start-of-frame delimiters and selective acknowledgements of a link, per
// slot) decides without a window: which records it shows, the slot labels, the bar width, the three
// charts and the info text with its record counter.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ChartSpec.h"
#include "meas_data.h"

namespace statsview {

enum FlrChart {
  kFlrLostSOF,            // "Ratio of lost SOF reported by remote STA (in %)"
  kFlrLostSACK,           // "Ratio of all Lost SACK (in %)"
  kFlrEstimatedLostSACK,  // "Estimation of Lost SACK that were sent by remote STA (in %)"
  kFlrCharts
};
extern const char* const kFlrPaneCaptions[kFlrCharts];

// A record carries at most this many slots (a 16-bit count on the wire).
constexpr size_t kFlrMaxSlots = 65535;

class FlrViewLogic {
 public:
  struct Shown {
    std::array<ChartSpec, kFlrCharts> charts;
    std::string infoText;
    std::string lastMeasTime;  // "%s,\n%s\n\n" of the time and date shown
  };
  // Shows a record that passed the base's acceptance test: false (nothing changed, not even measCount)
  // unless its three per-slot lists are non-empty, of one length n and n is at most 65,535. Else keeps
  // it, rebuilds the slot labels when n changed, counts it in measCount and fills `out`. The three
  // charts share the one label list (ChartSpec::sharedLabels), the same object until n changes.
  bool Apply(const chmon::tS_MeasData& record, const std::string& remoteMac, const std::string& timeText,
             const std::string& dateText, int32_t& measCount, Shown& out);

  // Bar width for n slots: 834 / n pixels (the chart kit draws a width below one pixel one pixel wide).
  static int BarWidth(size_t slots);
  // n labels: the slot number at every fifth slot, empty texts between.
  static std::vector<std::string> MakeSlotLabels(size_t slots);

  const std::vector<std::string>& SlotLabels() const;
  unsigned LabelBuilds() const { return m_labelBuilds; }  // how often the labels were rebuilt
  const chmon::tS_MeasData& LastMeas() const { return m_last; }
  bool HasLastMeas() const { return m_hasLast; }

  // "FLR stats for " + targetMac, with " Offline Viewer" for an offline viewer.
  static std::string FrameTitle(const std::string& targetMac, bool offline);

 private:
  std::shared_ptr<const std::vector<std::string>> m_slotLabels;
  unsigned m_labelBuilds = 0;
  chmon::tS_MeasData m_last;
  bool m_hasLast = false;
};

}  // namespace statsview
