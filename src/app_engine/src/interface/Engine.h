// Engine: the one object through which the application reaches the device side. A process-wide
// singleton over EngineImpl, which starts the layer-2 library, the station database and its refresh
// thread, the channel monitor and discovery (its discovery and capture threads), fans their events
// out to the registered Notification sinks, answers snapshot queries and logs the user in.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/EngineTypes.h"
#include "core/StationRecords.h"
#include "interface/Notification.h"
#include "interface/StaActions.h"

namespace engine_app {

class EngineImpl;

class Engine {
 public:
  // Results of AuthenticateStation.
  static constexpr int kAuthNotAuthenticated = 0;
  static constexpr int kAuthAuthenticated = 1;
  static constexpr int kAuthFailed = 3;

  // A host interface discovery could not use, and why.
  struct tS_SkippedAdapter {
    std::string device_name;
    std::string reason;
  };

  // The first call creates the engine for the Ethernet interface of that name (null or empty: all
  // interfaces); later calls return the same engine and ignore the argument.
  static Engine* GetInstance(const char* adapterName = nullptr);
  // The running engine, or null; never creates one (callers that must not start an engine again once
  // the program has destroyed it).
  static Engine* Current();
  // The discovery request constant the next engine broadcasts, as configured (32 hexadecimal digits;
  // empty: none configured). The engine says in engine.log which value it uses; a text that is not
  // 32 hexadecimal digits is ignored there and the built-in value used.
  static void SetDiscoveryRequestConstant(const std::string& text);
  // Stops every engine thread and deletes the engine; a second call does nothing. Must not be called
  // from inside a notification.
  static void Destroy();

  // Sinks get every event, in registration order; a sink registered twice is kept once.
  void Register(Notification* sink);
  void Unregister(Notification* sink);

  // Snapshots: fresh records, appended. Stations in MAC order; networks in NID order, each with the
  // records of the stations whose known NID is the network's.
  void GetDiscoveredStations(std::vector<tS_DiscoveredSTA>& stations);
  void GetDiscoveredNetworks(std::vector<tS_DiscoveredNetwork>& networks);
  void GetNetworkAdapters(std::vector<tS_NetworkAdapter>& adapters);
  // The interfaces left out at start (no Ethernet address, capture could not be opened), in index order.
  void GetSkippedNetworkAdapters(std::vector<tS_SkippedAdapter>& skipped);
  // Started for one named interface that the host does not have: that name; otherwise empty.
  std::string GetMissingNetworkAdapter();

  // Host adapters on which discovery runs. A record that names its device enables that one interface
  // (others may share its MAC); one without a device name, every interface with its MAC.
  void EnableNetworkAdapter(const tS_NetworkAdapter& adapter, bool on);
  // The one interface of that index.
  void EnableNetworkAdapter(uint8_t index, bool on);
  void EnableAllNetworkAdapters(bool on);
  // Seconds after which an unseen station is reported disconnected (default 3).
  void ConfigureWaitTimeBeforeMarkANodeAsDisconnected(int seconds);
  // Replies through that discovery interface are dropped (5: none).
  void IgnoreStationsDiscoveredFrom(tE_DiscoveryIF intf);
  // The management-message version of every session and of discovery (3: follow each station).
  void ForceL2ConfigProtocolVersion(const tE_L2ConfigProtocolVersion& version);
  // True suspends the discovery broadcasts and the refresh thread.
  void Mute(const bool& on);
  // As the last Mute left it.
  bool IsMuted() const;
  // Called on the caller's thread between the steps of the station-database refresh that a login
  // runs there (never under the transactions lock), and every few milliseconds while a transaction
  // waits for its confirmation and through the fixed pauses of the core-dump commands (under that
  // lock: the pump must not call the engine), so that a waiting window can repaint. Every thread that
  // waits calls it: the pump decides by itself whether it has anything to do there. Null: none.
  void SetCallerPump(void (*pump)());

  // Opens a session with the station: kAuthAuthenticated (the station database is refreshed at once,
  // on this thread) or kAuthFailed.
  int AuthenticateStation(const uint8_t (&mac)[6], const std::string& devicePassword);
  // Logs in again to a station with the device password of its last successful login (the engine
  // keeps it in memory only): as AuthenticateStation, and 0 when no login to it succeeded (nothing is
  // sent then).
  int ReauthenticateStation(const uint8_t (&mac)[6]);
  // An authenticated station exists and is alive.
  bool IsAuthenticated();
  // The handle of the authenticated station, created on the first call and kept by the engine.
  StaActions* GetAuthStationHandler();

  // Key and password derivations; no device traffic. False (nothing appended) when the library
  // refuses the password (device password 16 to 64 characters, network password 8 to 64).
  bool GenDAK(const std::string& devicePassword, std::vector<uint8_t>& dak);
  bool GenNMKAndNID(const std::string& networkPassword, std::vector<uint8_t>& nmk, std::vector<uint8_t>& nid,
                    const uint8_t& securityLevel);
  // The default device password of the station with that MAC.
  bool GenDPW(const uint8_t (&mac)[6], std::string& devicePassword);

  // K7 core dump: prepares the authenticated station (its host adapter MAC is copied out) ...
  bool ActivateCoreDump(bool wait, uint8_t (&hostAdapterMac)[6]);
  // ... and captures the dump through that host adapter into the file: 1 written, 2 no session,
  // 3 nothing received, 4 out of order, 5 the file could not be created (then `why`, when given,
  // receives the reason: "cannot write <file>: <reason>").
  int getCoreDump(const uint8_t (&hostAdapterMac)[6], const std::string& fileName, std::string* why = nullptr);

  // The implementation is not part of the application's face; tests reach it through a seam.
  friend class EngineTestAccess;

 private:
  explicit Engine(EngineImpl* impl) : m_impl(impl) {}
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  EngineImpl* m_impl;
};

}  // namespace engine_app
