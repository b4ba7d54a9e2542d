// EngineQuiet: for its lifetime, the running engine sends no discovery broadcast and runs no refresh
// of the station database, as during a firmware upgrade. A long device wait of the GUI (a core dump of
// 1,816 reads, a memory read of a whole file, a whole parameter image) then has the adapter to itself:
// no refresh pass slips in between two of its reads and holds the GUI thread meanwhile, and nothing
// else reaches an adapter. Stations already connected stay connected. A mute the user chose stays.
#pragma once

#include "interface/Engine.h"

class EngineQuiet {
 public:
  EngineQuiet() : m_engine(engine_app::Engine::Current()) {
    if (m_engine && !m_engine->IsMuted()) {
      m_engine->Mute(true);
      m_muted = true;
    }
  }
  ~EngineQuiet() {
    // The engine the scope muted, if it still runs.
    if (m_muted && engine_app::Engine::Current() == m_engine) m_engine->Mute(false);
  }
  EngineQuiet(const EngineQuiet&) = delete;
  EngineQuiet& operator=(const EngineQuiet&) = delete;

 private:
  engine_app::Engine* m_engine;
  bool m_muted = false;
};
