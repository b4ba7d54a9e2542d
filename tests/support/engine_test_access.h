// Test seam of the engine front end: the implementation behind Engine, which the application itself
// never reaches (for tests that play the channel monitor or the station database towards it).
#pragma once

#include "interface/Engine.h"
#include "interface/EngineImpl.h"

namespace engine_app {

class EngineTestAccess {
 public:
  static EngineImpl* Impl(Engine* engine) { return engine ? engine->m_impl : nullptr; }
};

}  // namespace engine_app
