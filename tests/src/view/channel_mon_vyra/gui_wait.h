// Waiting in GUI tests: runs pending events and idle processing (deferred window deletion included)
// until a condition holds or a generous bound passes (a minute: a loaded display server can take
// seconds to map, hide or repaint a window), never past the case's deadline (support/wx_wait.h).
#pragma once

#include <chrono>
#include <functional>

#include "support/wx_wait.h"

namespace vyratest {

inline bool RunUntil(const std::function<bool()>& done, std::chrono::milliseconds bound = std::chrono::seconds(60)) {
  return testsupport::RunGuiUntil(done, bound);
}

}  // namespace vyratest
