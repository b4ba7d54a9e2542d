// A scripted engine wrapper for the tree's tests: the authenticated adapter, the local adapter, the
// active network and the discovered stations are plain fields; every other operation fails.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "IEngineWrapper.h"
#include "refusing_engine_wrapper.h"

class FakeEngineWrapper : public RefusingEngineWrapper {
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
  bool GetLocalDeviceMACAddress(std::string& mac) override {
    if (localMac.empty()) return false;
    mac = localMac;
    return true;
  }
  bool GetActiveNetwork(std::vector<engine_app::tS_DiscoveredSTA>& stations, std::string& name,
                        std::string& mac) override {
    if (!networkActive) return false;
    stations = network;
    name = networkName;
    mac = cco;
    return true;
  }
  void GetAllDiscoveredDevices(std::vector<engine_app::tS_DiscoveredSTA>& stations) override { stations = all; }
  bool GetVersioningInfo(engine_app::StaInfo::tS_VersioningInfo& info) override {
    if (!versioningKnown) return false;
    info = versioning;
    return true;
  }
  bool GetChipLine(engine_app::tE_ChipLine& line) override {
    if (!chipLineKnown) return false;
    line = chipLine;
    return true;
  }
};
