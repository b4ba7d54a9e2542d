// What the FFT viewer (the spectrum the target adapter measures, per receive path, in dBm/Hz) decides
// without a window: the path a record goes to, its curves, gain extremes, info text, reset, save order
// and names.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "CarrierCurves.h"
#include "CfrViewLogic.h"
#include "meas_data.h"

namespace carrierview {

class FftViewLogic {
 public:
  static constexpr int kPaths = 2;  // path 1, path 2

  explicit FftViewLogic(bool addPath2);

  // For a record that passed the base's acceptance test: 0 for path 0, 1 for any other path, -1 when
  // that path is not shown. The interval mask is not consulted.
  int PathOf(const chmon::tS_MeasData& record) const;

  struct Drawn {
    int path = -1;
    bool drawn = false;  // false: no points; the info text keeps what it shows
    std::string infoText;
    std::string axisMessage;
  };
  // Draws a record on its path's plot (PathOf must not have given -1).
  Drawn Draw(const chmon::tS_MeasData& record, ICurvePlot& plot, uint16_t& maxXMHz, bool showOnlyLast,
             const std::string& timeText);

  // Forgets minimum, maximum and gain extremes of both paths (the current curves stay); returns the
  // stored records of path 1 and path 2 to draw again.
  std::vector<chmon::tS_MeasData> ResetMinMax();

  std::array<SaveEntry, kPaths> SaveEntries() const;

  // "FFT", with " Offline Viewer" for an offline viewer.
  static std::string FrameTitle(bool offline);
  // "FFT Path1 from " or "FFT Path2 from ": the plot title is this followed directly by the target MAC.
  static std::string PlotName(int path);

  const CarrierPathCurves& Curves(int path) const { return m_curves[path]; }
  const chmon::tS_MeasData& LastMeas(int path) const { return m_last[path]; }
  bool AddPath2() const { return m_addPath2; }
  static const RangeSpec& Range();

 private:
  bool m_addPath2;
  std::array<CarrierPathCurves, kPaths> m_curves;
  std::array<chmon::tS_MeasData, kPaths> m_last;
};

}  // namespace carrierview
