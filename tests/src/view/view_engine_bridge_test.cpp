// The engine bridge against a scripted engine: which engine results become true and which false, the
// out-values written on each path, the board and hardware-version rules, the active network, and the
// raw parameter read with its retries and descriptor check.
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "CEngineWrapper.h"
#include "EngineBridgeBackend.h"
#include "EngineBridgeRules.h"
#include "interface/Engine.h"
#include "ParamDescriptorFactory.h"
#include "ParamDescriptorLib.h"
#include "main.h"

namespace {

using engine_app::tS_DiscoveredNetwork;
using engine_app::tS_DiscoveredSTA;

// An engine whose answers the test sets; every StaActions-like call returns `code` unless said.
class ScriptedEngine : public IEngineBridgeBackend {
 public:
  // Copied by GetDiscoveredStations onto the end of the caller's vector, so a caller that does not
  // clear its vector first keeps its old entries.
  std::vector<tS_DiscoveredSTA> stations;
  std::vector<tS_DiscoveredNetwork> networks;
  // 1 is the only success the bridge should honour: the parameterised test also feeds 0, 2, 3 and
  // -1 and expects false for each.
  int code = 1;  // result of every station operation
  // Handed out only when code is 1 and versioningValid is true; otherwise the out-record is not
  // written and the valid flag comes back false.
  engine_app::tS_VersioningInfo versioning;
  bool versioningValid = true;
  engine_app::tS_ChipInfo chip;
  engine_app::tE_FirmwareType firmware = engine_app::FIRMWARE_WITH_DIAGNOSTICS;
  // Given out only for a request with tr069Slave set and code 1; a request without the slave flag
  // fails with 2 whatever code holds.
  uint8_t slaveMac[6] = {0x00, 0x13, 0xd7, 0x0a, 0x0b, 0x0c};
  // Entry n answers the n-th try; an entry with element_size 0, or no entry at all, makes that try
  // return 2. Nine empty entries and then a good one therefore fail nine times and succeed on the
  // tenth.
  std::vector<engine_app::StaActions::tS_ParamRawResult> rawAnswers;  // one per try; missing: code 2
  // Counts tries across reads and doubles as the index into rawAnswers, so a test that reads again
  // must reset it to 0.
  int rawCalls = 0;
  // The flash index of the last raw read, which lets a test check that the descriptor's flash
  // index reached the engine.
  uint16_t rawIndexAsked = 0;
  int setCalls = 0;
  // Counts calls to GetDiscoveredStations, so a test can prove that an answer came without a full
  // station snapshot.
  int snapshots = 0;          // station snapshots taken
  std::optional<bool> tells;  // the engine's own authentication flag (and station); none: from the snapshot
  uint8_t authenticatedMac[6] = {0x00, 0x13, 0xd7, 0x44, 0x55, 0x66};

  void GetDiscoveredStations(std::vector<tS_DiscoveredSTA>& out) override {
    ++snapshots;
    out.insert(out.end(), stations.begin(), stations.end());
  }
  // Unset tells falls back to the interface's own implementation, which takes its answer from the
  // station snapshot.
  bool IsAuthenticated() override { return tells ? *tells : IEngineBridgeBackend::IsAuthenticated(); }
  // The MAC is copied only when tells holds true; on false the caller's bytes stay as they were.
  bool GetAuthenticatedMac(uint8_t (&mac)[6]) override {
    if (!tells) return IEngineBridgeBackend::GetAuthenticatedMac(mac);
    if (*tells) std::memcpy(mac, authenticatedMac, 6);
    return *tells;
  }
  void GetDiscoveredNetworks(std::vector<tS_DiscoveredNetwork>& out) override {
    out.insert(out.end(), networks.begin(), networks.end());
  }
  int GetStationInfo(engine_app::StaInfo&) override { return code; }
  // valid is false for any code other than 1, even when versioningValid is true.
  int GetStationVersioning(engine_app::tS_VersioningInfo& info, bool& valid) override {
    valid = code == 1 && versioningValid;
    if (valid) info = versioning;
    return code;
  }
  int GetMacFromHeader(uint8_t (&mac)[6], bool tr069Slave) override {
    if (!tr069Slave) return 2;
    if (code == 1) std::memcpy(mac, slaveMac, 6);
    return code;
  }
  int GetFirmwareType(engine_app::tE_FirmwareType& type) override {
    if (code == 1) type = firmware;
    return code;
  }
  int GetFirmwareImageType(engine_app::tE_FirmwareImageType& type) override {
    // Always DUAL on success, so a test can tell this write apart from the UNKNOWN that the bridge
    // writes on failure.
    if (code == 1) type = engine_app::FIRMWARE_IMAGE_DUAL;
    return code;
  }
  int GetChipInfo(engine_app::tS_ChipInfo& info) override {
    if (code == 1) info = chip;
    return code;
  }
  int GetDiscoveyInterface(engine_app::tE_DiscoveryIF& intf) override {
    if (code == 1) intf = static_cast<engine_app::tE_DiscoveryIF>(4);
    return code;
  }
  // The comma operator counts the call first and then returns code, so every overload is counted
  // whether it succeeds or not.
  int SetParam(const t_param&, uint8_t) override { return ++setCalls, code; }
  int SetParam(const t_param&, uint16_t) override { return ++setCalls, code; }
  int SetParam(const t_param&, uint32_t) override { return ++setCalls, code; }
  int SetParam(const t_param&, const std::vector<uint8_t>&) override { return ++setCalls, code; }
  int SetParam(const t_param&, const std::vector<uint16_t>&) override { return ++setCalls, code; }
  int SetParam(const t_param&, const std::vector<uint32_t>&) override { return ++setCalls, code; }
  int GetParam(const t_param&, uint8_t& value) override {
    if (code == 1) value = 0x5A;
    return code;
  }
  int GetParam(const t_param&, std::vector<uint8_t>& values) override {
    if (code == 1) values.push_back(0x5A);
    return code;
  }
  // Values are appended to the result rather than assigned, and rawCalls is advanced before the
  // answer is checked, so a failed try still counts.
  int GetParamRaw(uint16_t flashIndex, engine_app::StaActions::tS_ParamRawResult* result) override {
    rawIndexAsked = flashIndex;
    const size_t n = static_cast<size_t>(rawCalls++);
    if (n >= rawAnswers.size() || rawAnswers[n].element_size == 0) return 2;
    result->element_size = rawAnswers[n].element_size;
    result->element_count = rawAnswers[n].element_count;
    result->values.insert(result->values.end(), rawAnswers[n].values.begin(), rawAnswers[n].values.end());
    return 1;
  }
  int Upgrade(const std::string&, engine_app::UpgradeType) override { return code; }
};

// Every station gets the MAC prefix 00:13:D7:00:00, so the last byte identifies it in assertions.
// By default a station is on MII and has chip type 8, which the local-device test accepts.
tS_DiscoveredSTA Station(uint8_t last, bool alive, bool authenticated, bool mii = true, uint32_t chipType = 8) {
  tS_DiscoveredSTA s;
  const uint8_t mac[6] = {0x00, 0x13, 0xD7, 0x00, 0x00, last};
  std::memcpy(s.mac, mac, 6);
  s.alive = alive;
  s.authenticated = authenticated;
  s.mii = mii;
  s.chip_info.chip_type = chipType;
  return s;
}

class ViewEngineBridgeTest : public testing::Test {
 protected:
  ScriptedEngine engine;
  // Declared after engine, so it is built after the scripted engine and destroyed before it, while
  // the pointer it holds is still valid.
  CEngineWrapper bridge{nullptr, &engine};
};

// No station is both alive and authenticated, so every query must fail and leave its out-values
// alone, except for the firmware image type, which the bridge resets.
TEST_F(ViewEngineBridgeTest, NoAuthenticatedStation) {
  // Station 2 is authenticated but not alive; the bridge must not count it.
  engine.stations = {Station(1, true, false), Station(2, false, true)};  // an authenticated one that died
  engine.code = 0;
  EXPECT_FALSE(bridge.IsAuthenticated());
  std::string mac = "unchanged";
  EXPECT_FALSE(bridge.GetAuthDevice(mac));
  // On failure the string is not touched.
  EXPECT_EQ(mac, "unchanged");
  engine_app::tE_ChipLine line = static_cast<engine_app::tE_ChipLine>(77);
  EXPECT_FALSE(bridge.GetChipLine(line));
  // The chip line keeps its out-of-range starting value, which shows that the bridge wrote
  // nothing.
  EXPECT_EQ(line, 77u);
  engine_app::tE_FirmwareImageType image = engine_app::FIRMWARE_IMAGE_DUAL;
  EXPECT_FALSE(bridge.GetFirmwareImageType(image));
  EXPECT_EQ(image, engine_app::FIRMWARE_IMAGE_UNKNOWN);  // set to 2 first
  engine_app::StaInfo::tS_VersioningInfo versioning;
  versioning.word[2] = 1234;
  engine.code = 1;  // even a willing engine gives nothing without an authenticated station
  engine.versioning.word[2] = 99;
  EXPECT_FALSE(bridge.GetVersioningInfo(versioning));
  EXPECT_EQ(versioning.word[2], 0u);  // an empty record after a failure
  uint32_t revision = 5;
  // The revision keeps its starting 5, unlike the versioning record, which is cleared.
  EXPECT_FALSE(bridge.GetFWSvnRevision(revision));
  EXPECT_EQ(revision, 5u);
  bool flag = true;
  EXPECT_FALSE(bridge.HasNoDiagFW(flag));
  engine_app::StaInfo info;
  EXPECT_FALSE(bridge.GetStationInfo(info));
}

// Station 2 is authenticated but dead and is skipped, so station 3 is chosen. The string and the
// byte overloads must agree on it.
TEST_F(ViewEngineBridgeTest, AuthenticatedDeviceIsTheFirstAliveOne) {
  engine.stations = {Station(1, true, false), Station(2, false, true), Station(3, true, true)};
  EXPECT_TRUE(bridge.IsAuthenticated());
  std::string mac;
  ASSERT_TRUE(bridge.GetAuthDevice(mac));
  EXPECT_EQ(mac, "00:13:d7:00:00:03");
  uint8_t bytes[6] = {0};
  ASSERT_TRUE(bridge.GetAuthDevice(bytes));
  EXPECT_EQ(bytes[5], 3);
}

// The frame asks several times at every tick whether a station is authenticated and which: the answers
// are the engine's own, with no snapshot of every station's record taken for them. Without an engine
// there is none (and none is started).
TEST_F(ViewEngineBridgeTest, AuthenticatedStationIsTheEnginesAnswerWithoutAStationSnapshot) {
  // Two hundred stations, of which only number 7 is authenticated. A uint8_t counter is enough
  // because it stops at 199.
  for (uint8_t i = 0; i < 200; ++i) engine.stations.push_back(Station(i, true, i == 7));
  for (bool flag : {true, false}) {
    // With tells set, the expected MAC is authenticatedMac and not station 7's 00:13:d7:00:00:07.
    // That proves the answer came from the engine and not from a scan of the stations.
    engine.tells = flag;
    engine.snapshots = 0;
    EXPECT_EQ(bridge.IsAuthenticated(), flag);
    std::string mac = "unchanged";
    EXPECT_EQ(bridge.GetAuthDevice(mac), flag);
    EXPECT_EQ(mac, flag ? "00:13:d7:44:55:66" : "unchanged");
    EXPECT_EQ(engine.snapshots, 0) << "a snapshot of all stations was taken to read the authenticated one";
  }
  // The real backend with no engine running: both queries fail, the caller's bytes stay 1..6, and
  // Current() is still null afterwards, so asking does not start an engine.
  EngineBridgeBackend running;
  ASSERT_EQ(engine_app::Engine::Current(), nullptr);
  EXPECT_FALSE(running.IsAuthenticated());
  uint8_t bytes[6] = {1, 2, 3, 4, 5, 6};
  EXPECT_FALSE(running.GetAuthenticatedMac(bytes));
  EXPECT_EQ(bytes[0], 1);
  EXPECT_EQ(engine_app::Engine::Current(), nullptr);
}

TEST_F(ViewEngineBridgeTest, LocalDeviceIsAliveOnMiiAndNotASlaveOrUnknownChip) {
  // Only station 6 passes every check: station 1 is dead, station 2 is not on MII, and stations 3,
  // 4 and 5 have chip types 6, 7 and 14, which are refused.
  engine.stations = {Station(1, false, false), Station(2, true, false, false), Station(3, true, false, true, 6),
                     Station(4, true, false, true, 7), Station(5, true, false, true, 14),
                     Station(6, true, false, true, 9)};
  std::string mac;
  ASSERT_TRUE(bridge.GetLocalDeviceMACAddress(mac));
  EXPECT_EQ(mac, "00:13:d7:00:00:06");
  // Removing station 6 leaves no candidate, so the call fails and mac keeps "none".
  engine.stations.pop_back();
  mac = "none";
  EXPECT_FALSE(bridge.GetLocalDeviceMACAddress(mac));
  EXPECT_EQ(mac, "none");
}

TEST_F(ViewEngineBridgeTest, SlaveMacFromTheFlashHeader) {
  std::string mac;
  // The six header bytes come back as lowercase hex pairs separated by colons.
  ASSERT_TRUE(bridge.GetSlaveMACAddress(mac));
  EXPECT_EQ(mac, "00:13:d7:0a:0b:0c");
  engine.code = 2;
  EXPECT_FALSE(bridge.GetSlaveMACAddress(mac));
}

// Engine codes 0 (no station), 1 (done), 2 (failed) through every plain operation.
class ViewEngineBridgeResultTest : public ViewEngineBridgeTest, public testing::WithParamInterface<int> {};

// Runs once for each engine code; only code 1 may give true.
TEST_P(ViewEngineBridgeResultTest, OnlyCodeOneIsTrue) {
  engine.code = GetParam();
  const bool expected = GetParam() == 1;
  const t_param p = static_cast<t_param>(0);
  EXPECT_EQ(bridge.SetParam(p, uint8_t{1}), expected);
  EXPECT_EQ(bridge.SetParam(p, uint16_t{1}), expected);
  EXPECT_EQ(bridge.SetParam(p, uint32_t{1}), expected);
  EXPECT_EQ(bridge.SetParam(p, std::vector<uint8_t>{1}), expected);
  EXPECT_EQ(bridge.SetParam(p, std::vector<uint16_t>{1}), expected);
  EXPECT_EQ(bridge.SetParam(p, std::vector<uint32_t>{1}), expected);
  // All six setter overloads reach the engine even when it fails; the bridge does not
  // short-circuit on the code.
  EXPECT_EQ(engine.setCalls, 6);
  uint8_t value = 0;
  EXPECT_EQ(bridge.GetParam(p, value), expected);
  std::vector<uint8_t> values;
  EXPECT_EQ(bridge.GetParam(p, values), expected);
  EXPECT_EQ(bridge.Upgrade("/tmp/fw.nvm", static_cast<engine_app::UpgradeType>(0)), expected);
  engine_app::tS_ChipInfo chip;
  EXPECT_EQ(bridge.GetChipType(chip), expected);
  engine_app::tE_DiscoveryIF intf{};
  EXPECT_EQ(bridge.GetDiscoveyInterface(intf), expected);
  bool mini = false;
  EXPECT_EQ(bridge.IsMiniFWLoaded(mini), expected);
  engine_app::tE_FirmwareImageType image;
  EXPECT_EQ(bridge.GetFirmwareImageType(image), expected);
  // On failure the image type is UNKNOWN although the scripted engine never writes it, so the
  // bridge resets the out-value itself.
  EXPECT_EQ(image, expected ? engine_app::FIRMWARE_IMAGE_DUAL : engine_app::FIRMWARE_IMAGE_UNKNOWN);
}

// 3 and -1 are outside the three codes the engine uses; they must read as failure too.
INSTANTIATE_TEST_SUITE_P(Codes, ViewEngineBridgeResultTest, testing::Values(0, 1, 2, 3, -1));

// WITHOUT_DIAGNOSTICS gives noDiag true and mini false; MINI_OR_BACKUP gives the opposite pair.
TEST_F(ViewEngineBridgeTest, FirmwareKinds) {
  engine.stations = {Station(1, true, true)};
  bool noDiag = true, mini = true;
  engine.firmware = engine_app::FIRMWARE_WITHOUT_DIAGNOSTICS;
  ASSERT_TRUE(bridge.HasNoDiagFW(noDiag));
  EXPECT_TRUE(noDiag);
  ASSERT_TRUE(bridge.IsMiniFWLoaded(mini));
  EXPECT_FALSE(mini);
  engine.firmware = engine_app::FIRMWARE_MINI_OR_BACKUP;
  ASSERT_TRUE(bridge.HasNoDiagFW(noDiag));
  EXPECT_FALSE(noDiag);
  ASSERT_TRUE(bridge.IsMiniFWLoaded(mini));
  EXPECT_TRUE(mini);
}

struct BoardCase {
  uint16_t word;
  bool extmem;
};

class ViewExtMemBoardTest : public testing::TestWithParam<BoardCase> {};

// This overload judges the board word alone and asks the engine nothing, so the scripted engine
// needs no setup.
TEST_P(ViewExtMemBoardTest, OnlyBitsFourToElevenCount) {
  ScriptedEngine engine;
  CEngineWrapper bridge(nullptr, &engine);
  EXPECT_EQ(bridge.Is_EXTMEM_ME(GetParam().word), GetParam().extmem) << std::hex << GetParam().word;
}

// The cases agree with a rule on bits 4 to 11 only: 0xF05F and 0x0050 both have 0x05 there and are
// both true, and 0x0110 gives 0x11 and is true while 0x0100 gives 0x10 and is false.
INSTANTIATE_TEST_SUITE_P(Words, ViewExtMemBoardTest,
                         testing::Values(BoardCase{0x0050, true}, BoardCase{0x0110, true}, BoardCase{0x0070, false},
                                         BoardCase{0x0100, false}, BoardCase{0x0060, true}, BoardCase{0x0080, true},
                                         BoardCase{0x00C0, true}, BoardCase{0x00D0, true}, BoardCase{0x00E0, true},
                                         BoardCase{0xF05F, true}, BoardCase{0x0000, false},
                                         BoardCase{0x0FF0, false}));

struct HwCase {
  uint32_t chipLine;
  uint32_t hardware;
  bool extmem;
};

class ViewExtMemHardwareTest : public testing::TestWithParam<HwCase> {};

// The bool overload takes the chip line from the chip info and the hardware version from
// versioning word[1].
TEST_P(ViewExtMemHardwareTest, FlagFromTheHardwareVersionOnK7Only) {
  ScriptedEngine engine;
  CEngineWrapper bridge(nullptr, &engine);
  engine.stations = {Station(1, true, true)};
  engine.chip.chip_line = GetParam().chipLine;
  engine.versioning.word[1] = GetParam().hardware;
  // Starts at the opposite of the expected value, so a pass shows the flag was really written.
  bool extmem = !GetParam().extmem;
  ASSERT_TRUE(bridge.Is_EXTMEM_ME(extmem));
  EXPECT_EQ(extmem, GetParam().extmem) << std::hex << GetParam().hardware;
}

INSTANTIATE_TEST_SUITE_P(Versions, ViewExtMemHardwareTest,
                         testing::Values(HwCase{2, 0x80000002, true}, HwCase{3, 0x8000000A, true},
                                         HwCase{2, 0x80000004, true}, HwCase{2, 0x80450002, true},
                                         HwCase{2, 0x00000002, false}, HwCase{2, 0x80000006, false},
                                         HwCase{2, 0x8000000C, false}, HwCase{0, 0x80000002, false},
                                         HwCase{1, 0x80000004, false}));

TEST_F(ViewEngineBridgeTest, ExtMemFailuresLeaveTheFlag) {
  engine.stations = {Station(1, true, true)};
  engine.chip.chip_line = 2;
  engine.versioningValid = false;
  bool extmem = true;
  EXPECT_FALSE(bridge.Is_EXTMEM_ME(extmem));
  EXPECT_TRUE(extmem);
  engine.code = 2;
  EXPECT_FALSE(bridge.Is_EXTMEM_ME(extmem));
  EXPECT_TRUE(extmem);
}

TEST_F(ViewEngineBridgeTest, TR069PlcSideByHardwareVersion) {
  engine.stations = {Station(1, true, true)};
  // Every accepted value has the top bit set; 0xFFFF0614 passes while 0x7FFF0614 fails, so only
  // bit 31 of the upper half counts.
  const uint32_t yes[] = {0x80000612, 0x80000613, 0x80000614, 0x80000615, 0x80000617,
                          0x80000618, 0x80000620, 0x80000621, 0x80000A0A, 0xFFFF0614};
  // Low halves 0616, 0619 and 0A0B are refused, even with the top bit set.
  const uint32_t no[] = {0x00000614, 0x7FFF0614, 0x80000616, 0x80000619, 0x80000A0B};
  for (uint32_t h : yes) {
    engine.versioning.word[1] = h;
    bool plc = false;
    ASSERT_TRUE(bridge.IsHVT9K3ATR69_PLC(plc));
    EXPECT_TRUE(plc) << std::hex << h;
  }
  for (uint32_t h : no) {
    engine.versioning.word[1] = h;
    bool plc = true;
    ASSERT_TRUE(bridge.IsHVT9K3ATR69_PLC(plc));
    EXPECT_FALSE(plc) << std::hex << h;
  }
  // With no authenticated station the call fails and plc keeps true.
  engine.stations.clear();
  bool plc = true;
  EXPECT_FALSE(bridge.IsHVT9K3ATR69_PLC(plc));
  EXPECT_TRUE(plc);
}

TEST_F(ViewEngineBridgeTest, VersionWordsAndParameterFamily) {
  engine.stations = {Station(1, true, true)};
  // The firmware revision comes from versioning word[2] and the parameter-configuration revision
  // from word[5].
  engine.versioning.word[2] = 13391;
  engine.versioning.word[5] = 10374;
  uint32_t fw = 0, pib = 0;
  ASSERT_TRUE(bridge.GetFWSvnRevision(fw));
  EXPECT_EQ(fw, 13391u);
  engine.stations.clear();  // the parameter-configuration revision asks the station without that test
  ASSERT_TRUE(bridge.GetParamConfigSVNver(pib));
  EXPECT_EQ(pib, 10374u);
  // Versioning reported invalid: the call fails and pib keeps 1.
  engine.versioningValid = false;
  pib = 1;
  EXPECT_FALSE(bridge.GetParamConfigSVNver(pib));
  EXPECT_EQ(pib, 1u);

  struct {
    uint32_t line, type;
    t_param_channel channel;
  } cases[] = {{2, 8, PARAM_CHANNEL_K7},      {3, 6, PARAM_CHANNEL_K7},  {0, 6, PARAM_CHANNEL_K4_TR069},
               {1, 7, PARAM_CHANNEL_K4_TR069}, {0, 3, PARAM_CHANNEL_K3}, {4, 14, PARAM_CHANNEL_K3}};
  for (const auto& c : cases) {
    engine.chip.chip_line = c.line;
    engine.chip.chip_type = c.type;
    t_param_channel channel = PARAM_CHANNEL_NONE;
    ASSERT_TRUE(bridge.GetParamConfigChannel(channel));
    EXPECT_EQ(channel, c.channel) << c.line << "/" << c.type;
    engine_app::tE_ChipLine line;
    ASSERT_TRUE(bridge.GetChipLine(line));
    EXPECT_EQ(static_cast<uint32_t>(line), c.line);
  }
}

// Every network gets the MAC 00:13:d7:ff:00:01, which the active-network test reads back.
tS_DiscoveredNetwork Network(const uint8_t nid[7], bool authenticatedMember, std::vector<tS_DiscoveredSTA> stations) {
  tS_DiscoveredNetwork n;
  std::memcpy(n.nid, nid, 7);
  const uint8_t mac[6] = {0x00, 0x13, 0xd7, 0xff, 0x00, 0x01};
  std::memcpy(n.mac, mac, 6);
  n.authenticated_member = authenticatedMember;
  n.stations = std::move(stations);
  return n;
}

TEST_F(ViewEngineBridgeTest, ActiveNetworkNameStationsAndSlaves) {
  const uint8_t privateNid[7] = {1, 2, 3, 4, 5, 6, 7};
  // Station 9 has chip type 6, which the bridge treats as a TR-069 slave, so it is added to the
  // active network's list.
  engine.stations = {Station(1, true, true), Station(9, true, false, true, 6)};
  engine.networks = {Network(privateNid, false, {Station(5, true, false)}),
                     Network(CEngineWrapper::DEFAULT_NID, true, {Station(1, true, true), Station(2, true, false)})};
  // Starts with three default entries, to show that the output is replaced and not appended to.
  std::vector<tS_DiscoveredSTA> stations(3);
  std::string name, mac;
  ASSERT_TRUE(bridge.GetActiveNetwork(stations, name, mac));
  EXPECT_EQ(name, "QuartzFern");
  EXPECT_EQ(mac, "00:13:d7:ff:00:01");
  ASSERT_EQ(stations.size(), 3u);  // replaced by the network's two, then the slave appended
  EXPECT_EQ(stations[0].mac[5], 1);
  EXPECT_EQ(stations[1].mac[5], 2);
  EXPECT_EQ(stations[2].mac[5], 9);

  // An active private network with no stations gives false, yet its name has already been written.
  engine.networks[1] = Network(privateNid, true, {});
  name.clear();
  EXPECT_FALSE(bridge.GetActiveNetwork(stations, name, mac));
  EXPECT_EQ(name, "Private");  // written before the empty list was noticed
}

// Only slave-type stations answer and no network has an authenticated member, so there is no
// active network and the outputs stay as they were. GetTR069cStations still returns both slaves.
TEST_F(ViewEngineBridgeTest, OnlySlavesAnsweringGivesNoActiveNetwork) {
  engine.stations = {Station(9, true, false, true, 6), Station(8, true, false, true, 7)};
  const uint8_t nid[7] = {9, 9, 9, 9, 9, 9, 9};
  engine.networks = {Network(nid, false, {Station(9, true, false, true, 6)})};
  std::vector<tS_DiscoveredSTA> stations;
  std::string name = "unchanged", mac;
  EXPECT_FALSE(bridge.GetActiveNetwork(stations, name, mac));
  EXPECT_EQ(name, "unchanged");
  EXPECT_TRUE(stations.empty());
  std::vector<tS_DiscoveredSTA> slaves;
  bridge.GetTR069cStations(slaves);
  EXPECT_EQ(slaves.size(), 2u);
}

TEST(ViewEngineBridgeNidTest, DefaultNidIsTheDefaultPasswordsNidAtLevelZero) {
  uint8_t nmk[16], nid[7];
  // HomePlugAV is the well-known HomePlug AV default password; the NID derived from its NMK at
  // security level 0 must equal DEFAULT_NID.
  ASSERT_TRUE(l2driver_GenerateNMK("HomePlugAV", nmk));
  l2driver_GenerateNID(nmk, 0, nid);
  EXPECT_EQ(0, std::memcmp(nid, CEngineWrapper::DEFAULT_NID, 7));
  ScriptedEngine engine;
  CEngineWrapper bridge(nullptr, &engine);
  EXPECT_TRUE(bridge.IsDefaultNetwork(nid));
  nid[6] ^= 0x10;  // another security level
  EXPECT_FALSE(bridge.IsDefaultNetwork(nid));
  // A null NID is not the default network.
  EXPECT_FALSE(bridge.IsDefaultNetwork(nullptr));
}

// --- raw parameter reads against a fixture descriptor: size 2, count 4, flash index 77, revision 500

void FixtureTables() {
  // Registers parameter 1 at revision 500 on the K7 channel with four elements of size 2 and flash
  // index 77. Every raw-read test expects this descriptor.
  t_ParamDescriptorAttributes d;
  d.channel = PARAM_CHANNEL_K7;
  d.name = "fixture";
  d.flashIndex = 77;
  d.elementCount = 4;
  d.elementSize = PARAM_ITEM_SIZE_2;
  d.offset = 64;
  ParamDescriptorFactory::getInstance()->addParamDescriptorAttributes(static_cast<t_param>(1), 500, d);
}

class ViewEngineBridgeRawTest : public ViewEngineBridgeTest {
 protected:
  // Closing the library first makes the next lookup load the fixture table. TearDown closes it
  // again and clears the source, so later tests load their normal tables.
  void SetUp() override {
    ParamDescriptorLibClose();
    paramdescriptorlib_testing::setTableSource(&FixtureTables);
  }
  void TearDown() override {
    ParamDescriptorLibClose();
    paramdescriptorlib_testing::setTableSource(nullptr);
  }
  // By default reads parameter 1 at revision 500 on K7, which matches the fixture descriptor.
  bool Read(engine_app::StaActions::tS_ParamRawResult* result, uint32_t revision = 500) {
    return bridge.GetParam(revision, static_cast<t_param>(1), PARAM_CHANNEL_K7, result);
  }
  // A successful answer with count elements of the given size, each holding 0xAB.
  static engine_app::StaActions::tS_ParamRawResult Answer(uint16_t size, uint16_t count) {
    engine_app::StaActions::tS_ParamRawResult r;
    r.element_size = size;
    r.element_count = count;
    r.values.assign(count, 0xAB);
    return r;
  }
};

// Element size must equal the descriptor's 2 and the count must be at least 4. Six elements pass
// and all six are kept; 2x3 fails for too few elements, and 1x4 and 4x8 fail on size even though
// 4x8 carries more data.
TEST_F(ViewEngineBridgeRawTest, SizeMustMatchAndCountSuffice) {
  engine_app::StaActions::tS_ParamRawResult result;
  engine.rawAnswers = {Answer(2, 6)};
  EXPECT_TRUE(Read(&result));
  EXPECT_EQ(engine.rawIndexAsked, 77);
  EXPECT_EQ(result.values.size(), 6u);
  struct {
    uint16_t size, count;
    bool ok;
  } cases[] = {{2, 4, true}, {2, 3, false}, {1, 4, false}, {4, 8, false}};
  for (const auto& c : cases) {
    // Reset because Answer indexes rawAnswers by rawCalls; without the reset every later case
    // would find no entry.
    engine.rawCalls = 0;
    engine.rawAnswers = {Answer(c.size, c.count)};
    engine_app::StaActions::tS_ParamRawResult r;
    EXPECT_EQ(Read(&r), c.ok) << c.size << "x" << c.count;
  }
}

// Nine failed tries and then a good one still succeed, so ten tries are allowed. Twelve failures
// stop after kRawReadTries calls.
TEST_F(ViewEngineBridgeRawTest, TriesTenTimesThenGivesUp) {
  engine_app::StaActions::tS_ParamRawResult result;
  engine.rawAnswers.assign(9, engine_app::StaActions::tS_ParamRawResult{});
  engine.rawAnswers.push_back(Answer(2, 4));
  EXPECT_TRUE(Read(&result));
  EXPECT_EQ(engine.rawCalls, 10);

  engine.rawCalls = 0;
  engine.rawAnswers.assign(12, engine_app::StaActions::tS_ParamRawResult{});
  EXPECT_FALSE(Read(&result));
  EXPECT_EQ(engine.rawCalls, CEngineWrapper::kRawReadTries);
}

// A revision or channel without a descriptor, or a null result, fails before any call to the
// engine, so rawCalls stays 0. IsParamConfigSupported agrees with the same descriptor lookup.
TEST_F(ViewEngineBridgeRawTest, NoDescriptorNoTraffic) {
  engine_app::StaActions::tS_ParamRawResult result;
  engine.rawAnswers = {Answer(2, 4)};
  EXPECT_FALSE(Read(&result, 501));
  EXPECT_FALSE(bridge.GetParam(500, static_cast<t_param>(1), PARAM_CHANNEL_K3, &result));
  EXPECT_FALSE(Read(nullptr));
  EXPECT_EQ(engine.rawCalls, 0);
  EXPECT_TRUE(bridge.IsParamConfigSupported(500, PARAM_CHANNEL_K7));
  EXPECT_FALSE(bridge.IsParamConfigSupported(501, PARAM_CHANNEL_K7));
  EXPECT_FALSE(bridge.IsParamConfigSupported(500, PARAM_CHANNEL_K3));
}

}  // namespace
