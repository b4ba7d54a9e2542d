// QoS rules and the QoS command: value packing per rule kind, DSCP masks, the four places and 16 value
// bytes, equality; rule blocks built and read back for both block forms, the form chosen by revision
// (on a small fixture registry, since no registered K7 table is old enough for the 1300-byte form), and
// the blocks that must be refused.
#include <gtest/gtest.h>

#include <ostream>

#include <cstring>
#include <vector>

#include "ParamDescriptorFactory.h"
#include "ParamDescriptorLib.h"
#include "core/transactions/QoSCommand.h"
#include "core/transactions/QoSRule.h"

namespace {

using namespace engine_app;
using Set = TClassifierRuleSet;
using Bytes = std::vector<uint8_t>;

// Copies the set's packed value bytes into a vector. The buffer is 16 bytes because a set never
// holds more than 16 value bytes. GetValue sets n to the number of bytes used.
Bytes Packed(const Set& s) {
  uint8_t b[16];
  uint8_t n = 0;
  s.GetValue(b, n);
  return Bytes(b, b + n);
}

// --- classifier sets

TEST(TxnQoSRuleSet, NumberRulesAreBigEndianInTheRulesWidth) {
  Set s;
  // Each number is cut to its rule's width, keeping the low bytes in big-endian order. 0x12345605
  // becomes 05, 0x12345678 becomes 56 78 in two bytes, and the same value becomes 34 56 78 in
  // three bytes.
  EXPECT_EQ(s.AddNumberRule(Set::CLASSIF_RULE_VLAN_PRIORITY, 0x12345605u), Set::ADD_OK);  // 1 byte
  EXPECT_EQ(s.AddNumberRule(Set::CLASSIF_RULE_VLAN_ID, 0x12345678u), Set::ADD_OK);        // 2 bytes
  EXPECT_EQ(s.AddNumberRule(Set::CLASSIF_RULE_IPV6_FLOW_LABEL, 0x12345678u), Set::ADD_OK);  // 3 bytes
  // The packed values are placed end to end with no separators, so their positions depend only on
  // the widths of the rules before them.
  EXPECT_EQ(Packed(s), (Bytes{0x05, 0x56, 0x78, 0x34, 0x56, 0x78}));
  uint32_t v = 0;
  ASSERT_TRUE(s.GetValue(1, v));
  EXPECT_EQ(v, 0x5678u);
  ASSERT_TRUE(s.GetValue(2, v));
  EXPECT_EQ(v, 0x345678u);
  // Indexes 0 to 2 are filled. Index 3 lies within the four places but holds no rule, while index
  // 7 lies beyond the places. Both give CLASSIF_RULE_NONE and a rule type of 0.
  EXPECT_FALSE(s.GetValue(3, v));  // beyond the rule count
  EXPECT_EQ(s.GetRule(3), Set::CLASSIF_RULE_NONE);
  EXPECT_EQ(s.GetRule(7), Set::CLASSIF_RULE_NONE);
  EXPECT_EQ(s.GetRuleType(7), 0);
  // A 5-byte rule is not a number of 1 to 4 bytes; a MAC rule neither.
  EXPECT_EQ(s.AddNumberRule(Set::CLASSIF_RULE_MCAST_IGMP, 1), Set::ADD_REFUSED);
  // Refused additions leave the set as it was, so the count stays at three.
  EXPECT_EQ(s.AddNumberRule(Set::CLASSIF_RULE_ETH_DA, 1), Set::ADD_REFUSED);
  EXPECT_EQ(s.GetNumOfRules(), 3);
}

// GetRuleType reports 1 for a MAC rule and 2 for an IP address rule. A value can be read back only
// into a buffer of exactly the rule's size.
TEST(TxnQoSRuleSet, AddressRulesTakeExactlyTheirSize) {
  const uint8_t mac[6] = {0x00, 0x1B, 0x2C, 0x3D, 0x4E, 0x5F};
  const uint8_t ip4[4] = {192, 168, 1, 20};
  Set s;
  EXPECT_EQ(s.AddEthAddrRule(Set::CLASSIF_RULE_ETH_SA, mac), Set::ADD_OK);
  EXPECT_EQ(s.AddIPAddrRule(Set::CLASSIF_RULE_IPV4_DA, ip4, 4), Set::ADD_OK);
  EXPECT_EQ(s.GetRuleType(0), 1);
  EXPECT_EQ(s.GetRuleType(1), 2);
  uint8_t m[6], a[4], a16[16];
  ASSERT_TRUE(s.GetValue(0, m));
  EXPECT_EQ(0, std::memcmp(m, mac, 6));
  ASSERT_TRUE(s.GetValue(1, a));
  EXPECT_EQ(0, std::memcmp(a, ip4, 4));
  // The 4-byte IPv4 rule cannot be read into a 16-byte buffer, so the call fails instead of
  // padding.
  EXPECT_FALSE(s.GetValue(1, a16));  // not a 16-byte rule
  // A length that is not the rule's size, an address kind that is not the rule's: refused, unchanged.
  const Set before = s;
  // An IPv6 rule given 4 bytes is refused because the length must equal the rule's own size.
  EXPECT_EQ(s.AddIPAddrRule(Set::CLASSIF_RULE_IPV6_SA, ip4, 4), Set::ADD_REFUSED);
  EXPECT_EQ(s.AddIPAddrRule(Set::CLASSIF_RULE_VLAN_ID, ip4, 2), Set::ADD_REFUSED);
  EXPECT_EQ(s.AddEthAddrRule(Set::CLASSIF_RULE_IPV4_SA, mac), Set::ADD_REFUSED);
  // Identifier 26 is not accepted as a raw-bytes rule. The copy taken just before shows that none
  // of these refusals changed the set.
  EXPECT_EQ(s.AddRawBytesRule(static_cast<Set::ClassifRuleId>(26), mac), Set::ADD_REFUSED);
  EXPECT_TRUE(s == before);
  EXPECT_EQ(s.GetNumOfRules(), 2);
}

// raw is the DSCP value followed by its mask byte. length is the expected total of value bytes,
// and mask is what GetDSCPMask should report.
struct DscpCase {
  const char* name;
  Bytes raw;
  uint8_t length;
  uint8_t mask;
};
void PrintTo(const DscpCase& c, std::ostream* os) { *os << c.name; }

class TxnQoSDscp : public ::testing::TestWithParam<DscpCase> {};

// A mask of 0x3F or 0x00 is kept, so two value bytes are used. 0xFC is the default and 0xFF is
// filler: neither is stored, one byte is used, and both read back as 0xFC. In every case the value
// itself is the first raw byte.
TEST_P(TxnQoSDscp, MaskByteUnlessFillerOrDefault) {
  const DscpCase& c = GetParam();
  Set s;
  ASSERT_EQ(s.AddRawBytesRule(Set::CLASSIF_RULE_DSCP_IPv4, c.raw.data()), Set::ADD_OK);
  EXPECT_EQ(s.GetValueLength(), c.length);
  uint8_t mask = 0;
  s.GetDSCPMask(0, mask);
  EXPECT_EQ(mask, c.mask);
  uint32_t v = 0;
  ASSERT_TRUE(s.GetValue(0, v));
  EXPECT_EQ(v, c.raw[0]);
}

// The lambda names each instance after its case, and PrintTo makes failures show the same name.
INSTANTIATE_TEST_SUITE_P(Masks, TxnQoSDscp,
                         ::testing::Values(DscpCase{"mask_3f", {0x2E, 0x3F}, 2, 0x3F},
                                           DscpCase{"default_mask_fc", {0x2E, 0xFC}, 1, 0xFC},
                                           DscpCase{"filler_ff", {0x2E, 0xFF}, 1, 0xFC},
                                           DscpCase{"mask_00", {0xB8, 0x00}, 2, 0x00}),
                         [](const ::testing::TestParamInfo<DscpCase>& i) { return std::string(i.param.name); });

TEST(TxnQoSRuleSet, DscpMaskOnlyAsTheLastRule) {
  // A DSCP rule with its mask ends the set: a later value would be read where the mask lies.
  Set s;
  ASSERT_EQ(s.AddNumberRule(Set::CLASSIF_RULE_VLAN_PRIORITY, 3), Set::ADD_OK);
  // Here the mask 0xF0 is stored as a second value byte right after 0xB8.
  ASSERT_EQ(s.AddNumberRule(Set::CLASSIF_RULE_DSCP_IPv4, 0xB8, 0xF0), Set::ADD_OK);
  uint8_t mask = 0;
  s.GetDSCPMask(1, mask);
  EXPECT_EQ(mask, 0xF0);
  // The VLAN priority rule at index 0 is not a DSCP rule, and it reports the default mask 0xFC.
  s.GetDSCPMask(0, mask);
  EXPECT_EQ(mask, 0xFC);
  // A stored mask closes the set, so this rule is refused and the count stays at two.
  EXPECT_EQ(s.AddNumberRule(Set::CLASSIF_RULE_IPV4_PROT, 6), Set::ADD_REFUSED);
  EXPECT_EQ(s.GetNumOfRules(), 2);
  // Without a mask another rule may follow, and its value starts right after the DSCP value.
  Set t;
  ASSERT_EQ(t.AddNumberRule(Set::CLASSIF_RULE_DSCP_IPv4, 0xB8, 0xFC), Set::ADD_OK);  // default: no mask byte
  ASSERT_EQ(t.AddNumberRule(Set::CLASSIF_RULE_IPV4_PROT, 6), Set::ADD_OK);
  // With no mask byte stored, the protocol value 06 directly follows the DSCP value B8.
  EXPECT_EQ(Packed(t), (Bytes{0xB8, 0x06}));
  // The mask byte belongs to the DSCP rule only.
  EXPECT_EQ(Set().AddNumberRule(Set::CLASSIF_RULE_VLAN_PRIORITY, 1, 0x0F), Set::ADD_REFUSED);
}

TEST(TxnQoSRuleSet, FourPlacesAndSixteenValueBytes) {
  Set s;
  // Four rules fill all four places.
  for (int i = 0; i < 4; ++i) ASSERT_EQ(s.AddNumberRule(Set::CLASSIF_RULE_TCP_DPORT, 80u + i), Set::ADD_OK);
  const Set four = s;
  // A fifth rule gets ADD_FULL, whatever its kind, and the set keeps its four rules.
  EXPECT_EQ(s.AddNumberRule(Set::CLASSIF_RULE_TCP_SPORT, 1), Set::ADD_FULL);
  EXPECT_EQ(s.AddRawBytesRule(Set::CLASSIF_RULE_DSCP_IPv4, Bytes{1, 2}.data()), Set::ADD_FULL);
  EXPECT_TRUE(s == four);

  const uint8_t ip6[16] = {0x20, 0x01, 0x0d, 0xb8};
  Set t;
  ASSERT_EQ(t.AddIPAddrRule(Set::CLASSIF_RULE_IPV6_DA, ip6, 16), Set::ADD_OK);
  // The set still has three free places, but 16 + 1 = 17 value bytes would not fit. That gives
  // ADD_REFUSED, which is kept apart from ADD_FULL for places.
  EXPECT_EQ(t.AddNumberRule(Set::CLASSIF_RULE_VLAN_PRIORITY, 1), Set::ADD_REFUSED);  // 17 bytes
  Set u;
  const uint8_t mac[6] = {1, 2, 3, 4, 5, 6};
  const uint8_t ip4[4] = {10, 0, 0, 1};
  ASSERT_EQ(u.AddEthAddrRule(Set::CLASSIF_RULE_ETH_DA, mac), Set::ADD_OK);
  ASSERT_EQ(u.AddEthAddrRule(Set::CLASSIF_RULE_ETH_SA, mac), Set::ADD_OK);
  // 6 + 6 + 4 fills the 16 value bytes exactly.
  ASSERT_EQ(u.AddIPAddrRule(Set::CLASSIF_RULE_IPV4_SA, ip4, 4), Set::ADD_OK);  // exactly 16
  EXPECT_EQ(u.GetValueLength(), 16);
  // Only three places are taken, so this is ADD_REFUSED rather than ADD_FULL.
  EXPECT_EQ(u.AddNumberRule(Set::CLASSIF_RULE_UCAST_ADDR, 0), Set::ADD_REFUSED);
}

TEST(TxnQoSRule, EqualityFollowsPriorityOrderAndMasks) {
  // Builds a rule from IPv4 protocol 17, UDP port 5004 and DSCP 0x88 with the given mask. swapped
  // puts the first two rules in the opposite order.
  auto make = [](TQoSRule::CAP cap, bool swapped, uint8_t mask) {
    Set s;
    if (swapped) {
      s.AddNumberRule(Set::CLASSIF_RULE_UDP_DPORT, 5004);
      s.AddNumberRule(Set::CLASSIF_RULE_IPV4_PROT, 17);
    } else {
      s.AddNumberRule(Set::CLASSIF_RULE_IPV4_PROT, 17);
      s.AddNumberRule(Set::CLASSIF_RULE_UDP_DPORT, 5004);
    }
    s.AddNumberRule(Set::CLASSIF_RULE_DSCP_IPv4, 0x88, mask);
    TQoSRule r;
    r.SetPriority(cap);
    r.SetClassifierRuleSet(s);
    return r;
  };
  EXPECT_TRUE(make(TQoSRule::CAP_2, false, 0xF0) == make(TQoSRule::CAP_2, false, 0xF0));
  // The same rules in another order make a different set, so the rules are not equal.
  EXPECT_FALSE(make(TQoSRule::CAP_2, false, 0xF0) == make(TQoSRule::CAP_2, true, 0xF0));  // another order
  EXPECT_FALSE(make(TQoSRule::CAP_2, false, 0xF0) == make(TQoSRule::CAP_3, false, 0xF0));
  EXPECT_FALSE(make(TQoSRule::CAP_2, false, 0xF0) == make(TQoSRule::CAP_2, false, 0xE0));
  // The default mask and 0xFF are no mask.
  EXPECT_TRUE(make(TQoSRule::CAP_1, false, 0xFC) == make(TQoSRule::CAP_1, false, 0xFF));

  // Copies are deep: changing one leaves the other.
  TQoSRule a = make(TQoSRule::CAP_1, false, 0xF0);
  // b is copied from a. s gets its own copy of b's set, and adding to s touches neither rule.
  TQoSRule b = a;
  Set s;
  b.GetClassifierRuleSet(s);
  s.AddNumberRule(Set::CLASSIF_RULE_VLAN_PRIORITY, 1);  // refused anyway after a DSCP mask
  Set empty;
  // Only b is emptied. a must still compare unequal and keep its three classifiers: protocol, port
  // and DSCP.
  b.SetClassifierRuleSet(empty);
  EXPECT_FALSE(a == b);
  a.GetClassifierRuleSet(s);
  EXPECT_EQ(s.GetNumOfRules(), 3);
  // A rule built with the default constructor has priority CAP_0.
  EXPECT_EQ(TQoSRule().GetPriority(), TQoSRule::CAP_0);
}

// --- rule blocks

TQoSRule Rule(TQoSRule::CAP cap, const Set& s) {
  TQoSRule r;
  r.SetPriority(cap);
  r.SetClassifierRuleSet(s);
  return r;
}

// A K3 parameter set, at a revision whose descriptor yields the 1300-byte block.
tS_QoSConnectionDataParamInfo InfoK3() {
  tS_QoSConnectionDataParamInfo i;
  i.first = i.second = connectionmgr_connection_data;
  i.channel = PARAM_CHANNEL_K3;
  i.svnRevision = 32596;
  return i;
}

// A K7 parameter set, at a revision whose descriptor yields the 1000-byte block.
tS_QoSConnectionDataParamInfo InfoK7() {
  tS_QoSConnectionDataParamInfo i;
  i.first = i.second = connectionmgr_connection_data_user;
  i.channel = PARAM_CHANNEL_K7;
  i.svnRevision = 14017;
  return i;
}

TEST(TxnQoSCommand, RecordLayoutOfOneRule) {
  // Priority 3, identifiers 0 and 6, 10 value bytes, in the 1300-byte block.
  const uint8_t mac[6] = {0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0x01};
  const uint8_t ip[4] = {10, 0, 0, 1};
  Set s;
  s.AddEthAddrRule(Set::CLASSIF_RULE_ETH_DA, mac);
  s.AddIPAddrRule(Set::CLASSIF_RULE_IPV4_SA, ip, 4);
  std::vector<TQoSRule> rules = {Rule(TQoSRule::CAP_3, s)};
  Bytes block;
  QoSCommand q;
  ASSERT_EQ(q.SerializeQoS(InfoK3(), rules, block), QoSCommand::kDone);
  ASSERT_EQ(block.size(), 1300u);
  // One record is 25 bytes: 9 header bytes and 16 value bytes. Byte 1 is 0x14 for this form. Byte
  // 2 is 3 * 32 + 0x18 = 0x78, with the priority in the top three bits. Byte 4 is the rule count,
  // 2. Next come four identifier places, 0, 6 and two of 0xFF for unused places. The value bytes
  // are 6 MAC bytes and 4 address bytes, then 6 bytes of 0xFF filler.
  const Bytes record = {0x00, 0x14, 0x78, 0x00, 0x02, 0x00, 0x06, 0xFF, 0xFF, 0xAA, 0xBB, 0xCC, 0xDD,
                        0xEE, 0x01, 10,   0,    0,    1,    0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
  EXPECT_EQ(Bytes(block.begin(), block.begin() + 25), record);
  // The other 51 records, 51 * 25 = 1275 bytes, are entirely filler.
  EXPECT_EQ(Bytes(block.begin() + 25, block.end()), Bytes(1275, 0xFF));

  std::vector<TQoSRule> back;
  ASSERT_TRUE(q.DeserializeQoS(block, InfoK3(), back));
  ASSERT_EQ(back.size(), 1u);
  EXPECT_TRUE(back[0] == rules[0]);
}

TEST(TxnQoSCommand, EmptyListIsABlockOfFillerInTheFormsSize) {
  QoSCommand q;
  std::vector<TQoSRule> none;
  Bytes block = {1, 2, 3};
  // An empty list still replaces the old contents of block with a full block of filler, and
  // reports kNoRules instead of kDone.
  EXPECT_EQ(q.SerializeQoS(InfoK7(), none, block), QoSCommand::kNoRules);
  EXPECT_EQ(block, Bytes(1000, 0xFF));
  EXPECT_EQ(q.SerializeQoS(InfoK3(), none, block), QoSCommand::kNoRules);
  EXPECT_EQ(block, Bytes(1300, 0xFF));
  std::vector<TQoSRule> back;
  // An all-filler block reads back as success with no rules.
  EXPECT_TRUE(q.DeserializeQoS(block, InfoK3(), back));
  EXPECT_TRUE(back.empty());
}

TEST(TxnQoSCommand, NoDescriptorIsRefused) {
  QoSCommand q;
  tS_QoSConnectionDataParamInfo info = InfoK3();
  info.first = connectionmgr_connection_data_user;  // not in K3 revision 32596
  std::vector<TQoSRule> rules(1);
  Bytes block = {7};
  // When no descriptor is found, block is not touched and still holds its single 7.
  EXPECT_EQ(q.SerializeQoS(info, rules, block), QoSCommand::kNoDescriptor);
  EXPECT_EQ(block, Bytes{7});
  std::vector<TQoSRule> back;
  EXPECT_FALSE(q.DeserializeQoS(Bytes(1300, 0xFF), info, back));
  tS_l2driver_QoS_ParameterSel sel{};
  // GetParameterSel fails both for an unknown parameter and when no channel is given.
  EXPECT_FALSE(QoSCommand::GetParameterSel(info, sel));
  info.channel = PARAM_CHANNEL_NONE;
  EXPECT_FALSE(QoSCommand::GetParameterSel(info, sel));
}

// A list that exercises every value kind, DSCP masks in both places, and all four priorities.
std::vector<TQoSRule> MixedRules() {
  // Holds eight rules. Every one is valid, and each must read back equal from either block form.
  std::vector<TQoSRule> rules;
  const uint8_t mac[6] = {0x02, 0x00, 0x5E, 0x10, 0x20, 0x30};
  const uint8_t ip4[4] = {192, 0, 2, 7};
  uint8_t ip6[16];
  for (int i = 0; i < 16; ++i) ip6[i] = static_cast<uint8_t>(0x20 + i);
  Set a;
  a.AddEthAddrRule(Set::CLASSIF_RULE_ETH_SA, mac);
  a.AddNumberRule(Set::CLASSIF_RULE_VLAN_ID, 100);
  rules.push_back(Rule(TQoSRule::CAP_3, a));
  Set b;
  b.AddIPAddrRule(Set::CLASSIF_RULE_IPV6_SA, ip6, 16);
  rules.push_back(Rule(TQoSRule::CAP_0, b));
  Set c;  // DSCP without a mask before another rule
  c.AddNumberRule(Set::CLASSIF_RULE_DSCP_IPv4, 0xB8, 0xFC);
  c.AddNumberRule(Set::CLASSIF_RULE_UDP_DPORT, 0x3F01);
  c.AddIPAddrRule(Set::CLASSIF_RULE_IPV4_DA, ip4, 4);
  rules.push_back(Rule(TQoSRule::CAP_2, c));
  Set d;  // DSCP with its mask, last
  d.AddNumberRule(Set::CLASSIF_RULE_IPV4_PROT, 17);
  d.AddNumberRule(Set::CLASSIF_RULE_DSCP_IPv4, 0x28, 0xE0);
  rules.push_back(Rule(TQoSRule::CAP_1, d));
  Set e;  // the special kinds with their fixed values
  const uint8_t igmp[5] = {0x01, 0x00, 0x5E, 0x00, 0x02};
  e.AddRawBytesRule(Set::CLASSIF_RULE_MCAST_IGMP, igmp);
  rules.push_back(Rule(TQoSRule::CAP_3, e));
  Set f;
  const uint8_t v4m[3] = {0x01, 0x00, 0x5E};
  const uint8_t v6m[2] = {0x33, 0x33};
  f.AddRawBytesRule(Set::CLASSIF_RULE_MCAST_ADDR_IPv4_MANAGED, v4m);
  f.AddRawBytesRule(Set::CLASSIF_RULE_MCAST_ADDR_IPv6_UNMANAGED, v6m);
  f.AddNumberRule(Set::CLASSIF_RULE_SPECIAL_L2_ARP, 0);
  f.AddNumberRule(Set::CLASSIF_RULE_IPV6_FLOW_LABEL, 0xABCDEF);
  rules.push_back(Rule(TQoSRule::CAP_2, f));
  Set g;  // a broadcast MAC: value bytes of 0xFF are values, not filler
  const uint8_t bc[6] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
  g.AddEthAddrRule(Set::CLASSIF_RULE_ETH_DA, bc);
  rules.push_back(Rule(TQoSRule::CAP_1, g));
  // A rule with no classifiers gets a record with a count of 0.
  rules.push_back(Rule(TQoSRule::CAP_0, Set()));  // a rule without classifiers
  return rules;
}

TEST(TxnQoSCommand, MixedRulesComeBackEqualInBothForms) {
  // The same list goes through the 1300-byte K3 form and the 1000-byte K7 form.
  for (const tS_QoSConnectionDataParamInfo& info : {InfoK3(), InfoK7()}) {
    QoSCommand q;
    std::vector<TQoSRule> rules = MixedRules();
    Bytes block;
    ASSERT_EQ(q.SerializeQoS(info, rules, block), QoSCommand::kDone);
    std::vector<TQoSRule> back;
    ASSERT_TRUE(q.DeserializeQoS(block, info, back));
    ASSERT_EQ(back.size(), rules.size());
    for (size_t i = 0; i < rules.size(); ++i) EXPECT_TRUE(back[i] == rules[i]) << "rule " << i;
    // The DSCP rule of the third set kept no mask; the fourth kept its own.
    Set s;
    uint8_t mask = 0;
    back[2].GetClassifierRuleSet(s);
    // The third set's DSCP rule sits at index 0, and its mask reads back as the default. The
    // fourth set's DSCP rule sits at index 1 and keeps 0xE0.
    s.GetDSCPMask(0, mask);
    EXPECT_EQ(mask, 0xFC);
    back[3].GetClassifierRuleSet(s);
    s.GetDSCPMask(1, mask);
    EXPECT_EQ(mask, 0xE0);
  }
}

TEST(TxnQoSCommand, BlockHoldsFortyOrFiftyTwoRules) {
  // With 25 bytes per record, 1000 bytes hold 40 records and 1300 bytes hold 52.
  for (const auto& c : {std::make_pair(InfoK7(), 40u), std::make_pair(InfoK3(), 52u)}) {
    QoSCommand q;
    std::vector<TQoSRule> rules;
    for (unsigned i = 0; i < c.second; ++i) {
      Set s;
      s.AddNumberRule(Set::CLASSIF_RULE_TCP_DPORT, 1000 + i);
      // i % 4 cycles through the four priorities, so each one appears in the full block.
      rules.push_back(Rule(static_cast<TQoSRule::CAP>(i % 4), s));
    }
    Bytes block;
    ASSERT_EQ(q.SerializeQoS(c.first, rules, block), QoSCommand::kDone);
    std::vector<TQoSRule> back;
    ASSERT_TRUE(q.DeserializeQoS(block, c.first, back));
    EXPECT_EQ(back.size(), c.second);
    EXPECT_TRUE(back.back() == rules.back());
    // One rule more than the block has records: refused, nothing built.
    rules.push_back(rules.front());
    // Too many rules gives kRefused, and block, which held the previous result, is left empty.
    EXPECT_EQ(q.SerializeQoS(c.first, rules, block), QoSCommand::kRefused);
    EXPECT_TRUE(block.empty());
  }
}

TEST(TxnQoSCommand, PriorityAboveSevenIsRefused) {
  QoSCommand q;
  TQoSRule r;
  // The priority has three bits in byte 2, so 8 is refused.
  r.SetPriority(static_cast<TQoSRule::CAP>(8));
  std::vector<TQoSRule> rules = {r};
  Bytes block;
  EXPECT_EQ(q.SerializeQoS(InfoK7(), rules, block), QoSCommand::kRefused);
  r.SetPriority(static_cast<TQoSRule::CAP>(7));
  rules = {r};
  EXPECT_EQ(q.SerializeQoS(InfoK7(), rules, block), QoSCommand::kDone);
  // 7 * 32 + 0x18 = 0xF8, and the 0x18 bits stay set beside the priority.
  EXPECT_EQ(block[2], 7 * 32 + 0x18);
}

struct BadBlock {
  const char* name;
  // Damages a valid K7 block built from MixedRules.
  void (*damage)(Bytes&);
};
void PrintTo(const BadBlock& c, std::ostream* os) { *os << c.name; }

class TxnQoSBadBlock : public ::testing::TestWithParam<BadBlock> {};

TEST_P(TxnQoSBadBlock, RefusedWithNothingAppended) {
  QoSCommand q;
  std::vector<TQoSRule> rules = MixedRules();
  Bytes block;
  ASSERT_EQ(q.SerializeQoS(InfoK7(), rules, block), QoSCommand::kDone);
  GetParam().damage(block);
  // back starts with two entries. A failed read must neither append to it nor clear it.
  std::vector<TQoSRule> back(2);
  EXPECT_FALSE(q.DeserializeQoS(block, InfoK7(), back));
  EXPECT_EQ(back.size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(
    Blocks, TxnQoSBadBlock,
    ::testing::Values(BadBlock{"one_byte_short", [](Bytes& b) { b.pop_back(); }},
                      BadBlock{"one_byte_long", [](Bytes& b) { b.push_back(0xFF); }},
                      BadBlock{"empty", [](Bytes& b) { b.clear(); }},
                      BadBlock{"end_marker_in_second_record", [](Bytes& b) { b[25] = 1; }},
                      BadBlock{"priority_bits_missing", [](Bytes& b) { b[2] &= 0xE7; }},
                      BadBlock{"rule_count_five", [](Bytes& b) { b[4] = 5; }},
                      BadBlock{"unknown_identifier", [](Bytes& b) { b[5] = 26; }},
                      BadBlock{"unused_place_within_count", [](Bytes& b) { b[25 + 4] = 2; }},  // 1 id
                      BadBlock{"values_longer_than_record", [](Bytes& b) {
                                 // The second record starts at byte 25, with its count at offset 4
                                 // and its identifiers at offsets 5 to 8. Its set holds one
                                 // identifier.
                                 b[25 + 4] = 2;
                                 b[25 + 6] = 11;  // 16 + 16 bytes of IPv6 addresses
                               }}),
    [](const ::testing::TestParamInfo<BadBlock>& i) { return std::string(i.param.name); });

// --- the block form by revision, on a fixture registry

t_ParamDescriptorAttributes BlockDescriptor(unsigned count) {
  // Builds a K7 descriptor for the parameter, with flash index 105 and one 1-byte element per
  // block byte. count therefore sets the block size.
  t_ParamDescriptorAttributes d;
  d.channel = PARAM_CHANNEL_K7;
  d.name = "connectionmgr_connection_data_user";
  d.flashIndex = 105;
  d.elementCount = static_cast<uint16_t>(count);
  d.elementSize = PARAM_ITEM_SIZE_1;
  d.offset = 1705;
  return d;
}

void FixtureTables() {
  ParamDescriptorFactory* f = ParamDescriptorFactory::getInstance();
  // At 7000 and 7996 the K7 block is 1300 bytes. At 7997 and 8000 it is 1000 bytes, so 7996 is the
  // last revision that uses the large form.
  for (unsigned svn : {7000u, 7996u}) f->addParamDescriptorAttributes(connectionmgr_connection_data_user, svn, BlockDescriptor(1300));
  for (unsigned svn : {7997u, 8000u}) f->addParamDescriptorAttributes(connectionmgr_connection_data_user, svn, BlockDescriptor(1000));
  t_ParamDescriptorAttributes k3 = BlockDescriptor(1300);
  k3.channel = PARAM_CHANNEL_K3;
  // K3 at revision 9000 keeps 1300 bytes, which shows that the revision boundary applies only to
  // K7.
  f->addParamDescriptorAttributes(connectionmgr_connection_data_user, 9000, k3);
}

class TxnQoSForm : public ::testing::Test {
 protected:
  void SetUp() override {
    // Closing the library makes the next lookup load the tables from FixtureTables.
    ParamDescriptorLibClose();
    paramdescriptorlib_testing::setTableSource(&FixtureTables);
  }
  void TearDown() override {
    // Closing again and clearing the source keeps the fixture tables out of the other tests.
    ParamDescriptorLibClose();
    paramdescriptorlib_testing::setTableSource(nullptr);
  }
};

TEST_F(TxnQoSForm, FamilyTwoAboveRevision7996UsesTheSmallBlock) {
  struct Case {
    t_param_channel channel;
    uint32_t revision;
    unsigned size;
  };
  for (const Case& c : {Case{PARAM_CHANNEL_K7, 7000, 1300}, Case{PARAM_CHANNEL_K7, 7996, 1300},
                        Case{PARAM_CHANNEL_K7, 7997, 1000}, Case{PARAM_CHANNEL_K7, 8000, 1000},
                        Case{PARAM_CHANNEL_K3, 9000, 1300}}) {
    SCOPED_TRACE(c.revision);
    tS_QoSConnectionDataParamInfo info;
    info.first = connectionmgr_connection_data_user;
    info.channel = c.channel;
    info.svnRevision = c.revision;
    tS_l2driver_QoS_ParameterSel sel{};
    ASSERT_TRUE(QoSCommand::GetParameterSel(info, sel));
    // The selector's param_id is the descriptor's flash index.
    EXPECT_EQ(sel.param_id, 105);
    EXPECT_EQ(QoSCommand::GetParameterSize(sel), c.size);
    QoSCommand q;
    std::vector<TQoSRule> none;
    Bytes block;
    EXPECT_EQ(q.SerializeQoS(info, none, block), QoSCommand::kNoRules);
    EXPECT_EQ(block.size(), c.size);
    // The 1300-byte form of family 2 holds 52 rules, and its records carry 0x14.
    std::vector<TQoSRule> rules = MixedRules();
    ASSERT_EQ(q.SerializeQoS(info, rules, block), QoSCommand::kDone);
    // Byte 1 of the first record tells the forms apart: 0x14 for the 1300-byte block and 0xE8 for
    // the 1000-byte block.
    EXPECT_EQ(block[1], c.size == 1300 ? 0x14 : 0xE8);
    std::vector<TQoSRule> back;
    ASSERT_TRUE(q.DeserializeQoS(block, info, back));
    EXPECT_EQ(back.size(), rules.size());
  }
}

}  // namespace
