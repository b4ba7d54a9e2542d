// The transactions manager driven from three threads at once, as the engine runs it: the GUI thread
// logs in (also with a wrong password) and reads and writes parameters, the refresh thread runs the
// station database's queries, and a capture thread queries new stations. The simulated adapters
// check that no two transactions overlap on the wire and that every request for the authenticated
// station reaches the adapter the engine holds authenticated at that moment.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <thread>

#include "n3/apcm_get_newsta.h"
#include "n3/apcm_nw_info.h"
#include "n3/apcm_nw_stats.h"
#include "n3/apfw_get_debug.h"
#include "n3/apsta_info.h"
#include "txn_net_fixture.h"

namespace {

using namespace txntest;
using engine_app::L2_CONFIG_PROTOCOL_V1;
using engine_app::L2_CONFIG_PROTOCOL_V2;
using engine_app::Sta;
using simadapter::SimFlashDevices;

const Mac kA = {0x02, 0x5A, 0, 0, 0x01, 0x0A};
const Mac kB = {0x02, 0x5A, 0, 0, 0x01, 0x0B};
const Mac kN1 = {0x02, 0x5A, 0, 0, 0x01, 0x1E};
const Mac kN2 = {0x02, 0x5A, 0, 0, 0x01, 0x1F};
const char* kPwA = "STATION-A-PASSWORD";
const char* kPwB = "STATION-B-PASSWORD";
constexpr int kAnswerDelayMs = 3;

class TxnStress : public TxnNet {};

TEST_F(TxnStress, GuiRefreshAndNewStationThreadsNeverShareTheWire) {
  Sta* a = AddStation(0, kA, kPwA, simadapter::kChipWordK3, 33994, L2_CONFIG_PROTOCOL_V1,
                      LayoutOf(PARAM_CHANNEL_K3, 33994));
  Sta* b = AddStation(1, kB, kPwB, simadapter::kChipWordK7, 12538, L2_CONFIG_PROTOCOL_V1,
                      LayoutOf(PARAM_CHANNEL_K7, 12538));
  Sta* n1 = AddStation(0, kN1, "N1-OWN-PASSWORD-XX", simadapter::kChipWordK7, 14017, L2_CONFIG_PROTOCOL_V2);
  Sta* n2 = AddStation(1, kN2, "N2-OWN-PASSWORD-XX", simadapter::kChipWordK3, 34061, L2_CONFIG_PROTOCOL_V1);
  SetVersions(a, simadapter::kChipWordK3, 33994);
  SetVersions(b, simadapter::kChipWordK7, 12538);

  simadapter::SimWireMonitor monitor(kAnswerDelayMs);
  std::atomic<TransactionsManager*> manager{nullptr};
  monitor.SetCheck([&](const simadapter::Station& st, const simadapter::Request& req) -> std::string {
    if (req.type == SimFlashDevices::kAuth) return "";  // sessions move on purpose
    const bool isNew = st.mac == kN1 || st.mac == kN2;
    if (req.type == SimFlashDevices::kStationInfo && isNew)
      return req.mmv == 2 || req.with_factory_key ? "" : "a new station queried without the factory phrase";
    TransactionsManager* tm = manager.load();
    Sta* holder = tm ? tm->GetAuthenticatedNode() : nullptr;
    if (!holder) return "a request while no station is authenticated";
    uint8_t mac[6];
    holder->GetMAC().Get(mac);
    if (!std::equal(mac, mac + 6, st.mac.begin()))
      return "reached it while the engine holds " + holder->GetMAC().GetStrValue() + " authenticated";
    return "";
  });
  Start(&monitor);
  manager = tm_;
  ASSERT_EQ(tm_->Authenticate(a, kPwA), TransactionsManager::kAuthenticated);

  std::atomic<bool> guiDone{false};
  std::atomic<int> guiFailures{0}, refreshFailures{0}, queryFailures{0}, refreshPasses{0}, queries{0};

  std::thread gui([&] {
    Sta* current = a;
    for (int i = 0; i < 48; ++i) {
      if (i == 9 || i == 33) {
        // A wrong password: the previous station must stay authenticated.
        Sta* other = current == a ? b : a;
        if (tm_->Authenticate(other, "A-PASSWORD-THAT-IS-WRONG") != TransactionsManager::kAuthenticationFailed ||
            tm_->GetAuthenticatedNode() != current)
          ++guiFailures;
      } else if (i % 6 == 0) {
        current = current == a ? b : a;
        if (tm_->Authenticate(current, current == a ? kPwA : kPwB) != TransactionsManager::kAuthenticated) ++guiFailures;
      } else {
        // Written and read back on the authenticated station; nothing else writes it meanwhile.
        const uint8_t value = static_cast<uint8_t>(i * 5);
        std::vector<uint8_t> back;
        if (!tm_->SetParam(watchdog1_timer, std::vector<uint8_t>{value}) || !tm_->GetParam(watchdog1_timer, back) ||
            back != std::vector<uint8_t>{value})
          ++guiFailures;
      }
    }
    guiDone = true;
  });

  std::thread refresh([&] {
    while (!guiDone) {
      tS_APSTA_INFO_Result info{};
      if (!tm_->GetSTAVersioning(&info) || info.status != L2_RESULT_CNF) ++refreshFailures;
      Free_APSTA_INFO_CNF(&info.cnf);
      tS_APCM_NW_INFO_Result nw{};
      if (!tm_->GetNetworkInfo(0, 0, &nw) || nw.status != L2_RESULT_CNF) ++refreshFailures;
      Free_APCM_NW_INFO_CNF(&nw.cnf);
      tS_APCM_NW_STATS_Result stats{};
      if (!tm_->GetNetworkStats(engine_app::NID(), 0, &stats) || stats.status != L2_RESULT_CNF) ++refreshFailures;
      Free_APCM_NW_STATS_CNF(&stats.cnf);
      tS_APFW_GET_DEBUG_Result debug{};
      if (!tm_->GetDebugStatus(&debug)) ++refreshFailures;
      Free_APFW_GET_DEBUG_CNF(&debug.cnf);
      engine_app::tE_ProdTest prod = 0;
      if (!tm_->GetProdTestValue(prod)) ++refreshFailures;
      tS_APCM_GET_NEWSTA_Result fresh{};
      if (!tm_->GetNewSTA(&fresh) || fresh.status != L2_RESULT_CNF) ++refreshFailures;
      Free_APCM_GET_NEWSTA_CNF(&fresh.cnf);
      ++refreshPasses;
    }
  });

  std::thread newStations([&] {
    for (int i = 0; !guiDone; ++i) {
      Sta* s = i % 2 ? n2 : n1;
      s->SetVersioningInfo(engine_app::STAVersionInfoHandler());
      tm_->getVersionInfoForANewNode(s);
      if (s->GetVersioningInfo().GetParamConfigNVMversion() != (s == n1 ? 14017u : 34061u)) ++queryFailures;
      ++queries;
    }
  });

  gui.join();
  refresh.join();
  newStations.join();

  // How the mutex was shared: the GUI thread's 48 steps against the other two threads' turns.
  std::printf("GUI steps 48, refresh passes %d, new-station queries %d, requests %zu\n", refreshPasses.load(),
              queries.load(), monitor.Requests());
  for (const std::string& p : monitor.Problems()) ADD_FAILURE() << p;
  EXPECT_EQ(monitor.Overlaps(), 0u);
  EXPECT_EQ(monitor.Refused(), 0u);
  EXPECT_EQ(guiFailures, 0);
  EXPECT_EQ(refreshFailures, 0);
  EXPECT_EQ(queryFailures, 0);
  EXPECT_GT(refreshPasses, 0);
  EXPECT_GT(queries, 0);
  EXPECT_GT(monitor.Requests(), 100u);
  EXPECT_NE(tm_->GetAuthenticatedNode(), nullptr);
}

}  // namespace
