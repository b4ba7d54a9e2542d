// K3 channel measurements through the engine against a simulated K3 adapter: each register request
// reaches the authenticated adapter with its band, peer and kind; the adapter's Pensa indications (in
// cells and fragments) come back decoded as records of the right type, band, remote adapter and
// point count; an unregistration that names the registered kind ends them, one naming another kind
// does not.
#include <gtest/gtest.h>

#include <chrono>

#include "engine_net_fixture.h"
#include "support/simadapter/sim_k3_channel_monitor.h"

namespace enginetest {
namespace {

using namespace std::chrono_literals;

const Mac kK3 = {0x02, 0x17, 0x0A, 0, 0, 0x01};
const Mac kPeer = {0x02, 0x17, 0x0A, 0, 0, 0x02};
constexpr uint32_t kK3Rev = 33994;

class EngineK3ChannelMonitorNet : public EngineNetBase {
 protected:
  void SetUp() override {
    EngineNetBase::SetUp();
    if (IsSkipped()) return;
    MakeSegments("ekc", {{{kK3, "K3", "k3-device-password-1", simadapter::kChipWordK3, kK3Rev, 2},
                          {kPeer, "Peer", "k3-device-password-2", simadapter::kChipWordK3, kK3Rev, 2}}});
    chmon_ = std::make_unique<simadapter::SimK3ChannelMonitor>(*segments_[0]->sim, *segments_[0]->extra);
    chmon_->Install();
    StartEngine(nullptr);
    ASSERT_TRUE(sink_.WaitFor("connected", kK3, 10s));
    uint8_t mac[6];
    ToArray(kK3, mac);
    ASSERT_EQ(engine_->AuthenticateStation(mac, "k3-device-password-1"), engine_app::Engine::kAuthAuthenticated);
    actions_ = engine_->GetAuthStationHandler();
  }
  void TearDown() override {
    StopEngineAndSimulators();  // the adapter's capture thread answers through the channel monitor
    chmon_.reset();
    EngineNetBase::TearDown();
  }
  // Waits until `n` records of the type and band have arrived; the last of them.
  bool WaitRecords(chmon::ChannelMeasureType type, chmon::Band band, size_t n, chmon::tS_MeasData* last) {
    auto count = [&](std::vector<chmon::tS_MeasData>* out) {
      size_t k = 0;
      for (const chmon::tS_MeasData& m : sink_.Measures())
        if (m.type == type && m.band == band) {
          ++k;
          if (out) out->push_back(m);
        }
      return k;
    };
    // Each new event wakes the check (the sink's own lock is held while its condition runs).
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    bool ok = false;
    for (;;) {
      const size_t seen = sink_.Events().size();
      if ((ok = count(nullptr) >= n) || std::chrono::steady_clock::now() > deadline) break;
      sink_.WaitUntil([seen](const std::vector<RecordingSink::Event>& ev) { return ev.size() > seen; }, 500ms);
    }
    std::vector<chmon::tS_MeasData> all;
    count(&all);
    if (ok && last) *last = all.back();
    return ok;
  }

  std::unique_ptr<simadapter::SimK3ChannelMonitor> chmon_;
  engine_app::StaActions* actions_ = nullptr;
};

TEST_F(EngineK3ChannelMonitorNet, RegisteredMeasurementsComeBackDecodedUntilUnregistered) {
  uint8_t peer[6];
  ToArray(kPeer, peer);
  struct Case {
    chmon::ChannelMeasureType type;
    chmon::Band band;
    uint8_t kind;
    size_t points;
  };
  const Case cases[] = {
      {chmon::SNR_MEASURE, chmon::HPAV, 0, 1156}, {chmon::SNR_MEASURE, chmon::MX, 0, 256},
      {chmon::CFR_MODULE_MEASURE, chmon::HPAV, 1, 1156}, {chmon::CFR_PHASE_MEASURE, chmon::MX, 1, 256},
      {chmon::FFT_MEASURE, chmon::HPAV, 2, 2049}, {chmon::FFT_MEASURE, chmon::MX, 2, 256},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(actions_->RegisterChannelMeasure(c.band, peer, c.type), 1);
    const auto requests = chmon_->Requests();
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests.back().station, kK3);
    EXPECT_EQ(requests.back().host, segments_[0]->hostMac);
    EXPECT_EQ(requests.back().band, c.band);
    EXPECT_EQ(requests.back().action, 0);
    EXPECT_EQ(requests.back().peer, kPeer);
    EXPECT_EQ(requests.back().kind, c.kind) << "type " << c.type;
  }
  EXPECT_EQ(chmon_->Active().size(), 6u);  // CFR phase on HPAV is the CFR module's registration

  ASSERT_EQ(chmon_->SendRound(), 6u);
  for (const Case& c : cases) {
    chmon::tS_MeasData r;
    ASSERT_TRUE(WaitRecords(c.type, c.band, 1, &r)) << "type " << c.type << " band " << c.band;
    EXPECT_EQ(r.family, 1);
    EXPECT_EQ(r.MC, "02:17:0a:00:00:02");
    EXPECT_EQ(r.auth_node, "02:17:0a:00:00:01");
    EXPECT_EQ(r.values.size(), c.points) << "type " << c.type << " band " << c.band;
  }
  // One CFR indication gives both records.
  ASSERT_TRUE(WaitRecords(chmon::CFR_PHASE_MEASURE, chmon::HPAV, 1, nullptr));
  ASSERT_TRUE(WaitRecords(chmon::CFR_MODULE_MEASURE, chmon::MX, 1, nullptr));

  // Unregistering FFT on MX with the FFT type as kind (3) names no registration of the adapter; with
  // the kind its registration sent (2) it ends it.
  ASSERT_EQ(actions_->UnregisterChannelMeasure(chmon::MX, peer, chmon::FFT_MEASURE), 1);
  EXPECT_FALSE(chmon_->Requests().back().matched);
  EXPECT_EQ(chmon_->Active().size(), 6u);
  ASSERT_EQ(actions_->UnregisterChannelMeasure(chmon::MX, peer, static_cast<chmon::ChannelMeasureType>(2)), 1);
  EXPECT_TRUE(chmon_->Requests().back().matched);
  EXPECT_EQ(chmon_->Active().size(), 5u);
  EXPECT_EQ(chmon_->SendRound(), 5u);
  ASSERT_TRUE(WaitRecords(chmon::SNR_MEASURE, chmon::HPAV, 2, nullptr));

  // Sent steadily as well, from the adapter's own thread.
  chmon_->Start(20ms);
  ASSERT_TRUE(WaitRecords(chmon::SNR_MEASURE, chmon::HPAV, 5, nullptr));
  chmon_->Stop();
}

}  // namespace
}  // namespace enginetest
