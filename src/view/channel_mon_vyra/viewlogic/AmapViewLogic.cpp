// Amplitude-map viewer rules: the map and disabled-carrier curves, info text, saved record, names.
#include "AmapViewLogic.h"

namespace carrierview {

AmapViewLogic::AmapViewLogic() : m_last(EmptyStoredRecord()) {}

AmapViewLogic::Drawn AmapViewLogic::Draw(const chmon::tS_MeasData& record, ICurvePlot& plot, uint16_t& maxXMHz,
                                         const std::string& timeText) {
  Drawn out;
  // The record is kept before anything is checked, so even a record without points becomes the one
  // "Save as" offers.
  m_last = record;
  // Both curves view the lists refilled below: they go first.
  plot.RemoveAllCurves();

  const size_t n = record.values.size();
  out.axisMessage = WidenAxis(maxXMHz, n, 2, "AMAP");
  plot.AddRangeCurve(CurveRole::RangeUpper, 1, 0, maxXMHz, 6);
  plot.AddRangeCurve(CurveRole::RangeLower, 1, 0, maxXMHz, -60);

  // The last argument is true when the lists are new or the point count changed since the previous
  // record.
  StoreMeas(m_xCur, m_yCur, record.values, m_xCur.empty() || m_xCur.size() != n);
  // No points: the outcome stays kCleared with only the two range curves, and the info text is
  // left empty.
  if (n == 0) return out;
  plot.AddViewCurve(CurveRole::AmplitudeMap, m_xCur.data(), m_yCur.data(), n);
  out.outcome = Drawn::kMapOnly;

  const size_t k = record.disabledCarriers.size();
  StoreMeas(m_xDisabled, m_yDisabled, record.disabledCarriers, m_xDisabled.empty() || m_xDisabled.size() != k);
  // A map without disabled carriers ends as kMapOnly: it has no info text, and SetFitting is not
  // called.
  if (k == 0) return out;
  plot.AddViewCurve(CurveRole::DisabledCarriers, m_xDisabled.data(), m_yDisabled.data(), k);

  out.outcome = Drawn::kDrawn;
  out.infoText = Format("Found %u disabled carriers\n", record.nDisabledCarriers);
  out.infoText += "Last rx at " + timeText;
  plot.SetFitting(false);
  return out;
}

std::string AmapViewLogic::FrameTitle(bool offline) {
  return offline ? "AMAP Vector and Disabled Carriers Offline Viewer" : "AMAP Vector and Disabled Carriers";
}

}  // namespace carrierview
