// Any typed text through the QoS readers (numbers, DSCP forms, MAC, IPv4 and IPv6 addresses, real
// numbers, quota fields) and any grid rows through the rows-to-rules conversion: nothing reads out of
// bounds, a rule read back shows as a row that reads back to the same rule, and a typed number shows
// back as typed (never cut to its field's low bits).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "QoSRuleRules.h"
#include "qos_utils.h"

namespace {

using R = engine_app::TClassifierRuleSet;

// Pieces of the input, cut at newline bytes.
std::vector<std::string> Pieces(const uint8_t* data, size_t size) {
  std::vector<std::string> pieces(1);
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == '\n') pieces.emplace_back();
    else pieces.back() += static_cast<char>(data[i]);
  }
  return pieces;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  uint8_t byte = 0;
  qos_utils::GetNumericValueFromString(text, byte);
  qos_utils::DSCPMaskHasBeenEntered(text);
  qos_utils::GetDSCPValueFromEnteredText(text, byte);
  qos_utils::GetDSCPMaskFromEnteredText(text, byte);
  qos_utils::GetDSCPItemTableValue(text, byte);
  uint8_t mac[6], ip4[4], ip6[16];
  const int eth = qos_utils::BuildEthAddress(text, mac);
  if (eth < 0 || eth > 2) std::abort();
  const int ip = qos_utils::BuildIPv4Address(text, ip4);
  if (ip < 0 || ip > 2) std::abort();
  qos_utils::BuildIPv6Address(text, ip6);
  uint32_t number = 0;
  qos_utils::ReadTruncatedNumber(text, number);
  qos_utils::ReadQuotaText(text);
  qos_utils::GetClassifRuleId(text);

  // Rows: first byte of each piece picks the type (and the CAP), the rest is the value text.
  std::vector<qos_rules::QoSGridRow> rows;
  for (const std::string& piece : Pieces(data, size)) {
    if (piece.empty()) continue;
    qos_rules::QoSGridRow row;
    const uint8_t pick = static_cast<uint8_t>(piece[0]);
    row.cap = std::to_string(pick >> 6);
    row.type = qos_utils::rule_table[pick % qos_utils::RULE_TABLE_SIZE].name;
    row.value = piece.substr(1);
    rows.push_back(row);
  }
  std::vector<engine_app::TQoSRule> rules;
  std::string message;
  if (qos_rules::RowsToRules(rows, rules, message)) {
    // What was read shows again as rows that read back to the same rules.
    std::vector<qos_rules::QoSGridRow> shown;
    for (const engine_app::TQoSRule& rule : rules) shown.push_back(qos_rules::RuleToRow(rule));
    std::vector<engine_app::TQoSRule> again;
    if (!qos_rules::RowsToRules(shown, again, message) || !(again == rules)) std::abort();
    // A typed number is kept as typed (truncated toward zero) or refused, never cut to its field.
    for (size_t i = 0; i < rows.size(); ++i) {
      switch (qos_utils::GetClassifRuleId(rows[i].type)) {
        case R::CLASSIF_RULE_VLAN_PRIORITY: case R::CLASSIF_RULE_VLAN_ID: case R::CLASSIF_RULE_IPV4_TOS:
        case R::CLASSIF_RULE_IPV6_TRAF_CLASS: case R::CLASSIF_RULE_IPV6_FLOW_LABEL: case R::CLASSIF_RULE_TCP_SPORT:
        case R::CLASSIF_RULE_TCP_DPORT: case R::CLASSIF_RULE_UDP_SPORT: case R::CLASSIF_RULE_UDP_DPORT: {
          uint32_t typed = 0;
          if (!qos_utils::ReadTruncatedNumber(rows[i].value, typed) || shown[i].value != std::to_string(typed))
            std::abort();
          break;
        }
        default:
          break;
      }
    }
    qos_utils::qos_rule_levels_t quotas = {52, 52, 52, 52, 52};
    qos_rules::CheckRules(quotas, rules, message);
  } else if (message.empty()) {
    std::abort();
  }
  return 0;
}
