// What the bit-loading viewer (bits per carrier of the tone map a link uses to receive or to transmit,
// per path) decides without a window: which records it draws and on which path, their curves, the bits
// per symbol kept per interval, the info text, the save order and the names of frame and plots.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "CarrierCurves.h"
#include "CfrViewLogic.h"
#include "ViewerPlotConfig.h"
#include "meas_data.h"

namespace carrierview {

class BitLoadingViewLogic {
 public:
  static constexpr int kPaths = 2;  // path 1, path 2

  // measType: BL_RX_MEASURE (receive tone map) or BL_TX_MEASURE.
  BitLoadingViewLogic(chmon::ChannelMeasureType measType, bool addPath2);

  // For a record that passed the base's acceptance test: 0 for path 0, 1 for any other path, or -1
  // when its interval is 8 or more or its bit is clear in intervalMask, or when it is not on path 0
  // while alternate paths are not shown.
  int PathOf(const chmon::tS_MeasData& record, uint8_t intervalMask) const;

  struct Drawn {
    int path = -1;
    bool drawn = false;     // false: no points; the plot keeps its range curves, the text its content
    std::string infoText;   // when drawn
    std::string axisMessage;
  };
  // Draws a record on its path's plot (PathOf gave that path): keeps it as the path's last record,
  // removes the plot's curves, widens the axis, adds the range curves and the bit-loading curve, keeps
  // the record's bits per symbol for its interval and writes the info text ending with timeText.
  Drawn Draw(const chmon::tS_MeasData& record, ICurvePlot& plot, uint16_t& maxXMHz, uint8_t intervalMask,
             const std::string& timeText);

  // The stored records with their dialog captions, path 1 first (the save skips a record without
  // points).
  std::array<SaveEntry, kPaths> SaveEntries() const;

  // "Rx Bit Loading" or "Tx Bit Loading", with " Offline Viewer" for an offline viewer.
  std::string FrameTitle(bool offline) const;
  // The plots named at construction: path 1 (the frame title and " Path1"), with alternate paths also
  // path 2; y label "bpc".
  std::vector<PlotConfig> PlotConfigs(bool offline) const;
  // A resize names plot 1 again, and only plot 1.
  std::vector<PlotConfig> ResizePlotConfigs(bool offline) const;
  // Frame size: two plots side by side with alternate paths.
  int FrameWidth() const { return m_addPath2 ? 1320 : 600; }
  static constexpr int kFrameHeight = 440;

  const chmon::tS_MeasData& LastMeas(int path) const { return m_last[path]; }
  const std::array<uint32_t, 8>& IntervalBps(int path) const { return m_intervalBps[path]; }
  bool AddPath2() const { return m_addPath2; }

 private:
  chmon::ChannelMeasureType m_measType;
  bool m_addPath2;
  std::array<std::vector<double>, kPaths> m_x, m_y;
  std::array<chmon::tS_MeasData, kPaths> m_last;
  std::array<std::array<uint32_t, 8>, kPaths> m_intervalBps{};  // bits per symbol last received per interval
};

}  // namespace carrierview
