// QoS rule block: packing, unpacking and the classifier split, with the limits the block imposes.
#include <algorithm>
#include <iterator>
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "l2driver_qos.h"

namespace {

using Bytes = std::vector<uint8_t>;
// Two block selectors. Write counts later show the small block holds 40 records and the large one
// 52, each record 25 bytes long.
const tS_l2driver_QoS_ParameterSel kLarge{0, 0x0200};
const tS_l2driver_QoS_ParameterSel kSmall{1, 0x0201};

// Builds a rule from at most four ids and sixteen values. Unused id places are set to 0xFF, the
// values area is filled with 0xFF before the given values are copied in, and value_length is the
// number of values given.
st_QoSRuleNoDiag Rule(uint32_t priority, std::initializer_list<uint32_t> ids, Bytes values) {
  st_QoSRuleNoDiag r{};
  r.priority = priority;
  r.classifier.count = static_cast<uint8_t>(ids.size());
  unsigned i = 0;
  for (uint32_t id : ids) r.classifier.ids[i++] = id;
  for (; i < 4; ++i) r.classifier.ids[i] = 0xFF;
  r.classifier.value_length = static_cast<uint8_t>(values.size());
  std::memset(r.classifier.values, 0xFF, 16);
  std::memcpy(r.classifier.values, values.data(), values.size());
  return r;
}

// Ten values: six for classifier id 0 (size 6), then four for id 6 (size 4).
const Bytes kTenValues = {0x02, 0x11, 0x22, 0x33, 0x44, 0x55, 192, 168, 1, 7};

TEST(L2DriverQoS, OneRuleInTheLargeBlock) {
  st_QoSRuleNoDiag rule = Rule(3, {0, 6}, kTenValues);
  Bytes block(1300, 0);
  ASSERT_EQ(l2driver_WriteDataNVRAM(kLarge, 1, &rule, block.data()), QOS_DONE);
  // The expected record is 25 bytes: byte 2 is priority*32 + 0x18 (3*32 + 0x18 = 0x78), byte 4 is
  // the id count, bytes 5 to 8 are the ids padded with 0xFF, then the ten values and six 0xFF pad
  // bytes.
  Bytes record = {0x00, 0x14, 0x78, 0x00, 0x02, 0x00, 0x06, 0xFF, 0xFF};
  std::copy(kTenValues.begin(), kTenValues.end(), std::back_inserter(record));
  record.insert(record.end(), 6, 0xFF);
  EXPECT_EQ(Bytes(block.begin(), block.begin() + 25), record);
  // Everything past the single record is left as 0xFF, which reading later treats as free space.
  for (size_t i = 25; i < block.size(); ++i) ASSERT_EQ(block[i], 0xFF) << i;

  st_QoSRuleNoDiag out[kQoSMaxRules];
  // Preset to 99 so the test shows the read overwrites the count.
  uint32_t count = 99;
  ASSERT_TRUE(l2driver_ReadDataNVRAM(kLarge, block.data(), &count, out, kQoSMaxRules));
  ASSERT_EQ(count, 1u);
  EXPECT_EQ(out[0].priority, 3u);
  EXPECT_EQ(out[0].classifier.count, 2);
  EXPECT_EQ(out[0].classifier.ids[0], 0u);
  EXPECT_EQ(out[0].classifier.ids[1], 6u);
  EXPECT_EQ(out[0].classifier.ids[2], 0xFFu);
  EXPECT_EQ(out[0].classifier.ids[3], 0xFFu);
  EXPECT_EQ(out[0].classifier.value_length, 10);
  EXPECT_EQ(0, std::memcmp(out[0].classifier.values, kTenValues.data(), 10));
}

TEST(L2DriverQoS, SmallBlockMarksItsSize) {
  st_QoSRuleNoDiag rules[2] = {Rule(7, {2}, {5}), Rule(0, {18}, {0x2E, 0xFC})};
  Bytes block(1000, 0);
  ASSERT_EQ(l2driver_WriteDataNVRAM(kSmall, 2, rules, block.data()), QOS_DONE);
  EXPECT_EQ(block[1], 0xE8);
  // Priority 7 gives 7*32 + 0x18 = 0xF8, and the second record's priority 0 gives plain 0x18. Byte
  // 1 is 0xE8 in each small-block record, against 0x14 in the large block.
  EXPECT_EQ(block[2], 7 * 32 + 0x18);
  EXPECT_EQ(block[25 + 1], 0xE8);
  EXPECT_EQ(block[25 + 2], 0x18);
  uint32_t count = 0;
  st_QoSRuleNoDiag out[40];
  ASSERT_TRUE(l2driver_ReadDataNVRAM(kSmall, block.data(), &count, out, 40));
  EXPECT_EQ(count, 2u);
  EXPECT_EQ(out[1].classifier.ids[0], 18u);
  EXPECT_EQ(out[1].classifier.value_length, 2);
}

// Zero rules and a null rule array get different codes, and neither writes the block.
TEST(L2DriverQoS, WriteReturnCodes) {
  Bytes block(1300, 0xAB);
  st_QoSRuleNoDiag rule = Rule(1, {2}, {1});
  EXPECT_EQ(l2driver_WriteDataNVRAM(kLarge, 0, &rule, block.data()), QOS_NO_RULES);
  EXPECT_EQ(l2driver_WriteDataNVRAM(kLarge, 1, nullptr, block.data()), QOS_INVALID_RULES);
  EXPECT_EQ(block[0], 0xAB);  // untouched
}

struct BadRule {
  const char* name;
  st_QoSRuleNoDiag rule;
};

class L2DriverQoSRefused : public ::testing::TestWithParam<BadRule> {};

// Each limit breach must be refused before anything is written, so the whole 1300-byte block stays
// 0xAB.
TEST_P(L2DriverQoSRefused, RuleTheBlockCannotHoldIsRefusedAndTheBlockUntouched) {
  Bytes block(1300, 0xAB);
  st_QoSRuleNoDiag rule = GetParam().rule;
  EXPECT_EQ(l2driver_WriteDataNVRAM(kLarge, 1, &rule, block.data()), QOS_INVALID_RULES);
  EXPECT_EQ(block, Bytes(1300, 0xAB));
}

// Starts from a valid four-id rule and changes only the stated count, so count is the sole breach;
// the name is used as the gtest parameter name.
BadRule WithCount(uint8_t n) {
  st_QoSRuleNoDiag r = Rule(1, {2, 2, 2, 2}, {1, 2, 3, 4});
  r.classifier.count = n;
  return {"count_5", r};
}
BadRule WithValueLength(uint8_t n) {
  st_QoSRuleNoDiag r = Rule(1, {10}, Bytes(16, 1));
  r.classifier.value_length = n;
  return {"value_length_17", r};
}

// The limits these cases probe: at most four ids, sixteen value bytes, priority 7 and id 25.
INSTANTIATE_TEST_SUITE_P(Limits, L2DriverQoSRefused,
                         ::testing::Values(WithCount(5), WithValueLength(17),
                                           BadRule{"priority_8", Rule(8, {2}, {1})},
                                           BadRule{"identifier_26", Rule(1, {26}, {1})}),
                         [](const ::testing::TestParamInfo<BadRule>& i) { return std::string(i.param.name); });

// One rule past each block's capacity is refused: 41 in the small block and 53 in the large one.
TEST(L2DriverQoS, MoreRulesThanRecordsAreRefused) {
  std::vector<st_QoSRuleNoDiag> rules(41, Rule(1, {2}, {1}));
  Bytes block(1300, 0);
  EXPECT_EQ(l2driver_WriteDataNVRAM(kSmall, 40, rules.data(), block.data()), QOS_DONE);
  EXPECT_EQ(l2driver_WriteDataNVRAM(kSmall, 41, rules.data(), block.data()), QOS_INVALID_RULES);
  rules.resize(53, Rule(1, {2}, {1}));
  EXPECT_EQ(l2driver_WriteDataNVRAM(kLarge, 52, rules.data(), block.data()), QOS_DONE);
  EXPECT_EQ(l2driver_WriteDataNVRAM(kLarge, 53, rules.data(), block.data()), QOS_INVALID_RULES);
}

// A block of only 0xFF reads as success with no rules, and the count is reset from 7 to 0.
TEST(L2DriverQoS, ReadingMalformedBlocks) {
  st_QoSRuleNoDiag out[kQoSMaxRules];
  uint32_t count = 7;
  Bytes block(1300, 0xFF);
  EXPECT_TRUE(l2driver_ReadDataNVRAM(kLarge, block.data(), &count, out, kQoSMaxRules));
  EXPECT_EQ(count, 0u);

  block[0] = 1;  // end mark
  EXPECT_FALSE(l2driver_ReadDataNVRAM(kLarge, block.data(), &count, out, kQoSMaxRules));

  st_QoSRuleNoDiag rule = Rule(2, {2}, {1});
  ASSERT_EQ(l2driver_WriteDataNVRAM(kLarge, 1, &rule, block.data()), QOS_DONE);
  // Reading requires both bit 3 and bit 4 of byte 2; 0x58 sets both together with priority 2.
  block[2] &= static_cast<uint8_t>(~0x08);  // lacks bit 3
  EXPECT_FALSE(l2driver_ReadDataNVRAM(kLarge, block.data(), &count, out, kQoSMaxRules));
  block[2] = 0x48;  // bit 3 only: lacks bit 4
  EXPECT_FALSE(l2driver_ReadDataNVRAM(kLarge, block.data(), &count, out, kQoSMaxRules));
  block[2] = 0x58;
  block[4] = 9;  // more identifiers than a record holds
  EXPECT_FALSE(l2driver_ReadDataNVRAM(kLarge, block.data(), &count, out, kQoSMaxRules));
}

// Three stored rules do not fit an output capacity of 2, so the read fails; a capacity of 3
// succeeds.
TEST(L2DriverQoS, ReadingMoreRulesThanTheCallerHoldsIsRefused) {
  std::vector<st_QoSRuleNoDiag> rules(3, Rule(1, {2}, {1}));
  Bytes block(1300);
  ASSERT_EQ(l2driver_WriteDataNVRAM(kLarge, 3, rules.data(), block.data()), QOS_DONE);
  st_QoSRuleNoDiag out[3];
  uint32_t count = 0;
  EXPECT_FALSE(l2driver_ReadDataNVRAM(kLarge, block.data(), &count, out, 2));
  EXPECT_TRUE(l2driver_ReadDataNVRAM(kLarge, block.data(), &count, out, 3));
  EXPECT_EQ(count, 3u);
}

TEST(L2DriverQoS, FreeRecordsAreSkipped) {
  std::vector<st_QoSRuleNoDiag> rules = {Rule(1, {2}, {1}), Rule(5, {4}, {9})};
  Bytes block(1300);
  ASSERT_EQ(l2driver_WriteDataNVRAM(kLarge, 2, rules.data(), block.data()), QOS_DONE);
  // 0xFF in a record's first byte marks it free, so the read reports only the second rule,
  // priority 5.
  block[0] = 0xFF;  // free the first record
  st_QoSRuleNoDiag out[2];
  uint32_t count = 0;
  ASSERT_TRUE(l2driver_ReadDataNVRAM(kLarge, block.data(), &count, out, 2));
  ASSERT_EQ(count, 1u);
  EXPECT_EQ(out[0].priority, 5u);
}

// Each entry takes the next slice of the packed values, sized by its id (6 for id 0, 4 for id 7),
// and gets a zero byte after its value. Entries past the count keep the 0x5A fill.
TEST(L2DriverQoS, SplitClassifierValues) {
  tS_QoSClassifierSet set = Rule(0, {0, 7}, {0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF, 0x0A, 0x00, 0x00, 0x01}).classifier;
  tS_QoSClassifierEntry e[4];
  std::memset(e, 0x5A, sizeof e);
  l2driver_ExtractClassifRule(set, e);
  EXPECT_EQ(e[0].id, 0u);
  EXPECT_EQ(e[0].size, 6);
  EXPECT_EQ(Bytes(e[0].value, e[0].value + 7), (Bytes{0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF, 0}));
  EXPECT_EQ(e[1].id, 7u);
  EXPECT_EQ(e[1].size, 4);
  EXPECT_EQ(Bytes(e[1].value, e[1].value + 5), (Bytes{0x0A, 0x00, 0x00, 0x01, 0}));
  EXPECT_EQ(e[2].id, 0x5A5A5A5Au);  // unused places are not written
}

// Id 18 has size 1, but its entry also gets the following byte (0x22). The next rule still starts
// at that byte, so the extra byte takes no room in the packed values.
TEST(L2DriverQoS, DscpRuleAlsoGetsItsMaskByte) {
  tS_QoSClassifierSet set = Rule(0, {18, 2}, {0x11, 0x22}).classifier;
  tS_QoSClassifierEntry e[4] = {};
  l2driver_ExtractClassifRule(set, e);
  EXPECT_EQ(e[0].id, 18u);
  EXPECT_EQ(e[0].size, 1);
  EXPECT_EQ(e[0].value[0], 0x11);
  EXPECT_EQ(e[0].value[1], 0x22);
  EXPECT_EQ(e[1].id, 2u);
  EXPECT_EQ(e[1].size, 1);
  EXPECT_EQ(e[1].value[0], 0x22);
}

// Ids 10 and 11 each ask for 16 bytes: the first takes all sixteen and the second gets none. Id 99
// gets size 0, since ids above 25 have no size.
TEST(L2DriverQoS, SplitNeverReadsBeyondTheSixteenValues) {
  // Two IPv6 rules announce 32 bytes of values; only 16 exist.
  tS_QoSClassifierSet set = Rule(0, {10, 11, 18, 99}, Bytes(16, 0x33)).classifier;
  set.count = 9;  // more than four places: only four are looked at
  tS_QoSClassifierEntry e[4] = {};
  l2driver_ExtractClassifRule(set, e);
  EXPECT_EQ(e[0].size, 16);
  EXPECT_EQ(e[0].value[15], 0x33);
  EXPECT_EQ(e[0].value[16], 0);
  EXPECT_EQ(e[1].size, 16);
  EXPECT_EQ(e[1].value[0], 0);  // nothing left to copy
  EXPECT_EQ(e[3].id, 99u);
  EXPECT_EQ(e[3].size, 0);  // no value size above 25
}

}  // namespace
