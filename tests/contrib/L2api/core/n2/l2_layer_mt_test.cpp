// The request layer with real threads: late confirms, concurrent requesters, requests that give way
// to other work and subscription changes while indications arrive; the stations named by late
// authentication confirms, noted and asked for from several threads. Runs under ThreadSanitizer too.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "n2/l2_layer.h"
#include "n2/late_answers.h"
#include "support/l2_scripted_peer.h"

namespace {

using testsupport::ScriptedPeer;
using Clock = std::chrono::steady_clock;

// Answers every request from a thread of its own after a random delay, echoing the request's payload,
// so that some answers come after the requester has given up.
class SlowPeer {
 public:
  SlowPeer(ScriptedPeer& peer, int max_delay_ms) : m_peer(peer), m_max_delay_ms(max_delay_ms) {
    m_peer.on_send = [this](ScriptedPeer&, const TTxPacket& tx) { Schedule(tx); };
    m_thread = std::thread([this] { Run(); });
  }
  ~SlowPeer() {
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      m_stop = true;
    }
    m_cv.notify_all();
    m_thread.join();
    m_peer.on_send = nullptr;
  }

 private:
  struct Pending {
    Clock::time_point at;
    TRxPacket rx;
  };

  void Schedule(const TTxPacket& tx) {
    uint8_t id = ScriptedPeer::IdOfV2(tx);
    std::vector<uint8_t> echo = {tx.Stream()[1], tx.Stream()[2]};
    std::lock_guard<std::mutex> lock(m_mutex);
    int delay = std::uniform_int_distribution<int>(0, m_max_delay_ms)(m_rng);
    m_queue.push_back({Clock::now() + std::chrono::milliseconds(delay),
                       ScriptedPeer::V2(static_cast<uint16_t>(tx.MMTYPE() + 1), id, echo)});
    m_cv.notify_all();
  }

  void Run() {
    std::unique_lock<std::mutex> lock(m_mutex);
    while (!m_stop) {
      if (m_queue.empty()) {
        m_cv.wait(lock);
        continue;
      }
      auto next = m_queue.begin();
      for (auto it = m_queue.begin(); it != m_queue.end(); ++it)
        if (it->at < next->at) next = it;
      if (Clock::now() < next->at) {
        m_cv.wait_until(lock, next->at);
        continue;
      }
      TRxPacket rx = next->rx;
      m_queue.erase(next);
      lock.unlock();
      m_peer.Deliver(rx);
      lock.lock();
    }
  }

  ScriptedPeer& m_peer;
  int m_max_delay_ms;
  std::mt19937 m_rng{12345};
  std::mutex m_mutex;
  std::condition_variable m_cv;
  std::deque<Pending> m_queue;
  bool m_stop = false;
  std::thread m_thread;
};

class L2LayerThreads : public ::testing::Test {
 protected:
  void SetUp() override {
    layer.Set_Lower_Layer(&peer);
    peer.Set_Upper_Layer(&layer);
  }
  void TearDown() override { TL2Layer::SetTimeoutOverrideForTesting(-1); }

  // Sends a request carrying a 16-bit tag; returns whether it was answered and checks that an answer is
  // the echo of this request's tag, never a late answer to an earlier one.
  bool TaggedExchange(uint16_t tag) {
    TTxPacket tx(MMTYPE_APSTA_INFO_REQ, ETHERTYPE_VENDOR_MM);
    tx.MMV(2);
    tx.Add_Body(tag);
    std::lock_guard<std::recursive_mutex> exchange(layer.ExchangeMutex());
    layer.Transmit(tx);
    TRxPacket rx;
    if (!layer.Get_Response_Message(rx)) return false;
    EXPECT_EQ(rx.Stream().size(), 2);
    if (rx.Stream().size() == 2) {
      EXPECT_EQ(rx.Stream().toTU16(0, 1), tag) << "answer of another request";
    }
    return true;
  }

  TL2Layer layer;
  ScriptedPeer peer;
};

TEST_F(L2LayerThreads, LateConfirmIsNeverTakenForTheNextRequestsAnswer) {
  TL2Layer::SetTimeoutOverrideForTesting(2);  // 5 tries of 2 ms; answers take up to 15 ms
  SlowPeer slow(peer, 15);
  int answered = 0, timed_out = 0;
  for (uint16_t tag = 1; tag <= 150; ++tag) (TaggedExchange(tag) ? answered : timed_out)++;
  // Both outcomes must have happened for the test to mean anything.
  EXPECT_GT(answered, 0);
  EXPECT_GT(timed_out, 0);
}

TEST_F(L2LayerThreads, ConcurrentRequestersEachGetTheirOwnAnswer) {
  TL2Layer::SetTimeoutOverrideForTesting(20);
  SlowPeer slow(peer, 3);
  std::atomic<int> answered{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < 30; ++i)
        if (TaggedExchange(static_cast<uint16_t>(t * 1000 + i))) ++answered;
    });
  }
  for (auto& th : threads) th.join();
  EXPECT_EQ(answered.load(), 120);
}

// A request that may give way. Its answer is taken when it comes within the least wait, or when
// nobody waits for the wire; a silent station's request ends at its first chance after the least
// wait, without further tries. The answers come from another thread, as from the wire.
// When the answer comes, after the first send.
enum class AnswerAt {
  Never,
  AtOnce,
  AfterTheQuestion,           // once the request asked whether others wait (its least wait is over)
  AfterTheQuestionAndAPump,   // the same, once the caller's pump ran between the wait's slices too
  LaterThanTheOverridesWait,  // 10 ms on: past the tests' time-out override, inside the request's own
};

struct GiveWayCase {
  const char* name;
  bool othersWait;         // what the request's question answers
  AnswerAt answerAt;
  uint16_t leastMs;        // 0: the request never gives way
  uint16_t timeoutMs;      // the request's own time-out for each try
  uint16_t tries;
  bool answered;
  size_t sends;
  bool gaveWay;
  bool pump;  // the caller's wait pump is set: the try's wait goes in slices
};

std::atomic<int> g_giveWayPumps{0};
void CountGiveWayPump() { ++g_giveWayPumps; }

class L2LayerGiveWay : public L2LayerThreads, public ::testing::WithParamInterface<GiveWayCase> {};

TEST_P(L2LayerGiveWay, Case) {
  const GiveWayCase& c = GetParam();
  // The tests' override of the types' time-outs leaves a request's own time-out alone.
  TL2Layer::SetTimeoutOverrideForTesting(0);
  std::vector<std::thread> answers;
  std::atomic<int> asked{0};
  peer.on_send = [&](ScriptedPeer&, const TTxPacket& tx) {
    if (c.answerAt == AnswerAt::Never || !answers.empty()) return;
    const uint8_t id = ScriptedPeer::IdOfV2(tx);
    answers.emplace_back([this, id, &asked, at = c.answerAt] {
      // Waits for the moment the case names, bounded well inside the request's own time-out (a
      // moment that never comes leaves the answer late, and the case fails on its outcome).
      const auto until = Clock::now() + std::chrono::seconds(5);
      auto reached = [&] {
        if (at == AnswerAt::AfterTheQuestion) return asked > 0;
        if (at == AnswerAt::AfterTheQuestionAndAPump) return asked > 0 && g_giveWayPumps > 0;
        return true;
      };
      while (!reached() && Clock::now() < until) std::this_thread::yield();
      // Time itself is what this case tests: the answer comes after the wait the override would
      // have given the request (none), and the request's own time-out still takes it.
      if (at == AnswerAt::LaterThanTheOverridesWait) std::this_thread::sleep_for(std::chrono::milliseconds(10));
      peer.Deliver(ScriptedPeer::V2(MMTYPE_APL2C_AUTH_REQ + 1, id));
    });
  };
  TTxPacket tx(MMTYPE_APL2C_AUTH_REQ, ETHERTYPE_VENDOR_MM);
  tx.MMV(2);
  tx.SetRetries(c.tries);
  tx.SetTimeout(c.timeoutMs);
  if (c.leastMs) tx.SetGiveWay(
        [&] {
          ++asked;
          return c.othersWait;
        },
        c.leastMs);
  g_giveWayPumps = 0;
  if (c.pump) TL2Layer::SetWaitPump(&CountGiveWayPump);
  const uint8_t id = layer.CurrentMessageId();
  {
    std::lock_guard<std::recursive_mutex> exchange(layer.ExchangeMutex());
    layer.Transmit(tx);
  }
  TL2Layer::SetWaitPump(nullptr);
  for (auto& t : answers) t.join();
  peer.on_send = nullptr;
  TRxPacket rx;
  EXPECT_EQ(layer.Get_Response_Message(rx), c.answered);
  EXPECT_EQ(peer.sent_count(), c.sends);
  EXPECT_EQ(tx.GaveWay(), c.gaveWay);
  // Ended either way, the next exchange takes the next id: a late answer is never taken for its.
  EXPECT_EQ(layer.CurrentMessageId(), static_cast<uint8_t>(id + 1));
  if (!c.leastMs) {
    EXPECT_EQ(asked.load(), 0);
  }
  if (c.pump) {
    EXPECT_GE(g_giveWayPumps.load(), 1) << "the pump ran while the request waited";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, L2LayerGiveWay,
    ::testing::Values(
        // The question is first asked once the least wait is over: an answer before it is taken.
        GiveWayCase{"AnswerWithinTheLeastWaitIsTaken", true, AnswerAt::AtOnce, 5000, 10000, 5, true, 1, false, false},
        GiveWayCase{"SilentStationGivesWayWithoutFurtherTries", true, AnswerAt::Never,
                    1, 2000, 5, false, 1, true, false},
        GiveWayCase{"NobodyWaitingLetsEveryTryRun", false, AnswerAt::Never, 1, 5, 3, false, 3, false, false},
        GiveWayCase{"NobodyWaitingLetsALateAnswerIn", false, AnswerAt::AfterTheQuestion,
                    1, 10000, 1, true, 1, false, false},
        GiveWayCase{"OwnTimeOutOutlivesTheOverride", false, AnswerAt::LaterThanTheOverridesWait,
                    0, 10000, 1, true, 1, false, false},
        // The caller's pump runs between its slices while the request may give way, and changes no
        // outcome: a silent station still gives way once its least wait is over, a late answer is taken.
        GiveWayCase{"SilentStationGivesWayBetweenThePumpsSlices", true, AnswerAt::Never,
                    35, 2000, 5, false, 1, true, true},
        GiveWayCase{"AnswerBetweenThePumpsSlicesIsTaken", false, AnswerAt::AfterTheQuestionAndAPump,
                    1, 10000, 1, true, 1, false, true}),
    [](const ::testing::TestParamInfo<GiveWayCase>& info) { return std::string(info.param.name); });

std::atomic<bool> g_subscribed{false};
std::atomic<int> g_calls_while_unsubscribed{0};
std::atomic<int> g_calls{0};

void CountingCallback(const uint8_t*, uint16_t) {
  ++g_calls;
  if (!g_subscribed) ++g_calls_while_unsubscribed;
}

TEST_F(L2LayerThreads, NoCallbackRunsAfterUnsubscribeReturns) {
  // The deliverer counts every indication it has handed over completely.
  std::atomic<bool> stop{false};
  std::atomic<unsigned long> delivered{0};
  std::thread deliverer([&] {
    while (!stop) {
      peer.Deliver(ScriptedPeer::V2(MMTYPE_APCHANNEL_MONITOR_IND, 1, {0, 1, 2, 3}));
      ++delivered;
    }
  });
  // Waits (bounded only against a stalled thread) until `n` more indications went through.
  auto let_through = [&](unsigned long n) {
    unsigned long target = delivered + n;
    auto until = Clock::now() + std::chrono::seconds(20);
    while (delivered < target && Clock::now() < until) std::this_thread::yield();
    return delivered >= target;
  };
  int late_cycles = 0;
  for (int i = 0; i < 200; ++i) {
    g_subscribed = true;
    layer.Subscribe(CountingCallback, MMTYPE_APCHANNEL_MONITOR_IND);
    // At least one indication reaches the callback while subscribed.
    int seen = g_calls;
    auto until = Clock::now() + std::chrono::seconds(20);
    while (g_calls == seen && Clock::now() < until) std::this_thread::yield();
    layer.Unsubscribe(CountingCallback);
    g_subscribed = false;
    const int after = g_calls;
    // Keep delivering for a while: an indication that was already on its way when Unsubscribe
    // returned, or a subscription that survived it, would reach the callback now.
    ASSERT_TRUE(let_through(5)) << "the deliverer stalled";
    if (g_calls != after) ++late_cycles;
  }
  stop = true;
  deliverer.join();
  EXPECT_EQ(g_calls_while_unsubscribed.load(), 0);
  EXPECT_EQ(late_cycles, 0) << "cycles in which the count grew after Unsubscribe returned";
  EXPECT_GE(g_calls.load(), 200);
}

// The wait pump runs on the thread that waits, only while it waits, and changes no outcome: a late
// answer is still taken as this request's, a silent try still times out.
std::atomic<int> g_pumps{0};
std::atomic<int> g_pumpsElsewhere{0};
std::thread::id g_waiter;
void CountPump() { (std::this_thread::get_id() == g_waiter ? g_pumps : g_pumpsElsewhere)++; }

TEST_F(L2LayerThreads, TheWaitPumpRunsOnTheWaitingThreadWhileItWaits) {
  g_waiter = std::this_thread::get_id();
  g_pumps = g_pumpsElsewhere = 0;
  TL2Layer::SetWaitPump(&CountPump);
  TL2Layer::SetTimeoutOverrideForTesting(60);
  // Nobody answers: every try waits its whole time, in slices.
  EXPECT_FALSE(TaggedExchange(1));
  EXPECT_GE(g_pumps.load(), 1);
  {
    SlowPeer slow(peer, 15);
    for (uint16_t tag = 2; tag < 12; ++tag) EXPECT_TRUE(TaggedExchange(tag)) << tag;
  }
  EXPECT_EQ(g_pumpsElsewhere.load(), 0);
  TL2Layer::SetWaitPump(nullptr);
  const int before = g_pumps.load();
  EXPECT_FALSE(TaggedExchange(12));
  EXPECT_EQ(g_pumps.load(), before);
}

// Late confirms are noted on the capture threads while the engine's queue asks on its own: every
// station noted is found exactly once, none twice, none lost.
TEST(LateAnswersThreads, EveryStationNotedIsTakenExactlyOnce) {
  late_answers::Clear();
  constexpr unsigned kNoters = 4, kTakers = 2, kEach = 50;  // 200 stations: within the list's bound
  static_assert(kNoters * kEach <= late_answers::kLimit, "none may be dropped for the bound");
  auto mac = [](unsigned i) { return tMacAddress{0x02, 0, 0, 0, static_cast<uint8_t>(i >> 8), static_cast<uint8_t>(i)}; };
  std::vector<std::atomic<int>> taken(kNoters * kEach);
  std::atomic<unsigned> notersLeft{kNoters};
  std::vector<std::thread> threads;
  for (unsigned n = 0; n < kNoters; ++n) {
    threads.emplace_back([&, n] {
      for (unsigned i = n * kEach; i < (n + 1) * kEach; ++i) late_answers::Note(mac(i).data());
      --notersLeft;
    });
  }
  for (unsigned t = 0; t < kTakers; ++t) {
    threads.emplace_back([&] {
      bool last = false;
      do {
        last = notersLeft.load() == 0;  // one more sweep once every station is noted
        for (unsigned i = 0; i < taken.size(); ++i)
          if (late_answers::Take(mac(i).data())) ++taken[i];
      } while (!last);
    });
  }
  for (auto& t : threads) t.join();
  for (unsigned i = 0; i < taken.size(); ++i) EXPECT_EQ(taken[i].load(), 1) << i;
}

}  // namespace
