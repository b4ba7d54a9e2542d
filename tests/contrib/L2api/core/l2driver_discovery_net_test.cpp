// Discovery on a veth pair: the broadcast request as it leaves the host, and several simulated
// stations, some answering twice, coming back as one node each.
#include <cstring>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "l2driver_discovery.h"
#include "support/netns.h"
#include "support/simadapter/sim_adapter.h"
#include "support/simadapter/sim_extra_frames.h"

namespace {

using simadapter::Bytes;
using simadapter::DiscoveryStation;
using simadapter::Mac;

// Text form of kHostMac; the two must name the same address.
const char* kHostMacText = "02:00:00:00:d1:01";
const Mac kHostMac = {0x02, 0x00, 0x00, 0x00, 0xD1, 0x01};

class L2driverDiscoveryNet : public ::testing::Test {
 protected:
  void SetUp() override {
    REQUIRE_PRIVATE_NETNS();
    // dsh0 is the host end the driver uses; dsa0 is the end the simulated adapter and the extra
    // frames listen on.
    pair_ = std::make_unique<testsupport::VethPair>("dsh0", "dsa0");
    testsupport::VethPair::SetMac("dsh0", kHostMacText);
    sim_ = std::make_unique<simadapter::SimAdapter>("dsa0");
    // Uses sim_ and its interface, so it must be destroyed before sim_.
    extra_ = std::make_unique<simadapter::ExtraFrames>(*sim_, "dsa0");
    extra_->AddDiscoveryStation({{0x02, 0x5A, 0, 0, 0, 0x01}, "Living room", 0, 1, 2});
    // This station's HFID is empty, and ExpectNodes wants a null hfid for it.
    extra_->AddDiscoveryStation({{0x02, 0x5A, 0, 0, 0, 0x02}, "", 4, 2, 1});
    extra_->AddDiscoveryStation({{0x02, 0x5A, 0, 0, 0, 0x03}, "Office upstairs", 2, 2, 3});
    std::string why;
    ASSERT_TRUE(sim_->Start(&why)) << why;
    ASSERT_TRUE(extra_->Start(&why)) << why;
  }
  void TearDown() override {
    // Teardown runs in reverse order of construction. extra_ refers to *sim_, and the veth pair
    // goes last, once nothing uses its interfaces.
    extra_.reset();
    sim_.reset();
    pair_.reset();
  }

  // The list must hold exactly the three stations in ascending order of the last MAC byte. When a
  // node is missing, the ASSERT leaves only this helper.
  static void ExpectNodes(ts_tovik_node* list) {
    struct Want {
      uint8_t last;
      const char* hfid;
      uint8_t iface, mmv;
    } want[] = {{1, "Living room", 0, 1}, {2, nullptr, 4, 2}, {3, "Office upstairs", 2, 2}};
    ts_tovik_node* n = list;
    for (const Want& w : want) {
      ASSERT_NE(n, nullptr) << "station " << int(w.last) << " missing";
      const uint8_t mac[6] = {0x02, 0x5A, 0, 0, 0, w.last};
      EXPECT_EQ(0, std::memcmp(n->mac, mac, 6));
      if (w.hfid)
        EXPECT_STREQ(n->hfid, w.hfid);
      else
        EXPECT_EQ(n->hfid, nullptr);
      EXPECT_EQ(n->discovery_if, w.iface);
      EXPECT_EQ(n->mmv, w.mmv);
      n = n->next;
    }
    EXPECT_EQ(n, nullptr) << "a duplicate answer became a second node";
  }

  std::unique_ptr<testsupport::VethPair> pair_;
  std::unique_ptr<simadapter::SimAdapter> sim_;
  std::unique_ptr<simadapter::ExtraFrames> extra_;
};

TEST_F(L2driverDiscoveryNet, RequestLayoutAndOneNodePerStation) {
  // A lower-case text is matched against the upper-case interface list.
  ts_tovik_node* list = l2driver_discovery(kHostMacText, 300);
  ExpectNodes(list);
  l2driver_freediscoveryinfo(list);

  // Exactly one broadcast request is recorded for the call.
  std::vector<Bytes> requests = extra_->DiscoveryRequests();
  ASSERT_EQ(requests.size(), 1u);
  const Bytes& f = requests[0];
  ASSERT_EQ(f.size(), 60u);
  Bytes head = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
  head.insert(head.end(), kHostMac.begin(), kHostMac.end());
  // A broadcast destination, the host MAC as source, then the same 11 fixed bytes the frame-only
  // test checks.
  head.insert(head.end(), {0x89, 0x12, 0x01, 0x70, 0xA0, 0, 0, 0x02, 0xB7, 0x5E, 0x01});
  EXPECT_EQ(Bytes(f.begin(), f.begin() + 23), head);
  uint8_t constant[16];
  l2driver_get_discovery_constant(constant);
  // Bytes 23 to 38 carry the current discovery constant, and bytes 39 to 59 are zero padding.
  EXPECT_EQ(Bytes(f.begin() + 23, f.begin() + 39), Bytes(constant, constant + 16));
  EXPECT_EQ(Bytes(f.begin() + 39, f.end()), Bytes(21, 0));
}

TEST_F(L2driverDiscoveryNet, ConfiguredConstantIsSent) {
  // The constant is process-wide, so the saved copy is put back right after the discovery.
  uint8_t saved[16], mine[16];
  l2driver_get_discovery_constant(saved);
  for (int i = 0; i < 16; ++i) mine[i] = static_cast<uint8_t>(0xA0 + i);
  l2driver_set_discovery_constant(mine);
  // The found nodes are freed at once; only the sent request is checked.
  l2driver_freediscoveryinfo(l2driver_discovery(kHostMacText, 100));
  l2driver_set_discovery_constant(saved);
  std::vector<Bytes> requests = extra_->DiscoveryRequests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(Bytes(requests[0].begin() + 23, requests[0].begin() + 39), Bytes(mine, mine + 16));
}

TEST_F(L2driverDiscoveryNet, ByDeviceName) {
  // The same stations, reached by device name instead of MAC text.
  ts_tovik_node* list = l2driver_discovery_eth("dsh0", 300);
  ExpectNodes(list);
  l2driver_freediscoveryinfo(list);
}

TEST_F(L2driverDiscoveryNet, NobodyAnswersGivesNull) {
  // With extra_ gone no discovery station answers, and the call returns null rather than an empty
  // list.
  extra_.reset();
  EXPECT_EQ(l2driver_discovery(kHostMacText, 100), nullptr);
}

}  // namespace
