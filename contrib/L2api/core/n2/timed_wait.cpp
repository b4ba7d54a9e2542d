// TTimedWait: a counting semaphore that a thread waits on for a number of milliseconds.
#include "n2/timed_wait.h"

TTimedWait::TTimedWait() { platform_sem_create(&m_sem, 0); }

TTimedWait::~TTimedWait() { platform_sem_destroy(&m_sem); }

bool TTimedWait::wait(unsigned long milliseconds) {
  struct timespec deadline = platform_deadline_after_ms(milliseconds);
  return wait_until(deadline);
}

bool TTimedWait::wait_until(const struct timespec& deadline) {
  return platform_sem_timedwait(&m_sem, &deadline) == 0;
}

void TTimedWait::wake_up() { platform_sem_signal(&m_sem); }

void TTimedWait::drain() {
  while (platform_sem_trywait(&m_sem) == 0) {
  }
}
