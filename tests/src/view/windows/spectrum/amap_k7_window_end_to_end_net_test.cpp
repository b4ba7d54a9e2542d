// The K7 amplitude-map window end to end: the main frame against a simulated K7 adapter in a private
// network namespace, through the running engine, once with a revision that keeps the linearity-table
// index (10101) and once with one that keeps the linearity table itself (12538). The frame loads the
// adapter's parameters ("Load from Adaptor"), the window is opened as its launcher will open it (the
// amplitude-map helper on the frame's container, UpdateView, ShowModal) and driven from inside its
// loop, its preset and ramp dialogs inside theirs; "Save to Adaptor" writes the changes and the
// simulated flash is read back. Screenshots kept.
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
#include <wx/odcombo.h>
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
#include "../settings/param_window_driver.h"
#include "../window_test_support.h"
#include "src/app_engine/src/core/transactions/txn_test_support.h"
#include "support/netns_wx_main.h"

namespace enginetest {
namespace {

using settingstest::Click;
using settingstest::KeepScreenshot;
using settingstest::MenuItem;
using settingstest::RunModal;
using windowtest::Spin;
using windowtest::WhenModal;
namespace rules = amapk7_rules;

std::vector<uint8_t> Encoded(const AMAPK7Model& m) {
  std::vector<uint8_t> b;
  EXPECT_TRUE(m.EncodeAMAP(b));
  return b;
}

AMAPK7Model Decoded(const std::vector<uint8_t>& bytes) {
  AMAPK7Model m;
  m.DecodeAMAP(bytes.data(), bytes.size());
  return m;
}

class AmapK7WindowNet : public ViewFrameCustomNet {
 protected:
  void TearDown() override {
    helper.reset();
    ViewFrameCustomNet::TearDown();
  }
  uint16_t Index(t_param p) { return txntest::DescriptorOf(PARAM_CHANNEL_K7, p, K7Revision()).flashIndex; }
  Bytes Flash(t_param p) {
    Bytes raw;
    EXPECT_TRUE(devices_.Stored(kK7, Index(p), &raw)) << p;
    return raw;
  }
  std::vector<uint8_t> FlashBytes(t_param p) {
    const Bytes raw = Flash(p);
    return std::vector<uint8_t>(raw.begin(), raw.end());
  }
  // The adapter's parameters in the frame, and the window's helper on its container.
  void Load() {
    Menu(viewFrame::ID_MENUITEM_LOADFROMADAPTOR);
    ASSERT_EQ(viewFrame::GetCustomSourceNameLoaded(), Text(kK7));
    helper = std::make_unique<AMAPHelperK7>();
    helper->SetCustomParamContainer(&frame->GetContainer());
    helper->AddParamsToContainer();
  }
  void SaveToAdaptor() {
    Menu(viewFrame::ID_MENUITEM_SAVETOADAPTOR);
    EXPECT_TRUE(dialogs.Boxes().empty()) << dialogs.Boxes().front();
  }
  std::unique_ptr<AMAPHelperK7> helper;
  settingstest::ScriptedDialogs dialogs;
};

class AmapK7WindowNet356 : public AmapK7WindowNet {};

class AmapK7WindowNet290 : public AmapK7WindowNet {
 protected:
  uint32_t K7Revision() const override { return 10101; }
};

TEST_F(AmapK7WindowNet356, GainsAndAnApplySavedToTheAdapterThenAPresetThatLeavesTheTable) {
  ASSERT_TRUE(devices_.Preset(kK7, Index(dsp_reference_rms_tdmult), {0}));
  ASSERT_TRUE(devices_.Preset(kK7, Index(global_att), {41}));
  ASSERT_TRUE(devices_.Preset(kK7, Index(dsp_control_bits), {0x0B}));
  ASSERT_TRUE(devices_.Preset(kK7, Index(cenelec_regulation_options), {5}));
  const std::vector<uint8_t> flat = Encoded(AMAPK7Model());
  ASSERT_TRUE(devices_.Preset(kK7, Index(tonemapboss_lb_amap), Bytes(flat.begin(), flat.end())));
  const Bytes table = Flash(pbo_rx_linearity_table);
  ASSERT_EQ(table.size(), 288u);
  Load();
  ASSERT_FALSE(frame->GetContainer().IsParamSupportedInTheFlash(pbo_rx_linearity_table_index));

  {
    AMAPK7Wnd wnd(frame, helper.get(), -1, wxDefaultPosition, wxDefaultSize);
    ASSERT_TRUE(helper->UpdateView());
    RunModal(wnd, [&] {
      EXPECT_FALSE(wnd.GetDownDigitalGain()->IsEnabled());
      EXPECT_FALSE(wnd.GetUpDigitalGain()->IsEnabled());
      EXPECT_EQ(wnd.GetDigitalGainChoice()->GetSelection(), wxNOT_FOUND);
      EXPECT_EQ(wnd.GetAnalogGain()->GetValue(), -41);
      EXPECT_EQ(wnd.GetMpaChoice()->GetStringSelection(), "2.5");
      wnd.GetAnalogGain()->SetValue(-3);
      wnd.GetMpaChoice()->SetSelection(1);  // "0.5"
      const AMAPK7Wnd::tS_PanelControls& p1 = wnd.GetPanelControls(0);
      Spin(p1.spin, true, 40);
      p1.start->SetSelection(0);
      p1.end->SetSelection(26);
      Click(p1.apply);
      EXPECT_EQ(p1.grid->GetCellValue(12, 1), "-20.0");
      EXPECT_EQ(wnd.GetPlot()->GetCurve(0)->GetY(12), -20.0);
      KeepScreenshot(&wnd, "e2e_amap_k7_rev12538_after_apply");
      Click(wnd.GetOkButton());
    });
  }
  SaveToAdaptor();
  AMAPK7Model expected;
  for (int c = 86; c <= 100; ++c) expected.SetCarrierAtt(static_cast<uint16_t>(c - 74), 20.0);
  EXPECT_EQ(FlashBytes(tonemapboss_lb_amap), Encoded(expected));
  EXPECT_EQ(Flash(dsp_reference_rms_tdmult), Bytes{0});
  EXPECT_EQ(Flash(global_att), Bytes{3});
  EXPECT_EQ(Flash(dsp_control_bits), Bytes{0x03});
  EXPECT_EQ(Flash(cenelec_regulation_options), Bytes{5});
  EXPECT_EQ(Flash(pbo_rx_linearity_table), table);

  // "Load Preset...": the shipped tables are incomplete, so the table stays as stored and the user
  // is told; the rest of the preset is saved.
  {
    AMAPK7Wnd wnd(frame, helper.get(), -1, wxDefaultPosition, wxDefaultSize);
    ASSERT_TRUE(helper->UpdateView());
    RunModal(wnd, [&] {
      {
        WhenModal<SelectDefaultAMAPK7Wnd> preset([&](SelectDefaultAMAPK7Wnd& dialog) {
          KeepScreenshot(&dialog, "e2e_amap_k7_rev12538_preset_dialog");
          Click(dynamic_cast<wxButton*>(wxWindow::FindWindowById(SelectDefaultAMAPK7Wnd::ID_BUTTON_OK, &dialog)));
        });
        MenuItem(&wnd, AMAPK7Wnd::ID_MENUITEM_LOAD_PRESET);
      }
      ASSERT_EQ(dialogs.Boxes().size(), 1u);
      EXPECT_NE(dialogs.Boxes()[0].find("linearity table"), std::string::npos);
      dialogs.shown.clear();
      Click(wnd.GetOkButton());
    });
  }
  std::vector<uint8_t> map;
  ASSERT_TRUE(frame->GetContainer().GetParamValue(tonemapboss_lb_amap, map));
  EXPECT_NE(map, Encoded(expected));
  SaveToAdaptor();
  EXPECT_EQ(FlashBytes(tonemapboss_lb_amap), map);
  EXPECT_EQ(Flash(pbo_rx_linearity_table), table);
}

TEST_F(AmapK7WindowNet290, ToolsPresetAndRampSavedToTheAdapter) {
  ASSERT_TRUE(devices_.Preset(kK7, Index(pbo_rx_linearity_table_index), {2}));
  ASSERT_TRUE(devices_.Preset(kK7, Index(cenelec_regulation_options), {5}));
  ASSERT_TRUE(devices_.Preset(kK7, Index(dsp_reference_rms_tdmult), {0x40}));
  Load();
  ASSERT_TRUE(frame->GetContainer().IsParamSupportedInTheFlash(pbo_rx_linearity_table_index));
  AMAPK7Model expected = Decoded(amap_defaults::DSL_PSD_1_amap());
  ASSERT_EQ(rules::ApplyRamp(expected, 0, 100, -10, -15, true), rules::tE_RampResult::APPLIED);
  {
    AMAPK7Wnd wnd(frame, helper.get(), -1, wxDefaultPosition, wxDefaultSize);
    ASSERT_TRUE(helper->UpdateView());
    RunModal(wnd, [&] {
      EXPECT_EQ(wnd.GetDigitalGainChoice()->GetValue(), "0x40");
      MenuItem(&wnd, AMAPK7Wnd::ID_MENUITEM_DSL_PSD1);
      EXPECT_EQ(wnd.GetDigitalGainChoice()->GetValue(), "0x89");
      {
        WhenModal<RampPSDK7Wnd> ramp([&](RampPSDK7Wnd& dialog) {
          dialog.GetStartList()->SetSelection(0);
          dialog.GetEndList()->SetSelection(100);
          dialog.GetStartValue()->SetValue("-10");
          dialog.GetEndValue()->SetValue("-15");
          KeepScreenshot(&dialog, "e2e_amap_k7_rev10101_ramp_dialog");
          Click(dynamic_cast<wxButton*>(wxWindow::FindWindowById(RampPSDK7Wnd::ID_BUTTON_OK, &dialog)));
        });
        MenuItem(&wnd, AMAPK7Wnd::ID_MENUITEM_RAMP_PSD);
      }
      for (uint16_t i = 0; i < AMAPK7Model::NUM_CARRIERS; ++i)
        ASSERT_EQ(wnd.GetModel().GetCarrierAtt(i), expected.GetCarrierAtt(i)) << i;
      KeepScreenshot(&wnd, "e2e_amap_k7_rev10101_after_ramp");
      Click(wnd.GetOkButton());
    });
  }
  SaveToAdaptor();
  EXPECT_EQ(FlashBytes(tonemapboss_lb_amap), Encoded(expected));
  EXPECT_EQ(Flash(dsp_reference_rms_tdmult), Bytes{137});
  EXPECT_EQ(Flash(global_att), Bytes{0});
  // The preset's index and regulation options, kept through OK.
  EXPECT_EQ(Flash(pbo_rx_linearity_table_index), Bytes{0});
  EXPECT_EQ(Flash(cenelec_regulation_options), Bytes{0});
  EXPECT_EQ(Flash(dsp_control_bits), Bytes{17});
}

}  // namespace
}  // namespace enginetest

int main(int argc, char** argv) { return testsupport::RunNetnsWxTests(argc, argv); }
