// The main frame's commands under a display over a scripted engine bridge, sent as menu events with
// their dialogs answered through the dialog hook: device commands on the authenticated adapter only,
// the upgrade around a stopped timer, the K7C patch, the registration windows by chip line, records
// routed by family, the record toggle, the help file, the K4 downloadable image and the close question.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <wx/app.h>
#include <wx/filedlg.h>
#include <wx/menu.h>
#include <wx/utils.h>
#include <wx/statusbr.h>
#include <wx/stdpaths.h>
#include <wx/treectrl.h>

#include "../channel_mon_vyra/gui_wait.h"
#include "../channel_mon_vyra/meas_panel_driver.h"
#include "../channel_mon_vyra/scripted_vyra_actions.h"
#include "../channel_mon_vyra/test_viewers.h"
#include "../custom/custom_container_support.h"
#include "../upgrade/upgrade_dialogs.h"
#include "CHMRegisterMeas.h"
#include "CHMRegisterMeasVyra.h"
#include "CHMUnregisterMeas.h"
#include "CHMUnregisterMeasVyra.h"
#include "FrameCommandRules.h"
#include "HVTK4Toolbox.h"
#include "MeasHandlerVyra.h"
#include "SettingsStore.h"
#include "StatusTexts.h"
#include "TreeItem.h"
#include "frame_commands_fixture.h"
#include "src/view/utils/busy_repaints.h"
#include "support/slow_reader_pipe.h"
#include "support/tar_builder.h"
#include "support/test_paths.h"
#include "support/wx_test_support.h"
#include "viewFrame.h"
#include "viewApp.h"
#include "wxModalWindow.h"
#include "viewMeasuresManager.h"
#include "support/wx_wait.h"

namespace {

using frametest::MacText;
using frametest::ScriptedBridge;
using frametest::Station;
using frametest::FrameCommands;

struct CommandCase {
  long id;
  const char* action;
};

// Three phases run against one list of commands: the selected adapter authenticated, under each
// exit code; another adapter authenticated instead; and nobody authenticated. Menu and pop-up ids
// of the same command share an action name in the cases, so both routes must reach the same
// action.
TEST_F(FrameCommands, DeviceCommandsActOnTheAuthenticatedAdapterAndFailForAnother) {
  const CommandCase cases[] = {
      {viewFrame::ID_MENUITEM_CHANGEHFID, "ChangeNick"},
      {viewFrame::ID_POPMENUITEM_CHANGENICK, "ChangeNick"},
      {viewFrame::ID_POPMENUITEM_CHANGENET, "ChangeNetwork"},
      {viewFrame::ID_MENUITEM_RESTART, "RestartTreeItem"},
      {viewFrame::ID_POPMENUITEM_RESTART, "RestartTreeItem"},
      {viewFrame::ID_MENUITEM_FACTORYRESET, "FactoryResetTreeItem"},
      {viewFrame::ID_POPMENUITEM_FACTORYRESET, "FactoryResetTreeItem"},
      {viewFrame::ID_POPMENUITEM_CHANGE_DPW, "ChangeDPWTreeItem"},
      {viewFrame::ID_POPMENUITEM_VIEWDPW, "ViewDPW"},
      {viewFrame::ID_MENUITEM_CHANGE_MAC, "SetMACAddr"},
      {viewFrame::ID_MENUITEM_CHANGE_SLAVE_MAC, "SetSlaveMACAddr"},
  };
  // Each exit code shows its text; failures and unsupported ones in a box as well.
  for (int code : {0, 1, 2, 3}) {
    // The loops run 4 codes × 11 cases, which is 44 menu events. The code is set before each event
    // so the scripted action returns it.
    for (const CommandCase& c : cases) {
      SCOPED_TRACE(std::string(c.action) + " code " + std::to_string(code));
      actions_->code = code;
      // Cleared on every pass, so the expected one-element vector proves that this command called
      // exactly one action.
      calls_.clear();
      // A new recorder on every pass, so its count holds only the boxes of this command.
      testsupport::DialogRecorder boxes;
      Menu(c.id);
      EXPECT_EQ(calls_, std::vector<std::string>{c.action});
      EXPECT_EQ(Status(), ExitText(code));
      // Codes 1 and 3 add a box to the status text; for example, code 2 only sets the status, so
      // no box is expected.
      EXPECT_EQ(boxes.shown.size(), (code == 1 || code == 3) ? 1u : 0u);
    }
  }
  // Another adapter authenticated meanwhile: the selection and the pop-up item no longer name it.
  bridge_.authMac = MacText(2);
  // With another MAC authenticated, no case may reach the actions, whatever code is set.
  for (const CommandCase& c : cases) {
    SCOPED_TRACE(c.action);
    calls_.clear();
    // The status is blanked first, so "Operation failed" has to come from this command and not
    // from the previous loop.
    frame_->GetStatusBar()->SetStatusText("", 0);
    testsupport::DialogRecorder boxes;
    Menu(c.id);
    EXPECT_TRUE(calls_.empty());
    EXPECT_EQ(Status(), "Operation failed");
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].message, "Operation failed");
  }
  // And none when nobody is authenticated.
  bridge_.LogOut();
  // Logged out, only the restart is tried; its boxes are recorded but not checked.
  calls_.clear();
  testsupport::DialogRecorder boxes;
  Menu(viewFrame::ID_MENUITEM_RESTART);
  EXPECT_TRUE(calls_.empty());
  EXPECT_EQ(Status(), "Operation failed");
}

TEST_F(FrameCommands, NetworkChangeWarnsFirstAndTheOtherCommandsShowTheirOwnResults) {
  {
    testsupport::DialogRecorder boxes;
    // The warning box comes before the action. The action's code is left as the fixture set it, so
    // the status reads done.
    Menu(viewFrame::ID_MENUITEM_CHNET);
    ASSERT_GE(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].message, "Please make sure to change the remote unit password first!");
    EXPECT_EQ(boxes.shown[0].caption, "Change Adapter Password");
    // The style is tested with a mask because the warning icon can be combined with other style
    // bits.
    EXPECT_TRUE(boxes.shown[0].style & wxICON_WARNING);
    EXPECT_EQ(calls_, std::vector<std::string>{"ChangeNetwork"});
    EXPECT_EQ(Status(), "Operation done");
  }
  // The IP address: done, or a box of its own for any other code.
  for (int code : {0, 1, 2, 3}) {
    SCOPED_TRACE(code);
    actions_->code = code;
    frame_->GetStatusBar()->SetStatusText("", 0);
    testsupport::DialogRecorder boxes;
    Menu(viewFrame::ID_MENUITEM_SET_IP);
    if (code == 0) {
      EXPECT_EQ(Status(), "Operation done");
      EXPECT_TRUE(boxes.shown.empty());
    } else {
      ASSERT_EQ(boxes.shown.size(), 1u);
      EXPECT_EQ(boxes.shown[0].message, "Cannot set IP Address");
    }
  }
  // Authorisation: cancelled, or the authorisation result whatever else the action says.
  actions_->code = 2;
  {
    // With code 2 the authorisation reports a user cancel, before any result is looked at.
    testsupport::DialogRecorder boxes;
    Menu(viewFrame::ID_MENUITEM_TOOLS_AUTHORIZE);
    EXPECT_EQ(Status(), "Operation cancelled by the user");
  }
  actions_->code = 0;
  // With code 0, the status text comes from AuthorizeText of the result (1 here), not from the
  // exit code.
  actions_->authorizeResult = static_cast<engine_app::tE_AUTHORIZE_CNF>(1);
  {
    testsupport::DialogRecorder boxes;
    Menu(viewFrame::ID_MENUITEM_TOOLS_AUTHORIZE);
    EXPECT_EQ(Status(), wxString::FromUTF8(status_texts::AuthorizeText(1).c_str()));
  }
  // The key-exchange commands: 1 fails, anything else shows the command's status.
  for (long id : {viewFrame::ID_MENUITEM_TOOLS_UKE_START, viewFrame::ID_MENUITEM_TOOLS_UKE_RANDOMIZE}) {
    // Code 1 fails both key-exchange commands. Code 0 then shows UkeText of the scripted status.
    // Both runs of a command share one recorder.
    actions_->code = 1;
    testsupport::DialogRecorder boxes;
    Menu(id);
    EXPECT_EQ(Status(), "Operation failed");
    actions_->code = 0;
    actions_->ukeStatus = static_cast<engine_app::tE_uke_cmd_status>(0);
    Menu(id);
    EXPECT_EQ(Status(), wxString::FromUTF8(status_texts::UkeText(0).c_str()));
  }
  // The calls add up over the whole test: one ChangeNetwork, four SetIPAddress (one per code), two
  // Authorize (the cancelled run also reached the action) and two for each key-exchange id, eleven
  // in all.
  EXPECT_EQ(calls_, (std::vector<std::string>{"ChangeNetwork", "SetIPAddress", "SetIPAddress", "SetIPAddress",
                                              "SetIPAddress", "Authorize", "Authorize", "UKEStart", "UKEStart",
                                              "UKERandomize", "UKERandomize"}));
  // Mute PLC acts on nothing for the authenticated adapter and fails for another.
  calls_.clear();
  // The status is blanked so that an empty status afterwards shows the mute command wrote none.
  frame_->GetStatusBar()->SetStatusText("", 0);
  Menu(viewFrame::ID_POPMENUITEM_MUTE_PLC);
  EXPECT_TRUE(calls_.empty());
  EXPECT_EQ(Status(), "");
}

TEST_F(FrameCommands, UpgradeRunsWithTheTimerStoppedAndRestartsItAt500) {
  // The timer starts at 777 ms, so an interval of 500 afterwards shows the upgrade started it
  // again with its own interval instead of resuming the old one.
  frame_->GetTimer().Start(777);
  // The flag starts true, so if the hook never ran during the upgrade, the check below fails.
  bool timerRanDuring = true;
  actions_->duringUpgrade = [&] { timerRanDuring = frame_->GetTimer().IsRunning(); };
  for (int code : {0, 2, 4}) {
    SCOPED_TRACE(code);
    actions_->code = code;
    calls_.clear();
    testsupport::DialogRecorder boxes;
    // Code 4 goes through the pop-up item, so both routes are covered. Each route must upgrade the
    // same adapter.
    Menu(code == 4 ? viewFrame::ID_POPMENUITEM_UPGRADE : viewFrame::ID_MENUITEM_UPG);
    ASSERT_EQ(calls_.size(), 1u);
    EXPECT_EQ(calls_[0], "Upgrade " + MacText(1));
    EXPECT_FALSE(timerRanDuring);
    EXPECT_TRUE(frame_->GetTimer().IsRunning());
    // From the second pass on, the timer already runs at 500 before the upgrade. The check then
    // rests on the timer being stopped during the upgrade (the hook) and running again afterwards.
    EXPECT_EQ(frame_->GetTimer().GetInterval(), 500);
    const status_texts::tS_StatusReport r = status_texts::UpgradeReport(code);
    EXPECT_EQ(Status(), wxString::FromUTF8(r.text.c_str()));
  }
  // Stopped here so that no tick runs after the test's checks.
  frame_->GetTimer().Stop();
}

TEST_F(FrameCommands, K7CPatchRestartsOnlyWhenApplied) {
  struct Case {
    int result;
    wxString status;
    const char* box;
    int restarts;
  };
  // Result 0 applies the patch and restarts once with no box. Result 1 fails with a box. Result 3
  // leaves the status empty and only shows the box saying the function is for K7C devices.
  const Case cases[] = {
      {0, "Patch applied", nullptr, 1},
      {1, "Operation failed", "Operation failed", 0},
      {3, "", "This function only applies for HVTK7C devices", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.result);
    actions_->patchCode = c.result;
    // The restart count is reset for every case, so each case's expected number stands on its own.
    restarts_ = 0;
    frame_->GetStatusBar()->SetStatusText("", 0);
    testsupport::DialogRecorder boxes;
    Menu(viewFrame::ID_MENUITEM_TOOLS_PATCH_K7C_BTN);
    EXPECT_EQ(Status(), c.status);
    EXPECT_EQ(restarts_, c.restarts);
    if (c.box) {
      ASSERT_EQ(boxes.shown.size(), 1u);
      EXPECT_EQ(boxes.shown[0].message, c.box);
    } else {
      EXPECT_TRUE(boxes.shown.empty());
    }
    // Every outcome, including the box paths, must leave the frame enabled again.
    EXPECT_TRUE(frame_->IsEnabled());
  }
  // Not for another adapter.
  bridge_.authMac = MacText(2);
  // The patch is not applied for an adapter other than the selected one: no call reaches the
  // actions and the status reads failed.
  calls_.clear();
  testsupport::DialogRecorder boxes;
  Menu(viewFrame::ID_MENUITEM_TOOLS_PATCH_K7C_BTN);
  EXPECT_TRUE(calls_.empty());
  EXPECT_EQ(Status(), "Operation failed");
}

TEST_F(FrameCommands, RegistrationWindowsByChipLine) {
  {
    testsupport::DialogRecorder boxes;
    // This runs before the test sets a chip line, and the command only shows the connection box.
    Menu(viewFrame::ID_MENUITEM_REGISTERMEAS);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].message, "Cannot connect to the Adaptor");
  }
  struct Case {
    engine_app::tE_ChipLine line;
    bool vyra;
  };
  // K7 and K7_1216 open the Vyra registration windows; an unknown line opens the older ones.
  for (Case c : {Case{engine_app::CHIP_LINE_K7, true}, Case{engine_app::CHIP_LINE_K7_1216, true},
                 Case{engine_app::CHIP_LINE_UNKNOWN, false}}) {
    SCOPED_TRACE(static_cast<int>(c.line));
    bridge_.chipLineKnown = true;
    bridge_.chipLine = c.line;
    // All four windows are hidden first, so IsShown afterwards reflects only this case's commands.
    for (wxWindow* w : {static_cast<wxWindow*>(frame_->GetRegisterMeasVyra()), static_cast<wxWindow*>(frame_->GetRegisterMeas()),
                        static_cast<wxWindow*>(frame_->GetUnregisterMeasVyra()), static_cast<wxWindow*>(frame_->GetUnregisterMeas())})
      w->Hide();
    Menu(viewFrame::ID_MENUITEM_REGISTERMEAS);
    EXPECT_EQ(frame_->GetRegisterMeasVyra()->IsShown(), c.vyra);
    EXPECT_EQ(frame_->GetRegisterMeas()->IsShown(), !c.vyra);
    Menu(viewFrame::ID_MENUITEM_UNREGISTERMEAS);
    EXPECT_EQ(frame_->GetUnregisterMeasVyra()->IsShown(), c.vyra);
    EXPECT_EQ(frame_->GetUnregisterMeas()->IsShown(), !c.vyra);
  }
}

// A K3 plot window that counts the records it is given.
class CountingPlot : public IK3PlotWindow {
 public:
  // The count lives in the test, so every plot window the factory makes adds to one total.
  explicit CountingPlot(int* count) : m_count(count) {}
  bool IsPlotShown() const override { return true; }
  void ShowPlot(bool) override {}
  // Every record handed to the window is counted, whatever its contents.
  void SetMeas(const chmon::tS_MeasData&) override { ++*m_count; }
  // Each window comes from new in CountingFactory, so destroying it means deleting itself.
  void HideAndDestroy() override { delete this; }

 private:
  int* m_count;
};
// A progress window that does nothing but delete itself when told to go.
class NoProgress : public IK3ProgressWindow {
 public:
  void HideAndDestroy() override { delete this; }
};
// The factory that the records manager uses to make windows. All of its plot windows share the
// test's counter.
class CountingFactory : public viewMeasuresManager::IWindowFactory {
 public:
  explicit CountingFactory(int* count) : m_count(count) {}
  IK3PlotWindow* CreatePlotWindow(const viewMeasuresManager::tS_MeasRegistered&, const std::string&) override {
    return new CountingPlot(m_count);
  }
  IK3ProgressWindow* CreateProgressWindow() override { return new NoProgress; }

 private:
  int* m_count;
};

TEST_F(FrameCommands, RecordsGoToTheOlderPathUnlessTheirFamilyIsTwoAndNoneAfterDealloc) {
  int received = 0;
  // The factory is installed before the registration, so the registered link's window is a
  // CountingPlot.
  viewMeasuresManager::SetWindowFactory(std::make_shared<CountingFactory>(&received));
  frametest::RegisterOlderPathSnr();
  ASSERT_EQ(viewMeasuresManager::GetInstance()->Count(), 1u);

  // Records of the registered link in each family, posted from "an engine thread" as the frame does.
  struct Case {
    int family;
    int expected;  // records the older path's window got after it
  };
  int expected = 0;
  // Only family 2 skips the older path. The running total goes 1, 1, 2, 3 over families 1, 2, 0
  // and 7.
  for (Case c : {Case{1, 1}, Case{2, 0}, Case{0, 1}, Case{7, 1}}) {
    SCOPED_TRACE(c.family);
    chmon::tS_MeasData meas;
    meas.family = c.family;
    meas.type = chmon::SNR_MEASURE;
    meas.band = chmon::HPAV;
    const std::string mac = MacText(2);
    meas.MC = mac;
    // The record is queued for the GUI loop. The check below sees the total from before this
    // record until the loop runs.
    frame_->OnChannelMeasureRecv(meas);
    expected += c.expected;
    EXPECT_EQ(received, expected - c.expected);  // queued, not handled yet
    // Shown at once, or after the pause the frame leaves the loop after showing the one before.
    EXPECT_TRUE(vyratest::RunUntil([&] { return frame_->GetLiveMeasCounts().waiting == 0 && received == expected; }))
        << "waited for the record to be handled";
    EXPECT_EQ(received, expected);
  }
  // Queued before the teardown, handled after it: ignored.
  chmon::tS_MeasData meas;
  meas.family = 1;
  meas.type = chmon::SNR_MEASURE;
  meas.band = chmon::HPAV;
  meas.MC = MacText(2);
  // The record is queued first and the teardown runs before any event is processed. After three
  // rounds of pending events the total stays 3.
  frame_->OnChannelMeasureRecv(meas);
  frame_->Dealloc();
  for (int i = 0; i < 3; ++i) wxTheApp->ProcessPendingEvents();
  EXPECT_EQ(received, expected);
  // Both hooks are reset because the factory holds the address of a local of this test.
  viewMeasuresManager::SetWindowFactory(nullptr);
  viewMeasuresManager::SetAuthMacReader(nullptr);
}

TEST_F(FrameCommands, RecordToggleOpensAFileThenClosesIt) {
  upgradetest::ScriptedDialogs dialogs;
  // The save dialog's answer is set before the toggle, so the first press opens this file.
  dialogs.chosen = wxString::FromUTF8(dir_.file("capture.seq").c_str());
  Menu(viewFrame::ID_MENUITEM_RECORD);
  ASSERT_NE(MeasHandlerVyra::GetInstance()->GetMeasRecordFile(), nullptr);
  EXPECT_EQ(Status(), "Recording all APCHANNEL_MONITOR.IND packets...");
  ASSERT_EQ(dialogs.shown.size(), 1u);
  EXPECT_EQ(dialogs.shown[0].title, "Save all incoming APCHANNEL_MONITOR indications to...");
  EXPECT_EQ(dialogs.shown[0].wildcard, "seq files (*.seq)|*.seq");
  EXPECT_TRUE(dialogs.shown[0].style & wxFD_OVERWRITE_PROMPT);
  EXPECT_EQ(dialogs.shown[0].directory, wxGetHomeDir());
  struct stat st;
  EXPECT_EQ(::stat(dir_.file("capture.seq").c_str(), &st), 0);
  // The second press closes the file without showing a dialog, so the shown count stays at 1.
  Menu(viewFrame::ID_MENUITEM_RECORD);
  EXPECT_EQ(MeasHandlerVyra::GetInstance()->GetMeasRecordFile(), nullptr);
  EXPECT_EQ(Status(), "Recording Stopped");
  EXPECT_EQ(dialogs.shown.size(), 1u);
  // Recording when the frame goes: the teardown closes the file.
  Menu(viewFrame::ID_MENUITEM_RECORD);
  ASSERT_NE(MeasHandlerVyra::GetInstance()->GetMeasRecordFile(), nullptr);
  frame_->Dealloc();
  EXPECT_EQ(MeasHandlerVyra::GetInstance()->GetMeasRecordFile(), nullptr);
  // The handler singleton is destroyed so that the next test starts without this one's state.
  MeasHandlerVyra::Destroy();
}

// It stands in for the desktop launcher: it records every path it is asked to open and returns
// `answer`.
class RecordingOpener : public frame_commands::IDesktopOpener {
 public:
  bool answer = true;
  std::vector<wxString> opened;
  bool Open(const wxString& path) override {
    opened.push_back(path);
    return answer;
  }
};

TEST_F(FrameCommands, HelpOpensTheFileBesideTheProgramOrSaysWhy) {
  RecordingOpener opener;
  // The opener is installed before the command; the help path is derived from the executable the
  // same way the frame does it.
  frame_commands::SetDesktopOpenerForTesting(&opener);
  const wxString help = frame_commands::HelpFilePath(wxStandardPaths::Get().GetExecutablePath());
  ::unlink(help.fn_str());
  {
    testsupport::DialogRecorder boxes;
    // With the file removed, the command shows code 2 with the full path and never asks the
    // opener.
    Menu(viewFrame::ID_MENUITEM_HELP_CONTENTS);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].caption, "Orvanto Configuration Tool Help...");
    EXPECT_EQ(boxes.shown[0].message,
              "Help.chm file not found\nPlease check the folder and file name\n" + help + "\nError Code: 2.");
    EXPECT_TRUE(opener.opened.empty());
  }
  // An empty file is enough: once it exists, the command passes its path to the opener and shows
  // no box.
  std::fclose(std::fopen(help.fn_str(), "wb"));
  {
    testsupport::DialogRecorder boxes;
    Menu(viewFrame::ID_MENUITEM_HELP_CONTENTS);
    EXPECT_TRUE(boxes.shown.empty());
    ASSERT_EQ(opener.opened.size(), 1u);
    EXPECT_EQ(opener.opened[0], help);
  }
  // When the opener refuses, the box shows kHelpLaunchFailed as its code.
  opener.answer = false;
  {
    testsupport::DialogRecorder boxes;
    Menu(viewFrame::ID_MENUITEM_HELP_CONTENTS);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].message,
              wxString::Format("Error opening help.chm file\nError Code: %d.", frame_commands::kHelpLaunchFailed));
  }
  ::unlink(help.fn_str());
  // Reset because the installed opener is a local of this test.
  frame_commands::SetDesktopOpenerForTesting(nullptr);
}

TEST_F(FrameCommands, K4DownloadableImageBuiltThroughTheDialogsOrNothing) {
  const std::string fw(10, '\x5A');
  const std::string package = testsupport::TarBuilder().Add("fw_upgrade.bin", fw).Finish();
  const std::string tvk = dir_.file("k4.tvk");
  customtest::WriteBytes(tvk, std::vector<uint8_t>(package.begin(), package.end()));
  HVTK4Toolbox toolbox;
  // The expected bytes come from the toolbox built straight from the same package. The command's
  // saved file must match them byte for byte.
  HVTK4Toolbox::tS_BinFile* expected = toolbox.BuildDownloableTVKImage(wxString::FromUTF8(tvk.c_str()));
  ASSERT_NE(expected, nullptr);
  const std::string expectedBytes(reinterpret_cast<const char*>(expected->bytes), expected->size);
  HVTK4Toolbox::Release(expected);

  // Both dialogs answered with the package and then the image file.
  class TwoFiles : public upgradetest::ScriptedDialogs {
   public:
    std::deque<wxString> files;
    int Enter(wxDialog* dialog) override {
      if (dynamic_cast<wxFileDialog*>(dialog) && !files.empty()) {
        chosen = files.front();
        files.pop_front();
      }
      return upgradetest::ScriptedDialogs::Enter(dialog);
    }
  };
  {
    TwoFiles dialogs;
    dialogs.otherwise = wxID_OK;
    dialogs.files = {wxString::FromUTF8(tvk.c_str()), wxString::FromUTF8(dir_.file("image.bin").c_str())};
    Menu(viewFrame::ID_MENUITEM_K4_GEN_DOWN_FW_IMG);
    // Three dialogs: the package to open, the image to save, and the result box.
    ASSERT_EQ(dialogs.shown.size(), 3u);
    EXPECT_EQ(dialogs.shown[0].title, "Choose a TVK file");
    EXPECT_EQ(dialogs.shown[0].wildcard, "TVK files (*.tvk)|*.tvk");
    EXPECT_EQ(dialogs.shown[1].title, "Save image file");
    EXPECT_EQ(dialogs.shown[1].wildcard, "bin file (*.bin)|*.bin");
    EXPECT_EQ(dialogs.shown[2].message, "Downloable image built successfully");
    EXPECT_EQ(dialogs.shown[2].title, "TVK File Management");
    EXPECT_TRUE(dialogs.shown[2].style & wxICON_INFORMATION);
    EXPECT_EQ(Status(), "Downloable image built successfully");
    EXPECT_EQ(testsupport::ReadFile(dir_.file("image.bin")), expectedBytes);
  }
  // A file that cannot be written: nothing reported built, nothing left.
  {
    TwoFiles dialogs;
    dialogs.otherwise = wxID_OK;
    // The target's directory does not exist. The box gives the path and the system's reason, and
    // the status stays empty.
    dialogs.files = {wxString::FromUTF8(tvk.c_str()), wxString::FromUTF8(dir_.file("missing/image.bin").c_str())};
    frame_->GetStatusBar()->SetStatusText("", 0);
    Menu(viewFrame::ID_MENUITEM_K4_GEN_DOWN_FW_IMG);
    ASSERT_EQ(dialogs.shown.size(), 3u);
    EXPECT_EQ(dialogs.shown[2].message, "Cannot build downloable image:\ncannot write " + dir_.file("missing/image.bin") +
                                            ": No such file or directory");
    EXPECT_EQ(Status(), "");
  }
  // Into a pipe whose reader is slow: written while the busy window and the frame go on repainting.
  {
    // A firmware of 65536 bytes: the image received through the pipe must be larger than the
    // firmware alone.
    const std::string large = testsupport::TarBuilder().Add("fw_upgrade.bin", std::string(65536, '\x3C')).Finish();
    customtest::WriteBytes(dir_.file("large.tvk"), std::vector<uint8_t>(large.begin(), large.end()));
    testsupport::SlowReaderPipe pipe(dir_.file("image-pipe.bin"), busytest::ReaderHold());
    ASSERT_TRUE(pipe.made());
    TwoFiles dialogs;
    dialogs.otherwise = wxID_OK;
    dialogs.files = {wxString::FromUTF8(dir_.file("large.tvk").c_str()), wxString::FromUTF8(pipe.path().c_str())};
    const busytest::Repaints r = busytest::MeasureRepaints([&] { Menu(viewFrame::ID_MENUITEM_K4_GEN_DOWN_FW_IMG); });
    ASSERT_EQ(dialogs.shown.size(), 3u);
    EXPECT_EQ(dialogs.shown[2].message, "Downloable image built successfully");
    EXPECT_GT(pipe.Received().size(), 65536u);
    // While the reader kept the save waiting, the windows repainted (the busy window up): the reader
    // let go for their repaints, not after its pause.
    const testsupport::SlowReaderPipe::Held held = pipe.Hold();
    // The two flags together show that the writer was blocked by the reader, and that the windows
    // repainted during the wait rather than only after it.
    EXPECT_TRUE(held.writerWaited) << "the reader did not keep the save waiting";
    EXPECT_TRUE(held.byTurns) << "the window was held without a repaint while the save waited on the reader ("
                              << r.count << " repaints)";
  }
  // A package without a firmware image: no save dialog.
  const std::string bad = testsupport::TarBuilder().Add("notes.txt", "x").Finish();
  customtest::WriteBytes(dir_.file("bad.tvk"), std::vector<uint8_t>(bad.begin(), bad.end()));
  {
    TwoFiles dialogs;
    dialogs.otherwise = wxID_OK;
    dialogs.files = {wxString::FromUTF8(dir_.file("bad.tvk").c_str())};
    Menu(viewFrame::ID_MENUITEM_K4_GEN_DOWN_FW_IMG);
    // Without fw_upgrade.bin in the package, the open dialog and the error box are the only
    // dialogs; no save dialog appears.
    ASSERT_EQ(dialogs.shown.size(), 2u);
    EXPECT_EQ(dialogs.shown[1].message, "Cannot build downloable image");
  }
  // Cancelled: nothing.
  {
    // With no answers scripted, the first file dialog is the only one shown.
    upgradetest::ScriptedDialogs dialogs;
    Menu(viewFrame::ID_MENUITEM_K4_GEN_DOWN_FW_IMG);
    EXPECT_EQ(dialogs.shown.size(), 1u);
  }
}

TEST_F(FrameCommands, ClosingWithModifiedCustomisationAsksAndNoKeepsEverything) {
  const std::string path = dir_.file("image.bin");
  customtest::WriteBytes(path, customtest::Image(FLASH_TYPE_K7_PARAMCONFIG));
  ASSERT_TRUE(frame_->LoadFromParamconfig(wxString::FromUTF8(path.c_str())));
  CustomParamContainer& box = frame_->GetContainer();
  uint8_t value = 0;
  ASSERT_TRUE(box.GetParamValue(board_options, value));
  // Flipping bit 0x10 of one parameter makes exactly one modification, which triggers the close
  // question.
  ASSERT_TRUE(box.SetParamValue(board_options, static_cast<uint8_t>(value ^ 0x10)));
  {
    testsupport::DialogRecorder dialogs;
    dialogs.answer = wxID_NO;
    // Answering No cancels the close and keeps everything: the container is still loaded, the
    // change is still counted and the tree controller remains.
    EXPECT_FALSE(frame_->Close());
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].caption, "Exit");
    EXPECT_EQ(dialogs.shown[0].message, "Unsaved customization modifications will be lost.\n\nDo you want to continue?");
    EXPECT_FALSE(frame_->IsClosing());
    EXPECT_TRUE(box.IsInit());
    EXPECT_EQ(box.GetNumParamsModified(), 1);
    EXPECT_NE(frame_->GetTreeController(), nullptr);
  }
  testsupport::DialogRecorder dialogs;
  dialogs.answer = wxID_YES;
  // Answering Yes lets the close go through with the change unsaved.
  EXPECT_TRUE(frame_->Close());
  EXPECT_TRUE(frame_->IsClosing());
  frame_ = nullptr;  // destroyed by the close
}

}  // namespace

namespace {

TEST_F(FrameCommands, DeallocTearsDownInOrderAndNothingIsHandledAfterIt) {
  std::vector<std::string> steps;
  viewApp::SetStepObserverForTesting([&](const std::string& step) {
    // The rfind at position 0 keeps only steps that start with "frame: ", so steps from other
    // parts of the application do not disturb the order.
    if (step.rfind("frame: ", 0) == 0) steps.push_back(step);
  });
  testsupport::DialogRecorder boxes;
  frame_->Dealloc();
  viewApp::SetStepObserverForTesting(nullptr);
  // The exact teardown order: the registration windows and the recording go before the
  // measurements stop, and the timer stops before the managers and helpers are destroyed.
  EXPECT_EQ(steps, (std::vector<std::string>{
                       "frame: registration windows deleted",
                       "frame: recording stopped",
                       "frame: closing",
                       "frame: view closing, no more measurements",
                       "frame: timer stopped",
                       "frame: enabled interfaces saved",
                       "frame: measurement managers destroyed",
                       "frame: event viewer destroyed",
                       "frame: page and tree helpers deleted",
                       "frame: status-bar helper and device login destroyed",
                       "frame: tracker labels deleted",
                   }));
  EXPECT_TRUE(frame_->IsClosing());
  EXPECT_EQ(frame_->GetTreeController(), nullptr);
  EXPECT_EQ(frame_->GetRegisterMeasVyra(), nullptr);
  EXPECT_FALSE(frame_->GetTimer().IsRunning());
  EXPECT_TRUE(frame_->IsEnabled());
  // A tick and the commands after it touch nothing that is gone.
  Tick();
  calls_.clear();
  // After Dealloc, none of these commands may call an action or show a box, and the timer must
  // stay stopped.
  Menu(viewFrame::ID_MENUITEM_RESTART);
  Menu(viewFrame::ID_MENUITEM_UPG);
  Menu(viewFrame::ID_MENUITEM_TOOLS_PATCH_K7C_BTN);
  Menu(viewFrame::ID_MENUITEM_RECORD);
  EXPECT_TRUE(boxes.shown.empty());
  EXPECT_TRUE(calls_.empty());
  EXPECT_FALSE(frame_->GetTimer().IsRunning());
  // A second call does nothing.
  frame_->Dealloc();
}

}  // namespace

namespace {

TEST_F(FrameCommands, SslCertificatesWindowOpensModallyOverTheFrame) {
  wxString title;
  bool frameDisabled = false;
  // Queued before the menu event, so it runs inside the modal loop that the command enters. It
  // records the window's title and whether the frame was disabled, then ends the window with
  // Cancel.
  wxTheApp->CallAfter([&] {
    for (wxWindow* w : wxTopLevelWindows) {
      auto* modal = dynamic_cast<wxModalWindow*>(w);
      if (!modal || !modal->IsModal()) continue;
      title = modal->GetTitle();
      frameDisabled = !frame_->IsEnabled();
      modal->EndModal(wxID_CANCEL);
    }
  });
  {
    testsupport::ModalBound bound("the SSL Certificates window");
    Menu(viewFrame::ID_MENUITEM_K4_SSL_CERT);
  }
  EXPECT_EQ(title, "SSL Certificates");
  EXPECT_TRUE(frameDisabled);
  // After the modal window ends, the frame must be enabled again.
  EXPECT_TRUE(frame_->IsEnabled());
}

}  // namespace
