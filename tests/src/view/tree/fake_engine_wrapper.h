// A scripted engine wrapper for the tree's tests: the authenticated adapter, the local adapter, the
// active network and the discovered stations are plain fields; every other operation fails.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "IEngineWrapper.h"

class FakeEngineWrapper : public IEngineWrapper {
 public:
  bool authenticated = false;
  std::string authMac;  // empty: the authenticated MAC cannot be read
  std::string localMac;  // empty: no local adapter
  bool networkActive = false;
  std::string networkName;
  std::string cco;
  std::vector<engine_app::tS_DiscoveredSTA> network;
  std::vector<engine_app::tS_DiscoveredSTA> all;
  bool chipLineKnown = false;
  engine_app::tE_ChipLine chipLine = engine_app::CHIP_LINE_UNKNOWN;
  bool versioningKnown = false;
  engine_app::StaInfo::tS_VersioningInfo versioning;
  uint8_t authBytes[6] = {0, 0, 0, 0, 0, 0};

  bool IsAuthenticated() override { return authenticated; }
  bool GetAuthDevice(std::string& mac) override {
    if (!authenticated || authMac.empty()) return false;
    mac = authMac;
    return true;
  }
  bool GetAuthDevice(uint8_t* mac) override {
    if (!authenticated || authMac.empty()) return false;
    std::copy(authBytes, authBytes + 6, mac);
    return true;
  }
  bool IsDefaultNetwork(uint8_t*) override { return false; }
  bool GetLocalDeviceMACAddress(std::string& mac) override {
    if (localMac.empty()) return false;
    mac = localMac;
    return true;
  }
  bool GetSlaveMACAddress(std::string&) override { return false; }
  bool GetActiveNetwork(std::vector<engine_app::tS_DiscoveredSTA>& stations, std::string& name,
                        std::string& mac) override {
    if (!networkActive) return false;
    stations = network;
    name = networkName;
    mac = cco;
    return true;
  }
  void GetAllDiscoveredDevices(std::vector<engine_app::tS_DiscoveredSTA>& stations) override { stations = all; }
  bool GetStationInfo(engine_app::StaInfo&) override { return false; }
  bool GetVersioningInfo(engine_app::StaInfo::tS_VersioningInfo& info) override {
    if (!versioningKnown) return false;
    info = versioning;
    return true;
  }
  bool Is_EXTMEM_ME(bool&) override { return false; }
  bool Is_EXTMEM_ME(const uint16_t&) override { return false; }
  bool IsHVT9K3ATR69_PLC(bool&) override { return false; }
  bool HasNoDiagFW(bool&) override { return false; }
  bool IsMiniFWLoaded(bool&) override { return false; }
  bool GetChipLine(engine_app::tE_ChipLine& line) override {
    if (!chipLineKnown) return false;
    line = chipLine;
    return true;
  }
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
