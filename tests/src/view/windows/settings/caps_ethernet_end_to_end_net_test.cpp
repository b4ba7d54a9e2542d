// The capabilities/modes and Ethernet settings windows end to end: the main frame against simulated K7
// adapters (HVTK7C, HVTK7A of an older revision without parameters 285 and 335, and a chip-line-3
// chip whose image names an external-memory board) and K3 adapters of revisions with and without
// parameters 256 and 349, in a private network namespace, through the running engine. The frame loads
// the adapter's parameters, both windows are opened as the frame opens them and driven from inside
// their loops, "Save to Adaptor" writes the changes into the simulated flash, and the windows opened
// again show the new values. The same on K3 and K7 parameter-configuration files. Screenshots kept.
//
// This program has a main() of its own: it enters the namespace, then starts wxWidgets on the display.
#include "src/view/main/frame_custom_net_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/notebook.h>
#include <wx/radiobox.h>
#include <wx/textctrl.h>

#include "CapsModesWnd.h"
#include "EthernetSettings.h"
#include "caps_ethernet_test_support.h"
#include "param_window_driver.h"
#include "settings_test_support.h"
#include "src/app_engine/src/core/transactions/txn_test_support.h"
#include "src/view/custom/custom_container_support.h"
#include "support/netns_wx_main.h"
#include "../frame_window_net_support.h"

namespace enginetest {
namespace {

using settingstest::Choose;
using settingstest::Click;
using settingstest::KeepScreenshot;
using settingstest::Pick;
using settingstest::RunModal;
using settingstest::Tick;
using settingstest::Type;
using settingstest::Utf8;
using C = CapsModesWnd;
using E = EthernetSettings;

// More adapters behind the fixture's two: a K7 of chip type 8 (HVTK7A) and revision 9045, which has
// neither 285 nor 335; a chip-line-3 K7; K3 adapters of a revision with 349 and of one without 256.
const Mac kK7A = {0x02, 0x16, 0x0D, 0, 0, 0x03};
const Mac kK7L3 = {0x02, 0x16, 0x0D, 0, 0, 0x04};
const Mac kK3Dak = {0x02, 0x16, 0x0D, 0, 0, 0x05};
const Mac kK3Old = {0x02, 0x16, 0x0D, 0, 0, 0x06};
constexpr uint32_t kChipWordLine3 = 0x017F04C0;  // 1216 under the K7 mask
constexpr uint32_t kK7RevOld = 9045, kK3RevDak = 34029, kK3RevOld = 33246;
// A hardware code whose board code (bits 4-11) is 5: a board with external memory.
constexpr uint16_t kExtMemHardwareCode = 5 << 4;

class CapsEthernetNet : public FrameWindowNet {
 protected:
  std::vector<StationSpec> Stations() const override {
    std::vector<StationSpec> s = ViewFrameCustomNet::Stations();
    const std::string pw = AuthHelper::kFixedDefaultPassword;
    s.push_back({kK7A, "Study", pw, simadapter::kChipWordK7, kK7RevOld, 3, 2});
    s.push_back({kK7L3, "Garage", pw, kChipWordLine3, kK7Rev, 3, 2});
    s.push_back({kK3Dak, "Cellar", pw, simadapter::kChipWordK3, kK3RevDak, 3, 2});
    s.push_back({kK3Old, "Shed", pw, simadapter::kChipWordK3, kK3RevOld, 3, 2});
    return s;
  }
  Bytes Flash(const Mac& mac, t_param_channel channel, uint32_t revision, t_param p) {
    Bytes raw;
    EXPECT_TRUE(devices_.Stored(mac, Index(channel, revision, p), &raw)) << p;
    return raw;
  }
  uint32_t FlashValue(const Mac& mac, t_param_channel channel, uint32_t revision, t_param p, unsigned size) {
    const std::vector<uint32_t> items = Items(Flash(mac, channel, revision, p), size);
    return items.empty() ? 0xDEADBEEF : items[0];
  }
};

struct K7Case {
  const char* name;
  Mac mac;
  uint32_t revision;
  bool sisoForced, has285, has335, extMem;
};

TEST_F(CapsEthernetNet, K7AdaptersEditedSavedToTheAdapterAndShownAgain) {
  const K7Case cases[] = {{"hvtk7c", kK7, kK7Rev, true, true, true, false},
                          {"hvtk7a_9045", kK7A, kK7RevOld, false, false, false, false},
                          {"line3_extmem", kK7L3, kK7Rev, true, true, true, true}};
  for (const K7Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto idx = [&](t_param p) { return Index(PARAM_CHANNEL_K7, c.revision, p); };
    ASSERT_TRUE(devices_.Preset(c.mac, idx(tonemapboss_tx_mode), {2}));
    ASSERT_TRUE(devices_.Preset(c.mac, idx(flow_control_config), {0x21, 0x12}));
    ASSERT_TRUE(devices_.Preset(c.mac, idx(max_eth_frame_len_eth0), {0xEE, 0x05}));  // 1518
    // CCo selection AUTOMATIC, so that no backup CCo warning comes up.
    ASSERT_TRUE(devices_.Preset(c.mac, idx(board_options2), {0x00, 0x00}));
    if (c.extMem) {
      ASSERT_TRUE(devices_.Preset(c.mac, idx(hardware_code), {kExtMemHardwareCode & 0xFF, kExtMemHardwareCode >> 8}));
    }
    LoadFrom(c.mac);
    ASSERT_EQ(frame->GetContainer().IsParamSupportedInTheFlash(cenelec_regulation_options), c.has285);

    Open<C, CapsModesHelper>([&](C& wnd) {
      auto* mode = wnd.Get<wxRadioBox>(C::ID_RADIOBOX_TX_MODE);
      EXPECT_EQ(mode->GetSelection(), c.sisoForced ? 0 : 1);
      Pick(mode, c.sisoForced ? 1 : 0);  // forced: MIMO springs back; else the user picks SISO
      EXPECT_EQ(mode->GetSelection(), 0);
      EXPECT_EQ(wnd.Get<wxCheckBox>(C::ID_CHECKBOX_PBO_ROBO)->IsThisEnabled(), !c.has285);
      EXPECT_EQ(wnd.Get<wxCheckBox>(C::ID_CHECKBOX_SEND_BCAST_AS_UCAST)->IsThisEnabled(), c.has335);
      Choose(wnd.Get<wxChoice>(C::ID_CHOICE_PBO_TX_MIN), 3);  // "6": 12
      Tick(wnd.Get<wxCheckBox>(C::ID_CHECKBOX_L2_ENCRYPT), true);
      if (c.has335) Tick(wnd.Get<wxCheckBox>(C::ID_CHECKBOX_SEND_BCAST_AS_UCAST), true);
      KeepScreenshot(&wnd, std::string("e2e_caps_modes_") + c.name);
      Click(wnd.GetOkButton());
    });
    Open<E, EthernetSettingsHelper>([&](E& wnd) {
      wnd.GetNotebook()->SetSelection(1);
      EXPECT_FALSE(wnd.FindWindow(E::ID_PANEL2)->IsThisEnabled());
      EXPECT_EQ(wnd.FindWindow(E::ID_PANEL3)->IsThisEnabled(), !c.extMem);
      if (!c.extMem) {
        EXPECT_EQ(wnd.Get<wxChoice>(E::ID_CHOICE_STATUS_K7_MII0)->GetStringSelection(), "enabled");
        EXPECT_EQ(wnd.Get<wxChoice>(E::ID_CHOICE_RXBUFFER_BASED_K7_MII0)->GetStringSelection(), "disabled");
        EXPECT_EQ(wnd.Get<wxChoice>(E::ID_CHOICE_STATUS_K7_INT_PHY)->GetStringSelection(), "enabled unless QoS");
        EXPECT_EQ(wnd.Get<wxChoice>(E::ID_CHOICE_RXBUFFER_BASED_K7_INT_PHY)->GetStringSelection(), "enabled");
        EXPECT_EQ(wnd.Get<wxTextCtrl>(E::ID_TEXTCTRL_MAX_FRAME_LEN_INT_PHY)->GetValue(), "1518");
        Choose(wnd.Get<wxChoice>(E::ID_CHOICE_STATUS_K7_MII0), 2);
        Type(wnd.Get<wxTextCtrl>(E::ID_TEXTCTRL_MAX_FRAME_LEN_INT_PHY), "1600");
      }
      KeepScreenshot(&wnd, std::string("e2e_ethernet_") + c.name);
      Click(wnd.GetOkButton());
    });

    Menu(viewFrame::ID_MENUITEM_SAVETOADAPTOR);
    EXPECT_TRUE(dialogs.Boxes().empty()) << dialogs.Boxes().front();
    EXPECT_EQ(FlashValue(c.mac, PARAM_CHANNEL_K7, c.revision, tonemapboss_tx_mode, 1), c.sisoForced ? 2u : 0u);
    EXPECT_EQ(FlashValue(c.mac, PARAM_CHANNEL_K7, c.revision, pbo_tx_min, 1), 12u);
    EXPECT_EQ(FlashValue(c.mac, PARAM_CHANNEL_K7, c.revision, board_options2, 2) & 0x10, 0x10u);
    if (c.has335) { EXPECT_EQ(FlashValue(c.mac, PARAM_CHANNEL_K7, c.revision, board_options3, 4) & 0x20, 0x20u); }
    // Every save clears the software pause bit of byte 0; the window's own writes only where it filled.
    EXPECT_EQ(Flash(c.mac, PARAM_CHANNEL_K7, c.revision, flow_control_config),
              (c.extMem ? Bytes{0x01, 0x12} : Bytes{0x02, 0x12}));
    EXPECT_EQ(FlashValue(c.mac, PARAM_CHANNEL_K7, c.revision, max_eth_frame_len_eth0, 2), c.extMem ? 1518u : 1600u);

    // Opened again: the new values.
    Open<C, CapsModesHelper>([&](C& wnd) {
      EXPECT_EQ(wnd.Get<wxChoice>(C::ID_CHOICE_PBO_TX_MIN)->GetStringSelection(), "6");
      EXPECT_TRUE(wnd.Get<wxCheckBox>(C::ID_CHECKBOX_L2_ENCRYPT)->GetValue());
      EXPECT_EQ(wnd.Get<wxRadioBox>(C::ID_RADIOBOX_TX_MODE)->GetSelection(), 0);
      Click(wnd.GetCancelButton());
    });
    Open<E, EthernetSettingsHelper>([&](E& wnd) {
      if (!c.extMem) {
        EXPECT_EQ(wnd.Get<wxChoice>(E::ID_CHOICE_STATUS_K7_MII0)->GetStringSelection(), "enabled unless QoS");
        EXPECT_EQ(wnd.Get<wxTextCtrl>(E::ID_TEXTCTRL_MAX_FRAME_LEN_INT_PHY)->GetValue(), "1600");
      }
      Click(wnd.GetCancelButton());
    });
    dialogs.shown.clear();
  }
}

struct K3Case {
  const char* name;
  Mac mac;
  uint32_t revision;
  bool has256, has349;
};

TEST_F(CapsEthernetNet, K3AdaptersEditedSavedToTheAdapterAndShownAgain) {
  const K3Case cases[] = {{"k3_33994", kK3, kK3Rev, true, false},
                          {"k3_34029", kK3Dak, kK3RevDak, true, true},
                          {"k3_33246", kK3Old, kK3RevOld, false, false}};
  for (const K3Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto idx = [&](t_param p) { return Index(PARAM_CHANNEL_K3, c.revision, p); };
    ASSERT_TRUE(devices_.Preset(c.mac, idx(mdio_slave_conf), {0x85, 0x12}));
    if (c.has256) { ASSERT_TRUE(devices_.Preset(c.mac, idx(linkspeed_limit), {10})); }
    LoadFrom(c.mac);
    ASSERT_EQ(frame->GetContainer().IsParamSupportedInTheFlash(linkspeed_limit), c.has256);
    ASSERT_EQ(frame->GetContainer().IsParamSupportedInTheFlash(disable_dak), c.has349);

    Open<C, CapsModesHelper>([&](C& wnd) {
      auto* dak = wnd.Get<wxChoice>(C::ID_DAK_PROTOCOL_CHOICE);
      EXPECT_EQ(dak->IsThisEnabled(), c.has349);
      EXPECT_FALSE(wnd.Get<wxRadioBox>(C::ID_RADIOBOX_TX_MODE)->IsThisEnabled());
      if (c.has349) Choose(dak, 1);
      wnd.GetNotebook()->SetSelection(2);
      KeepScreenshot(&wnd, std::string("e2e_caps_modes_") + c.name);
      Click(wnd.GetOkButton());
    });
    Open<E, EthernetSettingsHelper>([&](E& wnd) {
      EXPECT_EQ(wnd.Get<wxTextCtrl>(E::ID_TEXTCTRL2)->GetValue(), "5");
      EXPECT_EQ(wnd.Get<wxChoice>(E::ID_CHOICE_LINK_SPEED_LIMIT)->IsThisEnabled(), c.has256);
      if (c.has256) {
        EXPECT_EQ(wnd.Get<wxChoice>(E::ID_CHOICE_LINK_SPEED_LIMIT)->GetStringSelection(), "10M");
        Choose(wnd.Get<wxChoice>(E::ID_CHOICE_LINK_SPEED_LIMIT), 2);
      }
      Type(wnd.Get<wxTextCtrl>(E::ID_TEXTCTRL2), "20");
      Choose(wnd.Get<wxChoice>(E::ID_CHOICE1), 1);
      KeepScreenshot(&wnd, std::string("e2e_ethernet_") + c.name);
      Click(wnd.GetOkButton());
    });

    Menu(viewFrame::ID_MENUITEM_SAVETOADAPTOR);
    EXPECT_TRUE(dialogs.Boxes().empty()) << dialogs.Boxes().front();
    EXPECT_EQ(FlashValue(c.mac, PARAM_CHANNEL_K3, c.revision, mdio_slave_conf, 2), 0x1284u);
    EXPECT_EQ(FlashValue(c.mac, PARAM_CHANNEL_K3, c.revision, flow_control_config, 1), 1u);
    if (c.has256) { EXPECT_EQ(FlashValue(c.mac, PARAM_CHANNEL_K3, c.revision, linkspeed_limit, 1), 100u); }
    if (c.has349) { EXPECT_EQ(FlashValue(c.mac, PARAM_CHANNEL_K3, c.revision, disable_dak, 1), 1u); }

    Open<C, CapsModesHelper>([&](C& wnd) {
      if (c.has349) { EXPECT_EQ(wnd.Get<wxChoice>(C::ID_DAK_PROTOCOL_CHOICE)->GetStringSelection(), "Disabled"); }
      Click(wnd.GetCancelButton());
    });
    Open<E, EthernetSettingsHelper>([&](E& wnd) {
      EXPECT_EQ(wnd.Get<wxTextCtrl>(E::ID_TEXTCTRL2)->GetValue(), "4");
      EXPECT_EQ(wnd.Get<wxChoice>(E::ID_CHOICE1)->GetStringSelection(), "Enabled");
      if (c.has256) { EXPECT_EQ(wnd.Get<wxChoice>(E::ID_CHOICE_LINK_SPEED_LIMIT)->GetStringSelection(), "100M"); }
      Click(wnd.GetCancelButton());
    });
    dialogs.shown.clear();
  }
}

struct FileCase {
  const char* name;
  t_flash_type kind;
};

TEST_F(CapsEthernetNet, ImageFilesEditedSavedAndReadBack) {
  for (const FileCase& f : {FileCase{"k7", FLASH_TYPE_K7_PARAMCONFIG}, FileCase{"k3", FLASH_TYPE_K3_PARAMCONFIG}}) {
    SCOPED_TRACE(f.name);
    const bool k7 = f.kind == FLASH_TYPE_K7_PARAMCONFIG;
    const std::string in = dir.file(std::string(f.name) + "_in.bin"), out = dir.file(std::string(f.name) + "_out.bin");
    customtest::WriteBytes(in, customtest::ImageWithErasedRuleBlocks(f.kind));
    ASSERT_TRUE(frame->LoadFromParamconfig(Utf8(in)));
    Open<C, CapsModesHelper>([&](C& wnd) {
      if (k7) {
        // A file carries no chip information: either mode may be chosen (the image's shows MIMO; what
        // the user leaves as shown keeps its stored value, so SISO is the choice saved here).
        Pick(wnd.Get<wxRadioBox>(C::ID_RADIOBOX_TX_MODE), 1);
        EXPECT_EQ(wnd.Get<wxRadioBox>(C::ID_RADIOBOX_TX_MODE)->GetSelection(), 1);
        Pick(wnd.Get<wxRadioBox>(C::ID_RADIOBOX_TX_MODE), 0);
        Choose(wnd.Get<wxChoice>(C::ID_CHOICE_PBO_TX_MIN), 5);
      }
      KeepScreenshot(&wnd, std::string("e2e_caps_modes_") + f.name + "_file");
      Click(wnd.GetOkButton());
    });
    Open<E, EthernetSettingsHelper>([&](E& wnd) {
      if (k7) {
        wnd.GetNotebook()->SetSelection(1);
        Type(wnd.Get<wxTextCtrl>(E::ID_TEXTCTRL_MAX_FRAME_XMII0), "2000");
      } else {
        Type(wnd.Get<wxTextCtrl>(E::ID_TEXTCTRL1), "9");
      }
      KeepScreenshot(&wnd, std::string("e2e_ethernet_") + f.name + "_file");
      Click(wnd.GetOkButton());
    });
    ASSERT_TRUE(frame->SaveToParamconfig(Utf8(out)));
    EXPECT_TRUE(dialogs.Boxes().empty()) << dialogs.Boxes().front();

    // The saved file, read by a container of its own.
    CustomParamContainer back;
    CapsModesHelper caps;
    EthernetSettingsHelper ethernet;
    caps.SetCustomParamContainer(&back);
    ethernet.SetCustomParamContainer(&back);
    ASSERT_TRUE(caps.LoadFromBin(out));
    ethernet.AddParamsToContainer();
    if (k7) {
      EXPECT_EQ(settingstest::StoredValue<uint8_t>(back, tonemapboss_tx_mode), 0);
      EXPECT_EQ(settingstest::StoredValue<uint8_t>(back, pbo_tx_min), 20);
      EXPECT_EQ(settingstest::StoredValue<uint16_t>(back, max_eth_frame_len_eth1), 2000);
    } else {
      EXPECT_EQ(settingstest::StoredValue<uint16_t>(back, mdio_slave_conf) & 0x0F00, 0x0900);
    }
    // Opened again on the frame's container.
    Open<E, EthernetSettingsHelper>([&](E& wnd) {
      EXPECT_EQ(wnd.Get<wxTextCtrl>(k7 ? E::ID_TEXTCTRL_MAX_FRAME_XMII0 : E::ID_TEXTCTRL1)->GetValue(),
                k7 ? "2000" : "9");
      Click(wnd.GetCancelButton());
    });
  }
}

}  // namespace
}  // namespace enginetest

int main(int argc, char** argv) { return testsupport::RunNetnsWxTests(argc, argv); }
