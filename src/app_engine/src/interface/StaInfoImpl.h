// StaInfoImpl: the station a StaInfo is bound to.
#pragma once

#include <cstdint>

namespace engine_app {

class Sta;

// Counts the engines taken down. A view bound while an earlier engine ran refers to a station that
// went with that engine's station database.
uint64_t EngineGeneration();
// Called by the engine as it begins to go.
void NextEngineGeneration();

class StaInfoImpl {
 public:
  explicit StaInfoImpl(Sta* station) : m_station(station), m_generation(EngineGeneration()) {}
  // The bound station; null once the engine it belonged to is gone.
  Sta* Station() const { return m_generation == EngineGeneration() ? m_station : nullptr; }

 private:
  Sta* const m_station;
  const uint64_t m_generation;
};

}  // namespace engine_app
