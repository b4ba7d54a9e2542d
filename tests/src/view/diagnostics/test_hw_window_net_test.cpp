// "Test HW" end to end: the window runs modally under the display in a private network namespace and
// polls the debug status and the production-test mode of a simulated K7 adapter every second; ticking
// "Prod Test" writes the mode and restarts the adapter (restart waits shortened), with no poll until
// the adapter is back. Each simulated station records what it was asked, so a request that reached
// another adapter fails the test.
//
// This program has a main() of its own: it enters the namespace, then starts wxWidgets on the display.
#include <gtest/gtest.h>

#include <wx/checkbox.h>
#include <wx/msgdlg.h>
#include <wx/stattext.h>
#include <wx/timer.h>

#include <deque>
#include <string>
#include <thread>
#include <vector>

#include "ParamDescriptorLib.h"
#include "TestHWWnd.h"
#include "TreeServices.h"
#include "src/app_engine/src/core/transactions/txn_test_support.h"
#include "src/view/main/frame_custom_net_fixture.h"
#include "src/view/windows/settings/param_window_driver.h"
#include "support/netns_wx_main.h"

namespace enginetest {
namespace {

using settingstest::KeepScreenshot;
using settingstest::RunModal;

constexpr uint16_t kGetDebug = simadapter::SimStationServices::kGetDebug;
const t_param kProdTest = static_cast<t_param>(64);

// The restart's pause while the adapter goes down, halved (long enough for the window's one-second
// timer to fire meanwhile); the login after it waits on the real clock for the simulated adapter.
class ShortRestartWaits : public ITreeWaits {
 public:
  long long NowSeconds() override {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
  }
  void SleepMs(int ms) override { std::this_thread::sleep_for(std::chrono::milliseconds(ms / 2)); }
  void SafeYield() override {
    if (wxTheApp) wxSafeYield(nullptr, true);
  }
  void BusyCursor(bool) override {}
};

// Boxes answered OK, yes/no questions from a queue (empty: No), all recorded.
class Dialogs : public settingstest::ScriptedDialogs {
 public:
  std::deque<bool> yes;
  std::vector<std::string> questions;

 protected:
  int Enter(wxDialog* dialog) override {
    auto* box = dynamic_cast<wxMessageDialog*>(dialog);
    if (box && (box->GetMessageDialogStyle() & wxYES_NO)) {
      questions.push_back((box->GetTitle() + "|" + box->GetMessage()).ToStdString(wxConvUTF8));
      const bool answer = !yes.empty() && yes.front();
      if (!yes.empty()) yes.pop_front();
      return answer ? wxID_YES : wxID_NO;
    }
    return ScriptedDialogs::Enter(dialog);
  }
};

class TestHWNet : public ViewFrameCustomNet {
 protected:
  void SetUp() override {
    ViewFrameCustomNet::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    SetTreeWaitsForTesting(&waits);
  }
  void TearDown() override {
    SetTreeWaitsForTesting(nullptr);
    ViewFrameCustomNet::TearDown();
  }
  static TreeItem ItemOf(const Mac& m) {
    engine_app::tS_DiscoveredSTA s;
    std::memcpy(s.mac, m.data(), 6);
    return TreeItem(s);
  }
  size_t Seen(const Mac& m, uint16_t type) {
    size_t n = 0;
    for (const simadapter::Seen& s : Sim().Log()) n += s.station == m && s.type == type && !s.repeat;
    return n;
  }
  uint16_t Index(t_param p) { return txntest::DescriptorOf(PARAM_CHANNEL_K7, p, K7Revision()).flashIndex; }
  Bytes Flash(t_param p) {
    Bytes raw;
    EXPECT_TRUE(devices_.Stored(kK7, Index(p), &raw)) << p;
    return raw;
  }
  void SetStatus(const Bytes& status) {
    servicesPtr->Configure(kK7, [&](simadapter::SimStationState& s) { s.debug_status = status; });
  }
  static wxString Text(TestHWWnd& w, long id) {
    auto* t = dynamic_cast<wxStaticText*>(w.FindWindow(id));
    return t ? t->GetLabel() : wxString("<none>");
  }
  static wxCheckBox* Box(TestHWWnd& w) { return dynamic_cast<wxCheckBox*>(w.FindWindow(TestHWWnd::ID_CHECKBOX1)); }
  // Ticks or clears the box as a click does: the value changes, then its event.
  static void Toggle(TestHWWnd& w, bool on) {
    wxCheckBox* box = Box(w);
    ASSERT_NE(box, nullptr);
    box->SetValue(on);
    wxCommandEvent event(wxEVT_CHECKBOX, box->GetId());
    event.SetEventObject(box);
    event.SetInt(on ? 1 : 0);
    box->ProcessWindowEvent(event);
  }

  ShortRestartWaits waits;
  Dialogs dialogs;
};

// Runs first: a modal loop after the fixture's frame went away can meet what it left behind.
// Without a running engine the window never polls and the box cannot be changed.
TEST(TestHWWithoutEngine, RefusedWithoutPolling) {
  testsupport::ScratchDir dir;
  SettingsStore::SetPathsForTesting(dir.file("user/Corvanta.conf"), dir.file("etc/Corvanta.conf"));
  ASSERT_EQ(engine_app::Engine::Current(), nullptr);
  Dialogs dialogs;
  engine_app::tS_DiscoveredSTA station;
  TreeItem item(station);
  {
    TestHWWnd window(&item, nullptr);
    int ticks = 0;
    window.Bind(wxEVT_TIMER, [&](wxTimerEvent& e) {
      ++ticks;
      e.Skip();
    });
    RunModal(window, [&] {
      ASSERT_TRUE(settingstest::WaitFor([&] { return ticks >= 2; }));
      EXPECT_EQ(window.PollsForTesting(), 0u);
      auto* box = dynamic_cast<wxCheckBox*>(window.FindWindow(TestHWWnd::ID_CHECKBOX1));
      box->SetValue(true);
      wxCommandEvent event(wxEVT_CHECKBOX, box->GetId());
      event.SetEventObject(box);
      box->ProcessWindowEvent(event);
      dialogs.yes = {true};
      settingstest::CloseBox(&window);
    });
  }
  EXPECT_EQ(dialogs.Boxes(), std::vector<std::string>{"Cannot change parameter"});
  EXPECT_EQ(dialogs.questions.size(), 1u);
  SettingsStore::SetPathsForTesting("", "");
}

TEST_F(TestHWNet, FieldsFromEveryPoll) {
  // 12 bytes: temperature 45, MII 1 and 0, tracker 2, a measured period of 0xFFFFFFFF, exact 10000.
  SetStatus({45, 1, 0, 2, 0xFF, 0xFF, 0xFF, 0xFF, 0x10, 0x27, 0, 0});
  TreeItem item = ItemOf(kK7);
  TestHWWnd window(&item, frame);
  EXPECT_EQ(window.GetTitle(), "Test HW");
  RunModal(window, [&] {
    // The first poll ran at construction.
    EXPECT_EQ(Text(window, TestHWWnd::ID_STATICTEXT3), "45");
    EXPECT_EQ(Text(window, TestHWWnd::ID_STATICTEXT4), "0");
    EXPECT_EQ(Text(window, TestHWWnd::ID_STATICTEXT6), "2");
    EXPECT_EQ(Text(window, TestHWWnd::ID_STATICTEXT8), "-1");
    EXPECT_EQ(Text(window, TestHWWnd::ID_STATICTEXT10), "10000");
    EXPECT_EQ(Text(window, TestHWWnd::ID_STATICTEXT12), "1");
    EXPECT_EQ(Text(window, TestHWWnd::ID_STATICTEXT14), "0");
    for (long id : {TestHWWnd::ID_STATICTEXT16, TestHWWnd::ID_STATICTEXT18, TestHWWnd::ID_STATICTEXT20,
                    TestHWWnd::ID_STATICTEXT22})
      EXPECT_EQ(Text(window, id), "");
    EXPECT_FALSE(Box(window)->GetValue());
    // The next polls: a full status and the mode on.
    SetStatus({46, 0, 1, 3, 1, 0, 0, 0, 2, 0, 0, 0, 1, 0, 1, 0, 2});
    ASSERT_TRUE(devices_.Preset(kK7, Index(kProdTest), {1}));
    const size_t before = Seen(kK7, kGetDebug);
    ASSERT_TRUE(settingstest::WaitFor([&] { return Seen(kK7, kGetDebug) >= before + 2; }));
    ASSERT_TRUE(settingstest::WaitFor([&] { return Text(window, TestHWWnd::ID_STATICTEXT4) == "2"; }));
    EXPECT_EQ(Text(window, TestHWWnd::ID_STATICTEXT3), "46");
    EXPECT_EQ(Text(window, TestHWWnd::ID_STATICTEXT8), "1");
    EXPECT_EQ(Text(window, TestHWWnd::ID_STATICTEXT16), "1");
    EXPECT_EQ(Text(window, TestHWWnd::ID_STATICTEXT18), "0");
    EXPECT_EQ(Text(window, TestHWWnd::ID_STATICTEXT20), "1");
    EXPECT_EQ(Text(window, TestHWWnd::ID_STATICTEXT22), "0");
    ASSERT_TRUE(settingstest::WaitFor([&] { return Box(window)->GetValue(); }));
    KeepScreenshot(&window, "test_hw_window");
    // A failed read leaves every field as it was.
    servicesPtr->Configure(kK7, [](simadapter::SimStationState& s) { s.debug_status.clear(); });
    const size_t now = Seen(kK7, kGetDebug);
    ASSERT_TRUE(settingstest::WaitFor([&] { return Seen(kK7, kGetDebug) >= now + 2; }));
    EXPECT_EQ(Text(window, TestHWWnd::ID_STATICTEXT3), "46");
    // Closing with the box ticked asks; No keeps the window and its poll, Yes closes it.
    dialogs.yes = {false, true};
    settingstest::CloseBox(&window);
    EXPECT_TRUE(window.IsModal());
    EXPECT_TRUE(window.PollRunningForTesting());
    settingstest::CloseBox(&window);
  });
  EXPECT_EQ(dialogs.questions,
            (std::vector<std::string>(2, "Warning|Adaptor buttons and leds will not work when 'Prod Test' is enabled. "
                                         "Do you want to continue?")));
  EXPECT_EQ(Seen(kK3, kGetDebug), 0u);
}

TEST_F(TestHWNet, ProdTestWritesRestartsAndNoPollMeanwhile) {
  TreeItem item = ItemOf(kK7);
  TestHWWnd window(&item, frame);
  int ticks = 0;
  window.Bind(wxEVT_TIMER, [&](wxTimerEvent& e) {
    ++ticks;
    e.Skip();
  });
  RunModal(window, [&] {
    for (bool on : {true, false}) {
      SCOPED_TRACE(on);
      const size_t restarts0 = restarts->Restarts(kK7);
      const size_t polls = window.PollsForTesting();
      const int ticks0 = ticks;
      Toggle(window, on);
      EXPECT_EQ(Flash(kProdTest), Bytes{uint8_t(on ? 1 : 0)});
      EXPECT_EQ(restarts->Restarts(kK7), restarts0 + 1);
      // The restart has ended when the click's handler returns: no poll came in between, though the
      // restart's waits ran the event loop for over a second.
      EXPECT_GT(ticks, ticks0);
      EXPECT_EQ(window.PollsForTesting(), polls);
      EXPECT_TRUE(dialogs.Boxes().empty());
      // Polling goes on afterwards.
      ASSERT_TRUE(settingstest::WaitFor([&] { return window.PollsForTesting() > polls; }));
    }
    // The box is clear: closing asks nothing.
    settingstest::CloseBox(&window);
  });
  EXPECT_TRUE(dialogs.questions.empty());
  EXPECT_EQ(Seen(kK3, kGetDebug), 0u);
  EXPECT_EQ(restarts->Restarts(kK3), 0u);
}

TEST_F(TestHWNet, ARefusedItemNeverPollsNorWrites) {
  // The K7 adapter is authenticated; the window is opened for the K3 adapter.
  TreeItem item = ItemOf(kK3);
  TestHWWnd window(&item, frame);
  int ticks = 0;
  window.Bind(wxEVT_TIMER, [&](wxTimerEvent& e) {
    ++ticks;
    e.Skip();
  });
  const Bytes flash = Flash(kProdTest);
  RunModal(window, [&] {
    ASSERT_TRUE(settingstest::WaitFor([&] { return ticks >= 3; }));
    EXPECT_EQ(window.PollsForTesting(), 0u);
    EXPECT_EQ(Text(window, TestHWWnd::ID_STATICTEXT3), "");
    EXPECT_EQ(Text(window, TestHWWnd::ID_STATICTEXT4), "");
    Toggle(window, true);
    EXPECT_EQ(dialogs.Boxes(), std::vector<std::string>{"Cannot change parameter"});
    dialogs.yes = {true};
    settingstest::CloseBox(&window);
  });
  EXPECT_EQ(Seen(kK3, kGetDebug), 0u);
  EXPECT_EQ(Flash(kProdTest), flash);
  EXPECT_EQ(restarts->Restarts(kK7), 0u);
  EXPECT_EQ(restarts->Restarts(kK3), 0u);
}

}  // namespace
}  // namespace enginetest

int main(int argc, char** argv) { return testsupport::RunNetnsWxTests(argc, argv); }
