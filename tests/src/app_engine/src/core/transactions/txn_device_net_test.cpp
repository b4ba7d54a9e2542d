// Device management and diagnostics operations of the transactions manager against simulated
// adapters: what reaches the adapter (bytes of the password, MAC, factory-reset, authorisation, key,
// IP and debug requests) and the results, under both message versions; the authorisation indication;
// the core dump of an adapter into its file, with the session back at the authenticated station.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <iterator>

#include "core/transactions/CoreDumpCommand.h"
#include "src/app_engine/src/core/engine_sim_network.h"
#include "support/test_paths.h"

namespace {

using namespace engine_app;
using namespace enginetest;
using simadapter::Mac;
using simadapter::SimStationServices;
using simadapter::SimStationState;

// Both stations go on adapter 0 with the same password, so Login works on either; only their last
// MAC byte differs.
const Mac kK7Station = {0x02, 0x5A, 0, 0, 0, 0x31};
const Mac kK3Station = {0x02, 0x5A, 0, 0, 0, 0x32};
const Mac kHost0 = {0x02, 0, 0, 0, 0xAB, 0x01};
const std::string kPassword = "DEVICEPASSWORD-0001";
constexpr uint16_t kGetDebug = 0xA060;

// Reads four bytes from offset at as a little-endian word, e.g. bytes {0x10, 0, 0, 0} give 16; b
// must hold at+4 bytes because nothing is bounds-checked; the top byte is widened before the
// 24-bit shift so that a byte of 0x80 or more cannot overflow int.
uint32_t Le32(const Bytes& b, size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}

// The message version both stations announce.
class TxnDeviceNet : public SimNetwork, public ::testing::WithParamInterface<int> {
 protected:
  // Returns early when the base setup failed or skipped, so no device is added to a network that
  // never started; devices must be added before Start, and only then are both stations connected
  // under the parameter's message version.
  void SetUp() override {
    SimNetwork::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    AddDevice(0, kK7Station, kPassword, kSimK7, kSimK7Revision);
    AddDevice(0, kK3Station, kPassword, kSimK3, kSimK3Revision, 31881);
    Start();
    // The parameter is 1 or 2, from the instantiations at the end.
    const auto mmv = static_cast<tE_L2ConfigProtocolVersion>(GetParam());
    k7 = Connect(0, kK7Station, mmv);
    k3 = Connect(0, kK3Station, mmv);
    ASSERT_TRUE(k7 && k3);
    // Shorter waits keep the tests quick: the indication wait is cut to 2 s, the activation pause
    // is dropped and the capture wait is 400 ms.
    CommandWaits::authorize_indication_ms = 2000;
    CommandWaits::activate_coredump_ms = 0;
    CommandWaits::coredump_capture_ms = 400;
  }
  // Clearing the logs after authenticating makes later counts of requests, such as Seen, start
  // from the login.
  void Login(const Mac& station) {
    ASSERT_EQ(tm_->Authenticate(MacAddr(station.data()), kPassword), TransactionsManager::kAuthenticated);
    ClearLogs();
  }
  // Returns the station state by value, so a saved copy does not change; tests read it again after
  // each operation.
  SimStationState State(const Mac& m) { return services_[0]->State(m); }
  Sta* k7 = nullptr;
  Sta* k3 = nullptr;
};

// Each of parameters 9 to 12 holds four DAK bytes taken big-endian and stored little-endian: DAK
// bytes A1 B2 C3 D4 make the word 0xA1B2C3D4, stored as D4 C3 B2 A1.
TEST_P(TxnDeviceNet, PasswordsReachTheFlashParameters) {
  Login(kK7Station);
  uint8_t dak[16];
  ASSERT_TRUE(l2driver_GenerateDAK("NEW-DEVICE-PASSWORD", dak));
  EXPECT_TRUE(tm_->ChangeFactoryDefaultDPW(dak));
  for (int i = 0; i < 4; ++i) {
    Bytes raw;
    ASSERT_TRUE(flash_.Stored(kK7Station, static_cast<uint16_t>(9 + i), &raw));  // dak_1 .. dak_4
    const uint32_t word = (uint32_t(dak[4 * i]) << 24) | (dak[4 * i + 1] << 16) | (dak[4 * i + 2] << 8) | dak[4 * i + 3];
    EXPECT_EQ(Le32(raw, 0), word) << i;
  }
  uint8_t nmk[16];
  ASSERT_TRUE(l2driver_GenerateNMK("HomePlugAV0123", nmk));
  NID nid;
  // The returned NID must equal the library's own NID for the same NMK and security level.
  EXPECT_TRUE(tm_->ChangeCurrentNPW(nmk, SECURITY_LEVEL_HIGH_SECURITY, nid));
  uint8_t expectedNid[7];
  l2driver_GenerateNID(nmk, SECURITY_LEVEL_HIGH_SECURITY, expectedNid);
  EXPECT_EQ(nid, NID(expectedNid));
  Bytes raw;
  // The NMK is stored whole, as 16 bytes, and the NID, as 7 bytes, in the next check.
  ASSERT_TRUE(flash_.Stored(kK7Station, 36, &raw));  // plconfig_user_nmk of revision 10374
  EXPECT_EQ(raw, Bytes(nmk, nmk + 16));
  ASSERT_TRUE(flash_.Stored(kK7Station, 35, &raw));  // plconfig_user_nid
  EXPECT_EQ(raw, Bytes(expectedNid, expectedNid + 7));
}

TEST_P(TxnDeviceNet, MacAddressInTheHeader) {
  Login(kK7Station);
  const uint8_t mac[6] = {0x00, 0x11, 0x2B, 0x0A, 0x0B, 0x0C};
  EXPECT_TRUE(tm_->SetMac(mac));
  SimStationState s = State(kK7Station);
  // On K7 the MAC goes into header bytes 8 to 13 in a single request.
  ASSERT_EQ(s.header_sets.size(), 1u);  // K7: one request
  EXPECT_EQ(Bytes(s.header.begin() + 8, s.header.begin() + 14), Bytes(mac, mac + 6));
  uint8_t back[6] = {};
  EXPECT_TRUE(tm_->GetMac(back, false));
  EXPECT_EQ(Bytes(back, back + 6), Bytes(mac, mac + 6));
  const uint8_t multicast[6] = {0x01, 0, 0, 0, 0, 0x01};
  // A first byte of 0x01 sets the group bit, so the MAC is refused and the header count stays at
  // one.
  EXPECT_FALSE(tm_->SetMac(multicast));
  EXPECT_EQ(State(kK7Station).header_sets.size(), 1u);

  // Firmware 31881 on chip family 0: six one-byte writes from offset 16.
  Login(kK3Station);
  EXPECT_TRUE(tm_->SetMac(mac));
  s = State(kK3Station);
  ASSERT_EQ(s.header_sets.size(), 6u);
  // Each one-byte write begins with its offset as a little-endian word: 16, 17 … 21.
  for (uint32_t i = 0; i < 6; ++i) EXPECT_EQ(Le32(s.header_sets[i], 0), 16 + i);
  EXPECT_EQ(Bytes(s.header.begin() + 16, s.header.begin() + 22), Bytes(mac, mac + 6));
  EXPECT_TRUE(tm_->GetMac(back, false));
  EXPECT_EQ(Bytes(back, back + 6), Bytes(mac, mac + 6));

  // The backup mark at offset 36 of chip family 0.
  bool present = true;
  EXPECT_TRUE(tm_->IsFWBackupPresent(present));
  EXPECT_FALSE(present);
  EXPECT_TRUE(tm_->SetFWBackupIsPresent());
  EXPECT_TRUE(tm_->IsFWBackupPresent(present));
  EXPECT_TRUE(present);
  // The backup mark reads back as the little-endian word 0x000D0000 at header offset 36.
  EXPECT_EQ(Le32(State(kK3Station).header, 36), 0x000D0000u);
}

TEST_P(TxnDeviceNet, FactoryResetUkeAndIpEvent) {
  Login(kK7Station);
  EXPECT_TRUE(tm_->FactoryReset());
  ASSERT_EQ(State(kK7Station).factory_resets.size(), 1u);
  EXPECT_EQ(State(kK7Station).factory_resets[0][0], 1);

  // Starting at 9 shows that each call overwrites the status with the adapter's value.
  tE_uke_cmd_status status = 9;
  services_[0]->Configure(kK7Station, [](SimStationState& s) { s.uke_status = 3; });
  EXPECT_TRUE(tm_->UKERandomizeKey(status));
  EXPECT_EQ(status, 3);
  services_[0]->Configure(kK7Station, [](SimStationState& s) { s.uke_status = 1; });
  // A status of 1 fails the call, yet the status is still reported; the randomize request carries
  // 1 and the start request carries 0.
  EXPECT_FALSE(tm_->UKEStart(status));
  EXPECT_EQ(status, 1);
  EXPECT_EQ(State(kK7Station).uke_requests[0][0], 1);
  EXPECT_EQ(State(kK7Station).uke_requests[1][0], 0);

  EXPECT_TRUE(tm_->SetIPAddress("10.0.0.1"));
  EXPECT_FALSE(tm_->SetIPAddress("192.168.1.2.3"));
  EXPECT_FALSE(tm_->SetIPAddress("192.168.300.2"));
  auto events = State(kK7Station).events;
  ASSERT_EQ(events.size(), 1u);
  // The event holds 1 and 4, then the four octets of 10.0.0.1.
  EXPECT_EQ(Bytes(events[0].begin(), events[0].begin() + 6), (Bytes{1, 4, 0x0A, 0x00, 0x00, 0x01}));
}

TEST_P(TxnDeviceNet, AuthorisationWaitsForItsIndication) {
  Login(kK7Station);
  // An indication of 0 ends the wait as success, 4 is passed back as it is, and -1 sends none, so
  // after 300 ms the result is STARTED.
  services_[0]->Configure(kK7Station, [](SimStationState& s) {
    s.authorize_value = 3;
    s.authorize_indication = 0;
  });
  EXPECT_EQ(tm_->Authorize(kPassword, SECURITY_LEVEL_HIGH_SECURITY), AUTHORIZE_CNF_SUCCESS);
  EXPECT_GE(services_[0]->IndicationsSent(), 1u);
  auto req = State(kK7Station).authorize_requests;
  ASSERT_EQ(req.size(), 1u);
  uint8_t dak[16];
  ASSERT_TRUE(l2driver_GenerateDAK(kPassword.c_str(), dak));
  Bytes expected(dak, dak + 16);
  // The request is the DAK of the password, then seven zeros and 1.
  expected.insert(expected.end(), {0, 0, 0, 0, 0, 0, 0, 1});
  EXPECT_EQ(Bytes(req[0].begin(), req[0].begin() + 24), expected);

  services_[0]->Configure(kK7Station, [](SimStationState& s) { s.authorize_indication = 4; });
  EXPECT_EQ(tm_->Authorize(kPassword, SECURITY_LEVEL_HIGH_SECURITY), static_cast<tE_AUTHORIZE_CNF>(4));

  CommandWaits::authorize_indication_ms = 300;
  services_[0]->Configure(kK7Station, [](SimStationState& s) { s.authorize_indication = -1; });
  EXPECT_EQ(tm_->Authorize(kPassword, SECURITY_LEVEL_HIGH_SECURITY), AUTHORIZE_CNF_STARTED);

  // A short password fails before anything is sent: the count stays at the three earlier requests.
  EXPECT_EQ(tm_->Authorize("short", SECURITY_LEVEL_HIGH_SECURITY), AUTHORIZE_CNF_FAILED);
  EXPECT_EQ(State(kK7Station).authorize_requests.size(), 3u);
}

TEST_P(TxnDeviceNet, NetworkKeyAndItsSilentAdapter) {
  Login(kK7Station);
  EXPECT_TRUE(tm_->SetNetwork("HomePlugAV0123", SECURITY_LEVEL_SIMPLE_CONNECT));
  uint8_t nmk[16];
  ASSERT_TRUE(l2driver_GenerateNMK("HomePlugAV0123", nmk));
  auto req = State(kK7Station).set_key_requests;
  ASSERT_EQ(req.size(), 1u);
  Bytes expected(nmk, nmk + 16);
  // The key request carries the NMK, then two zero bytes.
  expected.insert(expected.end(), {0, 0});
  EXPECT_EQ(Bytes(req[0].begin(), req[0].begin() + 18), expected);
  services_[0]->Configure(kK7Station, [](SimStationState& s) { s.set_key_silent = true; });
  TL2Layer::SetTimeoutOverrideForTesting(30);  // nothing answers: the two tries of the key, quickly
  EXPECT_TRUE(tm_->SetNetwork("HomePlugAV0123", SECURITY_LEVEL_SIMPLE_CONNECT));
  // The override is reset so that later requests get their normal timeout.
  TL2Layer::SetTimeoutOverrideForTesting(-1);
  services_[0]->Configure(kK7Station, [](SimStationState& s) {
    s.set_key_silent = false;
    s.set_key_value = 1;
  });
  // A set-key answer of 1 fails the call.
  EXPECT_FALSE(tm_->SetNetwork("HomePlugAV0123", SECURITY_LEVEL_SIMPLE_CONNECT));
}

TEST_P(TxnDeviceNet, DebugReads) {
  Login(kK7Station);
  services_[0]->Configure(kK7Station, [](SimStationState& s) {
    s.memory[0x1000] = 0x11223344;
    s.memory[0x1004] = 0x55667788;
    s.log_bytes = {0x12, 0x34, 0x56, 0x78};
    s.gpio[1] = 0x0001;
  });
  std::vector<uint32_t> words;
  // The address 0x1003 is aligned down, so the words at 0x1000 and 0x1004 come back.
  EXPECT_TRUE(tm_->ReadMem(0x1003, 2, words));
  EXPECT_EQ(words, (std::vector<uint32_t>{0x11223344, 0x55667788}));
  words.clear();
  EXPECT_TRUE(tm_->ReadLogs(words));
  EXPECT_EQ(words, std::vector<uint32_t>{0x12345678});
  EXPECT_TRUE(tm_->SetGPIOPinData(0x0004, static_cast<tE_HalgpioBank>(0)));
  // Setting is read-modify-write on the register the simulation keeps at gpio[1] for bank 0:
  // 0x0001 | 0x0004 = 0x0005, and clearing 0x0001 then leaves 0x0004.
  EXPECT_EQ(State(kK7Station).gpio[1], 0x0005u);
  EXPECT_TRUE(tm_->ClearGPIOPinData(0x0001, static_cast<tE_HalgpioBank>(0)));
  EXPECT_EQ(State(kK7Station).gpio[1], 0x0004u);
  std::vector<uint8_t> status;
  EXPECT_TRUE(tm_->GetDebugStatus(status));
  EXPECT_EQ(status[0], 41);
}

class TxnCoreDumpNet : public TxnDeviceNet {
 protected:
  // Gives -1 when stat fails, as for a file that was never written.
  long FileSize(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 ? static_cast<long>(st.st_size) : -1;
  }
  testsupport::ScratchDir scratch;
};

TEST_P(TxnCoreDumpNet, CoreDumpIntoItsFileAndTheSessionComesBack) {
  Login(kK7Station);
  simadapter::SimDumpPiece p0, p1;
  p0.sequence = 0;
  p0.address = 0x80000000;
  p0.data.assign(100, 0x11);
  p1.sequence = 1;
  p1.address = 0x80000064;
  p1.data.assign(50, 0x22);
  // Pieces of 100 bytes at 0x80000000 and 50 bytes right after it, with sequences 0 and 1.
  services_[0]->SetCoreDump(*sims_[0], kK7Station, {p0, p1});

  tS_APCM_STA_COREDUMP_Result prep;
  uint8_t host[6] = {};
  ASSERT_TRUE(tm_->ActivateCoreDump(prep, true, host));
  // Activation fills host with the host MAC of network 0.
  EXPECT_EQ(Bytes(host, host + 6), Bytes(kHost0.begin(), kHost0.end()));

  const std::string file = scratch.file("core.bin");
  EXPECT_EQ(tm_->getCoreDump(host, file), CoreDumpCommand::COREDUMP_FILE_WRITTEN);
  EXPECT_EQ(services_[0]->CoreDumpRequests(), 1u);
  // 524438 = 0x80000 (524288) + 100 + 50: the data begins at file offset 0x80000, and the byte
  // before it is zero.
  ASSERT_EQ(FileSize(file), 524438);
  std::ifstream in(file, std::ios::binary);
  Bytes content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(content[0x7FFFF], 0);
  EXPECT_EQ(content[0x80000], 0x11);
  EXPECT_EQ(content[0x80000 + 100], 0x22);

  // The session is the authenticated station's again: the next request goes to it.
  EXPECT_EQ(tm_->GetAuthenticatedNode(), k7);
  ClearLogs();
  std::vector<uint8_t> status;
  EXPECT_TRUE(tm_->GetDebugStatus(status));
  // After the dump the authenticated node is K7 again, so exactly one debug request reaches it.
  EXPECT_EQ(Seen(0, kK7Station, kGetDebug), 1u);
}

TEST_P(TxnCoreDumpNet, OutOfOrderAndSilentDumps) {
  Login(kK7Station);
  uint8_t host[6];
  std::copy(kHost0.begin(), kHost0.end(), host);
  simadapter::SimDumpPiece a, b;
  a.sequence = 0;
  a.data.assign(10, 1);
  b.sequence = 2;
  b.data.assign(10, 2);
  // Sequence 2 follows 0 with 1 missing, so the dump is out of order and no file is made; an empty
  // dump gives nothing received, and the session stays with K7 in both cases.
  services_[0]->SetCoreDump(*sims_[0], kK7Station, {a, b});
  const std::string file = scratch.file("core.bin");
  EXPECT_EQ(tm_->getCoreDump(host, file), CoreDumpCommand::COREDUMP_OUT_OF_ORDER);
  EXPECT_EQ(FileSize(file), -1);
  services_[0]->SetCoreDump(*sims_[0], kK7Station, {});
  EXPECT_EQ(tm_->getCoreDump(host, file), CoreDumpCommand::COREDUMP_NOTHING_RECEIVED);
  EXPECT_EQ(tm_->GetAuthenticatedNode(), k7);
}

// Each suite runs under message versions 1 and 2, named mmv1 and mmv2.
INSTANTIATE_TEST_SUITE_P(Versions, TxnDeviceNet, ::testing::Values(1, 2),
                         [](const auto& i) { return "mmv" + std::to_string(i.param); });
INSTANTIATE_TEST_SUITE_P(Versions, TxnCoreDumpNet, ::testing::Values(1, 2),
                         [](const auto& i) { return "mmv" + std::to_string(i.param); });

}  // namespace
