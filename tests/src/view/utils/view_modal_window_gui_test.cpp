// The modal-window base on a real display: the codes ShowModal returns, the other windows disabled
// while it runs and enabled again afterwards, and the ways a modal run ends.
#include <gtest/gtest.h>

#include <functional>

#include <wx/app.h>
#include <wx/timer.h>

#include "support/wx_test_support.h"
#include "wxModalWindow.h"

namespace {

// Each test gets a fresh, shown main frame set as the app's top window, which a parentless modal
// window falls back to.
class ViewModalWindowGuiTest : public testing::Test {
 protected:
  void SetUp() override {
    main = new wxFrame(nullptr, wxID_ANY, "main");
    main->Show();
    wxTheApp->SetTopWindow(main);
  }
  void TearDown() override {
    wxTheApp->SetTopWindow(nullptr);
    main->Destroy();
    wxTheApp->ProcessIdle();  // let the frame go now
  }

  // Runs `step` inside the modal loop once it is running; a watchdog ends a run that nobody ends.
  int RunModal(wxModalWindow& window, std::function<void()> step) {
    // After 5 s the watchdog ends the run with -99, so a step that never ends it fails the test
    // instead of hanging. The timer dies when this call returns.
    wxTimer watchdog;
    watchdog.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
      ADD_FAILURE() << "modal run was not ended";
      window.EndModal(-99);
    });
    watchdog.StartOnce(5000);
    // CallAfter only queues the step. The event loop that ShowModal starts next serves it, so the
    // step runs inside the modal run.
    main->CallAfter(step);
    return window.ShowModal();
  }

  wxFrame* main = nullptr;
};

TEST_F(ViewModalWindowGuiTest, EndModalReturnsTheCodeAndReenablesTheOthers) {
  wxModalWindow window(main, wxID_ANY, "modal");
  EXPECT_FALSE(window.IsModal());
  // A window that has never run modally reports code 0.
  EXPECT_EQ(window.GetReturnCode(), 0);
  bool seenModal = false, mainDisabled = false, selfEnabled = false;
  int nested = -1;
  int code = RunModal(window, [&] {
    seenModal = window.IsModal();
    mainDisabled = !main->IsEnabled();
    selfEnabled = window.IsEnabled() && window.IsShown();
    // Setting 3 first makes the nested ShowModal's result distinguishable from the 7 that ends the
    // run.
    window.SetReturnCode(3);
    nested = window.ShowModal();  // already modal: the current code, no second loop
    window.EndModal(7);
  });
  EXPECT_EQ(code, 7);
  EXPECT_TRUE(seenModal);
  EXPECT_TRUE(mainDisabled);
  EXPECT_TRUE(selfEnabled);
  EXPECT_EQ(nested, 3);
  EXPECT_TRUE(main->IsEnabled());
  EXPECT_FALSE(window.IsModal());
  EXPECT_FALSE(window.IsShown());
  EXPECT_EQ(window.GetReturnCode(), 7);
}

TEST_F(ViewModalWindowGuiTest, HidingEndsWithCancelAndReenablesTheOthers) {
  wxModalWindow window(main, wxID_ANY, "modal");
  int code = RunModal(window, [&] { window.Show(false); });
  EXPECT_EQ(code, wxID_CANCEL);
  EXPECT_EQ(code, 5101);
  EXPECT_TRUE(main->IsEnabled());
  EXPECT_FALSE(window.IsModal());
}

TEST_F(ViewModalWindowGuiTest, ClosingWhileModalEndsTheRunInsteadOfDestroyingTheWindow) {
  wxModalWindow window(main, wxID_ANY, "modal");
  int code = RunModal(window, [&] { window.Close(); });
  EXPECT_EQ(code, wxID_CANCEL);
  // Idle processing runs pending deletions, so a window that Close had queued for deletion would
  // be deleted here while still on the stack.
  wxTheApp->ProcessIdle();
  EXPECT_FALSE(wxPendingDelete.Member(&window));  // still alive on this stack
  EXPECT_TRUE(main->IsEnabled());
}

TEST_F(ViewModalWindowGuiTest, ShownAgainAfterItEnded) {
  wxModalWindow window(main, wxID_ANY, "modal");
  // The same window can run modally again after EndModal, and each run returns its own code.
  EXPECT_EQ(RunModal(window, [&] { window.EndModal(wxID_OK); }), wxID_OK);
  EXPECT_EQ(RunModal(window, [&] { window.EndModal(42); }), 42);
  EXPECT_TRUE(main->IsEnabled());
}

TEST_F(ViewModalWindowGuiTest, EndModalOnAWindowNeverShownModallyOnlyStoresTheCode) {
  const int assertsBefore = testsupport::WxAssertCount();
  wxModalWindow window(main, wxID_ANY, "modal");
  // With no modal run, EndModal stores the code and raises one wx assertion. It neither shows the
  // window nor disables the main frame.
  window.EndModal(7);
  EXPECT_EQ(window.GetReturnCode(), 7);
  EXPECT_FALSE(window.IsModal());
  EXPECT_FALSE(window.IsShown());
  EXPECT_EQ(testsupport::WxAssertCount(), assertsBefore + 1);
  EXPECT_EQ(testsupport::LastWxAssert(), "wxModalWindow is not modal");
  EXPECT_TRUE(main->IsEnabled());
}

TEST_F(ViewModalWindowGuiTest, WindowWithoutParentTakesTheTopWindow) {
  wxModalWindow window;
  ASSERT_TRUE(window.Create(nullptr, wxID_ANY, "orphan"));
  EXPECT_EQ(window.GetParent(), nullptr);
  wxWindow* parentSeen = nullptr;
  // Created without a parent, the window has main, the top window, as its parent once ShowModal is
  // running.
  EXPECT_EQ(RunModal(window, [&] {
              parentSeen = window.GetParent();
              window.EndModal(1);
            }),
            1);
  EXPECT_EQ(parentSeen, main);
}

TEST_F(ViewModalWindowGuiTest, InitResetsTheState) {
  wxModalWindow window(main, wxID_ANY, "modal");
  window.SetReturnCode(9);
  // Init brings the return code back to 0 and leaves the window not modal, undoing
  // SetReturnCode(9).
  window.Init();
  EXPECT_EQ(window.GetReturnCode(), 0);
  EXPECT_FALSE(window.IsModal());
}

}  // namespace
