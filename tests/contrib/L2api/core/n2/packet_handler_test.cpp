// The capture sessions' frame filter, case by case: lengths, ethertype, discovery confirms, session
// state, source and destination addresses, and the two indication types with their exceptions; which
// frames are confirms to the host's authentication.
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "n2/packet_handler.h"

namespace {

using Mac = std::array<uint8_t, 6>;
// Fixed addresses for the cases: kHost is the session's own interface, kStation the endpoint it
// talks to, and kStranger any other station. kBroadcast is the all-ones destination, which the
// table expects to be refused like any foreign host.
const Mac kHost = {0x02, 0, 0, 0, 0, 0x01};
const Mac kStation = {0x02, 0, 0, 0, 0, 0xB1};
const Mac kStranger = {0x02, 0, 0, 0, 0, 0xC7};
const Mac kBroadcast = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

// One row of the verdict table. enabled is the session state, dst and src are the frame's
// addresses, type is the message type, and length is the captured length after cutting. ethertype
// is the value written at bytes 12-13, and verdict is what packet_handler must return.
struct FilterCase {
  const char* name;
  bool enabled;
  Mac dst;
  Mac src;
  uint16_t type;
  size_t length;
  uint16_t ethertype;
  tE_FrameVerdict verdict;
};

// Lays the frame out at full size, at least the 60-byte Ethernet minimum, then keeps only the
// first length bytes, so short cases cut into the header. Addresses sit at 0-11, the ethertype
// big-endian at 12-13, MMV 2 at 14 and the type little-endian at 15-16. For example, 0xA05D
// becomes 0x5D, 0xA0, and a length of 16 drops the 0xA0.
std::vector<uint8_t> Frame(const FilterCase& c) {
  std::vector<uint8_t> f(c.length, 0);
  std::vector<uint8_t> full(60 > c.length ? 60 : c.length, 0);
  std::memcpy(full.data(), c.dst.data(), 6);
  std::memcpy(full.data() + 6, c.src.data(), 6);
  full[12] = static_cast<uint8_t>(c.ethertype >> 8);
  full[13] = static_cast<uint8_t>(c.ethertype);
  full[14] = 2;
  full[15] = static_cast<uint8_t>(c.type);
  full[16] = static_cast<uint8_t>(c.type >> 8);
  // The guard keeps memcpy away from the data pointer of an empty vector when length is 0.
  if (c.length) std::memcpy(f.data(), full.data(), c.length);  // cut to the captured length
  return f;
}

class PacketHandlerTable : public ::testing::TestWithParam<FilterCase> {};

// Each row gets a fresh session with the same host and station, so only enabled and the frame
// bytes differ between rows. A failure prints both verdicts by name.
TEST_P(PacketHandlerTable, Verdict) {
  const FilterCase& c = GetParam();
  tS_SessionFilter session;
  session.enabled = c.enabled;
  session.host = kHost;
  session.station = kStation;
  std::vector<uint8_t> f = Frame(c);
  tE_FrameVerdict v = packet_handler(session, f.data(), static_cast<uint32_t>(f.size()));
  EXPECT_EQ(v, c.verdict) << FrameVerdictName(v) << " instead of " << FrameVerdictName(c.verdict);
}

constexpr uint16_t kVendor = 0x8912;
const uint16_t kCnf = 0xA05D;
const uint16_t kMon = MMTYPE_APCHANNEL_MONITOR_IND;
const uint16_t kDump = MMTYPE_COREDUMP_IND;

// Reading the rows together fixes part of the check order: length is judged before session state
// (monitor_too_long fails on length on a disabled session), and ethertype before state. Monitor
// indications skip the state and source checks but not the destination check. Core dumps skip both
// address checks but not the state check. The shortest accepted frame is 17 bytes (14 header, MMV,
// two type bytes) and the longest is 1518.
INSTANTIATE_TEST_SUITE_P(
    Table, PacketHandlerTable,
    ::testing::Values(
        FilterCase{"confirm_from_station_to_host", true, kHost, kStation, kCnf, 60, kVendor, FRAME_PASS},
        FilterCase{"confirm_on_disabled_session", false, kHost, kStation, kCnf, 60, kVendor, FRAME_SESSION_DISABLED},
        FilterCase{"confirm_from_another_station", true, kHost, kStranger, kCnf, 60, kVendor, FRAME_WRONG_SOURCE},
        FilterCase{"confirm_to_another_host", true, kStranger, kStation, kCnf, 60, kVendor, FRAME_WRONG_DESTINATION},
        FilterCase{"confirm_broadcast", true, kBroadcast, kStation, kCnf, 60, kVendor, FRAME_WRONG_DESTINATION},
        FilterCase{"discovery_confirm", true, kHost, kStation, MMTYPE_DISCOVERY_CNF, 60, kVendor, FRAME_DISCOVERY_CNF},
        FilterCase{"other_ethertype", true, kHost, kStation, kCnf, 60, 0x88E1, FRAME_NOT_VENDOR},
        FilterCase{"ipv4", true, kHost, kStation, kCnf, 60, 0x0800, FRAME_NOT_VENDOR},
        FilterCase{"monitor_from_anyone", true, kHost, kStranger, kMon, 60, kVendor, FRAME_PASS},
        FilterCase{"monitor_on_disabled_session", false, kHost, kStranger, kMon, 60, kVendor, FRAME_PASS},
        FilterCase{"monitor_to_another_host", false, kStranger, kStation, kMon, 60, kVendor, FRAME_WRONG_DESTINATION},
        FilterCase{"coredump_from_anyone_to_anyone", true, kStranger, kStranger, kDump, 60, kVendor, FRAME_PASS},
        FilterCase{"coredump_on_disabled_session", false, kHost, kStation, kDump, 60, kVendor, FRAME_SESSION_DISABLED},
        FilterCase{"shortest_readable", true, kHost, kStation, kCnf, 17, kVendor, FRAME_PASS},
        FilterCase{"type_truncated", true, kHost, kStation, kCnf, 16, kVendor, FRAME_TOO_SHORT},
        FilterCase{"header_only", true, kHost, kStation, kCnf, 14, kVendor, FRAME_TOO_SHORT},
        FilterCase{"empty", true, kHost, kStation, kCnf, 0, kVendor, FRAME_TOO_SHORT},
        FilterCase{"longest", true, kHost, kStation, kCnf, 1518, kVendor, FRAME_PASS},
        FilterCase{"one_past_longest", true, kHost, kStation, kCnf, 1519, kVendor, FRAME_TOO_LONG},
        FilterCase{"monitor_too_long", false, kHost, kStranger, kMon, 1519, kVendor, FRAME_TOO_LONG}),
    [](const ::testing::TestParamInfo<FilterCase>& info) { return std::string(info.param.name); });

// A default-constructed session and a null frame: a null pointer counts as too short whatever
// length is claimed, and the auth predicate answers false.
TEST(PacketHandler, NullFrameIsTooShort) {
  tS_SessionFilter session;
  EXPECT_EQ(packet_handler(session, nullptr, 60), FRAME_TOO_SHORT);
  EXPECT_FALSE(IsAuthConfirmToHost(session, nullptr, 60));
}

// A confirm to the host's authentication addressed to this interface, from the endpoint or not, on an
// enabled session or not; nothing else, and nothing cut short.
TEST(PacketHandler, AuthenticationConfirmsToTheHost) {
  // A confirm is its request's type plus one, as APFW_GET_PARAM shows with .REQ 0xA05C and .CNF
  // 0xA05D.
  const uint16_t kAuthCnf = MMTYPE_APL2C_AUTH_REQ + 1;
  // Each case pairs a frame with the predicate's expected answer. The verdict column shows that
  // the two answers differ: from_another_station is WRONG_SOURCE yet still an auth confirm, and
  // on_a_disabled_session is refused by packet_handler but still counts. The predicate requires a
  // readable, not over-long vendor frame of exactly the confirm type addressed to kHost.
  const struct {
    FilterCase frame;
    bool is;
  } cases[] = {
      {{"from_the_station", true, kHost, kStation, kAuthCnf, 60, kVendor, FRAME_PASS}, true},
      {{"from_another_station", true, kHost, kStranger, kAuthCnf, 60, kVendor, FRAME_WRONG_SOURCE}, true},
      {{"on_a_disabled_session", false, kHost, kStranger, kAuthCnf, 60, kVendor, FRAME_SESSION_DISABLED}, true},
      {{"shortest_readable", false, kHost, kStranger, kAuthCnf, 17, kVendor, FRAME_SESSION_DISABLED}, true},
      {{"type_truncated", false, kHost, kStranger, kAuthCnf, 16, kVendor, FRAME_TOO_SHORT}, false},
      {{"one_past_longest", false, kHost, kStranger, kAuthCnf, 1519, kVendor, FRAME_TOO_LONG}, false},
      {{"to_another_host", false, kStranger, kStation, kAuthCnf, 60, kVendor, FRAME_SESSION_DISABLED}, false},
      {{"another_confirm", false, kHost, kStranger, kCnf, 60, kVendor, FRAME_SESSION_DISABLED}, false},
      {{"the_request", false, kHost, kStranger, MMTYPE_APL2C_AUTH_REQ, 60, kVendor, FRAME_SESSION_DISABLED}, false},
      {{"other_ethertype", false, kHost, kStranger, kAuthCnf, 60, 0x88E1, FRAME_NOT_VENDOR}, false},
  };
  // Both functions see the same bytes and session, so the two answers are compared row by row, and
  // the case name tags any failure.
  for (const auto& c : cases) {
    tS_SessionFilter session;
    session.enabled = c.frame.enabled;
    session.host = kHost;
    session.station = kStation;
    const std::vector<uint8_t> f = Frame(c.frame);
    EXPECT_EQ(IsAuthConfirmToHost(session, f.data(), static_cast<uint32_t>(f.size())), c.is) << c.frame.name;
    EXPECT_EQ(packet_handler(session, f.data(), static_cast<uint32_t>(f.size())), c.frame.verdict) << c.frame.name;
  }
}

}  // namespace
