// The "View Measure" dialog under a display, run modally as the main frame's "View Measure..." command
// runs it and answered by button clicks from inside its loop: its layout, each of its 17 labels making
// an offline viewer of its type through the type-to-viewer table (with the registration the dialog
// fills), "HVTK3A" asking for the K3 viewer whatever the type, and "Cancel" opening nothing.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/radiobox.h>

#include "CHMViewMeasSelect.h"
#include "VyraViewerTable.h"
#include "gui_wait.h"
#include "support/wx_test_support.h"
#include "test_viewers.h"
#include "wxPlotCtrlFrameBase.h"
#include "support/wx_wait.h"

namespace {

// What the user does in the dialog before clicking.
struct Choice {
  int chip = 0;  // 0 "HVTK7A", 1 "HVTK3A"
  int type = 0;  // index of the type label
  bool alternatePaths = false;
  bool ok = true;
};

// Runs the dialog modally as the main frame does; the clicks come from inside its loop.
struct DialogRun {
  int returned = -99;
  bool showK3Viewer = false;
  wxPlotCtrlFrameBase* viewer = nullptr;
};

void Click(wxButton* button) {
  wxCommandEvent click(wxEVT_BUTTON, button->GetId());
  click.SetEventObject(button);
  button->GetEventHandler()->ProcessEvent(click);
}

DialogRun RunDialog(const Choice& c) {
  CHMViewMeasSelect dialog(nullptr);
  wxTheApp->CallAfter([&dialog, c] {
    dialog.GetChipRadioBox()->SetSelection(c.chip);
    dialog.GetTypeRadioBox()->SetSelection(c.type);
    dialog.GetAlternatePathsCheckBox()->SetValue(c.alternatePaths);
    Click(c.ok ? dialog.GetOkButton() : dialog.GetCancelButton());
  });
  DialogRun r;
  {
    testsupport::ModalBound bound("the View Measure dialog");
    r.returned = dialog.ShowModal();
  }
  r.showK3Viewer = dialog.showK3Viewer;
  r.viewer = dialog.GetLastViewer();
  return r;
}

std::set<wxWindow*> TopLevels() { return std::set<wxWindow*>(wxTopLevelWindows.begin(), wxTopLevelWindows.end()); }

// The registrations the table was asked for.
struct Asked {
  MeasHandlerVyra::tS_MeasVyraRegistered registration;
  std::string targetMac;
  bool offline = false;
};

class ViewMeasSelectGui : public ::testing::Test {
 protected:
  void TearDown() override {
    for (wxFrame* f : made) f->Destroy();
    vyratest::RunUntil([] { return wxPlotCtrlFrameBase::RunningPlaybackThreads() == 0; });
    wxTheApp->ProcessIdle();
    EXPECT_EQ(testsupport::WxAssertCount(), asserts);
  }
  std::vector<wxFrame*> made;
  int asserts = testsupport::WxAssertCount();
};

TEST_F(ViewMeasSelectGui, Layout) {
  CHMViewMeasSelect dialog(nullptr);
  EXPECT_EQ(dialog.GetTitle(), "View Measure");
  EXPECT_EQ(dialog.GetChipRadioBox()->GetLabel(), "Measurement origin chip");
  ASSERT_EQ(dialog.GetChipRadioBox()->GetCount(), 2u);
  EXPECT_EQ(dialog.GetChipRadioBox()->GetString(0), "HVTK7A");
  EXPECT_EQ(dialog.GetChipRadioBox()->GetString(1), "HVTK3A");
  EXPECT_EQ(dialog.GetChipRadioBox()->GetSelection(), 0);
  EXPECT_EQ(dialog.GetAlternatePathsCheckBox()->GetLabel(), "Add Alternate Paths");
  EXPECT_FALSE(dialog.GetAlternatePathsCheckBox()->GetValue());
  wxRadioBox* types = dialog.GetTypeRadioBox();
  EXPECT_EQ(types->GetLabel(), "Measurement type");
  const std::vector<std::string> expected = {"SNR",        "CFR Module", "CFR Phase",  "FFT",      "Bit Loading Rx",
                                             "Bit Loading Tx", "PRCD TM Rx", "PRCD TM Tx", "BLER stats", "PRCD Rx",
                                             "Overview",   "Data Curve", "Data Histo", "Data Log", "FLR stats",
                                             "AMAP Vector", "Sniffer"};
  ASSERT_EQ(types->GetCount(), expected.size());
  for (unsigned i = 0; i < types->GetCount(); ++i) EXPECT_EQ(types->GetString(i), expected[i]);
  EXPECT_EQ(types->GetSelection(), 0);
  EXPECT_EQ(types->GetColumnCount(), 4u);
  EXPECT_EQ(dialog.GetOkButton()->GetLabel(), "Ok");
  EXPECT_EQ(dialog.GetCancelButton()->GetLabel(), "Cancel");
  EXPECT_FALSE(dialog.showK3Viewer);
}

TEST_F(ViewMeasSelectGui, EachLabelAsksTheTableForAnOfflineViewerOfItsType) {
  // The table's makers replaced by recording ones, so that the registration the dialog fills is seen.
  std::vector<Asked> asked;
  std::vector<chmon::ChannelMeasureType> types;
  for (size_t i = 0; i < CHMViewMeasSelect::kChoiceCount; ++i) types.push_back(CHMViewMeasSelect::kChoices[i].type);
  for (chmon::ChannelMeasureType t : types)
    SetVyraViewerMakerForTesting(t, [&asked](MeasHandlerVyra::tS_MeasVyraRegistered r, const std::string& mac,
                                             bool offline) -> wxPlotCtrlFrameBase* {
      asked.push_back({r, mac, offline});
      return new vyratest::PlainTestViewer(r, mac, offline);
    });
  for (size_t i = 0; i < CHMViewMeasSelect::kChoiceCount; ++i) {
    SCOPED_TRACE(CHMViewMeasSelect::kChoices[i].label);
    const bool alternate = i % 2 == 1;
    const DialogRun r = RunDialog({0, static_cast<int>(i), alternate, true});
    EXPECT_EQ(r.returned, 0);
    EXPECT_FALSE(r.showK3Viewer);
    ASSERT_EQ(asked.size(), i + 1);
    const Asked& a = asked.back();
    EXPECT_EQ(a.registration.type, CHMViewMeasSelect::kChoices[i].type);
    EXPECT_EQ(a.registration.remoteMac, "");
    EXPECT_EQ(a.registration.targetMac, "");
    EXPECT_EQ(a.registration.intervalMask, 255);
    EXPECT_EQ(a.registration.reportPeriod, 1000);
    EXPECT_EQ(a.registration.addPath2, alternate ? 1 : 0);
    EXPECT_EQ(a.targetMac, "Viewer");
    EXPECT_TRUE(a.offline);
    ASSERT_NE(r.viewer, nullptr);
    made.push_back(r.viewer);
    EXPECT_TRUE(r.viewer->IsShown());
  }
  for (chmon::ChannelMeasureType t : types) SetVyraViewerMakerForTesting(t, nullptr);
}

TEST_F(ViewMeasSelectGui, EachLabelOpensItsOwnViewerOffline) {
  // The viewers themselves: every label whose type has its viewer opens it, titled as an offline
  // viewer, of the label's type, naming "Viewer" as the target.
  int opened = 0;
  for (size_t i = 0; i < CHMViewMeasSelect::kChoiceCount; ++i) {
    const CHMViewMeasSelect::Choice& choice = CHMViewMeasSelect::kChoices[i];
    SCOPED_TRACE(choice.label);
    const std::set<wxWindow*> before = TopLevels();
    const DialogRun r = RunDialog({0, static_cast<int>(i), true, true});
    ASSERT_TRUE(HasVyraViewer(choice.type));
    ASSERT_NE(r.viewer, nullptr);
    made.push_back(r.viewer);
    ++opened;
    EXPECT_EQ(before.count(r.viewer), 0u);
    EXPECT_TRUE(r.viewer->IsShown());
    EXPECT_TRUE(r.viewer->GetTitle().EndsWith(" Offline Viewer")) << r.viewer->GetTitle();
    EXPECT_EQ(r.viewer->measType, choice.type);
    EXPECT_EQ(r.viewer->targetMac, "Viewer");
    EXPECT_TRUE(r.viewer->offline);
    EXPECT_EQ(r.viewer->remoteMac, "");
    EXPECT_EQ(r.viewer->addPath2, 1);
  }
  EXPECT_EQ(opened, 17);  // every type offered has its viewer
}

TEST_F(ViewMeasSelectGui, K3ChipAsksForTheK3ViewerWhateverTheType) {
  for (int type : {0, 9, 16}) {
    SCOPED_TRACE(type);
    const std::set<wxWindow*> before = TopLevels();
    const DialogRun r = RunDialog({1, type, true, true});
    EXPECT_EQ(r.returned, 0);
    EXPECT_TRUE(r.showK3Viewer);
    EXPECT_EQ(r.viewer, nullptr);
    vyratest::RunUntil([] { return true; });
    for (wxWindow* w : TopLevels()) EXPECT_TRUE(before.count(w) || dynamic_cast<CHMViewMeasSelect*>(w)) << w->GetName();
  }
}

TEST_F(ViewMeasSelectGui, CancelOpensNothing) {
  for (int chip : {0, 1}) {
    const std::set<wxWindow*> before = TopLevels();
    const DialogRun r = RunDialog({chip, 16, false, false});
    EXPECT_FALSE(r.showK3Viewer);
    EXPECT_EQ(r.viewer, nullptr);
    EXPECT_EQ(wxPlotCtrlFrameBase::RunningPlaybackThreads(), 0);
    for (wxWindow* w : TopLevels()) EXPECT_TRUE(before.count(w) || dynamic_cast<CHMViewMeasSelect*>(w));
  }
}

}  // namespace
