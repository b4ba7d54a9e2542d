// The SNR viewer's handling of its records.
#include "SnrViewLogic.h"

#include <algorithm>
#include <cstdio>

namespace carrierview {

namespace {

// Gives up the storage of a list that a shown curve may view: the buffer moves to `retired` intact.
void Retire(std::vector<double>& v, std::vector<std::vector<double>>& retired) {
  // An empty list owns no storage that a curve could be viewing, so nothing is kept for it.
  if (v.capacity() == 0) return;
  // Moving the vector keeps its buffer at the same address, so a curve still pointing at that data
  // stays valid until `retired` is released.
  retired.push_back(std::move(v));
  // A moved-from vector is only guaranteed to be valid, not empty; assigning a fresh one makes the
  // list certainly empty and without storage.
  v = std::vector<double>();
}

void RetireLists(CurveLists& l, std::vector<std::vector<double>>& retired) {
  Retire(l.x, retired);
  Retire(l.y, retired);
}

// Stores a record's points: replaces both lists when they are empty or of another length, else
// overwrites the y values only (the x values stay).
void StorePoints(CurveLists& l, const std::vector<chmon::tS_MeasSingleValue>& points,
                 std::vector<std::vector<double>>& retired) {
  // The lists are rebuilt when the point count changes. For example, a 1024-point record after a
  // 512-point one retires both old buffers and fills new ones; x is compared separately because
  // size() counts y only.
  if (l.empty() || l.size() != points.size() || l.x.size() != points.size()) {
    RetireLists(l, retired);
    l.x.reserve(points.size());
    l.y.reserve(points.size());
    for (const auto& p : points) {
      l.x.push_back(p.x);
      l.y.push_back(p.y);
    }
    return;
  }
  // With the same length the buffers stay in place, so a curve already viewing them sees the new y
  // values without being rebuilt.
  for (size_t i = 0; i < points.size(); ++i) l.y[i] = points[i].y;
}

// The running minimum (or maximum) of a record's points.
void StoreExtreme(CurveLists& l, const std::vector<chmon::tS_MeasSingleValue>& points, bool minimum,
                  std::vector<std::vector<double>>& retired) {
  // The first record, or a record of a new length, starts the extreme from its own values.
  if (l.empty() || l.size() != points.size() || l.x.size() != points.size()) {
    StorePoints(l, points, retired);
    return;
  }
  for (size_t i = 0; i < points.size(); ++i) {
    double v = points[i].y;
    // The stored value is replaced only by a more extreme one. A stored 5 and a new 3 give 3 for
    // the minimum, while the maximum keeps 5.
    if (minimum ? l.y[i] > v : l.y[i] < v) l.y[i] = v;
  }
}

// For example, the default curve mask 25 (binary 11001) gives bit 3 = 1, bit 1 = 0.
bool Bit(uint32_t mask, int bit) { return (mask >> bit) & 1u; }

const char* SnrTypeText(int32_t kind) {
  switch (kind) {
    case chmon::SNR_TYPE_SOUND:
      return "Last Rx type: SOUND SNR\n";
    case chmon::SNR_TYPE_BLIND_ROBO:
      return "Last Rx type: BLIND ROBO SNR\n";
    case chmon::SNR_TYPE_BLIND_PAYLOAD:
      return "Last Rx type: BLIND PAYLOAD SNR\n";
    default:
      return "Last Rx type: Unknown\n";
  }
}

struct MenuRow {
  int id;
  bool typeMask;  // a bit of the SNR-type mask, else of the curve mask
  int bit;
  const char* setLabel;
  const char* setHelp;
  const char* clearLabel;
  const char* clearHelp;
};

// The rows are listed in menu order. Ids 41 to 43 toggle SNR-type bits 0 to 2 and ids 44 to 49
// toggle curve bits 0 to 5.
const MenuRow kMenuRows[] = {
    {41, true, 0, "&Discard Sound SNR\tCtrl-O", "Do not plot Sound SNR", "&Accept Sound SNR\tCtrl-P",
     "Plot Sound SNR"},
    {42, true, 1, "&Discard Blind ROBO SNR\tCtrl-K", "Do not plot Blind SNR coming from ROBO TM",
     "&Accept Blind ROBO SNR\tCtrl-L", "Plot Blind SNR coming from ROBO TM"},
    {43, true, 2, "&Discard Blind Payload SNR\tCtrl-G", "Do not plot Blind SNR coming from non ROBO TM",
     "&Accept Blind Payload SNR\tCtrl-J", "Plot Blind SNR coming from non ROBO TM"},
    {44, false, 0, "&Hide SNR Current\tAlt-1", "Hide SNR Current", "&Show SNR Current\tAlt-1", "Show SNR Current"},
    {45, false, 1, "&Hide SNR Min\tAlt-2", "Hide SNR Min", "&Show SNR Min\tAlt-2", "Show SNR Min"},
    {46, false, 2, "&Hide SNR Max\tAlt-3", "Hide SNR Max", "&Show SNR Max\tAlt-3", "Show SNR Max"},
    {47, false, 3, "&Hide SNR Filtered\tAlt-4", "Hide SNR Filtered", "&Show SNR Filtered\tAlt-4",
     "Show SNR Filtered"},
    {48, false, 4, "&Hide SNR Variance\tAlt-5", "Hide SNR Variance", "&Show SNR Variance\tAlt-5",
     "Show SNR Variance"},
    {49, false, 5, "&Hide SNR Alter BF\tAlt-6", "Hide SNR for Alternate BeamForming mode",
     "&Show SNR Alter BF\tAlt-6", "Show SNR for Alternate BeamForming mode"},
};

}  // namespace

// Any kind outside the enumeration falls through to the alternate lists.
CurveLists& SnrPathState::Lists(SnrCurveKind kind) {
  switch (kind) {
    case kSnrCurrent:
      return current;
    case kSnrMinimum:
      return minimum;
    case kSnrMaximum:
      return maximum;
    case kSnrFiltered:
      return filtered;
    case kSnrVariance:
      return variance;
    case kSnrAlternate:
    default:
      return alternate;
  }
}

SnrViewLogic::SnrViewLogic() = default;

std::array<SaveEntry, 2> SnrViewLogic::SaveEntries() const {
  // The entries point into this object's members, so they are valid only while this logic object
  // exists.
  return {SaveEntry{&m_path1.lastSnr, "Save SNR Path 1 measurement"},
          SaveEntry{&m_path2.lastSnr, "Save SNR Path 2 measurement"}};
}

bool SnrViewLogic::SnrTypeShown(uint32_t mask, int32_t kind) {
  // Clamping keeps the shift inside 0 to 31. The default mask -3 has bit 31 set, so out-of-range
  // kinds are shown until that bit is toggled.
  int bit = (kind >= 0 && kind < 32) ? kind : 31;
  return Bit(mask, bit);
}

SnrDrawPlan SnrViewLogic::Apply(const chmon::tS_MeasData& record, const SnrViewFilter& filter,
                                const std::string& timeText) {
  SnrDrawPlan plan;
  // The interval is checked against 8 before shifting, because the interval mask has only 8 bits.
  if (record.interval >= 8 || !Bit(filter.intervalMask, record.interval)) return plan;
  if (record.path != 0 && !filter.addPath2) return plan;
  if (!SnrTypeShown(m_snrTypeMask, record.SNRType)) return plan;

  plan.path = record.path != 0 ? 2 : 1;
  SnrPathState& ps = Path(plan.path);

  // Filtered, variance and alternate records are only stored; they appear when the next
  // SNR_MEASURE record of the same path is drawn.
  switch (record.type) {
    case chmon::SNR_FILT_MEASURE:
      StorePoints(ps.filtered, record.values, ps.retired);
      plan.outcome = SnrDrawPlan::kStored;
      return plan;
    case chmon::SNR_VARIANCE_MEASURE:
      StorePoints(ps.variance, record.values, ps.retired);
      plan.outcome = SnrDrawPlan::kStored;
      return plan;
    case chmon::SNR_ALTER_MEASURE:
      StorePoints(ps.alternate, record.values, ps.retired);
      plan.outcome = SnrDrawPlan::kStored;
      return plan;
    case chmon::SNR_MEASURE:
      break;
    default:
      return plan;
  }

  ps.lastSnr = record;
  plan.outcome = SnrDrawPlan::kCleared;
  plan.pointCount = record.values.size();
  // Whatever the plot viewed until now may be released once it shows the curves of this record.
  plan.retired = std::move(ps.retired);
  ps.retired.clear();

  StorePoints(ps.current, record.values, plan.retired);
  // A record without points leaves the outcome at kCleared with an average of 0, and the extremes
  // and text panel are not touched.
  if (ps.current.empty()) return plan;
  double sum = 0;
  for (double v : ps.current.y) sum += v;
  plan.average = sum / static_cast<double>(ps.current.size());
  if (Bit(m_curveMask, kSnrCurrent)) plan.curves.push_back({kSnrCurrent, &ps.current, 70, 70, 70});

  StoreExtreme(ps.minimum, record.values, true, plan.retired);
  if (!filter.showOnlyLast && Bit(m_curveMask, kSnrMinimum))
    plan.curves.push_back({kSnrMinimum, &ps.minimum, 255, 0, 0});
  StoreExtreme(ps.maximum, record.values, false, plan.retired);
  if (!filter.showOnlyLast && Bit(m_curveMask, kSnrMaximum))
    plan.curves.push_back({kSnrMaximum, &ps.maximum, 0, 255, 0});

  const SnrCurveToDraw companions[] = {{kSnrFiltered, &ps.filtered, 0, 0, 255},
                                       {kSnrVariance, &ps.variance, 128, 0, 128},
                                       {kSnrAlternate, &ps.alternate, 255, 140, 0}};
  for (const SnrCurveToDraw& c : companions) {
    // A companion curve is drawn only once it holds points, and never while showOnlyLast is set.
    if (!c.lists->empty() && !filter.showOnlyLast && Bit(m_curveMask, c.kind)) plan.curves.push_back(c);
  }

  // The starting values of -100 and 100 let the first record set both extremes.
  ps.gainMin = std::min(ps.gainMin, record.rx_gain);
  ps.gainMax = std::max(ps.gainMax, record.rx_gain);

  char line[160];
  // snprintf truncates to the 160-byte buffer and always writes a terminating zero.
  std::snprintf(line, sizeof line, "Gain: %d dB (max: %d, min: %d)\n", record.rx_gain, ps.gainMax, ps.gainMin);
  plan.info = line;
  std::snprintf(line, sizeof line, "Avg: %.2f\n", plan.average);
  plan.info += line;
  plan.info += CfrViewLogic::IntervalMaskLine(filter.intervalMask);
  plan.info += SnrTypeText(record.SNRType);
  std::snprintf(line, sizeof line, "Last rx on int%d at ", record.interval);
  plan.info += line;
  plan.info += timeText;

  // When counting is off, exactly one record is skipped in the histogram, because the next line
  // turns counting back on.
  if (m_countAgc) ps.agcHistogram[AgcStepIndex(record.rx_gain)] += 1;
  m_countAgc = true;
  plan.outcome = SnrDrawPlan::kDrawn;
  return plan;
}

void SnrViewLogic::ResetMinMax() {
  for (SnrPathState* ps : {&m_path1, &m_path2}) {
    // Buffers retired here stay alive in the path until its next drawn SNR record hands them to a
    // plan.
    for (CurveLists* l : {&ps->minimum, &ps->maximum, &ps->filtered, &ps->variance, &ps->alternate})
      RetireLists(*l, ps->retired);
    std::fill(std::begin(ps->agcHistogram), std::end(ps->agcHistogram), 0.0);
    // These are the same starting values as a fresh path, so the next gain replaces both extremes.
    ps->gainMax = -100;
    ps->gainMin = 100;
  }
}

std::vector<SnrViewLogic::MenuItem> SnrViewLogic::MenuItems() const {
  std::vector<MenuItem> items;
  for (const MenuRow& r : kMenuRows) {
    // A set bit means the item currently shows its "Discard" or "Hide" label, and selecting it
    // clears that bit.
    bool set = Bit(r.typeMask ? m_snrTypeMask : m_curveMask, r.bit);
    items.push_back({r.id, set ? r.setLabel : r.clearLabel, set ? r.setHelp : r.clearHelp});
  }
  return items;
}

bool SnrViewLogic::ToggleMenuItem(int id) {
  for (const MenuRow& r : kMenuRows) {
    if (r.id != id) continue;
    (r.typeMask ? m_snrTypeMask : m_curveMask) ^= (1u << r.bit);
    return true;
  }
  return false;
}

}  // namespace carrierview
