// TSTovikNodeWrapper: discovered-node data as the engine keeps it.
#include "core/TSTovikNodeWrapper.h"

#include <cstring>

#include "l2driver_discovery.h"
#include "main.h"

namespace engine_app {

TSTovikNodeWrapper::TSTovikNodeWrapper(const ts_tovik_node& node, const net_dev* adapter) {
  m_intf = static_cast<uint8_t>(node.discovery_if);
  // A null HFID leaves m_hfid empty.
  if (node.hfid) m_hfid = node.hfid;
  std::memcpy(m_mac, node.mac, 6);
  m_mmv = static_cast<tE_L2ConfigProtocolVersion>(node.mmv);
  // With a null adapter, or an adapter whose mac or name is null, the matching string stays empty.
  if (adapter && adapter->mac) m_adapterMac = adapter->mac;
  if (adapter && adapter->name) m_adapterName = adapter->name;
}

// Only the six MAC bytes are compared; the interface, HFID, MMV and adapter are ignored.
bool TSTovikNodeWrapper::operator==(const TSTovikNodeWrapper& o) const { return std::memcmp(m_mac, o.m_mac, 6) == 0; }

bool TSTovikNodeWrapper::operator==(const ts_tovik_node& node) const { return std::memcmp(m_mac, node.mac, 6) == 0; }

void TSTovikNodeWrapper::GetMACAddress(uint8_t out[6]) const { std::memcpy(out, m_mac, 6); }

void TSTovikNodeWrapper::SetIntf(uint8_t intf, const net_dev* adapter) {
  m_intf = intf;
  // Missing adapter fields clear the earlier text here rather than keeping it.
  m_adapterMac = adapter && adapter->mac ? adapter->mac : "";
  m_adapterName = adapter && adapter->name ? adapter->name : "";
}

void TSTovikNodeWrapper::SetMAC(const uint8_t mac[6]) { std::memcpy(m_mac, mac, 6); }

}  // namespace engine_app
