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
#include "support/engine_test_access.h"
#include "main.h"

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
  engine_app::EngineTestAccess::Impl(engine_)->OnStationConnected(nullptr);
  ASSERT_EQ(sink_.Fatal().size(), 1u);
  EXPECT_NE(sink_.Fatal()[0].find("<ASSERT> file: '"), std::string::npos);
  ASSERT_TRUE(sink_.WaitFor("connected", kS1, 10s));
}

}  // namespace
}  // namespace enginetest

namespace enginetest {
namespace {

// Key derivations of the engine front end: the MAC text handed to the default-password generator has no
// leading zeros, and the device-password gate is the library's (16 to 64 characters).
TEST_F(EngineLifecycleNet, KeyDerivationsOfTheFrontEnd) {
  MakeNetwork();
  engine_app::Engine* engine = engine_app::Engine::GetInstance("elnh0");

  const uint8_t mac[6] = {0x00, 0x0A, 0x10, 0xFF, 0x01, 0x02};
  std::string dpw;
  ASSERT_TRUE(engine->GenDPW(mac, dpw));
  uint8_t record[L2DRIVER_DPW_RECORD_SIZE] = {};
  ASSERT_TRUE(l2driver_GenerateDPW("0:a:10:ff:1:2", record));
  EXPECT_EQ(dpw, std::string(reinterpret_cast<const char*>(record + 1), record[0]));
  ASSERT_EQ(dpw.size(), 19u);
  for (size_t i = 0; i < dpw.size(); ++i) {
    if (i % 5 == 4) {
      EXPECT_EQ(dpw[i], '-');
    } else {
      EXPECT_TRUE(dpw[i] >= 'A' && dpw[i] <= 'Z') << dpw;
    }
  }

  std::vector<uint8_t> dak = {0xEE};
  EXPECT_FALSE(engine->GenDAK(std::string(15, 'p'), dak));
  EXPECT_EQ(dak, std::vector<uint8_t>{0xEE});
  EXPECT_TRUE(engine->GenDAK(std::string(16, 'p'), dak));
  EXPECT_EQ(dak.size(), 17u);

  std::vector<uint8_t> nmk, nid;
  EXPECT_FALSE(engine->GenNMKAndNID("short", nmk, nid, 2));
  EXPECT_TRUE(nmk.empty() && nid.empty());
  ASSERT_TRUE(engine->GenNMKAndNID("HomePlugAV", nmk, nid, 2));
  EXPECT_EQ(nmk.size(), 16u);
  ASSERT_EQ(nid.size(), 7u);
  EXPECT_EQ(nid[6] & 0x30, 0x20);  // security level 2 in bits 4-5
  engine_app::Engine::Destroy();
}

}  // namespace
}  // namespace enginetest
