// Whose window each box is: the message boxes, questions and prompts of the paths that showed their box
// for the main frame while the user was in a modal window (a window manager then raised the disabled
// main frame over that window), driven as the user drives them on the started frame, with the windows
// opened over the frame as its launchers open them. Each box must belong to the window the user was in,
// and so must the busy window shown before it.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include <wx/button.h>
#include <wx/grid.h>
#include <wx/radiobox.h>

#include "AMAPHelpers.h"
#include "AMAPK7Wnd.h"
#include "AuthHelper.h"
#include "BusyWait.h"
#include "ParamDescriptorLib.h"
#include "SelectDefaultAMAPK7Wnd.h"
#include "TR069CFGWnd.h"
#include "common_ui.h"
#include "frame_commands_fixture.h"
#include "support/wx_test_support.h"
#include "viewApp.h"
#include "../windows/fixture_image_support.h"
#include "../windows/settings/param_window_driver.h"
#include "../windows/window_test_support.h"

namespace {

using W = TR069CFGWnd;

// A logged-in TR-069 entity of revision 34061 whose flash reads as zeros and takes every write; with
// `unreadable`, no parameter can be read.
class Entity : public FakeEngineWrapper {
 public:
  Entity() {
    authenticated = true;
    authMac = "02:5e:00:00:00:01";
  }
  bool unreadable = false;
  bool GetParamConfigSVNver(uint32_t& revision) override {
    revision = 34061;
    return authenticated;
  }
  bool GetParam(const uint32_t& rev, const t_param& p, const t_param_channel& ch,
                engine_app::StaActions::tS_ParamRawResult* out) override {
    t_ParamDescriptorAttributes d;
    if (unreadable || !out || !ParamDescriptorLibGetParamAttribs(ch, p, rev, d)) return false;
    out->element_size = static_cast<uint16_t>(d.elementSize);
    out->element_count = d.elementCount;
    out->values.assign(d.elementCount, 0);
    return true;
  }
  bool SetParam(const t_param&, const uint8_t&) override { return true; }
  bool SetParam(const t_param&, const uint16_t&) override { return true; }
  bool SetParam(const t_param&, const uint32_t&) override { return true; }
  bool SetParam(const t_param&, const std::vector<uint8_t>&) override { return true; }
};

class BoxParents;

// One path: what the user does, the window the user is in meanwhile, the box that comes.
struct BoxPath {
  const char* name;
  std::function<void(BoxParents&)> run;
  const char* userIn;  // the title of that window ("frame": the main frame)
  const char* box;     // the beginning of the box's text
  bool busyBefore;     // a busy window is shown first
};

const char* const kFrame = "frame";
const char* const kRemoteManagement = "Remote Management";
const char* const kAmplitudeMap = "Amplitude Map K7 family";

class BoxParents : public frametest::FrameCommands {
 protected:
  void SetUp() override {
    frametest::FrameCommands::SetUp();
    BusyWait::SetShownObserverForTesting([this](wxWindow* busy) {
      busyOwners.push_back(busy->GetParent() ? busy->GetParent()->GetLabel() : wxString());
    });
  }
  void TearDown() override {
    BusyWait::SetShownObserverForTesting(nullptr);
    frametest::FrameCommands::TearDown();
  }

  // The Remote Management window over the frame, as the frame opens it, with `steps` run in its loop.
  void InRemoteManagement(Entity& entity, const std::function<void(W&)>& steps) {
    W w(frame_, &entity, nullptr);
    settingstest::RunModal(w, [&] {
      steps(w);
      w.EndModal(0);
    });
  }

  static std::vector<BoxPath> Paths();

  std::vector<wxString> busyOwners;  // the window each busy window floated on, in order
};

std::vector<BoxPath> BoxParents::Paths() {
  return {
      {"a device action of the main frame that failed",
       [](BoxParents& t) {
         t.actions_->code = 1;
         t.Menu(viewFrame::ID_POPMENUITEM_RESTART);
       },
       kFrame, "Operation failed", false},
      {"Remote Management: Save to Adaptor asks whether to restart",
       [](BoxParents& t) {
         Entity entity;
         t.InRemoteManagement(entity, [](W& w) {
           settingstest::Click(w.Button(W::ID_BUTTON6));
           ASSERT_EQ(w.LoadedSource(), W::SOURCE_ADAPTOR);
           w.Grid(W::GRID_MGMTSERVER)->SetGridCursor(0, 1);
           settingstest::Click(w.Button(W::ID_BUTTON7));
         });
       },
       kRemoteManagement, "New settings will take effect after restart the adapter.", true},
      {"Remote Management: Load from Adaptor that cannot read the settings",
       [](BoxParents& t) {
         Entity entity;
         entity.unreadable = true;
         t.InRemoteManagement(entity, [](W& w) { settingstest::Click(w.Button(W::ID_BUTTON6)); });
       },
       kRemoteManagement, "Cannot load Remote Management data from Adaptor", true},
      {"Remote Management: the device-password prompt of a login from within the window",
       [](BoxParents& t) {
         Entity entity;
         viewApp_MainFrame holder;
         t.InRemoteManagement(entity, [](W&) {
           std::string typed;
           EXPECT_FALSE(AuthHelper::GetInstance()->AskPassword(typed));
         });
         AuthHelper::Destroy();
       },
       kRemoteManagement, "Please enter the password", false},
      {"Remote Management: a box asked for the main frame beneath the window",
       [](BoxParents& t) {
         Entity entity;
         t.InRemoteManagement(entity, [&t](W&) { common_ui::DisplayWindowWarning("Frame", "Frame", t.frame_); });
       },
       kRemoteManagement, "Frame", false},
      {"K7 amplitude map: Load Preset..., SISO EN50561-1, OK, with a linearity table not known",
       [](BoxParents& t) {
         testsupport::ScratchDir dir;
         CustomParamContainer container;
         AMAPHelperK7 helper;
         windowtest::LoadFixtureImage(dir, "k7.bin", container, helper, FLASH_TYPE_K7_PARAMCONFIG, 12538);
         AMAPK7Wnd wnd(t.frame_, &helper);
         ASSERT_TRUE(helper.UpdateView());
         settingstest::RunModal(wnd, [&] {
           windowtest::WhenModal<SelectDefaultAMAPK7Wnd> preset([](SelectDefaultAMAPK7Wnd& dialog) {
             auto* amap = dynamic_cast<wxRadioBox*>(
                 wxWindow::FindWindowById(SelectDefaultAMAPK7Wnd::ID_RADIOBOX_AMAP, &dialog));
             ASSERT_NE(amap, nullptr);
             amap->SetSelection(amap->FindString("SISO EN50561-1"));
             wxCommandEvent pick(wxEVT_RADIOBOX, static_cast<int>(SelectDefaultAMAPK7Wnd::ID_RADIOBOX_AMAP));
             pick.SetInt(amap->GetSelection());
             pick.SetEventObject(amap);
             amap->ProcessWindowEvent(pick);
             settingstest::Click(
                 dynamic_cast<wxButton*>(wxWindow::FindWindowById(SelectDefaultAMAPK7Wnd::ID_BUTTON_OK, &dialog)));
           });
           settingstest::MenuItem(&wnd, AMAPK7Wnd::ID_MENUITEM_LOAD_PRESET);
           wnd.EndModal(0);
         });
       },
       kAmplitudeMap, "The linearity table of this preset is not known for this adapter", false},
  };
}

TEST_F(BoxParents, EachBoxBelongsToTheWindowTheUserWasIn) {
  const auto text = [](const wxString& s) { return s.ToStdString(wxConvUTF8); };
  const std::string frameTitle = text(frame_->GetTitle());
  for (const BoxPath& path : Paths()) {
    SCOPED_TRACE(path.name);
    const std::string expected = path.userIn == kFrame ? frameTitle : std::string(path.userIn);
    testsupport::DialogRecorder boxes;
    busyOwners.clear();
    path.run(*this);
    ASSERT_EQ(boxes.shown.size(), 1u) << (boxes.shown.empty() ? "no box" : text(boxes.shown.back().message));
    const std::string message = text(boxes.shown[0].message);
    EXPECT_EQ(message.rfind(path.box, 0), 0u) << message;
    EXPECT_EQ(text(boxes.shown[0].owner), expected) << "the box \"" << message << "\"";
    if (path.busyBefore) { EXPECT_FALSE(busyOwners.empty()) << "no busy window"; }
    for (const wxString& owner : busyOwners) EXPECT_EQ(text(owner), expected) << "the busy window";
  }
}

}  // namespace
