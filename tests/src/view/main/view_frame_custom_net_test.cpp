// The main frame against simulated adapters in a private network namespace, through the running
// engine, commands sent as menu events and every dialog answered through the dialog hook: the
// parameters of the authenticated K7 adapter loaded ("Customizing " and its MAC), a changed value
// saved into its simulated flash alone, the adapter restarted and read back; a save refused once
// another adapter is authenticated; device commands for another adapter refused with nothing sent;
// the K7C button patch applied with a restart; upgrades from a package and from a K7 Linux image with
// the engine muted and the timer stopped until they return.
// The frame's picture is kept.
//
// This program has a main() of its own: it enters the namespace, then starts wxWidgets on the display.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <deque>
#include <string>
#include <thread>
#include <vector>

#include <wx/app.h>
#include <wx/filedlg.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/statusbr.h>
#include <wx/treectrl.h>

#include "../tree/tree_helpers_release.h"
#include "AppEnv.h"
#include "AuthHelper.h"
#include "MeasHandlerVyra.h"
#include "PersistenceHelper.h"
#include "RestartHelper.h"
#include "SettingsStore.h"
#include "TreeController.h"
#include "TreeItem.h"
#include "TreeItemActionsHandler.h"
#include "qos_utils.h"
#include "src/app_engine/src/core/transactions/txn_test_support.h"
#include "src/app_engine/src/interface/engine_net_fixture.h"
#include "support/simadapter/sim_restart.h"
#include "support/simadapter/sim_station_services.h"
#include "support/simadapter/sim_upgrade.h"
#include "support/tar_builder.h"
#include "StatusTexts.h"
#include "UpgradeManager.h"
#include "../upgrade/upgrade_dialogs.h"
#include "support/test_paths.h"
#include "utils.h"
#include "viewFrame.h"
#include "viewMeasuresManager.h"
#include "support/netns_wx_main.h"

namespace enginetest {
namespace {

using namespace std::chrono_literals;

const Mac kK7 = {0x02, 0x16, 0x0D, 0, 0, 0x01};  // local, HVTK7C
constexpr uint32_t kChipWordK7C = 0x017F025A;    // 602 under the K7 mask
const Mac kK3 = {0x02, 0x16, 0x0D, 0, 0, 0x02};  // power line, older chip
constexpr uint32_t kK3Rev = 33994, kK7Rev = 12538;

std::string Text(const Mac& m) {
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
std::vector<uint32_t> Items(const Bytes& raw, unsigned size) {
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
  void SetUp() override {
    EngineNetBase::SetUp();
    if (IsSkipped()) return;
    SettingsStore::SetPathsForTesting(dir.file("user/Corvanta.conf"), dir.file("etc/Corvanta.conf"));
    env = AppEnv::GetInstance();
    MakeSegments("vfc", {{{kK7, "Desk", AuthHelper::kFixedDefaultPassword, kChipWordK7C, kK7Rev, 0, 2},
                          {kK3, "Attic", AuthHelper::kFixedDefaultPassword, simadapter::kChipWordK3, kK3Rev, 3, 2}}});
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
    login = std::make_unique<TreeItemActionsHandler>();
    ASSERT_EQ(login->ConnectToDevice(Text(kK7)), 1);

    frame = new viewFrame(nullptr, wxID_ANY);
    frame->AppEngineStarted();
    frame->SetSaveRestartDelayForTesting(0);
    frame->Show();
    // The simulated flash's rule blocks are zero; they hold no rule.
    qos_utils::SetRuleBlockDecoder([](const std::vector<uint8_t>&, const engine_app::tS_QoSConnectionDataParamInfo&,
                                      std::vector<uint8_t>& types) {
      types.clear();
      return true;
    });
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
    restarts.reset();
    servicesPtr.reset();
    EngineNetBase::TearDown();
    SettingsStore::SetPathsForTesting("", "");
  }
  simadapter::SimAdapter& Sim() { return *segments_[0]->sim; }
  std::string Selected() {
    TreeController* tree = frame ? frame->GetTreeController() : nullptr;
    TreeItem* item = tree ? tree->GetSelectedItem() : nullptr;
    return item ? item->GetMACAddr() : std::string();
  }
  // Runs the GUI until the condition holds or the bound passes.
  bool WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds bound) {
    const auto end = std::chrono::steady_clock::now() + bound;
    while (!condition()) {
      if (std::chrono::steady_clock::now() > end) return false;
      wxTheApp->Yield(true);
      wxTheApp->ProcessPendingEvents();
      std::this_thread::sleep_for(20ms);
    }
    return true;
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
      if (s.station == m && s.type == simadapter::SimFlashDevices::kSetParam) ++n;
    return n;
  }

  testsupport::ScratchDir dir;
  AppEnv* env = nullptr;
  std::unique_ptr<simadapter::SimStationServices> servicesPtr;
  std::unique_ptr<simadapter::SimRestarts> restarts;
  simadapter::UpgradeExchange upgrade;
  std::unique_ptr<TreeItemActionsHandler> login;
  viewFrame* frame = nullptr;
};

TEST_F(ViewFrameCustomNet, LoadFromTheAdapterSaveAChangeRestartAndReadBack) {
  Boxes boxes;
  Menu(viewFrame::ID_MENUITEM_LOADFROMADAPTOR);
  ASSERT_TRUE(boxes.messages.empty()) << boxes.messages.front();
  EXPECT_EQ(Status(1), "Customizing " + Text(kK7));
  EXPECT_EQ(viewFrame::GetCustomSourceNameLoaded(), Text(kK7));
  EXPECT_EQ(viewFrame::GetCustomSourceTypeLoaded(), DATA_SOURCE_ADAPTER);

  CustomParamContainer& box = frame->GetContainer();
  uint32_t before = 0;
  ASSERT_TRUE(box.GetParamValue(board_options3, before));
  ASSERT_TRUE(box.SetParamValue(board_options3, before ^ 0x30));
  ASSERT_EQ(box.GetNumParamsModified(), 1);
  // The software pause bit is cleared before every save; when the adapter had it set, that goes too.
  std::vector<uint8_t> flow;
  ASSERT_TRUE(box.GetParamValue(flow_control_config, flow));
  ASSERT_FALSE(flow.empty());
  const bool pauseSet = (flow[0] & 0x20) != 0;
  ::mkdir(CORVANTA_ARTEFACT_DIR, 0755);
  frame->Update();
  utils::Screenshot(frame, wxString(CORVANTA_ARTEFACT_DIR) + "/frame_customizing_adapter.jpg");

  const size_t writesBefore = devices_.Writes(kK7);
  Menu(viewFrame::ID_MENUITEM_SAVETOADAPTOR);
  EXPECT_TRUE(boxes.messages.empty()) << boxes.messages.front();
  // The change is in the adapter's flash, written there alone; the adapter restarted.
  const t_ParamDescriptorAttributes d = txntest::DescriptorOf(PARAM_CHANNEL_K7, board_options3, kK7Rev);
  Bytes raw;
  ASSERT_TRUE(devices_.Stored(kK7, d.flashIndex, &raw));
  EXPECT_EQ(Items(raw, 4), std::vector<uint32_t>{before ^ 0x30});
  EXPECT_EQ(devices_.Writes(kK7), writesBefore + (pauseSet ? 2 : 1));
  const t_ParamDescriptorAttributes f = txntest::DescriptorOf(PARAM_CHANNEL_K7, flow_control_config, kK7Rev);
  ASSERT_TRUE(devices_.Stored(kK7, f.flashIndex, &raw));
  ASSERT_FALSE(raw.empty());
  EXPECT_EQ(raw[0] & 0x20, 0);
  EXPECT_EQ(devices_.Writes(kK3), 0u);
  EXPECT_EQ(restarts->Restarts(kK7), 1u);
  EXPECT_EQ(restarts->Restarts(kK3), 0u);
  // Read back after the restart: the new value, nothing left to save.
  uint32_t after = 0;
  ASSERT_TRUE(box.GetParamValue(board_options3, after));
  EXPECT_EQ(after, before ^ 0x30);
  EXPECT_EQ(box.GetNumParamsModified(), 0);
  EXPECT_EQ(Status(1), "Customizing " + Text(kK7));
}

TEST_F(ViewFrameCustomNet, ASaveIsRefusedOnceAnotherAdapterIsAuthenticated) {
  Boxes boxes;
  Menu(viewFrame::ID_MENUITEM_LOADFROMADAPTOR);
  ASSERT_EQ(viewFrame::GetCustomSourceNameLoaded(), Text(kK7));
  CustomParamContainer& box = frame->GetContainer();
  uint32_t before = 0;
  ASSERT_TRUE(box.GetParamValue(board_options3, before));
  ASSERT_TRUE(box.SetParamValue(board_options3, before ^ 0x30));

  // The K7 adapter drops out; the K3 one is logged in instead.
  ASSERT_EQ(login->ConnectToDevice(Text(kK3)), 1);
  const size_t k3Writes = SetParamsSeen(kK3), k7Writes = SetParamsSeen(kK7);
  Menu(viewFrame::ID_MENUITEM_SAVETOADAPTOR);
  ASSERT_EQ(boxes.messages.size(), 1u);
  EXPECT_EQ(boxes.messages[0], "Cannot save data to Adaptor");
  EXPECT_EQ(SetParamsSeen(kK3), k3Writes);
  EXPECT_EQ(SetParamsSeen(kK7), k7Writes);
  EXPECT_EQ(restarts->Restarts(kK3), 0u);
  EXPECT_EQ(box.GetNumParamsModified(), 1);
}

TEST_F(ViewFrameCustomNet, DeviceCommandsForAnotherAdapterSendNothing) {
  // The selection still names the K7 adapter while the K3 one is authenticated.
  frame->GetTimer().Stop();
  ASSERT_EQ(login->ConnectToDevice(Text(kK3)), 1);
  const size_t frames = Sim().Log().size();
  for (long id : {viewFrame::ID_MENUITEM_RESTART, viewFrame::ID_MENUITEM_FACTORYRESET, viewFrame::ID_MENUITEM_CHANGEHFID}) {
    Boxes boxes;
    Menu(id);
    EXPECT_EQ(Status(0), "Operation failed");
    ASSERT_EQ(boxes.messages.size(), 1u);
    EXPECT_EQ(boxes.messages[0], "Operation failed");
  }
  EXPECT_EQ(restarts->Restarts(kK7), 0u);
  EXPECT_EQ(restarts->Restarts(kK3), 0u);
  // Only the engine's own traffic (discovery, refresh) went meanwhile: no set-parameter request.
  size_t sets = 0;
  const auto log = Sim().Log();
  for (size_t i = frames; i < log.size(); ++i)
    if (log[i].type == simadapter::SimFlashDevices::kSetParam) ++sets;
  EXPECT_EQ(sets, 0u);
}

TEST_F(ViewFrameCustomNet, K7CPatchAppliedAndTheAdapterRestarted) {
  Boxes boxes;
  const size_t sets = SetParamsSeen(kK7);
  Menu(viewFrame::ID_MENUITEM_TOOLS_PATCH_K7C_BTN);
  EXPECT_TRUE(boxes.messages.empty()) << boxes.messages.front();
  EXPECT_EQ(Status(0), "Patch applied");
  EXPECT_GT(SetParamsSeen(kK7), sets);
  EXPECT_EQ(restarts->Restarts(kK7), 1u);
  EXPECT_EQ(restarts->Restarts(kK3), 0u);
  EXPECT_TRUE(frame->IsEnabled());
  // The K3 adapter is no K7C one: the box, no restart.
  ASSERT_EQ(login->ConnectToDevice(Text(kK3)), 1);
  ASSERT_TRUE(WaitFor([&] { return Selected() == Text(kK3); }, 15s));
  Menu(viewFrame::ID_MENUITEM_TOOLS_PATCH_K7C_BTN);
  ASSERT_EQ(boxes.messages.size(), 1u);
  EXPECT_EQ(boxes.messages[0], "This function only applies for HVTK7C devices");
  EXPECT_EQ(restarts->Restarts(kK3), 0u);
}

// What an upgrade from the adapter menu showed while its progress window pulsed.
struct UpgradeWatch {
  int pulses = 0;
  size_t discoveryAtFirstPulse = 0, discoveryAtLastPulse = 0;
  bool timerRan = false;
  wxString status;  // the status bar's first field when the command returned
};

class ViewFrameUpgradeNet : public ViewFrameCustomNet {
 protected:
  // Upgrades the selected adapter from the file; the adapter holds its answer to the first data block
  // of `stallTarget` until the progress window has pulsed four times (two seconds, two discovery
  // periods), and the engine waits that long for it.
  UpgradeWatch RunUpgrade(const std::string& file, const std::string& stallTarget, std::deque<int> answers) {
    TL2Layer::SetTimeoutOverrideForTesting(10000);
    std::atomic<int> pulses{0};
    upgrade.SetScript([&pulses, stallTarget](const simadapter::UpgradeRequest& r) {
      if (r.operation == 4 && r.target == stallTarget && r.block == 1) {
        const auto deadline = std::chrono::steady_clock::now() + 8s;
        while (pulses.load() < 4 && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(5ms);
      }
      return simadapter::UpgradeAnswer{};
    });
    UpgradeWatch watch;
    IUpgrader::s_pulseObserver = [&](wxWindow*, const wxString&) {
      const size_t seen = segments_[0]->discovery->RequestsSeen();
      if (pulses.load() == 0) watch.discoveryAtFirstPulse = seen;
      watch.discoveryAtLastPulse = seen;
      watch.timerRan = watch.timerRan || frame->GetTimer().IsRunning();
      ++pulses;
    };
    upgradetest::ScriptedDialogs dialogs(wxID_NO);
    dialogs.answers = std::move(answers);
    dialogs.chosen = wxString::FromUTF8(file.c_str());
    Menu(viewFrame::ID_MENUITEM_UPG);
    watch.status = Status(0);
    TL2Layer::SetTimeoutOverrideForTesting(kTryTimeoutMs);
    upgrade.SetScript(nullptr);
    IUpgrader::s_pulseObserver = nullptr;
    watch.pulses = pulses.load();
    return watch;
  }
  void ExpectMutedThenResumed(const UpgradeWatch& watch) {
    EXPECT_GE(watch.pulses, 4);
    EXPECT_GT(watch.discoveryAtFirstPulse, 0u);
    EXPECT_EQ(watch.discoveryAtLastPulse, watch.discoveryAtFirstPulse) << "a discovery broadcast went out during the upgrade";
    EXPECT_FALSE(watch.timerRan);
    // Afterwards: the timer at 500 ms and discovery going again.
    EXPECT_TRUE(frame->GetTimer().IsRunning());
    EXPECT_EQ(frame->GetTimer().GetInterval(), 500);
    EXPECT_TRUE(WaitFor([&] { return segments_[0]->discovery->RequestsSeen() > watch.discoveryAtLastPulse; }, 10s));
  }
  std::vector<std::string> Targets() {
    std::vector<std::string> targets;
    for (const simadapter::UpgradeExchange::File& file : upgrade.Files()) targets.push_back(file.target);
    return targets;
  }
  std::string WriteFile(const std::string& name, const std::string& bytes) {
    const std::string path = dir.file(name);
    FILE* f = std::fopen(path.c_str(), "wb");
    if (f) {
      std::fwrite(bytes.data(), 1, bytes.size(), f);
      std::fclose(f);
    }
    return path;
  }
};

TEST_F(ViewFrameUpgradeNet, PackageUpgradeMutesTheEngineAndStopsTheTimerUntilItReturns) {
  // The K3 adapter is the one upgraded: logged in, and selected by the next tick.
  ASSERT_EQ(login->ConnectToDevice(Text(kK3)), 1);
  ASSERT_TRUE(WaitFor([&] { return Selected() == Text(kK3); }, 15s));
  testsupport::TarBuilder tar;
  tar.Add("paramconfig.bin", "P").Add("fw_upgrade.bin", std::string(1500, 'F')).Add("bin_upgrade.bin", "M");
  const std::string package = WriteFile("k3.tvk", tar.Finish());
  // Keep settings: No; restart now: No.
  const UpgradeWatch watch = RunUpgrade(package, "microcode", {wxID_NO, wxID_NO});
  ExpectMutedThenResumed(watch);
  EXPECT_EQ(Targets(), (std::vector<std::string>{"binimage", "paramconfig00", "microcode", "binimage"}));
  for (const simadapter::UpgradeRequest& r : upgrade.Log()) EXPECT_EQ(r.station, kK3);
  EXPECT_EQ(watch.status, wxString::FromUTF8(status_texts::UpgradeReport(0).text.c_str()));
}

TEST_F(ViewFrameUpgradeNet, LinuxImageUpgradeOfTheK7AdapterTheSameWay) {
  // The K7C adapter needs no standby fix: its first 2 MiB go as raw data.
  std::string image(2200000, '\0');
  for (size_t i = 0; i < image.size(); ++i) image[i] = static_cast<char>(i * 13 + 1);
  const std::string path = WriteFile("hvt_flash_image.bin", image);
  const UpgradeWatch watch = RunUpgrade(path, "raw", {wxID_OK});
  ExpectMutedThenResumed(watch);
  const auto files = upgrade.Files();
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(files[0].target, "raw");
  ASSERT_EQ(files[0].bytes.size(), 2097152u);
  EXPECT_TRUE(std::string(files[0].bytes.begin(), files[0].bytes.end()) == image.substr(0, 2097152));
  for (const simadapter::UpgradeRequest& r : upgrade.Log()) EXPECT_EQ(r.station, kK7);
  EXPECT_EQ(watch.status, wxString::FromUTF8(status_texts::UpgradeReport(15).text.c_str()));
}

}  // namespace
}  // namespace enginetest

int main(int argc, char** argv) { return testsupport::RunNetnsWxTests(argc, argv); }
