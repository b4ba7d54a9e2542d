// The parameter model's QoS check over rule blocks that the engine itself built and decodes: a
// fixture K7 image whose user block holds two "MCAST IGMP/MLD" rules fails, one passes; port rules
// against their quota. The decoding runs without any adapter.
#include <gtest/gtest.h>

#include <vector>

#include "IMyCustomHelper.h"
#include "core/transactions/QoSCommand.h"
#include "core/transactions/QoSRule.h"
#include "interface/StaActions.h"
#include "qos_utils.h"
#include "src/view/custom/custom_container_support.h"

namespace {

using namespace engine_app;
using Set = TClassifierRuleSet;

TQoSRule Rule(Set::ClassifRuleId id, const std::vector<uint8_t>& value) {
  Set set;
  std::vector<uint8_t> bytes(value);
  bytes.resize(17, 0xFF);
  EXPECT_EQ(set.AddRawBytesRule(id, bytes.data()), Set::ADD_OK);
  TQoSRule rule;
  rule.SetPriority(TQoSRule::CAP_2);
  rule.SetClassifierRuleSet(set);
  return rule;
}

// A loaded K7 fixture image with the QoS helper's parameters, the user block holding the rules, the
// manufacturer's block empty and the given port quota (every other level allows ten rules).
struct Image {
  customtest::LoadedContainer k7{FLASH_TYPE_K7_PARAMCONFIG};
  QoSCustomHelper qos;

  Image(std::vector<TQoSRule> rules, uint8_t portQuota) {
    qos.SetCustomParamContainer(&k7.container);
    qos.AddParamsToContainer();
    tS_QoSConnectionDataParamInfo user, manufacturer;
    EXPECT_TRUE(qos.GetParamInfo(user, manufacturer));
    QoSCommand command;
    std::vector<uint8_t> block;
    EXPECT_EQ(command.SerializeQoS(user, rules, block), rules.empty() ? QoSCommand::kNoRules : QoSCommand::kDone);
    EXPECT_TRUE(k7.container.SetParamValue(user.first, block));
    std::vector<TQoSRule> none;
    EXPECT_EQ(command.SerializeQoS(manufacturer, none, block), QoSCommand::kNoRules);
    k7.container.SetParamValue(manufacturer.first, block);
    for (t_param p : {classifier_rules_src_dst_mac, classifier_rules_vlan, classifier_rules_ip_tos_prot,
                      classifier_rules_ip_dst_src_addr})
      k7.container.SetParamValue(p, 10);
    k7.container.SetParamValue(classifier_rules_udp_tcp_port, portQuota);
  }
};

const std::vector<uint8_t> kIgmp = {0x01, 0x00, 0x5E, 0x00, 0x02};

TEST(QoSImageCheck, EngineDecodedBlocks) {
  qos_utils::SetRuleBlockDecoder(DecodeQoSRuleTypes);
  EXPECT_FALSE(Image({Rule(Set::CLASSIF_RULE_MCAST_IGMP, kIgmp), Rule(Set::CLASSIF_RULE_MCAST_IGMP, kIgmp)}, 5).qos.ConsistencyCheck());
  EXPECT_TRUE(Image({Rule(Set::CLASSIF_RULE_MCAST_IGMP, kIgmp)}, 5).qos.ConsistencyCheck());
  const std::vector<TQoSRule> ports = {Rule(Set::CLASSIF_RULE_TCP_SPORT, {0, 80}), Rule(Set::CLASSIF_RULE_UDP_DPORT, {0, 53}),
                                       Rule(Set::CLASSIF_RULE_TCP_DPORT, {1, 187})};
  EXPECT_FALSE(Image(ports, 2).qos.ConsistencyCheck());
  EXPECT_TRUE(Image(ports, 3).qos.ConsistencyCheck());
  // A block that does not decode fails the check.
  Image broken({}, 0);
  std::vector<uint8_t> junk(1000, 0x00);
  junk[0] = 0x03;
  broken.k7.container.SetParamValue(connectionmgr_connection_data_user, junk);
  EXPECT_FALSE(broken.qos.ConsistencyCheck());
  qos_utils::SetRuleBlockDecoder(nullptr);
}

TEST(QoSImageCheck, DecodedTypesFollowTheBlock) {
  tS_QoSConnectionDataParamInfo info;
  info.first = info.second = connectionmgr_connection_data;
  info.channel = PARAM_CHANNEL_K3;
  info.svnRevision = 32596;
  std::vector<TQoSRule> rules = {Rule(Set::CLASSIF_RULE_VLAN_PRIORITY, {5}), Rule(Set::CLASSIF_RULE_MCAST_IGMP, kIgmp)};
  std::vector<uint8_t> block;
  ASSERT_EQ(QoSCommand().SerializeQoS(info, rules, block), QoSCommand::kDone);
  std::vector<uint8_t> types;
  ASSERT_TRUE(DecodeQoSRuleTypes(block, info, types));
  EXPECT_EQ(types, (std::vector<uint8_t>{Set::CLASSIF_RULE_VLAN_PRIORITY, Set::CLASSIF_RULE_MCAST_IGMP}));
  block.pop_back();
  EXPECT_FALSE(DecodeQoSRuleTypes(block, info, types));
}

}  // namespace
