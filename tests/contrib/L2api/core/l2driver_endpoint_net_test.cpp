// Opening an endpoint and one request/confirm with the simulated adapter on a veth pair, under message
// version 1 (right password, factory phrase, wrong password) and version 2, endpoint openings that
// must fail, and a station whose answer to the host's authentication comes after its exchange ended.
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "main.h"
#include "n3/apl2c_auth.h"
#include "support/netns.h"
#include "support/simadapter/sim_adapter.h"

namespace {

using simadapter::Mac;

const Mac kSta1 = {0x02, 0x5A, 0x00, 0x00, 0x00, 0x01};
const Mac kSta2 = {0x02, 0x5A, 0x00, 0x00, 0x00, 0x02};
const char* kSta1Text = "02:5a:00:00:00:01";
const char* kSta2Text = "02:5A:00:00:00:02";
const char* kPw1 = "STATION-ONE-PASSWORD";
const char* kPw2 = "STATION-TWO-PASSWORD";
const char* kFactory = "Fixed factory login phrase for all HPAV modules!!";
constexpr uint16_t kInfoReq = 0xA04C;

simadapter::Station StationAt(const Mac& mac) {
  simadapter::Station st;
  st.mac = mac;
  return st;
}

class L2driverEndpoint : public ::testing::Test {
 protected:
  void SetUp() override {
    REQUIRE_PRIVATE_NETNS();
    pair_ = std::make_unique<testsupport::VethPair>("l2h0", "l2a0");
    testsupport::VethPair::SetMac("l2h0", "02:00:00:00:aa:01");
    sim_ = std::make_unique<simadapter::SimAdapter>("l2a0");
    sim_->AddStation(kSta1, kPw1);
    sim_->AddStation(kSta2, kPw2);
    std::string why;
    ASSERT_TRUE(sim_->Start(&why)) << why;
    ASSERT_NE(l2driver_ini(), nullptr);
    TL2Layer::SetTimeoutOverrideForTesting(-1);
  }
  void TearDown() override {
    TL2Layer::SetTimeoutOverrideForTesting(-1);
    l2driver_close();
    l2driver_set_mmv(2);
    sim_.reset();
    pair_.reset();
  }
  // One station-information exchange; the confirm's payload in *payload.
  bool Info(TRxPacket* rx) {
    TTxPacket tx(kInfoReq, ETHERTYPE_VENDOR_MM);
    return ExecTransaction(tx, *rx);
  }
  static void ExpectStationInfo(const TRxPacket& rx, const Mac& station) {
    ASSERT_EQ(rx.MMTYPE(), kInfoReq + 1);
    EXPECT_EQ(rx.GetSrcMAC(), station);  // the confirm came from the station asked
    simadapter::Station st;
    st.mac = station;
    simadapter::Bytes expected = simadapter::SimAdapter::DefaultStationInfo(st);
    ASSERT_GE(rx.Stream().size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) ASSERT_EQ(rx.Stream()[static_cast<uint16_t>(i)], expected[i]) << i;
  }
  std::unique_ptr<testsupport::VethPair> pair_;
  std::unique_ptr<simadapter::SimAdapter> sim_;
  const char* host_ = "02:00:00:00:aa:01";
};

TEST_F(L2driverEndpoint, VersionOneWithTheRightPassword) {
  l2driver_set_mmv(1);
  ASSERT_TRUE(l2driver_open_by_MAC(host_, kSta1Text, kPw1));  // lower-case adapter text matches
  TRxPacket rx;
  ASSERT_TRUE(Info(&rx));
  ExpectStationInfo(rx, kSta1);
  ASSERT_EQ(rx.Stream().size(), simadapter::SimAdapter::DefaultStationInfo(StationAt(kSta1)).size());

  // A second request carries another IV on the wire; the peer opened both with the station's key.
  TRxPacket rx2;
  ASSERT_TRUE(Info(&rx2));
  auto log = sim_->Log();
  ASSERT_EQ(log.size(), 2u);
  EXPECT_TRUE(log[0].opened && log[1].opened);
  EXPECT_FALSE(log[0].with_factory_key);
  EXPECT_EQ(log[0].iv.size(), 16u);
  EXPECT_NE(log[0].iv, log[1].iv);
  EXPECT_NE(log[0].msgid, log[1].msgid);
}

TEST_F(L2driverEndpoint, VersionOneWithTheFactoryPhrase) {
  l2driver_set_mmv(1);
  ASSERT_TRUE(l2driver_open_by_MAC(host_, kSta2Text, kFactory));
  TRxPacket rx;
  ASSERT_TRUE(Info(&rx));
  ExpectStationInfo(rx, kSta2);
  EXPECT_TRUE(sim_->Log().back().with_factory_key);

  // A station told to refuse the phrase stays silent; the request fails after its tries.
  sim_->RefuseFactoryPhrase(kSta2, true);
  TL2Layer::SetTimeoutOverrideForTesting(30);
  sim_->ClearLog();
  EXPECT_FALSE(Info(&rx));
  EXPECT_EQ(sim_->CountSeen(kInfoReq), 5u);
  EXPECT_EQ(sim_->CountUnopened(), 5u);
}

TEST_F(L2driverEndpoint, VersionTwoIsPlain) {
  l2driver_set_mmv(2);
  // Version 2 encrypts nothing, so the password does not matter to the peer.
  ASSERT_TRUE(l2driver_open_by_devicename("l2h0", kSta1Text, "not the station's password"));
  TRxPacket rx;
  ASSERT_TRUE(Info(&rx));
  ExpectStationInfo(rx, kSta1);
  EXPECT_EQ(sim_->Log().back().mmv, 2);
}

TEST_F(L2driverEndpoint, VersionOneWithAWrongPasswordFailsAfterItsTries) {
  l2driver_set_mmv(1);
  TL2Layer::SetTimeoutOverrideForTesting(30);
  ASSERT_TRUE(l2driver_open_by_MAC(host_, kSta1Text, kPw2));
  TRxPacket rx;
  EXPECT_FALSE(Info(&rx));
  EXPECT_EQ(sim_->CountSeen(kInfoReq), 5u);  // APSTA_INFO: five tries
  EXPECT_EQ(sim_->CountAnswered(kInfoReq), 0u);
  EXPECT_EQ(sim_->CountUnopened(), 5u);
}

TEST_F(L2driverEndpoint, SeveralStationsOnOneInterface) {
  l2driver_set_mmv(1);
  for (int round = 0; round < 2; ++round) {
    ASSERT_TRUE(l2driver_open_by_MAC(host_, kSta1Text, kPw1));
    TRxPacket rx;
    ASSERT_TRUE(Info(&rx));
    ExpectStationInfo(rx, kSta1);
    ASSERT_TRUE(l2driver_open_by_MAC(host_, kSta2Text, kPw2));
    ASSERT_TRUE(Info(&rx));
    ExpectStationInfo(rx, kSta2);
  }
}

TEST_F(L2driverEndpoint, RefusedOpeningsKeepTheEndpointAndKeys) {
  l2driver_set_mmv(1);
  ASSERT_TRUE(l2driver_open_by_MAC(host_, kSta1Text, kPw1));
  EXPECT_FALSE(l2driver_open_by_MAC(host_, "02:5a:00:00:00:001", kPw2));  // malformed station
  EXPECT_FALSE(l2driver_open_by_MAC(host_, kSta2Text, std::string(65, 'x').c_str()));  // too long
  EXPECT_FALSE(l2driver_open_by_MAC("02:00:00:00:aa:02", kSta2Text, kPw2));             // no such adapter
  EXPECT_FALSE(l2driver_open_by_MAC(host_, nullptr, kPw2));
  EXPECT_FALSE(l2driver_open(kSta2Text, kPw2));  // no interface name given at start
  TRxPacket rx;
  ASSERT_TRUE(Info(&rx));
  ExpectStationInfo(rx, kSta1);
  uint8_t mac[6];
  ASSERT_TRUE(l2driver_getMAC_by_devicename("l2h0", 6, mac));
  const uint8_t host[6] = {0x02, 0, 0, 0, 0xaa, 0x01};
  EXPECT_EQ(0, std::memcmp(mac, host, 6));
  EXPECT_FALSE(l2driver_getMAC_by_devicename("nonexistent0", 6, mac));
}

TEST_F(L2driverEndpoint, InterfaceListNamesTheVethEnds) {
  net_dev* list = l2driver_findalldevs(1);
  bool seen_host = false;
  for (net_dev* d = list; d; d = d->next) {
    EXPECT_STRNE(d->name, "lo");
    if (std::string(d->name) == "l2h0") {
      seen_host = true;
      EXPECT_STREQ(d->mac, "02:00:00:00:AA:01");
      EXPECT_GE(d->index, 1);
      EXPECT_NE(d->description, nullptr);
    }
  }
  EXPECT_TRUE(seen_host);
  l2driver_freealldevs(list);
}

// The interface was listed, then went away: its capture cannot be opened, so the opening fails, and
// the previous endpoint no longer carries requests (no stale session stays current).
TEST_F(L2driverEndpoint, FailedRawDeviceFailsTheOpen) {
  l2driver_set_mmv(1);
  ASSERT_TRUE(l2driver_open_by_MAC(host_, kSta1Text, kPw1));
  TRxPacket rx;
  ASSERT_TRUE(Info(&rx));
  {
    testsupport::VethPair gone("l2h9", "l2a9");
    l2driver_freealldevs(l2driver_findalldevs(1));
  }
  EXPECT_FALSE(l2driver_open_by_devicename("l2h9", kSta2Text, kPw2));
  TL2Layer::SetTimeoutOverrideForTesting(30);
  sim_->ClearLog();
  EXPECT_FALSE(Info(&rx));
  EXPECT_EQ(sim_->CountSeen(kInfoReq), 0u);
}

// An authentication confirm that comes after its exchange timed out names its station to the driver's
// caller, once: whether the endpoint still talks to that station (the request layer finds no exchange
// waiting for it) or has moved on to another one (the capture session keeps it from the endpoint).
TEST_F(L2driverEndpoint, ALateAuthenticationAnswerNamesItsStationOnce) {
  l2driver_set_mmv(2);
  tS_APL2C_AUTH_REQ auth{};
  std::memcpy(auth.host_mac, "\x02\x00\x00\x00\xaa\x01", 6);
  std::memcpy(auth.sta_mac, kSta1.data(), 6);
  sim_->SetHandler(0xA000, [](simadapter::Station&, const simadapter::Request&, simadapter::Reply& reply) {
    reply.payload = {0x00};
    return true;
  });
  for (const bool movedOn : {false, true}) {
    SCOPED_TRACE(movedOn ? "the endpoint moved on to another station" : "the endpoint stays on the station");
    ASSERT_TRUE(l2driver_open_by_MAC(host_, kSta1Text, kPw1));
    simadapter::Faults slow;
    slow.delay_ms = 400;
    slow.count = 1;
    sim_->SetFaults(0xA000, slow);
    tS_APL2C_AUTH_TRIES once;
    once.tries = 1;
    once.timeout_ms = 50;
    EXPECT_FALSE(Exec_APL2C_AUTH(auth, once, nullptr));
    if (movedOn) { ASSERT_TRUE(l2driver_open_by_MAC(host_, kSta2Text, kPw2)); }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!l2driver_auth_answered_late(auth.sta_mac)) {
      ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the late confirm naming the station";
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_FALSE(l2driver_auth_answered_late(auth.sta_mac));  // asking forgets it
    EXPECT_FALSE(l2driver_auth_answered_late(kSta2.data()));
  }
}

TEST(L2driverNamedInterface, MissingInterfaceFailsTheOpen) {
  REQUIRE_PRIVATE_NETNS();
  ASSERT_NE(l2driver_ini_iface("l2missing0"), nullptr);
  EXPECT_FALSE(l2driver_open("02:5a:00:00:00:01", "STATION-ONE-PASSWORD"));
  l2driver_close();
}

TEST(L2driverNamedInterface, NamedInterfaceOpensWithoutAdapterText) {
  REQUIRE_PRIVATE_NETNS();
  testsupport::VethPair pair("l2n0", "l2b0");
  simadapter::SimAdapter sim("l2b0");
  sim.AddStation(kSta1, kPw1);
  std::string why;
  ASSERT_TRUE(sim.Start(&why)) << why;
  ASSERT_NE(l2driver_ini_iface("l2n0"), nullptr);
  l2driver_set_mmv(1);
  ASSERT_TRUE(l2driver_open(kSta1Text, kPw1));
  TTxPacket tx(kInfoReq, ETHERTYPE_VENDOR_MM);
  TRxPacket rx;
  EXPECT_TRUE(ExecTransaction(tx, rx));
  EXPECT_EQ(rx.MMTYPE(), kInfoReq + 1);
  uint8_t mac[6];
  ASSERT_TRUE(l2driver_getMAC_by_devicename("anything", 6, mac));  // named mode: the interface's MAC
  EXPECT_EQ(0, std::memcmp(mac, pair.mac_a().data(), 6));
  l2driver_close();
  l2driver_set_mmv(2);
}

}  // namespace
