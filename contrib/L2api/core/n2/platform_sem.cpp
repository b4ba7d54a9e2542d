// A process-private counting semaphore with an untimed and a timed wait.
#include "n2/platform_sem.h"

#include <chrono>

#include "n2/n2.h"

namespace {

constexpr int kFailureLine = 57;

// The seconds and nanoseconds are taken as time since steady_clock's epoch, which matches
// CLOCK_MONOTONIC readings; tv_sec 12 with tv_nsec 500000000 becomes 12.5 s after that epoch.
std::chrono::steady_clock::time_point ToSteady(const struct timespec* ts) {
  // std::chrono::steady_clock reads CLOCK_MONOTONIC on Linux.
  auto since_epoch = std::chrono::seconds(ts->tv_sec) + std::chrono::nanoseconds(ts->tv_nsec);
  return std::chrono::steady_clock::time_point(
      std::chrono::duration_cast<std::chrono::steady_clock::duration>(since_epoch));
}

// A null semaphore, or one never created or already destroyed, is fatal.
void RequireCreated(const platform_sem_t* sem, const char* call) {
  // Every failing call is reported at one fixed location of this wrapper.
  if (!sem || !sem->created) error_fatal(__FILE__, kFailureLine, "<%s::%s> ret: %d", "platform_sem", call, -1);
}

}  // namespace

// The count is set under the mutex. Calling this again on a created semaphore resets the count.
void platform_sem_create(platform_sem_t* sem, unsigned initial_count) {
  if (!sem) error_fatal(__FILE__, kFailureLine, "<%s::%s> ret: %d", "platform_sem", "create", -1);
  std::lock_guard<std::mutex> lock(sem->mutex);
  sem->count = initial_count;
  sem->created = true;
}

// The count is raised even when nobody waits, so the signal is not lost. The notify comes after
// the lock is released, so the woken waiter does not block at once on a mutex that is still held.
void platform_sem_signal(platform_sem_t* sem) {
  RequireCreated(sem, "signal");
  {
    std::lock_guard<std::mutex> lock(sem->mutex);
    ++sem->count;
  }
  sem->cond.notify_one();
}

// The predicate form re-checks the count after every wake-up, so a spurious wake-up cannot take a
// count that is not there.
void platform_sem_wait(platform_sem_t* sem) {
  RequireCreated(sem, "wait");
  std::unique_lock<std::mutex> lock(sem->mutex);
  sem->cond.wait(lock, [sem] { return sem->count > 0; });
  --sem->count;
}

// Bad arguments return -1 here instead of being fatal. The predicate is checked before any
// waiting, so a past deadline with a positive count still succeeds.
int platform_sem_timedwait(platform_sem_t* sem, const struct timespec* deadline) {
  if (!sem || !sem->created || !deadline) return -1;
  std::unique_lock<std::mutex> lock(sem->mutex);
  // A spurious or interrupted wake-up goes back to waiting until the same deadline.
  if (!sem->cond.wait_until(lock, ToSteady(deadline), [sem] { return sem->count > 0; })) return -1;
  --sem->count;
  return 0;
}

int platform_sem_trywait(platform_sem_t* sem) {
  if (!sem || !sem->created) return -1;
  std::lock_guard<std::mutex> lock(sem->mutex);
  if (sem->count == 0) return -1;
  --sem->count;
  return 0;
}

// After this call, signal and wait are fatal, while timedwait and trywait return -1. A null
// argument is ignored.
void platform_sem_destroy(platform_sem_t* sem) {
  if (!sem) return;
  std::lock_guard<std::mutex> lock(sem->mutex);
  sem->created = false;
  sem->count = 0;
}

struct timespec platform_deadline_after_ms(unsigned long milliseconds) {
  struct timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return platform_time_after_ms(now, milliseconds);
}

// The milliseconds are split into whole seconds and a remainder, and one carry is enough for
// normalised input. For example, 0.9 s plus 250 ms gives nsec 1150000000, which becomes sec + 1
// and nsec 150000000.
struct timespec platform_time_after_ms(const struct timespec& from, unsigned long milliseconds) {
  struct timespec ts = from;
  ts.tv_sec += static_cast<time_t>(milliseconds / 1000);
  ts.tv_nsec += static_cast<long>(milliseconds % 1000) * 1000000L;
  if (ts.tv_nsec >= 1000000000L) {
    ts.tv_sec += 1;
    ts.tv_nsec -= 1000000000L;
  }
  return ts;
}

// Seconds are compared first and nanoseconds only on a tie, which is correct for normalised
// values.
bool platform_timespec_before(const struct timespec& a, const struct timespec& b) {
  return a.tv_sec < b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec < b.tv_nsec);
}
