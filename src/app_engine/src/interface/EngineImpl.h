// EngineImpl: creates and wires the engine's parts (error log, station database, transactions
// manager, channel monitor, discovery), turns their events into the application's records and passes
// them to every registered sink, and stops everything again in an order in which no thread outlives
// what it uses.
#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/EngineImplNotification.h"
#include "interface/Engine.h"
#include "interface/Notification.h"
#include "interface/StaActions.h"
#include "interface/TransactionsRequestLock.h"
#include "notifier.h"

namespace chmon {
class Monitor;
}

namespace engine_app {

class DiscoveryManager;
class ErrorHandler;
class MIBManager;
class Sta;
class TransactionsManager;

class EngineImpl : public EngineImplNotification, public chmon::INotifier {
 public:
  // What tests change; the defaults are the real thing.
  struct Options {
    // Replaces the refresh thread's 5-second wait.
    std::function<void(int ms)> refresh_sleeper;
  };
  // Tests only: options of the next engine made.
  static void SetOptionsForTesting(const Options& options);
  // The configured discovery request constant the next engine takes (see Engine).
  static void SetDiscoveryRequestConstant(const std::string& text);

  explicit EngineImpl(const char* adapterName);
  ~EngineImpl() override;
  EngineImpl(const EngineImpl&) = delete;
  EngineImpl& operator=(const EngineImpl&) = delete;

  void Register(Notification* sink);
  void Unregister(Notification* sink);

  void GetDiscoveredStations(std::vector<tS_DiscoveredSTA>& out);
  void GetDiscoveredNetworks(std::vector<tS_DiscoveredNetwork>& out);
  void GetNetworkAdapters(std::vector<tS_NetworkAdapter>& out);
  void GetSkippedNetworkAdapters(std::vector<Engine::tS_SkippedAdapter>& out);
  std::string GetMissingNetworkAdapter();
  void EnableNetworkAdapter(const uint8_t (&mac)[6], bool on);
  void EnableNetworkAdapter(const tS_NetworkAdapter& adapter, bool on);
  void EnableNetworkAdapter(uint8_t index, bool on);
  void EnableAllNetworkAdapters(bool on);
  void ConfigureWaitTimeBeforeMarkANodeAsDisconnected(int seconds);
  void IgnoreStationsDiscoveredFrom(tE_DiscoveryIF intf);
  void ForceL2ConfigProtocolVersion(const tE_L2ConfigProtocolVersion& version);
  void Mute(const bool& on);
  bool IsMuted() const { return m_muted.load(); }
  void SetCallerPump(void (*pump)());

  int AuthenticateStation(const uint8_t (&mac)[6], const std::string& devicePassword);
  int ReauthenticateStation(const uint8_t (&mac)[6]);
  bool IsAuthenticated();
  StaActions* GetAuthStationHandler();

  bool ActivateCoreDump(bool wait, uint8_t (&hostAdapterMac)[6]);
  int getCoreDump(const uint8_t (&hostAdapterMac)[6], const std::string& fileName, std::string* why);

  // EngineImplNotification: from the station database and the error log.
  void OnNetworkDiscovered(tS_DiscoveredNetwork* network) override;
  void OnStationConnected(Sta* station) override;
  void OnStationDisconnected(Sta* station) override;
  void LinkDown(Sta* station) override;
  void OnStationDiscoveredIfaceChanged(Sta* station) override;
  // EngineImplNotification and chmon::INotifier: passed on unchanged.
  void ChannelMeasureRecv(const chmon::tS_MeasData& measure) override;
  void OnErrorFatal(const char* file, long line, const char* message) override;
  // chmon::INotifier: passed on unchanged.
  void RecordsLost(const chmon::tS_MeasData& name, uint64_t count) override;

  // True while this thread is delivering an engine event to the sinks.
  static bool InNotification();

  TransactionsManager* Transactions() const { return m_transactions; }
  MIBManager* Stations() const { return m_stations; }
  DiscoveryManager* Discovery() const { return m_discovery; }
  chmon::Monitor* ChannelMonitor() const { return m_monitor; }

 private:
  // Puts the configured (or the built-in) discovery request constant into the library and says in
  // engine.log which one is used.
  void ApplyDiscoveryRequestConstant();
  // The station's record for the sinks: MAC, HFID, MII flag and discovery interface.
  static tS_DiscoveredSTA EventRecord(const Sta* station);
  // Calls fn for every registered sink, in registration order, on this thread. A sink unregistered
  // meanwhile is skipped.
  void Dispatch(const std::function<void(Notification*)>& fn);

  std::string m_adapterName;  // the one interface to use, or empty for all
  ErrorHandler* m_errors = nullptr;
  MIBManager* m_stations = nullptr;
  TransactionsManager* m_transactions = nullptr;
  DiscoveryManager* m_discovery = nullptr;
  chmon::Monitor* m_monitor = nullptr;
  std::unique_ptr<TransactionsRequestLock> m_requestLock;
  std::atomic<bool> m_muted{false};  // as the last Mute set it

  std::mutex m_actionsLock;
  std::unique_ptr<StaActions> m_actions;

  std::mutex m_sinksLock;  // the sink list and the count of deliveries under way
  std::condition_variable m_sinksIdle;
  std::vector<Notification*> m_sinks;
  int m_deliveries = 0;
  bool m_closing = false;  // the engine is being destroyed: no more deliveries
};

}  // namespace engine_app
