// The QoS rule block: packing, unpacking, classifier split, and its reads and writes on the adapter.
#include "l2driver_qos.h"

#include <cstring>
#include <vector>

#include "l2driver_classifier.h"
#include "n3/apfw_get_param.h"
#include "n3/apfw_set_param.h"

namespace {

// Record markers kept in byte 0.
constexpr uint8_t kFree = 0xFF;
constexpr uint8_t kUsed = 0;
constexpr uint8_t kEnd = 1;
// Priority goes above these two bits, in bits 5-7.
constexpr uint8_t kPriorityMarker = 0x18;  // bits 3-4 of byte 2
constexpr unsigned kMaxClassifierId = 25;

// Only the first count identifiers are checked. A 0xFF place among them is accepted.
bool RuleFits(const st_QoSRuleNoDiag& rule) {
  const tS_QoSClassifierSet& c = rule.classifier;
  if (rule.priority > 7 || c.count > kQoSMaxClassifiers || c.value_length > kQoSValueBytes) return false;
  for (unsigned i = 0; i < c.count; ++i)
    if (c.ids[i] > kMaxClassifierId && c.ids[i] != kFree) return false;
  return true;
}

}  // namespace

// Form 0 selects the 1300-byte block; any other value selects 1000 bytes.
unsigned l2driver_QoSBlockSize(const tS_l2driver_QoS_ParameterSel& selector) {
  return selector.form == 0 ? kQoSLargeBlock : kQoSSmallBlock;
}

// 1300 / 25 gives 52 records; 1000 / 25 gives 40.
unsigned l2driver_QoSBlockRecords(const tS_l2driver_QoS_ParameterSel& selector) {
  return l2driver_QoSBlockSize(selector) / kQoSRecordSize;
}

int l2driver_WriteDataNVRAM(const tS_l2driver_QoS_ParameterSel& selector, uint32_t count,
                            const st_QoSRuleNoDiag* rules, uint8_t* block_out) {
  // Tested before the null checks, so count 0 with null rules still gives QOS_NO_RULES.
  if (count == 0) return QOS_NO_RULES;
  if (!rules || !block_out) return QOS_INVALID_RULES;
  // Refuse rather than cut: a rule left out would be lost without anyone noticing.
  if (count > l2driver_QoSBlockRecords(selector)) return QOS_INVALID_RULES;
  for (uint32_t i = 0; i < count; ++i)
    if (!RuleFits(rules[i])) return QOS_INVALID_RULES;

  unsigned size = l2driver_QoSBlockSize(selector);
  // Unused identifier places, unused value bytes and the records after the last rule all stay
  // 0xFF, which the reader takes as free.
  std::memset(block_out, kFree, size);
  for (uint32_t i = 0; i < count; ++i) {
    const st_QoSRuleNoDiag& rule = rules[i];
    uint8_t* rec = block_out + i * kQoSRecordSize;
    rec[0] = kUsed;
    // Only the low byte is kept: 1300 (0x514) stores 0x14 and 1000 (0x3E8) stores 0xE8.
    rec[1] = static_cast<uint8_t>(size & 0xFF);
    // For example, priority 5 gives 5 × 32 + 0x18 = 0xB8.
    rec[2] = static_cast<uint8_t>(rule.priority * 32 + kPriorityMarker);
    rec[3] = 0;
    rec[4] = rule.classifier.count;
    for (unsigned k = 0; k < rule.classifier.count; ++k) rec[5 + k] = static_cast<uint8_t>(rule.classifier.ids[k]);
    // Value bytes past value_length stay 0xFF.
    std::memcpy(rec + 9, rule.classifier.values, rule.classifier.value_length);
  }
  return QOS_DONE;
}

bool l2driver_ReadDataNVRAM(const tS_l2driver_QoS_ParameterSel& selector, const uint8_t* block,
                            uint32_t* count_out, st_QoSRuleNoDiag* rules_out, uint32_t capacity) {
  if (!block || !count_out || !rules_out) return false;
  unsigned records = l2driver_QoSBlockRecords(selector);
  uint32_t n = 0;
  for (unsigned i = 0; i < records; ++i) {
    const uint8_t* rec = block + i * kQoSRecordSize;
    // Free records are skipped without counting, so the rules returned are packed together from
    // index 0.
    if (rec[0] == kFree) continue;
    if (rec[0] == kEnd) return false;
    if ((rec[2] & kPriorityMarker) != kPriorityMarker) return false;
    if (rec[4] > kQoSMaxClassifiers) return false;  // the record cannot hold more identifiers
    if (n >= capacity) return false;                  // more rules than the caller can take
    st_QoSRuleNoDiag& rule = rules_out[n++];
    // The top three bits hold the priority: 0xB8 >> 5 gives 5.
    rule.priority = rec[2] >> 5;
    rule.classifier.count = rec[4];
    // Places past the stored count are set to 0xFF, matching what the packer leaves.
    for (unsigned k = 0; k < kQoSMaxClassifiers; ++k) rule.classifier.ids[k] = k < rec[4] ? rec[5 + k] : kFree;
    std::memcpy(rule.classifier.values, rec + 9, kQoSValueBytes);
    uint8_t used = 0;
    // value_length becomes the number of the 16 value bytes that are not 0xFF.
    for (unsigned k = 0; k < kQoSValueBytes; ++k)
      if (rec[9 + k] != kFree) ++used;
    rule.classifier.value_length = used;
  }
  *count_out = n;
  return true;
}

void l2driver_ExtractClassifRule(const tS_QoSClassifierSet& classifier_set, tS_QoSClassifierEntry* entries_out) {
  if (!entries_out) return;
  // A count above 4 is cut to 4, so at most four entries are written.
  unsigned count = classifier_set.count > kQoSMaxClassifiers ? kQoSMaxClassifiers : classifier_set.count;
  unsigned offset = 0;
  for (unsigned i = 0; i < count; ++i) {
    uint32_t id = classifier_set.ids[i];
    // A skipped place also does not advance the offset into the packed values.
    if (id == kFree) continue;
    tS_QoSClassifierEntry& e = entries_out[i];
    std::memset(&e, 0, sizeof e);
    e.id = id;
    e.size = id <= kMaxClassifierId ? static_cast<uint8_t>(l2driver_classifier_size(static_cast<uint8_t>(id))) : 0;
    // Bounded by the bytes left of the 16. For example, sizes 6 then 16 give the second entry only
    // 10 bytes.
    unsigned take = offset < kQoSValueBytes ? kQoSValueBytes - offset : 0;
    if (take > e.size) take = e.size;
    if (take) std::memcpy(e.value, classifier_set.values + offset, take);
    // The DSCP rule carries a mask byte after its value, which does not count in the offset.
    if (id == kQoSClassifierDscp && offset + e.size < kQoSValueBytes)
      e.value[e.size] = classifier_set.values[offset + e.size];
    // The offset grows by the full size even when the copy was cut, so later entries get no bytes.
    offset += e.size;
  }
}

int l2driver_SetQoSRules(const tS_l2driver_QoS_ParameterSel& selector, uint32_t count, const st_QoSRuleNoDiag* rules) {
  // The buffer has the selector's block size, which is what WriteDataNVRAM fills.
  std::vector<uint8_t> block(l2driver_QoSBlockSize(selector));
  int packed = l2driver_WriteDataNVRAM(selector, count, rules, block.data());
  // When the packer refuses, its code is returned and nothing is sent.
  if (packed != QOS_DONE) return packed;
  tS_APFW_SET_PARAM_Result result{};
  // The whole block goes out as one-byte items.
  Exec_APFW_SET_U8_PARAM(selector.param_id, 1, static_cast<uint16_t>(block.size()), block.data(), &result);
  // Success needs both a confirm and a value of 0.
  return result.status == L2_RESULT_CNF && result.value == 0 ? QOS_DONE : QOS_WRITE_FAILED;
}

bool l2driver_ClearQoSRules(const tS_l2driver_QoS_ParameterSel& selector) {
  // An all-0xFF block reads back as zero rules.
  std::vector<uint8_t> block(l2driver_QoSBlockSize(selector), kFree);
  tS_APFW_SET_PARAM_Result result{};
  Exec_APFW_SET_U8_PARAM(selector.param_id, 1, static_cast<uint16_t>(block.size()), block.data(), &result);
  return result.status == L2_RESULT_CNF && result.value == 0;
}

bool l2driver_GetQoSRules(const tS_l2driver_QoS_ParameterSel& selector, uint32_t* count_out,
                          st_QoSRuleNoDiag* rules_out, uint32_t capacity) {
  if (!rules_out || !count_out) return false;
  tS_APFW_GET_PARAM_Result result{};
  Exec_APFW_GET_PARAM(selector.param_id, &result);
  unsigned size = l2driver_QoSBlockSize(selector);
  // The item count must equal the block size exactly. The confirm is freed on both paths.
  if (result.status != L2_RESULT_CNF || result.cnf.count != size) {
    Free_APFW_GET_PARAM_CNF(&result.cnf);
    return false;
  }
  std::vector<uint8_t> block(size);
  // Only the low byte of each item is kept.
  for (unsigned i = 0; i < size; ++i) block[i] = static_cast<uint8_t>(result.cnf.values[i] & 0xFF);
  Free_APFW_GET_PARAM_CNF(&result.cnf);
  return l2driver_ReadDataNVRAM(selector, block.data(), count_out, rules_out, capacity);
}
