// TRawDevice: the bottom of the protocol stack, one capture session per host Ethernet interface.
#include "n2/raw_device.h"

#include <cstring>
#include <new>

#include "n2/iface_mac.h"
#include "n2/n2.h"
#include "n2/pcap_wrapper.h"

namespace {

// The one raw device, created by GetInstance and cleared by Destroy.
TRawDevice* g_device = nullptr;

// Devices that fail this check still take up a position in InitAvailableAdapters' indexes.
bool Capturable(const pcap_if_t* dev) {
  return dev->name && *dev->name && !(dev->flags & PCAP_IF_LOOPBACK);
}

}  // namespace

// The name counts only on the call that creates the device.
TRawDevice* TRawDevice::GetInstance(const char* name) {
  if (!g_device) {
    g_device = new (std::nothrow) TRawDevice(name);
    if (!g_device) L2_FATAL("bad_alloc");
  }
  return g_device;
}

void TRawDevice::Destroy() {
  delete g_device;
  g_device = nullptr;
}

// A null name is stored as empty, which selects all-interfaces mode.
TRawDevice::TRawDevice(const char* name) : m_name(name ? name : "") {}

// m_current is cleared before the sessions are destroyed, so it never points at a freed session.
TRawDevice::~TRawDevice() {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  m_current = nullptr;
  // Each session stops its capture thread before its capture is closed.
  m_sessions.clear();
}

void TRawDevice::StartCaptures() {
  if (HasInterfaceName())
    InitAdapter(m_name.c_str());
  else
    InitAvailableAdapters();
}

// The buffer holds the 17-character colon-separated text plus its terminator. Only a failed
// capture open records m_lastError; a missing address does not. The receiver is set before Enable
// starts the capture thread.
std::unique_ptr<SniffSession> TRawDevice::CreateSniffSession(const char* name) {
  char mac_text[18];
  if (!l2driver_GetMacAddress(name, mac_text)) {
    L2_TRACE("%s: no Ethernet address, no session", name ? name : "(null)");
    return nullptr;
  }
  std::unique_ptr<SniffSession> session(new (std::nothrow) SniffSession(name, mac_text));
  if (!session) L2_FATAL("bad_alloc");
  std::string why;
  if (!session->OpenCapture(&why)) {
    L2_TRACE("%s", why.c_str());
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_lastError = why;
    return nullptr;
  }
  session->SetReceiver(this);
  return session;
}

// Clearing m_current closes any open endpoint, so Start must run again. For example, with lo, eth0
// and wlan0 listed, lo is skipped at 1, eth0 gets 2 and wlan0 gets 3. Rerunning adds only
// interfaces without a session.
void TRawDevice::InitAvailableAdapters() {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  m_current = nullptr;
  std::string why;
  pcap_if_t* devices = pcapwrapper_FindAllDevs(&why);
  if (!devices) {
    L2_TRACE("%s", why.c_str());
    return;
  }
  int index = 1;
  for (pcap_if_t* dev = devices; dev; dev = dev->next, ++index) {
    if (!Capturable(dev)) continue;
    if (m_sessions.count(index) || FindSessionLocked(dev->name) >= 0) continue;  // already there
    std::unique_ptr<SniffSession> session = CreateSniffSession(dev->name);
    if (session) m_sessions[index] = std::move(session);
  }
  pcapwrapper_FreeAllDevs(devices);
}

// When index 0 already exists, nothing but m_current changes. m_ifaceMac is set only here.
bool TRawDevice::InitAdapter(const char* name) {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  m_current = nullptr;
  if (m_sessions.count(0)) return true;
  std::unique_ptr<SniffSession> session = CreateSniffSession(name);
  if (!session) return false;
  session->GetHLEAddr(m_ifaceMac.data());
  m_sessions[0] = std::move(session);
  return true;
}

// Start calls this while holding m_mutex, which the recursive mutex allows. The search stops at
// the first name match, even if the session fails. When the device list cannot be read, the loop
// does nothing and the reason is traced.
bool TRawDevice::AddNewAdapter(const char* name, int index) {
  if (!name || !*name) return false;
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  if (m_sessions.count(index)) {
    L2_TRACE("%s: session index %d is in use", name, index);
    return false;
  }
  std::string why;
  pcap_if_t* devices = pcapwrapper_FindAllDevs(&why);
  bool added = false;
  for (pcap_if_t* dev = devices; dev; dev = dev->next) {
    if (!Capturable(dev)) continue;
    // Linux device names are compared whole.
    if (std::strcmp(dev->name, name) != 0) continue;
    std::unique_ptr<SniffSession> session = CreateSniffSession(dev->name);
    if (session) {
      m_sessions[index] = std::move(session);
      added = true;
    }
    break;
  }
  pcapwrapper_FreeAllDevs(devices);
  if (!added && !devices) L2_TRACE("%s", why.c_str());
  return added;
}

// The caller holds m_mutex. The map iterates in ascending order, so the lowest matching index
// wins.
int TRawDevice::FindSessionLocked(const std::string& name) const {
  for (const auto& entry : m_sessions)
    if (entry.second->GetAdapterName() == name) return entry.first;
  return -1;
}

// Returns the highest index plus one, so gaps are never reused. For example, {0, 2, 3} gives 4,
// and an empty map gives 1.
int TRawDevice::NextFreeIndexLocked() const {
  return m_sessions.empty() ? 1 : m_sessions.rbegin()->first + 1;
}

int TRawDevice::GetSnifferSession(const char* name) {
  if (!name) return -1;
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  return FindSessionLocked(name);
}

// Capture threads keep running; only the enabled flags are cleared.
void TRawDevice::DisableSniffSessions() {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  for (auto& entry : m_sessions) entry.second->Disable();
}

// A failed add happens before any session is disabled, so the previous endpoint stays open. If the
// thread cannot start, Enable leaves the session disabled but it still becomes m_current, and its
// Transmit then drops every request.
bool TRawDevice::Start(const char* adapter_name, const char* station_mac_text) {
  if (!station_mac_text || !*station_mac_text || !adapter_name) return false;
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  int index = FindSessionLocked(adapter_name);
  if (index < 0) {
    index = NextFreeIndexLocked();
    if (!AddNewAdapter(adapter_name, index)) return false;
    DisableSniffSessions();
  } else {
    DisableSniffSessions();
    if (!m_sessions[index]->IsValid()) {
      L2_TRACE("%s: capture is broken, no endpoint", adapter_name);
      m_current = nullptr;
      return false;
    }
  }
  SniffSession* session = m_sessions[index].get();
  session->Enable(station_mac_text);
  m_current = session;
  return session->IsEnabled();
}

// Copies 6 bytes, which stay zero unless InitAdapter ran.
void TRawDevice::GetIfaceMAC(uint8_t* out) {
  if (!out) return;
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  std::memcpy(out, m_ifaceMac.data(), 6);
}

// m_mutex is held for the whole send, so the current session cannot change or be freed mid-send.
void TRawDevice::Transmit(TTxPacket& tx) {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  if (!m_current) {
    L2_TRACE("request dropped: no endpoint is open");
    return;
  }
  m_current->Transmit(tx);
}

// With no layer above, the packet is dropped.
void TRawDevice::Handle_Receive(TRxPacket& rx) {
  if (IProtocolLayer* upper = Get_Upper_Layer()) upper->Handle_Receive(rx);
}

std::string TRawDevice::LastCaptureError() const {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  return m_lastError;
}

// The indexes are returned in ascending order.
std::vector<int> TRawDevice::SessionIndexes() const {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  std::vector<int> out;
  for (const auto& entry : m_sessions) out.push_back(entry.first);
  return out;
}

// The map keeps ownership, and sessions are removed only when the device is destroyed.
SniffSession* TRawDevice::GetSession(int index) const {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  auto it = m_sessions.find(index);
  return it == m_sessions.end() ? nullptr : it->second.get();
}

// Null when no endpoint is open.
SniffSession* TRawDevice::CurrentSession() const {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  return m_current;
}
