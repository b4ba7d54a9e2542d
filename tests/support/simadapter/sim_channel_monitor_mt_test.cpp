// The simulated adapter's channel monitor on single frames, without a capture: both request forms
// recorded and answered, malformed requests refused, indications of each registration's code sent to
// the registering host once per interval of its mask on demand and at the registered period, until the
// registration is withdrawn; a kind added by a test.
#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include "support/simadapter/sim_channel_monitor.h"

namespace {

using namespace simadapter;
using namespace std::chrono_literals;

const Mac kHost = {0x02, 0, 0, 0, 0, 0x01};
const Mac kSta = {0x02, 0x16, 0x0C, 0, 0, 0x01};
const Mac kPeer = {0x02, 0x16, 0x0C, 0, 0, 0x0A};
constexpr uint16_t kReq = SimChannelMonitor::kChMonReq;

struct Sent {
  std::mutex mutex;
  std::vector<Bytes> frames;
  size_t Count() {
    std::lock_guard<std::mutex> lock(mutex);
    return frames.size();
  }
};

struct SimChMon : ::testing::Test {
  SimAdapter sim{"unused0"};
  Sent sent;
  SimChannelMonitor chmon{[this](const Bytes& f) {
    std::lock_guard<std::mutex> lock(sent.mutex);
    sent.frames.push_back(f);
    return true;
  }};
  void SetUp() override {
    sim.AddStation(kSta, "PASS-WORD-ONE-1111");
    chmon.Install(sim);
  }
  // The answer's payload (version 2: after the message id), or empty when there is none.
  Bytes Ask(const Bytes& payload, uint8_t msgid = 5) {
    const Bytes frame = BuildRequestFrame(kSta, kHost, 2, kReq, msgid, payload, "");
    auto out = sim.ProcessFrame(frame.data(), frame.size());
    if (out.size() != 1) return {};
    FrameHeader h;
    EXPECT_TRUE(ParseFrameHeader(out[0].frame.data(), out[0].frame.size(), &h));
    EXPECT_EQ(h.type, kReq + 1);
    return Bytes(out[0].frame.begin() + h.body_offset + 1, out[0].frame.end());
  }
  // The Vyra code (payload byte 1) of every indication sent, with its destination checked.
  std::vector<int> SentCodes() {
    std::lock_guard<std::mutex> lock(sent.mutex);
    std::vector<int> codes;
    for (const Bytes& f : sent.frames) {
      FrameHeader h;
      EXPECT_TRUE(ParseFrameHeader(f.data(), f.size(), &h));
      EXPECT_EQ(h.type, EngineNetwork::kChannelMonitorInd);
      EXPECT_EQ(h.dst, kHost);
      EXPECT_EQ(h.src, kSta);
      EXPECT_LT(f.size(), 1515u) << "one indication fits one frame";
      codes.push_back(f[h.body_offset + 2 + 1]);
    }
    sent.frames.clear();
    return codes;
  }
};

TEST_F(SimChMon, RecordsAndAnswersBothForms) {
  Bytes answer = Ask(SimChannelMonitor::K7Request(0, kPeer, 0, 0x05, 700));
  ASSERT_GE(answer.size(), 10u);
  EXPECT_EQ(answer[0], 0);
  EXPECT_EQ(answer[1], 0);
  EXPECT_TRUE(std::equal(kPeer.begin(), kPeer.end(), answer.begin() + 2));
  EXPECT_EQ(answer[8], 0);
  answer = Ask(SimChannelMonitor::SnifferRequest(0, 111, kHost, 1));
  ASSERT_GE(answer.size(), 10u);
  EXPECT_EQ(answer[0], 0);
  EXPECT_EQ(answer[8], 15);

  const std::vector<ChMonRequest> r = chmon.Requests();
  ASSERT_EQ(r.size(), 2u);
  EXPECT_FALSE(r[0].sniffer);
  EXPECT_EQ(r[0].station, kSta);
  EXPECT_EQ(r[0].host, kHost);
  EXPECT_EQ(r[0].peer, kPeer);
  EXPECT_EQ(r[0].code, 0);
  EXPECT_EQ(r[0].mask, 0x05);
  EXPECT_EQ(r[0].period, 700);
  EXPECT_TRUE(r[1].sniffer);
  EXPECT_EQ(r[1].action, 0);
  EXPECT_EQ(r[1].id, 111u);
  EXPECT_EQ(r[1].peer, kHost);
  EXPECT_EQ(r[1].mode, 1);
  EXPECT_EQ(chmon.ActiveRegistrations().size(), 2u);

  // Withdrawn: the K7 form by station, code and peer (mask and period 0), the sniffer by its host.
  Ask(SimChannelMonitor::K7Request(1, kPeer, 0, 0, 0));
  Ask(SimChannelMonitor::SnifferRequest(1, 111, kHost, 1));
  EXPECT_TRUE(chmon.ActiveRegistrations().empty());
  EXPECT_EQ(chmon.Requests().size(), 4u);
}

TEST_F(SimChMon, RequestSentAgainWithItsMessageIdIsAnsweredAndRecordedOnce) {
  const Bytes reg = SimChannelMonitor::K7Request(0, kPeer, 0, 0x01, 0);
  EXPECT_FALSE(Ask(reg, 7).empty());
  EXPECT_FALSE(Ask(reg, 7).empty()) << "a request sent again is answered again";
  EXPECT_EQ(chmon.Requests().size(), 1u);
  // The same registration in a new exchange (a new message id) is a request of its own.
  EXPECT_FALSE(Ask(reg, 8).empty());
  // Another request between two of the same id: both recorded.
  Ask(SimChannelMonitor::K7Request(1, kPeer, 0, 0, 0), 9);
  Ask(reg, 9);
  EXPECT_EQ(chmon.Requests().size(), 4u);
  EXPECT_EQ(chmon.ActiveRegistrations().size(), 1u);
}

TEST_F(SimChMon, MalformedRequestsAreRefusedAndChangeNothing) {
  struct Case {
    const char* name;
    Bytes payload;
  };
  const Case cases[] = {
      {"k7_action_2", SimChannelMonitor::K7Request(2, kPeer, 0, 1, 100)},
      {"sniffer_action_7", SimChannelMonitor::SnifferRequest(7, 111, kHost, 1)},
  };
  for (const Case& c : cases) {
    const Bytes answer = Ask(c.payload);
    ASSERT_GE(answer.size(), 1u) << c.name;
    EXPECT_EQ(answer[0], 1) << c.name;
  }
  EXPECT_TRUE(chmon.Requests().empty());
  EXPECT_TRUE(chmon.ActiveRegistrations().empty());
}

TEST_F(SimChMon, OneIndicationPerIntervalOnDemandUntilWithdrawn) {
  Ask(SimChannelMonitor::K7Request(0, kPeer, 0, 0x05, 0));   // SNR, intervals 0 and 2, on demand only
  Ask(SimChannelMonitor::K7Request(0, kPeer, 16, 0x80, 0));  // SNR variance, interval 7
  Ask(SimChannelMonitor::K7Request(0, {}, 2, 0, 0));         // FFT: a mask of 0 gives one per round
  Ask(SimChannelMonitor::K7Request(0, {}, 13, 0x03, 0));     // data, intervals 0 and 1
  Ask(SimChannelMonitor::K7Request(0, kPeer, 9, 0xFF, 0));   // a code without a kind: nothing sent
  EXPECT_EQ(chmon.SendRoundNow(), 6u);
  std::vector<int> codes = SentCodes();
  std::sort(codes.begin(), codes.end());
  EXPECT_EQ(codes, (std::vector<int>{0, 0, 2, 13, 13, 16}));
  EXPECT_EQ(chmon.Sent(0), 2u);

  Ask(SimChannelMonitor::K7Request(1, kPeer, 0, 0, 0));
  Ask(SimChannelMonitor::K7Request(1, {}, 13, 0, 0));
  EXPECT_EQ(chmon.SendRoundNow(), 2u);
  codes = SentCodes();
  std::sort(codes.begin(), codes.end());
  EXPECT_EQ(codes, (std::vector<int>{2, 16}));

  // A kind of the test's own.
  chmon.SetKind(9, [](const Mac&, const Mac&, uint8_t interval, unsigned) {
    return std::vector<Bytes>{{0xFF, 9, interval}};
  });
  EXPECT_EQ(chmon.SendRoundNow(), 10u);
  EXPECT_EQ(chmon.Sent(9), 8u);
}

TEST_F(SimChMon, SendsAtTheRegisteredPeriod) {
  chmon.Start();
  Ask(SimChannelMonitor::K7Request(0, kPeer, 10, 0x01, 20));
  const auto end = std::chrono::steady_clock::now() + 10s;
  while (chmon.Sent(10) < 3 && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(5ms);
  EXPECT_GE(chmon.Sent(10), 3u);
  Ask(SimChannelMonitor::K7Request(1, kPeer, 10, 0, 0));
  const size_t after = chmon.Sent(10);
  chmon.Stop();
  EXPECT_LE(chmon.Sent(10), after + 1) << "at most a round already under way";
  EXPECT_TRUE(chmon.ActiveRegistrations().empty());
}

}  // namespace
