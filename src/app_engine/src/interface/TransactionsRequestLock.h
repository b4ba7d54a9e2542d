// The lock the channel monitor holds around each of its requests: the transactions mutex, so that a
// channel-monitor request never interleaves with another exchange or a session switch. A front-end
// operation that already holds the mutex (it checked the authenticated station in the same hold)
// marks this thread, and the monitor's lock then does not take the mutex a second time.
#pragma once

#include "core/transactions/FifoMutex.h"

namespace engine_app {

class TransactionsRequestLock {
 public:
  explicit TransactionsRequestLock(FifoMutex& transactionsMutex) : m_mutex(transactionsMutex) {}

  void lock() {
    if (!t_heldByThisThread) m_mutex.lock();
  }
  void unlock() {
    if (!t_heldByThisThread) m_mutex.unlock();
  }

  // Marks, for its lifetime, that this thread holds the transactions mutex.
  class HeldByThisThread {
   public:
    HeldByThisThread() : m_previous(t_heldByThisThread) { t_heldByThisThread = true; }
    ~HeldByThisThread() { t_heldByThisThread = m_previous; }
    HeldByThisThread(const HeldByThisThread&) = delete;
    HeldByThisThread& operator=(const HeldByThisThread&) = delete;

   private:
    bool m_previous;
  };

 private:
  static thread_local bool t_heldByThisThread;
  FifoMutex& m_mutex;
};

}  // namespace engine_app
