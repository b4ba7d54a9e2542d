// Device sessions against simulated adapters: login with the right and a wrong password and the
// fall-back to the previous station, forced and announced message versions, new-station queries
// after which the authenticated station still answers, TR-069 slave version reads and stations that
// vanish.
#include <gtest/gtest.h>

#include "n3/apsta_info.h"
#include "txn_net_fixture.h"

namespace {

using namespace txntest;
using engine_app::L2_CONFIG_PROTOCOL_FOLLOW_STATION;
using engine_app::L2_CONFIG_PROTOCOL_V1;
using engine_app::L2_CONFIG_PROTOCOL_V2;
using engine_app::Sta;
using simadapter::SimFlashDevices;

const Mac kA = {0x02, 0x5A, 0, 0, 0, 0x0A};
const Mac kB = {0x02, 0x5A, 0, 0, 0, 0x0B};
const Mac kN = {0x02, 0x5A, 0, 0, 0, 0x1E};
const char* kPwA = "STATION-A-PASSWORD";
const char* kPwB = "STATION-B-PASSWORD";
constexpr uint32_t kK3 = simadapter::kChipWordK3;
constexpr uint32_t kK7 = simadapter::kChipWordK7;

class TxnSession : public TxnNet {
 protected:
  void SetUp() override {
    TxnNet::SetUp();
    if (IsSkipped()) return;
    a_ = AddStation(0, kA, kPwA, kK3, 33994, L2_CONFIG_PROTOCOL_V1, LayoutOf(PARAM_CHANNEL_K3, 33994));
    b_ = AddStation(1, kB, kPwB, kK7, 12538, L2_CONFIG_PROTOCOL_V1, LayoutOf(PARAM_CHANNEL_K7, 12538));
    n_ = AddStation(1, kN, "NEW-STATION-OWN-PASSWORD", kK7, 14017, L2_CONFIG_PROTOCOL_V2);
    SetVersions(a_, kK3, 33994);
    SetVersions(b_, kK7, 12538);
    Start();
  }
  // The last request that reached a station, of any station.
  const simadapter::Seen* Last(const std::vector<simadapter::Seen>& log) { return log.empty() ? nullptr : &log.back(); }
  // One read through the session, to see where it goes.
  bool ReadWatchdog() {
    std::vector<uint8_t> v;
    return tm_->GetParam(watchdog1_timer, v);
  }
  Sta *a_ = nullptr, *b_ = nullptr, *n_ = nullptr;
};

TEST_F(TxnSession, LoginWithTheRightPassword) {
  EXPECT_EQ(tm_->GetAuthenticatedNode(), nullptr);
  ASSERT_EQ(tm_->Authenticate(a_->GetMAC(), kPwA), TransactionsManager::kAuthenticated);
  EXPECT_EQ(tm_->GetAuthenticatedNode(), a_);
  EXPECT_EQ(tm_->GetLastAuthenticatedNode(), a_);
  auto log = sims_[0]->Log();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].type, SimFlashDevices::kAuth);
  EXPECT_TRUE(log[0].opened);
  EXPECT_FALSE(log[0].with_factory_key);
  // The authentication names the host interface and the station.
  simadapter::Bytes expected(kHostMac0.begin(), kHostMac0.end());
  expected.insert(expected.end(), kA.begin(), kA.end());
  EXPECT_EQ(log[0].payload, expected);

  EXPECT_TRUE(ReadWatchdog());
  EXPECT_EQ(Seen(kA, SimFlashDevices::kGetParam), 1u);
}

TEST_F(TxnSession, AWrongPasswordFallsBackToThePreviousStation) {
  ASSERT_EQ(tm_->Authenticate(a_, kPwA), TransactionsManager::kAuthenticated);
  ClearLogs();
  EXPECT_EQ(tm_->Authenticate(b_, "NOT-THE-PASSWORD-OF-B"), TransactionsManager::kAuthenticationFailed);
  EXPECT_EQ(tm_->GetAuthenticatedNode(), a_);
  EXPECT_EQ(tm_->GetLastAuthenticatedNode(), a_);
  // B could open none of the tries; A's session was reopened with A's own password.
  EXPECT_EQ(Seen(kB, SimFlashDevices::kAuth), 5u);
  EXPECT_EQ(sims_[1]->CountUnopened(), 5u);
  auto log0 = sims_[0]->Log();
  ASSERT_EQ(log0.size(), 1u);
  EXPECT_EQ(log0[0].type, SimFlashDevices::kAuth);
  EXPECT_TRUE(log0[0].opened);
  EXPECT_FALSE(log0[0].with_factory_key);

  // The next request reaches A and is answered.
  ClearLogs();
  EXPECT_TRUE(ReadWatchdog());
  auto log = AllSeen();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].station, kA);
  EXPECT_TRUE(log[0].answered);
}

TEST_F(TxnSession, AWrongPasswordWithNoStationBeforeLeavesNone) {
  EXPECT_EQ(tm_->Authenticate(b_, "NOT-THE-PASSWORD-OF-B"), TransactionsManager::kAuthenticationFailed);
  EXPECT_EQ(tm_->GetAuthenticatedNode(), nullptr);
  ClearLogs();
  EXPECT_FALSE(ReadWatchdog());
  EXPECT_EQ(tm_->LastParamError(), engine_app::PARAM_NO_STATION);
  EXPECT_TRUE(AllSeen().empty());
}

TEST_F(TxnSession, AFailedReopenLeavesNoStationAuthenticated) {
  ASSERT_EQ(tm_->Authenticate(a_, kPwA), TransactionsManager::kAuthenticated);
  sims_[0]->SetDevicePassword(kA, "A-PASSWORD-CHANGED-MEANWHILE");
  sims_[0]->RefuseFactoryPhrase(kA, true);
  EXPECT_EQ(tm_->Authenticate(b_, "NOT-THE-PASSWORD-OF-B"), TransactionsManager::kAuthenticationFailed);
  EXPECT_EQ(tm_->GetAuthenticatedNode(), nullptr);
  ClearLogs();
  EXPECT_FALSE(ReadWatchdog());
  EXPECT_TRUE(AllSeen().empty());
}

TEST_F(TxnSession, LoggingInToAStationThatIsNotAliveKeepsThePreviousOne) {
  ASSERT_EQ(tm_->Authenticate(a_, kPwA), TransactionsManager::kAuthenticated);
  b_->PLCStationHasBeenDisconnected();
  ClearLogs();
  EXPECT_EQ(tm_->Authenticate(b_, kPwB), TransactionsManager::kAuthenticationFailed);
  EXPECT_EQ(Seen(kB, SimFlashDevices::kAuth), 0u);
  EXPECT_EQ(tm_->GetAuthenticatedNode(), a_);
  EXPECT_TRUE(ReadWatchdog());

  // A MAC the station database does not know fails without moving the session.
  ClearLogs();
  EXPECT_EQ(tm_->Authenticate(engine_app::MacAddr(std::string("02:77:00:00:00:01")), kPwA),
            TransactionsManager::kAuthenticationFailed);
  EXPECT_TRUE(AllSeen().empty());
  EXPECT_EQ(tm_->GetAuthenticatedNode(), a_);
  EXPECT_FALSE(tm_->AuthenticateHVTK4Slave("", kPwA));
  b_->Update(b_->GetNode());
  EXPECT_TRUE(tm_->AuthenticateHVTK4Slave("02:5A:00:00:00:0B", kPwB));
  EXPECT_EQ(tm_->GetAuthenticatedNode(), b_);
}

// The message version of a session: the forced one, or the station's own when the forced one is 3.
struct VersionCase {
  const char* name;
  engine_app::tE_L2ConfigProtocolVersion forced;
  engine_app::tE_L2ConfigProtocolVersion announced;
  uint8_t onTheWire;
};
void PrintTo(const VersionCase& c, std::ostream* os) { *os << c.name; }

class TxnSessionVersion : public TxnSession, public ::testing::WithParamInterface<VersionCase> {};

TEST_P(TxnSessionVersion, SessionUsesTheForcedOrAnnouncedVersion) {
  const VersionCase& c = GetParam();
  Sta* s = AddStation(0, {0x02, 0x5A, 0, 0, 0, 0x33}, kPwA, kK3, 33994, c.announced, LayoutOf(PARAM_CHANNEL_K3, 33994));
  SetVersions(s, kK3, 33994);
  tm_->ForceL2ConfigProtocolVersion(c.forced);
  EXPECT_EQ(tm_->GetForcedL2ConfigProtocolVersion(), c.forced);
  ClearLogs();
  ASSERT_EQ(tm_->Authenticate(s, kPwA), TransactionsManager::kAuthenticated);
  EXPECT_TRUE(ReadWatchdog());
  // Two requests (one sent again for want of a timely answer counts once), each in the version.
  const auto log = sims_[0]->Log();
  EXPECT_EQ(std::count_if(log.begin(), log.end(), [](const simadapter::Seen& e) { return !e.repeat; }), 2);
  for (const auto& e : log) {
    EXPECT_EQ(e.mmv, c.onTheWire);
    EXPECT_TRUE(e.answered);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, TxnSessionVersion,
    ::testing::Values(VersionCase{"FollowAnnounced2", L2_CONFIG_PROTOCOL_FOLLOW_STATION, L2_CONFIG_PROTOCOL_V2, 2},
                      VersionCase{"FollowAnnounced1", L2_CONFIG_PROTOCOL_FOLLOW_STATION, L2_CONFIG_PROTOCOL_V1, 1},
                      VersionCase{"Forced1OverAnnounced2", L2_CONFIG_PROTOCOL_V1, L2_CONFIG_PROTOCOL_V2, 1},
                      VersionCase{"Forced2OverAnnounced1", L2_CONFIG_PROTOCOL_V2, L2_CONFIG_PROTOCOL_V1, 2},
                      VersionCase{"NothingAnnounced", L2_CONFIG_PROTOCOL_FOLLOW_STATION,
                                  L2_CONFIG_PROTOCOL_FOLLOW_STATION, 2}),
    [](const ::testing::TestParamInfo<VersionCase>& i) { return std::string(i.param.name); });

TEST_F(TxnSession, ANewStationIsQueriedAndTheAuthenticatedOneStillAnswers) {
  ASSERT_EQ(tm_->Authenticate(a_, kPwA), TransactionsManager::kAuthenticated);
  ClearLogs();
  tm_->getVersionInfoForANewNode(n_);

  // The new station's versions were read through a session opened with the factory login phrase.
  engine_app::STAVersionInfoHandler v = n_->GetVersioningInfo();
  EXPECT_EQ(v.GetParamConfigNVMversion(), 14017u);
  EXPECT_EQ(v.GetChipInfo().chip_line, engine_app::CHIP_LINE_K7);
  auto log1 = sims_[1]->Log();
  ASSERT_EQ(log1.size(), 2u);
  EXPECT_EQ(log1[0].type, SimFlashDevices::kAuth);
  EXPECT_EQ(log1[1].type, SimFlashDevices::kStationInfo);
  EXPECT_EQ(log1[1].mmv, 2);  // the new station announced version 2

  // A's session was reopened with the password that opened it, and A is still the authenticated
  // station.
  auto log0 = sims_[0]->Log();
  ASSERT_EQ(log0.size(), 1u);
  EXPECT_EQ(log0[0].type, SimFlashDevices::kAuth);
  EXPECT_TRUE(log0[0].opened);
  EXPECT_FALSE(log0[0].with_factory_key);
  EXPECT_EQ(log0[0].mmv, 1);
  EXPECT_EQ(tm_->GetAuthenticatedNode(), a_);

  ClearLogs();
  EXPECT_TRUE(ReadWatchdog());
  tS_APSTA_INFO_Result r{};
  ASSERT_TRUE(tm_->GetSTAVersioning(&r));
  EXPECT_EQ(r.status, L2_RESULT_CNF);
  EXPECT_EQ(r.cnf.word[5], 33994u);
  Free_APSTA_INFO_CNF(&r.cnf);
  auto log = AllSeen();
  ASSERT_EQ(log.size(), 2u);
  for (const auto& e : log) {
    EXPECT_EQ(e.station, kA);
    EXPECT_TRUE(e.answered);
  }
}

// A version-1 adapter secured with its own password (it refuses the factory phrase) keeps its login
// while new stations are queried, and is logged in to again after a restart with the password kept
// from its login, even when another station was logged in to meanwhile.
TEST_F(TxnSession, ASecuredStationKeepsItsLoginWhileNewStationsJoinAndAcrossARestart) {
  sims_[0]->RefuseFactoryPhrase(kA, true);
  ASSERT_EQ(tm_->Authenticate(a_, kPwA), TransactionsManager::kAuthenticated);
  for (uint8_t last : {0x21, 0x22, 0x23}) {
    Sta* joined = AddStation(1, {0x02, 0x5A, 0, 0, 0, last}, "NEWCOMER-PASSWORD", kK7, 14017, L2_CONFIG_PROTOCOL_V1);
    ClearLogs();
    tm_->getVersionInfoForANewNode(joined);
    EXPECT_EQ(joined->GetVersioningInfo().GetParamConfigNVMversion(), 14017u) << int(last);
    ASSERT_EQ(tm_->GetAuthenticatedNode(), a_) << int(last);
    EXPECT_EQ(sims_[0]->CountUnopened(), 0u) << int(last);  // no refused factory-phrase opening
    ClearLogs();
    EXPECT_TRUE(ReadWatchdog());
    auto log = AllSeen();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].station, kA);
    EXPECT_TRUE(log[0].answered);
  }

  // The restart: A goes, B is logged in to meanwhile, A comes back.
  a_->PLCStationHasBeenDisconnected();
  tm_->NodeDisconnected(a_);
  EXPECT_EQ(tm_->Reauthenticate(a_->GetMAC()), TransactionsManager::kAuthenticationFailed);  // not back yet
  ASSERT_EQ(tm_->Authenticate(b_, kPwB), TransactionsManager::kAuthenticated);
  a_->Update(a_->GetNode());
  ClearLogs();
  ASSERT_EQ(tm_->Reauthenticate(a_->GetMAC()), TransactionsManager::kAuthenticated);
  EXPECT_EQ(tm_->GetAuthenticatedNode(), a_);
  auto log0 = sims_[0]->Log();
  ASSERT_EQ(log0.size(), 1u);
  EXPECT_TRUE(log0[0].opened);
  EXPECT_FALSE(log0[0].with_factory_key);
  EXPECT_TRUE(ReadWatchdog());
  // Nothing is kept for a station no login opened.
  ClearLogs();
  EXPECT_EQ(tm_->Reauthenticate(n_->GetMAC()), TransactionsManager::kNoKeptPassword);
  EXPECT_TRUE(AllSeen().empty());
  EXPECT_EQ(tm_->GetAuthenticatedNode(), a_);
}

TEST_F(TxnSession, ANewStationQueryWithNoStationAuthenticatedLeavesNone) {
  tm_->getVersionInfoForANewNode(n_);
  EXPECT_EQ(n_->GetVersioningInfo().GetParamConfigNVMversion(), 14017u);
  EXPECT_EQ(tm_->GetAuthenticatedNode(), nullptr);
  // A new station refusing the phrase keeps its unknown versions; A is reopened all the same.
  ASSERT_EQ(tm_->Authenticate(a_, kPwA), TransactionsManager::kAuthenticated);
  Sta* m = AddStation(1, {0x02, 0x5A, 0, 0, 0, 0x1F}, "ITS-OWN-PASSWORD-ONLY", kK7, 14017, L2_CONFIG_PROTOCOL_V1);
  sims_[1]->RefuseFactoryPhrase({0x02, 0x5A, 0, 0, 0, 0x1F}, true);
  tm_->getVersionInfoForANewNode(m);
  EXPECT_EQ(m->GetVersioningInfo().GetChipInfo().chip_line, engine_app::CHIP_LINE_UNKNOWN);
  EXPECT_EQ(tm_->GetAuthenticatedNode(), a_);
  EXPECT_TRUE(ReadWatchdog());
}

TEST_F(TxnSession, ASlaveChipsVersionsAreReadAndTheAuthenticatedStationKeepsTheSession) {
  Sta* slave = AddStation(0, {0x02, 0x5A, 0, 0, 0, 0x44}, "SLAVE-CHIP-PASSWORD", 3, 34061, L2_CONFIG_PROTOCOL_V1);
  ASSERT_EQ(tm_->Authenticate(b_, kPwB), TransactionsManager::kAuthenticated);
  EXPECT_TRUE(tm_->getVersionInfoForK4Slave(slave, "SLAVE-CHIP-PASSWORD"));
  EXPECT_EQ(slave->GetVersioningInfo().GetParamConfigNVMversion(), 34061u);
  EXPECT_EQ(tm_->GetAuthenticatedNode(), b_);
  ClearLogs();
  EXPECT_TRUE(ReadWatchdog());
  auto log = AllSeen();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].station, kB);
  EXPECT_FALSE(tm_->getVersionInfoForK4Slave(slave, "A-WRONG-SLAVE-PASSWORD"));
  EXPECT_FALSE(tm_->getVersionInfoForK4Slave(nullptr, "SLAVE-CHIP-PASSWORD"));
  EXPECT_EQ(tm_->GetAuthenticatedNode(), b_);
}

TEST_F(TxnSession, AVanishedStationsOperationsFailWithoutTraffic) {
  ASSERT_EQ(tm_->Authenticate(a_, kPwA), TransactionsManager::kAuthenticated);
  a_->PLCStationHasBeenDisconnected();
  EXPECT_EQ(tm_->GetAuthenticatedNode(), nullptr);
  ClearLogs();
  EXPECT_FALSE(ReadWatchdog());
  EXPECT_FALSE(tm_->Restart());
  tS_APSTA_INFO_Result r{};
  EXPECT_FALSE(tm_->GetSTAVersioning(&r));
  EXPECT_TRUE(AllSeen().empty());

  // Back again before anything else moved the session: it is still authenticated.
  a_->Update(a_->GetNode());
  EXPECT_EQ(tm_->GetAuthenticatedNode(), a_);
  EXPECT_TRUE(ReadWatchdog());
  // Reported disconnected to the manager: it is not authenticated any more, even when it returns.
  tm_->NodeDisconnected(b_);
  EXPECT_EQ(tm_->GetAuthenticatedNode(), a_);
  tm_->NodeDisconnected(a_);
  a_->Update(a_->GetNode());
  EXPECT_EQ(tm_->GetAuthenticatedNode(), nullptr);
  EXPECT_EQ(tm_->GetLastAuthenticatedNode(), a_);
}

TEST_F(TxnSession, RestartIsConfirmedByTheAuthenticatedStation) {
  ASSERT_EQ(tm_->Authenticate(b_, kPwB), TransactionsManager::kAuthenticated);
  ClearLogs();
  EXPECT_TRUE(tm_->Restart());
  EXPECT_EQ(Seen(kB, SimFlashDevices::kRestart), 1u);
}

}  // namespace
