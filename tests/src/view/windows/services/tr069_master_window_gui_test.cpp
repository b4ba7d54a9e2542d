// The "TR069 Master Configuration" window on a real display, opened as the main frame opens it and
// driven from inside its loop: the pins of a K3 image's parameter 216, stored nibbles without an item
// and bits 8-15 kept, other families greyed, no image refused, and a script written from the container.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include <wx/choice.h>

#include "TR069MasterCFGWnd.h"
#include "src/view/windows/settings/caps_ethernet_test_support.h"
#include "src/view/windows/settings/param_window_driver.h"
#include "src/view/windows/settings/settings_test_support.h"
#include "support/test_paths.h"
#include "support/wx_test_support.h"

namespace {

using namespace settingstest;
using W = TR069MasterCFGWnd;

class TR069MasterWindowGuiTest : public testing::Test {
 protected:
  // Compares the wx assertion count with the one taken when the fixture was built, so any wx
  // assertion raised during the test fails it and the last assertion text is printed.
  void TearDown() override { EXPECT_EQ(testsupport::WxAssertCount(), asserts) << testsupport::LastWxAssert(); }
  // Unloads first so that a second call in the same test starts from an empty container; a failed
  // load returns from this helper only, as gtest fatal assertions do in a void function.
  void Load(t_flash_type kind, uint32_t revision) {
    box.Unload();
    ASSERT_TRUE(LoadInto(box, helper, kind, revision));
  }
  uint32_t Stored() { return StoredValue<uint32_t>(box, tr069_configuration); }
  // Opens the window as the main frame does and runs `steps` in its loop; whether it closed.
  bool Open(const std::function<void(W&)>& steps) {
    // Built with no parent and id -1, and the helper's view is updated only after the window
    // exists.
    W wnd(nullptr, &helper, -1);
    helper.UpdateView();
    bool closed = false;
    // The steps run inside the modal loop; if they leave the window shown, CloseBox ends the loop
    // so RunModal can return, and the result reports whether the steps alone closed it.
    RunModal(wnd, [&] {
      steps(wnd);
      closed = !wnd.IsShown();
      if (!closed) CloseBox(&wnd);
    });
    return closed;
  }

  // Initialised when the fixture is constructed, before the test body, so it holds the baseline
  // that TearDown checks against.
  const int asserts = testsupport::WxAssertCount();
  CustomParamContainer box;
  TR069MasterCFGHelper helper;
  ScriptedDialogs dialogs;
};

TEST_F(TR069MasterWindowGuiTest, PinsOfAK3ImageShownChangedAndKeptWhenUnchanged) {
  Load(FLASH_TYPE_K3_PARAMCONFIG, kK3Rev);
  // Power reads bits 0-3 (2) and reset reads bits 4-7 (5), as the shown selections and the 0xA567
  // trace below confirm.
  ASSERT_TRUE(box.SetParamValue(tr069_configuration, uint16_t{0x0052}));
  int before = box.GetNumParamsModified();
  EXPECT_TRUE(Open([&](W& w) {
    EXPECT_EQ(w.GetPowerChoice()->GetStringSelection(), "PIN75 (LED2)");
    EXPECT_EQ(w.GetResetChoice()->GetStringSelection(), "PIN72 (LED5)");
    EXPECT_TRUE(w.GetPowerChoice()->IsThisEnabled());
    EXPECT_TRUE(w.GetResetChoice()->IsThisEnabled());
    KeepScreenshot(&w, "tr069_master_k3");
    Click(w.GetOkButton());
  }));
  EXPECT_EQ(box.GetNumParamsModified(), before) << "OK without a change writes nothing";

  // Nibbles without an item and bits 8-15 stay as stored; a changed choice writes its nibble only.
  ASSERT_TRUE(box.SetParamValue(tr069_configuration, uint16_t{0xA5F7}));
  before = box.GetNumParamsModified();
  EXPECT_TRUE(Open([&](W& w) {
    EXPECT_EQ(w.GetPowerChoice()->GetSelection(), wxNOT_FOUND);
    EXPECT_EQ(w.GetResetChoice()->GetSelection(), wxNOT_FOUND);
    Click(w.GetOkButton());
  }));
  EXPECT_EQ(Stored(), 0xA5F7u);
  EXPECT_EQ(box.GetNumParamsModified(), before);
  EXPECT_TRUE(Open([&](W& w) {
    Choose(w.GetResetChoice(), 6);
    Click(w.GetOkButton());
  }));
  // Choosing reset item 6 replaces only bits 4-7: 0xA5F7 becomes 0xA567, one modification.
  EXPECT_EQ(Stored(), 0xA567u);
  EXPECT_EQ(box.GetNumParamsModified(), before + 1);
}

TEST_F(TR069MasterWindowGuiTest, AK7ImageLeavesBothChoicesGreyedAndOkChangesNothing) {
  Load(FLASH_TYPE_K7_PARAMCONFIG, kK7Rev);
  // The K7 image is given the parameter, yet both choices stay greyed with no selection, and OK
  // neither writes nor shows a box.
  ASSERT_TRUE(box.AddParam(tr069_configuration));
  const int before = box.GetNumParamsModified();
  EXPECT_TRUE(Open([&](W& w) {
    EXPECT_FALSE(w.GetPowerChoice()->IsThisEnabled());
    EXPECT_FALSE(w.GetResetChoice()->IsThisEnabled());
    EXPECT_EQ(w.GetPowerChoice()->GetSelection(), wxNOT_FOUND);
    KeepScreenshot(&w, "tr069_master_k7");
    Click(w.GetOkButton());
  }));
  EXPECT_EQ(box.GetNumParamsModified(), before);
  EXPECT_TRUE(dialogs.Boxes().empty());
}

TEST_F(TR069MasterWindowGuiTest, WithoutAnImageOkShowsCannotSaveData) {
  box.Unload();
  // The helper points at an unloaded container: the choices stay enabled, but OK is refused with a
  // message, so the window remains open and Open returns false.
  helper.SetCustomParamContainer(&box);
  EXPECT_FALSE(Open([&](W& w) {
    EXPECT_TRUE(w.GetPowerChoice()->IsThisEnabled());
    EXPECT_EQ(w.GetPowerChoice()->GetSelection(), wxNOT_FOUND);
    Click(w.GetOkButton());
  }));
  EXPECT_EQ(dialogs.Boxes(), std::vector<std::string>{"Cannot save data"});
}

TEST_F(TR069MasterWindowGuiTest, ScriptHoldsTheContainersValueNotTheChoices) {
  Load(FLASH_TYPE_K3_PARAMCONFIG, kK3Rev);
  ASSERT_TRUE(box.SetParamValue(tr069_configuration, uint16_t{0x0052}));
  testsupport::ScratchDir dir;
  const std::string path = dir.file("session.xml");
  // The queued path answers the file dialog that the menu item opens.
  dialogs.paths.push_back(Utf8(path));
  Open([&](W& w) {
    // Power is moved to item 1 before the script is written, then Cancel discards it, so the
    // script must still carry the stored 0x52.
    Choose(w.GetPowerChoice(), 1);
    MenuItem(&w, CustomWndFrame::ID_MENUITEM1);
    Click(w.GetCancelButton());
  });
  ASSERT_EQ(dialogs.Files().size(), 1u);
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  std::string value;
  ASSERT_TRUE(CustomParamContainer::GetParamValueFromXML(path, "tr069_configuration", value)) << text.str();
  EXPECT_EQ(Stored(), 0x0052u) << "Cancel wrote nothing";
  EXPECT_NE(value.find("52"), std::string::npos) << value;
}

}  // namespace
