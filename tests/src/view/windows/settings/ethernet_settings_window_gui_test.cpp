// The "Ethernet Settings" window on a real display, opened as the main frame opens it and driven from
// inside its loop: the K3 MII layout, typed PHY addresses, flow control and link speed; the K7
// per-port flow-control bytes, the RGMII "Valid" cascade, 1000BASE-T, wirespeed and frame lengths; a
// K7 board with external memory and a K4 image, where nothing is filled and OK writes nothing.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/textctrl.h>

#include "EthernetSettings.h"
#include "caps_ethernet_test_support.h"
#include "helper_window_fixture.h"
#include "param_window_driver.h"
#include "settings_test_support.h"
#include "support/test_paths.h"
#include "support/wx_test_support.h"

namespace {

using namespace settingstest;
using W = EthernetSettings;

// Paired with the ASSERT_EQ on IsParamSupportedInTheFlash(linkspeed_limit) below, so a revision
// that does carry parameter 256 stops its case before any window check runs.
constexpr uint32_t kK3RevNoLinkSpeed = 33246;  // a K3 revision without parameter 256

// Tests drive the window built over the fixture's box and helper; cases inside one test reload the
// image with Load, so a case never sees another case's writes or modified count.
class EthernetSettingsWindowGuiTest : public HelperWindowTest<EthernetSettings, EthernetSettingsHelper> {
 protected:
  // Unloads before loading so repeated calls in a loop start from a fresh image; an ASSERT failing
  // here ends only this helper, not the calling test, though gtest still records the failure.
  void Load(t_flash_type kind, uint32_t revision) {
    box.Unload();
    ASSERT_TRUE(LoadInto(box, helper, kind, revision));
    // Parameter 265 reaches the container through other windows' helpers, as in the main frame; the
    // hardware code is the image's own.
    ASSERT_TRUE(box.AddParam(board_options2));
    ASSERT_TRUE(box.AddParam(hardware_code));
  }
  // Reads flow_control_config as raw bytes for the K7 layout, where it holds one byte per port;
  // EXPECT is used because an ASSERT cannot sit in a function that returns a value.
  std::vector<uint8_t> Bytes108() {
    std::vector<uint8_t> b;
    EXPECT_TRUE(box.GetParamValue(flow_control_config, b));
    return b;
  }
};

wxString Value(W& wnd, long id) { return wnd.Get<wxTextCtrl>(id)->GetValue(); }
bool Checked(W& wnd, long id) { return wnd.Get<wxCheckBox>(id)->GetValue(); }
// IsThisEnabled reports the control's own flag and ignores a disabled parent, so panels and
// controls are each checked for what the window set on them.
bool OwnEnabled(W& wnd, long id) { return wnd.FindWindow(id)->IsThisEnabled(); }
// GetStringSelection gives an empty string when no item is selected, which is how the cases below
// expect a stored value with no matching item to show.
wxString Shown(W& wnd, long id) { return wnd.Get<wxChoice>(id)->GetStringSelection(); }

// In mdio_slave_conf the MII 0 address sits in bits 0-3 and the MII 1 address in bits 8-11, so
// 0x1285 shows 5 and 2; typing 20 keeps only its low four bits, 20 & 0xF = 4, giving 0x1284.
TEST_F(EthernetSettingsWindowGuiTest, K3MiiSettingsShownAndWrittenByTheirMasks) {
  struct Case {
    const char* name;
    std::function<void(W&)> edit;
    uint16_t written;
  };
  const Case cases[] = {
      {"unchanged", [](W&) {}, 0x1285},
      {"20 as MII 0 address gives 4", [](W& w) { Type(w.Get<wxTextCtrl>(W::ID_TEXTCTRL2), "20"); }, 0x1284},
      {"MII 0 enabled and promiscuous",
       [](W& w) {
         // Ticking both boxes clears bit 7 and sets bit 4, turning 0x1285 into 0x1215.
         Tick(w.Get<wxCheckBox>(W::ID_CHECKBOX1), true);
         Tick(w.Get<wxCheckBox>(W::ID_CHECKBOX3), true);
       },
       0x1215},
      {"MII 1 disabled, address 15", [](W& w) {
         // Unticking MII 1 sets bit 15, and typing 15 fills bits 8-11 with 0xF, so 0x1285 becomes
         // 0x9F85.
         Tick(w.Get<wxCheckBox>(W::ID_CHECKBOX2), false);
         Type(w.Get<wxTextCtrl>(W::ID_TEXTCTRL1), "15");
       },
       0x9F85},
      {"an address without a digit keeps its bits", [](W& w) { Type(w.Get<wxTextCtrl>(W::ID_TEXTCTRL2), "x"); }, 0x1285},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Load(FLASH_TYPE_K3_PARAMCONFIG, kK3Rev);
    Set(mdio_slave_conf, uint16_t{0x1285});  // bits 0, 2, 7, 9, 12
    OpenAndOk([&](W& wnd) {
      EXPECT_FALSE(Checked(wnd, W::ID_CHECKBOX1));
      EXPECT_EQ(Value(wnd, W::ID_TEXTCTRL2), "5");
      EXPECT_FALSE(Checked(wnd, W::ID_CHECKBOX3));
      EXPECT_TRUE(Checked(wnd, W::ID_CHECKBOX2));
      EXPECT_EQ(Value(wnd, W::ID_TEXTCTRL1), "2");
      EXPECT_TRUE(Checked(wnd, W::ID_CHECKBOX4));
      // On a K3 image the K3 panel is enabled and the K7 panel is disabled; the K7 tests below
      // expect the reverse.
      EXPECT_TRUE(OwnEnabled(wnd, W::ID_PANEL2));
      EXPECT_FALSE(OwnEnabled(wnd, W::ID_PANEL3));
      c.edit(wnd);
    }, c.written == 0x1284 ? "ethernet_k3_image" : "");
    EXPECT_EQ(Stored<uint16_t>(mdio_slave_conf), c.written);
  }
}

// Values with no item in a choice show nothing and are written back unchanged after OK, such as 50
// and 255 for link speed or 7 for flow control; on a revision without parameter 256 the link-speed
// choice is disabled.
TEST_F(EthernetSettingsWindowGuiTest, K3FlowControlAndLinkSpeed) {
  struct Case {
    const char* name;
    uint32_t revision;
    uint8_t flow, speed;
    wxString flowShown, speedShown;
    bool speedEnabled;
    uint8_t flowSaved, speedSaved;
  };
  const Case cases[] = {
      {"enabled, 10M", kK3Rev, 1, 10, "Enabled", "10M", true, 1, 10},
      {"unless QoS, 100M", kK3Rev, 2, 100, "Enabled Unless QoS", "100M", true, 2, 100},
      {"speed 50 has no item and is kept", kK3Rev, 0, 50, "Disabled", "", true, 0, 50},
      {"speed 255 has no item and is kept", kK3Rev, 2, 255, "Enabled Unless QoS", "", true, 2, 255},
      {"flow 7 has no item and is kept", kK3Rev, 7, 0, "", "Disabled", true, 7, 0},
      {"no parameter 256", kK3RevNoLinkSpeed, 1, 0, "Enabled", "", false, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Load(FLASH_TYPE_K3_PARAMCONFIG, c.revision);
    ASSERT_EQ(box.IsParamSupportedInTheFlash(linkspeed_limit), c.speedEnabled);
    Set(flow_control_config, c.flow);
    // Set only when supported, since the last case's image has no linkspeed_limit to set.
    if (c.speedEnabled) Set(linkspeed_limit, c.speed);
    // Taken after the Set calls so that the later comparison counts only the writes made by OK.
    const int changes = box.GetNumParamsModified();
    OpenAndOk([&](W& wnd) {
      EXPECT_EQ(Shown(wnd, W::ID_CHOICE1), c.flowShown);
      EXPECT_EQ(OwnEnabled(wnd, W::ID_CHOICE_LINK_SPEED_LIMIT), c.speedEnabled);
      if (c.speedEnabled) { EXPECT_EQ(Shown(wnd, W::ID_CHOICE_LINK_SPEED_LIMIT), c.speedShown); }
    });
    EXPECT_EQ(Stored<uint8_t>(flow_control_config), c.flowSaved);
    if (c.speedEnabled) { EXPECT_EQ(Stored<uint8_t>(linkspeed_limit), c.speedSaved); }
    // The modified count is compared only in the unsupported case, where the flow value 1 and the
    // absent parameter 256 leave nothing written.
    if (!c.speedEnabled) { EXPECT_EQ(box.GetNumParamsModified(), changes) << "nothing written"; }
  }
}

// On K7, byte 0 of flow_control_config serves MII 0 and byte 1 serves the internal PHY. The low
// bits hold the flow mode, whose value is the choice index, and bit 4 holds the Rx-buffer setting.
// OK clears bit 5 and keeps bits 6 and 7, so 0x21 shows enabled/disabled and is saved as 0x01.
TEST_F(EthernetSettingsWindowGuiTest, K7PortBytesOf108) {
  struct Case {
    const char* name;
    std::vector<uint8_t> stored;
    wxString mii0Flow, mii0Rx, phyFlow, phyRx;
    std::vector<uint8_t> saved;
  };
  const Case cases[] = {
      {"0x12 0x21: the software pause bit dropped", {0x12, 0x21}, "enabled unless QoS", "enabled", "enabled",
       "disabled", {0x12, 0x01}},
      {"modes without an item kept", {0x13, 0x3F}, "", "enabled", "", "enabled", {0x13, 0x1F}},
      {"all ones: bits 6 and 7 kept", {0xFF, 0xFF}, "", "enabled", "", "enabled", {0xDF, 0xDF}},
      {"zero", {0x00, 0x00}, "disabled", "disabled", "disabled", "disabled", {0x00, 0x00}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Load(FLASH_TYPE_K7_PARAMCONFIG, kK7Rev);
    Set(flow_control_config, c.stored);
    OpenAndOk([&](W& wnd) {
      EXPECT_FALSE(OwnEnabled(wnd, W::ID_PANEL2));
      EXPECT_TRUE(OwnEnabled(wnd, W::ID_PANEL3));
      EXPECT_EQ(Shown(wnd, W::ID_CHOICE_STATUS_K7_MII0), c.mii0Flow);
      EXPECT_EQ(Shown(wnd, W::ID_CHOICE_RXBUFFER_BASED_K7_MII0), c.mii0Rx);
      EXPECT_EQ(Shown(wnd, W::ID_CHOICE_STATUS_K7_INT_PHY), c.phyFlow);
      EXPECT_EQ(Shown(wnd, W::ID_CHOICE_RXBUFFER_BASED_K7_INT_PHY), c.phyRx);
    });
    EXPECT_EQ(Bytes108(), c.saved);
  }
  // Chosen by the user.
  Load(FLASH_TYPE_K7_PARAMCONFIG, kK7Rev);
  // Starting from zero, MII 0 mode 1 gives byte 0 = 0x01; on the internal PHY, Rx item 1 sets bit
  // 4 and mode 2 sets 0x02, so byte 1 = 0x12.
  Set(flow_control_config, std::vector<uint8_t>{0x00, 0x00});
  OpenAndOk([](W& wnd) {
    Choose(wnd.Get<wxChoice>(W::ID_CHOICE_STATUS_K7_MII0), 1);
    Choose(wnd.Get<wxChoice>(W::ID_CHOICE_RXBUFFER_BASED_K7_INT_PHY), 1);
    Choose(wnd.Get<wxChoice>(W::ID_CHOICE_STATUS_K7_INT_PHY), 2);
  });
  EXPECT_EQ(Bytes108(), (std::vector<uint8_t>{0x01, 0x12}));
}

// In haleth_enet_core_0_config, bit 31 is Valid, bit 30 is Link Forced, bit 16 is Tx Id and the
// low 16 bits are the Rx Id, shown in lower-case hex, so 26 shows as 0x1a; clearing Valid greys
// the other three.
TEST_F(EthernetSettingsWindowGuiTest, K7RgmiiValidCascade) {
  const uint32_t stored = (1u << 31) | (1u << 30) | (1u << 16) | 26;
  struct Case {
    const char* name;
    std::function<void(W&)> edit;
    uint32_t written;
  };
  const Case cases[] = {
      {"unchanged", [](W& w) { w.GetNotebook()->SetSelection(1); }, stored},
      {"Valid unchecked", [](W& w) {
         Tick(w.Get<wxCheckBox>(W::ID_CHECKBOX_UNIMACSETTINGS_K7_VALID), false);
         EXPECT_FALSE(OwnEnabled(w, W::ID_CHECKBOX_UNIMACSETTINGS_K7_LINKFORCED));
         EXPECT_FALSE(OwnEnabled(w, W::ID_CHECKBOX_UNIMACSETTINGS_K7_TX_ID));
         EXPECT_FALSE(OwnEnabled(w, W::ID_TEXTCTRL_UNIMACSETTINGS_K7_RX_ID));
       },
       stored & ~(1u << 31)},
      {"Rx Id typed", [](W& w) { Type(w.Get<wxTextCtrl>(W::ID_TEXTCTRL_UNIMACSETTINGS_K7_RX_ID), "0xBEEF"); },
       (stored & ~0xFFFFu) | 0xBEEF},
      {"Rx Id without a digit keeps its bits", [](W& w) { Type(w.Get<wxTextCtrl>(W::ID_TEXTCTRL_UNIMACSETTINGS_K7_RX_ID), "0x"); },
       stored},
      {"Tx Id unchecked", [](W& w) { Tick(w.Get<wxCheckBox>(W::ID_CHECKBOX_UNIMACSETTINGS_K7_TX_ID), false); },
       stored & ~(1u << 16)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Load(FLASH_TYPE_K7_PARAMCONFIG, kK7Rev);
    Set(haleth_enet_core_0_config, stored);
    OpenAndOk([&](W& wnd) {
      EXPECT_TRUE(Checked(wnd, W::ID_CHECKBOX_UNIMACSETTINGS_K7_VALID));
      EXPECT_TRUE(Checked(wnd, W::ID_CHECKBOX_UNIMACSETTINGS_K7_LINKFORCED));
      EXPECT_TRUE(Checked(wnd, W::ID_CHECKBOX_UNIMACSETTINGS_K7_TX_ID));
      EXPECT_EQ(Value(wnd, W::ID_TEXTCTRL_UNIMACSETTINGS_K7_RX_ID), "0x1a");
      c.edit(wnd);
    }, c.written == stored && std::string(c.name) == "unchanged" ? "ethernet_k7_image" : "");
    EXPECT_EQ(Stored<uint32_t>(haleth_enet_core_0_config), c.written);
  }
  // Not valid: the three others disabled until "Valid" is ticked.
  Load(FLASH_TYPE_K7_PARAMCONFIG, kK7Rev);
  Set(haleth_enet_core_0_config, uint32_t{0x12});
  OpenAndOk([](W& wnd) {
    EXPECT_FALSE(OwnEnabled(wnd, W::ID_CHECKBOX_UNIMACSETTINGS_K7_LINKFORCED));
    EXPECT_FALSE(OwnEnabled(wnd, W::ID_TEXTCTRL_UNIMACSETTINGS_K7_RX_ID));
    Tick(wnd.Get<wxCheckBox>(W::ID_CHECKBOX_UNIMACSETTINGS_K7_VALID), true);
    EXPECT_TRUE(OwnEnabled(wnd, W::ID_CHECKBOX_UNIMACSETTINGS_K7_LINKFORCED));
    EXPECT_TRUE(OwnEnabled(wnd, W::ID_TEXTCTRL_UNIMACSETTINGS_K7_RX_ID));
    Type(wnd.Get<wxTextCtrl>(W::ID_TEXTCTRL_UNIMACSETTINGS_K7_RX_ID), "0x0123456");
    // The Rx Id field keeps at most six characters, so the typed 0x0123456 ends as 0x0123 and is
    // written into the low 16 bits beside the newly set bit 31.
    EXPECT_TRUE(WaitFor([&] { return wnd.Get<wxTextCtrl>(W::ID_TEXTCTRL_UNIMACSETTINGS_K7_RX_ID)->GetValue().length() <= 6; }));
  });
  EXPECT_EQ(Stored<uint32_t>(haleth_enet_core_0_config), (1u << 31) | 0x123u) << "the field kept \"0x0123\"";
  // Not valid with "Link Forced" and "Tx Id" set: both shown, greyed, and an untouched OK keeps them;
  // ticking "Valid" adds bit 31 to what is shown.
  for (const bool tick : {false, true}) {
    Load(FLASH_TYPE_K7_PARAMCONFIG, kK7Rev);
    // 0x40010012 is bits 30 and 16 plus Rx Id 0x12; with bit 31 clear, both boxes show ticked but
    // greyed.
    Set(haleth_enet_core_0_config, uint32_t{0x40010012});
    OpenAndOk([&](W& wnd) {
      EXPECT_FALSE(Checked(wnd, W::ID_CHECKBOX_UNIMACSETTINGS_K7_VALID));
      EXPECT_TRUE(Checked(wnd, W::ID_CHECKBOX_UNIMACSETTINGS_K7_LINKFORCED));
      EXPECT_TRUE(Checked(wnd, W::ID_CHECKBOX_UNIMACSETTINGS_K7_TX_ID));
      EXPECT_EQ(Value(wnd, W::ID_TEXTCTRL_UNIMACSETTINGS_K7_RX_ID), "0x12");
      EXPECT_FALSE(OwnEnabled(wnd, W::ID_CHECKBOX_UNIMACSETTINGS_K7_TX_ID));
      if (tick) Tick(wnd.Get<wxCheckBox>(W::ID_CHECKBOX_UNIMACSETTINGS_K7_VALID), true);
    });
    // Ticking Valid only adds bit 31: 0x40010012 | 0x80000000 = 0xC0010012.
    EXPECT_EQ(Stored<uint32_t>(haleth_enet_core_0_config), tick ? 0xC0010012u : 0x40010012u);
  }
}

// Frame lengths are written as typed, as 1600, while text without digits is written as 0 rather
// than kept. In board_options, bit 6 set means the internal PHY's 1000BASE-T is off and bit 5 set
// means Eth0's is off, so swapping the ticks turns 0x41 into 0x21.
TEST_F(EthernetSettingsWindowGuiTest, K7FrameLengthsGigabitAndWirespeed) {
  Load(FLASH_TYPE_K7_PARAMCONFIG, kK7Rev);
  Set(max_eth_frame_len_eth0, uint16_t{1518});
  Set(max_eth_frame_len_eth1, uint16_t{9000});
  Set(board_options, uint8_t{0x41});       // GPHY 1000BASE-T disabled, boost bit kept
  Set(board_options2, uint16_t{0x8020});   // wirespeed off, DAK bit kept
  OpenAndOk([](W& wnd) {
    EXPECT_EQ(Value(wnd, W::ID_TEXTCTRL_MAX_FRAME_LEN_INT_PHY), "1518");
    EXPECT_EQ(Value(wnd, W::ID_TEXTCTRL_MAX_FRAME_XMII0), "9000");
    EXPECT_FALSE(Checked(wnd, W::ID_CHECKBOX_ENABLE_1000BT_INT_PHY));
    EXPECT_TRUE(Checked(wnd, W::ID_CHECKBOX_ENABLE_1000BT_ETH0));
    EXPECT_FALSE(Checked(wnd, W::ID_CHECKBOX_WIRESPEED));
    Type(wnd.Get<wxTextCtrl>(W::ID_TEXTCTRL_MAX_FRAME_LEN_INT_PHY), "1600");
    Type(wnd.Get<wxTextCtrl>(W::ID_TEXTCTRL_MAX_FRAME_XMII0), "abc");
    Tick(wnd.Get<wxCheckBox>(W::ID_CHECKBOX_ENABLE_1000BT_INT_PHY), true);
    Tick(wnd.Get<wxCheckBox>(W::ID_CHECKBOX_ENABLE_1000BT_ETH0), false);
    Tick(wnd.Get<wxCheckBox>(W::ID_CHECKBOX_WIRESPEED), true);
  });
  EXPECT_EQ(Stored<uint16_t>(max_eth_frame_len_eth0), 1600);
  EXPECT_EQ(Stored<uint16_t>(max_eth_frame_len_eth1), 0);
  EXPECT_EQ(Stored<uint8_t>(board_options), 0x21);
  // Ticking wirespeed clears bit 5 of board_options2 and leaves bit 15, so 0x8020 becomes 0x8000.
  EXPECT_EQ(Stored<uint16_t>(board_options2), 0x8000);
}

// The board code sits above the low four bits of hardware_code. Codes 5 and 17 leave the K7
// controls empty and OK writing nothing, as a K4 image does. Codes 7 and 0 fill them, and OK then
// drops bit 5 of each byte of 108.
TEST_F(EthernetSettingsWindowGuiTest, ExternalMemoryBoardsAndK4ImagesFillNothingAndOkWritesNothing) {
  struct Case {
    const char* name;
    t_flash_type kind;
    uint32_t revision;
    uint16_t hardwareCode;
    bool k7Filled;
  };
  const Case cases[] = {
      {"K7 board code 5: external memory", FLASH_TYPE_K7_PARAMCONFIG, kK7Rev, 5 << 4, false},
      {"K7 board code 17: external memory", FLASH_TYPE_K7_PARAMCONFIG, kK7Rev, (17 << 4) | 0x3, false},
      {"K7 board code 7", FLASH_TYPE_K7_PARAMCONFIG, kK7Rev, 7 << 4, true},
      {"K7 board code 0", FLASH_TYPE_K7_PARAMCONFIG, kK7Rev, 0, true},
      {"K4 block A", FLASH_TYPE_K4_PARAMCONFIG_A, kK4Rev, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Load(c.kind, c.revision);
    if (c.kind == FLASH_TYPE_K7_PARAMCONFIG) {
      Set(hardware_code, c.hardwareCode);
      // Guards that the Set reached the container's hardware code before the window reads it.
      ASSERT_EQ(box.GetHardwareCode(), c.hardwareCode);
      Set(flow_control_config, std::vector<uint8_t>{0x21, 0x22});
      Set(max_eth_frame_len_eth0, uint16_t{1518});
    } else {
      // A K4 image holds parameters 108 and 2, which the reset K3 page would overwrite.
      Set(flow_control_config, uint8_t{7});
      Set(mdio_slave_conf, uint16_t{0x1285});
    }
    const int changes = box.GetNumParamsModified();
    OpenAndOk([&](W& wnd) {
      EXPECT_FALSE(OwnEnabled(wnd, W::ID_PANEL2));
      EXPECT_EQ(OwnEnabled(wnd, W::ID_PANEL3), c.k7Filled);
      EXPECT_EQ(Value(wnd, W::ID_TEXTCTRL_MAX_FRAME_LEN_INT_PHY), c.k7Filled ? "1518" : "");
      EXPECT_EQ(Value(wnd, W::ID_TEXTCTRL2), "");
      EXPECT_EQ(Shown(wnd, W::ID_CHOICE1), "");
      // Switching to the K7 page before OK still writes nothing in the unfilled cases.
      wnd.GetNotebook()->SetSelection(1);
    }, c.hardwareCode == (5 << 4) ? "ethernet_k7_external_memory" : "");
    if (c.k7Filled) {
      EXPECT_EQ(Bytes108(), (std::vector<uint8_t>{0x01, 0x02})) << "the software pause bits dropped";
    } else {
      EXPECT_EQ(box.GetNumParamsModified(), changes) << "OK writes nothing";
    }
    if (c.kind != FLASH_TYPE_K7_PARAMCONFIG) {
      EXPECT_EQ(Stored<uint8_t>(flow_control_config), 7);
      EXPECT_EQ(Stored<uint16_t>(mdio_slave_conf), 0x1285);
    }
  }
}

// The window is built as the main frame builds it. The menu item's file prompt is answered with
// path, and Cancel closes the window without OK. The XML read back holds parameter 108 and the
// core config but neither frame length.
TEST_F(EthernetSettingsWindowGuiTest, ScriptLeavesTheFrameLengthsOut) {
  testsupport::ScratchDir dir;
  Load(FLASH_TYPE_K7_PARAMCONFIG, kK7Rev);
  const std::string path = dir.file("eth.xml");
  dialogs.paths = {Utf8(path)};
  W wnd(nullptr, &helper, -1);
  helper.UpdateView();
  EXPECT_EQ(wnd.GetTitle(), "Ethernet Settings");
  // Page 0 is the K3 page and page 1 is the K7 family page, matching the indices the tests above
  // select.
  ASSERT_EQ(wnd.GetNotebook()->GetPageCount(), 2u);
  EXPECT_EQ(wnd.GetNotebook()->GetPageText(0), "HVTK3A");
  EXPECT_EQ(wnd.GetNotebook()->GetPageText(1), "HVTK7A family");
  EXPECT_EQ(wnd.Get<wxTextCtrl>(W::ID_TEXTCTRL_MAX_FRAME_XMII0)->GetToolTipText(),
            "Valid values 1519 to 9126, other values ignored and will set len at 1518");
  RunModal(wnd, [&] {
    MenuItem(&wnd, CustomWndFrame::ID_MENUITEM1);
    Click(wnd.GetCancelButton());
  });
  std::string value;
  EXPECT_TRUE(CustomParamContainer::GetParamValueFromXML(path, "flow_control_config", value));
  EXPECT_TRUE(CustomParamContainer::GetParamValueFromXML(path, "haleth_enet_core_0_config", value));
  EXPECT_FALSE(CustomParamContainer::GetParamValueFromXML(path, "max_eth_frame_len_eth0", value));
  EXPECT_FALSE(CustomParamContainer::GetParamValueFromXML(path, "max_eth_frame_len_eth1", value));
}

}  // namespace
