// Every parameter window, opened on a K3 image and a K7 image as the main frame opens it and confirmed
// with its own OK without an edit: nothing in the image changes but the rewrites the table lists with
// their reasons, and no box is shown but those the table allows. Two openings a window: every parameter
// of the window at all ones (its fields' highest raw values: far beyond any list or range that ends
// inside them) with the table's boundaries just beyond their highest, and every parameter at a fixed
// pseudo-random value with the boundaries at their highest. The rules beside the windows meet the whole
// table, on more images, in untouched_ok_rules_test.cpp.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "AMAPK7Wnd.h"
#include "AMAPWnd.h"
#include "ButtonWnds.h"
#include "CapsModesWnd.h"
#include "DynamicNotchesWnd.h"
#include "EthernetSettings.h"
#include "ExtPhyLedWnd.h"
#include "HardwareSettingsWnd.h"
#include "IGMPWnd.h"
#include "NetIsolationWnd.h"
#include "PowerSavingWnd.h"
#include "QosCustomWnd.h"
#include "TR069MasterCFGWnd.h"
#include "UserManufacIDWnd.h"
#include "UserSettingsWnd.h"
#include "WeakSisterWnd.h"
#include "param_window_driver.h"
#include "qos_utils.h"
#include "support/wx_test_support.h"
#include "../untouched_ok_support.h"

namespace {

using namespace untouched;

struct tS_Window {
  const char* name;
  std::function<std::unique_ptr<IMyCustomHelper>()> helper;
  std::function<std::unique_ptr<CustomWndFrame>(IMyCustomHelper*)> open;
};

template <typename Wnd, typename Helper>
tS_Window Window(const char* name) {
  return {name, [] { return std::unique_ptr<IMyCustomHelper>(new Helper()); },
          [](IMyCustomHelper* h) { return std::unique_ptr<CustomWndFrame>(new Wnd(nullptr, h, -1)); }};
}

const std::vector<tS_Window>& Windows() {
  static const std::vector<tS_Window> list = {
      Window<WeakSisterWnd, WeakSisterHelper>("Weak Sister"),
      Window<UserSettingsWnd, UserSettingsHelper>("User Settings"),
      Window<ExtPhyLedWnd, ExtPhyLedHelper>("External PHY Led"),
      Window<HardwareSettingsWnd, HardwareSettingsHelper>("Hardware Settings"),
      Window<IGMPWnd, IGMPHelper>("IGMP"),
      Window<NetIsolationWnd, NetIsolationHelper>("Neighbour Network Isolation"),
      Window<UserManufacIDWnd, UserManufacIDHelper>("Passwords and Identifiers"),
      Window<CapsModesWnd, CapsModesHelper>("Capabilities and Modes"),
      Window<EthernetSettings, EthernetSettingsHelper>("Ethernet Settings"),
      Window<ButtonWnds, ButtonsHelper>("Leds and Buttons"),
      Window<AMAPK7Wnd, AMAPHelperK7>("Amplitude Map K7 family"),
      Window<AMAPWnd, AMAPHelperK3>("Output Power"),
      Window<DynamicNotchesWnd, DynamicNotchesHelper>("EN50561-1"),
      Window<PowerSavingWnd, PowerSavingHelper>("Power Saving/Standby"),
      Window<QosCustomWnd, QoSCustomHelper>("QoS"),
      Window<TR069MasterCFGWnd, TR069MasterCFGHelper>("TR069 Master Configuration"),
  };
  return list;
}

// The window's own parameters: what its helper adds to a container of the image.
std::vector<t_param> OwnParameters(const tS_Window& w, const tS_Image& image) {
  CustomParamContainer only;
  EXPECT_TRUE(only.LoadImageForTesting(image.kind, settingstest::ImageBytes(image.kind, image.revision)));
  std::unique_ptr<IMyCustomHelper> helper = w.helper();
  helper->SetCustomParamContainer(&only);
  helper->AddParamsToContainer();
  std::vector<t_param> params;
  only.GetParamNames(params);
  return params;
}

// Stored values that a window shows together, where the pattern alone would make an image the window
// refuses as it should: LEDs and buttons on GPIOs of their own; rule quotas that add up to what the
// image holds, with empty rule blocks (a block's bytes are kept as stored when untouched, whatever
// they are).
void Consistent(const std::string& window, CustomParamContainer& c) {
  if (window == "Leds and Buttons") {
    Store(c, led_gpio_map, {0x07654321u});
    Store(c, button_gpio_map, {0xE8u});
  }
  if (window == "QoS") {
    const int max = qos_utils::GetMaxNumQoSRulesSupported(&c);
    const t_param quotas[] = {classifier_rules_src_dst_mac, classifier_rules_vlan, classifier_rules_ip_tos_prot,
                              classifier_rules_ip_dst_src_addr, classifier_rules_udp_tcp_port};
    for (int i = 0; i < 5; ++i) Store(c, quotas[i], {static_cast<uint32_t>(i == 4 ? max - 4 * (max / 5) : max / 5)});
  }
}

class UntouchedOk : public testing::TestWithParam<tS_Image> {
 protected:
  void TearDown() override { EXPECT_EQ(testsupport::WxAssertCount(), asserts) << testsupport::LastWxAssert(); }

  // Opens the window on the image as it now is, as the main frame does, and presses OK: what changed but
  // the listed rewrites, and every box the table does not allow.
  void OkUntouched(const tS_Window& w, CustomParamContainer& c, IMyCustomHelper& helper, const std::string& what) {
    SCOPED_TRACE(what);
    const Snapshot before = Take(c);
    dialogs.shown.clear();
    std::unique_ptr<CustomWndFrame> wnd = w.open(&helper);
    helper.UpdateView();
    // OK through the button's own event, as a click; the close request a successful save makes is
    // taken here (the window runs no modal loop of its own, which would cost showing it).
    bool closed = false;
    wnd->Bind(wxEVT_CLOSE_WINDOW, [&](wxCloseEvent&) { closed = true; });
    settingstest::Click(wnd->GetOkButton());
    const std::vector<std::string> boxes = dialogs.Boxes();
    const bool refused = std::find(boxes.begin(), boxes.end(), "Cannot save data") != boxes.end();
    EXPECT_NE(closed, refused) << w.name << ": a save closes the window, a refusal says so";
    for (const std::string& box : dialogs.Boxes()) EXPECT_TRUE(AllowedBox(w.name, box)) << w.name << ": " << box;
    EXPECT_EQ(Differences(w.name, before, Take(c)), "") << w.name;
  }

  const int asserts = testsupport::WxAssertCount();
  settingstest::ScriptedDialogs dialogs;
};

TEST_P(UntouchedOk, EveryWindowKeepsWhatItShows) {
  const tS_Image& image = GetParam();
  dialogs.yesNo = wxID_YES;  // a stored overlap of button times is no reason to stop
  struct Case {
    int pattern;
    size_t boundary;  // the index into each boundary's values
  };
  for (const tS_Window& w : Windows()) {
    SCOPED_TRACE(w.name);
    CustomParamContainer c;
    ASSERT_TRUE(Load(c, image));
    const std::vector<t_param> own = OwnParameters(w, image);
    std::unique_ptr<IMyCustomHelper> helper = w.helper();
    helper->SetCustomParamContainer(&c);
    helper->AddParamsToContainer();
    for (const Case& k : {Case{1, 1}, Case{9, 0}}) {
      for (t_param p : own) Store(c, p, PatternItems(c, p, k.pattern));
      Consistent(w.name, c);
      for (const tS_Boundary& b : Boundaries(w.name)) StoreField(c, b.param, b.shift, b.width, b.values[k.boundary]);
      OkUntouched(w, c, *helper, PatternName(k.pattern));
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Images, UntouchedOk,
                         testing::Values(tS_Image{"K3 34061", FLASH_TYPE_K3_PARAMCONFIG, 34061},
                                         tS_Image{"K7 14017", FLASH_TYPE_K7_PARAMCONFIG, 14017}),
                         ImageCaseName);

}  // namespace
