// The "Capabilities/Modes" window on a real display, opened as the main frame opens it and driven from
// inside its loop: SISO forced by an adapter's chip, the power back-off mode, limits and EN50561-1
// test, the K3 DAK protocol, the Misc bits, the backup CCo rule and warning, the boost bit, and the
// pages that share parameters 236 and 265 keeping each other's bits.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/notebook.h>
#include <wx/radiobox.h>

#include "CapsModesWnd.h"
#include "caps_ethernet_test_support.h"
#include "helper_window_fixture.h"
#include "param_window_driver.h"
#include "settings_test_support.h"
#include "support/test_paths.h"
#include "support/wx_test_support.h"

namespace {

using namespace settingstest;
using W = CapsModesWnd;

constexpr uint32_t kK3RevDak = 34029;  // a K3 revision that keeps the DAK protocol in parameter 349
// Compared word for word with the text of the message boxes the window raises, line break
// included.
const std::string kBackupWarning =
    "Backup CCo has been disabled due to cfg msimatch.\nIt can only be enabled if CCo selection is in mode AUTOMATIC.";

// Each test reloads the container through Load and then opens the window on the fixture's helper,
// so the controls read what Set has just stored.
class CapsModesWindowGuiTest : public HelperWindowTest<CapsModesWnd, CapsModesHelper> {
 protected:
  void Load(t_flash_type kind, uint32_t revision) {
    // Unloading first drops the previous image and its values, so each case starts from a fresh
    // image.
    box.Unload();
    ASSERT_TRUE(LoadInto(box, helper, kind, revision));
    // Parameter 335 reaches the container through another window's helper, as in the main frame.
    ASSERT_TRUE(box.AddParam(board_options3));
  }
};

// Parameter 220 stores 2, which shows as MIMO. When the chip forces SISO, the radio box shows SISO
// and snaps back to it after the user picks MIMO, yet OK still leaves 220 at 2. The HVTK7A chip
// shows MIMO as stored.
TEST_F(CapsModesWindowGuiTest, AnAdapterChipThatSendsSisoOnlyForcesSisoAndLeaves220Alone) {
  struct Case {
    const char* name;
    uint32_t line, type;
    bool forced;
  };
  const Case cases[] = {{"HVTK7C", 2, 10, true}, {"HVTK7B", 2, 9, true}, {"chip line 3", 3, 8, true},
                        {"HVTK7A", 2, 8, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    box.Unload();
    ASSERT_TRUE(LoadAsFromAdapter(box, helper, kK7Rev, c.line, c.type));
    Set(tonemapboss_tx_mode, uint8_t{2});
    // The window is built after the load, and UpdateView fills its controls from the container.
    W wnd(nullptr, &helper, -1);
    helper.UpdateView();
    auto* mode = wnd.Get<wxRadioBox>(W::ID_RADIOBOX_TX_MODE);
    RunModal(wnd, [&] {
      EXPECT_EQ(mode->GetSelection(), c.forced ? 0 : 1);
      Pick(mode, 1);  // the user clicks MIMO
      EXPECT_EQ(mode->GetSelection(), c.forced ? 0 : 1);
      if (c.type == 10) KeepScreenshot(&wnd, "caps_modes_siso_forced");
      Click(wnd.GetOkButton());
    });
    EXPECT_EQ(Stored<uint8_t>(tonemapboss_tx_mode), 2) << "a forced SISO never writes 220";
  }
  // The same image from a file shows 220 as stored.
  Load(FLASH_TYPE_K7_PARAMCONFIG, kK7Rev);
  Set(tonemapboss_tx_mode, uint8_t{2});
  W wnd(nullptr, &helper, -1);
  helper.UpdateView();
  EXPECT_EQ(wnd.Get<wxRadioBox>(W::ID_RADIOBOX_TX_MODE)->GetSelection(), 1);
  EXPECT_FALSE(wnd.GetCapsTab()->IsSISOForced());
}

// Any nonzero 220 shows MIMO and 0 shows SISO; an untouched box writes back what was stored, such
// as 7. An HPAV version without an item, 5 or 2, shows item 0 but is kept.
TEST_F(CapsModesWindowGuiTest, TransmissionModeAndHpavVersionAsStoredAndWritten) {
  struct Case {
    uint8_t txMode, hpav;
    int shownTx, shownHpav;
    uint8_t savedTx, savedHpav;
  };
  // 1 shows MIMO and is kept while the user leaves the mode alone; an HPAV version without an item
  // keeps its value.
  const Case cases[] = {{1, 1, 1, 1, 1, 1}, {0, 0, 0, 0, 0, 0}, {7, 5, 1, 0, 7, 5}, {2, 2, 1, 0, 2, 2}};
  for (const Case& c : cases) {
    // The trace reads as mode times 100 plus version, so 705 means mode 7 and version 5.
    SCOPED_TRACE(int(c.txMode) * 100 + c.hpav);
    Load(FLASH_TYPE_K7_PARAMCONFIG, kK7Rev);
    Set(tonemapboss_tx_mode, c.txMode);
    Set(tonemapboss_hpav_version, c.hpav);
    OpenAndOk([&](W& wnd) {
      EXPECT_EQ(wnd.Get<wxRadioBox>(W::ID_RADIOBOX_TX_MODE)->GetSelection(), c.shownTx);
      EXPECT_EQ(wnd.Get<wxRadioBox>(W::ID_RADIOBOX_HPAV_VER)->GetSelection(), c.shownHpav);
    });
    EXPECT_EQ(Stored<uint8_t>(tonemapboss_tx_mode), c.savedTx);
    EXPECT_EQ(Stored<uint8_t>(tonemapboss_hpav_version), c.savedHpav);
  }
  // The user picks the other version: that is written even though the stored one had no item.
  Load(FLASH_TYPE_K7_PARAMCONFIG, kK7Rev);
  Set(tonemapboss_hpav_version, uint8_t{5});
  OpenAndOk([](W& wnd) { Pick(wnd.Get<wxRadioBox>(W::ID_RADIOBOX_HPAV_VER), 1); });
  EXPECT_EQ(Stored<uint8_t>(tonemapboss_hpav_version), 1);
  // A mode the user picks is written as 0 or 2.
  for (const uint8_t stored : {uint8_t{1}, uint8_t{0}}) {
    Load(FLASH_TYPE_K7_PARAMCONFIG, kK7Rev);
    Set(tonemapboss_tx_mode, stored);
    OpenAndOk([&](W& wnd) { Pick(wnd.Get<wxRadioBox>(W::ID_RADIOBOX_TX_MODE), stored ? 0 : 1); });
    EXPECT_EQ(Stored<uint8_t>(tonemapboss_tx_mode), stored ? 0 : 2);
  }
}

// The low two bits of 222 choose the mode. 1 shows manual and disables the maximum list; 2 shows
// automatic; 0 or 3 disables the mode box and is kept. Bit 7 checks the test box. Once the image
// has parameter 285 that box is disabled, and its bit stays as stored.
TEST_F(CapsModesWindowGuiTest, OperationModeAndEn50561TestOf222) {
  struct Case {
    const char* name;
    uint32_t revision;  // 9045 has no parameter 285, 12538 has it
    uint8_t stored;
    bool modeEnabled;
    int modeShown;
    bool maxEnabled, testEnabled, testChecked;
    uint8_t saved;
  };
  const Case cases[] = {
      {"0x81 manual with the test", kK7RevOld, 0x81, true, 0, false, true, true, 0x81},
      {"0x05: bits 2-6 kept", kK7RevOld, 0x05, true, 0, false, true, false, 0x05},
      {"0x02 automatic", kK7RevOld, 0x02, true, 1, true, true, false, 0x02},
      {"mode 0 disables the box and is kept", kK7RevOld, 0x00, false, 0, true, true, false, 0x00},
      {"mode 3 disables the box and is kept", kK7RevOld, 0x83, false, 0, true, true, true, 0x83},
      {"with 285 the test is disabled, its bit kept", kK7Rev, 0x82, true, 1, true, false, false, 0x82},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Load(FLASH_TYPE_K7_PARAMCONFIG, c.revision);
    // Confirms that the two revisions differ in parameter 285 as the cases assume.
    ASSERT_EQ(box.IsParamSupportedInTheFlash(cenelec_regulation_options), c.revision == kK7Rev);
    Set(pbo_tx_op_mode, c.stored);
    OpenAndOk([&](W& wnd) {
      auto* mode = wnd.Get<wxRadioBox>(W::ID_RADIOBOX_PBO_TX_MODE);
      EXPECT_EQ(mode->IsThisEnabled(), c.modeEnabled);
      EXPECT_EQ(mode->GetSelection(), c.modeShown);
      EXPECT_EQ(wnd.Get<wxChoice>(W::ID_CHOICE_PBO_TX_MAX)->IsThisEnabled(), c.maxEnabled);
      auto* test = wnd.Get<wxCheckBox>(W::ID_CHECKBOX_PBO_ROBO);
      EXPECT_EQ(test->IsThisEnabled(), c.testEnabled);
      EXPECT_EQ(test->GetValue(), c.testChecked);
    });
    EXPECT_EQ(Stored<uint8_t>(pbo_tx_op_mode), c.saved);
  }
  // Switching the mode enables and disables the maximum list.
  Load(FLASH_TYPE_K7_PARAMCONFIG, kK7RevOld);
  Set(pbo_tx_op_mode, uint8_t{0x01});
  OpenAndOk([](W& wnd) {
    auto* max = wnd.Get<wxChoice>(W::ID_CHOICE_PBO_TX_MAX);
    Pick(wnd.Get<wxRadioBox>(W::ID_RADIOBOX_PBO_TX_MODE), 1);
    EXPECT_TRUE(max->IsThisEnabled());
    Pick(wnd.Get<wxRadioBox>(W::ID_RADIOBOX_PBO_TX_MODE), 0);
    EXPECT_FALSE(max->IsThisEnabled());
    Pick(wnd.Get<wxRadioBox>(W::ID_RADIOBOX_PBO_TX_MODE), 1);
  });
  EXPECT_EQ(Stored<uint8_t>(pbo_tx_op_mode), 0x02);
}

// Each list shows the stored byte halved: 9 shows "4", and a half that is odd or above 30 selects
// nothing. Left alone, the window writes the stored byte back, 9 included, even though doubling
// "4" would give 8.
TEST_F(CapsModesWindowGuiTest, BackOffLimitsHalvedShownAndDoubledWritten) {
  struct Case {
    uint8_t stored;
    wxString shown;  // empty: no selection
    uint8_t saved;
  };
  // A value shown halved is kept while the list is left alone (9 shows "4").
  const Case cases[] = {{9, "4", 9}, {6, "", 6}, {0, "0", 0}, {60, "30", 60}, {62, "", 62}, {200, "", 200}};
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.stored));
    Load(FLASH_TYPE_K7_PARAMCONFIG, kK7Rev);
    Set(pbo_tx_min, c.stored);
    Set(pbo_tx_max, c.stored);
    OpenAndOk([&](W& wnd) {
      EXPECT_EQ(wnd.Get<wxChoice>(W::ID_CHOICE_PBO_TX_MIN)->GetStringSelection(), c.shown);
      EXPECT_EQ(wnd.Get<wxChoice>(W::ID_CHOICE_PBO_TX_MAX)->GetStringSelection(), c.shown);
    });
    EXPECT_EQ(Stored<uint8_t>(pbo_tx_min), c.saved);
    EXPECT_EQ(Stored<uint8_t>(pbo_tx_max), c.saved);
  }
  // Ticking the EN50561-1 test selects "28" in the maximum list, also while the list is disabled.
  Load(FLASH_TYPE_K7_PARAMCONFIG, kK7RevOld);
  Set(pbo_tx_op_mode, uint8_t{0x01});
  Set(pbo_tx_max, uint8_t{8});
  OpenAndOk(
      [](W& wnd) {
        auto* max = wnd.Get<wxChoice>(W::ID_CHOICE_PBO_TX_MAX);
        EXPECT_FALSE(max->IsThisEnabled());
        Tick(wnd.Get<wxCheckBox>(W::ID_CHECKBOX_PBO_ROBO), true);
        EXPECT_EQ(max->GetStringSelection(), "28");
        Choose(wnd.Get<wxChoice>(W::ID_CHOICE_PBO_TX_MIN), 3);
        wnd.GetNotebook()->SetSelection(1);
      },
      "caps_modes_tx_power");
  EXPECT_EQ(Stored<uint8_t>(pbo_tx_max), 56);
  EXPECT_EQ(Stored<uint8_t>(pbo_tx_min), 12);
  EXPECT_EQ(Stored<uint8_t>(pbo_tx_op_mode), 0x81);
}

// A K3 image enables only the DAK choice, and only when the revision has parameter 349. Its two
// items map the values 0 and 1; any other value selects nothing and is kept.
TEST_F(CapsModesWindowGuiTest, K3ImagesOfferOnlyTheDakProtocolOf349) {
  const long others[] = {W::ID_CHECKBOX_BOOST,          W::ID_RADIOBOX_HPAV_VER,   W::ID_RADIOBOX_TX_MODE,
                         W::ID_RADIOBOX_PBO_TX_MODE,    W::ID_CHECKBOX_PBO_ROBO,   W::ID_CHOICE_PBO_TX_MIN,
                         W::ID_CHOICE_PBO_TX_MAX,       W::ID_CHECKBOX_IOT_SIGMA,  W::ID_CHECKBOX_USE_AVG,
                         W::ID_CHECKBOX_IOT_MODE,       W::ID_CHECKBOX_CYCLIC_FACTOR_APPLIED,
                         W::ID_CHECKBOX_PHY_RATE_NOT_TRUNC, W::ID_CHECKBOX_L2_ENCRYPT,
                         W::ID_CHECKBOX_DROP_QCA_DISC_PROT_PKTS, W::ID_CHECKBOX_SEND_BCAST_AS_UCAST,
                         W::ID_CHECKBOX_BACKUP_CCO,     W::ID_RADIOBOX_CCO_SELECTION_AC,
                         W::ID_RADIOBOX_CCO_SELECTION_DC};
  struct Case {
    const char* name;
    uint32_t revision;
    bool has349;
    uint8_t stored;
    wxString shown;
    int pick;  // -1: none
    uint8_t saved;
  };
  const Case cases[] = {{"349 enabled, set to disabled", kK3RevDak, true, 0, "Enabled", 1, 1},
                        {"349 disabled, unchanged", kK3RevDak, true, 1, "Disabled", -1, 1},
                        {"349 without an item kept", kK3RevDak, true, 5, "", -1, 5},
                        {"no 349", kK3Rev, false, 0, "", -1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Load(FLASH_TYPE_K3_PARAMCONFIG, c.revision);
    ASSERT_EQ(box.IsParamSupportedInTheFlash(disable_dak), c.has349);
    if (c.has349) Set(disable_dak, c.stored);
    // Counting modified parameters before OK lets the check after it prove that OK adds one change
    // only when the user picked an item.
    const int changes = box.GetNumParamsModified();
    OpenAndOk(
        [&](W& wnd) {
          for (long id : others) EXPECT_FALSE(wnd.FindWindow(id)->IsThisEnabled()) << id;
          auto* dak = wnd.Get<wxChoice>(W::ID_DAK_PROTOCOL_CHOICE);
          EXPECT_EQ(dak->IsThisEnabled(), c.has349);
          EXPECT_EQ(dak->GetCount(), c.has349 ? 2u : 0u);
          if (c.has349) {
            EXPECT_EQ(dak->GetString(0), "Enabled");
            EXPECT_EQ(dak->GetString(1), "Disabled");
          }
          EXPECT_EQ(dak->GetStringSelection(), c.shown);
          if (c.pick >= 0) Choose(dak, c.pick);
          wnd.GetNotebook()->SetSelection(2);
        },
        c.has349 && c.pick >= 0 ? "caps_modes_k3_dak" : "");
    if (c.has349) {
      EXPECT_EQ(Stored<uint8_t>(disable_dak), c.saved);
    }
    EXPECT_EQ(box.GetNumParamsModified(), changes + (c.pick >= 0 ? 1 : 0)) << "OK writes nothing else";
  }
}

// In 145, bit 0 is Use Average, bit 2 cyclic factor applied and bit 3 PHY rate not truncated, so
// 0x09 plus the tick gives 0x0D. In 335, ticking the drop box clears bit 4, ticking the broadcast
// box sets bit 5, and bit 8 is kept.
TEST_F(CapsModesWindowGuiTest, MiscBitsOf145And335) {
  Load(FLASH_TYPE_K7_PARAMCONFIG, kK7Rev);
  Set(tonemapboss_phyrate_report_mode, uint8_t{0x09});  // "Use Average", "PHY rate Not Truncated"
  Set(board_options3, uint32_t{0x10 | 0x100});          // discovery packets dropped: the option unchecked
  OpenAndOk([](W& wnd) {
    EXPECT_TRUE(wnd.Get<wxCheckBox>(W::ID_CHECKBOX_USE_AVG)->GetValue());
    EXPECT_FALSE(wnd.Get<wxCheckBox>(W::ID_CHECKBOX_IOT_MODE)->GetValue());
    EXPECT_FALSE(wnd.Get<wxCheckBox>(W::ID_CHECKBOX_CYCLIC_FACTOR_APPLIED)->GetValue());
    EXPECT_TRUE(wnd.Get<wxCheckBox>(W::ID_CHECKBOX_PHY_RATE_NOT_TRUNC)->GetValue());
    EXPECT_FALSE(wnd.Get<wxCheckBox>(W::ID_CHECKBOX_DROP_QCA_DISC_PROT_PKTS)->GetValue());
    Tick(wnd.Get<wxCheckBox>(W::ID_CHECKBOX_CYCLIC_FACTOR_APPLIED), true);
    Tick(wnd.Get<wxCheckBox>(W::ID_CHECKBOX_DROP_QCA_DISC_PROT_PKTS), true);
    Tick(wnd.Get<wxCheckBox>(W::ID_CHECKBOX_SEND_BCAST_AS_UCAST), true);
  });
  EXPECT_EQ(Stored<uint8_t>(tonemapboss_phyrate_report_mode), 0x0D);
  EXPECT_EQ(Stored<uint32_t>(board_options3), 0x100u | 0x20u) << "bit 4 cleared, bit 5 set, bit 8 kept";

  // An image without 335: both of its boxes disabled.
  Load(FLASH_TYPE_K7_PARAMCONFIG, kK7RevOld);
  OpenAndOk([](W& wnd) {
    EXPECT_FALSE(wnd.Get<wxCheckBox>(W::ID_CHECKBOX_DROP_QCA_DISC_PROT_PKTS)->IsThisEnabled());
    EXPECT_FALSE(wnd.Get<wxCheckBox>(W::ID_CHECKBOX_SEND_BCAST_AS_UCAST)->IsThisEnabled());
  });
}

// Bits 8 and 9 of 265 hold the AC CCo selection and bit 7 the backup box. With AC at item 2, the
// box opens checked with a warning even though bit 7 is clear. Unchecking it brings a second
// warning on OK, and OK sets bit 7 anyway.
TEST_F(CapsModesWindowGuiTest, BackupCCoIsForcedOffUnlessTheAcNodeTypeIsAutomatic) {
  // AC "STA" with the backup CCo bit clear: the warning on opening and on OK after unchecking.
  Load(FLASH_TYPE_K7_PARAMCONFIG, kK7Rev);
  Set(board_options2, uint16_t{2 << 8});
  OpenAndOk(
      [&](W& wnd) {
        EXPECT_EQ(dialogs.Boxes(), std::vector<std::string>{kBackupWarning});
        auto* backup = wnd.Get<wxCheckBox>(W::ID_CHECKBOX_BACKUP_CCO);
        EXPECT_TRUE(backup->GetValue());
        EXPECT_EQ(wnd.Get<wxRadioBox>(W::ID_RADIOBOX_CCO_SELECTION_AC)->GetSelection(), 2);
        Tick(backup, false);
        wnd.GetNotebook()->SetSelection(3);
      },
      "caps_modes_cco_selection");
  EXPECT_EQ(dialogs.Boxes(), (std::vector<std::string>{kBackupWarning, kBackupWarning}));
  // The last warning carries the exclamation icon.
  EXPECT_EQ(dialogs.shown.back().style & wxICON_EXCLAMATION, wxICON_EXCLAMATION);
  EXPECT_EQ(Stored<uint16_t>(board_options2), (2 << 8) | 0x80);

  // AC "AUTOMATIC" and DC "CCO": the box is free.
  struct Case {
    uint16_t stored;
    bool tick;
    uint16_t saved;
  };
  // 1 << 11 puts AC at item 0, automatic, and DC at item 1. There the box follows bit 7 both ways
  // and no message box appears.
  const Case cases[] = {{1 << 11, false, 1 << 11}, {(1 << 11) | 0x80, false, 1 << 11}, {1 << 11, true, (1 << 11) | 0x80}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    dialogs.shown.clear();
    Load(FLASH_TYPE_K7_PARAMCONFIG, kK7Rev);
    Set(board_options2, c.stored);
    OpenAndOk([&](W& wnd) {
      EXPECT_EQ(wnd.Get<wxRadioBox>(W::ID_RADIOBOX_CCO_SELECTION_DC)->GetSelection(), 1);
      EXPECT_EQ(wnd.Get<wxCheckBox>(W::ID_CHECKBOX_BACKUP_CCO)->GetValue(), (c.stored & 0x80) != 0);
      Tick(wnd.Get<wxCheckBox>(W::ID_CHECKBOX_BACKUP_CCO), c.tick);
    });
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_EQ(Stored<uint16_t>(board_options2), c.saved);
  }
}

// Bit 0 of 236 is the boost box and bit 7 its inverse. A tick sets bit 0 and clears bit 7, an
// untick does the reverse, and the other bits stay, so 0x62 becomes 0x63. An untouched box writes
// both bits back as stored.
TEST_F(CapsModesWindowGuiTest, BoostBitAndItsInverseInBit7) {
  struct Case {
    uint8_t stored;
    int tick;  // -1: untouched
    uint8_t saved;
  };
  // Untouched, bits 0 and 7 stay as stored, also when both are clear or both set.
  const Case cases[] = {{0x01, 0, 0x80}, {0x80, 1, 0x01}, {0x00, -1, 0x00}, {0x81, -1, 0x81}, {0x62, 1, 0x63}};
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.stored));
    Load(FLASH_TYPE_K7_PARAMCONFIG, kK7Rev);
    Set(board_options, c.stored);
    OpenAndOk([&](W& wnd) {
      EXPECT_EQ(wnd.Get<wxCheckBox>(W::ID_CHECKBOX_BOOST)->GetValue(), (c.stored & 1) != 0);
      if (c.tick >= 0) Tick(wnd.Get<wxCheckBox>(W::ID_CHECKBOX_BOOST), c.tick == 1);
    });
    EXPECT_EQ(Stored<uint8_t>(board_options), c.saved);
  }
}

// Controls on three pages write into 236 and 265, and each keeps the others' bits. 236 becomes
// boost plus IoT sigma with bit 7 cleared, 0x03. 265 gathers the DAK bit 15, encryption bit 4, AC
// item 1 in bits 8-9 and DC item 3 in bits 11-12.
TEST_F(CapsModesWindowGuiTest, PagesSharing236And265KeepEachOthersBits) {
  Load(FLASH_TYPE_K7_PARAMCONFIG, kK7Rev);
  Set(board_options, uint8_t{0x80});
  Set(board_options2, uint16_t{0});
  OpenAndOk([](W& wnd) {
    Tick(wnd.Get<wxCheckBox>(W::ID_CHECKBOX_BOOST), true);       // 236 bit 0 (Capabilities)
    Tick(wnd.Get<wxCheckBox>(W::ID_CHECKBOX_IOT_SIGMA), true);   // 236 bit 1 (Misc)
    Tick(wnd.Get<wxCheckBox>(W::ID_CHECKBOX_L2_ENCRYPT), true);  // 265 bit 4 (Misc)
    Choose(wnd.Get<wxChoice>(W::ID_DAK_PROTOCOL_CHOICE), 1);     // 265 bit 15 (Misc)
    Pick(wnd.Get<wxRadioBox>(W::ID_RADIOBOX_CCO_SELECTION_AC), 1);  // 265 bits 8-9 (CCo Selection)
    Pick(wnd.Get<wxRadioBox>(W::ID_RADIOBOX_CCO_SELECTION_DC), 3);  // 265 bits 11-12
  });
  EXPECT_EQ(Stored<uint8_t>(board_options), 0x03);
  EXPECT_EQ(Stored<uint16_t>(board_options2), 0x8000 | 0x10 | (1 << 8) | (3 << 11) | 0x80);
  // AC "CCO" with "Backup CCo Disabled" unchecked: OK warns once and sets bit 7.
  EXPECT_EQ(dialogs.Boxes(), std::vector<std::string>{kBackupWarning});
}

// The scratch path is queued as the dialog answer for the menu item, which writes the script
// before the window is cancelled. The script holds the helper's 265 and 222 but not 335, which
// Load added to the container directly.
TEST_F(CapsModesWindowGuiTest, ScriptHoldsTheHelpersParametersButNot335) {
  testsupport::ScratchDir dir;
  Load(FLASH_TYPE_K7_PARAMCONFIG, kK7Rev);
  Set(board_options3, uint32_t{0x20});
  const std::string path = dir.file("caps.xml");
  dialogs.paths = {Utf8(path)};
  W wnd(nullptr, &helper, -1);
  helper.UpdateView();
  // The window has four pages, the last titled CCo Selection, which the page switches in the other
  // tests rely on.
  EXPECT_EQ(wnd.GetTitle(), "Capabilities/Modes");
  ASSERT_EQ(wnd.GetNotebook()->GetPageCount(), 4u);
  EXPECT_EQ(wnd.GetNotebook()->GetPageText(3), "CCo Selection");
  RunModal(wnd, [&] {
    MenuItem(&wnd, CustomWndFrame::ID_MENUITEM1);
    Click(wnd.GetCancelButton());
  });
  std::string value;
  EXPECT_TRUE(CustomParamContainer::GetParamValueFromXML(path, "board_options2", value));
  EXPECT_TRUE(CustomParamContainer::GetParamValueFromXML(path, "pbo_tx_op_mode", value));
  EXPECT_FALSE(CustomParamContainer::GetParamValueFromXML(path, "board_options3", value));
}

}  // namespace
