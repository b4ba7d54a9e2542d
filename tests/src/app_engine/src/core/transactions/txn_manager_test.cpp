// The transactions manager without an authenticated station: every operation gives its own failure
// result without touching the wire, and the parameter revisions it hands to its commands.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "core/transactions/L2SessionCommand.h"
#include "core/transactions/TransactionsManager.h"
#include "n3/apcm_brg_info.h"
#include "n3/apcm_get_newsta.h"
#include "n3/apcm_nw_info.h"
#include "n3/apcm_nw_stats.h"
#include "n3/apfw_get_debug.h"
#include "n3/apfw_get_param.h"
#include "n3/apsta_info.h"
#include "n3/l2_message.h"

namespace {

using namespace engine_app;

// Counts every call of the exchange function, so a test can show that no request reached the wire.
// SetUp resets it before each test.
int g_exchanges = 0;
// Returns false, which reads as no answer. So a request that did get through would still fail, and
// only the counter tells the two cases apart.
bool CountingExchange(TTxPacket&, TRxPacket&) {
  ++g_exchanges;
  return false;
}

// SetUp resets the counter and installs the counting exchange before it takes the singleton.
// TearDown destroys the singleton, so each test gets a fresh instance, as the check of the default
// forced version needs.
class TxnManager : public ::testing::Test {
 protected:
  void SetUp() override {
    g_exchanges = 0;
    L2SetExchangeForTesting(&CountingExchange, 1);
    tm = TransactionsManager::GetInstance();
  }
  void TearDown() override {
    // Dropping the instance here keeps a version forced in one test from reaching the next one.
    TransactionsManager::Destroy();
    L2SetExchangeForTesting(nullptr, 2);
  }
  TransactionsManager* tm = nullptr;
};

// Each operation and the result it gives when no station is authenticated.
struct Operation {
  const char* name;
  // Returns true only when the operation gives its failure result and, where checked, leaves its
  // output arguments as they were.
  std::function<bool(TransactionsManager&)> failsAsExpected;
};

// No station database is set, so no station can be found or authenticated.
TEST_F(TxnManager, WithoutAnAuthenticatedStationEveryOperationFailsWithoutTraffic) {
  const std::vector<Operation> ops = {
      {"Authenticate (unknown MAC)",
       [](TransactionsManager& m) {
         // A MAC that matches no station gives kAuthenticationFailed rather than a generic false.
         return m.Authenticate(MacAddr(std::string("02:00:00:00:00:01")), "PASSWORD-OF-SIXTEEN") ==
                TransactionsManager::kAuthenticationFailed;
       }},
      {"Authenticate (no station)",
       [](TransactionsManager& m) {
         return m.Authenticate(static_cast<Sta*>(nullptr), "x") == TransactionsManager::kAuthenticationFailed;
       }},
      {"AuthenticateHVTK4Slave", [](TransactionsManager& m) { return !m.AuthenticateHVTK4Slave("02:00:00:00:00:01", "x"); }},
      {"getVersionInfoForK4Slave", [](TransactionsManager& m) { return !m.getVersionInfoForK4Slave(nullptr, "x"); }},
      {"GetParam u8",
       [](TransactionsManager& m) {
         std::vector<uint8_t> v;
         // Besides failing, the read must leave the vector empty and report PARAM_NO_STATION as
         // its last error.
         return !m.GetParam(prod_test, v) && v.empty() && m.LastParamError() == PARAM_NO_STATION;
       }},
      {"GetParam u16",
       [](TransactionsManager& m) {
         std::vector<uint16_t> v;
         return !m.GetParam(mdio_slave_conf, v);
       }},
      {"GetParam u32",
       [](TransactionsManager& m) {
         std::vector<uint32_t> v;
         return !m.GetParam(led_control, v);
       }},
      {"SetParam u8", [](TransactionsManager& m) { return !m.SetParam(prod_test, std::vector<uint8_t>{1}); }},
      {"SetParam u16", [](TransactionsManager& m) { return !m.SetParam(mdio_slave_conf, std::vector<uint16_t>{1}); }},
      {"SetParam u32", [](TransactionsManager& m) { return !m.SetParam(led_control, std::vector<uint32_t>{1}); }},
      {"GetParamInfo",
       [](TransactionsManager& m) {
         // Both outputs are preset to 7, so a failed lookup is shown to leave them unwritten.
         uint16_t i = 7, c = 7;
         return !m.GetParamInfo(prod_test, i, c) && i == 7 && c == 7;
       }},
      {"SetParamRaw", [](TransactionsManager& m) { return !m.SetParamRaw(5, {1}); }},
      {"GetParamRaw",
       [](TransactionsManager& m) {
         tS_APFW_GET_PARAM_Result r{};
         return !m.GetParamRaw(5, &r);
       }},
      {"GetProdTestValue",
       [](TransactionsManager& m) {
         // The preset 9 must survive the failed read.
         tE_ProdTest v = 9;
         return !m.GetProdTestValue(v) && v == 9;
       }},
      {"Restart", [](TransactionsManager& m) { return !m.Restart(); }},
      {"GetSTAVersioning",
       [](TransactionsManager& m) {
         tS_APSTA_INFO_Result r{};
         // Both the null and the non-null result pointer must fail.
         return !m.GetSTAVersioning(&r) && !m.GetSTAVersioning(nullptr);
       }},
      {"GetNewSTA",
       [](TransactionsManager& m) {
         tS_APCM_GET_NEWSTA_Result r{};
         return !m.GetNewSTA(&r) && !m.GetNewSTA(nullptr);
       }},
      {"GetNetworkStats",
       [](TransactionsManager& m) {
         tS_APCM_NW_STATS_Result r{};
         return !m.GetNetworkStats(NID(), 0, &r) && !m.GetNetworkStats(NID(), 0, nullptr);
       }},
      {"GetNetworkInfo",
       [](TransactionsManager& m) {
         tS_APCM_NW_INFO_Result r{};
         return !m.GetNetworkInfo(0, 0, &r) && !m.GetNetworkInfo(0, 0, nullptr);
       }},
      {"GetBridgingInfo",
       [](TransactionsManager& m) {
         tS_APCM_BRG_INFO_Result r{};
         return !m.GetBridgingInfo(&r);
       }},
      {"GetDebugStatus",
       [](TransactionsManager& m) {
         tS_APFW_GET_DEBUG_Result r{};
         return !m.GetDebugStatus(&r);
       }},
      {"RunForAuthenticated", [](TransactionsManager& m) { return m.RunForAuthenticated(-2, [](Sta*) { return 1; }) == -2; }},
  };
  // The operation's name is streamed into the failure, so the failing entry can be identified.
  for (const Operation& op : ops) EXPECT_TRUE(op.failsAsExpected(*tm)) << op.name;
  EXPECT_EQ(g_exchanges, 0);
  EXPECT_EQ(tm->GetAuthenticatedNode(), nullptr);
  // These return nothing; with null they only have to stay off the wire, which the next check
  // confirms.
  tm->getVersionInfoForANewNode(nullptr);
  tm->NodeDisconnected(nullptr);
  EXPECT_EQ(g_exchanges, 0);
}

TEST_F(TxnManager, HoldsTheLatestRevisionsAndTheForcedVersion) {
  // These are the same three revisions the parameter tests read straight from the registry.
  EXPECT_EQ(tm->LatestParamConfigs().latest[0], 34061u);
  EXPECT_EQ(tm->LatestParamConfigs().latest[1], 34061u);
  EXPECT_EQ(tm->LatestParamConfigs().latest[2], 14017u);
  // Until something is forced, the manager follows whatever the station announces.
  EXPECT_EQ(tm->GetForcedL2ConfigProtocolVersion(), L2_CONFIG_PROTOCOL_FOLLOW_STATION);
  tm->ForceL2ConfigProtocolVersion(L2_CONFIG_PROTOCOL_V1);
  EXPECT_EQ(tm->GetForcedL2ConfigProtocolVersion(), L2_CONFIG_PROTOCOL_V1);
  // While the instance is not destroyed, GetInstance hands back the same pointer.
  EXPECT_EQ(TransactionsManager::GetInstance(), tm);
}

// A forced version wins over the announced one, and follow-station takes the announced one. For
// example, forced V1 with announced V2 gives 1.
TEST(TxnSessionVersionRule, ForcedOrAnnounced) {
  EXPECT_EQ(L2SessionCommand::SessionVersion(L2_CONFIG_PROTOCOL_FOLLOW_STATION, L2_CONFIG_PROTOCOL_V2), 2);
  EXPECT_EQ(L2SessionCommand::SessionVersion(L2_CONFIG_PROTOCOL_FOLLOW_STATION, L2_CONFIG_PROTOCOL_V1), 1);
  EXPECT_EQ(L2SessionCommand::SessionVersion(L2_CONFIG_PROTOCOL_V1, L2_CONFIG_PROTOCOL_V2), 1);
  EXPECT_EQ(L2SessionCommand::SessionVersion(L2_CONFIG_PROTOCOL_V2, L2_CONFIG_PROTOCOL_V1), 2);
  // When neither side names a version, the session uses 2.
  EXPECT_EQ(L2SessionCommand::SessionVersion(L2_CONFIG_PROTOCOL_FOLLOW_STATION, L2_CONFIG_PROTOCOL_FOLLOW_STATION), 2);
  // A session to no station, or to one without addresses, is never opened.
  L2SessionCommand session(nullptr, "", L2_CONFIG_PROTOCOL_FOLLOW_STATION);
  EXPECT_EQ(session.exec(static_cast<Sta*>(nullptr), "x"), nullptr);
  // A MAC that matches no station opens nothing either, and gives nullptr just as a null station
  // does.
  EXPECT_EQ(session.exec(MacAddr(std::string("02:00:00:00:00:01")), "x"), nullptr);
}

}  // namespace
