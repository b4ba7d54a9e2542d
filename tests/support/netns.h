// Private network namespaces and veth pairs for the tests that send or capture frames.
//
// A network test program (a *_net_test.cpp file) starts in main() by moving itself into a network
// namespace of its own, so that the only interfaces it can see are the loopback device and the veth
// pairs it makes. No frame of a test can reach the machine's real interfaces. Without the rights to
// make a namespace (not root, and no unprivileged user namespaces) every network test is skipped with
// the reason.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace testsupport {

// Moves the calling process into a fresh network namespace; called by the network tests' main() before
// any thread starts. Returns false, with the reason, when that is not possible.
bool EnterPrivateNetns(std::string* why);

// True once EnterPrivateNetns succeeded in this process.
bool InPrivateNetns();
const std::string& NetnsSkipReason();

// Runs a command of iproute2 (or another tool) inside the namespace; returns its exit status.
int RunCommand(const std::string& command);

// A pair of connected virtual Ethernet devices, up, removed again by the destructor. Refuses (throws)
// outside a private namespace so that no test can ever touch a real interface.
class VethPair {
 public:
  VethPair(const std::string& a, const std::string& b);
  ~VethPair();
  VethPair(const VethPair&) = delete;
  VethPair& operator=(const VethPair&) = delete;

  const std::string& a() const { return m_a; }
  const std::string& b() const { return m_b; }
  std::array<uint8_t, 6> mac_a() const;
  std::array<uint8_t, 6> mac_b() const;

  // Sets a fixed MAC address on one end ("aa:bb:...").
  static void SetMac(const std::string& dev, const std::string& mac);

 private:
  std::string m_a, m_b;
};

// For programs without a test framework (the network benchmarks): enters a private namespace and makes
// the pairs, which last until the process ends. An empty MAC keeps the kernel's. False, with the reason,
// when the namespace or a pair cannot be made.
struct VethSpec {
  std::string a, b, mac_a, mac_b;
};
bool EnterNetnsWithVethPairs(const std::vector<VethSpec>& pairs, std::string* why);

// The MAC address of an interface of this namespace.
std::array<uint8_t, 6> InterfaceMac(const std::string& dev);

}  // namespace testsupport

// First statement of every network test.
#define REQUIRE_PRIVATE_NETNS()                                                       \
  do {                                                                                \
    if (!::testsupport::InPrivateNetns())                                             \
      GTEST_SKIP() << "no private network namespace: " << ::testsupport::NetnsSkipReason(); \
  } while (0)
