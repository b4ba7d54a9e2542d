// The K7 Measurements panel and unregister window end to end, in a private network namespace under a
// display, with two simulated K7 adapters that log in with the factory phrase and the windows opened by
// the main frame's "Register Measure..." and "Unregister Measure..." commands: "SNR" registered from the
// panel reaches the logged-in adapter as four requests with the panel's mask and period and opens one SNR
// viewer that draws the adapter's indications (screenshot kept among the test artefacts); registering it
// again sends again without a second viewer; "Unregister All" in the unregister window, with
// registrations on both adapters, logs in to the other adapter and back, leaves an empty grid, and both
// adapters stop sending. "Unregister Selected" of one of two SNR registrations for different peers
// withdraws that peer and sends the code again for the other peer only; closing the main frame with
// registrations on both adapters withdraws each on its own adapter and logs the last adapter in again.
// Every withdrawal must reach the adapter that holds the registration it names (the wire check).
// "BLER stats" at the least period, on all eight intervals, with recording on (about 40 indications of
// some 40 KB of record a second): the main frame still repaints, also right after its thread fell
// behind, "Unregister All" clicked under the flood takes effect, every record reaches the viewer (which
// shows the newest one), and the record file holds every record in order.
//
// This program has a main() of its own: it enters the namespace, then starts wxWidgets on the display.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/eventfilter.h>
#include <wx/grid.h>
#include <wx/textctrl.h>

#include "AppEnv.h"
#include "AuthHelper.h"
#include "CHMRegisterMeasVyra.h"
#include "CHMUnregisterMeasVyra.h"
#include "IEngineWrapper.h"
#include "MeasHandlerVyra.h"
#include "SettingsStore.h"
#include "../channel_mon_vyra/gui_wait.h"
#include "../channel_mon_vyra/meas_panel_driver.h"
#include "../channel_mon_vyra/painted_window.h"
#include "../channel_mon_vyra/viewer_file_dialogs.h"
#include "../tree/fake_tree_actions.h"
#include "src/app_engine/src/interface/engine_net_fixture.h"
#include "support/simadapter/sim_channel_monitor.h"
#include "support/simadapter/sim_stats_indications.h"
#include "support/simadapter/sim_wire_monitor.h"
#include "support/test_paths.h"
#include "support/wx_test_support.h"
#include "utils/utils.h"
#include "viewFrame.h"
#include "wxPlotCtrl.h"
#include "wxChartCtrlFrameBLER.h"
#include "wxPlotCtrlFrameSNR.h"
#include "support/netns_wx_main.h"

namespace enginetest {
namespace {

using namespace std::chrono_literals;
using vyratest::Press;
using vyratest::RunUntil;

constexpr uint32_t kK7Rev = 12538;
const Mac kA = {0x02, 0x5E, 0x35, 0x00, 0x00, 0x01};     // the local adapter, logged in first
const Mac kB = {0x02, 0x5E, 0x35, 0x00, 0x00, 0x02};     // another adapter on the power line
const Mac kPeer = {0x02, 0x5E, 0x35, 0x00, 0x00, 0x0A};  // the remote end of the measured links

std::string Text(const Mac& m) { return simadapter::MacText(m); }

// The round a simulated BLER record was sent in (its throughput counts the rounds: 150 plus the round).
unsigned BlerRound(uint32_t channelInfo) { return (channelInfo >> 16) - 150; }

// Hands the engine's measures to the main frame, as the program's engine sink does; the frame passes
// them to the registration manager on the GUI thread. Counts the BLER records handed over per round.
class MeasToFrame : public vyratest::MeasListener {
 public:
  void ChannelMeasureRecv(const chmon::tS_MeasData& m) override {
    if (m.type == chmon::BLER_MEASURE) {
      std::lock_guard<std::mutex> lock(mutex);
      ++blerPerRound[BlerRound(m.BLERData.channel_info)];
      ++bler;
      lastBler = m;
    }
    if (viewFrame* frame = live.load()) frame->OnChannelMeasureRecv(m);
  }
  size_t Bler() {
    std::lock_guard<std::mutex> lock(mutex);
    return bler;
  }
  std::atomic<viewFrame*> live{nullptr};
  std::mutex mutex;
  std::map<unsigned, int> blerPerRound;
  size_t bler = 0;
  chmon::tS_MeasData lastBler;
};

// Paint events of a top-level window and its children, and the measurement events the main frame
// handles (one per record it shows).
class PaintCounter : public wxEventFilter {
 public:
  explicit PaintCounter(wxWindow* top) : m_top(top) { wxEvtHandler::AddFilter(this); }
  ~PaintCounter() override { wxEvtHandler::RemoveFilter(this); }
  int FilterEvent(wxEvent& event) override {
    if (event.GetEventType() == wxEVT_PAINT)
      if (auto* w = dynamic_cast<wxWindow*>(event.GetEventObject()))
        if (wxGetTopLevelParent(w) == m_top) ++paints;
    if (event.GetEventType() == wxEVT_CH_MEAS_RECV_ACTION) ++shown;
    return Event_Skip;
  }
  int paints = 0;
  int shown = 0;

 private:
  wxWindow* m_top;
};

void Command(viewFrame* frame, long id) {
  wxCommandEvent pick(wxEVT_MENU, static_cast<int>(id));
  pick.SetEventObject(frame);
  frame->GetEventHandler()->ProcessEvent(pick);
}

class MeasPanelEndToEnd : public EngineNetBase {
 protected:
  void SetUp() override {
    EngineNetBase::SetUp();
    if (IsSkipped()) return;
    SettingsStore::SetPathsForTesting(dir.file("Corvanta.conf"), dir.file("global.conf"));
    const char* phrase = AuthHelper::kFixedDefaultPassword;
    MakeSegments("mpe", {{{kA, "Desk", phrase, simadapter::kChipWordK7, kK7Rev, 0, 2},
                          {kB, "Attic", phrase, simadapter::kChipWordK7, kK7Rev, 3, 2},
                          {kPeer, "Cellar", phrase, simadapter::kChipWordK7, kK7Rev, 3, 2}}});
    chmonSim = std::make_unique<simadapter::SimChannelMonitor>(
        [seg = segments_[0].get()](const Bytes& frame) { return seg->extra->Send(frame); });
    // Channel-monitor requests go to the measuring adapters, never to the remote end.
    monitor = std::make_unique<simadapter::SimWireMonitor>(1);
    // A withdrawal reaches the adapter that holds the registration it names.
    monitor->SetCheck([this](const simadapter::Station& st, const simadapter::Request& req) -> std::string {
      if (st.mac == kPeer) return "a channel-monitor request reached the remote adapter";
      const Bytes& p = req.payload;
      const bool k7Withdrawal = p.size() >= 12 && p[8] != simadapter::SimChannelMonitor::kSnifferCode && p[1] == 1;
      if (!k7Withdrawal) return "";
      Mac peer;
      std::copy(p.begin() + 2, p.begin() + 8, peer.begin());
      for (const auto& a : chmonSim->ActiveRegistrations())
        if (a.station == st.mac && a.peer == peer && a.code == p[8]) return "";
      return "a withdrawal of code " + std::to_string(p[8]) + " for " + Text(peer) + " reached " + Text(st.mac) +
             ", which holds no such registration";
    });
    monitor->Install(*segments_[0]->sim, simadapter::SimChannelMonitor::kChMonReq, chmonSim->MakeHandler());
    StartEngine(nullptr);
    engine_->Register(&toFrame);
    env = AppEnv::GetInstance();  // held as the main frame holds it: the windows borrow its bridge
  }
  void TearDown() override {
    toFrame.live = nullptr;
    if (engine_) engine_->Unregister(&toFrame);
    if (frame) {
      frame->Dealloc();
      frame->Destroy();
    }
    MeasHandlerVyra::Destroy();
    if (wxTheApp) RunUntil([] { return true; });
    AuthHelper::Destroy();
    if (env) AppEnv::ReleaseInstance();
    EngineNetBase::TearDown();
    chmonSim.reset();
    SettingsStore::SetPathsForTesting("", "");
  }

  std::vector<simadapter::ChMonRequest> Since(size_t first) const {
    std::vector<simadapter::ChMonRequest> all = chmonSim->Requests();
    return std::vector<simadapter::ChMonRequest>(all.begin() + std::min(first, all.size()), all.end());
  }
  std::string AuthDevice() {
    std::string mac;
    return env->GetEngineWrapper()->GetAuthDevice(mac) ? mac : std::string("none");
  }

  // Logged in to the adapter, the main frame started over the engine bridge (its tree left still) and
  // its Measurements panel shown with SNR on intervals i0 and i1.
  void StartFrameOn(const Mac& adapter) {
    ASSERT_EQ(AuthHelper::GetInstance()->Authenticate(Text(adapter)), 1);
    manager = MeasHandlerVyra::GetInstance();
    manager->Reset();  // the login's reset
    frame = new viewFrame(nullptr, wxID_ANY);
    frame->AppEngineStarted(env->GetEngineWrapper(), std::make_unique<ScriptedLogin>());
    frame->GetTimer().Stop();
    toFrame.live = frame;
    panel = frame->GetRegisterMeasVyra();
    Command(frame, viewFrame::ID_MENUITEM_REGISTERMEAS);
    ASSERT_TRUE(panel->IsShown());
    for (long id : {CHMRegisterMeasVyra::ID_CHECKBOX4, CHMRegisterMeasVyra::ID_CHECKBOX5,
                    CHMRegisterMeasVyra::ID_CHECKBOX6, CHMRegisterMeasVyra::ID_CHECKBOX8,
                    CHMRegisterMeasVyra::ID_CHECKBOX9, CHMRegisterMeasVyra::ID_CHECKBOX7})
      dynamic_cast<wxCheckBox*>(wxWindow::FindWindowById(id, panel))->SetValue(false);
  }
  void TypeRemote(const std::string& mac) {
    dynamic_cast<wxTextCtrl*>(wxWindow::FindWindowById(CHMRegisterMeasVyra::ID_TEXTCTRL2, panel))->SetValue(mac);
  }

  testsupport::ScratchDir dir;
  std::unique_ptr<simadapter::SimChannelMonitor> chmonSim;
  std::unique_ptr<simadapter::SimWireMonitor> monitor;
  MeasToFrame toFrame;
  AppEnv* env = nullptr;
  viewFrame* frame = nullptr;
  MeasHandlerVyra* manager = nullptr;
  CHMRegisterMeasVyra* panel = nullptr;
};

TEST_F(MeasPanelEndToEnd, RegisterFromThePanelAndUnregisterAllOnTwoAdapters) {
  for (const Mac& m : {kA, kB, kPeer}) ASSERT_TRUE(sink_.WaitFor("connected", m, 15s)) << Text(m);
  ASSERT_EQ(AuthHelper::GetInstance()->Authenticate(Text(kA)), 1);
  MeasHandlerVyra* manager = MeasHandlerVyra::GetInstance();
  manager->Reset();  // the login's reset
  // The main frame started over the engine bridge, its tree left still: the windows are the frame's.
  frame = new viewFrame(nullptr, wxID_ANY);
  frame->AppEngineStarted(env->GetEngineWrapper(), std::make_unique<ScriptedLogin>());
  frame->GetTimer().Stop();
  toFrame.live = frame;
  CHMRegisterMeasVyra* panel = frame->GetRegisterMeasVyra();
  CHMUnregisterMeasVyra* unreg = frame->GetUnregisterMeasVyra();
  ASSERT_FALSE(panel->IsShown());
  Command(frame, viewFrame::ID_MENUITEM_REGISTERMEAS);
  ASSERT_TRUE(panel->IsShown());

  // SNR to the remote adapter, typed in capitals, on intervals i0 and i1, every 1000 ms.
  for (long id : {CHMRegisterMeasVyra::ID_CHECKBOX4, CHMRegisterMeasVyra::ID_CHECKBOX5, CHMRegisterMeasVyra::ID_CHECKBOX6,
                  CHMRegisterMeasVyra::ID_CHECKBOX8, CHMRegisterMeasVyra::ID_CHECKBOX9, CHMRegisterMeasVyra::ID_CHECKBOX7})
    dynamic_cast<wxCheckBox*>(wxWindow::FindWindowById(id, panel))->SetValue(false);
  auto* typed = dynamic_cast<wxTextCtrl*>(wxWindow::FindWindowById(CHMRegisterMeasVyra::ID_TEXTCTRL2, panel));
  typed->SetValue("02:5E:35:00:00:0A");
  Press(panel, CHMRegisterMeasVyra::ID_BUTTON1);

  std::vector<simadapter::ChMonRequest> sent = chmonSim->Requests();
  ASSERT_EQ(sent.size(), 4u);
  const uint8_t snrCodes[] = {0, 10, 16, 17};
  for (size_t i = 0; i < sent.size(); ++i) {
    EXPECT_EQ(sent[i].station, kA) << i;
    EXPECT_EQ(sent[i].action, 0) << i;
    EXPECT_EQ(sent[i].code, snrCodes[i]) << i;
    EXPECT_EQ(sent[i].peer, kPeer) << i;
    EXPECT_EQ(sent[i].mask, 0x03) << i;
    EXPECT_EQ(sent[i].period, 1000) << i;
  }
  ASSERT_EQ(manager->Count(), 1u);
  std::vector<MeasHandlerVyra::tS_MeasVyraRegistered> regs;
  manager->GetRegisteredMeasures(regs);
  auto* viewer = dynamic_cast<wxPlotCtrlFrameSNR*>(regs[0].viewer);
  ASSERT_NE(viewer, nullptr);
  EXPECT_EQ(regs[0].remoteMac, Text(kPeer)) << "kept in lower case, as records carry it";

  // The adapter's indications reach the viewer and are drawn.
  chmonSim->SendRoundNow();
  ASSERT_TRUE(RunUntil([&] { return !viewer->Logic().Path(1).lastSnr.values.empty(); }, 20s));
  EXPECT_EQ(viewer->Logic().Path(1).lastSnr.auth_node, Text(kA));
  // The two fixing curves and at least the record's own.
  EXPECT_GE(viewer->GetPlot(1)->GetCurveCount(), 3);
  // Kept once the viewer painted its dark grey current curve (never blank).
  vyratest::KeepPaintedPicture(viewer, "meas_panel_snr_viewer", vyratest::Shows(wxColour(70, 70, 70)));

  // The same registration again: sent again, no second viewer.
  Press(panel, CHMRegisterMeasVyra::ID_BUTTON1);
  EXPECT_EQ(Since(4).size(), 4u);
  EXPECT_EQ(manager->Count(), 1u);

  // An SNR registration on the other adapter, made while logged in there, then back to the first.
  ASSERT_EQ(AuthHelper::GetInstance()->Authenticate(Text(kB)), 1);
  Command(frame, viewFrame::ID_MENUITEM_REGISTERMEAS);  // shown again: refreshed for this adapter
  Press(panel, CHMRegisterMeasVyra::ID_BUTTON1);
  const std::vector<simadapter::ChMonRequest> onB = Since(8);
  ASSERT_EQ(onB.size(), 4u);
  for (const auto& q : onB) EXPECT_EQ(q.station, kB);
  ASSERT_EQ(manager->Count(), 2u);
  ASSERT_EQ(AuthHelper::GetInstance()->Authenticate(Text(kA)), 1);
  EXPECT_EQ(chmonSim->ActiveRegistrations().size(), 8u);

  // "Unregister All" in the unregister window.
  Command(frame, viewFrame::ID_MENUITEM_UNREGISTERMEAS);
  ASSERT_TRUE(unreg->IsShown());
  auto* grid = dynamic_cast<wxGrid*>(wxWindow::FindWindowById(CHMUnregisterMeasVyra::ID_GRID1, unreg));
  ASSERT_EQ(grid->GetNumberRows(), 2);
  EXPECT_EQ(grid->GetCellValue(0, 0), Text(kA));
  EXPECT_EQ(grid->GetCellValue(1, 0), Text(kB));
  testsupport::DialogRecorder boxes;
  Press(unreg, CHMUnregisterMeasVyra::ID_BUTTON4);
  EXPECT_TRUE(boxes.shown.empty()) << boxes.shown.front().message;
  const std::vector<simadapter::ChMonRequest> withdrawn = Since(12);
  ASSERT_EQ(withdrawn.size(), 8u);
  for (size_t i = 0; i < withdrawn.size(); ++i) {
    EXPECT_EQ(withdrawn[i].action, 1) << i;
    EXPECT_EQ(withdrawn[i].station, i < 4 ? kA : kB) << i;
    EXPECT_EQ(withdrawn[i].code, snrCodes[i % 4]) << i;
  }
  EXPECT_EQ(grid->GetNumberRows(), 0);
  EXPECT_EQ(manager->Count(), 0u);
  EXPECT_EQ(AuthDevice(), Text(kA)) << "logged in to the first adapter again";
  EXPECT_TRUE(chmonSim->ActiveRegistrations().empty());
  EXPECT_EQ(chmonSim->SendRoundNow(), 0u) << "neither adapter sends any more";
  EXPECT_EQ(monitor->Refused(), 0u) << (monitor->Problems().empty() ? "" : monitor->Problems().front());
}

TEST_F(MeasPanelEndToEnd, UnregisteringOneOfTwoPeersStopsOnlyThatPeer) {
  for (const Mac& m : {kA, kB, kPeer}) ASSERT_TRUE(sink_.WaitFor("connected", m, 15s)) << Text(m);
  ASSERT_NO_FATAL_FAILURE(StartFrameOn(kA));
  // SNR from A to the remote adapter, then from A to B: one code, two peers.
  TypeRemote(Text(kPeer));
  Press(panel, CHMRegisterMeasVyra::ID_BUTTON1);
  TypeRemote(Text(kB));
  Press(panel, CHMRegisterMeasVyra::ID_BUTTON1);
  ASSERT_EQ(manager->Count(), 2u);
  ASSERT_EQ(chmonSim->ActiveRegistrations().size(), 8u);
  const size_t before = chmonSim->Requests().size();

  // "Unregister Selected" with the first row (the remote adapter's) selected.
  Command(frame, viewFrame::ID_MENUITEM_UNREGISTERMEAS);
  CHMUnregisterMeasVyra* unreg = frame->GetUnregisterMeasVyra();
  auto* grid = dynamic_cast<wxGrid*>(wxWindow::FindWindowById(CHMUnregisterMeasVyra::ID_GRID1, unreg));
  ASSERT_EQ(grid->GetNumberRows(), 2);
  ASSERT_EQ(grid->GetCellValue(0, 1), Text(kPeer));
  grid->SelectRow(0);
  testsupport::DialogRecorder boxes;
  Press(unreg, CHMUnregisterMeasVyra::ID_BUTTON1);
  EXPECT_TRUE(boxes.shown.empty()) << boxes.shown.front().message;

  // The remote adapter's four codes withdrawn, then the code sent again for B alone.
  const std::vector<simadapter::ChMonRequest> sent = Since(before);
  ASSERT_EQ(sent.size(), 8u);
  const uint8_t snrCodes[] = {0, 10, 16, 17};
  for (size_t i = 0; i < sent.size(); ++i) {
    EXPECT_EQ(sent[i].station, kA) << i;
    EXPECT_EQ(sent[i].action, i < 4 ? 1 : 0) << i;
    EXPECT_EQ(sent[i].peer, i < 4 ? kPeer : kB) << i;
    EXPECT_EQ(sent[i].code, snrCodes[i % 4]) << i;
  }
  const auto active = chmonSim->ActiveRegistrations();
  EXPECT_EQ(active.size(), 4u);
  for (const auto& a : active) EXPECT_EQ(a.peer, kB) << "the remote adapter is no longer measured";
  ASSERT_EQ(grid->GetNumberRows(), 1);
  EXPECT_EQ(grid->GetCellValue(0, 1), Text(kB));
  EXPECT_EQ(manager->Count(), 1u);

  // The remaining row withdrawn too: the adapter stops sending.
  grid->SelectRow(0);
  Press(unreg, CHMUnregisterMeasVyra::ID_BUTTON1);
  EXPECT_TRUE(chmonSim->ActiveRegistrations().empty());
  EXPECT_EQ(chmonSim->SendRoundNow(), 0u);
  EXPECT_EQ(monitor->Refused(), 0u) << (monitor->Problems().empty() ? "" : monitor->Problems().front());
}

TEST_F(MeasPanelEndToEnd, ShutdownWithdrawsEachRegistrationOnItsOwnAdapter) {
  for (const Mac& m : {kA, kB, kPeer}) ASSERT_TRUE(sink_.WaitFor("connected", m, 15s)) << Text(m);
  ASSERT_NO_FATAL_FAILURE(StartFrameOn(kA));
  TypeRemote(Text(kPeer));
  Press(panel, CHMRegisterMeasVyra::ID_BUTTON1);
  // On B, measuring its link to A; B stays logged in.
  ASSERT_EQ(AuthHelper::GetInstance()->Authenticate(Text(kB)), 1);
  Command(frame, viewFrame::ID_MENUITEM_REGISTERMEAS);
  TypeRemote(Text(kA));
  Press(panel, CHMRegisterMeasVyra::ID_BUTTON1);
  ASSERT_EQ(manager->Count(), 2u);
  ASSERT_EQ(chmonSim->ActiveRegistrations().size(), 8u);
  const size_t before = chmonSim->Requests().size();

  // The program closes its main frame.
  toFrame.live = nullptr;
  frame->Dealloc();
  frame->Destroy();
  frame = nullptr;

  // B's registration withdrawn on B, A's on A (after a login there), then B logged in again.
  const std::vector<simadapter::ChMonRequest> sent = Since(before);
  ASSERT_EQ(sent.size(), 8u);
  for (size_t i = 0; i < sent.size(); ++i) {
    EXPECT_EQ(sent[i].action, 1) << i;
    EXPECT_EQ(sent[i].station, i < 4 ? kB : kA) << i;
    EXPECT_EQ(sent[i].peer, i < 4 ? kA : kPeer) << i;
  }
  EXPECT_EQ(AuthDevice(), Text(kB)) << "the adapter logged in at shutdown is logged in again";
  EXPECT_TRUE(chmonSim->ActiveRegistrations().empty());
  EXPECT_EQ(chmonSim->SendRoundNow(), 0u) << "neither adapter sends any more";
  EXPECT_EQ(monitor->Refused(), 0u) << (monitor->Problems().empty() ? "" : monitor->Problems().front());
}

TEST_F(MeasPanelEndToEnd, BlerFloodWithRecordingLeavesTheWindowAnswering) {
  using Clock = std::chrono::steady_clock;
  // Every wait of the case: the GUI thread hands on every record, and a sanitizer build on a loaded
  // machine falls far behind a flood of 40 records a second (the case ran to 127 s at load 30).
  const auto deadline = Clock::now() + 200s;
  const auto left = [&] {
    return std::max(std::chrono::milliseconds(0),
                    std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()));
  };
  for (const Mac& m : {kA, kB, kPeer}) ASSERT_TRUE(sink_.WaitFor("connected", m, left())) << Text(m);
  simadapter::SimStatsKinds::AddTo(*chmonSim, {}, true);  // each record tells its round
  ASSERT_NO_FATAL_FAILURE(StartFrameOn(kA));
  frame->Show();
  ASSERT_TRUE(RunUntil([&] { return frame->IsShownOnScreen(); }, left())) << "waited for the main frame on screen";

  // Recording on, as the user starts it.
  const std::string sequence = dir.file("flood.seq");
  {
    vyratest::ViewerDialogs dialogs;
    dialogs.answers.push_back({wxString::FromUTF8(sequence.c_str()), 0});
    Command(frame, viewFrame::ID_MENUITEM_RECORD);
  }
  ASSERT_NE(manager->GetMeasRecordFile(), nullptr);

  // "BLER stats" (all intervals) at 200 ms.
  vyratest::PickType(panel, "BLER stats");
  TypeRemote(Text(kPeer));
  dynamic_cast<wxTextCtrl*>(wxWindow::FindWindowById(CHMRegisterMeasVyra::ID_TEXTCTRL1, panel))->SetValue("200");
  vyratest::PressRegister(panel, "BLER stats");
  ASSERT_EQ(manager->Count(), 1u);
  auto* viewer = vyratest::RegisteredViewer<wxChartCtrlFrameBLER>(manager, chmon::BLER_MEASURE);
  ASSERT_NE(viewer, nullptr);
  const std::vector<simadapter::ChMonRequest> sent = chmonSim->Requests();
  ASSERT_FALSE(sent.empty());
  EXPECT_EQ(sent.back().mask, 0xFF);
  EXPECT_EQ(sent.back().period, 200);

  // The adapter sends at the registered period: eight indications every 200 ms.
  chmonSim->Start();
  ASSERT_TRUE(RunUntil([&] { return toFrame.Bler() >= 40; }, left())) << "waited for a second of indications";

  // The main frame repaints while they keep coming (over the viewer, which is larger). How soon is the
  // Release flood benchmark's to measure (a loaded machine stretches it); here a repaint comes within
  // the case's deadline, while a window the flood starved would never repaint.
  frame->Raise();
  PaintCounter painted(frame);
  for (int i = 0; i < 3; ++i) {
    const int before = painted.paints;
    frame->Refresh();
    ASSERT_TRUE(RunUntil([&] { return painted.paints > before; }, left())) << "waited for repaint " << i;
  }

  // The window falls behind (its thread does not run the loop while two seconds of indications come):
  // once it runs again it repaints, and goes on handing every record on.
  const size_t behindFrom = toFrame.Bler();
  while (toFrame.Bler() < behindFrom + 80 && Clock::now() < deadline) std::this_thread::sleep_for(5ms);
  {
    const int before = painted.paints;
    frame->Refresh();
    ASSERT_TRUE(RunUntil([&] { return painted.paints > before; }, left()))
        << "waited for the repaint after falling behind";
  }

  // Once the adapter stops, every record handed to the frame has reached the viewer, in order, none
  // refused: the viewer shows the newest record it sent.
  chmonSim->Stop();
  size_t delivered = 0;
  ASSERT_TRUE(RunUntil(
      [&] {
        const size_t now = toFrame.Bler();
        const bool settled = now == delivered && frame->GetLiveMeasCounts().waiting == 0;
        delivered = now;
        return settled && viewer->GetLogic().LastMeas().type == chmon::BLER_MEASURE;
      },
      left()))
      << "waited for the last record to be shown";
  {
    std::lock_guard<std::mutex> lock(toFrame.mutex);
    EXPECT_EQ(viewer->GetLogic().LastMeas().BLERData.channel_info, toFrame.lastBler.BLERData.channel_info);
  }
  const live_meas::LiveMeasQueue::Counts counts = frame->GetLiveMeasCounts();
  EXPECT_EQ(counts.taken, counts.pushed) << "every record handed on to the viewer";
  EXPECT_EQ(counts.refused, 0u);

  // "Unregister All" under the flood: the click comes through the event loop like the others.
  chmonSim->Start();
  const size_t resumed = toFrame.Bler();
  ASSERT_TRUE(RunUntil([&] { return toFrame.Bler() >= resumed + 16; }, left())) << "waited for the flood again";
  auto* all = dynamic_cast<wxButton*>(wxWindow::FindWindowById(CHMRegisterMeasVyra::ID_BUTTON4, panel));
  ASSERT_NE(all, nullptr);
  wxCommandEvent click(wxEVT_BUTTON, static_cast<int>(CHMRegisterMeasVyra::ID_BUTTON4));
  click.SetEventObject(all);
  all->GetEventHandler()->AddPendingEvent(click);
  ASSERT_TRUE(RunUntil([&] { return manager->Count() == 0; }, left())) << "waited for Unregister All";
  EXPECT_TRUE(chmonSim->ActiveRegistrations().empty());
  chmonSim->Stop();

  // Recording stopped: every record handed over while registered is in the file, in order (the rounds
  // follow one another, each with the records of its eight intervals).
  Command(frame, viewFrame::ID_MENUITEM_RECORD);
  ASSERT_EQ(manager->GetMeasRecordFile(), nullptr);
  const std::string text = testsupport::ReadFile(sequence);
  std::vector<unsigned> rounds;
  for (size_t at = text.find("\nchannel_info;"); at != std::string::npos; at = text.find("\nchannel_info;", at + 1))
    rounds.push_back(BlerRound(static_cast<uint32_t>(std::strtoul(text.c_str() + at + 14, nullptr, 10))));
  ASSERT_GE(rounds.size(), 40u);
  std::map<unsigned, int> inFile;
  for (size_t i = 0; i < rounds.size(); ++i) {
    ++inFile[rounds[i]];
    if (i > 0) { ASSERT_GE(rounds[i], rounds[i - 1]) << "record " << i << " out of order"; }
  }
  std::lock_guard<std::mutex> lock(toFrame.mutex);
  for (unsigned r = rounds.front() + 1; r < rounds.back(); ++r)
    EXPECT_EQ(inFile[r], toFrame.blerPerRound[r]) << "round " << r;
  EXPECT_EQ(monitor->Refused(), 0u) << (monitor->Problems().empty() ? "" : monitor->Problems().front());
}

}  // namespace
}  // namespace enginetest

int main(int argc, char** argv) { return testsupport::RunNetnsWxTests(argc, argv); }
