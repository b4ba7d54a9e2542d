// The information pages' widgets: grid set-up and filling, the Version page rewritten only for another
// adapter or build, and reset on every failed query.
#include <gtest/gtest.h>

#include <functional>

#include <wx/frame.h>
#include <wx/grid.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "AppEnv.h"
#include "InfoPages.h"
#include "fake_engine_wrapper.h"

namespace {

class InfoPagesGuiTest : public testing::Test {
 protected:
  void SetUp() override {
    env = AppEnv::GetInstance();
    frame = new wxFrame(nullptr, wxID_ANY, "Pages");
    frame->Show();
  }
  void TearDown() override {
    frame->Destroy();
    AppEnv::ReleaseInstance();
  }
  AppEnv* env = nullptr;
  wxFrame* frame = nullptr;
  FakeEngineWrapper engine;
};

TEST_F(InfoPagesGuiTest, GridsSetUpFilledAndEmptied) {
  auto* grid = new wxGrid(frame, wxID_ANY);
  info_pages::SetUpGrid(grid, "Link type");
  EXPECT_EQ(grid->GetNumberRows(), 0);
  ASSERT_EQ(grid->GetNumberCols(), 3);
  EXPECT_EQ(grid->GetColLabelValue(0), "Adapter Name");
  EXPECT_EQ(grid->GetColLabelValue(1), "MAC");
  EXPECT_EQ(grid->GetColLabelValue(2), "Link type");
  EXPECT_EQ(grid->GetRowLabelSize(), 1);

  info_pages::FillGrid(grid, {{"Hall", "00:b0:52:00:00:03", "Direct on the same network"}, {"", "m", "t"}}, true);
  ASSERT_EQ(grid->GetNumberRows(), 2);
  EXPECT_EQ(grid->GetCellValue(0, 0), "Hall");
  EXPECT_EQ(grid->GetCellValue(1, 0), "");
  EXPECT_EQ(grid->GetCellValue(0, 2), "Direct on the same network");
  for (int c = 0; c < 3; ++c) EXPECT_TRUE(grid->IsReadOnly(0, c));
  int h = 0, v = 0;
  grid->GetCellAlignment(1, 1, &h, &v);
  EXPECT_EQ(h, wxALIGN_CENTRE);
  EXPECT_EQ(v, wxALIGN_CENTRE);
  info_pages::FillGrid(grid, {{"x", "y", "z"}}, true);
  EXPECT_EQ(grid->GetNumberRows(), 1) << "rows are replaced, not added";
  EXPECT_EQ(grid->GetCellValue(0, 0), "x");

  // No station information: the handlers leave their grids empty.
  auto* rates = new wxGrid(frame, wxID_ANY);
  PhyRatesTabHandler phy(rates, &engine);
  EXPECT_EQ(rates->GetColLabelValue(2), "Link Quailty (Tx/Rx)");
  phy.Update();
  EXPECT_EQ(rates->GetNumberRows(), 0);
  auto* nodes = new wxGrid(frame, wxID_ANY);
  VisibleNodesTabHandler visible(nodes, &engine);
  visible.Update();
  EXPECT_EQ(nodes->GetNumberRows(), 0);
  phy.Reset();
  visible.Reset();
}

TEST_F(InfoPagesGuiTest, VersionPageFollowsAdapterAndBuild) {
  auto* text = new wxTextCtrl(frame, wxID_ANY, "", wxDefaultPosition, wxDefaultSize, wxTE_MULTILINE);
  VersioningTabHandler page(text, &engine);
  engine.authenticated = true;
  engine.authMac = "00:b0:52:00:00:01";
  engine.authBytes[5] = 1;
  engine.chipLineKnown = true;
  engine.chipLine = engine_app::CHIP_LINE_OLDER_0;
  engine.versioningKnown = true;
  engine.versioning.word[2] = (3u << 20) | 41394;
  engine.versioning.build_text = "build A";

  page.Update();
  EXPECT_EQ(text->GetValue(), "Versioning Information:\n\tFirmware Version: 41394 (branch: 3)");

  // Same adapter and build: the page is not rewritten, so the user's selection survives.
  text->SetSelection(0, 10);
  engine.versioning.word[2] = 1;
  page.Update();
  long from = 0, to = 0;
  text->GetSelection(&from, &to);
  EXPECT_EQ(from, 0);
  EXPECT_EQ(to, 10);
  EXPECT_EQ(text->GetValue(), "Versioning Information:\n\tFirmware Version: 41394 (branch: 3)");

  engine.versioning.build_text = "build B";
  engine.versioning.firmware_kind_word = 1;
  engine.versioning.option_word0 = 0x020106;
  page.Update();
  EXPECT_EQ(text->GetValue(), "Versioning Information:\n\tFirmware Version: 2.1.6 (SVN Rev: 1 branch: 0)");

  engine.authBytes[5] = 2;  // another adapter with the same build
  engine.versioning.word[2] = 7;
  page.Update();
  EXPECT_EQ(text->GetValue(), "Versioning Information:\n\tFirmware Version: 2.1.6 (SVN Rev: 7 branch: 0)");

  struct Failure {
    const char* what;
    std::function<void()> apply;
  };
  const Failure failures[] = {
      {"not authenticated", [&] { engine.authenticated = false; }},
      {"chip line unreadable", [&] { engine.chipLineKnown = false; }},
      {"chip line not determined", [&] { engine.chipLine = engine_app::CHIP_LINE_UNKNOWN; }},
      {"versioning unreadable", [&] { engine.versioningKnown = false; }},
  };
  for (const Failure& f : failures) {
    SCOPED_TRACE(f.what);
    FakeEngineWrapper saved = engine;
    f.apply();
    page.Update();
    EXPECT_EQ(text->GetValue(), "");
    engine = saved;
    page.Update();  // back again: the page is built anew
    EXPECT_EQ(text->GetValue(), "Versioning Information:\n\tFirmware Version: 2.1.6 (SVN Rev: 7 branch: 0)");
  }
  page.Reset();
  EXPECT_EQ(text->GetValue(), "");
}

TEST_F(InfoPagesGuiTest, TrackerLabelsReset) {
  TrackerInfoHandler::ui_controls_t controls;
  controls.trackerStatus = new wxStaticText(frame, wxID_ANY, "on");
  controls.exactPeriod = new wxStaticText(frame, wxID_ANY, "5 s");
  TrackerInfoHandler tracker(controls);
  tracker.ResetLabels();
  EXPECT_EQ(controls.trackerStatus->GetLabel(), "");
  EXPECT_EQ(controls.exactPeriod->GetLabel(), "");
  TrackerInfoHandler({}).ResetLabels();  // no labels: nothing to do
}

}  // namespace
