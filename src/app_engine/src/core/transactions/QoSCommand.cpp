// QoSCommand: rule lists to rule blocks and back, through the library's block packer and unpacker.
#include "core/transactions/QoSCommand.h"

#include <cstring>

#include "ParamDescriptorLib.h"
#include "l2driver_classifier.h"

namespace engine_app {

namespace {

// The last revision of the family-2 tables whose rule block is the 1300-byte form.
constexpr uint32_t kLastLargeBlockRevisionK7 = 7996;

}  // namespace

bool QoSCommand::GetParameterSel(const tS_QoSConnectionDataParamInfo& info, tS_l2driver_QoS_ParameterSel& sel) {
  t_ParamDescriptorAttributes d;
  const unsigned int revision = info.svnRevision;
  if (!ParamDescriptorLibGetParamAttribs(info.channel, info.first, revision, d)) return false;
  sel.form = info.channel == PARAM_CHANNEL_K7 && info.svnRevision > kLastLargeBlockRevisionK7 ? 1 : 0;
  sel.param_id = d.flashIndex;
  return true;
}

unsigned QoSCommand::GetParameterSize(const tS_l2driver_QoS_ParameterSel& sel) { return l2driver_QoSBlockSize(sel); }

unsigned QoSCommand::GetMaxRules(const tS_l2driver_QoS_ParameterSel& sel) { return l2driver_QoSBlockRecords(sel); }

int QoSCommand::SerializeQoS(const tS_QoSConnectionDataParamInfo& info, std::vector<TQoSRule>& rules,
                             std::vector<uint8_t>& block) {
  tS_l2driver_QoS_ParameterSel sel{};
  if (!GetParameterSel(info, sel)) return kNoDescriptor;
  block.clear();
  const unsigned size = GetParameterSize(sel);
  if (rules.empty()) {
    block.assign(size, 0xFF);
    return kNoRules;
  }
  // Rule: never more rules than the block has records (the packer checks it too).
  if (rules.size() > GetMaxRules(sel)) return kRefused;
  std::vector<st_QoSRuleNoDiag> records(rules.size());
  for (size_t i = 0; i < rules.size(); ++i) {
    st_QoSRuleNoDiag& r = records[i];
    std::memset(&r, 0, sizeof r);
    r.priority = rules[i].GetPriority();
    TClassifierRuleSet set;
    rules[i].GetClassifierRuleSet(set);
    r.classifier.count = set.GetNumOfRules();
    for (uint8_t k = 0; k < kQoSMaxClassifiers; ++k) r.classifier.ids[k] = k < r.classifier.count ? set.GetRule(k) : 0xFF;
    std::memset(r.classifier.values, 0xFF, sizeof r.classifier.values);
    set.GetValue(r.classifier.values, r.classifier.value_length);
  }
  std::vector<uint8_t> out(size);
  const int result = l2driver_WriteDataNVRAM(sel, static_cast<uint32_t>(records.size()), records.data(), out.data());
  if (result == kDone) block.swap(out);
  return result;
}

bool QoSCommand::DeserializeQoS(const std::vector<uint8_t>& block, const tS_QoSConnectionDataParamInfo& info,
                                std::vector<TQoSRule>& rules) {
  tS_l2driver_QoS_ParameterSel sel{};
  if (!GetParameterSel(info, sel)) return false;
  // Rule: the unpacker walks exactly the form's size, so the block must be that long.
  if (block.size() != GetParameterSize(sel)) return false;
  std::vector<st_QoSRuleNoDiag> records(GetMaxRules(sel));
  uint32_t count = 0;
  if (!l2driver_ReadDataNVRAM(sel, block.data(), &count, records.data(), static_cast<uint32_t>(records.size())))
    return false;
  std::vector<TQoSRule> decoded;
  for (uint32_t i = 0; i < count; ++i) {
    const st_QoSRuleNoDiag& r = records[i];
    // Every place within the rule count names a known rule, and their values fit the record.
    unsigned total = 0;
    for (uint8_t k = 0; k < r.classifier.count; ++k) {
      if (r.classifier.ids[k] > L2DRIVER_CLASSIFIER_MAX_RULE) return false;
      total += l2driver_classifier_size(static_cast<uint8_t>(r.classifier.ids[k]));
    }
    if (total > kQoSValueBytes) return false;
    tS_QoSClassifierEntry entries[kQoSMaxClassifiers];
    std::memset(entries, 0, sizeof entries);
    l2driver_ExtractClassifRule(r.classifier, entries);
    TClassifierRuleSet set;
    for (uint8_t k = 0; k < r.classifier.count; ++k) {
      uint8_t bytes[kQoSValueBytes + 1];
      std::memcpy(bytes, entries[k].value, sizeof bytes);
      // A DSCP rule's mask is the byte after its value only when it is the set's last rule; before
      // another rule that byte is the next rule's value.
      if (entries[k].id == kQoSClassifierDscp && k + 1 < r.classifier.count) bytes[1] = 0xFF;
      if (set.AddRawBytesRule(static_cast<TClassifierRuleSet::ClassifRuleId>(entries[k].id), bytes) !=
          TClassifierRuleSet::ADD_OK)
        return false;
    }
    TQoSRule rule;
    rule.SetPriority(static_cast<TQoSRule::CAP>(r.priority));
    rule.SetClassifierRuleSet(set);
    decoded.push_back(rule);
  }
  rules.insert(rules.end(), decoded.begin(), decoded.end());
  return true;
}

}  // namespace engine_app
