// The fixed waits of the device commands.
#include "core/transactions/CommandWaits.h"

#include <chrono>
#include <thread>

namespace engine_app {

std::atomic<int> CommandWaits::authorize_indication_ms{10000};
std::atomic<int> CommandWaits::activate_coredump_ms{5000};
std::atomic<int> CommandWaits::coredump_capture_ms{15000};

void CommandWaits::Reset() {
  authorize_indication_ms = 10000;
  activate_coredump_ms = 5000;
  coredump_capture_ms = 15000;
}

void CommandSleep(int ms) {
  if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

}  // namespace engine_app
