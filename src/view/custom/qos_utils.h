// The two checks every QoS rule block of a parameter image must pass before the container is saved:
// the rules agree with the per-level quotas (parameters 89 to 93), and each special rule type occurs
// at most once. The blocks are decoded by the engine; the parameter model reaches that decoding
// through the decoder the program installs, and without one no block decodes (the checks fail).
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "ParamDescriptorAttributes.h"
#include "core/transactions/QoSCommand.h"

class CustomParamContainer;

namespace qos_utils {

// Decodes a rule block into the classifier type of each rule's first classifier (255 for a rule
// without one), in block order; false when the block does not decode.
using RuleBlockDecoder = std::function<bool(const std::vector<uint8_t>& block,
                                            const engine_app::tS_QoSConnectionDataParamInfo& info,
                                            std::vector<uint8_t>& firstTypes)>;
void SetRuleBlockDecoder(RuleBlockDecoder decoder);

// The rule level (0 MAC address, 1 VLAN, 2 IP ToS/protocol/class/flow, 3 IP address, 4 port) of a
// classifier type 0 to 25; -1 for any other value (a rule without a classifier counts against no
// quota).
int GetClassifRuleLevel(uint8_t type);
// The nine special types (16, 17, 19 to 25), of which a list may hold one rule each.
bool IsSpecialRuleType(uint8_t type);

// Over lists of first-classifier types: every level's count is at most its quota; each special type
// occurs at most once (`type` names the first, in ascending order, that occurs more often).
bool CheckQoSRulesMatchRuleLevels(const uint8_t (&quotas)[5], const std::vector<uint8_t>& types);
bool CheckMCastRulesAreUnique(const std::vector<uint8_t>& types, uint8_t& type);

// Over the container: the block is the parameter's value, or, when the record is split, its first
// parameter's value followed by its second's; false when the block does not decode. The quotas are
// single bytes of parameters 89 to 93 (one that cannot be read counts as 0).
bool CheckQoSRulesMatchRuleLevels(CustomParamContainer* container, t_param param,
                                  const engine_app::tS_QoSConnectionDataParamInfo& info);
bool CheckMCastRulesAreUnique(CustomParamContainer* container, t_param param,
                              const engine_app::tS_QoSConnectionDataParamInfo& info);

}  // namespace qos_utils
