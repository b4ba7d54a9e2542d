// Every device operation reaches the station it is for, wherever the library's one session was moved
// in between: by a new station's version query after the authenticated station went silent, by a
// login to another station while a parameter image is being filled, or right after a network change.
// The simulated adapters' wire monitor fails a test when a request reaches a station it was not
// meant for. Also: values the engine already holds are read while an exchange is in flight.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <fstream>
#include <future>
#include <mutex>
#include <set>
#include <thread>

#include "ParamFlash.h"
#include "core/MIBManager.h"
#include "core/transactions/L2SessionCommand.h"
#include "core/transactions/ParamConfigBinUpdate.h"
#include "interface/StaActions.h"
#include "interface/StaActionsImpl.h"
#include "src/view/custom/paramflash_image_support.h"
#include "support/test_paths.h"
#include "txn_net_fixture.h"

namespace {

using namespace txntest;
using engine_app::L2_CONFIG_PROTOCOL_V1;
using engine_app::L2_CONFIG_PROTOCOL_V2;
using engine_app::Sta;
using engine_app::StaActions;
using simadapter::SimFlashDevices;

const Mac kA = {0x02, 0x5A, 0, 0, 0x02, 0x0A};
const Mac kB = {0x02, 0x5A, 0, 0, 0x02, 0x0B};
const Mac kN = {0x02, 0x5A, 0, 0, 0x02, 0x1E};
const char* kPwA = "STATION-A-PASSWORD";
const char* kPwB = "STATION-B-PASSWORD";
constexpr uint32_t kK3 = simadapter::kChipWordK3;
constexpr uint32_t kK7 = simadapter::kChipWordK7;
constexpr std::chrono::seconds kBound(20);  // against a hang only

// Waits, with a bound, until fn() holds.
template <class Fn>
bool Eventually(Fn fn) {
  const auto end = std::chrono::steady_clock::now() + kBound;
  while (!fn()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::yield();
  }
  return true;
}

class TxnRoute : public TxnNet {
 protected:
  // A and N on adapter 0 (A a K3, N a K7), B on adapter 1; the monitor refuses every request that
  // reaches a station outside `meant_` (logins and version queries move the session on purpose).
  void StartStations() {
    a_ = AddStation(0, kA, kPwA, kK3, 32596, L2_CONFIG_PROTOCOL_V1, LayoutOf(PARAM_CHANNEL_K3, 32596));
    b_ = AddStation(1, kB, kPwB, kK7, 12538, L2_CONFIG_PROTOCOL_V1, LayoutOf(PARAM_CHANNEL_K7, 12538));
    n_ = AddStation(0, kN, "NEW-STATION-OWN-PASSWORD", kK7, 14017, L2_CONFIG_PROTOCOL_V2,
                    LayoutOf(PARAM_CHANNEL_K7, 14017));
    SetVersions(a_, kK3, 32596);
    SetVersions(b_, kK7, 12538);
    monitor_.SetCheck([this](const simadapter::Station& st, const simadapter::Request& req) -> std::string {
      if (req.type == SimFlashDevices::kAuth || req.type == SimFlashDevices::kStationInfo) return "";
      std::lock_guard<std::mutex> g(meantLock_);
      return meant_.count(st.mac) ? "" : "a request for another station reached it";
    });
    Start(&monitor_);
  }
  void Meant(std::set<Mac> stations) {
    std::lock_guard<std::mutex> g(meantLock_);
    meant_ = std::move(stations);
  }
  void ExpectNoStrayRequest() {
    for (const std::string& p : monitor_.Problems()) ADD_FAILURE() << p;
    EXPECT_EQ(monitor_.Refused(), 0u);
    EXPECT_EQ(monitor_.Overlaps(), 0u);
  }
  size_t SetParams(const Mac& m) const { return Seen(m, SimFlashDevices::kSetParam); }

  simadapter::SimWireMonitor monitor_{2};
  std::mutex meantLock_;
  std::set<Mac> meant_;
  Sta *a_ = nullptr, *b_ = nullptr, *n_ = nullptr;
};

// The factory-default device password goes to the station authenticated last, or nowhere.
TEST_F(TxnRoute, FactoryDefaultPasswordReachesTheStationLoggedInLastOrNothing) {
  StartStations();
  if (HasFatalFailure()) return;
  uint8_t dak[16];
  ASSERT_TRUE(l2driver_GenerateDAK("A-NEW-FACTORY-DEVICE-PW", dak));
  ASSERT_EQ(tm_->Authenticate(a_, kPwA), TransactionsManager::kAuthenticated);
  Meant({kA});

  // A goes silent; the session still points at it, so the key is written there (four parameters).
  a_->PLCStationHasBeenDisconnected();
  tm_->NodeDisconnected(a_);
  ClearLogs();
  EXPECT_TRUE(tm_->ChangeFactoryDefaultDPW(dak));
  EXPECT_EQ(SetParams(kA), 4u);

  // A new station's versions are read: the session now points at N. A cannot be reached any more,
  // so the write fails and N is left alone.
  tm_->getVersionInfoForANewNode(n_);
  ASSERT_EQ(n_->GetVersioningInfo().GetParamConfigNVMversion(), 14017u);
  ClearLogs();
  EXPECT_FALSE(tm_->ChangeFactoryDefaultDPW(dak));
  EXPECT_EQ(SetParams(kN), 0u);
  EXPECT_EQ(SetParams(kA), 0u);

  // A comes back: the write reopens A's session first and reaches A.
  a_->Update(a_->GetNode());
  ClearLogs();
  EXPECT_TRUE(tm_->ChangeFactoryDefaultDPW(dak));
  EXPECT_EQ(SetParams(kA), 4u);
  EXPECT_EQ(Seen(kA, SimFlashDevices::kAuth), 1u);
  ExpectNoStrayRequest();
}

// A command for the authenticated station after something else moved the session reopens it first.
TEST_F(TxnRoute, ACommandReopensTheSessionWhenItPointsElsewhere) {
  StartStations();
  if (HasFatalFailure()) return;
  ASSERT_EQ(tm_->Authenticate(b_, kPwB), TransactionsManager::kAuthenticated);
  EXPECT_EQ(tm_->GetSessionNode(), b_);
  // A slave-style version read through another station moves the session and brings it back.
  EXPECT_TRUE(tm_->getVersionInfoForK4Slave(a_, kPwA));
  EXPECT_EQ(tm_->GetSessionNode(), b_);
  // B now answers through the other host interface: the next command reopens the session there.
  Meant({kB});
  engine_app::TSTovikNodeWrapper node = b_->GetNode();
  net_dev other{};
  std::string otherMac = kHostText[0];
  std::string otherName = "txh0";
  other.mac = &otherMac[0];
  other.name = &otherName[0];
  node.SetIntf(node.GetIntf(), &other);
  b_->Update(node);
  ClearLogs();
  std::vector<uint8_t> v;
  // B is on adapter 1, which the other interface does not reach: the reopen fails, nothing is sent
  // through the old route, and B is no longer authenticated.
  EXPECT_FALSE(tm_->GetParam(watchdog1_timer, v));
  EXPECT_EQ(Seen(kB, SimFlashDevices::kGetParam), 0u);
  EXPECT_EQ(tm_->GetAuthenticatedNode(), nullptr);
  ExpectNoStrayRequest();
}

// Two host interfaces share one MAC (as VLANs, bonds and bridges do): each station's session leaves
// through the interface that heard it, and its right password is taken.
TEST_F(TxnRoute, SessionsLeaveThroughTheInterfaceThatHeardTheStation) {
  testsupport::VethPair::SetMac("txh0", kHostText[1]);
  Sta* a = db_.Add(kA, kHostText[1], L2_CONFIG_PROTOCOL_V1, 0, "txh0");
  Sta* b = db_.Add(kB, kHostText[1], L2_CONFIG_PROTOCOL_V1, 0, "txh1");
  simadapter::DeviceProfile k3;
  k3.chip_word = kK3;
  k3.revision = 32596;
  k3.layout = LayoutOf(PARAM_CHANNEL_K3, 32596);
  devices_.AddDevice(*sims_[0], kA, kPwA, k3);
  simadapter::DeviceProfile k7;
  k7.chip_word = kK7;
  k7.revision = 12538;
  k7.layout = LayoutOf(PARAM_CHANNEL_K7, 12538);
  devices_.AddDevice(*sims_[1], kB, kPwB, k7);
  SetVersions(a, kK3, 32596);
  SetVersions(b, kK7, 12538);
  Start();
  if (HasFatalFailure()) return;
  std::vector<uint8_t> v;
  for (Sta* s : {a, b}) {
    ClearLogs();
    ASSERT_EQ(tm_->Authenticate(s, s == a ? kPwA : kPwB), TransactionsManager::kAuthenticated)
        << s->GetMAC().GetStrValue();
    EXPECT_TRUE(tm_->GetParam(watchdog1_timer, v));
    const Mac& mac = s == a ? kA : kB;
    EXPECT_EQ(Seen(mac, SimFlashDevices::kGetParam), 1u);
    // Nothing went out through the other interface.
    EXPECT_EQ(sims_[s == a ? 1 : 0]->Log().size(), 0u);
  }
}

// The values of a parameter image come from the station it is filled for, even when another
// station is logged in to between two reads.
TEST_F(TxnRoute, ParameterImageValuesComeFromItsStationWhileAnotherLogsIn) {
  StartStations();
  if (HasFatalFailure()) return;
  ASSERT_EQ(tm_->Authenticate(a_, kPwA), TransactionsManager::kAuthenticated);
  Meant({kA});
  ASSERT_TRUE(tm_->SetParam(watchdog1_timer, std::vector<uint8_t>{0x42}));
  ASSERT_TRUE(tm_->SetParam(mdio_slave_conf, std::vector<uint16_t>{0xBEEF}));

  // At A's first read, a login to B is started; the read is answered once the login waits for the
  // transactions mutex, so the login comes between that read and the next.
  std::atomic<bool> started{false};
  std::thread login;
  simadapter::Handler reads = devices_.ParamReads();
  sims_[0]->SetHandler(SimFlashDevices::kGetParam,
                       monitor_.Guard([&](simadapter::Station& st, const simadapter::Request& q, simadapter::Reply& r) {
                         if (st.mac == kA && !started.exchange(true)) {
                           login = std::thread([this] { tm_->Authenticate(b_, kPwB); });
                           Eventually([&] { return tm_->TransactionsMutex().Waiting() > 0; });
                         }
                         return reads(st, q, r);
                       }));
  Meant({kA});
  testsupport::ScratchDir scratch;
  const std::vector<uint8_t> bytes = paramflashtest::BuildImage(FLASH_TYPE_K3_PARAMCONFIG, 32596);
  const std::string in = scratch.file("in.bin"), out = scratch.file("out.bin");
  std::ofstream(in, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                            static_cast<std::streamsize>(bytes.size()));
  std::string why;
  EXPECT_EQ(engine_app::UpdateParamConfigBinFile(*tm_, engine_app::UPGRADE_PARAM_CONFIG, in, out,
                                                 {watchdog1_timer, mdio_slave_conf}, "", false,
                                                 engine_app::kFactoryLoginPhrase, &why),
            engine_app::PARAMCONFIG_BIN_DONE)
      << why;
  if (login.joinable()) login.join();
  EXPECT_TRUE(started);
  EXPECT_EQ(tm_->GetAuthenticatedNode(), b_);
  ParamFlash image(FLASH_TYPE_K3_PARAMCONFIG, out);
  ASSERT_TRUE(image.integrityCheck());
  EXPECT_EQ(image.readParameterValue(watchdog1_timer), (std::vector<uint32_t>{0x42}));
  EXPECT_EQ(image.readParameterValue(mdio_slave_conf), (std::vector<uint32_t>{0xBEEF}));
  EXPECT_EQ(Seen(kB, SimFlashDevices::kGetParam), 0u);
  ExpectNoStrayRequest();
}

// A station database whose AddNetwork lets a test act between a network change and the moment the
// new network is given to a station.
class HookedStations : public engine_app::MIBManager {
 public:
  std::function<void()> onAddNetwork;
  engine_app::tS_DiscoveredNetwork* AddNetwork(const engine_app::NID& nid, const std::string& text,
                                               const st_AVLN* record) override {
    if (onAddNetwork) onAddNetwork();
    return engine_app::MIBManager::AddNetwork(nid, text, record);
  }
};

// The network written by a network change becomes the network of the station it was written to.
TEST_F(TxnRoute, ANewNetworkBelongsToTheStationItWasWrittenTo) {
  StartStations();
  if (HasFatalFailure()) return;
  HookedStations stations;
  StaActions actions(std::make_unique<engine_app::StaActionsImpl>(&stations, tm_, nullptr));
  ASSERT_EQ(tm_->Authenticate(a_, kPwA), TransactionsManager::kAuthenticated);
  // Another station is logged in to just after the write.
  stations.onAddNetwork = [this] { ASSERT_EQ(tm_->Authenticate(b_, kPwB), TransactionsManager::kAuthenticated); };
  Meant({kA});
  EXPECT_EQ(actions.ChangeCurrentNPW("A-NEW-NETWORK-PASSWORD", engine_app::SECURITY_LEVEL_SIMPLE_CONNECT),
            StaActions::kDone);
  engine_app::NID nid;
  EXPECT_TRUE(a_->GetNID(nid));
  EXPECT_FALSE(b_->GetNID(nid));
  EXPECT_EQ(SetParams(kA), 2u);  // the user NMK and NID
  ExpectNoStrayRequest();
}

// What the engine already holds is read without waiting behind a slow exchange.
TEST_F(TxnRoute, HeldValuesAreReadWhileAnExchangeIsInFlight) {
  StartStations();
  if (HasFatalFailure()) return;
  TL2Layer::SetTimeoutOverrideForTesting(30000);
  StaActions actions(std::make_unique<engine_app::StaActionsImpl>(nullptr, tm_, nullptr));
  ASSERT_EQ(tm_->Authenticate(a_, kPwA), TransactionsManager::kAuthenticated);

  // A's parameter read is answered only once the test lets it (or after 20 s, against a hang), and a
  // little late besides: the exchange is in flight, holding the transactions mutex, meanwhile.
  std::mutex m;
  std::condition_variable cv;
  bool arrived = false, released = false, answered = false;
  simadapter::Handler reads = devices_.ParamReads();
  simadapter::Faults slow;
  slow.delay_ms = 50;
  sims_[0]->SetFaults(SimFlashDevices::kGetParam, slow);
  sims_[0]->SetHandler(SimFlashDevices::kGetParam,
                       [&](simadapter::Station& st, const simadapter::Request& q, simadapter::Reply& r) {
                         std::unique_lock<std::mutex> g(m);
                         arrived = true;
                         cv.notify_all();
                         cv.wait_for(g, kBound, [&] { return released; });
                         answered = true;
                         return reads(st, q, r);
                       });
  auto read = std::async(std::launch::async, [&] {
    uint8_t v = 0;
    return actions.GetParam(watchdog1_timer, v);
  });
  {
    std::unique_lock<std::mutex> g(m);
    ASSERT_TRUE(cv.wait_for(g, kBound, [&] { return arrived; }));
  }
  engine_app::tS_ChipInfo chip;
  uint8_t mac[6] = {};
  engine_app::tE_FirmwareType fw{};
  engine_app::tE_FirmwareImageType image{};
  engine_app::tE_DiscoveryIF intf{};
  engine_app::StaInfo info;
  EXPECT_EQ(actions.GetChipInfo(chip), StaActions::kDone);
  EXPECT_EQ(actions.GetMacAddress(mac), StaActions::kDone);
  EXPECT_EQ(actions.GetFirmwareType(fw), StaActions::kDone);
  EXPECT_EQ(actions.GetFirmwareImageType(image), StaActions::kDone);
  EXPECT_EQ(actions.GetDiscoveyInterface(intf), StaActions::kDone);
  EXPECT_EQ(actions.GetStationInfo(info), StaActions::kDone);
  {
    // Every getter returned while the read was still waiting for its answer.
    std::lock_guard<std::mutex> g(m);
    EXPECT_FALSE(answered);
    released = true;
  }
  cv.notify_all();
  EXPECT_EQ(simadapter::Bytes(mac, mac + 6), simadapter::Bytes(kA.begin(), kA.end()));
  EXPECT_EQ(chip.chip_line, engine_app::CHIP_LINE_OLDER_0);  // a K3
  EXPECT_TRUE(info.IsValid());
  EXPECT_EQ(read.get(), StaActions::kDone);
  {
    // The handler left the mutex before its answer went out; taking it here orders that for the race
    // detector, which sees no order through the network (the mutex lives on this stack).
    std::lock_guard<std::mutex> g(m);
    EXPECT_TRUE(answered);
  }
  // Without a station the getters say so at once.
  a_->PLCStationHasBeenDisconnected();
  EXPECT_EQ(actions.GetChipInfo(chip), StaActions::kNoStation);
}

}  // namespace
