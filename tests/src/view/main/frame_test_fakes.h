// Test equipment of the main-frame tests: an engine bridge scripted like an engine with one station
// database (the authenticated station's information comes from a real engine station record, so the
// management-message version, the name and the uptime are what the frame reads from it), and a
// device-login double that records every login; what the bridges that keep parameters like a flash
// hold in an adapter's QoS rule blocks.
#pragma once

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ParamDescriptorLib.h"
#include "../tree/fake_engine_wrapper.h"
#include "../tree/fake_tree_actions.h"
#include "core/ISTAUpdateStatusHandler.h"
#include "core/STAVersionInfoHandler.h"
#include "core/Sta.h"
#include "core/TSTovikNodeWrapper.h"
#include "interface/StaInfo.h"

namespace frametest {

class QuietStatusHandler : public engine_app::ISTAUpdateStatusHandler {
 public:
  void UpdateNetworkStats(bool&) override {}
  void UpdateNetworkInfo() override {}
  void UpdateDebugStatus() override {}
  void UpdateProdTest() override {}
  void UpdateSTAVersioning(engine_app::STAVersionInfoHandler*) override {}
  void UpdateGetNewSta() override {}
};

// A discovered station 02:5e:00:00:00:<last>.
inline engine_app::tS_DiscoveredSTA Station(uint8_t last, const std::string& hfid = "") {
  engine_app::tS_DiscoveredSTA s;
  const uint8_t mac[6] = {0x02, 0x5e, 0x00, 0x00, 0x00, last};
  std::copy(mac, mac + 6, s.mac);
  s.alive = true;
  s.hfid = hfid;
  s.firmware_type = static_cast<engine_app::tE_FirmwareType>(1);
  s.chip_info.chip_type = 8;
  return s;
}

// An adapter's QoS rule blocks as they come from the factory, erased (every byte 0xFF: no rule), in a
// flash kept by parameter (one value per item).
inline void EraseRuleBlocks(std::map<t_param, std::vector<uint32_t>>& flash, t_param_channel channel,
                            uint32_t revision) {
  for (t_param p : {connectionmgr_connection_data, connectionmgr_connection_data_user,
                    connectionmgr_connection_data_manufacturer, connectionmgr_connection_data_manufacturer_1,
                    connectionmgr_connection_data_manufacturer_2}) {
    t_ParamDescriptorAttributes d;
    if (ParamDescriptorLibGetParamAttribs(channel, p, revision, d)) flash[p].assign(d.elementCount, 0xFF);
  }
}

inline std::string MacText(uint8_t last) {
  char text[18];
  std::snprintf(text, sizeof text, "02:5e:00:00:00:%02x", last);
  return text;
}

class ScriptedBridge : public FakeEngineWrapper {
 public:
  bool chipKnown = false;
  engine_app::tS_ChipInfo chip;
  bool tr069PlcKnown = true;
  bool tr069Plc = false;
  bool extmemKnown = true;
  bool extmem = false;
  int chipQueries = 0;

  // The authenticated station's record: version, name and uptime as a station-information confirm
  // would leave them. `status` (owned by the station from then on; a quiet one when null) holds what
  // the station database's refresh would have left in it.
  void SetStation(uint8_t last, engine_app::tE_L2ConfigProtocolVersion mmv, const std::string& hfid, uint32_t uptime,
                  engine_app::ISTAUpdateStatusHandler* status = nullptr) {
    engine_app::TSTovikNodeWrapper node;
    const uint8_t mac[6] = {0x02, 0x5e, 0x00, 0x00, 0x00, last};
    node.SetMAC(mac);
    node.SetMMV(mmv);
    node.SetHFID(hfid);
    sta.reset(new engine_app::Sta(node, status ? status : new QuietStatusHandler));
    engine_app::tS_VersioningInfo v;
    v.word6 = uptime;
    engine_app::STAVersionInfoHandler h;
    h.SetVersioningInfo(v);
    sta->SetVersioningInfo(h);
    authenticated = true;
    authMac = MacText(last);
    std::copy(mac, mac + 6, authBytes);
  }
  void LogOut() {
    authenticated = false;
    authMac.clear();
  }

  bool GetStationInfo(engine_app::StaInfo& info) override {
    if (!authenticated || !sta) return false;
    info = engine_app::StaInfo(sta.get());
    return true;
  }
  bool GetChipType(engine_app::tS_ChipInfo& info) override {
    ++chipQueries;
    if (!authenticated || !chipKnown) return false;
    info = chip;
    return true;
  }
  bool IsHVT9K3ATR69_PLC(bool& on) override {
    if (!authenticated || !tr069PlcKnown) return false;
    on = tr069Plc;
    return true;
  }
  bool Is_EXTMEM_ME(bool& on) override {
    if (!authenticated || !extmemKnown) return false;
    on = extmem;
    return true;
  }
  using FakeEngineWrapper::Is_EXTMEM_ME;

  std::unique_ptr<engine_app::Sta> sta;
};

}  // namespace frametest
