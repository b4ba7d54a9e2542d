// The "Power Saving/Standby" window on a K7 image whose revision has the overheat thresholds (353,
// 354) but not the overheat schedule (355). No registered table is like that, so this program adds a
// fixture revision to the process-wide descriptor registry; it has a main() of its own, so that the
// fixture reaches no other test.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include <wx/app.h>
#include <wx/choice.h>
#include <wx/init.h>
#include <wx/log.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/textctrl.h>

#include "ParamDescriptorFactory.h"
#include "ParamDescriptorLib.h"
#include "PowerSavingWnd.h"
#include "src/view/windows/settings/param_window_driver.h"
#include "src/view/windows/settings/settings_test_support.h"
#include "support/case_watchdog.h"
#include "support/wx_start.h"

namespace {

using namespace settingstest;
using W = PowerSavingWnd;

constexpr uint32_t kFixtureRev = 60001;  // a K7 revision no table has

// The fixture revision: revision 12538's layout of the window's parameters and the hardware code,
// without powersave_temperature_pss.
void RegisterFixtureRevision() {
  for (t_param p : {idle_enabled, plsched_backoff_time_until_idle, powermgr_standby_timeout, powermgr_standby_control,
                    power_save_awake_window, power_save_period, power_save_policy, power_save_policy_timeout,
                    board_options2, led_options2, board_options3, avs_overheat_thr_up_c, avs_overheat_thr_down_c,
                    hardware_code}) {
    t_ParamDescriptorAttributes d;
    ASSERT_TRUE(ParamDescriptorLibGetParamAttribs(PARAM_CHANNEL_K7, p, kK7Rev, d)) << p;
    ParamDescriptorFactory::getInstance()->addParamDescriptorAttributes(p, kFixtureRev, d);
  }
}

TEST(PowerSavingFixtureRegistryGuiTest, WithoutTheOverheatScheduleItsGroupIsHiddenAndTheThresholdsStayEditable) {
  RegisterFixtureRevision();
  CustomParamContainer box;
  PowerSavingHelper helper;
  ScriptedDialogs dialogs;
  ASSERT_TRUE(LoadInto(box, helper, FLASH_TYPE_K7_PARAMCONFIG, kFixtureRev));
  ASSERT_TRUE(box.IsFlashSVNRevisionSupported());
  ASSERT_TRUE(box.IsParamSupportedInTheFlash(avs_overheat_thr_up_c));
  ASSERT_TRUE(box.IsParamSupportedInTheFlash(avs_overheat_thr_down_c));
  ASSERT_FALSE(box.IsParamSupportedInTheFlash(powersave_temperature_pss));
  ASSERT_TRUE(box.SetParamValue(avs_overheat_thr_up_c, uint8_t{100}));

  W wnd(nullptr, &helper, -1);
  ASSERT_TRUE(helper.UpdateView());
  bool closed = false;
  RunModal(wnd, [&] {
    EXPECT_FALSE(wnd.GetOverheatScheduleGroup()->GetStaticBox()->IsShown());
    EXPECT_FALSE(wnd.Get<wxChoice>(W::ID_CHOICE_AWAKE_WND_DURATION_OVERHEAT)->IsShown());
    EXPECT_FALSE(wnd.Get<wxChoice>(W::ID_CHOICE_POWE_SAVE_PERIOD_OVERHEAT)->IsShown());
    wxTextCtrl* up = wnd.Get<wxTextCtrl>(W::ID_TEXTCTRL_UP);
    EXPECT_TRUE(up->IsThisEnabled());
    EXPECT_TRUE(wnd.Get<wxTextCtrl>(W::ID_TEXTCTRL_DOWN)->IsThisEnabled());
    EXPECT_EQ(up->GetValue(), "100");
    Type(up, "120");
    Click(wnd.GetOkButton());
    closed = !wnd.IsShown();
  });
  EXPECT_TRUE(closed);
  uint8_t v = 0;
  ASSERT_TRUE(box.GetParamValue(avs_overheat_thr_up_c, v));
  EXPECT_EQ(v, 120);
}

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  if (testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();
  testsupport::InstallCaseWatchdog();
  if (const int started = testsupport::StartWxOnDisplay(argc, argv, [] { return new wxApp(); })) return started;
  delete wxLog::SetActiveTarget(new wxLogStderr());
  const int result = RUN_ALL_TESTS();
  wxEntryCleanup();
  return result;
}

// GTK and the libraries under it keep caches for the life of the process on purpose.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libgtk-3.so\nleak:libgdk-3.so\nleak:libglib-2.0.so\nleak:libgobject-2.0.so\nleak:libgio-2.0.so\n"
         "leak:libfontconfig.so\nleak:libpango-1.0.so\nleak:libpangoft2-1.0.so\nleak:libpangocairo-1.0.so\n"
         "leak:libcairo.so\nleak:libharfbuzz.so\nleak:libX11.so\nleak:libatk-1.0.so\nleak:libatk-bridge-2.0.so\n"
         "leak:libatspi.so\nleak:libdbus-1.so\nleak:libgdk_pixbuf-2.0.so\n";
}
