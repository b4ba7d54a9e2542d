// The discovery thread on its own thread with real waits: enabling an interface while the thread waits
// between passes sends the first broadcast at once instead of after the rest of the wait.
#include <chrono>
#include <map>
#include <memory>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "core/DiscoveryManager.h"
#include "src/app_engine/src/core/engine_discovery_fakes.h"

namespace {

using namespace std::chrono_literals;

// Waits for the condition, up to the bound; true when it held.
template <typename F>
bool WaitFor(F condition, std::chrono::seconds bound) {
  const auto end = std::chrono::steady_clock::now() + bound;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(2ms);
  }
  return true;
}

class EngineDiscoveryWake : public ::testing::Test {
 protected:
  // A pass far longer than the bound of any wait below: only a wake-up can beat it.
  static constexpr int kLongPassMs = 10 * 60 * 1000;

  void Make() {
    engine_app::DiscoveryManager::Options o;
    o.list_interfaces = [] {
      return enginetest::MakeInterfaces({{"eth0", "02:00:00:00:AA:01"}, {"eth1", "02:00:00:00:AA:02"}});
    };
    o.make_thread = [this](const net_dev* a, engine_app::FrameSink) -> std::unique_ptr<engine_app::ISnifferThread> {
      auto t = std::make_unique<enginetest::FakeSniffer>(a, false, false);
      sniffers[a->index] = t.get();
      return t;
    };
    o.pass_ms = kLongPassMs;
    dm = std::make_unique<engine_app::DiscoveryManager>(nullptr, o);
    ASSERT_TRUE(dm->Init(&mib));
  }
  static void Mac(uint8_t last, uint8_t (&out)[6]) {
    const uint8_t m[6] = {0x02, 0, 0, 0, 0xAA, last};
    std::copy(m, m + 6, out);
  }

  enginetest::RecordingMib mib;
  std::map<uint8_t, enginetest::FakeSniffer*> sniffers;
  std::unique_ptr<engine_app::DiscoveryManager> dm;
};

TEST_F(EngineDiscoveryWake, EnablingDuringTheWaitBroadcastsAtOnce) {
  Make();
  // The first pass found nothing enabled and the thread now waits out its (long) pass.
  ASSERT_TRUE(WaitFor([&] { return dm->Thread()->WaitsBegun() >= 1; }, 20s));
  EXPECT_EQ(sniffers[1]->sent, 0);

  uint8_t mac[6];
  Mac(0x01, mac);
  dm->EnableAdapter(mac, true);
  EXPECT_TRUE(WaitFor([&] { return sniffers[1]->sent >= 1; }, 20s)) << "no broadcast after enabling";
  EXPECT_EQ(sniffers[2]->sent, 0);  // still disabled

  // A second interface enabled later wakes the thread again; the first one keeps broadcasting.
  ASSERT_TRUE(WaitFor([&] { return dm->Thread()->WaitsBegun() >= 2; }, 20s));
  Mac(0x02, mac);
  dm->EnableAdapter(mac, true);
  EXPECT_TRUE(WaitFor([&] { return sniffers[2]->sent >= 1; }, 20s)) << "no broadcast after enabling";
  EXPECT_GE(sniffers[1]->sent, 2);

  // Disabling does not wake it: nothing is sent until the pass ends.
  ASSERT_TRUE(WaitFor([&] { return dm->Thread()->WaitsBegun() >= 3; }, 20s));
  const int before = sniffers[2]->sent;
  dm->EnableAdapter(mac, false);
  EXPECT_EQ(sniffers[2]->sent, before);
  EXPECT_EQ(dm->Thread()->WaitsBegun(), 3u);
}

}  // namespace
