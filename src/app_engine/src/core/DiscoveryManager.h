// DiscoveryManager: finds the adapters that answer the discovery broadcast on the host's Ethernet
// interfaces. It owns the capture threads (one per interface), discovery's node database and the
// discovery thread, and reports node events to the station database.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/DiscoveryManagerDataHandler.h"
#include "core/DiscoveryThread.h"
#include "core/EngineInterfaces.h"
#include "core/EngineTypes.h"
#include "core/SnifferThread.h"
#include "core/StationRecords.h"

namespace engine_app {

class DiscoveryManager {
 public:
  // What tests replace; the defaults are the real thing.
  struct Options {
    // The host interface list (owned by the manager afterwards); default: l2driver_findalldevs(0).
    std::function<net_dev*()> list_interfaces;
    SnifferSessionsHandler::ThreadMaker make_thread;
    DiscoveryManagerDataHandler::Clock clock = DiscoveryManagerDataHandler::SteadySeconds;
    DiscoveryManagerDataHandler::Delivery delivery = DiscoveryManagerDataHandler::Delivery::kNotifierThread;
    DiscoveryThread::Sleeper sleeper;
    int pass_ms = DiscoveryThread::kPassMs;
    size_t max_nodes = DiscoveryManagerDataHandler::kDefaultMaxNodes;
    bool start_discovery_thread = true;
  };

  // The singleton; the interface name (null or empty: all interfaces) counts on the first call only.
  static DiscoveryManager* GetInstance(const char* interfaceName);
  static void Destroy();

  DiscoveryManager(const char* interfaceName, Options options);
  ~DiscoveryManager();
  DiscoveryManager(const DiscoveryManager&) = delete;
  DiscoveryManager& operator=(const DiscoveryManager&) = delete;

  // Sets up the capture threads, creates the node database reporting to `target` and starts the
  // discovery thread. An interface without an Ethernet address or whose capture cannot be opened is
  // skipped and reported (GetSkippedAdapters and the reporter); discovery runs on the others. Returns
  // true when every interface was set up.
  bool Init(MibManagerNotifInterface* target);

  // Every interface with that MAC.
  void EnableAdapter(const uint8_t (&mac)[6], bool on);
  // The one interface of that index, or of that capture device name: several interfaces may share a
  // MAC (VLANs, bonds, bridges), and enabling one of them must not enable the others.
  void EnableAdapterByIndex(uint8_t index, bool on);
  void EnableAdapterByName(const std::string& deviceName, bool on);
  void GetNetworkAdapters(std::vector<tS_NetworkAdapter>& out) const;
  std::vector<SnifferSessionsHandler::Skipped> GetSkippedAdapters() const;
  // Made for one named interface that the host's interface list does not hold.
  bool NamedInterfaceMissing() const { return m_namedMissing; }

  // Every captured frame of every capture thread.
  void GotPacket(uint8_t index, const uint8_t* frame, unsigned length);
  // A station answered a session the engine opened to it (the node database's StationAnswered; 0
  // before Init).
  uint64_t StationAnswered(const uint8_t (&mac)[6]);

  void ConfigureWaitTimeBeforeMarkANodeAsDisconnected(int seconds);
  void Suspend(bool on);
  void ForceL2ConfigProtocolVersion(const tE_L2ConfigProtocolVersion& version);
  void IgnoreStationsDiscoveredFrom(tE_DiscoveryIF intf);

  // Messages about skipped interfaces and a full node table.
  void SetReporter(std::function<void(const std::string&)> reporter);

  // For tests and diagnostics; null before Init.
  DiscoveryManagerDataHandler* NodeDatabase() const { return m_nodes.get(); }
  DiscoveryThread* Thread() const { return m_thread.get(); }

 private:
  void Report(const std::string& message) const;

  const std::string m_interfaceName;
  Options m_options;
  std::unique_ptr<SnifferSessionsHandler> m_sessions;
  std::unique_ptr<DiscoveryManagerDataHandler> m_nodes;
  std::unique_ptr<DiscoveryThread> m_thread;
  std::vector<SnifferSessionsHandler::Skipped> m_skipped;
  bool m_namedMissing = false;

  std::atomic<uint8_t> m_forcedVersion{L2_CONFIG_PROTOCOL_FOLLOW_STATION};
  std::atomic<uint8_t> m_ignoredInterface{kDiscoveryIFNone};
  std::atomic<int> m_disconnectWait{DiscoveryManagerDataHandler::kDefaultDisconnectWaitSeconds};
  std::atomic<bool> m_suspended{false};
  mutable std::mutex m_reporterLock;
  std::function<void(const std::string&)> m_reporter;
};

}  // namespace engine_app
