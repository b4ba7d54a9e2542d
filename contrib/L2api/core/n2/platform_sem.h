// A process-private counting semaphore with an untimed and a timed wait.
//
// Timed waits run on the monotonic clock, so that a change of the wall clock neither stretches nor
// cuts a protocol time-out. It is built on a mutex and a condition variable (which wait on the
// monotonic clock) rather than on sem_t, whose clock-aware wait the thread sanitizer cannot follow.
#pragma once

#include <time.h>

#include <condition_variable>
#include <mutex>

struct platform_sem_t {
  std::mutex mutex;
  std::condition_variable cond;
  unsigned long count = 0;
  bool created = false;
};

// Initialises the semaphore with a count; failures are fatal.
void platform_sem_create(platform_sem_t* sem, unsigned initial_count);
// Adds one to the count and wakes one waiter.
void platform_sem_signal(platform_sem_t* sem);
// Waits until the count is positive and takes one.
void platform_sem_wait(platform_sem_t* sem);
// Waits until the count is positive or the absolute CLOCK_MONOTONIC deadline passes. Returns 0 when
// one was taken, non-zero on time-out. A deadline in the past still takes a waiting count at once.
int platform_sem_timedwait(platform_sem_t* sem, const struct timespec* deadline);
// Takes one without waiting: 0 when one was taken, non-zero when the count was zero.
int platform_sem_trywait(platform_sem_t* sem);
// Releases the semaphore; nobody may wait on it any more.
void platform_sem_destroy(platform_sem_t* sem);

// Now on the monotonic clock, plus the given milliseconds (nanoseconds carried into seconds).
struct timespec platform_deadline_after_ms(unsigned long milliseconds);
// The time `from` plus the given milliseconds, nanoseconds carried into seconds.
struct timespec platform_time_after_ms(const struct timespec& from, unsigned long milliseconds);
// Whether the time a comes before the time b.
bool platform_timespec_before(const struct timespec& a, const struct timespec& b);
