// The K3 "Output Power" window and the "EN50561-1" window on a display, over fixture images opened
// as the main frame opens them (helper, UpdateView, ShowModal) and driven from inside their modal
// loops: the grids, labels, Apply, slider, presets, CSV export (its "Cannot create file" with the
// reason, and into a slow pipe while the window paints), the dynamic power control by revision and
// what OK writes; the notch window's families, hidden controls, scaling and an unsupported image. Screenshots of both pages and of each family kept.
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
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "AMAPHelpers.h"
#include "AMAPTabK3Rules.h"
#include "AMAPWnd.h"
#include "DynamicNotchesWnd.h"
#include "wxPlotCtrlCustom.h"
#include "../../custom/custom_container_support.h"
#include "../fixture_image_support.h"
#include "../settings/param_window_driver.h"
#include "../window_test_support.h"
#include "src/view/utils/busy_repaints.h"
#include "support/slow_reader_pipe.h"

namespace {

using settingstest::Click;
using settingstest::KeepScreenshot;
using settingstest::MenuItem;
using settingstest::RunModal;
using settingstest::Type;
using windowtest::Check;
using windowtest::Choose;
using windowtest::Label;
using windowtest::Slide;
using windowtest::Spin;
namespace k3 = amapk3_rules;

// A fixture image of the kind and revision with the helper's parameters.
template <typename Helper>
struct Image {
  // The container holds the parameters read from image.bin in dir. The helper given to the window
  // reads and writes them, so tests check the container after the window closes.
  testsupport::ScratchDir dir;
  CustomParamContainer container;
  Helper helper;
  Image(t_flash_type kind, uint32_t revision) {
    windowtest::LoadFixtureImage(dir, "image.bin", container, helper, kind, revision);
  }
  // First item of the parameter, or 0xFFFFFFFF when the container has no such parameter or it has
  // no items.
  uint32_t Value(t_param p) const {
    std::vector<uint32_t> v;
    if (const CustomParam* c = container.GetCustomParam(p)) c->GetValue(v);
    return v.empty() ? 0xFFFFFFFF : v.front();
  }
  // All items of the parameter, or an empty vector when the parameter is absent.
  std::vector<uint32_t> Items(t_param p) const {
    std::vector<uint32_t> v;
    if (const CustomParam* c = container.GetCustomParam(p)) c->GetValue(v);
    return v;
  }
};

std::string Cell(wxGrid* grid, int row, int col) { return grid->GetCellValue(row, col).ToStdString(); }

class K3OutputPowerWindow : public testing::Test {
 protected:
  // Answers file dialogs with the queued paths, and records every message box and file dialog
  // shown.
  settingstest::ScriptedDialogs dialogs;
};

TEST_F(K3OutputPowerWindow, GridsApplySliderCsvAndWhatOkWrites) {
  Image<AMAPHelperK3> image(FLASH_TYPE_K3_PARAMCONFIG, 34061);
  // Item 0 is 0x87654321. Each nibble is one carrier's step count, lowest nibble first, so
  // carriers 0 to 7 hold 1 to 8 steps of 2 dB each.
  std::vector<uint32_t> items(145, 0);
  items[0] = 0x87654321u;
  ASSERT_TRUE(image.container.SetParamValue(tonemapboss_lb_amap, items));
  ASSERT_TRUE(image.container.SetParamValue(dsp_lb_tdmult_factor, uint16_t{152}));
  // Mode 2 is the 2-node-networks entry, and 0xFB is -5 as a signed byte.
  ASSERT_TRUE(image.container.SetParamValue(dynamicpwrctrl_mode, uint8_t{2}));
  ASSERT_TRUE(image.container.SetParamValue(dynamicpwrctrl_specified_att_db, uint8_t{0xFB}));
  ASSERT_TRUE(image.container.SetParamValue(dynamicpwrctrl_tx_pga_attenuation_adjustment, uint8_t{3}));

  // The id 77 passed here is not the one the window takes, as the check below asserts.
  AMAPWnd wnd(nullptr, &image.helper, 77);
  EXPECT_EQ(wnd.GetTitle(), "Output Power");
  EXPECT_EQ(wnd.GetId() == 77, false);
  const AMAPTabK3::ui_controls_t& ui = wnd.GetControls();
  ASSERT_EQ(wnd.GetNotebook()->GetPageCount(), 2u);
  EXPECT_EQ(wnd.GetNotebook()->GetPageText(0), "Amplitude Map");
  EXPECT_EQ(wnd.GetNotebook()->GetPageText(1), "Dynamic Power Control");
  // Before UpdateView fills the window from the image, the preset items stay disabled.
  for (wxMenuItem* item : ui.presetItems) EXPECT_FALSE(item->IsEnabled());
  // Range 2's lists hold 290 carriers, starting at carrier 290.
  EXPECT_EQ(ui.choices[2]->GetCount(), 290u);
  EXPECT_EQ(ui.choices[2]->GetString(0), k3::FormatFreq(290));
  EXPECT_EQ(Label(ui.attLabels[3]), "0");
  EXPECT_EQ(wnd.GetClientSize(), wxSize(1024, 768));

  // UpdateView loads the image's values into the controls; it must come before RunModal, which
  // shows them.
  ASSERT_TRUE(image.helper.UpdateView());
  const std::string csvPath = image.dir.file("map.csv");
  RunModal(wnd, [&] {
    for (wxMenuItem* item : ui.presetItems) EXPECT_TRUE(item->IsEnabled());
    // Item 0 = 0x87654321: carriers 0 to 7 at -2 to -16 dB in grid 1.
    for (int c = 0; c < 8; ++c) EXPECT_EQ(Cell(ui.grids[0], c, 1), "-" + std::to_string(2 * (c + 1))) << c;
    EXPECT_EQ(Cell(ui.grids[0], 8, 1), "0");
    EXPECT_EQ(Cell(ui.grids[0], 12, 0), "2.0996");
    EXPECT_EQ(Label(ui.gainDbLabel), "1.5");
    EXPECT_EQ(Label(ui.gainRawLabel), "152");
    EXPECT_EQ(ui.slider->GetValue(), 152);
    EXPECT_EQ(ui.functionalMode->GetStringSelection(), "Enabled Based on ATT Only For 2 Node Networks");
    EXPECT_EQ(ui.specifiedAtt->GetValue(), "-5");
    EXPECT_TRUE(ui.txPgaAdjustment->IsEnabled());
    EXPECT_EQ(ui.txPgaAdjustment->GetValue(), "3");
    EXPECT_EQ(wnd.GetPage()->GetPlotCtrl()->GetCurveCount(), 1);
    KeepScreenshot(&wnd, "k3_output_power_amplitude_map");

    // Range 2, -6 dB on items 10 to 12; the label's ends.
    Spin(ui.spinButtons[1], true, 3);
    EXPECT_EQ(Label(ui.attLabels[1]), "-6");
    // Twenty steps up stop at -30 (15 steps). One step down then gives -28, so the count was held
    // at 15; a count of 20 would give -38.
    Spin(ui.spinButtons[0], true, 20);
    EXPECT_EQ(Label(ui.attLabels[0]), "-30");
    Spin(ui.spinButtons[0], false, 1);
    EXPECT_EQ(Label(ui.attLabels[0]), "-28");
    // Rows 10 to 12 of range 2 are carriers 300 to 302. Rows 9 and 13 show that Apply writes only
    // the chosen span.
    ui.choices[2]->SetSelection(10);
    ui.choices[3]->SetSelection(12);
    Click(ui.applyButtons[1]);
    EXPECT_EQ(Cell(ui.grids[1], 9, 1), "0");
    EXPECT_EQ(Cell(ui.grids[1], 10, 1), "-6");
    EXPECT_EQ(Cell(ui.grids[1], 12, 1), "-6");
    EXPECT_EQ(Cell(ui.grids[1], 13, 1), "0");
    // End before start: nothing changes.
    ui.choices[6]->SetSelection(8);
    ui.choices[7]->SetSelection(4);
    Click(ui.applyButtons[3]);
    // No selection in range 1's end: nothing.
    ui.choices[0]->SetSelection(0);
    Click(ui.applyButtons[0]);
    // Row 0 of grid 0 keeps its -2 from item 0 after the Apply with only a start chosen.
    EXPECT_EQ(Cell(ui.grids[0], 0, 1), "-2");

    // The dB label follows the raw value. 270 is also what the slider shows for any larger stored
    // gain in the next test.
    Slide(ui.slider, 270);
    EXPECT_EQ(Label(ui.gainDbLabel), "6.5");
    EXPECT_EQ(Label(ui.gainRawLabel), "270");

    // CSV: a folder that does not exist, then a good path; the dialog opens in the home folder.
    dialogs.paths.push_back(image.dir.file("missing/map.csv"));
    MenuItem(&wnd, AMAPWnd::ID_MENUITEM_SAVE_TO_CSV);
    EXPECT_EQ(dialogs.Boxes(), std::vector<std::string>{"Cannot create file:\ncannot write " +
                                                        image.dir.file("missing/map.csv") + ": No such file or directory"});
    // The second answer succeeds, so no new box is recorded.
    dialogs.paths.push_back(csvPath);
    MenuItem(&wnd, AMAPWnd::ID_MENUITEM_SAVE_TO_CSV);
    EXPECT_EQ(dialogs.Boxes().size(), 1u);
    const auto files = dialogs.Files();
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(files[0].message, "Save to CSV file");
    EXPECT_EQ(files[0].directory, wxGetHomeDir());
    EXPECT_EQ(files[0].name, "filename.csv");
    EXPECT_EQ(files[0].wildcard, "csv file (*.csv)|*.csv");
    EXPECT_TRUE(files[0].style & wxFD_OVERWRITE_PROMPT);
    // The second dialog starts in the folder of the first answer, even though writing there
    // failed.
    EXPECT_EQ(files[1].directory, image.dir.path() + "/missing");
    // Into a pipe whose reader is slow: written while the busy window and the window go on repainting.
    {
      // The pipe's reader holds its reads for busytest::ReaderHold(), so the save blocks on
      // writing while the event loop must keep repainting.
      testsupport::SlowReaderPipe pipe(image.dir.file("map-pipe.csv"), busytest::ReaderHold());
      ASSERT_TRUE(pipe.made());
      dialogs.paths.push_back(pipe.path());
      const busytest::Repaints r = busytest::MeasureRepaints([&] { MenuItem(&wnd, AMAPWnd::ID_MENUITEM_SAVE_TO_CSV); });
      EXPECT_EQ(dialogs.Boxes().size(), 1u);
      // The export starts with carrier 0's row: its frequency and -2 dB.
      EXPECT_EQ(pipe.Received().substr(0, 11), "1.8066,-2\n1");
      // While the reader kept the save waiting, the windows repainted (the busy window up): the reader
      // let go for their repaints, not after its pause.
      const testsupport::SlowReaderPipe::Held held = pipe.Hold();
      EXPECT_TRUE(held.writerWaited) << "the reader did not keep the save waiting";
      EXPECT_TRUE(held.byTurns) << "the window was held without a repaint while the save waited on the reader ("
                                << r.count << " repaints)";
    }

    wnd.GetNotebook()->SetSelection(1);
    // Choice position 4 is written as mode 7, so positions are not the stored mode values.
    Choose(ui.functionalMode, 4);
    // -7 and -15 are stored as signed bytes, 249 and 241.
    Type(ui.specifiedAtt, "-7");
    Type(ui.txPgaAdjustment, "-15");
    KeepScreenshot(&wnd, "k3_output_power_dynamic_power_control");
    Click(wnd.GetOkButton());
  });
  // The file written to the good path has carrier 300 at -6 dB and begins like the pipe's copy.
  const std::string csv = testsupport::ReadFile(csvPath);
  EXPECT_NE(csv.find("\n" + k3::FormatFreq(300) + ",-6\n"), std::string::npos);
  EXPECT_EQ(csv.substr(0, 11), "1.8066,-2\n1");
  const std::vector<uint32_t> stored = image.Items(tonemapboss_lb_amap);
  ASSERT_EQ(stored.size(), 145u);
  EXPECT_EQ(stored[0], 0x87654321u);
  // Carriers 300 to 302: item 37 (296-303), nibbles 4, 5, 6.
  EXPECT_EQ(stored[37], 0x03330000u);
  EXPECT_EQ(image.Value(dsp_lb_tdmult_factor), 270u);
  EXPECT_EQ(image.Value(dynamicpwrctrl_mode), 7u);
  EXPECT_EQ(image.Value(dynamicpwrctrl_specified_att_db), 249u);
  EXPECT_EQ(image.Value(dynamicpwrctrl_tx_pga_attenuation_adjustment), 241u);
}

TEST_F(K3OutputPowerWindow, StoredModesWithoutAnItemAndGainsBeyondTheSliderAreKept) {
  struct Case {
    uint8_t mode;
    uint16_t gain;
    bool apply;  // an "Apply" of range 2 before OK
  };
  // Neither mode 4 nor 255 has an entry in the choice. Gains 300 and 0xFFFF lie beyond the slider,
  // which shows 270 for both.
  for (const Case& c : {Case{4, 300, true}, Case{255, 0xFFFF, false}}) {
    SCOPED_TRACE(testing::Message() << int(c.mode) << " " << c.gain);
    Image<AMAPHelperK3> image(FLASH_TYPE_K3_PARAMCONFIG, 34061);
    ASSERT_TRUE(image.container.SetParamValue(dsp_lb_tdmult_factor, c.gain));
    ASSERT_TRUE(image.container.SetParamValue(dynamicpwrctrl_mode, c.mode));
    // The map as stored, compared after OK when no Apply ran.
    const std::vector<uint32_t> map = image.Items(tonemapboss_lb_amap);
    AMAPWnd wnd(nullptr, &image.helper);
    ASSERT_TRUE(image.helper.UpdateView());
    const AMAPTabK3::ui_controls_t& ui = wnd.GetControls();
    RunModal(wnd, [&] {
      EXPECT_EQ(ui.functionalMode->GetSelection(), wxNOT_FOUND);
      // The slider shows 270, while the raw label and the stored gain keep the image's value, even
      // after an Apply.
      EXPECT_EQ(ui.slider->GetValue(), 270);
      EXPECT_EQ(Label(ui.gainRawLabel), std::to_string(c.gain));
      if (c.apply) {
        Spin(ui.spinButtons[1], true, 1);
        ui.choices[2]->SetSelection(0);
        ui.choices[3]->SetSelection(20);
        // One step over rows 0 to 20 of range 2. Carrier 290 is item 36 (carriers 288 to 295),
        // nibble 2, bits 8 to 11, which is checked as 1 after OK.
        Click(ui.applyButtons[1]);
        EXPECT_EQ(Cell(ui.grids[1], 20, 1), "-2");
        EXPECT_EQ(Label(ui.gainRawLabel), std::to_string(c.gain));
      }
      Click(wnd.GetOkButton());
    });
    // OK ends the modal loop and hides the window.
    EXPECT_FALSE(wnd.IsShown());
    EXPECT_EQ(image.Value(dsp_lb_tdmult_factor), c.gain);
    EXPECT_EQ(image.Value(dynamicpwrctrl_mode), c.mode);
    // Range 2 starts at carrier 290: item 36, bits 8-11; without "Apply" the map is as stored.
    if (c.apply)
      EXPECT_EQ((image.Items(tonemapboss_lb_amap)[36] >> 8) & 0xFu, 1u);
    else
      EXPECT_EQ(image.Items(tonemapboss_lb_amap), map);
  }
}

TEST_F(K3OutputPowerWindow, PresetAfterAnApplyReplacesItAndGoesWithTheCloseBox) {
  Image<AMAPHelperK3> image(FLASH_TYPE_K3_PARAMCONFIG, 34061);
  // Gain and map before the window opens, to compare after the close box.
  const uint32_t gain = image.Value(dsp_lb_tdmult_factor);
  const std::vector<uint32_t> map = image.Items(tonemapboss_lb_amap);
  AMAPWnd wnd(nullptr, &image.helper);
  ASSERT_TRUE(image.helper.UpdateView());
  const AMAPTabK3::ui_controls_t& ui = wnd.GetControls();
  RunModal(wnd, [&] {
    Spin(ui.spinButtons[0], true, 2);
    ui.choices[0]->SetSelection(0);
    // Range 1 from row 0 to row 289 at -4 dB, so row 100 reads -4 before the preset.
    ui.choices[1]->SetSelection(289);
    Click(ui.applyButtons[0]);
    EXPECT_EQ(Cell(ui.grids[0], 100, 1), "-4");
    // The Japan preset replaces the applied map and writes both map and gain into the image at
    // once, before any OK.
    MenuItem(&wnd, AMAPWnd::ID_MENUITEM_LOADPRESET_JAPAN);
    // Japan: carrier 74 (index 0) at 30 dB, carrier 174 (index 100) at 0 dB, gain 192.
    EXPECT_EQ(Cell(ui.grids[0], 0, 1), "-30");
    EXPECT_EQ(Cell(ui.grids[0], 100, 1), "0");
    EXPECT_EQ(Label(ui.gainRawLabel), "192");
    EXPECT_EQ(image.Value(dsp_lb_tdmult_factor), 192u);  // written at once
    EXPECT_EQ(image.Items(tonemapboss_lb_amap), amap_defaults::japan_amap());
    settingstest::CloseBox(&wnd);
  });
  // Closed without OK: the image is as the window found it.
  EXPECT_EQ(image.Value(dsp_lb_tdmult_factor), gain);
  EXPECT_EQ(image.Items(tonemapboss_lb_amap), map);
}

TEST_F(K3OutputPowerWindow, RevisionWithoutDynamicPowerControlStoresNoneOfIt) {
  // Revision 32596 has no dynamic power control parameters, so edits to that page have nothing to
  // write.
  Image<AMAPHelperK3> image(FLASH_TYPE_K3_PARAMCONFIG, 32596);
  ASSERT_FALSE(image.container.IsParamSupportedInTheFlash(dynamicpwrctrl_mode));
  AMAPWnd wnd(nullptr, &image.helper);
  ASSERT_TRUE(image.helper.UpdateView());
  const AMAPTabK3::ui_controls_t& ui = wnd.GetControls();
  // The modified count before the window opens; OK must leave it unchanged.
  const int before = image.container.GetNumParamsModified();
  RunModal(wnd, [&] {
    // Enabled again by the window's refresh, without a selection; the PGA field stays disabled.
    EXPECT_TRUE(ui.functionalMode->IsEnabled());
    EXPECT_EQ(ui.functionalMode->GetSelection(), wxNOT_FOUND);
    EXPECT_FALSE(ui.txPgaAdjustment->IsEnabled());
    // A mode and an attenuation are set even though their parameters are missing.
    Choose(ui.functionalMode, 1);
    Type(ui.specifiedAtt, "5");
    Click(wnd.GetOkButton());
  });
  EXPECT_EQ(image.container.GetNumParamsModified(), before);
}

TEST_F(K3OutputPowerWindow, ImageOfAnotherFamilyIsLeftAlone) {
  // A K7 image given to the K3 helper. UpdateUI still returns true but leaves the presets
  // disabled, and OK writes nothing.
  Image<AMAPHelperK3> image(FLASH_TYPE_K7_PARAMCONFIG, 14017);
  AMAPWnd wnd(nullptr, &image.helper);
  const std::vector<uint32_t> before = image.Items(tonemapboss_lb_amap);
  // Fills the window through UpdateUI with the container directly, instead of through
  // helper.UpdateView.
  EXPECT_TRUE(wnd.UpdateUI(&image.container));
  RunModal(wnd, [&] {
    for (wxMenuItem* item : wnd.GetControls().presetItems) EXPECT_FALSE(item->IsEnabled());
    Click(wnd.GetOkButton());
  });
  EXPECT_EQ(image.Items(tonemapboss_lb_amap), before);
  EXPECT_EQ(image.container.GetNumParamsModified(), 0);
}

class DynamicNotchesWindow : public testing::Test {
 protected:
  settingstest::ScriptedDialogs dialogs;
};

TEST_F(DynamicNotchesWindow, K3ScalesTheAttenuationAndKeepsBitsOneAndTwo) {
  Image<DynamicNotchesHelper> image(FLASH_TYPE_K3_PARAMCONFIG, 34061);
  // 0x06 has bits 1 and 2 set and bit 0 clear, so the dynamic notches box starts unchecked and the
  // steps field disabled.
  ASSERT_TRUE(image.container.SetParamValue(cenelec_regulation_options, uint8_t{0x06}));
  // On the K3, 15 is shown doubled as 30.
  ASSERT_TRUE(image.container.SetParamValue(dynamic_notches_amap_attenuation, uint8_t{15}));
  ASSERT_TRUE(image.container.SetParamValue(dynamic_notches_num_disabled_carriers, uint8_t{3}));
  DynamicNotchesWnd wnd(nullptr, &image.helper);
  EXPECT_EQ(wnd.GetTitle(), "EN50561-1");
  // Band field k writes item k of dynamic_notches_signal_to_noise_floor_threshold, as the checks
  // after OK show.
  EXPECT_EQ(wnd.GetBandFields().size(), 14u);
  ASSERT_TRUE(image.helper.UpdateView());
  RunModal(wnd, [&] {
    EXPECT_FALSE(wnd.GetDynamicNotches()->GetValue());
    EXPECT_FALSE(wnd.GetSteps()->IsEnabled());
    EXPECT_FALSE(wnd.GetDigitalFilters()->IsEnabled());
    EXPECT_FALSE(wnd.GetDigitalFilters()->GetValue());
    EXPECT_FALSE(wnd.GetPboTxRobo()->IsEnabled());
    EXPECT_EQ(wnd.GetNotchAtt()->GetValue(), "30");
    EXPECT_EQ(wnd.GetDisabledCarriers()->GetSelection(), 3);
    EXPECT_EQ(wnd.GetStepsLimits()->GetLabel(), "(Limits 0-15)");
    EXPECT_EQ(wnd.GetNotchAttLimits()->GetLabel(), "(Limits 0-30. 30 means disabled)");
    EXPECT_TRUE(wnd.GetPowerThreshold()->IsShown());
    EXPECT_TRUE(wnd.GetBandBox()->IsShown());
    // Checking the box sets bit 0 and enables the steps field.
    Check(wnd.GetDynamicNotches(), true);
    EXPECT_TRUE(wnd.GetSteps()->IsEnabled());
    // Each typed value is converted on OK: 29 halved to 14, 300 kept as its low byte 44, 12.9 cut
    // to 12, -1 stored as the byte 255, and 7x read as 7.
    Type(wnd.GetNotchAtt(), "29");
    Type(wnd.GetSteps(), "300");
    Type(wnd.GetBandFields()[1], "12.9");
    Type(wnd.GetPowerThreshold(), "-1");
    Type(wnd.GetFilterFactor(), "7x");
    Choose(wnd.GetDisabledCarriers(), 12);
    KeepScreenshot(&wnd, "en50561_1_k3");
    Click(wnd.GetOkButton());
  });
  // Bits 1 and 2 are kept and bit 0 is added.
  EXPECT_EQ(image.Value(cenelec_regulation_options), 0x07u);
  EXPECT_EQ(image.Value(dynamic_notches_amap_attenuation), 14u);
  EXPECT_EQ(image.Value(dynamic_notches_amap_num_steps), 44u);
  EXPECT_EQ(image.Items(dynamic_notches_signal_to_noise_floor_threshold).at(1), 12u);
  EXPECT_EQ(image.Value(dynamic_notches_power_threshold), 255u);
  EXPECT_EQ(image.Value(dynamic_notches_filter_input_factor), 7u);
  EXPECT_EQ(image.Value(dynamic_notches_num_disabled_carriers), 12u);
}

TEST_F(DynamicNotchesWindow, K7ShowsAsStoredAndHidesWhatTheRevisionLacks) {
  struct Case {
    uint32_t revision;
    bool thresholds;
  };
  // Revision 14017 has the power threshold and the band fields, and 9592 lacks them; the window
  // hides or shows them together.
  for (const Case& c : {Case{14017, true}, Case{9592, false}}) {
    SCOPED_TRACE(c.revision);
    Image<DynamicNotchesHelper> image(FLASH_TYPE_K7_PARAMCONFIG, c.revision);
    // Only bit 0 is set. Checking the digital filters and PBO TX ROBO boxes adds bits 1 and 2,
    // giving 0x07.
    ASSERT_TRUE(image.container.SetParamValue(cenelec_regulation_options, uint8_t{0x01}));
    // The K7 shows and stores the attenuation unscaled.
    ASSERT_TRUE(image.container.SetParamValue(dynamic_notches_amap_attenuation, uint8_t{40}));
    DynamicNotchesWnd wnd(nullptr, &image.helper);
    ASSERT_TRUE(image.helper.UpdateView());
    RunModal(wnd, [&] {
      EXPECT_EQ(wnd.GetNotchAtt()->GetValue(), "40");
      EXPECT_TRUE(wnd.GetDigitalFilters()->IsEnabled());
      EXPECT_EQ(wnd.GetPowerThreshold()->IsShown(), c.thresholds);
      EXPECT_EQ(wnd.GetPowerThresholdLabel()->IsShown(), c.thresholds);
      EXPECT_EQ(wnd.GetBandBox()->IsShown(), c.thresholds);
      EXPECT_EQ(wnd.GetBandFields()[0]->IsShown(), c.thresholds);
      Check(wnd.GetDigitalFilters(), true);
      Check(wnd.GetPboTxRobo(), true);
      Type(wnd.GetPowerThreshold(), "9");
      KeepScreenshot(&wnd, "en50561_1_k7_" + std::to_string(c.revision));
      Click(wnd.GetOkButton());
    });
    EXPECT_EQ(image.Value(cenelec_regulation_options), 0x07u);
    EXPECT_EQ(image.Value(dynamic_notches_amap_attenuation), 40u);
    // Where the revision lacks the threshold, the flash has no parameter to hold the typed 9.
    if (c.thresholds) EXPECT_EQ(image.Value(dynamic_notches_power_threshold), 9u);
    else EXPECT_FALSE(image.container.IsParamSupportedInTheFlash(dynamic_notches_power_threshold));
  }
}

TEST_F(DynamicNotchesWindow, UnsupportedImageLeavesEveryControlDisabledAndOkWritesNothing) {
  // The window treats this image as unsupported: every control stays disabled and the steps field
  // stays empty.
  Image<DynamicNotchesHelper> image(FLASH_TYPE_K3_PARAMCONFIG, 32596);
  DynamicNotchesWnd wnd(nullptr, &image.helper);
  EXPECT_TRUE(wnd.UpdateUI(&image.container));
  RunModal(wnd, [&] {
    for (wxWindow* w : std::vector<wxWindow*>{wnd.GetDynamicNotches(), wnd.GetDigitalFilters(), wnd.GetPboTxRobo(),
                                              wnd.GetDisabledCarriers(), wnd.GetSteps(), wnd.GetPowerThreshold(),
                                              wnd.GetBandFields()[13]})
      EXPECT_FALSE(w->IsEnabled());
    EXPECT_EQ(wnd.GetSteps()->GetValue(), "");
    Click(wnd.GetOkButton());
  });
  // OK modified nothing.
  EXPECT_EQ(image.container.GetNumParamsModified(), 0);
}

}  // namespace
