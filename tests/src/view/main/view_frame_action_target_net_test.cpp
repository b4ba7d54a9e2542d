// Device actions reach the adapter the user chose, or nothing: the remote adapter drops out while the
// action's question is open, the frame's timer keeps running (as in a dialog's modal loop) and the
// tree logs in to the local adapter meanwhile; the answer must then send nothing to the local adapter.
// Also the pop-up menu's node deleted while the pop-up is open, and the restart after an upgrade asked
// for once the upgraded adapter stopped answering.
//
// This program has a main() of its own: it enters the namespace, then starts wxWidgets on the display.
#include <gtest/gtest.h>

#include <fstream>

#include <wx/filedlg.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/textdlg.h>

#include "IEngineWrapper.h"
#include "frame_custom_net_fixture.h"
#include "frame_tree_nodes.h"
#include "src/view/custom/paramflash_image_support.h"
#include "support/netns_wx_main.h"
#include "support/tar_builder.h"

namespace enginetest {
namespace {

// Answers every dialog; the first one runs `whileOpen` before it answers, with the GUI running.
class OpenDialog : public wxModalDialogHook {
 public:
  OpenDialog(std::function<void()> whileOpen, int answer, wxString text)
      : m_whileOpen(std::move(whileOpen)), m_answer(answer), m_text(std::move(text)) {
    Register();
  }
  ~OpenDialog() override { Unregister(); }
  std::vector<std::string> captions, messages;

 protected:
  int Enter(wxDialog* dialog) override {
    auto* box = dynamic_cast<wxMessageDialog*>(dialog);
    captions.push_back((box ? box->GetCaption() : dialog->GetTitle()).ToStdString());
    messages.push_back(box ? box->GetMessage().ToStdString() : std::string());
    if (captions.size() > 1) return wxID_OK;  // the failure box afterwards
    if (auto* entry = dynamic_cast<wxTextEntryDialog*>(dialog)) entry->SetValue(m_text);
    if (m_whileOpen) m_whileOpen();
    return m_answer;
  }
  void Exit(wxDialog*) override {}

 private:
  std::function<void()> m_whileOpen;
  int m_answer;
  wxString m_text;
};

class ViewFrameActionTargetNet : public ViewFrameCustomNet {
 protected:
  void SetUp() override {
    ViewFrameCustomNet::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    ASSERT_EQ(login->ConnectToDevice(Text(kK3)), 1);
    ASSERT_TRUE(WaitFor([&] { return Selected() == Text(kK3); }, 15s)) << "the tree never selected the remote adapter";
  }
  std::string Authenticated() {
    std::string mac;
    IEngineWrapper* bridge = env->GetEngineWrapper();
    return bridge->IsAuthenticated() && bridge->GetAuthDevice(mac) ? mac : std::string();
  }
  // The remote adapter stops answering anything; the engine drops it and the tree's next tick logs in
  // to the local adapter, all while the GUI runs.
  void DropRemoteAndWaitForLocalLogin() {
    const auto never = std::chrono::steady_clock::now() + std::chrono::hours(1);
    segments_[0]->discovery->SilenceUntil(kK3, never);
    Sim().SilenceUntil(kK3, never);
    ASSERT_TRUE(WaitFor([&] { return Authenticated() == Text(kK7); }, 60s))
        << "the tree did not log in to the local adapter";
    Sim().ClearLog();
  }
  // Requests that change or restart the local adapter, since the drop.
  size_t WritesToLocal() {
    size_t n = 0;
    for (const simadapter::Seen& s : Sim().Log()) {
      if (!(s.station == kK7)) continue;
      switch (s.type) {
        case simadapter::SimFlashDevices::kSetParam:
        case simadapter::SimRestarts::kRestart:
        case simadapter::SimRestarts::kFactoryReset:
        case simadapter::SimStationServices::kHdrSet:
        case simadapter::SimStationServices::kAuthorize:
        case simadapter::SimStationServices::kSetKey:
          ++n;
          break;
        default:
          break;
      }
    }
    return n;
  }
};

struct TargetCase {
  const char* name;
  long menu;
  int answer;          // to the action's first question
  const char* typed;   // into a text entry
};
void PrintTo(const TargetCase& c, std::ostream* os) { *os << c.name; }

class ViewFrameActionTargetCases : public ViewFrameActionTargetNet, public ::testing::WithParamInterface<TargetCase> {};

TEST_P(ViewFrameActionTargetCases, NothingReachesTheLocalAdapterAfterTheChosenOneDroppedOut) {
  const TargetCase& c = GetParam();
  const simadapter::SimStationState before = servicesPtr->State(kK7);
  OpenDialog dialog([&] { DropRemoteAndWaitForLocalLogin(); }, c.answer, c.typed);
  Menu(c.menu);
  ASSERT_FALSE(dialog.captions.empty()) << "the action asked nothing";
  EXPECT_EQ(Status(0), wxString("Operation failed"));
  EXPECT_EQ(WritesToLocal(), 0u);
  EXPECT_EQ(restarts->Restarts(kK7), 0u);
  EXPECT_EQ(restarts->FactoryResets(kK7), 0u);
  const simadapter::SimStationState after = servicesPtr->State(kK7);
  EXPECT_EQ(after.header, before.header);  // the typed MAC is not in the local adapter's flash header
  EXPECT_EQ(after.header_sets.size(), before.header_sets.size());
  EXPECT_EQ(after.authorize_requests.size(), before.authorize_requests.size());
  EXPECT_EQ(Authenticated(), Text(kK7));  // still logged in to the local adapter
}

INSTANTIATE_TEST_SUITE_P(
    Actions, ViewFrameActionTargetCases,
    ::testing::Values(TargetCase{"Restart", viewFrame::ID_MENUITEM_RESTART, wxID_YES, ""},
                      TargetCase{"FactoryReset", viewFrame::ID_MENUITEM_FACTORYRESET, wxID_YES, ""},
                      TargetCase{"ChangeMac", viewFrame::ID_MENUITEM_CHANGE_MAC, wxID_OK, "02:16:0d:00:00:77"},
                      TargetCase{"ChangeName", viewFrame::ID_MENUITEM_CHANGEHFID, wxID_OK, "Renamed"},
                      TargetCase{"Authorize", viewFrame::ID_MENUITEM_TOOLS_AUTHORIZE, wxID_OK,
                                 "SOME-STATION-PASSWORD-0123"}),
    [](const ::testing::TestParamInfo<TargetCase>& i) { return std::string(i.param.name); });

// The pop-up menu's node is deleted while the pop-up is open: its command refuses instead of reading
// the deleted node, and nothing reaches the local adapter.
TEST_F(ViewFrameActionTargetNet, APopUpCommandWhoseNodeWentRefuses) {
  wxTreeCtrl* tree = frame->GetNetworksTree();
  ASSERT_TRUE(frametest::NodeOf(tree, Text(kK3)).IsOk());
  frame->SetPopupShowerForTesting([&](wxMenu*) {
    DropRemoteAndWaitForLocalLogin();
    ASSERT_TRUE(WaitFor([&] { return !frametest::NodeOf(tree, Text(kK3)).IsOk(); }, 30s)) << "the node stayed";
  });
  frametest::SendTreeEvent(tree, wxEVT_TREE_ITEM_RIGHT_CLICK, frametest::NodeOf(tree, Text(kK3)));
  EXPECT_EQ(frame->GetPopupItem(), nullptr);
  Boxes boxes;
  for (long id : {viewFrame::ID_POPMENUITEM_RESTART, viewFrame::ID_POPMENUITEM_FACTORYRESET,
                  viewFrame::ID_POPMENUITEM_CHANGENICK, viewFrame::ID_POPMENUITEM_UPGRADE}) {
    Menu(id);
    EXPECT_NE(Status(0), wxString("Operation done")) << id;
  }
  EXPECT_EQ(WritesToLocal(), 0u);
  EXPECT_EQ(restarts->Restarts(kK7), 0u);
  // No file dialog or question was shown for the upgrade: it had no adapter to work on. It said why, as
  // the status bar says that an adapter left the network.
  for (const std::string& caption : boxes.captions) EXPECT_NE(caption, "Upgrade");
  EXPECT_EQ(Status(0), wxString("Adapter " + Text(kK3) + " disconnected"));
  ASSERT_FALSE(boxes.messages.empty());
  EXPECT_EQ(boxes.messages.back(), "Adapter " + Text(kK3) + " disconnected");
}

// Answers the upgrade's dialogs: the package, No to keeping the settings, and Yes to the restart once
// `beforeRestart` ran; records every message box.
class UpgradeDialogs : public wxModalDialogHook {
 public:
  UpgradeDialogs(std::string package, std::function<void()> beforeRestart)
      : m_package(std::move(package)), m_beforeRestart(std::move(beforeRestart)) {
    Register();
  }
  ~UpgradeDialogs() override { Unregister(); }
  std::vector<std::string> messages;

 protected:
  int Enter(wxDialog* dialog) override {
    if (auto* file = dynamic_cast<wxFileDialog*>(dialog)) {
      file->SetPath(wxString::FromUTF8(m_package.c_str()));
      return wxID_OK;
    }
    auto* box = dynamic_cast<wxMessageDialog*>(dialog);
    messages.push_back(box ? box->GetMessage().ToStdString() : std::string());
    if (!box) return wxID_CANCEL;
    if (box->GetCaption().StartsWith("tvk: ")) return wxID_NO;
    if (box->GetCaption() == "Upgrade") {
      if (m_beforeRestart) m_beforeRestart();
      return wxID_YES;
    }
    return wxID_OK;
  }
  void Exit(wxDialog*) override {}

 private:
  std::string m_package;
  std::function<void()> m_beforeRestart;
};

TEST_F(ViewFrameActionTargetNet, RestartAfterAnUpgradeAskedOnceTheAdapterDroppedOutIsToldAsAFailure) {
  const std::vector<uint8_t> image = paramflashtest::BuildImage(FLASH_TYPE_K3_PARAMCONFIG, kK3Rev);
  const std::string package = dir.file("k3.tvk");
  std::ofstream(package, std::ios::binary) << testsupport::TarBuilder()
                                                  .Add("paramconfig.bin", std::string(image.begin(), image.end()))
                                                  .Add("fw_upgrade.bin", std::string(1500, 'F'))
                                                  .Add("bin_upgrade.bin", "M")
                                                  .Finish();
  UpgradeDialogs dialogs(package, [&] {
    // The files went; now the adapter answers nothing more.
    const auto never = std::chrono::steady_clock::now() + std::chrono::hours(1);
    segments_[0]->discovery->SilenceUntil(kK3, never);
    Sim().SilenceUntil(kK3, never);
  });
  Menu(viewFrame::ID_MENUITEM_UPG);
  ASSERT_FALSE(upgrade.Files().empty()) << "the upgrade sent nothing";
  ASSERT_GE(dialogs.messages.size(), 2u);
  EXPECT_EQ(dialogs.messages[1], "Files downloaded successfully.\nWould you like to restart the adapter?");
  const std::string told = "Error: Files downloaded, but the adaptor could not be restarted";
  EXPECT_EQ(Status(0), wxString(told));
  EXPECT_EQ(dialogs.messages.back(), told);
  EXPECT_EQ(restarts->Restarts(kK3), 0u);
  EXPECT_EQ(restarts->Restarts(kK7), 0u);
  EXPECT_EQ(WritesToLocal(), 0u);
}

}  // namespace
}  // namespace enginetest

int main(int argc, char** argv) { return testsupport::RunNetnsWxTests(argc, argv); }
