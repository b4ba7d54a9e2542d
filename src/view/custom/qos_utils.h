// The QoS rule vocabulary as the windows see it: the 26 classifier rule types with their names and
// rule levels, the 20 DSCP code points, the readers of what the user types, the maximum rule count of
// an image, and the two checks every rule list must pass (the rules agree with the per-level quotas,
// parameters 89 to 93, and each special rule type occurs at most once). Texts are UTF-8.
// Rule blocks of a parameter image are decoded by the engine; the parameter model reaches that
// decoding through the decoder the program installs, and without one no block decodes (the checks
// fail).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "ParamDescriptorAttributes.h"
#include "core/transactions/QoSCommand.h"

class CustomParamContainer;

namespace qos_utils {

using ClassifRuleId = engine_app::TClassifierRuleSet::ClassifRuleId;

// Classifiers a rule may chain.
constexpr int CLASSIFIER_MAX_RULE_CHAINING = 4;

// Display names of the rule types.
extern const char* const CLASSIF_RULE_ETH_DA_STR;
extern const char* const CLASSIF_RULE_ETH_SA_STR;
extern const char* const CLASSIF_RULE_VLAN_PRIORITY_STR;
extern const char* const CLASSIF_RULE_VLAN_ID_STR;
extern const char* const CLASSIF_RULE_IPV4_TOS_STR;
extern const char* const CLASSIF_RULE_IPV4_PROT_STR;
extern const char* const CLASSIF_RULE_IPV4_SA_STR;
extern const char* const CLASSIF_RULE_IPV4_DA_STR;
extern const char* const CLASSIF_RULE_IPV6_TRAF_CLASS_STR;
extern const char* const CLASSIF_RULE_IPV6_FLOW_LABEL_STR;
extern const char* const CLASSIF_RULE_IPV6_SA_STR;
extern const char* const CLASSIF_RULE_IPV6_DA_STR;
extern const char* const CLASSIF_RULE_TCP_SPORT_STR;
extern const char* const CLASSIF_RULE_TCP_DPORT_STR;
extern const char* const CLASSIF_RULE_UDP_SPORT_STR;
extern const char* const CLASSIF_RULE_UDP_DPORT_STR;
extern const char* const CLASSIF_RULE_MCAST_ADDR_IPv4_STR;
extern const char* const CLASSIF_RULE_DSCP_IPv4_STR;
extern const char* const CLASSIF_RULE_MCAST_ADDR_IPv6_STR;
extern const char* const CLASSIF_RULE_MCAST_ADDR_IPv4_MANAGED_STR;
extern const char* const CLASSIF_RULE_MCAST_ADDR_IPv6_MANAGED_STR;
extern const char* const CLASSIF_RULE_UCAST_ADDR_STR;
extern const char* const CLASSIF_RULE_MCAST_ADDR_IPv4_UNMANAGED_STR;
extern const char* const CLASSIF_RULE_MCAST_ADDR_IPv6_UNMANAGED_STR;
extern const char* const CLASSIF_RULE_MCAST_IGMP_STR;
extern const char* const CLASSIF_RULE_SPECIAL_L2_ARP_STR;

// The fixed values of the special rule types (they take no value from the user).
extern const uint8_t CRULE_MCAST_ADDR_IPv4_Value[3];  // 16, 19, 22: the IPv4 multicast MAC prefix
extern const uint8_t CRULE_MCAST_ADDR_IPv6_Value[2];  // 17, 20, 23: the IPv6 multicast MAC prefix
extern const uint8_t CRULE_UCAST_ADDR_Value[1];       // 21
extern const uint8_t CRULE_IGMP_Value[5];             // 24
extern const uint8_t CRULE_SPARE_Value[1];            // 25
// The fixed value of a special type; null for any other.
const uint8_t* GetSpecialRuleValue(ClassifRuleId id);

struct rule_table_entry_t {
  const char* name;  // display name
  ClassifRuleId id;
  int level;         // rule level 0 to 4
};
constexpr int RULE_TABLE_SIZE = 26;
// The rule types in id order, except that rows 17 and 18 hold ids 18 and 17.
extern const rule_table_entry_t rule_table[RULE_TABLE_SIZE];

// The DSCP code points of the service classes, one row each.
enum tE_DSCPType : int {
  DSCP_CS6 = 0, DSCP_EF, DSCP_CS5, DSCP_AF41, DSCP_AF42, DSCP_AF43, DSCP_CS4, DSCP_AF31, DSCP_AF32, DSCP_AF33,
  DSCP_CS3, DSCP_AF21, DSCP_AF22, DSCP_AF23, DSCP_CS2, DSCP_AF11, DSCP_AF12, DSCP_AF13, DSCP_DF, DSCP_CS1,
  DSCP_TABLE_SIZE
};
struct dscp_table_entry_t {
  const char* serviceClass;
  const char* name;  // DSCP name
  uint8_t value;     // six-bit code point
};
extern const dscp_table_entry_t DSCP_table[DSCP_TABLE_SIZE];

// The rule quotas of levels 0 to 4 (parameters 89 to 93).
using qos_rule_levels_t = std::array<uint8_t, 5>;

// The id of the first row named exactly `name`; 0 (the id of "Eth Dest Address") when none is.
ClassifRuleId GetClassifRuleId(const std::string& name);
// The display name of `id`; empty when no row holds it.
std::string GetClassifRuleId(const ClassifRuleId& id);

// DSCP item texts read "<DSCP name>-<service class> (<value>)".
// The item text of the first row of that value; empty when none has it.
std::string GetDSCPItemTable(const uint8_t& value);
// The item text of row `index`; empty outside the table.
std::string GetDSCPItemTable(const tE_DSCPType& index);
// The value of row `index`; 0 outside the table.
uint8_t GetDSCPItemTableValue(const tE_DSCPType& index);
// Looks the text before the first "-" (all of it without one) up among the DSCP names; on a match
// sets `value`, else leaves it untouched.
bool GetDSCPItemTableValue(const std::string& text, uint8_t& value);

// Rules an image's block may hold: 52 for any family but 2; for family 2, 40 below revision 11483
// and 36 from it on.
uint8_t GetMaxNumQoSRulesSupported(t_param_channel channel, uint32_t svnRevision);
uint8_t GetMaxNumQoSRulesSupported(CustomParamContainer* container);

// Readers of what the user types. None reads past the text or converts an out-of-range number.
// The whole text as a signed long, hexadecimal when it contains "0x" or "0X" anywhere, else decimal
// (leading blanks and a sign allowed); `value` is left untouched when it does not read.
bool ReadWholeNumber(const std::string& text, long& value);
// ReadWholeNumber, the low eight bits of the number going to `value`.
bool GetNumericValueFromString(const std::string& text, uint8_t& value);
// A DSCP text "value:mask" (exactly one ":").
bool DSCPMaskHasBeenEntered(const std::string& text);
// The DSCP value: the whole text without a mask, the first part with one; numbers decimal or "0x".
bool GetDSCPValueFromEnteredText(const std::string& text, uint8_t& value);
// The DSCP mask: the part after the ":".
bool GetDSCPMaskFromEnteredText(const std::string& text, uint8_t& mask);
// Six hexadecimal fields joined by exactly five ":" (characters after the last field ignored).
// 1 bad format (also a field beyond 32 bits), 2 all six bytes zero, 0 done.
int BuildEthAddress(const std::string& text, uint8_t* out);
// Four decimal fields 0 to 255 joined by exactly three "." (characters after the last field
// ignored). 1 bad format, 2 the broadcast address 255.255.255.255, 0 done.
int BuildIPv4Address(const std::string& text, uint8_t* out);
// The full form of eight groups only: 39 characters, seven ":"; each group hexadecimal digits, kept
// to 16 bits, stored big-endian. `out` is all zero unless the text reads.
bool BuildIPv6Address(const std::string& text, uint8_t* out);
// The text read as a real number and truncated toward zero, reduced to 32 bits (-1 is 0xFFFFFFFF).
// False for a text that is no number, is not finite, or lies outside -2^31 .. 2^32-1.
bool ReadTruncatedNumber(const std::string& text, uint32_t& value);
// A quota field: an unsigned decimal number (blanks around it and a "+" allowed). A text that is no
// such number ("", "abc", "5x", "0x10") or a number a quota cannot hold (above 255, or below 0) is
// never read as some other quota (0 would switch its level off, low bits would change it): `fits` is
// set false and the result is 255, which limits no level (no rule block holds as many rules).
uint8_t ReadQuotaText(const std::string& text, bool* fits = nullptr);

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
inline int GetClassifRuleLevel(const ClassifRuleId& id) { return GetClassifRuleLevel(static_cast<uint8_t>(id)); }
// The nine special types (16, 17, 19 to 25), of which a list may hold one rule each.
bool IsSpecialRuleType(uint8_t type);

// Over lists of first-classifier types: every level's count is at most its quota; each special type
// occurs at most once (`type` names the first, in ascending order, that occurs more often).
bool CheckQoSRulesMatchRuleLevels(const uint8_t (&quotas)[5], const std::vector<uint8_t>& types);
bool CheckMCastRulesAreUnique(const std::vector<uint8_t>& types, uint8_t& type);

// The same checks over rule lists, by each rule's first classifier. (Inline: the parameter model
// itself links no engine code; the callers of these do.)
inline std::vector<uint8_t> FirstClassifierTypes(const std::vector<engine_app::TQoSRule>& rules) {
  std::vector<uint8_t> types;
  types.reserve(rules.size());
  for (const engine_app::TQoSRule& rule : rules) {
    engine_app::TClassifierRuleSet set;
    rule.GetClassifierRuleSet(set);
    types.push_back(static_cast<uint8_t>(set.GetRule(0)));
  }
  return types;
}
inline bool CheckQoSRulesMatchRuleLevels(const qos_rule_levels_t& quotas, std::vector<engine_app::TQoSRule> rules) {
  const uint8_t q[5] = {quotas[0], quotas[1], quotas[2], quotas[3], quotas[4]};
  return CheckQoSRulesMatchRuleLevels(q, FirstClassifierTypes(rules));
}
inline bool CheckMCastRulesAreUnique(std::vector<engine_app::TQoSRule>& rules, ClassifRuleId& id) {
  uint8_t type = 0;
  if (CheckMCastRulesAreUnique(FirstClassifierTypes(rules), type)) return true;
  id = static_cast<ClassifRuleId>(type);
  return false;
}

// Over the container: the block is the parameter's value, or, when the record is split, its first
// parameter's value followed by its second's; false when the block does not decode. The quotas are
// single bytes of parameters 89 to 93 (one that cannot be read counts as 0).
bool CheckQoSRulesMatchRuleLevels(CustomParamContainer* container, t_param param,
                                  const engine_app::tS_QoSConnectionDataParamInfo& info);
bool CheckMCastRulesAreUnique(CustomParamContainer* container, t_param param,
                              const engine_app::tS_QoSConnectionDataParamInfo& info);

}  // namespace qos_utils
