// The K7 amplitude-map window on a display, over fixture K7 images opened as the main frame opens
// it (helper, UpdateView, ShowModal) and driven from inside its modal loop: the gain controls and
// their edge cases, OK writing 234, 235 and 249, the editing panels (typed frequencies, the three
// Error boxes, kept notches, the label's ends, the grid and the curve after Apply), the "Tools"
// presets, the preset dialog and the PSD ramp dialog driven inside their own modal loops (Cancel and
// the close box too), and an image of another family left alone. Screenshots kept.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/grid.h>
#include <wx/odcombo.h>
#include <wx/radiobox.h>
#include <wx/spinbutt.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

#include "AMAPHelpers.h"
#include "AMAPK7Model.h"
#include "AMAPK7Wnd.h"
#include "AMAPK7WndRules.h"
#include "RampPSDK7Wnd.h"
#include "SelectDefaultAMAPK7Wnd.h"
#include "wxPlotCtrlCustom.h"
#include "../../custom/custom_container_support.h"
#include "../fixture_image_support.h"
#include "../settings/param_window_driver.h"
#include "../window_test_support.h"

namespace {

using settingstest::Click;
using settingstest::CloseBox;
using settingstest::KeepScreenshot;
using settingstest::MenuItem;
using settingstest::RunModal;
using settingstest::Type;
using settingstest::WaitFor;
using windowtest::Check;
using windowtest::Choose;
using windowtest::Label;
using windowtest::Spin;
using windowtest::WhenModal;
namespace rules = amapk7_rules;

// A fixture K7 image of the revision with the amplitude-map helper's parameters.
struct K7Image {
  // Declared first, so it is constructed before the container and helper and destroyed after them.
  testsupport::ScratchDir dir;
  CustomParamContainer container;
  AMAPHelperK7 helper;
  // Loads the fixture image at the given revision and then overwrites parameter 18 with a flat 0
  // dB map, so each test starts from a known map whatever the fixture holds. Revision 12538 has no
  // linearity-table index parameter, while revision 10101 has one.
  explicit K7Image(uint32_t revision) {
    windowtest::LoadFixtureImage(dir, "k7.bin", container, helper, FLASH_TYPE_K7_PARAMCONFIG, revision);
    // A flat map at 0 dB to begin with.
    EXPECT_TRUE(AMAPK7Model().convertCarriersInAMAParam(&container));
  }
  // Widens the one-byte value to uint32_t so it compares directly with literals such as 0x81u. A
  // failed read is reported as a test failure and gives 0.
  uint32_t U8(t_param p) const {
    uint8_t v = 0;
    EXPECT_TRUE(container.GetParamValue(p, v)) << p;
    return v;
  }
  // Unlike U8, a failed read here is not reported and simply gives an empty vector.
  std::vector<uint8_t> Bytes(t_param p) const {
    std::vector<uint8_t> v;
    container.GetParamValue(p, v);
    return v;
  }
};

// SetSelection alone does not send the combo box's event, so the wxEVT_COMBOBOX event is built and
// processed with the item as its int. The window's handler then runs as it would after a pick by
// the user.
void Choose(wxOwnerDrawnComboBox* list, int item) {
  list->SetSelection(item);
  wxCommandEvent event(wxEVT_COMBOBOX, list->GetId());
  event.SetInt(item);
  event.SetEventObject(list);
  list->ProcessWindowEvent(event);
}

// The map a parameter 18 value decodes to.
AMAPK7Model Decoded(const std::vector<uint8_t>& bytes) {
  AMAPK7Model m;
  m.DecodeAMAP(bytes.data(), bytes.size());
  return m;
}

bool SameMap(const AMAPK7Model& a, const AMAPK7Model& b) {
  for (uint16_t i = 0; i < AMAPK7Model::NUM_CARRIERS; ++i)
    if (a.GetCarrierAtt(i) != b.GetCarrierAtt(i)) return false;
  return true;
}

// Records the message boxes the windows show. Boxes() gives their texts, and shown keeps each
// entry with its style.
class AmapK7Window : public testing::Test {
 protected:
  settingstest::ScriptedDialogs dialogs;
};

TEST_F(AmapK7Window, GainEdgeCasesAndWhatOkWrites) {
  K7Image image(12538);
  // Revision 12538 keeps the linearity table itself, not its index.
  ASSERT_FALSE(image.container.IsParamSupportedInTheFlash(pbo_rx_linearity_table_index));
  ASSERT_TRUE(image.container.SetParamValue(dsp_reference_rms_tdmult, 0u));
  ASSERT_TRUE(image.container.SetParamValue(global_att, 41u));
  ASSERT_TRUE(image.container.SetParamValue(dsp_control_bits, 0x0Bu));
  // Kept so the test can check afterwards that OK leaves the regulation options as they were.
  const uint32_t cenelec = image.U8(cenelec_regulation_options);
  AMAPK7Wnd wnd(nullptr, &image.helper, -1, wxDefaultPosition, wxDefaultSize);
  EXPECT_EQ(wnd.GetTitle(), "Amplitude Map K7 family");
  // The list holds codes 1 to 255, and item i shows code i + 1; so code 0x1A is item 0x1A - 1, and
  // code 0 has no item at all.
  EXPECT_EQ(wnd.GetDigitalGainChoice()->GetCount(), 255u);
  EXPECT_EQ(wnd.GetDigitalGainChoice()->GetString(0x1A - 1), "0x1A");
  // The window is built on the helper first, and UpdateView then pushes the container's values
  // into it, in the same order the launcher uses.
  ASSERT_TRUE(image.helper.UpdateView());
  bool closed = false;
  RunModal(wnd, [&] {
    EXPECT_FALSE(wnd.GetDownDigitalGain()->IsEnabled());
    EXPECT_FALSE(wnd.GetUpDigitalGain()->IsEnabled());
    // The stored code 0 has no item, so nothing is selected and both arrows stay disabled.
    EXPECT_EQ(wnd.GetDigitalGainChoice()->GetSelection(), wxNOT_FOUND);
    // global_att 41 is shown negated, as -41.
    EXPECT_EQ(wnd.GetAnalogGain()->GetValue(), -41);
    EXPECT_EQ(wnd.GetMpaChoice()->GetStringSelection(), "2.5");
    EXPECT_TRUE(wnd.GetKeepNotchDepth()->GetValue());
    // At OK, -3 becomes global_att 3. Moving the MPA choice from "2.5" to "0.5" turns
    // dsp_control_bits 0x0B into 0x03; in this case only bit 0x08 differs.
    wnd.GetAnalogGain()->SetValue(-3);
    Choose(wnd.GetMpaChoice(), 1);  // "0.5"
    KeepScreenshot(&wnd, "amap_k7_window_gains");
    Click(wnd.GetOkButton());
    // Read inside the loop, because RunModal only returns once the window has already closed.
    closed = !wnd.IsShown();
  });
  EXPECT_TRUE(closed);
  EXPECT_TRUE(dialogs.Boxes().empty());
  EXPECT_EQ(image.U8(dsp_reference_rms_tdmult), 0u);  // nothing written for a code of 0
  EXPECT_EQ(image.U8(global_att), 3u);
  EXPECT_EQ(image.U8(dsp_control_bits), 0x03u);
  EXPECT_EQ(image.U8(cenelec_regulation_options), cenelec);
}

TEST_F(AmapK7Window, ACodeChosenForAStoredZeroIsWrittenAndGainsBeyondTheSpinRangeAreKept) {
  // Digital gain 0 has no item: nothing shown, no arrows; a code chosen from the list is shown, the
  // arrows follow it and OK writes it. An analog gain beyond -41 dB shows clamped and is kept while the
  // spin control is left alone.
  for (const uint8_t analog : {uint8_t{42}, uint8_t{50}, uint8_t{255}}) {
    SCOPED_TRACE(int(analog));
    K7Image image(12538);
    ASSERT_TRUE(image.container.SetParamValue(dsp_reference_rms_tdmult, 0u));
    ASSERT_TRUE(image.container.SetParamValue(global_att, uint32_t{analog}));
    AMAPK7Wnd wnd(nullptr, &image.helper);
    ASSERT_TRUE(image.helper.UpdateView());
    RunModal(wnd, [&] {
      EXPECT_FALSE(wnd.GetDownDigitalGain()->IsEnabled());
      EXPECT_EQ(wnd.GetDigitalGainChoice()->GetSelection(), wxNOT_FOUND);
      EXPECT_EQ(wnd.GetAnalogGain()->GetValue(), -41);
      // Item 0x7F holds code 0x80, which is the 0 dB point of the conversion.
      Choose(wnd.GetDigitalGainChoice(), 0x80 - 1);
      EXPECT_EQ(wnd.GetDigitalGainChoice()->GetValue(), "0x80");
      EXPECT_EQ(Label(wnd.GetDigitalGainDb()), "0.000000");
      EXPECT_TRUE(wnd.GetDownDigitalGain()->IsEnabled());
      EXPECT_TRUE(wnd.GetUpDigitalGain()->IsEnabled());
      Click(wnd.GetUpDigitalGain());
      EXPECT_EQ(wnd.GetDigitalGainChoice()->GetValue(), "0x81");
      Click(wnd.GetOkButton());
    });
    EXPECT_FALSE(wnd.IsShown());
    EXPECT_EQ(image.U8(dsp_reference_rms_tdmult), 0x81u);
    EXPECT_EQ(image.U8(global_att), analog);
  }
}

TEST_F(AmapK7Window, AMapOfMoreThan80RunsIsRefusedOnOkWithNothingWritten) {
  K7Image image(12538);
  ASSERT_TRUE(image.container.SetParamValue(dsp_control_bits, 0x0Bu));
  const std::vector<uint8_t> stored = image.Bytes(tonemapboss_lb_amap);
  AMAPK7Wnd wnd(nullptr, &image.helper);
  ASSERT_TRUE(image.helper.UpdateView());
  bool open = false;
  RunModal(wnd, [&] {
    // The window's own ramp: -10 to -60 dB over carriers 74 to 574 gives 101 runs (95 with the notch
    // depths kept).
    Check(wnd.GetKeepNotchDepth(), false);
    WhenModal<RampPSDK7Wnd> ramp([&](RampPSDK7Wnd& dialog) {
      dialog.GetStartList()->SetSelection(0);
      // End item 500 is carrier 74 + 500 = 574.
      dialog.GetEndList()->SetSelection(500);
      dialog.GetStartValue()->SetValue("-10");
      dialog.GetEndValue()->SetValue("-60");
      Click(dynamic_cast<wxButton*>(wxWindow::FindWindowById(RampPSDK7Wnd::ID_BUTTON_OK, &dialog)));
    });
    MenuItem(&wnd, AMAPK7Wnd::ID_MENUITEM_RAMP_PSD);
    std::vector<AMAPK7Model::carrier_vyra_range_t> runs;
    // Over 80 runs the method returns false, yet it still fills in all 101 runs.
    EXPECT_FALSE(wnd.GetModel().getGroupOfCarriers(runs));
    EXPECT_EQ(runs.size(), 101u);
    Choose(wnd.GetMpaChoice(), 1);
    Click(wnd.GetOkButton());
    // The window is still modal after OK, which shows OK was refused; Cancel then ends the loop.
    open = wnd.IsModal();
    Click(wnd.GetCancelButton());
  });
  EXPECT_TRUE(open);
  EXPECT_EQ(dialogs.Boxes(), (std::vector<std::string>{rules::kTooManyRunsMessage}));
  EXPECT_EQ(image.Bytes(tonemapboss_lb_amap), stored);
  EXPECT_EQ(image.U8(dsp_control_bits), 0x0Bu) << "nothing of the refused save was written";
}

TEST_F(AmapK7Window, DigitalGainStepsStopAtTheTableEnds) {
  K7Image image(10101);
  ASSERT_TRUE(image.container.IsParamSupportedInTheFlash(pbo_rx_linearity_table_index));
  ASSERT_TRUE(image.container.SetParamValue(dsp_reference_rms_tdmult, 0x01u));
  ASSERT_TRUE(image.container.SetParamValue(pbo_rx_linearity_table_index, 2u));
  AMAPK7Wnd wnd(nullptr, &image.helper);
  ASSERT_TRUE(image.helper.UpdateView());
  RunModal(wnd, [&] {
    // The dB label follows 20·log10(code/128) for the codes shown: code 1 gives 20·log10(1/128) =
    // -42.144199.
    EXPECT_EQ(Label(wnd.GetDigitalGainDb()), "-42.144199");
    // Code 1 is the lowest item, so Down changes nothing.
    Click(wnd.GetDownDigitalGain());
    EXPECT_EQ(wnd.GetDigitalGainChoice()->GetValue(), "0x01");
    Click(wnd.GetUpDigitalGain());
    EXPECT_EQ(wnd.GetDigitalGainChoice()->GetValue(), "0x02");
    Choose(wnd.GetDigitalGainChoice(), 0xFF - 1);
    EXPECT_EQ(wnd.GetDigitalGainChoice()->GetValue(), "0xFF");
    // 0xFF is the last item, so Up leaves it there.
    Click(wnd.GetUpDigitalGain());
    EXPECT_EQ(wnd.GetDigitalGainChoice()->GetValue(), "0xFF");
    Choose(wnd.GetDigitalGainChoice(), 0x80 - 1);
    EXPECT_EQ(Label(wnd.GetDigitalGainDb()), "0.000000");
    Choose(wnd.GetDigitalGainChoice(), 0x1A - 1);
    Click(wnd.GetOkButton());
  });
  EXPECT_EQ(image.U8(dsp_reference_rms_tdmult), 0x1Au);
  // Nothing in the window changed the index, so OK keeps the stored 2.
  EXPECT_EQ(image.U8(pbo_rx_linearity_table_index), 2u);
}

TEST_F(AmapK7Window, PanelsTypedFrequenciesErrorsKeptNotchesAndTheCurve) {
  K7Image image(12538);
  AMAPK7Wnd wnd(nullptr, &image.helper);
  ASSERT_TRUE(image.helper.UpdateView());
  const AMAPK7Wnd::tS_PanelControls& p1 = wnd.GetPanelControls(0);
  // Panel 0 covers carriers 74 to 937, which is 864 items; panel 3 covers 2666 to 3527, which is
  // 862.
  EXPECT_EQ(p1.start->GetCount(), 864u);
  EXPECT_EQ(wnd.GetPanelControls(3).end->GetCount(), 862u);
  EXPECT_EQ(p1.grid->GetColLabelValue(1), "Gain dB");
  RunModal(wnd, [&] {
    // "5.00" snaps up to carrier 205 at 5.0049 MHz. The snapped text arrives only after events are
    // processed, so WaitFor polls for it.
    Type(p1.startText, "5.00");
    EXPECT_TRUE(WaitFor([&] { return p1.startText->GetValue() == "5.0049"; }));
    EXPECT_EQ(p1.start->GetValue(), "5.0049");
    // The grid's cursor moved from the first row to the row of carrier 205.
    EXPECT_EQ(p1.grid->GetCellValue(205 - 74, 0), "5.0049");
    EXPECT_EQ(p1.grid->GetGridCursorRow(), 205 - 74);
    // 99 MHz lies beyond panel 0, so it snaps to the panel's first carrier: item 0, carrier 74,
    // 1.8066 MHz.
    Type(p1.endText, "99.00");
    EXPECT_TRUE(WaitFor([&] { return p1.endText->GetValue() == "1.8066"; }));
    EXPECT_EQ(p1.end->GetSelection(), 0);

    // The three Error boxes; the model stays as it was.
    p1.start->SetSelection(wxNOT_FOUND);
    p1.end->SetSelection(wxNOT_FOUND);
    p1.startText->ChangeValue("");
    Click(p1.apply);
    p1.start->SetSelection(20);
    p1.end->SetSelection(10);
    Click(p1.apply);
    p1.start->SetSelection(0);
    p1.end->SetSelection(6);  // 7 carriers
    Click(p1.apply);
    p1.end->SetSelection(0);  // 1 carrier
    Click(p1.apply);
    // TOO_FEW_CARRIERS appears twice, once for the 7-carrier Apply and once for the 1-carrier
    // Apply.
    const std::vector<std::string> errors = {"You must select frequencies", "Start range is greater than End range",
                                             rules::ApplyMessage(rules::tE_ApplyCheck::TOO_FEW_CARRIERS),
                                             rules::ApplyMessage(rules::tE_ApplyCheck::TOO_FEW_CARRIERS)};
    EXPECT_EQ(dialogs.Boxes(), errors);
    // Every box is checked for wxSTAY_ON_TOP.
    for (const auto& s : dialogs.shown) EXPECT_TRUE(s.style & wxSTAY_ON_TOP);

    // 127 presses reach -63.5 and no further; down from -0.5 gives "0".
    Spin(p1.spin, true, 128);
    EXPECT_EQ(Label(p1.att), "-63.5");
    Spin(p1.spin, false, 126);
    EXPECT_EQ(Label(p1.att), "-0.5");
    Spin(p1.spin, false, 2);
    EXPECT_EQ(Label(p1.att), "0");

    // 20 dB over carriers 74..100 with "Keep Notch Depth": only 86..100.
    Spin(p1.spin, true, 40);
    EXPECT_EQ(Label(p1.att), "-20.0");
    p1.start->SetSelection(0);
    // Item 26 is carrier 100.
    p1.end->SetSelection(26);
    Click(p1.apply);
    // Carriers 74 to 85 form the first notch band, which "Keep Notch Depth" skips, and 101 lies
    // outside the selection.
    for (int c = 74; c <= 101; ++c)
      EXPECT_EQ(wnd.GetModel().GetCarrierAtt(static_cast<uint16_t>(c - 74)), c >= 86 && c <= 100 ? 20.0 : 0.0) << c;
    EXPECT_EQ(p1.grid->GetNumberRows(), 864);
    // Row 12 is carrier 86. The grid shows the attenuation negated and writes zero as "0".
    EXPECT_EQ(p1.grid->GetCellValue(12, 1), "-20.0");
    EXPECT_EQ(p1.grid->GetCellValue(11, 1), "0");
    EXPECT_EQ(p1.grid->GetCellValue(12, 0), rules::FormatFreq(AMAPK7Model::getFreq(86)));
    ASSERT_EQ(wnd.GetPlot()->GetCurveCount(), 1);
    const wxPlotCurve* curve = wnd.GetPlot()->GetCurve(0);
    // The curve has one point per carrier, 74 to 3527.
    ASSERT_EQ(curve->GetCount(), 3454);
    EXPECT_EQ(curve->GetY(12), -20.0);
    EXPECT_EQ(curve->GetY(11), 0.0);
    EXPECT_DOUBLE_EQ(curve->GetX(0), AMAPK7Model::getFreq(74));
    KeepScreenshot(&wnd, "amap_k7_window_after_apply");

    // Unchecked: all 27; the DSL notch carriers (panel 2) always change.
    Check(wnd.GetKeepNotchDepth(), false);
    // 10 presses down from -20.0 give -15.0.
    Spin(p1.spin, false, 10);  // -15.0
    Click(p1.apply);
    for (int c = 74; c <= 100; ++c) EXPECT_EQ(wnd.GetModel().GetCarrierAtt(static_cast<uint16_t>(c - 74)), 15.0) << c;
    Check(wnd.GetKeepNotchDepth(), true);
    const AMAPK7Wnd::tS_PanelControls& p2 = wnd.GetPanelControls(1);
    Spin(p2.spin, true, 3);
    // Panel 2 starts at carrier 938, so each item index is the carrier minus 938. Three presses up
    // give -1.5 dB.
    p2.start->SetSelection(1145 - 938);
    p2.end->SetSelection(1228 - 938);
    Click(p2.apply);
    for (int c = 1144; c <= 1229; ++c)
      EXPECT_EQ(wnd.GetModel().GetCarrierAtt(static_cast<uint16_t>(c - 74)), c >= 1145 && c <= 1228 ? 1.5 : 0.0) << c;
    EXPECT_EQ(p2.grid->GetCellValue(1145 - 938, 1), "-1.5");
    Click(wnd.GetOkButton());
  });
  // The edited map reached parameter 18.
  AMAPK7Model expected;
  for (int c = 74; c <= 100; ++c) expected.SetCarrierAtt(static_cast<uint16_t>(c - 74), 15.0);
  for (int c = 1145; c <= 1228; ++c) expected.SetCarrierAtt(static_cast<uint16_t>(c - 74), 1.5);
  // The check decodes the stored bytes and compares maps, not byte strings.
  EXPECT_TRUE(SameMap(Decoded(image.Bytes(tonemapboss_lb_amap)), expected));
}

TEST_F(AmapK7Window, ToolsPresetsAndThePresetDialogRefreshTheWindow) {
  K7Image image(10101);
  AMAPK7Wnd wnd(nullptr, &image.helper);
  ASSERT_TRUE(image.helper.UpdateView());
  // Each Tools item has its own map and digital-gain code: 161 for EN50561 and 137 for the others.
  const struct {
    long id;
    const std::vector<uint8_t>& map;
    uint32_t tdmult;
  } presets[] = {{AMAPK7Wnd::ID_MENUITEM_EN50561, amap_defaults::EN50561_1_Test_9_4_amap(), 161},
                 {AMAPK7Wnd::ID_MENUITEM_CENELEC, amap_defaults::CENELEC_amap(), 137},
                 {AMAPK7Wnd::ID_MENUITEM_FW314, amap_defaults::fw_3_1_4_amap(), 137},
                 {AMAPK7Wnd::ID_MENUITEM_ITU, amap_defaults::ITU_amap(), 137},
                 {AMAPK7Wnd::ID_MENUITEM_DSL_PSD1, amap_defaults::DSL_PSD_1_amap(), 137}};
  RunModal(wnd, [&] {
    for (const auto& p : presets) {
      // Set before each preset, to show that the preset puts the analog gain back to 0.
      wnd.GetAnalogGain()->SetValue(-5);
      MenuItem(&wnd, p.id);
      // The preset reaches parameter 18 at once, while the window is still open.
      EXPECT_EQ(image.Bytes(tonemapboss_lb_amap), p.map) << p.id;
      // The window shows the preset at once.
      EXPECT_TRUE(SameMap(wnd.GetModel(), Decoded(p.map))) << p.id;
      EXPECT_EQ(wnd.GetDigitalGainChoice()->GetValue(), rules::FormatCode(static_cast<uint8_t>(p.tdmult))) << p.id;
      EXPECT_EQ(wnd.GetAnalogGain()->GetValue(), 0) << p.id;
    }
    // "Load Preset...": the dialog's OK applies its choice.
    {
      WhenModal<SelectDefaultAMAPK7Wnd> preset([&](SelectDefaultAMAPK7Wnd& dialog) {
        wxRadioBox* amap = dynamic_cast<wxRadioBox*>(wxWindow::FindWindowById(SelectDefaultAMAPK7Wnd::ID_RADIOBOX_AMAP, &dialog));
        ASSERT_NE(amap, nullptr);
        // As with Choose, the radio event is sent by hand so that the dialog's handler sees the
        // pick.
        amap->SetSelection(3);  // SISO CISPRXXX
        wxCommandEvent pick(wxEVT_RADIOBOX, static_cast<int>(SelectDefaultAMAPK7Wnd::ID_RADIOBOX_AMAP));
        pick.SetInt(3);
        pick.SetEventObject(amap);
        amap->ProcessWindowEvent(pick);
        KeepScreenshot(&dialog, "amap_k7_window_preset_dialog");
        Click(dynamic_cast<wxButton*>(wxWindow::FindWindowById(SelectDefaultAMAPK7Wnd::ID_BUTTON_OK, &dialog)));
      });
      MenuItem(&wnd, AMAPK7Wnd::ID_MENUITEM_LOAD_PRESET);
    }
    EXPECT_EQ(image.Bytes(tonemapboss_lb_amap), amap_defaults::SISOCISPRXXX_amap());
    EXPECT_TRUE(SameMap(wnd.GetModel(), Decoded(amap_defaults::SISOCISPRXXX_amap())));
    // The close box applies nothing of what the dialog shows (without a linearity table in this
    // revision, it opens on FW 3.1.6): the map stays.
    {
      WhenModal<SelectDefaultAMAPK7Wnd> preset([&](SelectDefaultAMAPK7Wnd& dialog) {
        EXPECT_EQ(dialog.GetSelectedPresetAMAP(), AMAPHelperK7::PRESET_FW_3_1_6);
        CloseBox(&dialog);
      });
      MenuItem(&wnd, AMAPK7Wnd::ID_MENUITEM_LOAD_PRESET);
    }
    EXPECT_EQ(image.Bytes(tonemapboss_lb_amap), amap_defaults::SISOCISPRXXX_amap());
    EXPECT_TRUE(SameMap(wnd.GetModel(), Decoded(amap_defaults::SISOCISPRXXX_amap())));
    // Neither the menu presets nor the dialog showed any message box.
    EXPECT_TRUE(dialogs.Boxes().empty());
    Click(wnd.GetCancelButton());
  });
}

TEST_F(AmapK7Window, PresetWithAnUnknownLinearityTableSaysSoAndLeavesIt) {
  K7Image image(12538);
  // Revision 12538 stores the 288-byte linearity table that the preset must leave in place.
  const std::vector<uint8_t> table = image.Bytes(pbo_rx_linearity_table);
  ASSERT_EQ(table.size(), 288u);
  AMAPK7Wnd wnd(nullptr, &image.helper);
  ASSERT_TRUE(image.helper.UpdateView());
  RunModal(wnd, [&] {
    WhenModal<SelectDefaultAMAPK7Wnd> preset([&](SelectDefaultAMAPK7Wnd& dialog) {
      Click(dynamic_cast<wxButton*>(wxWindow::FindWindowById(SelectDefaultAMAPK7Wnd::ID_BUTTON_OK, &dialog)));
    });
    MenuItem(&wnd, AMAPK7Wnd::ID_MENUITEM_LOAD_PRESET);
    // The rest of the preset is written.
    EXPECT_EQ(image.Bytes(tonemapboss_lb_amap), amap_defaults::fw_3_1_6_amap());
    Click(wnd.GetOkButton());
  });
  // The shipped tables are incomplete: the table stays, and the user is told.
  EXPECT_EQ(image.Bytes(pbo_rx_linearity_table), table);
  // The "linearity table" message is shown exactly once.
  ASSERT_EQ(dialogs.Boxes().size(), 1u);
  EXPECT_NE(dialogs.Boxes()[0].find("linearity table"), std::string::npos);
  EXPECT_EQ(image.Bytes(tonemapboss_lb_amap), amap_defaults::fw_3_1_6_amap());
}

TEST_F(AmapK7Window, RampDialogOkCancelAndCloseBox) {
  K7Image image(12538);
  AMAPK7Wnd wnd(nullptr, &image.helper);
  ASSERT_TRUE(image.helper.UpdateView());
  RunModal(wnd, [&] {
    // Cancel and the close box change nothing, whatever was chosen.
    for (bool closeBox : {false, true}) {
      WhenModal<RampPSDK7Wnd> ramp([&](RampPSDK7Wnd& dialog) {
        dialog.GetStartList()->SetSelection(0);
        dialog.GetEndList()->SetSelection(100);
        dialog.GetStartValue()->SetValue("-10");
        dialog.GetEndValue()->SetValue("-20");
        if (closeBox)
          CloseBox(&dialog);
        else
          Click(dynamic_cast<wxButton*>(wxWindow::FindWindowById(RampPSDK7Wnd::ID_BUTTON_CANCEL, &dialog)));
      });
      MenuItem(&wnd, AMAPK7Wnd::ID_MENUITEM_RAMP_PSD);
    }
    // After Cancel and the close box the map is still the flat 0 dB map.
    EXPECT_TRUE(SameMap(wnd.GetModel(), AMAPK7Model()));
    // Values less than 1 dB apart are refused with a message.
    {
      WhenModal<RampPSDK7Wnd> ramp([&](RampPSDK7Wnd& dialog) {
        dialog.GetStartList()->SetSelection(0);
        dialog.GetEndList()->SetSelection(100);
        dialog.GetStartValue()->SetValue("-10");
        // -10 and -10.5 are only 0.5 dB apart, below the 1 dB the ramp needs, so it gives
        // TOO_CLOSE.
        dialog.GetEndValue()->SetValue("-10.5");
        Click(dynamic_cast<wxButton*>(wxWindow::FindWindowById(RampPSDK7Wnd::ID_BUTTON_OK, &dialog)));
      });
      MenuItem(&wnd, AMAPK7Wnd::ID_MENUITEM_RAMP_PSD);
    }
    ASSERT_EQ(dialogs.Boxes().size(), 1u);
    EXPECT_EQ(dialogs.Boxes()[0], rules::RampMessage(rules::tE_RampResult::TOO_CLOSE));
    EXPECT_TRUE(SameMap(wnd.GetModel(), AMAPK7Model()));
    // OK: the worked example, kept notches left in place.
    {
      WhenModal<RampPSDK7Wnd> ramp([&](RampPSDK7Wnd& dialog) {
        EXPECT_EQ(dialog.GetTitle(), "Ramp PSD HVTK7A/HVTK7B");
        // One item per carrier, 3454 in all, and the last one is carrier 3527's frequency.
        EXPECT_EQ(dialog.GetStartList()->GetCount(), 3454u);
        EXPECT_EQ(dialog.GetEndList()->GetString(3453), rules::FormatFreq(AMAPK7Model::getFreq(3527)));
        EXPECT_EQ(dialog.GetStartList()->GetSelection(), wxNOT_FOUND);
        dialog.GetStartList()->SetSelection(0);
        dialog.GetEndList()->SetSelection(100);
        dialog.GetStartValue()->SetValue("-10");
        // Text after the number is accepted here: "-20 dB" gives the same ramp as -20.
        dialog.GetEndValue()->SetValue("-20 dB");
        KeepScreenshot(&dialog, "amap_k7_window_ramp_dialog");
        Click(dynamic_cast<wxButton*>(wxWindow::FindWindowById(RampPSDK7Wnd::ID_BUTTON_OK, &dialog)));
      });
      MenuItem(&wnd, AMAPK7Wnd::ID_MENUITEM_RAMP_PSD);
    }
    AMAPK7Model expected;
    // The expected map comes from the same rule with kept notches, so the window must match it
    // carrier for carrier.
    rules::ApplyRamp(expected, 0, 100, -10, -20, true);
    EXPECT_TRUE(SameMap(wnd.GetModel(), expected));
    EXPECT_EQ(wnd.GetModel().GetCarrierAtt(0), 0.0);         // carrier 74, a kept notch
    EXPECT_EQ(wnd.GetModel().GetCarrierAtt(12), 11.5);       // carrier 86: the third step
    EXPECT_EQ(wnd.GetModel().GetCarrierAtt(100), 20.0);
    // Row 100 is carrier 174, shown negated.
    EXPECT_EQ(wnd.GetPanelControls(0).grid->GetCellValue(100, 1), "-20.0");
    EXPECT_EQ(wnd.GetPlot()->GetCurve(0)->GetY(100), -20.0);
    Click(wnd.GetCancelButton());
  });
}

// The dialog is used on its own, fed the 3454 carrier frequencies through setFreqs.
TEST_F(AmapK7Window, RampDialogGetData) {
  std::vector<float> freqs;
  for (int c = 74; c <= 3527; ++c) freqs.push_back(AMAPK7Model::getFreq(static_cast<uint16_t>(c)));
  const struct {
    const char* name;
    int how;  // 0 OK, 1 Cancel, 2 close box
    int a, b;
    double A, B;
  } cases[] = {{"ok", 0, 5, 300, -2.5, 0}, {"cancel", 1, -1, 7, 7, 7}, {"close box", 2, -1, 7, 7, 7}};
  for (const auto& c : cases) {
    RampPSDK7Wnd dialog(nullptr);
    dialog.setFreqs(freqs);
    RunModal(dialog, [&] {
      dialog.GetStartList()->SetSelection(5);
      dialog.GetEndList()->SetSelection(300);
      // On OK, "-2.5x" is read as -2.5 and "none" as 0, as the "ok" case expects.
      dialog.GetStartValue()->SetValue("-2.5x");
      dialog.GetEndValue()->SetValue("none");
      if (c.how == 2)
        CloseBox(&dialog);
      else
        Click(dynamic_cast<wxButton*>(
            wxWindow::FindWindowById(c.how == 0 ? RampPSDK7Wnd::ID_BUTTON_OK : RampPSDK7Wnd::ID_BUTTON_CANCEL, &dialog)));
    });
    // The 7s show what getData leaves untouched: Cancel and the close box set only the start index
    // to -1 and keep the other three as they were.
    int a = 7, b = 7;
    double A = 7, B = 7;
    dialog.getData(a, b, A, B);
    EXPECT_EQ(a, c.a) << c.name;
    EXPECT_EQ(b, c.b) << c.name;
    EXPECT_EQ(A, c.A) << c.name;
    EXPECT_EQ(B, c.B) << c.name;
  }
}

TEST_F(AmapK7Window, ImageOfAnotherFamilyIsLeftAlone) {
  customtest::LoadedContainer k3(FLASH_TYPE_K3_PARAMCONFIG);
  ASSERT_TRUE(k3.loaded);
  AMAPHelperK7 helper;
  helper.SetCustomParamContainer(&k3.container);
  helper.AddParamsToContainer();
  AMAPK7Wnd wnd(nullptr, &helper);
  // UpdateUI returns false for a container of the K3 family.
  EXPECT_FALSE(wnd.UpdateUI(&k3.container));
  const std::vector<uint8_t> before = [&] {
    std::vector<uint8_t> v;
    k3.container.GetParamValue(tonemapboss_lb_amap, v);
    return v;
  }();
  // The modification count lets the test show that OK adds no change at all, not just none to
  // parameter 18.
  const int modified = k3.container.GetNumParamsModified();
  RunModal(wnd, [&] { Click(wnd.GetOkButton()); });
  std::vector<uint8_t> after;
  k3.container.GetParamValue(tonemapboss_lb_amap, after);
  EXPECT_EQ(after, before);
  EXPECT_EQ(k3.container.GetNumParamsModified(), modified);
}

}  // namespace
