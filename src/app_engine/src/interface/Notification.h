// Notification: what the engine tells the application, on engine threads. The application registers
// one or more sinks with Engine::Register; every event reaches every sink in registration order.
#pragma once

#include <string>

#include "core/StationRecords.h"
#include "meas_data.h"

namespace engine_app {

class Notification {
 public:
  virtual ~Notification() = default;
  // Part of the interface; the engine never raises it (the GUI reads networks with
  // Engine::GetDiscoveredNetworks).
  virtual void OnNetworkDiscovered(const tS_DiscoveredNetwork& network) = 0;
  // A station answered discovery for the first time, or again after it went silent (capture thread).
  virtual void OnStationConnected(const tS_DiscoveredSTA& station) = 0;
  // A station stayed silent longer than the disconnect wait (discovery thread).
  virtual void OnStationDisconnected(const tS_DiscoveredSTA& station) = 0;
  // Part of the interface; the engine never raises it.
  virtual void LinkDown(std::string stationMac) = 0;
  // One channel-monitor measurement (the channel monitor's handler thread).
  virtual void ChannelMeasureRecv(const chmon::tS_MeasData& measure) = 0;
  // A fatal error or failed assertion of the engine or the channel-monitor core, already written to
  // engine.log. The engine carries on; the application decides whether to end.
  virtual void OnErrorFatal(const char* file, long line, const char* message) = 0;
  // A station now answers discovery through another interface (capture thread).
  virtual void OnStationDiscoveredIfaceChanged(const tS_DiscoveredSTA& station) = 0;
  // Channel-monitor records the engine could not decode in time (their indications found its queue
  // full): `count` records of the measurement `name` names (a record without values; no auth_node when
  // it could not be named), told where they would have come (the channel monitor's handler thread).
  // Nothing by default.
  virtual void RecordsLost(const chmon::tS_MeasData& /*name*/, uint64_t /*count*/) {}
};

}  // namespace engine_app
