// EngineImplNotification: the engine-internal notification interface. The station database and the
// engine's error handler report through it; the engine turns stations and networks into the GUI's
// records and passes them to every registered sink.
#pragma once

namespace chmon {
struct tS_MeasData;
}

namespace engine_app {

class Sta;
struct tS_DiscoveredNetwork;

class EngineImplNotification {
 public:
  virtual ~EngineImplNotification() = default;
  virtual void OnNetworkDiscovered(tS_DiscoveredNetwork* network) = 0;
  virtual void OnStationConnected(Sta* station) = 0;
  virtual void OnStationDisconnected(Sta* station) = 0;
  virtual void LinkDown(Sta* station) = 0;
  virtual void ChannelMeasureRecv(const chmon::tS_MeasData& measure) = 0;
  virtual void OnErrorFatal(const char* file, long line, const char* message) = 0;
  virtual void OnStationDiscoveredIfaceChanged(Sta* station) = 0;
};

}  // namespace engine_app
