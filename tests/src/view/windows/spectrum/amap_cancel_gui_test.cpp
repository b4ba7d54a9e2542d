// Cancel never lets a refused amplitude map reach an adapter: one table over the ways a preset reaches
// the image of the K3 output-power window and the K7 amplitude-map window (the K3 "Tools" > "Load
// Preset" items, the K7 "Load Preset..." dialog ended with OK, Cancel or its close box, the K7 menu
// presets) and the ways the window ends (OK, Cancel, the close box). Each case compares the image
// with a twin that received only what the user accepted: byte for byte, with the modified flags and
// the count of changes that a later save to the adapter goes by.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <wx/button.h>
#include <wx/radiobox.h>

#include "AMAPHelpers.h"
#include "AMAPK7Wnd.h"
#include "AMAPWnd.h"
#include "SelectDefaultAMAPK7Wnd.h"
#include "../../custom/custom_container_support.h"
#include "../settings/param_window_driver.h"
#include "../settings/settings_test_support.h"
#include "../window_test_support.h"

namespace {

using settingstest::Click;
using settingstest::CloseBox;
using settingstest::MenuItem;
using settingstest::RunModal;
using windowtest::WhenModal;

// An image of a family with both amplitude-map helpers' parameters and one edit made before the
// window opens (the IGMP window's parameter), so that the flags and the count have something to keep.
struct Image {
  CustomParamContainer container;
  AMAPHelperK3 k3;
  AMAPHelperK7 k7;
  explicit Image(t_flash_type kind) {
    const uint32_t revision = kind == FLASH_TYPE_K7_PARAMCONFIG ? 10101u : settingstest::kK3Rev;
    EXPECT_TRUE(settingstest::LoadInto(container, k3, kind, revision));
    k7.SetCustomParamContainer(&container);
    k7.AddParamsToContainer();
    EXPECT_TRUE(container.AddParam(bridgefw_igmp_snooping));
    uint8_t igmp = 0;
    EXPECT_TRUE(container.GetParamValue(bridgefw_igmp_snooping, igmp));
    EXPECT_TRUE(container.SetParamValue(bridgefw_igmp_snooping, static_cast<uint8_t>(igmp ^ 1)));
  }
  IMyCustomHelper& Helper(bool k7Window) { return k7Window ? static_cast<IMyCustomHelper&>(k7) : k3; }
};

// The image bytes as a save writes them (the save clears the count: compare it before).
std::vector<uint8_t> Bytes(CustomParamContainer& c, const std::string& path) {
  EXPECT_TRUE(c.SaveContent(DATA_SOURCE_PARAMCONFIG, path));
  return customtest::ReadBytes(path);
}

// Same modified flags on every parameter and the same count of changes.
void ExpectSameFlags(const CustomParamContainer& got, const CustomParamContainer& expected) {
  EXPECT_EQ(got.GetNumParamsModified(), expected.GetNumParamsModified());
  std::vector<t_param> names;
  expected.GetParamNames(names);
  for (t_param p : names) {
    const CustomParam* g = got.GetCustomParam(p);
    ASSERT_NE(g, nullptr) << p;
    EXPECT_EQ(g->IsAdaptorModified(), expected.GetCustomParam(p)->IsAdaptorModified()) << p;
  }
}

enum class End { OK, CANCEL, CLOSE_BOX };

// Answers the K7 preset dialog once its loop runs: picks "SISO CISPRXXX", tells the twin the selection
// when it is to stay, and ends the dialog the given way. Kept while the menu item runs the dialog.
std::unique_ptr<WhenModal<SelectDefaultAMAPK7Wnd>> AnswerPresetDialog(End end, Image* twin) {
  return std::make_unique<WhenModal<SelectDefaultAMAPK7Wnd>>([=](SelectDefaultAMAPK7Wnd& dialog) {
    auto* amap = dynamic_cast<wxRadioBox*>(wxWindow::FindWindowById(SelectDefaultAMAPK7Wnd::ID_RADIOBOX_AMAP, &dialog));
    ASSERT_NE(amap, nullptr);
    amap->SetSelection(3);
    wxCommandEvent pick(wxEVT_RADIOBOX, static_cast<int>(SelectDefaultAMAPK7Wnd::ID_RADIOBOX_AMAP));
    pick.SetInt(3);
    pick.SetEventObject(amap);
    amap->ProcessWindowEvent(pick);
    if (twin)
      twin->k7.LoadDefaultSettings(dialog.GetSelectedPresetAMAP(), dialog.GetSelectedLineDriver(),
                                   dialog.GetSelectedChipLine(), dialog.GetSelectedTrafo());
    if (end == End::CLOSE_BOX) {
      CloseBox(&dialog);
      return;
    }
    const long id = end == End::OK ? SelectDefaultAMAPK7Wnd::ID_BUTTON_OK : SelectDefaultAMAPK7Wnd::ID_BUTTON_CANCEL;
    Click(dynamic_cast<wxButton*>(wxWindow::FindWindowById(id, &dialog)));
  });
}

TEST(AmplitudeMapCancel, OnlyWhatTheUserAcceptedReachesTheImage) {
  struct Row {
    const char* what;
    bool k7;
    // The user's steps inside the window; `image` is the window's, `twin` receives what is to stay.
    std::function<void(CustomWndFrame& wnd, Image& image, Image& twin)> steps;
    End end;
  };
  const auto k3Preset = [](long id, void (AMAPHelperK3::*apply)(), bool stays) {
    return [=](CustomWndFrame& wnd, Image& image, Image& twin) {
      MenuItem(&wnd, id);
      EXPECT_FALSE(image.container == twin.container) << "the preset reached the image while the window is open";
      if (stays) (twin.k3.*apply)();
    };
  };
  const auto k7Dialog = [](End dialogEnd, bool stays) {
    return [=](CustomWndFrame& wnd, Image& image, Image& twin) {
      {
        const auto answer = AnswerPresetDialog(dialogEnd, stays ? &twin : nullptr);
        MenuItem(&wnd, AMAPK7Wnd::ID_MENUITEM_LOAD_PRESET);
      }
      // Right after the dialog: its OK wrote the preset at once, its Cancel and close box nothing.
      const bool written = dialogEnd == End::OK;
      EXPECT_EQ(image.container == twin.container, !written || stays);
    };
  };
  const Row rows[] = {
      {"K3 CENELEC, then Cancel", false,
       k3Preset(AMAPWnd::ID_MENUITEM_LOAD_CENELEC_AMAP, &AMAPHelperK3::LoadDefaultCenelecAmap, false), End::CANCEL},
      {"K3 all five presets, then the close box", false,
       [](CustomWndFrame& wnd, Image& image, Image& twin) {
         for (long id : {AMAPWnd::ID_MENUITEM_LOAD_CENELEC_AMAP, AMAPWnd::ID_MENUITEM_LOADPRESET_MAXPOWER,
                         AMAPWnd::ID_MENUITEM_LOADPRESET_TGN17, AMAPWnd::ID_MENUITEM_LOADPRESET_CISPR,
                         AMAPWnd::ID_MENUITEM_LOADPRESET_JAPAN})
           MenuItem(&wnd, id);
         EXPECT_FALSE(image.container == twin.container);
       },
       End::CLOSE_BOX},
      {"K3 Japan, then OK", false,
       k3Preset(AMAPWnd::ID_MENUITEM_LOADPRESET_JAPAN, &AMAPHelperK3::LoadDefaultJapanAmap, true), End::OK},
      {"K7 dialog OK, then the window's Cancel", true, k7Dialog(End::OK, false), End::CANCEL},
      {"K7 dialog Cancel and its close box, then the window's OK", true,
       [cancel = k7Dialog(End::CANCEL, false), closeBox = k7Dialog(End::CLOSE_BOX, false)](
           CustomWndFrame& wnd, Image& image, Image& twin) {
         cancel(wnd, image, twin);
         closeBox(wnd, image, twin);
       },
       End::OK},
      {"K7 dialog OK, then the window's OK", true, k7Dialog(End::OK, true), End::OK},
      {"K7 CENELEC (old), then the close box", true,
       [](CustomWndFrame& wnd, Image& image, Image& twin) {
         MenuItem(&wnd, AMAPK7Wnd::ID_MENUITEM_CENELEC);
         EXPECT_FALSE(image.container == twin.container);
       },
       End::CLOSE_BOX},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    const t_flash_type kind = row.k7 ? FLASH_TYPE_K7_PARAMCONFIG : FLASH_TYPE_K3_PARAMCONFIG;
    Image image(kind), twin(kind);
    settingstest::ScriptedDialogs boxes;
    {
      std::unique_ptr<CustomWndFrame> wnd;
      if (row.k7)
        wnd = std::make_unique<AMAPK7Wnd>(nullptr, &image.k7);
      else
        wnd = std::make_unique<AMAPWnd>(nullptr, &image.k3);
      ASSERT_TRUE(image.Helper(row.k7).UpdateView());
      RunModal(*wnd, [&] {
        row.steps(*wnd, image, twin);
        if (row.end == End::OK)
          Click(wnd->GetOkButton());
        else if (row.end == End::CANCEL)
          Click(wnd->GetCancelButton());
        else
          CloseBox(wnd.get());
      });
      EXPECT_FALSE(wnd->IsModal());
    }
    EXPECT_TRUE(boxes.Boxes().empty());
    ExpectSameFlags(image.container, twin.container);
    testsupport::ScratchDir dir;
    EXPECT_EQ(Bytes(image.container, dir.file("image.bin")), Bytes(twin.container, dir.file("twin.bin")));
  }
}

}  // namespace
