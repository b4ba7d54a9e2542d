// The discovery thread on its own thread with real waits: enabling an interface while the thread waits
// between passes sends the first broadcast at once instead of after the rest of the wait.
#include <chrono>
#include <map>
#include <memory>
#include <ostream>
#include <string>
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
  enginetest::RecordingMib mib;
  std::map<uint8_t, enginetest::FakeSniffer*> sniffers;
  std::unique_ptr<engine_app::DiscoveryManager> dm;
};

// The three ways of enabling an interface: by its MAC, by the library's index, by its device name (the
// program enables its saved interfaces by index or name at start).
struct EnablePath {
  const char* name;
  void (*enable)(engine_app::DiscoveryManager&, uint8_t last, bool on);
};

const EnablePath kEnablePaths[] = {
    {"ByMac",
     [](engine_app::DiscoveryManager& dm, uint8_t last, bool on) {
       const uint8_t m[6] = {0x02, 0, 0, 0, 0xAA, last};
       dm.EnableAdapter(m, on);
     }},
    {"ByIndex", [](engine_app::DiscoveryManager& dm, uint8_t last, bool on) { dm.EnableAdapterByIndex(last, on); }},
    {"ByName",
     [](engine_app::DiscoveryManager& dm, uint8_t last, bool on) {
       dm.EnableAdapterByName(last == 1 ? "eth0" : "eth1", on);
     }},
};

void PrintTo(const EnablePath& p, std::ostream* os) { *os << p.name; }

class EngineDiscoveryWakePath : public EngineDiscoveryWake, public ::testing::WithParamInterface<EnablePath> {};

TEST_P(EngineDiscoveryWakePath, EnablingDuringTheWaitBroadcastsAtOnce) {
  const EnablePath& path = GetParam();
  Make();
  // The first pass found nothing enabled and the thread now waits out its (long) pass.
  ASSERT_TRUE(WaitFor([&] { return dm->Thread()->WaitsBegun() >= 1; }, 20s));
  EXPECT_EQ(sniffers[1]->sent, 0);

  path.enable(*dm, 0x01, true);
  EXPECT_TRUE(WaitFor([&] { return sniffers[1]->sent >= 1; }, 20s)) << "no broadcast after enabling";
  EXPECT_EQ(sniffers[2]->sent, 0);  // still disabled

  // A second interface enabled later wakes the thread again; the first one keeps broadcasting.
  ASSERT_TRUE(WaitFor([&] { return dm->Thread()->WaitsBegun() >= 2; }, 20s));
  path.enable(*dm, 0x02, true);
  EXPECT_TRUE(WaitFor([&] { return sniffers[2]->sent >= 1; }, 20s)) << "no broadcast after enabling";
  EXPECT_GE(sniffers[1]->sent, 2);

  // Disabling does not wake it: nothing is sent until the pass ends.
  ASSERT_TRUE(WaitFor([&] { return dm->Thread()->WaitsBegun() >= 3; }, 20s));
  const int before = sniffers[2]->sent;
  path.enable(*dm, 0x02, false);
  EXPECT_EQ(sniffers[2]->sent, before);
  EXPECT_EQ(dm->Thread()->WaitsBegun(), 3u);
}

INSTANTIATE_TEST_SUITE_P(Paths, EngineDiscoveryWakePath, ::testing::ValuesIn(kEnablePaths),
                         [](const ::testing::TestParamInfo<EnablePath>& i) { return std::string(i.param.name); });

}  // namespace
