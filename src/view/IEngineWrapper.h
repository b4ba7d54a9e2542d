// IEngineWrapper: the GUI's one facade over the engine for the authenticated station (whether there is
// one, its identity, chip, versions, flash parameters and upgrade) and the networks seen on the wire.
// Every result is true on success (engine result code 1) and false otherwise.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "IParamEngineBridge.h"
#include "ParamDescriptorAttributes.h"
#include "core/EngineTypes.h"
#include "core/StationRecords.h"
#include "interface/StaActions.h"
#include "interface/StaInfo.h"

// The chip line and the parameter writes are also what the parameter container asks of the engine, so
// the bridge is handed to the container as its IParamEngineBridge.
class IEngineWrapper : public IParamEngineBridge {
 public:
  virtual bool IsAuthenticated() = 0;
  virtual bool GetAuthDevice(std::string& mac) = 0;
  virtual bool GetAuthDevice(uint8_t mac[6]) = 0;
  virtual bool IsDefaultNetwork(uint8_t* nid) = 0;
  virtual bool GetLocalDeviceMACAddress(std::string& mac) = 0;
  virtual bool GetSlaveMACAddress(std::string& mac) = 0;
  virtual bool GetActiveNetwork(std::vector<engine_app::tS_DiscoveredSTA>& stations, std::string& name,
                                std::string& mac) = 0;
  virtual void GetAllDiscoveredDevices(std::vector<engine_app::tS_DiscoveredSTA>& stations) = 0;
  virtual bool GetStationInfo(engine_app::StaInfo& info) = 0;
  virtual bool GetVersioningInfo(engine_app::StaInfo::tS_VersioningInfo& info) = 0;
  virtual bool Is_EXTMEM_ME(bool& extmem) = 0;
  virtual bool Is_EXTMEM_ME(const uint16_t& boardConfig) = 0;
  virtual bool IsHVT9K3ATR69_PLC(bool& tr069Plc) = 0;
  virtual bool HasNoDiagFW(bool& noDiag) = 0;
  virtual bool IsMiniFWLoaded(bool& mini) = 0;
  virtual bool GetChipLine(engine_app::tE_ChipLine& line) = 0;
  virtual bool GetChipType(engine_app::tS_ChipInfo& info) = 0;
  virtual bool GetDiscoveyInterface(engine_app::tE_DiscoveryIF& intf) = 0;
  virtual bool GetFirmwareImageType(engine_app::tE_FirmwareImageType& type) = 0;
  virtual bool GetFWSvnRevision(uint32_t& revision) = 0;
  virtual bool GetParamConfigChannel(t_param_channel& channel) = 0;
  virtual bool GetParamConfigSVNver(uint32_t& revision) = 0;
  virtual bool IsParamConfigSupported(const uint32_t& revision, const t_param_channel& channel) = 0;
  virtual bool SetParam(const t_param& param, const uint8_t& value) = 0;
  virtual bool SetParam(const t_param& param, const uint16_t& value) = 0;
  virtual bool SetParam(const t_param& param, const uint32_t& value) = 0;
  virtual bool SetParam(const t_param& param, const std::vector<uint8_t>& values) = 0;
  virtual bool SetParam(const t_param& param, const std::vector<uint16_t>& values) = 0;
  virtual bool SetParam(const t_param& param, const std::vector<uint32_t>& values) = 0;
  virtual bool GetParam(const t_param& param, uint8_t& value) = 0;
  virtual bool GetParam(const t_param& param, std::vector<uint8_t>& values) = 0;
  // Raw read of one parameter as stored in flash, checked against its descriptor.
  virtual bool GetParam(const uint32_t& revision, const t_param& param, const t_param_channel& channel,
                        engine_app::StaActions::tS_ParamRawResult* result) = 0;
  virtual bool Upgrade(const std::string& file, engine_app::UpgradeType type) = 0;
  // The station operations of the firmware upgrade: the flash invalidation before a transfer, one
  // word of device memory, and the copy of the station's current values of `params` into a
  // parameter image. The last returns the engine's code (0 no station, 1 done, 2 not saved, 5 TR-069
  // entity unreachable, 6 a TR-069 setting unreadable, 7 a power-line setting unreadable).
  virtual bool UpgradeInvalidateFlash() = 0;
  virtual bool ReadMem(const uint32_t& address, uint32_t& value) = 0;
  virtual int UpdateParamConfigBinFile(engine_app::UpgradeType type, const std::string& input,
                                       const std::string& output, const std::vector<t_param>& params,
                                       const std::string& slaveMac, bool flag, const std::string& devicePassword) = 0;
  virtual ~IEngineWrapper() = default;
};
