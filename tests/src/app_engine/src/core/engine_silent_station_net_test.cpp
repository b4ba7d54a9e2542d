// New stations that answer discovery but not the host's authentication, against simulated adapters:
// each costs the stations discovered after it one try only, and gets the rest of its tries later,
// in turn with the other silent ones, while the answering stations are identified at once.
#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <thread>
#include <vector>

#include "engine_sim_network.h"

namespace {

using namespace engine_app;
using namespace enginetest;
using namespace std::chrono_literals;
using simadapter::Mac;

constexpr uint16_t kAuth = 0xA000, kStationInfo = 0xA04C;
constexpr int kSilent = 6;

Mac SilentMac(int i) { return {0x02, 0x5B, 0, 0, 0, static_cast<uint8_t>(0x30 + i)}; }
const Mac kAnswering = {0x02, 0x5B, 0, 0, 0, 0x11};
const Mac kLater = {0x02, 0x5B, 0, 0, 0, 0x12};

template <typename F>
bool WaitFor(F condition, std::chrono::seconds bound) {
  const auto end = std::chrono::steady_clock::now() + bound;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(5ms);
  }
  return true;
}

class EngineSilentStationNet : public SimNetwork {
 protected:
  void SetUp() override {
    SimNetwork::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    std::set<Mac> silent;
    for (int i = 0; i < kSilent; ++i) {
      AddDevice(0, SilentMac(i), "pw", kSimK7, kSimK7Revision);
      silent.insert(SilentMac(i));
    }
    AddDevice(0, kAnswering, "pw", kSimK7, kSimK7Revision);
    AddDevice(0, kLater, "pw", kSimK7, kSimK7Revision);
    Start();
    // These stations answer discovery (the test reports them) but never the host's authentication.
    sims_[0]->SetHandler(kAuth, [silent](simadapter::Station& st, const simadapter::Request&, simadapter::Reply& r) {
      if (silent.count(st.mac)) return false;
      r.payload = {};
      return true;
    });
  }
  bool Identified(Sta* s) const {
    return s && s->GetVersioningInfo().GetChipInfo().chip_line == static_cast<uint32_t>(CHIP_LINE_K7);
  }
};

TEST_F(EngineSilentStationNet, SilentStationsWaitTheirTurnBehindTheAnsweringOnes) {
  // No retry may begin during the first phase: the count below is the silent stations' cost alone.
  mib_.SetSilentRetryQuietForTesting(std::chrono::hours(1));
  std::vector<Sta*> silent;
  for (int i = 0; i < kSilent; ++i) silent.push_back(Connect(0, SilentMac(i), L2_CONFIG_PROTOCOL_V2));
  Sta* answering = Connect(0, kAnswering, L2_CONFIG_PROTOCOL_V2);

  // The answering station, discovered after all of them, is identified at its own report; each
  // silent station cost it one authentication try, not the message's five.
  ASSERT_TRUE(Identified(answering));
  for (int i = 0; i < kSilent; ++i) {
    ASSERT_NE(silent[i], nullptr);
    EXPECT_FALSE(Identified(silent[i]));
    EXPECT_EQ(Seen(0, SilentMac(i), kAuth), 1u) << "silent station " << i;
  }
  EXPECT_EQ(mib_.SilentStationsPending(), static_cast<size_t>(kSilent));
  // Every station was reported connected, the silent ones too.
  EXPECT_EQ(events_.Events().size(), static_cast<size_t>(kSilent + 1));

  // Then the silent stations get the rest of their tries, one at a time, in turn; a station
  // discovered meanwhile is still identified at once.
  mib_.SetSilentRetryQuietForTesting(std::chrono::milliseconds(0));
  ASSERT_TRUE(WaitFor([&] { return Seen(0, SilentMac(0), kAuth) >= 2; }, 60s));
  Sta* later = Connect(0, kLater, L2_CONFIG_PROTOCOL_V2);
  EXPECT_TRUE(Identified(later));
  ASSERT_TRUE(WaitFor([&] { return mib_.SilentStationsPending() == 0; }, 120s));
  for (int i = 0; i < kSilent; ++i) {
    EXPECT_EQ(Seen(0, SilentMac(i), kAuth), 5u) << "silent station " << i << ": as many tries as before";
    EXPECT_EQ(Seen(0, SilentMac(i), kStationInfo), 0u);
    EXPECT_FALSE(Identified(silent[i]));
  }
  EXPECT_EQ(Seen(0, kAnswering, kStationInfo), 1u);
}

// A silent station that answers a later try is identified then.
TEST_F(EngineSilentStationNet, ASilentStationThatWakesUpIsIdentifiedAtItsNextTry) {
  mib_.SetSilentRetryQuietForTesting(std::chrono::hours(1));
  Sta* s = Connect(0, SilentMac(0), L2_CONFIG_PROTOCOL_V2);
  ASSERT_NE(s, nullptr);
  EXPECT_FALSE(Identified(s));
  sims_[0]->SetHandler(kAuth, [](simadapter::Station&, const simadapter::Request&, simadapter::Reply& r) {
    r.payload = {};
    return true;
  });
  mib_.SetSilentRetryQuietForTesting(std::chrono::milliseconds(0));
  ASSERT_TRUE(WaitFor([&] { return mib_.SilentStationsPending() == 0; }, 60s));
  EXPECT_TRUE(Identified(s));
  EXPECT_EQ(Seen(0, SilentMac(0), kAuth), 2u);
}

}  // namespace
