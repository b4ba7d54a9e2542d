// A fixture for one parameter window over a container the test loads: set and read parameters, open
// the window as the main frame opens it (helper, UpdateView, ShowModal), run steps in its loop and press
// OK; every dialog is answered, and a wxWidgets assertion during the case fails it.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "CustomParamContainer.h"
#include "caps_ethernet_test_support.h"
#include "param_window_driver.h"
#include "support/wx_test_support.h"

namespace settingstest {

template <typename Wnd, typename Helper>
class HelperWindowTest : public testing::Test {
 protected:
  void TearDown() override { EXPECT_EQ(testsupport::WxAssertCount(), asserts) << testsupport::LastWxAssert(); }
  template <typename T>
  void Set(t_param p, T v) {
    ASSERT_TRUE(box.SetParamValue(p, v)) << p;
  }
  template <typename T>
  T Stored(t_param p) {
    return StoredValue<T>(box, p);
  }
  // Opens the window, runs `steps` in its loop, keeps a screenshot named `shot` (if any), then OK.
  void OpenAndOk(const std::function<void(Wnd&)>& steps, const std::string& shot = "") {
    Wnd wnd(nullptr, &helper, -1);
    helper.UpdateView();
    bool closed = false;
    RunModal(wnd, [&] {
      steps(wnd);
      if (!shot.empty()) KeepScreenshot(&wnd, shot);
      Click(wnd.GetOkButton());
      closed = !wnd.IsShown();
    });
    EXPECT_TRUE(closed);
  }
  const int asserts = testsupport::WxAssertCount();
  CustomParamContainer box;
  Helper helper;
  ScriptedDialogs dialogs;
};

}  // namespace settingstest
