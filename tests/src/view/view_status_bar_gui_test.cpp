// The status-bar helper on a real frame: the field each text goes to, and the boxes that follow
// failures, authorisation and key-exchange results.
#include <gtest/gtest.h>

#include <algorithm>

#include <wx/frame.h>
#include <wx/statusbr.h>

#include "StatusBarHelper.h"
#include "support/wx_test_support.h"

namespace {

class ViewStatusBarGuiTest : public testing::Test {
 protected:
  void SetUp() override {
    frame = new wxFrame(nullptr, wxID_ANY, "main");
    bar = frame->CreateStatusBar(2);
    StatusBarHelper::Create(bar);
  }
  void TearDown() override {
    StatusBarHelper::Destroy();
    frame->Destroy();
  }
  wxString Field(int n) const { return bar->GetStatusText(n); }

  wxFrame* frame = nullptr;
  wxStatusBar* bar = nullptr;
  testsupport::DialogRecorder boxes;
};

TEST_F(ViewStatusBarGuiTest, TreeActionFailureWritesAndShowsAWarningBox) {
  StatusBar_SetStatusText(ITreeItemActionsHandler::EXIT_CODE_FAILED);
  EXPECT_EQ(Field(0), wxString("Operation failed"));
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].message, wxString("Operation failed"));
  EXPECT_EQ(boxes.shown[0].caption, wxString(""));
  EXPECT_TRUE(boxes.shown[0].style & wxICON_WARNING);
  EXPECT_TRUE(boxes.shown[0].style & wxOK);

  StatusBar_SetStatusText(ITreeItemActionsHandler::EXIT_CODE_CANCELLED);
  EXPECT_EQ(Field(0), wxString("Operation cancelled by the user"));
  EXPECT_EQ(boxes.shown.size(), 1u);
  StatusBar_SetStatusText(static_cast<ITreeItemActionsHandler::ExitCode>(4));
  EXPECT_EQ(Field(0), wxString("Operation cancelled by the user"));  // unchanged
}

TEST_F(ViewStatusBarGuiTest, UpgradeResults) {
  StatusBar_SetStatusText(upgrade_utils::EXIT_DONE_15, "ignored");
  EXPECT_EQ(Field(0), wxString("Operation done"));
  EXPECT_TRUE(boxes.shown.empty());
  StatusBar_SetStatusText(static_cast<upgrade_utils::tE_ExitCode>(25), "");
  EXPECT_EQ(Field(0), wxString("Operation done"));  // 25 changes nothing
  EXPECT_TRUE(boxes.shown.empty());
  StatusBar_SetStatusText(upgrade_utils::EXIT_TR069_NOT_FOUND, "");
  EXPECT_EQ(Field(0), wxString("Warning: TR-069 entity it is not found.\nPlease try again."));
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].message, Field(0));
}

TEST_F(ViewStatusBarGuiTest, AuthorisationAndKeyExchangeShowTheirTextInABox) {
  StatusBar_SetStatusText(engine_app::AUTHORIZE_CNF_STARTED);
  EXPECT_EQ(Field(0), wxString("Authorization Started"));
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].message, wxString("Authorization Started"));
  EXPECT_EQ(boxes.shown[0].caption, wxString(""));

  StatusBar_SetStatusText(static_cast<engine_app::tE_AUTHORIZE_CNF>(9));
  EXPECT_EQ(Field(0), wxString(""));  // cleared
  ASSERT_EQ(boxes.shown.size(), 2u);
  EXPECT_EQ(boxes.shown[1].message, wxString(""));

  const engine_app::tE_uke_cmd_status timeout = 2;
  StatusBar_SetStatusText(timeout);
  EXPECT_EQ(Field(0), wxString("Operation Timeout"));
  ASSERT_EQ(boxes.shown.size(), 3u);
  EXPECT_EQ(boxes.shown[2].caption, wxString("UKE"));
}

TEST_F(ViewStatusBarGuiTest, StationTextsAndTheCustomisationField) {
  engine_app::tS_DiscoveredSTA station;
  const uint8_t mac[6] = {0x00, 0x13, 0xD7, 0xAA, 0xBB, 0xCC};
  std::copy(mac, mac + 6, station.mac);
  TreeItem item(station);
  StatusBar_ConnectToDevice(&item);
  EXPECT_EQ(Field(0), wxString("Adapter 00:13:d7:aa:bb:cc authenticated"));
  StatusBar_DiscoveredDevice("0a:1b:2c:3d:4e:5f");
  EXPECT_EQ(Field(0), wxString("Adapter 0a:1b:2c:3d:4e:5f connected"));
  StatusBar_DisconnectedDevice("0a:1b:2c:3d:4e:5f");
  EXPECT_EQ(Field(0), wxString("Adapter 0a:1b:2c:3d:4e:5f disconnected"));
  StatusBar_ConnectToDevice(std::string("11:22:33:44:55:66"));
  EXPECT_EQ(Field(0), wxString("Adapter 11:22:33:44:55:66 authenticated"));
  StatusBarHelper::GetInstance()->SetCustomStatusText("Customizing Adapter");
  EXPECT_EQ(Field(1), wxString("Customizing Adapter"));
  EXPECT_EQ(Field(0), wxString("Adapter 11:22:33:44:55:66 authenticated"));
}

TEST_F(ViewStatusBarGuiTest, OneInstanceUntilDestroyed) {
  StatusBarHelper* first = StatusBarHelper::GetInstance();
  StatusBarHelper::Create(nullptr);  // an instance exists: nothing happens
  EXPECT_EQ(StatusBarHelper::GetInstance(), first);
  StatusBarHelper::Destroy();
  EXPECT_EQ(StatusBarHelper::GetInstance(), nullptr);
  StatusBar_SetStatusText("nobody listens");  // no instance: no crash
  StatusBar_MsgBoxFailed("still shown");      // the box needs no status bar
  ASSERT_EQ(boxes.shown.size(), 1u);
  StatusBarHelper::Create(nullptr);  // a helper without a bar writes nowhere
  StatusBar_SetStatusText("nowhere");
  EXPECT_EQ(Field(0), wxString(""));
}

}  // namespace
