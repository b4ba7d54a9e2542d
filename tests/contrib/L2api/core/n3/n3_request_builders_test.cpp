// Request bodies of every message, and the Exec_ functions over a stand-in transaction: which
// request goes out, which requests are never sent, and how the answer reaches the result.
#include <gtest/gtest.h>

#include <vector>

#include "n3/apchannel_monitor.h"
#include "n3/apcm_authorize.h"
#include "n3/apcm_brg_info.h"
#include "n3/apcm_get_newsta.h"
#include "n3/apcm_nw_info.h"
#include "n3/apcm_nw_stats.h"
#include "n3/apcm_set_key.h"
#include "n3/apcm_sta_coredump.h"
#include "n3/apcm_sta_restart.h"
#include "n3/apcm_uke_cmd.h"
#include "n3/apfw_factory_reset.h"
#include "n3/apfw_get_debug.h"
#include "n3/apfw_get_param.h"
#include "n3/apfw_hdr_cfg_param.h"
#include "n3/apfw_loopback_traffic.h"
#include "n3/apfw_set_event.h"
#include "n3/apfw_set_multiple_param.h"
#include "n3/apfw_set_param.h"
#include "n3/apfw_upgrade.h"
#include "n3/apl2c_auth.h"
#include "n3/apsta_info.h"
#include "n3/coredump.h"
#include "support/n3msg/confirm_describe.h"

namespace {

using Bytes = std::vector<uint8_t>;

// An empty stream yields an empty vector without touching ptr(0).
Bytes BodyOf(const TTxPacket& tx) {
  const TOctetStream& s = tx.Stream();
  return s.empty() ? Bytes{} : Bytes(s.ptr(0), s.ptr(0) + s.size());
}

Bytes Cat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// The two MACs differ in every byte but the first, so host and station cannot be swapped
// unnoticed.
const Bytes kMacA = {0x02, 0xAA, 0xAA, 0xAA, 0xAA, 0x01};
const Bytes kMacB = {0x02, 0xBB, 0xBB, 0xBB, 0xBB, 0x02};
// Consecutive values from first, wrapping past 255; each field gets its own start so misplaced
// fields show.
Bytes Seq(uint8_t first, size_t n) {
  Bytes b(n);
  for (size_t i = 0; i < n; ++i) b[i] = static_cast<uint8_t>(first + i);
  return b;
}

// Copies the first N bytes of src into a fixed array; src must hold at least N bytes.
template <size_t N>
void Fill(uint8_t (&dst)[N], const Bytes& src) {
  std::copy(src.begin(), src.begin() + N, dst);
}

TEST(N3RequestBuilders, StationAndNetworkBodies) {
  tS_APL2C_AUTH_REQ auth;
  Fill(auth.host_mac, kMacA);
  Fill(auth.sta_mac, kMacB);
  TTxPacket tx = Build_APL2C_AUTH_REQ(auth);
  EXPECT_EQ(tx.MMTYPE(), 0xA000);
  EXPECT_EQ(BodyOf(tx), Cat({kMacA, kMacB}));

  tS_APCM_AUTHORIZE_BASE_REQ base;
  Fill(base.key, Seq(0x10, 16));
  Fill(base.sta_mac, kMacB);
  // The byte after the station MAC selects the variant: 0 here, 1 for user-provided info and 2 for
  // a user NMK. The level 2 passed here follows it.
  tx = Build_APCM_AUTHORIZE_USING_CURRENT_AUTH_INFO_REQ(base, 2);
  EXPECT_EQ(tx.MMTYPE(), 0xA010);
  EXPECT_EQ(tx.GetTIMEOUT(), 8000);
  EXPECT_EQ(BodyOf(tx), Cat({Seq(0x10, 16), kMacB, {0, 2}}));

  tS_APCM_AUTHORIZE_USER_PROVIDED_AUTH_INFO_REQ info;
  info.base = base;
  Fill(info.nmk, Seq(0x40, 16));
  Fill(info.nid, Seq(0x60, 7));
  EXPECT_EQ(BodyOf(Build_APCM_AUTHORIZE_USER_PROVIDED_AUTH_INFO_REQ(info)),
            Cat({Seq(0x10, 16), kMacB, {1}, Seq(0x40, 16), Seq(0x60, 7)}));

  tS_APCM_AUTHORIZE_USER_PROVIDED_NMK_REQ nmk;
  nmk.base = base;
  Fill(nmk.nmk, Seq(0x40, 16));
  nmk.level = 3;
  EXPECT_EQ(BodyOf(Build_APCM_AUTHORIZE_USER_PROVIDED_NMK_REQ(nmk)), Cat({Seq(0x10, 16), kMacB, {2}, Seq(0x40, 16), {3}}));

  // As with authorize, the byte after the NMK selects the variant: 0 is followed by the security
  // level, 1 by the NID.
  tS_APCM_SET_KEY_USE_DEFAULT_NID_REQ def;
  Fill(def.nmk, Seq(0x40, 16));
  def.security_level = 1;
  tx = Build_APCM_SET_KEY_USE_DEFAULT_NID_REQ(def);
  EXPECT_EQ(tx.MMTYPE(), 0xA018);
  EXPECT_EQ(BodyOf(tx), Cat({Seq(0x40, 16), {0, 1}}));
  tS_APCM_SET_KEY_USE_NID_ASSOC_REQ assoc;
  Fill(assoc.nmk, Seq(0x40, 16));
  Fill(assoc.nid, Seq(0x60, 7));
  EXPECT_EQ(BodyOf(Build_APCM_SET_KEY_USE_NID_ASSOC_REQ(assoc)), Cat({Seq(0x40, 16), {1}, Seq(0x60, 7)}));

  EXPECT_EQ(Build_APCM_STA_RESTART_REQ().MMTYPE(), 0xA020);
  EXPECT_TRUE(BodyOf(Build_APCM_STA_RESTART_REQ()).empty());
  EXPECT_EQ(Build_APCM_STA_COREDUMP_REQ().MMTYPE(), 0xA0B4);
  EXPECT_TRUE(BodyOf(Build_APCM_STA_COREDUMP_REQ()).empty());
  EXPECT_EQ(Build_APSTA_INFO_REQ().MMTYPE(), 0xA04C);
  EXPECT_EQ(Build_APCM_BRG_INFO_REQ().MMTYPE(), 0xA03C);
  EXPECT_EQ(Build_APCM_GET_NEWSTA_REQ().MMTYPE(), 0xA014);
  EXPECT_EQ(BodyOf(Build_APCM_UKE_CMD_REQ(4)), Bytes{4});
  EXPECT_EQ(BodyOf(Build_APCM_NW_INFO_REQ(1, 0)), (Bytes{1, 0}));
  uint8_t nid[7] = {1, 2, 3, 4, 5, 6, 7};
  tx = Build_APCM_NW_STATS_REQ(2, nid);
  EXPECT_EQ(tx.MMTYPE(), 0xA02C);
  EXPECT_EQ(BodyOf(tx), (Bytes{2, 1, 2, 3, 4, 5, 6, 7}));
}

// The parameter id goes low byte first (0x0102 becomes 02 01), then the caller's item size byte,
// then a two-byte little-endian count, then the items at the width given as the second argument.
TEST(N3RequestBuilders, ParameterWriteItemsTakeTheFunctionsWidth) {
  const uint8_t u8[] = {0x11, 0x22};
  const uint16_t u16[] = {0x1234, 0xABCD};
  const uint32_t u24[] = {0xABCDEF, 0x000001};
  const uint32_t u32[] = {0x12345678};
  TTxPacket tx;
  ASSERT_TRUE(Build_APFW_SET_PARAM_REQ({0x0102, 1, 2}, 1, u8, &tx));
  EXPECT_EQ(tx.MMTYPE(), 0xA058);
  EXPECT_EQ(tx.GetTIMEOUT(), 10000);
  EXPECT_EQ(tx.GetRetries(), 2);
  EXPECT_EQ(BodyOf(tx), (Bytes{0x02, 0x01, 1, 2, 0, 0x11, 0x22}));
  ASSERT_TRUE(Build_APFW_SET_PARAM_REQ({7, 2, 2}, 2, u16, &tx));
  EXPECT_EQ(BodyOf(tx), (Bytes{7, 0, 2, 2, 0, 0x34, 0x12, 0xCD, 0xAB}));
  // The item size byte is the caller's; the width on the wire is the function's (here 3).
  ASSERT_TRUE(Build_APFW_SET_PARAM_REQ({7, 4, 2}, 3, u24, &tx));
  // Each 24-bit item takes three little-endian bytes: 0xABCDEF becomes EF CD AB and 1 becomes 01
  // 00 00, while the header still says 4.
  EXPECT_EQ(BodyOf(tx), (Bytes{7, 0, 4, 2, 0, 0xEF, 0xCD, 0xAB, 0x01, 0x00, 0x00}));
  ASSERT_TRUE(Build_APFW_SET_PARAM_REQ({7, 4, 1}, 4, u32, &tx));
  EXPECT_EQ(BodyOf(tx), (Bytes{7, 0, 4, 1, 0, 0x78, 0x56, 0x34, 0x12}));
}

TEST(N3RequestBuilders, ParameterWriteTooLongForOneMessageIsRefused) {
  // One item more than fits a single message at width 1.
  std::vector<uint8_t> big(MaxSetParamItems(1) + 1u, 0x5A);
  TTxPacket tx;
  EXPECT_TRUE(Build_APFW_SET_PARAM_REQ({1, 1, MaxSetParamItems(1)}, 1, big.data(), &tx));
  // The body is the 5-byte head plus one byte per item, so the limit is exactly
  // MaxSetParamItems(1).
  EXPECT_EQ(tx.Stream().size(), MaxSetParamItems(1) + 5u);
  EXPECT_FALSE(Build_APFW_SET_PARAM_REQ({1, 1, static_cast<uint16_t>(big.size())}, 1, big.data(), &tx));
  std::vector<uint32_t> words(MaxSetParamItems(4) + 1u);
  EXPECT_FALSE(Build_APFW_SET_PARAM_REQ({1, 4, static_cast<uint16_t>(words.size())}, 4, words.data(), &tx));
}

TEST(N3RequestBuilders, MultipleParameterWrite) {
  const uint32_t v1[] = {0x11, 0x22};
  const uint32_t v2[] = {0x1234};
  const uint32_t v4[] = {0x12345678};
  const uint32_t v3[] = {0xABCDEF};
  // The fields are next, id, item size, count and values. Item size 3 gets only its five-byte head
  // on the wire, with no values.
  tS_APFW_MULTIPLE_PARAM_Entry e4{nullptr, 4, 3, 1, v3};  // item size 3: head only
  tS_APFW_MULTIPLE_PARAM_Entry e3{&e4, 3, 4, 1, v4};
  tS_APFW_MULTIPLE_PARAM_Entry e2{&e3, 2, 2, 1, v2};
  tS_APFW_MULTIPLE_PARAM_Entry e1{&e2, 1, 1, 2, v1};
  TTxPacket tx;
  ASSERT_TRUE(Build_APFW_SET_MULTIPLE_PARAM_REQ({4, &e1}, &tx));
  EXPECT_EQ(tx.MMTYPE(), 0xA0B8);
  // Two-byte count, then for each entry: a little-endian id, the item size, a little-endian count
  // and the values at the item size's width.
  EXPECT_EQ(BodyOf(tx), (Bytes{4, 0,                                   //
                               1, 0, 1, 2, 0, 0x11, 0x22,              //
                               2, 0, 2, 1, 0, 0x34, 0x12,              //
                               3, 0, 4, 1, 0, 0x78, 0x56, 0x34, 0x12,  //
                               4, 0, 3, 1, 0}));
  // The count on the wire is the number of entries sent: never more than the list holds.
  ASSERT_TRUE(Build_APFW_SET_MULTIPLE_PARAM_REQ({9, &e3}, &tx));
  // The list from e3 holds e3 and e4, so a requested count of 9 still sends 2.
  EXPECT_EQ(BodyOf(tx)[0], 2);
  ASSERT_TRUE(Build_APFW_SET_MULTIPLE_PARAM_REQ({1, &e1}, &tx));
  // A count of 1 sends only e1: the 2-byte count plus e1's 7 bytes.
  EXPECT_EQ(BodyOf(tx).size(), 2u + 7u);
}

TEST(N3RequestBuilders, FirmwareAndDebugBodies) {
  TTxPacket tx = Build_APFW_GET_PARAM_REQ(0x0135);
  EXPECT_EQ(tx.MMTYPE(), 0xA05C);
  EXPECT_EQ(BodyOf(tx), (Bytes{0x35, 0x01}));

  tx = Build_APFW_HDR_CFG_PARAM_GET_REQ(0x10, 6);
  EXPECT_EQ(tx.MMTYPE(), 0xA078);
  // Offset and length each go as 32-bit little-endian words.
  EXPECT_EQ(BodyOf(tx), (Bytes{0x10, 0, 0, 0, 6, 0, 0, 0}));

  tS_APFW_HDR_CFG_PARAM_SET_REQ set{};
  set.offset = 8;
  set.length = 6;
  set.value = 0xAABBCCDD;
  ASSERT_TRUE(Build_APFW_HDR_CFG_PARAM_SET_REQ(set, &tx));
  EXPECT_EQ(tx.MMTYPE(), 0xA07C);
  // Without has_bytes, the value follows as a little-endian word.
  EXPECT_EQ(BodyOf(tx), (Bytes{8, 0, 0, 0, 6, 0, 0, 0, 0xDD, 0xCC, 0xBB, 0xAA}));
  set.has_bytes = 1;
  Fill(set.bytes, Cat({kMacA, Bytes(249, 0)}));
  ASSERT_TRUE(Build_APFW_HDR_CFG_PARAM_SET_REQ(set, &tx));
  // With has_bytes, exactly length bytes of the byte array are sent in place of the value.
  EXPECT_EQ(BodyOf(tx), Cat({{8, 0, 0, 0, 6, 0, 0, 0}, kMacA}));
  set.length = 255;
  EXPECT_TRUE(Build_APFW_HDR_CFG_PARAM_SET_REQ(set, &tx));
  set.length = 256;  // beyond the 255-byte field
  EXPECT_FALSE(Build_APFW_HDR_CFG_PARAM_SET_REQ(set, &tx));

  EXPECT_EQ(BodyOf(Build_APFW_FACTORY_RESET_REQ(1)), Bytes{1});
  EXPECT_EQ(Build_APFW_FACTORY_RESET_REQ(1).MMTYPE(), 0xA054);

  tS_APFW_GET_DEBUG_REQ dbg{};
  dbg.operation = 4;
  EXPECT_EQ(BodyOf(Build_APFW_GET_DEBUG_REQ(dbg)), Bytes{4});
  dbg.length = 1;
  dbg.data[0] = 2;
  EXPECT_EQ(BodyOf(Build_APFW_GET_DEBUG_REQ(dbg)), (Bytes{4, 1, 2}));

  tS_APFW_SET_EVENT_REQ ev{};
  ev.event = 3;
  ev.length = 2;
  ev.data[0] = 0xC0;
  ev.data[1] = 0xA8;
  EXPECT_EQ(BodyOf(Build_APFW_SET_EVENT_REQ(ev)), (Bytes{3, 2, 0xC0, 0xA8}));

  tS_APFW_LOOPBACK_TRAFFIC_REQ lb{0xFFFF, 0, {}, 0x0102, 1, 50};
  Fill(lb.mac, kMacB);
  tx = Build_APFW_LOOPBACK_TRAFFIC_REQ(lb);
  // 0xFFFF and 0x0102 go low byte first, and the body is 15 bytes in all.
  EXPECT_EQ(BodyOf(tx), Cat({{0xFF, 0xFF, 0, 0}, kMacB, {0x02, 0x01, 1, 50, 0}}));
  EXPECT_EQ(BodyOf(tx).size(), 15u);

  EXPECT_EQ(BodyOf(Build_COREDUMP_REQ()), Bytes{0});
  // The core dump request keeps its own timeout of 10 and one retry.
  EXPECT_EQ(Build_COREDUMP_REQ().GetTIMEOUT(), 10);
  EXPECT_EQ(Build_COREDUMP_REQ().GetRetries(), 1);

  tS_APCHANNEL_MONITOR_REQ cm{2, 0, {}, 9, 0x0F, 0x0102};
  Fill(cm.peer_mac, kMacB);
  EXPECT_EQ(BodyOf(Build_APCHANNEL_MONITOR_REQ(cm)), Cat({{2, 0}, kMacB, {9, 0x0F, 0x02, 0x01}}));
  tS_APCHANNEL_MONITOR_SNIFFER_REQ sn{1, 0x11223344, {}, 7};
  Fill(sn.mac, kMacA);
  // The 32-bit value 0x11223344 goes low byte first, ahead of the MAC. The trailing 7 is the last
  // field.
  EXPECT_EQ(BodyOf(Build_APCHANNEL_MONITOR_SNIFFER_REQ(sn)),
            Cat({{0, 1, 0, 0, 0, 0, 0, 0, 15, 0x44, 0x33, 0x22, 0x11}, kMacA, {7}}));
}

// A stand-in transaction: records the request and answers with what the test set.
struct FakeWire {
  // Copies of every request passed to Exchange, in order; SetUp clears them.
  static std::vector<TTxPacket> sent;
  static bool answer;
  static TRxPacket reply;
  // rx is replaced only when an answer is set, and the return value tells whether one came.
  static bool Exchange(TTxPacket& tx, TRxPacket& rx) {
    sent.push_back(tx);
    if (answer) rx = reply;
    return answer;
  }
};
std::vector<TTxPacket> FakeWire::sent;
bool FakeWire::answer = false;
TRxPacket FakeWire::reply;

class N3Exec : public ::testing::Test {
 protected:
  void Use(uint8_t mmv) { L2SetExchangeForTesting(&FakeWire::Exchange, mmv); }
  void SetUp() override {
    FakeWire::sent.clear();
    FakeWire::answer = false;
    Use(1);
  }
  void TearDown() override { L2SetExchangeForTesting(nullptr, 2); }
  void Answer(uint16_t type, Bytes payload, uint8_t mmv) {
    FakeWire::answer = true;
    // The version here only decides the padding of the reply; version 2 pads it to 37 bytes.
    FakeWire::reply = n3msg::Confirm(type, payload, mmv);
  }
};

// The answer flag is false, yet the result is 1. The request type 0xA09C differs from the station
// core dump's 0xA0B4.
TEST_F(N3Exec, CoreDumpIsOneWithoutAnyAnswer) {
  uint32_t result = 0;
  Exec_COREDUMP(&result);
  EXPECT_EQ(result, 1u);
  ASSERT_EQ(FakeWire::sent.size(), 1u);
  EXPECT_EQ(FakeWire::sent[0].MMTYPE(), 0xA09C);
}

TEST_F(N3Exec, NoAnswerIsStatus0AndTheRequestCarriesTheCurrentVersion) {
  Use(2);
  tS_APCM_STA_RESTART_Result r{};
  // The preset 9 must be cleared to 0 on no answer.
  r.value = 9;
  Exec_APCM_STA_RESTART(&r);
  EXPECT_EQ(r.status, L2_RESULT_NO_ANSWER);
  EXPECT_EQ(r.value, 0);
  ASSERT_EQ(FakeWire::sent.size(), 1u);
  EXPECT_EQ(FakeWire::sent[0].MMV(), 2);
}

TEST_F(N3Exec, ExactSizeRuleFollowsTheCurrentVersion) {
  tS_APCM_STA_RESTART_Result r{};
  // Under version 1 the restart confirm must be exactly one byte, so {0, 0} is unexpected. Under
  // version 2 the same bytes are accepted.
  Answer(0xA021, {0, 0}, 1);
  Exec_APCM_STA_RESTART(&r);
  EXPECT_EQ(r.status, L2_RESULT_UNEXPECTED);
  Use(2);
  Answer(0xA021, {0, 0}, 2);
  Exec_APCM_STA_RESTART(&r);
  EXPECT_EQ(r.status, L2_RESULT_CNF);
}

TEST_F(N3Exec, AuthenticationIsTrueForAnyAnswer) {
  tS_APL2C_AUTH_REQ req{};
  // No answer gives false; any answer, including an error confirm or an empty confirm, gives true.
  EXPECT_FALSE(Exec_APL2C_AUTH(req));
  Answer(MMTYPE_APL2C_ERROR_CNF, {0, 0, 1, 0}, 1);
  EXPECT_TRUE(Exec_APL2C_AUTH(req));
  Answer(0xA001, {}, 1);
  EXPECT_TRUE(Exec_APL2C_AUTH(req));
}

// A request refused before it leaves reports "not sent", never the silence of an adapter (status 0):
// the caller can tell that nothing reached the adapter.
TEST_F(N3Exec, OversizedRequestsAreNeverSentAndSaySo) {
  // Every result is preset to 7, so the not-sent status must really be written.
  std::vector<uint8_t> big(MaxSetParamItems(1) + 1u, 1);
  tS_APFW_SET_PARAM_Result r{};
  r.status = 7;
  Exec_APFW_SET_U8_PARAM(1, 1, static_cast<uint16_t>(big.size()), big.data(), &r);
  EXPECT_EQ(r.status, L2_RESULT_NOT_SENT);
  tS_APFW_HDR_CFG_PARAM_SET_REQ hdr{};
  hdr.has_bytes = 1;
  hdr.length = 300;
  tS_APFW_HDR_CFG_PARAM_SET_Result h{};
  h.status = 7;
  Exec_APFW_HDR_CFG_PARAM_SET(hdr, &h);
  EXPECT_EQ(h.status, L2_RESULT_NOT_SENT);
  std::vector<uint32_t> many(MaxSetParamItems(4) + 1u, 7);
  tS_APFW_MULTIPLE_PARAM_Entry entry{nullptr, 1, 4, static_cast<uint16_t>(many.size()), many.data()};
  tS_APFW_MULTIPLE_PARAM_List list{1, &entry};
  tS_APFW_SET_PARAM_Result m{};
  Exec_APFW_SET_MULTIPLE_PARAM(list, &m);
  EXPECT_EQ(m.status, L2_RESULT_NOT_SENT);
  tS_APFW_UPGRADE_REQ upgrade{};
  upgrade.length = kAPFW_UPGRADE_MaxData + 1;
  tS_APFW_UPGRADE_Result u{};
  Exec_APFW_UPGRADE(upgrade, &u);
  EXPECT_EQ(u.status, L2_RESULT_NOT_SENT);
  // None of the four refused requests reached the exchange.
  EXPECT_TRUE(FakeWire::sent.empty());
  EXPECT_STREQ(L2ResultStatusName(L2_RESULT_NOT_SENT), "not sent");
  EXPECT_STRNE(L2ResultStatusName(L2_RESULT_NOT_SENT), L2ResultStatusName(L2_RESULT_NO_ANSWER));
}

TEST_F(N3Exec, NetworkInfoWithoutResultStillRuns) {
  Answer(0xA029, {0}, 1);
  // A null result pointer must not stop the request from going out.
  Exec_APCM_NW_INFO(0, 0, nullptr);
  EXPECT_EQ(FakeWire::sent.size(), 1u);
}

TEST_F(N3Exec, ParameterReadParsesTheAnswer) {
  // Item size 1, count 2: each byte is widened into a 32-bit value, so 0xAB becomes 0xABu.
  Answer(0xA05D, {1, 2, 0, 0xAB, 0xCD}, 1);
  tS_APFW_GET_PARAM_Result r{};
  Exec_APFW_GET_PARAM(0x0135, &r);
  ASSERT_EQ(r.status, L2_RESULT_CNF);
  ASSERT_EQ(r.cnf.count, 2);
  EXPECT_EQ(r.cnf.values[0], 0xABu);
  EXPECT_EQ(r.cnf.values[1], 0xCDu);
  Free_APFW_GET_PARAM_CNF(&r.cnf);
  // Free also resets the count, so a second Free finds nothing.
  EXPECT_EQ(r.cnf.count, 0);
  EXPECT_EQ(BodyOf(FakeWire::sent[0]), (Bytes{0x35, 0x01}));
}

TEST(N3ExecDeath, ParameterWriteOfNoItemsIsAnAssertion) {
  const uint8_t v[] = {1};
  tS_APFW_SET_PARAM_Result r{};
  // A count of 0, or null values, ends the process with exit code 1, and the message is not
  // checked.
  EXPECT_EXIT(Exec_APFW_SET_U8_PARAM(1, 1, 0, v, &r), ::testing::ExitedWithCode(1), "");
  EXPECT_EXIT(Exec_APFW_SET_U8_PARAM(1, 1, 1, nullptr, &r), ::testing::ExitedWithCode(1), "");
}

}  // namespace
