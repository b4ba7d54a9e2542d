// Waiting in GUI tests: the GUI runs until a condition holds, and never past the wait's own bound nor
// past the deadline the waits of the running case share (when the case set one).
//
// The toolkit's pending-event processing returns only once its queue is empty; a program that queues
// events as fast as its GUI thread handles them (a flood of measurements) never lets a wait get back to
// its clock. So the clock is looked at between events: while a wait runs, an event filter sees every
// event, and once the wait's end has passed it drops them (they are not handled) and ends any event
// loop entered since the wait began (a modal window nobody closes). The queue then drains at once and
// the wait returns false, so that its test fails naming what it waited for.
#pragma once

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/event.h>
#include <wx/eventfilter.h>
#include <wx/evtloop.h>
#include <wx/timer.h>

namespace testsupport {

using WaitClock = std::chrono::steady_clock;

// The deadline the waits of the running case share (time_point::max(): none).
inline WaitClock::time_point& CaseDeadlineStore() {
  static WaitClock::time_point deadline = WaitClock::time_point::max();
  return deadline;
}
inline WaitClock::time_point CaseDeadline() { return CaseDeadlineStore(); }

// Sets the case's deadline for its lifetime (the one before comes back after it).
class ScopedCaseDeadline {
 public:
  explicit ScopedCaseDeadline(std::chrono::milliseconds bound) : m_before(CaseDeadlineStore()) {
    CaseDeadlineStore() = WaitClock::now() + bound;
  }
  ~ScopedCaseDeadline() { CaseDeadlineStore() = m_before; }
  ScopedCaseDeadline(const ScopedCaseDeadline&) = delete;
  ScopedCaseDeadline& operator=(const ScopedCaseDeadline&) = delete;

 private:
  WaitClock::time_point m_before;
};

// When a wait of this bound, started now, ends: its bound or the case's deadline, the earlier.
inline WaitClock::time_point WaitEnd(std::chrono::milliseconds bound) {
  const WaitClock::time_point now = WaitClock::now();
  const WaitClock::time_point deadline = CaseDeadline();
  return deadline - now < bound ? deadline : now + bound;
}

// While it exists, the GUI thread looks at the clock at every event: once `end` has passed, events
// are dropped and the event loops entered since it was made are ended (see the top of this file).
// Nested ones stack; the innermost decides.
class EventClock {
 public:
  explicit EventClock(WaitClock::time_point end) {
    Filter& f = TheFilter();
    if (f.scopes.empty()) wxEvtHandler::AddFilter(&f);
    f.scopes.push_back({end, wxEventLoopBase::GetActive(), &m_dropped, {}});
  }
  ~EventClock() {
    Filter& f = TheFilter();
    f.scopes.pop_back();
    if (f.scopes.empty()) wxEvtHandler::RemoveFilter(&f);
  }
  EventClock(const EventClock&) = delete;
  EventClock& operator=(const EventClock&) = delete;

  // Events this clock dropped: its end passed while the GUI thread was still handling events.
  long Dropped() const { return m_dropped; }

 private:
  struct Scope {
    WaitClock::time_point end;
    wxEventLoopBase* loop;  // the loop that ran when the wait began
    long* dropped;
    std::vector<wxEventLoopBase*> ended;  // loops told to end
  };
  class Filter : public wxEventFilter {
   public:
    int FilterEvent(wxEvent&) override {
      if (scopes.empty() || WaitClock::now() < scopes.back().end) return Event_Skip;
      Scope& scope = scopes.back();
      wxEventLoopBase* active = wxEventLoopBase::GetActive();
      if (active && active != scope.loop && active->IsRunning() &&
          std::find(scope.ended.begin(), scope.ended.end(), active) == scope.ended.end()) {
        scope.ended.push_back(active);
        active->ScheduleExit(-1);
      }
      ++*scope.dropped;
      return Event_Processed;
    }
    std::vector<Scope> scopes;
  };
  long m_dropped = 0;
  static Filter& TheFilter() {
    static Filter filter;
    return filter;
  }
};

// While it exists, a modal window's loop entered meanwhile and still running after `bound` (or past the
// case's deadline) is ended, and the test fails naming `what`: a window that a failed step left open
// does not hold the test. Put it around the command that opens the window.
class ModalBound {
 public:
  explicit ModalBound(std::string what, std::chrono::milliseconds bound = std::chrono::seconds(120))
      : m_what(std::move(what)), m_clock(WaitEnd(bound)) {
    // An idle modal loop sees no event that could pass the clock: the timer makes one at the end.
    m_timer.Bind(wxEVT_TIMER, [](wxTimerEvent&) {});
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(WaitEnd(bound) - WaitClock::now());
    m_timer.StartOnce(static_cast<int>(std::max<long long>(left.count(), 0) + 1));
  }
  ~ModalBound() {
    m_timer.Stop();
    if (m_clock.Dropped() > 0) ADD_FAILURE() << m_what << ": a modal window was still open when the time ran out";
  }
  ModalBound(const ModalBound&) = delete;
  ModalBound& operator=(const ModalBound&) = delete;

 private:
  std::string m_what;
  EventClock m_clock;
  wxTimer m_timer;
};

// Runs the GUI (native events, pending events and calls, idle processing: deferred deletions) until
// done() holds, at most `bound` and never past the case's deadline. False when the time ran out, also
// when done() came to hold only while events were being dropped (the GUI thread was still busy when the
// time ran out).
inline bool RunGuiUntil(const std::function<bool()>& done, std::chrono::milliseconds bound = std::chrono::seconds(60),
                        std::chrono::milliseconds pause = std::chrono::milliseconds(5)) {
  const WaitClock::time_point end = WaitEnd(bound);
  EventClock clock(end);
  for (;;) {
    const bool held = done();
    if (clock.Dropped() > 0) return false;
    if (held) return true;
    if (WaitClock::now() >= end) return false;
    wxTheApp->Yield(true);
    wxTheApp->ProcessPendingEvents();
    wxTheApp->ProcessIdle();
    // A poll interval, not a wait: done() may come to hold through another thread (a worker, the
    // simulated adapter) that posts no event to wake the GUI thread, so the condition is looked at
    // again every `pause`; without it the loop would spin a core that a loaded machine's other tests
    // need.
    if (pause.count() > 0) std::this_thread::sleep_for(pause);
  }
}

}  // namespace testsupport
