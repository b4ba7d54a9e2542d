// The power-saving and TR-069 master configuration windows end to end: the main frame against a
// simulated K7 adapter of revision 12538 (which has all fourteen power-saving parameters) and a
// simulated K3 adapter of revision 33994, in a private network namespace, through the running engine.
// The frame loads the adapter's parameters, both windows are opened as the frame opens them and driven
// from inside their loops, "Save to Adaptor" writes the changes into the simulated flash, every
// parameter is read back from there, and the windows opened again show the new values. Screenshots
// of both windows are kept.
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
#include <wx/textctrl.h>

#include "PowerSavingWnd.h"
#include "TR069MasterCFGWnd.h"
#include "src/app_engine/src/core/transactions/txn_test_support.h"
#include "src/view/windows/settings/caps_ethernet_test_support.h"
#include "src/view/windows/settings/param_window_driver.h"
#include "support/netns_wx_main.h"
#include "../frame_window_net_support.h"

namespace enginetest {
namespace {

using settingstest::Choose;
using settingstest::Click;
using settingstest::KeepScreenshot;
using settingstest::RunModal;
using settingstest::Tick;
using settingstest::Type;
using P = PowerSavingWnd;
using M = TR069MasterCFGWnd;

// A parameter with its width in bytes and a value.
struct Value {
  t_param param;
  unsigned size;
  uint32_t value;
};

class PowerSavingTR069MasterNet : public FrameWindowNet {
 protected:
  void Preset(const Mac& mac, t_param_channel channel, uint32_t revision, const Value& v) {
    Bytes raw;
    for (unsigned b = 0; b < v.size; ++b) raw.push_back(static_cast<uint8_t>(v.value >> (8 * b)));
    ASSERT_TRUE(devices_.Preset(mac, Index(channel, revision, v.param), raw)) << v.param;
  }
  uint32_t FlashValue(const Mac& mac, t_param_channel channel, uint32_t revision, const Value& v) {
    Bytes raw;
    EXPECT_TRUE(devices_.Stored(mac, Index(channel, revision, v.param), &raw)) << v.param;
    const std::vector<uint32_t> items = Items(raw, v.size);
    return items.empty() ? 0xDEADBEEF : items[0];
  }
};

TEST_F(PowerSavingTR069MasterNet, K7AdapterEditedSavedToTheAdapterReadBackAndShownAgain) {
  const std::vector<Value> before = {
      {hardware_code, 2, 0},        {idle_enabled, 2, 0},         {plsched_backoff_time_until_idle, 2, 0},
      {powermgr_standby_timeout, 2, 0x7000}, {powermgr_standby_control, 2, 0x0100},
      {power_save_awake_window, 1, 0}, {power_save_period, 1, 0}, {power_save_policy, 1, 0},
      {power_save_policy_timeout, 1, 0}, {board_options2, 2, 0x8000}, {led_options2, 4, 0x00010000},
      {board_options3, 4, 0x20},    {avs_overheat_thr_up_c, 1, 0}, {avs_overheat_thr_down_c, 1, 0},
      {powersave_temperature_pss, 1, 0}};
  for (const Value& v : before) Preset(kK7, PARAM_CHANNEL_K7, kK7Rev, v);
  LoadFrom(kK7);
  for (const Value& v : before)
    ASSERT_TRUE(frame->GetContainer().IsParamSupportedInTheFlash(v.param) || v.param == hardware_code) << v.param;

  Open<P, PowerSavingHelper>([&](P& w) {
    Choose(w.Get<wxChoice>(P::ID_STANDBY_ACT_CHOICE), 1);
    EXPECT_EQ(w.Get<wxTextCtrl>(P::ID_STANDBY_TIMEOUT_TEXTCTRL)->GetValue(), "60");
    Type(w.Get<wxTextCtrl>(P::ID_STANDBY_TIMEOUT_TEXTCTRL), "120");
    w.GetNotebook()->SetSelection(2);
    Choose(w.Get<wxChoice>(P::ID_CHOICE_POWER_SAVE_POLICY), 2);
    Type(w.Get<wxTextCtrl>(P::ID_TEXTCTRL_POWER_SAVE_POLICY_TIMEOUT), "40");
    Choose(w.Get<wxChoice>(P::ID_WOL_EXIT_STANDBY_ENABLE_CHOICE), 1);
    Choose(w.Get<wxChoice>(P::ID_CHOICE_AWAKE_WINDOW_DURATION), 2);
    Choose(w.Get<wxChoice>(P::ID_CHOICE_POWER_SAVE_PERIOD), 4);
    Tick(w.Get<wxCheckBox>(P::ID_CHECKBOX_EXT_ETH_LINK_DETECTION_PRESENT), true);
    Choose(w.Get<wxChoice>(P::ID_CHOICE_FLG_EXT_ETH_LINK_DETECTION), 1);
    Choose(w.Get<wxChoice>(P::ID_CHOICE_STANDBY_WIRED_TO), 3);
    Tick(w.Get<wxCheckBox>(P::ID_CHECKBOX_EEE_ETH1), true);
    Type(w.Get<wxTextCtrl>(P::ID_TEXTCTRL_UP), "110");
    Type(w.Get<wxTextCtrl>(P::ID_TEXTCTRL_DOWN), "100");
    Choose(w.Get<wxChoice>(P::ID_CHOICE_AWAKE_WND_DURATION_OVERHEAT), 8);
    Choose(w.Get<wxChoice>(P::ID_CHOICE_POWE_SAVE_PERIOD_OVERHEAT), 11);
    KeepScreenshot(&w, "e2e_power_saving_k7");
    Click(w.GetOkButton());
  });
  // The master configuration belongs to K3 images: greyed, and OK writes nothing.
  const int modified = frame->GetContainer().GetNumParamsModified();
  Open<M, TR069MasterCFGHelper>([&](M& w) {
    EXPECT_FALSE(w.GetPowerChoice()->IsThisEnabled());
    EXPECT_FALSE(w.GetResetChoice()->IsThisEnabled());
    KeepScreenshot(&w, "e2e_tr069_master_k7");
    Click(w.GetOkButton());
  });
  EXPECT_EQ(frame->GetContainer().GetNumParamsModified(), modified);

  Menu(viewFrame::ID_MENUITEM_SAVETOADAPTOR);
  EXPECT_TRUE(dialogs.Boxes().empty()) << dialogs.Boxes().front();
  const std::vector<Value> after = {
      {idle_enabled, 2, 1},          {plsched_backoff_time_until_idle, 2, 60},
      {powermgr_standby_timeout, 2, 0xF078},  // bits 12-14 kept: with 227 in the image no control shows them
      {powermgr_standby_control, 2, 0x0114},  {power_save_awake_window, 1, 2}, {power_save_period, 1, 4},
      {power_save_policy, 1, 2},     {power_save_policy_timeout, 1, 4}, {board_options2, 2, 0x8001},
      {led_options2, 4, 0x00010300}, {board_options3, 4, 0x22},     {avs_overheat_thr_up_c, 1, 110},
      {avs_overheat_thr_down_c, 1, 100}, {powersave_temperature_pss, 1, 0x8B}};
  for (const Value& v : after) EXPECT_EQ(FlashValue(kK7, PARAM_CHANNEL_K7, kK7Rev, v), v.value) << v.param;

  Open<P, PowerSavingHelper>([&](P& w) {
    EXPECT_EQ(w.Get<wxTextCtrl>(P::ID_STANDBY_TIMEOUT_TEXTCTRL)->GetValue(), "120");
    EXPECT_EQ(w.Get<wxChoice>(P::ID_CHOICE_POWER_SAVE_POLICY)->GetStringSelection(), "Automatic");
    EXPECT_EQ(w.Get<wxTextCtrl>(P::ID_TEXTCTRL_POWER_SAVE_POLICY_TIMEOUT)->GetValue(), "40");
    EXPECT_EQ(w.Get<wxChoice>(P::ID_CHOICE_POWE_SAVE_PERIOD_OVERHEAT)->GetStringSelection(),
              "Station is not in Power Save");
    EXPECT_EQ(w.Get<wxChoice>(P::ID_CHOICE_STANDBY_WIRED_TO)->GetStringSelection(), "Phy Output Led3");
    Click(w.GetCancelButton());
  });
}

TEST_F(PowerSavingTR069MasterNet, K3AdapterEditedSavedToTheAdapterReadBackAndShownAgain) {
  const std::vector<Value> before = {{powermgr_standby_timeout, 2, 0},     {idle_enabled, 2, 0},
                                     {plsched_backoff_time_until_idle, 2, 0}, {power_save_awake_window, 1, 0},
                                     {power_save_period, 1, 0},            {tr069_configuration, 2, 0x0300}};
  for (const Value& v : before) Preset(kK3, PARAM_CHANNEL_K3, kK3Rev, v);
  LoadFrom(kK3);
  ASSERT_FALSE(frame->GetContainer().IsParamSupportedInTheFlash(powermgr_standby_control));

  Open<P, PowerSavingHelper>([&](P& w) {
    // The General and HVTK3A pages are hidden in this user mode; their controls still load and save.
    Choose(w.Get<wxChoice>(P::ID_STANDBY_ACT_CHOICE), 1);
    Type(w.Get<wxTextCtrl>(P::ID_STANDBY_TIMEOUT_TEXTCTRL), "30");
    Choose(w.Get<wxChoice>(P::ID_GPIO_PIN_CHOICE), 2);
    EXPECT_TRUE(w.Get<wxChoice>(P::ID_GPIO_OUTPUT_CHOICE)->IsThisEnabled());
    Choose(w.Get<wxChoice>(P::ID_GPIO_OUTPUT_CHOICE), 1);
    Choose(w.Get<wxChoice>(P::ID_IDLE_CHOICE), 1);
    Type(w.Get<wxTextCtrl>(P::ID_IDLE_TIMING_TEXTCTRL), "300");
    w.GetNotebook()->SetSelection(2);
    Choose(w.Get<wxChoice>(P::ID_CHOICE_AWAKE_WINDOW_DURATION), 5);
    Choose(w.Get<wxChoice>(P::ID_CHOICE_POWER_SAVE_PERIOD), 11);
    EXPECT_FALSE(w.Get<wxChoice>(P::ID_CHOICE_POWER_SAVE_POLICY)->IsThisEnabled()) << "K3 images have no 261";
    KeepScreenshot(&w, "e2e_power_saving_k3");
    Click(w.GetOkButton());
  });
  Open<M, TR069MasterCFGHelper>([&](M& w) {
    EXPECT_EQ(w.GetPowerChoice()->GetStringSelection(), "NONE");
    Choose(w.GetPowerChoice(), 2);
    Choose(w.GetResetChoice(), 5);
    KeepScreenshot(&w, "e2e_tr069_master_k3");
    Click(w.GetOkButton());
  });

  Menu(viewFrame::ID_MENUITEM_SAVETOADAPTOR);
  EXPECT_TRUE(dialogs.Boxes().empty()) << dialogs.Boxes().front();
  const std::vector<Value> after = {{powermgr_standby_timeout, 2, 0xD01E},  // on, pin 69, active low, 30 s
                                    {idle_enabled, 2, 1},
                                    {plsched_backoff_time_until_idle, 2, 300},
                                    {power_save_awake_window, 1, 5},
                                    {power_save_period, 1, 15},
                                    {tr069_configuration, 2, 0x0352}};  // bits 8-15 kept
  for (const Value& v : after) EXPECT_EQ(FlashValue(kK3, PARAM_CHANNEL_K3, kK3Rev, v), v.value) << v.param;

  Open<M, TR069MasterCFGHelper>([&](M& w) {
    EXPECT_EQ(w.GetPowerChoice()->GetStringSelection(), "PIN75 (LED2)");
    EXPECT_EQ(w.GetResetChoice()->GetStringSelection(), "PIN72 (LED5)");
    Click(w.GetCancelButton());
  });
  Open<P, PowerSavingHelper>([&](P& w) {
    EXPECT_EQ(w.Get<wxChoice>(P::ID_GPIO_PIN_CHOICE)->GetStringSelection(), "PIN#69 ");
    EXPECT_EQ(w.Get<wxTextCtrl>(P::ID_IDLE_TIMING_TEXTCTRL)->GetValue(), "300");
    EXPECT_EQ(w.Get<wxChoice>(P::ID_CHOICE_POWER_SAVE_PERIOD)->GetStringSelection(), "Station is not in Power Save");
    Click(w.GetCancelButton());
  });
}

}  // namespace
}  // namespace enginetest

int main(int argc, char** argv) { return testsupport::RunNetnsWxTests(argc, argv); }
