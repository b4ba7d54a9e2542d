// What a simulated adapter keeps in flash where an adapter fresh from the factory holds its QoS
// settings: erased rule blocks (all 0xFF, which reads as no rule) and rule-level quotas that share out
// the rules a block takes. The simulated flash otherwise starts every item with a counting pattern
// (SimFlashDevices), which in a rule block is no rule encoding at all and would make every save of
// the adapter's parameters fail its QoS check. Where the slots lie comes from the descriptor tables of
// the adapter's family and revision; a slot the revision lacks is left alone.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "ParamDescriptorLib.h"
#include "support/simadapter/sim_flash_device.h"

namespace simnet {

// The rules a family's firmware takes in one block: 52 (K3 and K4 TR-069 boards), 40 on K7 firmware
// before revision 11483 and 36 from it on.
inline unsigned FactoryRuleCount(t_param_channel channel, uint32_t revision) {
  if (channel != PARAM_CHANNEL_K7) return 52;
  return revision < 11483 ? 40 : 36;
}

// The quotas of the five rule levels (MAC address, VLAN, IP ToS/protocol, IP address, port): an even
// share each, the rest to the MAC-address level; they add up to the family's rule count.
inline std::vector<uint8_t> FactoryQuotas(t_param_channel channel, uint32_t revision) {
  const unsigned total = FactoryRuleCount(channel, revision), share = total / 5;
  std::vector<uint8_t> quotas(5, static_cast<uint8_t>(share));
  quotas[0] = static_cast<uint8_t>(total - 4 * share);
  return quotas;
}

// The QoS slots of a family's revision as the factory leaves them, by flash index: the rule blocks
// erased (every byte 0xFF), the quotas set; a slot the revision lacks is left out.
inline std::map<uint16_t, simadapter::Bytes> FactoryQoSSlots(t_param_channel channel, uint32_t revision) {
  std::map<uint16_t, simadapter::Bytes> slots;
  auto slot = [&](t_param p, t_ParamDescriptorAttributes& d) { return ParamDescriptorLibGetParamAttribs(channel, p, revision, d); };
  const t_param blocks[] = {connectionmgr_connection_data, connectionmgr_connection_data_user,
                            connectionmgr_connection_data_manufacturer, connectionmgr_connection_data_manufacturer_1,
                            connectionmgr_connection_data_manufacturer_2};
  for (t_param p : blocks) {
    t_ParamDescriptorAttributes d;
    if (slot(p, d)) slots[static_cast<uint16_t>(d.flashIndex)].assign(size_t(d.elementCount) * d.elementSize, 0xFF);
  }
  const t_param quotaParams[5] = {classifier_rules_src_dst_mac, classifier_rules_vlan, classifier_rules_ip_tos_prot,
                                  classifier_rules_ip_dst_src_addr, classifier_rules_udp_tcp_port};
  const std::vector<uint8_t> quotas = FactoryQuotas(channel, revision);
  for (size_t level = 0; level < 5; ++level) {
    t_ParamDescriptorAttributes d;
    if (!slot(quotaParams[level], d) || d.elementCount != 1) continue;
    // One item, least significant byte first, whatever its width.
    simadapter::Bytes raw(static_cast<size_t>(d.elementSize), 0);
    raw[0] = quotas[level];
    slots[static_cast<uint16_t>(d.flashIndex)] = raw;
  }
  return slots;
}

// Erases the station's rule blocks and sets its quotas; false when the station is unknown to `devices`.
inline bool PresetFactoryQoS(simadapter::SimFlashDevices& devices, const simadapter::Mac& mac, t_param_channel channel,
                             uint32_t revision) {
  bool known = true;
  for (const auto& slot : FactoryQoSSlots(channel, revision)) known = devices.Preset(mac, slot.first, slot.second) && known;
  return known;
}

}  // namespace simnet
