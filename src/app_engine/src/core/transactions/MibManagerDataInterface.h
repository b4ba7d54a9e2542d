// MibManagerDataInterface: what the station database offers the rest of the engine to look stations and
// networks up. The transactions manager's sessions find a station by its MAC through it.
#pragma once

#include <map>
#include <string>

#include "core/MacAddr.h"
#include "core/NID.h"
#include "core/StationRecords.h"

struct st_AVLN;

namespace engine_app {

class Sta;

class MibManagerDataInterface {
 public:
  virtual ~MibManagerDataInterface() = default;
  // Creates the network when it is new and returns it; its MAC comes from the network record (zero
  // without one). The text is not used.
  virtual tS_DiscoveredNetwork* AddNetwork(const NID& nid, const std::string& text, const st_AVLN* record) = 0;
  // The station's network becomes that NID (nothing for a null station).
  virtual void SetNetwork(const NID& nid, Sta* station) = 0;
  // The station or network, or null.
  virtual Sta* GetSTA(const MacAddr& mac) = 0;
  virtual tS_DiscoveredNetwork* GetNetwork(const NID& nid) = 0;
  // Copies of the maps (the pointers are shared, not owned by the copy).
  virtual void GetStations(std::map<MacAddr, Sta*>& out) = 0;
  virtual void GetNetworks(std::map<NID, tS_DiscoveredNetwork*>& out) = 0;
};

}  // namespace engine_app
