// The "Power Saving/Standby" window on a real display, opened as the main frame opens it and driven
// from inside its loop: the standby page on K3 images, the K7 page's idle schedule, policy and
// timeout, exit standby on external-memory boards, external PHY and EEE bits, the overheat schedule,
// the order of the writes and what stays after a refused save, unchanged controls leaving the image
// as it was, and the user mode's hidden pages and groups with a picture of every tab.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/textctrl.h>

#include "PowerSavingWnd.h"
#include "src/view/windows/settings/caps_ethernet_test_support.h"
#include "src/view/windows/settings/param_window_driver.h"
#include "src/view/windows/settings/settings_test_support.h"
#include "support/wx_test_support.h"

namespace {

using namespace settingstest;
using W = PowerSavingWnd;

// The helper's fourteen parameters, in its order.
const std::vector<t_param> kParams = {idle_enabled,           plsched_backoff_time_until_idle, powermgr_standby_timeout,
                                      powermgr_standby_control, power_save_awake_window,       power_save_period,
                                      power_save_policy,      power_save_policy_timeout,       board_options2,
                                      led_options2,           board_options3,                  avs_overheat_thr_up_c,
                                      avs_overheat_thr_down_c, powersave_temperature_pss};

// Each test builds a new fixture: a fresh container, helper and scripted dialogs, and a wx assert
// count taken before the test body runs.
class PowerSavingWindowGuiTest : public testing::Test {
 protected:
  // Any wxWidgets assert raised while the test ran makes the count differ from the one taken at
  // construction, and the last assert's text is printed.
  void TearDown() override { EXPECT_EQ(testsupport::WxAssertCount(), asserts) << testsupport::LastWxAssert(); }
  void Load(t_flash_type kind, uint32_t revision) {
    // Unloading first keeps a previous case's image, or values set on it, from leaking into the
    // next case when a test calls Load inside a loop.
    box.Unload();
    ASSERT_TRUE(LoadInto(box, helper, kind, revision));
    // The hardware code reaches the container through another window's helper, as in the main frame.
    ASSERT_TRUE(box.AddParam(hardware_code));
  }
  void LoadK3() { Load(FLASH_TYPE_K3_PARAMCONFIG, kK3Rev); }
  void LoadK7() { Load(FLASH_TYPE_K7_PARAMCONFIG, kK7Rev); }
  template <typename T>
  void Set(t_param p, T v) {
    // The type of `v` sets the width written, so callers pass typed literals such as
    // uint16_t{0xF0AB} to match each parameter's size.
    ASSERT_TRUE(box.SetParamValue(p, v)) << p;
  }
  // Reads back any width as uint32_t, so expected values are written as unsigned literals such as
  // 0xF03Cu.
  uint32_t Stored(t_param p) { return StoredValue<uint32_t>(box, p); }
  // Opens the window as the main frame does, runs `steps` in its loop; the loop must have ended when
  // they are done (OK or Cancel among them), else it is closed.
  void Open(const std::function<void(W&)>& steps) {
    W wnd(nullptr, &helper, -1);
    // Called once the window exists, so the controls show the container's values before the loop
    // starts.
    helper.UpdateView();
    RunModal(wnd, [&] {
      steps(wnd);
      // A refused save or a missing OK/Cancel leaves the window shown; closing it here ends the
      // loop so RunModal returns instead of hanging.
      if (wnd.IsShown()) CloseBox(&wnd);
    });
  }
  // Opens, checks, then OK; the window must close.
  void OpenAndOk(const std::function<void(W&)>& steps) {
    bool closed = false;
    Open([&](W& wnd) {
      steps(wnd);
      Click(wnd.GetOkButton());
      // Read inside the loop, just after the click, because the window is destroyed when Open
      // returns.
      closed = !wnd.IsShown();
    });
    // On failure the first message box is printed, which usually says why the save was refused.
    EXPECT_TRUE(closed) << (dialogs.Boxes().empty() ? std::string() : dialogs.Boxes().front());
  }
  // Short lookups by control ID for the three control kinds the tests drive.
  static wxChoice* C(W& w, long id) { return w.Get<wxChoice>(id); }
  static wxTextCtrl* T(W& w, long id) { return w.Get<wxTextCtrl>(id); }
  static wxCheckBox* B(W& w, long id) { return w.Get<wxCheckBox>(id); }

  const int asserts = testsupport::WxAssertCount();
  CustomParamContainer box;
  PowerSavingHelper helper;
  // Records the message boxes the window shows; tests clear `shown` before a step so Boxes() holds
  // only that step's boxes.
  ScriptedDialogs dialogs;
};

// Bit 15 of the stored value turns standby on and bits 13-14 pick the pin: 0 "Disabled", 1
// "PIN#70", 2 "PIN#69 ", 3 "PIN#68"; the low bits are the timeout, here 0.
TEST_F(PowerSavingWindowGuiTest, StandbyOnAK3ImageShowsItsPinAndTurnsZeroIntoSixty) {
  struct Case {
    uint16_t stored;
    const char* pin;
    bool outputEnabled;
  } const cases[] = {{0x8000, "Disabled", false}, {0xA000, "PIN#70", true}, {0xC000, "PIN#69 ", true},
                     {0xE000, "PIN#68", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    LoadK3();
    // K3 images lack 227, which is the case in which the GPIO pin and output rows are in use.
    ASSERT_FALSE(box.IsParamSupportedInTheFlash(powermgr_standby_control));
    Set(powermgr_standby_timeout, c.stored);
    Open([&](W& w) {
      wxChoice* mode = C(w, W::ID_STANDBY_ACT_CHOICE);
      wxTextCtrl* timeout = T(w, W::ID_STANDBY_TIMEOUT_TEXTCTRL);
      EXPECT_EQ(mode->GetStringSelection(), "Enabled");
      EXPECT_EQ(timeout->GetValue(), "0");
      EXPECT_TRUE(timeout->IsThisEnabled());
      EXPECT_EQ(C(w, W::ID_GPIO_PIN_CHOICE)->GetStringSelection(), c.pin);
      EXPECT_TRUE(C(w, W::ID_GPIO_PIN_CHOICE)->IsThisEnabled());
      // With the pin "Disabled", the output choice stays greyed.
      EXPECT_EQ(C(w, W::ID_GPIO_OUTPUT_CHOICE)->IsThisEnabled(), c.outputEnabled);
      Choose(mode, 0);
      EXPECT_FALSE(timeout->IsThisEnabled());
      EXPECT_FALSE(C(w, W::ID_GPIO_PIN_CHOICE)->IsThisEnabled());
      EXPECT_FALSE(C(w, W::ID_GPIO_OUTPUT_CHOICE)->IsThisEnabled());
      EXPECT_EQ(timeout->GetValue(), "0");
      Choose(mode, 1);
      // Switching standby off and on again replaces the timeout of 0 with 60.
      EXPECT_EQ(timeout->GetValue(), "60");
      EXPECT_TRUE(timeout->IsThisEnabled());
      EXPECT_EQ(C(w, W::ID_GPIO_OUTPUT_CHOICE)->IsThisEnabled(), c.outputEnabled);
      Choose(C(w, W::ID_GPIO_PIN_CHOICE), 3);
      Choose(C(w, W::ID_GPIO_OUTPUT_CHOICE), 1);
      // Once a pin is picked the output choice is enabled, even in the case that began with
      // "Disabled".
      EXPECT_TRUE(C(w, W::ID_GPIO_OUTPUT_CHOICE)->IsThisEnabled());
      Click(w.GetOkButton());
    });
    // Enabled, 60 seconds, pin 68, active low.
    EXPECT_EQ(Stored(powermgr_standby_timeout), 0xF03Cu);
  }
}

TEST_F(PowerSavingWindowGuiTest, AK7ImageRewritesIdleAndKeepsTheGpioBitsOf85) {
  LoadK7();
  // The low twelve bits, 0x0AB, are the timeout shown as "171"; bits 12-15 hold 0xF.
  Set(powermgr_standby_timeout, uint16_t{0xF0AB});
  Set(idle_enabled, uint16_t{0});
  Set(plsched_backoff_time_until_idle, uint16_t{500});
  OpenAndOk([&](W& w) {
    EXPECT_FALSE(C(w, W::ID_IDLE_CHOICE)->IsThisEnabled());
    EXPECT_FALSE(T(w, W::ID_IDLE_TIMING_TEXTCTRL)->IsThisEnabled());
    EXPECT_FALSE(C(w, W::ID_GPIO_PIN_CHOICE)->IsThisEnabled()) << "227 present: the GPIO rows are out of use";
    EXPECT_EQ(T(w, W::ID_STANDBY_TIMEOUT_TEXTCTRL)->GetValue(), "171");
  });
  // The idle controls are greyed on K7, yet the save still rewrites 0 and 500 as 1 and 60.
  EXPECT_EQ(Stored(idle_enabled), 1u);
  EXPECT_EQ(Stored(plsched_backoff_time_until_idle), 60u);
  EXPECT_EQ(Stored(powermgr_standby_timeout), 0xF0ABu) << "bits 12-14 are no control's with 227 in the image";
}

TEST_F(PowerSavingWindowGuiTest, PowerSavePeriodAndAwakeWindow) {
  // 15: "Station is not in Power Save", the awake window greyed; written back as 15 with 242 kept.
  LoadK7();
  Set(power_save_awake_window, uint8_t{6});
  Set(power_save_period, uint8_t{15});
  OpenAndOk([&](W& w) {
    EXPECT_EQ(C(w, W::ID_CHOICE_POWER_SAVE_PERIOD)->GetStringSelection(), "Station is not in Power Save");
    // The stored awake window 6 is still selected while the choice is greyed, and the save writes
    // it back unchanged.
    EXPECT_FALSE(C(w, W::ID_CHOICE_AWAKE_WINDOW_DURATION)->IsThisEnabled());
    EXPECT_EQ(C(w, W::ID_CHOICE_AWAKE_WINDOW_DURATION)->GetStringSelection(), "8 msec");
  });
  EXPECT_EQ(Stored(power_save_period), 15u);
  EXPECT_EQ(Stored(power_save_awake_window), 6u);

  // 12: no item; the period choice greyed and neither parameter written, whatever the awake window.
  LoadK7();
  Set(power_save_awake_window, uint8_t{6});
  Set(power_save_period, uint8_t{12});
  OpenAndOk([&](W& w) {
    EXPECT_FALSE(C(w, W::ID_CHOICE_POWER_SAVE_PERIOD)->IsThisEnabled());
    // The period choice has no item for 12, so nothing is selected.
    EXPECT_EQ(C(w, W::ID_CHOICE_POWER_SAVE_PERIOD)->GetSelection(), wxNOT_FOUND);
    // The awake window is changed on purpose: with no valid period neither parameter is written,
    // so the 6 survives.
    Choose(C(w, W::ID_CHOICE_AWAKE_WINDOW_DURATION), 1);
  });
  EXPECT_EQ(Stored(power_save_period), 12u);
  EXPECT_EQ(Stored(power_save_awake_window), 6u);

  // A period picked: the awake window comes back; "Station is not in Power Save" greys it again. The
  // overheat period runs the same handler but looks at the K7 page's choices only.
  LoadK7();
  Set(power_save_period, uint8_t{15});
  OpenAndOk([&](W& w) {
    wxChoice* awake = C(w, W::ID_CHOICE_AWAKE_WINDOW_DURATION);
    Choose(C(w, W::ID_CHOICE_POWER_SAVE_PERIOD), 3);
    EXPECT_TRUE(awake->IsThisEnabled());
    Choose(awake, 14);
    Choose(C(w, W::ID_CHOICE_POWE_SAVE_PERIOD_OVERHEAT), 11);
    EXPECT_TRUE(awake->IsThisEnabled());
    EXPECT_TRUE(C(w, W::ID_CHOICE_AWAKE_WND_DURATION_OVERHEAT)->IsThisEnabled());
  });
  // The period is stored as the choice's index: item 3 is written as 3, awake item 14 as 14.
  EXPECT_EQ(Stored(power_save_period), 3u);
  EXPECT_EQ(Stored(power_save_awake_window), 14u);
}

TEST_F(PowerSavingWindowGuiTest, PolicyTimeoutShownInSecondsAndRefusedUnlessItFits) {
  LoadK7();
  Set(power_save_policy, uint8_t{1});
  Set(power_save_policy_timeout, uint8_t{3});
  OpenAndOk([&](W& w) {
    EXPECT_EQ(C(w, W::ID_CHOICE_POWER_SAVE_POLICY)->GetStringSelection(), "Forced to Schedule");
    // The timeout is stored in tens of seconds: 3 shows as "30". Policy 1 greys the entry.
    EXPECT_EQ(T(w, W::ID_TEXTCTRL_POWER_SAVE_POLICY_TIMEOUT)->GetValue(), "30");
    EXPECT_FALSE(T(w, W::ID_TEXTCTRL_POWER_SAVE_POLICY_TIMEOUT)->IsThisEnabled());
  });
  EXPECT_EQ(Stored(power_save_policy_timeout), 3u);
  EXPECT_TRUE(dialogs.Boxes().empty());

  // Each entry is refused for its own reason: 25 is no multiple of ten, "abc" does not parse, 2560
  // would need 256 in a byte, and -10 is negative.
  struct Case {
    const char* text;
    std::vector<std::string> boxes;
  } const refused[] = {{"25", {"Timeout must be a multiple of 10 secs"}},
                       {"abc", {"Cannot save data"}},
                       {"2560", {"Cannot save data"}},
                       {"-10", {"Cannot save data"}}};
  for (const Case& c : refused) {
    SCOPED_TRACE(c.text);
    // Cleared per case so that Boxes() compares only this case's message.
    dialogs.shown.clear();
    bool open = false;
    Open([&](W& w) {
      Choose(C(w, W::ID_CHOICE_POWER_SAVE_POLICY), 2);
      EXPECT_TRUE(T(w, W::ID_TEXTCTRL_POWER_SAVE_POLICY_TIMEOUT)->IsThisEnabled());
      Type(T(w, W::ID_TEXTCTRL_POWER_SAVE_POLICY_TIMEOUT), c.text);
      Click(w.GetOkButton());
      open = w.IsShown();
      EXPECT_EQ(T(w, W::ID_TEXTCTRL_POWER_SAVE_POLICY_TIMEOUT)->GetValue(), c.text) << "the entry stays";
    });
    EXPECT_TRUE(open);
    EXPECT_EQ(dialogs.Boxes(), c.boxes);
    // A refused timeout leaves the policy already written, so the next opening shows "Automatic".
    EXPECT_EQ(Stored(power_save_policy), 2u) << "the policy was written before the timeout was read";
    EXPECT_EQ(Stored(power_save_policy_timeout), 3u);
  }
  dialogs.shown.clear();
  OpenAndOk([&](W& w) {
    EXPECT_EQ(C(w, W::ID_CHOICE_POWER_SAVE_POLICY)->GetStringSelection(), "Automatic");
    Type(T(w, W::ID_TEXTCTRL_POWER_SAVE_POLICY_TIMEOUT), "2550");
  });
  // 2550 seconds is the largest entry that fits: 255 tens.
  EXPECT_EQ(Stored(power_save_policy_timeout), 255u);
}

TEST_F(PowerSavingWindowGuiTest, ExitStandbyGreyedOnExternalMemoryBoardsKeepsItsBit) {
  struct Case {
    uint16_t hardwareCode;
    bool extMem;
  } const cases[] = {{12 << 4, true}, {5 << 4, true}, {17 << 4, true}, {7 << 4, false}, {0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hardwareCode);
    LoadK7();
    Set(hardware_code, c.hardwareCode);
    // Bit 2 of 227 is the exit-standby flag, shown as "Enabled".
    Set(powermgr_standby_control, uint16_t{0x0004});
    OpenAndOk([&](W& w) {
      wxChoice* exit = C(w, W::ID_WOL_EXIT_STANDBY_ENABLE_CHOICE);
      EXPECT_EQ(exit->IsThisEnabled(), !c.extMem);
      EXPECT_EQ(exit->GetStringSelection(), "Enabled");
      Choose(exit, 0);  // the user cannot do this on a greyed choice; its selection is not written then
    });
    // Only an enabled choice is written back: the greyed case keeps 0x0004 and the others clear
    // it.
    EXPECT_EQ(Stored(powermgr_standby_control), c.extMem ? 0x0004u : 0x0000u);
  }
}

TEST_F(PowerSavingWindowGuiTest, ExternalPhyEeeAndOverheatBits) {
  LoadK7();
  // Bit 0 of board_options2 ticks the external link detection box; bit 4 of 227 (0x0010) shows as
  // "high logic".
  Set(board_options2, uint16_t{0x0001});
  Set(powermgr_standby_control, uint16_t{0x0010});
  // Bits 8-11 of led_options2 pick the LED the standby output is wired to; here 2, "Phy Output
  // Led2". Choosing item 4 writes 4 there and keeps every other bit, so the word becomes
  // 0xFFFFF4FF.
  Set(led_options2, uint32_t{0xFFFFF2FF});
  // Bit 1 is EEE on eth1 and bit 0 on eth0; ticking eth0 turns 0x2 into 0x3.
  Set(board_options3, uint32_t{0x2});
  // The high nibble holds the overheat awake window and the low nibble the overheat period, as the
  // end-to-end test shows: items 8 and 11 give 0x8B. Saved unchanged here.
  Set(powersave_temperature_pss, uint8_t{0x8B});
  Set(avs_overheat_thr_up_c, uint8_t{115});
  Set(avs_overheat_thr_down_c, uint8_t{105});
  OpenAndOk([&](W& w) {
    EXPECT_TRUE(B(w, W::ID_CHECKBOX_EXT_ETH_LINK_DETECTION_PRESENT)->GetValue());
    EXPECT_EQ(C(w, W::ID_CHOICE_FLG_EXT_ETH_LINK_DETECTION)->GetStringSelection(), "high logic");
    EXPECT_EQ(C(w, W::ID_CHOICE_STANDBY_WIRED_TO)->GetStringSelection(), "Phy Output Led2");
    EXPECT_TRUE(B(w, W::ID_CHECKBOX_EEE_ETH1)->GetValue());
    EXPECT_FALSE(B(w, W::ID_CHECKBOX_EEE_ETH0)->GetValue());
    EXPECT_EQ(C(w, W::ID_CHOICE_AWAKE_WND_DURATION_OVERHEAT)->GetStringSelection(), "1 Beacon Period");
    EXPECT_EQ(C(w, W::ID_CHOICE_POWE_SAVE_PERIOD_OVERHEAT)->GetStringSelection(), "Station is not in Power Save");
    EXPECT_EQ(T(w, W::ID_TEXTCTRL_UP)->GetValue(), "115");
    EXPECT_EQ(T(w, W::ID_TEXTCTRL_DOWN)->GetValue(), "105");
    // The overheat group counts as shown unless its whole page is hidden by the user mode.
    EXPECT_TRUE(w.GetOverheatScheduleGroup()->GetStaticBox()->IsShown() ||
                !w.FindWindow(W::ID_PANEL2)->IsShown())
        << "the schedule is shown when 355 exists (its page's contents may be hidden by the user mode)";
    // Unticked: detection greyed, bit 4 kept at save.
    Tick(B(w, W::ID_CHECKBOX_EXT_ETH_LINK_DETECTION_PRESENT), false);
    EXPECT_FALSE(C(w, W::ID_CHOICE_FLG_EXT_ETH_LINK_DETECTION)->IsThisEnabled());
    Choose(C(w, W::ID_CHOICE_STANDBY_WIRED_TO), 4);
    Tick(B(w, W::ID_CHECKBOX_EEE_ETH0), true);
    Type(T(w, W::ID_TEXTCTRL_UP), "1105");  // three characters at most: "110"
    // The entry accepts three characters, so the fourth keystroke is dropped; the wait lets the
    // typed text settle before it is read.
    ASSERT_TRUE(WaitFor([&] { return T(w, W::ID_TEXTCTRL_UP)->GetValue() == "110"; }));
    Type(T(w, W::ID_TEXTCTRL_DOWN), "2a");  // does not parse: 354 stays
  });
  // Unticking clears bit 0 of board_options2, while the greyed detection choice leaves bit 4 of
  // 227 at 0x0010.
  EXPECT_EQ(Stored(board_options2), 0x0000u);
  EXPECT_EQ(Stored(powermgr_standby_control), 0x0010u);
  EXPECT_EQ(Stored(led_options2), 0xFFFFF4FFu);
  EXPECT_EQ(Stored(board_options3), 0x3u);
  EXPECT_EQ(Stored(powersave_temperature_pss), 0x8Bu);
  EXPECT_EQ(Stored(avs_overheat_thr_up_c), 110u);
  EXPECT_EQ(Stored(avs_overheat_thr_down_c), 105u);

  // Ticking selects "low logic", which the save writes into bit 4.
  OpenAndOk([&](W& w) {
    EXPECT_FALSE(B(w, W::ID_CHECKBOX_EXT_ETH_LINK_DETECTION_PRESENT)->GetValue());
    Tick(B(w, W::ID_CHECKBOX_EXT_ETH_LINK_DETECTION_PRESENT), true);
    EXPECT_TRUE(C(w, W::ID_CHOICE_FLG_EXT_ETH_LINK_DETECTION)->IsThisEnabled());
    EXPECT_EQ(C(w, W::ID_CHOICE_FLG_EXT_ETH_LINK_DETECTION)->GetStringSelection(), "low logic");
  });
  EXPECT_EQ(Stored(board_options2), 0x0001u);
  // Re-ticking selects "low logic", item 0, which clears bit 4.
  EXPECT_EQ(Stored(powermgr_standby_control), 0x0000u);
}

// Every parameter changed, so that each write is seen: the order of the window's writes, and what a
// refused K7 timeout leaves in the container.
TEST_F(PowerSavingWindowGuiTest, WritesComeInThePagesOrderAndStayWhenTheK7PageRefuses) {
  // The same edits run twice; in the second run the timeout "25" is refused, which shows which
  // writes had already happened when the save stopped.
  for (const bool refuse : {false, true}) {
    SCOPED_TRACE(refuse);
    LoadK7();
    // Every parameter starts at zero so that each edit below changes it.
    Set(hardware_code, uint16_t{0});
    Set(idle_enabled, uint16_t{0});
    Set(plsched_backoff_time_until_idle, uint16_t{0});
    Set(powermgr_standby_timeout, uint16_t{0});
    Set(powermgr_standby_control, uint16_t{0});
    Set(power_save_awake_window, uint8_t{0});
    Set(power_save_period, uint8_t{0});
    Set(power_save_policy, uint8_t{0});
    Set(power_save_policy_timeout, uint8_t{0});
    Set(board_options2, uint16_t{0});
    Set(led_options2, uint32_t{0});
    Set(board_options3, uint32_t{0});
    Set(avs_overheat_thr_up_c, uint8_t{0});
    Set(avs_overheat_thr_down_c, uint8_t{0});
    Set(powersave_temperature_pss, uint8_t{0});
    std::vector<t_param> writes;
    // The observer captures the local `writes` by reference; it is removed right after the window
    // closes so that later reads, and the next iteration, do not call it with a dead vector.
    box.SetWriteObserverForTesting([&](const t_param& p) { writes.push_back(p); });
    dialogs.shown.clear();
    Open([&](W& w) {
      Choose(C(w, W::ID_STANDBY_ACT_CHOICE), 1);
      Choose(C(w, W::ID_WOL_EXIT_STANDBY_ENABLE_CHOICE), 1);
      Choose(C(w, W::ID_CHOICE_AWAKE_WINDOW_DURATION), 2);
      Choose(C(w, W::ID_CHOICE_POWER_SAVE_PERIOD), 4);
      Choose(C(w, W::ID_CHOICE_POWER_SAVE_POLICY), 2);
      Type(T(w, W::ID_TEXTCTRL_POWER_SAVE_POLICY_TIMEOUT), refuse ? "25" : "40");
      Tick(B(w, W::ID_CHECKBOX_EXT_ETH_LINK_DETECTION_PRESENT), true);
      Choose(C(w, W::ID_CHOICE_FLG_EXT_ETH_LINK_DETECTION), 1);
      Choose(C(w, W::ID_CHOICE_STANDBY_WIRED_TO), 1);
      Tick(B(w, W::ID_CHECKBOX_EEE_ETH0), true);
      Type(T(w, W::ID_TEXTCTRL_UP), "115");
      Type(T(w, W::ID_TEXTCTRL_DOWN), "105");
      Choose(C(w, W::ID_CHOICE_POWE_SAVE_PERIOD_OVERHEAT), 1);
      Click(w.GetOkButton());
      EXPECT_EQ(w.IsShown(), refuse);
    });
    box.SetWriteObserverForTesting(nullptr);
    // 227 is written twice: once for the exit-standby bit and once for the detection bit. The
    // policy timeout comes last, after the policy itself.
    std::vector<t_param> expected = {idle_enabled, plsched_backoff_time_until_idle, powermgr_standby_timeout,
                                     avs_overheat_thr_up_c, avs_overheat_thr_down_c, powersave_temperature_pss,
                                     powermgr_standby_control, board_options2, powermgr_standby_control,
                                     led_options2, board_options3, power_save_awake_window, power_save_period,
                                     power_save_policy};
    if (!refuse) expected.push_back(power_save_policy_timeout);
    EXPECT_EQ(writes, expected);
    // Exit standby 0x0004 plus detection item 1 at bit 4 (0x0010) gives 0x0014.
    EXPECT_EQ(Stored(powermgr_standby_control), 0x0014u) << "both writes to 227 combine";
    // "40" is written as 4 tens; when refused, the zero stays.
    EXPECT_EQ(Stored(power_save_policy_timeout), refuse ? 0u : 4u);
    EXPECT_EQ(Stored(power_save_policy), 2u);
    EXPECT_EQ(dialogs.Boxes().size(), refuse ? 1u : 0u);
  }
}

// Random stored values of the fourteen parameters, shown and saved without a change: nothing changes
// but what the pages always rewrite (116 and 118 on K7 images).
TEST_F(PowerSavingWindowGuiTest, UnchangedWindowLeavesTheImageAsItWas) {
  // A single window serves every round; UpdateView and Save are called on the helper directly,
  // with no modal loop.
  W wnd(nullptr, &helper, -1);
  // The fixed seed makes every run see the same values.
  std::mt19937 random(1260);
  for (int round = 0; round < 120; ++round) {
    // Rounds 0, 3, 6 and so on use K3: 40 of the 120 rounds, the other 80 K7.
    const bool k7 = round % 3 != 0;
    SCOPED_TRACE(testing::Message() << "round " << round << (k7 ? " K7" : " K3"));
    if (k7)
      LoadK7();
    else
      LoadK3();
    for (t_param p : kParams)
      if (box.IsParamSupportedInTheFlash(p)) box.SetParamValue(p, static_cast<uint32_t>(random()));
    std::vector<uint32_t> before;
    // Read back after setting, so `before` holds what the container kept of each random 32-bit
    // value; unsupported parameters get a 0 that is never compared.
    for (t_param p : kParams) before.push_back(box.IsParamSupportedInTheFlash(p) ? Stored(p) : 0);
    const int modifiedBefore = box.GetNumParamsModified();
    ASSERT_TRUE(helper.UpdateView());
    ASSERT_TRUE(helper.Save());
    int rewrites = 0;
    for (size_t i = 0; i < kParams.size(); ++i) {
      const t_param p = kParams[i];
      if (!box.IsParamSupportedInTheFlash(p)) continue;
      uint32_t expected = before[i];
      if (k7 && p == idle_enabled) expected = 1;
      if (k7 && p == plsched_backoff_time_until_idle) expected = 60;
      EXPECT_EQ(Stored(p), expected) << p;
      if (expected != before[i]) ++rewrites;
    }
    // The modified count must grow by exactly the number of values that changed, so a parameter
    // saved with its own value must not count.
    EXPECT_EQ(box.GetNumParamsModified() - modifiedBefore, rewrites);
  }
}

// The K7 page and the overheat page follow what the image's revision holds, whatever its family.
TEST_F(PowerSavingWindowGuiTest, ControlsFollowTheParametersOfEachRevision) {
  struct Case {
    const char* name;
    t_flash_type kind;
    uint32_t revision;
    bool schedule, policy, wiredTo, eee, overheat;
  } const cases[] = {
      {"K7 9045: no 278, 335, 353-355", FLASH_TYPE_K7_PARAMCONFIG, 9045, true, true, false, false, false},
      {"K7 11175: no 353-355", FLASH_TYPE_K7_PARAMCONFIG, 11175, true, true, true, true, false},
      {"K7 12361: all", FLASH_TYPE_K7_PARAMCONFIG, 12361, true, true, true, true, true},
      {"K3 33246: no 242, 243", FLASH_TYPE_K3_PARAMCONFIG, 33246, false, false, false, false, false},
      {"K3 34019: 242, 243", FLASH_TYPE_K3_PARAMCONFIG, 34019, true, false, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Load(c.kind, c.revision);
    // Checks that the table's schedule flag matches what the revision really supports before the
    // flag drives the expectations.
    ASSERT_EQ(box.IsParamSupportedInTheFlash(power_save_period), c.schedule);
    // Standby on with a timeout of 0.
    Set(powermgr_standby_timeout, uint16_t{0x8000});
    // Only set where the image has the parameter, because Set asserts that the write succeeds.
    if (c.schedule) Set(power_save_period, uint8_t{2});
    if (c.schedule) Set(power_save_awake_window, uint8_t{1});
    OpenAndOk([&](W& w) {
      EXPECT_TRUE(C(w, W::ID_STANDBY_ACT_CHOICE)->IsThisEnabled()) << "always in use";
      // The idle row is in use only on K3 images.
      EXPECT_EQ(C(w, W::ID_IDLE_CHOICE)->IsThisEnabled(), c.kind == FLASH_TYPE_K3_PARAMCONFIG);
      EXPECT_EQ(C(w, W::ID_CHOICE_POWER_SAVE_PERIOD)->IsThisEnabled(), c.schedule);
      EXPECT_EQ(C(w, W::ID_CHOICE_AWAKE_WINDOW_DURATION)->IsThisEnabled(), c.schedule);
      EXPECT_EQ(C(w, W::ID_CHOICE_POWER_SAVE_POLICY)->IsThisEnabled(), c.policy);
      EXPECT_EQ(C(w, W::ID_CHOICE_STANDBY_WIRED_TO)->IsThisEnabled(), c.wiredTo);
      EXPECT_EQ(B(w, W::ID_CHECKBOX_EEE_ETH0)->IsThisEnabled(), c.eee);
      EXPECT_EQ(T(w, W::ID_TEXTCTRL_UP)->IsThisEnabled(), c.overheat);
      EXPECT_EQ(w.GetOverheatScheduleGroup()->GetStaticBox()->IsShown(), c.overheat);
      EXPECT_EQ(C(w, W::ID_GPIO_PIN_CHOICE)->IsThisEnabled(), c.kind == FLASH_TYPE_K3_PARAMCONFIG)
          << "the GPIO rows apply without 227";
    });
  }
}

TEST_F(PowerSavingWindowGuiTest, UserModeZeroShowsOnlyTheK7IdleGroupWithAPictureOfEveryTab) {
  LoadK7();
  Set(power_save_policy, uint8_t{2});
  // Six tens, shown as "60".
  Set(power_save_policy_timeout, uint8_t{6});
  Open([&](W& w) {
    wxNotebook* book = w.GetNotebook();
    ASSERT_EQ(book->GetPageCount(), 4u);
    EXPECT_EQ(book->GetPageText(0), "");
    EXPECT_EQ(book->GetPageText(1), "");
    EXPECT_EQ(book->GetPageText(2), "HVTK7A family");
    EXPECT_EQ(book->GetPageText(3), "");
    EXPECT_FALSE(w.GetMenuBar()->IsEnabled(CustomWndFrame::ID_MENUITEM1)) << "\"Save to Script...\" greyed";
    // It opens on the one page with anything to show, its idle group alone.
    const auto expectIdleAlone = [&] {
      ASSERT_TRUE(WaitFor([&] { return C(w, W::ID_CHOICE_POWER_SAVE_POLICY)->IsShownOnScreen(); }));
      EXPECT_TRUE(T(w, W::ID_TEXTCTRL_POWER_SAVE_POLICY_TIMEOUT)->IsShownOnScreen());
      EXPECT_EQ(T(w, W::ID_TEXTCTRL_POWER_SAVE_POLICY_TIMEOUT)->GetValue(), "60");
      for (long id : {W::ID_WOL_EXIT_STANDBY_ENABLE_CHOICE, W::ID_CHOICE_AWAKE_WINDOW_DURATION,
                      W::ID_CHOICE_POWER_SAVE_PERIOD, W::ID_CHECKBOX_EXT_ETH_LINK_DETECTION_PRESENT,
                      W::ID_CHOICE_FLG_EXT_ETH_LINK_DETECTION, W::ID_CHOICE_STANDBY_WIRED_TO, W::ID_CHECKBOX_EEE_ETH0,
                      W::ID_CHECKBOX_EEE_ETH1})
        EXPECT_FALSE(w.FindWindow(id)->IsShownOnScreen()) << id;
      for (wxStaticBoxSizer* g : {w.GetExitStandbyGroup(), w.GetK7ScheduleGroup(), w.GetExtPhyGroup(), w.GetEeeGroup()})
        EXPECT_FALSE(g->GetStaticBox()->IsShown());
      EXPECT_TRUE(w.GetIdleGroup()->GetStaticBox()->IsShownOnScreen());
    };
    EXPECT_EQ(book->GetSelection(), 2);
    expectIdleAlone();
    KeepScreenshot(&w, "power_saving_mode0_opened");

    // The tabs without a label show an empty page.
    const int hidden[] = {0, 1, 3};
    // Index 2 holds only a placeholder 0: the loop visits pages 0, 1 and 3, never 2.
    const long panels[] = {W::ID_GENERAL_PANEL, W::ID_HVTK3A_PANEL, 0, W::ID_PANEL2};
    for (int page : hidden) {
      book->SetSelection(page);
      ASSERT_TRUE(WaitFor([&] { return book->GetSelection() == page; }));
      EXPECT_TRUE(book->GetPage(page)->IsShownOnScreen()) << "the tab's page itself stays, empty";
      EXPECT_FALSE(w.FindWindow(panels[page])->IsShownOnScreen());
      EXPECT_FALSE(C(w, W::ID_CHOICE_POWER_SAVE_POLICY)->IsShownOnScreen());
      KeepScreenshot(&w, "power_saving_mode0_tab" + std::to_string(page));
    }
    // The standby choice lives on the hidden General page, so it never showed while the tabs were
    // visited.
    EXPECT_FALSE(C(w, W::ID_STANDBY_ACT_CHOICE)->IsShownOnScreen());

    book->SetSelection(2);
    expectIdleAlone();
    KeepScreenshot(&w, "power_saving_mode0_tab2");

    // The hidden controls still load and save: OK keeps the values as stored.
    Click(w.GetOkButton());
  });
  // The hidden controls still load and save, so OK writes back the values they loaded and they
  // stay as stored.
  EXPECT_EQ(Stored(power_save_policy_timeout), 6u);
  EXPECT_EQ(Stored(power_save_policy), 2u);
}

TEST_F(PowerSavingWindowGuiTest, WithoutAnImageOkRefusesAndCancelWritesNothing) {
  box.Unload();
  // Load is not called here, so the helper is pointed at the empty container directly.
  helper.SetCustomParamContainer(&box);
  bool open = false;
  Open([&](W& w) {
    EXPECT_FALSE(C(w, W::ID_STANDBY_ACT_CHOICE)->IsThisEnabled());
    EXPECT_FALSE(C(w, W::ID_CHOICE_POWER_SAVE_POLICY)->IsThisEnabled());
    // With no image the EEE and idle controls stay enabled while standby and policy are greyed.
    EXPECT_TRUE(B(w, W::ID_CHECKBOX_EEE_ETH0)->IsThisEnabled());
    EXPECT_TRUE(C(w, W::ID_IDLE_CHOICE)->IsThisEnabled());
    Click(w.GetOkButton());
    open = w.IsShown();
  });
  // The refused OK leaves the window open; Open then closes it.
  EXPECT_TRUE(open);
  EXPECT_EQ(dialogs.Boxes(), std::vector<std::string>{"Cannot save data"});

  // A revision the tables do not know: the window stays as built, OK writes nothing and closes.
  Load(FLASH_TYPE_K7_PARAMCONFIG, 12345);
  // 12345 is a revision the container reports as unsupported.
  ASSERT_FALSE(box.IsFlashSVNRevisionSupported());
  dialogs.shown.clear();
  OpenAndOk([&](W& w) {
    EXPECT_FALSE(C(w, W::ID_STANDBY_ACT_CHOICE)->IsThisEnabled());
    EXPECT_FALSE(C(w, W::ID_CHOICE_POWER_SAVE_POLICY)->IsThisEnabled());
  });
  // Nothing is counted as modified and no box is shown: the OK closes without writing.
  EXPECT_EQ(box.GetNumParamsModified(), 0);
  EXPECT_TRUE(dialogs.Boxes().empty());

  LoadK7();
  const int before = box.GetNumParamsModified();
  Open([&](W& w) {
    Choose(C(w, W::ID_CHOICE_POWER_SAVE_POLICY), 0);
    // Toggles the box whatever it loaded, so the Cancel below has a real change to discard.
    Tick(B(w, W::ID_CHECKBOX_EEE_ETH1), !B(w, W::ID_CHECKBOX_EEE_ETH1)->GetValue());
    Click(w.GetCancelButton());
    EXPECT_FALSE(w.IsShown());
  });
  // Cancel discards both edits, so the modified count is what it was after loading.
  EXPECT_EQ(box.GetNumParamsModified(), before);
}

}  // namespace
