// The engine starts and stops cleanly, again and again, with stations answering and a session open;
// a sink that destroys the engine from inside a fatal-error delivery on an engine thread; a sink
// registered twice hears every event once; a second Destroy does nothing.
#include <atomic>
#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "engine_net_fixture.h"
#include "interface/EngineImpl.h"

namespace enginetest {
namespace {

using namespace std::chrono_literals;

const Mac kS1 = {0x02, 0x15, 0x1C, 0, 0, 0x01};
const Mac kS2 = {0x02, 0x15, 0x1C, 0, 0, 0x02};

class EngineLifecycleNet : public EngineNetBase {
 protected:
  void MakeNetwork() {
    MakeSegments("eln", {{{kS1, "One", "first-device-password", simadapter::kChipWordK7, 12538, 0},
                          {kS2, "Two", "second-device-passwd", simadapter::kChipWordK3, 33994, 2}}});
  }
};

TEST_F(EngineLifecycleNet, StartsAndStopsRepeatedlyWithStationsAndASession) {
  MakeNetwork();
  for (int round = 0; round < 3; ++round) {
    RecordingSink sink;
    engine_app::Engine* engine = engine_app::Engine::GetInstance(nullptr);
    engine->Register(&sink);
    engine_app::tS_NetworkAdapter a;
    std::memcpy(a.mac, segments_[0]->hostMac.data(), 6);
    engine->EnableNetworkAdapter(a, true);
    ASSERT_TRUE(sink.WaitFor("connected", kS1, 10s)) << "round " << round;
    uint8_t mac[6];
    ToArray(kS1, mac);
    EXPECT_EQ(engine->AuthenticateStation(mac, "first-device-password"), engine_app::Engine::kAuthAuthenticated);
    // Threads of the engine are busy (refresh, discovery, capture) while it goes.
    engine->Unregister(&sink);
    engine_app::Engine::Destroy();
    engine_app::Engine::Destroy();  // harmless
    EXPECT_TRUE(sink.Fatal().empty());
  }
}

TEST_F(EngineLifecycleNet, StartsAndStopsWithoutWaiting) {
  MakeNetwork();
  for (int round = 0; round < 5; ++round) {
    engine_app::Engine* engine = engine_app::Engine::GetInstance("elnh0");
    engine->EnableAllNetworkAdapters(true);
    engine_app::Engine::Destroy();
  }
}

// Destroys the engine from inside the fatal-error delivery, as the application's sink does.
class DestroyingSink : public RecordingSink {
 public:
  void OnErrorFatal(const char* file, long line, const char* message) override {
    RecordingSink::OnErrorFatal(file, line, message);
    engine_app::Engine::Destroy();
    destroyed = true;
  }
  std::atomic<bool> destroyed{false};
};

TEST_F(EngineLifecycleNet, FatalErrorOnAnEngineThreadDestroysWithoutJoiningItself) {
  MakeNetwork();
  DestroyingSink sink;
  engine_app::Engine* engine = engine_app::Engine::GetInstance(nullptr);
  engine->Register(&sink);
  engine->Register(&sink);  // kept once
  std::thread reporter([] {
    engine_app::ErrorHandler::GetInstance()->fatalError(__FILE__, __LINE__, "the adapter list vanished (%d)", 7);
  });
  reporter.join();
  EXPECT_TRUE(sink.destroyed);
  engine_app::Engine::Destroy();  // waits for the engine to be gone
  ASSERT_EQ(sink.Fatal().size(), 1u);
  EXPECT_EQ(sink.Fatal()[0], "the adapter list vanished (7)");
  // The record reached engine.log before the log was closed.
  std::ifstream log(logPath_);
  std::stringstream text;
  text << log.rdbuf();
  EXPECT_NE(text.str().find("<FATAL_ERROR> file: '"), std::string::npos);
  EXPECT_NE(text.str().find("the adapter list vanished (7)"), std::string::npos);
}

TEST_F(EngineLifecycleNet, AnAssertionOfANullStationIsLoggedAndReportedAndTheEngineCarriesOn) {
  MakeNetwork();
  StartEngine(nullptr);
  engine_->Impl()->OnStationConnected(nullptr);
  ASSERT_EQ(sink_.Fatal().size(), 1u);
  EXPECT_NE(sink_.Fatal()[0].find("<ASSERT> file: '"), std::string::npos);
  ASSERT_TRUE(sink_.WaitFor("connected", kS1, 10s));
}

}  // namespace
}  // namespace enginetest
