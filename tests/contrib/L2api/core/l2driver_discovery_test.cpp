// Discovery request frame and confirm parsing, without a network.
#include <algorithm>
#include <iterator>
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "l2driver_discovery.h"

namespace {

using Bytes = std::vector<uint8_t>;

// A discovery confirm from mac: header, interface, HFID length and text, padded to `frame_size`.
Bytes Confirm(const Bytes& mac, uint8_t mmv, uint8_t iface, uint8_t hfid_len, const std::string& hfid,
              size_t frame_size = 60) {
  // Bytes 0 to 5 are a fixed destination and bytes 6 to 11 the station MAC. mmv lands at byte 14,
  // iface at 23 and hfid_len at 24, with the text starting at 25. For example, "Alpha" makes 30
  // bytes, which are padded to 60.
  Bytes f = {0x00, 0x11, 0x22, 0x33, 0x44, 0x55};
  std::copy(mac.begin(), mac.end(), std::back_inserter(f));
  Bytes rest = {0x89, 0x12, mmv, 0x71, 0xA0, 0, 0, 0x02, 0xB7, 0x5E, 0x00, iface, hfid_len};
  f.insert(f.end(), rest.begin(), rest.end());
  f.insert(f.end(), hfid.begin(), hfid.end());
  // This only pads. A frame_size of 0 keeps the exact length, as the truncation test needs.
  if (f.size() < frame_size) f.resize(frame_size, 0);
  return f;
}

const Bytes kMac = {0x02, 0x00, 0x00, 0x00, 0x00, 0x07};

TEST(L2DriverDiscovery, RequestFrameLayout) {
  // One byte short of the 60-byte frame, so the call must fail without writing anything.
  uint8_t short_buf[59];
  std::memset(short_buf, 0xEE, sizeof short_buf);
  EXPECT_FALSE(l2driver_init_discoverytxbuffer(short_buf, sizeof short_buf));
  EXPECT_EQ(short_buf[0], 0xEE);  // untouched

  uint8_t buf[64];
  std::memset(buf, 0xEE, sizeof buf);
  ASSERT_TRUE(l2driver_init_discoverytxbuffer(buf, sizeof buf));
  // The source MAC bytes 6 to 11 stay zero when the buffer is built without a host.
  const uint8_t head[23] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0,
                            0x89, 0x12, 0x01, 0x70, 0xA0, 0, 0, 0x02, 0xB7, 0x5E, 0x01};
  EXPECT_EQ(0, std::memcmp(buf, head, sizeof head));
  uint8_t constant[16];
  l2driver_get_discovery_constant(constant);
  EXPECT_EQ(0, std::memcmp(buf + 23, constant, 16));
  for (int i = 39; i < 60; ++i) EXPECT_EQ(buf[i], 0) << i;
  // The frame is exactly 60 bytes, however much room the buffer has.
  for (int i = 60; i < 64; ++i) EXPECT_EQ(buf[i], 0xEE) << "written past 60 bytes at " << i;
}

TEST(L2DriverDiscovery, ConfiguredConstantGoesToBytes23To38) {
  // The constant is process-wide. It is put back at the end so that later tests see the default.
  uint8_t saved[16];
  l2driver_get_discovery_constant(saved);
  uint8_t mine[16];
  for (int i = 0; i < 16; ++i) mine[i] = static_cast<uint8_t>(0xC0 + i);
  l2driver_set_discovery_constant(mine);
  uint8_t buf[60];
  ASSERT_TRUE(l2driver_init_discoverytxbuffer(buf, sizeof buf));
  EXPECT_EQ(0, std::memcmp(buf + 23, mine, 16));
  l2driver_set_discovery_constant(saved);
}

TEST(L2DriverDiscovery, ConfirmBecomesANode) {
  Bytes f = Confirm(kMac, 2, 4, 5, "Alpha");
  ts_tovik_node* n = l2driver_extractdiscoveredinfo(f.data(), f.size());
  ASSERT_NE(n, nullptr);
  EXPECT_EQ(n->next, nullptr);
  EXPECT_EQ(0, std::memcmp(n->mac, kMac.data(), 6));
  EXPECT_EQ(n->mmv, 2);
  EXPECT_EQ(n->discovery_if, 4);
  ASSERT_NE(n->hfid, nullptr);
  EXPECT_STREQ(n->hfid, "Alpha");
  // Freeing returns null, so a caller can reset its pointer in the same step.
  EXPECT_EQ(l2driver_freediscoveryinfo(n), nullptr);
}

TEST(L2DriverDiscovery, EmptyHfidIsNull) {
  Bytes f = Confirm(kMac, 1, 0, 0, "");
  ts_tovik_node* n = l2driver_extractdiscoveredinfo(f.data(), f.size());
  ASSERT_NE(n, nullptr);
  EXPECT_EQ(n->hfid, nullptr);
  l2driver_freediscoveryinfo(n);
}

TEST(L2DriverDiscovery, HfidLongerThanTheFrameIsCutAtItsEnd) {
  // The length byte says 200, the captured frame ends 3 bytes into the text.
  Bytes f = Confirm(kMac, 1, 2, 200, "abc", 0);
  // 25 header bytes plus the 3 text bytes, with no padding.
  ASSERT_EQ(f.size(), 28u);
  ts_tovik_node* n = l2driver_extractdiscoveredinfo(f.data(), f.size());
  ASSERT_NE(n, nullptr);
  ASSERT_NE(n->hfid, nullptr);
  EXPECT_STREQ(n->hfid, "abc");
  l2driver_freediscoveryinfo(n);
}

TEST(L2DriverDiscovery, OtherTypesAndShortFramesGiveNoNode) {
  Bytes f = Confirm(kMac, 1, 0, 0, "");
  // Byte 15 is where Confirm writes 0x71; any other value there is refused.
  f[15] = 0x70;  // the request type
  EXPECT_EQ(l2driver_extractdiscoveredinfo(f.data(), f.size()), nullptr);
  f[15] = 0x5D;
  EXPECT_EQ(l2driver_extractdiscoveredinfo(f.data(), f.size()), nullptr);
  Bytes g = Confirm(kMac, 1, 0, 0, "", 0);
  // 24 bytes end just before index 24, where the HFID length sits.
  EXPECT_EQ(l2driver_extractdiscoveredinfo(g.data(), 24), nullptr);  // ends before the HFID length
  EXPECT_EQ(l2driver_extractdiscoveredinfo(nullptr, 60), nullptr);
}

TEST(L2DriverDiscovery, FrameFilterChecksLengthAndEthertype) {
  Bytes f = Confirm(kMac, 1, 0, 0, "");
  ts_tovik_node* n = DiscoveryFrameFilter(f.data(), f.size());
  EXPECT_NE(n, nullptr);
  l2driver_freediscoveryinfo(n);
  EXPECT_EQ(DiscoveryFrameFilter(f.data(), 0), nullptr);
  // The same valid confirm inside a 1519-byte buffer; the length limit alone rejects it.
  Bytes big(1519, 0);
  std::copy(f.begin(), f.end(), big.begin());
  EXPECT_EQ(DiscoveryFrameFilter(big.data(), big.size()), nullptr);
  // Bytes 12 and 13 are the ethertype; replacing it makes the filter refuse the frame.
  f[12] = 0x88;
  f[13] = 0xE1;
  EXPECT_EQ(DiscoveryFrameFilter(f.data(), f.size()), nullptr);
}

TEST(L2DriverDiscovery, PackedMacKeyHasByte0Lowest) {
  const uint8_t mac[6] = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06};
  // Byte 0 fills the lowest 8 bits and byte 5 fills bits 40 to 47.
  EXPECT_EQ(Pack_MacAdd(mac), 0x060504030201ull);
}

TEST(L2DriverDiscovery, FreeingAListFreesEveryNode) {
  Bytes a = Confirm(kMac, 1, 0, 3, "one");
  Bytes b = Confirm(kMac, 1, 0, 3, "two");
  ts_tovik_node* first = l2driver_extractdiscoveredinfo(a.data(), a.size());
  // The nodes are linked by hand so that the free call has a two-node list to walk.
  first->next = l2driver_extractdiscoveredinfo(b.data(), b.size());
  EXPECT_EQ(l2driver_freediscoveryinfo(first), nullptr);  // the leak checker judges the rest
}

TEST(L2DriverDiscovery, RoutinesRefuseBadArguments) {
  EXPECT_EQ(l2driver_discovery(nullptr, 10), nullptr);
  // Only colon-separated text is accepted.
  EXPECT_EQ(l2driver_discovery("00-11-22-33-44-55", 10), nullptr);
  EXPECT_EQ(l2driver_discovery("02:00:00:00:00:99", 10), nullptr);  // no such interface
  EXPECT_EQ(l2driver_discovery_eth(nullptr, 10), nullptr);
  EXPECT_EQ(l2driver_discovery_eth("no-such-device0", 10), nullptr);
}

}  // namespace
