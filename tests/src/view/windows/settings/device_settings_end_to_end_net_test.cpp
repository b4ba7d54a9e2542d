// The user settings, external PHY LED, hardware settings, IGMP and neighbour isolation windows end to
// end: the main frame against simulated K7 adapters of revisions with and without the parameters of
// these windows and a K3 adapter, in a private network namespace, through the running engine. The
// frame loads the adapter's parameters, each window is opened as the frame opens it and driven from
// inside its loop, "Save to Adaptor" writes into the simulated flash, and the windows opened again
// show what the adapter now holds. The same windows on K3 and K7 image files, saved and read back.
// Screenshots kept.
//
// This program has a main() of its own: it enters the namespace, then starts wxWidgets on the display.
#include "src/view/main/frame_custom_net_fixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/notebook.h>
#include <wx/radiobox.h>
#include <wx/textctrl.h>

#include "ExtPhyLedWnd.h"
#include "HardwareSettingsWnd.h"
#include "IGMPWnd.h"
#include "NetIsolationWnd.h"
#include "UserSettingsWnd.h"
#include "param_window_driver.h"
#include "../window_test_support.h"
#include "settings_test_support.h"
#include "src/app_engine/src/core/transactions/txn_test_support.h"
#include "src/view/custom/custom_container_support.h"
#include "support/netns_wx_main.h"
#include "../frame_window_net_support.h"

namespace enginetest {
namespace {

using windowtest::Toggle;
using settingstest::Click;
using settingstest::KeepScreenshot;
using settingstest::RunModal;
using settingstest::Type;
using settingstest::Utf8;

// K7 adapters beside the fixture's 12538 one (which holds 350/351 and 278 but no AFCI group): 13448
// holds all of them, 9045 none.
const Mac kK7Afci = {0x02, 0x16, 0x0D, 0, 0, 0x03};
const Mac kK7Old = {0x02, 0x16, 0x0D, 0, 0, 0x04};
constexpr uint32_t kK7RevAfci = 13448, kK7RevOld = 9045;

// Sets a choice or radio box and then sends its command event by hand, because wxWidgets'
// SetSelection raises no event. The window's handlers therefore run as they would on a user's
// click, including whatever the window records about a user's choice.
template <typename Control>
void Select(Control* control, int item, wxEventType type) {
  control->SetSelection(item);
  wxCommandEvent event(type, control->GetId());
  event.SetEventObject(control);
  event.SetInt(item);
  control->ProcessWindowEvent(event);
}

// Runs the frame against the fixture's stations plus two more K7 adapters. It has helpers to
// preset and read the simulated flash by parameter, to load one adapter into the frame and to open
// a window. `dialogs` holds the message boxes the windows raise, which the tests compare and
// clear.
class DeviceSettingsNet : public ViewFrameCustomNet {
 protected:
  // Adds the revision 13448 and 9045 adapters beside the fixture's own, each with the default
  // password and the K7 chip word. All three K7 revisions and the K3 are then on the network at
  // once.
  std::vector<StationSpec> Stations() const override {
    std::vector<StationSpec> s = ViewFrameCustomNet::Stations();
    s.push_back({kK7Afci, "Lab", AuthHelper::kFixedDefaultPassword, kChipWordK7C, kK7RevAfci, 0, 2});
    s.push_back({kK7Old, "Cellar", AuthHelper::kFixedDefaultPassword, kChipWordK7C, kK7RevOld, 0, 2});
    return s;
  }
  // Every adapter other than kK3 is K7, and RevisionOf falls back to kK7Rev for the fixture's K7.
  // The descriptor lookups in Flash and Preset then match the layout each simulated adapter
  // stores.
  static t_param_channel ChannelOf(const Mac& mac) { return mac == kK3 ? PARAM_CHANNEL_K3 : PARAM_CHANNEL_K7; }
  static uint32_t RevisionOf(const Mac& mac) {
    return mac == kK3 ? kK3Rev : mac == kK7Afci ? kK7RevAfci : mac == kK7Old ? kK7RevOld : kK7Rev;
  }
  // The adapter's stored value of a scalar parameter.
  uint32_t Flash(const Mac& mac, t_param p) {
    // Looks up the flash index and element size for this adapter's channel and revision, then
    // splits the stored bytes into elements and returns the first. If nothing is stored it returns
    // 0xDEADBEEF, so the caller's comparison fails as well as the EXPECT here.
    const t_ParamDescriptorAttributes d = txntest::DescriptorOf(ChannelOf(mac), p, RevisionOf(mac));
    Bytes raw;
    EXPECT_TRUE(devices_.Stored(mac, d.flashIndex, &raw)) << p;
    const std::vector<uint32_t> items = Items(raw, d.elementSize);
    return items.empty() ? 0xDEADBEEF : items[0];
  }
  void Preset(const Mac& mac, t_param p, uint32_t value) {
    const t_ParamDescriptorAttributes d = txntest::DescriptorOf(ChannelOf(mac), p, RevisionOf(mac));
    Bytes raw;
    // Stores value little-endian in the parameter's element size: 0xFC00 in a 2-byte element
    // becomes 0x00, 0xFC. Bytes of value beyond that size are dropped.
    for (unsigned b = 0; b < static_cast<unsigned>(d.elementSize); ++b) raw.push_back(static_cast<uint8_t>(value >> (8 * b)));
    ASSERT_TRUE(devices_.Preset(mac, d.flashIndex, raw)) << p;
  }
  // Logs in to the adapter once it is known, waits until the tree shows it, loads its parameters.
  void LoadFrom(const Mac& mac) {
    // kK7 is the fixture's own adapter and is loaded without waiting or logging in. Any other
    // adapter must first be seen connected by the engine, then logged into and shown selected in
    // the tree before the load.
    if (mac != kK7) {
      ASSERT_TRUE(sink_.WaitUntil(
          [&](const std::vector<RecordingSink::Event>& ev) { return RecordingSink::Count(ev, "connected", mac) > 0; },
          20s));
      ASSERT_EQ(login->ConnectToDevice(Text(mac)), 1);
      ASSERT_TRUE(WaitFor([&] { return Selected() == Text(mac); }, 15s));
    }
    Menu(viewFrame::ID_MENUITEM_LOADFROMADAPTOR);
    // The frame must report this adapter as the loaded source, so the windows opened next edit its
    // parameters.
    ASSERT_EQ(viewFrame::GetCustomSourceNameLoaded(), Text(mac));
  }
  // Opens a window as the frame does and runs the steps inside its loop.
  template <typename Wnd, typename Helper>
  void Open(const std::function<void(Wnd&)>& steps) {
    // Uses the frame's own helper for this window type, so edits land in the frame's container;
    // UpdateView fills the helper before the loop starts. Cancel is clicked only while the window
    // is still modal, so steps that only check values still end the loop.
    Helper* helper = HelperOf<Helper>(frame);
    ASSERT_NE(helper, nullptr);
    Wnd wnd(frame, helper, -1);
    helper->UpdateView();
    RunModal(wnd, [&] {
      steps(wnd);
      if (wnd.IsModal()) Click(wnd.GetCancelButton());
    });
  }
  // The count of writes this simulated adapter has taken. Tests sum it over the other adapters
  // before and after a save to show that only the selected adapter was written.
  size_t Writes(const Mac& mac) { return devices_.Writes(mac); }
  settingstest::ScriptedDialogs dialogs;
};

// Revision 13448 holds every parameter of the five windows, so every control is enabled. The
// presets give known starting values, and each expected flash value below follows from one edit in
// a window.
TEST_F(DeviceSettingsNet, K7AdapterWithEveryParameterSavedAndShownAgain) {
  const Mac mac = kK7Afci;
  // Bits 10 to 15 have no box in the window. They come back unchanged in 0xFC04 once user box 2 is
  // checked.
  Preset(mac, user_options, 0xFC00);
  Preset(mac, user_options_manufacturer, 0);
  Preset(mac, board_options2, 0x0008);  // the external PHY LED mounted
  // 0x32 holds wired-to 2 and indication 3. Choosing indication 1 below rewrites bits 4 to 6,
  // giving 0x12.
  Preset(mac, led_options2, 0x32);
  // With start and end equal the AFCI mode shows as off. Clicking the box turns it on, and the
  // save then writes 112000, 129750, the 60 Hz offset 33065, burst 1953 and bit 14 of
  // board_options2, so 0x0008 becomes 0x4008.
  Preset(mac, afci_start_forbidden, 0);
  Preset(mac, afci_end_forbidden, 0);
  Preset(mac, beaconmgr_default_offset_50hz, 1000);
  Preset(mac, bridgefw_igmp_snooping, 0x01);
  // nni_ctrl 0 shows "Global". Choosing item 1, "Local", sets bit 0, which is read back as 1.
  Preset(mac, nni_ctrl, 0);
  LoadFrom(mac);

  Open<UserSettingsWnd, UserSettingsHelper>([&](UserSettingsWnd& w) {
    for (int bit = 0; bit < 10; ++bit) EXPECT_TRUE(w.GetBox(false, bit)->IsEnabled());
    Toggle(w.GetBox(false, 2));  // "PLC Led", user level
    Toggle(w.GetBox(true, 9));   // "ETH1 Disabled", manufacturer level
    KeepScreenshot(&w, "e2e_user_settings_k7_13448");
    Click(w.GetOkButton());
  });
  Open<ExtPhyLedWnd, ExtPhyLedHelper>([&](ExtPhyLedWnd& w) {
    EXPECT_EQ(w.GetWiredTo()->GetSelection(), 2);
    Select(w.GetIndication(), 1, wxEVT_CHOICE);
    KeepScreenshot(&w, "e2e_ext_phy_led_k7_13448");
    Click(w.GetOkButton());
  });
  Open<HardwareSettingsWnd, HardwareSettingsHelper>([&](HardwareSettingsWnd& w) {
    EXPECT_TRUE(w.GetAfci()->IsEnabled());
    EXPECT_FALSE(w.GetAfci()->GetValue());
    Type(w.GetOffset50Hz(), "99999");  // clamped to 62499
    Toggle(w.GetAfci());
    Type(w.GetZeroCross(), "-77");
    w.GetNotebook()->SetSelection(3);
    KeepScreenshot(&w, "e2e_hardware_settings_k7_13448");
    Click(w.GetOkButton());
  });
  Open<IGMPWnd, IGMPHelper>([&](IGMPWnd& w) {
    // K7 holds no GMI override, so that box stays disabled.
    EXPECT_FALSE(w.GetOverrideGmi()->IsEnabled());
    Type(w.GetRobustness(), "300");
    Select(w.GetIotJoin(), 1, wxEVT_RADIOBOX);  // "Enable": bit 3 cleared
    KeepScreenshot(&w, "e2e_igmp_k7_13448");
    // 109 holds 8 bits: 300 is refused and the window stays open; 44 is then saved.
    Click(w.GetOkButton());
    EXPECT_TRUE(w.IsShown());
    EXPECT_EQ(dialogs.Boxes(), (std::vector<std::string>{"Value of robustness variable must be a number from 0 to 255"}));
    // Cleared so that the check after Save to Adaptor sees only boxes raised by the save itself.
    dialogs.shown.clear();
    Type(w.GetRobustness(), "44");
    Click(w.GetOkButton());
  });
  Open<NetIsolationWnd, NetIsolationHelper>([&](NetIsolationWnd& w) {
    // The isolation level fields belong to K3. On K7 only the SINR threshold and the decision are
    // enabled.
    EXPECT_FALSE(w.GetLevel()->IsEnabled());
    Type(w.GetSinrThreshold(), "15");
    Select(w.GetDecision(), 1, wxEVT_RADIOBOX);
    KeepScreenshot(&w, "e2e_net_isolation_k7_13448");
    Click(w.GetOkButton());
  });

  // Writes to the other three adapters before the save. The same sum afterwards must be unchanged.
  const size_t otherWrites = Writes(kK7) + Writes(kK3) + Writes(kK7Old);
  Menu(viewFrame::ID_MENUITEM_SAVETOADAPTOR);
  // gtest builds the streamed message only when the expectation fails, so front() runs only on a
  // non-empty list.
  EXPECT_TRUE(dialogs.Boxes().empty()) << dialogs.Boxes().front();
  EXPECT_EQ(Flash(mac, user_options), 0xFC04u);
  EXPECT_EQ(Flash(mac, user_options_manufacturer), 0x0200u);
  EXPECT_EQ(Flash(mac, led_options2), 0x12u);
  EXPECT_EQ(Flash(mac, beaconmgr_default_offset_50hz), 62499u);
  // The 60 Hz offset was never typed; AFCI mode on wrote it.
  EXPECT_EQ(Flash(mac, beaconmgr_default_offset_60hz), 33065u);
  EXPECT_EQ(Flash(mac, afci_start_forbidden), 112000u);
  EXPECT_EQ(Flash(mac, afci_end_forbidden), 129750u);
  EXPECT_EQ(Flash(mac, plc_max_burst_128), 1953u);
  // The zero-cross correction is a signed 16-bit value, stored as its two's complement bits.
  EXPECT_EQ(Flash(mac, afci_zc_pos_correction), uint32_t(uint16_t(-77)));
  EXPECT_EQ(Flash(mac, board_options2), 0x4008u);
  EXPECT_EQ(Flash(mac, igmpsnoop_robustness_variable), 44u);
  // "Enable" for IoT join clears bit 3, which is already clear in 0x01, so the byte is unchanged.
  EXPECT_EQ(Flash(mac, bridgefw_igmp_snooping), 0x01u);
  EXPECT_EQ(Flash(mac, nni_sinr_thr), 15u);
  EXPECT_EQ(Flash(mac, nni_ctrl), 1u);
  EXPECT_EQ(Writes(kK7) + Writes(kK3) + Writes(kK7Old), otherWrites);
  EXPECT_EQ(restarts->Restarts(mac), 1u);

  // Read back from the adapter; the windows show what it holds.
  LoadFrom(mac);
  Open<UserSettingsWnd, UserSettingsHelper>([&](UserSettingsWnd& w) {
    EXPECT_TRUE(w.GetBox(false, 2)->GetValue());
    EXPECT_TRUE(w.GetBox(true, 9)->GetValue());
    // Only bit 9 was set at the manufacturer level, so box 8 stays clear.
    EXPECT_FALSE(w.GetBox(true, 8)->GetValue());
  });
  Open<ExtPhyLedWnd, ExtPhyLedHelper>(
      [&](ExtPhyLedWnd& w) { EXPECT_EQ(w.GetIndication()->GetStringSelection(), "Copper link"); });
  Open<HardwareSettingsWnd, HardwareSettingsHelper>([&](HardwareSettingsWnd& w) {
    EXPECT_TRUE(w.GetAfci()->GetValue());
    EXPECT_EQ(w.GetZeroCross()->GetValue(), "-77");
    EXPECT_EQ(w.GetOffset50Hz()->GetValue(), "62499");
    // With the AFCI mode on, the 60 Hz offset field is disabled.
    EXPECT_FALSE(w.GetOffset60Hz()->IsEnabled());
    w.GetNotebook()->SetSelection(3);
    KeepScreenshot(&w, "e2e_hardware_settings_k7_13448_reopened");
  });
  Open<IGMPWnd, IGMPHelper>([&](IGMPWnd& w) {
    EXPECT_EQ(w.GetRobustness()->GetValue(), "44");
    EXPECT_EQ(w.GetIotJoin()->GetStringSelection(), "Enable");
  });
  Open<NetIsolationWnd, NetIsolationHelper>([&](NetIsolationWnd& w) {
    EXPECT_EQ(w.GetSinrThreshold()->GetValue(), "15");
    EXPECT_EQ(w.GetDecision()->GetStringSelection(), "Local");
  });
}

// Revision 12538 holds the user settings, PHY LED and offset parameters but no AFCI group; 9045
// holds none of them. Each window disables what the revision lacks, and the save writes nothing to
// those parameters.
TEST_F(DeviceSettingsNet, K7AdaptersWithoutSomeParametersDisableThoseWindowsAndWriteNothingThere) {
  struct Case {
    const char* name;
    Mac mac;
    bool userSettings, extPhy, offsets;
  };
  for (const Case& c : {Case{"12538", kK7, true, true, true}, Case{"9045", kK7Old, false, false, false}}) {
    SCOPED_TRACE(c.name);
    // user_options is preset only where the revision holds it, since Preset asserts the store
    // succeeded.
    if (c.userSettings) Preset(c.mac, user_options, 0);
    Preset(c.mac, board_options2, 0x0008);
    Preset(c.mac, bridgefw_igmp_snooping, 0x01);
    LoadFrom(c.mac);
    dialogs.shown.clear();
    Open<UserSettingsWnd, UserSettingsHelper>([&](UserSettingsWnd& w) {
      EXPECT_EQ(w.GetBox(false, 0)->IsEnabled(), c.userSettings);
      Toggle(w.GetBox(false, 0));  // a click on a disabled box is ignored by the save
      KeepScreenshot(&w, std::string("e2e_user_settings_k7_") + c.name);
      Click(w.GetOkButton());
    });
    Open<ExtPhyLedWnd, ExtPhyLedHelper>([&](ExtPhyLedWnd& w) {
      EXPECT_EQ(w.GetIndication()->IsEnabled(), c.extPhy);
      Click(w.GetOkButton());
    });
    // On 9045 the PHY LED window has nothing to edit, and its OK raises "Cannot save data". On
    // 12538 no box appears.
    EXPECT_EQ(dialogs.Boxes(), c.extPhy ? std::vector<std::string>{} : std::vector<std::string>{"Cannot save data"});
    Open<HardwareSettingsWnd, HardwareSettingsHelper>([&](HardwareSettingsWnd& w) {
      // Neither revision holds the AFCI group, so the AFCI box and zero-cross field stay disabled.
      // The 60 Hz field and Help follow the offsets.
      EXPECT_FALSE(w.GetAfci()->IsEnabled());
      EXPECT_FALSE(w.GetZeroCross()->IsEnabled());
      EXPECT_EQ(w.GetOffset60Hz()->IsEnabled(), c.offsets);
      EXPECT_EQ(w.GetHelpButton()->IsEnabled(), c.offsets);
      w.GetNotebook()->SetSelection(2);
      KeepScreenshot(&w, std::string("e2e_hardware_settings_k7_") + c.name);
      Click(w.GetOkButton());
    });
    Open<IGMPWnd, IGMPHelper>([&](IGMPWnd& w) {
      Type(w.GetRobustness(), "3");
      Click(w.GetOkButton());
    });
    // Sums the adapters other than c.mac: in the 12538 round the other K7 is kK7Old, and in the
    // 9045 round it is kK7.
    const size_t otherWrites = Writes(kK3) + Writes(kK7Afci) + Writes(c.mac == kK7 ? kK7Old : kK7);
    Menu(viewFrame::ID_MENUITEM_SAVETOADAPTOR);
    EXPECT_EQ(Flash(c.mac, igmpsnoop_robustness_variable), 3u);
    // Box 0 toggled from 0 gives 1 only on 12538. On 9045 the click on the disabled box writes
    // nothing.
    if (c.userSettings) { EXPECT_EQ(Flash(c.mac, user_options), 1u); }
    // The AFCI box was never clicked, so bit 14 is not written and 0x0008 is kept.
    EXPECT_EQ(Flash(c.mac, board_options2), 0x0008u);
    EXPECT_EQ(Writes(kK3) + Writes(kK7Afci) + Writes(c.mac == kK7 ? kK7Old : kK7), otherWrites);
  }
}

TEST_F(DeviceSettingsNet, K3AdapterIgmpWithGmiOverrideAndIsolationLevelsK7WindowsWriteNothing) {
  Preset(kK3, igmp_override_gmi, 0);
  Preset(kK3, bridgefw_igmp_snooping, 0x01);
  LoadFrom(kK3);
  // The three K7-only windows must leave this count unchanged, showing they wrote nothing into the
  // K3 container.
  const int before = frame->GetContainer().GetNumParamsModified();
  Open<UserSettingsWnd, UserSettingsHelper>([&](UserSettingsWnd& w) {
    EXPECT_FALSE(w.GetBox(true, 0)->IsEnabled());
    Click(w.GetOkButton());
  });
  Open<ExtPhyLedWnd, ExtPhyLedHelper>([&](ExtPhyLedWnd& w) {
    EXPECT_FALSE(w.GetWiredTo()->IsEnabled());
    // On K3 this OK raises "Cannot save data", which is the first box expected after the save.
    Click(w.GetOkButton());
  });
  Open<HardwareSettingsWnd, HardwareSettingsHelper>([&](HardwareSettingsWnd& w) {
    EXPECT_FALSE(w.GetLdo1V()->IsEnabled());
    EXPECT_FALSE(w.GetOffset50Hz()->IsEnabled());
    KeepScreenshot(&w, "e2e_hardware_settings_k3");
    Click(w.GetOkButton());
  });
  EXPECT_EQ(frame->GetContainer().GetNumParamsModified(), before);
  Open<IGMPWnd, IGMPHelper>([&](IGMPWnd& w) {
    EXPECT_TRUE(w.GetOverrideGmi()->IsEnabled());
    Select(w.GetOverrideGmi(), 1, wxEVT_RADIOBOX);
    // "Enable" for leave sets bit 1, so 0x01 becomes the 0x03 checked below.
    Select(w.GetLeave(), 1, wxEVT_RADIOBOX);
    KeepScreenshot(&w, "e2e_igmp_k3");
    Click(w.GetOkButton());
  });
  Open<NetIsolationWnd, NetIsolationHelper>([&](NetIsolationWnd& w) {
    EXPECT_FALSE(w.GetSinrThreshold()->IsEnabled());
    Type(w.GetLevel(), "6");
    Type(w.GetLevelManufacturer(), "260");
    KeepScreenshot(&w, "e2e_net_isolation_k3");
    // 277 holds 8 bits: 260 is refused and the window stays open; 4 is then saved.
    Click(w.GetOkButton());
    EXPECT_TRUE(w.IsShown());
    Type(w.GetLevelManufacturer(), "4");
    Click(w.GetOkButton());
  });
  // Writes to the three K7 adapters, which the K3 save must leave unchanged.
  const size_t k7Writes = Writes(kK7) + Writes(kK7Afci) + Writes(kK7Old);
  Menu(viewFrame::ID_MENUITEM_SAVETOADAPTOR);
  // The PHY LED window's refusal and the refused 260; the save itself raised nothing.
  EXPECT_EQ(dialogs.Boxes(), (std::vector<std::string>{
                                 "Cannot save data", "Manufacturer Network Isolation Level must be a number from 0 to 255"}));
  EXPECT_EQ(Flash(kK3, igmp_override_gmi), 1u);
  EXPECT_EQ(Flash(kK3, bridgefw_igmp_snooping), 0x03u);
  EXPECT_EQ(Flash(kK3, isolation_level), 6u);
  EXPECT_EQ(Flash(kK3, isolation_level_manufacturer), 4u);
  EXPECT_EQ(Writes(kK7) + Writes(kK7Afci) + Writes(kK7Old), k7Writes);

  // Reloads from the K3 so the windows show its flash after the save.
  LoadFrom(kK3);
  Open<IGMPWnd, IGMPHelper>([&](IGMPWnd& w) {
    EXPECT_EQ(w.GetOverrideGmi()->GetStringSelection(), "Enable");
    EXPECT_EQ(w.GetLeave()->GetStringSelection(), "Enable");
  });
  Open<NetIsolationWnd, NetIsolationHelper>([&](NetIsolationWnd& w) {
    EXPECT_EQ(w.GetLevel()->GetValue(), "6");
    EXPECT_EQ(w.GetLevelManufacturer()->GetValue(), "4");
    KeepScreenshot(&w, "e2e_net_isolation_k3_reopened");
  });
}

// Each family's image, with its rule blocks erased, is written to a file and loaded. The windows
// edit it, and it is saved to a second file. A fresh container and the frame's windows then read
// the values back.
TEST_F(DeviceSettingsNet, ImageFilesEditedSavedAndReadBack) {
  struct FileCase {
    const char* name;
    t_flash_type kind;
    uint32_t revision;
  };
  for (const FileCase& f : {FileCase{"k7", FLASH_TYPE_K7_PARAMCONFIG, kK7RevAfci},
                            FileCase{"k3", FLASH_TYPE_K3_PARAMCONFIG, kK3Rev}}) {
    SCOPED_TRACE(f.name);
    const bool k7 = f.kind == FLASH_TYPE_K7_PARAMCONFIG;
    const std::string in = dir.file(std::string(f.name) + "_in.bin"), out = dir.file(std::string(f.name) + "_out.bin");
    customtest::WriteBytes(in, customtest::WithErasedRuleBlocks(settingstest::ImageBytes(f.kind, f.revision), f.kind, f.revision));
    ASSERT_TRUE(frame->LoadFromParamconfig(Utf8(in)));
    // Only K7 holds the parameters of these two windows.
    if (k7) {
      Open<UserSettingsWnd, UserSettingsHelper>([&](UserSettingsWnd& w) {
        // Only manufacturer box 4 is left checked, so the low 10 bits become 0x10. Bits above them
        // keep the image's value, hence the mask at the check.
        for (int bit = 0; bit < 10; ++bit) w.GetBox(true, bit)->SetValue(bit == 4);
        Click(w.GetOkButton());
      });
      Open<HardwareSettingsWnd, HardwareSettingsHelper>([&](HardwareSettingsWnd& w) {
        // The box is clicked only when it is off, so the AFCI mode ends on whatever the image
        // held.
        if (!w.GetAfci()->GetValue()) Toggle(w.GetAfci());
        Type(w.GetZeroCross(), "21");
        KeepScreenshot(&w, "e2e_hardware_settings_k7_file");
        Click(w.GetOkButton());
      });
    }
    Open<IGMPWnd, IGMPHelper>([&](IGMPWnd& w) {
      Type(w.GetRobustness(), "7");
      Select(w.GetDumpUnknown(), 2, wxEVT_RADIOBOX);
      KeepScreenshot(&w, std::string("e2e_igmp_") + f.name + "_file");
      Click(w.GetOkButton());
    });
    Open<NetIsolationWnd, NetIsolationHelper>([&](NetIsolationWnd& w) {
      // On K3 the level field is edited, and on K7 the SINR threshold.
      Type(k7 ? w.GetSinrThreshold() : w.GetLevel(), "11");
      Click(w.GetOkButton());
    });
    ASSERT_TRUE(frame->SaveToParamconfig(Utf8(out)));
    EXPECT_TRUE(dialogs.Boxes().empty()) << dialogs.Boxes().front();

    // The saved file, read by a container of its own.
    CustomParamContainer back;
    IGMPHelper igmp;
    NetIsolationHelper isolation;
    UserSettingsHelper user;
    HardwareSettingsHelper hardware;
    igmp.SetCustomParamContainer(&back);
    // The IGMP helper loads the file into the new container. The other three helpers then add
    // their parameters to it, so their values can be read too.
    ASSERT_TRUE(igmp.LoadFromBin(out));
    for (IMyCustomHelper* h : std::initializer_list<IMyCustomHelper*>{&isolation, &user, &hardware}) {
      h->SetCustomParamContainer(&back);
      h->AddParamsToContainer();
    }
    uint32_t v = 0;
    ASSERT_TRUE(back.GetParamValue(igmpsnoop_robustness_variable, v));
    EXPECT_EQ(v, 7u);
    ASSERT_TRUE(back.GetParamValue(igmpsnoop_dump_unknown, v));
    EXPECT_EQ(v, 2u);
    ASSERT_TRUE(back.GetParamValue(k7 ? nni_sinr_thr : isolation_level, v));
    EXPECT_EQ(v, 11u);
    if (k7) {
      ASSERT_TRUE(back.GetParamValue(user_options_manufacturer, v));
      EXPECT_EQ(v & 0x3FF, 0x10u);
      ASSERT_TRUE(back.GetParamValue(afci_start_forbidden, v));
      EXPECT_EQ(v, 112000u);
      ASSERT_TRUE(back.GetParamValue(afci_zc_pos_correction, v));
      EXPECT_EQ(v, 21u);
    }
    // The windows opened again on the frame's container show what was saved.
    Open<IGMPWnd, IGMPHelper>([&](IGMPWnd& w) {
      EXPECT_EQ(w.GetRobustness()->GetValue(), "7");
      EXPECT_EQ(w.GetDumpUnknown()->GetSelection(), 2);
    });
  }
}

}  // namespace
}  // namespace enginetest

int main(int argc, char** argv) { return testsupport::RunNetnsWxTests(argc, argv); }
