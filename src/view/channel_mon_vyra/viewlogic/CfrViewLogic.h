// What the CFR viewer (channel frequency response, module or phase, per MIMO path) decides without a
// window: the path a record goes to, its curves, the gain extremes, the AGC step counts, the info text,
// the reset, the save order and the names of frame and plots.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "CarrierCurves.h"
#include "meas_data.h"

namespace carrierview {

// Number of AGC steps the chart counts: AGC codes 2 to 21, gains -12 to 45 dB.
constexpr int kAgcSteps = 20;

// The chart's category names, one per step ("-12" to "45").
extern const char* const kAgcStepLabels[kAgcSteps];

// The step (0 to 19) that counts a receive gain: AGC code (gain + 18) / 3 truncated toward zero, held to
// codes 2 to 21, so gains below -12 dB count in the first step and above 47 dB in the last. Computed in
// 64 bits, so any 32-bit gain a file holds gives a step.
int AgcStepIndex(int32_t rxGain);

// A record to save and the caption of its save dialog.
struct SaveEntry {
  const chmon::tS_MeasData* record;
  const char* caption;
};

class CfrViewLogic {
 public:
  static constexpr int kPaths = 4;  // paths 11, 12, 21, 22 at indexes 0 to 3

  // measType: CFR_MODULE_MEASURE or CFR_PHASE_MEASURE (anything but 1 is shown as phase).
  CfrViewLogic(chmon::ChannelMeasureType measType, bool addPath2);

  // For a record that passed the base's acceptance test: the path index (path & 3) it is drawn on, or
  // -1 when its interval's bit is clear in intervalMask, or its path is not 0 while alternate paths are
  // not shown.
  int PathOf(const chmon::tS_MeasData& record, uint8_t intervalMask) const;

  struct Drawn {
    int path = -1;
    bool drawn = false;     // false: no points; info text and chart keep what they show
    std::string infoText;   // when drawn
    std::string axisMessage;
  };
  // Draws a record on its path's plot (PathOf must have given that path): stores it as the path's last
  // record, draws its curves, counts its AGC step and writes the info text ending with timeText (the
  // present local time of day).
  Drawn Draw(const chmon::tS_MeasData& record, ICurvePlot& plot, uint16_t& maxXMHz, uint8_t intervalMask,
             bool showOnlyLast, const std::string& timeText);

  // Forgets every list (current curves too), AGC count and gain extreme; returns the stored records to
  // draw again, in the order paths 11, 22, 12, 21. Curves still shown stay valid (storage kept).
  std::vector<chmon::tS_MeasData> ResetMinMax();

  // The stored records with their dialog captions, in the order 11, 22, 12, 21 (the save skips a record
  // without points).
  std::array<SaveEntry, kPaths> SaveEntries() const;

  const std::array<double, kAgcSteps>& AgcHisto(int path) const { return m_agcHisto[path]; }
  const CarrierPathCurves& Curves(int path) const { return m_curves[path]; }
  const chmon::tS_MeasData& LastMeas(int path) const { return m_last[path]; }

  // "CFR Module" or "CFR Phase".
  std::string BaseName() const;
  // The base name, with " Offline Viewer" for an offline viewer.
  std::string FrameTitle(bool offline) const;
  // Name of the plot of a path: with alternate paths the base name and " Path11" (" Path12", " Path21",
  // " Path22"); the one plot of a viewer without them takes the frame title and " Path11".
  std::string PlotName(int path, bool offline) const;

  // The text of an interval mask: "Interval mask: (i0..i7)=(1 0 ...)\n".
  static std::string IntervalMaskLine(uint8_t mask);

  bool IsModule() const { return m_measType == chmon::CFR_MODULE_MEASURE; }
  bool AddPath2() const { return m_addPath2; }
  const RangeSpec& Range() const { return m_range; }

 private:
  chmon::ChannelMeasureType m_measType;
  bool m_addPath2;
  RangeSpec m_range;
  std::array<CarrierPathCurves, kPaths> m_curves;
  std::array<std::array<double, kAgcSteps>, kPaths> m_agcHisto{};
  std::array<chmon::tS_MeasData, kPaths> m_last;  // by path index: 11, 12, 21, 22
};

}  // namespace carrierview
