// The "Sniffer" dialog end to end: opened for "Enable..." or "Disable...", its fields typed and OK
// clicked, against a simulated K7 adapter whose channel monitor records each sniffer request. A
// request that reached another station is recorded as a problem and fails the test.
//
// This program has a main() of its own: it enters the namespace, then starts wxWidgets on the display.
#include <gtest/gtest.h>
#include <wx/radiobox.h>
#include <wx/textctrl.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "SnifferWnd.h"
#include "core/StationRecords.h"
#include "src/view/main/frame_custom_net_fixture.h"
#include "src/view/windows/settings/param_window_driver.h"
#include "support/netns_wx_main.h"
#include "support/simadapter/sim_channel_monitor.h"

namespace enginetest {
namespace {

using settingstest::Click;
using settingstest::RunModal;
using settingstest::Type;

class SnifferDialogNet : public ViewFrameCustomNet {
 protected:
  void SetUp() override {
    // A second host interface, made before the engine starts (it lists the interfaces found then).
    if (testsupport::InPrivateNetns()) second_ = std::make_unique<testsupport::VethPair>("snfh", "snfa");
    ViewFrameCustomNet::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    chmon_ = std::make_unique<simadapter::SimChannelMonitor>([](const Bytes&) { return true; });
    simadapter::Handler answer = chmon_->MakeHandler();
    Sim().SetHandler(simadapter::SimChannelMonitor::kChMonReq,
                     [this, answer](simadapter::Station& st, const simadapter::Request& q, simadapter::Reply& r) {
                       if (st.mac != kK7) {
                         std::lock_guard<std::mutex> lock(mutex_);
                         problems_.push_back("a sniffer request reached " + simadapter::MacText(st.mac));
                       }
                       if (refuse_) return false;  // no answer
                       return answer(st, q, r);
                     });
  }
  void TearDown() override {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      EXPECT_TRUE(problems_.empty()) << problems_.front();
    }
    ViewFrameCustomNet::TearDown();
    second_.reset();
  }
  template <class T>
  static T* Find(wxWindow& w, long id) {
    return dynamic_cast<T*>(w.FindWindow(id));
  }
  // Opens the dialog, runs the steps inside its loop; returns whether the dialog was still open after them.
  void Run(bool enable, const std::function<void(SnifferWnd&)>& steps) {
    SnifferWnd dialog(enable, frame);
    RunModal(dialog, [&] {
      steps(dialog);
      if (dialog.IsModal()) Click(Find<wxButton>(dialog, SnifferWnd::ID_BUTTON_CANCEL));
    });
  }

  std::unique_ptr<testsupport::VethPair> second_;
  std::unique_ptr<simadapter::SimChannelMonitor> chmon_;
  std::atomic<bool> refuse_{false};
  std::mutex mutex_;
  std::vector<std::string> problems_;
  settingstest::ScriptedDialogs dialogs;
};

// Runs first: a modal loop after the fixture's frame went away can meet what it left behind.
// Without a running engine there is no host to pre-fill and OK fails: "Action failed", then it closes.
TEST(SnifferWithoutEngine, ActionFailed) {
  testsupport::ScratchDir dir;
  SettingsStore::SetPathsForTesting(dir.file("user/Corvanta.conf"), dir.file("etc/Corvanta.conf"));
  ASSERT_EQ(engine_app::Engine::Current(), nullptr);
  settingstest::ScriptedDialogs dialogs;
  {
    SnifferWnd dialog(true, nullptr);
    RunModal(dialog, [&] {
      auto* hle = dynamic_cast<wxTextCtrl*>(dialog.FindWindow(SnifferWnd::ID_TEXTCTRL_HLE));
      ASSERT_NE(hle, nullptr);
      EXPECT_EQ(hle->GetValue(), "");
      Type(hle, "00:11:22:33:44:55");
      Click(dynamic_cast<wxButton*>(dialog.FindWindow(SnifferWnd::ID_BUTTON_OK)));
    });
  }
  EXPECT_EQ(dialogs.Boxes(), std::vector<std::string>{"Action failed"});
  EXPECT_EQ(engine_app::Engine::Current(), nullptr);
  SettingsStore::SetPathsForTesting("", "");
}

TEST_F(SnifferDialogNet, EnableAndDisableSendTheTypedRequest) {
  Run(true, [&](SnifferWnd& d) {
    auto* action = Find<wxRadioBox>(d, SnifferWnd::ID_RADIOBOX_ACTION);
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->GetSelection(), 0);
    EXPECT_FALSE(action->IsEnabled());
    EXPECT_EQ(Find<wxRadioBox>(d, SnifferWnd::ID_RADIOBOX_OPERATION_MODE)->GetSelection(), 0);
    EXPECT_EQ(Find<wxTextCtrl>(d, SnifferWnd::ID_TEXTCTRL_SNIFFER_ID)->GetValue(), "1");
    EXPECT_EQ(d.GetTitle(), "Sniffer");
    Find<wxRadioBox>(d, SnifferWnd::ID_RADIOBOX_OPERATION_MODE)->SetSelection(1);
    Type(Find<wxTextCtrl>(d, SnifferWnd::ID_TEXTCTRL_SNIFFER_ID), "12x");
    Type(Find<wxTextCtrl>(d, SnifferWnd::ID_TEXTCTRL_HLE), "00:11:22:AA:bb:cc");
    settingstest::KeepScreenshot(&d, "sniffer_enable");
    Click(Find<wxButton>(d, SnifferWnd::ID_BUTTON_OK));
    EXPECT_FALSE(d.IsModal());
  });
  Run(false, [&](SnifferWnd& d) {
    auto* action = Find<wxRadioBox>(d, SnifferWnd::ID_RADIOBOX_ACTION);
    EXPECT_EQ(action->GetSelection(), 1);
    EXPECT_EQ(action->GetString(1), "Unregister an existing petition");
    EXPECT_FALSE(action->IsEnabled());
    Type(Find<wxTextCtrl>(d, SnifferWnd::ID_TEXTCTRL_SNIFFER_ID), "-1");
    Type(Find<wxTextCtrl>(d, SnifferWnd::ID_TEXTCTRL_HLE), "001122aabbcc");
    settingstest::KeepScreenshot(&d, "sniffer_disable");
    Click(Find<wxButton>(d, SnifferWnd::ID_BUTTON_OK));
  });
  EXPECT_TRUE(dialogs.Boxes().empty());
  const std::vector<simadapter::ChMonRequest> sent = chmon_->Requests();
  ASSERT_EQ(sent.size(), 2u);
  const Mac host = {0x00, 0x11, 0x22, 0xAA, 0xBB, 0xCC};
  struct Want {
    uint8_t action;
    uint32_t id;
    uint8_t mode;
  };
  const Want want[] = {{0, 12, 1}, {1, 0xFFFFFFFFu, 0}};
  for (size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(sent[i].sniffer);
    EXPECT_EQ(sent[i].station, kK7);
    EXPECT_EQ(sent[i].action, want[i].action);
    EXPECT_EQ(sent[i].id, want[i].id);
    EXPECT_EQ(sent[i].mode, want[i].mode);
    EXPECT_EQ(sent[i].peer, host);
    EXPECT_EQ(sent[i].code, simadapter::SimChannelMonitor::kSnifferCode);
  }
}

TEST_F(SnifferDialogNet, EmptyFieldsKeepTheDialogAndARefusalClosesIt) {
  Run(true, [&](SnifferWnd& d) {
    Type(Find<wxTextCtrl>(d, SnifferWnd::ID_TEXTCTRL_SNIFFER_ID), "");
    Click(Find<wxButton>(d, SnifferWnd::ID_BUTTON_OK));
    EXPECT_TRUE(d.IsModal());
    Type(Find<wxTextCtrl>(d, SnifferWnd::ID_TEXTCTRL_SNIFFER_ID), "3");
    Type(Find<wxTextCtrl>(d, SnifferWnd::ID_TEXTCTRL_HLE), "");
    Click(Find<wxButton>(d, SnifferWnd::ID_BUTTON_OK));
    EXPECT_TRUE(d.IsModal());
  });
  EXPECT_EQ(dialogs.Boxes(), std::vector<std::string>(2, "Some required fields cannot be empty"));
  EXPECT_TRUE(chmon_->Requests().empty());

  dialogs.shown.clear();
  refuse_ = true;
  Run(true, [&](SnifferWnd& d) {
    Type(Find<wxTextCtrl>(d, SnifferWnd::ID_TEXTCTRL_HLE), "02:00:00:00:15:01");
    Click(Find<wxButton>(d, SnifferWnd::ID_BUTTON_OK));
    EXPECT_FALSE(d.IsModal());
  });
  EXPECT_EQ(dialogs.Boxes(), std::vector<std::string>{"Action failed"});
}

TEST_F(SnifferDialogNet, TheFirstEnabledInterfacePrefillsTheHost) {
  engine_app::Engine* engine = engine_app::Engine::Current();
  ASSERT_NE(engine, nullptr);
  std::vector<engine_app::tS_NetworkAdapter> adapters;
  engine->GetNetworkAdapters(adapters);
  ASSERT_GE(adapters.size(), 2u);
  // Each interface in turn the only one enabled (the second among them); then none.
  for (size_t only = 0; only <= adapters.size(); ++only) {
    SCOPED_TRACE(only);
    for (size_t i = 0; i < adapters.size(); ++i) engine->EnableNetworkAdapter(adapters[i], i == only);
    std::string expected;
    if (only < adapters.size()) {
      char text[18];
      const uint8_t* m = adapters[only].mac;
      std::snprintf(text, sizeof text, "%02x:%02x:%02x:%02x:%02x:%02x", m[0], m[1], m[2], m[3], m[4], m[5]);
      expected = text;
    }
    Run(true,
        [&](SnifferWnd& d) { EXPECT_EQ(Find<wxTextCtrl>(d, SnifferWnd::ID_TEXTCTRL_HLE)->GetValue(), expected); });
  }
  engine->EnableAllNetworkAdapters(true);
  EXPECT_TRUE(chmon_->Requests().empty());
}

}  // namespace
}  // namespace enginetest

int main(int argc, char** argv) { return testsupport::RunNetnsWxTests(argc, argv); }
