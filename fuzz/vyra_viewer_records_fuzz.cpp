// Records read from arbitrary sequence-file bytes through the Vyra path's record logic: the
// registration manager's accepting rules over a fixed list of registrations, and a viewer of every
// type with its acceptance test, interval filter, axis widening and stored values.
#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "MeasHandlerVyra.h"
#include "ViewerFrameLogic.h"
#include "files/meas_csv_file.h"

namespace {

// Each key is derived from its MAC string by MacKey, so the key and string fields of a
// registration always agree.
MeasHandlerVyra::tS_MeasVyraRegistered Registration(int type, const char* remote, const char* target, uint8_t mask,
                                                    uint8_t path2) {
  MeasHandlerVyra::tS_MeasVyraRegistered r;
  r.type = static_cast<chmon::ChannelMeasureType>(type);
  r.remoteMac = remote;
  r.targetMac = target;
  r.remoteMacKey = MeasHandlerVyra::MacKey(r.remoteMac);
  r.targetMacKey = MeasHandlerVyra::MacKey(r.targetMac);
  r.intervalMask = mask;
  r.addPath2 = path2;
  return r;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Static, so the registration list is built on the first input only and every later input reuses
  // it.
  static std::vector<MeasHandlerVyra::tS_MeasVyraRegistered> list;
  if (list.empty()) {
    for (int t = 0; t < chmon::kChannelMeasureTypeCount; ++t) {
      // Two registrations per measure type: the first has interval mask 0x55 for even types and
      // 0xAA (0x55 << 1) for odd ones, with addPath2 set only for odd types; the second has mask
      // 0xFF and addPath2 0.
      list.push_back(Registration(t, "00:0b:3c:00:00:0a", "00:0b:3c:00:00:01", static_cast<uint8_t>(0x55 << (t & 1)),
                                  static_cast<uint8_t>(t & 1)));
      list.push_back(Registration(t, "00:00:00:00:00:00", "00:0b:3c:00:00:02", 0xFF, 0));
    }
  }
  // The copy ends in a NUL, and an empty input still gets a one-byte stream (just that NUL), since
  // a zero size can make fmemopen fail.
  std::vector<char> copy(data, data + size);
  copy.push_back('\0');
  FILE* in = fmemopen(copy.data(), size ? size : 1, "r");
  if (!in) return 0;
  // At most 64 records per input, which bounds the time one input takes.
  for (int i = 0; i < 64; ++i) {
    chmon::tS_MeasData record;
    long seconds = 0;
    bool end = false;
    std::string error;
    if (!chmon::readCSVFile(in, record, seconds, end, error)) break;
    const std::vector<size_t> accepted = MeasHandlerVyra::AcceptingPositions(list, record);
    for (size_t p : accepted)
      if (p >= list.size()) __builtin_trap();
    for (const MeasHandlerVyra::tS_MeasVyraRegistered& r : list) {
      ViewerFrameLogic viewer(r, "00:0b:3c:00:00:01", false);
      IntervalFilterLogic filter(r.intervalMask);
      if (!viewer.acceptMeas(record) || !filter.IntervalShown(record.interval)) continue;
      viewer.WidenMaxX(record.values.size(), 2, "SNR");
      std::vector<double> x, y;
      ViewerFrameLogic::StoreMeas(x, y, record.values, true);
      ViewerFrameLogic::StoreMeas(x, y, record.values, false);
      // Half of y's length, so the third StoreMeas gets too short a target; only std::out_of_range
      // is caught, and any other exception still reaches the fuzzer.
      std::vector<double> shorter(y.size() / 2);
      try {
        ViewerFrameLogic::StoreMeas(x, shorter, record.values, false);
      } catch (const std::out_of_range&) {
      }
      (void)filter.PlotMenuItems(record.type);
      (void)viewer.PlotTitle("x");
    }
    // Stops once the reader has flagged the last record.
    if (end) break;
  }
  std::fclose(in);
  return 0;
}
