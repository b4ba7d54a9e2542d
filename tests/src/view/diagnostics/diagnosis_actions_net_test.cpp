// The diagnosis actions end to end: "Read Core...", "Read Logs..." and "Read Memory..." run through
// exec against simulated adapters in a private network namespace, through the running engine, with
// every file dialog answered through the dialog hook. A K3 adapter serves its memory, registers and
// log from a pattern (reads of 256 words, blocks and registers made to fail); K7 adapters with and
// without external memory take the core-dump activation. Each simulated station records what it was
// asked, so a read that reached the wrong adapter fails the test.
//
// This program has a main() of its own: it enters the namespace, then starts wxWidgets on the display.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "DiagnosisActionHandlerBase.h"
#include "DiagnosisFormats.h"
#include "core/transactions/CommandWaits.h"
#include "src/view/main/frame_custom_net_fixture.h"
#include "src/view/windows/settings/param_window_driver.h"
#include "support/netns_wx_main.h"
#include "support/test_paths.h"

namespace enginetest {
namespace {

namespace formats = diagnosis_formats;

// The K3 adapter's memory: every word a function of its address.
uint32_t Pattern(uint32_t address) { return (address * 2654435761u) ^ 0x01020304u; }

constexpr uint16_t kStaCoredump = simadapter::SimStationServices::kStaCoredump;

using testsupport::ReadFile;
using testsupport::FileExists;
void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

// Dialogs answered as ScriptedDialogs does; `beforeFile` runs as a file dialog opens (the user doing
// something else meanwhile).
class Dialogs : public settingstest::ScriptedDialogs {
 public:
  std::function<void()> beforeFile;

 protected:
  int Enter(wxDialog* dialog) override {
    if (beforeFile && dynamic_cast<wxFileDialog*>(dialog)) beforeFile();
    return ScriptedDialogs::Enter(dialog);
  }
};

// A K3-family adapter of chip line 1 (chip code 3) beside the fixture's older K3 chip (code 1, line 0).
const Mac kK3L1 = {0x02, 0x16, 0x0D, 0, 0, 0x03};
constexpr uint32_t kChipWordCode3 = 0x00000003;

class DiagnosisActionsNet : public ViewFrameCustomNet {
 protected:
  std::vector<StationSpec> Stations() const override {
    std::vector<StationSpec> s = ViewFrameCustomNet::Stations();
    s.push_back({kK3L1, "Cellar", AuthHelper::kFixedDefaultPassword, kChipWordCode3, kK3Rev, 3, 2});
    return s;
  }
  void SetUp() override {
    ViewFrameCustomNet::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    engine_app::CommandWaits::activate_coredump_ms = 0;
    ASSERT_TRUE(sink_.WaitUntil(
        [](const std::vector<RecordingSink::Event>& ev) { return RecordingSink::Count(ev, "connected", kK3L1) > 0; },
        10s));
    servicesPtr->Configure(kK3L1, [](simadapter::SimStationState& s) {
      s.memory_pattern = Pattern;
      s.max_read_words = 256;
    });
  }
  void TearDown() override {
    engine_app::CommandWaits::Reset();
    ViewFrameCustomNet::TearDown();
  }
  void LoginTo(const Mac& m) { ASSERT_EQ(login->ConnectToDevice(Text(m)), 1); }
  static TreeItem ItemOf(const Mac& m) {
    engine_app::tS_DiscoveredSTA s;
    std::memcpy(s.mac, m.data(), 6);
    return TreeItem(s);
  }
  // The memory reads a station was asked for (address of each), in order.
  std::vector<uint32_t> MemoryReads(const Mac& m) {
    std::vector<uint32_t> out;
    for (const Bytes& q : servicesPtr->State(m).debug_requests)
      if (q.size() >= 11 && q[0] == 4 && q[1] == 9 && q[2] == 7)
        out.push_back(uint32_t(q[3]) | uint32_t(q[4]) << 8 | uint32_t(q[5]) << 16 | uint32_t(q[6]) << 24);
    return out;
  }
  size_t LogReads(const Mac& m) {
    size_t n = 0;
    for (const Bytes& q : servicesPtr->State(m).debug_requests) n += !q.empty() && q[0] == 1;
    return n;
  }
  size_t Seen(const Mac& m, uint16_t type) {
    size_t n = 0;
    for (const simadapter::Seen& s : Sim().Log()) n += s.station == m && s.type == type && !s.repeat;
    return n;
  }
  int ReadCore(const Mac& item, uint8_t (&host)[6], bool wait = true, std::string* chosen = nullptr) {
    ReadCoreActionHandler handler;
    TreeItem t = ItemOf(item);
    const int r = handler.exec(&t, wait, host);
    if (chosen) *chosen = handler.GetCoreDumpFile();
    return r;
  }
  int ReadLogs(const Mac& item) {
    ReadLogsActionHandler handler;
    TreeItem t = ItemOf(item);
    return handler.exec(&t);
  }
  int ReadMem(const Mac& item) {
    ReadMemActionHandler handler;
    TreeItem t = ItemOf(item);
    return handler.exec(&t);
  }
  // The golden memory dump: every word of the pattern from address 0, most significant byte first.
  static std::string GoldenDump(uint32_t blocks) {
    std::string out;
    for (uint32_t a = 0; a < blocks * 1024u; a += 4) {
      const uint32_t w = Pattern(a);
      out += {char(w >> 24), char(w >> 16), char(w >> 8), char(w)};
    }
    return out;
  }
  static std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i)
      if (text[i] == '\n') {
        out.push_back(text.substr(start, i - start));
        start = i + 1;
      }
    return out;
  }

  Dialogs dialogs;
};

TEST_F(DiagnosisActionsNet, K3CoreDumpAndRegistersAgainstTheGoldenFiles) {
  LoginTo(kK3L1);
  const std::string path = dir.file("core.out");
  dialogs.paths = {settingstest::Utf8(path)};
  uint8_t host[6] = {};
  ASSERT_EQ(ReadCore(kK3L1, host), 1);

  const std::vector<settingstest::ScriptedDialogs::Shown> files = dialogs.Files();
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(files[0].wildcard, "core dump (*.out)|*.out");
  EXPECT_EQ(files[0].directory, wxGetHomeDir());
  EXPECT_EQ(files[0].style & (wxFD_SAVE | wxFD_OVERWRITE_PROMPT), wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
  EXPECT_TRUE(dialogs.Boxes().empty());

  const std::string dump = ReadFile(path);
  ASSERT_EQ(dump.size(), 1056768u);
  EXPECT_TRUE(dump == GoldenDump(1032)) << "the memory dump differs from the pattern";

  const std::vector<std::string> regs = Lines(ReadFile(dir.file("core.reg")));
  const std::vector<uint32_t> table = formats::RegisterAddresses();
  ASSERT_EQ(regs.size(), 784u);
  char expected[32];
  for (size_t i = 0; i < table.size(); ++i) {
    std::snprintf(expected, sizeof expected, "%08x = %08x", table[i], Pattern(table[i] & ~3u));
    ASSERT_EQ(regs[i], expected) << i;
  }
  const auto at = std::find(table.begin(), table.end(), 0x00500029u) - table.begin();
  std::snprintf(expected, sizeof expected, "00500029 = %08x", Pattern(0x00500028u));
  EXPECT_EQ(regs[static_cast<size_t>(at)], expected);

  // 1,032 block reads and 784 register reads, all of them on the K3 adapter.
  const std::vector<uint32_t> reads = MemoryReads(kK3L1);
  ASSERT_EQ(reads.size(), 1032u + 784u);
  EXPECT_EQ(reads[1031], 1031u * 1024u);
  EXPECT_EQ(reads[1032 + static_cast<size_t>(at)], 0x00500028u);
  EXPECT_TRUE(MemoryReads(kK7).empty());
}

TEST_F(DiagnosisActionsNet, K3CoreDumpStopsAtTheFirstFailedBlockAndRegister) {
  const struct {
    const char* name;
    std::vector<uint32_t> failing;
    uint32_t blocks;   // blocks in the .out
    size_t registers;  // lines in the .reg
  } cases[] = {
      {"first block", {0}, 0, 784},
      {"block 5 and register 100", {5 * 1024, 0x00404000u + 4 * 100}, 5, 100},
      {"first register", {0x00404000u}, 1032, 0},
  };
  LoginTo(kK3L1);
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    servicesPtr->Configure(kK3L1, [&](simadapter::SimStationState& s) {
      s.failing_reads = std::set<uint32_t>(c.failing.begin(), c.failing.end());
    });
    const std::string path = dir.file("dump" + std::to_string(++n) + ".out");
    dialogs.paths = {settingstest::Utf8(path)};
    uint8_t host[6] = {};
    EXPECT_EQ(ReadCore(kK3L1, host), 1);
    const std::string dump = ReadFile(path);
    EXPECT_EQ(dump.size(), c.blocks * 1024u);
    EXPECT_TRUE(dump == GoldenDump(c.blocks));
    EXPECT_EQ(Lines(ReadFile(dir.file("dump" + std::to_string(n) + ".reg"))).size(), c.registers);
  }
}

TEST_F(DiagnosisActionsNet, K3LogFilesOfEveryLength) {
  LoginTo(kK3L1);
  const std::vector<std::vector<uint32_t>> logs = {{},
                                                   {7},
                                                   {7, 8},
                                                   {7, 8, 0x00010203},
                                                   {7, 8, 0x00010203, 9},
                                                   {12, 0xFFFFFFFFu, 0x00030201u, 0x80000000u, 5, 0xCAFE}};
  int n = 0;
  for (const std::vector<uint32_t>& words : logs) {
    SCOPED_TRACE(words.size());
    Bytes bytes;
    for (uint32_t w : words)
      bytes.insert(bytes.end(), {uint8_t(w >> 24), uint8_t(w >> 16), uint8_t(w >> 8), uint8_t(w)});
    servicesPtr->Configure(kK3L1, [&](simadapter::SimStationState& s) { s.log_bytes = bytes; });
    const std::string path = dir.file("debug" + std::to_string(++n) + ".log");
    dialogs.paths = {settingstest::Utf8(path)};
    dialogs.shown.clear();
    EXPECT_EQ(ReadLogs(kK3L1), 1);
    ASSERT_EQ(dialogs.Files().size(), 1u);
    EXPECT_EQ(dialogs.Files()[0].wildcard, "debug log (*.log)|*.log");
    if (words.empty()) {
      EXPECT_EQ(dialogs.Boxes(), std::vector<std::string>{"There isn't log information"});
      EXPECT_FALSE(FileExists(path));
    } else {
      EXPECT_EQ(dialogs.Boxes(), std::vector<std::string>{"Log file created"});
      EXPECT_EQ(ReadFile(path), formats::LogText(words));
    }
  }
  EXPECT_EQ(ReadFile(dir.file("debug6.log")).substr(0, 64),
            "------------ GENERAL ------------\n Number of boots           12\n");
  EXPECT_EQ(LogReads(kK3L1), logs.size());
  EXPECT_EQ(LogReads(kK7), 0u);
}

TEST_F(DiagnosisActionsNet, ReadMemoryOutputsAndInputEncodings) {
  LoginTo(kK3L1);
  servicesPtr->Configure(kK3L1, [](simadapter::SimStationState& s) { s.failing_reads = {0x2000}; });
  char words[40];
  std::snprintf(words, sizeof words, "%08x %08x ", Pattern(0x1000), Pattern(0x1004));
  const std::string ok = std::string("1000:2:") + words;
  const std::string bom8 = "\xEF\xBB\xBF";
  auto utf16 = [](const std::string& ascii) {
    std::string out = "\xFF\xFE";
    for (char c : ascii) out += {c, '\0'};
    return out;
  };
  const struct {
    const char* name;
    std::string input;
    std::string output;
  } cases[] = {
      {"crlf", "1000:2\r\nzz:2\r\n2000:1\r\n", ok + "\r\n\r\n2000:1:\r\n"},
      {"lf and a last line without end", "1000:2\nzz:2", ok + "\r\n\r\n"},
      {"utf-8 mark", bom8 + "1000:2\n0:16384\n", ok + "\r\n0:16384:\r\n"},
      {"utf-16 mark", utf16("1000:2\r\n1000:0\r\n"), ok + "\r\n1000:0:\r\n"},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string in = dir.file("in" + std::to_string(++n) + ".txt"),
                      out = dir.file("out" + std::to_string(n) + ".txt");
    WriteFile(in, c.input);
    WriteFile(out, "former contents that are replaced\r\n");
    dialogs.paths = {settingstest::Utf8(in), settingstest::Utf8(out)};
    dialogs.shown.clear();
    EXPECT_EQ(ReadMem(kK3L1), 1);
    EXPECT_EQ(ReadFile(out), c.output);
    ASSERT_EQ(dialogs.Files().size(), 2u);
    EXPECT_EQ(dialogs.Files()[0].message, "Choose a text input file");
    EXPECT_EQ(dialogs.Files()[0].wildcard, "txt file (*.txt)|*.txt");
    EXPECT_EQ(dialogs.Files()[0].style & wxFD_FILE_MUST_EXIST, wxFD_FILE_MUST_EXIST);
    EXPECT_EQ(dialogs.Files()[1].wildcard, "txt file (*.txt)|*.txt");
  }
  // A count no confirm can carry was never asked for.
  for (uint32_t a : MemoryReads(kK3L1)) EXPECT_NE(a, 0u);

  // Without lines: no output dialog and no file. Bytes not valid in their encoding: refused.
  const struct {
    const char* name;
    std::string input;
    int result;
  } others[] = {{"empty", "", 1}, {"only a mark", bom8, 1}, {"invalid utf-8", "1000:2\xFF\n", -2}};
  for (const auto& c : others) {
    SCOPED_TRACE(c.name);
    const std::string in = dir.file("other.txt");
    WriteFile(in, c.input);
    dialogs.paths = {settingstest::Utf8(in), settingstest::Utf8(dir.file("never.txt"))};
    dialogs.shown.clear();
    EXPECT_EQ(ReadMem(kK3L1), c.result);
    EXPECT_EQ(dialogs.Files().size(), 1u);
    EXPECT_FALSE(FileExists(dir.file("never.txt")));
  }
  EXPECT_TRUE(MemoryReads(kK7).empty());
}

TEST_F(DiagnosisActionsNet, RefusalsComeBeforeAnyDialogAndCancelledDialogsEndSilently) {
  // The K7 adapter is the authenticated one.
  uint8_t host[6] = {};
  EXPECT_EQ(ReadCore(kK3L1, host), -2);
  EXPECT_EQ(ReadLogs(kK3L1), -2);
  EXPECT_EQ(ReadMem(kK3L1), -2);
  {
    ReadMemActionHandler handler;
    EXPECT_EQ(handler.exec(nullptr), -2);
  }
  // Read Logs exists for K3 adapters only.
  EXPECT_EQ(ReadLogs(kK7), -1);
  EXPECT_TRUE(dialogs.shown.empty());

  // Every dialog cancelled.
  EXPECT_EQ(ReadCore(kK7, host), 0);
  EXPECT_EQ(Seen(kK7, kStaCoredump), 0u);
  LoginTo(kK3L1);
  EXPECT_EQ(ReadCore(kK3L1, host), 0);
  EXPECT_EQ(ReadLogs(kK3L1), 0);
  EXPECT_EQ(ReadMem(kK3L1), 0);
  EXPECT_EQ(dialogs.Files().size(), 4u);
  EXPECT_TRUE(dialogs.Boxes().empty());
  EXPECT_TRUE(MemoryReads(kK3L1).empty());
  EXPECT_EQ(LogReads(kK3L1), 0u);

  // The older K3 chips report chip line 0: neither core nor log is read from them.
  LoginTo(kK3);
  dialogs.shown.clear();
  EXPECT_EQ(ReadCore(kK3, host), -1);
  EXPECT_EQ(ReadLogs(kK3), -1);
  EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(DiagnosisActionsNet, ALoginToAnotherAdapterDuringTheDialogStopsTheReads) {
  LoginTo(kK3L1);
  dialogs.beforeFile = [&] {
    dialogs.beforeFile = nullptr;
    LoginTo(kK7);
  };
  const std::string in = dir.file("in.txt"), out = dir.file("out.txt");
  WriteFile(in, "1000:2\n");
  dialogs.paths = {settingstest::Utf8(in), settingstest::Utf8(out)};
  EXPECT_EQ(ReadMem(kK3L1), 1);
  EXPECT_EQ(ReadFile(out), "1000:2:\r\n");

  LoginTo(kK3L1);
  dialogs.beforeFile = [&] {
    dialogs.beforeFile = nullptr;
    LoginTo(kK7);
  };
  dialogs.paths = {settingstest::Utf8(dir.file("moved.out"))};
  uint8_t host[6] = {};
  EXPECT_EQ(ReadCore(kK3L1, host), 1);
  EXPECT_EQ(ReadFile(dir.file("moved.out")), "");
  EXPECT_EQ(ReadFile(dir.file("moved.reg")), "");
  EXPECT_TRUE(MemoryReads(kK7).empty());
  EXPECT_TRUE(MemoryReads(kK3L1).empty());
}

TEST_F(DiagnosisActionsNet, K7CoreDumpActivationWithAndWithoutExternalMemory) {
  const std::string path = dir.file("core.bin");
  dialogs.paths = {settingstest::Utf8(path)};
  uint8_t host[6] = {};
  std::string chosen;
  ASSERT_EQ(ReadCore(kK7, host, true, &chosen), 1);
  EXPECT_EQ(Bytes(host, host + 6), Bytes(segments_[0]->hostMac.begin(), segments_[0]->hostMac.end()));
  EXPECT_EQ(chosen, path);
  EXPECT_FALSE(FileExists(path));  // the capture writes it, not the activation
  ASSERT_EQ(dialogs.Files().size(), 1u);
  EXPECT_EQ(dialogs.Files()[0].wildcard, "core dump (*.bin)|*.bin");
  EXPECT_EQ(Seen(kK7, kStaCoredump), 1u);

  // An adapter with external memory: no file is asked for.
  devices_.EditProfile(kK7, [](simadapter::DeviceProfile& p) { p.hardware_word = 0x80000002u; });
  LoginTo(kK7);
  dialogs.shown.clear();
  std::memset(host, 0, sizeof host);
  ASSERT_EQ(ReadCore(kK7, host, false, &chosen), 1);
  EXPECT_TRUE(dialogs.shown.empty());
  EXPECT_TRUE(chosen.empty());
  EXPECT_EQ(Bytes(host, host + 6), Bytes(segments_[0]->hostMac.begin(), segments_[0]->hostMac.end()));
  EXPECT_EQ(Seen(kK7, kStaCoredump), 2u);
  EXPECT_EQ(Seen(kK3L1, kStaCoredump), 0u);
}

// Without a running engine every action is refused before any dialog, and none is started.
TEST(DiagnosisActionsWithoutEngine, RefusedBeforeAnyDialog) {
  testsupport::ScratchDir dir;
  SettingsStore::SetPathsForTesting(dir.file("user/Corvanta.conf"), dir.file("etc/Corvanta.conf"));
  ASSERT_EQ(engine_app::Engine::Current(), nullptr);
  settingstest::ScriptedDialogs dialogs;
  engine_app::tS_DiscoveredSTA station;
  TreeItem item(station);
  uint8_t host[6] = {};
  {
    ReadCoreActionHandler handler;
    EXPECT_EQ(handler.exec(&item, true, host), -2);
  }
  {
    ReadLogsActionHandler handler;
    EXPECT_EQ(handler.exec(&item), -2);
  }
  {
    ReadMemActionHandler handler;
    EXPECT_EQ(handler.exec(&item), -2);
  }
  EXPECT_TRUE(dialogs.shown.empty());
  EXPECT_EQ(engine_app::Engine::Current(), nullptr);
  SettingsStore::SetPathsForTesting("", "");
}

}  // namespace
}  // namespace enginetest

int main(int argc, char** argv) { return testsupport::RunNetnsWxTests(argc, argv); }
