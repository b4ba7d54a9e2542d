// Diagnostics commands against a stand-in transaction: the debug request blocks, word order of memory,
// counters and logs, GPIO read-modify-write, confirms shorter than what a command takes, the traffic
// generator and sniffer, and the core-dump indications and file.
#include <algorithm>
#include <iterator>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "core/transactions/CommandWaits.h"
#include "core/transactions/CoreDumpCommand.h"
#include "core/transactions/DiagnosticsCommands.h"
#include "support/small_disk.h"
#include "support/test_paths.h"
#include "txn_command_wire.h"

namespace {

using namespace engine_app;
using txntest::Bytes;
using txntest::CommandWire;
using txntest::MakeStation;

constexpr uint16_t kGetDebug = 0xA060, kLoopback = 0xA0D4, kChMon = 0xA040, kStaCoredump = 0xA0B4;
constexpr uint32_t kK7 = 0x017F024E;

// A debug confirm: data length and data.
Bytes DebugData(const Bytes& data, int declared = -1) {
  const uint16_t n = static_cast<uint16_t>(declared >= 0 ? declared : data.size());
  Bytes p = {static_cast<uint8_t>(n), static_cast<uint8_t>(n >> 8)};
  std::copy(data.begin(), data.end(), std::back_inserter(p));
  return p;
}

// The debug request as sent: operation, then length and data when the length is not zero.
Bytes Sent(const tS_APFW_GET_DEBUG_REQ& r) {
  Bytes b = {r.operation};
  if (r.length) {
    b.push_back(r.length);
    b.insert(b.end(), r.data, r.data + r.length);
  }
  return b;
}

class TxnDiagnostics : public ::testing::Test {
 protected:
  void SetUp() override {
    CommandWire::Reset(2);
    sta = MakeStation(kK7, 1);
  }
  void TearDown() override {
    CommandWire::Release();
    CommandWaits::Reset();
  }
  std::unique_ptr<Sta> sta;
};

TEST_F(TxnDiagnostics, DebugRequestBlocks) {
  const struct {
    const char* name;
    tS_APFW_GET_DEBUG_REQ req;
    Bytes expected;
  } cases[] = {
      {"status", DebugCommand::StatusRequest(), {4, 1, 2}},
      {"counters", DebugCommand::CountersRequest(0x21), {4, 2, 1, 0x21}},
      {"memory", DebugCommand::MemoryRequest(0x12345677, 3), {4, 9, 7, 0x74, 0x56, 0x34, 0x12, 3, 0, 0, 0}},
      {"gpio_read", DebugCommand::GPIOReadRequest(static_cast<tE_HalgpioBank>(2)), {4, 3, 4, 33, 1}},
      {"gpio_write", DebugCommand::GPIOWriteRequest(static_cast<tE_HalgpioBank>(1), 0xA1B2C3D4),
       {4, 7, 4, 17, 0xD4, 0xC3, 0xB2, 0xA1, 0}},
      {"logs", DebugCommand::LogsRequest(), {1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Sent(c.req), c.expected);
    // Everything past the named bytes is zero.
    for (size_t i = c.req.length; i < sizeof c.req.data; ++i) ASSERT_EQ(c.req.data[i], 0) << i;
  }
}

TEST_F(TxnDiagnostics, MemoryReadAlignsTheAddressAndAppendsLittleEndianWords) {
  CommandWire::Then(kGetDebug, DebugData({0x12, 0x34, 0x56, 0x78, 1, 0, 0, 0}));
  std::vector<uint32_t> words = {7};
  EXPECT_TRUE(DebugCommand(sta.get()).readMem(0x1003, 2, words));
  EXPECT_EQ(words, (std::vector<uint32_t>{7, 0x78563412, 1}));
  EXPECT_EQ(CommandWire::Sent_()[0].body, (Bytes{4, 9, 7, 0x00, 0x10, 0, 0, 2, 0, 0, 0}));
}

TEST_F(TxnDiagnostics, LogWordsAreBigEndian) {
  CommandWire::Then(kGetDebug, DebugData({0x12, 0x34, 0x56, 0x78, 0xAA}));  // a trailing partial word is left
  std::vector<uint32_t> words;
  EXPECT_TRUE(DebugCommand(sta.get()).readLogs(words));
  EXPECT_EQ(words, std::vector<uint32_t>{0x12345678});
  CommandWire::Then(kGetDebug, DebugData({0x12, 0x34, 0x56, 0x78, 9, 0, 0, 0}));
  EXPECT_TRUE(DebugCommand(sta.get()).readCounters(3, words));
  EXPECT_EQ(words, (std::vector<uint32_t>{0x12345678, 0x78563412, 9}));
}

TEST_F(TxnDiagnostics, ShortBlocksAreNeverReadPastTheirEnd) {
  std::vector<uint32_t> words;
  CommandWire::Then(kGetDebug, DebugData({1, 0, 0, 0, 2, 0}));  // 1.5 words for 2 asked
  EXPECT_FALSE(DebugCommand(sta.get()).readMem(0x2000, 2, words));
  EXPECT_TRUE(words.empty());

  uint32_t word = 0xDEAD;
  CommandWire::Then(kGetDebug, DebugData({1, 0, 0, 0, 2, 0, 0, 0}));  // two words for one asked
  EXPECT_FALSE(DebugCommand(sta.get()).readMem(0x2000, word));
  CommandWire::Then(kGetDebug, DebugData({1, 2}));
  EXPECT_FALSE(DebugCommand(sta.get()).readMem(0x2000, word));
  CommandWire::Then(kGetDebug, DebugData({0x44, 0x33, 0x22, 0x11}));
  EXPECT_TRUE(DebugCommand(sta.get()).readMem(0x2000, word));
  EXPECT_EQ(word, 0x11223344u);

  // A block that declares more than the confirm holds is refused by the library before the command.
  CommandWire::Then(kGetDebug, DebugData({1, 2, 3, 4}, 400));
  EXPECT_FALSE(DebugCommand(sta.get()).readCounters(1, words));
  CommandWire::ThenError(kGetDebug);
  EXPECT_FALSE(DebugCommand(sta.get()).readLogs(words));
  EXPECT_TRUE(words.empty());
}

TEST_F(TxnDiagnostics, GpioIsReadModifiedAndWritten) {
  const tE_HalgpioBank bank = static_cast<tE_HalgpioBank>(0);
  CommandWire::Then(kGetDebug, DebugData({0x01, 0, 0, 0}));
  CommandWire::Then(kGetDebug, DebugData({}));
  EXPECT_TRUE(DebugCommand(sta.get()).AccessGPIOPinData(0x0004, false, bank));
  auto sent = CommandWire::Sent_();
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[1].body, (Bytes{4, 7, 4, 1, 0x05, 0, 0, 0, 0}));

  CommandWire::Then(kGetDebug, DebugData({0x07, 0x01, 0, 0}));
  CommandWire::Then(kGetDebug, DebugData({}));
  EXPECT_TRUE(DebugCommand(sta.get()).AccessGPIOPinData(0x0102, true, bank));
  EXPECT_EQ(CommandWire::Sent_()[3].body, (Bytes{4, 7, 4, 1, 0x05, 0, 0, 0, 0}));

  // An empty register block reads as zero; a failed read writes nothing.
  CommandWire::Then(kGetDebug, DebugData({}));
  CommandWire::Then(kGetDebug, DebugData({}));
  EXPECT_TRUE(DebugCommand(sta.get()).AccessGPIOPinData(0x8000, false, static_cast<tE_HalgpioBank>(3)));
  EXPECT_EQ(CommandWire::Sent_()[5].body, (Bytes{4, 7, 4, 49, 0x00, 0x80, 0, 0, 0}));
  CommandWire::ThenNothing(kGetDebug);
  EXPECT_FALSE(DebugCommand(sta.get()).AccessGPIOPinData(1, false, bank));
  EXPECT_EQ(CommandWire::Count(kGetDebug), 7u);
  // The write's own failure fails the operation.
  CommandWire::Then(kGetDebug, DebugData({0, 0, 0, 0}));
  CommandWire::ThenError(kGetDebug);
  EXPECT_FALSE(DebugCommand(sta.get()).AccessGPIOPinData(1, false, bank));
}

TEST_F(TxnDiagnostics, DebugStatusBytes) {
  CommandWire::Then(kGetDebug, DebugData({40, 1, 2, 3}));
  std::vector<uint8_t> data = {9};
  EXPECT_TRUE(GetDebugStatusCommand(sta.get()).exec(data));
  EXPECT_EQ(data, (Bytes{9, 40, 1, 2, 3}));
  CommandWire::ThenNothing(kGetDebug);
  EXPECT_FALSE(GetDebugStatusCommand(sta.get()).exec(data));
  EXPECT_EQ(data.size(), 5u);
}

TEST_F(TxnDiagnostics, TrafficGeneratorRefusalsAndAnswers) {
  const struct {
    uint16_t duration;
    uint8_t direction;
    bool sent;
  } cases[] = {{60000, 0, true}, {60001, 0, false}, {65534, 1, false}, {65535, 1, true}, {10, 2, false}, {10, 1, true}};
  CommandWire::Always(kLoopback, [](const Bytes&) { return CommandWire::Cnf(kLoopback, {1, 5, 0, 0x34, 0x12}); });
  for (const auto& c : cases) {
    SCOPED_TRACE(c.duration);
    tS_TrafficGeneratorRequest r;
    r.duration = c.duration;
    r.direction = c.direction;
    r.length = 1500;
    const size_t before = CommandWire::Count(kLoopback);
    EXPECT_EQ(LoopbackTrafficCommand(sta.get()).Start(r), c.sent);
    EXPECT_EQ(CommandWire::Count(kLoopback), before + (c.sent ? 1 : 0));
  }
  CommandWire::Then(kLoopback, {0, 5, 0, 0x34, 0x12});  // answer code 0
  EXPECT_FALSE(LoopbackTrafficCommand(sta.get()).Start(tS_TrafficGeneratorRequest{}));
}

TEST_F(TxnDiagnostics, TrafficCountersRequestAndCopy) {
  Bytes cnf = {1, 0xFF, 0xFF};
  for (uint32_t c = 1; c <= 5; ++c) cnf.insert(cnf.end(), {static_cast<uint8_t>(c), 0, 0, 0x80});
  CommandWire::Then(kLoopback, cnf);
  tS_TrafficGeneratorCounters counters;
  EXPECT_TRUE(LoopbackTrafficCommand(sta.get()).GetCounters(counters));
  for (uint32_t c = 0; c < 5; ++c) EXPECT_EQ(counters.counters[c], 0x80000000u + c + 1);
  const Bytes body = CommandWire::Sent_()[0].body;
  ASSERT_EQ(body.size(), 15u);
  EXPECT_EQ(body[0], 0xFF);
  EXPECT_EQ(body[1], 0xFF);
  EXPECT_EQ(body[13], 50);
  CommandWire::ThenNothing(kLoopback);
  EXPECT_FALSE(LoopbackTrafficCommand(sta.get()).GetCounters(counters));
}

TEST_F(TxnDiagnostics, SnifferAndChannelMonitorRequests) {
  CommandWire::Always(kChMon, [](const Bytes&) { return CommandWire::Cnf(kChMon, Bytes(10, 0)); });
  tS_SnifferRequest r;
  const uint8_t mac[6] = {0x02, 1, 2, 3, 4, 5};
  std::memcpy(r.mac, mac, 6);
  r.value = 0x01020304;
  r.further = 0x1FF;
  EXPECT_TRUE(ChannelMonitorCommand(sta.get()).EnableSniffer(r));
  EXPECT_TRUE(ChannelMonitorCommand(sta.get()).DisableSniffer(r));
  auto sent = CommandWire::Sent_();
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0].body, (Bytes{0, 0, 0, 0, 0, 0, 0, 0, 15, 4, 3, 2, 1, 0x02, 1, 2, 3, 4, 5, 0xFF}));
  EXPECT_EQ(sent[1].body[1], 1);

  CommandWire::ThenError(kChMon);
  tS_APCHANNEL_MONITOR_Result result{};
  tS_APCHANNEL_MONITOR_REQ req{};
  EXPECT_TRUE(ChannelMonitorCommand(sta.get()).exec(req, &result));  // the result tells the outcome
  EXPECT_EQ(result.status, 2u);
}

TEST_F(TxnDiagnostics, CoreDumpPreparation) {
  CommandWaits::activate_coredump_ms = 0;
  CommandWire::Then(kStaCoredump, {0});
  tS_APCM_STA_COREDUMP_Result r;
  EXPECT_TRUE(ActivateCoreDumpCommand(sta.get()).exec(r, true));
  CommandWire::ThenError(kStaCoredump);
  EXPECT_FALSE(ActivateCoreDumpCommand(sta.get()).exec(r, false));
  EXPECT_EQ(r.status, 2u);
}

// The preparation's pause runs on the caller's thread: its pump (a waiting window's repaint) is called
// through it, and only while one is set.
int g_pumped = 0;
TEST_F(TxnDiagnostics, CoreDumpPreparationPumpsThroughItsPause) {
  CommandWaits::activate_coredump_ms = 60;
  tS_APCM_STA_COREDUMP_Result r;
  SetCommandSleepPump([] { ++g_pumped; });
  g_pumped = 0;
  CommandWire::Then(kStaCoredump, {0});
  EXPECT_TRUE(ActivateCoreDumpCommand(sta.get()).exec(r, true));
  EXPECT_GE(g_pumped, 1) << "the pause did not pump";
  SetCommandSleepPump(nullptr);
  g_pumped = 0;
  CommandWire::Then(kStaCoredump, {0});
  EXPECT_TRUE(ActivateCoreDumpCommand(sta.get()).exec(r, true));
  EXPECT_EQ(g_pumped, 0);
  CommandWaits::Reset();
}

// Core dump ---------------------------------------------------------------------------------------------

// A core-dump indication: [0][sequence BE16][address BE32][length BE16][data].
Bytes Piece(uint16_t sequence, size_t dataLength, int declared = -1, uint8_t fill = 0x5A) {
  const uint16_t n = static_cast<uint16_t>(declared >= 0 ? declared : dataLength);
  Bytes b = {0, static_cast<uint8_t>(sequence >> 8), static_cast<uint8_t>(sequence), 0x80, 0, 0, 0,
             static_cast<uint8_t>(n >> 8), static_cast<uint8_t>(n)};
  b.insert(b.end(), dataLength, fill);
  return b;
}

class TxnCoreDump : public ::testing::Test {
 protected:
  void SetUp() override { path = scratch.file("coredump.bin"); }
  void Feed(const Bytes& b) { CoreDumpCommand::OnIndication(b.data(), static_cast<uint16_t>(b.size())); }
  long FileSize() const {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 ? static_cast<long>(st.st_size) : -1;
  }
  Bytes File() const {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  const uint8_t host[6] = {0x02, 0, 0, 0, 0xAA, 0x01};
  testsupport::ScratchDir scratch;
  std::string path;
};

TEST_F(TxnCoreDump, TwoIndicationsOf100And50BytesMakeAFileOf524438Bytes) {
  CoreDumpCommand dump(host, path);
  Feed(Piece(0, 100, -1, 0x11));
  Feed(Piece(1, 50, -1, 0x22));
  EXPECT_EQ(dump.Finish(), CoreDumpCommand::COREDUMP_FILE_WRITTEN);
  EXPECT_EQ(FileSize(), 524438);
  Bytes f = File();
  ASSERT_EQ(f.size(), 524438u);
  EXPECT_EQ(f[0x7FFFF], 0);
  EXPECT_EQ(f[0x80000], 0x11);
  EXPECT_EQ(f[0x80000 + 99], 0x11);
  EXPECT_EQ(f[0x80000 + 100], 0x22);
}

TEST_F(TxnCoreDump, OutOfOrderGivesFourAndNoFile) {
  CoreDumpCommand dump(host, path);
  Feed(Piece(0, 10));
  Feed(Piece(1, 10));
  Feed(Piece(3, 10));
  Feed(Piece(2, 10));  // ignored once out of order
  EXPECT_EQ(dump.Finish(), CoreDumpCommand::COREDUMP_OUT_OF_ORDER);
  EXPECT_EQ(FileSize(), -1);
}

TEST_F(TxnCoreDump, NothingInOrderGivesThree) {
  {
    CoreDumpCommand dump(host, path);
    EXPECT_EQ(dump.Finish(), CoreDumpCommand::COREDUMP_NOTHING_RECEIVED);
  }
  CoreDumpCommand dump(host, path);
  Feed(Piece(4, 10));
  EXPECT_EQ(dump.Finish(), CoreDumpCommand::COREDUMP_NOTHING_RECEIVED);
  EXPECT_EQ(FileSize(), -1);
}

TEST_F(TxnCoreDump, AnUnwritableFileGivesFive) {
  CoreDumpCommand dump(host, "/nonexistent-folder/dump.bin");
  Feed(Piece(0, 10));
  EXPECT_EQ(dump.Finish(), CoreDumpCommand::COREDUMP_FILE_NOT_CREATED);
}

// A capture that cannot be written whole leaves the former file of that name as it was, and nothing
// beside it: a full disk, a disk turned read-only, a file-size limit below the capture's size.
TEST_F(TxnCoreDump, AFailedWriteKeepsTheFormerCaptureWhole) {
  const std::string older(3000, 'o');
  const struct {
    const char* what;
    bool (testsupport::SmallDisk::*spoil)();
    rlim_t limit;  // 0: none
  } cases[] = {{"full disk", &testsupport::SmallDisk::Fill, 0},
               {"read-only disk", &testsupport::SmallDisk::MakeReadOnly, 0},
               {"64 KiB size limit", nullptr, 64 * 1024}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    testsupport::SmallDisk disk(2u << 20);  // room for a whole capture until it is spoilt
    if (!disk.ok()) GTEST_SKIP() << disk.why();
    const std::string file = disk.file("core.bin");
    std::ofstream(file, std::ios::binary) << older;
    if (c.spoil) { ASSERT_TRUE((disk.*c.spoil)()); }
    CoreDumpCommand dump(host, file);
    Feed(Piece(0, 100));
    Feed(Piece(1, 100));
    struct rlimit before {};
    if (c.limit) {
      // Past the limit a write fails instead of ending the process: the signal as the program leaves it.
      ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
      struct rlimit lower = before;
      lower.rlim_cur = c.limit;
      ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &lower), 0);
    }
    const int result = dump.Finish();
    if (c.limit) ::setrlimit(RLIMIT_FSIZE, &before);
    EXPECT_EQ(result, CoreDumpCommand::COREDUMP_FILE_NOT_CREATED);
    const char* reason = c.limit ? "File too large" : c.spoil == &testsupport::SmallDisk::Fill ? "No space left on device"
                                                                                               : "Read-only file system";
    EXPECT_EQ(dump.WriteFailure(), "cannot write " + file + ": " + reason);
    EXPECT_EQ(testsupport::ReadFile(file), older);
    EXPECT_EQ(disk.Files(), "core.bin");
  }
}

// A capture over a former one replaces it whole; one into a device goes into the device, which stays.
TEST_F(TxnCoreDump, AWrittenCaptureReplacesTheFormerOneButNotADevice) {
  std::ofstream(path, std::ios::binary) << std::string(600000, 'o');
  CoreDumpCommand dump(host, path);
  Feed(Piece(0, 100, -1, 0x11));
  EXPECT_EQ(dump.Finish(), CoreDumpCommand::COREDUMP_FILE_WRITTEN);
  EXPECT_EQ(FileSize(), 524288 + 100);
  EXPECT_EQ(File()[0x80000], 0x11);

  // A pipe of the test's own stands for a device: renamed over, it would become a file. Its buffer
  // takes the whole capture, so that the test reads it afterwards.
  const std::string pipe = scratch.file("pipe");
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  const int reader = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  ASSERT_GE(::fcntl(reader, F_SETPIPE_SZ, 1 << 20), 524288 + 100);
  CoreDumpCommand toPipe(host, pipe);
  Feed(Piece(0, 100));
  EXPECT_EQ(toPipe.Finish(), CoreDumpCommand::COREDUMP_FILE_WRITTEN);
  size_t n = 0;
  char buffer[65536];
  for (ssize_t got; (got = ::read(reader, buffer, sizeof buffer)) > 0;) n += static_cast<size_t>(got);
  ::close(reader);
  EXPECT_EQ(n, 524288u + 100u);
  struct stat st {};
  ASSERT_EQ(::stat(pipe.c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode)) << "the pipe was replaced";
}

// Lengths and numbers from the wire that the slots cannot hold, or that the indication does not back.
TEST_F(TxnCoreDump, HostileIndicationsStayInsideTheSlotsAndTheirOwnBytes) {
  CoreDumpCommand dump(host, path);
  Feed(Bytes{0, 0});                   // too short for a sequence number: ignored
  Feed(Piece(0, 20, 400, 0x33));       // declares 400 bytes, carries 20
  Feed(Piece(1, 0, 0));                // no data
  Feed(Bytes{0, 0, 2, 1, 2});          // shorter than its own header: no data
  Feed(Piece(3, 1500 - 9, -1, 0x44));  // exactly a slot
  EXPECT_EQ(dump.Finish(), CoreDumpCommand::COREDUMP_FILE_WRITTEN);
  EXPECT_EQ(dump.ClippedIndications(), 1u);
  EXPECT_EQ(FileSize(), 0x80000 + 20 + 1491);

  CoreDumpCommand big(host, path);
  Feed(Piece(0, 10));
  Feed(Piece(1, 1500 - 8));  // one byte past a slot: dropped, so the next is out of order
  Feed(Piece(2, 10));
  EXPECT_EQ(big.Finish(), CoreDumpCommand::COREDUMP_OUT_OF_ORDER);

  CoreDumpCommand far(host, path);
  Feed(Piece(1000, 10));  // beyond the slots
  EXPECT_EQ(far.Finish(), CoreDumpCommand::COREDUMP_NOTHING_RECEIVED);
}

TEST_F(TxnCoreDump, AThousandSlotsAreTheMostAFileTakes) {
  CoreDumpCommand dump(host, path);
  for (uint16_t s = 0; s < 1000; ++s) Feed(Piece(s, 1));
  EXPECT_EQ(dump.Finish(), CoreDumpCommand::COREDUMP_FILE_WRITTEN);
  EXPECT_EQ(FileSize(), 0x80000 + 1000);
}

TEST_F(TxnCoreDump, IndicationsAfterTheCommandEndedAreIgnored) {
  {
    CoreDumpCommand dump(host, path);
    Feed(Piece(0, 10));
  }
  Feed(Piece(1, 10));  // no live command: nothing is written anywhere
  SUCCEED();
}

}  // namespace
