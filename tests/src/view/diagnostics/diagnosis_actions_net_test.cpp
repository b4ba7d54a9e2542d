// The diagnosis actions end to end: "Read Core...", "Read Logs..." and "Read Memory..." run through
// exec against simulated adapters in a private network namespace, through the running engine, with
// every file dialog answered through the dialog hook. A K3 adapter serves its memory, registers and
// log from a pattern (reads of 256 words, blocks and registers made to fail, answers cut short or not
// given); K7 adapters with and without external memory take the core-dump activation. Each simulated
// station records what it was asked, so a read that reached the wrong adapter fails the test. Files
// are also written to a small disk of the test's own, full, read-only or under a size limit; the busy
// window of each action is checked painted before its first request leaves, and Read Memory is stopped
// from its busy window.
//
// This program has a main() of its own: it enters the namespace, then starts wxWidgets on the display.
#include <dirent.h>
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <wx/button.h>
#include <wx/stattext.h>
#include <wx/utils.h>

#include "BusyWait.h"
#include "DiagnosisActionHandlerBase.h"
#include "DiagnosisFormats.h"
#include "core/transactions/CommandWaits.h"
#include "src/view/main/frame_custom_net_fixture.h"
#include "src/view/windows/settings/param_window_driver.h"
#include "support/close_request.h"
#include "support/netns_wx_main.h"
#include "support/small_disk.h"
#include "support/test_paths.h"
#include "support/unread_pipe.h"
#include "support/wx_screenshot.h"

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

// Whether a file named after `path` (a save's part, "<name>.part...") stands beside it.
bool NameBeside(const std::string& path) {
  const size_t slash = path.rfind('/');
  const std::string prefix = path.substr(slash + 1) + ".part";
  bool found = false;
  if (DIR* d = ::opendir(path.substr(0, slash).c_str())) {
    while (const dirent* e = ::readdir(d)) found = found || std::string(e->d_name).rfind(prefix, 0) == 0;
    ::closedir(d);
  }
  return found;
}

// Returns once the display server has passed on to this program what was sent to it so far, here or
// from another connection: it waits in the toolkit's queue, taken at the GUI thread's next look.
void DisplayPassedOn() {
  if (Display* display = wxGetX11Display()) XSync(display, False);
}

// A click of the pointer's first button at the window's centre, made by the display server's test
// extension as the user's mouse makes one: it reaches the program only through its event loop. Returns
// once the server has passed it on (DisplayPassedOn). False when the display offers no such extension.
bool ClickThroughTheDisplay(wxWindow* window) {
  // Looked up at run time: the toolkit loaded the extension's library, whose headers the tests lack.
  using Motion = int (*)(_XDisplay*, int screen, int x, int y, unsigned long delay);
  using Button = int (*)(_XDisplay*, unsigned button, int press, unsigned long delay);
  static const auto motion = reinterpret_cast<Motion>(::dlsym(RTLD_DEFAULT, "XTestFakeMotionEvent"));
  static const auto button = reinterpret_cast<Button>(::dlsym(RTLD_DEFAULT, "XTestFakeButtonEvent"));
  _XDisplay* display = wxGetX11Display();
  if (!motion || !button || !display) return false;
  const wxRect r = window->GetScreenRect();
  const bool sent =
      motion(display, -1, r.x + r.width / 2, r.y + r.height / 2, 0) && button(display, 1, 1, 0) && button(display, 1, 0, 0);
  DisplayPassedOn();
  return sent;
}

// Dialogs answered as ScriptedDialogs does; `beforeFile` runs once a file dialog has its answer, before
// the program reads it (the user doing something else meanwhile). Not before the answer: a login lets
// the windows repaint, and a file chooser that ran its start-up meanwhile takes the chosen path's folder
// only later.
class Dialogs : public settingstest::ScriptedDialogs {
 public:
  std::function<void()> beforeFile;

 protected:
  int Enter(wxDialog* dialog) override {
    const int answer = ScriptedDialogs::Enter(dialog);
    if (beforeFile && dynamic_cast<wxFileDialog*>(dialog)) beforeFile();
    return answer;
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
  // Each action; `told` receives its failure text.
  int ReadCore(const Mac& item, uint8_t (&host)[6], bool wait = true, std::string* chosen = nullptr,
               std::string* told = nullptr) {
    ReadCoreActionHandler handler;
    TreeItem t = ItemOf(item);
    const int r = handler.exec(&t, wait, host);
    if (chosen) *chosen = handler.GetCoreDumpFile();
    if (told) *told = handler.FailureText();
    return r;
  }
  int ReadLogs(const Mac& item, std::string* told = nullptr) {
    ReadLogsActionHandler handler;
    TreeItem t = ItemOf(item);
    const int r = handler.exec(&t);
    if (told) *told = handler.FailureText();
    return r;
  }
  int ReadMem(const Mac& item, std::string* told = nullptr) {
    ReadMemActionHandler handler;
    TreeItem t = ItemOf(item);
    const int r = handler.exec(&t);
    if (told) *told = handler.FailureText();
    return r;
  }
  // The K3 adapter answers every memory read whole again.
  void AnswersWhole() {
    servicesPtr->Configure(kK3L1, [](simadapter::SimStationState& s) {
      s.failing_reads.clear();
      s.max_read_words = 256;
      s.memory_answers = -1;
      s.log_silent = false;
    });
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
  // Whether the engine was muted (no discovery broadcast, no refresh pass) at each read it answered.
  std::atomic<int> loud{0}, quiet{0};
  servicesPtr->Configure(kK3L1, [&](simadapter::SimStationState& s) {
    s.memory_pattern = [&](uint32_t a) {
      (engine_app::Engine::Current()->IsMuted() ? quiet : loud)++;
      return Pattern(a);
    };
  });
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
  // Nothing else reached an adapter meanwhile; the engine speaks again afterwards.
  EXPECT_EQ(loud.load(), 0) << "reads answered while the engine's own traffic ran";
  EXPECT_GT(quiet.load(), 0);
  EXPECT_FALSE(engine_app::Engine::Current()->IsMuted());
}

// A dump the adapter does not give whole is no dump: the action ends in a failure that says how far
// it got, and the files of the chosen name keep what they held. A register dump that stops keeps the
// memory dump written whole.
TEST_F(DiagnosisActionsNet, K3CoreDumpNotReadWholeIsToldAndTheFormerFilesStay) {
  const std::string noAnswer = "the Adaptor gave no full answer";
  const struct {
    const char* name;
    std::function<void(simadapter::SimStationState&)> adapter;
    std::string told;  // the failure text up to the file's name
    bool dumpWritten;  // else the former .out stays
    size_t blockReads, registerReads;
  } cases[] = {
      {"an error at the first block", [](simadapter::SimStationState& s) { s.failing_reads = {0}; },
       "Cannot generate core dump: 0 of the 1,032 memory blocks (0 of 1,056,768 bytes) were read, then " + noAnswer +
           ". Nothing was written to ",
       false, 1, 0},
      {"an error at block 5", [](simadapter::SimStationState& s) { s.failing_reads = {5 * 1024}; },
       "Cannot generate core dump: 5 of the 1,032 memory blocks (5,120 of 1,056,768 bytes) were read, then " +
           noAnswer + ". Nothing was written to ",
       false, 6, 0},
      {"answers of at most 64 words", [](simadapter::SimStationState& s) { s.max_read_words = 64; },
       "Cannot generate core dump: 0 of the 1,032 memory blocks (0 of 1,056,768 bytes) were read, then " + noAnswer +
           ". Nothing was written to ",
       false, 1, 0},
      {"silent from the start", [](simadapter::SimStationState& s) { s.memory_answers = 0; },
       "Cannot generate core dump: 0 of the 1,032 memory blocks (0 of 1,056,768 bytes) were read, then " + noAnswer +
           ". Nothing was written to ",
       false, 1, 0},
      {"silent after 300 reads", [](simadapter::SimStationState& s) { s.memory_answers = 300; },
       "Cannot generate core dump: 300 of the 1,032 memory blocks (307,200 of 1,056,768 bytes) were read, then " +
           noAnswer + ". Nothing was written to ",
       false, 301, 0},
      {"an error at register 100", [](simadapter::SimStationState& s) { s.failing_reads = {0x00404000u + 4 * 100}; },
       "", true, 1032, 101},
  };
  LoginTo(kK3L1);
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    AnswersWhole();
    servicesPtr->Configure(kK3L1, c.adapter);
    const std::string base = "dump" + std::to_string(++n);
    const std::string path = dir.file(base + ".out"), regs = dir.file(base + ".reg");
    WriteFile(path, "former dump");
    WriteFile(regs, "former registers");
    dialogs.paths = {settingstest::Utf8(path)};
    const size_t before = MemoryReads(kK3L1).size();
    uint8_t host[6] = {};
    std::string told;
    EXPECT_EQ(ReadCore(kK3L1, host, true, nullptr, &told), -2);
    const std::string expected =
        c.dumpWritten ? "The memory dump " + path + " was written, but only 100 of the 784 registers were read, then " +
                            noAnswer + ". Nothing was written to " + regs + "."
                      : c.told + path + ".";
    EXPECT_EQ(told, expected);
    if (c.dumpWritten)
      EXPECT_TRUE(ReadFile(path) == GoldenDump(1032)) << "the whole memory dump was not written";
    else
      EXPECT_EQ(ReadFile(path), "former dump");
    EXPECT_EQ(ReadFile(regs), "former registers");
    EXPECT_EQ(MemoryReads(kK3L1).size() - before, c.blockReads + c.registerReads);
    EXPECT_TRUE(dialogs.Boxes().empty());
  }
  EXPECT_TRUE(MemoryReads(kK7).empty());
}

// A dump the user names "x.reg": the registers go beside it, and both files are whole.
TEST_F(DiagnosisActionsNet, K3CoreDumpNamedRegKeepsItsRegistersApart) {
  LoginTo(kK3L1);
  const std::string path = dir.file("core.reg");
  dialogs.paths = {settingstest::Utf8(path)};
  uint8_t host[6] = {};
  ASSERT_EQ(ReadCore(kK3L1, host), 1);
  EXPECT_TRUE(ReadFile(path) == GoldenDump(1032)) << "the memory dump is not whole";
  const std::vector<std::string> regs = Lines(ReadFile(dir.file("core.reg.reg")));
  ASSERT_EQ(regs.size(), 784u);
  char first[32];
  std::snprintf(first, sizeof first, "00404000 = %08x", Pattern(0x00404000u));
  EXPECT_EQ(regs[0], first);
}

// Files that cannot be written, for Read Core and Read Logs alike: a folder that takes no new file is
// told before anything is read; a disk that fills up or a size limit is told after the read. Either
// way the former files stay as they were and nothing is left beside them. A log the adapter does not
// give is told too. A pipe nobody reads is no former file that could be kept, and is not called one.
TEST_F(DiagnosisActionsNet, FailedWritesAndReadsAreToldAndKeepTheFormerFiles) {
  enum Spoil { kFull, kReadOnly, kLimit, kSilentLog, kUnreadPipe };
  const struct {
    const char* name;
    bool core;
    Spoil spoil;
    std::string told;  // after "Cannot write <path>" (or the whole text for a silent log)
    size_t reads;      // memory or log reads asked of the adapter
  } cases[] = {
      {"core, full disk", true, kFull, " (No space left on device). A former file of that name is kept as it was.",
       1032},
      {"core, read-only disk", true, kReadOnly,
       ": its folder does not take new files. Nothing was read from the Adaptor.", 0},
      {"core, 64 KiB size limit", true, kLimit, " (File too large). A former file of that name is kept as it was.",
       1032},
      {"log, full disk", false, kFull, " (No space left on device). A former file of that name is kept as it was.", 1},
      {"log, read-only disk", false, kReadOnly,
       ": its folder does not take new files. Nothing was read from the Adaptor.", 0},
      {"log, 1 KiB size limit", false, kLimit, " (File too large). A former file of that name is kept as it was.", 1},
      {"log not answered", false, kSilentLog, "Cannot read the log: the Adaptor gave no full answer. Nothing was written to ",
       1},
      {"core, a pipe nobody reads", true, kUnreadPipe, " (no program reads from it).", 1032},
  };
  LoginTo(kK3L1);
  Bytes log;
  for (int i = 0; i < 256; ++i) log.insert(log.end(), {0, 0, uint8_t(i >> 8), uint8_t(i)});  // one frame's worth
  servicesPtr->Configure(kK3L1, [&](simadapter::SimStationState& s) { s.log_bytes = log; });
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    AnswersWhole();
    testsupport::SmallDisk disk;
    if (!disk.ok()) GTEST_SKIP() << disk.why();
    // Under a size limit, and for a pipe, the files are on the test's ordinary folder (the small disk is
    // full anyway).
    const std::string folder = c.spoil == kLimit || c.spoil == kUnreadPipe ? dir.path() : disk.path();
    const std::string core = folder + (c.spoil == kUnreadPipe ? "/pipe" : "/core");
    const std::string path = c.core ? core + ".out" : folder + "/debug.log";
    const std::string regs = core + ".reg";
    std::unique_ptr<testsupport::UnreadPipe> pipe;
    if (c.spoil == kUnreadPipe) {
      // The stand-in reader comes only long after the dump was read, however slowly the machine reads it.
      pipe = std::make_unique<testsupport::UnreadPipe>(path, std::chrono::seconds(120));
      ASSERT_TRUE(pipe->made());
    } else {
      WriteFile(path, "former file");
    }
    if (c.core) WriteFile(regs, "former registers");
    if (c.spoil == kFull) { ASSERT_TRUE(disk.Fill()); }
    if (c.spoil == kReadOnly) { ASSERT_TRUE(disk.MakeReadOnly()); }
    if (c.spoil == kSilentLog)
      servicesPtr->Configure(kK3L1, [](simadapter::SimStationState& s) { s.log_silent = true; });
    dialogs.paths = {settingstest::Utf8(path)};
    dialogs.shown.clear();
    const size_t before = c.core ? MemoryReads(kK3L1).size() : LogReads(kK3L1);
    struct rlimit limit {};
    if (c.spoil == kLimit) {
      // Past the limit a write fails instead of ending the program: the signal as the program leaves it.
      ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &limit), 0);
      struct rlimit lower = limit;
      lower.rlim_cur = c.core ? 64 * 1024 : 1024;
      ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &lower), 0);
    }
    std::string told;
    uint8_t host[6] = {};
    const int result = c.core ? ReadCore(kK3L1, host, true, nullptr, &told) : ReadLogs(kK3L1, &told);
    if (c.spoil == kLimit) ::setrlimit(RLIMIT_FSIZE, &limit);
    EXPECT_EQ(result, -2);
    EXPECT_EQ(told, c.spoil == kSilentLog ? c.told + path + "." : "Cannot write " + path + c.told);
    EXPECT_TRUE(dialogs.Boxes().empty()) << "a box besides the failure: " << dialogs.Boxes().front();
    if (pipe) {
      EXPECT_TRUE(pipe->StillAPipe());
    } else {
      EXPECT_EQ(ReadFile(path), "former file");
    }
    if (c.core) { EXPECT_EQ(ReadFile(regs), "former registers"); }
    if (c.spoil != kLimit && !pipe) { EXPECT_EQ(disk.Files(), c.core ? "core.out core.reg" : "debug.log"); }
    for (const std::string& name : {path, regs})
      EXPECT_FALSE(NameBeside(name)) << "a part of " << name << " was left beside it";
    EXPECT_EQ((c.core ? MemoryReads(kK3L1).size() : LogReads(kK3L1)) - before, c.reads);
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
  // The words of the pattern from an address, as an output line holds them.
  auto read = [](uint32_t address, int count) {
    std::string out;
    char word[16];
    for (int i = 0; i < count; ++i) {
      std::snprintf(word, sizeof word, "%08x ", Pattern(address + 4 * i));
      out += word;
    }
    return out;
  };
  const struct {
    const char* name;
    std::string input;
    std::string output;
  } cases[] = {
      {"crlf", "1000:2\r\nzz:2\r\n2000:1\r\n", ok + "\r\n\r\n2000:1:\r\n"},
      {"the try-out network's sample", ReadFile(testsupport::DataPath("tryout/tryout-read-memory.txt")),
       "1800002C:1:" + read(0x1800002C, 1) + "\r\n1000:8:" + read(0x1000, 8) + "\r\n200000:4:" + read(0x200000, 4) +
           "\r\n"},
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

// Read Memory's busy window offers "Stop": pressed while the lines are read, the reads end, the lines
// read so far are saved in a file that ends with a line marking it incomplete, and the message says so.
// With the output dialog cancelled nothing is written. The busy window closed by the window manager (its
// close request through the X server, as Alt+F4 sends it) stays and stops the reads as "Stop" does.
// While the lines are read the engine's own traffic is muted; a mute the user chose stays.
TEST_F(DiagnosisActionsNet, ReadMemoryStopsOnRequestAndMutesTheEngineWhileItReads) {
  LoginTo(kK3L1);
  const std::string in = dir.file("in.txt"), out = dir.file("out.txt");
  std::string input;
  for (int i = 0; i < 400; ++i) input += "1000:2\n";
  WriteFile(in, input);
  char words[40];
  std::snprintf(words, sizeof words, "%08x %08x ", Pattern(0x1000), Pattern(0x1004));
  const std::string line = std::string("1000:2:") + words + "\r\n";
  // The user clicks Stop (or closes the busy window) once a few lines are read; the click and the close
  // reach the busy window through the waits. The adapter answers five reads and holds the next one until
  // the Stop is taken, so that a display server slower than the reads still stops them: the held read is
  // answered at the engine's next try of it.
  const struct {
    const char* name;
    bool saved;
    bool closed;  // the busy window closed instead of "Stop" clicked
  } ways[] = {{"saved", true, false}, {"output dialog cancelled", false, false}, {"busy window closed", true, true}};
  bool closing = false, clicked = false, stopAsked = false, busyStayed = false, released = false;
  size_t before = 0;
  auto answerEveryRead = [&] {
    released = true;
    servicesPtr->Configure(kK3L1, [](simadapter::SimStationState& s) { s.memory_answers = -1; });
  };
  // For every Stop of the case: one that never comes fails the case, and the reads then end unheld.
  const auto stopDeadline = std::chrono::steady_clock::now() + 60s;
  BusyWait::SetPumpObserverForTesting([&] {
    // Once the close was taken for a Stop, the busy window is still there.
    if (clicked && !stopAsked && BusyWait::StopRequested()) {
      stopAsked = true;
      wxWindow* busy = BusyWait::WindowForTesting();
      busyStayed = busy && busy->IsShown();
      answerEveryRead();
    }
    if (!released && std::chrono::steady_clock::now() > stopDeadline) {
      ADD_FAILURE() << "waited in vain for the " << (closing ? "close of the busy window" : "click on Stop")
                    << " to ask the reads to stop";
      answerEveryRead();
    }
    wxWindow* stop = BusyWait::StopButtonForTesting();
    if (stop && !clicked && MemoryReads(kK3L1).size() >= before + 5) {
      std::string why;
      if (closing) {
        ASSERT_TRUE(testsupport::AskToClose(wxGetTopLevelParent(stop), &why)) << why;
        DisplayPassedOn();
      } else {
        ASSERT_TRUE(ClickThroughTheDisplay(stop)) << "the toolkit made no click";
      }
      clicked = true;
    }
  });
  for (const auto& way : ways) {
    SCOPED_TRACE(way.name);
    const bool saved = way.saved;
    closing = way.closed;
    stopAsked = busyStayed = released = false;
    WriteFile(out, "former contents");
    dialogs.paths = {settingstest::Utf8(in)};
    if (saved) dialogs.paths.push_back(settingstest::Utf8(out));
    dialogs.shown.clear();
    clicked = false;
    servicesPtr->Configure(kK3L1, [](simadapter::SimStationState& s) { s.memory_answers = 5; });
    before = MemoryReads(kK3L1).size();
    EXPECT_EQ(ReadMem(kK3L1), saved ? 1 : 0);
    if (!released) answerEveryRead();
    const size_t read = MemoryReads(kK3L1).size() - before;
    EXPECT_GE(read, 5u);
    // The line being read when the Stop came is the last.
    EXPECT_LE(read, 6u) << "Stop did not end the reads";
    EXPECT_TRUE(stopAsked && busyStayed) << "the busy window did not stay and ask for the reads to stop";
    ASSERT_EQ(dialogs.Files().size(), 2u);
    if (!saved) {
      EXPECT_TRUE(dialogs.Boxes().empty());
      EXPECT_EQ(ReadFile(out), "former contents");
      continue;
    }
    std::string expected;
    for (size_t i = 0; i < read; ++i) expected += line;
    expected += "# incomplete: stopped after " + std::to_string(read) + " of 400 lines\r\n";
    EXPECT_TRUE(ReadFile(out) == expected) << "the file does not hold the " << read << " lines read and the mark";
    EXPECT_EQ(dialogs.Boxes(), std::vector<std::string>{"Read Memory was stopped after " + std::to_string(read) +
                                                        " of 400 lines. " + out +
                                                        " holds the lines read and ends with a line that marks it "
                                                        "incomplete."});
  }
  BusyWait::SetPumpObserverForTesting(nullptr);

  std::atomic<int> loud{0}, quiet{0};
  servicesPtr->Configure(kK3L1, [&](simadapter::SimStationState& s) {
    s.memory_pattern = [&](uint32_t a) {
      (engine_app::Engine::Current()->IsMuted() ? quiet : loud)++;
      return Pattern(a);
    };
  });
  WriteFile(in, "1000:2\n2000:2\n");
  for (bool mutedBefore : {false, true}) {
    SCOPED_TRACE(mutedBefore ? "muted by the user" : "not muted");
    engine_app::Engine::Current()->Mute(mutedBefore);
    loud = quiet = 0;
    dialogs.paths = {settingstest::Utf8(in), settingstest::Utf8(out)};
    EXPECT_EQ(ReadMem(kK3L1), 1);
    EXPECT_EQ(loud.load(), 0) << "lines read while the engine's own traffic ran";
    EXPECT_EQ(quiet.load(), 4);  // two words on each line
    EXPECT_EQ(engine_app::Engine::Current()->IsMuted(), mutedBefore);
  }
  engine_app::Engine::Current()->Mute(false);
}

// What the user saw when each action's first request left: its busy window shown and painted, not
// blank, with the count of done of all where the action counts.
TEST_F(DiagnosisActionsNet, EachActionsBusyWindowIsPaintedBeforeItsFirstRequest) {
  using Clock = std::chrono::steady_clock;
  struct Shown {
    Clock::time_point at{};
    bool painted = false;
    bool blank = true;
    std::string count;
  };
  Shown shown;
  int shots = 0;
  BusyWait::SetShownObserverForTesting([&](wxWindow* w) {
    if (shown.at != Clock::time_point{}) return;
    shown.at = Clock::now();
    shown.painted = BusyWait::PaintedForTesting();
    shown.blank = !testsupport::NotBlank(testsupport::ClientPicture(w));
    std::function<std::string(wxWindow*)> count = [&](wxWindow* x) -> std::string {
      if (auto* t = dynamic_cast<wxStaticText*>(x))
        if (t->GetLabel().Find(" of ") != wxNOT_FOUND) return t->GetLabel().ToStdString();
      for (wxWindow* child : x->GetChildren())
        if (std::string found = count(child); !found.empty()) return found;
      return "";
    };
    shown.count = count(w);
    settingstest::KeepScreenshot(w, "diagnosis_busy_" + std::to_string(++shots));
  });
  // The first request of its kind a station got at or after `since` (the engine's own requests, such
  // as its refresh's debug status, are not the action's).
  auto firstRequest = [&](const Mac& m, uint16_t type, const Bytes& head, Clock::time_point since) {
    for (const simadapter::Seen& seen : Sim().Log())
      if (seen.station == m && seen.type == type && seen.when >= since && seen.payload.size() >= head.size() &&
          std::equal(head.begin(), head.end(), seen.payload.begin()))
        return seen.when;
    return Clock::time_point{};
  };
  const std::string in = dir.file("in.txt");
  WriteFile(in, "1000:2\n2000:2\n3000:2\n");
  const struct {
    const char* name;
    const Mac& adapter;
    std::function<int()> action;
    std::vector<std::string> paths;
    uint16_t type;
    Bytes head;  // the request's first payload bytes: 04 09 07 a memory read, 01 the log
    const char* count;
    int result;
  } cases[] = {
      // The adapter refuses block 5: the window is the same, the dump shorter.
      {"Read Core", kK3L1, [&] { uint8_t h[6]; return ReadCore(kK3L1, h); }, {dir.file("core.out")},
       simadapter::SimStationServices::kGetDebug, {4, 9, 7}, "0 of 1816", -2},
      {"Read Logs", kK3L1, [&] { return ReadLogs(kK3L1); }, {dir.file("debug.log")},
       simadapter::SimStationServices::kGetDebug, {1}, "0 of 1", 1},
      {"Read Memory", kK3L1, [&] { return ReadMem(kK3L1); }, {in, dir.file("out.txt")},
       simadapter::SimStationServices::kGetDebug, {4, 9, 7}, "0 of 3", 1},
      {"K7 activation", kK7, [&] { uint8_t h[6]; return ReadCore(kK7, h); }, {dir.file("core.bin")}, kStaCoredump, {},
       "", 1},
  };
  servicesPtr->Configure(kK3L1, [](simadapter::SimStationState& s) {
    s.log_bytes = {0, 0, 0, 7};
    s.failing_reads = {5 * 1024};
  });
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LoginTo(c.adapter);
    shown = Shown{};
    dialogs.paths.clear();
    for (const std::string& p : c.paths) dialogs.paths.push_back(settingstest::Utf8(p));
    const Clock::time_point start = Clock::now();
    EXPECT_EQ(c.action(), c.result);
    const Clock::time_point first = firstRequest(c.adapter, c.type, c.head, start);
    ASSERT_NE(first, Clock::time_point{}) << "no request left";
    ASSERT_NE(shown.at, Clock::time_point{}) << "no busy window was shown";
    EXPECT_LT(shown.at, first) << "the request left before the busy window was shown";
    EXPECT_TRUE(shown.painted);
    EXPECT_FALSE(shown.blank) << "the busy window was blank when shown";
    EXPECT_EQ(shown.count, c.count);
    EXPECT_EQ(BusyWait::WindowForTesting(), nullptr) << "the busy window outlived the action";
  }
  BusyWait::SetShownObserverForTesting(nullptr);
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
  // Nothing was read: told, and no empty dump is left under the chosen name.
  std::string told;
  EXPECT_EQ(ReadCore(kK3L1, host, true, nullptr, &told), -2);
  EXPECT_EQ(told,
            "Cannot generate core dump: 0 of the 1,032 memory blocks (0 of 1,056,768 bytes) were read, then another "
            "Adaptor was logged in. Nothing was written to " +
                dir.file("moved.out") + ".");
  EXPECT_FALSE(FileExists(dir.file("moved.out")));
  EXPECT_FALSE(FileExists(dir.file("moved.reg")));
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
