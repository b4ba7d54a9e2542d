// The base of the tree tests' scripted engine wrappers: every query fails, every write is refused and
// no station is discovered. A fake overrides only the operations its tests script.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "IEngineWrapper.h"

class RefusingEngineWrapper : public IEngineWrapper {
 public:
  bool IsAuthenticated() override { return false; }
  bool GetAuthDevice(std::string&) override { return false; }
  bool GetAuthDevice(uint8_t*) override { return false; }
  bool IsDefaultNetwork(uint8_t*) override { return false; }
  bool GetLocalDeviceMACAddress(std::string&) override { return false; }
  bool GetSlaveMACAddress(std::string&) override { return false; }
  bool GetActiveNetwork(std::vector<engine_app::tS_DiscoveredSTA>&, std::string&, std::string&) override {
    return false;
  }
  void GetAllDiscoveredDevices(std::vector<engine_app::tS_DiscoveredSTA>&) override {}
  bool GetStationInfo(engine_app::StaInfo&) override { return false; }
  bool GetVersioningInfo(engine_app::StaInfo::tS_VersioningInfo&) override { return false; }
  bool Is_EXTMEM_ME(bool&) override { return false; }
  bool Is_EXTMEM_ME(const uint16_t&) override { return false; }
  bool IsHVT9K3ATR69_PLC(bool&) override { return false; }
  bool HasNoDiagFW(bool&) override { return false; }
  bool IsMiniFWLoaded(bool&) override { return false; }
  bool GetChipLine(engine_app::tE_ChipLine&) override { return false; }
  bool GetChipType(engine_app::tS_ChipInfo&) override { return false; }
  bool GetDiscoveyInterface(engine_app::tE_DiscoveryIF&) override { return false; }
  bool GetFirmwareImageType(engine_app::tE_FirmwareImageType&) override { return false; }
  bool GetFWSvnRevision(uint32_t&) override { return false; }
  bool GetParamConfigChannel(t_param_channel&) override { return false; }
  bool GetParamConfigSVNver(uint32_t&) override { return false; }
  bool IsParamConfigSupported(const uint32_t&, const t_param_channel&) override { return false; }
  bool SetParam(const t_param&, const uint8_t&) override { return false; }
  bool SetParam(const t_param&, const uint16_t&) override { return false; }
  bool SetParam(const t_param&, const uint32_t&) override { return false; }
  bool SetParam(const t_param&, const std::vector<uint8_t>&) override { return false; }
  bool SetParam(const t_param&, const std::vector<uint16_t>&) override { return false; }
  bool SetParam(const t_param&, const std::vector<uint32_t>&) override { return false; }
  bool GetParam(const t_param&, uint8_t&) override { return false; }
  bool GetParam(const t_param&, std::vector<uint8_t>&) override { return false; }
  bool GetParam(const uint32_t&, const t_param&, const t_param_channel&,
                engine_app::StaActions::tS_ParamRawResult*) override {
    return false;
  }
  bool Upgrade(const std::string&, engine_app::UpgradeType) override { return false; }
  bool UpgradeInvalidateFlash() override { return false; }
  bool ReadMem(const uint32_t&, uint32_t&) override { return false; }
  int UpdateParamConfigBinFile(engine_app::UpgradeType, const std::string&, const std::string&,
                               const std::vector<t_param>&, const std::string&, bool, const std::string&) override {
    return 0;
  }
};
