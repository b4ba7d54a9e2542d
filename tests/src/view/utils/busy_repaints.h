// How long the GUI thread went without repainting while some work ran on it: the repaints the busy
// window's waits let through are timed (their observer), and the longest stretch between the start of
// the work, those repaints and its end is the time the windows stood still. Work that keeps the GUI
// thread without a busy window repaints nothing: its whole span is one stretch.
#pragma once

#include <algorithm>
#include <chrono>
#include <functional>
#include <vector>

#include "BusyWait.h"

namespace busytest {

struct Repaints {
  std::chrono::milliseconds took{0};     // the work from start to end
  std::chrono::milliseconds longest{0};  // the longest stretch without a repaint
  size_t count = 0;                      // repaints while it ran
};

inline Repaints MeasureRepaints(const std::function<void()>& work) {
  using Clock = std::chrono::steady_clock;
  std::vector<Clock::time_point> times;
  BusyWait::SetPumpObserverForTesting([&times] { times.push_back(Clock::now()); });
  const auto start = Clock::now();
  work();
  const auto end = Clock::now();
  BusyWait::SetPumpObserverForTesting(nullptr);
  Clock::duration longest{0};
  Clock::time_point last = start;
  for (const Clock::time_point& t : times) {
    longest = std::max(longest, t - last);
    last = t;
  }
  longest = std::max(longest, end - last);
  Repaints r;
  r.took = std::chrono::duration_cast<std::chrono::milliseconds>(end - start);
  r.longest = std::chrono::duration_cast<std::chrono::milliseconds>(longest);
  r.count = times.size();
  return r;
}

// The pause of a slow pipe reader in these cases, and the longest stretch without a repaint a window
// may take meanwhile on a loaded machine: well below the pause, far above a repaint's period.
constexpr std::chrono::milliseconds kReaderPause(2500);
constexpr std::chrono::milliseconds kStillBound(1500);

}  // namespace busytest
