// Test equipment of the main frame's command and customisation tests: a device-actions double that
// records every action and answers scripted codes, and a started frame over a scripted engine bridge
// with adapter 1 authenticated and adapter 2 beside it, selected and right-clicked on adapter 1.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/menu.h>
#include <wx/statusbr.h>
#include <wx/treectrl.h>

#include "SettingsStore.h"
#include "StatusTexts.h"
#include "TreeItem.h"
#include "frame_test_fakes.h"
#include "frame_tree_nodes.h"
#include "support/test_paths.h"
#include "viewFrame.h"
#include "viewMeasuresManager.h"

namespace frametest {

// Every device action recorded by name, answering a scripted code.
class RecordingActions : public ScriptedLogin {
 public:
  explicit RecordingActions(std::vector<std::string>* calls) : m_calls(calls) {}
  int code = 0;
  int patchCode = 0;
  engine_app::tE_AUTHORIZE_CNF authorizeResult{};
  engine_app::tE_uke_cmd_status ukeStatus{};
  std::function<void()> duringUpgrade;

  int ChangeNick() override { return Call("ChangeNick"); }
  int ChangeNetwork() override { return Call("ChangeNetwork"); }
  int RestartTreeItem() override { return Call("RestartTreeItem"); }
  int FactoryResetTreeItem() override { return Call("FactoryResetTreeItem"); }
  int ChangeDPWTreeItem() override { return Call("ChangeDPWTreeItem"); }
  int ViewDPW() override { return Call("ViewDPW"); }
  int SetMACAddr() override { return Call("SetMACAddr"); }
  int SetSlaveMACAddr() override { return Call("SetSlaveMACAddr"); }
  int SetIPAddress() override { return Call("SetIPAddress"); }
  int AuthorizeRedezoZazizod(engine_app::tE_AUTHORIZE_CNF& cnf) override {
    cnf = authorizeResult;
    return Call("Authorize");
  }
  int UKEStart(engine_app::tE_uke_cmd_status& s) override {
    s = ukeStatus;
    return Call("UKEStart");
  }
  int UKERandomize(engine_app::tE_uke_cmd_status& s) override {
    s = ukeStatus;
    return Call("UKERandomize");
  }
  int PatchK7CBtn() override {
    m_calls->push_back("PatchK7CBtn");
    return patchCode;
  }
  int Upgrade(TreeItem* item, wxString&) override {
    m_calls->push_back("Upgrade " + (item ? item->GetMACAddr() : std::string("none")));
    if (duringUpgrade) duringUpgrade();
    return code;
  }

 private:
  int Call(const char* name) {
    m_calls->push_back(name);
    return code;
  }
  std::vector<std::string>* m_calls;
};

// Over a bridge of the given kind (a ScriptedBridge or one derived from it).
template <class BridgeT>
class FrameCommandsWith : public ::testing::Test {
 protected:
  void SetUp() override {
    SettingsStore::SetPathsForTesting(dir_.file("user.conf"), dir_.file("machine.conf"));
    viewFrame::SetLastAuthCancelledByUserForTesting(false);
    frame_ = new viewFrame(nullptr, wxID_ANY);
    actions_ = new RecordingActions(&calls_);
    // Adapter 1 authenticated, adapter 2 beside it.
    bridge_.localMac = MacText(1);
    bridge_.SetStation(1, engine_app::L2_CONFIG_PROTOCOL_V2, "One", 5);
    bridge_.all = {Station(1, "One"), Station(2, "Two")};
    bridge_.all[0].authenticated = true;
    frame_->AppEngineStarted(&bridge_, std::unique_ptr<ITreeItemActionsHandler>(actions_));
    frame_->GetTimer().Stop();  // the test delivers the ticks
    frame_->SetRestarterForTesting([this] {
      ++restarts_;
      return true;
    });
    frame_->Show();
    Tick();
    ASSERT_TRUE(NodeOf(MacText(1)).IsOk());
    ASSERT_TRUE(NodeOf(MacText(2)).IsOk());
    frame_->GetNetworksTree()->SelectItem(NodeOf(MacText(1)));
    frame_->SetPopupShowerForTesting([](wxMenu*) {});
    SendTreeEvent(wxEVT_TREE_ITEM_RIGHT_CLICK, NodeOf(MacText(1)));
    ASSERT_NE(frame_->GetPopupItem(), nullptr);
    calls_.clear();
  }
  void TearDown() override {
    if (frame_) {
      frame_->Dealloc();
      frame_->Destroy();
    }
    for (int i = 0; i < 3; ++i) wxTheApp->ProcessPendingEvents();
    SettingsStore::SetPathsForTesting("", "");
  }
  void Tick() {
    wxTimerEvent tick(frame_->GetTimer());
    frame_->GetEventHandler()->ProcessEvent(tick);
  }
  wxTreeItemId NodeOf(const std::string& mac) { return frametest::NodeOf(frame_->GetNetworksTree(), mac); }
  void SendTreeEvent(wxEventType type, const wxTreeItemId& id) {
    frametest::SendTreeEvent(frame_->GetNetworksTree(), type, id);
  }
  // A command of a menu, as choosing the item sends it.
  void Menu(long id) {
    wxCommandEvent event(wxEVT_MENU, static_cast<int>(id));
    event.SetEventObject(frame_);
    frame_->GetEventHandler()->ProcessEvent(event);
  }
  wxString Status(int field = 0) { return frame_->GetStatusBar()->GetStatusText(field); }
  static wxString ExitText(int code) { return wxString::FromUTF8(status_texts::TreeActionReport(code).text.c_str()); }

  testsupport::ScratchDir dir_;
  viewFrame* frame_ = nullptr;
  BridgeT bridge_;
  RecordingActions* actions_ = nullptr;  // owned by the frame
  std::vector<std::string> calls_;
  int restarts_ = 0;
};

using FrameCommands = FrameCommandsWith<ScriptedBridge>;

// The older path's manager made afresh, logged in to the adapter MacText(1), with an SNR registration
// towards MacText(2). The caller puts the MAC reader back (SetAuthMacReader(nullptr)).
inline void RegisterOlderPathSnr() {
  viewMeasuresManager::SetAuthMacReader([](uint8_t (&mac)[6]) {
    const uint8_t m[6] = {0x02, 0x5e, 0, 0, 0, 1};
    std::copy(m, m + 6, mac);
    return 1;
  });
  viewMeasuresManager::Destroy();
  viewMeasuresManager::tS_MeasRegistered reg;
  reg.type = chmon::SNR_MEASURE;
  reg.band = chmon::HPAV;
  reg.remoteMac = MacText(2);
  viewMeasuresManager::GetInstance()->Register(reg);
}

}  // namespace frametest
