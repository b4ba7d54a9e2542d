// New stations that answer discovery but not the host's authentication, against simulated adapters:
// each costs the stations discovered after it one try only, and gets the rest of its tries later,
// in turn with the other silent ones, while the answering stations are identified at once. Reported
// by discovery while more new stations wait behind them, silent stations do not even hold the wire
// for that one try.
#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <thread>
#include <vector>

#include "core/DiscoveryManagerDataHandler.h"
#include "engine_sim_network.h"
#include "l2driver_discovery.h"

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
  // discovered meanwhile is still identified at once: the try under way gives way to it and is sent
  // again later, without counting.
  mib_.SetSilentRetryQuietForTesting(std::chrono::milliseconds(0));
  ASSERT_TRUE(WaitFor([&] { return Seen(0, SilentMac(0), kAuth) >= 2; }, 60s));
  Sta* later = Connect(0, kLater, L2_CONFIG_PROTOCOL_V2);
  EXPECT_TRUE(Identified(later));
  ASSERT_TRUE(WaitFor([&] { return mib_.SilentStationsPending() == 0; }, 120s));
  size_t sent = 0;
  for (int i = 0; i < kSilent; ++i) {
    const size_t tries = Seen(0, SilentMac(i), kAuth);
    EXPECT_TRUE(tries == 5u || tries == 6u) << "silent station " << i << ": " << tries << " tries, not as many as before";
    sent += tries;
    EXPECT_EQ(Seen(0, SilentMac(i), kStationInfo), 0u);
    EXPECT_FALSE(Identified(silent[i]));
  }
  // Only the one try under way when the later station came was cut short.
  EXPECT_LE(sent, 5u * kSilent + 1);
  EXPECT_EQ(Seen(0, kAnswering, kStationInfo), 1u);
}

// Discovery reports a run of new stations, silent ones first, as from one broadcast. The answering
// station behind them is identified before the silent ones' tries have run: each gave way to the
// stations waiting behind it instead of holding the wire for its time-out.
TEST_F(EngineSilentStationNet, AnAnsweringStationBehindSilentOnesIsIdentifiedBeforeTheirTriesRun) {
  // Every try that does not give way waits 30 s: held by even one silent station's try, the answering
  // station would not be identified within the wait below.
  TL2Layer::SetTimeoutOverrideForTesting(30000);
  mib_.SetSilentRetryQuietForTesting(std::chrono::hours(1));  // their later tries stay queued
  std::string host = kHostText[0];
  net_dev adapter{};
  adapter.mac = &host[0];
  auto reply = [](const Mac& mac) {
    ts_tovik_node n{};
    n.discovery_if = static_cast<tE_DiscoveryInterfaceSrc>(0);
    std::copy(mac.begin(), mac.end(), n.mac);
    n.mmv = 2;
    return n;
  };
  {
    DiscoveryManagerDataHandler discovery(&mib_);  // hands the events over on its own thread
    for (int i = 0; i < kSilent; ++i) discovery.UpdateNode(reply(SilentMac(i)), &adapter);
    discovery.UpdateNode(reply(kAnswering), &adapter);
    ASSERT_TRUE(WaitFor([&] { return Identified(mib_.GetSTA(MacAddr(kAnswering.data()))); }, 20s))
        << "the answering station was not identified";
    discovery.WaitUntilDelivered();
  }
  for (int i = 0; i < kSilent; ++i) {
    EXPECT_EQ(Seen(0, SilentMac(i), kAuth), 1u) << "silent station " << i;
    EXPECT_FALSE(Identified(mib_.GetSTA(MacAddr(SilentMac(i).data()))));
  }
  // Every silent station still has all its tries to come; only the answering one is reported yet.
  EXPECT_EQ(mib_.SilentStationsPending(), static_cast<size_t>(kSilent));
  EXPECT_EQ(Seen(0, kAnswering, kStationInfo), 1u);
  EXPECT_EQ(events_.Events().size(), 1u);

  // Their looks, shortest first, once the new stations have been quiet: each is reported connected,
  // unidentified, when its last look went unanswered. (Nothing answers their full tries that follow:
  // those are shortened.)
  TL2Layer::SetTimeoutOverrideForTesting(150);
  mib_.SetSilentRetryQuietForTesting(std::chrono::milliseconds(0));
  ASSERT_TRUE(WaitFor([&] { return events_.Events().size() == static_cast<size_t>(kSilent + 1); }, 60s));
  for (int i = 0; i < kSilent; ++i) {
    EXPECT_GE(Seen(0, SilentMac(i), kAuth), 4u) << "silent station " << i << ": its first try and three looks";
    EXPECT_FALSE(Identified(mib_.GetSTA(MacAddr(SilentMac(i).data()))));
  }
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
