// Value sizes and value types of the QoS classifier rules.
#include "l2driver_classifier.h"

#include "n2/n2.h"

namespace {

// Value size and value type of one classifier rule.
struct tS_ClassifierRule {
  uint8_t size;  // value bytes
  uint8_t type;  // tE_l2driver_ClassifierValueType
};

// Indexed by rule identifier.
constexpr tS_ClassifierRule kRules[L2DRIVER_CLASSIFIER_MAX_RULE + 1] = {
    {6, CLASSIFIER_VALUE_MAC},     // 0
    {6, CLASSIFIER_VALUE_MAC},     // 1
    {1, CLASSIFIER_VALUE_NUMBER},  // 2
    {2, CLASSIFIER_VALUE_NUMBER},  // 3
    {1, CLASSIFIER_VALUE_NUMBER},  // 4
    {1, CLASSIFIER_VALUE_NUMBER},  // 5
    {4, CLASSIFIER_VALUE_IPV4},    // 6
    {4, CLASSIFIER_VALUE_IPV4},    // 7
    {1, CLASSIFIER_VALUE_NUMBER},  // 8
    {3, CLASSIFIER_VALUE_NUMBER},  // 9
    {16, CLASSIFIER_VALUE_IPV6},   // 10
    {16, CLASSIFIER_VALUE_IPV6},   // 11
    {2, CLASSIFIER_VALUE_NUMBER},  // 12
    {2, CLASSIFIER_VALUE_NUMBER},  // 13
    {2, CLASSIFIER_VALUE_NUMBER},  // 14
    {2, CLASSIFIER_VALUE_NUMBER},  // 15
    {3, CLASSIFIER_VALUE_TYPE4},   // 16
    {2, CLASSIFIER_VALUE_TYPE5},   // 17
    {1, CLASSIFIER_VALUE_NUMBER},  // 18
    {3, CLASSIFIER_VALUE_TYPE4},   // 19
    {2, CLASSIFIER_VALUE_TYPE5},   // 20
    {1, CLASSIFIER_VALUE_NUMBER},  // 21
    {3, CLASSIFIER_VALUE_TYPE4},   // 22
    {2, CLASSIFIER_VALUE_TYPE5},   // 23
    {5, CLASSIFIER_VALUE_NUMBER},  // 24
    {1, CLASSIFIER_VALUE_NUMBER},  // 25
};

}  // namespace

// Byte size of a rule's value: rule 10 gives 16 and rule 0 gives 6. An identifier above
// L2DRIVER_CLASSIFIER_MAX_RULE is fatal instead of indexing past the table.
uint8_t l2driver_classifier_size(uint8_t rule_id) {
  if (rule_id > L2DRIVER_CLASSIFIER_MAX_RULE) L2_FATAL("%d", rule_id);
  return kRules[rule_id].size;
}

// Value type of a rule, such as CLASSIFIER_VALUE_IPV4 for rules 6 and 7; out-of-range identifiers
// are fatal here too.
uint8_t l2driver_classifier_type(uint8_t rule_id) {
  if (rule_id > L2DRIVER_CLASSIFIER_MAX_RULE) L2_FATAL("%d", rule_id);
  return kRules[rule_id].type;
}
