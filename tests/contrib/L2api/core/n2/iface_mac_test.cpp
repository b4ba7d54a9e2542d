// The interface MAC query refuses what has no Ethernet address. It only reads; interfaces with an
// address are checked in the network tests, on veth devices of a private namespace.
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "n2/iface_mac.h"

namespace {

TEST(IfaceMac, DevicesWithoutAnEthernetAddressAreRefused) {
  char text[18] = "untouched";
  uint8_t mac[6];
  for (const char* name : {"lo", "any", "nflog", "no-such-dev0", ""}) {
    EXPECT_FALSE(GetInterfaceEthernetAddress(name, mac)) << name;
    EXPECT_FALSE(l2driver_GetMacAddress(name, text)) << name;
  }
  EXPECT_FALSE(l2driver_GetMacAddress(nullptr, text));
  EXPECT_FALSE(l2driver_GetMacAddress("lo", nullptr));
  EXPECT_STREQ(text, "untouched");
  std::string too_long(64, 'x');
  EXPECT_FALSE(GetInterfaceEthernetAddress(too_long.c_str(), mac));
}

}  // namespace
