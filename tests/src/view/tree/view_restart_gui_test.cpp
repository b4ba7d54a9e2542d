// Restart with reconnection and the threaded parameter write, against a scripted engine on an injected
// clock: no adapter, a refused command, an adapter back after 45 s on an external-memory K7 board and
// on an ordinary one, the kept password tried only once the adapter is seen again, the busy text of
// both operations; the parameter write's results and its progress dialog while the worker runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include <wx/app.h>
#include <wx/stattext.h>
#include <wx/toplevel.h>

#include "AppEnv.h"
#include "AuthHelper.h"
#include "PersistenceHelper.h"
#include "RestartHelper.h"
#include "SettingsStore.h"
#include "support/test_paths.h"
#include "tree_test_fakes.h"

namespace {

using treetest::ScopedFakes;

const char kMac[] = "02:16:0a:00:00:02";
const uint8_t kMacBytes[6] = {0x02, 0x16, 0x0A, 0, 0, 0x02};

// Every static text of the open top-level windows.
void CollectTexts(wxWindow* w, std::vector<std::string>& out) {
  if (auto* t = dynamic_cast<wxStaticText*>(w)) out.push_back(t->GetLabel().ToStdString());
  for (wxWindow* child : w->GetChildren()) CollectTexts(child, out);
}
std::vector<std::string> OpenTexts() {
  std::vector<std::string> out;
  for (wxWindow* w : wxTopLevelWindows)
    if (w->IsShown() && !w->IsBeingDeleted()) CollectTexts(w, out);
  return out;
}

class ViewRestartGuiTest : public testing::Test {
 protected:
  void SetUp() override {
    SettingsStore::SetPathsForTesting(dir.file("Corvanta.conf"), dir.file("global.conf"));
    env = AppEnv::GetInstance();
    fakes.wrapper.authenticated = kMac;
    // A remote version-1 adapter, alive until the restart and again from `backAtMs` on.
    fakes.wrapper.stations = [this] {
      engine_app::tS_DiscoveredSTA s;
      std::memcpy(s.mac, kMacBytes, 6);
      s.mmv = engine_app::L2_CONFIG_PROTOCOL_V1;
      s.alive = !down || fakes.waits.nowMs.load() >= backAtMs;
      return std::vector<engine_app::tS_DiscoveredSTA>{s};
    };
    fakes.engine.restart = [this] { return Down(); };
    fakes.engine.factoryReset = [this] { return Down(); };
    fakes.engine.login = [this](const uint8_t (&)[6], const std::string& pw) {
      if (pw != AuthHelper::kFixedDefaultPassword) return 3;
      fakes.wrapper.authenticated = kMac;
      return 1;
    };
  }
  void TearDown() override {
    AuthHelper::Destroy();
    PersistenceHelper::Destroy();
    RestartHelper::Destroy();
    ChangeParamHelper::Destroy();
    AppEnv::ReleaseInstance();
    SettingsStore::SetPathsForTesting("", "");
  }
  // The adapter accepts the command and goes away for `downMs` (counted from the command).
  int Down() {
    textsDuringCommand = OpenTexts();
    down = true;
    fakes.wrapper.authenticated.clear();
    backAtMs = fakes.waits.nowMs.load() + downMs;
    return commandResult;
  }

  testsupport::ScratchDir dir;
  AppEnv* env = nullptr;
  ScopedFakes fakes;
  bool down = false;
  long long downMs = 0, backAtMs = 0;
  int commandResult = 1;
  std::vector<std::string> textsDuringCommand;
};

TEST_F(ViewRestartGuiTest, NoAdapterFalseAtOnceWithoutThePause) {
  fakes.wrapper.authenticated.clear();
  EXPECT_FALSE(RestartHelper::GetInstance()->Restart());
  EXPECT_EQ(fakes.waits.slept, 0);
  EXPECT_EQ(fakes.engine.restarts, 0);
  fakes.wrapper.authenticated = kMac;
  fakes.wrapper.boardReadable = false;  // the board cannot be read: the same
  EXPECT_FALSE(RestartHelper::GetInstance()->FactoryReset());
  EXPECT_EQ(fakes.waits.slept, 0);
  EXPECT_EQ(fakes.engine.resets, 0);
}

TEST_F(ViewRestartGuiTest, RefusedCommandFalseAfterThePauseNoLogin) {
  commandResult = 2;
  EXPECT_FALSE(RestartHelper::GetInstance()->Restart());
  EXPECT_EQ(fakes.engine.restarts, 1);
  EXPECT_EQ(fakes.waits.slept, 2000);
  EXPECT_TRUE(fakes.engine.logins.empty());
  EXPECT_EQ(fakes.waits.busy, 0);  // the busy cursor is off again
}

struct BackCase {
  const char* name;
  bool extmem;
  long long downMs;
  bool loggedIn;
};

TEST_F(ViewRestartGuiTest, AdapterBackAfter45sLoggedInOnlyWithinItsWindow) {
  for (const BackCase& c : {BackCase{"external-memory K7 board", true, 2000 + 45000, true},
                            BackCase{"ordinary adapter", false, 2000 + 45000, false},
                            BackCase{"ordinary adapter back after 10 s", false, 2000 + 10000, true}}) {
    SCOPED_TRACE(c.name);
    fakes.wrapper.authenticated = kMac;
    fakes.wrapper.extmem = c.extmem;
    fakes.engine.logins.clear();
    down = false;
    downMs = c.downMs;
    const long long start = fakes.waits.nowMs.load();
    EXPECT_TRUE(RestartHelper::GetInstance()->Restart());  // true both times
    EXPECT_EQ(fakes.wrapper.authenticated, c.loggedIn ? kMac : "");
    const long long took = fakes.waits.nowMs.load() - start;
    if (c.loggedIn) {
      EXPECT_EQ(fakes.engine.logins.back(), AuthHelper::kFixedDefaultPassword);
      EXPECT_EQ(took, c.downMs);  // one-second steps until the adapter is seen again
    } else {
      EXPECT_TRUE(fakes.engine.logins.empty());  // never seen alive within 20 s
      EXPECT_EQ(took, 2000 + 20000);
    }
    EXPECT_GT(fakes.waits.yields, 0);
  }
}

// After a restart the adapter is logged in to with the password of its last login. While it is not
// seen alive again, each try waits the login's second instead of asking the engine, which would refuse
// at once and be asked again in a loop that keeps the processor busy.
TEST_F(ViewRestartGuiTest, KeptPasswordTriedOnlyOnceTheAdapterIsSeenAgain) {
  downMs = 2000 + 5000;
  int asked = 0, askedWhileGone = 0;
  fakes.engine.reauth = [&](const uint8_t (&)[6]) {
    ++asked;
    if (fakes.waits.nowMs.load() < backAtMs) {
      ++askedWhileGone;
      fakes.waits.nowMs += 1;  // a refused login takes its moment
      return 3;
    }
    fakes.wrapper.authenticated = kMac;
    return 1;
  };
  const long long start = fakes.waits.nowMs.load();
  EXPECT_TRUE(RestartHelper::GetInstance()->Restart());
  EXPECT_EQ(fakes.wrapper.authenticated, kMac);
  EXPECT_EQ(askedWhileGone, 0);
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(fakes.waits.nowMs.load() - start, downMs);  // one-second steps until it is seen again
  EXPECT_TRUE(fakes.engine.logins.empty());             // no other password tried
}

TEST_F(ViewRestartGuiTest, BothOperationsShowTheSameBusyText) {
  downMs = 3000;
  EXPECT_TRUE(RestartHelper::GetInstance()->FactoryReset());
  EXPECT_EQ(fakes.engine.resets, 1);
  EXPECT_EQ(fakes.engine.restarts, 0);
  EXPECT_NE(std::find(textsDuringCommand.begin(), textsDuringCommand.end(), "Restarting adapter, please wait..."),
            textsDuringCommand.end());
  textsDuringCommand.clear();
  down = false;
  fakes.wrapper.authenticated = kMac;
  EXPECT_TRUE(RestartHelper::GetInstance()->Restart());
  EXPECT_NE(std::find(textsDuringCommand.begin(), textsDuringCommand.end(), "Restarting adapter, please wait..."),
            textsDuringCommand.end());
  // Gone once the call returned.
  std::vector<std::string> after = OpenTexts();
  EXPECT_EQ(std::find(after.begin(), after.end(), "Restarting adapter, please wait..."), after.end());
}

TEST_F(ViewRestartGuiTest, ParameterWriteResultsAndTheProgressWhileTheWorkerRuns) {
  std::atomic<bool> release{false};
  std::string written;
  fakes.engine.setParam = [&](const t_param& p, const std::string& v) {
    // Holds the worker until the GUI thread has pulsed the dialog a few times.
    while (!release.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    written = v;
    return p == statinfo_user_sta_hfid ? 1 : 2;
  };
  // Released after three pulses, or after a minute without them (the check below then fails).
  std::thread releaser([&] {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (fakes.waits.sleeps < 3 && std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    release = true;
  });
  const std::string name(64, 'n');
  EXPECT_EQ(ChangeParamHelper::GetInstance()->U8ParamString(statinfo_user_sta_hfid, name), 1);
  releaser.join();
  EXPECT_EQ(written, name);
  EXPECT_GE(fakes.waits.sleeps, 3);  // 500 ms steps while the worker ran
  EXPECT_EQ(fakes.waits.busy, 0);

  release = true;
  for (int code : {0, 2}) {
    fakes.engine.setParam = [code](const t_param&, const std::string&) { return code; };
    EXPECT_EQ(ChangeParamHelper::GetInstance()->U8ParamString(statinfo_user_sta_hfid, "x"), code);
  }
  // No worker thread: 2 at once, no dialog, no wait.
  const int sleeps = fakes.waits.sleeps;
  ParamWriteWorker::FailNextThreadStartForTesting();
  EXPECT_EQ(ChangeParamHelper::GetInstance()->U8ParamString(statinfo_user_sta_hfid, name), 2);
  EXPECT_EQ(fakes.waits.sleeps, sleeps);
  EXPECT_EQ(fakes.waits.busy, 0);
}

}  // namespace
