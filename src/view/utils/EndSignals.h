// EndSignals: the signals that end the program (SIGINT, SIGTERM, SIGHUP) reach the GUI thread through
// a pipe of this module's own. A signal sent to the process may be taken by any of its threads, and
// several may come at once (Ctrl+C reaches a launcher and the program alike, which then passes its own
// on): the handler only counts the signal and writes a byte, and the GUI thread reads every byte there
// is before it calls the program once, however many came. A signal found ignored (nohup) stays ignored.
#pragma once

#include <cstdint>

namespace end_signals {

// The end signals not ignored are caught from now on, for the rest of the process: one that comes
// while nothing watches is counted and otherwise left. Any thread; again does no harm.
void Catch();

// Catches them (Catch) and calls `onEnd` on the GUI thread, from its event loops, once for what came
// together. What came before is dropped: it belongs to no run of the program. GUI thread only, before
// or while the event loop runs; a second call replaces the first.
void Watch(void (*onEnd)());
// The event loop no longer watches; signals are still counted. GUI thread only.
void Unwatch();

// End signals caught since the process started.
uint64_t Count();

}  // namespace end_signals
