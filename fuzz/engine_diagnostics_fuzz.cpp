// Diagnostics bytes from the wire into the engine's commands: core-dump indications (sequence
// numbers, declared data lengths and sizes as any adapter may send them) into the slots and the dump
// file, and debug confirms into the memory, counter, log and GPIO reads and the station database's
// debug-status step.
//
// Input: a selector byte, then records of [16-bit length][bytes]. Selector bit 0 clear: each record is
// one core-dump indication. Set: each record is the payload of a debug confirm, answered to the reads
// one after another.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/STAUpdateStatusHandler.h"
#include "core/Sta.h"
#include "core/transactions/CoreDumpCommand.h"
#include "core/transactions/DiagnosticsCommands.h"
#include "n3/l2_message.h"

namespace {

std::vector<std::vector<uint8_t>> g_records;
size_t g_next = 0;

bool Answer(TTxPacket&, TRxPacket& rx) {
  if (g_next >= g_records.size()) return false;
  const std::vector<uint8_t>& p = g_records[g_next++];
  rx = TRxPacket();
  rx.Stream() = TOctetStream(p.empty() ? nullptr : p.data(), static_cast<uint16_t>(p.size()));
  rx.MMTYPE(0xA061);
  rx.MMV(2);
  return true;
}

// Answers the debug status from the same records, for the station database's step.
class Transactions : public engine_app::IMibToTransactionsManagerAdapter {
 public:
  void NodeDisconnected(engine_app::Sta*) override {}
  void getVersionInfoForANewNode(engine_app::Sta*) override {}
  engine_app::Sta* GetAuthenticatedNode() override { return nullptr; }
  bool GetNetworkStats(engine_app::Sta*, const engine_app::NID&, uint8_t, tS_APCM_NW_STATS_Result*) override {
    return false;
  }
  bool GetNetworkInfo(engine_app::Sta*, uint8_t, uint8_t, tS_APCM_NW_INFO_Result*) override { return false; }
  bool GetDebugStatus(engine_app::Sta*, tS_APFW_GET_DEBUG_Result* r) override {
    Exec_APFW_GET_DEBUG(engine_app::DebugCommand::StatusRequest(), r);
    return r->status == 1;
  }
  bool GetSTAVersioning(engine_app::Sta*, tS_APSTA_INFO_Result*) override { return false; }
  bool GetProdTestValue(engine_app::Sta*, engine_app::tE_ProdTest&) override { return false; }
  bool GetNewSTA(engine_app::Sta*, tS_APCM_GET_NEWSTA_Result*) override { return false; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const uint8_t selector = data[0];
  g_records.clear();
  g_next = 0;
  for (size_t at = 1; at + 2 <= size && g_records.size() < 1100;) {
    size_t n = data[at] | (data[at + 1] << 8);
    at += 2;
    if (n > size - at) n = size - at;
    g_records.emplace_back(data + at, data + at + n);
    at += n;
  }

  if (!(selector & 1)) {
    const uint8_t host[6] = {0x02, 0, 0, 0, 0, 1};
    engine_app::CoreDumpCommand dump(host, "/dev/null");
    for (const auto& r : g_records)
      engine_app::CoreDumpCommand::OnIndication(r.empty() ? nullptr : r.data(), static_cast<uint16_t>(r.size()));
    dump.Finish();
    return 0;
  }

  L2SetExchangeForTesting(&Answer, 2);
  engine_app::TSTovikNodeWrapper node;
  Transactions transactions;
  auto* status = new engine_app::STAUpdateStatusHandler(&transactions, nullptr);
  engine_app::Sta station(node, status);
  engine_app::DebugCommand debug(&station);
  std::vector<uint32_t> words;
  uint32_t word = 0;
  debug.readMem(0x1000, selector >> 1, words);
  debug.readMem(0x1000, word);
  debug.readCounters(1, words);
  debug.readLogs(words);
  debug.AccessGPIOPinData(0x00FF, selector & 2, static_cast<engine_app::tE_HalgpioBank>(1));
  std::vector<uint8_t> bytes;
  engine_app::GetDebugStatusCommand(&station).exec(bytes);
  status->UpdateDebugStatus();
  (void)station.GetTemperature();
  (void)station.GetTrackerExactPeriod();
  L2SetExchangeForTesting(nullptr, 2);
  return 0;
}
