// What the BLER chart viewer (block error rates of a link per beacon interval and per slot, 50 Hz or
// 60 Hz mains) decides without a window: the layout of a record, the size checks that refuse it, the
// running minimum and maximum of the average per interval, the seven charts and the info text.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "ChartSpec.h"
#include "meas_data.h"

namespace statsview {

// Intervals and slots of the beacon period: 8 and 160 on 50 Hz mains, 6 and 120 on 60 Hz.
struct BlerLayout {
  bool is60Hz;
  unsigned intervals;  // I
  unsigned slots;      // S; a quarter of the beacon period holds S / 4 slots, 5 per interval
};
BlerLayout BlerLayoutOf(bool is60Hz);

// Category labels, made once: "i0".."i7" and "i0".."i5" for the intervals; for the slots "i" and the
// interval number (n / 5 mod I) at every fifth slot n, empty texts between.
extern const std::vector<std::string> BLERAverage8Intervals;
extern const std::vector<std::string> BLERAverage6Intervals;
extern const std::vector<std::string> namesXAxisIntervals;       // 160 slots
extern const std::vector<std::string> namesXAxisIntervals60Hz;   // 120 slots

// The BLER lists of a record in the order they are checked, with their expected sizes in a layout.
struct BlerCheckedField {
  const char* name;
  std::vector<double> chmon::tS_BLERData::*field;
  enum Size { kIntervals, kSlots, kZoom, kIntervalsBySlots } size;
};
constexpr size_t kBlerCheckedFields = 19;
extern const BlerCheckedField kBlerChecks[kBlerCheckedFields];
constexpr size_t kBlerZoomSlots = 40;  // the quarter-period lists hold 40 values in both layouts
size_t ExpectedSize(const BlerCheckedField& check, const BlerLayout& layout);

// The index into kBlerChecks of the first list whose size does not fit the layout, or -1.
int FirstBlerSizeMismatch(const chmon::tS_BLERData& data, const BlerLayout& layout);

// The charts in the order their panes are added.
enum BlerChart {
  kBlerAverage,        // "Average BLER"
  kBlerFirstBlocks,    // "First blocks BLER in all beacon period"
  kBlerAllBlocks,      // "All blocks BLER in all beacon period"
  kBlerQuarter,        // "Average first blocks BLER mapped on 1/4 beacon period"
  kBlerRxFirstBlocks,  // "Rx First blocks"
  kBlerRxAllBlocks,    // "Rx all blocks"
  kBlerRxAllBlocksOK,  // "Rx All blocks OK"
  kBlerCharts
};
extern const char* const kBlerPaneCaptions[kBlerCharts];

// Series colours of the two "Rx" charts: the TMI runs 0 to 7, then "eoi" and "eos".
extern const Rgb kBlerTmiColours[8];

class BlerViewLogic {
 public:
  BlerViewLogic();

  struct Shown {
    std::array<ChartSpec, kBlerCharts> charts;
    std::string infoText;
    std::string lastMeasTime;  // "%s,\n%s" of the time and date shown
  };
  // Shows a record that passed the base's acceptance test: false (nothing changed) when a list's size
  // does not fit the layout its 60 Hz flag selects; else keeps it as the last record, updates the
  // minimum and maximum of its intervals and fills `out`. timeText and dateText: the present local
  // time ("%X") and date ("%x").
  bool Apply(const chmon::tS_MeasData& record, const std::string& remoteMac, const std::string& timeText,
             const std::string& dateText, Shown& out);
  // Apply in two steps: Take keeps the record and updates the minimum and maximum (false, nothing
  // changed, for a record of the wrong sizes); Show fills `out` from the last record taken.
  bool Take(const chmon::tS_MeasData& record);
  void Show(const std::string& remoteMac, const std::string& timeText, const std::string& dateText,
            Shown& out) const;

  const std::array<double, 8>& MinAverage() const { return m_min; }
  const std::array<double, 8>& MaxAverage() const { return m_max; }
  const chmon::tS_MeasData& LastMeas() const { return m_last; }

  // The parts of Apply, for tests and the benchmark.
  void BuildCharts(const chmon::tS_MeasData& record, const BlerLayout& layout,
                   std::array<ChartSpec, kBlerCharts>& charts) const;
  static std::string InfoText(const chmon::tS_MeasData& record, const BlerLayout& layout, const std::string& remoteMac,
                              const std::string& whenText);

  // "BLER stats for " + targetMac, with " Offline Viewer" for an offline viewer.
  static std::string FrameTitle(const std::string& targetMac, bool offline);

 private:
  std::array<double, 8> m_min, m_max;
  chmon::tS_MeasData m_last;
};

}  // namespace statsview
