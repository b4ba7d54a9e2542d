// CFR viewer rules: paths, AGC steps, info text, reset, save order and names.
#include "CfrViewLogic.h"

#include <algorithm>

namespace carrierview {

// Entry i is the gain of AGC code i + 2, rising from -12 in steps of 3 dB, so index 4 is "0" and
// index 19 is "45".
const char* const kAgcStepLabels[kAgcSteps] = {"-12", "-9", "-6", "-3", "0",  "3",  "6",  "9",  "12", "15",
                                               "18",  "21", "24", "27", "30", "33", "36", "39", "42", "45"};

// Worked: gain 4 gives (4 + 18) / 3 = 7, so index 5 ("3"); gain -20 gives -2 / 3 = 0, held at code
// 2, so index 0; gain 60 gives 26, held at 21, so index 19.
int AgcStepIndex(int32_t rxGain) {
  // C++ division truncates toward zero, as the AGC code does.
  const int64_t code = std::clamp<int64_t>((static_cast<int64_t>(rxGain) + 18) / 3, 2, 21);
  return static_cast<int>(code - 2);
}

CfrViewLogic::CfrViewLogic(chmon::ChannelMeasureType measType, bool addPath2)
    : m_measType(measType), m_addPath2(addPath2) {
  // Module records get a fitted box from -60 to 25, phase records one from -180 to 180; both widen
  // the axis by 2 MHz past the point count.
  if (IsModule())
    m_range = RangeSpec{0, 0, 25, -60, 2, "CFR"};
  else
    m_range = RangeSpec{0, 0, 180, -180, 2, "CFR"};
  // Until a path receives a record, ResetMinMax hands back and SaveEntries points at these empty
  // records.
  for (auto& r : m_last) r = EmptyStoredRecord();
}

int CfrViewLogic::PathOf(const chmon::tS_MeasData& record, uint8_t intervalMask) const {
  // Intervals are 0 to 7; a larger number has no bit in the mask and is not shown.
  if (record.interval > 7 || !(intervalMask & (1u << record.interval))) return -1;
  // The interval test comes first, so a masked-out record is dropped even on path 0; a shown path
  // keeps only its low two bits, so path 5 lands on index 1.
  if (record.path != 0 && !m_addPath2) return -1;
  return record.path & 3;
}

std::string CfrViewLogic::IntervalMaskLine(uint8_t mask) {
  std::string line = "Interval mask: (i0..i7)=(";
  // Bit 0 is written first: mask 0x05 gives "(1 0 1 0 0 0 0 0)".
  for (int i = 0; i < 8; ++i) {
    if (i) line += ' ';
    line += (mask >> i) & 1 ? '1' : '0';
  }
  return line + ")\n";
}

CfrViewLogic::Drawn CfrViewLogic::Draw(const chmon::tS_MeasData& record, ICurvePlot& plot, uint16_t& maxXMHz,
                                       uint8_t intervalMask, bool showOnlyLast, const std::string& timeText) {
  Drawn out;
  out.path = record.path & 3;
  const int p = out.path;
  // The record is kept before drawing, so even one without points becomes the path's last record,
  // which reset redraws and save offers.
  m_last[p] = record;
  CarrierPathCurves& c = m_curves[p];
  const CarrierDrawResult r = DrawCarrierRecord(c, record, plot, m_range, maxXMHz, showOnlyLast);
  out.axisMessage = r.axisMessage;
  // A record without points leaves the AGC counts, the info text and the fitting as they were.
  if (!r.drawn) return out;
  out.drawn = true;
  out.infoText = Format("Gain: %d (max: %d, min: %d)\n", record.rx_gain, c.gainMax, c.gainMin);
  out.infoText += Format("Avg: %.2f\n", r.average);
  out.infoText += IntervalMaskLine(intervalMask);
  out.infoText += Format("Last Rx on int%d at ", record.interval) + timeText;
  m_agcHisto[p][AgcStepIndex(record.rx_gain)] += 1;
  plot.SetFitting(false);
  return out;
}

std::vector<chmon::tS_MeasData> CfrViewLogic::ResetMinMax() {
  for (CarrierPathCurves& c : m_curves) c.Reset(true);
  for (auto& h : m_agcHisto) h.fill(0);
  // Index is path & 3, so index 3 holds path 22 and this lists paths 11, 22, 12, 21.
  return {m_last[0], m_last[3], m_last[1], m_last[2]};
}

std::array<SaveEntry, CfrViewLogic::kPaths> CfrViewLogic::SaveEntries() const {
  return {{{&m_last[0], "Save CFR Path 11 measurement"},
           {&m_last[3], "Save CFR Path 22 measurement"},
           {&m_last[1], "Save CFR Path 12 measurement"},
           {&m_last[2], "Save CFR Path 21 measurement"}}};
}

std::string CfrViewLogic::BaseName() const { return IsModule() ? "CFR Module" : "CFR Phase"; }

std::string CfrViewLogic::FrameTitle(bool offline) const {
  return offline ? BaseName() + " Offline Viewer" : BaseName();
}

std::string CfrViewLogic::PlotName(int path, bool offline) const {
  static const char* const kSuffix[kPaths] = {" Path11", " Path12", " Path21", " Path22"};
  // Without alternate paths there is one plot, so the path argument is not used.
  if (!m_addPath2) return FrameTitle(offline) + kSuffix[0];
  return BaseName() + kSuffix[path & 3];
}

}  // namespace carrierview
