// Waiting in GUI tests: runs pending events and idle processing (deferred window deletion included)
// until a condition holds or a generous bound passes (a minute: a loaded display server can take
// seconds to map, hide or repaint a window).
#pragma once

#include <chrono>
#include <functional>
#include <thread>

#include <wx/app.h>
#include <wx/utils.h>

namespace vyratest {

inline bool RunUntil(const std::function<bool()>& done, std::chrono::milliseconds bound = std::chrono::seconds(60)) {
  const auto end = std::chrono::steady_clock::now() + bound;
  for (;;) {
    wxTheApp->ProcessPendingEvents();
    wxTheApp->ProcessIdle();
    wxYield();
    if (done()) return true;
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

}  // namespace vyratest
