// The queue of stations silent to the host's authentication, on its own thread against a scripted
// attempt: looks of growing length before any full try, every station's look of one length before
// the next length, tries that gave way tried again without counting, a station whose answer came late
// tried first, and a try under way told to give way as soon as a new station's identification begins.
// Then the station database over it: a new station that gave way is reported connected once its looks
// are over, and not at all when it went away before. Runs under ThreadSanitizer too.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/MIBManager.h"
#include "core/SilentStationQueue.h"
#include "engine_mib_fakes.h"

namespace {

using engine_app::SilentStationQueue;
using engine_app::Sta;
using engine_app::tE_AnnounceOutcome;
using engine_app::tS_AnnounceAttempt;
using namespace std::chrono_literals;

// Stations are told apart by their address only; the queue never looks inside them.
Sta* Station(char name) { return reinterpret_cast<Sta*>(static_cast<uintptr_t>(name)); }
char Name(Sta* station) { return static_cast<char>(reinterpret_cast<uintptr_t>(station)); }

// Records every attempt as "<station><window>" (window 0: a full try) and answers from a script.
class ScriptedAttempts {
 public:
  using Script = std::function<tE_AnnounceOutcome(char station, uint16_t window, int attemptOfStation)>;
  explicit ScriptedAttempts(Script script) : m_script(std::move(script)) {}

  tE_AnnounceOutcome operator()(Sta* station, const tS_AnnounceAttempt& a) {
    std::unique_lock<std::mutex> g(m_lock);
    EXPECT_EQ(a.tries, 1);
    EXPECT_TRUE(static_cast<bool>(a.giveWay)) << "every try of a silent station may give way";
    const char name = Name(station);
    m_log.push_back(name + std::to_string(a.timeoutMs));
    const int n = m_count[name]++;
    g.unlock();
    return m_script(name, a.timeoutMs, n);
  }
  std::vector<std::string> Log() {
    std::lock_guard<std::mutex> g(m_lock);
    return m_log;
  }

 private:
  Script m_script;
  std::mutex m_lock;
  std::vector<std::string> m_log;
  std::map<char, int> m_count;
};

SilentStationQueue::Settings Small() {
  SilentStationQueue::Settings s;
  s.tries = 3;
  s.firstLookMs = 4;
  s.lookGrowth = 4;
  s.lastLookMs = 16;
  s.leastMs = 1;
  s.lookQuiet = 0ms;
  s.tryQuiet = 0ms;
  return s;
}

bool WaitUntilEmpty(SilentStationQueue& q) {
  const auto end = std::chrono::steady_clock::now() + 20s;
  while (q.Pending() != 0) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(1ms);
  }
  return true;
}

TEST(SilentStationQueue, LooksGrowBeforeFullTriesAndATryThatGaveWayDoesNotCount) {
  // A and B gave way at their first try, C's first try ran out. B answers its second look; C gives
  // way once at its first full try; A never answers.
  ScriptedAttempts attempts([](char station, uint16_t window, int n) {
    if (station == 'B' && window == 16) return tE_AnnounceOutcome::kAnswered;
    if (station == 'C' && n == 0) return tE_AnnounceOutcome::kGaveWay;
    return tE_AnnounceOutcome::kSilent;
  });
  SilentStationQueue q(std::ref(attempts), Small());
  // Queued while a new station is being identified, so that the order is the one of the queue alone.
  q.FreshBegins();
  q.Add(Station('A'), SilentStationQueue::After::kGivingWay);
  q.Add(Station('B'), SilentStationQueue::After::kGivingWay);
  q.Add(Station('C'), SilentStationQueue::After::kFullTry);
  q.FreshEnds();
  ASSERT_TRUE(WaitUntilEmpty(q)) << "the queue never emptied";
  // Every look of 4 ms before any of 16; A gets all three full tries, C the two it had left (its try
  // that gave way is repeated), taking turns.
  const std::vector<std::string> expected = {"A4", "B4", "A16", "B16", "C0", "A0", "C0", "A0", "C0", "A0"};
  EXPECT_EQ(attempts.Log(), expected);
}

// A station whose answer came after its try had ended goes before every look and full try, with one
// of the message's tries (it answers, only later than a look waits); whichever list it waited in.
TEST(SilentStationQueue, AStationThatAnsweredLateGoesFirstWithAWholeTry) {
  ScriptedAttempts attempts([](char station, uint16_t window, int) {
    if ((station == 'C' || station == 'D') && window == 0) return tE_AnnounceOutcome::kAnswered;
    return tE_AnnounceOutcome::kSilent;
  });
  std::mutex lock;
  std::map<char, int> late = {{'C', 1}, {'D', 1}};  // C from the looks, D from the full tries
  auto answeredLate = [&](Sta* station) {
    std::lock_guard<std::mutex> g(lock);
    return late[Name(station)]-- > 0;
  };
  SilentStationQueue q(std::ref(attempts), Small(), nullptr, answeredLate);
  q.FreshBegins();
  q.Add(Station('A'), SilentStationQueue::After::kGivingWay);
  q.Add(Station('B'), SilentStationQueue::After::kGivingWay);
  q.Add(Station('C'), SilentStationQueue::After::kGivingWay);
  q.Add(Station('D'), SilentStationQueue::After::kFullTry);
  q.FreshEnds();
  ASSERT_TRUE(WaitUntilEmpty(q)) << "the queue never emptied";
  const std::vector<std::string> expected = {"C0", "D0", "A4", "B4", "A16", "B16", "A0", "B0", "A0", "B0", "A0", "B0"};
  EXPECT_EQ(attempts.Log(), expected);
}

TEST(SilentStationQueue, ATryUnderWayIsToldToGiveWayToANewStation) {
  std::mutex lock;
  std::condition_variable cv;
  std::function<bool()> giveWay;
  bool asked = false, answered = false;
  SilentStationQueue q(
      [&](Sta*, const tS_AnnounceAttempt& a) {
        std::unique_lock<std::mutex> g(lock);
        giveWay = a.giveWay;
        asked = true;
        cv.notify_all();
        // The try waits as the layer does, until it is told to give way.
        cv.wait(g, [&] { return answered; });
        return tE_AnnounceOutcome::kGaveWay;
      },
      Small());
  q.Add(Station('A'), SilentStationQueue::After::kFullTry);
  std::unique_lock<std::mutex> g(lock);
  ASSERT_TRUE(cv.wait_for(g, 20s, [&] { return asked; })) << "no try began";
  EXPECT_FALSE(giveWay()) << "nobody waits yet";
  q.FreshBegins();
  EXPECT_TRUE(giveWay()) << "a new station waits for the wire";
  answered = true;
  cv.notify_all();
  g.unlock();
  q.FreshEnds();
  q.Stop();
}

// Transactions whose announcements follow a script per station: a first try that may give way does
// so, and then the station answers from its n-th attempt on (never when n < 0).
class ScriptedAnnouncements : public enginetest::FakeTransactions {
 public:
  void AnswersFrom(uint8_t station, int attempt) {
    std::lock_guard<std::mutex> g(m_scriptLock);
    m_answersFrom[station] = attempt;
  }
  tE_AnnounceOutcome IdentifyNewNode(Sta* s, const tS_AnnounceAttempt& a) override {
    int from;
    int n;
    {
      std::lock_guard<std::mutex> g(m_scriptLock);
      const uint8_t last = static_cast<uint8_t>(s->GetMAC().GetKey() & 0xFF);
      from = m_answersFrom.count(last) ? m_answersFrom[last] : 0;
      n = m_attempts[last]++;
    }
    if (a.giveWay && n == 0 && from != 0) {
      EXPECT_TRUE(a.giveWay()) << "others wait behind the first new station";
      return tE_AnnounceOutcome::kGaveWay;
    }
    if (from < 0 || n < from) return tE_AnnounceOutcome::kSilent;
    getVersionInfoForANewNode(s);
    return tE_AnnounceOutcome::kAnswered;
  }

 private:
  std::mutex m_scriptLock;
  std::map<uint8_t, int> m_answersFrom, m_attempts;
};

class EngineGaveWayReport : public ::testing::Test {
 protected:
  void SetUp() override {
    tx.Answer(enginetest::FakeTransactions::kVersions, {true, enginetest::StationInfo(0x017F024E)});
    mib.Init(&tx, &events, clock.Sleeper());
    ASSERT_TRUE(clock.WaitForSleep(1));
    // Nothing but the first tries until the test lets the looks run.
    mib.SetSilentRetryQuietForTesting(std::chrono::hours(1));
  }
  void TearDown() override {
    clock.Release();
    mib.UnsetTransactionsManager();
  }
  // Discovery reports a new station with others waiting behind it.
  Sta* NewStation(uint8_t last) {
    engine_app::TSTovikNodeWrapper n = enginetest::Node(last);
    mib.PLCNewStationHasBeenConnected(n, [] { return true; });
    return mib.GetSTA(engine_app::MacAddr(n.MACBytes()));
  }
  std::string Reported() const {
    std::string text;
    for (const auto& e : events.Events())
      text += e.kind + std::to_string(e.station ? static_cast<int>(e.station->GetMAC().GetKey() & 0xFF) : 0) + " ";
    return text;
  }
  bool WaitForReported(const std::string& text) {
    const auto end = std::chrono::steady_clock::now() + 20s;
    while (Reported() != text) {
      if (std::chrono::steady_clock::now() > end) return false;
      std::this_thread::sleep_for(1ms);
    }
    return true;
  }

  ScriptedAnnouncements tx;
  enginetest::RecordingNotification events;
  enginetest::ManualClock clock;
  engine_app::MIBManager mib;
};

TEST_F(EngineGaveWayReport, ReportedConnectedOnceTheLooksAreOverNeverIfGoneBefore) {
  tx.AnswersFrom(1, 1);   // answers its first look
  tx.AnswersFrom(2, -1);  // silent throughout
  tx.AnswersFrom(3, -1);  // silent, and goes away before its looks
  tx.AnswersFrom(4, 0);   // answers at once
  Sta* one = NewStation(1);
  NewStation(2);
  NewStation(3);
  NewStation(4);
  EXPECT_EQ(Reported(), "connected4 ");
  engine_app::TSTovikNodeWrapper gone = enginetest::Node(3);
  mib.PLCStationHasBeenDisconnected(gone);
  EXPECT_EQ(Reported(), "connected4 ") << "a station never reported connected is not reported gone";
  mib.SetSilentRetryQuietForTesting(0ms);
  // 1 after its first look, with its versions read; 2 after its last.
  ASSERT_TRUE(WaitForReported("connected4 connected1 connected2 ")) << Reported();
  EXPECT_EQ(one->GetVersioningInfo().GetChipInfo().chip_line, static_cast<uint32_t>(engine_app::CHIP_LINE_K7));
  ASSERT_EQ(tx.Disconnected().size(), 1u);
}

}  // namespace
