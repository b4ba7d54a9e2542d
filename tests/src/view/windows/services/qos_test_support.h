// Test equipment of the QoS windows: the block codec the engine gives them, for tests without an
// engine, and rules built as the user enters them.
#pragma once

#include <cstdint>
#include <vector>

#include "QoSRuleRules.h"
#include "core/transactions/QoSCommand.h"

namespace qostest {

// Serialises and reads QoS rule blocks as the engine's QoS command does.
inline qos_rules::QoSBlockCodec EngineCodec() {
  using engine_app::QoSCommand;
  using engine_app::TQoSRule;
  qos_rules::QoSBlockCodec codec;
  codec.serialize = [](const engine_app::tS_QoSConnectionDataParamInfo& info, std::vector<TQoSRule>& rules,
                       std::vector<uint8_t>& bytes) { return QoSCommand().SerializeQoS(info, rules, bytes); };
  codec.deserialize = [](const std::vector<uint8_t>& bytes, const engine_app::tS_QoSConnectionDataParamInfo& info,
                         std::vector<TQoSRule>& rules) { return QoSCommand().DeserializeQoS(bytes, info, rules) ? 1 : 2; };
  return codec;
}

// A rule (priority left as a new rule has it) matching the IPv4 DSCP value under the mask.
inline engine_app::TQoSRule Dscp(uint8_t value, uint8_t mask) {
  engine_app::TClassifierRuleSet set;
  set.AddNumberRule(engine_app::TClassifierRuleSet::CLASSIF_RULE_DSCP_IPv4, value, mask);
  engine_app::TQoSRule rule;
  rule.SetClassifierRuleSet(set);
  return rule;
}

}  // namespace qostest
