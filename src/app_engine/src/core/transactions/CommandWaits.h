// The fixed waits of the device commands (the authorisation indication, the core-dump preparation and
// the core-dump capture). Tests shorten them; nothing else changes them.
#pragma once

#include <atomic>

namespace engine_app {

struct CommandWaits {
  static std::atomic<int> authorize_indication_ms;  // 10,000: the authorisation indication after confirm 3
  static std::atomic<int> activate_coredump_ms;     // 5,000: after the station core-dump confirm
  static std::atomic<int> coredump_capture_ms;      // 15,000: collecting core-dump indications
  // Restores the values above.
  static void Reset();
};

// Sleeps that many milliseconds on the calling thread, calling the caller's pump at least every 10 ms
// meanwhile (a GUI that waits for the command repaints its busy window; the pump decides by itself
// whether it has anything to do on the thread that sleeps).
void CommandSleep(int ms);
// The pump of CommandSleep (null: none).
void SetCommandSleepPump(void (*pump)());

}  // namespace engine_app
