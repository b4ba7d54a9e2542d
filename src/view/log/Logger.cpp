// Logger: appends one stamped event per network or station report, under one lock.
#include "Logger.h"

#include <wx/datetime.h>

#include "CEngineWrapper.h"
#include "IEngineWrapper.h"
#include "utils.h"

namespace {
std::mutex g_instanceLock;
Logger* g_instance = nullptr;

wxString MacText(const uint8_t (&mac)[6]) {
  wxString text;
  utils::ConvertMACAddress(mac, text);
  return text;
}
}  // namespace

Logger* Logger::GetInstance() {
  std::lock_guard<std::mutex> lock(g_instanceLock);
  if (!g_instance) {
    // Lives until the process ends: engine threads may still hold it while the program closes.
    struct Made : Logger {
      explicit Made(IEngineWrapper* b) : Logger(b) {}
    };
    // Naming a network needs no engine and no environment: a bridge of its own, kept as long as the
    // log, so the application environment can go at shutdown while engine threads may still log.
    static IEngineWrapper* const namer = new CEngineWrapper(nullptr);
    g_instance = new Made(namer);
  }
  return g_instance;
}

void Logger::SetEngineWrapper(IEngineWrapper* bridge) {
  std::lock_guard<std::mutex> lock(m_lock);
  m_bridge = bridge;
}

void Logger::Append(const wxString& text) {
  std::lock_guard<std::mutex> lock(m_lock);
  // One reading of the clock for both texts, in the locale's default representations.
  const wxDateTime now = wxDateTime::Now();
  m_events.push_back(tS_Event{now.FormatDate(), now.FormatTime(), text});
}

void Logger::OnNetworkDiscovered(const engine_app::tS_DiscoveredNetwork& network) {
  uint8_t nid[7];
  std::copy(std::begin(network.nid), std::end(network.nid), nid);
  bool isDefault;
  {
    std::lock_guard<std::mutex> lock(m_lock);
    isDefault = m_bridge && m_bridge->IsDefaultNetwork(nid);
  }
  Append(wxString("Network '") + (isDefault ? "QuartzFern" : "Private") + "' discovered");
}

void Logger::OnStationConnected(const engine_app::tS_DiscoveredSTA& station) {
  Append("New adaptor '" + MacText(station.mac) + "' discovered");
}

void Logger::OnStationDisconnected(const engine_app::tS_DiscoveredSTA& station) {
  Append("Adapter '" + MacText(station.mac) + "' disconnected");
}

void Logger::OnLinkDown(wxString mac) { Append("Adapter '" + mac + "' does not respond"); }

void Logger::GetLoggedEvents(std::vector<tS_Event>& events) {
  std::lock_guard<std::mutex> lock(m_lock);
  events = m_events;
}

void Logger::GetLoggedEventsFrom(size_t first, std::vector<tS_Event>& events) {
  std::lock_guard<std::mutex> lock(m_lock);
  events.clear();
  if (first < m_events.size()) events.assign(m_events.begin() + static_cast<std::ptrdiff_t>(first), m_events.end());
}

size_t Logger::GetEventCount() {
  std::lock_guard<std::mutex> lock(m_lock);
  return m_events.size();
}
