// The device actions against simulated adapters in a private network namespace, through the running
// engine, every question answered through the dialog hook: login and the measurement registrations it
// resets; restart and factory reset done whatever the answer; the adapter name by its length in
// characters and bytes; the K7C button patch; the MAC address by what was typed; the production-test
// flag; the saved device password; and the device password change that is not offered.
//
// This program has a main() of its own: it enters the namespace, then starts wxWidgets on the display.
#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/init.h>
#include <wx/log.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/textdlg.h>

#include "AppEnv.h"
#include "AuthHelper.h"
#include "IEngineWrapper.h"
#include "MeasHandlerVyra.h"
#include "PersistenceHelper.h"
#include "RestartHelper.h"
#include "SettingsStore.h"
#include "TreeItem.h"
#include "TreeItemActionsHandler.h"
#include "tree_helpers_release.h"
#include "src/app_engine/src/core/transactions/txn_test_support.h"
#include "src/app_engine/src/interface/engine_net_fixture.h"
#include "support/simadapter/sim_restart.h"
#include "support/simadapter/sim_station_services.h"
#include "support/test_paths.h"
#include "viewMeasuresManager.h"
#include "support/netns_wx_main.h"

namespace enginetest {
namespace {

using namespace std::chrono_literals;

// The two firmware revisions are given both to the simulated adapters and to the descriptor
// lookups below, so the flash indexes a test expects come from the same layout the adapter was
// built with.
const Mac kK7C = {0x02, 0x16, 0x0C, 0, 0, 0x01};  // local, HVTK7C
const Mac kK3 = {0x02, 0x16, 0x0C, 0, 0, 0x02};   // power line, older chip
constexpr uint32_t kChipWordK7C = 0x017F025A;    // 602 under the K7 mask
constexpr uint32_t kK3Rev = 33994, kK7Rev = 12538;

// Answers every dialog as the user would, from a queue of answers (text typed, button); records the
// captions and messages shown. An empty queue answers Cancel / No.
class Answers : public wxModalDialogHook {
 public:
  // One scripted reply: the button id that ShowModal returns to the code under test and, only when
  // that button is wxID_OK, the text put into a text entry dialog.
  struct Answer {
    int button;
    std::string typed;
  };
  Answers() { Register(); }
  ~Answers() override { Unregister(); }
  std::deque<Answer> queue;
  std::vector<std::string> captions;
  std::vector<std::string> messages;

 protected:
  // Because Enter returns something other than wxID_NONE, wxWidgets does not show the dialog and
  // ShowModal returns that id. Every dialog's title is recorded, and the message of each message
  // box, before the answer is chosen. This means dialogs answered from an empty queue still show
  // up in captions and messages.
  int Enter(wxDialog* dialog) override {
    captions.push_back(dialog->GetTitle().ToStdString());
    if (auto* box = dynamic_cast<wxMessageDialog*>(dialog)) messages.push_back(box->GetMessage().ToStdString());
    Answer a{wxID_CANCEL, ""};
    if (!queue.empty()) {
      a = queue.front();
      queue.pop_front();
    } else if (dynamic_cast<wxMessageDialog*>(dialog)) {
      a.button = wxID_NO;
    }
    // The value is set before ShowModal returns, so the GetValue() that follows reads the scripted
    // text as if it had been typed.
    if (auto* entry = dynamic_cast<wxTextEntryDialog*>(dialog))
      if (a.button == wxID_OK) entry->SetValue(wxString::FromUTF8(a.typed.c_str()));
    return a.button;
  }
  void Exit(wxDialog*) override {}
};

// Lower-case, colon-separated hex: 17 characters plus the terminating zero fill the 18-byte
// buffer. For example, kK7C gives "02:16:0c:00:00:01", the form ConnectToDevice takes here.
std::string Text(const Mac& m) {
  char text[18];
  std::snprintf(text, sizeof text, "%02x:%02x:%02x:%02x:%02x:%02x", m[0], m[1], m[2], m[3], m[4], m[5]);
  return text;
}

class ViewTreeActionsNet : public EngineNetBase {
 protected:
  void SetUp() override {
    EngineNetBase::SetUp();
    // When the base fixture skips, nothing below runs and env stays null. TearDown then leaves the
    // action helpers alone.
    if (IsSkipped()) return;
    SettingsStore::SetPathsForTesting(dir.file("user/Corvanta.conf"), dir.file("etc/Corvanta.conf"));
    env = AppEnv::GetInstance();
    // Both adapters share one segment and are created with the fixed default password, so Login
    // needs no password dialog.
    MakeSegments("vta", {{{kK7C, "Desk", AuthHelper::kFixedDefaultPassword, kChipWordK7C, kK7Rev, 0, 2},
                          {kK3, "Attic", AuthHelper::kFixedDefaultPassword, simadapter::kChipWordK3, kK3Rev, 3, 2}}});
    // The flash header and the station services, then the network answers and restarts over them.
    servicesPtr = std::make_unique<simadapter::SimStationServices>(segments_[0]->adapter);
    services().Install(Sim());
    segments_[0]->network->Install(Sim());
    // SimRestarts is handed the discovery responder and a 300 ms span. It counts the restarts and
    // factory resets per station, which the tests read back through Restarts() and
    // FactoryResets().
    restarts = std::make_unique<simadapter::SimRestarts>(Sim(), *segments_[0]->discovery, 300ms);
    restarts->Install();
    StartEngine(nullptr);
    // Each test begins only once the engine has reported both adapters connected. Without this
    // wait, Login could run before discovery has finished.
    ASSERT_TRUE(sink_.WaitUntil(
        [](const std::vector<RecordingSink::Event>& ev) {
          return RecordingSink::Count(ev, "connected", kK7C) > 0 && RecordingSink::Count(ev, "connected", kK3) > 0;
        },
        10s));
    // Built on the engine that StartEngine made current, so every action goes through the running
    // engine.
    actions = std::make_unique<TreeItemActionsHandler>(*engine_app::Engine::Current());
  }
  void TearDown() override {
    // env is set only after SetUp got past the skip check, so the handler and the tree helpers are
    // released only when they could have been created.
    if (env) {
      actions.reset();
      treetest::ReleaseTreeActionHelpers();
    }
    StopEngineAndSimulators();  // its capture thread calls into the services and the restarts
    restarts.reset();
    servicesPtr.reset();
    EngineNetBase::TearDown();
    SettingsStore::SetPathsForTesting("", "");
  }
  simadapter::SimAdapter& Sim() { return *segments_[0]->sim; }
  int Login(const Mac& m) { return actions->ConnectToDevice(Text(m)); }
  // Counts the non-repeated requests of type 0xA058 sent to one station, as recorded in the
  // simulator's log. If indexes is given, it also collects the first two payload bytes of each
  // one.
  size_t SetParamsSeen(const Mac& m, std::vector<uint16_t>* indexes = nullptr) {
    size_t n = 0;
    for (const simadapter::Seen& s : Sim().Log())
      if (s.station == m && s.type == 0xA058 && !s.repeat) {
        ++n;
        // The first two payload bytes are read as a little-endian 16-bit index, so the payload
        // bytes 0x12, 0x01 give 0x0112.
        if (indexes && s.payload.size() >= 2) indexes->push_back(static_cast<uint16_t>(s.payload[0] | (s.payload[1] << 8)));
      }
    return n;
  }

  testsupport::ScratchDir dir;
  AppEnv* env = nullptr;
  std::unique_ptr<simadapter::SimStationServices> servicesPtr;
  simadapter::SimStationServices& services() { return *servicesPtr; }
  std::unique_ptr<simadapter::SimRestarts> restarts;
  std::unique_ptr<TreeItemActionsHandler> actions;
};

TEST_F(ViewTreeActionsNet, LoginResetsBothManagersOnlyWhenItSucceeds) {
  viewMeasuresManager* k3 = viewMeasuresManager::GetInstance();
  MeasHandlerVyra* vyra = MeasHandlerVyra::GetInstance();
  ASSERT_EQ(Login(kK7C), 1);
  // A successful login resets the measurement lists of both managers exactly once.
  EXPECT_EQ(k3->ResetCount(), 1u);
  EXPECT_EQ(vyra->ResetCount(), 1u);

  // The adapter falls silent: the login fails and neither list is touched.
  segments_[0]->discovery->SetSilent(kK3, true);
  ASSERT_TRUE(sink_.WaitUntil(
      [](const std::vector<RecordingSink::Event>& ev) { return RecordingSink::Count(ev, "disconnected", kK3) > 0; }, 60s));
  // An empty queue cancels any dialog the failing login may open, so the test cannot block on a
  // prompt.
  Answers cancel;
  EXPECT_NE(Login(kK3), 1);
  EXPECT_EQ(k3->ResetCount(), 1u);
  EXPECT_EQ(vyra->ResetCount(), 1u);
}

TEST_F(ViewTreeActionsNet, RestartAndFactoryResetDoneWhateverTheAnswer) {
  ASSERT_EQ(Login(kK7C), 1);
  Answers answers;
  // The empty queue answers No: the call still returns 0, but no command reaches the adapter.
  EXPECT_EQ(actions->RestartTreeItem(), 0);  // No
  EXPECT_EQ(actions->FactoryResetTreeItem(), 0);
  EXPECT_EQ(restarts->Restarts(kK7C), 0u);
  EXPECT_EQ(restarts->FactoryResets(kK7C), 0u);
  const std::vector<std::string> captions = {"Restart", "Factory Reset"};
  // Both questions were asked, in the order the two calls were made.
  EXPECT_EQ(answers.captions, captions);
  answers.queue = {{wxID_YES, ""}};
  EXPECT_EQ(actions->RestartTreeItem(), 0);
  EXPECT_EQ(restarts->Restarts(kK7C), 1u);
  answers.queue = {{wxID_YES, ""}};
  EXPECT_EQ(actions->FactoryResetTreeItem(), 0);
  EXPECT_EQ(restarts->FactoryResets(kK7C), 1u);
  // The device password change returns 3 straight away.
  EXPECT_EQ(actions->ChangeDPWTreeItem(), 3);
}

TEST_F(ViewTreeActionsNet, AdapterNameByCharactersAndBytes) {
  ASSERT_EQ(Login(kK7C), 1);
  // The flash index of the name parameter in the K7 layout of kK7Rev, where the written name is
  // read back from.
  const uint16_t index = txntest::DescriptorOf(PARAM_CHANNEL_K7, statinfo_user_sta_hfid, kK7Rev).flashIndex;
  Answers answers;
  const std::string name64(64, 'n');
  answers.queue = {{wxID_OK, name64}};
  EXPECT_EQ(actions->ChangeNick(), 0);
  simadapter::Bytes stored;
  ASSERT_TRUE(devices_.Stored(kK7C, index, &stored));
  EXPECT_EQ(std::string(stored.begin(), stored.end()), name64) << "64 characters, no zero byte left";
  EXPECT_EQ(restarts->Restarts(kK7C), 1u);

  answers.queue = {{wxID_OK, std::string(65, 'x')}};
  answers.captions.clear();
  // 65 characters is one too many: the result is 2, and a second dialog, the length message,
  // follows the entry dialog.
  EXPECT_EQ(actions->ChangeNick(), 2);
  ASSERT_EQ(answers.captions.size(), 2u) << "the length box follows the entry";
  EXPECT_NE(answers.messages.back().find("The length of HFID shall be between 1 and 64"), std::string::npos);

  std::string wide;
  for (int i = 0; i < 40; ++i) wide += "\xC3\xA9";  // 40 letters, 80 bytes
  answers.queue = {{wxID_OK, wide}};
  // 40 characters fit the character limit, but their 80 bytes do not fit the 64-byte field, so the
  // result is 1 and not the 2 returned above.
  EXPECT_EQ(actions->ChangeNick(), 1);
  answers.queue = {{wxID_OK, "Short"}};
  EXPECT_EQ(actions->ChangeNick(), 0);
  ASSERT_TRUE(devices_.Stored(kK7C, index, &stored));
  // A short name is stored padded with zero bytes to the field's 64 bytes: 5 letters plus 59
  // zeros.
  EXPECT_EQ(std::string(stored.begin(), stored.end()), "Short" + std::string(59, '\0'));
  answers.queue = {{wxID_CANCEL, ""}};
  EXPECT_EQ(actions->ChangeNick(), 2);
}

TEST_F(ViewTreeActionsNet, K7CButtonPatchInOrderAndNowhereElse) {
  ASSERT_EQ(Login(kK3), 1);
  Sim().ClearLog();
  // The K3 adapter is not offered the patch: the result is 3 and no set-parameter request goes
  // out.
  EXPECT_EQ(actions->PatchK7CBtn(), 3);
  EXPECT_EQ(SetParamsSeen(kK3), 0u);

  ASSERT_EQ(Login(kK7C), 1);
  Sim().ClearLog();
  EXPECT_EQ(actions->PatchK7CBtn(), 0);
  std::vector<uint16_t> indexes;
  // Exactly four writes, and the indexes must match the order of the four button parameters listed
  // below.
  EXPECT_EQ(SetParamsSeen(kK7C, &indexes), 4u);
  std::vector<uint16_t> expected;
  for (t_param p : {button_control, button_options, button_input_sel, button_gpio_map})
    expected.push_back(txntest::DescriptorOf(PARAM_CHANNEL_K7, p, kK7Rev).flashIndex);
  EXPECT_EQ(indexes, expected);
  simadapter::Bytes stored;
  ASSERT_TRUE(devices_.Stored(kK7C, expected[2], &stored));
  EXPECT_EQ(stored, (simadapter::Bytes{0x22, 0x02}));  // 546
  ASSERT_TRUE(devices_.Stored(kK7C, expected[3], &stored));
  EXPECT_EQ(stored, (simadapter::Bytes{224, 0, 0, 0}));
}

TEST_F(ViewTreeActionsNet, MacAddressByWhatWasTyped) {
  ASSERT_EQ(Login(kK7C), 1);
  Answers answers;
  answers.queue = {{wxID_OK, Text(kK7C)}};
  // Typing the adapter's current address changes nothing and gives 2.
  EXPECT_EQ(actions->SetMACAddr(), 2) << "the default left unchanged";

  // Too short, one digit too many, and a non-hex digit: each gives 1 and writes nothing to the
  // header.
  for (const char* typo : {"abc", "02:16:0c:00:00", "02:16:0c:00:00:011", "02:16:0c:00:00:0g"}) {
    SCOPED_TRACE(typo);
    Sim().ClearLog();
    answers.queue = {{wxID_OK, typo}};
    EXPECT_EQ(actions->SetMACAddr(), 1);
    EXPECT_TRUE(services().State(kK7C).header_sets.empty()) << "nothing written";
  }

  // The address is typed in upper case, then the following restart question is answered No.
  answers.queue = {{wxID_OK, "02:16:0C:00:00:7A"}, {wxID_NO, ""}};
  EXPECT_EQ(actions->SetMACAddr(), 0);
  const simadapter::SimStationState state = services().State(kK7C);
  ASSERT_FALSE(state.header_sets.empty());
  // Bytes 8 to 13 of the flash header hold the written address.
  const simadapter::Bytes written(state.header.begin() + 8, state.header.begin() + 14);
  EXPECT_EQ(written, (simadapter::Bytes{0x02, 0x16, 0x0c, 0x00, 0x00, 0x7a})) << "lower-cased and written";
  EXPECT_EQ(restarts->Restarts(kK7C), 0u) << "No to the restart question";
}

TEST_F(ViewTreeActionsNet, ProductionTestFlagSavedPasswordAndSlaveMac) {
  ASSERT_EQ(Login(kK7C), 1);
  EXPECT_EQ(actions->SetProdTestParam(true), 0);
  const uint16_t index = txntest::DescriptorOf(PARAM_CHANNEL_K7, prod_test, kK7Rev).flashIndex;
  simadapter::Bytes stored;
  ASSERT_TRUE(devices_.Stored(kK7C, index, &stored));
  // Setting the flag stores the single byte 3, and it restarts the adapter once.
  EXPECT_EQ(stored, simadapter::Bytes{3});
  EXPECT_EQ(restarts->Restarts(kK7C), 1u);
  EXPECT_EQ(actions->SetProdTestParam(false), 0);
  ASSERT_TRUE(devices_.Stored(kK7C, index, &stored));
  EXPECT_EQ(stored, simadapter::Bytes{0});

  Answers answers;
  // With no password saved for the adapter, ViewDPW gives 1.
  EXPECT_EQ(actions->ViewDPW(), 1) << "nothing saved for the adapter";
  PersistenceHelper::GetInstance()->SaveDPWinMemory(Text(kK7C), "saved-device-pw-42", false);
  answers.queue = {{wxID_OK, ""}};
  // The message box shows the saved password as its message, under the caption "Device Password".
  EXPECT_EQ(actions->ViewDPW(), 0);
  EXPECT_EQ(answers.captions.back(), "Device Password");
  EXPECT_EQ(answers.messages.back(), "saved-device-pw-42");

  EXPECT_EQ(actions->SetSlaveMACAddr(), 3) << "not a TR-069 power-line board";
  EXPECT_EQ(actions->SetIPAddress(), 3) << "not an external-memory board";
}

}  // namespace
}  // namespace enginetest

int main(int argc, char** argv) { return testsupport::RunNetnsWxTests(argc, argv); }
