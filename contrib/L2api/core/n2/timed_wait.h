// TTimedWait: a counting semaphore (count 0 at start) that a thread waits on for a number of
// milliseconds.
#pragma once

#include "n2/platform_sem.h"

class TTimedWait {
 public:
  TTimedWait();
  ~TTimedWait();
  TTimedWait(const TTimedWait&) = delete;
  TTimedWait& operator=(const TTimedWait&) = delete;

  // True when woken before the time-out, false on time-out.
  bool wait(unsigned long milliseconds);
  // True when woken before the absolute monotonic deadline.
  bool wait_until(const struct timespec& deadline);
  void wake_up();
  // Forgets wake-ups nobody waited for.
  void drain();

 private:
  platform_sem_t m_sem;
};
