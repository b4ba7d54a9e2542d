// Feeds arbitrary bytes, as a sequence file, to the sniffer viewer's "View Measure..." replay: every
// record it gives is counted into the history (a short one, so that it fills), whose curves are read after
// each new second. The first byte picks the range drawn.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "SnifferViewLogic.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  // A history of a few minutes, not a day: each input costs little and its scrolling is reached.
  carrierview::SnifferViewLogic logic(0, 240);
  logic.OnMenuId(carrierview::SnifferViewLogic::kFirstRangeId + data[0] % 13);
  std::istringstream in(std::string(reinterpret_cast<const char*>(data) + 1, size - 1));
  double sum = 0;
  size_t given = carrierview::SnifferViewLogic::ReplaySequence(in, [&](const chmon::tS_MeasData& r) {
    if (r.type != chmon::SNIFFER_MEASURE || r.MC != "Unknown MAC") __builtin_trap();
    if (!logic.Receive(r)) return;
    for (const auto& c : logic.Curves()) {
      if (c.count == 0 || c.count > logic.RangePoints()) __builtin_trap();
      for (size_t i = 0; i < c.count; ++i) sum += c.x[i] + c.y[i];
    }
  });
  if (logic.TotalUse().size() > given || logic.TotalUse().size() != logic.TimeAxis().size() ||
      logic.TotalUse().size() > logic.HistoryPoints())
    __builtin_trap();
  return sum == -1.0;
}
