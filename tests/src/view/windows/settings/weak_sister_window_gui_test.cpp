// The "Weak Sister" window on a real display, opened as the main frame opens it and driven from inside
// its loop: the K7 thresholds shown and written, typed text refused with "Cannot save data" and
// nothing written, the boxes disabled on images without the thresholds, where OK writes nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "WeakSisterWnd.h"
#include "param_window_driver.h"
#include "settings_test_support.h"
#include "support/wx_test_support.h"
#include "support/test_paths.h"

namespace {

using namespace settingstest;

// Each test loads an image into box through helper, then builds a WeakSisterWnd on that same
// helper and calls UpdateView so the boxes show what box holds; dialogs answers and records the
// message boxes the window opens.
class WeakSisterWindowGuiTest : public testing::Test {
 protected:
  // No wxWidgets assertion fires on the way (a close outside a modal loop, a bad identifier...).
  void TearDown() override { EXPECT_EQ(testsupport::WxAssertCount(), asserts) << testsupport::LastWxAssert(); }
  // Taken when the fixture is built, before the test body runs, so TearDown counts only the
  // wxWidgets assertions fired during this test.
  const int asserts = testsupport::WxAssertCount();
  // ASSERT_TRUE in a void helper returns only from Load, not from the calling test.
  void Load(t_flash_type kind, uint32_t revision) { ASSERT_TRUE(LoadInto(box, helper, kind, revision)); }
  // Reads a 16-bit parameter; if box cannot read it, records a failure and returns 0.
  uint16_t Stored(t_param p) {
    uint16_t v = 0;
    EXPECT_TRUE(box.GetParamValue(p, v));
    return v;
  }
  CustomParamContainer box;
  WeakSisterHelper helper;
  ScriptedDialogs dialogs;
};

TEST_F(WeakSisterWindowGuiTest, ShowsTheK7ThresholdsAndOkWithoutChangesMarksNothing) {
  Load(FLASH_TYPE_K7_PARAMCONFIG, kK7Rev);
  ASSERT_TRUE(box.SetParamValue(weak_syster_low_thr, uint16_t{50}));
  ASSERT_TRUE(box.SetParamValue(weak_syster_avg_thr, uint16_t{100}));
  // The baseline comes after the two writes above, so later comparisons count only what the window
  // itself writes.
  const int changes = box.GetNumParamsModified();
  WeakSisterWnd wnd(nullptr, &helper, -1);
  helper.UpdateView();
  EXPECT_EQ(wnd.GetTitle(), "Weak Sister");
  EXPECT_EQ(wnd.GetLowBox()->GetValue(), "50");
  EXPECT_EQ(wnd.GetAvgBox()->GetValue(), "100");
  EXPECT_TRUE(wnd.GetLowBox()->IsEnabled());
  EXPECT_TRUE(wnd.GetAvgBox()->IsEnabled());
  auto* note = dynamic_cast<wxStaticText*>(wnd.FindWindow(WeakSisterWnd::ID_STATICTEXT3));
  ASSERT_NE(note, nullptr);
  // Wrapped to the window's width, the whole note.
  wxString shown = note->GetLabel();
  shown.Replace("\n", " ");
  EXPECT_EQ(shown, "Note: to disable Weak Sister then set WEAK_SYSTER_LOW_THR parameter to 0");
  EXPECT_EQ(wnd.GetSize(), wxSize(450, 300));
  // RunModal runs the window's modal loop with the lambda inside it; an OK without edits ends the
  // loop with code 0.
  EXPECT_EQ(RunModal(wnd, [&] {
              KeepScreenshot(&wnd, "weak_sister_k7_image");
              Click(wnd.GetOkButton());
            }),
            0);
  EXPECT_FALSE(wnd.IsShown());
  // OK writes back the values the boxes showed, which equal the stored ones, so the modified count
  // stays the same.
  EXPECT_EQ(box.GetNumParamsModified(), changes);
  EXPECT_TRUE(dialogs.shown.empty());

  // 0 switches the function off.
  WeakSisterWnd again(nullptr, &helper, -1);
  helper.UpdateView();
  RunModal(again, [&] {
    Type(again.GetLowBox(), "0");
    // A leading space is accepted here, while "25 " with a trailing space is refused in the next
    // test.
    Type(again.GetAvgBox(), " 25");
    Click(again.GetOkButton());
  });
  EXPECT_EQ(Stored(weak_syster_low_thr), 0);
  EXPECT_EQ(Stored(weak_syster_avg_thr), 25);
}

TEST_F(WeakSisterWindowGuiTest, TypedTextThatIsNoThresholdIsRefusedAndNothingWritten) {
  Load(FLASH_TYPE_K7_PARAMCONFIG, kK7Rev);
  ASSERT_TRUE(box.SetParamValue(weak_syster_low_thr, uint16_t{50}));
  ASSERT_TRUE(box.SetParamValue(weak_syster_avg_thr, uint16_t{100}));
  const int changes = box.GetNumParamsModified();
  // Each pair holds one bad box: a trailing space, trailing letters, a hex prefix, an empty box,
  // 65536 (one past the 16-bit range) or a negative number.
  const std::pair<const char*, const char*> refused[] = {{"25 ", "30"}, {"25ab", "30"}, {"0x19", "30"}, {"", "30"},
                                                         {"30", ""},    {"65536", "30"}, {"30", "-1"}};
  for (const auto& r : refused) {
    SCOPED_TRACE(std::string(r.first) + " / " + r.second);
    dialogs.shown.clear();
    WeakSisterWnd wnd(nullptr, &helper, -1);
    helper.UpdateView();
    bool open = false;
    RunModal(wnd, [&] {
      Type(wnd.GetLowBox(), r.first);
      Type(wnd.GetAvgBox(), r.second);
      Click(wnd.GetOkButton());
      // Checked after OK and before Cancel: a refused save keeps the modal loop running, and
      // Cancel then ends it so RunModal can return.
      open = wnd.IsModal();
      Click(wnd.GetCancelButton());
    });
    EXPECT_TRUE(open);
    EXPECT_EQ(dialogs.Boxes(), std::vector<std::string>{"Cannot save data"});
    // The stored 50 and 100 survive every refused case, so a refusal writes neither threshold.
    EXPECT_EQ(Stored(weak_syster_low_thr), 50);
    EXPECT_EQ(Stored(weak_syster_avg_thr), 100);
    EXPECT_EQ(box.GetNumParamsModified(), changes);
  }
}

struct Family {
  const char* name;
  t_flash_type kind;
  uint32_t revision;
};

TEST_F(WeakSisterWindowGuiTest, ImagesWithoutTheThresholdsDisableTheBoxesAndOkWritesNothing) {
  // Images without the thresholds: a K3 image, K4 block A, and a K7 image at an older revision.
  const Family families[] = {{"k3", FLASH_TYPE_K3_PARAMCONFIG, kK3Rev},
                             {"k4_block_a", FLASH_TYPE_K4_PARAMCONFIG_A, kK4Rev},
                             {"k7_10290", FLASH_TYPE_K7_PARAMCONFIG, kK7Rev10290}};
  for (const Family& f : families) {
    SCOPED_TRACE(f.name);
    // Unloaded first, so each family's image replaces the one loaded in the previous round.
    box.Unload();
    Load(f.kind, f.revision);
    WeakSisterWnd wnd(nullptr, &helper, -1);
    helper.UpdateView();
    EXPECT_FALSE(wnd.GetLowBox()->IsEnabled());
    EXPECT_FALSE(wnd.GetAvgBox()->IsEnabled());
    EXPECT_EQ(wnd.GetLowBox()->GetValue(), "");
    const int code = RunModal(wnd, [&] {
      if (f.kind == FLASH_TYPE_K3_PARAMCONFIG) KeepScreenshot(&wnd, "weak_sister_k3_image");
      Click(wnd.GetOkButton());
    });
    EXPECT_EQ(code, 0);
    EXPECT_FALSE(wnd.IsShown());
    // The image was just loaded, so any nonzero count could only come from this OK.
    EXPECT_EQ(box.GetNumParamsModified(), 0);
    EXPECT_TRUE(dialogs.shown.empty());
  }
}

TEST_F(WeakSisterWindowGuiTest, WithoutAnImageTheBoxesStayEnabledAndEmptyAndOkIsRefused) {
  // The helper is attached to a box with no image loaded, so UpdateView has nothing to show and
  // returns false.
  helper.SetCustomParamContainer(&box);
  WeakSisterWnd wnd(nullptr, &helper, -1);
  EXPECT_FALSE(helper.UpdateView());
  EXPECT_TRUE(wnd.GetLowBox()->IsEnabled());
  EXPECT_EQ(wnd.GetAvgBox()->GetValue(), "");
  RunModal(wnd, [&] {
    Type(wnd.GetLowBox(), "5");
    Type(wnd.GetAvgBox(), "6");
    Click(wnd.GetOkButton());
    // Cancel ends the modal loop after OK is refused.
    Click(wnd.GetCancelButton());
  });
  EXPECT_EQ(dialogs.Boxes(), std::vector<std::string>{"Cannot save data"});
}

TEST_F(WeakSisterWindowGuiTest, TheScriptHoldsBothThresholds) {
  testsupport::ScratchDir dir;
  Load(FLASH_TYPE_K7_PARAMCONFIG, kK7Rev);
  // 0x32 is 50 and 0x64 is 100; these are the decimal values read back from the script below.
  ASSERT_TRUE(box.SetParamValue(weak_syster_low_thr, uint16_t{0x32}));
  ASSERT_TRUE(box.SetParamValue(weak_syster_avg_thr, uint16_t{0x64}));
  const std::string path = dir.file("ws.xml");
  // The file dialog opened by the menu item is answered with this path.
  dialogs.paths = {Utf8(path)};
  WeakSisterWnd wnd(nullptr, &helper, -1);
  helper.UpdateView();
  RunModal(wnd, [&] {
    // The menu item saves the window's parameters as an XML script to the chosen path; Cancel then
    // closes the window without saving.
    MenuItem(&wnd, CustomWndFrame::ID_MENUITEM1);
    Click(wnd.GetCancelButton());
  });
  std::string low, avg;
  ASSERT_TRUE(CustomParamContainer::GetParamValueFromXML(path, "weak_syster_low_thr", low));
  ASSERT_TRUE(CustomParamContainer::GetParamValueFromXML(path, "weak_syster_avg_thr", avg));
  EXPECT_EQ(CustomParam::TransformToU32(low), 50u);
  EXPECT_EQ(CustomParam::TransformToU32(avg), 100u);
}

}  // namespace
