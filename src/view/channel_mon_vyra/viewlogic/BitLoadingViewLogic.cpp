// Bit-loading viewer rules: paths, interval filter, bits per symbol per interval, info text, names.
#include "BitLoadingViewLogic.h"

namespace carrierview {

BitLoadingViewLogic::BitLoadingViewLogic(chmon::ChannelMeasureType measType, bool addPath2)
    : m_measType(measType), m_addPath2(addPath2) {
  // Both paths start from the empty record, so before any record SaveEntries offers records
  // without points.
  for (auto& r : m_last) r = EmptyStoredRecord();
}

int BitLoadingViewLogic::PathOf(const chmon::tS_MeasData& record, uint8_t intervalMask) const {
  // The bits per symbol are kept per interval 0 to 7: a larger number is never drawn.
  if (record.interval >= 8 || !(intervalMask & (1u << record.interval))) return -1;
  // Every non-zero path counts as the second path; with addPath2 off, all of them are dropped.
  if (record.path != 0 && !m_addPath2) return -1;
  return record.path != 0 ? 1 : 0;
}

BitLoadingViewLogic::Drawn BitLoadingViewLogic::Draw(const chmon::tS_MeasData& record, ICurvePlot& plot,
                                                     uint16_t& maxXMHz, uint8_t intervalMask,
                                                     const std::string& timeText) {
  Drawn out;
  // Draw maps the path the same way PathOf does but does not check addPath2 or the mask, so the
  // caller must call PathOf first.
  const int p = record.path != 0 ? 1 : 0;
  out.path = p;
  m_last[p] = record;
  // The plot's curve views the lists refilled below: it goes first.
  plot.RemoveAllCurves();

  const size_t n = record.values.size();
  out.axisMessage = WidenAxis(maxXMHz, n, 2, "BL");
  plot.AddRangeCurve(CurveRole::RangeUpper, 0, 0, maxXMHz, 12);
  plot.AddRangeCurve(CurveRole::RangeLower, 0, 0, 0, 0);

  StoreMeas(m_x[p], m_y[p], record.values, m_x[p].empty() || m_x[p].size() != n);
  if (n == 0) return out;
  const CurveRole role = record.type == chmon::BL_RX_MEASURE ? CurveRole::BitLoadingRx : CurveRole::BitLoadingTx;
  plot.AddViewCurve(role, m_x[p].data(), m_y[p].data(), n);
  out.drawn = true;

  // PathOf keeps the interval below 8.
  std::array<uint32_t, 8>& bps = m_intervalBps[p];
  // Only the record's own interval is updated and the others keep earlier values. For example, a
  // record on interval 2 with bps 500 changes i2 alone in the text.
  bps[record.interval & 7] = record.bps;
  out.infoText = Format("i0:%ubps i1:%ubps i2:%ubps i3:%ubps i4:%ubps i5:%ubps i6:%ubps i7:%ubps\n", bps[0], bps[1],
                        bps[2], bps[3], bps[4], bps[5], bps[6], bps[7]);
  out.infoText += "Req " + CfrViewLogic::IntervalMaskLine(intervalMask);
  out.infoText += "Valid TMI " + CfrViewLogic::IntervalMaskLine(record.valid_tmi);
  out.infoText += Format("Last Rx on int%d at ", record.interval) + timeText;
  plot.SetFitting(false);
  return out;
}

std::array<SaveEntry, BitLoadingViewLogic::kPaths> BitLoadingViewLogic::SaveEntries() const {
  if (m_measType == chmon::BL_RX_MEASURE)
    return {{{&m_last[0], "Save Rx Bit Loading Path 1 measurement"},
             {&m_last[1], "Save Rx Bit Loading Path 2 measurement"}}};
  // Any type other than BL_RX_MEASURE gets the Tx captions.
  return {{{&m_last[0], "Save Tx Bit Loading Path 1 measurement"},
           {&m_last[1], "Save Tx Bit Loading Path 2 measurement"}}};
}

std::string BitLoadingViewLogic::FrameTitle(bool offline) const {
  const std::string title = m_measType == chmon::BL_RX_MEASURE ? "Rx Bit Loading" : "Tx Bit Loading";
  return offline ? title + " Offline Viewer" : title;
}

std::vector<PlotConfig> BitLoadingViewLogic::PlotConfigs(bool offline) const {
  std::vector<PlotConfig> out = ResizePlotConfigs(offline);
  // The path 2 plot is named only here; ResizePlotConfigs leaves it out.
  if (m_addPath2) out.push_back({1, FrameTitle(offline) + " Path2", "bpc"});
  return out;
}

std::vector<PlotConfig> BitLoadingViewLogic::ResizePlotConfigs(bool offline) const {
  return {{0, FrameTitle(offline) + " Path1", "bpc"}};
}

}  // namespace carrierview
