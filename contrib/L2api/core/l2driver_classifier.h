// Value sizes and value types of the QoS classifier rules, by rule identifier (0 to 25).
#pragma once

#include <cstdint>

// Value types of a classifier rule.
enum tE_l2driver_ClassifierValueType : uint8_t {
  CLASSIFIER_VALUE_NUMBER = 0,
  CLASSIFIER_VALUE_MAC = 1,
  CLASSIFIER_VALUE_IPV4 = 2,
  CLASSIFIER_VALUE_IPV6 = 3,
  CLASSIFIER_VALUE_TYPE4 = 4,  // 3-byte values of rules 16, 19, 22
  CLASSIFIER_VALUE_TYPE5 = 5,  // 2-byte values of rules 17, 20, 23
};

constexpr uint8_t L2DRIVER_CLASSIFIER_MAX_RULE = 25;

// Value size in bytes of a rule; an identifier over 25 is a fatal error (callers check first).
uint8_t l2driver_classifier_size(uint8_t rule_id);
// Value type of a rule; an identifier over 25 is a fatal error (callers check first).
uint8_t l2driver_classifier_type(uint8_t rule_id);
