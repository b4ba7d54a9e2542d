// The QoS windows' rules without a display: rules shown as grid rows and rows read back, the checks
// on rule lists, the Add dialog's rule and refusals, and the rule-block parameters of K3 images
// 32596 (block 65 only), 33832 (247 and 248), 33843 (248, and 327/312 split 900/400) and of the K7
// image 14017 (247 and 248), packed and unpacked by the engine's own rule-block code.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "IMyCustomHelper.h"
#include "QoSRuleRules.h"
#include "core/transactions/QoSCommand.h"
#include "qos_utils.h"
#include "../../custom/custom_container_support.h"
#include "../fixture_image_support.h"
#include "qos_test_support.h"

namespace {

using namespace qos_rules;
using engine_app::QoSCommand;
using engine_app::TClassifierRuleSet;
using engine_app::TQoSRule;
using R = engine_app::TClassifierRuleSet;
using qostest::Dscp;

// Builds a rule with one classifier and the given CAP from raw value bytes, and expects
// AddRawBytesRule to return 0. No length goes with raw.data(), so the vector must hold at least as
// many bytes as the classifier id takes. The cases below pass CAP values 0 to 3 only.
TQoSRule Rule(int cap, R::ClassifRuleId id, const std::vector<uint8_t>& raw) {
  TClassifierRuleSet set;
  EXPECT_EQ(set.AddRawBytesRule(id, raw.data()), 0);
  TQoSRule rule;
  rule.SetPriority(static_cast<TQoSRule::CAP>(cap));
  rule.SetClassifierRuleSet(set);
  return rule;
}

// Returns the value bytes of the rule's classifier set, as many as GetValue reports. The tests
// compare these bytes with expected encodings, for example {0x0F, 0xFF} for VLAN ID 4095.
std::vector<uint8_t> Packed(const TQoSRule& rule) {
  TClassifierRuleSet set;
  rule.GetClassifierRuleSet(set);
  // The buffer is sized to the set's own maximum so that GetValue has room for any single value.
  uint8_t bytes[TClassifierRuleSet::kMaxValueBytes];
  uint8_t length = 0;
  set.GetValue(bytes, length);
  return std::vector<uint8_t>(bytes, bytes + length);
}

// Each case pairs a rule with the row RuleToRow must produce: CAP text, type name, value text and
// whether the value cell is read-only. Protocol bytes 1, 6, 17 and 2 show as names, while 47 shows
// as a number. The DSCP bytes are code point and mask shifted left two bits: 184 is 46 and 252 is
// mask 63, so the named point shows. Mask 240 (0x3c) shows as "46:0x3c", and 180 shows as "45".
// Mask 255 also shows the name, so its low two bits do not count. The multicast and special types
// show an empty, read-only value.
TEST(QoSGridRows, RulesShowAsTheDisplayTableSays) {
  const struct {
    TQoSRule rule;
    QoSGridRow row;
  } cases[] = {
      {Rule(1, R::CLASSIF_RULE_IPV4_PROT, {1}), {"1", "IPv4 Protocol", "ICMP", false}},
      {Rule(0, R::CLASSIF_RULE_IPV4_PROT, {6}), {"0", "IPv4 Protocol", "TCP", false}},
      {Rule(0, R::CLASSIF_RULE_IPV4_PROT, {17}), {"0", "IPv4 Protocol", "UDP", false}},
      {Rule(0, R::CLASSIF_RULE_IPV4_PROT, {2}), {"0", "IPv4 Protocol", "IGMP", false}},
      {Rule(3, R::CLASSIF_RULE_IPV4_PROT, {47}), {"3", "IPv4 Protocol", "47", false}},
      {Dscp(184, 252), {"0", "DSCP IPv4", "EF-Telephony (46)", false}},
      {Dscp(184, 240), {"0", "DSCP IPv4", "46:0x3c", false}},
      {Dscp(180, 252), {"0", "DSCP IPv4", "45", false}},
      {Dscp(184, 255), {"0", "DSCP IPv4", "EF-Telephony (46)", false}},
      {Rule(2, R::CLASSIF_RULE_VLAN_ID, {0x10, 0x01}), {"2", "VLAN ID", "4097", false}},
      {Rule(0, R::CLASSIF_RULE_IPV6_FLOW_LABEL, {0x01, 0x02, 0x03}), {"0", "IPv6 Flow Label", "66051", false}},
      {Rule(0, R::CLASSIF_RULE_ETH_SA, {0xAA, 0x0B, 0, 1, 2, 0xFF}), {"0", "Eth Source Address", "aa:0b:00:01:02:ff", false}},
      {Rule(0, R::CLASSIF_RULE_IPV4_DA, {10, 0, 0, 255}), {"0", "IPv4 Dest Address", "10.0.0.255", false}},
      {Rule(0, R::CLASSIF_RULE_IPV6_SA, {0xfe, 0x80, 0, 0, 0, 0, 0, 0, 2, 2, 0xb3, 0xff, 0xfe, 0x1e, 0x83, 0x29}),
       {"0", "IPv6 Source Address", "fe80:0000:0000:0000:0202:b3ff:fe1e:8329", false}},
      {Rule(1, R::CLASSIF_RULE_MCAST_ADDR_IPv4, {1, 0, 0x5E}), {"1", "MCAST Address IPv4", "", true}},
      {Rule(1, R::CLASSIF_RULE_MCAST_ADDR_IPv6_MANAGED, {0x33, 0x33}), {"1", "MCAST Address IPv6 Managed", "", true}},
      {Rule(1, R::CLASSIF_RULE_UCAST_ADDR, {0}), {"1", "Unicast Address", "", true}},
      {Rule(1, R::CLASSIF_RULE_MCAST_IGMP, {1, 0, 0x5E, 0, 2}), {"1", "MCAST IGMP/MLD", "", true}},
      {Rule(1, R::CLASSIF_RULE_SPECIAL_L2_ARP, {0}), {"1", "Special packets L2/ARP", "", true}},
      {TQoSRule(), {"0", "", "", false}},
  };
  // The trace names the failing case by its expected type and value, because the table holds no
  // index.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.row.type + " " + c.row.value);
    const QoSGridRow row = RuleToRow(c.rule);
    EXPECT_EQ(row.cap, c.row.cap);
    EXPECT_EQ(row.type, c.row.type);
    EXPECT_EQ(row.value, c.row.value);
    EXPECT_EQ(row.valueReadOnly, c.row.valueReadOnly);
  }
  // A rule of two classifiers shows its CAP alone; read back it is refused as empty.
  TClassifierRuleSet two;
  // Two classifiers in one set: a VLAN ID and a TCP destination port.
  two.AddNumberRule(R::CLASSIF_RULE_VLAN_ID, 5u);
  two.AddNumberRule(R::CLASSIF_RULE_TCP_DPORT, 80u);
  TQoSRule rule;
  rule.SetPriority(TQoSRule::CAP_2);
  rule.SetClassifierRuleSet(two);
  // The row keeps only the CAP. The grid has one type and one value per row, so it cannot show two
  // classifiers.
  const QoSGridRow row = RuleToRow(rule);
  EXPECT_EQ(row.cap, "2");
  EXPECT_EQ(row.type, "");
  EXPECT_EQ(row.value, "");
  std::vector<TQoSRule> rules;
  std::string message;
  // With type and value empty, the row cannot rebuild the rule. A rule of several classifiers
  // therefore does not survive a trip through the grid.
  EXPECT_FALSE(RowsToRules({row}, rules, message));
  EXPECT_EQ(message, "QoS rule value is empty");
}

// Each case is a grid row, the refusal message expected (empty means the row reads), the CAP, the
// classifier id as a number and the packed value. "12.9" truncates to 12 and packs big-endian as
// {0, 12}. A CAP of "x" or "" reads as 3. "0x10203" packs into three bytes {1, 2, 3}. Protocol
// names match in any case. A full DSCP mask (0x3F) collapses to the single byte 184, while mask
// 0x3c keeps a second byte, 240. In the grid, "0x2E" alone is refused even though "46" is read.
// Types with read-only values ignore the typed text.
TEST(QoSGridRows, RowsReadBackIntoRules) {
  const struct {
    QoSGridRow row;
    std::string message;  // empty: read
    int cap;
    int id;
    std::vector<uint8_t> packed;
  } cases[] = {
      {{"0", "TCP Dest Port", "12.9"}, "", 0, 13, {0, 12}},
      {{"2", "VLAN ID", "4095"}, "", 2, 3, {0x0F, 0xFF}},
      {{"x", "VLAN ID", "7"}, "", 3, 3, {0, 7}},
      {{"", "VLAN ID", "7"}, "", 3, 3, {0, 7}},
      {{"0", "IPv6 Flow Label", "0x10203"}, "", 0, 9, {1, 2, 3}},
      {{"0", "IPv4 Protocol", "icmp"}, "", 0, 5, {1}},
      {{"0", "IPv4 Protocol", "IcMp"}, "", 0, 5, {1}},
      {{"0", "IPv4 Protocol", "47"}, "", 0, 5, {47}},
      {{"0", "DSCP IPv4", "EF-Telephony (46)"}, "", 0, 18, {184}},
      {{"0", "DSCP IPv4", "46"}, "", 0, 18, {184}},
      {{"0", "DSCP IPv4", "0x2E:0x3F"}, "", 0, 18, {184}},
      {{"0", "DSCP IPv4", "46:0x3c"}, "", 0, 18, {184, 240}},
      {{"0", "Eth Dest Address", "00:11:22:33:44:55"}, "", 0, 0, {0, 0x11, 0x22, 0x33, 0x44, 0x55}},
      {{"0", "IPv4 Source Address", "192.168.1.1"}, "", 0, 6, {192, 168, 1, 1}},
      {{"0", "MCAST IGMP/MLD", ""}, "", 0, 24, {1, 0, 0x5E, 0, 2}},
      {{"0", "MCAST Address IPv6", "anything"}, "", 0, 17, {0x33, 0x33}},
      {{"0", "Unicast Address", ""}, "", 0, 21, {0}},
      {{"0", "VLAN ID", ""}, "QoS rule value is empty", 0, 0, {}},
      {{"0", "", ""}, "QoS rule value is empty", 0, 0, {}},
      {{"0", "VLAN ID", "ten"}, "Cannot parse entered value", 0, 0, {}},
      {{"0", "VLAN ID", "inf"}, "Cannot parse entered value", 0, 0, {}},
      {{"0", "VLAN ID", "1e20"}, "Cannot parse entered value", 0, 0, {}},
      {{"0", "VLAN ID", "4294967296"}, "Cannot parse entered value", 0, 0, {}},
      {{"0", "IPv4 Protocol", "gre"}, "Cannot parse entered value", 0, 0, {}},
      {{"0", "DSCP IPv4", "0x2E"}, "Cannot parse entered value", 0, 0, {}},
      {{"0", "DSCP IPv4", "46:x"}, "Cannot parse entered value", 0, 0, {}},
      {{"0", "DSCP IPv4", "46:1:2"}, "Cannot parse entered value", 0, 0, {}},
      // A code point and its mask are 6 bits: at 63, just beyond, far beyond, and numbers whose low
      // bits would wrap to a small code (256 to 0, 100 to 36 in the DS byte, 0x40 to a mask of 0).
      {{"0", "DSCP IPv4", "63"}, "", 0, 18, {252}},
      {{"0", "DSCP IPv4", "0x3F:0x3F"}, "", 0, 18, {252}},
      {{"0", "DSCP IPv4", "46:63"}, "", 0, 18, {184}},
      {{"0", "DSCP IPv4", "64"}, "Cannot parse entered value", 0, 0, {}},
      {{"0", "DSCP IPv4", "100"}, "Cannot parse entered value", 0, 0, {}},
      {{"0", "DSCP IPv4", "256"}, "Cannot parse entered value", 0, 0, {}},
      {{"0", "DSCP IPv4", "-1"}, "Cannot parse entered value", 0, 0, {}},
      {{"0", "DSCP IPv4", "0x40:0x3F"}, "Cannot parse entered value", 0, 0, {}},
      {{"0", "DSCP IPv4", "46:0x40"}, "Cannot parse entered value", 0, 0, {}},
      {{"0", "DSCP IPv4", "46:64"}, "Cannot parse entered value", 0, 0, {}},
      {{"0", "DSCP IPv4", "46:256"}, "Cannot parse entered value", 0, 0, {}},
      {{"0", "Eth Dest Address", "00-11-22-33-44-55"}, "Bad format", 0, 0, {}},
      {{"0", "Eth Dest Address", "0:0:0:0:0:0"}, "Invalid value", 0, 0, {}},
      {{"0", "IPv4 Dest Address", "1.2.3"}, "Bad format", 0, 0, {}},
      {{"0", "IPv4 Dest Address", "255.255.255.255"}, "Invalid value", 0, 0, {}},
      {{"0", "IPv6 Dest Address", "fe80::202:b3ff:fe1e:8329"}, "IPv6 address is bad formatted", 0, 0, {}},
  };
  // For each row, read must be true exactly when no message is expected, and the message must
  // match either way.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.row.type + " '" + c.row.value + "'");
    std::vector<TQoSRule> rules;
    std::string message;
    const bool read = RowsToRules({c.row}, rules, message);
    EXPECT_EQ(read, c.message.empty());
    EXPECT_EQ(message, c.message);
    // Refused rows end here. The checks below the loop only make sense for a rule that was built.
    if (!read) continue;
    ASSERT_EQ(rules.size(), 1u);
    EXPECT_EQ(rules[0].GetPriority(), c.cap);
    TClassifierRuleSet set;
    rules[0].GetClassifierRuleSet(set);
    // A grid row must always give exactly one classifier, of the expected id.
    ASSERT_EQ(set.GetNumOfRules(), 1);
    EXPECT_EQ(set.GetRule(0), c.id);
    EXPECT_EQ(Packed(rules[0]), c.packed);
  }
  // A row that does not read stops at that row; the rules before it stay.
  std::vector<TQoSRule> rules;
  std::string message;
  // The second row is empty, so reading stops there. The first row's rule stays in `rules` and the
  // third row is never read, which gives a count of 1.
  EXPECT_FALSE(RowsToRules({{"0", "VLAN ID", "1"}, {"0", "VLAN ID", ""}, {"0", "VLAN ID", "3"}}, rules, message));
  EXPECT_EQ(rules.size(), 1u);
}

// Per number field: its top, just beyond, far beyond and -1, typed in a grid row and in the Add
// dialog. Beyond the field is refused in both, never cut to the low bits (70000 would be port 4464).
// A VLAN ID above 4095 matches no frame. Real numbers still truncate toward zero.
TEST(QoSRuleNumbers, BeyondTheFieldIsRefusedInTheGridAndTheAddDialog) {
  // Each case is a type, the text typed and the expected packing; an empty packing means refusal
  // in both paths. VLAN ID 4095 packs as {0x0F, 0xFF} and 4096 is refused. "4095.9" truncates to
  // 4095. The flow label top is 16777215, which is 0xFFFFFF in its three bytes.
  const struct {
    const char* type;
    const char* typed;
    std::vector<uint8_t> packed;  // empty: refused
  } cases[] = {
      {"VLAN ID", "4095", {0x0F, 0xFF}},
      {"VLAN ID", "4096", {}},
      {"VLAN ID", "70000", {}},
      {"VLAN ID", "65536", {}},
      {"VLAN ID", "-1", {}},
      {"VLAN ID", "4095.9", {0x0F, 0xFF}},
      {"TCP Dest Port", "65535", {0xFF, 0xFF}},
      {"TCP Dest Port", "65536", {}},
      {"TCP Dest Port", "70000", {}},
      {"TCP Dest Port", "-1", {}},
      {"UDP Source Port", "65535", {0xFF, 0xFF}},
      {"UDP Source Port", "65536", {}},
      {"IPv4 Protocol", "255", {0xFF}},
      {"IPv4 Protocol", "256", {}},
      {"IPv4 Protocol", "300", {}},
      {"IPv4 Protocol", "-1", {}},
      {"VLAN User Priority", "255", {0xFF}},
      {"VLAN User Priority", "256", {}},
      {"IPv6 Flow Label", "16777215", {0xFF, 0xFF, 0xFF}},
      {"IPv6 Flow Label", "16777216", {}},
      {"IPv6 Flow Label", "-1", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.type) + " '" + c.typed + "'");
    // Whether a value should fit comes from the table alone, so one case drives both the grid path
    // and the dialog path.
    const bool fits = !c.packed.empty();
    std::vector<TQoSRule> rules;
    std::string message;
    // The grid path, with CAP "1". A refused row gives "Cannot parse entered value".
    EXPECT_EQ(RowsToRules({{"1", c.type, c.typed}}, rules, message), fits);
    EXPECT_EQ(message, fits ? "" : "Cannot parse entered value");
    // The packing is compared only when exactly one rule came back, so a wrong count cannot index
    // past the vector.
    if (fits && rules.size() == 1) { EXPECT_EQ(Packed(rules[0]), c.packed); }
    // The protocol is typed after "Enter Manually..." (list entry 4).
    const QoSAddRuleRules::Outcome out = QoSAddRuleRules::Compose(1, c.type, c.typed, 4);
    // The dialog refuses the same values with a different text, "Must enter a correct value", and
    // a warning box.
    EXPECT_EQ(out.created, fits);
    EXPECT_EQ(out.message, fits ? "" : "Must enter a correct value");
    EXPECT_EQ(out.box, fits ? QoSAddRuleRules::BOX_NONE : QoSAddRuleRules::BOX_WARNING);
    if (out.created) { EXPECT_EQ(Packed(out.rule), c.packed); }
  }
  // A value as the image holds it is read as stored: an earlier version stored VLAN ID 4097, and an
  // OK that leaves it (its CAP changed, rows around it deleted) keeps it.
  const TQoSRule kept = Rule(2, R::CLASSIF_RULE_VLAN_ID, {0x10, 0x01});
  const QoSGridRow shown = RuleToRow(kept);
  ASSERT_EQ(shown.value, "4097");
  std::vector<TQoSRule> rules;
  std::string message;
  // The fourth argument holds the rows as shown before editing. The edited row has the same type
  // and value as the shown row and only its CAP is different, and it reads back as stored. The
  // unrelated "x" row among the shown rows does not get in the way.
  EXPECT_TRUE(RowsToRules({{"0", "VLAN ID", "4097"}}, rules, message, {{"x", "VLAN ID", "5"}, shown}));
  ASSERT_EQ(rules.size(), 1u);
  // The stored bytes come back unchanged, not refused and not cut to 12 bits.
  EXPECT_EQ(Packed(rules[0]), (std::vector<uint8_t>{0x10, 0x01}));
  // 4098 is not among the shown values, so it is read as typed and refused like any value beyond
  // 4095.
  EXPECT_FALSE(RowsToRules({{"2", "VLAN ID", "4098"}}, rules, message, {shown}));  // typed: refused
  EXPECT_EQ(message, "Cannot parse entered value");
}

// Quota lists hold five numbers. `roomy` allows 9 of each, and `twoPorts` lowers only the last to
// 2. Two IGMP rules break uniqueness, but two VLAN rules do not. Three TCP destination port rules
// exceed a last quota of 2. One port rule passes a list whose only nonzero quota is the last, 3,
// so that rule counts against the fifth quota.
TEST(QoSRuleChecks, UniquenessThenLevels) {
  const TQoSRule igmp = Rule(0, R::CLASSIF_RULE_MCAST_IGMP, {1, 0, 0x5E, 0, 2});
  const TQoSRule vlan = Rule(0, R::CLASSIF_RULE_VLAN_ID, {0, 5});
  const TQoSRule port = Rule(0, R::CLASSIF_RULE_TCP_DPORT, {0, 80});
  qos_utils::qos_rule_levels_t roomy = {9, 9, 9, 9, 9};
  qos_utils::qos_rule_levels_t twoPorts = {9, 9, 9, 9, 2};
  std::string message;
  std::vector<TQoSRule> rules = {igmp, vlan, igmp};
  EXPECT_FALSE(CheckRules(roomy, rules, message));
  EXPECT_EQ(message, "Cannot set more than one 'MCAST IGMP/MLD' rule");
  qos_utils::ClassifRuleId id = R::CLASSIF_RULE_NONE;
  // Besides refusing, the uniqueness check reports the id of the duplicated multicast type through
  // `id`, which starts as NONE.
  EXPECT_FALSE(qos_utils::CheckMCastRulesAreUnique(rules, id));
  EXPECT_EQ(id, R::CLASSIF_RULE_MCAST_IGMP);
  rules = {vlan, vlan, igmp};
  EXPECT_TRUE(CheckRules(roomy, rules, message));
  rules = {port, port, port};
  // The level check alone refuses the three ports, and CheckRules reports the same refusal with
  // its own message.
  EXPECT_FALSE(qos_utils::CheckQoSRulesMatchRuleLevels(twoPorts, rules));
  EXPECT_FALSE(CheckRules(twoPorts, rules, message));
  EXPECT_EQ(message, "QoS rules does not match rule levels");
  rules = {port};
  qos_utils::qos_rule_levels_t threePorts = {0, 0, 0, 0, 3};
  EXPECT_TRUE(qos_utils::CheckQoSRulesMatchRuleLevels(threePorts, rules));
  // A rule without a classifier counts against no quota.
  rules = {TQoSRule(), TQoSRule()};
  qos_utils::qos_rule_levels_t none = {0, 0, 0, 0, 0};
  // With every quota at 0, two rules that have no classifier still pass.
  EXPECT_TRUE(qos_utils::CheckQoSRulesMatchRuleLevels(none, rules));
}

// TypeNames(false) gives 26 names and TypeNames(true) gives 23. The loop at 560 shows that the
// three names it lists are missing from the second list, which accounts for the difference of 3.
TEST(QoSAddRule, TypeListsAndValueControls) {
  const std::vector<std::string> k3 = QoSAddRuleRules::TypeNames(false);
  const std::vector<std::string> k7 = QoSAddRuleRules::TypeNames(true);
  ASSERT_EQ(k3.size(), 26u);
  ASSERT_EQ(k7.size(), 23u);
  EXPECT_EQ(k3[0], "Eth Dest Address");
  EXPECT_EQ(k3[16], "MCAST Address IPv4");
  EXPECT_EQ(k3[17], "MCAST Address IPv6");
  EXPECT_EQ(k3[18], "DSCP IPv4");
  EXPECT_EQ(k3[25], "Special packets L2/ARP");
  for (const char* gone : {"MCAST Address IPv4", "MCAST Address IPv6", "Unicast Address"})
    for (const std::string& name : k7) EXPECT_NE(name, gone);

  // ControlsFor says which dialog controls a classifier uses. DSCP enables both text and list,
  // with 20 entries and none preselected (-1). The protocol uses only the list, with TCP (0)
  // preselected. IGMP uses neither control, and VLAN ID uses text only, with an empty list.
  auto dscp = QoSAddRuleRules::ControlsFor(R::CLASSIF_RULE_DSCP_IPv4);
  EXPECT_TRUE(dscp.textEnabled);
  EXPECT_TRUE(dscp.listEnabled);
  ASSERT_EQ(dscp.listItems.size(), 20u);
  EXPECT_EQ(dscp.listItems[1], "EF-Telephony (46)");
  EXPECT_EQ(dscp.listSelection, -1);
  auto prot = QoSAddRuleRules::ControlsFor(R::CLASSIF_RULE_IPV4_PROT);
  EXPECT_FALSE(prot.textEnabled);
  EXPECT_TRUE(prot.listEnabled);
  EXPECT_EQ(prot.listItems, (std::vector<std::string>{"TCP", "UDP", "IGMP", "ICMP", "Enter Manually..."}));
  EXPECT_EQ(prot.listSelection, 0);
  auto special = QoSAddRuleRules::ControlsFor(R::CLASSIF_RULE_MCAST_IGMP);
  EXPECT_FALSE(special.textEnabled);
  EXPECT_FALSE(special.listEnabled);
  auto number = QoSAddRuleRules::ControlsFor(R::CLASSIF_RULE_VLAN_ID);
  EXPECT_TRUE(number.textEnabled);
  EXPECT_FALSE(number.listEnabled);
  EXPECT_TRUE(number.listItems.empty());
}

// Compose takes the CAP, the type name, the text and a list index, where -1 means no list choice.
// Protocol list 1 gives UDP (17) and ignores the text "99". Only entry 4 reads the text, and there
// "tcp" is refused, although the grid accepts names. A DSCP list choice with empty text gives 184,
// but text such as "x" or "100" is still read and refused when a list entry is chosen. Unlike the
// grid, the dialog accepts "0x2E" alone. Address format errors give BOX_FAILED, a compressed IPv6
// address gives BOX_WARNING_OVER, and numbers give BOX_WARNING.
TEST(QoSAddRule, ComposedRulesAndRefusals) {
  using B = QoSAddRuleRules;
  const struct {
    int cap;
    const char* type;
    const char* text;
    int list;
    const char* message;  // empty: created
    B::Box box;
    std::vector<uint8_t> packed;
  } cases[] = {
      {2, "Eth Dest Address", "00:11:22:33:44:55", -1, "", B::BOX_NONE, {0, 0x11, 0x22, 0x33, 0x44, 0x55}},
      {0, "Eth Dest Address", "", -1, "Invalid value", B::BOX_FAILED, {}},
      {0, "Eth Source Address", "00-11-22-33-44-55", -1, "Bad format", B::BOX_FAILED, {}},
      {0, "Eth Source Address", "0:0:0:0:0:0", -1, "Invalid value", B::BOX_FAILED, {}},
      {0, "IPv4 Protocol", "99", 1, "", B::BOX_NONE, {17}},
      {0, "IPv4 Protocol", "", 0, "", B::BOX_NONE, {6}},
      {0, "IPv4 Protocol", "", 2, "", B::BOX_NONE, {2}},
      {0, "IPv4 Protocol", "", 3, "", B::BOX_NONE, {1}},
      {0, "IPv4 Protocol", "47", 4, "", B::BOX_NONE, {47}},
      {0, "IPv4 Protocol", "tcp", 4, "Cannot get the entered value", B::BOX_WARNING, {}},
      {0, "IPv4 Protocol", "", 4, "Must enter a correct value", B::BOX_WARNING, {}},
      {0, "IPv4 Source Address", "192.168.1.1", -1, "", B::BOX_NONE, {192, 168, 1, 1}},
      {0, "IPv4 Source Address", "", -1, "Invalid value", B::BOX_FAILED, {}},
      {0, "IPv4 Dest Address", "1.2.3.256", -1, "Bad format", B::BOX_FAILED, {}},
      {0, "IPv4 Dest Address", "255.255.255.255", -1, "Invalid value", B::BOX_FAILED, {}},
      {0, "IPv6 Dest Address", "fe80:0000:0000:0000:0202:b3ff:fe1e:8329", -1, "", B::BOX_NONE,
       {0xfe, 0x80, 0, 0, 0, 0, 0, 0, 2, 2, 0xb3, 0xff, 0xfe, 0x1e, 0x83, 0x29}},
      {0, "IPv6 Dest Address", "fe80::202:b3ff:fe1e:8329", -1, "IPv6 address is bad formatted", B::BOX_WARNING_OVER, {}},
      {0, "IPv6 Source Address", "", -1, "Must enter a correct value", B::BOX_WARNING, {}},
      {0, "DSCP IPv4", "", 1, "", B::BOX_NONE, {184}},
      {0, "DSCP IPv4", "46", -1, "", B::BOX_NONE, {184}},
      {0, "DSCP IPv4", "46:0x3c", -1, "", B::BOX_NONE, {184, 240}},
      {0, "DSCP IPv4", "0x2E", -1, "", B::BOX_NONE, {184}},
      {0, "DSCP IPv4", "46:x", -1, "Must enter a correct value for the mask", B::BOX_WARNING, {}},
      {0, "DSCP IPv4", "x", 1, "Must enter a correct value", B::BOX_WARNING, {}},
      {0, "DSCP IPv4", "", -1, "Must enter a correct value", B::BOX_WARNING, {}},
      {0, "DSCP IPv4", "63", -1, "", B::BOX_NONE, {252}},
      {0, "DSCP IPv4", "46:0x3f", -1, "", B::BOX_NONE, {184}},
      {0, "DSCP IPv4", "64", -1, "Must enter a correct value", B::BOX_WARNING, {}},
      {0, "DSCP IPv4", "100", 1, "Must enter a correct value", B::BOX_WARNING, {}},
      {0, "DSCP IPv4", "256", -1, "Must enter a correct value", B::BOX_WARNING, {}},
      {0, "DSCP IPv4", "0x40", -1, "Must enter a correct value", B::BOX_WARNING, {}},
      {0, "DSCP IPv4", "-1", -1, "Must enter a correct value", B::BOX_WARNING, {}},
      {0, "DSCP IPv4", "100:0x3f", -1, "Must enter a correct value", B::BOX_WARNING, {}},
      {0, "DSCP IPv4", "46:0x40", -1, "Must enter a correct value for the mask", B::BOX_WARNING, {}},
      {0, "DSCP IPv4", "46:64", -1, "Must enter a correct value for the mask", B::BOX_WARNING, {}},
      {0, "DSCP IPv4", "46:256", -1, "Must enter a correct value for the mask", B::BOX_WARNING, {}},
      {0, "VLAN ID", "4095", -1, "", B::BOX_NONE, {0x0F, 0xFF}},
      {0, "VLAN ID", "10.9", -1, "", B::BOX_NONE, {0, 10}},
      {0, "VLAN ID", "", -1, "Must enter a correct value", B::BOX_WARNING, {}},
      {0, "VLAN ID", "ten", -1, "Cannot get the entered value", B::BOX_WARNING, {}},
      {0, "VLAN ID", "nan", -1, "Cannot get the entered value", B::BOX_WARNING, {}},
      {0, "VLAN ID", "1e10", -1, "Cannot get the entered value", B::BOX_WARNING, {}},
      {3, "MCAST IGMP/MLD", "whatever", -1, "", B::BOX_NONE, {1, 0, 0x5E, 0, 2}},
      {1, "MCAST Address IPv4 Unmanaged", "", -1, "", B::BOX_NONE, {1, 0, 0x5E}},
      {1, "MCAST Address IPv6 Managed", "", -1, "", B::BOX_NONE, {0x33, 0x33}},
      {1, "Special packets L2/ARP", "", -1, "", B::BOX_NONE, {0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.type) + " '" + c.text + "' " + std::to_string(c.list));
    const B::Outcome out = B::Compose(c.cap, c.type, c.text, c.list);
    // An empty message string, whose first character is 0, marks a case where the rule must be
    // created.
    EXPECT_EQ(out.created, *c.message == 0);
    EXPECT_EQ(out.message, c.message);
    EXPECT_EQ(out.box, c.box);
    if (!out.created) continue;
    EXPECT_EQ(out.rule.GetPriority(), c.cap);
    TClassifierRuleSet set;
    out.rule.GetClassifierRuleSet(set);
    ASSERT_EQ(set.GetNumOfRules(), 1);
    // The classifier must be the one that GetClassifRuleId maps the type name to, so the dialog
    // and the name lookup agree.
    EXPECT_EQ(set.GetRule(0), qos_utils::GetClassifRuleId(std::string(c.type)));
    EXPECT_EQ(Packed(out.rule), c.packed);
  }
}

// A loaded fixture image of the kind and revision with the QoS helper's parameters.
struct QoSImage {
  // A scratch directory for the image file that the constructor loads.
  testsupport::ScratchDir dir;
  CustomParamContainer container;
  QoSCustomHelper helper;
  // Loads "image.bin" for the flash kind and revision into the container and the helper, so that
  // QoS block parameters can be read and written.
  QoSImage(t_flash_type kind, uint32_t revision) {
    windowtest::LoadFixtureImage(dir, "image.bin", container, helper, kind, revision);
  }
  // Copies a parameter's current bytes. The result of GetParamValue is not checked; `v` starts
  // empty.
  std::vector<uint8_t> Value(t_param p) {
    std::vector<uint8_t> v;
    container.GetParamValue(p, v);
    return v;
  }
};

// One row per image: the manufacturer support level, the parameter for the user block, the first
// manufacturer parameter, whether the manufacturer block is split, both block sizes and the rules
// per block. K3 blocks are 1300 bytes for 52 rules and K7 blocks are 1000 bytes for 40 rules, both
// 25 bytes a rule. For 32596, both selections name the same parameter and the manufacturer size is
// 0. For 33843, the 1300 manufacturer bytes are split 900 into _1 and 400 into _2.
TEST(QoSBlockParams, SelectionReadAndWritePerImage) {
  const struct {
    t_flash_type kind;
    uint32_t revision;
    int support;
    t_param user;
    t_param manufacturer;  // first parameter of the manufacturer selection
    bool split;
    size_t userSize;
    size_t manufacturerSize;
    unsigned maxRules;
  } cases[] = {
      {FLASH_TYPE_K3_PARAMCONFIG, 32596, 0, connectionmgr_connection_data, connectionmgr_connection_data, false, 1300, 0, 52},
      {FLASH_TYPE_K3_PARAMCONFIG, 33832, 1, connectionmgr_connection_data_user,
       connectionmgr_connection_data_manufacturer, false, 1300, 1300, 52},
      {FLASH_TYPE_K3_PARAMCONFIG, 33843, 2, connectionmgr_connection_data_user,
       connectionmgr_connection_data_manufacturer_1, true, 1300, 1300, 52},
      {FLASH_TYPE_K7_PARAMCONFIG, 14017, 1, connectionmgr_connection_data_user,
       connectionmgr_connection_data_manufacturer, false, 1000, 1000, 40},
  };
  // One command serializes for every image. SerializeQoS is given the copy `list`, so userRules
  // and manufacturerRules stay intact for the comparisons at the end.
  QoSCommand command;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.revision);
    QoSImage image(c.kind, c.revision);
    // The support level depends only on the image's flash channel and the revision.
    EXPECT_EQ(QoSBlockParams::ManufacturerSupport(image.container.GetFlashChannel(), c.revision), c.support);
    engine_app::tS_QoSConnectionDataParamInfo user, manufacturer;
    // Both selections must succeed on every image, even one with support 0.
    ASSERT_TRUE(QoSBlockParams::Selection(&image.container, QoSBlockParams::LEVEL_USER, user));
    ASSERT_TRUE(QoSBlockParams::Selection(&image.container, QoSBlockParams::LEVEL_MANUFACTURER, manufacturer));
    EXPECT_EQ(user.first, c.user);
    EXPECT_FALSE(user.split);
    EXPECT_EQ(manufacturer.first, c.manufacturer);
    EXPECT_EQ(manufacturer.split, c.split);
    if (c.split) { EXPECT_EQ(manufacturer.second, connectionmgr_connection_data_manufacturer_2); }
    // The rule count follows the channel and revision of the user selection.
    EXPECT_EQ(RulesInBlock(user), c.maxRules);

    // Pack a list into each block, write it, read the blocks back and unpack them.
    const std::vector<TQoSRule> userRules = {Rule(1, R::CLASSIF_RULE_VLAN_ID, {0, 5}), Dscp(184, 240)};
    const std::vector<TQoSRule> manufacturerRules = {Rule(3, R::CLASSIF_RULE_MCAST_IGMP, {1, 0, 0x5E, 0, 2})};
    std::vector<TQoSRule> list = userRules;
    std::vector<uint8_t> block;
    // The serialized block always has the full size of the parameter (for example 1300 bytes),
    // however few rules it holds.
    ASSERT_EQ(command.SerializeQoS(user, list, block), QoSCommand::kDone);
    ASSERT_EQ(block.size(), c.userSize);
    QoSBlockParams::WriteBlock(&image.container, QoSBlockParams::LEVEL_USER, block);
    // Without manufacturer support, the manufacturer selection names the user's parameter. Writing
    // it would overwrite the user block, so it is skipped.
    if (c.support != 0) {
      list = manufacturerRules;
      ASSERT_EQ(command.SerializeQoS(manufacturer, list, block), QoSCommand::kDone);
      ASSERT_EQ(block.size(), c.manufacturerSize);
      QoSBlockParams::WriteBlock(&image.container, QoSBlockParams::LEVEL_MANUFACTURER, block);
      if (c.split) {
        // The first 900 bytes go into _1 and the remaining 400 into _2.
        EXPECT_EQ(image.Value(connectionmgr_connection_data_manufacturer_1), std::vector<uint8_t>(block.begin(), block.begin() + 900));
        EXPECT_EQ(image.Value(connectionmgr_connection_data_manufacturer_2), std::vector<uint8_t>(block.begin() + 900, block.end()));
        // A split block of another size is not written.
        QoSBlockParams::WriteBlock(&image.container, QoSBlockParams::LEVEL_MANUFACTURER, std::vector<uint8_t>(1000, 0x11));
        // _2 still holds the earlier tail rather than 0x11 bytes, which shows that the 1000-byte
        // block wrote nothing.
        EXPECT_EQ(image.Value(connectionmgr_connection_data_manufacturer_2), std::vector<uint8_t>(block.begin() + 900, block.end()));
      }
    }
    std::vector<uint8_t> userBytes, manufacturerBytes;
    // Reads both blocks back. The manufacturer bytes are empty where the table gives a size of 0.
    ASSERT_TRUE(QoSBlockParams::ReadBlocks(&image.container, userBytes, manufacturerBytes));
    EXPECT_EQ(userBytes.size(), c.userSize);
    EXPECT_EQ(manufacturerBytes.size(), c.manufacturerSize);
    std::vector<TQoSRule> back;
    ASSERT_TRUE(command.DeserializeQoS(userBytes, user, back));
    // The rules that come back must equal, in order, the rules packed at the start.
    EXPECT_TRUE(back == userRules);
    if (c.support != 0) {
      back.clear();
      ASSERT_TRUE(command.DeserializeQoS(manufacturerBytes, manufacturer, back));
      EXPECT_TRUE(back == manufacturerRules);
    }
  }
}

TEST(QoSBlockParams, NoImageNoSelection) {
  // A container with no image loaded gives no selection.
  CustomParamContainer empty;
  engine_app::tS_QoSConnectionDataParamInfo info;
  EXPECT_FALSE(QoSBlockParams::Selection(&empty, 0, info));
  // A null container is refused in the same way, not dereferenced.
  EXPECT_FALSE(QoSBlockParams::Selection(nullptr, 0, info));
  std::vector<uint8_t> a, b;
  EXPECT_FALSE(QoSBlockParams::ReadBlocks(&empty, a, b));
  // A 1000-byte block (40 rules) from K7 revision 7997 on.
  info.channel = PARAM_CHANNEL_K7;
  // Revision 7996, one below the limit, still gives 52 rules, so the limit is exact.
  info.svnRevision = 7996;
  EXPECT_EQ(RulesInBlock(info), 52u);
  info.svnRevision = 7997;
  EXPECT_EQ(RulesInBlock(info), 40u);
}

}  // namespace
