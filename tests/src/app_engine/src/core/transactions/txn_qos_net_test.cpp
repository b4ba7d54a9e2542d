// QoS rule blocks written to and read back from simulated adapters through the parameter commands:
// the 1000-byte block of a K7 adapter and the 1300-byte block of a K3 adapter, each filled to the
// number of rules its block holds, and the empty list that clears the block.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "core/transactions/QoSCommand.h"
#include "txn_net_fixture.h"

namespace {

using namespace txntest;
using engine_app::QoSCommand;
using engine_app::TClassifierRuleSet;
using engine_app::TQoSRule;
using simadapter::Bytes;

const Mac kStation = {0x02, 0x5A, 0, 0, 0x05, 0x01};
const char* kPassword = "QOS-ADAPTER-PW";

struct QoSAdapter {
  const char* name;
  t_param_channel channel;
  uint32_t chip;
  uint32_t revision;
  t_param param;
  unsigned blockSize;
  unsigned maxRules;
};
void PrintTo(const QoSAdapter& c, std::ostream* os) { *os << c.name; }

// Rule i of a full list: every kind of value in turn, priorities 0 to 3.
TQoSRule NthRule(unsigned i) {
  TClassifierRuleSet s;
  const uint8_t mac[6] = {0x02, 0x00, 0x00, 0x00, static_cast<uint8_t>(i >> 8), static_cast<uint8_t>(i)};
  const uint8_t ip4[4] = {10, 1, static_cast<uint8_t>(i >> 8), static_cast<uint8_t>(i)};
  switch (i % 5) {
    case 0:
      s.AddEthAddrRule(TClassifierRuleSet::CLASSIF_RULE_ETH_DA, mac);
      s.AddNumberRule(TClassifierRuleSet::CLASSIF_RULE_VLAN_PRIORITY, i % 8);
      break;
    case 1:
      s.AddIPAddrRule(TClassifierRuleSet::CLASSIF_RULE_IPV4_SA, ip4, 4);
      s.AddNumberRule(TClassifierRuleSet::CLASSIF_RULE_UDP_DPORT, 5000 + i);
      break;
    case 2:
      s.AddNumberRule(TClassifierRuleSet::CLASSIF_RULE_DSCP_IPv4, static_cast<uint8_t>((i % 64) << 2), 0xF0);
      break;
    case 3:
      s.AddNumberRule(TClassifierRuleSet::CLASSIF_RULE_TCP_SPORT, 80 + i);
      s.AddNumberRule(TClassifierRuleSet::CLASSIF_RULE_IPV6_FLOW_LABEL, 0x10000 + i);
      s.AddNumberRule(TClassifierRuleSet::CLASSIF_RULE_IPV4_PROT, 6);
      s.AddNumberRule(TClassifierRuleSet::CLASSIF_RULE_VLAN_ID, i);
      break;
    default:
      s.AddNumberRule(TClassifierRuleSet::CLASSIF_RULE_SPECIAL_L2_ARP, 0);
      break;
  }
  TQoSRule r;
  r.SetPriority(static_cast<TQoSRule::CAP>(i % 4));
  r.SetClassifierRuleSet(s);
  return r;
}

class TxnQoSNet : public TxnNet, public ::testing::WithParamInterface<QoSAdapter> {};

TEST_P(TxnQoSNet, FullRuleListWrittenAndReadBackEqual) {
  const QoSAdapter& a = GetParam();
  engine_app::Sta* sta =
      AddStation(0, kStation, kPassword, a.chip, a.revision, engine_app::L2_CONFIG_PROTOCOL_V1, LayoutOf(a.channel, a.revision));
  Start();
  tm_->getVersionInfoForANewNode(sta);
  ASSERT_EQ(tm_->Authenticate(sta, kPassword), TransactionsManager::kAuthenticated);

  engine_app::tS_QoSConnectionDataParamInfo info;
  info.first = info.second = a.param;
  info.channel = a.channel;
  info.svnRevision = sta->GetVersioningInfo().GetParamConfigNVMversion();
  QoSCommand q;

  std::vector<TQoSRule> rules;
  for (unsigned i = 0; i < a.maxRules; ++i) rules.push_back(NthRule(i));
  Bytes block;
  ASSERT_EQ(q.SerializeQoS(info, rules, block), QoSCommand::kDone);
  ASSERT_EQ(block.size(), a.blockSize);
  ASSERT_TRUE(tm_->SetParam(a.param, block));
  Bytes stored;
  ASSERT_TRUE(devices_.Stored(kStation, DescriptorOf(a.channel, a.param, a.revision).flashIndex, &stored));
  EXPECT_EQ(stored, block);

  std::vector<uint8_t> read;
  ASSERT_TRUE(tm_->GetParam(a.param, read));
  std::vector<TQoSRule> back;
  ASSERT_TRUE(q.DeserializeQoS(read, info, back));
  ASSERT_EQ(back.size(), rules.size());
  for (size_t i = 0; i < rules.size(); ++i) EXPECT_TRUE(back[i] == rules[i]) << "rule " << i;

  // One rule more than the block holds is refused before anything is sent.
  rules.push_back(NthRule(0));
  EXPECT_EQ(q.SerializeQoS(info, rules, block), QoSCommand::kRefused);
  EXPECT_TRUE(block.empty());

  // The empty list clears the block on the adapter; it reads back as no rules.
  std::vector<TQoSRule> none;
  ASSERT_EQ(q.SerializeQoS(info, none, block), QoSCommand::kNoRules);
  ASSERT_TRUE(tm_->SetParam(a.param, block));
  read.clear();
  ASSERT_TRUE(tm_->GetParam(a.param, read));
  back.clear();
  ASSERT_TRUE(q.DeserializeQoS(read, info, back));
  EXPECT_TRUE(back.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Adapters, TxnQoSNet,
    ::testing::Values(QoSAdapter{"k7_user_block", PARAM_CHANNEL_K7, simadapter::kChipWordK7, 14017,
                                 connectionmgr_connection_data_user, 1000, 40},
                      QoSAdapter{"k3_block", PARAM_CHANNEL_K3, simadapter::kChipWordK3, 32596,
                                 connectionmgr_connection_data, 1300, 52}),
    [](const ::testing::TestParamInfo<QoSAdapter>& i) { return std::string(i.param.name); });

}  // namespace
