// Test equipment of the QoS windows: the block codec the engine gives them, for tests without an engine.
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

}  // namespace qostest
