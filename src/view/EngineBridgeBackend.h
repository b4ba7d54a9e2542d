// What the engine bridge asks of the engine: the station and network snapshots and the operations of
// the authenticated station, with the engine's result codes (0 no station, 1 done, 2 failed). The
// running engine is reached through EngineBridgeBackend; tests put a scripted engine in its place.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ParamDescriptorAttributes.h"
#include "core/EngineTypes.h"
#include "core/StationRecords.h"
#include "interface/StaActions.h"
#include "interface/StaInfo.h"

class IEngineBridgeBackend {
 public:
  virtual ~IEngineBridgeBackend() = default;

  virtual void GetDiscoveredStations(std::vector<engine_app::tS_DiscoveredSTA>& stations) = 0;
  virtual void GetDiscoveredNetworks(std::vector<engine_app::tS_DiscoveredNetwork>& networks) = 0;
  // An authenticated station exists and is alive; and its MAC. An engine that cannot tell at once
  // answers from its station snapshot.
  virtual bool IsAuthenticated();
  virtual bool GetAuthenticatedMac(uint8_t (&mac)[6]);

  // StaActions::GetStationInfo.
  virtual int GetStationInfo(engine_app::StaInfo& info) = 0;
  // StaActions::GetStationInfo on a fresh StaInfo; when that gives 1 and the view is bound, its
  // versioning record is copied out and `valid` set. The record is left empty otherwise.
  virtual int GetStationVersioning(engine_app::tS_VersioningInfo& info, bool& valid) = 0;

  virtual int GetMacFromHeader(uint8_t (&mac)[6], bool tr069Slave) = 0;
  virtual int GetFirmwareType(engine_app::tE_FirmwareType& type) = 0;
  virtual int GetFirmwareImageType(engine_app::tE_FirmwareImageType& type) = 0;
  virtual int GetChipInfo(engine_app::tS_ChipInfo& info) = 0;
  virtual int GetDiscoveyInterface(engine_app::tE_DiscoveryIF& intf) = 0;
  virtual int SetParam(const t_param& param, uint8_t value) = 0;
  virtual int SetParam(const t_param& param, uint16_t value) = 0;
  virtual int SetParam(const t_param& param, uint32_t value) = 0;
  virtual int SetParam(const t_param& param, const std::vector<uint8_t>& values) = 0;
  virtual int SetParam(const t_param& param, const std::vector<uint16_t>& values) = 0;
  virtual int SetParam(const t_param& param, const std::vector<uint32_t>& values) = 0;
  virtual int GetParam(const t_param& param, uint8_t& value) = 0;
  virtual int GetParam(const t_param& param, std::vector<uint8_t>& values) = 0;
  virtual int GetParamRaw(uint16_t flashIndex, engine_app::StaActions::tS_ParamRawResult* result) = 0;
  virtual int Upgrade(const std::string& file, engine_app::UpgradeType type) = 0;
  // The station operations the upgrade workers use. An engine that does not offer them answers as
  // without an authenticated station (0).
  virtual int UpgradeInvalidateFlash() { return 0; }
  virtual int ReadMem(uint32_t, uint32_t&) { return 0; }
  virtual int UpdateParamConfigBinFile(engine_app::UpgradeType, const std::string&, const std::string&,
                                       const std::vector<t_param>&, const std::string&, bool,
                                       const std::string&) {
    return 0;
  }
};

// The running engine: every call fetches Engine::Current() and, for the station operations, its
// StaActions object anew. Once the program has destroyed the engine, calls give their failure results
// (no station, nothing appended) and start no engine again.
class EngineBridgeBackend : public IEngineBridgeBackend {
 public:
  void GetDiscoveredStations(std::vector<engine_app::tS_DiscoveredSTA>& stations) override;
  void GetDiscoveredNetworks(std::vector<engine_app::tS_DiscoveredNetwork>& networks) override;
  // The engine's own flag and the authenticated station's own MAC: no station record is copied (the
  // frame asks at every tick).
  bool IsAuthenticated() override;
  bool GetAuthenticatedMac(uint8_t (&mac)[6]) override;
  int GetStationInfo(engine_app::StaInfo& info) override;
  int GetStationVersioning(engine_app::tS_VersioningInfo& info, bool& valid) override;
  int GetMacFromHeader(uint8_t (&mac)[6], bool tr069Slave) override;
  int GetFirmwareType(engine_app::tE_FirmwareType& type) override;
  int GetFirmwareImageType(engine_app::tE_FirmwareImageType& type) override;
  int GetChipInfo(engine_app::tS_ChipInfo& info) override;
  int GetDiscoveyInterface(engine_app::tE_DiscoveryIF& intf) override;
  int SetParam(const t_param& param, uint8_t value) override;
  int SetParam(const t_param& param, uint16_t value) override;
  int SetParam(const t_param& param, uint32_t value) override;
  int SetParam(const t_param& param, const std::vector<uint8_t>& values) override;
  int SetParam(const t_param& param, const std::vector<uint16_t>& values) override;
  int SetParam(const t_param& param, const std::vector<uint32_t>& values) override;
  int GetParam(const t_param& param, uint8_t& value) override;
  int GetParam(const t_param& param, std::vector<uint8_t>& values) override;
  int GetParamRaw(uint16_t flashIndex, engine_app::StaActions::tS_ParamRawResult* result) override;
  int Upgrade(const std::string& file, engine_app::UpgradeType type) override;
  int UpgradeInvalidateFlash() override;
  int ReadMem(uint32_t address, uint32_t& value) override;
  int UpdateParamConfigBinFile(engine_app::UpgradeType type, const std::string& input, const std::string& output,
                               const std::vector<t_param>& params, const std::string& slaveMac, bool flag,
                               const std::string& devicePassword) override;
};
