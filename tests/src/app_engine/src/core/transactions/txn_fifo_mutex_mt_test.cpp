// The transactions mutex serves its callers in the order they came: waiting threads get it in turn,
// and a thread that releases it and asks again at once queues behind those already waiting.
#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include "core/transactions/FifoMutex.h"

namespace {

using engine_app::FifoMutex;

// Waits, with a bound against a hang, until `n` callers wait for the mutex.
bool WaitForWaiters(const FifoMutex& m, uint64_t n) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (m.Waiting() < n) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::yield();
  }
  return true;
}

TEST(FifoMutex, WaitersAreServedInTheOrderTheyCame) {
  FifoMutex m;
  std::mutex orderLock;
  std::vector<int> order;
  m.lock();
  std::vector<std::thread> threads;
  for (int i = 0; i < 4; ++i) {
    threads.emplace_back([&, i] {
      std::lock_guard<FifoMutex> g(m);
      std::lock_guard<std::mutex> o(orderLock);
      order.push_back(i);
    });
    ASSERT_TRUE(WaitForWaiters(m, static_cast<uint64_t>(i) + 1));
  }
  m.unlock();
  for (auto& t : threads) t.join();
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3}));
  EXPECT_EQ(m.Waiting(), 0u);
}

TEST(FifoMutex, AThreadAskingAgainAtOnceQueuesBehindTheWaiter) {
  FifoMutex m;
  std::vector<int> order;  // written only by the holder of m
  m.lock();
  std::thread waiter([&] {
    std::lock_guard<FifoMutex> g(m);
    order.push_back(1);
  });
  ASSERT_TRUE(WaitForWaiters(m, 1));
  m.unlock();
  m.lock();  // asks again at once: the waiter came first
  order.push_back(0);
  m.unlock();
  waiter.join();
  EXPECT_EQ(order, (std::vector<int>{1, 0}));
}

TEST(FifoMutex, TryLockTakesOnlyAFreeMutex) {
  FifoMutex m;
  ASSERT_TRUE(m.try_lock());
  EXPECT_FALSE(m.try_lock());
  std::thread waiter([&] { std::lock_guard<FifoMutex> g(m); });
  ASSERT_TRUE(WaitForWaiters(m, 1));
  m.unlock();
  waiter.join();
  EXPECT_TRUE(m.try_lock());
  m.unlock();
}

}  // namespace
