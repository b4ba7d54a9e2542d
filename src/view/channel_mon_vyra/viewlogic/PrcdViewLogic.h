// What the precoding viewer (precoding angles in degrees per carrier: THETA and PHI of eigen-
// beamforming, or PSI and THETA of a receive or transmit tone map) decides without a window: the plot
// a record goes to, its curves, the filtered curve kept from the last filtered record of the same
// angles, the info text, the save order and the names of frame and plots.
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

class PrcdViewLogic {
 public:
  static constexpr int kPlots = 2;  // upper plot 0 to 90 degrees, lower plot -180 to 180 degrees

  // measType: PRCD_MEASURE (which also takes PRCD_FILT_MEASURE records), PRECO_TM_RX_MEASURE or
  // PRECO_TM_TX_MEASURE.
  explicit PrcdViewLogic(chmon::ChannelMeasureType measType);

  // The plot of a record's angle: angles 0 and 2 on the upper plot (0), every other angle on the lower.
  static int PlotOf(const chmon::tS_MeasData& record);

  // For a record that passed the base's acceptance test: its plot, or -1 when its interval's bit is
  // clear in intervalMask (an interval beyond 7 has no bit). The path does not filter.
  int Accept(const chmon::tS_MeasData& record, uint8_t intervalMask) const;

  struct Drawn {
    enum Outcome {
      kStored,   // a filtered record, kept for the plot's next record; the screen does not change
      kCleared,  // a record without points: the plot keeps its two range curves, the text its content
      kDrawn,    // the record's curve (and the filtered one), the info text below
    };
    Outcome outcome = kStored;
    int plot = 0;
    std::string infoText;  // kDrawn
    std::string axisMessage;
  };

  // Draws a record on its plot (Accept gave that plot). A PRCD_MEASURE record keeps the record as the
  // plot's last one, removes the plot's curves, takes in the filtered points waiting for that plot (only
  // now: the curves that viewed the old lists are gone), widens the axis, adds the range curves, its
  // own curve and, with filtered points and unless showOnlyLast, the brown filtered curve, then the
  // info text ending with timeText. A PRCD_FILT_MEASURE record only waits for the next record of its
  // plot and does not touch the plot.
  Drawn Draw(const chmon::tS_MeasData& record, ICurvePlot& plot, uint16_t& maxXMHz, uint8_t intervalMask,
             bool showOnlyLast, const std::string& timeText);

  // The stored records with their dialog captions: plot 0, then plot 1 (the save skips a record
  // without points).
  std::array<SaveEntry, kPlots> SaveEntries() const;

  // "PRCD Rx", "Rx TM PRCD" or "Tx TM PRCD", with " Offline Viewer" for an offline viewer.
  std::string FrameTitle(bool offline) const;
  // The names of the two plots, y label "Degrees"; both named at construction and on a resize.
  std::array<PlotConfig, kPlots> PlotConfigs() const;

  const chmon::tS_MeasData& LastMeas(int plot) const { return m_last[plot]; }
  const std::vector<double>& FilteredY(int plot) const { return m_plots[plot].yFilt; }
  const std::vector<double>& CurrentY(int plot) const { return m_plots[plot].yCur; }

 private:
  struct PlotLists {
    std::vector<double> xFilt, yFilt, xCur, yCur;
    // Points of the last filtered record, taken into xFilt and yFilt once the plot's curves are
    // removed by its next record.
    std::vector<chmon::tS_MeasSingleValue> pendingFilt;
    bool hasPendingFilt = false;
  };

  chmon::ChannelMeasureType m_measType;
  std::array<PlotLists, kPlots> m_plots;
  std::array<chmon::tS_MeasData, kPlots> m_last;  // filtered records are not kept
};

}  // namespace carrierview
