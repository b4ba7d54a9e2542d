// StaInfoImpl: the station a StaInfo is bound to.
#pragma once

namespace engine_app {

class Sta;

class StaInfoImpl {
 public:
  explicit StaInfoImpl(Sta* station) : m_station(station) {}
  Sta* Station() const { return m_station; }

 private:
  Sta* const m_station;
};

}  // namespace engine_app
