// Fixture of the transactions network tests: two host interfaces, each on a veth pair with a
// simulated adapter on its far end; stations of given chip, revision and protocol version; the
// transactions manager started on them with a small station database. Requests wait as long as the
// program waits (a simulated adapter on a loaded machine answers late); a test of a station that cannot
// answer shortens the tries itself through the request layer's test seam.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/transactions/TransactionsManager.h"
#include "main.h"
#include "n2/l2_layer.h"
#include "support/netns.h"
#include "support/simadapter/sim_adapter.h"
#include "support/simadapter/sim_flash_device.h"
#include "support/simadapter/sim_wire_monitor.h"
#include "txn_test_support.h"

namespace txntest {

using engine_app::TransactionsManager;
using simadapter::Mac;

const Mac kHostMac0 = {0x02, 0, 0, 0, 0xAA, 0x01};
const Mac kHostMac1 = {0x02, 0, 0, 0, 0xAA, 0x02};

class TxnNet : public ::testing::Test {
 protected:
  static constexpr const char* kHostText[2] = {"02:00:00:00:AA:01", "02:00:00:00:AA:02"};

  void SetUp() override {
    REQUIRE_PRIVATE_NETNS();
    for (int i = 0; i < 2; ++i) {
      const std::string h = "txh" + std::to_string(i), a = "txa" + std::to_string(i);
      pairs_[i] = std::make_unique<testsupport::VethPair>(h, a);
      testsupport::VethPair::SetMac(h, kHostText[i]);
      sims_[i] = std::make_unique<simadapter::SimAdapter>(a);
    }
  }

  void TearDown() override {
    TransactionsManager::Destroy();
    TL2Layer::SetTimeoutOverrideForTesting(-1);
    l2driver_set_mmv(2);
    for (auto& s : sims_) s.reset();
    for (auto& p : pairs_) p.reset();
  }

  // A station of the simulated adapter `side` and of the station database.
  engine_app::Sta* AddStation(int side, const Mac& mac, const std::string& password, uint32_t chip, uint32_t revision,
                              engine_app::tE_L2ConfigProtocolVersion mmv,
                              std::vector<simadapter::FlashSlot> layout = {}) {
    simadapter::DeviceProfile p;
    p.chip_word = chip;
    p.revision = revision;
    p.layout = std::move(layout);
    devices_.AddDevice(*sims_[side], mac, password, p);
    return db_.Add(mac, kHostText[side], mmv);
  }

  // Installs the answers (guarded by the monitor when given), starts the adapters and the manager.
  void Start(simadapter::SimWireMonitor* monitor = nullptr) {
    for (auto& s : sims_) {
      devices_.Install(*s, monitor);
      std::string why;
      ASSERT_TRUE(s->Start(&why)) << why;
    }
    tm_ = TransactionsManager::GetInstance();
    tm_->Init(nullptr);
    tm_->SetStationDatabase(&db_);
  }

  void ClearLogs() {
    for (auto& s : sims_) s->ClearLog();
  }
  // Requests of one type that reached one station (opened or not).
  size_t Seen(const Mac& station, uint16_t type) const {
    size_t n = 0;
    for (auto& s : sims_)
      for (const auto& e : s->Log()) n += e.station == station && e.type == type;
    return n;
  }
  // Every request of both adapters, in arrival order per adapter, adapter 0 first.
  std::vector<simadapter::Seen> AllSeen() const {
    std::vector<simadapter::Seen> all;
    for (auto& s : sims_) {
      auto l = s->Log();
      all.insert(all.end(), l.begin(), l.end());
    }
    return all;
  }

  std::unique_ptr<testsupport::VethPair> pairs_[2];
  std::unique_ptr<simadapter::SimAdapter> sims_[2];
  simadapter::SimFlashDevices devices_;
  StationDb db_;
  TransactionsManager* tm_ = nullptr;
};

}  // namespace txntest
