// The driver's plain entry points that need no network: MAC text checks, classifier tables, password
// gates of the key derivations, the default-password record, version and message-version settings.
#include <cstring>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "main.h"

namespace {

// One parameterised case: a MAC text, which may be null, and whether l2driver_checkMacAddrFormat
// must accept it.
struct MacTextCase {
  const char* text;
  bool valid;
};
// gtest calls this to name a failing parameter; a null text is printed as "null" because streaming
// a null char pointer is undefined.
void PrintTo(const MacTextCase& c, std::ostream* os) { *os << (c.text ? c.text : "null"); }

class L2driverMacFormat : public ::testing::TestWithParam<MacTextCase> {};

TEST_P(L2driverMacFormat, AcceptsExactlyTheSpecifiedTexts) {
  EXPECT_EQ(l2driver_checkMacAddrFormat(GetParam().text), GetParam().valid);
}

// Taken together, these cases accept only groups of one or two hex digits of either case,
// separated by colons. A single trailing colon after five two-digit groups passes, but the
// 10-character "0:1:2:3:4:" fails, so the total length is checked as well as the groups.
INSTANTIATE_TEST_SUITE_P(Texts, L2driverMacFormat,
                         ::testing::Values(MacTextCase{"00:1a:2B:3c:4D:5e", true},
                                           MacTextCase{"0:1:2:3:4:5", true},
                                           MacTextCase{"00:11:22:33:44:", true},   // trailing colon
                                           MacTextCase{"ff:ff:ff:ff:ff:ff", true},
                                           MacTextCase{":0:11:22:33:44", false},   // leading colon
                                           MacTextCase{"00::11:22:33:44", false},  // empty group
                                           MacTextCase{"001:1:22:33:44:55", false},
                                           MacTextCase{"001:11:22:33:44:55", false},  // 18 characters
                                           MacTextCase{"00-11-22-33-44-55", false},
                                           MacTextCase{"00:11:22:33:44:gg", false},
                                           MacTextCase{"00:11:22:33:44:555", false},  // third digit at the end
                                           MacTextCase{"0:1:2:3:4:", false},          // 10 characters
                                           MacTextCase{"00:11:22:33:44:55:", false},  // six colons
                                           MacTextCase{"0:1:2:3:4:5:6:7:8", false},
                                           MacTextCase{"", false}, MacTextCase{nullptr, false}));

// A text far longer than any MAC must simply be refused. The conversion that follows shows an
// unparsable group ("zz") coming out as 0x00, while the other groups are read in either case.
TEST(L2driverMacText, LongTextIsNotReadPastItsCheckWindow) {
  std::string long_text(100000, '0');
  EXPECT_FALSE(l2driver_checkMacAddrFormat(long_text.c_str()));
  uint8_t mac[6];
  l2driver_ConvertMACAddress("00:1a:zz:3C:4d:5E", mac);
  const uint8_t expected[6] = {0x00, 0x1A, 0x00, 0x3C, 0x4D, 0x5E};
  EXPECT_EQ(0, std::memcmp(mac, expected, 6));
}

// Both tables are indexed by rule id 0 to 25. For example, ids 10 and 11 give size 16 and type 3,
// and ids 0 and 1 give size 6 and type 1.
TEST(L2driverClassifier, SizesAndTypesOfEveryRule) {
  const uint8_t sizes[26] = {6, 6, 1, 2, 1, 1, 4, 4, 1, 3, 16, 16, 2, 2, 2, 2, 3, 2, 1, 3, 2, 1, 3, 2, 5, 1};
  const uint8_t types[26] = {1, 1, 0, 0, 0, 0, 2, 2, 0, 0, 3, 3, 0, 0, 0, 0, 4, 5, 0, 4, 5, 0, 4, 5, 0, 0};
  for (uint8_t id = 0; id <= 25; ++id) {
    EXPECT_EQ(l2driver_classifier_size(id), sizes[id]) << int(id);
    EXPECT_EQ(l2driver_classifier_type(id), types[id]) << int(id);
  }
}

// Ids beyond 25 end the process with exit code 1; EXPECT_EXIT runs each call in a child process,
// so the suite itself keeps running.
TEST(L2driverClassifierDeathTest, RuleBeyond25IsFatal) {
  EXPECT_EXIT(l2driver_classifier_size(26), ::testing::ExitedWithCode(1), "");
  EXPECT_EXIT(l2driver_classifier_type(255), ::testing::ExitedWithCode(1), "");
}

// One password length, with whether l2driver_GenerateDAK and l2driver_GenerateNMK must succeed for
// it.
struct GateCase {
  size_t length;
  bool dak;
  bool nmk;
};
void PrintTo(const GateCase& c, std::ostream* os) { *os << c.length; }

class L2driverPasswordGate : public ::testing::TestWithParam<GateCase> {};

// Device passwords of 16 to 64 characters and network passwords of 8 to 64 make keys; nothing longer
// is derived (it would not fit the derivation buffer) and nothing is written then.
TEST_P(L2driverPasswordGate, Lengths) {
  std::string pw(GetParam().length, 'k');
  uint8_t out[16];
  // The 0xEE fill lets a refused call be checked for having written nothing, judged by out[0].
  std::memset(out, 0xEE, sizeof out);
  EXPECT_EQ(l2driver_GenerateDAK(pw.c_str(), out), GetParam().dak);
  if (!GetParam().dak) {
    EXPECT_EQ(out[0], 0xEE);
  }
  std::memset(out, 0xEE, sizeof out);
  EXPECT_EQ(l2driver_GenerateNMK(pw.c_str(), out), GetParam().nmk);
  if (!GetParam().nmk) {
    EXPECT_EQ(out[0], 0xEE);
  }
}

// Boundaries traced: at 15 characters only NMK succeeds, from 16 to 64 both succeed, and from 65
// on neither does.
INSTANTIATE_TEST_SUITE_P(Boundaries, L2driverPasswordGate,
                         ::testing::Values(GateCase{0, false, false}, GateCase{7, false, false},
                                           GateCase{8, false, true}, GateCase{15, false, true},
                                           GateCase{16, true, true}, GateCase{64, true, true},
                                           GateCase{65, false, false}, GateCase{4096, false, false}));

// A null password is refused by both derivations, and a null output buffer is refused even with a
// valid 16-character password.
TEST(L2driverPasswordGate, NullIsRefused) {
  uint8_t out[16];
  EXPECT_FALSE(l2driver_GenerateDAK(nullptr, out));
  EXPECT_FALSE(l2driver_GenerateNMK(nullptr, out));
  EXPECT_FALSE(l2driver_GenerateDAK("0123456789abcdef", nullptr));
}

TEST(L2driverDpw, RecordFromAnyMacSpelling) {
  uint8_t a[L2DRIVER_DPW_RECORD_SIZE], b[L2DRIVER_DPW_RECORD_SIZE];
  // The same MAC spelled with colons and lower case, or bare and in upper case, must give
  // byte-identical records.
  ASSERT_TRUE(l2driver_GenerateDPW("00:12:ab:34:cd:56", a));
  ASSERT_TRUE(l2driver_GenerateDPW("0012AB34CD56", b));
  EXPECT_EQ(0, std::memcmp(a, b, sizeof a));
  // Record layout checked here: byte 0 holds the text length (19), bytes 1 to 19 hold the text,
  // and the rest up to L2DRIVER_DPW_RECORD_SIZE is zero.
  EXPECT_EQ(a[0], 19);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(a + 1), 19), "DTSG-QFPP-FNUP-RQWE");
  for (size_t i = 20; i < sizeof a; ++i) EXPECT_EQ(a[i], 0) << i;
  // Too long to derive: refused, record zeroed.
  std::string huge(200, 'A');
  // Refilling with 0xEE shows the refusal writes the record; only byte 0 is checked to be zero.
  std::memset(a, 0xEE, sizeof a);
  EXPECT_FALSE(l2driver_GenerateDPW(huge.c_str(), a));
  EXPECT_EQ(a[0], 0);
  // Colons do not count towards the limit.
  std::string colons(500, ':');
  // 500 colons plus 12 hex digits is accepted, although 200 characters are refused, and it gives
  // the same record as the bare digits.
  EXPECT_TRUE(l2driver_GenerateDPW((colons + "0012AB34CD56").c_str(), b));
  ASSERT_TRUE(l2driver_GenerateDPW("0012AB34CD56", a));
  EXPECT_EQ(0, std::memcmp(a, b, sizeof a));
}

// l2driver_version fills the caller's record and returns that same pointer; given null, it returns
// null.
TEST(L2driverMisc, VersionRecordAndMessageVersion) {
  tS_l2driver_version v{};
  EXPECT_EQ(l2driver_version(&v), &v);
  EXPECT_EQ(v.major, 1);
  EXPECT_EQ(v.minor, 50);
  EXPECT_EQ(v.build, 19215u);
  EXPECT_EQ(v.reserved, 0u);
  EXPECT_EQ(l2driver_version(nullptr), nullptr);
  EXPECT_NE(l2driver_pcap_version(), nullptr);

  EXPECT_EQ(l2driver_get_mmv(), 2);  // the process starts with version 2
  l2driver_set_mmv(1);
  EXPECT_EQ(l2driver_get_mmv(), 1);
  // An unsupported version (3) is ignored, leaving the earlier setting of 1 in place.
  l2driver_set_mmv(3);
  EXPECT_EQ(l2driver_get_mmv(), 1);
  l2driver_set_mmv(2);
  EXPECT_EQ(l2driver_get_mmv(), 2);
}

// Before l2driver_ini, every one of these calls must fail rather than touch a capture or endpoint.
TEST(L2driverMisc, NothingRunsBeforeTheLibraryIsStarted) {
  TTxPacket tx(MMTYPE_APSTA_INFO_REQ, ETHERTYPE_VENDOR_MM);
  TRxPacket rx;
  EXPECT_FALSE(ExecTransaction(tx, rx));
  EXPECT_FALSE(Subscribe([](const uint8_t*, uint16_t) {}, MMTYPE_APCM_AUTHORIZE_IND));
  EXPECT_FALSE(l2driver_open("00:11:22:33:44:55", "password"));
  uint8_t mac[6];
  EXPECT_FALSE(l2driver_getMAC_by_devicename("eth0", 6, mac));
}

}  // namespace
