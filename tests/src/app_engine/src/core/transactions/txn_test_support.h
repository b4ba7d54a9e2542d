// Test equipment of the transactions tests: a small station database, stations with given chip,
// revision and protocol version, and flash layouts taken from the descriptor registry.
#pragma once

#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "ParamDescriptorLib.h"
#include "core/Sta.h"
#include "core/transactions/MibManagerDataInterface.h"
#include "main.h"
#include "support/simadapter/sim_flash_device.h"

namespace txntest {

using engine_app::MacAddr;
using engine_app::Sta;

// A status handler whose updates do nothing; it shows the production-test bookkeeping.
class StatusHandler : public engine_app::ISTAUpdateStatusHandler {
 public:
  void UpdateNetworkStats(bool&) override {}
  void UpdateNetworkInfo() override {}
  void UpdateDebugStatus() override {}
  void UpdateProdTest() override {}
  void UpdateSTAVersioning(engine_app::STAVersionInfoHandler*) override {}
  void UpdateGetNewSta() override {}
  void StoreProdTest(int value) { SetProdTestValue(value); }
  bool ProdTestWanted() const { return ProdTestNeedsRead(); }
};

// The station database as far as the sessions use it: stations by MAC.
class StationDb : public engine_app::MibManagerDataInterface {
 public:
  // A live station answering through the host adapter with that MAC text, announcing that version.
  // deviceName: the capture device name of that host adapter, when discovery would know it.
  Sta* Add(const simadapter::Mac& mac, const std::string& hostMacText, engine_app::tE_L2ConfigProtocolVersion mmv,
           uint8_t intf = 0, const std::string& deviceName = "") {
    engine_app::TSTovikNodeWrapper node;
    node.SetMAC(mac.data());
    node.SetMMV(mmv);
    net_dev adapter{};
    std::string text = hostMacText;
    std::string name = deviceName;
    adapter.mac = &text[0];
    if (!name.empty()) adapter.name = &name[0];
    node.SetIntf(intf, &adapter);
    auto* handler = new StatusHandler();
    std::lock_guard<std::mutex> lock(m_mutex);
    auto& slot = m_stations[MacAddr(mac.data())];
    slot.reset(new Sta(node, handler));
    m_handlers[slot.get()] = handler;
    return slot.get();
  }
  StatusHandler* HandlerOf(Sta* s) {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_handlers[s];
  }

  engine_app::tS_DiscoveredNetwork* AddNetwork(const engine_app::NID&, const std::string&, const st_AVLN*) override {
    return nullptr;
  }
  void SetNetwork(const engine_app::NID& nid, Sta* s) override {
    if (s) s->SetNetwork(nid);
  }
  Sta* GetSTA(const MacAddr& mac) override {
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_stations.find(mac);
    return it == m_stations.end() ? nullptr : it->second.get();
  }
  engine_app::tS_DiscoveredNetwork* GetNetwork(const engine_app::NID&) override { return nullptr; }
  void GetStations(std::map<MacAddr, Sta*>& out) override {
    std::lock_guard<std::mutex> lock(m_mutex);
    for (auto& e : m_stations) out[e.first] = e.second.get();
  }
  void GetNetworks(std::map<engine_app::NID, engine_app::tS_DiscoveredNetwork*>&) override {}

 private:
  std::mutex m_mutex;
  std::map<MacAddr, std::unique_ptr<Sta>> m_stations;
  std::map<Sta*, StatusHandler*> m_handlers;
};

// Gives a station the versioning record a station-information confirm would give it.
inline void SetVersions(Sta* s, uint32_t chipWord, uint32_t revision, const std::string& buildText = "SIMFLASH") {
  engine_app::tS_VersioningInfo v;
  v.word[0] = chipWord;
  v.word[5] = revision;
  v.build_text = buildText;
  v.build_text_length = static_cast<uint8_t>(buildText.size());
  engine_app::STAVersionInfoHandler h;
  h.SetVersioningInfo(v);
  s->SetVersioningInfo(h);
}

// The flash layout of a family's revision as the descriptor registry describes it.
inline std::vector<simadapter::FlashSlot> LayoutOf(t_param_channel channel, unsigned revision) {
  std::vector<simadapter::FlashSlot> layout;
  for (t_param p : ParamDescriptorLibGetParamOrderedByFlashIndex(channel, revision)) {
    t_ParamDescriptorAttributes d;
    if (!ParamDescriptorLibGetParamAttribs(channel, p, revision, d)) continue;
    simadapter::FlashSlot s;
    s.index = d.flashIndex;
    s.item_size = static_cast<uint8_t>(d.elementSize);
    s.count = d.elementCount;
    layout.push_back(s);
  }
  return layout;
}

// The descriptor of a parameter in one exact revision (the test's own lookup, no fall-back).
inline t_ParamDescriptorAttributes DescriptorOf(t_param_channel channel, t_param p, unsigned revision) {
  t_ParamDescriptorAttributes d;
  EXPECT_TRUE(ParamDescriptorLibGetParamAttribs(channel, p, revision, d)) << p << " in " << revision;
  return d;
}

}  // namespace txntest
