// The event log: event texts per report, network names by NID, and every event kept, in each
// writer's order, while engine threads append at the same time as a reader copies.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "CEngineWrapper.h"
#include "Logger.h"

namespace {

engine_app::tS_DiscoveredSTA Station(uint8_t a, uint8_t b) {
  engine_app::tS_DiscoveredSTA s;
  const uint8_t mac[6] = {0x00, 0x0A, 0xB1, 0x0C, a, b};
  std::memcpy(s.mac, mac, 6);
  return s;
}

// The texts of the events logged from the index `from` on (the log lives as long as the process, so a
// case that is not the first of its process starts after what earlier cases logged).
std::vector<std::string> Texts(size_t from = 0) {
  std::vector<Logger::tS_Event> all;
  Logger::GetInstance()->GetLoggedEventsFrom(from, all);
  std::vector<std::string> out;
  for (const auto& e : all) {
    EXPECT_FALSE(e.date.empty());
    EXPECT_FALSE(e.time.empty());
    out.push_back(e.event.ToStdString());
  }
  return out;
}

TEST(ViewEventLog, EventTextsInArrivalOrder) {
  Logger* log = Logger::GetInstance();
  engine_app::tS_DiscoveredNetwork fern;
  std::memcpy(fern.nid, CEngineWrapper::DEFAULT_NID, sizeof fern.nid);
  engine_app::tS_DiscoveredNetwork other = fern;
  other.nid[6] ^= 0x01;

  log->OnNetworkDiscovered(fern);
  log->OnNetworkDiscovered(other);
  log->OnStationConnected(Station(0x0d, 0xe5));
  log->OnStationDisconnected(Station(0xff, 0x01));
  log->OnLinkDown("00:0a:b1:0c:00:01");
  log->OnChannelMeasureRecv(chmon::tS_MeasData{});  // not an event

  EXPECT_EQ(Texts(), (std::vector<std::string>{
                         "Network 'QuartzFern' discovered",
                         "Network 'Private' discovered",
                         "New adaptor '00:0a:b1:0c:0d:e5' discovered",
                         "Adapter '00:0a:b1:0c:ff:01' disconnected",
                         "Adapter '00:0a:b1:0c:00:01' does not respond",
                     }));
  EXPECT_EQ(log->GetEventCount(), 5u);
  std::vector<Logger::tS_Event> tail;
  log->GetLoggedEventsFrom(3, tail);
  ASSERT_EQ(tail.size(), 2u);
  EXPECT_EQ(tail[0].event, "Adapter '00:0a:b1:0c:ff:01' disconnected");
  log->GetLoggedEventsFrom(5, tail);
  EXPECT_TRUE(tail.empty());
  log->GetLoggedEventsFrom(99, tail);
  EXPECT_TRUE(tail.empty());

  // A copy replaces what the vector held.
  std::vector<Logger::tS_Event> copy(7);
  log->GetLoggedEvents(copy);
  EXPECT_EQ(copy.size(), 5u);
}

TEST(ViewEventLog, WithoutABridgeEveryNetworkIsPrivate) {
  Logger* log = Logger::GetInstance();
  log->SetEngineWrapper(nullptr);
  engine_app::tS_DiscoveredNetwork fern;
  std::memcpy(fern.nid, CEngineWrapper::DEFAULT_NID, sizeof fern.nid);
  log->OnNetworkDiscovered(fern);
  EXPECT_EQ(Texts().back(), "Network 'Private' discovered");
}

TEST(ViewEventLog, ConcurrentWritersLoseNothingAndKeepTheirOrder) {
  Logger* log = Logger::GetInstance();
  const size_t before = log->GetEventCount();
  constexpr int kThreads = 8, kEach = 400;
  std::atomic<bool> go{false};
  std::atomic<int> running{kThreads};
  std::vector<std::thread> writers;
  for (int t = 0; t < kThreads; ++t) {
    writers.emplace_back([&, t] {
      while (!go) std::this_thread::yield();
      for (int i = 0; i < kEach; ++i) {
        const auto s = Station(static_cast<uint8_t>(t), static_cast<uint8_t>(i & 0xFF));
        if (i < 256) log->OnStationConnected(s);
        else log->OnStationDisconnected(s);
      }
      --running;
    });
  }
  // A reader copies the growing log all the while, as the event viewer does.
  std::thread reader([&] {
    std::vector<Logger::tS_Event> copy;
    size_t last = 0;
    while (running > 0) {
      log->GetLoggedEvents(copy);
      EXPECT_GE(copy.size(), last);
      last = copy.size();
    }
  });
  go = true;
  for (auto& w : writers) w.join();
  reader.join();

  const auto texts = Texts(before);
  ASSERT_EQ(texts.size(), static_cast<size_t>(kThreads * kEach));
  // Each writer's events appear in the order it wrote them.
  std::map<int, int> next;
  for (const std::string& text : texts) {
    unsigned t = 0, low = 0;
    const bool connected = text.rfind("New adaptor", 0) == 0;
    ASSERT_EQ(std::sscanf(text.c_str() + text.find("'") + 1, "00:0a:b1:0c:%x:%x", &t, &low), 2) << text;
    int& expected = next[static_cast<int>(t)];
    EXPECT_EQ(static_cast<int>(low), expected & 0xFF) << text;
    EXPECT_EQ(connected, expected < 256) << text;
    ++expected;
  }
  for (int t = 0; t < kThreads; ++t) EXPECT_EQ(next[t], kEach);
}

}  // namespace
