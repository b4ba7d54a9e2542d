// The status-bar helper on a real frame: the field each text goes to, the boxes that follow failures,
// authorisation and key-exchange results, and the texts measured again only when they or the bar's
// width changed.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include <wx/frame.h>
#include <wx/statusbr.h>

#include "StatusBarHelper.h"
#include "support/wx_test_support.h"

namespace {

// TearDown destroys the helper before the frame, so the singleton is no longer bound to a bar that
// is being destroyed.
class ViewStatusBarGuiTest : public testing::Test {
 protected:
  void SetUp() override {
    frame = new wxFrame(nullptr, wxID_ANY, "main");
    bar = frame->CreateStatusBar(2);
    // Create has no effect while an instance exists (see OneInstanceUntilDestroyed), so each test
    // depends on the previous TearDown's Destroy for this call to bind the new bar.
    StatusBarHelper::Create(bar);
  }
  void TearDown() override {
    StatusBarHelper::Destroy();
    frame->Destroy();
  }
  wxString Field(int n) const { return bar->GetStatusText(n); }

  wxFrame* frame = nullptr;
  wxStatusBar* bar = nullptr;
  // The recorder keeps each box shown, in order, with its message, caption and style.
  testsupport::DialogRecorder boxes;
};

TEST_F(ViewStatusBarGuiTest, TreeActionFailureWritesAndShowsAWarningBox) {
  // A failed action gets both the field text and a warning box with OK and an empty caption.
  StatusBar_SetStatusText(ITreeItemActionsHandler::EXIT_CODE_FAILED);
  EXPECT_EQ(Field(0), wxString("Operation failed"));
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].message, wxString("Operation failed"));
  EXPECT_EQ(boxes.shown[0].caption, wxString(""));
  EXPECT_TRUE(boxes.shown[0].style & wxICON_WARNING);
  EXPECT_TRUE(boxes.shown[0].style & wxOK);

  // A cancelled action writes its text but shows no box, so the count stays at one.
  StatusBar_SetStatusText(ITreeItemActionsHandler::EXIT_CODE_CANCELLED);
  EXPECT_EQ(Field(0), wxString("Operation cancelled by the user"));
  EXPECT_EQ(boxes.shown.size(), 1u);
  StatusBar_SetStatusText(static_cast<ITreeItemActionsHandler::ExitCode>(4));
  EXPECT_EQ(Field(0), wxString("Operation cancelled by the user"));  // unchanged
}

TEST_F(ViewStatusBarGuiTest, UpgradeResults) {
  // Code 15 gives the same text as code 0, and the extra text argument does not reach the field.
  StatusBar_SetStatusText(upgrade_utils::EXIT_DONE_15, "ignored");
  EXPECT_EQ(Field(0), wxString("Operation done"));
  EXPECT_TRUE(boxes.shown.empty());
  // Code 25 has no entry in the upgrade table, so neither the field nor the boxes change.
  StatusBar_SetStatusText(static_cast<upgrade_utils::tE_ExitCode>(25), "");
  EXPECT_EQ(Field(0), wxString("Operation done"));  // 25 changes nothing
  EXPECT_TRUE(boxes.shown.empty());
  StatusBar_SetStatusText(upgrade_utils::EXIT_TR069_NOT_FOUND, "");
  EXPECT_EQ(Field(0), wxString("Warning: TR-069 entity it is not found.\nPlease try again."));
  ASSERT_EQ(boxes.shown.size(), 1u);
  // The box message is exactly the field text, line break included.
  EXPECT_EQ(boxes.shown[0].message, Field(0));
}

TEST_F(ViewStatusBarGuiTest, AuthorisationAndKeyExchangeShowTheirTextInABox) {
  // Every authorisation result opens a box, even "Started".
  StatusBar_SetStatusText(engine_app::AUTHORIZE_CNF_STARTED);
  EXPECT_EQ(Field(0), wxString("Authorization Started"));
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].message, wxString("Authorization Started"));
  EXPECT_EQ(boxes.shown[0].caption, wxString(""));

  // Unlike an unknown tree-action code, an unknown authorisation code clears the field and still
  // shows an empty box.
  StatusBar_SetStatusText(static_cast<engine_app::tE_AUTHORIZE_CNF>(9));
  EXPECT_EQ(Field(0), wxString(""));  // cleared
  ASSERT_EQ(boxes.shown.size(), 2u);
  EXPECT_EQ(boxes.shown[1].message, wxString(""));

  // Key-exchange boxes carry the caption "UKE", while the other boxes have an empty one.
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
  // Built from a station, the item's address is written lowercase and colon-separated.
  TreeItem item(station);
  StatusBar_ConnectToDevice(&item);
  EXPECT_EQ(Field(0), wxString("Adapter 00:13:d7:aa:bb:cc authenticated"));
  StatusBar_DiscoveredDevice("0a:1b:2c:3d:4e:5f");
  EXPECT_EQ(Field(0), wxString("Adapter 0a:1b:2c:3d:4e:5f connected"));
  StatusBar_DisconnectedDevice("0a:1b:2c:3d:4e:5f");
  EXPECT_EQ(Field(0), wxString("Adapter 0a:1b:2c:3d:4e:5f disconnected"));
  StatusBar_ConnectToDevice(std::string("11:22:33:44:55:66"));
  EXPECT_EQ(Field(0), wxString("Adapter 11:22:33:44:55:66 authenticated"));
  // The customisation text goes to field 1 alone and leaves the status in field 0 as it was.
  StatusBarHelper::GetInstance()->SetCustomStatusText("Customizing Adapter");
  EXPECT_EQ(Field(1), wxString("Customizing Adapter"));
  EXPECT_EQ(Field(0), wxString("Adapter 11:22:33:44:55:66 authenticated"));
}

// A status bar that counts how often a text is measured on it.
class MeasuringBar : public wxStatusBar {
 public:
  using wxStatusBar::wxStatusBar;
  mutable int measured = 0;

 protected:
  void DoGetTextExtent(const wxString& text, int* x, int* y, int* descent, int* leading,
                       const wxFont* font) const override {
    ++measured;
    wxStatusBar::DoGetTextExtent(text, x, y, descent, leading, font);
  }
};

// The tree sets the same status at every tick of the frame's timer: the fields are fitted again only
// when a text or the bar's width changed.
TEST(ViewStatusBarFit, TextsAreMeasuredOnlyWhenTheyOrTheWidthChange) {
  // This test runs outside the fixture, so any earlier helper is destroyed first; otherwise Create
  // would not bind this bar.
  StatusBarHelper::Destroy();
  auto* frame = new wxFrame(nullptr, wxID_ANY, "main", wxDefaultPosition, wxSize(900, 400));
  auto* bar = new MeasuringBar(frame, wxID_ANY);
  bar->SetFieldsCount(2);
  frame->SetStatusBar(bar);
  StatusBarHelper::Create(bar);
  StatusBarHelper* helper = StatusBarHelper::GetInstance();

  struct Step {
    const char* what;
    std::function<void()> act;
    bool measures;
  };
  const std::vector<Step> steps = {
      {"a first status", [] { StatusBar_ConnectToDevice(std::string("11:22:33:44:55:66")); }, true},
      {"the same status again", [] { StatusBar_ConnectToDevice(std::string("11:22:33:44:55:66")); }, false},
      {"and again", [] { StatusBar_ConnectToDevice(std::string("11:22:33:44:55:66")); }, false},
      {"a customisation text", [helper] { helper->SetCustomStatusText("Customizing Adapter"); }, true},
      {"the same customisation text", [helper] { helper->SetCustomStatusText("Customizing Adapter"); }, false},
      {"another status", [] { StatusBar_DiscoveredDevice("0a:1b:2c:3d:4e:5f"); }, true},
      {"the same status after the frame was widened",
       [frame] {
         // Widening the frame changes the bar's width, so even an unchanged text is measured
         // again.
         frame->SetSize(wxSize(1200, 400));
         StatusBar_DiscoveredDevice("0a:1b:2c:3d:4e:5f");
       },
       true},
      {"the same status once more", [] { StatusBar_DiscoveredDevice("0a:1b:2c:3d:4e:5f"); }, false},
  };
  for (const Step& step : steps) {
    const int before = bar->measured;
    step.act();
    // The test compares whether the count grew, not by how much.
    EXPECT_EQ(bar->measured > before, step.measures) << step.what;
  }
  EXPECT_EQ(bar->GetStatusText(0), wxString("Adapter 0a:1b:2c:3d:4e:5f connected"));
  StatusBarHelper::Destroy();
  frame->Destroy();
}

TEST_F(ViewStatusBarGuiTest, OneInstanceUntilDestroyed) {
  StatusBarHelper* first = StatusBarHelper::GetInstance();
  // Create(nullptr) does not replace the helper that exists.
  StatusBarHelper::Create(nullptr);  // an instance exists: nothing happens
  EXPECT_EQ(StatusBarHelper::GetInstance(), first);
  StatusBarHelper::Destroy();
  EXPECT_EQ(StatusBarHelper::GetInstance(), nullptr);
  StatusBar_SetStatusText("nobody listens");  // no instance: no crash
  // The box is recorded even though no helper exists.
  StatusBar_MsgBoxFailed("still shown");      // the box needs no status bar
  ASSERT_EQ(boxes.shown.size(), 1u);
  // The new helper has no bar, and the fixture's bar is no longer bound to a helper, so field 0
  // keeps its empty text.
  StatusBarHelper::Create(nullptr);  // a helper without a bar writes nowhere
  StatusBar_SetStatusText("nowhere");
  EXPECT_EQ(Field(0), wxString(""));
}

}  // namespace
