// FLR chart viewer rules: record checks, slot labels, bar width, charts and info text.
#include "FlrViewLogic.h"

#include "CarrierCurves.h"

namespace statsview {

using carrierview::Format;

const char* const kFlrPaneCaptions[kFlrCharts] = {
    "Ratio of lost SOF reported by remote STA (in %)",
    "Ratio of all Lost SACK (in %)",
    "Estimation of Lost SACK that were sent by remote STA (in %)",
};

// Integer division of an 834-pixel span: 160 slots give 5 px, 40 give 20, and more than 834 slots
// give 0.
int FlrViewLogic::BarWidth(size_t slots) { return slots ? static_cast<int>(834 / slots) : 0; }

std::vector<std::string> FlrViewLogic::MakeSlotLabels(size_t slots) {
  std::vector<std::string> out(slots);
  // Only every fifth slot gets its number, the rest stay empty: 12 slots give "0", "", "", "", "",
  // "5", … "10", "", "".
  for (size_t i = 0; i < slots; i += 5) out[i] = Format("%u", static_cast<unsigned>(i));
  return out;
}

const std::vector<std::string>& FlrViewLogic::SlotLabels() const {
  static const std::vector<std::string> kNone;
  // Before the first accepted record there are no labels, so a shared empty list is returned.
  return m_slotLabels ? *m_slotLabels : kNone;
}

bool FlrViewLogic::Apply(const chmon::tS_MeasData& record, const std::string& remoteMac, const std::string& timeText,
                         const std::string& dateText, int32_t& measCount, Shown& out) {
  const size_t n = record.lostSOF.size();
  // The charts read the three lists side by side. A count beyond 16 bits (only a file can hold one)
  // would wrap and leave the bar width a division by zero.
  if (n == 0 || record.lostSACK.size() != n || record.estimatedLostSACK.size() != n || n > kFlrMaxSlots) return false;
  m_last = record;
  m_hasLast = true;
  // Labels are rebuilt only when the slot count changes; charts already handed out keep their
  // pointer to the old list.
  if (!m_slotLabels || m_slotLabels->size() != n) {
    m_slotLabels = std::make_shared<const std::vector<std::string>>(MakeSlotLabels(n));
    ++m_labelBuilds;
  }
  struct Series {
    const char* name;
    const std::vector<double>* values;
    Rgb colour;
  };
  const Series series[kFlrCharts] = {{"Lost SOF", &record.lostSOF, {255, 0, 0}},
                                     {"All Lost SACK", &record.lostSACK, {0, 255, 0}},
                                     {"Estimated SACK sent and lost", &record.estimatedLostSACK, {0, 0, 255}}};
  for (int c = 0; c < kFlrCharts; ++c) {
    ChartSpec& s = out.charts[c];
    // Each chart starts again from the defaults, so nothing of the previous record's spec remains.
    s = ChartSpec();
    s.sharedLabels = m_slotLabels;
    // The record's values are copied into the series; each bar's gradient runs from dark grey to
    // the series colour.
    s.series = {{series[c].name, *series[c].values, {BarLook::kGradient, {30, 30, 30}, series[c].colour}}};
    s.barWidth = BarWidth(n);
    s.fixedBounds = true;
    s.minValue = 0;
    s.maxValue = 100;
    s.categoryMarginMin = 5;
    s.categoryMarginMax = 0;
    s.verticalCategoryLabels = true;
  }
  std::string& t = out.infoText;
  t = "Remote MAC:\n" + remoteMac;
  t += Format("\n\nNumber of slots:\n%u\n", static_cast<unsigned>(n));
  t += Format("\nTotal SACK\nrx:\n%u\nlost:\n%u\nratio:\n%.2f %%\n\n", unsigned{record.totalRxSACK},
              unsigned{record.totalLostSACK}, record.totalSACKlostRatio);
  // The time text ends in a blank line because it is also pasted into the info text below.
  out.lastMeasTime = Format("%s,\n%s\n\n", timeText.c_str(), dateText.c_str());
  t += "Last Rx at:\n" + out.lastMeasTime;
  // The count goes up before it is printed, so the first accepted record shows "1".
  ++measCount;
  t += Format("Number of rx:\n%u\n\n", static_cast<unsigned>(measCount));
  return true;
}

std::string FlrViewLogic::FrameTitle(const std::string& targetMac, bool offline) {
  return "FLR stats for " + targetMac + (offline ? " Offline Viewer" : "");
}

}  // namespace statsview
