// "Read Core..." of the main frame end to end: the diagnostics menu's command sent to the frame while
// the running engine is logged in to simulated adapters in a private network namespace. A K3 adapter
// of the chip line that keeps a core serves its memory and registers; the K7 adapter takes the
// core-dump activation and then sends its dump as numbered indications, which the capture collects on
// the computer's interface. Every dialog is answered through the dialog hook, whose texts and captions
// are checked; the activation's pause and the capture's collection are shortened through their waits.
//
// This program has a main() of its own: it enters the namespace, then starts wxWidgets on the display.
#include "frame_custom_net_fixture.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include <wx/choicdlg.h>
#include <wx/listbox.h>
#include <wx/treectrl.h>

#include "core/transactions/CommandWaits.h"
#include "src/view/windows/settings/param_window_driver.h"
#include "support/netns_wx_main.h"
#include "support/test_paths.h"

namespace enginetest {
namespace {

using testsupport::ReadFile;
using testsupport::FileExists;
size_t LineCount(const std::string& text) {
  size_t n = 0;
  for (char c : text) n += c == '\n';
  return n;
}

// File dialogs as ScriptedDialogs answers them; message boxes recorded with their captions, the
// restart question answered with `answer` (after `whileAsked` ran); the interface choice recorded and
// answered with the entry that starts with `choose` (empty: Cancel).
class Dialogs : public settingstest::ScriptedDialogs {
 public:
  int answer = wxID_YES;
  std::function<void()> whileAsked;
  std::string choose;
  std::vector<std::pair<std::string, std::string>> boxes;  // text, caption
  std::vector<std::string> choices;
  std::string choiceCaption;
  int choiceShown = 0;

 protected:
  void Walk(wxWindow* w) {
    for (wxWindow* child : w->GetChildren()) {
      if (auto* list = dynamic_cast<wxListBox*>(child))
        for (unsigned i = 0; i < list->GetCount(); ++i) choices.push_back(list->GetString(i).ToStdString());
      Walk(child);
    }
  }
  int Enter(wxDialog* dialog) override {
    if (auto* c = dynamic_cast<wxSingleChoiceDialog*>(dialog)) {
      ++choiceShown;
      choiceCaption = c->GetTitle().ToStdString();
      choices.clear();
      Walk(c);
      for (size_t i = 0; i < choices.size() && !choose.empty(); ++i)
        if (choices[i].rfind(choose, 0) == 0) {
          c->SetSelection(static_cast<int>(i));
          return wxID_OK;
        }
      return wxID_CANCEL;
    }
    if (auto* box = dynamic_cast<wxMessageDialogBase*>(dialog)) {
      boxes.emplace_back(box->GetMessage().ToStdString(), box->GetCaption().ToStdString());
      ScriptedDialogs::Enter(dialog);
      if (!(box->GetMessageDialogStyle() & wxYES_NO)) return wxID_OK;
      if (whileAsked) std::exchange(whileAsked, nullptr)();
      return answer;
    }
    return ScriptedDialogs::Enter(dialog);
  }
};

using Box = std::pair<std::string, std::string>;
const Box kAsked = {"Core dump extraction requires restart the device.\nWould you like to continue?\n\n",
                    "Read Core..."};
const Box kWritten = {"Coredump file has been created successfully", "Coredump"};

// A K3-family adapter of chip line 1 (chip code 3), the line whose core is read from its memory.
const Mac kK3L1 = {0x02, 0x16, 0x0D, 0, 0, 0x03};
constexpr uint16_t kStaCoredump = simadapter::SimStationServices::kStaCoredump;

class FrameReadCoreNet : public ViewFrameCustomNet {
 protected:
  std::vector<StationSpec> Stations() const override {
    std::vector<StationSpec> s = ViewFrameCustomNet::Stations();
    s.push_back({kK3L1, "Cellar", AuthHelper::kFixedDefaultPassword, simadapter::kChipWordK3A, kK3Rev, 3, 2});
    return s;
  }
  void SetUp() override {
    ViewFrameCustomNet::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    engine_app::CommandWaits::activate_coredump_ms = 0;
    engine_app::CommandWaits::coredump_capture_ms = 1500;
    ASSERT_TRUE(sink_.WaitUntil(
        [](const std::vector<RecordingSink::Event>& ev) { return RecordingSink::Count(ev, "connected", kK3L1) > 0; },
        10s));
    servicesPtr->Configure(kK3L1, [](simadapter::SimStationState& s) {
      s.memory_pattern = simadapter::SimStationServices::SampleMemory;
      s.max_read_words = 256;
    });
    // The dump leaves through the adapter's side of the pair.
    std::string why;
    ASSERT_TRUE(servicesPtr->Start(&why)) << why;
  }
  void TearDown() override {
    engine_app::CommandWaits::Reset();
    ViewFrameCustomNet::TearDown();
  }
  void LoginTo(const Mac& m) {
    ASSERT_EQ(login->ConnectToDevice(Text(m)), 1);
    ASSERT_TRUE(WaitFor([&] { return Selected() == Text(m); }, 15s)) << "the tree never selected " << Text(m);
  }
  // The command as the diagnostics menu's item sends it.
  void ReadCore() {
    wxMenuItem* item = frame->GetDiagnosticsMenu()->FindItem(static_cast<int>(viewFrame::ID_MENUITEM_READCORE));
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(item->IsEnabled());
    Menu(viewFrame::ID_MENUITEM_READCORE);
  }
  // Requests of a type a station got, one sent again for want of a timely answer counted once.
  size_t Seen(const Mac& m, uint16_t type) {
    size_t n = 0;
    for (const simadapter::Seen& s : Sim().Log()) n += s.station == m && s.type == type && !s.repeat;
    return n;
  }
  size_t MemoryReads(const Mac& m) {
    size_t n = 0;
    for (const Bytes& q : servicesPtr->State(m).debug_requests) n += q.size() >= 3 && q[0] == 4 && q[1] == 9;
    return n;
  }
  std::string HostMacText() const { return Text(segments_[0]->hostMac); }
  // A capture file: 524,288 zero bytes, then the pieces in order.
  static void ExpectCapture(const std::string& path, uint16_t pieces) {
    const std::string content = ReadFile(path);
    ASSERT_EQ(content.size(), 524288u + 100u * pieces);
    EXPECT_EQ(content.find_first_not_of('\0'), 524288u);
    for (uint16_t s = 0; s < pieces; ++s)
      EXPECT_EQ(content.substr(524288u + 100u * s, 100), std::string(100, static_cast<char>(0x40 + s)));
  }

  Dialogs dialogs;
};

TEST_F(FrameReadCoreNet, K3WritesBothDumpFilesAndShowsSuccessWithoutCapture) {
  LoginTo(kK3L1);
  const std::string path = dir.file("core.out");
  dialogs.paths = {settingstest::Utf8(path)};
  // The first two reads go unanswered: each is sent again and read once, the dump is still whole.
  simadapter::Faults lost;
  lost.drop = true;
  lost.count = 2;
  Sim().SetFaults(simadapter::SimStationServices::kGetDebug, lost);
  ReadCore();
  EXPECT_EQ(dialogs.boxes, std::vector<Box>{kWritten});
  ASSERT_EQ(dialogs.Files().size(), 1u);
  EXPECT_EQ(dialogs.Files()[0].wildcard, "core dump (*.out)|*.out");
  EXPECT_EQ(ReadFile(path).size(), 1056768u);
  EXPECT_EQ(LineCount(ReadFile(dir.file("core.reg"))), 784u);
  // Read from the K3 adapter only; no activation, no capture, no interface question.
  EXPECT_EQ(MemoryReads(kK3L1), 1032u + 784u);
  // The two lost ones were sent again; a loaded machine may send another read again for want of a
  // timely answer.
  EXPECT_GE(servicesPtr->State(kK3L1).debug_repeats, 2u);
  EXPECT_EQ(MemoryReads(kK7), 0u);
  EXPECT_EQ(Seen(kK3L1, kStaCoredump) + Seen(kK7, kStaCoredump), 0u);
  EXPECT_EQ(servicesPtr->CoreDumpRequests(), 0u);
  EXPECT_EQ(dialogs.choiceShown, 0);
}

// A K3 adapter that answers at most 64 words per read gives no block whole: the frame tells how far
// the dump got in place of its own text, claims nothing written, and the former file stays.
TEST_F(FrameReadCoreNet, K3DumpNotReadWholeIsToldAndNotClaimedWritten) {
  LoginTo(kK3L1);
  servicesPtr->Configure(kK3L1, [](simadapter::SimStationState& s) { s.max_read_words = 64; });
  const std::string path = dir.file("core.out");
  {
    std::ofstream former(path, std::ios::binary);
    former << "former dump";
  }
  dialogs.paths = {settingstest::Utf8(path)};
  ReadCore();
  EXPECT_EQ(dialogs.boxes, (std::vector<Box>{{"Cannot generate core dump: 0 of the 1,032 memory blocks (0 of "
                                              "1,056,768 bytes) were read, then the Adaptor gave no full answer. "
                                              "Nothing was written to " +
                                                  path + ".",
                                              ""}}));
  EXPECT_EQ(ReadFile(path), "former dump");
  EXPECT_FALSE(FileExists(dir.file("core.reg")));
  EXPECT_EQ(MemoryReads(kK3L1), 1u);
}

TEST_F(FrameReadCoreNet, K7AsksThenActivatesAndCapturesOnTheInterfaceThatReachesIt) {
  ASSERT_EQ(Selected(), Text(kK7));
  servicesPtr->SetCoreDump(Sim(), kK7, simadapter::SimStationServices::SampleDump(3));
  const std::string path = dir.file("core.bin");

  // No: nothing is asked further and nothing reaches the adapter.
  dialogs.answer = wxID_NO;
  dialogs.paths = {settingstest::Utf8(path)};
  ReadCore();
  EXPECT_EQ(dialogs.boxes, std::vector<Box>{kAsked});
  EXPECT_TRUE(dialogs.Files().empty());
  EXPECT_EQ(Seen(kK7, kStaCoredump), 0u);
  EXPECT_EQ(servicesPtr->CoreDumpRequests(), 0u);

  // Yes: the file, the activation on the K7 adapter, the capture on the host interface, the success.
  // The activation's first confirmation is lost: it is sent again, one activation all the same.
  dialogs.answer = wxID_YES;
  dialogs.boxes.clear();
  simadapter::Faults lost;
  lost.drop = true;
  lost.count = 1;
  Sim().SetFaults(kStaCoredump, lost);
  ReadCore();
  EXPECT_EQ(dialogs.boxes, (std::vector<Box>{kAsked, kWritten}));
  ASSERT_EQ(dialogs.Files().size(), 1u);
  EXPECT_EQ(dialogs.Files()[0].wildcard, "core dump (*.bin)|*.bin");
  EXPECT_EQ(dialogs.choiceShown, 0) << "the interface was asked for although the activation named it";
  EXPECT_EQ(Seen(kK7, kStaCoredump), 1u);
  EXPECT_GE(Sim().CountSeen(kStaCoredump), 2u) << "the lost confirmation's request was not sent again";
  EXPECT_EQ(Seen(kK3, kStaCoredump) + Seen(kK3L1, kStaCoredump), 0u);
  EXPECT_EQ(servicesPtr->CoreDumpRequests(), 1u);
  ExpectCapture(path, 3);
}

TEST_F(FrameReadCoreNet, AnotherLoginWhileTheQuestionIsOpenActivatesNothing) {
  ASSERT_EQ(Selected(), Text(kK7));
  servicesPtr->SetCoreDump(Sim(), kK7, simadapter::SimStationServices::SampleDump(2));
  dialogs.paths = {settingstest::Utf8(dir.file("never.bin"))};
  dialogs.whileAsked = [this] { ASSERT_EQ(login->ConnectToDevice(Text(kK3L1)), 1); };
  ReadCore();
  // The K7 adapter the command was for is no longer the authenticated one: refused before any file.
  EXPECT_EQ(dialogs.boxes, (std::vector<Box>{kAsked, {"Cannot generate core dump", ""}}));
  EXPECT_TRUE(dialogs.Files().empty());
  for (const Mac& m : {kK7, kK3, kK3L1}) EXPECT_EQ(Seen(m, kStaCoredump), 0u) << Text(m);
  EXPECT_EQ(servicesPtr->CoreDumpRequests(), 0u);
  EXPECT_FALSE(FileExists(dir.file("never.bin")));
}

TEST_F(FrameReadCoreNet, NothingSelectedOnK7GoesStraightToTheInterfaceChoice) {
  ASSERT_EQ(Selected(), Text(kK7));
  servicesPtr->SetCoreDump(Sim(), kK7, simadapter::SimStationServices::SampleDump(2));
  // The timer selects the authenticated adapter again at every tick: held while nothing is selected.
  frame->GetTimer().Stop();
  frame->GetNetworksTree()->Unselect();
  ASSERT_EQ(Selected(), "");
  const std::string path = dir.file("blind.bin");
  dialogs.choose = HostMacText();
  dialogs.paths = {settingstest::Utf8(path)};
  ReadCore();
  frame->GetTimer().Start(500);
  // No question and no activation: the choice, the capture file, the capture.
  EXPECT_EQ(dialogs.boxes, std::vector<Box>{kWritten});
  EXPECT_EQ(dialogs.choiceShown, 1);
  EXPECT_EQ(dialogs.choiceCaption, "Coredump");
  EXPECT_NE(std::find(dialogs.choices.begin(), dialogs.choices.end(), HostMacText() + " - No IP Address"),
            dialogs.choices.end());
  ASSERT_EQ(dialogs.Files().size(), 1u);
  EXPECT_EQ(dialogs.Files()[0].wildcard, "bin file (*.bin)|*.bin");
  EXPECT_EQ(Seen(kK7, kStaCoredump), 0u);
  EXPECT_EQ(servicesPtr->CoreDumpRequests(), 1u);
  ExpectCapture(path, 2);
}

// A K7 capture file that cannot be written is refused before the adapter is asked anything: after the
// restart question and the file dialog with the adapter selected (no activation, so no restart), and
// after the interface choice and the file dialog without it (no capture). The box says why.
TEST_F(FrameReadCoreNet, K7FileThatCannotBeWrittenIsRefusedBeforeTheAdapterIsAsked) {
  ASSERT_EQ(Selected(), Text(kK7));
  servicesPtr->SetCoreDump(Sim(), kK7, simadapter::SimStationServices::SampleDump(2));
  const std::string shared = dir.file("shared"), theirs = shared + "/core.bin";
  ASSERT_EQ(::mkdir(shared.c_str(), 0777), 0);
  ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
  {
    std::ofstream(theirs) << "their file";
  }
  const bool root = ::geteuid() == 0;
  if (root) { ASSERT_EQ(::chown(theirs.c_str(), 65534, 65534), 0); }
  const struct {
    const char* name;
    bool selected;
    std::string path;
    std::string reason;
  } cases[] = {
      {"folder missing, adapter selected", true, dir.file("no/such/core.bin"), "No such file or directory"},
      {"folder missing, nothing selected", false, dir.file("no/such/core.bin"), "No such file or directory"},
      {"another user's file in a shared folder, adapter selected", true, theirs,
       "another user's file in the shared folder " + shared + " is not written"},
      {"another user's file in a shared folder, nothing selected", false, theirs,
       "another user's file in the shared folder " + shared + " is not written"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.path == theirs && !root) {
      std::printf("skipped \"%s\": only root can give a file to another user\n", c.name);
      continue;
    }
    dialogs.boxes.clear();
    dialogs.paths = {settingstest::Utf8(c.path)};
    dialogs.choose = HostMacText();
    if (!c.selected) {
      // The timer selects the authenticated adapter again at every tick: held while nothing is selected.
      frame->GetTimer().Stop();
      frame->GetNetworksTree()->Unselect();
      ASSERT_EQ(Selected(), "");
    }
    ReadCore();
    if (!c.selected) frame->GetTimer().Start(500);
    const std::vector<Box> told =
        c.selected ? std::vector<Box>{kAsked, {"Cannot write " + c.path + ": " + c.reason +
                                                   ". Nothing was read from the Adaptor.",
                                               ""}}
                   : std::vector<Box>{{"Cannot create capture file " + c.path + " (" + c.reason + ").", ""}};
    EXPECT_EQ(dialogs.boxes, told);
    EXPECT_EQ(Seen(kK7, kStaCoredump), 0u) << "the adapter was told to dump its core";
    EXPECT_EQ(servicesPtr->CoreDumpRequests(), 0u) << "the capture ran";
    if (!c.selected) { ASSERT_TRUE(WaitFor([&] { return Selected() == Text(kK7); }, 15s)); }
  }
  EXPECT_TRUE(ReadFile(theirs) == "their file") << "the other user's file was written";
  EXPECT_FALSE(FileExists(dir.file("no")));
}

// Read Logs and Read Memory through the frame: each on the adapter the tree names while it is still
// the authenticated one, with the frame's texts for a refusal and for a chip line without logs.
TEST_F(FrameReadCoreNet, ReadLogsAndReadMemoryRunOnlyOnTheAdapterTheTreeNames) {
  const auto send = [this](long id) {
    wxMenuItem* item = frame->GetDiagnosticsMenu()->FindItem(static_cast<int>(id));
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(item->IsEnabled());
    Menu(id);
  };
  // K7: no logs.
  send(viewFrame::ID_MENUITEM_READLOGS);
  EXPECT_EQ(dialogs.boxes, (std::vector<Box>{{"Operation is not supported", ""}}));
  // The engine logged in to the K3 adapter while the tree still names the K7 adapter (the timer's
  // next tick would move the tree on): refused before any file dialog, nothing read anywhere.
  frame->GetTimer().Stop();
  ASSERT_EQ(login->ConnectToDevice(Text(kK3L1)), 1);
  ASSERT_EQ(Selected(), Text(kK7));
  dialogs.boxes.clear();
  dialogs.paths = {settingstest::Utf8(dir.file("in.txt")), settingstest::Utf8(dir.file("out.txt"))};
  send(viewFrame::ID_MENUITEM_READLOGS);
  send(viewFrame::ID_MENUITEM_READMEM);
  frame->GetTimer().Start(500);
  EXPECT_EQ(dialogs.boxes, (std::vector<Box>{{"Cannot generate core dump", ""}, {"Cannot read memory", ""}}));
  EXPECT_TRUE(dialogs.Files().empty());
  // Logged in to the K3 adapter: its log is written.
  LoginTo(kK3L1);
  servicesPtr->Configure(kK3L1, [](simadapter::SimStationState& s) { s.log_bytes = {0, 0, 0, 7, 0, 0, 0, 8}; });
  dialogs.boxes.clear();
  dialogs.paths = {settingstest::Utf8(dir.file("debug.log"))};
  send(viewFrame::ID_MENUITEM_READLOGS);
  EXPECT_EQ(dialogs.boxes, (std::vector<Box>{{"Log file created", "Information"}}));
  EXPECT_EQ(ReadFile(dir.file("debug.log")).find("------------ GENERAL ------------\n Number of boots           7\n"
                                                 " Timestamp                 8\n"),
            0u);
  EXPECT_EQ(MemoryReads(kK3L1) + MemoryReads(kK7), 0u);
}

}  // namespace
}  // namespace enginetest

int main(int argc, char** argv) { return testsupport::RunNetnsWxTests(argc, argv); }
