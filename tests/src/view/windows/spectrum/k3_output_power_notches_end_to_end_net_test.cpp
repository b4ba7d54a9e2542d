// The K3 "Output Power" window and the "EN50561-1" window end to end: the main frame against
// simulated K3 adapters (revisions 34061 and 32596) and a K7 adapter in a private network namespace,
// through the running engine. The frame loads the adapter's parameters ("Load from Adaptor"), each
// window is opened as its launcher will open it (the frame's helper, UpdateView, ShowModal) and
// driven from inside its loop; "Save to Adaptor" writes the changes and the simulated flash is read
// back. Screenshots of both "Output Power" pages and of "EN50561-1" for each family kept.
//
// This program has a main() of its own: it enters the namespace, then starts wxWidgets on the display.
#include "src/view/main/frame_custom_net_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/grid.h>
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/odcombo.h>
#include <wx/slider.h>
#include <wx/spinbutt.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "AMAPHelpers.h"
#include "AMAPTabK3Rules.h"
#include "AMAPWnd.h"
#include "DynamicNotchesWnd.h"
#include "../settings/param_window_driver.h"
#include "../window_test_support.h"
#include "src/app_engine/src/core/transactions/txn_test_support.h"
#include "support/netns_wx_main.h"
#include "../frame_window_net_support.h"

namespace enginetest {
namespace {

using settingstest::Click;
using settingstest::KeepScreenshot;
using settingstest::MenuItem;
using settingstest::RunModal;
using settingstest::Type;
using windowtest::Check;
using windowtest::Slide;
using windowtest::Spin;

// The two simulated K3 stations differ only in the last byte of the address, so each is reached,
// loaded and stored on its own.
const Mac kK3New = {0x02, 0x16, 0x0D, 0, 0, 0x07};
const Mac kK3Old = {0x02, 0x16, 0x0D, 0, 0, 0x08};
// Revision 34061 carries the dynamic power control parameters in its flash and 32596 does not, as
// the tests assert right after loading. The window's second page and what Save writes depend on
// this.
constexpr uint32_t kK3RevNew = 34061, kK3RevOld = 32596;

// Adds two K3 stations to the base fixture's network. Tests use its steps in this order: preset
// the simulated flash, LoadFrom the adapter before opening a window, SaveToAdaptor after its OK,
// then read the flash back with FlashItems or FlashValue.
class SpectrumWindowsNet : public FrameWindowNet {
 protected:
  // Keeps every station of the base fixture, whose kK7 the tests also use, and appends both K3
  // adapters with the fixed default password so the frame's login can connect to them.
  std::vector<StationSpec> Stations() const override {
    std::vector<StationSpec> s = ViewFrameCustomNet::Stations();
    const std::string pw = AuthHelper::kFixedDefaultPassword;
    s.push_back({kK3New, "Cellar", pw, simadapter::kChipWordK3, kK3RevNew, 3, 2});
    s.push_back({kK3Old, "Shed", pw, simadapter::kChipWordK3, kK3RevOld, 3, 2});
    return s;
  }
  // Reads the record stored for the parameter's index at this channel and revision and splits it
  // into items of size bytes. A missing record fails the expectation, naming the parameter, but
  // lets the test go on.
  std::vector<uint32_t> FlashItems(const Mac& mac, t_param_channel channel, uint32_t revision, t_param p,
                                   unsigned size) {
    Bytes raw;
    EXPECT_TRUE(devices_.Stored(mac, Index(channel, revision, p), &raw)) << p;
    return Items(raw, size);
  }
  // Returns the first item, or 0xDEADBEEF when there is none, so a missing record shows up as a
  // failed comparison rather than an index into an empty vector.
  uint32_t FlashValue(const Mac& mac, t_param_channel channel, uint32_t revision, t_param p, unsigned size) {
    const std::vector<uint32_t> items = FlashItems(mac, channel, revision, p, size);
    return items.empty() ? 0xDEADBEEF : items[0];
  }
  // Loading needs the adapter to have connected first. Waits up to 15 s for the sink's "connected"
  // event for this address, makes it the selected device, runs Load from Adaptor, then checks that
  // the frame took its parameters from this address.
  void LoadFrom(const Mac& mac) {
    ASSERT_TRUE(sink_.WaitUntil(
        [&](const std::vector<RecordingSink::Event>& ev) { return RecordingSink::Count(ev, "connected", mac) > 0; },
        15s));
    // Connects only when another device is selected. ConnectToDevice must return 1, and the
    // selection must follow within 15 s.
    if (Selected() != Text(mac)) {
      ASSERT_EQ(login->ConnectToDevice(Text(mac)), 1);
      ASSERT_TRUE(WaitFor([&] { return Selected() == Text(mac); }, 15s));
    }
    Menu(viewFrame::ID_MENUITEM_LOADFROMADAPTOR);
    ASSERT_EQ(viewFrame::GetCustomSourceNameLoaded(), Text(mac));
  }
  // Any message box recorded by dialogs fails the save. The streamed front() is evaluated only
  // when the expectation fails, that is, only when Boxes() is not empty.
  void SaveToAdaptor() {
    Menu(viewFrame::ID_MENUITEM_SAVETOADAPTOR);
    EXPECT_TRUE(dialogs.Boxes().empty()) << dialogs.Boxes().front();
  }
};

TEST_F(SpectrumWindowsNet, OutputPowerOnK3_34061EditedSavedToTheAdapter) {
  const auto idx = [&](t_param p) { return Index(PARAM_CHANNEL_K3, kK3RevNew, p); };
  // Every item of the amplitude map starts at 0, so the one nonzero item read back after saving
  // comes from the Apply below.
  ASSERT_TRUE(devices_.PresetFill(kK3New, idx(tonemapboss_lb_amap), 0));
  ASSERT_TRUE(devices_.Preset(kK3New, idx(dsp_lb_tdmult_factor), {128, 0}));
  // Mode 3 is shown as the backoff-on-ATT entry. 0xFB read as a signed byte is -5, which the field
  // shows.
  ASSERT_TRUE(devices_.Preset(kK3New, idx(dynamicpwrctrl_mode), {3}));
  ASSERT_TRUE(devices_.Preset(kK3New, idx(dynamicpwrctrl_specified_att_db), {0xFB}));
  ASSERT_TRUE(devices_.Preset(kK3New, idx(dynamicpwrctrl_tx_pga_attenuation_adjustment), {2}));
  LoadFrom(kK3New);
  // The PGA parameter must be in this revision's flash, or the PGA field would be disabled as it
  // is on 32596.
  ASSERT_TRUE(frame->GetContainer().IsParamSupportedInTheFlash(dynamicpwrctrl_tx_pga_attenuation_adjustment));

  Open<AMAPWnd, AMAPHelperK3>([&](AMAPWnd& wnd) {
    const AMAPTabK3::ui_controls_t& ui = wnd.GetControls();
    for (wxMenuItem* item : ui.presetItems) EXPECT_TRUE(item->IsEnabled());
    EXPECT_EQ(ui.gainDbLabel->GetLabel(), "0.0");
    EXPECT_EQ(ui.functionalMode->GetStringSelection(), "Enabled Backoff Based on Paramconfig ATT");
    EXPECT_EQ(ui.specifiedAtt->GetValue(), "-5");
    EXPECT_EQ(ui.txPgaAdjustment->GetValue(), "2");
    // Three steps up set range 2 to -6 dB. Choices 2 and 3 pick rows 10 to 12 of range 2, whose
    // list starts at carrier 290, so the Apply covers carriers 300 to 302.
    Spin(ui.spinButtons[1], true, 3);
    ui.choices[2]->SetSelection(10);
    ui.choices[3]->SetSelection(12);
    Click(ui.applyButtons[1]);
    EXPECT_EQ(ui.grids[1]->GetCellValue(11, 1), "-6");
    // Raw gain 176 is what Save stores as dsp_lb_tdmult_factor; its label reads 2.8 dB, against
    // 0.0 at the preset 128.
    Slide(ui.slider, 176);
    EXPECT_EQ(ui.gainDbLabel->GetLabel(), "2.8");
    KeepScreenshot(&wnd, "e2e_k3_34061_output_power_amplitude_map");
    // The CSV dialog's answer in a folder that does not exist.
    dialogs.paths.push_back(dir.file("no-such-folder/map.csv"));
    MenuItem(&wnd, AMAPWnd::ID_MENUITEM_SAVE_TO_CSV);
    EXPECT_EQ(dialogs.Boxes(), std::vector<std::string>{"Cannot create file:\ncannot write " +
                                                        dir.file("no-such-folder/map.csv") + ": No such file or directory"});
    // Clears the recorded CSV error box so that SaveToAdaptor, which fails on any recorded box,
    // sees only what the save itself shows.
    dialogs.shown.clear();
    wnd.GetNotebook()->SetSelection(1);
    // Position 1 is stored as mode 1, and -6 and -3 are stored as signed bytes, 250 and 253.
    ui.functionalMode->SetSelection(1);
    Type(ui.specifiedAtt, "-6");
    Type(ui.txPgaAdjustment, "-3");
    KeepScreenshot(&wnd, "e2e_k3_34061_output_power_dynamic_power_control");
    Click(wnd.GetOkButton());
  });
  SaveToAdaptor();
  // The map is 145 four-byte items with one 4-bit step count per carrier. Carrier 300 is item 37
  // (carriers 296 to 303), nibble 4, so carriers 300 to 302 at 3 steps (-6 dB) give 0x03330000,
  // and every other item stays 0.
  const std::vector<uint32_t> map = FlashItems(kK3New, PARAM_CHANNEL_K3, kK3RevNew, tonemapboss_lb_amap, 4);
  ASSERT_EQ(map.size(), 145u);
  for (size_t k = 0; k < map.size(); ++k) EXPECT_EQ(map[k], k == 37 ? 0x03330000u : 0u) << k;
  EXPECT_EQ(FlashValue(kK3New, PARAM_CHANNEL_K3, kK3RevNew, dsp_lb_tdmult_factor, 2), 176u);
  EXPECT_EQ(FlashValue(kK3New, PARAM_CHANNEL_K3, kK3RevNew, dynamicpwrctrl_mode, 1), 1u);
  EXPECT_EQ(FlashValue(kK3New, PARAM_CHANNEL_K3, kK3RevNew, dynamicpwrctrl_specified_att_db, 1), 250u);
  EXPECT_EQ(FlashValue(kK3New, PARAM_CHANNEL_K3, kK3RevNew, dynamicpwrctrl_tx_pga_attenuation_adjustment, 1), 253u);

  // Shown again from the adapter's values.
  LoadFrom(kK3New);
  Open<AMAPWnd, AMAPHelperK3>([&](AMAPWnd& wnd) {
    // Rows of grid 1 count from range 2's first carrier, so row 10 is carrier 300.
    EXPECT_EQ(wnd.GetControls().grids[1]->GetCellValue(10, 1), "-6");
    EXPECT_EQ(wnd.GetControls().gainRawLabel->GetLabel(), "176");
    EXPECT_EQ(wnd.GetControls().specifiedAtt->GetValue(), "-6");
    // Closes without OK, so nothing is written back.
    settingstest::CloseBox(&wnd);
  });
}

TEST_F(SpectrumWindowsNet, OutputPowerOnK3_32596PresetSavedWithoutDynamicPowerControl) {
  LoadFrom(kK3Old);
  // Revision 32596 lacks the dynamic power control parameters, so that page's fields start
  // disabled or without a selection.
  ASSERT_FALSE(frame->GetContainer().IsParamSupportedInTheFlash(dynamicpwrctrl_mode));
  Open<AMAPWnd, AMAPHelperK3>([&](AMAPWnd& wnd) {
    const AMAPTabK3::ui_controls_t& ui = wnd.GetControls();
    EXPECT_FALSE(ui.txPgaAdjustment->IsEnabled());
    EXPECT_EQ(ui.functionalMode->GetSelection(), wxNOT_FOUND);
    // The CENELEC preset sets both the map and the raw gain 152 at once; row 0 of grid 0 reads
    // -30.
    MenuItem(&wnd, AMAPWnd::ID_MENUITEM_LOAD_CENELEC_AMAP);
    EXPECT_EQ(ui.gainRawLabel->GetLabel(), "152");
    EXPECT_EQ(ui.grids[0]->GetCellValue(0, 1), "-30");
    KeepScreenshot(&wnd, "e2e_k3_32596_output_power_cenelec");
    Click(wnd.GetOkButton());
  });
  SaveToAdaptor();
  // What Save writes is exactly the preset's map and gain.
  EXPECT_EQ(FlashItems(kK3Old, PARAM_CHANNEL_K3, kK3RevOld, tonemapboss_lb_amap, 4), amap_defaults::CenelecPensaAmap());
  EXPECT_EQ(FlashValue(kK3Old, PARAM_CHANNEL_K3, kK3RevOld, dsp_lb_tdmult_factor, 2), 152u);
}

TEST_F(SpectrumWindowsNet, DynamicNotchesOnK3AndK7SavedToTheAdapter) {
  // K3 34061: attenuation halved, bits 1 and 2 of 285 kept.
  {
    const auto idx = [&](t_param p) { return Index(PARAM_CHANNEL_K3, kK3RevNew, p); };
    // 0x06 sets bits 1 and 2. Checking the dynamic notches box below adds bit 0, giving 0x07 while
    // keeping the other two.
    ASSERT_TRUE(devices_.Preset(kK3New, idx(cenelec_regulation_options), {0x06}));
    // The K3 stores half the shown attenuation: 15 shows as 30, and a typed 29 is stored as 14
    // after integer halving.
    ASSERT_TRUE(devices_.Preset(kK3New, idx(dynamic_notches_amap_attenuation), {15}));
    ASSERT_TRUE(devices_.Preset(kK3New, idx(dynamic_notches_num_disabled_carriers), {2}));
    LoadFrom(kK3New);
    Open<DynamicNotchesWnd, DynamicNotchesHelper>([&](DynamicNotchesWnd& wnd) {
      EXPECT_EQ(wnd.GetNotchAtt()->GetValue(), "30");
      EXPECT_FALSE(wnd.GetDigitalFilters()->IsEnabled());
      EXPECT_EQ(wnd.GetDisabledCarriers()->GetSelection(), 2);
      Check(wnd.GetDynamicNotches(), true);
      Type(wnd.GetNotchAtt(), "29");
      // A typed 300 is stored as 44, its low byte (300 - 256).
      Type(wnd.GetSteps(), "300");
      // A typed -1 is stored as the byte 255.
      Type(wnd.GetBandFields()[13], "-1");
      KeepScreenshot(&wnd, "e2e_en50561_1_k3_34061");
      Click(wnd.GetOkButton());
    });
    SaveToAdaptor();
    const auto value = [&](t_param p) { return FlashValue(kK3New, PARAM_CHANNEL_K3, kK3RevNew, p, 1); };
    EXPECT_EQ(value(cenelec_regulation_options), 0x07u);
    EXPECT_EQ(value(dynamic_notches_amap_attenuation), 14u);
    EXPECT_EQ(value(dynamic_notches_amap_num_steps), 44u);
    EXPECT_EQ(FlashItems(kK3New, PARAM_CHANNEL_K3, kK3RevNew, dynamic_notches_signal_to_noise_floor_threshold, 1).at(13),
              255u);
  }
  // The local K7 adapter: shown and stored as is, all three bits.
  {
    const uint32_t rev = K7Revision();
    const auto idx = [&](t_param p) { return Index(PARAM_CHANNEL_K7, rev, p); };
    // 0x09 has bits 0 and 3 set; checking PBO TX ROBO adds bit 2, so 0x0D is saved. The K7 keeps
    // the attenuation unscaled: 40 shows as 40, and 41 is saved as 41.
    ASSERT_TRUE(devices_.Preset(kK7, idx(cenelec_regulation_options), {0x09}));
    ASSERT_TRUE(devices_.Preset(kK7, idx(dynamic_notches_amap_attenuation), {40}));
    LoadFrom(kK7);
    // Whether the threshold fields show depends on the revision in the local adapter's flash, so
    // the check uses what the frame found.
    const bool thresholds = frame->GetContainer().IsParamSupportedInTheFlash(dynamic_notches_power_threshold);
    Open<DynamicNotchesWnd, DynamicNotchesHelper>([&](DynamicNotchesWnd& wnd) {
      EXPECT_EQ(wnd.GetNotchAtt()->GetValue(), "40");
      EXPECT_TRUE(wnd.GetDynamicNotches()->GetValue());
      EXPECT_EQ(wnd.GetPowerThreshold()->IsShown(), thresholds);
      Check(wnd.GetPboTxRobo(), true);
      Type(wnd.GetNotchAtt(), "41");
      KeepScreenshot(&wnd, "e2e_en50561_1_k7_" + std::to_string(rev));
      Click(wnd.GetOkButton());
    });
    SaveToAdaptor();
    EXPECT_EQ(FlashValue(kK7, PARAM_CHANNEL_K7, rev, cenelec_regulation_options, 1), 0x0Du);
    EXPECT_EQ(FlashValue(kK7, PARAM_CHANNEL_K7, rev, dynamic_notches_amap_attenuation, 1), 41u);
  }
}

}  // namespace
}  // namespace enginetest

// Runs the tests through the network namespace support instead of gtest's default main.
int main(int argc, char** argv) { return testsupport::RunNetnsWxTests(argc, argv); }
