// The network test rig: a private namespace with nothing but loopback and our own veth pairs.
#include <arpa/inet.h>
#include <linux/if_packet.h>
#include <net/ethernet.h>
#include <net/if.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/netns.h"

namespace {

std::set<std::string> Interfaces() {
  std::set<std::string> names;
  // The array ends with an entry whose index is 0. A null result from if_nameindex leaves the set
  // empty.
  struct if_nameindex* list = if_nameindex();
  for (auto* p = list; p && p->if_index != 0; ++p) names.insert(p->if_name);
  if (list) if_freenameindex(list);
  return names;
}

int OpenPacketSocket(const std::string& dev) {
  // A raw socket for EtherType 0x8912 only, bound to one device, so it sends and receives just
  // those frames on that interface. It returns -1 on any failure.
  int fd = ::socket(AF_PACKET, SOCK_RAW, htons(0x8912));
  if (fd < 0) return -1;
  struct sockaddr_ll sll;
  std::memset(&sll, 0, sizeof sll);
  sll.sll_family = AF_PACKET;
  sll.sll_protocol = htons(0x8912);
  sll.sll_ifindex = static_cast<int>(if_nametoindex(dev.c_str()));
  if (::bind(fd, reinterpret_cast<sockaddr*>(&sll), sizeof sll) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

TEST(NetnsRig, SeesOnlyLoopbackAndItsOwnVethPair) {
  REQUIRE_PRIVATE_NETNS();
  // A fresh namespace shows only loopback. The last check in this test confirms that the
  // destructor removed both veth ends again.
  EXPECT_EQ(Interfaces(), (std::set<std::string>{"lo"}));
  {
    testsupport::VethPair pair("rig0", "rig1");
    EXPECT_EQ(Interfaces(), (std::set<std::string>{"lo", "rig0", "rig1"}));
    EXPECT_NE(pair.mac_a(), pair.mac_b());
  }
  EXPECT_EQ(Interfaces(), (std::set<std::string>{"lo"}));
}

TEST(NetnsRig, VendorFrameCrossesTheVethPair) {
  REQUIRE_PRIVATE_NETNS();
  testsupport::VethPair pair("rig0", "rig1");
  testsupport::VethPair::SetMac("rig0", "02:00:00:00:00:01");
  int tx = OpenPacketSocket("rig0");
  int rx = OpenPacketSocket("rig1");
  ASSERT_GE(tx, 0);
  ASSERT_GE(rx, 0);

  // 60 bytes is the minimum Ethernet frame length without the FCS; the bytes after the header stay
  // zero.
  std::vector<uint8_t> frame(60, 0);
  const uint8_t dst[6] = {0x02, 0, 0, 0, 0, 0x02};
  std::memcpy(frame.data(), dst, 6);
  // The source is read back after SetMac, so it must equal 02:00:00:00:00:01, which the test
  // checks at the end.
  auto src = pair.mac_a();
  std::memcpy(frame.data() + 6, src.data(), 6);
  // The EtherType is written in network byte order, matching the protocol that both sockets were
  // opened with.
  frame[12] = 0x89;
  frame[13] = 0x12;
  frame[14] = 0x02;  // MMV
  frame[15] = 0x4C;  // an APSTA_INFO request, little-endian type
  frame[16] = 0xA0;
  ASSERT_EQ(::send(tx, frame.data(), frame.size(), 0), static_cast<ssize_t>(frame.size()));

  struct pollfd pfd = {rx, POLLIN, 0};
  // Waits up to 2000 ms for the frame; a timeout returns 0 and fails the assertion.
  ASSERT_EQ(::poll(&pfd, 1, 2000), 1);
  uint8_t buf[1600];
  ssize_t n = ::recv(rx, buf, sizeof buf, 0);
  ASSERT_EQ(n, static_cast<ssize_t>(frame.size()));
  EXPECT_EQ(0, std::memcmp(buf, frame.data(), frame.size()));
  EXPECT_EQ(src, (std::array<uint8_t, 6>{0x02, 0, 0, 0, 0, 0x01}));
  ::close(tx);
  ::close(rx);
}

TEST(NetnsRig, VethRefusedOutsideAPrivateNamespaceIsNeverReached) {
  // The rig checks for itself: in this program the namespace is private, or every test skips.
  if (!testsupport::InPrivateNetns()) {
    // The constructor refuses before running any ip command. In a private namespace there is
    // nothing to check here, so the test simply passes.
    EXPECT_THROW(testsupport::VethPair("rig0", "rig1"), std::logic_error);
  } else {
    SUCCEED();
  }
}

}  // namespace
