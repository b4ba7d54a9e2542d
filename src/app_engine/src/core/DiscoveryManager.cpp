// DiscoveryManager: capture threads, node database and discovery thread wired together.
#include "core/DiscoveryManager.h"

#include <utility>

#include "core/MacAddr.h"
#include "l2driver_discovery.h"
#include "main.h"

namespace engine_app {

namespace {

// Guards g_instance in GetInstance and Destroy.
std::mutex g_instanceLock;
DiscoveryManager* g_instance = nullptr;

// GotPacket drops any frame longer than this.
constexpr unsigned kMaxFrame = 1518;

}  // namespace

// The lock keeps two first callers from both constructing an instance; it lives until Destroy.
DiscoveryManager* DiscoveryManager::GetInstance(const char* interfaceName) {
  std::lock_guard<std::mutex> g(g_instanceLock);
  if (!g_instance) g_instance = new DiscoveryManager(interfaceName, Options());
  return g_instance;
}

// The pointer is taken out under the lock but deleted outside it, so the destructor's thread
// shutdown never runs while holding the instance lock; a later GetInstance builds a new instance.
void DiscoveryManager::Destroy() {
  DiscoveryManager* d;
  {
    std::lock_guard<std::mutex> g(g_instanceLock);
    d = g_instance;
    g_instance = nullptr;
  }
  delete d;
}

// A null name is stored as empty, meaning all interfaces.
DiscoveryManager::DiscoveryManager(const char* interfaceName, Options options)
    : m_interfaceName(interfaceName ? interfaceName : ""), m_options(std::move(options)) {}

DiscoveryManager::~DiscoveryManager() {
  // The discovery thread first, then the capture threads, so nothing reaches the node database any
  // more when it goes; the interface list goes with the capture-thread set.
  m_thread.reset();
  if (m_sessions) m_sessions->StopAll();
  m_nodes.reset();
  m_sessions.reset();
}

bool DiscoveryManager::Init(MibManagerNotifInterface* target) {
  // Init runs once: a second call only returns the first call's result.
  if (m_sessions) return m_skipped.empty();
  net_dev* list = m_options.list_interfaces ? m_options.list_interfaces() : l2driver_findalldevs(0);
  m_sessions = std::make_unique<SnifferSessionsHandler>(list, m_options.make_thread);
  // The node database exists before any capture thread can hand it a reply.
  m_nodes = std::make_unique<DiscoveryManagerDataHandler>(target, m_options.clock, m_options.delivery,
                                                          m_options.max_nodes);
  // Applies a wait set before Init, kept in m_disconnectWait.
  m_nodes->SetWaitTimeBeforeDisconnect(m_disconnectWait);
  {
    std::lock_guard<std::mutex> g(m_reporterLock);
    // A reporter set before Init reaches the node database here.
    if (m_reporter) m_nodes->SetReporter(m_reporter);
  }
  m_sessions->Setup(m_interfaceName, [this](uint8_t index, const uint8_t* frame, unsigned length) {
    GotPacket(index, frame, length);
  }, &m_skipped);
  for (const auto& s : m_skipped) Report("discovery: interface " + s.device_name + " skipped: " + s.reason);
  // A name counts as missing only when no capture thread was made and nothing was skipped; a named
  // interface that was skipped was found, just not usable.
  if (!m_interfaceName.empty() && m_sessions->Threads().empty() && m_skipped.empty()) {
    m_namedMissing = true;
    Report("discovery: no interface named " + m_interfaceName);
  }
  // The thread gets raw pointers to the sessions and nodes, which is why the destructor resets it
  // first.
  m_thread = std::make_unique<DiscoveryThread>(m_sessions.get(), m_nodes.get(), m_options.sleeper, m_options.pass_ms);
  // Applies a Suspend made before Init.
  m_thread->Suspend(m_suspended);
  if (m_options.start_discovery_thread) m_thread->Start();
  return m_skipped.empty();
}

void DiscoveryManager::EnableAdapter(const uint8_t (&mac)[6], bool on) {
  if (!m_sessions) return;
  const MacAddr wanted(mac);
  for (const auto& t : m_sessions->Threads()) {
    const net_dev* d = t.second->Adapter();
    // Interfaces without a MAC string are passed over; MACs are compared as parsed values, so
    // every interface with that address is switched.
    if (d && d->mac && MacAddr(std::string(d->mac)) == wanted) t.second->Enable(on);
  }
  // The discovery thread may be waiting out its pass: the new interface's first broadcast goes now.
  if (on && m_thread) m_thread->Wake();
}

void DiscoveryManager::EnableAdapterByIndex(uint8_t index, bool on) {
  if (!m_sessions) return;
  // An unknown index changes nothing, yet Wake still runs when enabling.
  if (ISnifferThread* t = m_sessions->Find(index)) t->Enable(on);
  // As when enabled by MAC: the program enables its saved interfaces this way at start, and its first
  // broadcast must not wait out the rest of the discovery pass.
  if (on && m_thread) m_thread->Wake();
}

void DiscoveryManager::EnableAdapterByName(const std::string& deviceName, bool on) {
  if (!m_sessions) return;
  for (const auto& t : m_sessions->Threads()) {
    const net_dev* d = t.second->Adapter();
    if (d && d->name && deviceName == d->name) t.second->Enable(on);
  }
  if (on && m_thread) m_thread->Wake();
}

void DiscoveryManager::GetNetworkAdapters(std::vector<tS_NetworkAdapter>& out) const {
  if (!m_sessions) return;
  for (const auto& t : m_sessions->Threads()) {
    const net_dev* d = t.second->Adapter();
    tS_NetworkAdapter a;
    // Without a MAC string, a.mac keeps its default value.
    if (d->mac) MacAddr(std::string(d->mac)).Get(a.mac);
    a.description = d->description ? d->description : "";
    a.device_name = d->name ? d->name : "";
    a.enabled = t.second->IsEnabled();
    // Every address of the interface's address list is collected, in list order.
    for (const net_dev_addr* ip = d->addresses; ip; ip = ip->next) {
      if (ip->address) a.ipv4.push_back(ip->address);
    }
    a.index = d->index;
    // Appends to `out` without clearing it first.
    out.push_back(a);
  }
}

std::vector<SnifferSessionsHandler::Skipped> DiscoveryManager::GetSkippedAdapters() const { return m_skipped; }

void DiscoveryManager::GotPacket(uint8_t index, const uint8_t* frame, unsigned length) {
  // Runs on the capture threads; a null or oversized frame, or one arriving before Init, is
  // dropped.
  if (!frame || length > kMaxFrame || !m_sessions || !m_nodes) return;
  ISnifferThread* t = m_sessions->Find(index);
  if (!t || !t->IsEnabled()) return;
  // Parsing needs no lock: the reply parser is pure.
  ts_tovik_node* node = DiscoveryFrameFilter(frame, length);
  if (!node) return;
  // Each atomic is loaded once, so both tests below use the same settings even if another thread
  // changes them meanwhile.
  const uint8_t forced = m_forcedVersion;
  const uint8_t ignored = m_ignoredInterface;
  // Skipped when a version is forced and the reply's mmv differs from it, or when an ignored
  // interface is set and the reply came through that interface.
  const bool skip = (forced != L2_CONFIG_PROTOCOL_FOLLOW_STATION && node->mmv != forced) ||
                    (ignored != kDiscoveryIFNone && static_cast<uint8_t>(node->discovery_if) == ignored);
  if (!skip) m_nodes->UpdateNode(*node, t->Adapter());
  // The parsed node is freed on every path past the null check, whether or not it was used.
  l2driver_freediscoveryinfo(node);
}

uint64_t DiscoveryManager::StationAnswered(const uint8_t (&mac)[6]) {
  return m_nodes ? m_nodes->StationAnswered(mac) : 0;
}

void DiscoveryManager::ConfigureWaitTimeBeforeMarkANodeAsDisconnected(int seconds) {
  // Stored so Init applies it when it later creates the node database.
  m_disconnectWait = seconds;
  if (m_nodes) m_nodes->SetWaitTimeBeforeDisconnect(seconds);
}

void DiscoveryManager::Suspend(bool on) {
  // Stored for Init, as with the disconnect wait.
  m_suspended = on;
  if (m_thread) m_thread->Suspend(on);
}

void DiscoveryManager::ForceL2ConfigProtocolVersion(const tE_L2ConfigProtocolVersion& version) {
  // Read by GotPacket on the capture threads, hence an atomic rather than a lock.
  m_forcedVersion = static_cast<uint8_t>(version);
}

void DiscoveryManager::IgnoreStationsDiscoveredFrom(tE_DiscoveryIF intf) { m_ignoredInterface = static_cast<uint8_t>(intf); }

void DiscoveryManager::SetReporter(std::function<void(const std::string&)> reporter) {
  {
    std::lock_guard<std::mutex> g(m_reporterLock);
    // The stored copy serves Report and a later Init; the original goes to the node database when
    // one exists.
    m_reporter = reporter;
  }
  if (m_nodes) m_nodes->SetReporter(std::move(reporter));
}

void DiscoveryManager::Report(const std::string& message) const {
  std::function<void(const std::string&)> reporter;
  {
    std::lock_guard<std::mutex> g(m_reporterLock);
    // Copied under the lock and called outside it, so a reporter that calls SetReporter does not
    // deadlock.
    reporter = m_reporter;
  }
  if (reporter) reporter(message);
}

}  // namespace engine_app
