// The main frame against simulated adapters in a private network namespace, through the running
// engine, commands sent as menu events and every dialog answered through the dialog hook: the
// parameters of the authenticated K7 adapter loaded ("Customizing " and its MAC) with the engine quiet
// throughout, a changed value saved into its simulated flash alone, the adapter restarted and read
// back; a save refused once another adapter is authenticated; device commands for another adapter refused with nothing sent;
// the K7C button patch applied with a restart; upgrades from a package and from a K7 Linux image with
// the engine muted and the timer stopped until they return.
// The frame's picture is kept.
//
// This program has a main() of its own: it enters the namespace, then starts wxWidgets on the display.
#include "frame_custom_net_fixture.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <atomic>
#include <string>
#include <vector>

#include <wx/filedlg.h>
#include <wx/treectrl.h>

#include "BusyWait.h"
#include "interface/Engine.h"
#include "MeasHandlerVyra.h"
#include "PersistenceHelper.h"
#include "RestartHelper.h"
#include "StatusTexts.h"
#include "../upgrade/upgrade_dialogs.h"
#include "src/app_engine/src/core/transactions/txn_test_support.h"
#include "src/view/custom/paramflash_image_support.h"
#include "support/tar_builder.h"
#include "utils.h"
#include "viewMeasuresManager.h"
#include "support/netns_wx_main.h"
#include "support/wx_screenshot.h"

namespace enginetest {
namespace {
TEST_F(ViewFrameCustomNet, LoadFromTheAdapterSaveAChangeRestartAndReadBack) {
  Boxes boxes;
  // The load has the adapter to itself: whenever its busy window repaints, the engine is quiet.
  int repaints = 0, loud = 0;
  BusyWait::SetPumpObserverForTesting([&] {
    ++repaints;
    loud += !engine_app::Engine::Current()->IsMuted();
  });
  Menu(viewFrame::ID_MENUITEM_LOADFROMADAPTOR);
  BusyWait::SetPumpObserverForTesting(nullptr);
  ASSERT_TRUE(boxes.messages.empty()) << boxes.messages.front();
  EXPECT_GT(repaints, 0) << "the busy window never repainted during the load";
  EXPECT_EQ(loud, 0) << "the engine's own traffic ran during the load";
  EXPECT_FALSE(engine_app::Engine::Current()->IsMuted());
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
  const std::string shot = std::string(CORVANTA_ARTEFACT_DIR) + "/frame_customizing_adapter.jpg";
  testsupport::WaitForKeptFile(frame, shot, [&](const wxString& into) { utils::Screenshot(frame, into); });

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

// A load the adapter refuses is told once the busy window is gone and the engine goes on again: a box the
// user leaves open holds neither the busy window on the screen nor the network's discovery.
TEST_F(ViewFrameCustomNet, ALoadThatFailsIsToldOnlyOnceTheBusyWindowIsGoneAndTheEngineGoesOn) {
  struct Seen : Boxes {
    std::vector<bool> busy, muted;
    int Enter(wxDialog* dialog) override {
      busy.push_back(BusyWait::Active());
      muted.push_back(engine_app::Engine::Current()->IsMuted());
      return Boxes::Enter(dialog);
    }
  } boxes;
  // The adapter refuses every parameter read.
  Sim().SetHandler(simadapter::SimFlashDevices::kGetParam,
                   [](simadapter::Station&, const simadapter::Request&, simadapter::Reply& r) {
                     r.type = simadapter::kErrorConfirm;
                     r.payload = {0, 0, 3, 0};
                     return true;
                   });
  Menu(viewFrame::ID_MENUITEM_LOADFROMADAPTOR);
  ASSERT_EQ(boxes.messages, std::vector<std::string>{"Cannot read parameters from Adaptor"});
  EXPECT_FALSE(boxes.busy[0]) << "the busy window was still up behind the box";
  EXPECT_FALSE(boxes.muted[0]) << "the engine was still muted while the box was open";
  EXPECT_FALSE(frame->GetContainer().IsInit());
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
    TL2Layer::SetTimeoutOverrideForTesting(-1);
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
  const std::vector<uint8_t> image = paramflashtest::BuildImage(FLASH_TYPE_K3_PARAMCONFIG, kK3Rev);
  tar.Add("paramconfig.bin", std::string(image.begin(), image.end()))
      .Add("fw_upgrade.bin", std::string(1500, 'F'))
      .Add("bin_upgrade.bin", "M");
  const std::string package = WriteFile("k3.tvk", tar.Finish());
  // Keep settings: No; restart now: No.
  const UpgradeWatch watch = RunUpgrade(package, "microcode", {wxID_NO, wxID_NO});
  ExpectMutedThenResumed(watch);
  EXPECT_EQ(Targets(), (std::vector<std::string>{"binimage", "paramconfig00", "microcode", "binimage"}));
  for (const simadapter::UpgradeRequest& r : upgrade.Log()) EXPECT_EQ(r.station, kK3);
  EXPECT_EQ(watch.status, wxString::FromUTF8(status_texts::UpgradeReport(0).text.c_str()));
}

// With "Mute Corvanta" checked the engine stays muted after an upgrade (here one whose file dialog is
// cancelled): the upgrade mutes only an engine the user left going.
TEST_F(ViewFrameUpgradeNet, AnUpgradeLeavesTheMuteTheUserChose) {
  wxMenu* diagnostics = frame->GetDiagnosticsMenu();
  ASSERT_NE(diagnostics, nullptr);
  diagnostics->Check(viewFrame::ID_MENUITEM_MUTECORVANTA, true);
  Menu(viewFrame::ID_MENUITEM_MUTECORVANTA);
  ASSERT_TRUE(engine_app::Engine::Current()->IsMuted());
  {
    upgradetest::ScriptedDialogs dialogs(wxID_CANCEL);
    Menu(viewFrame::ID_MENUITEM_UPG);
  }
  EXPECT_TRUE(engine_app::Engine::Current()->IsMuted()) << "the upgrade unmuted the engine the user had muted";
  EXPECT_TRUE(frame->GetTimer().IsRunning());
  diagnostics->Check(viewFrame::ID_MENUITEM_MUTECORVANTA, false);
  Menu(viewFrame::ID_MENUITEM_MUTECORVANTA);
  EXPECT_FALSE(engine_app::Engine::Current()->IsMuted());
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
