// Fuzz target over QoS rule blocks read from an adapter: the first byte picks the block form (the K3
// 1300-byte block or the K7 1000-byte block), the rest is the block (cut or padded with filler to the
// form's size; the raw length is also tried as is). Whatever decodes must encode again and decode to
// equal rules.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "core/transactions/QoSCommand.h"

using engine_app::QoSCommand;
using engine_app::TClassifierRuleSet;
using engine_app::TQoSRule;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  engine_app::tS_QoSConnectionDataParamInfo info;
  if (data[0] & 1) {
    info.first = info.second = connectionmgr_connection_data_user;
    info.channel = PARAM_CHANNEL_K7;
    info.svnRevision = 14017;
  } else {
    info.first = info.second = connectionmgr_connection_data;
    info.channel = PARAM_CHANNEL_K3;
    info.svnRevision = 32596;
  }
  const size_t form = (data[0] & 1) ? 1000 : 1300;
  QoSCommand q;
  std::vector<uint8_t> raw(data + 1, data + size);
  std::vector<TQoSRule> ignored;
  (void)q.DeserializeQoS(raw, info, ignored);

  std::vector<uint8_t> block(raw);
  block.resize(form, 0xFF);
  std::vector<TQoSRule> rules;
  if (!q.DeserializeQoS(block, info, rules)) return 0;
  for (const TQoSRule& r : rules) {
    TClassifierRuleSet s;
    r.GetClassifierRuleSet(s);
    uint8_t bytes[16];
    uint8_t length = 0;
    s.GetValue(bytes, length);
    for (uint8_t i = 0; i < 5; ++i) {
      uint32_t v = 0;
      uint8_t mac[6], ip4[4], ip6[16], mask = 0;
      (void)s.GetRule(i);
      (void)s.GetRuleType(i);
      (void)s.GetValue(i, v);
      (void)s.GetValue(i, mac);
      (void)s.GetValue(i, ip4);
      (void)s.GetValue(i, ip6);
      s.GetDSCPMask(i, mask);
    }
  }
  std::vector<uint8_t> again;
  const int built = q.SerializeQoS(info, rules, again);
  if (built != QoSCommand::kDone && built != QoSCommand::kNoRules) std::abort();
  std::vector<TQoSRule> back;
  if (!q.DeserializeQoS(again, info, back) || back.size() != rules.size()) std::abort();
  for (size_t i = 0; i < rules.size(); ++i)
    if (!(back[i] == rules[i])) std::abort();
  return 0;
}
