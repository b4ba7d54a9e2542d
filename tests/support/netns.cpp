// Private network namespaces and veth pairs for the tests that send or capture frames.
#include "support/netns.h"

#include <fcntl.h>
#include <net/if.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <stdexcept>

namespace testsupport {
namespace {

// Process-wide and set at most once: nothing resets it, because the process cannot leave the
// namespace again.
bool g_in_private = false;
// This initial text is what NetnsSkipReason returns when EnterPrivateNetns was never called in
// this process.
std::string g_reason = "EnterPrivateNetns was not called (not a *_net_test program)";

// Opens without O_CREAT, so the file must already exist. It makes one write call and returns false
// if the open fails or fewer bytes than the whole text were written.
bool WriteFile(const char* path, const std::string& text) {
  int fd = ::open(path, O_WRONLY);
  if (fd < 0) return false;
  bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  ::close(fd);
  return ok;
}

}  // namespace

bool EnterPrivateNetns(std::string* why) {
  // A second call returns true at once, without unsharing again or rebuilding the reason.
  if (g_in_private) return true;
  std::string reason;
  // As root (CI) a plain network namespace will do.
  if (::unshare(CLONE_NEWNET) == 0) {
    g_in_private = true;
  } else {
    reason = std::string("unshare(CLONE_NEWNET): ") + std::strerror(errno);
    // Otherwise a user namespace in which we are root, as `unshare -rn` does.
    uid_t uid = ::getuid();
    gid_t gid = ::getgid();
    if (::unshare(CLONE_NEWUSER | CLONE_NEWNET) == 0) {
      // The result is ignored. Writing "deny" here is needed before an unprivileged process may
      // write gid_map.
      WriteFile("/proc/self/setgroups", "deny");
      // Maps id 0 in the namespace to the caller's id, for a single id; uid 1000 gives "0 1000
      // 1\n". Both maps must be written for the process to act as root inside.
      bool ok = WriteFile("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1\n") &&
                WriteFile("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1\n");
      if (ok) {
        g_in_private = true;
      } else {
        reason += "; user namespace made but its id maps could not be written";
      }
    } else {
      reason += std::string("; unshare(CLONE_NEWUSER|CLONE_NEWNET): ") + std::strerror(errno) +
                " (run as root, or enable unprivileged user namespaces)";
    }
  }
  if (g_in_private) {
    g_reason.clear();
    // Loopback starts down in a new namespace. The exit status is ignored, so a failure here does
    // not change the result.
    RunCommand("ip link set lo up");
  } else {
    g_reason = reason;
  }
  // On success why receives an empty string; on failure it receives both unshare errors joined
  // with ";".
  if (why) *why = g_reason;
  return g_in_private;
}

bool InPrivateNetns() { return g_in_private; }
const std::string& NetnsSkipReason() { return g_reason; }

int RunCommand(const std::string& command) {
  // All output of the command is discarded, so only the exit status tells how it ended.
  std::string quiet = command + " >/dev/null 2>&1";
  int rc = std::system(quiet.c_str());
  if (rc == -1) return -1;
  // Returns -1 when the shell could not be started or the command ended by a signal; otherwise it
  // returns the command's exit code.
  return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

std::array<uint8_t, 6> InterfaceMac(const std::string& dev) {
  std::array<uint8_t, 6> mac{};
  int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
  if (fd < 0) throw std::runtime_error("socket: " + std::string(std::strerror(errno)));
  struct ifreq ifr;
  std::memset(&ifr, 0, sizeof ifr);
  // snprintf truncates a name that is too long for ifr_name and always terminates it.
  std::snprintf(ifr.ifr_name, sizeof ifr.ifr_name, "%s", dev.c_str());
  int rc = ::ioctl(fd, SIOCGIFHWADDR, &ifr);
  ::close(fd);
  if (rc != 0) throw std::runtime_error("SIOCGIFHWADDR " + dev + ": " + std::strerror(errno));
  std::memcpy(mac.data(), ifr.ifr_hwaddr.sa_data, 6);
  return mac;
}

VethPair::VethPair(const std::string& a, const std::string& b) : m_a(a), m_b(b) {
  if (!g_in_private)
    throw std::logic_error("refusing to make veth devices outside a private network namespace");
  // Removes any device left over under the name a, ignoring failure, so that the add below does
  // not fail on an existing name.
  RunCommand("ip link del " + a);
  if (RunCommand("ip link add " + a + " type veth peer name " + b) != 0)
    throw std::runtime_error("ip link add " + a + " type veth peer name " + b + " failed");
  // No IPv6 chatter (router solicitations, DAD) on the test wires.
  RunCommand("sysctl -qw net.ipv6.conf." + a + ".disable_ipv6=1");
  RunCommand("sysctl -qw net.ipv6.conf." + b + ".disable_ipv6=1");
  if (RunCommand("ip link set " + a + " up") != 0 || RunCommand("ip link set " + b + " up") != 0)
    throw std::runtime_error("could not bring " + a + "/" + b + " up");
}

// Deleting one end of a veth pair removes the other end too, so b disappears with a.
VethPair::~VethPair() { RunCommand("ip link del " + m_a); }

std::array<uint8_t, 6> VethPair::mac_a() const { return InterfaceMac(m_a); }
std::array<uint8_t, 6> VethPair::mac_b() const { return InterfaceMac(m_b); }

void VethPair::SetMac(const std::string& dev, const std::string& mac) {
  // Static and independent of any pair object, but it still refuses outside a private namespace.
  // The mac string is passed unchanged to ip.
  if (!g_in_private) throw std::logic_error("refusing to change an interface outside a private namespace");
  if (RunCommand("ip link set dev " + dev + " address " + mac) != 0)
    throw std::runtime_error("could not set the address of " + dev);
}

bool EnterNetnsWithVethPairs(const std::vector<VethSpec>& pairs, std::string* why) {
  if (!EnterPrivateNetns(why)) return false;
  // The namespace goes with the process, and its devices with it.
  static std::vector<std::unique_ptr<VethPair>> kept;
  try {
    for (const VethSpec& spec : pairs) {
      kept.push_back(std::make_unique<VethPair>(spec.a, spec.b));
      if (!spec.mac_a.empty()) VethPair::SetMac(spec.a, spec.mac_a);
      if (!spec.mac_b.empty()) VethPair::SetMac(spec.b, spec.mac_b);
    }
  } catch (const std::exception& e) {
    // Pairs made before the failing one stay in kept and remain up; only the failure is reported.
    if (why) *why = e.what();
    return false;
  }
  return true;
}

}  // namespace testsupport
