// The application's engine sink against the running engine and a simulated adapter: a fatal error
// reported on another thread while the GUI thread is inside an exchange stops the deliveries to the
// sink but leaves the engine to the program's shutdown, so the exchange ends normally (under
// AddressSanitizer a destroyed engine would be a use after free); once the shutdown has destroyed the
// engine, bridge calls and station views give their failure results and start nothing again.
#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "EngineBridgeBackend.h"
#include "core/MIBManager.h"
#include "core/transactions/TransactionsManager.h"
#include "src/app_engine/src/interface/engine_net_fixture.h"
#include "viewApp_Engine.h"

namespace enginetest {
namespace {

using namespace std::chrono_literals;

const Mac kS1 = {0x02, 0x16, 0x5E, 0, 0, 0x01};
const char kPassword[] = "sink-test-device-pw";

// What the application object does with what the sink passes on: here it only counts.
class CountingReceiver : public chmon::INotifier {
 public:
  void ChannelMeasureRecv(const chmon::tS_MeasData&) override {}
  void OnErrorFatal(const char*, long, const char* message) override {
    last = message ? message : "";
    ++fatal;
  }
  std::atomic<int> fatal{0};
  std::string last;
};

class ViewEngineSinkNet : public EngineNetBase {
 protected:
  void TearDown() override {
    sinkUnderTest_.reset();
    EngineNetBase::TearDown();
  }
  CountingReceiver receiver_;
  std::unique_ptr<viewApp_Engine> sinkUnderTest_;
};

TEST_F(ViewEngineSinkNet, FatalErrorDuringAnExchangeLeavesTheEngineToTheShutdown) {
  MakeSegments("ves", {{{kS1, "One", kPassword, simadapter::kChipWordK7, 12538, 0}}});
  // The program's start: the sink starts the engine.
  sinkUnderTest_ = std::make_unique<viewApp_Engine>(&receiver_, nullptr, false);
  StartEngine(nullptr);
  ASSERT_TRUE(sink_.WaitFor("connected", kS1, 10s));
  uint8_t mac[6];
  ToArray(kS1, mac);
  ASSERT_EQ(engine_->AuthenticateStation(mac, kPassword), engine_app::Engine::kAuthAuthenticated);
  EngineBridgeBackend bridge;
  engine_app::StaInfo bound;
  ASSERT_EQ(bridge.GetStationInfo(bound), engine_app::StaActions::kDone);
  ASSERT_TRUE(bound.IsValid());

  // The station stops answering parameter reads; its handler tells when the read is on the wire.
  std::atomic<bool> onTheWire{false};
  segments_[0]->sim->SetHandler(simadapter::SimFlashDevices::kGetParam, [&](simadapter::Station&, const simadapter::Request&,
                                                           simadapter::Reply&) {
    onTheWire = true;
    return false;
  });
  // Another thread fails while this (the GUI) thread waits inside the exchange.
  std::thread failing([&] {
    const auto end = std::chrono::steady_clock::now() + 20s;
    while (!onTheWire && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(1ms);
    engine_app::ErrorHandler::GetInstance()->fatalError("engine_thread.cpp", 41, "simulated failure");
  });
  std::vector<uint8_t> values;
  TL2Layer::SetTimeoutOverrideForTesting(100);  // nothing answers the read: its two tries, quickly
  const int read = bridge.GetParam(statinfo_user_sta_hfid, values);
  TL2Layer::SetTimeoutOverrideForTesting(-1);
  failing.join();
  ASSERT_TRUE(onTheWire);
  EXPECT_NE(read, engine_app::StaActions::kDone);  // no answer: a failure, and no crash
  EXPECT_EQ(receiver_.fatal, 1);
  EXPECT_EQ(receiver_.last, "simulated failure");

  // The engine is still there, with nothing more delivered to the sink, until the program shuts down.
  ASSERT_EQ(engine_app::Engine::Current(), engine_);
  engine_->Unregister(&sink_);
  engine_ = nullptr;
  sinkUnderTest_.reset();
  EXPECT_EQ(engine_app::Engine::Current(), nullptr);

  // After the shutdown: failure results, and no engine or engine part made again.
  std::vector<engine_app::tS_DiscoveredSTA> stations;
  bridge.GetDiscoveredStations(stations);
  EXPECT_TRUE(stations.empty());
  engine_app::tS_ChipInfo chip{};
  EXPECT_EQ(bridge.GetChipInfo(chip), engine_app::StaActions::kNoStation);
  EXPECT_EQ(bridge.GetParam(statinfo_user_sta_hfid, values), engine_app::StaActions::kNoStation);
  engine_app::tS_VersioningInfo versions{};
  bool valid = true;
  EXPECT_EQ(bridge.GetStationVersioning(versions, valid), engine_app::StaActions::kNoStation);
  EXPECT_FALSE(valid);
  EXPECT_FALSE(bound.IsValid());
  std::vector<engine_app::tS_VisibleStation> visible;
  bound.GetVisibleStations(visible);
  EXPECT_TRUE(visible.empty());
  engine_app::StaInfo::tS_BridgeTableEntry table;
  bound.GetBridgeTable(table);
  EXPECT_EQ(engine_app::Engine::Current(), nullptr);
  EXPECT_EQ(engine_app::MIBManager::Existing(), nullptr);
  EXPECT_EQ(engine_app::TransactionsManager::Existing(), nullptr);
}

}  // namespace
}  // namespace enginetest
