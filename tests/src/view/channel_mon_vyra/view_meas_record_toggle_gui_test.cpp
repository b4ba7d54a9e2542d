// The record menu item's toggle under a display, its save dialog answered through the dialog hook:
// start and stop with their status texts, a cancelled dialog, a file that cannot be opened (a pipe among
// them, refused without waiting for a reader; the reason told in a box), and a file the manager already closed at its first reset
// (recording counts as off, nothing closed twice).
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include <wx/filedlg.h>
#include <wx/frame.h>
#include <wx/modalhook.h>

#include "MeasHandlerVyra.h"
#include "MeasRecordToggle.h"
#include "gui_wait.h"
#include "scripted_vyra_actions.h"
#include "support/test_paths.h"
#include "support/unread_pipe.h"
#include "support/wx_test_support.h"

namespace {

// Answers the save dialog with a path (none: Cancel) and records what it showed; the boxes it records
// as DialogRecorder does.
class SaveDialogAnswer : public testsupport::DialogRecorder {
 public:
  std::vector<wxString> answers;
  std::vector<wxString> messages, wildcards, folders;
  std::vector<long> styles;

 protected:
  int Enter(wxDialog* dialog) override {
    auto* file = dynamic_cast<wxFileDialog*>(dialog);
    if (!file) return DialogRecorder::Enter(dialog);
    messages.push_back(file->GetMessage());
    wildcards.push_back(file->GetWildcard());
    folders.push_back(file->GetDirectory());
    styles.push_back(file->GetWindowStyle());
    if (answers.empty()) return wxID_CANCEL;
    file->SetPath(answers.front());
    answers.erase(answers.begin());
    return wxID_OK;
  }
};

class MeasRecordToggleGui : public ::testing::Test {
 protected:
  void SetUp() override { manager = MeasHandlerVyra::GetInstance(); }
  void TearDown() override {
    MeasHandlerVyra::Destroy();
    vyratest::RunUntil([] { return true; });
    EXPECT_EQ(testsupport::WxAssertCount(), asserts);
  }
  int asserts = testsupport::WxAssertCount();
  vyratest::ScriptedVyraActions sta;
  MeasHandlerVyra* manager = nullptr;
  testsupport::ScratchDir dir;
};

TEST_F(MeasRecordToggleGui, StartsAndStopsThroughTheSaveDialog) {
  auto* frame = new wxFrame(nullptr, wxID_ANY, "Main");
  frame->Show();
  SaveDialogAnswer dialogs;
  const std::string path = dir.file("record.seq");
  dialogs.answers = {path};

  // The frame's toggle: the real save dialog, the status bar (none here: the text goes nowhere).
  EXPECT_TRUE(ToggleMeasRecording(frame));
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0], "Save all incoming APCHANNEL_MONITOR indications to...");
  EXPECT_EQ(dialogs.wildcards[0], "seq files (*.seq)|*.seq");
  EXPECT_EQ(dialogs.folders[0], wxGetHomeDir());
  EXPECT_TRUE(dialogs.styles[0] & wxFD_SAVE);
  FILE* file = manager->GetMeasRecordFile();
  ASSERT_NE(file, nullptr);
  ASSERT_TRUE(testsupport::OpenInThisProcess(path));

  // Stopping closes the file without asking.
  EXPECT_FALSE(ToggleMeasRecording(frame));
  EXPECT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(manager->GetMeasRecordFile(), nullptr);
  EXPECT_FALSE(testsupport::OpenInThisProcess(path));

  // Cancelled: nothing starts.
  EXPECT_FALSE(ToggleMeasRecording(frame));
  EXPECT_EQ(dialogs.messages.size(), 2u);
  EXPECT_EQ(manager->GetMeasRecordFile(), nullptr);
  EXPECT_TRUE(dialogs.shown.empty()) << "a box for a start, a stop or a Cancel";

  // A file that cannot be opened: nothing starts, and the reason is told once in a box over the frame
  // (the status bar's text is rewritten at the tree's next tick).
  testsupport::UnreadPipe pipe(dir.file("pipe.seq"));
  ASSERT_TRUE(pipe.made());
  dialogs.answers = {pipe.path()};
  EXPECT_FALSE(ToggleMeasRecording(frame));
  EXPECT_EQ(manager->GetMeasRecordFile(), nullptr);
  ASSERT_EQ(dialogs.shown.size(), 1u);
  EXPECT_EQ(dialogs.shown[0].message, "Cannot open " + pipe.path() + " for recording (it is not a regular file)");
  EXPECT_EQ(dialogs.shown[0].owner, "Main");
  frame->Destroy();
}

TEST_F(MeasRecordToggleGui, StatusTextsAndFilesThatCannotBeOpened) {
  struct PathUi : public IMeasRecordUi {
    std::vector<wxString> paths;
    std::vector<std::string> shown;
    bool AskRecordPath(wxString& path) override {
      if (paths.empty()) return false;
      path = paths.front();
      paths.erase(paths.begin());
      return true;
    }
    void ShowStatus(const wxString& text) override { shown.push_back(text.ToStdString()); }
    void ShowRefusal(const wxString&) override {}
  } ui;
  // A pipe nobody reads is refused at once: opening it for writing would hold the window until a
  // program reads it (the stand-in reader comes after five seconds and would let the recording start).
  testsupport::UnreadPipe pipe(dir.file("pipe.seq"));
  ASSERT_TRUE(pipe.made());
  ui.paths = {dir.file("no/such/folder/r.seq"), pipe.path(), dir.file("r.seq")};
  EXPECT_FALSE(ToggleMeasRecording(*manager, ui));
  EXPECT_EQ(manager->GetMeasRecordFile(), nullptr);
  ASSERT_EQ(ui.shown.size(), 1u);
  EXPECT_EQ(ui.shown[0].find("Recording all"), std::string::npos) << "no success shown for a failure";
  EXPECT_FALSE(ToggleMeasRecording(*manager, ui));
  EXPECT_EQ(manager->GetMeasRecordFile(), nullptr);
  ASSERT_EQ(ui.shown.size(), 2u);
  EXPECT_EQ(ui.shown[1], "Cannot open " + pipe.path() + " for recording (it is not a regular file)");
  EXPECT_TRUE(pipe.StillAPipe());

  EXPECT_TRUE(ToggleMeasRecording(*manager, ui));
  EXPECT_EQ(ui.shown.back(), "Recording all APCHANNEL_MONITOR.IND packets...");
  ASSERT_TRUE(testsupport::OpenInThisProcess(dir.file("r.seq")));

  // The first login's reset closes the file: recording is off, and the next toggle starts anew
  // instead of closing the file a second time.
  manager->Reset();
  EXPECT_EQ(manager->GetMeasRecordFile(), nullptr);
  EXPECT_FALSE(testsupport::OpenInThisProcess(dir.file("r.seq")));
  ui.paths = {dir.file("r2.seq")};
  EXPECT_TRUE(ToggleMeasRecording(*manager, ui));
  ASSERT_NE(manager->GetMeasRecordFile(), nullptr);
  EXPECT_FALSE(ToggleMeasRecording(*manager, ui));
  EXPECT_EQ(ui.shown.back(), "Recording Stopped");
}

// The record file follows links as every save does: a link that another user put in a shared folder
// (sticky, every user may write to it) is not followed, so the file it names keeps its bytes; and, by
// the same rule, a file of another user there (with a second name or not) is not recorded into, nor
// one in a sticky folder that a group may write to.
TEST_F(MeasRecordToggleGui, AnotherUsersNamesInASharedFolderAreNotRecordedInto) {
  struct PathUi : public IMeasRecordUi {
    wxString path;
    std::vector<std::string> shown;
    bool AskRecordPath(wxString& chosen) override {
      chosen = path;
      return true;
    }
    void ShowStatus(const wxString& text) override { shown.push_back(text.ToStdString()); }
    void ShowRefusal(const wxString&) override {}
  } ui;
  if (::geteuid() != 0) GTEST_SKIP() << "only root can give files and links to another user";
  constexpr uid_t kOther = 65534;
  const struct {
    const char* what;
    const char* victim;  // the file that must keep its bytes, in the test's folder
    const char* second;  // a second name of the victim, or none
    bool link;           // the record path is another user's link to the victim, in the shared folder
    const char* reason;  // {shared}: the shared folder
    mode_t folder = 01777;
  } cases[] = {
      {"link", "victim.bin", nullptr, true, "another user's link in the shared folder {shared} is not followed"},
      {"file", "shared/r.seq", nullptr, false, "another user's file in the shared folder {shared} is not written"},
      {"file with a second name", "shared/r.seq", "shared/copy.seq", false,
       "another user's file in the shared folder {shared} is not written"},
      {"file in a folder shared by a group", "shared/r.seq", nullptr, false,
       "another user's file in the shared folder {shared} is not written", 01775},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    testsupport::ScratchDir dir;
    const std::string victim = dir.file(c.victim), shared = dir.file("shared");
    ASSERT_EQ(::mkdir(shared.c_str(), 0777), 0);
    ASSERT_EQ(::chmod(shared.c_str(), c.folder), 0);
    { std::ofstream(victim) << "kept"; }
    ASSERT_EQ(::chown(victim.c_str(), kOther, kOther), 0);
    if (c.second) { ASSERT_EQ(::link(victim.c_str(), dir.file(c.second).c_str()), 0); }
    const std::string path = c.link ? shared + "/r.seq" : victim;
    if (c.link) {
      ASSERT_EQ(::symlink(victim.c_str(), path.c_str()), 0);
      ASSERT_EQ(::lchown(path.c_str(), kOther, kOther), 0);
    }
    ui.path = path;
    ui.shown.clear();
    EXPECT_FALSE(ToggleMeasRecording(*manager, ui));
    EXPECT_EQ(manager->GetMeasRecordFile(), nullptr);
    std::string reason = c.reason;
    reason.replace(reason.find("{shared}"), 8, shared);
    EXPECT_EQ(ui.shown, std::vector<std::string>{"Cannot open " + path + " for recording (" + reason + ")"});
    EXPECT_EQ(testsupport::ReadFile(victim), "kept");
    if (manager->GetMeasRecordFile()) ToggleMeasRecording(*manager, ui);  // the next case starts anew
  }
}

}  // namespace
