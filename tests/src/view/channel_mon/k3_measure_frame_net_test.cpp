// The K3 measurement path end to end under a display, in a private network namespace, with a
// simulated K3 adapter logged in: the main frame's "Register Measure..." command opens the register
// window listing the stations the adapter sees; "CFR Phase" on "MX" reaches the adapter as kind 1 on
// band 1 and makes a registration of type 2 on band 1; the adapter's Pensa indications appear in the
// live plot, which comes back with the next record after the user closed it; "Save as" writes a
// ".mea" that the frame's saved viewer opens with the same curve, title, gain and average; two of
// three rows selected in the "Unregister Measure..." window are unregistered, on the adapter too (the
// FFT one with the kind its registration sent), and one row stays.
//
// This program has a main() of its own: it enters the namespace, then starts wxWidgets on the display.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/grid.h>
#include <wx/radiobox.h>
#include <wx/textctrl.h>

#include "AppEnv.h"
#include "CHMRegisterMeas.h"
#include "CHMUnregisterMeas.h"
#include "CHMViewMeas.h"
#include "IEngineWrapper.h"
#include "../channel_mon_vyra/painted_window.h"
#include "K3PlotLogic.h"
#include "MeasHandlerVyra.h"
#include "SettingsStore.h"
#include "TreeItemActionsHandler.h"
#include "k3_dialogs.h"
#include "src/app_engine/src/interface/engine_net_fixture.h"
#include "support/simadapter/sim_k3_channel_monitor.h"
#include "support/test_paths.h"
#include "support/wx_test_support.h"
#include "utils/utils.h"
#include "viewFrame.h"
#include "viewMeasuresManager.h"
#include "wxPlotCtrl.h"
#include "wxPlotCtrlFrame.h"
#include "support/netns_wx_main.h"

namespace enginetest {
namespace {

using namespace std::chrono_literals;

const Mac kK3 = {0x02, 0x18, 0x0A, 0, 0, 0x01};     // the adapter logged in
const Mac kPeerB = {0x02, 0x18, 0x0A, 0, 0, 0x02};  // the stations it sees
const Mac kPeerC = {0x02, 0x18, 0x0A, 0, 0, 0x03};
constexpr uint32_t kK3Rev = 33994;

std::string Text(const Mac& m) {
  char text[18];
  std::snprintf(text, sizeof text, "%02x:%02x:%02x:%02x:%02x:%02x", m[0], m[1], m[2], m[3], m[4], m[5]);
  return text;
}

// Hands the engine's measurements to the frame as the program's engine sink does.
class FrameSink : public engine_app::Notification {
 public:
  std::atomic<viewFrame*> frame{nullptr};
  void OnNetworkDiscovered(const engine_app::tS_DiscoveredNetwork&) override {}
  void OnStationConnected(const engine_app::tS_DiscoveredSTA&) override {}
  void OnStationDisconnected(const engine_app::tS_DiscoveredSTA&) override {}
  void LinkDown(std::string) override {}
  void ChannelMeasureRecv(const chmon::tS_MeasData& m) override {
    if (viewFrame* f = frame.load()) f->OnChannelMeasureRecv(m);
  }
  void OnErrorFatal(const char*, long, const char*) override {}
  void OnStationDiscoveredIfaceChanged(const engine_app::tS_DiscoveredSTA&) override {}
};

class K3MeasureFrameNet : public EngineNetBase {
 protected:
  void SetUp() override {
    EngineNetBase::SetUp();
    if (IsSkipped()) return;
    SettingsStore::SetPathsForTesting(dir_.file("user.conf"), dir_.file("machine.conf"));
    MakeSegments("k3f", {{{kK3, "K3", "k3-device-password-1", simadapter::kChipWordK3, kK3Rev, 3},
                          {kPeerB, "B", "k3-device-password-2", simadapter::kChipWordK3, kK3Rev, 3},
                          {kPeerC, "C", "k3-device-password-3", simadapter::kChipWordK3, kK3Rev, 3}}});
    chmon_ = std::make_unique<simadapter::SimK3ChannelMonitor>(*segments_[0]->sim, *segments_[0]->extra);
    chmon_->Install();
    chmon_->Start(100ms);
    StartEngine(nullptr);
    ASSERT_TRUE(sink_.WaitFor("connected", kK3, 10s));
    if (std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()).find("NoAdapter") ==
        std::string::npos) {
      uint8_t mac[6];
      ToArray(kK3, mac);
      ASSERT_EQ(engine_->AuthenticateStation(mac, "k3-device-password-1"), engine_app::Engine::kAuthAuthenticated);
    }

    env_ = AppEnv::GetInstance();
    frame_ = new viewFrame(nullptr, wxID_ANY);
    frame_->AppEngineStarted(env_->GetEngineWrapper(), std::make_unique<TreeItemActionsHandler>(*engine_app::Engine::Current()));
    // The tree's timer would log in to adapters on its own; this test drives the commands alone.
    frame_->EnableTimers(false, 0);
    frameSink_.frame = frame_;
    engine_->Register(&frameSink_);
  }
  void TearDown() override {
    if (engine_) engine_->Unregister(&frameSink_);
    frameSink_.frame = nullptr;
    if (chmon_) chmon_->Stop();
    if (frame_) {
      frame_->Dealloc();
      frame_->Destroy();
      for (int i = 0; i < 3; ++i) wxTheApp->ProcessPendingEvents();
      wxTheApp->ProcessIdle();
    }
    viewMeasuresManager::Destroy();
    MeasHandlerVyra::Destroy();
    if (env_) AppEnv::ReleaseInstance();
    StopEngineAndSimulators();  // the adapter's capture thread answers through the channel monitor
    chmon_.reset();
    EngineNetBase::TearDown();
    SettingsStore::SetPathsForTesting("", "");
  }

  // Runs the event loop until the condition holds (bounded against a hang).
  static bool PumpUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit = 15s) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
      wxTheApp->ProcessPendingEvents();
      wxTheApp->Yield(true);
      if (condition()) return true;
      if (std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::sleep_for(5ms);
    }
  }
  void Command(wxWindow* window, wxEventType type, int id) {
    wxCommandEvent event(type, id);
    event.SetEventObject(window);
    window->GetEventHandler()->ProcessEvent(event);
  }
  void FrameMenu(long id) { Command(frame_, wxEVT_MENU, static_cast<int>(id)); }
  // The user picks the radio item by its text and the destination, then presses "Register".
  void Register(const char* type, const char* band, const Mac& peer) {
    CHMRegisterMeas* w = frame_->GetRegisterMeas();
    FrameMenu(viewFrame::ID_MENUITEM_REGISTERMEAS);
    ASSERT_TRUE(w->IsShown());
    auto* types = dynamic_cast<wxRadioBox*>(w->FindWindow(CHMRegisterMeas::ID_RADIOBOX1));
    auto* bands = dynamic_cast<wxRadioBox*>(w->FindWindow(CHMRegisterMeas::ID_RADIOBOX2));
    auto* destination = dynamic_cast<wxComboBox*>(w->FindWindow(CHMRegisterMeas::ID_COMBOBOX1));
    ASSERT_TRUE(types && bands && destination);
    types->SetSelection(types->FindString(type));
    Command(types, wxEVT_RADIOBOX, CHMRegisterMeas::ID_RADIOBOX1);
    bands->SetSelection(bands->FindString(band));
    Command(bands, wxEVT_RADIOBOX, CHMRegisterMeas::ID_RADIOBOX2);
    destination->SetSelection(destination->FindString(Text(peer)));
    Command(destination, wxEVT_COMBOBOX, CHMRegisterMeas::ID_COMBOBOX1);
    Command(w->FindWindow(CHMRegisterMeas::ID_BUTTON1), wxEVT_BUTTON, CHMRegisterMeas::ID_BUTTON1);
    EXPECT_FALSE(w->IsShown());
  }
  wxPlotCtrlFrame* PlotOf(size_t index) {
    std::vector<viewMeasuresManager::tS_MeasRegistered> regs;
    viewMeasuresManager::GetInstance()->GetRegisteredMeasures(regs);
    return index < regs.size() ? dynamic_cast<wxPlotCtrlFrame*>(regs[index].plotFrame) : nullptr;
  }

  testsupport::ScratchDir dir_;
  AppEnv* env_ = nullptr;
  viewFrame* frame_ = nullptr;
  FrameSink frameSink_;
  std::unique_ptr<simadapter::SimK3ChannelMonitor> chmon_;
};

TEST_F(K3MeasureFrameNet, RegisterPlotSaveViewAndUnregisterThroughTheFrame) {
  // The register window lists the stations the adapter sees, the first selected.
  CHMRegisterMeas* reg = frame_->GetRegisterMeas();
  ASSERT_NE(reg, nullptr);
  EXPECT_FALSE(reg->IsShown());
  FrameMenu(viewFrame::ID_MENUITEM_REGISTERMEAS);
  ASSERT_TRUE(reg->IsShown());
  auto* destination = dynamic_cast<wxComboBox*>(reg->FindWindow(CHMRegisterMeas::ID_COMBOBOX1));
  ASSERT_NE(destination, nullptr);
  wxArrayString listed = destination->GetStrings();
  listed.Sort();
  EXPECT_EQ(listed, wxArrayString(2, std::vector<wxString>{Text(kPeerB), Text(kPeerC)}.data()));
  EXPECT_EQ(destination->GetSelection(), 0);
  EXPECT_TRUE(reg->FindWindow(CHMRegisterMeas::ID_BUTTON1)->IsEnabled());
  Command(reg->FindWindow(CHMRegisterMeas::ID_BUTTON2), wxEVT_BUTTON, CHMRegisterMeas::ID_BUTTON2);
  EXPECT_FALSE(reg->IsShown());

  // "CFR Phase" on "MX": kind 1 on band 1 at the adapter; a registration of type 2 on band 1.
  Register("CFR Phase", "MX", kPeerB);
  ASSERT_FALSE(chmon_->Requests().empty());
  const simadapter::SimK3ChannelMonitor::ChMonRequest sent = chmon_->Requests().back();
  EXPECT_EQ(sent.station, kK3);
  EXPECT_EQ(sent.action, 0);
  EXPECT_EQ(sent.band, 1);
  EXPECT_EQ(sent.kind, 1);
  EXPECT_EQ(sent.peer, kPeerB);
  std::vector<viewMeasuresManager::tS_MeasRegistered> regs;
  viewMeasuresManager::GetInstance()->GetRegisteredMeasures(regs);
  ASSERT_EQ(regs.size(), 1u);
  EXPECT_EQ(regs[0].type, chmon::CFR_PHASE_MEASURE);
  EXPECT_EQ(regs[0].band, chmon::MX);
  EXPECT_EQ(regs[0].remoteMac, Text(kPeerB));

  // The decoded indications appear in the live plot (the CFR module records of the same indication
  // have no registration and are dropped).
  wxPlotCtrlFrame* live = PlotOf(0);
  ASSERT_NE(live, nullptr);
  ASSERT_TRUE(PumpUntil([&] { return live->IsShown() && live->Records().HasRecord(); }));
  EXPECT_EQ(live->GetTitle(), "CFR Phase - MX " + Text(kPeerB) + " to " + Text(kK3));
  EXPECT_EQ(live->Records().LastMeas().type, chmon::CFR_PHASE_MEASURE);
  EXPECT_EQ(live->Records().LastMeas().MC, Text(kPeerB));
  EXPECT_EQ(live->Records().LastMeas().values.size(), 256u);
  ASSERT_TRUE(PumpUntil([&] { return live->GetPlot()->GetCurveCount() == 5; }));  // min and max from the second

  // Closed by the user, it comes back with the next record.
  live->Close();
  EXPECT_FALSE(live->IsShown());
  ASSERT_TRUE(PumpUntil([&] { return live->IsShown(); }));
  // Kept once the plot painted its red minimum curve (never blank).
  vyratest::KeepPaintedPicture(live, "k3_live_plot_cfr_phase_mx", vyratest::Shows(wxColour(255, 0, 0)));

  // "Save as", then the frame's saved viewer opens the file with the same curve, title, gain and
  // average as the record saved.
  k3meastest::K3Dialogs dialogs;
  const std::string saved = dir_.file("cfr_phase_mx.mea");
  dialogs.paths = {saved};
  Command(live, wxEVT_MENU, wxPlotCtrlFrame::ID_SAVE_AS);
  const chmon::tS_MeasData record = live->Records().LastMeas();  // no event ran since the save
  struct stat st;
  ASSERT_EQ(::stat(saved.c_str(), &st), 0);
  CHMViewMeas* viewer = frame_->GetViewMeas();
  ASSERT_NE(viewer, nullptr);
  dialogs.paths = {saved};
  Command(viewer, wxEVT_MENU, CHMViewMeas::ID_OPEN);
  EXPECT_TRUE(dialogs.Boxes().empty());
  EXPECT_EQ(viewer->GetTitle(), live->GetTitle());
  const wxPlotCurve* data = viewer->GetPlot()->GetCurve(viewer->GetPlot()->GetActiveIndex());
  ASSERT_NE(data, nullptr);
  ASSERT_EQ(static_cast<size_t>(data->GetCount()), record.values.size());
  for (int i = 0; i < data->GetCount(); ++i) {
    EXPECT_NEAR(data->GetX(i), record.values[static_cast<size_t>(i)].x, 1e-4);
    EXPECT_NEAR(data->GetY(i), record.values[static_cast<size_t>(i)].y, 1e-4);
  }
  const wxString text = viewer->GetInfoText()->GetValue();
  EXPECT_TRUE(text.StartsWith(wxString::Format("Gain: %d\nAvg: %.2f\nLast measure received at ", record.rx_gain,
                                               k3meas::Average(record.values))))
      << text;

  // Two more registrations: SNR on HPAV to C, FFT on HPAV to B.
  Register("SNR", "HPAV", kPeerC);
  Register("FFT", "HPAV", kPeerB);
  EXPECT_EQ(viewMeasuresManager::GetInstance()->Count(), 3u);
  EXPECT_EQ(chmon_->Active().size(), 3u);

  // "Unregister" with no whole row selected (a single cell only) only hides the window.
  CHMUnregisterMeas* unreg = frame_->GetUnregisterMeas();
  FrameMenu(viewFrame::ID_MENUITEM_UNREGISTERMEAS);
  ASSERT_TRUE(unreg->IsShown());
  wxGrid* grid = unreg->GetGrid();
  ASSERT_EQ(grid->GetNumberRows(), 3);
  grid->SelectBlock(1, 0, 1, 0);
  const size_t sentBefore = chmon_->Requests().size();
  Command(unreg->FindWindow(CHMUnregisterMeas::ID_BUTTON1), wxEVT_BUTTON, CHMUnregisterMeas::ID_BUTTON1);
  EXPECT_FALSE(unreg->IsShown());
  EXPECT_EQ(chmon_->Requests().size(), sentBefore);
  EXPECT_EQ(viewMeasuresManager::GetInstance()->Count(), 3u);

  // Rows 1 and 3 selected by their labels, then "Unregister".
  FrameMenu(viewFrame::ID_MENUITEM_UNREGISTERMEAS);
  ASSERT_TRUE(unreg->IsShown());
  ASSERT_EQ(grid->GetNumberRows(), 3);
  EXPECT_EQ(grid->GetCellValue(0, 1), "CFR Phase");
  EXPECT_EQ(grid->GetCellValue(0, 2), "MX");
  EXPECT_EQ(grid->GetCellValue(2, 1), "FFT");
  grid->SelectRow(0);
  grid->SelectRow(2, true);
  const size_t before = chmon_->Requests().size();
  Command(unreg->FindWindow(CHMUnregisterMeas::ID_BUTTON1), wxEVT_BUTTON, CHMUnregisterMeas::ID_BUTTON1);
  EXPECT_FALSE(unreg->IsShown());
  EXPECT_TRUE(dialogs.Boxes().empty());
  const auto requests = chmon_->Requests();
  ASSERT_EQ(requests.size(), before + 2);
  EXPECT_EQ(requests[before].action, 1);
  EXPECT_EQ(requests[before].kind, 1);
  EXPECT_TRUE(requests[before].matched);
  EXPECT_EQ(requests[before + 1].action, 1);
  EXPECT_EQ(requests[before + 1].kind, 2);  // the kind the FFT registration sent
  EXPECT_TRUE(requests[before + 1].matched);
  ASSERT_EQ(chmon_->Active().size(), 1u);
  EXPECT_EQ(chmon_->Active()[0].peer, kPeerC);
  viewMeasuresManager::GetInstance()->GetRegisteredMeasures(regs);
  ASSERT_EQ(regs.size(), 1u);
  EXPECT_EQ(regs[0].type, chmon::SNR_MEASURE);
  EXPECT_EQ(regs[0].remoteMac, Text(kPeerC));
  EXPECT_EQ(grid->GetNumberRows(), 1);
  EXPECT_EQ(grid->GetCellValue(0, 0), Text(kPeerC));
}

// No adapter logged in: the register window's list stays empty and "Register" is disabled; nothing
// reaches the adapter.
TEST_F(K3MeasureFrameNet, NoAdapterLoggedInLeavesTheListEmpty) {
  CHMRegisterMeas* reg = frame_->GetRegisterMeas();
  testsupport::DialogRecorder boxes;
  FrameMenu(viewFrame::ID_MENUITEM_REGISTERMEAS);
  // Without an authenticated adapter the chip line cannot be read: the failure box, no window.
  EXPECT_FALSE(reg->IsShown());
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].message, "Cannot connect to the Adaptor");
  reg->Show(true);
  auto* destination = dynamic_cast<wxComboBox*>(reg->FindWindow(CHMRegisterMeas::ID_COMBOBOX1));
  ASSERT_NE(destination, nullptr);
  EXPECT_EQ(destination->GetCount(), 0u);
  EXPECT_FALSE(reg->FindWindow(CHMRegisterMeas::ID_BUTTON1)->IsEnabled());
  reg->Show(false);
  EXPECT_TRUE(chmon_->Requests().empty());
}

}  // namespace
}  // namespace enginetest

int main(int argc, char** argv) { return testsupport::RunNetnsWxTests(argc, argv); }
