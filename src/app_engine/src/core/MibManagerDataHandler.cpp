// MibManagerDataHandler: the station database's maps.
#include "core/MibManagerDataHandler.h"

#include <cstring>

#include "core/STAUpdateStatusHandler.h"
#include "n3/apcm_nw_info.h"

namespace engine_app {

// The factory is handed a callback that captures `database` by value and builds a new
// STAUpdateStatusHandler from whatever adapter the factory passes it, so every handler it makes
// writes back into this same database.
MibManagerDataHandler::MibManagerDataHandler(IMibToTransactionsManagerAdapter* transactions,
                                             MibManagerDataInterface* database)
    : m_factory(transactions, [database](IMibToTransactionsManagerAdapter* t) -> ISTAUpdateStatusHandler* {
        return new STAUpdateStatusHandler(t, database);
      }) {}

MibManagerDataHandler::~MibManagerDataHandler() {
  // Stations in the map are owned and are handed back to the factory that made them. The networks
  // are released afterwards by their unique_ptr members.
  for (auto& s : m_stations) m_factory.DestroySta(s.second);
}

Sta* MibManagerDataHandler::FindStation(const MacAddr& mac) const {
  std::lock_guard<std::mutex> g(m_mutex);
  auto it = m_stations.find(mac);
  return it == m_stations.end() ? nullptr : it->second;
}

Sta* MibManagerDataHandler::InsertStation(Sta* station) {
  if (!station) return nullptr;
  // The key is read from the station before the lock is taken, so GetMAC runs outside the mutex.
  const MacAddr mac = station->GetMAC();
  std::lock_guard<std::mutex> g(m_mutex);
  // emplace leaves an existing entry untouched, and `.first` then points at it. A result that
  // differs from `station` therefore means a station with the same MAC was already stored.
  auto it = m_stations.emplace(mac, station).first;
  return it->second;
}

void MibManagerDataHandler::CopyStations(std::map<MacAddr, Sta*>& out) const {
  std::lock_guard<std::mutex> g(m_mutex);
  // Only the map is copied. The Sta pointers are shared with the database, so the caller can read
  // the stations after the lock is released.
  out = m_stations;
}

tS_DiscoveredNetwork* MibManagerDataHandler::AddNetwork(const NID& nid, const st_AVLN* record) {
  std::lock_guard<std::mutex> g(m_mutex);
  // operator[] inserts an empty unique_ptr for an unknown NID, so `slot` is null exactly when the
  // network is new.
  std::unique_ptr<tS_DiscoveredNetwork>& slot = m_networks[nid];
  if (!slot) {
    // Published once, never written again: readers hold the pointer without the lock.
    slot.reset(new tS_DiscoveredNetwork());
    nid.GetBufValue(slot->nid);
    if (record) std::memcpy(slot->mac, record->cco_mac, sizeof slot->mac);
  }
  return slot.get();
}

tS_DiscoveredNetwork* MibManagerDataHandler::FindNetwork(const NID& nid) const {
  std::lock_guard<std::mutex> g(m_mutex);
  auto it = m_networks.find(nid);
  return it == m_networks.end() ? nullptr : it->second.get();
}

void MibManagerDataHandler::CopyNetworks(std::map<NID, tS_DiscoveredNetwork*>& out) const {
  std::lock_guard<std::mutex> g(m_mutex);
  // Cleared first, so no entry from an earlier copy survives. The pointers stay owned by
  // `m_networks`.
  out.clear();
  for (const auto& n : m_networks) out[n.first] = n.second.get();
}

}  // namespace engine_app
