// MibManagerDataHandler: what the station database holds: every station discovery reported (by MAC)
// and every logical network the authenticated station reported (by NID), both owned, and the factory
// that makes stations. One mutex guards the maps for insertions, lookups and copies alike, since the
// capture threads extend them while the GUI and the refresh thread read them. The records themselves
// are never removed before the end, so pointers handed out stay valid.
#pragma once

#include <map>
#include <memory>
#include <mutex>

#include "core/MacAddr.h"
#include "core/NID.h"
#include "core/Sta.h"
#include "core/StationRecords.h"

struct st_AVLN;

namespace engine_app {

class MibManagerDataInterface;

class MibManagerDataHandler {
 public:
  // Stations get an STAUpdateStatusHandler bound to `transactions` and to `database`.
  MibManagerDataHandler(IMibToTransactionsManagerAdapter* transactions, MibManagerDataInterface* database);
  ~MibManagerDataHandler();
  MibManagerDataHandler(const MibManagerDataHandler&) = delete;
  MibManagerDataHandler& operator=(const MibManagerDataHandler&) = delete;

  const STAFactory& Factory() const { return m_factory; }

  Sta* FindStation(const MacAddr& mac) const;
  // Inserts the station unless its MAC is there already; returns the station kept in the map. A
  // station that was not inserted stays the caller's.
  Sta* InsertStation(Sta* station);
  void CopyStations(std::map<MacAddr, Sta*>& out) const;

  // Creates the network when it is new, with the MAC of the record (bytes 10 to 15; zero without a
  // record), and returns it. An existing network is returned as it is.
  tS_DiscoveredNetwork* AddNetwork(const NID& nid, const st_AVLN* record);
  tS_DiscoveredNetwork* FindNetwork(const NID& nid) const;
  void CopyNetworks(std::map<NID, tS_DiscoveredNetwork*>& out) const;

 private:
  STAFactory m_factory;
  mutable std::mutex m_mutex;
  std::map<MacAddr, Sta*> m_stations;  // owned
  std::map<NID, std::unique_ptr<tS_DiscoveredNetwork>> m_networks;
};

}  // namespace engine_app
