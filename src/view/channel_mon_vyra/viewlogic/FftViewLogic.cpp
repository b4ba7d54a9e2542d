// FFT viewer rules: paths, info text, reset, save order and names.
#include "FftViewLogic.h"

namespace carrierview {

// Built once on first call and shared by every FftViewLogic; both range curves start at x = 1.
const RangeSpec& FftViewLogic::Range() {
  // The spectrum is shown from 1 MHz between -200 and -100 dBm/Hz; the axis widening adds nothing.
  static const RangeSpec range{1, -150, -100, -200, 0, "FFT"};
  return range;
}

FftViewLogic::FftViewLogic(bool addPath2) : m_addPath2(addPath2) {
  for (auto& r : m_last) r = EmptyStoredRecord();
}

int FftViewLogic::PathOf(const chmon::tS_MeasData& record) const {
  if (record.path != 0 && !m_addPath2) return -1;
  // Any nonzero path lands on index 1, so paths 1, 2 and 3 all draw on the second plot; with
  // addPath2 off they are all refused.
  return record.path != 0 ? 1 : 0;
}

FftViewLogic::Drawn FftViewLogic::Draw(const chmon::tS_MeasData& record, ICurvePlot& plot, uint16_t& maxXMHz,
                                       bool showOnlyLast, const std::string& timeText) {
  Drawn out;
  out.path = record.path != 0 ? 1 : 0;
  const int q = out.path;
  // Kept before drawing, so a record without points still replaces what ResetMinMax and
  // SaveEntries hand out.
  m_last[q] = record;
  CarrierPathCurves& c = m_curves[q];
  const CarrierDrawResult r = DrawCarrierRecord(c, record, plot, Range(), maxXMHz, showOnlyLast);
  out.axisMessage = r.axisMessage;
  if (!r.drawn) return out;
  out.drawn = true;
  out.infoText = Format("Gain: %d (max: %d, min: %d)\n", record.rx_gain, c.gainMax, c.gainMin);
  out.infoText += Format("Average: %.2f dBm\n", r.average);
  out.infoText += "Last rx at " + timeText;
  plot.SetFitting(false);
  return out;
}

std::vector<chmon::tS_MeasData> FftViewLogic::ResetMinMax() {
  // The current lists survive, so the next record of the same length overwrites only their y
  // values and keeps the stored x.
  for (CarrierPathCurves& c : m_curves) c.Reset(false);
  // Either record may still be the empty one from the constructor when its path has received
  // nothing.
  return {m_last[0], m_last[1]};
}

std::array<SaveEntry, FftViewLogic::kPaths> FftViewLogic::SaveEntries() const {
  return {{{&m_last[0], "Save FFT Path 1 measurement"}, {&m_last[1], "Save FFT Path 2 measurement"}}};
}

std::string FftViewLogic::FrameTitle(bool offline) { return offline ? "FFT Offline Viewer" : "FFT"; }

// Index 0 is named Path1 and index 1 Path2; any other index also gives Path2.
std::string FftViewLogic::PlotName(int path) { return path == 0 ? "FFT Path1 from " : "FFT Path2 from "; }

}  // namespace carrierview
