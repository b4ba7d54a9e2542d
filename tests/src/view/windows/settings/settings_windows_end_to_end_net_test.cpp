// The weak-sister and passwords windows end to end: the main frame against simulated K7 and K3
// adapters in a private network namespace, through the running engine. The frame loads the adapter's
// parameters ("Load from Adaptor"), the window is opened as the frame opens it (its helper from the
// frame, UpdateView, ShowModal) and driven from inside its loop, "Save to Adaptor" writes the change
// into the simulated flash, and the window opened again shows what the adapter now holds. The same
// windows on K3 and K7 parameter-configuration files, saved to a file and read back. Screenshots kept.
//
// This program has a main() of its own: it enters the namespace, then starts wxWidgets on the display.
#include "src/view/main/frame_custom_net_fixture.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include <wx/textctrl.h>

#include "UserManufacIDWnd.h"
#include "WeakSisterWnd.h"
#include "common_ui.h"
#include "param_window_driver.h"
#include "settings_test_support.h"
#include "src/app_engine/src/core/transactions/txn_test_support.h"
#include "src/view/custom/custom_container_support.h"
#include "support/netns_wx_main.h"
#include "../frame_window_net_support.h"

namespace enginetest {
namespace {

using settingstest::Click;
using settingstest::KeepScreenshot;
using settingstest::RunModal;
using settingstest::Type;
using settingstest::Utf8;
using Rules = UserManufacIDRules;

class SettingsWindowsNet : public ViewFrameCustomNet {
 protected:
  // The adapter's stored bytes of a parameter.
  Bytes Flash(const Mac& mac, t_param_channel channel, uint32_t revision, t_param p) {
    Bytes raw;
    EXPECT_TRUE(devices_.Stored(mac, txntest::DescriptorOf(channel, p, revision).flashIndex, &raw)) << p;
    return raw;
  }
  // Logs in to the adapter, waits until the tree shows it, loads its parameters.
  void LoadFrom(const Mac& mac) {
    if (mac != kK7) {
      ASSERT_EQ(login->ConnectToDevice(Text(mac)), 1);
      ASSERT_TRUE(WaitFor([&] { return Selected() == Text(mac); }, 15s));
    }
    Menu(viewFrame::ID_MENUITEM_LOADFROMADAPTOR);
    ASSERT_EQ(viewFrame::GetCustomSourceNameLoaded(), Text(mac));
  }
  // In the passwords window: the DPW and the user's station HFID typed, OK.
  void TypeDpwAndHfid(const std::string& shot, const std::string& hfid) {
    UserManufacIDHelper* helper = HelperOf<UserManufacIDHelper>(frame);
    ASSERT_NE(helper, nullptr);
    UserManufacIDWnd wnd(frame, helper, -1, wxDefaultPosition, wxDefaultSize);
    helper->UpdateView();
    bool closed = false;
    RunModal(wnd, [&] {
      Type(wnd.GetDpw(), settingstest::kDpw);
      Type(wnd.GetText(Rules::kUserStaHfid), hfid);
      KeepScreenshot(&wnd, shot);
      Click(wnd.GetOkButton());
      closed = !wnd.IsShown();
    });
    EXPECT_TRUE(closed);
  }
  // Opened again: the DAK and the HFID as the image now holds them, the password fields empty.
  void ExpectShown(const std::string& shot, const std::string& hfid) {
    UserManufacIDHelper* helper = HelperOf<UserManufacIDHelper>(frame);
    UserManufacIDWnd wnd(frame, helper, -1, wxDefaultPosition, wxDefaultSize);
    helper->UpdateView();
    RunModal(wnd, [&] {
      EXPECT_EQ(wnd.GetDak()->GetValue(), common_ui::FormatByteArray(settingstest::Hex(settingstest::kDpwDak)));
      EXPECT_EQ(wnd.GetText(Rules::kUserStaHfid)->GetValue(), hfid);
      EXPECT_EQ(wnd.GetDpw()->GetValue(), "");
      EXPECT_EQ(wnd.GetNpwUser()->GetValue(), "");
      EXPECT_EQ(wnd.GetNpwManufacturer()->GetValue(), "");
      KeepScreenshot(&wnd, shot);
      Click(wnd.GetCancelButton());
    });
  }
  // The DAK's four parameters as the adapter stores them (little-endian 32-bit items).
  std::vector<uint8_t> FlashDak(const Mac& mac, t_param_channel channel, uint32_t revision) {
    std::array<uint32_t, 4> words{};
    const t_param ps[4] = {plconfig_manufacturer_dak_1, plconfig_manufacturer_dak_2, plconfig_manufacturer_dak_3,
                           plconfig_manufacturer_dak_4};
    for (int i = 0; i < 4; ++i) {
      const std::vector<uint32_t> items = Items(Flash(mac, channel, revision, ps[i]), 4);
      if (!items.empty()) words[i] = items[0];
    }
    return Rules::WordsToDak(words);
  }
  settingstest::ScriptedDialogs dialogs;
};

TEST_F(SettingsWindowsNet, K7AdapterBothWindowsSavedToTheAdapterAndShownAgain) {
  // The thresholds the adapter holds: 50 and 100 Mbps.
  const uint16_t low = txntest::DescriptorOf(PARAM_CHANNEL_K7, weak_syster_low_thr, kK7Rev).flashIndex;
  const uint16_t avg = txntest::DescriptorOf(PARAM_CHANNEL_K7, weak_syster_avg_thr, kK7Rev).flashIndex;
  ASSERT_TRUE(devices_.Preset(kK7, low, {50, 0}));
  ASSERT_TRUE(devices_.Preset(kK7, avg, {100, 0}));
  // The user's network HFID was never written: erased flash, no text.
  const uint16_t avln = txntest::DescriptorOf(PARAM_CHANNEL_K7, statinfo_user_avln_hfid, kK7Rev).flashIndex;
  ASSERT_TRUE(devices_.PresetFill(kK7, avln, 0xFF));
  LoadFrom(kK7);

  WeakSisterHelper* ws = HelperOf<WeakSisterHelper>(frame);
  ASSERT_NE(ws, nullptr);
  {
    WeakSisterWnd wnd(frame, ws, -1);
    ws->UpdateView();
    RunModal(wnd, [&] {
      EXPECT_EQ(wnd.GetLowBox()->GetValue(), "50");
      EXPECT_EQ(wnd.GetAvgBox()->GetValue(), "100");
      Type(wnd.GetLowBox(), "60");
      KeepScreenshot(&wnd, "e2e_weak_sister_k7_adapter");
      Click(wnd.GetOkButton());
    });
  }
  TypeDpwAndHfid("e2e_passwords_k7_adapter_typed", "Desk upstairs");

  const size_t k3Writes = devices_.Writes(kK3);
  Menu(viewFrame::ID_MENUITEM_SAVETOADAPTOR);
  EXPECT_TRUE(dialogs.Boxes().empty()) << dialogs.Boxes().front();
  EXPECT_EQ(Items(Flash(kK7, PARAM_CHANNEL_K7, kK7Rev, weak_syster_low_thr), 2), std::vector<uint32_t>{60});
  EXPECT_EQ(Items(Flash(kK7, PARAM_CHANNEL_K7, kK7Rev, weak_syster_avg_thr), 2), std::vector<uint32_t>{100});
  EXPECT_EQ(FlashDak(kK7, PARAM_CHANNEL_K7, kK7Rev), settingstest::Hex(settingstest::kDpwDak));
  const Bytes hfid = Flash(kK7, PARAM_CHANNEL_K7, kK7Rev, statinfo_user_sta_hfid);
  EXPECT_EQ(std::vector<uint8_t>(hfid.begin(), hfid.end()), settingstest::TextBytes("Desk upstairs"));
  // The erased text was only shown in stand-in characters and not edited: its bytes stay.
  EXPECT_EQ(Flash(kK7, PARAM_CHANNEL_K7, kK7Rev, statinfo_user_avln_hfid), Bytes(64, 0xFF));
  EXPECT_EQ(devices_.Writes(kK3), k3Writes);
  EXPECT_EQ(restarts->Restarts(kK7), 1u);

  // Read back after the restart; the windows show what the adapter holds.
  ExpectShown("e2e_passwords_k7_adapter_reopened", "Desk upstairs");
  WeakSisterWnd again(frame, ws, -1);
  ws->UpdateView();
  RunModal(again, [&] {
    EXPECT_EQ(again.GetLowBox()->GetValue(), "60");
    Click(again.GetCancelButton());
  });
}

TEST_F(SettingsWindowsNet, K3AdapterPasswordsSavedWeakSisterDisabled) {
  LoadFrom(kK3);
  WeakSisterHelper* ws = HelperOf<WeakSisterHelper>(frame);
  {
    WeakSisterWnd wnd(frame, ws, -1);
    ws->UpdateView();
    bool closed = false;
    RunModal(wnd, [&] {
      EXPECT_FALSE(wnd.GetLowBox()->IsEnabled());
      EXPECT_FALSE(wnd.GetAvgBox()->IsEnabled());
      KeepScreenshot(&wnd, "e2e_weak_sister_k3_adapter");
      Click(wnd.GetOkButton());
      closed = !wnd.IsShown();
    });
    EXPECT_TRUE(closed);
    EXPECT_EQ(frame->GetContainer().GetNumParamsModified(), 0);
  }
  TypeDpwAndHfid("e2e_passwords_k3_adapter_typed", "Attic");
  const size_t k7Writes = devices_.Writes(kK7);
  Menu(viewFrame::ID_MENUITEM_SAVETOADAPTOR);
  EXPECT_TRUE(dialogs.Boxes().empty()) << dialogs.Boxes().front();
  EXPECT_EQ(FlashDak(kK3, PARAM_CHANNEL_K3, kK3Rev), settingstest::Hex(settingstest::kDpwDak));
  const Bytes hfid = Flash(kK3, PARAM_CHANNEL_K3, kK3Rev, statinfo_user_sta_hfid);
  EXPECT_EQ(std::vector<uint8_t>(hfid.begin(), hfid.end()), settingstest::TextBytes("Attic"));
  EXPECT_EQ(devices_.Writes(kK7), k7Writes);
  ExpectShown("e2e_passwords_k3_adapter_reopened", "Attic");
}

struct FileCase {
  const char* name;
  t_flash_type kind;
};

TEST_F(SettingsWindowsNet, ImageFilesEditedSavedAndReadBack) {
  for (const FileCase& f : {FileCase{"k7", FLASH_TYPE_K7_PARAMCONFIG}, FileCase{"k3", FLASH_TYPE_K3_PARAMCONFIG}}) {
    SCOPED_TRACE(f.name);
    const std::string in = dir.file(std::string(f.name) + "_in.bin"), out = dir.file(std::string(f.name) + "_out.bin");
    customtest::WriteBytes(in, customtest::ImageWithErasedRuleBlocks(f.kind));
    ASSERT_TRUE(frame->LoadFromParamconfig(Utf8(in)));
    ASSERT_EQ(frame->GetContainer().GetFlashType(), f.kind);
    WeakSisterHelper* ws = HelperOf<WeakSisterHelper>(frame);
    {
      WeakSisterWnd wnd(frame, ws, -1);
      ws->UpdateView();
      RunModal(wnd, [&] {
        EXPECT_EQ(wnd.GetLowBox()->IsEnabled(), f.kind == FLASH_TYPE_K7_PARAMCONFIG);
        if (wnd.GetLowBox()->IsEnabled()) Type(wnd.GetLowBox(), "42");
        KeepScreenshot(&wnd, std::string("e2e_weak_sister_") + f.name + "_file");
        Click(wnd.GetOkButton());
      });
    }
    const std::string hfid = std::string("File ") + f.name;
    TypeDpwAndHfid(std::string("e2e_passwords_") + f.name + "_file", hfid);
    ASSERT_TRUE(frame->SaveToParamconfig(Utf8(out)));
    EXPECT_TRUE(dialogs.Boxes().empty()) << dialogs.Boxes().front();

    // The saved file, read by a container of its own.
    CustomParamContainer back;
    UserManufacIDHelper ids;
    WeakSisterHelper thresholds;
    ids.SetCustomParamContainer(&back);
    thresholds.SetCustomParamContainer(&back);
    ASSERT_TRUE(ids.LoadFromBin(out));
    thresholds.AddParamsToContainer();
    std::vector<uint8_t> text;
    ASSERT_TRUE(back.GetParamValue(statinfo_user_sta_hfid, text));
    EXPECT_EQ(text, settingstest::TextBytes(hfid));
    uint32_t dak1 = 0;
    ASSERT_TRUE(back.GetParamValue(plconfig_manufacturer_dak_1, dak1));
    EXPECT_EQ(dak1, 0xabf52580u);
    uint16_t threshold = 0;
    EXPECT_EQ(back.GetParamValue(weak_syster_low_thr, threshold), f.kind == FLASH_TYPE_K7_PARAMCONFIG);
    if (f.kind == FLASH_TYPE_K7_PARAMCONFIG) { EXPECT_EQ(threshold, 42); }
    ExpectShown(std::string("e2e_passwords_") + f.name + "_file_reopened", hfid);
  }
}

}  // namespace
}  // namespace enginetest

int main(int argc, char** argv) { return testsupport::RunNetnsWxTests(argc, argv); }
