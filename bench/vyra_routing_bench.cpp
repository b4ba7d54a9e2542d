// Routing of one received Vyra record: the registration manager's accepting rules over lists of
// registrations of growing length (two MAC-text conversions and one pass per record), and one
// viewer's record test.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

#include "MeasHandlerVyra.h"
#include "ViewerFrameLogic.h"

namespace {

// Registration i: its type cycles through six measure types, its remote MAC takes i's low 16 bits
// (i = 300 gives "00:0b:3c:00:01:2c"), and its target cycles over four addresses ending 01 to 04.
MeasHandlerVyra::tS_MeasVyraRegistered Registration(int i) {
  MeasHandlerVyra::tS_MeasVyraRegistered r;
  static const chmon::ChannelMeasureType kTypes[] = {chmon::SNR_MEASURE, chmon::CFR_MODULE_MEASURE,
                                                      chmon::FFT_MEASURE, chmon::DATA_CURVE_MEASURE,
                                                      chmon::PRCD_MEASURE, chmon::BLER_MEASURE};
  r.type = kTypes[i % 6];
  char remote[18], target[18];
  std::snprintf(remote, sizeof remote, "00:0b:3c:00:%02x:%02x", (i / 256) & 0xFF, i & 0xFF);
  std::snprintf(target, sizeof target, "00:0b:3c:00:00:%02x", 1 + i % 4);
  r.remoteMac = remote;
  r.targetMac = target;
  // Both keys are computed once here, so the loop below spends no time on them.
  r.remoteMacKey = MeasHandlerVyra::MacKey(r.remoteMac);
  r.targetMacKey = MeasHandlerVyra::MacKey(r.targetMac);
  // Alternates with i's parity: 0x55 for even i and 0xAA for odd i, with addPath2 set to 0 or 1 to
  // match.
  r.intervalMask = static_cast<uint8_t>(0x55 << (i & 1));
  r.addPath2 = static_cast<uint8_t>(i & 1);
  return r;
}

// One SNR variance record from auth node ...:01 on interval 2, routed against every list.
chmon::tS_MeasData SnrRecord() {
  chmon::tS_MeasData m;
  m.type = chmon::SNR_VARIANCE_MEASURE;
  m.auth_node = "00:0b:3c:00:00:01";
  m.MC = "00:0b:3c:00:00:00";
  m.interval = 2;
  m.family = chmon::kFamilyVyra;
  return m;
}

void BM_AcceptingPositions(benchmark::State& state) {
  std::vector<MeasHandlerVyra::tS_MeasVyraRegistered> list;
  // The list length comes from the benchmark argument (1 to 1000); the record stays the same.
  for (int i = 0; i < state.range(0); ++i) list.push_back(Registration(i));
  const chmon::tS_MeasData record = SnrRecord();
  for (auto _ : state) benchmark::DoNotOptimize(MeasHandlerVyra::AcceptingPositions(list, record));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_AcceptingPositions)->Arg(1)->Arg(10)->Arg(100)->Arg(1000);

void BM_ViewerAcceptMeas(benchmark::State& state) {
  // Built from registration 0, whose target is also ...:01.
  const ViewerFrameLogic viewer(Registration(0), "00:0b:3c:00:00:01", false);
  const chmon::tS_MeasData record = SnrRecord();
  for (auto _ : state) benchmark::DoNotOptimize(viewer.acceptMeas(record));
}
BENCHMARK(BM_ViewerAcceptMeas);

}  // namespace
