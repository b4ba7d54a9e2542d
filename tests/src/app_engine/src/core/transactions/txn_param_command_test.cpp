// Parameter commands against a stand-in transaction: descriptor lookup and its fall-back to the
// latest revision, reads and writes with the sizes and counts of the descriptor, and every failure.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <vector>

#include "core/transactions/ParamCommand.h"
#include "n3/apfw_get_param.h"
#include "n3/l2_message.h"
#include "support/n3msg/confirm_describe.h"
#include "txn_test_support.h"

namespace {

using engine_app::ParamCommand;
using namespace engine_app;
using Bytes = std::vector<uint8_t>;

// These are the request types of a flash read and a flash write. Exchange answers each with the
// type plus one.
constexpr uint16_t kGetReq = 0xA05C, kSetReq = 0xA058;

// A stand-in for the library's transaction: keeps flash slots by index like an adapter, records every
// request, and can be told to answer the next request with something else.
struct Wire {
  // One flash entry: the byte width of each element, the element count, and the elements as raw
  // little-endian bytes.
  struct Slot {
    uint8_t size;
    uint16_t count;
    Bytes raw;
  };
  static std::map<uint16_t, Slot> flash;
  // The type and body of every request, including those that get no answer.
  static std::vector<std::pair<uint16_t, Bytes>> sent;
  // While set, every request gets the scripted reply, whatever its type, until Reset.
  static bool scripted;
  // When false, Exchange fails after recording the request. It is checked before the script, so it
  // wins over it.
  static bool answer;
  static TRxPacket reply;
  // The single payload byte of a write confirm. A nonzero value makes the command report
  // PARAM_REFUSED.
  static uint8_t setResult;

  // The members are static and outlive each test, so SetUp calls this every time.
  static void Reset() {
    flash.clear();
    sent.clear();
    scripted = false;
    answer = true;
    setResult = 0;
  }
  // Reads two bytes little-endian. For example, body {2, 1, …} at 0 gives 0x0102.
  static uint16_t Le16(const Bytes& b, size_t at) { return static_cast<uint16_t>(b[at] | (b[at + 1] << 8)); }
  // The request is recorded before any answer is chosen, so even an unanswered request shows up in
  // sent.
  static bool Exchange(TTxPacket& tx, TRxPacket& rx) {
    const TOctetStream& s = tx.Stream();
    Bytes body = s.empty() ? Bytes{} : Bytes(s.ptr(0), s.ptr(0) + s.size());
    sent.emplace_back(tx.MMTYPE(), body);
    if (!answer) return false;
    if (scripted) {
      rx = reply;
      return true;
    }
    if (tx.MMTYPE() == kGetReq) {
      // The first two body bytes of a read are the flash index.
      auto it = flash.find(Le16(body, 0));
      if (it == flash.end()) {
        // An index that was never stored gets an error confirm instead of data.
        rx = n3msg::Confirm(MMTYPE_APL2C_ERROR_CNF, {0, 0, 3, 0}, 1);
        return true;
      }
      // The read confirm is laid out as size, count low byte, count high byte, then the items.
      // Store(29, 1, 1, {0x5A}) gives {1, 1, 0, 0x5A}.
      Bytes p = {it->second.size, static_cast<uint8_t>(it->second.count), static_cast<uint8_t>(it->second.count >> 8)};
      p.insert(p.end(), it->second.raw.begin(), it->second.raw.end());
      rx = n3msg::Confirm(kGetReq + 1, p, 1);
      return true;
    }
    if (tx.MMTYPE() == kSetReq) {
      // A write body is index (2 bytes LE), size, count (2 bytes LE), then the items from byte 5.
      // operator[] creates the slot, so a later read returns what was written.
      Slot& slot = flash[Le16(body, 0)];
      slot.size = body[2];
      slot.count = Le16(body, 3);
      slot.raw.assign(body.begin() + 5, body.end());
      rx = n3msg::Confirm(kSetReq + 1, {setResult}, 1);
      return true;
    }
    // Any other type goes unanswered.
    return false;
  }
  static void Script(uint16_t type, Bytes payload) {
    scripted = true;
    reply = n3msg::Confirm(type, payload, 1);
  }
};
std::map<uint16_t, Wire::Slot> Wire::flash;
std::vector<std::pair<uint16_t, Bytes>> Wire::sent;
bool Wire::scripted = false;
bool Wire::answer = true;
TRxPacket Wire::reply;
uint8_t Wire::setResult = 0;

constexpr uint32_t kK3 = simadapter::kChipWordK3;
constexpr uint32_t kK7 = simadapter::kChipWordK7;

class TxnParamCommand : public ::testing::Test {
 protected:
  // Built once for the suite and only read by the tests.
  static void SetUpTestSuite() { latest = ParamCommand::t_latestParamConfigs::FromRegistry(); }
  void SetUp() override {
    Wire::Reset();
    // From here on, every command's request is handled by Wire::Exchange.
    L2SetExchangeForTesting(&Wire::Exchange, 1);
    // A single station serves every test. Its chip and revision are set per test, and until then
    // they are unknown.
    sta = db.Add({0x02, 0x5A, 0, 0, 0, 1}, "02:00:00:00:AA:01", L2_CONFIG_PROTOCOL_V1);
  }
  void TearDown() override { L2SetExchangeForTesting(nullptr, 2); }
  // A station of that chip and revision holding the given parameter with its descriptor's layout.
  Sta* Station(uint32_t chip, uint32_t revision) {
    // This changes the one fixture station in place and returns it.
    txntest::SetVersions(sta, chip, revision);
    return sta;
  }
  void Store(uint16_t index, uint8_t size, uint16_t count, Bytes raw) { Wire::flash[index] = {size, count, raw}; }

  static ParamCommand::t_latestParamConfigs latest;
  txntest::StationDb db;
  Sta* sta = nullptr;
};
ParamCommand::t_latestParamConfigs TxnParamCommand::latest;

TEST_F(TxnParamCommand, LatestRevisionsAndTablesComeFromTheRegistry) {
  EXPECT_EQ(latest.latest[0], 34061u);
  EXPECT_EQ(latest.latest[1], 34061u);
  EXPECT_EQ(latest.latest[2], 14017u);
  // These are the number of revision tables each family has in the registry.
  EXPECT_EQ(latest.supported[0].size(), 15u);
  EXPECT_EQ(latest.supported[1].size(), 14u);
  EXPECT_EQ(latest.supported[2].size(), 79u);
  // HasTable needs an exact revision: 13900 lies between two tables, and family index 3 has none
  // for 13847.
  EXPECT_TRUE(latest.HasTable(2, 13847));
  EXPECT_FALSE(latest.HasTable(2, 13900));
  EXPECT_FALSE(latest.HasTable(3, 13847));
}

// One descriptor lookup: the adapter's chip and revision, the parameter, and what the lookup gives.
struct LookupCase {
  const char* name;
  uint32_t chip;
  std::string build;
  uint32_t revision;
  t_param param;
  tE_ParamCommandError error;  // PARAM_OK: found
  t_param_channel fromChannel;  // where the expected descriptor is (when found)
  // The revision whose table should supply the descriptor. It differs from the station's own
  // revision in the fall-back cases, such as K3 34100 served from 34061, and it is unused when the
  // lookup fails.
  unsigned fromRevision;
};
// Makes gtest print the case name instead of the struct's bytes.
void PrintTo(const LookupCase& c, std::ostream* os) { *os << c.name; }

class TxnParamLookup : public TxnParamCommand, public ::testing::WithParamInterface<LookupCase> {};

TEST_P(TxnParamLookup, FindsTheDescriptorOrFailsWithoutTraffic) {
  const LookupCase& c = GetParam();
  txntest::SetVersions(sta, c.chip, c.revision, c.build);
  ParamCommand cmd(latest, c.param, sta);
  // 0xFFFF marks index and count, so a failed lookup is shown to leave them alone.
  uint16_t index = 0xFFFF, count = 0xFFFF;
  const bool found = cmd.GetParamInfo(index, count);
  EXPECT_EQ(cmd.LastError(), c.error) << ParamCommandErrorName(cmd.LastError());
  if (c.error == PARAM_OK) {
    ASSERT_TRUE(found);
    // The expected descriptor is taken from the table the case names, not from the station's
    // revision.
    t_ParamDescriptorAttributes d = txntest::DescriptorOf(c.fromChannel, c.param, c.fromRevision);
    EXPECT_EQ(index, d.flashIndex);
    EXPECT_EQ(count, d.elementCount);
    EXPECT_EQ(cmd.Channel(), c.fromChannel);
  } else {
    EXPECT_FALSE(found);
    EXPECT_EQ(index, 0xFFFF);
    // Neither a read nor a write of such a parameter reaches the wire.
    std::vector<uint8_t> v;
    EXPECT_FALSE(cmd.get(v));
    EXPECT_FALSE(cmd.set(std::vector<uint8_t>(64, 1)));
    EXPECT_TRUE(Wire::sent.empty());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, TxnParamLookup,
    ::testing::Values(
        LookupCase{"K3OwnTable", kK3, "SIMFLASH", 33994, mdio_slave_conf, PARAM_OK, PARAM_CHANNEL_K3, 33994},
        LookupCase{"K7OwnTable", kK7, "SIMFLASH", 12538, prod_test, PARAM_OK, PARAM_CHANNEL_K7, 12538},
        // A revision without a table of its own is served with the family's latest table.
        LookupCase{"K3RevisionWithoutTable", kK3, "SIMFLASH", 34100, watchdog1_timer, PARAM_OK, PARAM_CHANNEL_K3, 34061},
        LookupCase{"K7RevisionBetweenTables", kK7, "SIMFLASH", 13900, led_period_noconnect_ind, PARAM_OK,
                   PARAM_CHANNEL_K7, 14017},
        LookupCase{"K7RevisionBelowAllTables", kK7, "SIMFLASH", 9000, led_ctrl_poweronfr_aon, PARAM_OK,
                   PARAM_CHANNEL_K7, 14017},
        LookupCase{"K4SlaveChip", 3, "build tr69c", 34061, url, PARAM_OK, PARAM_CHANNEL_K4_TR069, 34061},
        // The adapter's own table lacks the parameter: 13847 gives 166 and 167 to stp_disabled and
        // stp_bridge_max_age, 13631 gives 163 to led_dimming.
        LookupCase{"K7OwnTableLacksIt13847", kK7, "SIMFLASH", 13847, led_period_noconnect_ind,
                   PARAM_NOT_IN_ADAPTER_TABLE, PARAM_CHANNEL_K7, 0},
        LookupCase{"K7OwnTableLacksIt13631", kK7, "SIMFLASH", 13631, afci_start_forbidden, PARAM_NOT_IN_ADAPTER_TABLE,
                   PARAM_CHANNEL_K7, 0},
        LookupCase{"K3NeverHoldsIt", kK3, "SIMFLASH", 33994, acs_contacted_state, PARAM_NOT_IN_ADAPTER_TABLE,
                   PARAM_CHANNEL_K3, 0},
        LookupCase{"NoTableAndNotInLatest", kK3, "SIMFLASH", 99999, acs_contacted_state, PARAM_NO_DESCRIPTOR,
                   PARAM_CHANNEL_K3, 0}),
    [](const ::testing::TestParamInfo<LookupCase>& i) { return std::string(i.param.name); });

// A station whose versions were never read fails with PARAM_VERSIONS_UNKNOWN. A null station fails
// with PARAM_NO_STATION. Neither sends anything.
TEST_F(TxnParamCommand, AStationWhoseVersionsWereNeverReadGetsNothing) {
  ParamCommand cmd(latest, watchdog1_timer, sta);  // chip line still unknown: would mean K3, revision 0
  uint16_t index = 0, count = 0;
  EXPECT_FALSE(cmd.GetParamInfo(index, count));
  EXPECT_EQ(cmd.LastError(), PARAM_VERSIONS_UNKNOWN);
  ParamCommand none(latest, watchdog1_timer, nullptr);
  std::vector<uint8_t> v;
  EXPECT_FALSE(none.get(v));
  EXPECT_FALSE(none.setParamRaw(5, {1}));
  EXPECT_EQ(none.LastError(), PARAM_NO_STATION);
  EXPECT_TRUE(Wire::sent.empty());
}

// Each successful read appends to the vector rather than replacing it. The request body is the
// flash index, little-endian: {29, 0}.
TEST_F(TxnParamCommand, ReadSendsTheFlashIndexAndAppends) {
  Station(kK7, 12538);
  Store(29, 1, 1, {0x5A});
  ParamCommand cmd(latest, prod_test, sta);
  std::vector<uint8_t> v = {0xEE};
  ASSERT_TRUE(cmd.get(v));
  ASSERT_TRUE(cmd.get(v));
  EXPECT_EQ(v, (std::vector<uint8_t>{0xEE, 0x5A, 0x5A}));
  ASSERT_EQ(Wire::sent.size(), 2u);
  EXPECT_EQ(Wire::sent[0].first, kGetReq);
  EXPECT_EQ(Wire::sent[0].second, (Bytes{29, 0}));
}

// Elements of two and four bytes are put together little-endian: {0x34, 0x12} gives 0x1234, and
// {0x78, 0x56, 0x34, 0x12} gives 0x12345678.
TEST_F(TxnParamCommand, WideReadsNarrowEachValue) {
  Station(kK3, 33994);
  Store(4, 2, 1, {0x34, 0x12});
  Store(123, 4, 1, {0x78, 0x56, 0x34, 0x12});
  std::vector<uint16_t> w;
  ASSERT_TRUE(ParamCommand(latest, mdio_slave_conf, sta).get(w));
  EXPECT_EQ(w, (std::vector<uint16_t>{0x1234}));
  std::vector<uint32_t> d;
  ASSERT_TRUE(ParamCommand(latest, led_control, sta).get(d));
  EXPECT_EQ(d, (std::vector<uint32_t>{0x12345678}));
}

// A confirm that disagrees with the descriptor, or does not come, fails the read and leaves the
// vector as it was.
struct BadReadCase {
  const char* name;
  bool answer;
  uint16_t type;
  Bytes payload;
  tE_ParamCommandError error;
};
void PrintTo(const BadReadCase& c, std::ostream* os) { *os << c.name; }

class TxnParamBadRead : public TxnParamCommand, public ::testing::WithParamInterface<BadReadCase> {};

// The script is installed even in the no-answer case, where answer=false keeps it from being used.
TEST_P(TxnParamBadRead, FailsAndLeavesTheVectorUnchanged) {
  const BadReadCase& c = GetParam();
  Station(kK7, 12538);
  Wire::answer = c.answer;
  Wire::Script(c.type, c.payload);
  ParamCommand cmd(latest, prod_test, sta);
  std::vector<uint8_t> v = {7};
  EXPECT_FALSE(cmd.get(v));
  EXPECT_EQ(cmd.LastError(), c.error) << ParamCommandErrorName(cmd.LastError());
  EXPECT_EQ(v, (std::vector<uint8_t>{7}));
}

// Each payload is size, count (LE), items. One case gives count 4 but only one item byte, which is
// PARAM_UNEXPECTED rather than a count error.
INSTANTIATE_TEST_SUITE_P(
    Table, TxnParamBadRead,
    ::testing::Values(BadReadCase{"ElementSizeTwoForAByteParameter", true, kGetReq + 1, {2, 1, 0, 0x34, 0x12},
                                  PARAM_SIZE_MISMATCH},
                      BadReadCase{"TwoElementsForOne", true, kGetReq + 1, {1, 2, 0, 1, 2}, PARAM_COUNT_MISMATCH},
                      BadReadCase{"NoElements", true, kGetReq + 1, {1, 0, 0}, PARAM_COUNT_MISMATCH},
                      BadReadCase{"ItemsPastTheConfirm", true, kGetReq + 1, {1, 4, 0, 1}, PARAM_UNEXPECTED},
                      BadReadCase{"ErrorConfirm", true, MMTYPE_APL2C_ERROR_CNF, {0, 0, 3, 0}, PARAM_ERROR_CONFIRM},
                      BadReadCase{"AnotherType", true, 0xA021, {0}, PARAM_UNEXPECTED},
                      BadReadCase{"NoAnswer", false, 0, {}, PARAM_NO_ANSWER}),
    [](const ::testing::TestParamInfo<BadReadCase>& i) { return std::string(i.param.name); });

TEST_F(TxnParamCommand, ByteWriteNeedsExactlyTheElementCount) {
  Station(kK3, 33994);  // statinfo_user_sta_hfid: index 75, 64 bytes
  ParamCommand cmd(latest, statinfo_user_sta_hfid, sta);
  EXPECT_FALSE(cmd.set(std::vector<uint8_t>(63, 'a')));
  EXPECT_EQ(cmd.LastError(), PARAM_WRONG_LENGTH);
  EXPECT_FALSE(cmd.set(std::vector<uint8_t>(65, 'a')));
  EXPECT_TRUE(Wire::sent.empty());

  std::vector<uint8_t> name(64, 0);
  std::memcpy(name.data(), "Kitchen", 7);
  ASSERT_TRUE(cmd.set(name));
  ASSERT_EQ(Wire::sent.size(), 1u);
  // The expected body is index 75 as {75, 0}, element size 1, count 64 as {64, 0}, then the 64
  // bytes.
  Bytes expected = {75, 0, 1, 64, 0};
  expected.insert(expected.end(), name.begin(), name.end());
  EXPECT_EQ(Wire::sent[0].first, kSetReq);
  EXPECT_EQ(Wire::sent[0].second, expected);
}

// Only the descriptor's count of values is sent. With a count of 1, 0xBEEF goes out as {0xEF,
// 0xBE} and 0x1111 is dropped. An empty vector gives PARAM_WRONG_LENGTH and sends nothing.
TEST_F(TxnParamCommand, WideWritesSendTheFirstCountValues) {
  Station(kK3, 33994);
  ASSERT_TRUE(ParamCommand(latest, mdio_slave_conf, sta).set(std::vector<uint16_t>{0xBEEF, 0x1111}));
  ASSERT_TRUE(ParamCommand(latest, led_control, sta).set(std::vector<uint32_t>{0x01020304}));
  ASSERT_EQ(Wire::sent.size(), 2u);
  EXPECT_EQ(Wire::sent[0].second, (Bytes{4, 0, 2, 1, 0, 0xEF, 0xBE}));
  EXPECT_EQ(Wire::sent[1].second, (Bytes{123, 0, 4, 1, 0, 4, 3, 2, 1}));
  ParamCommand empty(latest, led_control, sta);
  EXPECT_FALSE(empty.set(std::vector<uint32_t>{}));
  EXPECT_EQ(empty.LastError(), PARAM_WRONG_LENGTH);
  EXPECT_EQ(Wire::sent.size(), 2u);
}

TEST_F(TxnParamCommand, AWriteOfAnotherWidthIsRefusedWithoutTraffic) {
  Station(kK3, 33994);
  ParamCommand narrow(latest, mdio_slave_conf, sta);  // two-byte elements
  EXPECT_FALSE(narrow.set(std::vector<uint8_t>{1}));
  EXPECT_EQ(narrow.LastError(), PARAM_WRONG_WIDTH);
  ParamCommand wide(latest, watchdog1_timer, sta);  // one-byte elements
  EXPECT_FALSE(wide.set(std::vector<uint32_t>{1}));
  EXPECT_EQ(wide.LastError(), PARAM_WRONG_WIDTH);
  EXPECT_TRUE(Wire::sent.empty());
}

// A write that the adapter refuses and a write that gets no answer give distinct errors.
TEST_F(TxnParamCommand, AWriteTheAdapterRefusesFails) {
  Station(kK3, 33994);
  Wire::setResult = 1;
  ParamCommand cmd(latest, watchdog1_timer, sta);
  EXPECT_FALSE(cmd.set(std::vector<uint8_t>{9}));
  EXPECT_EQ(cmd.LastError(), PARAM_REFUSED);
  Wire::answer = false;
  EXPECT_FALSE(cmd.set(std::vector<uint8_t>{9}));
  EXPECT_EQ(cmd.LastError(), PARAM_NO_ANSWER);
}

// The mark is set only by a successful write of prod_test. Storing the value clears it again, so
// the final check shows that a write of watchdog1_timer does not set it.
TEST_F(TxnParamCommand, WritingTheProductionTestValueAsksTheRefreshToReadItAgain) {
  Station(kK7, 12538);
  txntest::StatusHandler* status = db.HandlerOf(sta);
  status->StoreProdTest(3);
  ASSERT_FALSE(status->ProdTestWanted());
  Wire::setResult = 1;
  EXPECT_FALSE(ParamCommand(latest, prod_test, sta).set(std::vector<uint8_t>{4}));
  EXPECT_FALSE(status->ProdTestWanted());
  Wire::setResult = 0;
  EXPECT_TRUE(ParamCommand(latest, prod_test, sta).set(std::vector<uint8_t>{4}));
  EXPECT_TRUE(status->ProdTestWanted());
  // Another byte parameter leaves the mark alone.
  status->StoreProdTest(4);
  EXPECT_TRUE(ParamCommand(latest, watchdog1_timer, sta).set(std::vector<uint8_t>{4}));
  EXPECT_FALSE(status->ProdTestWanted());
}

TEST_F(TxnParamCommand, RawWritesAreBytesByFlashIndex) {
  Station(kK7, 12538);
  ParamCommand cmd(latest, sta);
  ASSERT_TRUE(cmd.setParamRaw(0x0102, {9, 8, 7}));
  ASSERT_EQ(Wire::sent.size(), 1u);
  // The body is index 0x0102 as {2, 1}, element size 1, count 3 as {3, 0}, then the bytes.
  EXPECT_EQ(Wire::sent[0].second, (Bytes{2, 1, 1, 3, 0, 9, 8, 7}));
  // An empty write would be a request of no items, which the library does not send; one too long
  // for a message neither.
  EXPECT_FALSE(cmd.setParamRaw(5, {}));
  // An empty write is reported as PARAM_TOO_LONG, the same error as one too long. Neither reaches
  // the wire.
  EXPECT_EQ(cmd.LastError(), PARAM_TOO_LONG);
  EXPECT_FALSE(cmd.setParamRaw(5, std::vector<uint8_t>(70000, 1)));
  EXPECT_EQ(Wire::sent.size(), 1u);
}

// Walks every value from PARAM_OK to PARAM_REFUSED, then checks that a value outside the enum gets
// the numbered "Unknown" text.
TEST(TxnParamErrorNames, EveryErrorHasAText) {
  for (int e = PARAM_OK; e <= PARAM_REFUSED; ++e)
    EXPECT_EQ(std::string(ParamCommandErrorName(static_cast<tE_ParamCommandError>(e))).find("Unknown"),
              std::string::npos);
  EXPECT_STREQ(ParamCommandErrorName(static_cast<tE_ParamCommandError>(200)), "Unknown (200)");
}

}  // namespace
