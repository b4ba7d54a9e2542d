// How the GUI thread repainted while some work ran on it: the repaints the busy window's waits let
// through are counted (their observer). Work that keeps the GUI thread without a busy window repaints
// nothing. The slow reader of the saves into a pipe holds the writer until the windows have repainted a
// score of times (ReaderHold): a save that holds the GUI thread lets none through, and the reader then
// takes its bytes only after a long pause.
#pragma once

#include <atomic>
#include <chrono>
#include <functional>

#include "BusyWait.h"
#include "support/slow_reader_pipe.h"

namespace busytest {

struct Repaints {
  size_t count = 0;  // repaints while it ran
};

// The repaints every MeasureRepaints so far let through (any thread may read it).
inline std::atomic<size_t>& RepaintsSoFar() {
  static std::atomic<size_t> count{0};
  return count;
}

inline Repaints MeasureRepaints(const std::function<void()>& work) {
  Repaints r;
  BusyWait::SetPumpObserverForTesting([&r] {
    ++r.count;
    ++RepaintsSoFar();
  });
  work();
  BusyWait::SetPumpObserverForTesting(nullptr);
  return r;
}

// The slow reader of a save into a pipe (testsupport::SlowReaderPipe): it takes nothing from the
// writer's first bytes until the windows have repainted kRepaintsWhileHeld times in MeasureRepaints, or
// kReaderPause passed. Those repaints come in a fraction of a second, or in seconds on a loaded machine;
// a save that waits on the reader on the GUI thread lets none through and waits the whole pause.
constexpr size_t kRepaintsWhileHeld = 20;
constexpr std::chrono::milliseconds kReaderPause(30000);
inline testsupport::SlowReaderPipe::Holding ReaderHold() {
  return {kReaderPause, [] { return RepaintsSoFar().load(); }, kRepaintsWhileHeld};
}

}  // namespace busytest
