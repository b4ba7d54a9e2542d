// "Read Memory Blocks" end to end: the window runs modally under the display in a private network
// namespace, Start is clicked, the input and output files are answered through the dialog hook, and
// the samples are read from simulated K7 and K3 adapters whose memory is a function of the address.
// Each simulated station records the reads it was asked for, so a read that reached another adapter
// fails the test.
//
// This program has a main() of its own: it enters the namespace, then starts wxWidgets on the display.
#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "BusyWait.h"
#include "ReadMemBlocksWnd.h"
#include "src/view/main/frame_custom_net_fixture.h"
#include "src/view/windows/settings/param_window_driver.h"
#include "support/netns_wx_main.h"
#include "support/small_disk.h"
#include "support/test_paths.h"
#include "support/unread_pipe.h"

namespace enginetest {
namespace {

uint32_t Pattern(uint32_t address) { return (address * 2654435761u) ^ 0x0A0B0C0Du; }
// The byte at an address: words go out least significant byte first.
char ByteAt(uint32_t address) { return static_cast<char>(Pattern(address & ~3u) >> (8 * (address & 3))); }

using testsupport::ReadFile;
void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}
std::string Le(uint32_t v, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out.push_back(static_cast<char>(v >> (8 * i)));
  return out;
}
std::string Entry(uint32_t address, uint16_t length, const std::string& bytes) {
  return Le(address, 4) + Le(length, 2) + std::string(1, '\0') + bytes;
}

// The names of a save's parts ("<name>.part...") left in a folder.
std::string PartsIn(const std::string& folder) {
  std::string out;
  if (DIR* d = ::opendir(folder.c_str())) {
    while (const dirent* e = ::readdir(d))
      if (std::string(e->d_name).find(".part") != std::string::npos) out += std::string(e->d_name) + " ";
    ::closedir(d);
  }
  return out;
}

// Dialogs answered as ScriptedDialogs does; `beforeFile` runs once a file dialog has its answer, before
// the program reads it. Not before the answer: a login lets the windows repaint, and a file chooser that
// ran its start-up meanwhile takes the chosen path's folder only later.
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

class ReadMemBlocksNet : public ViewFrameCustomNet {
 protected:
  void SetUp() override {
    ViewFrameCustomNet::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    for (const Mac& m : {kK7, kK3})
      servicesPtr->Configure(m, [](simadapter::SimStationState& s) {
        s.memory_pattern = Pattern;
        s.max_read_words = 512;
      });
    ReadMemBlocksWnd::SetSecondMsForTesting(1);
    BusyWait::SetShownObserverForTesting([this](wxWindow* w) {
      if (!busyKept_) settingstest::KeepScreenshot(w, testsupport::CasePicture("read_mem_blocks_busy"));
      busyKept_ = true;
    });
  }
  void TearDown() override {
    BusyWait::SetShownObserverForTesting(nullptr);
    ReadMemBlocksWnd::SetSecondMsForTesting(-1);
    ViewFrameCustomNet::TearDown();
  }
  // The memory reads a station was asked for: (address, words).
  std::vector<std::pair<uint32_t, uint32_t>> Reads(const Mac& m) {
    std::vector<std::pair<uint32_t, uint32_t>> out;
    for (const Bytes& q : servicesPtr->State(m).debug_requests)
      if (q.size() >= 11 && q[0] == 4 && q[1] == 9 && q[2] == 7)
        out.emplace_back(uint32_t(q[3]) | uint32_t(q[4]) << 8 | uint32_t(q[5]) << 16 | uint32_t(q[6]) << 24,
                         uint32_t(q[7]) | uint32_t(q[8]) << 8 | uint32_t(q[9]) << 16 | uint32_t(q[10]) << 24);
    return out;
  }
  // Opens the window, types the fields, clicks Start; the window's result.
  int Run(const std::string& iterations, const std::string& period, const std::string& shot = "") {
    ReadMemBlocksWnd window(nullptr, frame);
    const int code = settingstest::RunModal(window, [&] {
      auto* iter = dynamic_cast<wxTextCtrl*>(window.FindWindow(ReadMemBlocksWnd::ID_TEXTCTRL_ITER));
      auto* per = dynamic_cast<wxTextCtrl*>(window.FindWindow(ReadMemBlocksWnd::ID_TEXTCTRL_PERIOD));
      ASSERT_NE(iter, nullptr);
      ASSERT_NE(per, nullptr);
      EXPECT_EQ(iter->GetValue(), "1");
      EXPECT_EQ(per->GetValue(), "1");
      EXPECT_EQ(window.GetTitle(), "Read Memory Blocks");
      settingstest::Type(iter, iterations);
      settingstest::Type(per, period);
      if (!shot.empty()) settingstest::KeepScreenshot(&window, shot);
      // Stop does nothing.
      settingstest::Click(dynamic_cast<wxButton*>(window.FindWindow(ReadMemBlocksWnd::ID_BUTTON_STOP)));
      EXPECT_TRUE(window.IsModal());
      settingstest::Click(dynamic_cast<wxButton*>(window.FindWindow(ReadMemBlocksWnd::ID_BUTTON_START)));
    });
    return code;
  }

  Dialogs dialogs;
  bool busyKept_ = false;
};

// Runs first: a modal loop after the fixture's frame went away can meet what it left behind.
// Without a running engine (so no adapter logged in) Start asks for no file, says why and the window
// closes.
TEST(ReadMemBlocksWithoutEngine, StartAsksForNoFileAndSaysWhy) {
  testsupport::ScratchDir dir;
  SettingsStore::SetPathsForTesting(dir.file("user/Corvanta.conf"), dir.file("etc/Corvanta.conf"));
  ASSERT_EQ(engine_app::Engine::Current(), nullptr);
  settingstest::ScriptedDialogs dialogs;
  {
    ReadMemBlocksWnd window(nullptr, nullptr);
    EXPECT_EQ(settingstest::RunModal(window,
                                     [&] {
                                       settingstest::Click(dynamic_cast<wxButton*>(
                                           window.FindWindow(ReadMemBlocksWnd::ID_BUTTON_START)));
                                     }),
              wxID_CANCEL);
  }
  EXPECT_TRUE(dialogs.Files().empty());
  EXPECT_EQ(dialogs.Boxes(), std::vector<std::string>{"Cannot connect to the Adaptor"});
  SettingsStore::SetPathsForTesting("", "");
}

TEST_F(ReadMemBlocksNet, K7GoldenFileOfThreePasses) {
  const std::string in = dir.file("blocks.txt"), out = dir.file("samples.bin");
  WriteFile(in, "Board 7 sample\n1000:16\n1010:4\n# note\n\n2000:8\n");
  dialogs.paths = {settingstest::Utf8(in), settingstest::Utf8(out)};
  EXPECT_EQ(Run("3", "1", "read_mem_blocks_window"), wxID_OK);
  EXPECT_TRUE(busyKept_);
  ASSERT_EQ(dialogs.Files().size(), 2u);
  EXPECT_EQ(dialogs.Files()[0].message, "Choose an input file");
  EXPECT_EQ(dialogs.Files()[0].wildcard, "bin file (*.*)|*.*");
  EXPECT_EQ(dialogs.Files()[1].wildcard, "output file (*.*)|*.*");
  EXPECT_TRUE(dialogs.Boxes().empty());

  auto bytes = [](uint32_t a, uint32_t n) {
    std::string s;
    for (uint32_t i = 0; i < n; ++i) s.push_back(ByteAt(a + i));
    return s;
  };
  std::string golden = Le(14, 2) + "Board 7 sample" + "\xD0\xC0\xB0\xA0" + Le(9, 2);
  for (int pass = 0; pass < 3; ++pass)
    golden +=
        Entry(0x1000, 16, bytes(0x1000, 16)) + Entry(0x1010, 4, bytes(0x1010, 4)) + Entry(0x2000, 8, bytes(0x2000, 8));
  EXPECT_EQ(ReadFile(out), golden);
  const std::vector<std::pair<uint32_t, uint32_t>> pass = {{0x1000, 5}, {0x2000, 2}};
  EXPECT_EQ(Reads(kK7),
            (std::vector<std::pair<uint32_t, uint32_t>>{pass[0], pass[1], pass[0], pass[1], pass[0], pass[1]}));
  EXPECT_TRUE(Reads(kK3).empty());
}

TEST_F(ReadMemBlocksNet, K3LayoutFromCrLfInput) {
  ASSERT_EQ(login->ConnectToDevice(Text(kK3)), 1);
  const std::string in = dir.file("blocks.txt"), out = dir.file("samples.bin");
  WriteFile(in, "Hdr\r\n1002:3\r\n");
  dialogs.paths = {settingstest::Utf8(in), settingstest::Utf8(out)};
  EXPECT_EQ(Run("1", "0"), wxID_OK);
  // The word's bytes reversed: layout bytes 2..4 are the first word's bytes 1 and 0, the next word's 3.
  const std::string k3 = {ByteAt(0x1001), ByteAt(0x1000), ByteAt(0x1007)};
  EXPECT_EQ(ReadFile(out), Le(3, 2) + "Hdr" + "\xD0\xC0\xB0\xA0" + Le(1, 2) + Entry(0x1002, 3, k3));
  EXPECT_EQ(Reads(kK3), (std::vector<std::pair<uint32_t, uint32_t>>{{0x1000, 2}}));
  EXPECT_TRUE(Reads(kK7).empty());
}

TEST_F(ReadMemBlocksNet, FilesErrorKeepsTheOldFileAndCancelEndsSilently) {
  const std::string in = dir.file("blocks.txt"), out = dir.file("samples.bin");
  WriteFile(out, "older samples");
  // Another user's file in a shared folder (sticky, every user may write to it); a pipe nobody reads.
  const std::string shared = dir.file("shared"), theirs = shared + "/samples.bin";
  ASSERT_EQ(::mkdir(shared.c_str(), 0777), 0);
  ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
  WriteFile(theirs, "older samples");
  const bool root = ::geteuid() == 0;
  if (root) { ASSERT_EQ(::chown(theirs.c_str(), 65534, 65534), 0); }
  // Its stand-in reader only releases a save that wrongly waits for one: it comes long after the run.
  testsupport::UnreadPipe pipe(dir.file("samples.pipe"), std::chrono::seconds(60));
  ASSERT_TRUE(pipe.made());
  // A disk that is full by the time the samples are written.
  testsupport::SmallDisk disk;
  const std::string full = disk.file("samples.bin");
  if (disk.ok()) {
    WriteFile(full, "older samples");
    ASSERT_TRUE(disk.Fill());
  }
  struct Case {
    const char* name;
    std::string input;
    std::vector<std::string> paths;
    std::vector<std::string> boxes;
    size_t files;
    int result = wxID_CANCEL;
    size_t reads = 0;  // of the adapter
  };
  const Case cases[] = {
      {"header of only a line end", "\n1000:4\n", {in, out}, {"Files error"}, 2},
      {"missing input", "", {dir.file("none.txt"), out}, {"Files error"}, 1},
      {"input cancelled", "H\n1000:4\n", {}, {}, 1},
      {"output cancelled", "H\n1000:4\n", {in}, {}, 2},
      {"output folder missing",
       "H\n1000:4\n",
       {in, dir.file("no/such/out.bin")},
       {"Files error:\ncannot write " + dir.file("no/such/out.bin") + ": No such file or directory"},
       2},
      {"another user's file in a shared folder",
       "H\n1000:4\n",
       {in, theirs},
       {"Files error:\ncannot write " + theirs + ": another user's file in the shared folder " + shared +
        " is not written"},
       2},
      {"pipe nobody reads",
       "H\n1000:4\n",
       {in, pipe.path()},
       {"Files error:\ncannot write " + pipe.path() + ": no program reads from it"},
       2,
       wxID_OK,
       2},
      {"full disk",
       "H\n1000:4\n",
       {in, full},
       {"Files error:\ncannot write " + full + ": No space left on device"},
       2,
       wxID_OK,
       2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.paths.size() > 1 && c.paths[1] == theirs && !root) {
      std::printf("skipped \"%s\": only root can give a file to another user\n", c.name);
      continue;
    }
    if (c.paths.size() > 1 && c.paths[1] == full && !disk.ok()) {
      std::printf("skipped \"%s\": %s\n", c.name, disk.why().c_str());
      continue;
    }
    WriteFile(in, c.input);
    dialogs.shown.clear();
    dialogs.paths.clear();
    for (const std::string& p : c.paths) dialogs.paths.push_back(settingstest::Utf8(p));
    const size_t before = Reads(kK7).size();
    EXPECT_EQ(Run("2", "0"), c.result);
    EXPECT_EQ(dialogs.Boxes(), c.boxes);
    EXPECT_EQ(dialogs.Files().size(), c.files);
    EXPECT_EQ(ReadFile(out), "older samples");
    EXPECT_EQ(Reads(kK7).size() - before, c.reads);
  }
  EXPECT_EQ(ReadFile(theirs), "older samples");
  EXPECT_TRUE(pipe.StillAPipe());
  if (disk.ok()) {
    EXPECT_EQ(ReadFile(full), "older samples");
    EXPECT_EQ(disk.Files(), "samples.bin") << "a part was left beside " << full;
  }
  EXPECT_EQ(PartsIn(dir.path()) + PartsIn(shared), "") << "a part was left beside a target";
  // Iterations 0 writes the header part with a count of 0 and reads nothing.
  WriteFile(in, "H\n1000:4\n");
  dialogs.shown.clear();
  dialogs.paths = {settingstest::Utf8(in), settingstest::Utf8(out)};
  const size_t before = Reads(kK7).size();
  EXPECT_EQ(Run("0", "0"), wxID_OK);
  EXPECT_EQ(ReadFile(out), Le(1, 2) + "H" + "\xD0\xC0\xB0\xA0" + Le(0, 2));
  EXPECT_EQ(Reads(kK7).size(), before);
}

TEST_F(ReadMemBlocksNet, ALoginElsewhereDuringTheDialogsMarksEveryReadFailed) {
  const std::string in = dir.file("blocks.txt"), out = dir.file("samples.bin");
  WriteFile(in, "H\n1000:4\n2000:4\n");
  dialogs.paths = {settingstest::Utf8(in), settingstest::Utf8(out)};
  // While the output file is chosen, the user logs in to the K3 adapter: the sampling still belongs to
  // the K7 adapter, so nothing is read from either.
  dialogs.beforeFile = [&] {
    if (dialogs.Files().size() == 2) {
      dialogs.beforeFile = nullptr;
      ASSERT_EQ(login->ConnectToDevice(Text(kK3)), 1);
    }
  };
  EXPECT_EQ(Run("2", "0"), wxID_OK);
  const std::string failed4 = std::string(1, 1) + std::string(4, '\0');
  const std::string pass = Le(0x1000, 4) + Le(4, 2) + failed4 + Le(0x2000, 4) + Le(4, 2) + failed4;
  EXPECT_EQ(ReadFile(out), Le(1, 2) + "H" + "\xD0\xC0\xB0\xA0" + Le(4, 2) + pass + pass);
  EXPECT_TRUE(Reads(kK7).empty());
  EXPECT_TRUE(Reads(kK3).empty());
}

}  // namespace
}  // namespace enginetest

int main(int argc, char** argv) { return testsupport::RunNetnsWxTests(argc, argv); }
