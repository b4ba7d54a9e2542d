// Every parameter window and every page of it on a real display, opened as the main frame opens it,
// at the size it opens with, over a fixture image of each family it serves, and the dialogs those
// windows open themselves: each opens on a page that shows something; its title shows whole in a title
// bar; each shown control lies inside its page (or inside the scrolled area that holds it) at no less
// than the size it asks for; no two controls cover each other; a read-only text and a grid's cells show
// their whole texts; and opening the window and turning its pages makes GTK warn of nothing. Windows
// whose controls all show at once keep them whole when their frame is made smaller. Remote Management
// is also checked once it loaded an adapter's settings, with a server's URL as long as they commonly are.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <wx/bookctrl.h>

#include "AMAPHelpers.h"
#include "AMAPK7Model.h"
#include "AMAPK7Wnd.h"
#include "AMAPWnd.h"
#include "ButtonWnds.h"
#include "CapsModesWnd.h"
#include "DynamicNotchesWnd.h"
#include "EthernetSettings.h"
#include "ExtPhyLedWnd.h"
#include "HardwareSettingsWnd.h"
#include "IGMPWnd.h"
#include "IMyCustomHelper.h"
#include "NetIsolationWnd.h"
#include "PowerSavingWnd.h"
#include "QoSAddSingleRuleWnd.h"
#include "QosCustomWnd.h"
#include "RampPSDK7Wnd.h"
#include "SelectDefaultAMAPK7Wnd.h"
#include "TR069CFGWnd.h"
#include "TR069MasterCFGWnd.h"
#include "UserManufacIDWnd.h"
#include "UserSettingsWnd.h"
#include "WeakSisterWnd.h"
#include "ParamDescriptorLib.h"
#include "param_window_driver.h"
#include "settings_test_support.h"
#include "src/view/tree/fake_engine_wrapper.h"
#include "support/wx_test_support.h"
#include "window_layout_check.h"
#include "../services/qos_test_support.h"

namespace {

using namespace layoutcheck;
using namespace settingstest;

struct Image {
  const char* name;
  t_flash_type kind;
  uint32_t revision;
};
const Image kK3{"K3", FLASH_TYPE_K3_PARAMCONFIG, kK3Rev};
const Image kK7{"K7", FLASH_TYPE_K7_PARAMCONFIG, kK7Rev};

// A window: how it is made over its helper, the size it opens with, the images of the families it
// serves (none: it loads its own settings and opens empty), and what the user does in it once it opened
// before it is checked (none: nothing).
struct WindowCase {
  std::function<std::unique_ptr<IMyCustomHelper>()> helper;
  std::function<wxModalWindow*(IMyCustomHelper*)> open;
  Opens opens;
  std::vector<Image> images;
  std::function<void(wxModalWindow*)> then;
};

// A logged-in TR-069 entity of revision 34061 whose settings read as zeros, but for the ACS URLs, the
// user's and the manufacturer's.
class EntityWithUrls : public FakeEngineWrapper {
 public:
  EntityWithUrls() {
    authenticated = true;
    authMac = "02:5e:00:00:00:01";
  }
  bool GetParamConfigSVNver(uint32_t& revision) override {
    revision = 34061;
    return true;
  }
  bool GetParam(const uint32_t& rev, const t_param& p, const t_param_channel& ch,
                engine_app::StaActions::tS_ParamRawResult* out) override {
    t_ParamDescriptorAttributes d;
    if (!out || !ParamDescriptorLibGetParamAttribs(ch, p, rev, d)) return false;
    out->element_size = static_cast<uint16_t>(d.elementSize);
    out->element_count = d.elementCount;
    out->values.assign(d.elementCount, 0);
    if (p == url || p == manufacturer_url) {
      const std::string text = "http://acs.example.net:7547/";
      for (size_t i = 0; i < text.size() && i < out->values.size(); ++i) out->values[i] = static_cast<uint8_t>(text[i]);
    }
    return true;
  }
};

template <typename Wnd, typename Helper>
WindowCase Param(Opens opens, std::vector<Image> images) {
  return {[] { return std::unique_ptr<IMyCustomHelper>(new Helper()); },
          [](IMyCustomHelper* h) -> wxModalWindow* { return new Wnd(nullptr, h, -1); }, opens, std::move(images),
          nullptr};
}

WindowCase Window(const std::string& name) {
  if (name == "WeakSister") return Param<WeakSisterWnd, WeakSisterHelper>({Opens::kFrame, {450, 300}}, {kK7});
  if (name == "UserSettings") return Param<UserSettingsWnd, UserSettingsHelper>({Opens::kFrame, {350, 400}}, {kK7});
  if (name == "ExtPhyLed") return Param<ExtPhyLedWnd, ExtPhyLedHelper>({Opens::kFrameAtLeast, {600, 300}}, {kK7});
  if (name == "HardwareSettings")
    return Param<HardwareSettingsWnd, HardwareSettingsHelper>({Opens::kClient, {402, 294}}, {kK7});
  if (name == "IGMP") return Param<IGMPWnd, IGMPHelper>({Opens::kFrame, {500, 650}}, {kK3, kK7});
  if (name == "NetIsolation")
    return Param<NetIsolationWnd, NetIsolationHelper>({Opens::kClient, {424, 190}}, {kK3, kK7});
  if (name == "PasswordsAndIdentifiers")
    return Param<UserManufacIDWnd, UserManufacIDHelper>({Opens::kClient, {400, 560}}, {kK7});
  if (name == "CapsModes") return Param<CapsModesWnd, CapsModesHelper>({Opens::kClient, {450, 450}}, {kK7});
  if (name == "EthernetSettings")
    return Param<EthernetSettings, EthernetSettingsHelper>({Opens::kClient, {550, 600}}, {kK3, kK7});
  if (name == "LedsAndButtons") return Param<ButtonWnds, ButtonsHelper>({Opens::kClient, {990, 620}}, {kK3, kK7});
  if (name == "AmplitudeMapK7") return Param<AMAPK7Wnd, AMAPHelperK7>({Opens::kFitted, {}}, {kK7});
  if (name == "OutputPower") return Param<AMAPWnd, AMAPHelperK3>({Opens::kClient, {1024, 768}}, {kK3});
  if (name == "DynamicNotches")
    return Param<DynamicNotchesWnd, DynamicNotchesHelper>({Opens::kClient, {650, 600}}, {kK3, kK7});
  if (name == "PowerSaving") return Param<PowerSavingWnd, PowerSavingHelper>({Opens::kClient, {450, 600}}, {kK3, kK7});
  if (name == "QoS")
    return {[] { return std::unique_ptr<IMyCustomHelper>(new QoSCustomHelper()); },
            [](IMyCustomHelper* h) -> wxModalWindow* {
              return new QosCustomWnd(nullptr, h, -1, qostest::EngineCodec());
            },
            {Opens::kClient, {500, 500}},
            {kK3, kK7},
            nullptr};
  if (name == "TR069Master")
    return Param<TR069MasterCFGWnd, TR069MasterCFGHelper>({Opens::kClient, {548, 407}}, {kK3});
  if (name == "RemoteManagement")
    return {[] { return std::unique_ptr<IMyCustomHelper>(); },
            [](IMyCustomHelper*) -> wxModalWindow* { return new TR069CFGWnd(nullptr, nullptr, nullptr); },
            {Opens::kClient, {600, 500}},
            {},
            nullptr};
  // "Load from" > "Adaptor", on the page of the URLs.
  if (name == "RemoteManagementLoaded")
    return {[] { return std::unique_ptr<IMyCustomHelper>(); },
            [](IMyCustomHelper*) -> wxModalWindow* {
              static EntityWithUrls entity;
              return new TR069CFGWnd(nullptr, &entity, nullptr);
            },
            {Opens::kClient, {600, 500}},
            {},
            [](wxModalWindow* w) {
              auto* remote = static_cast<TR069CFGWnd*>(w);
              Click(remote->Button(TR069CFGWnd::ID_BUTTON6));
              ASSERT_EQ(remote->LoadedSource(), TR069CFGWnd::SOURCE_ADAPTOR);
              remote->Notebook()->SetSelection(1);
            }};
  // The dialogs the parameter windows open themselves, each at its fitted size: the amplitude map's
  // preset dialog with both its notes shown (no chip information, no analog gain), its ramp dialog with
  // the carriers' frequencies, and the QoS window's rule dialog.
  const auto dialog = [](std::function<wxModalWindow*()> open) {
    return WindowCase{[] { return std::unique_ptr<IMyCustomHelper>(); },
                      [open](IMyCustomHelper*) { return open(); },
                      {Opens::kFitted, {}},
                      {},
                      nullptr};
  };
  if (name == "AmplitudeMapPreset")
    return dialog([] {
      return new SelectDefaultAMAPK7Wnd(false, engine_app::tS_ChipInfo{}, false, {}, false, 0,
                                        AMAPHelperK7::tE_PresetAMAP(0), nullptr);
    });
  // With the chip and the transformer known from the image: no note, the dialog as narrow as its boxes.
  if (name == "AmplitudeMapPresetRecognised")
    return dialog([] {
      return new SelectDefaultAMAPK7Wnd(true, engine_app::tS_ChipInfo{}, false, {}, true, 0,
                                        AMAPHelperK7::tE_PresetAMAP(0), nullptr);
    });
  if (name == "RampPsd")
    return dialog([] {
      auto* ramp = new RampPSDK7Wnd(nullptr);
      std::vector<float> freqs;
      for (int i = 0; i < AMAPK7Model::NUM_CARRIERS; ++i)
        freqs.push_back(AMAPK7Model::getFreq(static_cast<uint16_t>(AMAPK7Model::FIRST_CARRIER + i)));
      ramp->setFreqs(freqs);
      return ramp;
    });
  if (name == "AddQoSRule") return dialog([] { return new QoSAddSingleRuleWnd(nullptr, false); });
  ADD_FAILURE() << "no window " << name;
  return {};
}

class ParamWindowLayout : public testing::TestWithParam<const char*> {
 protected:
  void TearDown() override { EXPECT_EQ(testsupport::WxAssertCount(), asserts) << testsupport::LastWxAssert(); }

  // Opens the window over the image (or over nothing) and checks it, page by page.
  void Check(const WindowCase& window, const Image* image) {
    CustomParamContainer box;
    std::unique_ptr<IMyCustomHelper> helper = window.helper();
    if (image) { ASSERT_TRUE(LoadInto(box, *helper, image->kind, image->revision)); }
    ASSERT_TRUE(Quiesce());
    GLibWarnings warnings;
    ASSERT_TRUE(warnings.Hooked());
    std::unique_ptr<wxModalWindow> wnd(window.open(helper.get()));
    if (helper) helper->UpdateView();
    // Each fault once, named with the page it was first seen on (a control outside the notebook shows
    // on every page).
    std::vector<std::string> faults, seen;
    const auto note = [&](const std::string& where, const std::vector<std::string>& found) {
      for (const std::string& f : found)
        if (std::find(seen.begin(), seen.end(), f) == seen.end()) {
          seen.push_back(f);
          faults.push_back(where + f);
        }
    };
    RunModal(*wnd, [&] {
      ASSERT_TRUE(Settle(wnd.get())) << "the window never showed";
      ExpectOpensAt(wnd.get(), window.opens);
      if (window.then) {
        window.then(wnd.get());
        ASSERT_TRUE(Settle(wnd.get()));
      }
      const std::vector<wxBookCtrlBase*> books = Notebooks(wnd.get());
      for (wxBookCtrlBase* book : books) {
        std::vector<wxWindow*> shown;
        Controls(book->GetCurrentPage(), shown);
        EXPECT_FALSE(shown.empty()) << "it opens on the empty page " << book->GetSelection() << " \""
                                    << book->GetPageText(book->GetSelection()).ToStdString(wxConvUTF8) << "\"";
      }
      KeepScreenshot(wnd.get(), "param_window_layout_" + std::string(GetParam()) + (image ? "_" : "") +
                                    (image ? image->name : ""));
      note("", LayoutFaults(wnd.get()));
      for (wxBookCtrlBase* book : books) {
        const int opened = book->GetSelection();
        for (size_t page = 0; page < book->GetPageCount(); ++page) {
          book->SetSelection(page);
          ASSERT_TRUE(Settle(wnd.get()));
          note("page " + std::to_string(page) + " \"" + book->GetPageText(page).ToStdString(wxConvUTF8) + "\": ",
               LayoutFaults(wnd.get()));
        }
        book->SetSelection(opened);
      }
      CloseBox(wnd.get());
    });
    wnd.reset();
    WaitFor([] { return true; });
    for (const std::string& f : faults) ADD_FAILURE() << f;
    for (const std::string& w : warnings.seen) ADD_FAILURE() << "GTK: " << w;
  }

  const int asserts = testsupport::WxAssertCount();
  ScriptedDialogs dialogs;
};

TEST_P(ParamWindowLayout, EveryPageShowsEveryControlWholeAndGtkWarnsOfNothing) {
  const WindowCase window = Window(GetParam());
  if (window.images.empty()) Check(window, nullptr);
  for (const Image& image : window.images) {
    SCOPED_TRACE(image.name);
    Check(window, &image);
  }
}

// A window whose controls all show at once keeps them whole when its frame is made smaller than it
// opened: a window manager's title bar takes its height from the frame's given size, and a user may
// drag the border in. The window stops at the size its controls need.
class ShrunkParamWindow : public ParamWindowLayout {};

TEST_P(ShrunkParamWindow, KeepsEveryControlWhole) {
  const WindowCase window = Window(GetParam());
  CustomParamContainer box;
  std::unique_ptr<IMyCustomHelper> helper = window.helper();
  ASSERT_TRUE(LoadInto(box, *helper, window.images.front().kind, window.images.front().revision));
  std::unique_ptr<wxModalWindow> wnd(window.open(helper.get()));
  helper->UpdateView();
  std::vector<std::string> faults;
  RunModal(*wnd, [&] {
    ASSERT_TRUE(Settle(wnd.get())) << "the window never showed";
    wnd->SetSize(wnd->GetSize() - wxSize(100, 40));
    ASSERT_TRUE(Settle(wnd.get()));
    faults = LayoutFaults(wnd.get());
    KeepScreenshot(wnd.get(), "param_window_shrunk_" + std::string(GetParam()));
    CloseBox(wnd.get());
  });
  for (const std::string& f : faults) ADD_FAILURE() << f;
}

std::string CaseName(const testing::TestParamInfo<const char*>& info) { return info.param; }

INSTANTIATE_TEST_SUITE_P(AllWindows, ParamWindowLayout,
                         testing::Values("WeakSister", "UserSettings", "ExtPhyLed", "HardwareSettings", "IGMP",
                                         "NetIsolation", "PasswordsAndIdentifiers", "CapsModes", "EthernetSettings",
                                         "AmplitudeMapK7", "OutputPower", "DynamicNotches", "PowerSaving", "QoS",
                                         "TR069Master", "RemoteManagement", "RemoteManagementLoaded",
                                         "AmplitudeMapPreset", "AmplitudeMapPresetRecognised", "RampPsd",
                                         "AddQoSRule"),
                         CaseName);

// The LED and button window makes each page when it is first shown: the case shows every page in turn.
INSTANTIATE_TEST_SUITE_P(LedWindow, ParamWindowLayout, testing::Values("LedsAndButtons"),
                         CaseName);

INSTANTIATE_TEST_SUITE_P(FixedLayouts, ShrunkParamWindow, testing::Values("WeakSister", "UserSettings"), CaseName);

}  // namespace
