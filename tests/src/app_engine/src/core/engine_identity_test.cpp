// Station and network identity records: MacAddr and NID forms, keys and order; node wrappers; stations
// and the records the GUI gets of them; the station factory.
#include <cstring>
#include <map>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "core/ISTAUpdateStatusHandler.h"
#include "core/MacAddr.h"
#include "core/NID.h"
#include "core/STAVersionInfoHandler.h"
#include "core/Sta.h"
#include "core/TSTovikNodeWrapper.h"
#include "l2driver_discovery.h"
#include "main.h"

namespace {

using engine_app::MacAddr;
using engine_app::NID;

// A MAC text and the six bytes it must parse to.
struct MacTextCase {
  const char* text;
  uint8_t bytes[6];
};

class EngineMacAddrText : public ::testing::TestWithParam<MacTextCase> {};

// The text must parse to the expected bytes and be kept exactly as given. The key packs the bytes
// first-to-last into 64 bits, so 00:11:2B:0A:0B:0C gives 0x00112B0A0B0C. The result must equal the
// MAC built from the bytes.
TEST_P(EngineMacAddrText, BytesAndKeyFromText) {
  const MacTextCase& c = GetParam();
  MacAddr m{std::string(c.text)};
  uint8_t out[6];
  m.Get(out);
  EXPECT_EQ(0, std::memcmp(out, c.bytes, 6));
  EXPECT_EQ(m.GetStrValue(), c.text);  // kept as given
  uint64_t key = 0;
  // Each byte shifts the bytes before it left by 8, so the first byte ends up highest.
  for (uint8_t b : c.bytes) key = (key << 8) | b;
  EXPECT_EQ(m.GetKey(), key);
  EXPECT_EQ(m, MacAddr(c.bytes));
}

// Fields are hex of any length, and only the low byte is kept: 123 gives 0x23. Parsing stops at
// the first field that does not parse or is not followed by a colon. The bytes parsed so far stay,
// and the rest are zero: "12-34-..." gives 0x12 and then zeros.
INSTANTIATE_TEST_SUITE_P(
    Table, EngineMacAddrText,
    ::testing::Values(MacTextCase{"0:11:2B:A:B:C", {0x00, 0x11, 0x2B, 0x0A, 0x0B, 0x0C}},
                      MacTextCase{"00:11:2b:0a:0b:0c", {0x00, 0x11, 0x2B, 0x0A, 0x0B, 0x0C}},
                      MacTextCase{"FF:FF:FF:FF:FF:FF", {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
                      // The low byte of a long field.
                      MacTextCase{"123:1:2:3:4:5", {0x23, 0x01, 0x02, 0x03, 0x04, 0x05}},
                      MacTextCase{"fffffffffffff1ab:1:2:3:4:5", {0xAB, 0x01, 0x02, 0x03, 0x04, 0x05}},
                      // Fewer than six fields: the rest stays zero.
                      MacTextCase{"12:34:56", {0x12, 0x34, 0x56, 0x00, 0x00, 0x00}},
                      MacTextCase{"12:34:zz:56:78:9a", {0x12, 0x34, 0x00, 0x00, 0x00, 0x00}},
                      MacTextCase{"12-34-56-78-9a-bc", {0x12, 0x00, 0x00, 0x00, 0x00, 0x00}},
                      MacTextCase{"", {0, 0, 0, 0, 0, 0}},
                      MacTextCase{"garbage", {0, 0, 0, 0, 0, 0}}));

// Built from bytes, the text is lower case with two digits per byte, and the key matches the
// bytes.
TEST(EngineMacAddr, TextFromBytesIsLowerCaseTwoDigits) {
  const uint8_t b[6] = {0x00, 0x11, 0x2B, 0x0A, 0x0B, 0x0C};
  MacAddr m(b);
  EXPECT_EQ(m.GetStrValue(), "00:11:2b:0a:0b:0c");
  EXPECT_EQ(m.GetKey(), 0x00112B0A0B0Cull);
}

// A default MAC has key 0 and empty text, yet it equals a parsed all-zero text. Equality ignores
// the text form.
TEST(EngineMacAddr, EmptyIsKeyZero) {
  MacAddr m;
  EXPECT_EQ(m.GetKey(), 0u);
  EXPECT_TRUE(m.GetStrValue().empty());
  EXPECT_EQ(m, MacAddr(std::string("0:0:0:0:0:0")));
}

// A map orders MACs by their bytes, first byte most significant, so a < b < c even though a ends
// in 0xFF. A text MAC with c's bytes replaces c's entry, and case in the text does not matter for
// equality.
TEST(EngineMacAddr, OrderIsByBytesFirstToLast) {
  const uint8_t a[6] = {0x01, 0, 0, 0, 0, 0xFF};
  const uint8_t b[6] = {0x02, 0, 0, 0, 0, 0x00};
  const uint8_t c[6] = {0x02, 0, 0, 0, 0, 0x01};
  std::map<MacAddr, int> m;
  m[MacAddr(c)] = 3;
  m[MacAddr(a)] = 1;
  m[MacAddr(b)] = 2;
  m[MacAddr(std::string("02:00:00:00:00:01"))] = 4;  // same key as c: replaces it
  ASSERT_EQ(m.size(), 3u);
  auto it = m.begin();
  EXPECT_EQ((it++)->second, 1);
  EXPECT_EQ((it++)->second, 2);
  EXPECT_EQ((it++)->second, 4);
  EXPECT_NE(MacAddr(a), MacAddr(b));
  EXPECT_TRUE(MacAddr(std::string("0A:0:0:0:0:0")) == MacAddr(std::string("0a:00:00:00:00:00")));
}

// Two seven-byte NIDs, where lower must sort before higher.
struct NidOrderCase {
  uint8_t lower[7];
  uint8_t higher[7];
};

class EngineNidOrder : public ::testing::TestWithParam<NidOrderCase> {};

// Ordering follows a little-endian key with byte 6 most significant. For example, FF FF FF FF FF
// FF 00 sorts below 00 00 00 00 00 00 01.
TEST_P(EngineNidOrder, KeyIsLittleEndian) {
  NID lo(GetParam().lower), hi(GetParam().higher);
  EXPECT_TRUE(lo < hi);
  EXPECT_FALSE(hi < lo);
  EXPECT_NE(lo, hi);
}

INSTANTIATE_TEST_SUITE_P(
    Table, EngineNidOrder,
    ::testing::Values(NidOrderCase{{1, 0, 0, 0, 0, 0, 0}, {2, 0, 0, 0, 0, 0, 0}},      // differ in byte 0 only
                      NidOrderCase{{0xFF, 0, 0, 0, 0, 0, 1}, {0x00, 0, 0, 0, 0, 0, 2}},  // byte 6 decides
                      NidOrderCase{{0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 1}},
                      NidOrderCase{{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00}, {0, 0, 0, 0, 0, 0, 0x01}}));

// Bytes 01 to 07 give key 0x07060504030201, with byte 0 lowest. Both GetBufValue forms return 7
// and copy the raw bytes, and the string form keeps them unchanged. A default NID has key 0 and
// equals seven zero bytes.
TEST(EngineNid, BytesKeyAndStringForm) {
  const uint8_t b[7] = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07};
  NID n(b);
  EXPECT_EQ(n.GetKey(), 0x07060504030201ull);
  uint8_t out[7];
  EXPECT_EQ(n.GetBufValue(out), 7);
  EXPECT_EQ(0, std::memcmp(out, b, 7));
  std::string s;
  EXPECT_EQ(n.GetBufValue(s), 7);
  EXPECT_EQ(s, std::string(reinterpret_cast<const char*>(b), 7));
  EXPECT_EQ(NID().GetKey(), 0u);
  const uint8_t z[7] = {0, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(NID(), NID(z));
}

// Builds a record for MAC 02:5A:00:00:00:last. hfid points at the caller's text; nothing is copied
// here.
ts_tovik_node Node(uint8_t last, uint8_t intf, const char* hfid, uint8_t mmv) {
  ts_tovik_node n{};
  const uint8_t mac[6] = {0x02, 0x5A, 0, 0, 0, last};
  std::memcpy(n.mac, mac, 6);
  n.discovery_if = static_cast<tE_DiscoveryInterfaceSrc>(intf);
  n.hfid = const_cast<char*>(hfid);
  n.mmv = mmv;
  return n;
}

// The wrapper reads the interface, the HFID and version 1 as V1 from the record, and the adapter
// MAC text from net_dev. A null HFID or a null adapter gives empty text, and a default wrapper
// reports FOLLOW_STATION.
TEST(EngineNodeWrapper, FromRecordAndAdapter) {
  char mac[] = "02:00:00:00:AA:01";
  net_dev dev{};
  dev.mac = mac;
  engine_app::TSTovikNodeWrapper w(Node(1, 2, "kitchen", 1), &dev);
  EXPECT_EQ(w.GetIntf(), 2);
  EXPECT_EQ(w.GetHFID(), "kitchen");
  EXPECT_EQ(w.GetMMV(), engine_app::L2_CONFIG_PROTOCOL_V1);
  EXPECT_EQ(w.GetPcapMACAddress(), "02:00:00:00:AA:01");
  engine_app::TSTovikNodeWrapper none(Node(1, 0, nullptr, 2), nullptr);
  EXPECT_TRUE(none.GetHFID().empty());
  EXPECT_TRUE(none.GetPcapMACAddress().empty());
  engine_app::TSTovikNodeWrapper empty;
  EXPECT_EQ(empty.GetMMV(), engine_app::L2_CONFIG_PROTOCOL_FOLLOW_STATION);
}

// Wrappers compare equal by MAC alone, whatever their interface, name or version. The same holds
// against a raw record.
TEST(EngineNodeWrapper, EqualByMacOnly) {
  engine_app::TSTovikNodeWrapper a(Node(1, 0, "one", 1), nullptr);
  engine_app::TSTovikNodeWrapper b(Node(1, 3, "two", 2), nullptr);
  engine_app::TSTovikNodeWrapper c(Node(2, 0, "one", 1), nullptr);
  EXPECT_TRUE(a == b);
  EXPECT_FALSE(a == c);
  EXPECT_TRUE(a == Node(1, 7, nullptr, 1));
  EXPECT_FALSE(a == Node(3, 0, "one", 1));
}

// A status handler that counts what the station asked of it.
class CountingStatus : public engine_app::ISTAUpdateStatusHandler {
 public:
  int stats = 0, info = 0, debug = 0, prod = 0, versioning = 0, newsta = 0;
  // The value each UpdateNetworkStats call writes back into linkDown.
  bool linkDownAnswer = false;
  void UpdateNetworkStats(bool& linkDown) override {
    ++stats;
    linkDown = linkDownAnswer;
  }
  void UpdateNetworkInfo() override { ++info; }
  void UpdateDebugStatus() override { ++debug; }
  void UpdateProdTest() override { ++prod; }
  void UpdateSTAVersioning(engine_app::STAVersionInfoHandler*) override { ++versioning; }
  void UpdateGetNewSta() override { ++newsta; }
  // Let a test set values through the base's setters from outside the handler.
  void StoreProdTest(int v) { SetProdTestValue(v); }
  void StoreTemperature(int t) { SetTemperature(t); }
};

// Builds versioning from word[0] and the build text; the test comments give the chip each word0 is
// expected to mean.
engine_app::STAVersionInfoHandler Versioning(uint32_t word0, const char* text) {
  engine_app::tS_VersioningInfo r;
  r.word[0] = word0;
  r.build_text = text;
  engine_app::STAVersionInfoHandler v;
  v.SetVersioningInfo(r);
  return v;
}

// Station 02:5A:00:00:00:09, found through interface 1 as "hall" with version 2. The fixture keeps
// the status handler's raw pointer to read its counters after handing it to the station.
struct StaFixture : ::testing::Test {
  CountingStatus* status = new CountingStatus;
  engine_app::Sta sta{engine_app::TSTovikNodeWrapper(Node(9, 1, "hall", 2), nullptr), status};
  // Calls each of the six update steps once; the linkDown result is not checked here.
  void RunAllSteps() {
    bool linkDown = false;
    sta.UpdateNetworkInfo();
    sta.UpdateNetworkStats(linkDown);
    sta.UpdateDebugStatus();
    sta.UpdateProdTest();
    sta.UpdateGetNewSta();
    sta.UpdateSTAVersioning();
  }
};

// While alive, the record is mii on interface 1, authenticated and has a network. Its temperature
// is -128 when none was set. After a disconnect, alive, mii and authenticated are false, but the
// discovery interface stays 1.
TEST_F(StaFixture, RecordOfStationThatIsNotAlive) {
  auto alive = sta.MakeDiscoveredRecord(true);
  EXPECT_TRUE(alive.alive);
  EXPECT_TRUE(alive.mii);
  EXPECT_TRUE(alive.authenticated);
  EXPECT_EQ(alive.hfid, "hall");
  EXPECT_TRUE(alive.has_network);  // unknown chip (code 14) counts as having a network
  EXPECT_EQ(alive.temperature, -128);
  sta.PLCStationHasBeenDisconnected();
  auto dead = sta.MakeDiscoveredRecord(true);
  EXPECT_FALSE(dead.alive);
  EXPECT_FALSE(dead.mii);
  EXPECT_FALSE(dead.authenticated);
  EXPECT_EQ(dead.discovery_if, 1);
}

// An older chip with no NID has no network. Setting a NID gives it one, and GetNID returns that
// NID.
TEST_F(StaFixture, HasNetworkFollowsChipOrKnownNid) {
  sta.SetVersioningInfo(Versioning(0x00000002, ""));  // older chip, code 2
  EXPECT_FALSE(sta.MakeDiscoveredRecord(false).has_network);
  const uint8_t nid[7] = {1, 2, 3, 4, 5, 6, 7};
  sta.SetNetwork(NID(nid));
  EXPECT_TRUE(sta.MakeDiscoveredRecord(false).has_network);
  NID got;
  ASSERT_TRUE(sta.GetNID(got));
  EXPECT_EQ(got, NID(nid));
}

// The record carries the low byte of the production-test value, so 0x1234 gives 0x34. A disconnect
// resets the value to -1. Update with a fresh record makes the station alive again, keeps the chip
// type and takes the new interface.
TEST_F(StaFixture, DisconnectForgetsProdTestAndReconnectKeepsVersioning) {
  sta.SetVersioningInfo(Versioning(0x017F024E, "build"));  // K7, code 8
  status->StoreProdTest(0x1234);
  EXPECT_EQ(sta.MakeDiscoveredRecord(false).prod_test, 0x34);
  sta.PLCStationHasBeenDisconnected();
  EXPECT_EQ(sta.GetProdTestValue(), -1);
  sta.Update(engine_app::TSTovikNodeWrapper(Node(9, 2, "hall", 2), nullptr));
  EXPECT_TRUE(sta.GetAliveStatus());
  EXPECT_EQ(sta.GetVersioningInfo().GetChipInfo().chip_type, 8u);
  EXPECT_EQ(sta.GetDiscoveredInterface(), 2);
}

// A K7 runs all six steps once. An older chip skips only the production-test step. A TR-069 chip
// (type 6) and a MiniFW build run only versioning, so the other counters stay at 2 while
// versioning goes on to 3 and 4.
TEST_F(StaFixture, StepsRunOnlyWhereTheyMakeSense) {
  sta.SetVersioningInfo(Versioning(0x017F024E, "build"));  // K7: every step
  RunAllSteps();
  EXPECT_EQ(status->info, 1);
  EXPECT_EQ(status->stats, 1);
  EXPECT_EQ(status->debug, 1);
  EXPECT_EQ(status->prod, 1);
  EXPECT_EQ(status->newsta, 1);
  EXPECT_EQ(status->versioning, 1);

  sta.SetVersioningInfo(Versioning(0x00000005, ""));  // older chip: no production-test step
  RunAllSteps();
  EXPECT_EQ(status->prod, 1);
  EXPECT_EQ(status->info, 2);

  sta.SetVersioningInfo(Versioning(0x00000003, "fw tr69c"));  // TR-069 slave chip: only versions
  ASSERT_EQ(sta.GetVersioningInfo().GetChipInfo().chip_type, 6u);
  RunAllSteps();
  EXPECT_EQ(status->info, 2);
  EXPECT_EQ(status->stats, 2);
  EXPECT_EQ(status->debug, 2);
  EXPECT_EQ(status->newsta, 2);
  EXPECT_EQ(status->versioning, 3);

  sta.SetVersioningInfo(Versioning(0x017F024E, "MiniFW"));  // mini firmware: the same
  RunAllSteps();
  EXPECT_EQ(status->info, 2);
  EXPECT_EQ(status->versioning, 4);
}

// Once not alive, UpdateNetworkStats reports link down without asking the handler, and no step
// reaches the handler. nodeIsNotAlive returns true and sets its flag.
TEST_F(StaFixture, NotAliveMeansLinkDownAndNoQueries) {
  sta.SetVersioningInfo(Versioning(0x017F024E, "build"));
  sta.PLCStationHasBeenDisconnected();
  bool linkDown = false;
  sta.UpdateNetworkStats(linkDown);
  EXPECT_TRUE(linkDown);
  RunAllSteps();
  EXPECT_EQ(status->stats + status->info + status->debug + status->prod + status->newsta + status->versioning, 0);
  bool notAlive = false;
  EXPECT_TRUE(sta.nodeIsNotAlive(notAlive));
  EXPECT_TRUE(notAlive);
}

// With a name, GetUserHFID returns true and fills it. After an update with no name, it returns
// false and leaves the output as it was. The station MAC text is lower case, and the interface MAC
// comes from net_dev.
TEST_F(StaFixture, HFIDAndInterfaceAddress) {
  std::string name;
  EXPECT_TRUE(sta.GetUserHFID(name));
  EXPECT_EQ(name, "hall");
  char mac[] = "02:00:00:00:AA:01";
  net_dev dev{};
  dev.mac = mac;
  sta.Update(engine_app::TSTovikNodeWrapper(Node(9, 0, nullptr, 2), &dev));
  name = "unchanged";
  EXPECT_FALSE(sta.GetUserHFID(name));
  EXPECT_EQ(name, "unchanged");
  EXPECT_EQ(sta.GetPcapInterfaceMACaddr().GetStrValue(), "02:00:00:00:AA:01");
  EXPECT_EQ(sta.GetMAC().GetStrValue(), "02:5a:00:00:00:09");
}

// The factory hands its adapter pointer to the maker once per new station, so each station gets
// its own handler. DestroySta also accepts nullptr.
TEST(EngineStaFactory, MakesStationsWithTheirOwnStatusHandler) {
  int made = 0;
  // This pointer is only compared in the test, never used as an object.
  engine_app::IMibToTransactionsManagerAdapter* seen = reinterpret_cast<engine_app::IMibToTransactionsManagerAdapter*>(0x10);
  engine_app::STAFactory f(seen, [&](engine_app::IMibToTransactionsManagerAdapter* t) -> engine_app::ISTAUpdateStatusHandler* {
    EXPECT_EQ(t, seen);
    ++made;
    return new CountingStatus;
  });
  engine_app::Sta* a = f.MakeNewSta(engine_app::TSTovikNodeWrapper(Node(1, 0, nullptr, 1), nullptr));
  engine_app::Sta* b = f.MakeNewSta(engine_app::TSTovikNodeWrapper(Node(2, 0, nullptr, 1), nullptr));
  EXPECT_EQ(made, 2);
  EXPECT_NE(a->StatusHandler(), b->StatusHandler());
  f.DestroySta(a);
  f.DestroySta(b);
  f.DestroySta(nullptr);
}

}  // namespace
