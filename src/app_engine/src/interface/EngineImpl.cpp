// EngineImpl: start-up and shutdown of the engine's parts, event fan-out and snapshots.
#include "interface/EngineImpl.h"

#include <algorithm>
#include <cstring>
#include <map>

#include "core/DiscoveryManager.h"
#include "core/DiscoveryRequestConstant.h"
#include "core/MIBManager.h"
#include "core/MacAddr.h"
#include "core/NID.h"
#include "core/Sta.h"
#include "core/transactions/CommandWaits.h"
#include "core/transactions/TransactionsManager.h"
#include "error_handler.h"
#include "l2driver_discovery.h"
#include "main.h"
#include "interface/ErrorHandler.h"
#include "interface/StaActionsImpl.h"
#include "interface/StaInfoImpl.h"
#include "monitor.h"

namespace engine_app {

thread_local bool TransactionsRequestLock::t_heldByThisThread = false;

namespace {
std::mutex g_optionsLock;
EngineImpl::Options g_options;
std::string g_requestConstant;  // as configured; guarded by g_optionsLock
thread_local int t_notificationDepth = 0;
}  // namespace

void EngineImpl::SetOptionsForTesting(const Options& options) {
  std::lock_guard<std::mutex> lock(g_optionsLock);
  g_options = options;
}

void EngineImpl::SetDiscoveryRequestConstant(const std::string& text) {
  std::lock_guard<std::mutex> lock(g_optionsLock);
  g_requestConstant = text;
}

bool EngineImpl::InNotification() { return t_notificationDepth > 0; }

EngineImpl::EngineImpl(const char* adapterName) {
  Options options;
  {
    std::lock_guard<std::mutex> lock(g_optionsLock);
    options = g_options;
  }
  const char* name = adapterName && *adapterName ? adapterName : nullptr;
  m_adapterName = name ? name : "";

  // 1. The error log, reporting to this engine.
  m_errors = ErrorHandler::GetInstance();
  m_errors->Init(this);
  // Before any capture thread builds its discovery frame.
  ApplyDiscoveryRequestConstant();
  // 2. The station database and the transactions manager; the channel monitor.
  m_stations = MIBManager::GetInstance();
  m_transactions = TransactionsManager::GetInstance();
  m_monitor = chmon::Monitor::GetInstance();
  // 3. The layer-2 library.
  m_transactions->Init(name);
  // 4. Discovery for that interface (or all).
  m_discovery = DiscoveryManager::GetInstance(name);
  // 5. The station database reports to this engine and asks the transactions manager; its refresh
  //    thread starts.
  m_stations->Init(m_transactions, this, options.refresh_sleeper);
  // Interfaces discovery leaves out, and a named interface the host does not have, go to engine.log.
  ErrorHandler* errors = m_errors;
  m_discovery->SetReporter([errors](const std::string& text) { errors->notice(text); });
  // 6. Discovery reports to the station database: capture threads made, discovery thread started. An
  //    interface that cannot be captured on is skipped; the engine carries on with the others.
  m_discovery->Init(m_stations);
  // A station that answers a login is seen by discovery then: a silence before it is no reason to
  // log it out.
  DiscoveryManager* discovery = m_discovery;
  m_transactions->SetStationAnsweredHook([discovery](const MacAddr& mac) {
    uint8_t bytes[6];
    mac.Get(bytes);
    return discovery->StationAnswered(bytes);
  });
  // 7. The channel monitor: its requests hold the transactions mutex, its measurements come here.
  m_requestLock.reset(new TransactionsRequestLock(m_transactions->TransactionsMutex()));
  m_monitor->SetRequestLock(*m_requestLock);
  m_monitor->Init(this);
}

EngineImpl::~EngineImpl() {
  // Views of stations bound under this engine see no station from now on.
  NextEngineGeneration();
  // No new deliveries; those under way on other threads finish first (one of them may be the thread
  // whose sink asked for this destruction).
  {
    std::unique_lock<std::mutex> lock(m_sinksLock);
    m_closing = true;
    m_sinksIdle.wait(lock, [this] { return m_deliveries == 0; });
  }
  // The station handle first: nothing of the application acts through it any more.
  {
    std::lock_guard<std::mutex> lock(m_actionsLock);
    m_actions.reset();
  }
  // The refresh thread stops (it asks the transactions manager).
  m_stations->UnsetTransactionsManager();
  // Discovery: the discovery thread and the capture threads are joined, so no station event and no
  // new-station query runs any more. No session opening reaches it from now on.
  m_transactions->SetStationAnsweredHook(nullptr);
  DiscoveryManager::Destroy();
  m_discovery = nullptr;
  // The channel monitor: unsubscribed, its handler thread joined (it delivers to this engine and
  // sends through the layer-2 library, which closes below); its lock refers to the transactions mutex.
  chmon::Monitor::Destroy();
  m_monitor = nullptr;
  chmon::ErrorHandler::Destroy();
  m_requestLock.reset();
  // The station database, then the transactions manager (which closes the layer-2 library).
  MIBManager::Destroy();
  m_stations = nullptr;
  TransactionsManager::Destroy();
  m_transactions = nullptr;
  // The error log last: nothing reports through it any more.
  m_errors->Init(nullptr);
  ErrorHandler::Destroy();
  m_errors = nullptr;
}

void EngineImpl::ApplyDiscoveryRequestConstant() {
  std::string text;
  {
    std::lock_guard<std::mutex> lock(g_optionsLock);
    text = g_requestConstant;
  }
  uint8_t builtIn[kDiscoveryConstantSize];
  l2driver_get_default_discovery_constant(builtIn);
  uint8_t configured[kDiscoveryConstantSize];
  const tE_ConstantText parsed = ParseDiscoveryRequestConstant(text, configured);
  if (parsed == tE_ConstantText::kValid) {
    l2driver_set_discovery_constant(configured);
    m_errors->notice("discovery: the configured request constant " + DiscoveryRequestConstantText(configured) +
                     " is used");
    return;
  }
  // A value left by an earlier engine of this process does not carry over.
  l2driver_set_discovery_constant(builtIn);
  if (parsed == tE_ConstantText::kMalformed) {
    // The configured text is outside input: only printable characters of its start are shown.
    std::string shown;
    for (char c : text.substr(0, 40)) shown += (c >= 0x20 && c < 0x7F) ? c : '?';
    m_errors->notice("discovery: the configured request constant '" + shown +
                     "' is not 32 hexadecimal digits and is ignored; the built-in value " +
                     DiscoveryRequestConstantText(builtIn) + " is used");
  } else {
    m_errors->notice("discovery: no request constant configured; the built-in value " +
                     DiscoveryRequestConstantText(builtIn) + " is used");
  }
}

// Sinks ------------------------------------------------------------------------------------------

void EngineImpl::Register(Notification* sink) {
  if (!sink) return;
  std::lock_guard<std::mutex> lock(m_sinksLock);
  if (std::find(m_sinks.begin(), m_sinks.end(), sink) == m_sinks.end()) m_sinks.push_back(sink);
}

void EngineImpl::Unregister(Notification* sink) {
  std::unique_lock<std::mutex> lock(m_sinksLock);
  m_sinks.erase(std::remove(m_sinks.begin(), m_sinks.end(), sink), m_sinks.end());
  // A sink may be deleted once Unregister returns: wait for deliveries under way on other threads.
  // A sink that unregisters from inside a delivery cannot wait for its own.
  if (!InNotification()) m_sinksIdle.wait(lock, [this] { return m_deliveries == 0; });
}

void EngineImpl::Dispatch(const std::function<void(Notification*)>& fn) {
  std::vector<Notification*> sinks;
  {
    std::lock_guard<std::mutex> lock(m_sinksLock);
    if (m_closing) return;
    sinks = m_sinks;
    ++m_deliveries;
  }
  ++t_notificationDepth;
  for (Notification* sink : sinks) {
    {
      std::lock_guard<std::mutex> lock(m_sinksLock);
      if (std::find(m_sinks.begin(), m_sinks.end(), sink) == m_sinks.end()) continue;
    }
    fn(sink);
  }
  --t_notificationDepth;
  // Notified under the lock: the engine may be destroyed as soon as the count reaches zero.
  std::lock_guard<std::mutex> lock(m_sinksLock);
  --m_deliveries;
  m_sinksIdle.notify_all();
}

tS_DiscoveredSTA EngineImpl::EventRecord(const Sta* station) {
  tS_DiscoveredSTA r;
  const TSTovikNodeWrapper node = station->GetNode();
  node.GetMACAddress(r.mac);
  r.hfid = node.GetHFID();
  r.discovery_if = static_cast<tE_DiscoveryIF>(node.GetIntf());
  r.mii = IsMIIInterface(node.GetIntf());
  return r;
}

void EngineImpl::OnStationConnected(Sta* station) {
  ENGINE_ASSERT(station != nullptr);
  if (!station) return;
  const tS_DiscoveredSTA r = EventRecord(station);
  Dispatch([&](Notification* s) { s->OnStationConnected(r); });
}

void EngineImpl::OnStationDisconnected(Sta* station) {
  ENGINE_ASSERT(station != nullptr);
  if (!station) return;
  const tS_DiscoveredSTA r = EventRecord(station);
  Dispatch([&](Notification* s) { s->OnStationDisconnected(r); });
}

void EngineImpl::OnStationDiscoveredIfaceChanged(Sta* station) {
  if (!station) return;
  const tS_DiscoveredSTA r = EventRecord(station);
  Dispatch([&](Notification* s) { s->OnStationDiscoveredIfaceChanged(r); });
}

void EngineImpl::OnNetworkDiscovered(tS_DiscoveredNetwork* network) {
  ENGINE_ASSERT(network != nullptr);
  if (!network) return;
  tS_DiscoveredNetwork r;
  std::memcpy(r.nid, network->nid, sizeof r.nid);
  std::memcpy(r.mac, network->mac, sizeof r.mac);
  std::vector<tS_DiscoveredNetwork> all;
  GetDiscoveredNetworks(all);
  for (const tS_DiscoveredNetwork& n : all) {
    if (std::memcmp(n.nid, r.nid, sizeof r.nid) == 0) {
      r.stations = n.stations;
      r.authenticated_member = n.authenticated_member;
    }
  }
  Dispatch([&](Notification* s) { s->OnNetworkDiscovered(r); });
}

void EngineImpl::LinkDown(Sta* station) {
  if (!station) return;
  const std::string mac = station->GetMAC().GetStrValue();
  Dispatch([&](Notification* s) { s->LinkDown(mac); });
}

void EngineImpl::ChannelMeasureRecv(const chmon::tS_MeasData& measure) {
  Dispatch([&](Notification* s) { s->ChannelMeasureRecv(measure); });
}

void EngineImpl::RecordsLost(const chmon::tS_MeasData& name, uint64_t count) {
  Dispatch([&](Notification* s) { s->RecordsLost(name, count); });
}

void EngineImpl::OnErrorFatal(const char* file, long line, const char* message) {
  Dispatch([&](Notification* s) { s->OnErrorFatal(file, line, message); });
}

// Snapshots --------------------------------------------------------------------------------------

void EngineImpl::GetDiscoveredStations(std::vector<tS_DiscoveredSTA>& out) {
  std::map<MacAddr, Sta*> stations;
  m_stations->GetStations(stations);
  Sta* authenticated = m_transactions->GetAuthenticatedNode();
  for (const auto& e : stations) out.push_back(e.second->MakeDiscoveredRecord(e.second == authenticated));
}

void EngineImpl::GetDiscoveredNetworks(std::vector<tS_DiscoveredNetwork>& out) {
  std::map<NID, tS_DiscoveredNetwork*> networks;
  std::map<MacAddr, Sta*> stations;
  m_stations->GetNetworks(networks);
  m_stations->GetStations(stations);
  Sta* authenticated = m_transactions->GetAuthenticatedNode();
  for (const auto& n : networks) {
    tS_DiscoveredNetwork r;
    std::memcpy(r.nid, n.second->nid, sizeof r.nid);
    std::memcpy(r.mac, n.second->mac, sizeof r.mac);
    for (const auto& s : stations) {
      NID nid;
      if (!s.second->GetNID(nid) || !(nid == n.first)) continue;
      tS_DiscoveredSTA member = s.second->MakeDiscoveredRecord(s.second == authenticated);
      member.has_network = true;
      r.stations.push_back(member);
      if (s.second == authenticated) r.authenticated_member = true;
    }
    out.push_back(r);
  }
}

void EngineImpl::GetNetworkAdapters(std::vector<tS_NetworkAdapter>& out) { m_discovery->GetNetworkAdapters(out); }

void EngineImpl::GetSkippedNetworkAdapters(std::vector<Engine::tS_SkippedAdapter>& out) {
  for (const auto& s : m_discovery->GetSkippedAdapters()) out.push_back(Engine::tS_SkippedAdapter{s.device_name, s.reason});
}

std::string EngineImpl::GetMissingNetworkAdapter() {
  return m_discovery->NamedInterfaceMissing() ? m_adapterName : std::string();
}

void EngineImpl::EnableNetworkAdapter(const uint8_t (&mac)[6], bool on) { m_discovery->EnableAdapter(mac, on); }

void EngineImpl::EnableNetworkAdapter(const tS_NetworkAdapter& adapter, bool on) {
  // The record of an interface the engine listed names its device: that one interface, even when
  // others share its MAC. A record made from a MAC alone enables every interface with that MAC.
  if (!adapter.device_name.empty())
    m_discovery->EnableAdapterByName(adapter.device_name, on);
  else
    m_discovery->EnableAdapter(adapter.mac, on);
}

void EngineImpl::EnableNetworkAdapter(uint8_t index, bool on) { m_discovery->EnableAdapterByIndex(index, on); }

void EngineImpl::EnableAllNetworkAdapters(bool on) {
  std::vector<tS_NetworkAdapter> adapters;
  m_discovery->GetNetworkAdapters(adapters);
  for (const tS_NetworkAdapter& a : adapters) m_discovery->EnableAdapter(a.mac, on);
}

void EngineImpl::ConfigureWaitTimeBeforeMarkANodeAsDisconnected(int seconds) {
  m_discovery->ConfigureWaitTimeBeforeMarkANodeAsDisconnected(seconds);
}

void EngineImpl::IgnoreStationsDiscoveredFrom(tE_DiscoveryIF intf) { m_discovery->IgnoreStationsDiscoveredFrom(intf); }

void EngineImpl::ForceL2ConfigProtocolVersion(const tE_L2ConfigProtocolVersion& version) {
  m_transactions->ForceL2ConfigProtocolVersion(version);
  m_discovery->ForceL2ConfigProtocolVersion(version);
}

void EngineImpl::Mute(const bool& on) {
  m_muted = on;
  m_discovery->Suspend(on);
  m_stations->Mute(on);
}

void EngineImpl::SetCallerPump(void (*pump)()) {
  m_stations->SetCallerPump(pump);
  // The fixed waits of the device commands (the core-dump preparation's pause, the capture's
  // collection) and every wait for a confirmation run on the caller's thread too.
  SetCommandSleepPump(pump);
  l2driver_set_wait_pump(pump);
}

// Login ------------------------------------------------------------------------------------------

namespace {
int MapLoginResult(int r) {
  int mapped;
  switch (r) {
    case 1: mapped = 1; break;
    case 2: mapped = 0; break;
    case 3: mapped = 2; break;
    case 4: mapped = 3; break;
    default: mapped = 0; break;
  }
  return mapped;
}
}  // namespace

int EngineImpl::AuthenticateStation(const uint8_t (&mac)[6], const std::string& devicePassword) {
  const int mapped = MapLoginResult(m_transactions->Authenticate(MacAddr(mac), devicePassword));
  if (mapped == 1) m_stations->Refresh();
  return mapped;
}

int EngineImpl::ReauthenticateStation(const uint8_t (&mac)[6]) {
  const int mapped = MapLoginResult(m_transactions->Reauthenticate(MacAddr(mac)));
  if (mapped == 1) m_stations->Refresh();
  return mapped;
}

bool EngineImpl::IsAuthenticated() { return m_transactions->GetAuthenticatedNode() != nullptr; }

StaActions* EngineImpl::GetAuthStationHandler() {
  std::lock_guard<std::mutex> lock(m_actionsLock);
  if (!m_actions) {
    m_actions.reset(new StaActions(std::unique_ptr<StaActionsImpl>(new StaActionsImpl(m_stations, m_transactions, m_monitor))));
  }
  return m_actions.get();
}

bool EngineImpl::ActivateCoreDump(bool wait, uint8_t (&hostAdapterMac)[6]) {
  tS_APCM_STA_COREDUMP_Result result{};
  return m_transactions->ActivateCoreDump(result, wait, hostAdapterMac);
}

int EngineImpl::getCoreDump(const uint8_t (&hostAdapterMac)[6], const std::string& fileName, std::string* why) {
  return m_transactions->getCoreDump(hostAdapterMac, fileName, why);
}

}  // namespace engine_app
