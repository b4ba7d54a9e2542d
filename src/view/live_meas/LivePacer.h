// When the GUI thread hands the next live records on. After a slice of records it looks at how long the
// loop then stayed away (the repaints the slice caused, mostly): when that was long, it leaves the loop
// as long again before the next slice. Live records so take at most about half of the GUI thread however
// long their windows take to paint, and the other windows repaint and input is taken in between.
#pragma once

#include <algorithm>
#include <chrono>

namespace live_meas {

class LivePacer {
 public:
  using Clock = std::chrono::steady_clock;
  using Ms = std::chrono::milliseconds;

  // `gap`: what the loop is left after every slice; `restMax`: the longest rest after a long stay away.
  LivePacer(Ms gap, Ms restMax) : m_gap(gap), m_restMax(restMax) {}

  // No slice is being paced: one may run at once (when records come).
  bool Free() const { return m_state == State::kFree; }
  // A slice ended: come back (a timer) after Gap().
  void SliceEnded(Clock::time_point now) {
    m_state = State::kMeasuring;
    m_due = now + m_gap;
  }
  // The timer asked for came. True: the next slice may run (the pacer is free again). False: rest for
  // `rest` first, then call again.
  bool TimerCame(Clock::time_point now, Ms& rest) {
    if (m_state == State::kMeasuring) {
      const Ms late = std::chrono::duration_cast<Ms>(now - m_due);
      if (late > m_gap) {
        rest = std::min(late + m_gap, m_restMax);
        m_state = State::kResting;
        return false;
      }
    }
    m_state = State::kFree;
    return true;
  }
  // Nothing more to pace (the records ran out, or the window is closing).
  void Reset() { m_state = State::kFree; }
  Ms Gap() const { return m_gap; }

 private:
  enum class State { kFree, kMeasuring, kResting };
  const Ms m_gap, m_restMax;
  State m_state = State::kFree;
  Clock::time_point m_due{};
};

}  // namespace live_meas
