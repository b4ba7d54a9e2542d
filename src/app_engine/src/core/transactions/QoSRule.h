// QoS rules as the engine and the QoS windows share them: a channel-access priority and a set of up to
// four classifier rules, each a rule identifier 0 to 25 with its value packed after the previous
// rule's value (numbers big-endian). Only the DSCP rule (18) may carry one more byte, its mask, and
// only as the last rule of its set, where the adapter's rule record keeps it right after the values.
#pragma once

#include <cstdint>
#include <memory>

namespace engine_app {

class TClassifierRuleSetImpl;
class TQoSRuleImpl;

class TClassifierRuleSet {
 public:
  // Rule identifiers: 0 to 15 the HomePlug AV classifier types, 16 to 25 the firmware's own.
  enum ClassifRuleId : uint8_t {
    CLASSIF_RULE_ETH_DA = 0,                  // 6 bytes, MAC address
    CLASSIF_RULE_ETH_SA = 1,                  // 6 bytes, MAC address
    CLASSIF_RULE_VLAN_PRIORITY = 2,           // 1 byte
    CLASSIF_RULE_VLAN_ID = 3,                 // 2 bytes
    CLASSIF_RULE_IPV4_TOS = 4,                // 1 byte, IPv4 precedence
    CLASSIF_RULE_IPV4_PROT = 5,               // 1 byte
    CLASSIF_RULE_IPV4_SA = 6,                 // 4 bytes, IPv4 address
    CLASSIF_RULE_IPV4_DA = 7,                 // 4 bytes, IPv4 address
    CLASSIF_RULE_IPV6_TRAF_CLASS = 8,         // 1 byte
    CLASSIF_RULE_IPV6_FLOW_LABEL = 9,         // 3 bytes
    CLASSIF_RULE_IPV6_SA = 10,                // 16 bytes, IPv6 address
    CLASSIF_RULE_IPV6_DA = 11,                // 16 bytes, IPv6 address
    CLASSIF_RULE_TCP_SPORT = 12,              // 2 bytes
    CLASSIF_RULE_TCP_DPORT = 13,              // 2 bytes
    CLASSIF_RULE_UDP_SPORT = 14,              // 2 bytes
    CLASSIF_RULE_UDP_DPORT = 15,              // 2 bytes
    CLASSIF_RULE_MCAST_ADDR_IPv4 = 16,        // 3 bytes
    CLASSIF_RULE_MCAST_ADDR_IPv6 = 17,        // 2 bytes
    CLASSIF_RULE_DSCP_IPv4 = 18,              // 1 byte, plus an optional mask byte
    CLASSIF_RULE_MCAST_ADDR_IPv4_MANAGED = 19,
    CLASSIF_RULE_MCAST_ADDR_IPv6_MANAGED = 20,
    CLASSIF_RULE_UCAST_ADDR = 21,             // 1 byte
    CLASSIF_RULE_MCAST_ADDR_IPv4_UNMANAGED = 22,
    CLASSIF_RULE_MCAST_ADDR_IPv6_UNMANAGED = 23,
    CLASSIF_RULE_MCAST_IGMP = 24,             // 5 bytes
    CLASSIF_RULE_SPECIAL_L2_ARP = 25,         // 1 byte
    CLASSIF_RULE_NONE = 255,                  // an unused place
  };

  static constexpr uint8_t kMaxRules = 4;
  // Bytes a set can pack: the rule record's 16 value bytes, a DSCP mask included.
  static constexpr uint8_t kMaxValueBytes = 16;
  // Mask of a DSCP rule that carries none: the six DSCP bits of the DS byte.
  static constexpr uint8_t kDefaultDSCPMask = 0xFC;

  // Results of the adds.
  enum AddResult : int {
    ADD_OK = 0,
    ADD_FULL = -1,     // the set already holds four rules
    ADD_REFUSED = -2,  // unknown identifier, value of the wrong kind or size, no room for the value,
                       // or a rule after a DSCP rule that carries its mask
  };

  TClassifierRuleSet();
  TClassifierRuleSet(const TClassifierRuleSet& other);
  TClassifierRuleSet& operator=(const TClassifierRuleSet& other);
  ~TClassifierRuleSet();

  // A rule of 1 to 4 bytes: the value's low bytes, big-endian.
  int AddNumberRule(ClassifRuleId id, uint32_t value);
  // A rule of 1 byte with a mask byte after it (the DSCP rule's form).
  int AddNumberRule(ClassifRuleId id, uint8_t value, uint8_t mask);
  // A 6-byte address rule.
  int AddEthAddrRule(ClassifRuleId id, const uint8_t (&address)[6]);
  // A 4- or 16-byte address rule; the length must equal the rule's size.
  int AddIPAddrRule(ClassifRuleId id, const uint8_t* address, int length);
  // The rule's size in bytes from `bytes`; a DSCP rule also takes bytes[1] as its mask unless that
  // byte is 0xFF or 0xFC. `bytes` holds the rule's size (plus one for DSCP).
  int AddRawBytesRule(ClassifRuleId id, const uint8_t* bytes);

  uint8_t GetNumOfRules() const;
  // The identifier at position i; CLASSIF_RULE_NONE beyond the rule count.
  ClassifRuleId GetRule(uint8_t i) const;
  // The value of rule i read big-endian (rules of 1 to 4 bytes); false beyond the rule count or for
  // a wider rule.
  bool GetValue(uint8_t i, uint32_t& value) const;
  // The value bytes of rule i when the rule has exactly that size; false otherwise.
  bool GetValue(uint8_t i, uint8_t (&value)[6]) const;
  bool GetValue(uint8_t i, uint8_t (&value)[16]) const;
  bool GetValue(uint8_t i, uint8_t (&value)[4]) const;
  // Every packed byte (buffer holds kMaxValueBytes); length receives their number.
  void GetValue(uint8_t* buffer, uint8_t& length) const;
  // The value type of rule i (0 number, 1 MAC, 2 IPv4, 3 IPv6, 4 and 5 multicast kinds); 0 beyond the
  // rule count.
  uint8_t GetRuleType(uint8_t i) const;
  // The stored mask when rule i is a DSCP rule that carries one; 0xFC otherwise.
  void GetDSCPMask(uint8_t i, uint8_t& mask) const;
  uint8_t GetValueLength() const;

  bool isEqualValue(const TClassifierRuleSet& other) const;
  bool isEqualDSCPMask(uint8_t i, const TClassifierRuleSet& other) const;
  // Same rule count; position by position the same identifier and type (and DSCP mask); equal values.
  bool operator==(const TClassifierRuleSet& other) const;
  bool operator!=(const TClassifierRuleSet& other) const { return !(*this == other); }

 private:
  std::unique_ptr<TClassifierRuleSetImpl> m_impl;
};

class TQoSRule {
 public:
  // Channel-access priority (stored in bits 5-7 of the adapter's rule record; the windows offer 0-3).
  enum CAP : uint8_t { CAP_0 = 0, CAP_1 = 1, CAP_2 = 2, CAP_3 = 3 };

  // A new rule has priority CAP_0 and no classifier rules.
  TQoSRule();
  TQoSRule(const TQoSRule& other);
  TQoSRule& operator=(const TQoSRule& other);
  ~TQoSRule();

  void SetPriority(CAP priority);
  CAP GetPriority() const;
  void SetClassifierRuleSet(const TClassifierRuleSet& set);
  void GetClassifierRuleSet(TClassifierRuleSet& set) const;
  // Same priority and equal sets.
  bool operator==(const TQoSRule& other) const;
  bool operator!=(const TQoSRule& other) const { return !(*this == other); }

 private:
  std::unique_ptr<TQoSRuleImpl> m_impl;
};

}  // namespace engine_app
