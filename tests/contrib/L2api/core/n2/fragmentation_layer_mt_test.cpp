// The fragmentation layer's queue thread: packets from several capture threads all come up on the
// one queue thread, a flood beyond the bound is counted exactly, and the thread stops cleanly.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "n2/fragmentation_layer.h"
#include "n2/l2_layer.h"

namespace {

class CountingTop : public IProtocolLayer {
 public:
  void Transmit(TTxPacket&) override {}
  void Handle_Receive(TRxPacket& rx) override {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_threads.insert(std::this_thread::get_id());
    m_payloadSum += rx.Stream()[0];
    ++m_count;
    m_cond.notify_all();
  }
  size_t WaitFor(size_t n) {
    std::unique_lock<std::mutex> lock(m_mutex);
    m_cond.wait_for(lock, std::chrono::seconds(10), [&] { return m_count >= n; });
    return m_count;
  }
  size_t Threads() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_threads.size();
  }

 private:
  std::mutex m_mutex;
  std::condition_variable m_cond;
  std::set<std::thread::id> m_threads;
  size_t m_count = 0;
  uint64_t m_payloadSum = 0;
};

void Produce(TFragmentationLayer& layer, int n, uint8_t tag) {
  const uint8_t mac[6] = {2, 0, 0, 0, 0, tag};
  const uint8_t frame[] = {0x02, 0x4D, 0xA0, 0x00, 0x00, 0x02, 0xB7, 0x5E, tag};
  for (int i = 0; i < n; ++i) {
    TRxPacket rx(nullptr, 0, mac);
    rx.Stream().push_back(frame, sizeof frame);
    layer.Handle_Receive(rx);
  }
}

TEST(FragmentationLayerQueueThread, PacketsFromManyCaptureThreadsComeUpOnOneThread) {
  CountingTop top;
  TFragmentationLayer layer;
  layer.Set_Upper_Layer(&top);
  std::vector<std::thread> producers;
  for (uint8_t t = 1; t <= 4; ++t) producers.emplace_back(Produce, std::ref(layer), 500, t);
  for (auto& p : producers) p.join();
  EXPECT_EQ(top.WaitFor(2000), 2000u);
  EXPECT_EQ(top.Threads(), 1u);
  EXPECT_EQ(layer.QueueDropped(), 0u);
}

// Holds the queue thread until released, so that the queue fills.
class BlockingTop : public IProtocolLayer {
 public:
  std::mutex gate;
  std::atomic<size_t> count{0};
  void Transmit(TTxPacket&) override {}
  void Handle_Receive(TRxPacket&) override {
    std::lock_guard<std::mutex> lock(gate);
    ++count;
  }
};

TEST(FragmentationLayerQueueThread, FloodBeyondTheBoundIsCountedExactly) {
  BlockingTop top;
  TFragmentationLayer::Options options;
  options.queue_capacity = 32;
  TFragmentationLayer layer(options);
  layer.Set_Upper_Layer(&top);
  {
    std::unique_lock<std::mutex> hold(top.gate);
    std::vector<std::thread> producers;
    for (uint8_t t = 1; t <= 4; ++t) producers.emplace_back(Produce, std::ref(layer), 250, t);
    for (auto& p : producers) p.join();
  }
  for (int i = 0; i < 1000 && layer.QueueLength() > 0; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  for (int i = 0; i < 1000 && top.count + layer.QueueDropped() < 1000; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  EXPECT_EQ(top.count + layer.QueueDropped(), 1000u);
  EXPECT_GT(layer.QueueDropped(), 0u);
  EXPECT_LE(top.count.load(), 33u) << "at most the bound plus the one being processed";
}

TEST(FragmentationLayerQueueThread, StopsWithPacketsStillQueued) {
  BlockingTop top;
  std::unique_ptr<TFragmentationLayer> layer(new TFragmentationLayer());
  layer->Set_Upper_Layer(&top);
  Produce(*layer, 100, 1);
  layer.reset();  // joins the thread and discards what is left
  SUCCEED();
}

// The wire below the fragmentation layer: reports the message id of each request that leaves.
class WireBottom : public IProtocolLayer {
 public:
  std::atomic<int> sent{0};
  std::atomic<int> first_id{-1};
  void Transmit(TTxPacket& tx) override {
    // [MMV][type][fragment byte][sequence byte][OUI][id]...
    if (first_id < 0) first_id = tx.Stream()[8];
    ++sent;
  }
  void Handle_Receive(TRxPacket&) override {}
};

std::mutex g_floodGate;
std::atomic<bool> g_callbackEntered{false};
void SlowSubscriber(const uint8_t*, uint16_t) {
  g_callbackEntered = true;
  std::lock_guard<std::mutex> wait(g_floodGate);
}

// A request waits while a flood of channel-monitor indications (from any host) fills the receive queue
// behind a slow subscriber; its confirm arrives last, into the full queue. It must still reach the
// caller: a confirm takes the place of a queued indication instead of being dropped.
TEST(FragmentationLayerQueueThread, ConfirmGetsThroughAFloodOfIndications) {
  TL2Layer::SetTimeoutOverrideForTesting(2000);
  TL2Layer l2;
  WireBottom wire;
  TFragmentationLayer::Options options;
  options.queue_capacity = 64;
  TFragmentationLayer layer(options);
  l2.Set_Lower_Layer(&layer);
  layer.Set_Upper_Layer(&l2);
  layer.Set_Lower_Layer(&wire);
  l2.Subscribe(SlowSubscriber, MMTYPE_APCHANNEL_MONITOR_IND);

  std::unique_lock<std::mutex> hold(g_floodGate);
  bool answered = false;
  TRxPacket response;
  std::thread requester([&] {
    TTxPacket tx(MMTYPE_APSTA_INFO_REQ, ETHERTYPE_VENDOR_MM);
    tx.MMV(2);
    l2.Transmit(tx);
    answered = l2.Get_Response_Message(response);
  });

  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  auto push = [&](const std::vector<uint8_t>& frame, uint8_t host) {
    const uint8_t mac[6] = {2, 0, 0, 0, 0, host};
    TRxPacket rx(nullptr, 0, mac);
    rx.Stream().push_back(frame.data(), static_cast<uint16_t>(frame.size()));
    layer.Handle_Receive(rx);
  };
  const std::vector<uint8_t> indication = {0x02, 0x42, 0xA0, 0x00, 0x00, 0x02, 0xB7, 0x5E, 0x00, 0x00, 'c'};
  while (wire.first_id < 0 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  ASSERT_GE(wire.first_id.load(), 0) << "the request never left";
  // The first indication holds the queue thread in the subscriber; the others fill the queue.
  push(indication, 1);
  while (!g_callbackEntered && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  for (int i = 0; i < 500; ++i) push(indication, static_cast<uint8_t>(i));
  EXPECT_EQ(layer.QueueLength(), 64u);
  const std::vector<uint8_t> confirm = {0x02, 0x4D, 0xA0, 0x00, 0x00, 0x02, 0xB7, 0x5E,
                                        static_cast<uint8_t>(wire.first_id.load()), 0x42};
  push(confirm, 0xAA);
  hold.unlock();
  requester.join();
  l2.Unsubscribe(SlowSubscriber);
  TL2Layer::SetTimeoutOverrideForTesting(-1);

  EXPECT_TRUE(answered);
  if (answered) {
    EXPECT_EQ(response.MMTYPE(), MMTYPE_APSTA_INFO_REQ + 1);
  }
  EXPECT_EQ(layer.QueueDropped(), 500u - 64u + 1u);  // what did not fit, and one pushed out
}

}  // namespace
