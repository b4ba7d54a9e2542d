// The monitor and its measurement handler thread: indications from several stations decoded and
// delivered in order on the handler thread, the bounded queue, shutdown with a full queue, and the
// requests held under the owner's lock.
#include "monitor.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "error_handler.h"
#include "support/chmon/meas_payload_builder.h"
#include "support/test_paths.h"

namespace {

using chmon::tS_MeasData;
using chmon_test::Bytes;

// Collects delivered records, and what was delivered in order (records and notices of lost indications);
// can hold the handler thread inside a delivery until released.
class RecordingNotifier : public chmon::INotifier {
 public:
  void ChannelMeasureRecv(const tS_MeasData& record) override {
    std::unique_lock<std::mutex> lock(m_mutex);
    m_records.push_back(record);
    m_delivered.push_back(chmon::ChannelMeasureTypeName(record.type) + " of " + record.auth_node);
    m_threads.push_back(std::this_thread::get_id());
    m_changed.notify_all();
    m_changed.wait(lock, [this] { return !m_holding; });
  }
  void OnErrorFatal(const char*, long, const char*) override {}
  void RecordsLost(const tS_MeasData& name, uint64_t count) override {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_delivered.push_back("lost " + std::to_string(count) + " " +
                          (name.auth_node.empty() ? std::string("unnamed")
                                                  : chmon::ChannelMeasureTypeName(name.type) + " of " + name.auth_node));
    m_changed.notify_all();
  }
  std::vector<std::string> Delivered() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_delivered;
  }

  void Hold() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_holding = true;
  }
  void Release() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_holding = false;
    m_changed.notify_all();
  }
  bool WaitFor(size_t count) {
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_changed.wait_for(lock, std::chrono::seconds(20), [&] { return m_records.size() >= count; });
  }
  bool WaitForDelivered(const std::string& what) {
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_changed.wait_for(lock, std::chrono::seconds(20), [&] {
      return std::find(m_delivered.begin(), m_delivered.end(), what) != m_delivered.end();
    });
  }
  std::vector<tS_MeasData> Records() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_records;
  }
  std::vector<std::thread::id> Threads() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_threads;
  }

 private:
  std::mutex m_mutex;
  std::condition_variable m_changed;
  bool m_holding = false;
  std::vector<tS_MeasData> m_records;
  std::vector<std::string> m_delivered;
  std::vector<std::thread::id> m_threads;
};

// Stands in for the layer-2 library: keeps the subscribed callback and records requests.
class FakeLink : public chmon::IChannelMonitorLink {
 public:
  bool SubscribeIndications(tL2RichIndicationCallback callback) override {
    ++subscribeCalls;
    if (refuseSubscription) return false;
    subscribed = callback;
    return true;
  }
  void UnsubscribeIndications(tL2RichIndicationCallback callback) override {
    if (subscribed == callback) subscribed = nullptr;
    unsubscribed = true;
  }
  void Exec(const tS_APCHANNEL_MONITOR_REQ& request, tS_APCHANNEL_MONITOR_Result* result) override {
    Enter();
    measures.push_back(request.measure);
    result->status = 1;
    result->byte0 = request.measure;
    Leave();
  }
  void Exec(const tS_APCHANNEL_MONITOR_SNIFFER_REQ& request, tS_APCHANNEL_MONITOR_Result* result) override {
    Enter();
    measures.push_back(0xF0 | request.action);
    result->status = 0;  // no answer: the monitor still reports true
    Leave();
  }
  void Deliver(const Bytes& body, const uint8_t* mac) {
    ASSERT_NE(nullptr, subscribed);
    subscribed(body.data(), static_cast<uint16_t>(body.size()), mac);
  }

  tL2RichIndicationCallback subscribed = nullptr;
  bool refuseSubscription = false;  // as the library does when it is not started
  int subscribeCalls = 0;
  std::atomic<bool> unsubscribed{false};
  std::vector<uint8_t> measures;  // guarded by the monitor's mutex
  std::atomic<int> inFlight{0};
  std::atomic<int> maxInFlight{0};
  std::function<void()> onExec;

 private:
  void Enter() {
    int now = ++inFlight;
    int seen = maxInFlight.load();
    while (now > seen && !maxInFlight.compare_exchange_weak(seen, now)) {
    }
    if (onExec) onExec();
    std::this_thread::yield();
  }
  void Leave() { --inFlight; }
};

const uint8_t kStationA[6] = {0x00, 0x0B, 0x3B, 0x00, 0x00, 0x0A};
const uint8_t kStationB[6] = {0x00, 0x0B, 0x3B, 0x00, 0x00, 0x0B};
const uint8_t kStationC[6] = {0x00, 0x0B, 0x3B, 0x00, 0x00, 0x0C};

Bytes PensaSnrPayload() { return chmon_test::PensaPayload(0x00, 0x08, Bytes(917, 0x40)); }
Bytes VyraDataPayload() { return chmon_test::VyraDataPayload(1, Bytes{1, 2, 3, 4, 5, 6}); }
Bytes VyraFlrPayload() {
  std::vector<std::pair<uint8_t, uint8_t>> runs[3] = {{{10, 1}}, {{20, 2}}, {{30, 3}}};
  return chmon_test::VyraFlrPayload(100, 4, runs);
}

class ChmonMonitor : public ::testing::Test {
 protected:
  void SetUp() override { chmon::ErrorHandler::SetLogPathForTesting(m_dir.file("engine.log")); }
  void TearDown() override {
    chmon::Monitor::Destroy();
    chmon::ErrorHandler::Destroy();
  }
  testsupport::ScratchDir m_dir;
  RecordingNotifier m_notifier;
  FakeLink m_link;
};

TEST_F(ChmonMonitor, IndicationsFromThreeStationsAreDeliveredInOrderOnTheHandlerThread) {
  chmon::Monitor* monitor = chmon::Monitor::GetInstance();
  monitor->Init(&m_notifier, m_link);
  ASSERT_EQ(&chmon::Cb_pktRecv, m_link.subscribed);

  // What a decoder of its own makes of the same indications, in the same order.
  const std::vector<std::pair<Bytes, const uint8_t*>> indications = {
      {VyraDataPayload(), kStationA}, {PensaSnrPayload(), kStationB}, {VyraFlrPayload(), kStationC},
      {PensaSnrPayload(), kStationA}};
  chmon::MeasDecoder reference;
  std::vector<tS_MeasData> expected;
  for (const auto& ind : indications) {
    std::vector<tS_MeasData> r = reference.Decode(ind.first.data(), ind.first.size(), ind.second);
    ASSERT_FALSE(r.empty());
    expected.insert(expected.end(), r.begin(), r.end());
  }

  m_notifier.Hold();  // the first delivery waits, so the rest queue up behind it
  for (const auto& ind : indications) m_link.Deliver(ind.first, ind.second);
  m_notifier.Release();
  ASSERT_TRUE(m_notifier.WaitFor(expected.size()));

  std::vector<tS_MeasData> got = m_notifier.Records();
  ASSERT_EQ(expected.size(), got.size());
  for (size_t i = 0; i < got.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(expected[i].type, got[i].type);
    EXPECT_EQ(expected[i].family, got[i].family);
    EXPECT_EQ(expected[i].auth_node, got[i].auth_node);
    EXPECT_EQ(expected[i].values.size(), got[i].values.size());
  }
  EXPECT_EQ("00:0b:3b:00:00:0a", got.front().auth_node);
  EXPECT_EQ(chmon::kFamilyVyra, got.front().family);
  EXPECT_EQ("00:0b:3b:00:00:0a", got.back().auth_node);
  EXPECT_EQ(chmon::kFamilyPensa, got.back().family);
  for (std::thread::id id : m_notifier.Threads()) {
    EXPECT_NE(std::this_thread::get_id(), id);
    EXPECT_EQ(m_notifier.Threads().front(), id);
  }
  EXPECT_EQ(0u, monitor->DroppedIndications());
}

TEST_F(ChmonMonitor, DecoderIsChosenByTheFirstByteOnly) {
  chmon::Monitor::GetInstance()->Init(&m_notifier, m_link);
  Bytes vyraMarked = PensaSnrPayload();
  vyraMarked[0] = 0xFF;  // a Pensa layout marked as Vyra goes to the Vyra decoder
  chmon::MeasDecoder reference;
  size_t expected = reference.Decode(vyraMarked.data(), vyraMarked.size(), kStationA).size() +
                    reference.Decode(VyraDataPayload().data(), VyraDataPayload().size(), kStationA).size();
  m_link.Deliver(vyraMarked, kStationA);
  m_link.Deliver(VyraDataPayload(), kStationA);  // a marker: everything before it has been decoded
  ASSERT_TRUE(m_notifier.WaitFor(expected));
  for (const tS_MeasData& r : m_notifier.Records()) EXPECT_EQ(chmon::kFamilyVyra, r.family);
}

TEST_F(ChmonMonitor, EmptyOrNullIndicationsQueueNothing) {
  chmon::MeasHandler handler(&m_notifier);
  Bytes body = PensaSnrPayload();
  handler.HandleReceive(body.data(), 0, kStationA);
  handler.HandleReceive(nullptr, 10, kStationA);
  handler.HandleReceive(body.data(), static_cast<uint32_t>(body.size()), nullptr);
  EXPECT_EQ(0u, handler.QueuedCount());
  handler.HandleReceive(body.data(), static_cast<uint32_t>(body.size()), kStationA);
  EXPECT_TRUE(m_notifier.WaitFor(1));
}

// The indications that find the queue full are dropped, counted, and the records they would have given
// told where they would have come: after the records of the last one queued, by measurement; the next
// indication queued comes after them. A dropped indication that its decoder would have refused held no
// record: none is counted for it. What the decoder would have kept from a dropped one (the boundary-list
// length that a filtered SNR without its own is found to have, which its adapter's alternate SNR needs)
// it keeps all the same: the alternate SNR that comes after decodes.
TEST_F(ChmonMonitor, FullQueueDropsAndTellsTheRestInTheirPlace) {
  using Indications = std::vector<std::pair<Bytes, const uint8_t*>>;
  const Bytes pensa = PensaSnrPayload(), data = VyraDataPayload();
  const Bytes pensaCut(pensa.begin(), pensa.end() - 1);
  Bytes flrMoreRuns = VyraFlrPayload();
  flrMoreRuns[12] = static_cast<uint8_t>(flrMoreRuns[12] + 1);  // counts a run it does not hold
  // HomePlug AV 2.0 filtered and alternate SNR of one path without their own list length: the decoder
  // finds it in the filtered one and keeps it for the alternate one of the same remote adapter.
  const Bytes filt = chmon_test::VyraSnrFiltPayload(10, 1, 0x04, {1228, 1300}, 3454, 700, Bytes(700, 40));
  const Bytes alter = chmon_test::VyraSnrFiltPayload(17, 1, 0x04, {1228, 1300}, 3454, 700, Bytes(700, 40));
  struct Case {
    const char* what;
    Indications dropped;  // come while the queue is full
    Indications after;    // come once there is room again
    std::vector<std::string> expected;  // after the records of the first one and the four queued
  };
  const Case cases[] = {
      {"data and SNR of two stations",
       {{data, kStationC}, {data, kStationC}, {data, kStationC}, {pensa, kStationB}, {pensa, kStationB},
        {data, kStationB}},
       {{pensa, kStationC}},
       {"lost 3 DATA_CURVE_MEASURE of 00:0b:3b:00:00:0c", "lost 3 DATA_HISTO_MEASURE of 00:0b:3b:00:00:0c",
        "lost 3 DATA_LOG_MEASURE of 00:0b:3b:00:00:0c", "lost 2 SNR_MEASURE of 00:0b:3b:00:00:0b",
        "lost 1 DATA_CURVE_MEASURE of 00:0b:3b:00:00:0b", "lost 1 DATA_HISTO_MEASURE of 00:0b:3b:00:00:0b",
        "lost 1 DATA_LOG_MEASURE of 00:0b:3b:00:00:0b", "SNR_MEASURE of 00:0b:3b:00:00:0c"}},
      {"damaged ones held no record",
       {{pensaCut, kStationC}, {flrMoreRuns, kStationC}, {data, kStationB}},
       {{pensa, kStationC}},
       {"lost 1 DATA_CURVE_MEASURE of 00:0b:3b:00:00:0b", "lost 1 DATA_HISTO_MEASURE of 00:0b:3b:00:00:0b",
        "lost 1 DATA_LOG_MEASURE of 00:0b:3b:00:00:0b", "SNR_MEASURE of 00:0b:3b:00:00:0c"}},
      {"alternate SNR after its adapter's dropped filtered SNR",
       // The first alternate SNR comes before any length is known: it held no record.
       {{alter, kStationC}, {filt, kStationC}, {alter, kStationC}},
       {{alter, kStationC}, {pensa, kStationC}},
       {"lost 1 SNR_FILT_MEASURE of 00:0b:3b:00:00:0c", "lost 1 SNR_ALTER_MEASURE of 00:0b:3b:00:00:0c",
        "SNR_ALTER_MEASURE of 00:0b:3b:00:00:0c", "SNR_MEASURE of 00:0b:3b:00:00:0c"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RecordingNotifier notifier;
    chmon::MeasHandler handler(&notifier, 4);
    const auto receive = [&handler](const Bytes& body, const uint8_t* mac) {
      handler.HandleReceive(body.data(), static_cast<uint32_t>(body.size()), mac);
    };
    notifier.Hold();
    receive(pensa, kStationA);
    ASSERT_TRUE(notifier.WaitFor(1)) << "waited for the thread to be inside the first delivery";
    for (int i = 0; i < 4; ++i) receive(pensa, kStationB);
    for (const auto& ind : c.dropped) receive(ind.first, ind.second);
    EXPECT_EQ(4u, handler.QueuedCount());
    EXPECT_EQ(c.dropped.size(), handler.DroppedCount());
    notifier.Release();
    ASSERT_TRUE(notifier.WaitFor(5)) << "waited for the records of the queued ones";
    for (const auto& ind : c.after) receive(ind.first, ind.second);  // room again
    std::vector<std::string> expected = {"SNR_MEASURE of 00:0b:3b:00:00:0a"};
    expected.insert(expected.end(), 4, "SNR_MEASURE of 00:0b:3b:00:00:0b");
    expected.insert(expected.end(), c.expected.begin(), c.expected.end());
    // The last one's record comes whatever the others gave.
    EXPECT_TRUE(notifier.WaitForDelivered("SNR_MEASURE of 00:0b:3b:00:00:0c")) << "waited for the last one's record";
    EXPECT_EQ(notifier.Delivered(), expected);
  }
}

// Drops of more measurements than are told by name after one indication: the others are told without a
// name, so that a flood from many addresses costs a few notices.
TEST_F(ChmonMonitor, DropsOfManyMeasurementsAreToldWithoutANamePastTheBound) {
  chmon::MeasHandler handler(&m_notifier, 1);
  const Bytes pensa = PensaSnrPayload();
  m_notifier.Hold();
  handler.HandleReceive(pensa.data(), static_cast<uint32_t>(pensa.size()), kStationA);
  ASSERT_TRUE(m_notifier.WaitFor(1));
  handler.HandleReceive(pensa.data(), static_cast<uint32_t>(pensa.size()), kStationA);  // queued
  const size_t senders = chmon::MeasHandler::kLostNamesMax + 5;
  for (size_t i = 0; i < senders; ++i) {
    const uint8_t mac[6] = {0x02, 0, 0, 0, 0, static_cast<uint8_t>(i)};
    handler.HandleReceive(pensa.data(), static_cast<uint32_t>(pensa.size()), mac);
  }
  m_notifier.Release();
  ASSERT_TRUE(m_notifier.WaitFor(2));
  std::vector<std::string> delivered;
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while ((delivered = m_notifier.Delivered()).size() < 2 + chmon::MeasHandler::kLostNamesMax + 1 &&
         std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  ASSERT_EQ(delivered.size(), 2 + chmon::MeasHandler::kLostNamesMax + 1) << "waited for the notices";
  EXPECT_EQ(delivered[2], "lost 1 SNR_MEASURE of 02:00:00:00:00:00");
  EXPECT_EQ(delivered.back(), "lost 5 unnamed");
}

TEST_F(ChmonMonitor, DestroyingWithAFullQueueReturnsPromptlyWithoutDecodingIt) {
  chmon::Monitor* monitor = chmon::Monitor::GetInstance();
  monitor->Init(&m_notifier, m_link, 64);
  Bytes body = PensaSnrPayload();
  m_notifier.Hold();
  m_link.Deliver(body, kStationA);
  ASSERT_TRUE(m_notifier.WaitFor(1));
  for (int i = 0; i < 100; ++i) m_link.Deliver(body, kStationB);
  EXPECT_EQ(64u, monitor->Handler()->QueuedCount());
  EXPECT_EQ(36u, monitor->DroppedIndications());

  std::future<void> destroyed = std::async(std::launch::async, [] { chmon::Monitor::Destroy(); });
  // The destroying thread unsubscribes first; then the delivery in progress is let go.
  while (!m_link.unsubscribed) std::this_thread::yield();
  m_notifier.Release();
  ASSERT_EQ(std::future_status::ready, destroyed.wait_for(std::chrono::seconds(20)));
  destroyed.get();
  // At most the few taken before the stop flag was seen; the queued ones were dropped undecoded.
  EXPECT_LT(m_notifier.Records().size(), 8u);
  EXPECT_EQ(nullptr, m_link.subscribed);
  // A callback that arrives late finds no handler.
  chmon::Cb_pktRecv(body.data(), static_cast<uint16_t>(body.size()), kStationC);
}

// An owner's lock that knows whether it is held.
class OwnerLock {
 public:
  void lock() {
    m_mutex.lock();
    held = true;
  }
  void unlock() {
    held = false;
    m_mutex.unlock();
  }
  std::atomic<bool> held{false};

 private:
  std::mutex m_mutex;
};

TEST_F(ChmonMonitor, RequestsHoldTheOwnersLockAndNeverOverlap) {
  chmon::Monitor* monitor = chmon::Monitor::GetInstance();
  monitor->Init(&m_notifier, m_link);
  OwnerLock owner;
  monitor->SetRequestLock(owner);
  std::atomic<int> unlockedCalls{0};
  m_link.onExec = [&] {
    if (!owner.held) ++unlockedCalls;
  };

  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([monitor, t] {
      for (int i = 0; i < 25; ++i) {
        tS_APCHANNEL_MONITOR_REQ req{};
        req.measure = static_cast<uint8_t>(t);
        tS_APCHANNEL_MONITOR_Result result{};
        EXPECT_TRUE(monitor->ChannelMonitorRequest(req, &result));
        EXPECT_EQ(static_cast<uint8_t>(t), result.byte0);
        tS_APCHANNEL_MONITOR_SNIFFER_REQ sniffer{};
        EXPECT_TRUE(monitor->ChannelMonitorRequest(sniffer, &result));  // true without an answer
      }
    });
  }
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(200u, m_link.measures.size());
  EXPECT_EQ(1, m_link.maxInFlight.load());
  EXPECT_EQ(0, unlockedCalls.load());
  monitor->ClearRequestLock();
}

TEST_F(ChmonMonitor, RequestWaitsWhileTheOwnerHoldsItsLock) {
  chmon::Monitor* monitor = chmon::Monitor::GetInstance();
  monitor->Init(&m_notifier, m_link);
  std::recursive_mutex transactions;
  monitor->SetRequestLock(transactions);
  std::atomic<bool> sent{false};
  m_link.onExec = [&] { sent = true; };
  std::unique_lock<std::recursive_mutex> exchange(transactions);  // another exchange is on the wire
  std::thread requester([monitor] {
    tS_APCHANNEL_MONITOR_REQ req{};
    tS_APCHANNEL_MONITOR_Result result{};
    monitor->ChannelMonitorRequest(req, &result);
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_FALSE(sent.load());
  exchange.unlock();
  requester.join();
  EXPECT_TRUE(sent.load());
  // The owner may call in while holding its own (recursive) lock.
  std::lock_guard<std::recursive_mutex> again(transactions);
  tS_APCHANNEL_MONITOR_REQ req{};
  tS_APCHANNEL_MONITOR_Result result{};
  EXPECT_TRUE(monitor->ChannelMonitorRequest(req, &result));
  monitor->ClearRequestLock();
}

TEST_F(ChmonMonitor, ToneMaskComesFromThePensaDecoder) {
  chmon::Monitor* monitor = chmon::Monitor::GetInstance();
  std::vector<uint8_t> mask{9};
  monitor->GetHPAVToneMask(mask);
  EXPECT_TRUE(mask.empty());
  monitor->Init(&m_notifier, m_link);
  monitor->GetHPAVToneMask(mask);
  ASSERT_EQ(1216u, mask.size());
  EXPECT_EQ(chmon::ProcessPensaMeas().ToneMask(), mask);
}

// The tone mask is a constant: asking for it never waits for a registration on the wire.
TEST_F(ChmonMonitor, ToneMaskDoesNotWaitBehindARunningRequest) {
  chmon::Monitor* monitor = chmon::Monitor::GetInstance();
  monitor->Init(&m_notifier, m_link);
  std::promise<void> entered, release;
  std::shared_future<void> released = release.get_future().share();
  m_link.onExec = [&] {
    entered.set_value();
    released.wait();
  };
  std::thread requester([monitor] {
    tS_APCHANNEL_MONITOR_REQ req{};
    tS_APCHANNEL_MONITOR_Result result{};
    monitor->ChannelMonitorRequest(req, &result);
  });
  entered.get_future().wait();
  auto mask = std::async(std::launch::async, [monitor] {
    std::vector<uint8_t> m;
    monitor->GetHPAVToneMask(m);
    return m;
  });
  // Generous: the call takes microseconds; only a call that waits for the request runs into this.
  bool returned = mask.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
  release.set_value();
  requester.join();
  EXPECT_TRUE(returned) << "the tone mask waited for the request in progress";
  EXPECT_EQ(1216u, mask.get().size());
  m_link.onExec = nullptr;
}

// A subscription the library refuses (not started) is no silent loss of every measurement: Init
// says so and the log records it; a later Init subscribes once the library is there.
TEST_F(ChmonMonitor, FailedSubscriptionIsReturnedAndLogged) {
  chmon::Monitor* monitor = chmon::Monitor::GetInstance();
  m_link.refuseSubscription = true;
  EXPECT_FALSE(monitor->Init(&m_notifier, m_link));
  EXPECT_EQ(nullptr, m_link.subscribed);
  EXPECT_THAT(testsupport::ReadFile(m_dir.file("engine.log")),
              testing::HasSubstr("<ERROR> channel-monitor indications not subscribed"));
  EXPECT_TRUE(chmon::ErrorHandler::GetInstance()->IsOpen()) << "the log goes on after this error";

  m_link.refuseSubscription = false;
  EXPECT_TRUE(monitor->Init(&m_notifier, m_link));
  EXPECT_EQ(&chmon::Cb_pktRecv, m_link.subscribed);
  EXPECT_TRUE(monitor->Init(&m_notifier, m_link));
  EXPECT_EQ(2, m_link.subscribeCalls) << "a subscription that holds is not made twice";
  m_link.Deliver(PensaSnrPayload(), kStationA);
  EXPECT_TRUE(m_notifier.WaitFor(1));
}

TEST_F(ChmonMonitor, NullNotifierIsLoggedAndTheCoreRuns) {
  chmon::Monitor* monitor = chmon::Monitor::GetInstance();
  testing::internal::CaptureStderr();
  monitor->Init(nullptr, m_link);
  EXPECT_EQ("Notify to null?\n", testing::internal::GetCapturedStderr());
  m_link.Deliver(PensaSnrPayload(), kStationA);
  chmon::Monitor::Destroy();
  EXPECT_THAT(testsupport::ReadFile(m_dir.file("engine.log")), testing::HasSubstr("<ASSERT> file: '"));
}

}  // namespace
