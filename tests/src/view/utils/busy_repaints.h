// How long the GUI thread went without repainting while some work ran on it: the repaints the busy
// window's waits let through are timed (their observer), and the longest stretch between the start of
// the work, those repaints and its end is the time the windows stood still. Work that keeps the GUI
// thread without a busy window repaints nothing: its whole span is one stretch. The moment a busy window
// was first shown painted is kept too (BusyWait's shown observer is taken meanwhile).
#pragma once

#include <algorithm>
#include <chrono>
#include <functional>
#include <utility>
#include <vector>

#include "BusyWait.h"

namespace busytest {

struct Repaints {
  std::chrono::milliseconds took{0};     // the work from start to end
  std::chrono::milliseconds longest{0};  // the longest stretch without a repaint
  size_t count = 0;                      // repaints while it ran
  std::chrono::steady_clock::time_point start, end;       // of the work
  std::vector<std::chrono::steady_clock::time_point> at;  // the repaints
  std::chrono::steady_clock::time_point busyShown{};      // the first busy window shown painted (none: {})
};

inline Repaints MeasureRepaints(const std::function<void()>& work) {
  using Clock = std::chrono::steady_clock;
  std::vector<Clock::time_point> times;
  Clock::time_point shown{};
  BusyWait::SetPumpObserverForTesting([&times] { times.push_back(Clock::now()); });
  BusyWait::SetShownObserverForTesting([&shown](wxWindow*) {
    if (shown == Clock::time_point{}) shown = Clock::now();
  });
  const auto start = Clock::now();
  work();
  const auto end = Clock::now();
  BusyWait::SetPumpObserverForTesting(nullptr);
  BusyWait::SetShownObserverForTesting(nullptr);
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
  r.start = start;
  r.end = end;
  r.at = std::move(times);
  r.busyShown = shown;
  return r;
}

// The longest stretch without a repaint between `from` and `to`, a part of the work (the time a slow
// reader held the writer once the busy window was up, say: what the toolkit did before and after,
// building and tearing down a file dialog or mapping the busy window, is left out).
inline std::chrono::milliseconds LongestStill(const Repaints& r, std::chrono::steady_clock::time_point from,
                                              std::chrono::steady_clock::time_point to) {
  from = std::max(from, r.start);
  to = std::min(to, r.end);
  if (to <= from) return std::chrono::milliseconds(0);
  std::chrono::steady_clock::duration longest{0};
  std::chrono::steady_clock::time_point last = from;
  for (const auto& t : r.at) {
    if (t <= from) continue;
    if (t >= to) break;
    longest = std::max(longest, t - last);
    last = t;
  }
  longest = std::max(longest, to - last);
  return std::chrono::duration_cast<std::chrono::milliseconds>(longest);
}

// The longest stretch without a repaint while a slow reader held a save's writer (`from`, its first bytes,
// to `to`, its close) once the save's busy window was up: a busy window that waits for its first paint
// lets repaints through that its observer does not see. The whole hold when no busy window came up at
// all (a save that waits on the GUI thread without one). A busy window that came up only once the writer
// had begun (or after the reader let go) leaves unseen what the GUI thread did before: the stretch from
// the start of the work (the click) to its first paint counts whole.
inline std::chrono::milliseconds StillWhileHeld(const Repaints& r, std::chrono::steady_clock::time_point from,
                                                std::chrono::steady_clock::time_point to) {
  using std::chrono::duration_cast;
  using std::chrono::milliseconds;
  if (r.busyShown == std::chrono::steady_clock::time_point{}) return duration_cast<milliseconds>(to - from);
  if (r.busyShown <= from) return LongestStill(r, from, to);
  return std::max(duration_cast<milliseconds>(r.busyShown - r.start), LongestStill(r, r.busyShown, to));
}

// The pause of a slow pipe reader in these cases, and the longest stretch without a repaint a window
// may take meanwhile on a loaded machine: well below the pause, far above a repaint's period.
constexpr std::chrono::milliseconds kReaderPause(2500);
constexpr std::chrono::milliseconds kStillBound(1500);

}  // namespace busytest
