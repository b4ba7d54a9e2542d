// The K7 core-dump capture end to end: CoreDumpHandler runs the running engine's capture on the
// computer's interfaces of a private network namespace while a simulated K7 adapter sends its core
// dump as numbered indications. The interface choice and the file dialog are answered through the
// dialog hook; the 15-second collection is shortened through CommandWaits, and the writer's deadline for
// a pipe whose reader takes nothing through its own seam.
//
// This program has a main() of its own: it enters the namespace, then starts wxWidgets on the display.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <wx/choicdlg.h>
#include <wx/listbox.h>
#include <wx/stattext.h>

#include "BusyWait.h"
#include "CoreDumpHandler.h"
#include "ParamFlash.h"
#include "core/transactions/CommandWaits.h"
#include "src/view/main/frame_custom_net_fixture.h"
#include "src/view/windows/settings/param_window_driver.h"
#include "support/netns_wx_main.h"
#include "support/test_paths.h"
#include "support/unread_pipe.h"

namespace enginetest {
namespace {

using testsupport::ReadFile;
using testsupport::FileExists;

// File dialogs and boxes as ScriptedDialogs answers them; the interface choice records its texts and
// picks `choose` (negative: Cancel).
class Dialogs : public settingstest::ScriptedDialogs {
 public:
  int choose = 0;
  wxArrayString choices;
  wxString choiceMessage, choiceCaption;
  int choiceShown = 0;

 protected:
  // The dialog's texts and its list's entries, as the user reads them.
  void Walk(wxWindow* w) {
    for (wxWindow* child : w->GetChildren()) {
      if (auto* text = dynamic_cast<wxStaticText*>(child)) choiceMessage += text->GetLabel();
      if (auto* list = dynamic_cast<wxListBox*>(child))
        for (unsigned i = 0; i < list->GetCount(); ++i) choices.Add(list->GetString(i));
      Walk(child);
    }
  }
  int Enter(wxDialog* dialog) override {
    if (auto* c = dynamic_cast<wxSingleChoiceDialog*>(dialog)) {
      ++choiceShown;
      choiceCaption = c->GetTitle();
      choiceMessage.clear();
      choices.clear();
      Walk(c);
      if (choose < 0) return wxID_CANCEL;
      c->SetSelection(choose);
      return wxID_OK;
    }
    return ScriptedDialogs::Enter(dialog);
  }
};

// One extra interface with an IPv4 address, made before the engine starts (the engine lists the
// interfaces it found at its start).
const char kIpHost[] = "cdiph";
const char kIpText[] = "10.77.0.1";

class CoreDumpCaptureNet : public ViewFrameCustomNet {
 protected:
  void SetUp() override {
    if (testsupport::InPrivateNetns()) {
      ipPair_ = std::make_unique<testsupport::VethPair>(kIpHost, "cdipa");
      testsupport::VethPair::SetMac(kIpHost, "02:00:00:00:16:01");
      ASSERT_EQ(std::system((std::string("ip addr add ") + kIpText + "/24 dev " + kIpHost).c_str()), 0);
    }
    ViewFrameCustomNet::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    engine_app::CommandWaits::coredump_capture_ms = 1500;
    // The indications leave through the adapter's side of the pair.
    std::string why;
    ASSERT_TRUE(servicesPtr->Start(&why)) << why;
    BusyWait::SetShownObserverForTesting([this](wxWindow* w) {
      busyShown_ = true;
      settingstest::KeepScreenshot(w, testsupport::CasePicture("coredump_busy"));
    });
  }
  void TearDown() override {
    BusyWait::SetShownObserverForTesting(nullptr);
    engine_app::CommandWaits::Reset();
    ViewFrameCustomNet::TearDown();
    ipPair_.reset();
  }
  static std::vector<simadapter::SimDumpPiece> Pieces(std::vector<uint16_t> sequences) {
    std::vector<simadapter::SimDumpPiece> out;
    for (uint16_t s : sequences) {
      simadapter::SimDumpPiece p;
      p.sequence = s;
      p.address = 0x80000000u + 100u * s;
      p.data.assign(100, static_cast<uint8_t>(0x40 + s));
      out.push_back(p);
    }
    return out;
  }
  std::string HostMacText() const {
    char text[18];
    const Mac& m = segments_[0]->hostMac;
    std::snprintf(text, sizeof text, "%02x:%02x:%02x:%02x:%02x:%02x", m[0], m[1], m[2], m[3], m[4], m[5]);
    return text;
  }
  int IndexOf(const std::string& prefix) const {
    for (size_t i = 0; i < dialogs.choices.size(); ++i)
      if (dialogs.choices[i].ToStdString().rfind(prefix, 0) == 0) return static_cast<int>(i);
    return -1;
  }

  std::unique_ptr<testsupport::VethPair> ipPair_;
  Dialogs dialogs;
  bool busyShown_ = false;
};

TEST_F(CoreDumpCaptureNet, ChosenInterfaceTextsAndAWrittenCapture) {
  servicesPtr->SetCoreDump(Sim(), kK7, Pieces({0, 1, 2}));
  const std::string path = dir.file("core.bin");
  dialogs.paths = {settingstest::Utf8(path)};
  // First look at the texts, cancelling: nothing is captured.
  dialogs.choose = -1;
  {
    CoreDumpHandler handler;
    unsigned char unused[6] = {};
    handler.SetMacAddr(unused);
    handler.SetCoreDumpPath("");
    EXPECT_EQ(handler.exec(), CoreDumpHandler::kCancelled);
  }
  EXPECT_EQ(dialogs.choiceMessage, "Select ethernet interface");
  EXPECT_EQ(dialogs.choiceCaption, "Coredump");
  const int host = IndexOf(HostMacText());
  const int withIp = IndexOf("02:00:00:00:16:01");
  ASSERT_GE(host, 0);
  ASSERT_GE(withIp, 0);
  EXPECT_EQ(dialogs.choices[host], HostMacText() + " - No IP Address");
  EXPECT_EQ(dialogs.choices[withIp], std::string("02:00:00:00:16:01 - ") + kIpText);
  EXPECT_TRUE(dialogs.Files().empty());
  EXPECT_EQ(servicesPtr->CoreDumpRequests(), 0u);

  // Cancelling the file dialog captures nothing either.
  dialogs.choose = host;
  dialogs.paths.clear();
  {
    CoreDumpHandler handler;
    handler.SetCoreDumpPath("");
    EXPECT_EQ(handler.exec(), CoreDumpHandler::kCancelled);
  }
  ASSERT_EQ(dialogs.Files().size(), 1u);
  EXPECT_EQ(dialogs.Files()[0].wildcard, "bin file (*.bin)|*.bin");
  EXPECT_EQ(servicesPtr->CoreDumpRequests(), 0u);

  // The whole way: the interface reaching the adapter, the file, the capture.
  dialogs.paths = {settingstest::Utf8(path)};
  {
    CoreDumpHandler handler;
    unsigned char stale[6] = {2, 0, 0, 0, 0x15, 0x77};  // replaced by the choice
    handler.SetMacAddr(stale);
    handler.SetCoreDumpPath("");
    EXPECT_EQ(handler.exec(), CoreDumpHandler::kWritten);
  }
  EXPECT_TRUE(busyShown_);
  EXPECT_EQ(servicesPtr->CoreDumpRequests(), 1u);
  const std::string content = ReadFile(path);
  ASSERT_EQ(content.size(), 524288u + 300u);
  EXPECT_EQ(content.find_first_not_of('\0'), 524288u);
  EXPECT_EQ(content.substr(524288, 100), std::string(100, '\x40'));
  EXPECT_EQ(content.substr(524388, 100), std::string(100, '\x41'));
  EXPECT_EQ(content.substr(524488, 100), std::string(100, '\x42'));
  EXPECT_EQ(CoreDumpHandler::ResultText(1), "Coredump file has been created successfully");
}

TEST_F(CoreDumpCaptureNet, GivenInterfaceAndPathGiveEveryResult) {
  unsigned char host[6];
  ToArray(segments_[0]->hostMac, host);
  unsigned char nowhere[6] = {0x02, 0, 0, 0, 0x99, 0x99};
  const std::string missingFolder = dir.file("no/such/folder/core.bin");
  enum Target { kFile, kMissingFolder, kPipe, kPipeNotRead };
  struct Case {
    const char* name;
    std::vector<uint16_t> pieces;
    bool reachable;
    Target target;
    int result;
    const char* text;
    const char* reason;  // why the file was not written, as the user is told
  };
  const Case cases[] = {
      {"in order", {0, 1}, true, kFile, 1, "Coredump file has been created successfully", ""},
      {"no session", {0, 1}, false, kFile, 2, "Cannot establish connection with the adaptor", ""},
      {"silent", {}, true, kFile, 3, "Did not receive any coredump packet", ""},
      {"gap", {0, 2}, true, kFile, 4, "Coredump packets has been lost", ""},
      {"unwritable", {0, 1}, true, kMissingFolder, 5, "Cannot create capture file", "No such file or directory"},
      {"pipe nobody reads", {0, 1}, true, kPipe, 5, "Cannot create capture file", "no program reads from it"},
      {"pipe whose reader takes nothing", {0, 1}, true, kPipeNotRead, 5, "Cannot create capture file",
       "the program reading it did not take every byte within 3 s"},
  };
  // A reader that takes nothing never answers: its wait is shortened. Its deadline comes once the windows
  // have repainted twice while the capture waited on that reader (its read end `watched`): a capture that
  // writes on the GUI thread lets no repaint through, never reaches its deadline, and is released by the
  // stand-in reader.
  int watched = -1;
  std::atomic<size_t> repaints{0};
  BusyWait::SetPumpObserverForTesting([&] {
    if (watched >= 0 && testsupport::UnreadPipe::WriterWaits(watched)) ++repaints;
  });
  const int deadline = ParamFlashPipeDeadlineMs();
  ParamFlashSetPipeDeadlineMs(3000);
  ParamFlashSetPipeDeadlineReachedForTesting([&repaints] { return repaints >= 2; });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    servicesPtr->SetCoreDump(Sim(), kK7, Pieces(c.pieces));
    // A pipe that no program reads, chosen as the capture file: the capture must not wait for a reader.
    // The stand-in reader comes after a minute: the capture and its deadline take seconds on a loaded
    // machine.
    std::unique_ptr<testsupport::UnreadPipe> pipe;
    int reader = -1;
    if (c.target == kPipe || c.target == kPipeNotRead) {
      pipe = std::make_unique<testsupport::UnreadPipe>(dir.file(c.target == kPipe ? "pipe.bin" : "held.bin"),
                                                       std::chrono::seconds(60));
      ASSERT_TRUE(pipe->made());
    }
    if (c.target == kPipeNotRead) {
      reader = ::open(pipe->path().c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
      ASSERT_GE(reader, 0);
    }
    const std::string path = c.target == kFile ? dir.file(std::string(c.name) + ".bin")
                             : pipe             ? pipe->path()
                                                : missingFolder;
    CoreDumpHandler handler;
    if (c.reachable)
      handler.SetMacAddr(host);
    else
      handler.SetMacAddr(nowhere);
    handler.SetCoreDumpPath(path);
    repaints = 0;
    watched = reader;
    EXPECT_EQ(handler.exec(), c.result);
    watched = -1;
    if (reader >= 0) ::close(reader);
    EXPECT_EQ(CoreDumpHandler::ResultText(c.result), c.text);
    EXPECT_EQ(handler.FailureText(), c.result == 5 ? std::string(c.text) + " " + path + " (" + c.reason + ")." : "");
    if (pipe) {
      // Refused at once, or at the deadline: a capture that waited for a reader would have been released
      // by the stand-in one and written the pipe.
      EXPECT_TRUE(pipe->StillAPipe());
      EXPECT_FALSE(pipe->Rescued()) << "the capture waited for a reader";
    } else {
      EXPECT_EQ(FileExists(path), c.result == 1);
    }
    if (c.result == 1) { EXPECT_EQ(ReadFile(path).size(), 524288u + 200u); }
  }
  BusyWait::SetPumpObserverForTesting(nullptr);
  ParamFlashSetPipeDeadlineReachedForTesting(nullptr);
  ParamFlashSetPipeDeadlineMs(deadline);
  // A given path asks nothing.
  EXPECT_EQ(dialogs.choiceShown, 0);
  EXPECT_TRUE(dialogs.shown.empty());
  EXPECT_EQ(CoreDumpHandler::ResultText(0), "");
}

// Without a running engine nothing is asked and no session opens.
TEST(CoreDumpCaptureWithoutEngine, NoSessionBeforeAnyDialog) {
  ASSERT_EQ(engine_app::Engine::Current(), nullptr);
  Dialogs dialogs;
  CoreDumpHandler handler;
  handler.SetCoreDumpPath("");
  EXPECT_EQ(handler.exec(), CoreDumpHandler::kNoSession);
  EXPECT_EQ(dialogs.choiceShown, 0);
  EXPECT_TRUE(dialogs.shown.empty());
  EXPECT_EQ(engine_app::Engine::Current(), nullptr);
}

}  // namespace
}  // namespace enginetest

int main(int argc, char** argv) { return testsupport::RunNetnsWxTests(argc, argv); }
