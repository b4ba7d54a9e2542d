// Device management commands against a stand-in transaction: what each sends and how it reads the
// answers (authorisation, network key, flash passwords, header MAC and backup mark, factory reset,
// UKE, IP event).
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "core/transactions/CommandWaits.h"
#include "core/transactions/DeviceManagementCommands.h"
#include "main.h"
#include "txn_command_wire.h"

namespace {

using namespace engine_app;
using txntest::Bytes;
using txntest::CommandWire;
using txntest::MakeStation;

// Request message types. Each confirm is the request type plus one (CommandWire::Then), and
// ThenError answers with the 0xA069 error confirm instead.
constexpr uint16_t kAuthorize = 0xA010, kSetKey = 0xA018, kSetParam = 0xA058, kHdrGet = 0xA078, kHdrSet = 0xA07C,
                   kFactoryReset = 0xA054, kUke = 0xA08C, kSetEvent = 0xA0A8;
// kK3Family0 and kK3Family1 are older-chip words whose chip codes are 1 and 4 in the chip table,
// and kK7 is the recognised K7 word with code 8.
constexpr uint32_t kK3Family0 = 0x00000001, kK3Family1 = 0x00000004, kK7 = 0x017F024E;
const std::string kDevicePassword = "ABCDEFGHIJKLMNOP";  // 16 characters

// Reads four bytes as a little-endian unsigned value, with no bounds check, so at + 3 must be
// inside the vector. The top byte is widened to uint32_t before the shift by 24, because a
// promoted int shifted into bit 31 would overflow.
uint32_t Le32(const Bytes& b, size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}

class TxnDeviceCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    CommandWire::Reset(1);
    CommandWaits::authorize_indication_ms = 150;
  }
  void TearDown() override {
    CommandWire::Release();
    CommandWaits::Reset();
  }
};

// Authorisation --------------------------------------------------------------------------------

TEST_F(TxnDeviceCommands, AuthorisationWithARefusedPasswordReturnsOneWithoutTraffic) {
  // A 10-character password and a 65-character password are both refused before anything is sent,
  // and the command returns the failed code.
  auto sta = MakeStation(kK7, 1);
  EXPECT_EQ(AuthorizeCommand(sta.get()).exec("0123456789", SECURITY_LEVEL_SIMPLE_CONNECT), AUTHORIZE_CNF_FAILED);
  EXPECT_EQ(AuthorizeCommand(sta.get()).exec(std::string(65, 'x'), SECURITY_LEVEL_SIMPLE_CONNECT), AUTHORIZE_CNF_FAILED);
  EXPECT_TRUE(CommandWire::Sent_().empty());
}

// The body is the 16-byte DAK derived from the password, six zero MAC bytes, a zero
// current-authorisation byte, and the level, which is 1 for high security.
TEST_F(TxnDeviceCommands, AuthorisationSendsTheKeyAZeroMacAndTheLevel) {
  auto sta = MakeStation(kK7, 1);
  CommandWire::Then(kAuthorize, {0});
  EXPECT_EQ(AuthorizeCommand(sta.get()).exec(kDevicePassword, SECURITY_LEVEL_HIGH_SECURITY), AUTHORIZE_CNF_SUCCESS);
  auto sent = CommandWire::Sent_();
  ASSERT_EQ(sent.size(), 1u);
  uint8_t dak[16];
  ASSERT_TRUE(l2driver_GenerateDAK(kDevicePassword.c_str(), dak));
  Bytes expected(dak, dak + 16);
  expected.insert(expected.end(), {0, 0, 0, 0, 0, 0, 0 /* current auth info */, 1 /* level */});
  EXPECT_EQ(sent[0].body, expected);
}

// The confirm's outcome: its result byte, or 1 when it did not come or was an error confirm.
struct AuthorizeCase {
  // Used as the suffix of the test instance name by the name generator lambda in the
  // instantiation.
  const char* name;
  int answer;  // -1 none, -2 error confirm, else the result byte
  tE_AUTHORIZE_CNF expected;
};
class TxnAuthorizeOutcome : public TxnDeviceCommands, public ::testing::WithParamInterface<AuthorizeCase> {};

TEST_P(TxnAuthorizeOutcome, ResultFollowsTheConfirm) {
  auto sta = MakeStation(kK7, 1);
  const AuthorizeCase& c = GetParam();
  if (c.answer == -1)
    CommandWire::ThenNothing(kAuthorize);
  else if (c.answer == -2)
    CommandWire::ThenError(kAuthorize);
  else
    CommandWire::Then(kAuthorize, {static_cast<uint8_t>(c.answer)});
  EXPECT_EQ(AuthorizeCommand(sta.get()).exec(kDevicePassword, SECURITY_LEVEL_SIMPLE_CONNECT), c.expected);
}

// Result bytes 0 to 5 pass straight through as the enum value. Byte 6 is treated as malformed and
// reported as failed, just like a missing or error confirm.
INSTANTIATE_TEST_SUITE_P(Table, TxnAuthorizeOutcome,
                         ::testing::Values(AuthorizeCase{"none", -1, AUTHORIZE_CNF_FAILED},
                                           AuthorizeCase{"error", -2, AUTHORIZE_CNF_FAILED},
                                           AuthorizeCase{"zero", 0, AUTHORIZE_CNF_SUCCESS},
                                           AuthorizeCase{"two", 2, static_cast<tE_AUTHORIZE_CNF>(2)},
                                           AuthorizeCase{"five", 5, static_cast<tE_AUTHORIZE_CNF>(5)},
                                           AuthorizeCase{"six_is_malformed", 6, AUTHORIZE_CNF_FAILED}),
                         [](const auto& i) { return std::string(i.param.name); });

// Result 3 with no indication still returns "started", but only after waiting
// authorize_indication_ms. The lower bound of 140 ms sits 10 ms under the 150 ms set in SetUp.
TEST_F(TxnDeviceCommands, AuthorisationStartedWithoutAnIndicationStaysThreeAfterTheWait) {
  auto sta = MakeStation(kK7, 1);
  CommandWire::Then(kAuthorize, {3});
  const auto t0 = std::chrono::steady_clock::now();
  EXPECT_EQ(AuthorizeCommand(sta.get()).exec(kDevicePassword, SECURITY_LEVEL_SIMPLE_CONNECT), AUTHORIZE_CNF_STARTED);
  EXPECT_GE(std::chrono::steady_clock::now() - t0, std::chrono::milliseconds(140));
}

// Network password ---------------------------------------------------------------------------------

TEST_F(TxnDeviceCommands, NetworkPasswordSendsTheNmkAndLevel) {
  // The body is the 16-byte NMK derived from the password, then a zero NID selector and level 0
  // for simple connect.
  auto sta = MakeStation(kK7, 1);
  CommandWire::Then(kSetKey, {0});
  EXPECT_TRUE(ChangeNetworkCommand(sta.get()).exec("HomePlugAV", SECURITY_LEVEL_SIMPLE_CONNECT));
  uint8_t nmk[16];
  ASSERT_TRUE(l2driver_GenerateNMK("HomePlugAV", nmk));
  Bytes expected(nmk, nmk + 16);
  expected.insert(expected.end(), {0 /* default NID */, 0 /* level */});
  ASSERT_EQ(CommandWire::Sent_().size(), 1u);
  EXPECT_EQ(CommandWire::Sent_()[0].body, expected);
}

struct SetKeyCase {
  const char* name;
  int answer;  // -1 none, -2 error, -3 malformed (two bytes under version 1), else the byte
  bool ok;
};
class TxnSetKeyOutcome : public TxnDeviceCommands, public ::testing::WithParamInterface<SetKeyCase> {};

// A missing confirm counts as success, and so do result bytes 0 and 2. An error confirm, result 1,
// or a two-byte payload under message version 1 all fail.
TEST_P(TxnSetKeyOutcome, SuccessIncludesNoAnswer) {
  auto sta = MakeStation(kK7, 1);
  const SetKeyCase& c = GetParam();
  if (c.answer == -1) CommandWire::ThenNothing(kSetKey);
  if (c.answer == -2) CommandWire::ThenError(kSetKey);
  if (c.answer == -3) CommandWire::Then(kSetKey, {0, 0});
  if (c.answer >= 0) CommandWire::Then(kSetKey, {static_cast<uint8_t>(c.answer)});
  EXPECT_EQ(ChangeNetworkCommand(sta.get()).exec("HomePlugAV", SECURITY_LEVEL_SIMPLE_CONNECT), c.ok);
}

INSTANTIATE_TEST_SUITE_P(Table, TxnSetKeyOutcome,
                         ::testing::Values(SetKeyCase{"no_answer", -1, true}, SetKeyCase{"error", -2, false},
                                           SetKeyCase{"malformed", -3, false}, SetKeyCase{"zero", 0, true},
                                           SetKeyCase{"one", 1, false}, SetKeyCase{"two", 2, true}),
                         [](const auto& i) { return std::string(i.param.name); });

// Empty, 5-character and 65-character network passwords are refused without any traffic, while the
// 10-character "HomePlugAV" is accepted above.
TEST_F(TxnDeviceCommands, RefusedNetworkPasswordsSendNothing) {
  auto sta = MakeStation(kK7, 1);
  EXPECT_FALSE(ChangeNetworkCommand(sta.get()).exec("", SECURITY_LEVEL_SIMPLE_CONNECT));
  EXPECT_FALSE(ChangeNetworkCommand(sta.get()).exec("short", SECURITY_LEVEL_SIMPLE_CONNECT));
  EXPECT_FALSE(ChangeNetworkCommand(sta.get()).exec(std::string(65, 'n'), SECURITY_LEVEL_SIMPLE_CONNECT));
  EXPECT_TRUE(CommandWire::Sent_().empty());
}

// Passwords in flash (K3 revision 33608: nid 10, nmk 11, dak_1..4 at 12..15, user nid 73, user nmk 74) --

TEST_F(TxnDeviceCommands, FactoryDakIsWrittenAsFourBigEndianWords) {
  // Revision 33608 goes into word[5] of the station's versions. The parameter table from the
  // registry then supplies the flash indexes listed in the section heading.
  auto sta = MakeStation(kK3Family0, 1, 33608);
  ParamCommand::t_latestParamConfigs latest = ParamCommand::t_latestParamConfigs::FromRegistry();
  CommandWire::Always(kSetParam, [](const Bytes&) { return CommandWire::Cnf(kSetParam, {0}); });
  uint8_t dak[16];
  for (int i = 0; i < 16; ++i) dak[i] = static_cast<uint8_t>(0x10 + i);
  // Each of the four DAK words goes to its own index, 12 to 15. The first word is built from
  // dak[0..3] (0x10..0x13) as 0x10111213, so the little-endian value bytes at offsets 5 to 8 are
  // 13 12 11 10.
  EXPECT_TRUE(PasswordsCommand(latest, sta.get()).ChangeFactoryDefaultDPW(dak));
  auto sent = CommandWire::Sent_();
  ASSERT_EQ(sent.size(), 4u);
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    const Bytes& b = sent[i].body;
    ASSERT_GE(b.size(), 9u);
    EXPECT_EQ(b[0] | (b[1] << 8), 12 + i);  // flash index
    EXPECT_EQ(b[2], 4);                     // item size
    EXPECT_EQ(Le32(b, 5), (uint32_t(dak[4 * i]) << 24) | (dak[4 * i + 1] << 16) | (dak[4 * i + 2] << 8) | dak[4 * i + 3]);
  }
}

// The first write is confirmed with 0 and the second refused with 1. Only two of the four writes
// are sent and the whole change fails.
TEST_F(TxnDeviceCommands, FactoryDakStopsAtTheFirstRefusedWrite) {
  auto sta = MakeStation(kK3Family0, 1, 33608);
  ParamCommand::t_latestParamConfigs latest = ParamCommand::t_latestParamConfigs::FromRegistry();
  CommandWire::Then(kSetParam, {0});
  CommandWire::Then(kSetParam, {1});
  uint8_t dak[16] = {};
  EXPECT_FALSE(PasswordsCommand(latest, sta.get()).ChangeFactoryDefaultDPW(dak));
  EXPECT_EQ(CommandWire::Count(kSetParam), 2u);
}

// The factory call writes the NMK to index 11 and then the derived NID to 10. The current call
// writes the NMK to 74 and then the NID to 73, and returns that NID. The NID is derived from the
// same NMK and level.
TEST_F(TxnDeviceCommands, NmkThenTheNidDerivedWithTheLevel) {
  auto sta = MakeStation(kK3Family0, 1, 33608);
  ParamCommand::t_latestParamConfigs latest = ParamCommand::t_latestParamConfigs::FromRegistry();
  CommandWire::Always(kSetParam, [](const Bytes&) { return CommandWire::Cnf(kSetParam, {0}); });
  uint8_t nmk[16];
  for (int i = 0; i < 16; ++i) nmk[i] = static_cast<uint8_t>(0xA0 + i);
  uint8_t nid[7];
  l2driver_GenerateNID(nmk, SECURITY_LEVEL_HIGH_SECURITY, nid);

  EXPECT_TRUE(PasswordsCommand(latest, sta.get()).ChangeFactoryDefaultNPW(nmk, SECURITY_LEVEL_HIGH_SECURITY));
  NID returned;
  EXPECT_TRUE(PasswordsCommand(latest, sta.get()).ChangeCurrentNPW(nmk, SECURITY_LEVEL_HIGH_SECURITY, returned));
  EXPECT_EQ(returned, NID(nid));
  auto sent = CommandWire::Sent_();
  ASSERT_EQ(sent.size(), 4u);
  const int indexes[4] = {11, 10, 74, 73};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    const Bytes& b = sent[i].body;
    EXPECT_EQ(b[0] | (b[1] << 8), indexes[i]);
    const bool isKey = i % 2 == 0;
    const Bytes value = isKey ? Bytes(nmk, nmk + 16) : Bytes(nid, nid + 7);
    // Bytes 3 and 4 hold the little-endian value length: 16 for a key and 7 for a NID. The value
    // itself starts at byte 5.
    EXPECT_EQ(b[3] | (b[4] << 8), static_cast<int>(value.size()));
    EXPECT_EQ(Bytes(b.begin() + 5, b.begin() + 5 + static_cast<long>(value.size())), value);
  }
}

// When the NMK write is refused, only one set-parameter request is sent and the NID write never
// happens.
TEST_F(TxnDeviceCommands, NidIsNotWrittenWhenTheNmkWasRefused) {
  auto sta = MakeStation(kK3Family0, 1, 33608);
  ParamCommand::t_latestParamConfigs latest = ParamCommand::t_latestParamConfigs::FromRegistry();
  CommandWire::Then(kSetParam, {1});
  uint8_t nmk[16] = {};
  NID nid;
  EXPECT_FALSE(PasswordsCommand(latest, sta.get()).ChangeCurrentNPW(nmk, SECURITY_LEVEL_SIMPLE_CONNECT, nid));
  EXPECT_EQ(CommandWire::Count(kSetParam), 1u);
}

// MAC address in the flash header ---------------------------------------------------------------------

struct MacWriteCase {
  const char* name;
  uint32_t chip;
  uint32_t fw;
  // The header offset that receives MAC byte 0.
  uint32_t base;
  // Whether all six bytes go in one write, or as six one-byte writes.
  bool oneStep;
};
class TxnMacWrite : public TxnDeviceCommands, public ::testing::WithParamInterface<MacWriteCase> {};

// In one step, the body is the offset as LE32, the length 6 as LE32, then the six MAC bytes.
// Byte-wise, write i targets base + i with length 1 and carries mac[i] widened to 32 bits.
TEST_P(TxnMacWrite, OffsetAndNumberOfWrites) {
  const MacWriteCase& c = GetParam();
  auto sta = MakeStation(c.chip, c.fw);
  CommandWire::Always(kHdrSet, [](const Bytes&) { return CommandWire::Cnf(kHdrSet, {}); });
  const uint8_t mac[6] = {0x00, 0x11, 0x2B, 0x0A, 0x0B, 0x0C};
  EXPECT_TRUE(MACAddressCommand(sta.get()).set(mac));
  auto sent = CommandWire::Sent_();
  if (c.oneStep) {
    ASSERT_EQ(sent.size(), 1u);
    Bytes expected = {static_cast<uint8_t>(c.base), 0, 0, 0, 6, 0, 0, 0, 0x00, 0x11, 0x2B, 0x0A, 0x0B, 0x0C};
    EXPECT_EQ(sent[0].body, expected);
  } else {
    ASSERT_EQ(sent.size(), 6u);
    for (uint32_t i = 0; i < 6; ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(Le32(sent[i].body, 0), c.base + i);
      EXPECT_EQ(Le32(sent[i].body, 4), 1u);
      EXPECT_EQ(Le32(sent[i].body, 8), mac[i]);  // the byte as the 32-bit value
    }
  }
}

// On family 1, firmware 31881 writes byte-wise and 31882 in one step, both at offset 20. Family 0
// uses offset 16, and K7 writes in one step at offset 8 for any version.
INSTANTIATE_TEST_SUITE_P(Table, TxnMacWrite,
                         ::testing::Values(MacWriteCase{"family1_31881_bytewise", kK3Family1, 31881, 20, false},
                                           MacWriteCase{"family1_31882_one_step", kK3Family1, 31882, 20, true},
                                           MacWriteCase{"family0_bytewise", kK3Family0, 100, 16, false},
                                           MacWriteCase{"family0_masked_version", kK3Family0, 0x00F07C8A, 16, true},
                                           MacWriteCase{"k7_any_version", kK7, 1, 8, true}),
                         [](const auto& i) { return std::string(i.param.name); });

// A multicast address (low bit of the first byte set), an all-zero address, and broadcast through
// set_hvtk4 are all refused before any write is sent.
TEST_F(TxnDeviceCommands, MulticastAndZeroMacsAreRefusedWithoutTraffic) {
  auto sta = MakeStation(kK7, 1);
  const uint8_t multicast[6] = {0x01, 0, 0, 0, 0, 0x01};
  const uint8_t zero[6] = {0, 0, 0, 0, 0, 0};
  const uint8_t broadcast[6] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
  EXPECT_FALSE(MACAddressCommand(sta.get()).set(multicast));
  EXPECT_FALSE(MACAddressCommand(sta.get()).set(zero));
  EXPECT_FALSE(MACAddressCommand(sta.get()).set_hvtk4(broadcast));
  EXPECT_TRUE(CommandWire::Sent_().empty());
}

// The first byte-wise write is confirmed and the second gets an error confirm. The writing stops
// there, so exactly two requests are sent.
TEST_F(TxnDeviceCommands, ByteWiseMacWriteStopsAtTheFirstFailure) {
  auto sta = MakeStation(kK3Family1, 31881);
  CommandWire::Then(kHdrSet, {});
  CommandWire::ThenError(kHdrSet);
  const uint8_t mac[6] = {0x02, 0x11, 0x22, 0x33, 0x44, 0x55};
  EXPECT_FALSE(MACAddressCommand(sta.get()).set(mac));
  EXPECT_EQ(CommandWire::Count(kHdrSet), 2u);
}

// set_hvtk4 on this family writes byte-wise at 56 to 61. Only the first and last offsets are
// checked.
TEST_F(TxnDeviceCommands, SlaveMacGoesToOffset56) {
  auto sta = MakeStation(kK3Family1, 31881);
  CommandWire::Always(kHdrSet, [](const Bytes&) { return CommandWire::Cnf(kHdrSet, {}); });
  const uint8_t mac[6] = {0x02, 0x11, 0x22, 0x33, 0x44, 0x55};
  EXPECT_TRUE(MACAddressCommand(sta.get()).set_hvtk4(mac));
  auto sent = CommandWire::Sent_();
  ASSERT_EQ(sent.size(), 6u);
  EXPECT_EQ(Le32(sent[0].body, 0), 56u);
  EXPECT_EQ(Le32(sent[5].body, 0), 61u);
}

struct MacReadCase {
  const char* name;
  uint32_t chip;
  bool slave;
  uint32_t base;
};
class TxnMacRead : public TxnDeviceCommands, public ::testing::WithParamInterface<MacReadCase> {};

TEST_P(TxnMacRead, SixOneByteReadsFromTheFamilysOffset) {
  const MacReadCase& c = GetParam();
  auto sta = MakeStation(c.chip, 1);
  CommandWire::Always(kHdrGet, [](const Bytes& body) {
    const uint32_t offset = Le32(body, 0);
    return CommandWire::Cnf(kHdrGet, {static_cast<uint8_t>(0xA0 + offset), 0, 0, 0});
  });
  uint8_t mac[6] = {};
  ASSERT_TRUE(MACAddressCommand(sta.get()).get(mac, c.slave));
  for (uint32_t i = 0; i < 6; ++i) EXPECT_EQ(mac[i], 0xA0 + c.base + i);
  auto sent = CommandWire::Sent_();
  ASSERT_EQ(sent.size(), 6u);
  EXPECT_EQ(Le32(sent[0].body, 4), 1u);  // one byte each
}

// A slave read uses offset 56 on K7 instead of that chip's own offset 8.
INSTANTIATE_TEST_SUITE_P(Table, TxnMacRead,
                         ::testing::Values(MacReadCase{"k7", kK7, false, 8}, MacReadCase{"family0", kK3Family0, false, 16},
                                           MacReadCase{"family1", kK3Family1, false, 20},
                                           MacReadCase{"slave", kK7, true, 56}),
                         [](const auto& i) { return std::string(i.param.name); });

// Three reads succeed and the fourth gets no answer. get fails and leaves all six caller bytes as
// they were, so nothing is copied before every read succeeds.
TEST_F(TxnDeviceCommands, MacReadFailsWholeWhenOneReadFails) {
  auto sta = MakeStation(kK7, 1);
  for (int i = 0; i < 3; ++i) CommandWire::Then(kHdrGet, {0x42, 0, 0, 0});
  CommandWire::ThenNothing(kHdrGet);
  uint8_t mac[6] = {1, 2, 3, 4, 5, 6};
  EXPECT_FALSE(MACAddressCommand(sta.get()).get(mac, false));
  EXPECT_EQ(Bytes(mac, mac + 6), (Bytes{1, 2, 3, 4, 5, 6}));
}

// Backup firmware mark -----------------------------------------------------------------------------

struct BackupCase {
  const char* name;
  uint32_t stored;
  bool present;
};
class TxnBackupMark : public TxnDeviceCommands, public ::testing::WithParamInterface<BackupCase> {};

// present starts as the opposite of the expected value to prove that isPresent writes it. The read
// asks for 4 bytes at offset 36, and only the exact value 0x000D0000 counts as present.
TEST_P(TxnBackupMark, OnlyTheMarkMeansPresent) {
  auto sta = MakeStation(kK3Family0, 1);
  const uint32_t v = GetParam().stored;
  CommandWire::Then(kHdrGet, {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
                              static_cast<uint8_t>(v >> 24)});
  bool present = !GetParam().present;
  EXPECT_TRUE(BackupFWCommand(sta.get()).isPresent(present));
  EXPECT_EQ(present, GetParam().present);
  EXPECT_EQ(CommandWire::Sent_()[0].body, (Bytes{36, 0, 0, 0, 4, 0, 0, 0}));
}

INSTANTIATE_TEST_SUITE_P(Table, TxnBackupMark,
                         ::testing::Values(BackupCase{"mark", 0x000D0000, true}, BackupCase{"erased", 0xFFFFFFFF, false},
                                           BackupCase{"erased_low", 0xFFFFFF00, false},
                                           BackupCase{"other", 0x000D0001, false}),
                         [](const auto& i) { return std::string(i.param.name); });

// Family 1 writes the mark 0x000D0000 little-endian at offset 40. On K7, both setting and reading
// the mark fail without traffic and clear present, and an error confirm on the read also fails.
TEST_F(TxnDeviceCommands, BackupMarkWriteAndFamilies) {
  auto family1 = MakeStation(kK3Family1, 1);
  CommandWire::Then(kHdrSet, {});
  EXPECT_TRUE(BackupFWCommand(family1.get()).setIsPresent());
  EXPECT_EQ(CommandWire::Sent_()[0].body, (Bytes{40, 0, 0, 0, 4, 0, 0, 0, 0x00, 0x00, 0x0D, 0x00}));

  auto k7 = MakeStation(kK7, 1);
  bool present = true;
  EXPECT_FALSE(BackupFWCommand(k7.get()).setIsPresent());
  EXPECT_FALSE(BackupFWCommand(k7.get()).isPresent(present));
  EXPECT_FALSE(present);
  EXPECT_EQ(CommandWire::Sent_().size(), 1u);

  CommandWire::ThenError(kHdrGet);
  EXPECT_FALSE(BackupFWCommand(family1.get()).isPresent(present));
}

// Factory reset, UKE, IP event ------------------------------------------------------------------------

TEST_F(TxnDeviceCommands, FactoryResetSucceedsUnlessNothingOrAnErrorCame) {
  // Any confirm of the factory-reset type counts as success, whatever its payload. Every request
  // body is the single byte 1.
  auto sta = MakeStation(kK7, 1);
  CommandWire::Then(kFactoryReset, {7, 7});  // any confirm of the type
  EXPECT_TRUE(FactoryResetCommand(sta.get()).exec());
  CommandWire::ThenNothing(kFactoryReset);
  EXPECT_FALSE(FactoryResetCommand(sta.get()).exec());
  CommandWire::ThenError(kFactoryReset);
  EXPECT_FALSE(FactoryResetCommand(sta.get()).exec());
  for (const auto& s : CommandWire::Sent_()) EXPECT_EQ(s.body, Bytes{1});
}

// Status 0 or 3 succeeds and status 1 fails, with the byte copied into status each time. With no
// answer the command fails and leaves status at 99.
TEST_F(TxnDeviceCommands, UkeStatusZeroOrThreeSucceeds) {
  auto sta = MakeStation(kK7, 1);
  const struct {
    int answer;
    bool ok;
    tE_uke_cmd_status status;
  } cases[] = {{0, true, 0}, {3, true, 3}, {1, false, 1}, {-1, false, 99}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    if (c.answer < 0)
      CommandWire::ThenNothing(kUke);
    else
      CommandWire::Then(kUke, {static_cast<uint8_t>(c.answer)});
    tE_uke_cmd_status status = 99;
    EXPECT_EQ(UKECommand(sta.get()).exec(UKE_RANDOMIZE_NETWORK_KEY, status), c.ok);
    EXPECT_EQ(status, c.status);
  }
  for (const auto& s : CommandWire::Sent_()) EXPECT_EQ(s.body, Bytes{1});
}

struct IpCase {
  const char* text;
  bool ok;
  Bytes bytes;
};
class TxnSetIp : public TxnDeviceCommands, public ::testing::WithParamInterface<IpCase> {};

// The IP text is parsed before anything is sent. A good address is sent as 1, 4, then its four
// octets in text order.
TEST_P(TxnSetIp, TextIsCheckedBeforeAnythingIsSent) {
  auto sta = MakeStation(kK7, 1);
  CommandWire::Always(kSetEvent, [](const Bytes&) { return CommandWire::Cnf(kSetEvent, {0}); });
  const IpCase& c = GetParam();
  EXPECT_EQ(ApfwSetEventCommand(sta.get()).setIP(c.text), c.ok);
  auto sent = CommandWire::Sent_();
  if (!c.ok) {
    EXPECT_TRUE(sent.empty());
    return;
  }
  ASSERT_EQ(sent.size(), 1u);
  Bytes expected = {1, 4};
  expected.insert(expected.end(), c.bytes.begin(), c.bytes.end());
  EXPECT_EQ(sent[0].body, expected);
}

// Leading zeros are read as decimal, so "010" becomes 10, but a four-digit part is refused. Five
// or three parts, values over 255, signs, letters, empty parts, a trailing dot and a leading space
// are refused as well.
INSTANTIATE_TEST_SUITE_P(
    Table, TxnSetIp,
    ::testing::Values(IpCase{"10.0.0.1", true, {0x0A, 0, 0, 1}}, IpCase{"192.168.1.254", true, {192, 168, 1, 254}},
                      IpCase{"255.255.255.255", true, {255, 255, 255, 255}}, IpCase{"010.0.0.1", true, {10, 0, 0, 1}},
                      IpCase{"192.168.1.2.3", false, {}}, IpCase{"192.168.1", false, {}}, IpCase{"256.0.0.1", false, {}},
                      IpCase{"1.2.3.-4", false, {}}, IpCase{"1.2.3.x", false, {}}, IpCase{"1..2.3", false, {}},
                      IpCase{"", false, {}}, IpCase{"1.2.3.4.", false, {}}, IpCase{" 1.2.3.4", false, {}},
                      IpCase{"1.2.3.0004", false, {}}),
    [](const auto& i) {
      // Test names may hold only letters, digits and underscores, so every other character becomes
      // '_'. The index prefix keeps names unique and non-empty, so the empty text becomes
      // "case10_".
      std::string n;
      for (const char* p = i.param.text; *p; ++p) n += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
      return "case" + std::to_string(i.index) + "_" + n;
    });

// An error confirm fails. A confirm with status byte 1 succeeds, and the table above shows a
// status 0 confirm succeeding too.
TEST_F(TxnDeviceCommands, IpEventFailsOnAnythingButStatusOne) {
  auto sta = MakeStation(kK7, 1);
  CommandWire::ThenError(kSetEvent);
  EXPECT_FALSE(ApfwSetEventCommand(sta.get()).setIP("10.0.0.1"));
  CommandWire::Then(kSetEvent, {1});
  EXPECT_TRUE(ApfwSetEventCommand(sta.get()).setIP("10.0.0.1"));
}

}  // namespace
