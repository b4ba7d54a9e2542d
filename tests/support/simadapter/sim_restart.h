// Restarts of simulated stations: a restart or factory-reset request is confirmed, then the station is
// silent for the set downtime (no discovery answers and no answers to anything) and answers discovery
// and logins again afterwards, as an adapter does while it reboots; its uptime counts from then. A
// request that makes a real adapter restart besides its own answer (a K7 adapter's core-dump request)
// can be given the same restart after its confirm (RestartAfter).
//
// Usage: after the other answers are installed, Install() on the adapter (it takes the restart and
// factory-reset requests over) and RestartAfter for such requests; the object must outlive the
// adapter's capture.
#pragma once

#include <chrono>
#include <map>
#include <mutex>

#include "support/simadapter/sim_adapter.h"
#include "support/simadapter/sim_discovery_responder.h"

namespace simadapter {

class SimRestarts {
 public:
  static constexpr uint16_t kRestart = 0xA020, kFactoryReset = 0xA054;

  SimRestarts(SimAdapter& adapter, DiscoveryResponder& discovery, std::chrono::milliseconds downtime)
      : m_adapter(adapter), m_discovery(discovery), m_downtime(downtime) {}

  void Install() {
    m_adapter.SetHandler(kRestart, [this](Station& st, const Request&, Reply& r) { return Reboot(st, r, false); });
    m_adapter.SetHandler(kFactoryReset, [this](Station& st, const Request&, Reply& r) { return Reboot(st, r, true); });
  }

  // A confirmed request of the type (answered as it was before this call) is followed by a restart of
  // the station that confirmed it. Not counted as a restart request.
  void RestartAfter(uint16_t type) {
    const Handler answer = m_adapter.HandlerFor(type);
    m_adapter.SetHandler(type, [this, answer](Station& st, const Request& q, Reply& r) {
      if (!answer || !answer(st, q, r)) return false;
      Restart(st);
      return true;
    });
  }

  void SetDowntime(std::chrono::milliseconds downtime) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_downtime = downtime;
  }
  size_t Restarts(const Mac& mac) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_restarts.find(mac);
    return it == m_restarts.end() ? 0 : it->second;
  }
  size_t FactoryResets(const Mac& mac) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_resets.find(mac);
    return it == m_resets.end() ? 0 : it->second;
  }
  // When the last restart of that station ends (the epoch when it never restarted).
  std::chrono::steady_clock::time_point BackAt(const Mac& mac) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_backAt.find(mac);
    return it == m_backAt.end() ? std::chrono::steady_clock::time_point{} : it->second;
  }

 private:
  bool Reboot(Station& st, Reply& reply, bool factory) {
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      ++(factory ? m_resets : m_restarts)[st.mac];
    }
    Restart(st);
    reply.payload = {0};
    return true;
  }

  // The confirm leaves before the silence starts: the silence only applies to later requests.
  void Restart(Station& st) {
    std::chrono::steady_clock::time_point back;
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      back = std::chrono::steady_clock::now() + m_downtime;
      m_backAt[st.mac] = back;
    }
    st.started = back;
    m_adapter.SilenceUntil(st.mac, back);
    m_discovery.SilenceUntil(st.mac, back);
  }

  SimAdapter& m_adapter;
  DiscoveryResponder& m_discovery;
  mutable std::mutex m_mutex;
  std::chrono::milliseconds m_downtime;
  std::map<Mac, size_t> m_restarts, m_resets;
  std::map<Mac, std::chrono::steady_clock::time_point> m_backAt;
};

}  // namespace simadapter
