// The fixed waits of the device commands.
#include "core/transactions/CommandWaits.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace engine_app {

std::atomic<int> CommandWaits::authorize_indication_ms{10000};
std::atomic<int> CommandWaits::activate_coredump_ms{5000};
std::atomic<int> CommandWaits::coredump_capture_ms{15000};

// Puts back the same values as the static initialisers above.
void CommandWaits::Reset() {
  authorize_indication_ms = 10000;
  activate_coredump_ms = 5000;
  coredump_capture_ms = 15000;
}

namespace {
std::atomic<void (*)()> g_sleepPump{nullptr};
constexpr auto kPumpEvery = std::chrono::milliseconds(10);
}  // namespace

void SetCommandSleepPump(void (*pump)()) { g_sleepPump = pump; }

void CommandSleep(int ms) {
  // A zero or negative wait returns at once without calling the pump.
  if (ms <= 0) return;
  void (*pump)() = g_sleepPump.load();
  if (!pump) {
    // Without a pump the thread sleeps the whole time in one call.
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    return;
  }
  using Clock = std::chrono::steady_clock;
  const auto end = Clock::now() + std::chrono::milliseconds(ms);
  for (auto now = Clock::now(); now < end; now = Clock::now()) {
    pump();
    // Each nap is at most 10 ms and never runs past the deadline: ms=25 gives naps of about 10, 10
    // and 5 ms, with the pump called before each.
    std::this_thread::sleep_for(std::min<Clock::duration>(end - now, kPumpEvery));
  }
}

}  // namespace engine_app
