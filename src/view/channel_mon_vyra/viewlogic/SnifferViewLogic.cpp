// Sniffer line-use rules: sums per second, the day of points, range choice and sequence replay.
#include "SnifferViewLogic.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include "MeasMacScan.h"

namespace carrierview {

// A history of 0 is raised to 1, so at most one point is kept. The last record starts as an empty
// stored record until Receive replaces it.
SnifferViewLogic::SnifferViewLogic(uint32_t nowSeconds, size_t historyPoints)
    : m_historyPoints(std::max<size_t>(1, historyPoints)), m_lastMeas(EmptyStoredRecord()) {
  ResetPlotData(nowSeconds);
}

// Clearing keeps the capacity, and reserve makes room for a full history. Neither push_back nor
// insert_element then reallocates, so pointers that Curves handed out stay valid until the lists
// are cleared again.
void SnifferViewLogic::ResetPlotData(uint32_t nowSeconds) {
  m_currentSecond = nowSeconds;
  m_flavRoboSum = m_flavNonRoboSum = 0;
  m_nextTime = 0;
  for (std::vector<double>* list : {&m_totalUse, &m_roboUse, &m_nonRoboUse, &m_timeAxis}) {
    list->clear();
    list->reserve(m_historyPoints);
  }
}

// Every record is kept as the last one, even one that only adds to the sums of its second.
bool SnifferViewLogic::Receive(const chmon::tS_MeasData& record) {
  m_lastMeas = record;
  return ProcessSnifferData(record);
}

// Records of one second add into the sums. The first record of a new second turns the old sums
// into one point and starts the new sums with its own values. For seconds 5, 5, 6, the record at 6
// adds the point for both records at 5 and returns true.
bool SnifferViewLogic::ProcessSnifferData(const chmon::tS_MeasData& record) {
  const chmon::tS_SnifferData& s = record.snifferData;
  if (record.SecRecv == m_currentSecond) {
    m_flavRoboSum += s.FLAVRobo;  // unsigned: wraps
    m_flavNonRoboSum += s.FLAVNonRobo;
    return false;
  }
  m_currentSecond = record.SecRecv;
  // Each sum becomes a percentage of kFrameLengthPerSecond. A first record whose second differs
  // from the constructor's adds a 0% point.
  const uint32_t both = m_flavRoboSum + m_flavNonRoboSum;
  const double total = both / kFrameLengthPerSecond * 100;
  const double robo = m_flavRoboSum / kFrameLengthPerSecond * 100;
  const double nonRobo = m_flavNonRoboSum / kFrameLengthPerSecond * 100;
  // Until the history is full, each point gets the next x value, 0, 1, 2, and so on. After that,
  // the time axis stays fixed and only the three use lists move.
  if (m_timeAxis.size() < m_historyPoints) {
    m_totalUse.push_back(total);
    m_roboUse.push_back(robo);
    m_nonRoboUse.push_back(nonRobo);
    m_timeAxis.push_back(m_nextTime);
    m_nextTime += 1;
  } else {
    // A full day: the percentages scroll through the x values 0 to 86399.
    insert_element(m_totalUse, total, m_historyPoints);
    insert_element(m_roboUse, robo, m_historyPoints);
    insert_element(m_nonRoboUse, nonRobo, m_historyPoints);
  }
  m_flavRoboSum = s.FLAVRobo;
  m_flavNonRoboSum = s.FLAVNonRobo;
  return true;
}

// Drops the oldest value and puts the new one last: capacity 3, [a, b, c] plus d gives [b, c, d].
// A capacity of 0 changes nothing.
void SnifferViewLogic::insert_element(std::vector<double>& list, double value, size_t capacity) {
  if (capacity == 0) return;
  if (list.size() >= capacity) {
    // Rebuilt in place to the same length, so that the storage a curve views stays where it is.
    list.resize(capacity);
    std::move(list.begin() + 1, list.end(), list.begin());
    list.back() = value;
  } else {
    list.push_back(value);
  }
}

// Gives the last n values: for a list of 10 and n = 4, it returns data + 6 with count 4. When n is
// at least the size, it returns the whole list.
const double* SnifferViewLogic::GetBasePointer(const std::vector<double>& list, size_t n, size_t& count) {
  if (n < list.size()) {
    count = n;
    return list.data() + (list.size() - n);
  }
  count = list.size();
  return list.data();
}

// The x values come from the same tail of the time axis as the y values. The curves are given in
// the order total, non-ROBO, ROBO, and none when there are no points.
std::vector<SnifferViewLogic::Curve> SnifferViewLogic::Curves() const {
  std::vector<Curve> out;
  size_t n = 0;
  const double* x = GetBasePointer(m_timeAxis, m_rangePoints, n);
  if (n == 0) return out;
  struct Of {
    CurveRole role;
    const std::vector<double>* list;
  };
  for (const Of& of : {Of{CurveRole::SnifferTotal, &m_totalUse}, Of{CurveRole::SnifferNonRobo, &m_nonRoboUse},
                       Of{CurveRole::SnifferRobo, &m_roboUse}}) {
    size_t count = 0;
    const double* y = GetBasePointer(*of.list, m_rangePoints, count);
    // The lists grow together; a shorter one would leave the curve without points.
    if (count != n) return {};
    out.push_back({of.role, x, y, n});
  }
  return out;
}

SnifferViewLogic::MenuAction SnifferViewLogic::OnMenuId(int id) {
  if (id >= kFirstRangeId && id <= kLastRangeId) {
    // The first range id gives kPointsPerTwoHours points, each later id one more multiple of it.
    m_rangePoints = kPointsPerTwoHours * static_cast<uint32_t>(id - (kFirstRangeId - 1));
    m_checkedRangeId = id;
    return kMenuRange;
  }
  return id == kViewMeasureId ? kMenuViewMeasure : kMenuNone;
}

std::vector<SnifferViewLogic::MenuItem> SnifferViewLogic::RangeMenuItems() {
  std::vector<MenuItem> items;
  for (int id = kFirstRangeId; id <= kLastRangeId; ++id)
    items.push_back({id, std::to_string(2 * (id - (kFirstRangeId - 1))) + " hours"});
  return items;
}

std::string SnifferViewLogic::FrameTitle(bool offline) { return offline ? "Sniffer Offline Viewer" : "Sniffer"; }

// Reads "key;value", ignoring anything after a second ';': "FLAVRobo;120;x" sets FLAVRobo to 120.
// An unknown key or a bad number returns false and leaves the record unchanged.
bool SnifferViewLogic::MeasDataDeserialization(const std::string& line, chmon::tS_MeasData& record) {
  const size_t semi = line.find(';');
  if (semi == std::string::npos) return false;
  const std::string key = line.substr(0, semi);
  std::string value = line.substr(semi + 1);
  const size_t next = value.find(';');
  if (next != std::string::npos) value.resize(next);
  if (value.empty()) return false;
  // A base-10 integer, whole, that a 32-bit field holds (a negative one as its 32-bit pattern, as the
  // recorder writes none); anything else is not a value.
  const char* text = value.c_str();
  char* end = nullptr;
  errno = 0;
  const long long v = std::strtoll(text, &end, 10);
  // The accepted range runs from -2147483648 to 4294967295, so "-1" is stored as 0xFFFFFFFF.
  if (errno != 0 || end == text || *end != '\0' || v < -2147483648LL || v > 4294967295LL) return false;
  const uint32_t u = static_cast<uint32_t>(v);
  chmon::tS_SnifferData& s = record.snifferData;
  if (key == "SOFRobo")
    s.SOFRobo = u;
  else if (key == "FLAVRobo")
    s.FLAVRobo = u;
  else if (key == "SOFNonRobo")
    s.SOFNonRobo = u;
  else if (key == "FLAVNonRobo")
    s.FLAVNonRobo = u;
  else if (key == "SecRecv")
    record.SecRecv = u;
  else
    return false;
  return true;
}

// A record starts at each line "type;SNIFFER_MEASURE". Three lines after it are skipped, and the
// next five are read as fields; a line that does not parse is ignored. Returns the number of
// records passed to `each`.
size_t SnifferViewLogic::ReplaySequence(std::istream& in,
                                        const std::function<void(const chmon::tS_MeasData&)>& each) {
  vyra_view::MacScanLineReader reader(in);
  std::string line;
  size_t given = 0;
  while (reader.Next(line)) {
    if (line != "type;SNIFFER_MEASURE") continue;
    chmon::tS_MeasData record;
    // The parsed lines set only the sniffer counts and SecRecv, so these fields are fixed here.
    record.band = static_cast<chmon::Band>(0);
    record.type = chmon::SNIFFER_MEASURE;
    record.family = 2;
    record.generation = 2;
    record.chip_id = 8;
    record.MC = "Unknown MAC";
    bool whole = true;
    for (int skip = 0; skip < 3 && whole; ++skip) whole = reader.Next(line);
    for (int field = 0; field < 5 && whole; ++field) {
      whole = reader.Next(line);
      if (whole) MeasDataDeserialization(line, record);
    }
    // A record cut short is not passed on, and no later line is read.
    if (!whole) break;  // cut short by the end of the file
    each(record);
    ++given;
  }
  return given;
}

}  // namespace carrierview
