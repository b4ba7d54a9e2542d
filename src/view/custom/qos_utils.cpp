// QoS rule-block checks over the parameter container.
#include "qos_utils.h"

#include <mutex>

#include "CustomParamContainer.h"

namespace qos_utils {

namespace {

// Rule level of each classifier type 0 to 25.
const int kRuleLevels[26] = {0, 0, 1, 1, 2, 2, 3, 3, 2, 2, 3, 3, 4, 4, 4, 4, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0};
const uint8_t kSpecialTypes[] = {16, 17, 19, 20, 21, 22, 23, 24, 25};

std::mutex g_decoderMutex;
RuleBlockDecoder g_decoder;

bool Decode(CustomParamContainer* container, t_param param, const engine_app::tS_QoSConnectionDataParamInfo& info,
            std::vector<uint8_t>& types) {
  if (!container) return false;
  std::vector<uint8_t> block;
  if (info.split) {
    container->GetParamValue(info.first, block);
    container->GetParamValue(info.second, block);
  } else {
    container->GetParamValue(param, block);
  }
  RuleBlockDecoder decoder;
  {
    std::lock_guard<std::mutex> lock(g_decoderMutex);
    decoder = g_decoder;
  }
  return decoder && decoder(block, info, types);
}

}  // namespace

void SetRuleBlockDecoder(RuleBlockDecoder decoder) {
  std::lock_guard<std::mutex> lock(g_decoderMutex);
  g_decoder = std::move(decoder);
}

int GetClassifRuleLevel(uint8_t type) { return type < 26 ? kRuleLevels[type] : -1; }

bool IsSpecialRuleType(uint8_t type) {
  for (uint8_t t : kSpecialTypes)
    if (t == type) return true;
  return false;
}

bool CheckQoSRulesMatchRuleLevels(const uint8_t (&quotas)[5], const std::vector<uint8_t>& types) {
  unsigned counts[5] = {0, 0, 0, 0, 0};
  for (uint8_t t : types) {
    const int level = GetClassifRuleLevel(t);
    if (level >= 0) ++counts[level];
  }
  for (int level = 0; level < 5; ++level)
    if (counts[level] > quotas[level]) return false;
  return true;
}

bool CheckMCastRulesAreUnique(const std::vector<uint8_t>& types, uint8_t& type) {
  for (uint8_t special : kSpecialTypes) {
    unsigned count = 0;
    for (uint8_t t : types) count += t == special;
    if (count > 1) {
      type = special;
      return false;
    }
  }
  return true;
}

bool CheckQoSRulesMatchRuleLevels(CustomParamContainer* container, t_param param,
                                  const engine_app::tS_QoSConnectionDataParamInfo& info) {
  std::vector<uint8_t> types;
  if (!Decode(container, param, info, types)) return false;
  const t_param quotaParams[5] = {classifier_rules_src_dst_mac, classifier_rules_vlan, classifier_rules_ip_tos_prot,
                                  classifier_rules_ip_dst_src_addr, classifier_rules_udp_tcp_port};
  uint8_t quotas[5] = {0, 0, 0, 0, 0};
  for (int level = 0; level < 5; ++level)
    if (!container->GetParamValue(quotaParams[level], quotas[level])) quotas[level] = 0;
  return CheckQoSRulesMatchRuleLevels(quotas, types);
}

bool CheckMCastRulesAreUnique(CustomParamContainer* container, t_param param,
                              const engine_app::tS_QoSConnectionDataParamInfo& info) {
  std::vector<uint8_t> types;
  if (!Decode(container, param, info, types)) return false;
  uint8_t type = 0;
  return CheckMCastRulesAreUnique(types, type);
}

}  // namespace qos_utils
