// The current Ethernet address of a host interface, asked of the kernel (SIOCGIFHWADDR).
#include "n2/iface_mac.h"

#include <net/if.h>
#include <net/if_arp.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "n2/n2.h"

bool GetInterfaceEthernetAddress(const char* device_name, uint8_t* mac_out) {
  if (!device_name || !mac_out) return false;
  size_t len = std::strlen(device_name);
  if (len == 0 || len >= IFNAMSIZ) return false;  // no such interface can exist
  int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (fd < 0) fd = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);  // kernels without IPv4
  if (fd < 0) return false;
  struct ifreq ifr;
  std::memset(&ifr, 0, sizeof ifr);
  std::memcpy(ifr.ifr_name, device_name, len);
  int rc = ::ioctl(fd, SIOCGIFHWADDR, &ifr);
  ::close(fd);
  if (rc != 0) {
    L2_TRACE("%s: no hardware address", device_name);
    return false;
  }
  // Loopback, tunnels, IP-over-USB monitors and the like carry other address families.
  if (ifr.ifr_hwaddr.sa_family != ARPHRD_ETHER) {
    L2_TRACE("%s: address family %u is not Ethernet", device_name, ifr.ifr_hwaddr.sa_family);
    return false;
  }
  std::memcpy(mac_out, ifr.ifr_hwaddr.sa_data, 6);
  return true;
}

bool l2driver_GetMacAddress(const char* device_name, char* text_out) {
  if (!text_out) return false;
  uint8_t mac[6];
  if (!GetInterfaceEthernetAddress(device_name, mac)) return false;
  std::snprintf(text_out, 18, "%02X:%02X:%02X:%02X:%02X:%02X", mac[0], mac[1], mac[2], mac[3], mac[4],
                mac[5]);
  return true;
}
