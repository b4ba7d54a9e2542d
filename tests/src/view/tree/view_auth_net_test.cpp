// Device login against simulated adapters in a private network namespace, through the running engine:
// the local adapter only ever with the fixed phrase; remote version-1 adapters across saved passwords,
// guess levels and persistence modes, the passwords tried in order as the simulated adapter's log
// names them, the prompt answered through the dialog hook; a version-2 adapter; an adapter not seen
// alive; a second login started while the first one's prompt is open; a restarted adapter logged in
// again once it answers, and still the one logged in once discovery has heard it again, back after a
// short or a long silence; and the adapter name written on the worker thread behind the progress
// dialog.
//
// This program has a main() of its own: it enters the namespace, then starts wxWidgets on the display
// (the prompt is a real text-entry dialog).
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/init.h>
#include <wx/log.h>
#include <wx/modalhook.h>
#include <wx/textdlg.h>

#include "AppEnv.h"
#include "AuthHelper.h"
#include "IEngineWrapper.h"
#include "PersistenceHelper.h"
#include "RestartHelper.h"
#include "SettingsStore.h"
#include "TreeServices.h"
#include "common_ui.h"
#include "src/app_engine/src/interface/engine_net_fixture.h"
#include "support/simadapter/sim_restart.h"
#include "support/test_paths.h"
#include "utils.h"
#include "support/netns_wx_main.h"

namespace enginetest {
namespace {

using namespace std::chrono_literals;

const Mac kLocal = {0x02, 0x16, 0x0A, 0, 0, 0x01};   // MII interface: the local adapter
const Mac kRemote = {0x02, 0x16, 0x0A, 0, 0, 0x02};  // power line, version 1
const Mac kV2 = {0x02, 0x16, 0x0A, 0, 0, 0x03};      // power line, version 2
const Mac kAbsent = {0x02, 0x16, 0x0A, 0, 0, 0x09};  // never answers
constexpr uint32_t kK3Rev = 33994, kK7Rev = 12538;
const std::string kFixed = AuthHelper::kFixedDefaultPassword;
const std::string kTyped = "typed-by-the-user-42";
const std::string kSaved = "saved-earlier-pw-77";

// The waits in use, counting those that take time: sleeps, pending events run, work waited for.
class CountedWaits : public ITreeWaits {
 public:
  int waited = 0;

  long long NowSeconds() override { return m_real->NowSeconds(); }
  void SleepMs(int ms) override {
    ++waited;
    m_real->SleepMs(ms);
  }
  void SafeYield() override {
    ++waited;
    m_real->SafeYield();
  }
  void BusyCursor(bool on) override { m_real->BusyCursor(on); }
  void RunRepainting(const std::function<void()>& work) override {
    ++waited;
    m_real->RunRepainting(work);
  }

 private:
  ITreeWaits* m_real = TreeWaits();
};

// Answers the password prompt as the user would: the text typed, OK or Cancel. It can start a second
// login while the prompt is open.
class PromptAnswerer : public wxModalDialogHook {
 public:
  PromptAnswerer() { Register(); }
  ~PromptAnswerer() override { Unregister(); }
  int answer = wxID_OK;
  std::string typed;
  std::vector<wxString> captions;
  bool nestedLogin = false;
  int nestedResult = -1;
  int nestedWaits = -1;  // the waits the second login took

 protected:
  int Enter(wxDialog* dialog) override {
    captions.push_back(dialog->GetTitle());
    if (nestedLogin) {
      uint8_t local[6];
      std::memcpy(local, kLocal.data(), 6);
      CountedWaits waits;
      SetTreeWaitsForTesting(&waits);
      nestedResult = AuthHelper::GetInstance()->Authenticate(local);
      SetTreeWaitsForTesting(nullptr);
      nestedWaits = waits.waited;
    }
    if (auto* entry = dynamic_cast<wxTextEntryDialog*>(dialog))
      if (answer == wxID_OK) entry->SetValue(wxString::FromUTF8(typed));
    return answer;
  }
  void Exit(wxDialog*) override {}
};

// The prompt the main-frame owner registers.
bool Prompt(void*, std::string& out) {
  wxString entered;
  if (!common_ui::TextEntryDlg("Please enter the password", "Device Password", wxEmptyString, entered)) return false;
  if (entered.empty()) return false;
  out = utils::tostdString(entered);
  return true;
}

class ViewAuthNet : public EngineNetBase {
 protected:
  void SetUp() override {
    EngineNetBase::SetUp();
    if (IsSkipped()) return;
    SettingsStore::SetPathsForTesting(dir.file("user/Corvanta.conf"), dir.file("etc/Corvanta.conf"));
    env = AppEnv::GetInstance();
    AuthHelper::GetInstance()->setPasswordPrompt(&Prompt, nullptr);
    MakeSegments("vau", {{{kLocal, "Desk", "local-device-pw-0001", simadapter::kChipWordK7, kK7Rev, 0, 1},
                          {kRemote, "Attic", "remote-device-pw-0002", simadapter::kChipWordK3, kK3Rev, 3, 1},
                          {kV2, "Garage", "v2-device-pw-000003", simadapter::kChipWordK7, kK7Rev, 3, 2}}});
    StartEngine(nullptr);
    ASSERT_TRUE(sink_.WaitUntil(
        [](const std::vector<RecordingSink::Event>& ev) {
          return RecordingSink::Count(ev, "connected", kLocal) > 0 && RecordingSink::Count(ev, "connected", kRemote) > 0 &&
                 RecordingSink::Count(ev, "connected", kV2) > 0;
        },
        10s));
    uint8_t mac[6];
    ToArray(kRemote, mac);
    ASSERT_TRUE(engine_->GenDPW(mac, derived));
    Sim().SetLoginCandidates({kFixed, derived, kSaved, kTyped, "remote-device-pw-0002"});
  }
  void TearDown() override {
    if (env) {
      RestartHelper::Destroy();
      ChangeParamHelper::Destroy();
      AuthHelper::Destroy();
      PersistenceHelper::Destroy();
      AppEnv::ReleaseInstance();
    }
    EngineNetBase::TearDown();
    SettingsStore::SetPathsForTesting("", "");
  }
  simadapter::SimAdapter& Sim() { return *segments_[0]->sim; }
  void Settings(long mode, long guess) {
    SettingsStore store("Corvanta", "Halvetic");
    store.Write("pers_mode", mode);
    store.Write("guess_level", guess);
  }
  int Login(const Mac& m) {
    uint8_t mac[6];
    ToArray(m, mac);
    return AuthHelper::GetInstance()->Authenticate(mac);
  }
  std::map<std::string, std::string> Saved() {
    std::map<std::string, std::string> all;
    PersistenceHelper::GetInstance()->GetDPWs(all);
    return all;
  }
  // The adapter the engine holds logged in ("" none).
  std::string Authenticated() {
    std::string mac;
    IEngineWrapper* engine = env->GetEngineWrapper();
    return engine->IsAuthenticated() && engine->GetAuthDevice(mac) ? mac : std::string();
  }
  // Waits until the engine has sent `n` more discovery requests to the adapters.
  void WaitForDiscoveryRequests(size_t n) {
    const size_t asked = segments_[0]->discovery->RequestsSeen();
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    while (segments_[0]->discovery->RequestsSeen() < asked + n) {
      ASSERT_LT(std::chrono::steady_clock::now(), deadline) << n << " more discovery requests";
      wxMilliSleep(5);
    }
  }
  // Three more requests: by then discovery has heard a restarted adapter that is back again, and
  // whatever it had to report of its silence before that (gone, and back) has been reported.
  void WaitForDiscoveryToCatchUp() { WaitForDiscoveryRequests(3); }
  // Makes the version-2 adapter the authenticated one, so that the engine's return to the previous
  // station after a refused login goes there, not to the version-1 adapters whose logins are counted.
  void BackToV2() {
    uint8_t mac[6];
    ToArray(kV2, mac);
    ASSERT_EQ(engine_->AuthenticateStation(mac, kFixed), 1);
  }

  testsupport::ScratchDir dir;
  AppEnv* env = nullptr;
  std::string derived;
};

TEST_F(ViewAuthNet, LocalAdapterOnlyWithTheFixedPhraseNeverAPrompt) {
  PromptAnswerer prompt;
  prompt.typed = "local-device-pw-0001";  // would work, but is never asked for
  Settings(2, 3);                          // even with "always ask"
  Sim().ClearLog();
  EXPECT_EQ(Login(kLocal), 1);
  EXPECT_EQ(Sim().LoginPasswords(kLocal), std::vector<std::string>{kFixed});

  Sim().RefuseFactoryPhrase(kLocal, true);
  BackToV2();
  Sim().ClearLog();
  EXPECT_EQ(Login(kLocal), engine_app::Engine::kAuthFailed);  // the engine's code passes through
  EXPECT_EQ(Sim().LoginPasswords(kLocal), std::vector<std::string>{kFixed});
  EXPECT_TRUE(prompt.captions.empty());
  EXPECT_TRUE(Saved().empty());
}

struct RemoteCase {
  const char* name;
  long mode, guess;
  const char* adapterPassword;  // "derived": the MAC-derived one
  bool factoryAccepted;
  const char* saved;            // in memory before the login ("" none)
  int answer;                   // the prompt's button
  int result;
  std::vector<std::string> tried;  // "derived" stands for the MAC-derived password
  const char* savedAfter;          // the memory entry afterwards ("" none; "derived": flagged MAC-derived)
  bool inFileAfterShutdown;
};

TEST_F(ViewAuthNet, RemoteVersion1PasswordsInOrder) {
  const RemoteCase cases[] = {
      {"default accepted", 0, 0, "remote-device-pw-0002", true, "", wxID_OK, 1, {kFixed}, "", false},
      {"level 0, MAC-derived accepted", 0, 0, "derived", false, "", wxID_OK, 1, {kFixed, kFixed, "derived"}, "derived",
       false},
      {"level 0, typed accepted, High", 0, 0, kTyped.c_str(), false, "", wxID_OK, 1,
       {kFixed, kFixed, "derived", kTyped}, kTyped.c_str(), true},
      {"level 1, typed accepted, Medium", 1, 1, kTyped.c_str(), false, "", wxID_OK, 1, {kFixed, kFixed, kTyped},
       kTyped.c_str(), false},
      {"level 2, typed refused", 0, 2, "remote-device-pw-0002", false, "", wxID_OK, 0, {kFixed, "derived", kTyped},
       "", false},
      {"level 3, prompt cancelled", 0, 3, "remote-device-pw-0002", false, "", wxID_CANCEL, AuthHelper::kPromptCancelled,
       {kFixed}, "", false},
      {"level 4 is no level", 0, 4, "remote-device-pw-0002", false, "", wxID_OK, 0, {kFixed}, "", false},
      {"saved accepted", 0, 0, kSaved.c_str(), false, kSaved.c_str(), wxID_OK, 1, {kSaved}, kSaved.c_str(), true},
      {"saved refused is forgotten", 0, 0, "remote-device-pw-0002", false, kSaved.c_str(), wxID_OK, 0, {kSaved}, "",
       false},
      {"None asks even with a saved one; a wrong typed one stays", 2, 0, "remote-device-pw-0002", false, kSaved.c_str(),
       wxID_OK, 0, {kTyped}, kTyped.c_str(), false},
  };
  for (const RemoteCase& c : cases) {
    SCOPED_TRACE(c.name);
    PersistenceHelper::GetInstance()->Clear();
    Settings(c.mode, c.guess);
    Sim().SetDevicePassword(kRemote, std::string(c.adapterPassword) == "derived" ? derived : c.adapterPassword);
    Sim().RefuseFactoryPhrase(kRemote, !c.factoryAccepted);
    if (*c.saved) PersistenceHelper::GetInstance()->SaveDPWinMemory("02:16:0a:00:00:02", c.saved, false);
    BackToV2();
    PromptAnswerer prompt;
    prompt.answer = c.answer;
    prompt.typed = kTyped;
    Sim().ClearLog();

    EXPECT_EQ(Login(kRemote), c.result);
    std::vector<std::string> tried;
    for (const std::string& t : c.tried) tried.push_back(t == "derived" ? derived : t);
    EXPECT_EQ(Sim().LoginPasswords(kRemote), tried);
    const bool prompted = std::find(c.tried.begin(), c.tried.end(), kTyped) != c.tried.end() || c.answer == wxID_CANCEL;
    EXPECT_EQ(prompt.captions.size(), prompted ? 1u : 0u);
    if (!prompt.captions.empty()) {
      EXPECT_EQ(prompt.captions[0], wxString("Device Password"));
    }

    std::map<std::string, std::string> saved = Saved();
    const std::string after = std::string(c.savedAfter) == "derived" ? derived : c.savedAfter;
    if (after.empty()) {
      EXPECT_TRUE(saved.empty());
    } else {
      EXPECT_EQ(saved, (std::map<std::string, std::string>{{"02:16:0a:00:00:02", after}}));
    }
    if (c.result == 1) {
      std::string authenticated;
      ASSERT_TRUE(env->GetEngineWrapper()->GetAuthDevice(authenticated));
      EXPECT_EQ(authenticated, "02:16:0a:00:00:02");
    }
    // What a shutdown writes to the file.
    PersistenceHelper::GetInstance()->SaveInfo();
    SettingsStore store("Corvanta", "Halvetic");
    wxString inFile;
    EXPECT_EQ(store.Read("/Dev/02:16:0a:00:00:02", inFile) && !inFile.empty(), c.inFileAfterShutdown);
    if (c.inFileAfterShutdown) {
      EXPECT_EQ(utils::tostdString(inFile), after);
    }
    PersistenceHelper::GetInstance()->Clear();
  }
}

TEST_F(ViewAuthNet, Version2AdapterWithTheFixedPhraseNothingSaved) {
  PromptAnswerer prompt;
  Settings(0, 3);
  Sim().ClearLog();
  EXPECT_EQ(Login(kV2), 1);
  size_t logins = 0;
  for (const simadapter::Seen& s : Sim().Log()) logins += s.station == kV2 && s.type == 0xA000 && s.mmv == 2;
  EXPECT_GE(logins, 1u);
  EXPECT_TRUE(Sim().LoginPasswords(kV2).empty());  // no version-1 login reached it
  EXPECT_TRUE(prompt.captions.empty());
  EXPECT_TRUE(Saved().empty());
  std::string mac;
  ASSERT_TRUE(env->GetEngineWrapper()->GetAuthDevice(mac));
  EXPECT_EQ(mac, "02:16:0a:00:00:03");
}

TEST_F(ViewAuthNet, AdapterNotAliveCostsOneSecondAndNothingOnTheWire) {
  PromptAnswerer prompt;
  Sim().ClearLog();
  const auto t0 = std::chrono::steady_clock::now();
  EXPECT_EQ(Login(kAbsent), 0);
  EXPECT_GE(std::chrono::steady_clock::now() - t0, 900ms);
  EXPECT_TRUE(Sim().Log().empty());
  EXPECT_TRUE(prompt.captions.empty());
  // The text form reads the MAC in either case.
  EXPECT_EQ(AuthHelper::GetInstance()->Authenticate(std::string("02:16:0A:00:00:09")), 0);
  EXPECT_TRUE(Sim().Log().empty());
}

TEST_F(ViewAuthNet, SecondLoginWhileThePromptIsOpenReturnsAtOnce) {
  Settings(0, 3);
  Sim().RefuseFactoryPhrase(kRemote, true);
  Sim().SetDevicePassword(kRemote, kTyped);
  BackToV2();
  PromptAnswerer prompt;
  prompt.typed = kTyped;
  prompt.nestedLogin = true;
  Sim().ClearLog();
  EXPECT_EQ(Login(kRemote), 1);
  ASSERT_EQ(prompt.captions.size(), 1u);
  EXPECT_EQ(prompt.nestedResult, 0);
  EXPECT_EQ(prompt.nestedWaits, 0) << "the second login waited";
  EXPECT_TRUE(Sim().LoginPasswords(kLocal).empty());  // the second login sent nothing
  EXPECT_EQ(Sim().LoginPasswords(kRemote), (std::vector<std::string>{kFixed, kTyped}));
}

TEST_F(ViewAuthNet, RestartedAdapterLoggedInAgainOnceItAnswers) {
  simadapter::SimRestarts restarts(Sim(), *segments_[0]->discovery, 3000ms);
  restarts.Install();
  Settings(0, 0);
  // While the engine still lists the silent adapter, the fixed phrase goes unanswered and the user is
  // asked; the user cancels and the helper keeps trying.
  PromptAnswerer prompt;
  prompt.answer = wxID_CANCEL;
  ASSERT_EQ(Login(kRemote), 1);  // the adapter takes the fixed phrase
  Sim().ClearLog();
  EXPECT_TRUE(RestartHelper::GetInstance()->Restart());
  const auto returned = std::chrono::steady_clock::now();
  EXPECT_EQ(restarts.Restarts(kRemote), 1u);
  EXPECT_GE(returned, restarts.BackAt(kRemote));  // logged in only once it answered again
  std::string mac;
  ASSERT_TRUE(env->GetEngineWrapper()->GetAuthDevice(mac));
  EXPECT_EQ(mac, "02:16:0a:00:00:02");
  const std::vector<std::string> logins = Sim().LoginPasswords(kRemote);
  ASSERT_FALSE(logins.empty());
  EXPECT_EQ(logins.back(), kFixed);

  // A factory reset comes back the same way.
  EXPECT_TRUE(RestartHelper::GetInstance()->FactoryReset());
  EXPECT_EQ(restarts.FactoryResets(kRemote), 1u);
  mac.clear();
  ASSERT_TRUE(env->GetEngineWrapper()->GetAuthDevice(mac));
  EXPECT_EQ(mac, "02:16:0a:00:00:02");
}

// A version-1 adapter secured with a typed password (it refuses the fixed phrase), persistence None
// (the user is asked at every login): it stays logged in while three new stations join (each is
// queried through a session of its own), and after its restart it is logged in to again with the
// same password, without asking.
TEST_F(ViewAuthNet, SecuredAdapterStaysLoggedInWhileStationsJoinAndAcrossItsRestart) {
  Settings(2, 3);
  Sim().RefuseFactoryPhrase(kRemote, true);
  Sim().SetDevicePassword(kRemote, kTyped);
  BackToV2();
  PromptAnswerer prompt;
  prompt.typed = kTyped;
  ASSERT_EQ(Login(kRemote), 1);
  ASSERT_EQ(prompt.captions.size(), 1u);
  for (uint8_t last : {0x21, 0x22, 0x23}) {
    const Mac joined = {0x02, 0x16, 0x0A, 0, 0, last};
    Sim().AddStation(joined, "newcomer-device-pw-01");
    simadapter::DiscoveryResponder::RespondingStation r;
    r.mac = joined;
    r.hfid = "Newcomer";
    r.interface = 3;
    r.mmv = 1;
    segments_[0]->discovery->AddStation(r);
    ASSERT_TRUE(sink_.WaitUntil(
        [&](const std::vector<RecordingSink::Event>& ev) { return RecordingSink::Count(ev, "connected", joined) > 0; },
        10s))
        << int(last);
    EXPECT_EQ(Authenticated(), "02:16:0a:00:00:02") << int(last);
  }

  simadapter::SimRestarts restarts(Sim(), *segments_[0]->discovery, 1500ms);
  restarts.Install();
  prompt.answer = wxID_CANCEL;  // a prompt now would lose the login
  Sim().ClearLog();
  EXPECT_TRUE(RestartHelper::GetInstance()->Restart());
  EXPECT_EQ(restarts.Restarts(kRemote), 1u);
  EXPECT_EQ(Authenticated(), "02:16:0a:00:00:02");
  EXPECT_EQ(prompt.captions.size(), 1u);  // not asked again
  const std::vector<std::string> logins = Sim().LoginPasswords(kRemote);
  ASSERT_FALSE(logins.empty());
  EXPECT_EQ(logins.back(), kTyped);
  // Nor lost once discovery has heard it again.
  ASSERT_NO_FATAL_FAILURE(WaitForDiscoveryToCatchUp());
  EXPECT_EQ(Authenticated(), "02:16:0a:00:00:02");
}

// Adapter > Restart of a remote adapter: it stays the one logged in, whatever the engine reports of its
// silence and whenever. Back within 1.5 s it answers the restart helper's login before discovery has
// heard it again, and a report of its silence before that login would come just after it. Silent for
// 4 s (longer than the helper's pause and the engine's wait before a silent adapter counts as gone) it
// is reported gone meanwhile, really logged out, and logged in to again once it is back.
struct RestartDowntime {
  const char* name;
  Mac adapter;
  std::chrono::milliseconds downtime;
  bool reportedGone;
};

class ViewAuthRestart : public ViewAuthNet, public ::testing::WithParamInterface<RestartDowntime> {};

TEST_P(ViewAuthRestart, TheRestartedAdapterStaysLoggedIn) {
  const RestartDowntime& c = GetParam();
  const std::string mac = c.adapter == kRemote ? "02:16:0a:00:00:02" : "02:16:0a:00:00:03";
  PromptAnswerer prompt;
  if (c.adapter == kRemote) {
    // Secured: refuses the fixed phrase; the user types its password at the first login only.
    Settings(2, 3);
    Sim().RefuseFactoryPhrase(kRemote, true);
    Sim().SetDevicePassword(kRemote, kTyped);
    BackToV2();
    prompt.typed = kTyped;
  }
  ASSERT_EQ(Login(c.adapter), 1);
  ASSERT_EQ(Authenticated(), mac);
  prompt.answer = wxID_CANCEL;  // a prompt now would lose the login
  const size_t asked = prompt.captions.size();

  simadapter::SimRestarts restarts(Sim(), *segments_[0]->discovery, c.downtime);
  restarts.Install();
  const size_t goneBefore = RecordingSink::Count(sink_.Events(), "disconnected", c.adapter);
  // The restart goes out late in a discovery period (the engine asks every second): the next request
  // finds the adapter down too, and its silence, counted from its last answer before the restart,
  // lasts longer than the engine's wait only just after the restart helper's login. The sleep places
  // the restart within the period; it waits for nothing.
  ASSERT_NO_FATAL_FAILURE(WaitForDiscoveryRequests(1));
  wxMilliSleep(650);
  ASSERT_TRUE(RestartHelper::GetInstance()->Restart());
  EXPECT_EQ(restarts.Restarts(c.adapter), 1u);
  EXPECT_EQ(Authenticated(), mac) << "right after the restart";
  ASSERT_NO_FATAL_FAILURE(WaitForDiscoveryToCatchUp());
  EXPECT_EQ(Authenticated(), mac) << "once discovery has heard the adapter again";
  EXPECT_EQ(prompt.captions.size(), asked);
  if (c.reportedGone) {
    EXPECT_EQ(RecordingSink::Count(sink_.Events(), "disconnected", c.adapter), goneBefore + 1);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Downtimes, ViewAuthRestart,
    ::testing::Values(RestartDowntime{"SecuredVersion1Back1500ms", kRemote, 1500ms, false},
                      RestartDowntime{"Version2Back1500ms", kV2, 1500ms, false},
                      RestartDowntime{"SecuredVersion1Back4s", kRemote, 4000ms, true}),
    [](const ::testing::TestParamInfo<RestartDowntime>& info) { return std::string(info.param.name); });

TEST_F(ViewAuthNet, AdapterNameWrittenOnTheWorkerThread) {
  EXPECT_EQ(ChangeParamHelper::GetInstance()->U8ParamString(statinfo_user_sta_hfid, std::string(64, 'x')), 0);
  ASSERT_EQ(Login(kLocal), 1);
  const std::string name = std::string("Desk by the window") + std::string(46, '\0');
  EXPECT_EQ(ChangeParamHelper::GetInstance()->U8ParamString(statinfo_user_sta_hfid, name), 1);
  const uint16_t index = txntest::DescriptorOf(PARAM_CHANNEL_K7, statinfo_user_sta_hfid, kK7Rev).flashIndex;
  simadapter::Bytes stored;
  ASSERT_TRUE(devices_.Stored(kLocal, index, &stored));
  EXPECT_EQ(std::string(stored.begin(), stored.end()), name);
  EXPECT_EQ(ChangeParamHelper::GetInstance()->U8ParamString(statinfo_user_sta_hfid, "short"), 2);
}

}  // namespace
}  // namespace enginetest

int main(int argc, char** argv) { return testsupport::RunNetnsWxTests(argc, argv); }
