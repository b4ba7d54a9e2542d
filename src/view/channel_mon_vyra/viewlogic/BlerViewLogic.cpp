// BLER chart viewer rules: layouts, size checks, running minimum and maximum, charts and info text.
#include "BlerViewLogic.h"

#include <cstdint>

#include "CarrierCurves.h"

namespace statsview {

using carrierview::Format;
using chmon::tS_BLERData;

namespace {

// For example, a count of 8 gives "i0" to "i7".
std::vector<std::string> IntervalNames(unsigned count) {
  std::vector<std::string> out;
  for (unsigned i = 0; i < count; ++i) out.push_back(Format("i%u", i));
  return out;
}

std::vector<std::string> SlotNames(unsigned slots, unsigned intervals) {
  std::vector<std::string> out(slots);
  // Only every fifth slot gets a label, and the rest stay empty. The label cycles through the
  // intervals: for 160 slots and 8 intervals, slot 0 is "i0", slot 35 is "i7" and slot 40 is "i0"
  // again, so the pattern repeats four times, once per quarter.
  for (unsigned n = 0; n < slots; n += 5) out[n] = Format("i%u", (n / 5) % intervals);
  return out;
}

const Rgb kWhite{255, 255, 255};
const Rgb kEoi{200, 200, 200};
const Rgb kEos{100, 100, 100};

// A plain fill uses the same colour at both ends of the BarLook.
BarLook Fill(Rgb c) { return {BarLook::kFill, c, c}; }
BarLook Gradient(Rgb from, Rgb to) { return {BarLook::kGradient, from, to}; }

// The first `count` values of a list (the list is at least that long once the size checks passed).
std::vector<double> Head(const std::vector<double>& v, size_t count) {
  // The count is clamped to the list's size, so a short list gives a short result instead of a
  // read past its end.
  return std::vector<double>(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(count < v.size() ? count : v.size()));
}

// A stacked chart of the slots: "% bler" (or the first name given) with its eoi and eos parts.
ChartSpec SlotChart(const std::vector<std::string>& labels, const char* name, const std::vector<double>& values,
                    const std::vector<double>& eoi, const std::vector<double>& eos, Rgb colour, int marginMin,
                    int marginMax) {
  ChartSpec c;
  c.labels = labels;
  // The series stack in this order: the main value, then eoi on top of it, then eos.
  c.series = {{name, values, Fill(colour)}, {"eoi", eoi, Fill(kEoi)}, {"eos", eos, Fill(kEos)}};
  c.stacked = true;
  c.barWidth = 6;
  c.categoryMarginMin = marginMin;
  c.categoryMarginMax = marginMax;
  c.legend = true;
  return c;
}

// "Rx" chart: one series per TMI index (a run of S values each), then eoi and eos.
ChartSpec RxChart(const std::vector<std::string>& labels, const BlerLayout& l, const std::vector<double>& runs,
                  const std::vector<double>& eoi, const std::vector<double>& eos) {
  ChartSpec c;
  c.labels = labels;
  for (unsigned k = 0; k < l.intervals; ++k) {
    // runs holds intervals × slots values, and run k starts at k × S. The kIntervalsBySlots size
    // check makes from + S valid, and the intervals (at most 8) index the eight TMI colours.
    const auto from = runs.begin() + static_cast<std::ptrdiff_t>(k * l.slots);
    c.series.push_back({Format("tmi_idx%u", k), std::vector<double>(from, from + l.slots), Fill(kBlerTmiColours[k])});
  }
  c.series.push_back({"eoi", eoi, Fill(kEoi)});
  c.series.push_back({"eos", eos, Fill(kEos)});
  c.stacked = true;
  c.barWidth = 6;
  c.categoryMarginMin = 5;
  c.categoryMarginMax = 15;
  c.legend = true;
  return c;
}

}  // namespace

const std::vector<std::string> BLERAverage8Intervals = IntervalNames(8);
const std::vector<std::string> BLERAverage6Intervals = IntervalNames(6);
const std::vector<std::string> namesXAxisIntervals = SlotNames(160, 8);
const std::vector<std::string> namesXAxisIntervals60Hz = SlotNames(120, 6);

// The order of this table is the index FirstBlerSizeMismatch returns. Each entry pairs a member of
// tS_BLERData with the size rule it must meet.
const BlerCheckedField kBlerChecks[kBlerCheckedFields] = {
    {"BLERAverage", &tS_BLERData::BLERAverage, BlerCheckedField::kIntervals},
    {"BLERFirstBlocks", &tS_BLERData::BLERFirstBlocks, BlerCheckedField::kSlots},
    {"BLERFirstBlocksZoom", &tS_BLERData::BLERFirstBlocksZoom, BlerCheckedField::kZoom},
    {"BLERAllBlocks", &tS_BLERData::BLERAllBlocks, BlerCheckedField::kSlots},
    {"eoiBLERFirstBlocks", &tS_BLERData::eoiBLERFirstBlocks, BlerCheckedField::kSlots},
    {"eosBLERFirstBlocks", &tS_BLERData::eosBLERFirstBlocks, BlerCheckedField::kSlots},
    {"eoiBLERAllBlocks", &tS_BLERData::eoiBLERAllBlocks, BlerCheckedField::kSlots},
    {"eosBLERAllBlocks", &tS_BLERData::eosBLERAllBlocks, BlerCheckedField::kSlots},
    {"eoiBLERFirstBlocksZoom", &tS_BLERData::eoiBLERFirstBlocksZoom, BlerCheckedField::kZoom},
    {"eosBLERFirstBlocksZoom", &tS_BLERData::eosBLERFirstBlocksZoom, BlerCheckedField::kZoom},
    {"NbFirstBlocks", &tS_BLERData::NbFirstBlocks, BlerCheckedField::kIntervalsBySlots},
    {"eoiNbFirstBlocks", &tS_BLERData::eoiNbFirstBlocks, BlerCheckedField::kSlots},
    {"eosNbFirstBlocks", &tS_BLERData::eosNbFirstBlocks, BlerCheckedField::kSlots},
    {"NbAllBlocks", &tS_BLERData::NbAllBlocks, BlerCheckedField::kIntervalsBySlots},
    {"eoiNbAllBlocks", &tS_BLERData::eoiNbAllBlocks, BlerCheckedField::kSlots},
    {"eosNbAllBlocks", &tS_BLERData::eosNbAllBlocks, BlerCheckedField::kSlots},
    {"OkAllBlocks", &tS_BLERData::OkAllBlocks, BlerCheckedField::kSlots},
    {"eoiOkAllBlocks", &tS_BLERData::eoiOkAllBlocks, BlerCheckedField::kSlots},
    {"eosOkAllBlocks", &tS_BLERData::eosOkAllBlocks, BlerCheckedField::kSlots},
};

const char* const kBlerPaneCaptions[kBlerCharts] = {
    "Average BLER",
    "First blocks BLER in all beacon period",
    "All blocks BLER in all beacon period",
    "Average first blocks BLER mapped on 1/4 beacon period",
    "Rx First blocks",
    "Rx all blocks",
    "Rx All blocks OK",
};

const Rgb kBlerTmiColours[8] = {{205, 133, 63},  {100, 200, 100}, {100, 100, 200}, {200, 100, 200},
                                {200, 200, 100}, {100, 200, 200}, {50, 100, 200},  {255, 165, 0}};

// 60 Hz mains gives 6 intervals and 120 slots, and 50 Hz gives 8 and 160; either way each interval
// spans 20 slots.
BlerLayout BlerLayoutOf(bool is60Hz) { return is60Hz ? BlerLayout{true, 6, 120} : BlerLayout{false, 8, 160}; }

size_t ExpectedSize(const BlerCheckedField& check, const BlerLayout& layout) {
  switch (check.size) {
    case BlerCheckedField::kIntervals:
      return layout.intervals;
    case BlerCheckedField::kSlots:
      return layout.slots;
    case BlerCheckedField::kZoom:
      return kBlerZoomSlots;
    case BlerCheckedField::kIntervalsBySlots:
      // The per-TMI run lists hold one run of S values per interval. For example, 8 × 160 = 1280
      // values at 50 Hz and 6 × 120 = 720 at 60 Hz.
      return size_t{layout.intervals} * layout.slots;
  }
  // Reached only for a size value outside the four cases; it then expects 0, so any non-empty list
  // mismatches.
  return 0;
}

int FirstBlerSizeMismatch(const tS_BLERData& data, const BlerLayout& layout) {
  for (size_t i = 0; i < kBlerCheckedFields; ++i)
    if ((data.*kBlerChecks[i].field).size() != ExpectedSize(kBlerChecks[i], layout)) return static_cast<int>(i);
  return -1;
}

BlerViewLogic::BlerViewLogic() {
  // The minimum starts at 100 and the maximum at 0, the chart's fixed bounds. The first accepted
  // record therefore sets both to its own averages.
  m_min.fill(100.0);
  m_max.fill(0.0);
}

bool BlerViewLogic::Apply(const chmon::tS_MeasData& record, const std::string& remoteMac, const std::string& timeText,
                          const std::string& dateText, Shown& out) {
  // A refused record changes nothing: the stored record, the minimum and maximum and the output
  // all keep their earlier state.
  if (!Take(record)) return false;
  Show(remoteMac, timeText, dateText, out);
  return true;
}

bool BlerViewLogic::Take(const chmon::tS_MeasData& record) {
  const BlerLayout layout = BlerLayoutOf(record.is60Hz != 0);
  // One list of the wrong size refuses the whole record: every chart reads its lists by the layout.
  if (FirstBlerSizeMismatch(record.BLERData, layout) >= 0) return false;
  m_last = record;
  const std::vector<double>& average = record.BLERData.BLERAverage;
  for (unsigned k = 0; k < layout.intervals; ++k) {
    // The minimum and maximum run over all accepted records, including across a switch between 50
    // and 60 Hz. A 60 Hz record updates only the first 6 of the 8 entries.
    if (m_min[k] > average[k]) m_min[k] = average[k];
    if (average[k] > m_max[k]) m_max[k] = average[k];
  }
  return true;
}

void BlerViewLogic::Show(const std::string& remoteMac, const std::string& timeText, const std::string& dateText,
                         Shown& out) const {
  // The layout is taken again from the stored record, so Show can redraw the last accepted record
  // at any time.
  const BlerLayout layout = BlerLayoutOf(m_last.is60Hz != 0);
  BuildCharts(m_last, layout, out.charts);
  out.lastMeasTime = Format("%s,\n%s", timeText.c_str(), dateText.c_str());
  out.infoText = InfoText(m_last, layout, remoteMac, out.lastMeasTime);
}

void BlerViewLogic::BuildCharts(const chmon::tS_MeasData& record, const BlerLayout& l,
                                std::array<ChartSpec, kBlerCharts>& charts) const {
  const tS_BLERData& d = record.BLERData;
  const std::vector<std::string>& intervals = l.is60Hz ? BLERAverage6Intervals : BLERAverage8Intervals;
  const std::vector<std::string>& slots = l.is60Hz ? namesXAxisIntervals60Hz : namesXAxisIntervals;
  // quarter is S / 4: 40 slots at 50 Hz and 30 at 60 Hz.
  const unsigned I = l.intervals, quarter = l.slots / 4;

  ChartSpec& a = charts[kBlerAverage];
  a = ChartSpec();
  a.labels = intervals;
  a.series = {{"Min", Head(std::vector<double>(m_min.begin(), m_min.end()), I), Gradient({0, 100, 0}, {0, 255, 0})},
              {"Current", d.BLERAverage, Gradient({100, 100, 100}, kWhite)},
              {"Max", Head(std::vector<double>(m_max.begin(), m_max.end()), I), Gradient({100, 0, 0}, {255, 0, 0})}};
  a.barWidth = 30;
  a.fixedBounds = true;
  a.minValue = 0;
  a.maxValue = 100;
  a.categoryMarginMin = 60;
  a.categoryMarginMax = 60;
  a.verticalCategoryLabels = true;
  a.legend = true;

  charts[kBlerFirstBlocks] = SlotChart(slots, "% bler", d.BLERFirstBlocks, d.eoiBLERFirstBlocks, d.eosBLERFirstBlocks,
                                       {255, 140, 0}, 10, 10);
  charts[kBlerAllBlocks] =
      SlotChart(slots, "% bler", d.BLERAllBlocks, d.eoiBLERAllBlocks, d.eosBLERAllBlocks, {70, 130, 180}, 5, 15);
  ChartSpec& q = charts[kBlerQuarter];
  // One quarter of the beacon period: every interval once, the 40-value lists cut to S / 4.
  q = SlotChart(std::vector<std::string>(slots.begin(), slots.begin() + quarter), "% bler",
                Head(d.BLERFirstBlocksZoom, quarter), Head(d.eoiBLERFirstBlocksZoom, quarter),
                Head(d.eosBLERFirstBlocksZoom, quarter), {255, 0, 0}, 10, 10);
  q.barWidth = 24;
  q.valueGridOnly = false;
  charts[kBlerRxFirstBlocks] = RxChart(slots, l, d.NbFirstBlocks, d.eoiNbFirstBlocks, d.eosNbFirstBlocks);
  charts[kBlerRxAllBlocks] = RxChart(slots, l, d.NbAllBlocks, d.eoiNbAllBlocks, d.eosNbAllBlocks);
  charts[kBlerRxAllBlocksOK] =
      SlotChart(slots, "% OK", d.OkAllBlocks, d.eoiOkAllBlocks, d.eosOkAllBlocks, {0, 250, 154}, 5, 15);
}

std::string BlerViewLogic::InfoText(const chmon::tS_MeasData& record, const BlerLayout& l,
                                    const std::string& remoteMac, const std::string& whenText) {
  const tS_BLERData& d = record.BLERData;
  std::string t = "Remote MAC:\n" + remoteMac;
  t += "\n\nBits Per Symbol:\n";
  for (unsigned i = 0; i < l.intervals; ++i) t += Format("i%u:%d\n", i, d.bps_per_int[i]);
  t += "\n";
  // channel_info packs several fields: bits 8–15 are the time efficiency, bits 16 and up the
  // throughput, and the low bits the valid TMI mask. For example, 0x00C85A3F gives 90 % and 200
  // Mbps.
  t += Format("Time efficiency =\n%d %%\n\nRx Throughput =\n%d Mbps\n\n", static_cast<int>((d.channel_info >> 8) & 0xFF),
              static_cast<int>(d.channel_info >> 16));
  t += Format("Total BLER =\n%f %%\n\nEffective Bits Per Symbol\n%d bps\n\n", d.total_BLER,
              static_cast<int32_t>(d.effective_bps));
  t += Format("Valid TMI Interval mask\n(i0..i%u)=\n(", l.intervals - 1);
  // Mask bits are printed i0 first, separated by spaces. For example, low bits 0x3F with 8
  // intervals give "(1 1 1 1 1 1 0 0)".
  for (unsigned i = 0; i < l.intervals; ++i) t += Format(i ? " %u" : "%u", (d.channel_info >> i) & 1);
  t += ")\n\n";
  t += "Last Rx at\n" + whenText;
  return t;
}

std::string BlerViewLogic::FrameTitle(const std::string& targetMac, bool offline) {
  // The target MAC is always named; only the offline flag adds " Offline Viewer".
  return "BLER stats for " + targetMac + (offline ? " Offline Viewer" : "");
}

}  // namespace statsview
