// What the amplitude-map viewer (the target adapter's level per carrier in dB and its disabled
// carriers) decides without a window: its two curves over its own lists, the info text and the record
// it saves. The measurement names no remote adapter: the viewer takes records whatever their MC and
// its plot title names the target only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "CarrierCurves.h"
#include "CfrViewLogic.h"
#include "ViewerPlotConfig.h"
#include "meas_data.h"

namespace carrierview {

class AmapViewLogic {
 public:
  AmapViewLogic();

  struct Drawn {
    enum Outcome {
      kCleared,  // no amplitude-map points: the range curves only
      kMapOnly,  // the amplitude map without a disabled-carrier list
      kDrawn,    // both curves and the info text
    };
    Outcome outcome = kCleared;
    std::string infoText;  // kDrawn
    std::string axisMessage;
  };
  // Draws a record that passed the base's acceptance test: keeps it, removes the plot's curves, widens
  // the axis, adds the range curves, the amplitude map and the disabled carriers, then the info text
  // ending with timeText. Every record replaces the whole picture.
  Drawn Draw(const chmon::tS_MeasData& record, ICurvePlot& plot, uint16_t& maxXMHz, const std::string& timeText);

  // The record "Save as" offers; before the first record it has no points and no dialog opens.
  SaveEntry SaveEntryOf() const { return {&m_last, "Save AMAP measurement"}; }

  // "AMAP Vector and Disabled Carriers", with " Offline Viewer" for an offline viewer.
  static std::string FrameTitle(bool offline);
  // The plot's name and y label, at construction and on a resize.
  static PlotConfig PlotConfigOf() { return {0, "AMAP vector", "dB"}; }

  const chmon::tS_MeasData& LastMeas() const { return m_last; }

 private:
  std::vector<double> m_xCur, m_yCur, m_xDisabled, m_yDisabled;
  chmon::tS_MeasData m_last;
};

}  // namespace carrierview
