// StaInfo: a read-only view of one station's information (versions, chip, temperature, tracker,
// visible stations and, for the authenticated station, its bridge table). Bound to a station by
// StaActions::GetStationInfo; a default-made StaInfo is unbound and its getters do nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/EngineTypes.h"
#include "core/STAVersionInfoHandler.h"
#include "core/StationRecords.h"

namespace engine_app {

class Sta;
class StaInfoImpl;

// The debug-status tracker fields of a station.
struct tS_TrackerInfo {
  uint8_t status = 0;
  uint32_t exact_period = 0;
  uint32_t measured_period = 0;
};

class StaInfo {
 public:
  using tS_VersioningInfo = engine_app::tS_VersioningInfo;
  using tS_ChipInfo = engine_app::tS_ChipInfo;
  using tS_VisibleStation = engine_app::tS_VisibleStation;

  // The bridge table of the authenticated station.
  struct tS_BridgeTableEntry {
    bool valid = false;             // the station bridges (confirm byte 0 not zero)
    uint8_t btei = 0;               // the confirm's byte 1
    std::vector<std::string> macs;  // bridged addresses, "%02x:%02x:%02x:%02x:%02x:%02x"
  };

  StaInfo();
  // Bound to that station (StaActions uses it; null gives an unbound object).
  explicit StaInfo(Sta* station);
  ~StaInfo();
  // A copy is bound to the same station.
  StaInfo(const StaInfo& other);
  StaInfo& operator=(const StaInfo& other);

  bool IsValid() const;
  // False on an unbound object or when the station has no HFID.
  bool GetUserHFID(std::string& hfid) const;
  void GetVersioningInfo(tS_VersioningInfo& info) const;
  void GetChipInfo(tS_ChipInfo& info) const;
  // Degrees as a byte; the unknown value -128 reads as 128.
  void GetChipTemperature(uint8_t& degrees) const;
  // The low byte of the stored production-test value.
  void GetProdTestValue(tE_ProdTest& value) const;
  // The management-message version the station announced.
  void GetL2ConfigProtocolVersion(tE_L2ConfigProtocolVersion& version) const;
  void GetTrackerInfo(tS_TrackerInfo& info) const;
  // Appends the PHY-rate entries (completed from the station database), then the new-station entries.
  void GetVisibleStations(std::vector<tS_VisibleStation>& stations) const;
  // Only for the authenticated station: runs the bridge-information message. Byte 0 not zero: the
  // entry becomes valid with byte 1 and the bridged addresses; byte 0 zero: not valid. Without an
  // answer, or for another station, the entry is left as it was.
  void GetBridgeTable(tS_BridgeTableEntry& entry) const;

  // The station the view is bound to (null when unbound).
  Sta* Station() const;

 private:
  std::unique_ptr<StaInfoImpl> m_impl;
};

}  // namespace engine_app
