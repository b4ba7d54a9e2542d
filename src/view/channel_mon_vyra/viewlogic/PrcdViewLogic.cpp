// Precoding viewer rules: plots by angle, filtered curve, info text, save order and names.
#include "PrcdViewLogic.h"

namespace carrierview {

namespace {

// The range curves of each plot end at these angles (both start at (0, 0)).
constexpr double kUpper[PrcdViewLogic::kPlots] = {90, 180};
constexpr double kLower[PrcdViewLogic::kPlots] = {0, -180};

CurveRole RoleOf(chmon::ChannelMeasureType type) {
  switch (type) {
    case chmon::PRECO_TM_RX_MEASURE:
      return CurveRole::TmRxAngle;
    case chmon::PRECO_TM_TX_MEASURE:
      return CurveRole::TmTxAngle;
    default:
      return CurveRole::PrcdAngle;
  }
}

}  // namespace

PrcdViewLogic::PrcdViewLogic(chmon::ChannelMeasureType measType) : m_measType(measType) {
  for (auto& r : m_last) r = EmptyStoredRecord();
}

int PrcdViewLogic::PlotOf(const chmon::tS_MeasData& record) {
  // Bit 1 set or cleared: THETA (0) and the tone map's angle 2 go up, PHI (1) and angle 3 down. A
  // file may hold any number; every one but 0 and 2 goes to the lower plot.
  return (static_cast<uint32_t>(record.angle) & ~2u) == 0 ? 0 : 1;
}

int PrcdViewLogic::Accept(const chmon::tS_MeasData& record, uint8_t intervalMask) const {
  if (record.interval > 7 || !(intervalMask & (1u << record.interval))) return -1;
  return PlotOf(record);
}

PrcdViewLogic::Drawn PrcdViewLogic::Draw(const chmon::tS_MeasData& record, ICurvePlot& plot, uint16_t& maxXMHz,
                                         uint8_t intervalMask, bool showOnlyLast, const std::string& timeText) {
  Drawn out;
  const int a = PlotOf(record);
  out.plot = a;
  PlotLists& l = m_plots[a];
  if (record.type == chmon::PRCD_FILT_MEASURE) {
    // The filtered curve on the screen may view xFilt and yFilt: refilling them now could move their
    // storage under it. The points wait for the plot's next record, which removes that curve first.
    l.pendingFilt = record.values;
    l.hasPendingFilt = true;
    return out;
  }
  m_last[a] = record;
  plot.RemoveAllCurves();
  if (l.hasPendingFilt) {
    StoreMeas(l.xFilt, l.yFilt, l.pendingFilt, l.xFilt.empty() || l.xFilt.size() != l.pendingFilt.size());
    l.pendingFilt.clear();
    l.hasPendingFilt = false;
  }

  const size_t n = record.values.size();
  out.axisMessage = WidenAxis(maxXMHz, n, 2, "PRCD");
  plot.AddRangeCurve(CurveRole::RangeUpper, 0, 0, maxXMHz, kUpper[a]);
  plot.AddRangeCurve(CurveRole::RangeLower, 0, 0, maxXMHz, kLower[a]);

  StoreMeas(l.xCur, l.yCur, record.values, l.xCur.empty() || l.xCur.size() != n);
  out.outcome = Drawn::kCleared;
  if (n == 0) return out;
  plot.AddViewCurve(RoleOf(record.type), l.xCur.data(), l.yCur.data(), n);

  const bool prcd = record.type == chmon::PRCD_MEASURE;
  if (prcd && !l.xFilt.empty() && !showOnlyLast)
    plot.AddViewCurve(CurveRole::FilteredAngle, l.xFilt.data(), l.yFilt.data(), l.xFilt.size());

  out.outcome = Drawn::kDrawn;
  out.infoText = CfrViewLogic::IntervalMaskLine(intervalMask);
  if (prcd) {
    if (record.path == 12)
      out.infoText += "Precoding angles for Eigen-beamforming Tx\n";
    else
      out.infoText += Format("Precoding angles for SISO path %u Tx\n", (record.path & 4) ? 2u : 1u);
  }
  out.infoText += Format("Last rx on interval %d at ", record.interval) + timeText;
  plot.SetFitting(false);
  return out;
}

std::array<SaveEntry, PrcdViewLogic::kPlots> PrcdViewLogic::SaveEntries() const {
  if (m_measType == chmon::PRCD_MEASURE)
    return {{{&m_last[0], "Save THETA Angle measurement"}, {&m_last[1], "Save PHI Angle measurement"}}};
  return {{{&m_last[0], "Save Tone Map PSI Angle measurement"}, {&m_last[1], "Save Tone Map THETA Angle measurement"}}};
}

std::string PrcdViewLogic::FrameTitle(bool offline) const {
  std::string title = m_measType == chmon::PRCD_MEASURE        ? "PRCD Rx"
                      : m_measType == chmon::PRECO_TM_RX_MEASURE ? "Rx TM PRCD"
                                                                 : "Tx TM PRCD";
  return offline ? title + " Offline Viewer" : title;
}

std::array<PlotConfig, PrcdViewLogic::kPlots> PrcdViewLogic::PlotConfigs() const {
  if (m_measType == chmon::PRCD_MEASURE) return {{{0, "THETA Angles", "Degrees"}, {1, "PHI Angles", "Degrees"}}};
  const std::string side = m_measType == chmon::PRECO_TM_RX_MEASURE ? "Rx" : "Tx";
  return {{{0, side + " Tone Map PSI Angles", "Degrees"}, {1, side + " Tone Map THETA Angles", "Degrees"}}};
}

}  // namespace carrierview
