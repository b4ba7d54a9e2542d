// TSTovikNodeWrapper: what discovery learnt about one node (its answer to the discovery broadcast and
// the host adapter on which the answer was captured: its MAC text and its capture device name, since
// several interfaces may share one MAC, as VLANs, bonds and bridges do).
#pragma once

#include <cstdint>
#include <string>

#include "core/EngineTypes.h"

struct ts_tovik_node;
struct net_dev;

namespace engine_app {

class TSTovikNodeWrapper {
 public:
  TSTovikNodeWrapper() = default;
  // From a discovered-node record and the host adapter that captured it (may be null: no adapter MAC).
  TSTovikNodeWrapper(const ts_tovik_node& node, const net_dev* adapter);

  // Equal when the MAC bytes are equal, whatever else differs.
  bool operator==(const TSTovikNodeWrapper& o) const;
  bool operator==(const ts_tovik_node& node) const;

  uint8_t GetIntf() const { return m_intf; }
  const std::string& GetHFID() const { return m_hfid; }
  void GetMACAddress(uint8_t out[6]) const;
  const uint8_t* MACBytes() const { return m_mac; }
  const std::string& GetPcapMACAddress() const { return m_adapterMac; }
  // The capture device name of the host adapter (empty when not known).
  const std::string& GetPcapDeviceName() const { return m_adapterName; }
  tE_L2ConfigProtocolVersion GetMMV() const { return m_mmv; }

  // Sets the interface and takes the host adapter's MAC text and device name from that adapter.
  void SetIntf(uint8_t intf, const net_dev* adapter);
  void SetHFID(const std::string& hfid) { m_hfid = hfid; }
  void SetMMV(tE_L2ConfigProtocolVersion mmv) { m_mmv = mmv; }
  void SetMAC(const uint8_t mac[6]);

 private:
  uint8_t m_intf = 0;  // tE_DiscoveryInterfaceSrc of the discovery confirm
  std::string m_hfid;
  uint8_t m_mac[6] = {0, 0, 0, 0, 0, 0};
  tE_L2ConfigProtocolVersion m_mmv = L2_CONFIG_PROTOCOL_FOLLOW_STATION;
  std::string m_adapterMac;  // MAC text of the host adapter, as the layer-2 library lists it
  std::string m_adapterName; // capture device name of the host adapter
};

}  // namespace engine_app
