// viewApp_Engine: the GUI's engine-notification sink. It starts the engine, logs network and station
// events in the event log, asks a shown event viewer for the new rows, and hands measurements and
// fatal errors to the application object. Every operation runs on an engine thread.
// After a fatal error it stops listening but leaves the engine running: the engine is destroyed only
// at the program's shutdown, on the GUI thread, when no exchange of the GUI can be in flight.
#pragma once

#include <atomic>
#include <string>

#include "interface/Engine.h"
#include "interface/Notification.h"
#include "notifier.h"

class Logger;

class viewApp_Engine : public engine_app::Notification {
 public:
  // Takes the event log, gets (and so starts) the engine for that interface (null: all interfaces),
  // sets the disconnect wait to 5 seconds and registers itself. forceProtocol false leaves the
  // management-message version to each station.
  viewApp_Engine(chmon::INotifier* receiver, char* interfaceName, bool forceProtocol);
  // Clears the receiver, then unregisters and destroys the engine.
  ~viewApp_Engine() override;

  void OnNetworkDiscovered(const engine_app::tS_DiscoveredNetwork& network) override;
  void OnStationConnected(const engine_app::tS_DiscoveredSTA& station) override;
  void OnStationDisconnected(const engine_app::tS_DiscoveredSTA& station) override;
  void LinkDown(std::string mac) override;
  void ChannelMeasureRecv(const chmon::tS_MeasData& meas) override;
  void RecordsLost(const chmon::tS_MeasData& name, uint64_t count) override;
  // The receiver shows the fatal-error box; then the sink unregisters. The engine stays until the
  // program's shutdown destroys it (DestroyTVKEngine), when no call of the GUI is in flight.
  void OnErrorFatal(const char* file, long line, const char* message) override;
  void OnStationDiscoveredIfaceChanged(const engine_app::tS_DiscoveredSTA& station) override;

  // Unregisters and destroys the engine; a second call does nothing.
  void DestroyTVKEngine();
  // Unregisters from the engine, which keeps running; a second call does nothing.
  void StopDeliveries();

  static constexpr int kDisconnectWaitSeconds = 5;

 private:
  Logger* m_logger;                             // not owned
  std::atomic<engine_app::Engine*> m_engine;    // null once destroyed
  std::atomic<chmon::INotifier*> m_receiver;    // the application object, not owned
  std::atomic<bool> m_unregistered{false};
};
