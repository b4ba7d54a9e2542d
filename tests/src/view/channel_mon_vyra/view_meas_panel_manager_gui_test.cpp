// The Measurements panel as the main frame makes it, over the registration manager, with a scripted
// authenticated station and the tests' viewers: registering sends the requests and hands the
// registration to the manager, which opens one viewer however often the same registration is made.
#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/grid.h>
#include <wx/radiobox.h>
#include <wx/textctrl.h>
#include <wx/weakref.h>

#include "CHMRegisterMeasVyra.h"
#include "CHMUnregisterMeasVyra.h"
#include "MeasHandlerVyra.h"
#include "gui_wait.h"
#include "scripted_vyra_actions.h"
#include "support/wx_test_support.h"
#include "test_viewers.h"

namespace {

class MeasPanelOverManager : public ::testing::Test {
 protected:
  // Each test takes the manager singleton here, and TearDown calls MeasHandlerVyra::Destroy after
  // it.
  void SetUp() override { manager = MeasHandlerVyra::GetInstance(); }
  // The windows and the viewers are gone before the next test.
  void TearDown() override {
    // wxWidgets deletes destroyed frames only later, when idle, so weak references are taken
    // first; RunUntil then waits until every one of them has turned null.
    wxWeakRef<wxFrame> panelRef(panel), unregRef(unreg);
    std::vector<wxWeakRef<wxFrame>> viewers;
    std::vector<MeasHandlerVyra::tS_MeasVyraRegistered> list;
    // The viewers' pointers are gathered while the manager still holds the registrations, before
    // MeasHandlerVyra::Destroy below.
    manager->GetRegisteredMeasures(list);
    for (const auto& r : list) viewers.emplace_back(r.viewer);
    if (panel) panel->Destroy();
    if (unreg) unreg->Destroy();
    MeasHandlerVyra::Destroy();
    EXPECT_TRUE(vyratest::RunUntil([&] {
      for (const auto& v : viewers) {
        if (v) return false;
      }
      return !panelRef && !unregRef;
    }));
  }
  // Sends the click straight to the button's handler, so the panel acts before Press returns; an
  // ASSERT failure here leaves only this helper, not the test.
  void Press(wxWindow* window, long id) {
    auto* button = dynamic_cast<wxButton*>(wxWindow::FindWindowById(id, window));
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->IsEnabled());
    wxCommandEvent click(wxEVT_BUTTON, static_cast<int>(id));
    click.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(click);
  }

  vyratest::ScriptedVyraActions sta;
  vyratest::TestViewerTable table{{chmon::SNR_MEASURE}, {chmon::FFT_MEASURE}};
  MeasHandlerVyra* manager = nullptr;
  CHMRegisterMeasVyra* panel = nullptr;
  CHMUnregisterMeasVyra* unreg = nullptr;
};

TEST_F(MeasPanelOverManager, SameRegistrationTwiceSendsTwiceAndOpensOneViewer) {
  panel = new CHMRegisterMeasVyra(manager, nullptr);
  unreg = new CHMUnregisterMeasVyra(manager, nullptr);
  EXPECT_FALSE(panel->IsShown());
  EXPECT_FALSE(unreg->IsShown());
  panel->Show(true);
  auto* typed = dynamic_cast<wxTextCtrl*>(wxWindow::FindWindowById(CHMRegisterMeasVyra::ID_TEXTCTRL2, panel));
  typed->SetValue("00:0B:3C:00:00:0A");
  Press(panel, CHMRegisterMeasVyra::ID_BUTTON1);
  Press(panel, CHMRegisterMeasVyra::ID_BUTTON1);
  // Each press sends four register requests with codes 0, 10, 16 and 17, even when the same
  // registration already exists, so two presses give eight.
  EXPECT_EQ(sta.Codes("register"), (std::vector<int>{0, 10, 16, 17, 0, 10, 16, 17}));
  // The second, identical registration adds no entry and no second viewer.
  ASSERT_EQ(manager->Count(), 1u);
  std::vector<MeasHandlerVyra::tS_MeasVyraRegistered> list;
  manager->GetRegisteredMeasures(list);
  ASSERT_NE(list[0].viewer, nullptr);
  EXPECT_TRUE(list[0].viewer->IsShown());
  // The MAC typed in upper case is stored in lower case.
  EXPECT_EQ(list[0].remoteMac, "00:0b:3c:00:00:0a");
  EXPECT_EQ(list[0].targetMac, "00:0b:3c:00:00:01");
  EXPECT_EQ(list[0].intervalMask, 0xFF);
  EXPECT_EQ(manager->GetfwReqIntervalMask(chmon::SNR_MEASURE), 0xFF);

  auto* grid = dynamic_cast<wxGrid*>(wxWindow::FindWindowById(CHMRegisterMeasVyra::ID_GRID1, panel));
  ASSERT_EQ(grid->GetNumberRows(), 1);
  EXPECT_EQ(grid->GetCellValue(0, 0), "00:0b:3c:00:00:01");
  EXPECT_EQ(grid->GetCellValue(0, 3), "(1 1 1 1 1 1 1 1)");

  // FFT: no peer; the unregister window shows both rows when shown.
  Press(panel, CHMRegisterMeasVyra::ID_BUTTON1);  // the same SNR once more
  // Cleared so that only the FFT press below is counted.
  sta.calls.clear();
  wxRadioBox* box = dynamic_cast<wxRadioBox*>(wxWindow::FindWindowById(CHMRegisterMeasVyra::ID_RADIOBOX1, panel));
  // SetSelection raises no event, so a wxEVT_RADIOBOX carrying the choice 3 is processed by hand
  // for the panel to switch its type.
  box->SetSelection(3);
  wxCommandEvent pick(wxEVT_RADIOBOX, static_cast<int>(CHMRegisterMeasVyra::ID_RADIOBOX1));
  pick.SetInt(3);
  pick.SetEventObject(box);
  box->GetEventHandler()->ProcessEvent(pick);
  Press(panel, CHMRegisterMeasVyra::ID_BUTTON1);
  // The FFT registration sends a single request: code 2 with a period of 2000.
  ASSERT_EQ(sta.calls.size(), 1u);
  EXPECT_EQ(sta.calls[0].code, 2);
  EXPECT_EQ(sta.calls[0].period, 2000);
  EXPECT_EQ(manager->Count(), 2u);
  unreg->Show(true);
  auto* unregGrid = dynamic_cast<wxGrid*>(wxWindow::FindWindowById(CHMUnregisterMeasVyra::ID_GRID1, unreg));
  // Row 1 is the FFT registration, with "-" in column 1.
  ASSERT_EQ(unregGrid->GetNumberRows(), 2);
  EXPECT_EQ(unregGrid->GetCellValue(1, 2), "FFT");
  EXPECT_EQ(unregGrid->GetCellValue(1, 1), "-");
}

}  // namespace
