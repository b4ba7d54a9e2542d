// Fixture of the station database and device command network tests: two host interfaces, each on a
// veth pair whose far end is a simulated adapter with its own stations, the real transactions
// manager and the real station database wired together, and the refresh thread on an injected
// clock. Stations enter the database through node events, as discovery would report them.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/MIBManager.h"
#include "core/transactions/CommandWaits.h"
#include "core/transactions/TransactionsManager.h"
#include "engine_mib_fakes.h"
#include "main.h"
#include "n2/l2_layer.h"
#include "src/app_engine/src/core/transactions/txn_test_support.h"
#include "support/netns.h"
#include "support/simadapter/sim_adapter.h"
#include "support/simadapter/sim_flash_device.h"
#include "support/simadapter/sim_station_services.h"

namespace enginetest {

using simadapter::Mac;

constexpr uint32_t kSimK7 = 0x017F024E;  // HVTK7A
constexpr uint32_t kSimK7Revision = 10374;
constexpr uint32_t kSimK3 = 0x00000001;  // chip family 0
constexpr uint32_t kSimK3Revision = 33608;

class SimNetwork : public ::testing::Test {
 protected:
  static constexpr const char* kHostText[2] = {"02:00:00:00:ab:01", "02:00:00:00:ab:02"};

  void SetUp() override {
    REQUIRE_PRIVATE_NETNS();
    for (int i = 0; i < 2; ++i) {
      const std::string h = "i13h" + std::to_string(i), a = "i13a" + std::to_string(i);
      pairs_[i] = std::make_unique<testsupport::VethPair>(h, a);
      testsupport::VethPair::SetMac(h, kHostText[i]);
      sims_[i] = std::make_unique<simadapter::SimAdapter>(a);
      services_[i] = std::make_unique<simadapter::SimStationServices>(a);
    }
  }

  void TearDown() override {
    clock_.Release();
    mib_.UnsetTransactionsManager();
    engine_app::TransactionsManager::Destroy();
    engine_app::CommandWaits::Reset();
    TL2Layer::SetTimeoutOverrideForTesting(-1);
    l2driver_set_mmv(2);
    // The adapters' capture threads call the services' handlers: they stop first.
    for (auto& s : sims_) s.reset();
    for (auto& s : services_) s.reset();
    for (auto& p : pairs_) p.reset();
  }

  // A station of the simulated adapter `side` (its flash laid out like the revision's descriptors).
  void AddDevice(int side, const Mac& mac, const std::string& password, uint32_t chip, uint32_t revision,
                 uint32_t firmware = 0x00050403) {
    simadapter::DeviceProfile p;
    p.chip_word = chip;
    p.revision = revision;
    p.firmware = firmware;
    const bool k7 = chip == kSimK7;
    p.layout = txntest::LayoutOf(k7 ? static_cast<t_param_channel>(2) : static_cast<t_param_channel>(0), revision);
    flash_.AddDevice(*sims_[side], mac, password, p);
    services_[side]->Configure(mac, [](simadapter::SimStationState&) {});
  }

  // Answers installed, adapters started, the manager and the database started and wired.
  void Start() {
    for (int i = 0; i < 2; ++i) {
      flash_.Install(*sims_[i]);
      services_[i]->Install(*sims_[i]);
      std::string why;
      ASSERT_TRUE(sims_[i]->Start(&why)) << why;
      ASSERT_TRUE(services_[i]->Start(&why)) << why;
    }
    tm_ = engine_app::TransactionsManager::GetInstance();
    tm_->Init(nullptr);
    mib_.Init(tm_, &events_, clock_.Sleeper());
    ASSERT_TRUE(clock_.WaitForSleep(1));
  }

  // Discovery reports the station: the database makes it and reads its versions over the wire.
  engine_app::Sta* Connect(int side, const Mac& mac, engine_app::tE_L2ConfigProtocolVersion mmv,
                           const std::string& hfid = "") {
    engine_app::TSTovikNodeWrapper n;
    n.SetMAC(mac.data());
    n.SetMMV(mmv);
    n.SetHFID(hfid);
    std::string host = kHostText[side];
    net_dev adapter{};
    adapter.mac = &host[0];
    n.SetIntf(0, &adapter);
    mib_.PLCStationHasBeenConnected(n);
    return mib_.GetSTA(engine_app::MacAddr(mac.data()));
  }

  // One period of the refresh clock; returns when the pass it started is over.
  void RefreshPeriod() {
    const unsigned long before = clock_.Sleeps();
    clock_.Advance(engine_app::MibManagerThreadHandler::kPeriodMs);
    ASSERT_TRUE(clock_.WaitForSleep(before + 1));
  }

  // Requests of a type a station got, one sent again for want of a timely answer counted once.
  size_t Seen(int side, const Mac& station, uint16_t type) const {
    size_t n = 0;
    for (const auto& e : sims_[side]->Log()) n += e.station == station && e.type == type && !e.repeat;
    return n;
  }
  void ClearLogs() {
    for (auto& s : sims_) s->ClearLog();
  }

  std::unique_ptr<testsupport::VethPair> pairs_[2];
  std::unique_ptr<simadapter::SimAdapter> sims_[2];
  std::unique_ptr<simadapter::SimStationServices> services_[2];
  simadapter::SimFlashDevices flash_;
  ManualClock clock_;
  RecordingNotification events_;
  engine_app::MIBManager mib_;
  engine_app::TransactionsManager* tm_ = nullptr;
};

}  // namespace enginetest
