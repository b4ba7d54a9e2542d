// The login of a station that discovery finds silent while a login to it runs (an adapter restarted
// and logged in to again before its discovery answers came back), against a simulated adapter: the
// discovery node database on a clock of the test's, the station database and the transactions manager
// as the engine wires them. The login stands whatever the order of the silence report, the login and
// the return: a report decided on the silence before the login is never made, one still queued is
// withdrawn, one handed over meanwhile changes nothing; a report handed over before the login logs the
// station out until it is back. A station silent for the whole wait after its login is logged out, and
// stays so when it returns.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>

#include "core/DiscoveryManagerDataHandler.h"
#include "engine_sim_network.h"
#include "l2driver_discovery.h"

namespace {

using namespace engine_app;
using namespace enginetest;
using simadapter::Mac;

const Mac kA = {0x02, 0x5C, 0, 0, 0, 0x0A};
const char* kPassword = "STATION-A-PASSWORD";
constexpr int kWait = 2;  // seconds of silence before discovery reports a node gone

// Hands discovery's events to the station database; the silence reports, or every event, can be held
// back (the notifier thread then waits inside the hand-over, as behind a slow handler).
class HeldReports : public MibManagerNotifInterface {
 public:
  enum Hold { kNothing, kSilences, kEverything };
  explicit HeldReports(MibManagerNotifInterface& to) : m_to(to) {}

  void SetHold(Hold hold) {
    std::lock_guard<std::mutex> g(m_lock);
    m_hold = hold;
    m_cv.notify_all();
  }
  // Waits until a held event waits to be handed over.
  bool WaitUntilOneIsHeld() {
    std::unique_lock<std::mutex> lk(m_lock);
    return m_cv.wait_for(lk, std::chrono::seconds(20), [this] { return m_waiting > 0; });
  }

  void PLCStationHasBeenConnected(TSTovikNodeWrapper& n) override {
    Pass(false);
    m_to.PLCStationHasBeenConnected(n);
  }
  void PLCNewStationHasBeenConnected(TSTovikNodeWrapper& n, const std::function<bool()>& others) override {
    Pass(false);
    m_to.PLCNewStationHasBeenConnected(n, others);
  }
  void PLCStationDiscoveredIntfHasBeenUpdated(TSTovikNodeWrapper& n) override {
    Pass(false);
    m_to.PLCStationDiscoveredIntfHasBeenUpdated(n);
  }
  void PLCStationHasBeenDisconnected(TSTovikNodeWrapper& n) override { PLCStationConnectionEnded(n, 0); }
  void PLCStationConnectionEnded(TSTovikNodeWrapper& n, uint64_t connection) override {
    Pass(true);
    m_to.PLCStationConnectionEnded(n, connection);
  }
  void PLCStationHFIDHasBeenUpdated(TSTovikNodeWrapper& n) override {
    Pass(false);
    m_to.PLCStationHFIDHasBeenUpdated(n);
  }
  void PLCStationMMVHasBeenUpdated(TSTovikNodeWrapper& n) override {
    Pass(false);
    m_to.PLCStationMMVHasBeenUpdated(n);
  }

 private:
  void Pass(bool silence) {
    std::unique_lock<std::mutex> lk(m_lock);
    auto held = [&] { return m_hold == kEverything || (silence && m_hold == kSilences); };
    if (!held()) return;
    ++m_waiting;
    m_cv.notify_all();
    m_cv.wait(lk, [&] { return !held(); });
    --m_waiting;
  }

  MibManagerNotifInterface& m_to;
  std::mutex m_lock;
  std::condition_variable m_cv;
  Hold m_hold = kNothing;
  int m_waiting = 0;
};

class EngineLoginPresenceNet : public SimNetwork {
 protected:
  void SetUp() override {
    SimNetwork::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    AddDevice(0, kA, kPassword, kSimK7, kSimK7Revision);
    Start();
    if (HasFatalFailure()) return;
    discovery_ = std::make_unique<DiscoveryManagerDataHandler>(&held_, [this] { return now_.load(); });
    discovery_->SetWaitTimeBeforeDisconnect(kWait);
    tm_->SetStationAnsweredHook([this](const MacAddr& mac) {
      uint8_t bytes[6];
      mac.Get(bytes);
      return discovery_->StationAnswered(bytes);
    });
    Reply();
    discovery_->WaitUntilDelivered();
    a_ = mib_.GetSTA(MacAddr(kA.data()));
    ASSERT_NE(a_, nullptr);
    ASSERT_EQ(tm_->Authenticate(a_, kPassword), TransactionsManager::kAuthenticated);
  }
  void TearDown() override {
    held_.SetHold(HeldReports::kNothing);
    if (tm_) tm_->SetStationAnsweredHook(nullptr);
    discovery_.reset();
    SimNetwork::TearDown();
  }

  // A discovery reply of A at the test clock's time.
  void Reply(const char* hfid = "Office") {
    std::string host = kHostText[0];
    net_dev adapter{};
    adapter.mac = &host[0];
    std::string name = hfid;
    ts_tovik_node n{};
    n.discovery_if = static_cast<tE_DiscoveryInterfaceSrc>(0);
    n.hfid = &name[0];
    std::copy(kA.begin(), kA.end(), n.mac);
    n.mmv = 2;
    discovery_->UpdateNode(n, &adapter);
  }
  // A's events since the test began (its first connection not counted).
  std::vector<std::string> ToldOfA() const {
    std::vector<std::string> kinds;
    for (const auto& e : events_.Events()) kinds.push_back(e.kind);
    if (!kinds.empty()) kinds.erase(kinds.begin());
    return kinds;
  }
  bool LoggedIn() { return tm_->GetAuthenticatedNode() == a_; }
  // A answers a login while discovery's report is held back; then every event is handed over: A is
  // alive and logged in, and nobody was told anything.
  void LoginWhileHeld() {
    ASSERT_EQ(tm_->Reauthenticate(a_->GetMAC()), TransactionsManager::kAuthenticated);
    held_.SetHold(HeldReports::kNothing);
    discovery_->WaitUntilDelivered();
    EXPECT_TRUE(a_->GetAliveStatus());
    EXPECT_TRUE(LoggedIn());
    EXPECT_TRUE(ToldOfA().empty());
  }

  std::atomic<int64_t> now_{100};
  HeldReports held_{mib_};
  std::unique_ptr<DiscoveryManagerDataHandler> discovery_;
  Sta* a_ = nullptr;
};

using Kinds = std::vector<std::string>;

// The adapter went quiet at 100 and is logged in to again at 102: discovery counts its silence from
// that answer, so the purge at 103 finds nothing. Silent for the whole wait after the login it is gone
// (logged out), and its return does not log it in.
TEST_F(EngineLoginPresenceNet, ALoginCountsAsAnAnswerAndARealSilenceStillLogsOut) {
  now_ = 102;
  ASSERT_EQ(tm_->Reauthenticate(a_->GetMAC()), TransactionsManager::kAuthenticated);
  now_ = 103;
  discovery_->Purge();
  discovery_->WaitUntilDelivered();
  EXPECT_TRUE(LoggedIn());
  EXPECT_EQ(ToldOfA(), Kinds{});

  now_ = 105;
  discovery_->Purge();
  discovery_->WaitUntilDelivered();
  EXPECT_FALSE(a_->GetAliveStatus());
  EXPECT_EQ(tm_->GetAuthenticatedNode(), nullptr);
  Reply();
  discovery_->WaitUntilDelivered();
  EXPECT_TRUE(a_->GetAliveStatus());
  EXPECT_EQ(tm_->GetAuthenticatedNode(), nullptr);
  EXPECT_EQ(ToldOfA(), (Kinds{"disconnected", "connected"}));
}

// Discovery found the adapter silent before the login, and its report waits behind an earlier event
// (the adapter's new name) when the login is answered: the report is withdrawn, nobody hears of it.
TEST_F(EngineLoginPresenceNet, ASilenceReportStillQueuedAtTheLoginIsWithdrawn) {
  held_.SetHold(HeldReports::kEverything);
  Reply("Renamed");
  ASSERT_TRUE(held_.WaitUntilOneIsHeld());
  now_ = 103;
  discovery_->Purge();
  ASSERT_NO_FATAL_FAILURE(LoginWhileHeld());
}

// The report is being handed over while the login is answered and reaches the station database after
// it: it names the connection before the login, so it changes nothing; the return that follows it is
// not told either.
TEST_F(EngineLoginPresenceNet, ASilenceReportHandedOverAfterTheLoginChangesNothing) {
  held_.SetHold(HeldReports::kSilences);
  now_ = 103;
  discovery_->Purge();
  ASSERT_TRUE(held_.WaitUntilOneIsHeld());
  ASSERT_NO_FATAL_FAILURE(LoginWhileHeld());
  // A later real silence is reported as ever.
  now_ = 106;
  discovery_->Purge();
  discovery_->WaitUntilDelivered();
  EXPECT_EQ(tm_->GetAuthenticatedNode(), nullptr);
  EXPECT_EQ(ToldOfA(), Kinds{"disconnected"});
}

// The report came before the login: the adapter is logged out and no login reaches it until it is
// back; then it is logged in to again.
TEST_F(EngineLoginPresenceNet, ASilenceReportBeforeTheLoginLogsOutUntilTheAdapterIsBack) {
  now_ = 103;
  discovery_->Purge();
  discovery_->WaitUntilDelivered();
  EXPECT_EQ(tm_->GetAuthenticatedNode(), nullptr);
  ClearLogs();
  EXPECT_EQ(tm_->Reauthenticate(a_->GetMAC()), TransactionsManager::kAuthenticationFailed);
  EXPECT_TRUE(sims_[0]->Log().empty());
  Reply();
  discovery_->WaitUntilDelivered();
  ASSERT_EQ(tm_->Reauthenticate(a_->GetMAC()), TransactionsManager::kAuthenticated);
  EXPECT_TRUE(LoggedIn());
  EXPECT_EQ(ToldOfA(), (Kinds{"disconnected", "connected"}));
}

}  // namespace
