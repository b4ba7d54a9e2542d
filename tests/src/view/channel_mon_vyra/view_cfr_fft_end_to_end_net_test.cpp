// The CFR and FFT measurements end to end under a display, in a private network namespace: "CFR Module"
// with alternate paths, "CFR Phase" and "FFT" registered from the Measurements panel on a simulated K7
// adapter draw the indications the engine decodes (screenshots kept among the test artefacts); a record
// of each saved with "Save as" loads into an offline viewer and draws the same; an offline CFR viewer
// replays two queued sequence files (its playback thread resets it before each) while "&Reset Min Max"
// is chosen, and no viewer is drawn off the GUI thread (the viewers assert it, the fixture counts
// assertions).
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/radiobox.h>
#include <wx/textctrl.h>

#include "CHMRegisterMeasVyra.h"
#include "MeasHandlerVyra.h"
#include "VyraViewerTable.h"
#include "gui_wait.h"
#include "painted_window.h"
#include "meas_panel_driver.h"
#include "src/app_engine/src/interface/engine_net_fixture.h"
#include "support/netns_wx_main.h"
#include "support/simadapter/sim_carrier_kinds.h"
#include "support/simadapter/sim_wire_monitor.h"
#include "support/test_paths.h"
#include "utils/utils.h"
#include "viewer_commands.h"
#include "viewer_file_dialogs.h"
#include "vyra_e2e_rig.h"
#include "wxChartPanel.h"
#include "wxPlotCtrl.h"
#include "wxPlotCtrlFrameCFR.h"
#include "wxPlotCtrlFrameFFT.h"

namespace {

using namespace std::chrono_literals;
using simadapter::Mac;
using simadapter::SimCarrierIndications;
using vyratest::Menu;
using vyratest::PickType;
using vyratest::Press;
using vyratest::RegisteredViewer;
using vyratest::RunUntil;
using vyratest::Status;
using vyratest::Tick;
using vyratest::ViewerDialogs;

constexpr uint32_t kK7Rev = 12538;
const Mac kTarget = {0x02, 0x5E, 0x07, 0x00, 0x00, 0x11};  // the adapter that measures
const Mac kRemote = {0x02, 0x5E, 0x07, 0x00, 0x00, 0x12};  // the other end of the link
const char kTargetText[] = "02:5e:07:00:00:11";
const char kRemoteText[] = "02:5e:07:00:00:12";
const char kPassword[] = "target-device-pw-1";

// Records per round of indications: CFR (module and phase) of four paths and FFT of two paths, each
// for the eight intervals of the masks.
constexpr int kCfrRecordsPerRound = 8 * 4 * 2;
constexpr int kFftRecordsPerRound = 8 * 2;

// wxWidgets assertions (a viewer drawn off the GUI thread asserts) counted instead of shown.
std::atomic<int> g_asserts{0};
void CountAssert(const wxString& file, int line, const wxString& func, const wxString& cond, const wxString& msg) {
  ++g_asserts;
  std::fprintf(stderr, "wx assertion %s:%d %s: %s %s\n", static_cast<const char*>(file.utf8_str()), line,
               static_cast<const char*>(func.utf8_str()), static_cast<const char*>(cond.utf8_str()),
               static_cast<const char*>(msg.utf8_str()));
}

// Hands the engine's measures to the registration manager on the GUI thread, as the main frame does.
class MeasToManager : public vyratest::MeasListener {
 public:
  void ChannelMeasureRecv(const chmon::tS_MeasData& m) override {
    wxTheApp->CallAfter([this, m] {
      MeasHandlerVyra::GetInstance()->OnMeasDataRecv(m);
      ++delivered;
    });
  }
  std::atomic<int> delivered{0};
};

// Playback pacing for the test: a short real sleep per step, so that the replay runs while the test
// works the menus, and a count of the steps. Before the record of step kHoldAt (the first file is then
// part way through) the playback waits until the test has chosen "Reset Min Max" twice, so that
// resets fall in the middle of the replay however the threads are scheduled on a loaded machine.
class ShortSleeper : public vyra_view::ISleeper {
 public:
  static constexpr int kHoldAt = 8;
  void SleepMs(unsigned) override {
    if (++calls == kHoldAt) {
      const auto bound = std::chrono::steady_clock::now() + std::chrono::seconds(120);
      while (resetsChosen.load() < 2 && std::chrono::steady_clock::now() < bound)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(15));
  }
  std::atomic<int> calls{0};
  std::atomic<int> resetsChosen{0};  // set by the test
};

// Keeps the viewer's picture once it painted the colour of its current curve (never blank).
void KeepPicture(wxFrame* frame, const std::string& name, const wxColour& current) {
  vyratest::KeepPaintedPicture(frame, name, vyratest::Shows(current));
}

// The y values of a plot's curve, and of a record.
std::vector<double> CurveYs(wxPlotCtrl* plot, int index) {
  std::vector<double> y;
  const wxPlotCurve* c = plot->GetCurve(index);
  if (c)
    for (int i = 0; i < c->GetCount(); ++i) y.push_back(c->GetY(i));
  return y;
}
std::vector<double> Ys(const chmon::tS_MeasData& r) {
  std::vector<double> y;
  for (const auto& p : r.values) y.push_back(p.y);
  return y;
}
void ExpectSameCurve(const std::vector<double>& got, const std::vector<double>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], want[i], 1e-3) << i;
}

class CarrierEndToEnd : public enginetest::EngineNetBase {
 protected:
  void SetUp() override {
    EngineNetBase::SetUp();
    if (IsSkipped()) return;
    previousAssertHandler = wxSetAssertHandler(&CountAssert);
    MakeSegments("cfe", {{{kTarget, "Target", kPassword, simadapter::kChipWordK7, kK7Rev, 2},
                          {kRemote, "Remote", "remote-device-pw-1", simadapter::kChipWordK7, kK7Rev, 0}}});
    // Channel-monitor requests belong to the authenticated adapter alone.
    vyratest::InstallTargetChannelMonitor(
        *segments_[0], kTarget, [](simadapter::SimChannelMonitor& m) { simadapter::AddCarrierKinds(m); }, chmonSim,
        wire);
    StartEngine(nullptr);
    engine_->Register(&toManager);
  }
  void TearDown() override {
    if (panel) panel->Destroy();
    MeasHandlerVyra::Destroy();
    if (engine_) engine_->Unregister(&toManager);
    wxPlotCtrlFrameBase::SetPlaybackSleeperForTesting(nullptr);
    if (wxTheApp) RunUntil([] { return true; });
    if (previousAssertHandler) {
      wxSetAssertHandler(previousAssertHandler);
      EXPECT_EQ(g_asserts.load(), 0);
    }
    EngineNetBase::TearDown();
    chmonSim.reset();
  }

  // One round of indications of every active registration, all delivered to the manager.
  void Round() {
    const int before = toManager.delivered.load();
    ASSERT_GT(chmonSim->SendRoundNow(), 0u);
    const int expected = before + kCfrRecordsPerRound + kFftRecordsPerRound;
    ASSERT_TRUE(RunUntil([&] { return toManager.delivered.load() >= expected; }, 120s))
        << toManager.delivered.load() << " of " << expected;
  }

  std::unique_ptr<simadapter::SimChannelMonitor> chmonSim;
  std::unique_ptr<simadapter::SimWireMonitor> wire;
  MeasToManager toManager;
  CHMRegisterMeasVyra* panel = nullptr;
  wxAssertHandler_t previousAssertHandler = nullptr;
};

TEST_F(CarrierEndToEnd, RegisteredFromThePanelSavedLoadedAndReplayed) {
  ASSERT_TRUE(sink_.WaitFor("connected", kTarget, 15s));
  uint8_t target[6];
  ToArray(kTarget, target);
  ASSERT_EQ(engine_->AuthenticateStation(target, kPassword), engine_app::Engine::kAuthAuthenticated);
  MeasHandlerVyra* manager = MeasHandlerVyra::GetInstance();

  // The panel: "CFR Module" (entry 1) with alternate paths, "CFR Phase" (2) without, "FFT" (3) with.
  panel = new CHMRegisterMeasVyra(manager, nullptr);
  panel->Show(true);
  auto* typed = dynamic_cast<wxTextCtrl*>(wxWindow::FindWindowById(CHMRegisterMeasVyra::ID_TEXTCTRL2, panel));
  ASSERT_NE(typed, nullptr);
  const struct {
    int entry;
    bool altPaths;
  } registrations[] = {{1, true}, {2, false}, {3, true}};
  for (const auto& r : registrations) {
    PickType(panel, r.entry);
    Tick(panel, CHMRegisterMeasVyra::ID_CHECKBOX1, r.altPaths);
    if (typed->IsEnabled()) typed->SetValue(kRemoteText);
    Press(panel, CHMRegisterMeasVyra::ID_BUTTON1);
  }
  ASSERT_EQ(manager->Count(), 3u);
  auto* module = RegisteredViewer<wxPlotCtrlFrameCFR>(manager, chmon::CFR_MODULE_MEASURE);
  auto* phase = RegisteredViewer<wxPlotCtrlFrameCFR>(manager, chmon::CFR_PHASE_MEASURE);
  auto* fft = RegisteredViewer<wxPlotCtrlFrameFFT>(manager, chmon::FFT_MEASURE);
  ASSERT_TRUE(module && phase && fft);
  ASSERT_NE(module->GetPlot(3), nullptr);
  EXPECT_EQ(phase->GetPlot(1), nullptr);
  ASSERT_NE(fft->GetPlot(1), nullptr);
  // The adapter got CFR twice (one registration per viewer, the same code) and FFT once.
  std::vector<int> codes;
  for (const auto& q : chmonSim->Requests())
    if (q.action == 0) codes.push_back(q.code);
  EXPECT_EQ(codes, (std::vector<int>{1, 1, 2}));

  // Two rounds: every path shows the second round's record with minimum and maximum.
  Round();
  Round();
  for (int p = 0; p < 4; ++p) {
    SCOPED_TRACE("CFR path index " + std::to_string(p));
    const chmon::tS_MeasData& last = module->GetLogic().LastMeas(p);
    EXPECT_EQ(last.type, chmon::CFR_MODULE_MEASURE);
    EXPECT_EQ(last.MC, kRemoteText);
    EXPECT_EQ(last.rx_gain, SimCarrierIndications::GainOf(SimCarrierIndications::AgcCode(static_cast<uint8_t>(p), 1)));
    EXPECT_EQ(last.values.size(), simadapter::kSimCfrCarriers);
    EXPECT_EQ(module->GetPlot(p)->GetCurveCount(), 5);
    const int gain1 = last.rx_gain, gain0 = SimCarrierIndications::GainOf(SimCarrierIndications::AgcCode(
                                         static_cast<uint8_t>(p), 0));
    EXPECT_EQ(module->GetInfoText(p)->GetLineText(0).ToStdString(),
              "Gain: " + std::to_string(gain1) + " (max: " + std::to_string(std::max(gain0, gain1)) +
                  ", min: " + std::to_string(std::min(gain0, gain1)) + ")");
    ASSERT_NE(module->GetAgcChart(p)->GetChart(), nullptr);
    double counted = 0;
    for (double c : module->GetLogic().AgcHisto(p)) counted += c;
    EXPECT_EQ(counted, 16.0);  // eight intervals, two rounds
  }
  // The phase viewer shows path 11 only, spanning -180 to 180.
  EXPECT_EQ(phase->GetLogic().LastMeas(0).type, chmon::CFR_PHASE_MEASURE);
  EXPECT_TRUE(phase->GetLogic().LastMeas(1).values.empty());
  EXPECT_LE(phase->GetPlot(0)->GetViewRect().yMin, -180);
  EXPECT_GE(phase->GetPlot(0)->GetViewRect().yMax, 180);
  // The FFT viewer both paths, named after the target.
  EXPECT_EQ(fft->GetPlot(0)->GetPlotTitle(), std::string("FFT Path1 from ") + kTargetText);
  for (int q = 0; q < 2; ++q) {
    EXPECT_EQ(fft->GetLogic().LastMeas(q).rx_gain,
              SimCarrierIndications::GainOf(SimCarrierIndications::AgcCode(static_cast<uint8_t>(q), 1)));
    EXPECT_EQ(fft->GetPlot(q)->GetCurveCount(), 5);
  }
  const wxColour cfrGrey(70, 70, 70), fftGrey(192, 192, 192);
  KeepPicture(module, "cfr_module_end_to_end_live", cfrGrey);
  KeepPicture(phase, "cfr_phase_end_to_end_live", cfrGrey);
  KeepPicture(fft, "fft_end_to_end_live", fftGrey);

  // "Save as": path 11 of each CFR viewer and path 1 of the FFT viewer kept, the others cancelled.
  testsupport::ScratchDir dir;
  struct Saved {
    wxPlotCtrlFrameBase* viewer;
    std::string file;
    int filter;  // 0 CSV, 1 XML
    std::vector<std::string> captions;
  };
  const Saved saved[] = {
      {module, dir.file("module11.csv"), 0,
       {"Save CFR Path 11 measurement", "Save CFR Path 22 measurement", "Save CFR Path 12 measurement",
        "Save CFR Path 21 measurement"}},
      {phase, dir.file("phase11.mea"), 1, {"Save CFR Path 11 measurement"}},
      {fft, dir.file("fft1.mea"), 1, {"Save FFT Path 1 measurement", "Save FFT Path 2 measurement"}},
  };
  for (const Saved& s : saved) {
    ViewerDialogs dialogs;
    dialogs.answers.push_back({s.file, s.filter});
    Menu(s.viewer, 10);
    std::vector<std::string> captions;
    for (const auto& shown : dialogs.Of(ViewerDialogs::Shown::kFile)) captions.push_back(shown.message.ToStdString());
    EXPECT_EQ(captions, s.captions);
  }

  // Each loaded into an offline viewer of its type draws the same curve.
  const struct {
    chmon::ChannelMeasureType type;
    std::string file;
    int filter;
    std::vector<double> expected;
  } loads[] = {{chmon::CFR_MODULE_MEASURE, dir.file("module11.csv"), 0, Ys(module->GetLogic().LastMeas(0))},
               {chmon::CFR_PHASE_MEASURE, dir.file("phase11.mea"), 1, Ys(phase->GetLogic().LastMeas(0))},
               {chmon::FFT_MEASURE, dir.file("fft1.mea"), 1, Ys(fft->GetLogic().LastMeas(0))}};
  for (const auto& l : loads) {
    SCOPED_TRACE(l.file);
    MeasHandlerVyra::tS_MeasVyraRegistered reg;
    reg.type = l.type;
    reg.intervalMask = 0xFF;
    reg.reportPeriod = 1000;
    wxPlotCtrlFrameBase* offline = MakeVyraViewer(reg, "Viewer", true);
    ASSERT_NE(offline, nullptr);
    wxWeakRef<wxFrame> alive(offline);
    offline->Show();
    {
      ViewerDialogs dialogs;
      dialogs.answers.push_back({l.file, l.filter});
      Menu(offline, 37);
    }
    EXPECT_EQ(Status(offline), "Done");
    wxPlotCtrl* plot = l.type == chmon::FFT_MEASURE ? static_cast<wxPlotCtrlFrameFFT*>(offline)->GetPlot(0)
                                                     : static_cast<wxPlotCtrlFrameCFR*>(offline)->GetPlot(0);
    ASSERT_EQ(plot->GetCurveCount(), 3);  // range, range, the record
    ExpectSameCurve(CurveYs(plot, 2), l.expected);
    if (l.type == chmon::CFR_MODULE_MEASURE) KeepPicture(offline, "cfr_module_end_to_end_loaded", wxColour(70, 70, 70));
    offline->Close();
    ASSERT_TRUE(RunUntil([&] { return !alive; }));
  }

  // Two sequence files of one round each, recorded by the manager.
  for (const char* name : {"first.seq", "second.seq"}) {
    FILE* file = std::fopen(dir.file(name).c_str(), "w");
    ASSERT_NE(file, nullptr);
    manager->SetMeasRecordFile(file);
    Round();
    manager->SetMeasRecordFile(nullptr);
    std::fclose(file);
  }
  const chmon::tS_MeasData lastRecorded = module->GetLogic().LastMeas(0);
  chmon::tS_MeasData lastOfPath[4];
  for (int p = 0; p < 4; ++p) lastOfPath[p] = module->GetLogic().LastMeas(p);

  // An offline CFR module viewer with alternate paths replays both, queued one after the other, while
  // "Reset Min Max" is chosen again and again; its playback thread resets it before each file.
  ShortSleeper sleeper;
  wxPlotCtrlFrameBase::SetPlaybackSleeperForTesting(&sleeper);
  MeasHandlerVyra::tS_MeasVyraRegistered reg;
  reg.type = chmon::CFR_MODULE_MEASURE;
  reg.intervalMask = 0xFF;
  reg.reportPeriod = 1000;
  reg.addPath2 = 1;
  auto* replay = dynamic_cast<wxPlotCtrlFrameCFR*>(MakeVyraViewer(reg, "Viewer", true));
  ASSERT_NE(replay, nullptr);
  wxWeakRef<wxFrame> replayAlive(replay);
  replay->Show();
  for (const char* name : {"first.seq", "second.seq"}) {
    ViewerDialogs dialogs;
    dialogs.answers.push_back({dir.file(name), 2});
    std::vector<wxString> seen;
    vyratest::ClickMacFilter(true, nullptr, &seen);
    Menu(replay, 37);
    // The FFT records of the file name no remote adapter (all zeros); the CFR records come first.
    EXPECT_EQ(seen, (std::vector<wxString>{kRemoteText, "00:00:00:00:00:00"}));
  }
  // Each turn: the events the playback posted so far (records, status texts, redraws after its
  // resets), then the user's "Reset Min Max".
  int resets = 0;
  const auto deadline = std::chrono::steady_clock::now() + 120s;
  // Done when every path shows the second file's last record of it (path 22 of interval 7 is the
  // file's last CFR module record; the status may still read "Done" from the first file meanwhile).
  auto replayed = [&] {
    if (Status(replay) != "Done") return false;
    for (int p = 0; p < 4; ++p) {
      const chmon::tS_MeasData& shown = replay->GetLogic().LastMeas(p);
      if (shown.rx_gain != lastOfPath[p].rx_gain || shown.interval != lastOfPath[p].interval ||
          replay->GetLogic().Curves(p).yCur.empty())
        return false;
    }
    return true;
  };
  while (!replayed()) {
    ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "status '" << Status(replay) << "'";
    wxTheApp->ProcessPendingEvents();
    Menu(replay, 39);
    sleeper.resetsChosen.store(++resets);
    std::this_thread::sleep_for(5ms);
  }
  EXPECT_GT(resets, 1);
  EXPECT_GE(sleeper.calls.load(), 2 * 8 * 4);  // a pause before each of the 32 module records of each file
  // After the last reset the stored records are drawn again: one AGC count per path, no min or max yet
  // unless a record followed.
  Menu(replay, 39);
  for (int p = 0; p < 4; ++p) {
    double counted = 0;
    for (double c : replay->GetLogic().AgcHisto(p)) counted += c;
    EXPECT_EQ(counted, 1.0) << p;
    EXPECT_EQ(replay->GetPlot(p)->GetCurveCount(), 3) << p;
  }
  ExpectSameCurve(CurveYs(replay->GetPlot(0), 2), Ys(lastRecorded));
  KeepPicture(replay, "cfr_module_end_to_end_replayed", wxColour(70, 70, 70));
  replay->Close();
  ASSERT_TRUE(RunUntil([&] { return !replayAlive; }));

  EXPECT_EQ(wire->Refused(), 0u) << (wire->Problems().empty() ? "" : wire->Problems().front());
  EXPECT_TRUE(sink_.Fatal().empty());
}

}  // namespace

int main(int argc, char** argv) { return testsupport::RunNetnsWxTests(argc, argv); }
