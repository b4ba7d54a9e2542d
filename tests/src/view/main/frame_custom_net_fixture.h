// The main frame against simulated adapters in a private network namespace, through the running
// engine: a local K7C adapter and a K3 adapter behind it (both with the fixed default password), the
// station services, restarts and upgrade exchange installed, the K7 adapter logged in and shown in the
// frame's tree. Commands go to the frame as menu events; every dialog is answered through the dialog
// hook. Shared by the frame's network tests and the parameter windows' end-to-end tests.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <wx/app.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/statusbr.h>

#include "../tree/tree_helpers_release.h"
#include "AppEnv.h"
#include "AuthHelper.h"
#include "SettingsStore.h"
#include "TreeController.h"
#include "TreeItem.h"
#include "TreeItemActionsHandler.h"
#include "UpgradeManager.h"
#include "qos_utils.h"
#include "src/app_engine/src/interface/engine_net_fixture.h"
#include "support/simadapter/sim_restart.h"
#include "support/simadapter/sim_station_services.h"
#include "support/simadapter/sim_upgrade.h"
#include "support/simnet/sim_factory_flash.h"
#include "support/test_paths.h"
#include "support/wx_wait.h"
#include "viewFrame.h"

namespace enginetest {

using namespace std::chrono_literals;

inline const Mac kK7 = {0x02, 0x16, 0x0D, 0, 0, 0x01};  // local, HVTK7C
inline constexpr uint32_t kChipWordK7C = 0x017F025A;    // 602 under the K7 mask
inline const Mac kK3 = {0x02, 0x16, 0x0D, 0, 0, 0x02};  // power line, older chip
inline constexpr uint32_t kK3Rev = 33994, kK7Rev = 12538;

inline std::string Text(const Mac& m) {
  char text[18];
  std::snprintf(text, sizeof text, "%02x:%02x:%02x:%02x:%02x:%02x", m[0], m[1], m[2], m[3], m[4], m[5]);
  return text;
}

// Records every message box and question and answers each with the next answer (then OK).
class Boxes : public wxModalDialogHook {
 public:
  Boxes() { Register(); }
  ~Boxes() override { Unregister(); }
  std::deque<int> answers;
  std::vector<std::string> captions, messages;

 protected:
  int Enter(wxDialog* dialog) override {
    auto* box = dynamic_cast<wxMessageDialog*>(dialog);
    captions.push_back((box ? box->GetCaption() : dialog->GetTitle()).ToStdString());
    messages.push_back(box ? box->GetMessage().ToStdString() : std::string());
    if (answers.empty()) return wxID_OK;
    const int a = answers.front();
    answers.pop_front();
    return a;
  }
  void Exit(wxDialog*) override {}
};

// Little-endian items of a stored slot.
inline std::vector<uint32_t> Items(const Bytes& raw, unsigned size) {
  std::vector<uint32_t> out;
  for (size_t i = 0; i + size <= raw.size(); i += size) {
    uint32_t v = 0;
    for (unsigned b = 0; b < size; ++b) v |= uint32_t(raw[i + b]) << (8 * b);
    out.push_back(v);
  }
  return out;
}

class ViewFrameCustomNet : public EngineNetBase {
 protected:
  // The simulated adapters on the segment: the local K7 adapter and the K3 adapter first; a fixture
  // may add more behind them.
  virtual std::vector<StationSpec> Stations() const {
    return {{kK7, "Desk", AuthHelper::kFixedDefaultPassword, kChipWordK7C, K7Revision(), 0, 2},
            {kK3, "Attic", AuthHelper::kFixedDefaultPassword, simadapter::kChipWordK3, kK3Rev, 3, 2}};
  }
  void SetUp() override {
    EngineNetBase::SetUp();
    if (IsSkipped()) return;
    SettingsStore::SetPathsForTesting(dir.file("user/Corvanta.conf"), dir.file("etc/Corvanta.conf"));
    env = AppEnv::GetInstance();
    MakeSegments("vfc", {Stations()});
    // QoS settings as an adapter keeps them from the factory, which the real rule decoder reads.
    for (const StationSpec& s : Stations())
      ASSERT_TRUE(simnet::PresetFactoryQoS(devices_, s.mac, ChannelOf(s.chip), s.revision));
    servicesPtr = std::make_unique<simadapter::SimStationServices>(segments_[0]->adapter);
    servicesPtr->Install(Sim());
    segments_[0]->network->Install(Sim());
    restarts = std::make_unique<simadapter::SimRestarts>(Sim(), *segments_[0]->discovery, 300ms);
    restarts->Install();
    upgrade.Install(Sim());
    StartEngine(nullptr);
    ASSERT_TRUE(sink_.WaitUntil(
        [](const std::vector<RecordingSink::Event>& ev) {
          return RecordingSink::Count(ev, "connected", kK7) > 0 && RecordingSink::Count(ev, "connected", kK3) > 0;
        },
        10s));
    login = std::make_unique<TreeItemActionsHandler>(*engine_app::Engine::Current());
    ASSERT_EQ(login->ConnectToDevice(Text(kK7)), 1);

    frame = new viewFrame(nullptr, wxID_ANY);
    frame->AppEngineStarted();
    frame->SetSaveRestartDelayForTesting(0);
    frame->Show();
    ASSERT_TRUE(WaitFor([&] { return Selected() == Text(kK7); }, 15s)) << "the tree never showed the adapter";
  }
  void TearDown() override {
    if (frame) {
      frame->Dealloc();
      frame->Destroy();
      for (int i = 0; i < 3; ++i) wxTheApp->ProcessPendingEvents();
    }
    if (env) {
      login.reset();
      treetest::ReleaseTreeActionHelpers();
    }
    IUpgrader::s_pulseObserver = nullptr;
    // The simulated adapters answer with the services' and restarts' handlers until the engine and
    // they are gone: the engine's refresh may still ask something meanwhile.
    EngineNetBase::TearDown();
    restarts.reset();
    servicesPtr.reset();
    SettingsStore::SetPathsForTesting("", "");
  }
  // The firmware revision of the simulated K7 adapter.
  virtual uint32_t K7Revision() const { return k7Revision; }
  simadapter::SimAdapter& Sim() { return *segments_[0]->sim; }
  std::string Selected() {
    TreeController* tree = frame ? frame->GetTreeController() : nullptr;
    TreeItem* item = tree ? tree->GetSelectedItem() : nullptr;
    return item ? item->GetMACAddr() : std::string();
  }
  // Runs the GUI until the condition holds or the bound passes.
  bool WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds bound) {
    return testsupport::RunGuiUntil(condition, bound, 20ms);
  }
  void Menu(long id) {
    wxCommandEvent event(wxEVT_MENU, static_cast<int>(id));
    event.SetEventObject(frame);
    frame->GetEventHandler()->ProcessEvent(event);
  }
  wxString Status(int field) { return frame->GetStatusBar()->GetStatusText(field); }
  size_t SetParamsSeen(const Mac& m) {
    size_t n = 0;
    for (const simadapter::Seen& s : Sim().Log())
      if (s.station == m && s.type == simadapter::SimFlashDevices::kSetParam && !s.repeat) ++n;
    return n;
  }

  // The K7 adapter's parameter revision; a test fixture may choose another before SetUp.
  uint32_t k7Revision = kK7Rev;
  testsupport::ScratchDir dir;
  AppEnv* env = nullptr;
  std::unique_ptr<simadapter::SimStationServices> servicesPtr;
  std::unique_ptr<simadapter::SimRestarts> restarts;
  simadapter::UpgradeExchange upgrade;
  std::unique_ptr<TreeItemActionsHandler> login;
  viewFrame* frame = nullptr;
};


}  // namespace enginetest
