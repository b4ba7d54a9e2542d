// Engine: the singleton front end; every call forwards to EngineImpl.
#include "interface/Engine.h"

#include <cstdio>
#include <mutex>
#include <thread>

#include "interface/EngineImpl.h"
#include "main.h"

namespace engine_app {

namespace {
// Every read and write of g_instance and g_reaper happens with this lock held.
std::mutex g_lifeLock;        // the instance pointer and the reaper
Engine* g_instance = nullptr;
std::thread g_reaper;         // destroys an engine whose Destroy came from one of its own threads

// Joins only a reaper that is not the current thread, since a thread joining itself is an error; a
// reaper that was never started is not joinable and is skipped.
void JoinReaperLocked() {
  if (g_reaper.joinable() && g_reaper.get_id() != std::this_thread::get_id()) g_reaper.join();
}
}  // namespace

// adapterName counts only when this call creates the engine.
Engine* Engine::GetInstance(const char* adapterName) {
  std::lock_guard<std::mutex> lock(g_lifeLock);
  if (!g_instance) {
    // A previous engine still being taken down must be gone first: its threads share the library.
    JoinReaperLocked();
    g_instance = new Engine(new EngineImpl(adapterName));
  }
  return g_instance;
}

Engine* Engine::Current() {
  std::lock_guard<std::mutex> lock(g_lifeLock);
  return g_instance;
}

void Engine::SetDiscoveryRequestConstant(const std::string& text) { EngineImpl::SetDiscoveryRequestConstant(text); }

// g_instance is cleared before anything else. A second Destroy finds null, joins any pending
// reaper and deletes nothing, and a later GetInstance builds a new engine.
void Engine::Destroy() {
  std::lock_guard<std::mutex> lock(g_lifeLock);
  Engine* engine = g_instance;
  g_instance = nullptr;
  // InNotification is true while this thread is inside a Dispatch. ~EngineImpl waits for every
  // delivery to end, this thread's own included, so deleting here would never return.
  if (engine && EngineImpl::InNotification()) {
    // Called from a sink on an engine thread (a fatal error): that thread cannot join itself. Another
    // thread takes the engine down once this delivery has returned; a later Destroy waits for it.
    JoinReaperLocked();
    // The join above is needed first: assigning to a std::thread that is still joinable calls
    // std::terminate.
    g_reaper = std::thread([engine] { delete engine; });
    return;
  }
  JoinReaperLocked();
  delete engine;
}

// Deleting the implementation runs its shutdown sequence, which stops the engine threads and
// closes the library.
Engine::~Engine() { delete m_impl; }

void Engine::Register(Notification* sink) { m_impl->Register(sink); }
// Waits for deliveries under way on other threads unless the caller is itself inside a delivery.
void Engine::Unregister(Notification* sink) { m_impl->Unregister(sink); }

void Engine::GetDiscoveredStations(std::vector<tS_DiscoveredSTA>& stations) { m_impl->GetDiscoveredStations(stations); }
void Engine::GetDiscoveredNetworks(std::vector<tS_DiscoveredNetwork>& networks) {
  m_impl->GetDiscoveredNetworks(networks);
}
void Engine::GetNetworkAdapters(std::vector<tS_NetworkAdapter>& adapters) { m_impl->GetNetworkAdapters(adapters); }
void Engine::GetSkippedNetworkAdapters(std::vector<tS_SkippedAdapter>& skipped) {
  m_impl->GetSkippedNetworkAdapters(skipped);
}
std::string Engine::GetMissingNetworkAdapter() { return m_impl->GetMissingNetworkAdapter(); }

void Engine::EnableNetworkAdapter(const tS_NetworkAdapter& adapter, bool on) {
  m_impl->EnableNetworkAdapter(adapter, on);
}
void Engine::EnableNetworkAdapter(uint8_t index, bool on) { m_impl->EnableNetworkAdapter(index, on); }
// Goes by the MAC of each listed adapter, so interfaces sharing a MAC are switched together.
void Engine::EnableAllNetworkAdapters(bool on) { m_impl->EnableAllNetworkAdapters(on); }
void Engine::ConfigureWaitTimeBeforeMarkANodeAsDisconnected(int seconds) {
  m_impl->ConfigureWaitTimeBeforeMarkANodeAsDisconnected(seconds);
}
void Engine::IgnoreStationsDiscoveredFrom(tE_DiscoveryIF intf) { m_impl->IgnoreStationsDiscoveredFrom(intf); }
void Engine::ForceL2ConfigProtocolVersion(const tE_L2ConfigProtocolVersion& version) {
  m_impl->ForceL2ConfigProtocolVersion(version);
}
// Stores the flag IsMuted reports, then suspends or resumes discovery and the database refresh.
void Engine::Mute(const bool& on) { m_impl->Mute(on); }
bool Engine::IsMuted() const { return m_impl->IsMuted(); }

void Engine::SetCallerPump(void (*pump)()) { m_impl->SetCallerPump(pump); }

// The manager's codes are mapped: 1 to 1, 3 to 2, 4 to 3, anything else to 0. The station database
// is refreshed on this thread only on 1.
int Engine::AuthenticateStation(const uint8_t (&mac)[6], const std::string& devicePassword) {
  return m_impl->AuthenticateStation(mac, devicePassword);
}
int Engine::ReauthenticateStation(const uint8_t (&mac)[6]) { return m_impl->ReauthenticateStation(mac); }
bool Engine::IsAuthenticated() { return m_impl->IsAuthenticated(); }
StaActions* Engine::GetAuthStationHandler() { return m_impl->GetAuthStationHandler(); }

// The 16-byte key is appended after whatever dak already holds.
bool Engine::GenDAK(const std::string& devicePassword, std::vector<uint8_t>& dak) {
  uint8_t key[16];
  if (!l2driver_GenerateDAK(devicePassword.c_str(), key)) return false;
  dak.insert(dak.end(), key, key + sizeof key);
  return true;
}

bool Engine::GenNMKAndNID(const std::string& networkPassword, std::vector<uint8_t>& nmk, std::vector<uint8_t>& nid,
                          const uint8_t& securityLevel) {
  uint8_t key[16];
  // Only the NMK derivation can fail here; the NID result is not checked, and both vectors are
  // appended only after that.
  if (!l2driver_GenerateNMK(networkPassword.c_str(), key)) return false;
  uint8_t id[7];
  l2driver_GenerateNID(key, securityLevel, id);
  nmk.insert(nmk.end(), key, key + sizeof key);
  nid.insert(nid.end(), id, id + sizeof id);
  return true;
}

bool Engine::GenDPW(const uint8_t (&mac)[6], std::string& devicePassword) {
  char text[32];
  // Each byte is lowercase hex without zero padding: bytes 00 1A 2B 03 04 05 give "0:1a:2b:3:4:5",
  // at most 17 characters.
  std::snprintf(text, sizeof text, "%x:%x:%x:%x:%x:%x", mac[0], mac[1], mac[2], mac[3], mac[4], mac[5]);
  uint8_t record[L2DRIVER_DPW_RECORD_SIZE];
  if (!l2driver_GenerateDPW(text, record)) return false;
  // The record: a length byte, then the text.
  const size_t length = std::min<size_t>(record[0], sizeof record - 1);
  devicePassword.assign(reinterpret_cast<const char*>(record + 1), length);
  return true;
}

// The core-dump result record is dropped by EngineImpl; only success and the host adapter MAC
// reach the caller.
bool Engine::ActivateCoreDump(bool wait, uint8_t (&hostAdapterMac)[6]) { return m_impl->ActivateCoreDump(wait, hostAdapterMac); }
int Engine::getCoreDump(const uint8_t (&hostAdapterMac)[6], const std::string& fileName, std::string* why) {
  return m_impl->getCoreDump(hostAdapterMac, fileName, why);
}

}  // namespace engine_app
